#include "ui/FailureWording.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <new>
#include <string>

#include <QCoreApplication>

#include "bank/BankError.h"
#include "operations/StaleBank.h"
#include "ui/NumberedText.h"

namespace {

constexpr char kContext[] = "Failure";

// Texts made below the window that name no file: their shapes, each run of digits as %1, %2, ...
const char* const kFixedShapes[] = {
    QT_TRANSLATE_NOOP("Failure", "A bank's data file name must end in an extension such as .raw"),
    QT_TRANSLATE_NOOP("Failure", "There is no sample %1 in the bank"),
    QT_TRANSLATE_NOOP("Failure", "There is no sample %1 to replace"),
    QT_TRANSLATE_NOOP("Failure", "There is no sample %1 to insert before"),
    QT_TRANSLATE_NOOP("Failure", "There is no sample %1 to delete"),
    QT_TRANSLATE_NOOP("Failure", "There is no sample %1 to move"),
    QT_TRANSLATE_NOOP("Failure", "There is no sample %1 to move to"),
    QT_TRANSLATE_NOOP("Failure", "There is no sample %1 to change"),
    QT_TRANSLATE_NOOP("Failure", "Sample %1 has a negative offset or size"),
    QT_TRANSLATE_NOOP("Failure", "The sample has a negative offset or size"),
    QT_TRANSLATE_NOOP("Failure", "The bank's data file would grow past its limit of %1 bytes"),
    QT_TRANSLATE_NOOP("Failure", "Not a WAV file"),
    QT_TRANSLATE_NOOP("Failure", "The WAV file has no format chunk"),
    QT_TRANSLATE_NOOP("Failure", "The WAV file has no data chunk"),
    QT_TRANSLATE_NOOP("Failure", "The WAV file's format chunk is too short"),
    QT_TRANSLATE_NOOP("Failure", "The WAV file's block align (%1) does not match %2 channel of %3 bits"),
    QT_TRANSLATE_NOOP("Failure", "The WAV file's block align (%1) does not match %2 channels of %3 bits"),
    QT_TRANSLATE_NOOP("Failure",
                      "The WAV file's audio is too long for a bank (a bank's data file holds at most %1 GiB)"),
    QT_TRANSLATE_NOOP("Failure",
                      "The sound file's audio is too long for a bank (a bank's data file holds at most %1 GiB)"),
    QT_TRANSLATE_NOOP("Failure", "The WAV file's sample rate of %1 Hz is outside the %2 to %3 Hz a sample can have"),
    QT_TRANSLATE_NOOP("Failure", "The sound file's sample rate of %1 Hz is outside the %2 to %3 Hz a sample can have"),
    QT_TRANSLATE_NOOP("Failure", "Cannot convert a sound at %1 Hz (rates from %2 to %3 Hz can be converted)"),
    QT_TRANSLATE_NOOP("Failure", "The MP3 decoder cannot give floating-point samples"),
    //: After "No sound output:".
    QT_TRANSLATE_NOOP("Failure", "the audio server cannot play at %1 Hz"),
};

// Fixed words before a library's or the system's own reason, which stays as it is given (unless it is
// one of the fixed texts above).
const char* const kLeadIns[] = {
    QT_TRANSLATE_NOOP("Failure", "Unsupported sound file: %1"),
    QT_TRANSLATE_NOOP("Failure", "Unsupported WAV format: %1"),
    QT_TRANSLATE_NOOP("Failure", "Damaged sound file: %1"),
    QT_TRANSLATE_NOOP("Failure", "Cannot write the sound file: %1"),
    QT_TRANSLATE_NOOP("Failure", "Cannot convert the sound's rate: %1"),
    QT_TRANSLATE_NOOP("Failure", "The MP3 decoder cannot start: %1"),
    //: The reason after it is the audio server's.
    QT_TRANSLATE_NOOP("Failure", "No sound output: %1"),
};

// Texts made below the window with files, folders or the system's reason put into them (TComposedText),
// by their shapes.
const char* const kComposedShapes[] = {
    QT_TRANSLATE_NOOP("Failure", "The bank %1 is being changed by another program (waited %2 s for it to finish)"),
    QT_TRANSLATE_NOOP("Failure", "The bank %1 kept changing while it was read; try again"),
    QT_TRANSLATE_NOOP("Failure",
                      "The bank %1 was left half-changed, and its journal %2 cannot be followed here: the bank's "
                      "folder cannot be written. Nothing was read; run the command again where it can be written, "
                      "or move the journal away to keep the bank as it is now"),
    QT_TRANSLATE_NOOP("Failure", "The bank %1 is shorter than its history says"),
    QT_TRANSLATE_NOOP("Failure",
                      "The bank %1 was changed by another program; its changes made here can no longer be undone"),
    //: %2 is the disk's or the system's reason.
    QT_TRANSLATE_NOOP("Failure",
                      "The bank %1 was changed, but the disk did not confirm the change (%2); check the disk before "
                      "trusting the bank"),
    //: After an Undo or a Redo; %2 is the disk's or the system's reason.
    QT_TRANSLATE_NOOP("Failure",
                      "The bank %1 was changed, but could not be read back (%2); load it again to see it as it is"),
    //: After an Undo or a Redo; %2 is the disk's or the system's reason.
    QT_TRANSLATE_NOOP("Failure",
                      "The bank %1 was changed, but could not be read back (%2); its changes made here can no longer "
                      "be undone or redone"),
    //: %2 is the disk's or the system's reason.
    QT_TRANSLATE_NOOP("Failure",
                      "The files were written to %1, but the disk did not confirm their names (%2); check the disk "
                      "before trusting them"),
    //: %2 is the disk's or the system's reason.
    QT_TRANSLATE_NOOP("Failure",
                      "The file %1 was written, but the disk did not confirm its name (%2); check the disk before "
                      "trusting it"),
    QT_TRANSLATE_NOOP("Failure", "The output file %1 is one of the bank's own files"),
    QT_TRANSLATE_NOOP("Failure",
                      "The output file %1 has the name of a bank's hidden working file (a lock, journal or kept "
                      "copy); choose another name"),
    QT_TRANSLATE_NOOP("Failure", "Standard output is %1, one of the bank's own files"),
    QT_TRANSLATE_NOOP("Failure", "Standard output is %1, a bank's hidden working file (a lock, journal or kept copy)"),
    QT_TRANSLATE_NOOP("Failure", "The data file %1 is its own index file"),
    QT_TRANSLATE_NOOP("Failure",
                      "The bank file %1 has the name of a bank's hidden working file (a lock, journal or kept copy); "
                      "choose another name"),
    QT_TRANSLATE_NOOP("Failure", "The bank's index %1 is not in the folder of its data file %2"),
    //: %1 is a library's file name.
    QT_TRANSLATE_NOOP("Failure", "%1 cannot be loaded"),
    //: %1 is a library's file name, %2 the system's reason.
    QT_TRANSLATE_NOOP("Failure", "%1 cannot be loaded: %2"),
    QT_TRANSLATE_NOOP("Failure",
                      "The lock file %1 of the bank %2 is a symbolic link, which this program never makes; remove "
                      "it, then try again"),
    QT_TRANSLATE_NOOP("Failure",
                      "The lock file %1 of the bank %2 is a folder, which this program never makes; remove it, then "
                      "try again"),
    QT_TRANSLATE_NOOP("Failure",
                      "The lock file %1 of the bank %2 is not a regular file, which this program never makes; remove "
                      "it, then try again"),
    QT_TRANSLATE_NOOP("Failure",
                      "Nothing to replace: no file in %1 is named \"Sound N.wav\" for a sample N of the bank"),
};

QString Translated(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

// IoErrorText(code), translated.
QString IoCodeText(TIoCode code)
{
    switch (code) {
    case IoCode::FileNotFound:
        return Translated(QT_TRANSLATE_NOOP("Failure", "File not found"));
    case IoCode::PathNotFound:
        return Translated(QT_TRANSLATE_NOOP("Failure", "Invalid filename"));
    case IoCode::TooManyOpenFiles:
        return Translated(QT_TRANSLATE_NOOP("Failure", "Too many open files"));
    case IoCode::AccessDenied:
        return Translated(QT_TRANSLATE_NOOP("Failure", "File access denied"));
    case IoCode::ReadBeyondEnd:
        return Translated(QT_TRANSLATE_NOOP("Failure", "Read beyond end of file"));
    case IoCode::DiskFull:
        return Translated(QT_TRANSLATE_NOOP("Failure", "Disk full"));
    case IoCode::InvalidNumericInput:
        return Translated(QT_TRANSLATE_NOOP("Failure", "Invalid numeric input"));
    case IoCode::NoSpace:
        return Translated(QT_TRANSLATE_NOOP("Failure", "I/O error 112: the disk is full"));
    case IoCode::NegativeSeek:
        return Translated(QT_TRANSLATE_NOOP("Failure", "I/O error 131: a position before the start of the file"));
    case IoCode::DeviceError:
        return Translated(QT_TRANSLATE_NOOP("Failure", "I/O error 1117: the device reported an error"));
    default:
        return Translated(QT_TRANSLATE_NOOP("Failure", "I/O error %1")).arg(static_cast<int>(code));
    }
}

// The translated shape of a composed text with its parts put in, as the English text has them; empty
// for a shape not known here.
QString ComposedReason(const TComposedText& composed)
{
    const auto known = std::find(std::begin(kComposedShapes), std::end(kComposedShapes), composed.Shape);
    if (known == std::end(kComposedShapes))
        return {};
    return QString::fromStdString(ComposedText({Translated(*known).toStdString(), composed.Parts}));
}

QString LeadInText(const std::string& text)
{
    for (const char* leadIn : kLeadIns) {
        const std::string words(leadIn, std::char_traits<char>::length(leadIn) - 2);  // without the "%1"
        if (text.size() > words.size() && text.starts_with(words))
            return Translated(leadIn).arg(TranslatedNumberedText(kContext, kFixedShapes, text.substr(words.size())));
    }
    return {};
}

// FailureText(failure), translated where it is known: without the closing full stop.
QString ReasonOf(const std::exception& failure)
{
    if (dynamic_cast<const std::bad_alloc*>(&failure))
        return Translated(QT_TRANSLATE_NOOP("Failure", "Out of memory"));
    if (const auto* io = dynamic_cast<const TIoError*>(&failure))
        return io->Code() == IoCode::System ? QString::fromLocal8Bit(failure.what()) : IoCodeText(io->Code());
    if (dynamic_cast<const TNotRegularFile*>(&failure))
        return Translated(QT_TRANSLATE_NOOP("Failure", "Not a regular file"));
    if (dynamic_cast<const TStaleBankError*>(&failure))
        return Translated(
            QT_TRANSLATE_NOOP("Failure", "The bank was changed by another program. It has been loaded again"));
    if (const auto* bank = dynamic_cast<const TBankError*>(&failure); bank && bank->Composed())
        if (const QString composed = ComposedReason(*bank->Composed()); !composed.isEmpty())
            return composed;
    const std::string text = FailureText(failure);
    if (const QString leadIn = LeadInText(text); !leadIn.isEmpty())
        return leadIn;
    return TranslatedNumberedText(kContext, kFixedShapes, text);
}

// WithFullStop() for the translated text.
QString WithStop(QString text)
{
    if (!text.isEmpty() && text.back().unicode() > u'.')
        text += QLatin1Char('.');
    return text;
}

}  // namespace

QString CurrentFailureText()
{
    try {
        throw;
    } catch (const std::exception& failure) {
        return WithStop(ReasonOf(failure));
    } catch (...) {
        return Translated(QT_TRANSLATE_NOOP("Failure", "Unknown failure."));
    }
}

QString CurrentFailureTextWithPath()
{
    try {
        throw;
    } catch (const std::exception& failure) {
        const std::string path = FailurePath(failure);
        if (path.empty())
            return WithStop(ReasonOf(failure));
        //: A failure's reason, then the file it is about.
        return WithStop(
            Translated(QT_TRANSLATE_NOOP("Failure", "%1: %2")).arg(ReasonOf(failure), QString::fromStdString(path)));
    } catch (...) {
        return Translated(QT_TRANSLATE_NOOP("Failure", "Unknown failure."));
    }
}

std::span<const char* const> FixedFailureShapes()
{
    return kFixedShapes;
}

std::span<const char* const> FailureLeadIns()
{
    return kLeadIns;
}

std::span<const char* const> ComposedFailureShapes()
{
    return kComposedShapes;
}
