#pragma once
// The sample table and a bank's problems as JSON, for scripts.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

class TSampleTable;
struct TBankProblem;

// `text` as a JSON string literal, quotes included. Bytes from 0x80 up are
// copied as they are, so UTF-8 text stays UTF-8.
std::string JsonString(std::string_view text);

// An array with one object per row, in table order, one object per line:
// {"caption": "Sound 1.wav", "size": 4, "offset": 0, "rate": 22050, "loopStart": 0, "loopEnd": 1}
void WriteTableJson(std::ostream& out, const TSampleTable& table);

// An array with one object per problem, in the order check prints them, one
// object per line ("[]" for a consistent bank); "sample" is null for a problem
// of the bank as a whole:
// {"sample": 2, "problem": "rate 0 Hz is not positive"}
void WriteProblemsJson(std::ostream& out, const std::vector<TBankProblem>& problems);
