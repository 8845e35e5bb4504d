#pragma once
// The commands' open and save dialogs as Qt file dialogs, shown modally over
// the active window. Qt's own dialog is used on every desktop, so that both
// behave the same everywhere: the chosen file need not exist, an existing
// one is taken without a question, and no extension is added.

#include <QString>

#include "operations/EditorPorts.h"

// Filters in "description|pattern|description|pattern" form as Qt name
// filters: "Wave Sound|*.wav" -> "Wave Sound (*.wav)"; ';' between patterns
// becomes a space.
QString QtNameFilters(const std::string& filter);

class TQtFileDialogs : public IFileDialogs {
public:
    std::optional<std::string> ExecuteOpen(const std::string& filter, const std::string& fileName) override;
    std::optional<std::string> ExecuteSave(const std::string& fileName) override;
    // A question box whose default button is No.
    bool AskToConvertRate(int32_t fileRate, int32_t sampleRate) override;
};

// The question Replace asks when the rates differ.
QString ConvertRateQuestion(int32_t fileRate, int32_t sampleRate);
