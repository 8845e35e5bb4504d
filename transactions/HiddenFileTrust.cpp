#include "transactions/HiddenFileTrust.h"

#include "bank/BankError.h"
#include "bank/FileSteps.h"
#include "system/NativeFiles.h"
#include "system/NativeProcess.h"

namespace {

constexpr unsigned kGroupOrOthersWrite = 0022;
constexpr unsigned kSticky = 01000;

bool OwnedByUs(uint32_t owner, const TBankFiles& files)
{
    const uint32_t us = Native::EffectiveUser();
    if (owner == us)
        return true;
    // Root acting on someone's bank trusts what that user left too.
    Native::TFileFacts data;
    return us == 0 && Native::FactsOfPath(files.DataPath(), true, data) == 0 && data.Owner == owner;
}

bool OthersMayWrite(const Native::TFileFacts& st)
{
    return (st.Mode & kGroupOrOthersWrite) != 0;
}

// `owner`: the user the file belongs to, where the message names one.
[[noreturn]] void Refuse(TMessageKind why, const TBankFiles& files, const std::string& path, std::string owner = {})
{
    throw TBankError({.Kind = why, .Paths = {path, files.DataPath()}, .Reason = std::move(owner)});
}

}  // namespace

void RequireTrusted(const TBankFiles& files, const std::string& path)
{
    Native::TFileFacts st;
    if (const Native::TError err = Native::FactsOfPath(path, false, st)) {
        if (Native::IsMissing(err))
            return;
        throw IoErrorFromErrno(err, path);
    }
    if (!Native::FilesHaveOwners()) {
        // Where files carry no owner (Windows), whoever may write the folder is trusted, as on FAT.
        if (st.Kind != Native::TFileKind::Regular)
            Refuse(TMessageKind::HiddenFileIsOdd, files, path);
        return;
    }
    if (st.Kind != Native::TFileKind::Regular)
        Refuse(TMessageKind::HiddenFileIsOddAndOthers, files, path, Native::UserNameOf(st.Owner));
    if (!OwnedByUs(st.Owner, files))
        Refuse(TMessageKind::HiddenFileOfAnotherUser, files, path, Native::UserNameOf(st.Owner));
    Native::TFileFacts folder;
    if (const Native::TError err = Native::FactsOfPath(files.Folder(), true, folder))
        throw IoErrorFromErrno(err, files.Folder());
    // Only a sticky folder keeps others from replacing what is in it; in one
    // without, they could as well replace the bank, and on filesystems that
    // keep no permissions (FAT, exFAT) every file shows as writable by all.
    const bool shared = OthersMayWrite(folder) && (folder.Mode & kSticky) != 0;
    if (shared && OthersMayWrite(st))
        Refuse(TMessageKind::HiddenFileWritableByOthers, files, path, Native::UserNameOf(st.Owner));
}
