#include "transactions/OutputFolder.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "bank/BankError.h"
#include "bank/FileSteps.h"
#include "system/NativeFiles.h"
#include "system/NativeProcess.h"

namespace {

// Half the descriptors still free once the batch's own are set aside, and at
// least one: the rest of the process (the window's other work) keeps the
// other half, and a small limit makes small groups, never a failure.
std::size_t GroupSizeAllowed()
{
    // Beside the files it holds, a batch opens one more at a time at most:
    // the folder, for its flush.
    constexpr std::size_t kBatchOwnFiles = 1;
    const std::size_t free = Native::OpenFilesFree(2 * TOutputFolder::kLargestGroup + kBatchOwnFiles);
    const std::size_t spare = free > kBatchOwnFiles ? (free - kBatchOwnFiles) / 2 : 0;
    return std::clamp<std::size_t>(spare, 1, TOutputFolder::kLargestGroup);
}

}  // namespace

TOutputFolder::TOutputFolder(const std::string& folder, const std::vector<std::string>& protectedFiles)
    : path_(folder),
      protected_(protectedFiles),
      groupSize_(GroupSizeAllowed())
{
    Native::TFileFacts st;
    if (const Native::TError err = Native::FactsOfPath(folder, true, st))
        throw IoErrorFromErrno(err, folder);
    device_ = st.Device;
    inode_ = st.Id;
    RemoveDeadOutputWriters(folder, {});
}

TOutputFolder::~TOutputFolder()
{
    if (held_.empty() && !namesUnflushed_)
        return;
    try {
        Sync();
    } catch (...) {
        // The failure that stopped the batch is the one to report.
    }
}

bool TOutputFolder::Is(const std::string& folder) const
{
    // Each file of a batch names its folder as the batch does: no look at it each time.
    if (folder == path_)
        return true;
    Native::TFileFacts st;
    return Native::FactsOfPath(folder, true, st) == 0 && st.Device == device_ && st.Id == inode_;
}

void TOutputFolder::Hold(TFinishedOutput output)
{
    heldBytes_ += output.File.Position();
    held_.push_back(std::move(output));
}

void TOutputFolder::FlushGroup()
{
    if (held_.empty())
        return;
    std::vector<TFinishedOutput> group = std::move(held_);
    held_.clear();
    heldBytes_ = 0;
    std::size_t flushed = 0;
    std::exception_ptr failure;
    // A large group at once: the filesystem's flush starts every file's
    // writes itself, and commits the disk's journal once for all. So is the
    // last, smaller group of a batch whose groups were flushed so: what else
    // the filesystem held was flushed with the first.
    if (group.size() >= kFlushFilesystemFrom || flushedFilesystem_)
        try {
            group.front().File.FlushFilesystem();
            flushed = group.size();
            flushedFilesystem_ = true;
        } catch (...) {
            // Each file's own flush below says which one, if any, could not be written.
        }
    // File by file: the whole group is started on its way first, so that the
    // flushes that follow find their bytes written, and the first of them
    // commits the disk's journal for all: each later one costs a cache flush,
    // not a commit.
    if (flushed < group.size())
        for (TFinishedOutput& output : group)
            output.File.StartWritingOut();
    try {
        for (; flushed < group.size(); ++flushed)
            group[flushed].File.Flush();
    } catch (...) {
        failure = std::current_exception();
    }
    std::size_t named = 0;
    try {
        for (; named < flushed; ++named)
            PutInPlace(group[named]);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    for (std::size_t k = named; k < group.size(); ++k)
        DropQuietly(group[k]);
    if (named > 0)
        namesUnflushed_ = true;
    if (failure)
        std::rethrow_exception(failure);
}

void TOutputFolder::Sync()
{
    std::exception_ptr failure;
    try {
        FlushGroup();
    } catch (...) {
        failure = std::current_exception();
    }
    if (namesUnflushed_) {
        namesUnflushed_ = false;
        try {
            FlushNamesIn(path_);
        } catch (const TIoError& unconfirmed) {
            if (!failure)
                failure = std::make_exception_ptr(TBankError({.Kind = TMessageKind::FolderNamesNotConfirmed,
                                                              .Paths = {path_},
                                                              .Reason = FailureText(unconfirmed)}));
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}
