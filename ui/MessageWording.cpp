#include "ui/MessageWording.h"

#include <QCoreApplication>

#include "bank/BankError.h"

namespace {

using K = TMessageKind;

QString Translated(const char* text)
{
    return QCoreApplication::translate("Failure", text);
}

// The translated shape with the parts put in, in one pass: a path holding a "%2" stays as it is.
QString Shaped(const char* shape, const std::vector<std::string>& parts)
{
    return QString::fromStdString(WithParts(Translated(shape).toStdString(), parts));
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

QString FileStepText(const TMessage& m)
{
    const auto code = static_cast<TIoCode>(NumberOf(m, 0));
    return code == IoCode::System ? QString::fromLocal8Bit(m.Reason) : IoCodeText(code);
}

QString NoSuchSampleText(const TMessage& m)
{
    const bool place = m.Kind == K::NoSuchPlace;
    const int64_t count = NumberOf(m, 1);
    const std::vector<std::string> parts{std::to_string(NumberOf(m, 0)), std::to_string(count),
                                         std::to_string(count + 1)};
    if (count == 0)
        return Shaped(place
                          ? QT_TRANSLATE_NOOP("Failure", "there is no sample %1: the bank has no samples (%3 appends)")
                          : QT_TRANSLATE_NOOP("Failure", "there is no sample %1: the bank has no samples"),
                      parts);
    if (count == 1)
        return Shaped(place ? QT_TRANSLATE_NOOP("Failure", "there is no sample %1: the bank has 1 sample (%3 appends)")
                            : QT_TRANSLATE_NOOP("Failure", "there is no sample %1: the bank has 1 sample"),
                      parts);
    return Shaped(place ? QT_TRANSLATE_NOOP("Failure", "there is no sample %1: the bank has %2 samples (%3 appends)")
                        : QT_TRANSLATE_NOOP("Failure", "there is no sample %1: the bank has %2 samples"),
                  parts);
}

// "No sound output: " and why.
QString NoSoundOutput(const QString& why)
{
    //: The reason after it is the audio server's.
    return Shaped(QT_TRANSLATE_NOOP("Failure", "No sound output: %1"), {why.toStdString()});
}

QString SoundOutputText(const TMessage& m)
{
    switch (m.Kind) {
    case K::AudioServerRefusesRate:
        //: After "No sound output:".
        return NoSoundOutput(
            Shaped(QT_TRANSLATE_NOOP("Failure", "the audio server cannot play at %1 Hz"), NumberParts(m, 1)));
    case K::NoSoundDevice:
        //: After "No sound output:".
        return NoSoundOutput(Translated(QT_TRANSLATE_NOOP("Failure", "there is no sound device")));
    case K::NoSoundDeviceBecause:
        //: After "No sound output:"; %1 is the system's reason.
        return NoSoundOutput(Shaped(QT_TRANSLATE_NOOP("Failure", "there is no sound device (%1)"), {m.Reason}));
    case K::SoundDeviceRefusesRate:
        //: After "No sound output:".
        return NoSoundOutput(
            Shaped(QT_TRANSLATE_NOOP("Failure", "the sound device cannot play at %1 Hz"), NumberParts(m, 1)));
    case K::NoEventToWaitOn:
        //: After "No sound output:".
        return NoSoundOutput(Translated(QT_TRANSLATE_NOOP("Failure", "the system gave no event to wait on")));
    default:
        return NoSoundOutput(QString::fromStdString(m.Reason));
    }
}

}  // namespace

QString MessageText(const TMessage& m)
{
    const std::vector<std::string> reason{m.Reason};
    switch (m.Kind) {
    case K::FileStepFailed:
        return FileStepText(m);
    case K::NotRegularFile:
        return Translated(QT_TRANSLATE_NOOP("Failure", "Not a regular file"));
    case K::DataFileNeedsExtension:
        return Translated(
            QT_TRANSLATE_NOOP("Failure", "A bank's data file name must end in an extension such as .raw"));
    case K::DataFileIsItsOwnIndex:
        return Shaped(QT_TRANSLATE_NOOP("Failure", "The data file %1 is its own index file"), PathParts(m, 1));
    case K::BankFileHasHiddenName:
        return Shaped(QT_TRANSLATE_NOOP("Failure",
                                        "The bank file %1 has the name of a bank's hidden working file (a "
                                        "lock, journal or kept copy); choose another name"),
                      PathParts(m, 1));
    case K::IndexNotBesideData:
        return Shaped(QT_TRANSLATE_NOOP("Failure", "The bank's index %1 is not in the folder of its data file %2"),
                      PathParts(m, 2));
    case K::NotAWave:
        return Translated(QT_TRANSLATE_NOOP("Failure", "Not a WAV file"));
    case K::WaveHasNoFormatChunk:
        return Translated(QT_TRANSLATE_NOOP("Failure", "The WAV file has no format chunk"));
    case K::WaveHasNoDataChunk:
        return Translated(QT_TRANSLATE_NOOP("Failure", "The WAV file has no data chunk"));
    case K::WaveFormatChunkTooShort:
        return Translated(QT_TRANSLATE_NOOP("Failure", "The WAV file's format chunk is too short"));
    case K::WaveBlockAlignMismatch:
        return Shaped(
            NumberOf(m, 1) == 1
                ? QT_TRANSLATE_NOOP("Failure", "The WAV file's block align (%1) does not match %2 channel of %3 bits")
                : QT_TRANSLATE_NOOP("Failure", "The WAV file's block align (%1) does not match %2 channels of %3 bits"),
            NumberParts(m, 3));
    case K::WaveTooLong:
        return Shaped(QT_TRANSLATE_NOOP("Failure",
                                        "The WAV file's audio is too long for a bank (a bank's data file "
                                        "holds at most %1 GiB)"),
                      NumberParts(m, 1));
    case K::SoundTooLong:
        return Shaped(QT_TRANSLATE_NOOP("Failure",
                                        "The sound file's audio is too long for a bank (a bank's data "
                                        "file holds at most %1 GiB)"),
                      NumberParts(m, 1));
    case K::WaveRateOutsideRange:
        return Shaped(QT_TRANSLATE_NOOP("Failure",
                                        "The WAV file's sample rate of %1 Hz is outside the %2 to %3 Hz a "
                                        "sample can have"),
                      NumberParts(m, 3));
    case K::SoundRateOutsideRange:
        return Shaped(QT_TRANSLATE_NOOP("Failure",
                                        "The sound file's sample rate of %1 Hz is outside the %2 to %3 Hz "
                                        "a sample can have"),
                      NumberParts(m, 3));
    case K::UnsupportedWaveFormat:
        return Shaped(QT_TRANSLATE_NOOP("Failure", "Unsupported WAV format: %1"), reason);
    case K::UnsupportedSoundFile:
        return Shaped(QT_TRANSLATE_NOOP("Failure", "Unsupported sound file: %1"), reason);
    case K::DamagedSoundFile:
        return Shaped(QT_TRANSLATE_NOOP("Failure", "Damaged sound file: %1"), reason);
    case K::CannotWriteSoundFile:
        return Shaped(QT_TRANSLATE_NOOP("Failure", "Cannot write the sound file: %1"), reason);
    case K::SoundChangedSinceChecked:
        return Translated(QT_TRANSLATE_NOOP("Failure", "Changed since it was checked; nothing of it was written"));
    case K::WaveOnlyBuild:
        return Translated(QT_TRANSLATE_NOOP("Failure", "This build reads and writes WAV files only"));
    case K::NoRateConversion:
        return Translated(QT_TRANSLATE_NOOP(
            "Failure", "This build cannot convert sample rates; convert the file first, or leave out --rate"));
    case K::RateOutsideConversion:
        return Shaped(
            QT_TRANSLATE_NOOP("Failure", "Cannot convert a sound at %1 Hz (rates from %2 to %3 Hz can be converted)"),
            NumberParts(m, 3));
    case K::RateConversionFailed:
        return Shaped(QT_TRANSLATE_NOOP("Failure", "Cannot convert the sound's rate: %1"), reason);
    case K::Mp3DecoderCannotStart:
        return Shaped(QT_TRANSLATE_NOOP("Failure", "The MP3 decoder cannot start: %1"), reason);
    case K::Mp3DecoderGivesNoFloat:
        return Translated(QT_TRANSLATE_NOOP("Failure", "The MP3 decoder cannot give floating-point samples"));
    case K::LibraryNotLoaded:
        return m.Reason.empty()
            //: %1 is a library's file name.
            ? Shaped(QT_TRANSLATE_NOOP("Failure", "%1 cannot be loaded"), PathParts(m, 1))
            //: %1 is a library's file name, %2 the system's reason.
            : Shaped(QT_TRANSLATE_NOOP("Failure", "%1 cannot be loaded: %2"), PathParts(m, 1, true));
    case K::LibraryLacksFunction:
        //: %1 is a library's file name, %2 the name of a function it should have.
        return Shaped(QT_TRANSLATE_NOOP("Failure", "%1 has no %2"), PathParts(m, 1, true));
    case K::NoSuchSample:
    case K::NoSuchPlace:
        return NoSuchSampleText(m);
    case K::NegativeSample:
        return NumberOf(m, 0) > 0
            ? Shaped(QT_TRANSLATE_NOOP("Failure", "Sample %1 has a negative offset or size"), NumberParts(m, 1))
            : Translated(QT_TRANSLATE_NOOP("Failure", "The sample has a negative offset or size"));
    case K::DataFileOutgrown:
        return Shaped(QT_TRANSLATE_NOOP("Failure", "The bank's data file would grow past its limit of %1 bytes"),
                      NumberParts(m, 1));
    case K::BankChangedElsewhere:
        return Translated(
            QT_TRANSLATE_NOOP("Failure", "The bank was changed by another program. It has been loaded again"));
    case K::NothingToReplace:
        return Shaped(QT_TRANSLATE_NOOP("Failure",
                                        "Nothing to replace: no file in %1 is named \"Sound N.wav\" for a "
                                        "sample N of the bank"),
                      PathParts(m, 1));
    case K::LockFileIsLink:
        return Shaped(QT_TRANSLATE_NOOP("Failure",
                                        "The lock file %1 of the bank %2 is a symbolic link, which this "
                                        "program never makes; remove it, then try again"),
                      PathParts(m, 2));
    case K::LockFileIsFolder:
        return Shaped(QT_TRANSLATE_NOOP("Failure",
                                        "The lock file %1 of the bank %2 is a folder, which this program "
                                        "never makes; remove it, then try again"),
                      PathParts(m, 2));
    case K::LockFileIsOdd:
        return Shaped(QT_TRANSLATE_NOOP("Failure",
                                        "The lock file %1 of the bank %2 is not a regular file, which this "
                                        "program never makes; remove it, then try again"),
                      PathParts(m, 2));
    case K::BankBeingChanged:
        return Shaped(QT_TRANSLATE_NOOP("Failure",
                                        "The bank %1 is being changed by another program (waited %2 s for "
                                        "it to finish)"),
                      {PathParts(m, 1)[0], NumberParts(m, 1)[0]});
    case K::BankKeptChanging:
        return Shaped(QT_TRANSLATE_NOOP("Failure", "The bank %1 kept changing while it was read; try again"),
                      PathParts(m, 1));
    case K::JournalInUnwritableFolder:
        return Shaped(QT_TRANSLATE_NOOP("Failure",
                                        "The bank %1 was left half-changed, and its journal %2 cannot be followed "
                                        "here: the bank's folder cannot be written. Nothing was read; run the command "
                                        "again where it can be written, or move the journal away to keep the bank as "
                                        "it is now"),
                      PathParts(m, 2));
    case K::JournalRefused:
        //: %3 says why, in English.
        return Shaped(QT_TRANSLATE_NOOP("Failure",
                                        "The bank %1 was left half-changed, and its journal %2 cannot be followed "
                                        "safely: %3. Nothing was changed; move the journal away to keep the bank as "
                                        "it is now"),
                      PathParts(m, 2, true));
    case K::JournalBlocked:
        //: %3 is the failure in the way.
        return Shaped(QT_TRANSLATE_NOOP("Failure",
                                        "The bank %1 was left half-changed, and its journal %2 cannot be followed "
                                        "here: %3. Nothing more was changed; run the command again where the bank's "
                                        "folder can be written, or move the journal away to keep the bank as it is "
                                        "now"),
                      PathParts(m, 2, true));
    case K::HiddenFileIsOdd:
        return Shaped(QT_TRANSLATE_NOOP("Failure",
                                        "The hidden file %1 beside the bank %2 is not a regular file, so it was not "
                                        "left by a command of yours and is neither followed nor removed. Nothing was "
                                        "changed; if you did not put it there, ask its owner or an administrator to "
                                        "remove it"),
                      PathParts(m, 2));
    case K::HiddenFileIsOddAndOthers:
        //: %3 is a user's name.
        return Shaped(QT_TRANSLATE_NOOP("Failure",
                                        "The hidden file %1 beside the bank %2 is not a regular file (it belongs to "
                                        "%3), so it was not left by a command of yours and is neither followed nor "
                                        "removed. Nothing was changed; if you did not put it there, ask its owner or "
                                        "an administrator to remove it"),
                      PathParts(m, 2, true));
    case K::HiddenFileOfAnotherUser:
        //: %3 is a user's name.
        return Shaped(QT_TRANSLATE_NOOP("Failure",
                                        "The hidden file %1 beside the bank %2 belongs to %3, so it was not left by a "
                                        "command of yours and is neither followed nor removed. Nothing was changed; if "
                                        "you did not put it there, ask its owner or an administrator to remove it"),
                      PathParts(m, 2, true));
    case K::HiddenFileWritableByOthers:
        //: %3 is a user's name.
        return Shaped(QT_TRANSLATE_NOOP("Failure",
                                        "The hidden file %1 beside the bank %2 can be written by other users in a "
                                        "folder they share (it belongs to %3), so it was not left by a command of "
                                        "yours and is neither followed nor removed. Nothing was changed; if you did "
                                        "not put it there, ask its owner or an administrator to remove it"),
                      PathParts(m, 2, true));
    case K::ChangeNotConfirmed:
        //: %2 is the disk's or the system's reason.
        return Shaped(QT_TRANSLATE_NOOP("Failure",
                                        "The bank %1 was changed, but the disk did not confirm the change "
                                        "(%2); check the disk before trusting the bank"),
                      PathParts(m, 1, true));
    case K::FolderNamesNotConfirmed:
        //: %2 is the disk's or the system's reason.
        return Shaped(QT_TRANSLATE_NOOP("Failure",
                                        "The files were written to %1, but the disk did not confirm their "
                                        "names (%2); check the disk before trusting them"),
                      PathParts(m, 1, true));
    case K::FileNameNotConfirmed:
        //: %2 is the disk's or the system's reason.
        return Shaped(QT_TRANSLATE_NOOP("Failure",
                                        "The file %1 was written, but the disk did not confirm its name "
                                        "(%2); check the disk before trusting it"),
                      PathParts(m, 1, true));
    case K::OutputIsBankFile:
        return Shaped(QT_TRANSLATE_NOOP("Failure", "The output file %1 is one of the bank's own files"),
                      PathParts(m, 1));
    case K::OutputHasHiddenName:
        return Shaped(QT_TRANSLATE_NOOP("Failure",
                                        "The output file %1 has the name of a bank's hidden working file "
                                        "(a lock, journal or kept copy); choose another name"),
                      PathParts(m, 1));
    case K::StandardOutputIsBankFile:
        return Shaped(QT_TRANSLATE_NOOP("Failure", "Standard output is %1, one of the bank's own files"),
                      PathParts(m, 1));
    case K::StandardOutputIsHiddenFile:
        return Shaped(QT_TRANSLATE_NOOP("Failure",
                                        "Standard output is %1, a bank's hidden working file (a lock, journal or kept "
                                        "copy)"),
                      PathParts(m, 1));
    case K::BankShorterThanHistory:
        return Shaped(QT_TRANSLATE_NOOP("Failure", "The bank %1 is shorter than its history says"), PathParts(m, 1));
    case K::BankChangedUndoLost:
        return Shaped(QT_TRANSLATE_NOOP("Failure",
                                        "The bank %1 was changed by another program; its changes made here "
                                        "can no longer be undone"),
                      PathParts(m, 1));
    case K::ReadBackFailedLoadAgain:
        //: After an Undo or a Redo; %2 is the disk's or the system's reason.
        return Shaped(QT_TRANSLATE_NOOP("Failure",
                                        "The bank %1 was changed, but could not be read back (%2); load it "
                                        "again to see it as it is"),
                      PathParts(m, 1, true));
    case K::ReadBackFailedUndoLost:
        //: After an Undo or a Redo; %2 is the disk's or the system's reason.
        return Shaped(QT_TRANSLATE_NOOP("Failure",
                                        "The bank %1 was changed, but could not be read back (%2); its "
                                        "changes made here can no longer be undone or redone"),
                      PathParts(m, 1, true));
    case K::NoSoundOutput:
    case K::AudioServerRefusesRate:
    case K::NoSoundDevice:
    case K::NoSoundDeviceBecause:
    case K::SoundDeviceRefusesRate:
    case K::NoEventToWaitOn:
        return SoundOutputText(m);
    }
    return {};
}
