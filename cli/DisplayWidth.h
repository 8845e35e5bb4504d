#pragma once
// How many terminal columns UTF-8 text takes. File names are shown in the
// progress bar, which is padded, cut and erased by columns: counting bytes
// leaves a stray tail behind "Grüße.wav", counting characters one behind "音.wav".

#include <cstddef>
#include <string>
#include <string_view>

// Columns of one character: 0 for combining marks and zero-width characters,
// 2 for East Asian wide and fullwidth characters and emoji, 1 for the rest.
int CharacterColumns(char32_t character);

struct TFittedText {
    std::string Text;
    std::size_t Columns = 0;
};

// The longest start of `utf8` that fits in `columns`, cut between characters,
// with control characters and bytes that are not UTF-8 shown as '?' so that
// what is printed takes exactly the columns counted.
TFittedText FitToColumns(std::string_view utf8, std::size_t columns);

// Columns of the whole of `utf8`, measured as FitToColumns measures it.
std::size_t DisplayColumns(std::string_view utf8);
