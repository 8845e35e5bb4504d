#pragma once
// What soundbank prints when a command fails: the failure's own text with the
// sample and the file it concerns in front ("c.wav: Not a WAV file.",
// "sample 2: /snd/b.raw: Read beyond end of file."), then what the command
// had already done, when that is something the user must know.

#include <stdexcept>
#include <string>
#include <string_view>

// What a failure concerns, put in front of its text: "sample 2".
class TFailureSubject : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What had happened before a failure, printed on a line after it.
class TFailureNote : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs `step`; a failure in it goes on with `subject` in front of its text.
template <typename Step>
decltype(auto) NamingFailures(const std::string& subject, Step&& step)
{
    try {
        return step();
    } catch (...) {
        std::throw_with_nested(TFailureSubject(subject));
    }
}

// `text` as a sentence on the terminal: with a closing full stop unless it
// ends in one, or in "!" or "?" ("... (4 appends).", "... not '0'.").
std::string AsSentence(std::string text);

// Passes the failure being handled on with `note` after it; for catch blocks.
[[noreturn]] void RethrowWithNote(const std::string& note);

// The failure being handled as the lines soundbank prints, each starting with
// "program: " and ending in a newline; for catch blocks. The file it is about
// stands in front of the text, as typed (FailureReason.h); `bank` is the
// BANK typed on the command line, empty for none.
std::string FailureReport(std::string_view program, const std::string& bank = {});
