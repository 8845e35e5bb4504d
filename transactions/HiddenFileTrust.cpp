#include "transactions/HiddenFileTrust.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "bank/BankError.h"
#include "bank/FileSteps.h"

namespace {

std::string UserName(uid_t uid)
{
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    const std::string number = "uid " + std::to_string(uid);
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return std::string("user ") + found->pw_name + " (" + number + ")";
    return number;
}

bool OwnedByUs(uid_t owner, const TBankFiles& files)
{
    const uid_t us = ::geteuid();
    if (owner == us)
        return true;
    // Root acting on someone's bank trusts what that user left too.
    struct stat data {};
    return us == 0 && ::stat(files.DataPath().c_str(), &data) == 0 && data.st_uid == owner;
}

bool OthersMayWrite(const struct stat& st)
{
    return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

[[noreturn]] void Refuse(const TBankFiles& files, const std::string& path, const std::string& what)
{
    throw TBankError("The hidden file " + path + " beside the bank " + files.DataPath() + " " + what +
                     ", so it was not left by a command of yours and is neither followed nor removed. Nothing was "
                     "changed; if you did not put it there, ask its owner or an administrator to remove it");
}

}  // namespace

void RequireTrusted(const TBankFiles& files, const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return;
        throw IoErrorFromErrno(errno, path);
    }
    if (!S_ISREG(st.st_mode))
        Refuse(files, path, "is not a regular file (it belongs to " + UserName(st.st_uid) + ")");
    if (!OwnedByUs(st.st_uid, files))
        Refuse(files, path, "belongs to " + UserName(st.st_uid));
    struct stat folder {};
    if (::stat(files.Folder().c_str(), &folder) != 0)
        throw IoErrorFromErrno(errno, files.Folder());
    // Only a sticky folder keeps others from replacing what is in it; in one
    // without, they could as well replace the bank, and on filesystems that
    // keep no permissions (FAT, exFAT) every file shows as writable by all.
    const bool shared = OthersMayWrite(folder) && (folder.st_mode & S_ISVTX) != 0;
    if (shared && OthersMayWrite(st))
        Refuse(files, path, "can be written by other users in a folder they share (it belongs to " +
                                UserName(st.st_uid) + ")");
}
