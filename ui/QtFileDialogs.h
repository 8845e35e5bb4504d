#pragma once
// The commands' questions as Qt dialogs, shown modally over the active
// window: this is where each question gets its title, its filters and the
// folder it starts in. Qt's own file dialog is used on every desktop, so
// that it behaves the same everywhere: the chosen file need not exist and an
// existing one is taken without a question. Extract adds the chosen kind's
// extension to a name typed without one; sound files are asked for from the
// folder, and with the filter, last used for sounds; Extract all may name a
// folder still to be made.

#include <functional>
#include <string>

#include <QString>

#include "operations/EditorPorts.h"

// A file dialog's title and its Qt name filters ("a (*.x);;b (*.y)").
struct TDialogWording {
    QString Title;
    QString Filters;
};
TDialogWording WordingOf(TFileQuestion question, int sampleNumber);
// Extract's save dialog: every kind of file it writes, WAV first.
TDialogWording SaveWording();
// `path` with the first extension of the name filter chosen (".flac" for
// "FLAC (*.flac)") when it was typed without one.
QString WithFilterExtension(const QString& path, const QString& filter);
QString FolderTitleOf(TFolderQuestion question);

// A dialog starts in the current bank's folder, else in the last one used.
QString StartFolder(const QString& bankPath, const QString& lastFolder);

class TQtFileDialogs : public IFileDialogs {
public:
    // Where the current bank is (empty for none), asked each time a dialog opens.
    void FollowBank(std::function<std::string()> bankPath) { bankPath_ = std::move(bankPath); }

    std::optional<std::string> ChooseFile(TFileQuestion question, int sampleNumber) override;
    std::optional<std::string> ChooseSaveFile(int sampleNumber, const std::string& fileName) override;
    std::optional<std::string> ChooseFolder(TFolderQuestion question) override;
    // Question boxes whose default button is No.
    bool AskToConvertRate(int32_t fileRate, int32_t sampleRate) override;
    bool AskToReplaceBank(const std::string& bankName, int sampleCount) override;
    bool AskToReplaceSample(int sampleNumber, const std::string& soundPath) override;
    bool AskToDeleteSample(const TDeleteQuestion& question) override;

private:
    QString StartFolderNow() const;

    std::function<std::string()> bankPath_;
};

// The questions' texts.
QString ConvertRateQuestion(int32_t fileRate, int32_t sampleRate);
QString ReplaceBankQuestion(const QString& bankName, int sampleCount);
// The Delete question, worded from its numbers; without a catalogue as EnglishText() of it asks.
QString DeleteSampleQuestion(const TDeleteQuestion& question);
QString ReplaceSampleQuestion(int sampleNumber, const QString& soundPath);
