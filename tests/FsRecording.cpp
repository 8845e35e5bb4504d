/*
 * Puts one recorded filesystem operation into words, such as "write 10 bytes at 4 of file 7",
 * giving names for changes to the folder and the number for changes to a file's content.
 */
#include "FsRecording.h"

std::string DescribeOperation(const TFsOperation& op)
{
    const std::string file = "file " + std::to_string(op.File);
    switch (op.Kind) {
    case TFsOperation::TKind::Create: return "create " + op.Name + " (" + file + ")";
    case TFsOperation::TKind::Write:
        return "write " + std::to_string(op.Data.size()) + " bytes at " + std::to_string(op.Offset) + " of " + file;
    case TFsOperation::TKind::Truncate: return "truncate " + file + " to " + std::to_string(op.Offset);
    case TFsOperation::TKind::Rename: return "rename " + op.Name + " to " + op.To;
    case TFsOperation::TKind::Exchange: return "exchange " + op.Name + " and " + op.To;
    case TFsOperation::TKind::Link: return "link " + op.Name + " as " + op.To;
    case TFsOperation::TKind::Unlink: return "unlink " + op.Name;
    case TFsOperation::TKind::SyncFile: return "fsync " + file;
    case TFsOperation::TKind::SyncFolder: return "fsync the folder";
    }
    // Each kind returns above, so this is reached just for a value outside the enum.
    return "?";
}
