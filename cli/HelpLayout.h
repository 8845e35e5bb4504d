#pragma once
// Help laid out for the terminal it is read on: lines longer than the width
// are broken between words, and what follows an option's or a command's name
// goes on under its description's column.

#include <cstddef>
#include <string>

// Columns help is laid out in when standard output is no terminal.
inline constexpr std::size_t kHelpColumnsOffTerminal = 80;

std::string FitHelpToWidth(const std::string& help, std::size_t columns);
