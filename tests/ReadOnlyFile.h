#pragma once
// A file no one may write for the length of a test, on Linux.

#include <string>

// Makes a file unwritable even for root (immutable flag where the filesystem
// has one, plus mode 0444) until destroyed. Usable() says whether it worked.
class TReadOnlyFile {
public:
    explicit TReadOnlyFile(std::string path);
    ~TReadOnlyFile();
    TReadOnlyFile(const TReadOnlyFile&) = delete;
    TReadOnlyFile& operator=(const TReadOnlyFile&) = delete;
    bool Usable() const;

private:
    std::string path_;
    bool immutable_ = false;
};
