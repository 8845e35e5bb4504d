#pragma once
// What a command did to one folder, as a filesystem saw it: the files there
// before it started, and every change and every flush it made, in order.
// Files are told apart by a number of their own (an inode, in effect), so
// that a write reaches the right file whatever names it has had meanwhile.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "TestFiles.h"

struct TFsOperation {
    enum class TKind {
        Create,      // Name appears, for the new empty file File
        Write,       // Data written into File at Offset
        Truncate,    // File cut or grown to Offset bytes
        Rename,      // Name becomes To, replacing what To named
        Exchange,    // Name and To swap their files (File and Other)
        Link,        // To becomes a second name of Name's file
        Unlink,      // Name goes
        SyncFile,    // fsync or fdatasync of File
        SyncFolder,  // fsync of the folder
    } Kind;
    std::string Name;
    std::string To;
    uint64_t File = 0;
    int64_t Offset = 0;
    TBytes Data;
    uint64_t Other = 0;
};

struct TFsRecording {
    std::map<std::string, uint64_t> Names;  // at the start: each name's file
    std::map<uint64_t, TBytes> Contents;    // at the start: each file's bytes
    std::vector<TFsOperation> Operations;
};

std::string DescribeOperation(const TFsOperation& operation);
