#include "cli/TerminalColumns.h"

#include <sys/ioctl.h>

std::size_t TerminalColumns(int fd)
{
    winsize size{};
    if (::ioctl(fd, TIOCGWINSZ, &size) != 0)
        return 0;
    return size.ws_col;
}
