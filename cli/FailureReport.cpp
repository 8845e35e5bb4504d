#include "cli/FailureReport.h"

#include <exception>
#include <vector>

#include "bank/BankError.h"
#include "cli/FailureReason.h"

namespace {

std::exception_ptr NestedIn(const std::exception& wrapper)
{
    const auto* nested = dynamic_cast<const std::nested_exception*>(&wrapper);
    return nested ? nested->nested_ptr() : nullptr;
}

// The failure's text with its subjects in front; notes are collected from the
// outside in, so the one added last is printed first.
std::string Describe(const std::exception_ptr& failure, const std::string& bank, std::vector<std::string>& notes)
{
    if (!failure)
        return "Unknown failure.";
    try {
        std::rethrow_exception(failure);
    } catch (const TFailureSubject& subject) {
        return std::string(subject.what()) + ": " + Describe(NestedIn(subject), bank, notes);
    } catch (const TFailureNote& note) {
        notes.emplace_back(note.what());
        return Describe(NestedIn(note), bank, notes);
    } catch (const std::exception& failed) {
        return AsSentence(FailureReasonFor(failed, bank));
    } catch (...) {
        return CurrentFailureMessage();
    }
}

}  // namespace

std::string AsSentence(std::string text)
{
    if (!text.empty() && text.back() != '.' && text.back() != '!' && text.back() != '?')
        text += '.';
    return text;
}

void RethrowWithNote(const std::string& note)
{
    std::throw_with_nested(TFailureNote(note));
}

std::string FailureReport(std::string_view program, const std::string& bank)
{
    std::vector<std::string> notes;
    const std::string prefix = std::string(program) + ": ";
    std::string report = prefix + Describe(std::current_exception(), bank, notes) + '\n';
    for (const std::string& note : notes)
        report += prefix + note + '\n';
    return report;
}
