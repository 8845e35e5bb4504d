#include "ExfatFilesystem.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

}  // namespace

bool TExfatFilesystem::Run(const std::string& command, const std::string& what)
{
    if (std::system((command + " >/dev/null 2>&1").c_str()) == 0)
        return true;
    failure_ = "cannot " + what + " (" + command + ")";
    return false;
}

TExfatFilesystem::TExfatFilesystem(TExfatUsers users)
{
    if (::geteuid() != 0) {
        failure_ = "an exFAT filesystem needs root, to set up a loop device";
        return;
    }
    for (const char* tool : {"/usr/sbin/mkfs.exfat", "/usr/sbin/mount.exfat-fuse", "/usr/sbin/losetup"})
        if (!std::filesystem::exists(tool)) {
            failure_ = std::string(tool) + " is not installed (exfatprogs, exfat-fuse)";
            return;
        }
    const std::string image = image_ / "fs.img";
    if (!Run("truncate -s 64M " + Quoted(image), "make the image") ||
        !Run("/usr/sbin/mkfs.exfat " + Quoted(image), "format the image"))
        return;
    std::unique_ptr<FILE, decltype(&::pclose)> losetup(
        ::popen(("/usr/sbin/losetup -f --show " + Quoted(image) + " 2>/dev/null").c_str(), "r"), &::pclose);
    std::array<char, 256> line{};
    if (!losetup || !std::fgets(line.data(), line.size(), losetup.get())) {
        failure_ = "cannot attach a loop device";
        return;
    }
    loop_ = line.data();
    while (!loop_.empty() && (loop_.back() == '\n' || loop_.back() == ' '))
        loop_.pop_back();
    const std::string options = users == TExfatUsers::OthersRead ? " -o allow_other,umask=022" : "";
    mounted_ = Run("/usr/sbin/mount.exfat-fuse" + options + " " + loop_ + " " + Quoted(Path()),
                   "mount exFAT through FUSE");
}

TExfatFilesystem::~TExfatFilesystem()
{
    // Clean-up that fails has no one left to tell.
    if (mounted_) {
        [[maybe_unused]] const int unmounted = std::system(
            ("umount " + Quoted(Path()) + " >/dev/null 2>&1 || umount -l " + Quoted(Path()) + " >/dev/null 2>&1")
                .c_str());
    }
    if (!loop_.empty()) {
        [[maybe_unused]] const int detached = std::system(("/usr/sbin/losetup -d " + loop_ + " >/dev/null 2>&1").c_str());
    }
}
