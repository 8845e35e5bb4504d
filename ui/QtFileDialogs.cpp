#include "ui/QtFileDialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

#include "ui/WindowSettings.h"

namespace {

constexpr char kContext[] = "TQtFileDialogs";

QString Translated(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

// The filters' names are translated, the patterns in them are not; made
// when asked for, once the user's language is installed.
QString BankFilters()
{
    return QStringLiteral("*.raw (*.raw);;%1 (*)").arg(Translated(QT_TRANSLATE_NOOP("TQtFileDialogs", "All files")));
}

// WAV files first, then every kind of sound file read.
QString SoundFilters()
{
    return QStringLiteral("*.wav (*.wav);;"
                          "%1 (*.wav *.flac *.ogg *.oga *.opus *.mp3 *.aif *.aiff *.aifc *.caf *.w64 *.rf64 *.au "
                          "*.snd);;%2 (*)")
        .arg(Translated(QT_TRANSLATE_NOOP("TQtFileDialogs", "Sound files")),
             Translated(QT_TRANSLATE_NOOP("TQtFileDialogs", "All files")));
}

// Every kind of file Extract writes, chosen by the name's extension; WAV first.
QString ExtractFilters()
{
    return QStringLiteral("%1 (*.wav);;FLAC (*.flac);;Ogg Vorbis (*.ogg *.oga);;Opus (*.opus);;MP3 (*.mp3);;"
                          "AIFF (*.aif *.aiff *.aifc);;CAF (*.caf);;Wave64 (*.w64);;RF64 (*.rf64);;%2 (*.au *.snd)")
        .arg(Translated(QT_TRANSLATE_NOOP("TQtFileDialogs", "Wave Sound")),
             Translated(QT_TRANSLATE_NOOP("TQtFileDialogs", "Sun audio")));
}

bool IsSoundQuestion(TFileQuestion question)
{
    return question != TFileQuestion::BankToLoad && question != TFileQuestion::NewBankDataFile;
}

// A folder dialog that also takes the name of a folder not made yet, whose
// parent exists (Extract all makes it, as soundbank extract-all does).
class TNewFolderDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    void accept() override
    {
        const QStringList typed = selectedFiles();
        if (typed.size() == 1) {
            const QFileInfo folder(typed.first());
            if (!folder.exists() && folder.absoluteDir().exists()) {
                QDialog::accept();
                return;
            }
        }
        QFileDialog::accept();
    }
};

std::optional<std::string> Execute(QFileDialog& dialog, const QString& filters, const QString& fileName,
                                   const QString& selectedFilter = {})
{
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite |
                      QFileDialog::HideNameFilterDetails);
    // A name may be typed that does not exist yet (New makes its bank there).
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filters);
    if (!selectedFilter.isEmpty())
        dialog.selectNameFilter(selectedFilter);
    dialog.setSizeGripEnabled(true);
    dialog.setAccessibleName(dialog.windowTitle());
    dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return std::nullopt;
    RememberFolder(QFileInfo(chosen.first()).absolutePath());
    return chosen.first().toStdString();
}

// The first extension of a name filter ("FLAC (*.flac)" gives ".flac"); empty for "*".
QString FirstExtension(const QString& filter)
{
    const qsizetype star = filter.indexOf(QStringLiteral("*."));
    if (star < 0)
        return {};
    qsizetype end = star + 2;
    while (end < filter.size() && filter[end] != QLatin1Char(' ') && filter[end] != QLatin1Char(')'))
        ++end;
    return filter.mid(star + 1, end - star - 1);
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
        return {Translated(QT_TRANSLATE_NOOP("TQtFileDialogs", "Load bank")), BankFilters()};
    case TFileQuestion::SoundToAdd:
        return {Translated(QT_TRANSLATE_NOOP("TQtFileDialogs", "Add sound")), SoundFilters()};
    case TFileQuestion::SoundToReplace:
        return {Translated(QT_TRANSLATE_NOOP("TQtFileDialogs", "Replace sound %1")).arg(sampleNumber), SoundFilters()};
    case TFileQuestion::SoundToInsert:
        return {Translated(QT_TRANSLATE_NOOP("TQtFileDialogs", "Insert sound before sound %1")).arg(sampleNumber),
                SoundFilters()};
    case TFileQuestion::NewBankDataFile:
        return {Translated(QT_TRANSLATE_NOOP("TQtFileDialogs", "New bank: data file")), BankFilters()};
    case TFileQuestion::NewBankFirstSound:
        return {Translated(QT_TRANSLATE_NOOP("TQtFileDialogs", "New bank: first sound")), SoundFilters()};
    }
    return {};
}

TDialogWording SaveWording()
{
    return {Translated(QT_TRANSLATE_NOOP("TQtFileDialogs", "Extract sound ...")), ExtractFilters()};
}

QString WithFilterExtension(const QString& path, const QString& filter)
{
    if (!QFileInfo(path).suffix().isEmpty())
        return path;
    return path + FirstExtension(filter);
}

QString FolderTitleOf(TFolderQuestion question)
{
    switch (question) {
    case TFolderQuestion::ExtractAllInto:
        return Translated(QT_TRANSLATE_NOOP("TQtFileDialogs", "Extract all to folder"));
    case TFolderQuestion::ReplaceFrom:
        return Translated(QT_TRANSLATE_NOOP("TQtFileDialogs", "Replace from folder"));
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
    // Sounds come from where sounds were last taken, with the filter last used.
    const bool sound = IsSoundQuestion(question);
    const QString soundFolder = LastSoundFolder();
    QFileDialog dialog(QApplication::activeWindow(), wording.Title,
                       sound && !soundFolder.isEmpty() ? soundFolder : StartFolderNow());
    // The new bank's data file is a file to make: a save dialog.
    dialog.setAcceptMode(question == TFileQuestion::NewBankDataFile ? QFileDialog::AcceptSave
                                                                     : QFileDialog::AcceptOpen);
    const auto chosen = Execute(dialog, wording.Filters, {}, sound ? LastSoundFilter() : QString());
    if (chosen && sound)
        RememberSoundFolder(QFileInfo(QString::fromStdString(*chosen)).absolutePath(), dialog.selectedNameFilter());
    return chosen;
}

std::optional<std::string> TQtFileDialogs::ChooseSaveFile(int sampleNumber, const std::string& fileName)
{
    (void)sampleNumber;  // the offered name says which sample it is
    const TDialogWording wording = SaveWording();
    QFileDialog dialog(QApplication::activeWindow(), wording.Title, StartFolderNow());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const auto chosen = Execute(dialog, wording.Filters, QString::fromStdString(fileName));
    if (!chosen)
        return std::nullopt;
    // A name typed without an extension gets the chosen kind's.
    return WithFilterExtension(QString::fromStdString(*chosen), dialog.selectedNameFilter()).toStdString();
}

std::optional<std::string> TQtFileDialogs::ChooseFolder(TFolderQuestion question)
{
    TNewFolderDialog dialog(QApplication::activeWindow(), FolderTitleOf(question), StartFolderNow());
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setSizeGripEnabled(true);
    dialog.setAccessibleName(dialog.windowTitle());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString folder = dialog.selectedFiles().first();
    // Only Extract all makes a folder; Replace from folder reads one that is there.
    if (question == TFolderQuestion::ReplaceFrom && !QFileInfo(folder).isDir())
        return std::nullopt;
    RememberFolder(folder);
    return folder.toStdString();
}

QString ConvertRateQuestion(int32_t fileRate, int32_t sampleRate)
{
    return Translated(QT_TRANSLATE_NOOP("TQtFileDialogs",
                                        "The sound file plays at %1 Hz and this sample at %2 Hz.\n\n"
                                        "Convert the file to %2 Hz? (No keeps the file's rate.)"))
        .arg(fileRate)
        .arg(sampleRate);
}

QString ReplaceBankQuestion(const QString& bankName, int sampleCount)
{
    //: %1 is the bank's data file, %2 how many samples it holds.
    return (sampleCount == 1
                ? Translated(QT_TRANSLATE_NOOP("TQtFileDialogs",
                                               "Replace the bank %1 (%2 sample) with a new bank holding one sound?"))
                : Translated(QT_TRANSLATE_NOOP("TQtFileDialogs",
                                               "Replace the bank %1 (%2 samples) with a new bank holding one sound?")))
        .arg(bankName, QString::number(sampleCount));  // in one step: the name may hold a "%2"
}

QString DeleteSampleQuestion(const TDeleteQuestion& question)
{
    const int number = question.SampleNumber;
    const int count = question.SampleCount;
    if (number + 1 > count)
        return Translated(QT_TRANSLATE_NOOP("TQtFileDialogs", "Delete Sound %1.wav?")).arg(number);
    if (number + 1 == count)
        //: %2, the last sample, takes the number %3 of the one deleted.
        return Translated(QT_TRANSLATE_NOOP("TQtFileDialogs", "Delete Sound %1.wav? Sound %2 becomes %3."))
            .arg(number)
            .arg(count)
            .arg(number);
    //: Samples %2 to %3 take the numbers %4 to %5.
    return Translated(QT_TRANSLATE_NOOP("TQtFileDialogs", "Delete Sound %1.wav? Sounds %2-%3 become %4-%5."))
        .arg(number)
        .arg(number + 1)
        .arg(count)
        .arg(number)
        .arg(count - 1);
}

QString ReplaceSampleQuestion(int sampleNumber, const QString& soundPath)
{
    return Translated(QT_TRANSLATE_NOOP("TQtFileDialogs", "Replace Sound %1.wav with %2?"))
        .arg(sampleNumber)
        .arg(QFileInfo(soundPath).fileName());
}

bool TQtFileDialogs::AskToConvertRate(int32_t fileRate, int32_t sampleRate)
{
    return AskYesNo(Translated(QT_TRANSLATE_NOOP("TQtFileDialogs", "Replace")),
                    ConvertRateQuestion(fileRate, sampleRate));
}

bool TQtFileDialogs::AskToReplaceBank(const std::string& bankName, int sampleCount)
{
    return AskYesNo(Translated(QT_TRANSLATE_NOOP("TQtFileDialogs", "New")),
                    ReplaceBankQuestion(QString::fromStdString(bankName), sampleCount));
}

bool TQtFileDialogs::AskToDeleteSample(const TDeleteQuestion& question)
{
    return AskYesNo(Translated(QT_TRANSLATE_NOOP("TQtFileDialogs", "Delete")), DeleteSampleQuestion(question));
}

bool TQtFileDialogs::AskToReplaceSample(int sampleNumber, const std::string& soundPath)
{
    return AskYesNo(Translated(QT_TRANSLATE_NOOP("TQtFileDialogs", "Replace")),
                    ReplaceSampleQuestion(sampleNumber, QString::fromStdString(soundPath)));
}
