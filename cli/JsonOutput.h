#pragma once
// The sample table as JSON, for scripts.

#include <ostream>
#include <string>
#include <string_view>

class TSampleTable;

// `text` as a JSON string literal, quotes included. Bytes from 0x80 up are
// copied as they are, so UTF-8 text stays UTF-8.
std::string JsonString(std::string_view text);

// An array with one object per row, in table order, one object per line:
// {"caption": "Sound 1.wav", "size": 4, "offset": 0, "rate": 22050, "loopStart": 0, "loopEnd": 1}
void WriteTableJson(std::ostream& out, const TSampleTable& table);
