#include "ui/QtFileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

#include "operations/DeleteSamples.h"
#include "ui/WindowSettings.h"

namespace {

const QString kBankFilters = QStringLiteral("*.raw (*.raw);;All files (*)");
// WAV files first, then every kind of sound file read.
const QString kSoundFilters = QStringLiteral(
    "*.wav (*.wav);;"
    "Sound files (*.wav *.flac *.ogg *.oga *.opus *.mp3 *.aif *.aiff *.aifc *.caf *.w64 *.rf64 *.au *.snd);;"
    "All files (*)");

std::optional<std::string> Execute(QFileDialog& dialog, const QString& filters, const QString& fileName)
{
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite |
                      QFileDialog::HideNameFilterDetails);
    // A name may be typed that does not exist yet (New makes its bank there).
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filters);
    dialog.setSizeGripEnabled(true);
    dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return std::nullopt;
    RememberFolder(QFileInfo(chosen.first()).absolutePath());
    return chosen.first().toStdString();
}

bool AskYesNo(const QString& title, const QString& question)
{
    return QMessageBox::question(QApplication::activeWindow(), title, question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace

TDialogWording WordingOf(TFileQuestion question, int sampleNumber)
{
    switch (question) {
    case TFileQuestion::BankToLoad:
        return {QStringLiteral("Load bank"), kBankFilters};
    case TFileQuestion::SoundToAdd:
        return {QStringLiteral("Add sound"), kSoundFilters};
    case TFileQuestion::SoundToReplace:
        return {QStringLiteral("Replace sound %1").arg(sampleNumber), kSoundFilters};
    case TFileQuestion::SoundToInsert:
        return {QStringLiteral("Insert sound before sound %1").arg(sampleNumber), kSoundFilters};
    case TFileQuestion::NewBankDataFile:
        return {QStringLiteral("New bank: data file"), kBankFilters};
    case TFileQuestion::NewBankFirstSound:
        return {QStringLiteral("New bank: first sound"), kSoundFilters};
    }
    return {};
}

TDialogWording SaveWording()
{
    return {QStringLiteral("Extract sound ..."), QStringLiteral("Wave Sound (*.wav)")};
}

QString FolderTitleOf(TFolderQuestion question)
{
    switch (question) {
    case TFolderQuestion::ExtractAllInto:
        return QStringLiteral("Extract all to folder");
    case TFolderQuestion::ReplaceFrom:
        return QStringLiteral("Replace from folder");
    }
    return {};
}

QString StartFolder(const QString& bankPath, const QString& lastFolder)
{
    if (!bankPath.isEmpty()) {
        const QFileInfo bank(bankPath);
        if (bank.absoluteDir().exists())
            return bank.absolutePath();
    }
    return lastFolder;
}

QString TQtFileDialogs::StartFolderNow() const
{
    return StartFolder(bankPath_ ? QString::fromStdString(bankPath_()) : QString(), LastFolder());
}

std::optional<std::string> TQtFileDialogs::ChooseFile(TFileQuestion question, int sampleNumber)
{
    const TDialogWording wording = WordingOf(question, sampleNumber);
    QFileDialog dialog(QApplication::activeWindow(), wording.Title, StartFolderNow());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    return Execute(dialog, wording.Filters, {});
}

std::optional<std::string> TQtFileDialogs::ChooseSaveFile(int sampleNumber, const std::string& fileName)
{
    (void)sampleNumber;  // the offered name says which sample it is
    const TDialogWording wording = SaveWording();
    QFileDialog dialog(QApplication::activeWindow(), wording.Title, StartFolderNow());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    return Execute(dialog, wording.Filters, QString::fromStdString(fileName));
}

std::optional<std::string> TQtFileDialogs::ChooseFolder(TFolderQuestion question)
{
    const QString folder = QFileDialog::getExistingDirectory(QApplication::activeWindow(), FolderTitleOf(question),
                                                             StartFolderNow(), QFileDialog::DontUseNativeDialog);
    if (folder.isEmpty())
        return std::nullopt;
    RememberFolder(folder);
    return folder.toStdString();
}

QString ConvertRateQuestion(int32_t fileRate, int32_t sampleRate)
{
    return QStringLiteral("The sound file plays at %1 Hz and this sample at %2 Hz.\n\n"
                          "Convert the file to %2 Hz? (No keeps the file's rate.)")
        .arg(fileRate)
        .arg(sampleRate);
}

QString ReplaceBankQuestion(const QString& bankName, int sampleCount)
{
    return QStringLiteral("Replace the bank %1 (%2 %3) with a new bank holding one sound?")
        .arg(bankName)
        .arg(sampleCount)
        .arg(sampleCount == 1 ? QStringLiteral("sample") : QStringLiteral("samples"));
}

QString ReplaceSampleQuestion(int sampleNumber, const QString& soundPath)
{
    return QStringLiteral("Replace Sound %1.wav with %2?").arg(sampleNumber).arg(QFileInfo(soundPath).fileName());
}

bool TQtFileDialogs::AskToConvertRate(int32_t fileRate, int32_t sampleRate)
{
    return AskYesNo(QStringLiteral("Replace"), ConvertRateQuestion(fileRate, sampleRate));
}

bool TQtFileDialogs::AskToReplaceBank(const std::string& bankName, int sampleCount)
{
    return AskYesNo(QStringLiteral("New"), ReplaceBankQuestion(QString::fromStdString(bankName), sampleCount));
}

bool TQtFileDialogs::AskToDeleteSample(int sampleNumber, int sampleCount)
{
    return AskYesNo(QStringLiteral("Delete"), QString::fromStdString(DeleteQuestion(sampleNumber, sampleCount)));
}

bool TQtFileDialogs::AskToReplaceSample(int sampleNumber, const std::string& soundPath)
{
    return AskYesNo(QStringLiteral("Replace"), ReplaceSampleQuestion(sampleNumber, QString::fromStdString(soundPath)));
}
