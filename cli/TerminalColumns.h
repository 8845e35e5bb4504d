#pragma once
// How wide the terminal is, for what is laid out to fit it.

#include <cstddef>

// The columns of the terminal on `fd`; 0 when it is no terminal.
std::size_t TerminalColumns(int fd);
