#include "bank/Message.h"

#include <algorithm>

#include "bank/BankError.h"

namespace {

using K = TMessageKind;

// A shape and the parts for its %1, %2, ...
struct TShaped {
    std::string_view Shape;
    std::vector<std::string> Parts;
};

// "there is no sample 9: the bank has 2 samples", and " (3 appends)" after it for a place.
TShaped NoSuchSampleShape(const TMessage& message)
{
    const bool place = message.Kind == K::NoSuchPlace;
    const int64_t count = NumberOf(message, 1);
    const std::vector<std::string> parts{std::to_string(NumberOf(message, 0)), std::to_string(count),
                                         std::to_string(count + 1)};
    if (count == 0)
        return {place ? "there is no sample %1: the bank has no samples (%3 appends)"
                      : "there is no sample %1: the bank has no samples",
                parts};
    if (count == 1)
        return {place ? "there is no sample %1: the bank has 1 sample (%3 appends)"
                      : "there is no sample %1: the bank has 1 sample",
                parts};
    return {place ? "there is no sample %1: the bank has %2 samples (%3 appends)"
                  : "there is no sample %1: the bank has %2 samples",
            parts};
}

TShaped FileShape(const TMessage& message)
{
    const auto code = static_cast<TIoCode>(NumberOf(message, 0));
    if (code == IoCode::System)
        return {"%1", {message.Reason}};
    return {"%1", {IoErrorText(code)}};
}

TShaped EnglishShape(const TMessage& m)
{
    const std::vector<std::string> reason{m.Reason};
    switch (m.Kind) {
    case K::FileStepFailed:
        return FileShape(m);
    case K::NotRegularFile:
        return {"Not a regular file", {}};
    case K::DataFileNeedsExtension:
        return {"A bank's data file name must end in an extension such as .raw", {}};
    case K::DataFileIsItsOwnIndex:
        return {"The data file %1 is its own index file", PathParts(m, 1)};
    case K::BankFileHasHiddenName:
        return {"The bank file %1 has the name of a bank's hidden working file (a lock, journal or kept copy); "
                "choose another name",
                PathParts(m, 1)};
    case K::IndexNotBesideData:
        return {"The bank's index %1 is not in the folder of its data file %2", PathParts(m, 2)};
    case K::NotAWave:
        return {"Not a WAV file", {}};
    case K::WaveHasNoFormatChunk:
        return {"The WAV file has no format chunk", {}};
    case K::WaveHasNoDataChunk:
        return {"The WAV file has no data chunk", {}};
    case K::WaveFormatChunkTooShort:
        return {"The WAV file's format chunk is too short", {}};
    case K::WaveBlockAlignMismatch:
        return {NumberOf(m, 1) == 1 ? "The WAV file's block align (%1) does not match %2 channel of %3 bits"
                                    : "The WAV file's block align (%1) does not match %2 channels of %3 bits",
                NumberParts(m, 3)};
    case K::WaveTooLong:
        return {"The WAV file's audio is too long for a bank (a bank's data file holds at most %1 GiB)",
                NumberParts(m, 1)};
    case K::SoundTooLong:
        return {"The sound file's audio is too long for a bank (a bank's data file holds at most %1 GiB)",
                NumberParts(m, 1)};
    case K::WaveRateOutsideRange:
        return {"The WAV file's sample rate of %1 Hz is outside the %2 to %3 Hz a sample can have", NumberParts(m, 3)};
    case K::SoundRateOutsideRange:
        return {"The sound file's sample rate of %1 Hz is outside the %2 to %3 Hz a sample can have",
                NumberParts(m, 3)};
    case K::UnsupportedWaveFormat:
        return {"Unsupported WAV format: %1", reason};
    case K::UnsupportedSoundFile:
        return {"Unsupported sound file: %1", reason};
    case K::DamagedSoundFile:
        return {"Damaged sound file: %1", reason};
    case K::CannotWriteSoundFile:
        return {"Cannot write the sound file: %1", reason};
    case K::SoundChangedSinceChecked:
        return {"Changed since it was checked; nothing of it was written", {}};
    case K::WaveOnlyBuild:
        return {"This build reads and writes WAV files only", {}};
    case K::NoRateConversion:
        return {"This build cannot convert sample rates; convert the file first, or leave out --rate", {}};
    case K::RateOutsideConversion:
        return {"Cannot convert a sound at %1 Hz (rates from %2 to %3 Hz can be converted)", NumberParts(m, 3)};
    case K::RateConversionFailed:
        return {"Cannot convert the sound's rate: %1", reason};
    case K::Mp3DecoderCannotStart:
        return {"The MP3 decoder cannot start: %1", reason};
    case K::Mp3DecoderGivesNoFloat:
        return {"The MP3 decoder cannot give floating-point samples", {}};
    case K::LibraryNotLoaded:
        return {m.Reason.empty() ? "%1 cannot be loaded" : "%1 cannot be loaded: %2", PathParts(m, 1, true)};
    case K::LibraryLacksFunction:
        return {"%1 has no %2", PathParts(m, 1, true)};
    case K::NoSuchSample:
    case K::NoSuchPlace:
        return NoSuchSampleShape(m);
    case K::NegativeSample:
        return {NumberOf(m, 0) > 0 ? "Sample %1 has a negative offset or size"
                                   : "The sample has a negative offset or size",
                NumberParts(m, 1)};
    case K::DataFileOutgrown:
        return {"The bank's data file would grow past its limit of %1 bytes", NumberParts(m, 1)};
    case K::BankChangedElsewhere:
        return {"The bank was changed by another program. It has been loaded again", {}};
    case K::NothingToReplace:
        return {"Nothing to replace: no file in %1 is named \"Sound N.wav\" for a sample N of the bank",
                PathParts(m, 1)};
    case K::LockFileIsLink:
        return {"The lock file %1 of the bank %2 is a symbolic link, which this program never makes; remove it, then "
                "try again",
                PathParts(m, 2)};
    case K::LockFileIsFolder:
        return {"The lock file %1 of the bank %2 is a folder, which this program never makes; remove it, then try "
                "again",
                PathParts(m, 2)};
    case K::LockFileIsOdd:
        return {"The lock file %1 of the bank %2 is not a regular file, which this program never makes; remove it, "
                "then try again",
                PathParts(m, 2)};
    case K::BankBeingChanged:
        return {"The bank %1 is being changed by another program (waited %2 s for it to finish)",
                {PathParts(m, 1)[0], NumberParts(m, 1)[0]}};
    case K::BankKeptChanging:
        return {"The bank %1 kept changing while it was read; try again", PathParts(m, 1)};
    case K::JournalInUnwritableFolder:
        return {"The bank %1 was left half-changed, and its journal %2 cannot be followed here: the bank's folder "
                "cannot be written. Nothing was read; run the command again where it can be written, or move the "
                "journal away to keep the bank as it is now",
                PathParts(m, 2)};
    case K::JournalRefused:
        return {"The bank %1 was left half-changed, and its journal %2 cannot be followed safely: %3. Nothing was "
                "changed; move the journal away to keep the bank as it is now",
                PathParts(m, 2, true)};
    case K::JournalBlocked:
        return {"The bank %1 was left half-changed, and its journal %2 cannot be followed here: %3. Nothing more was "
                "changed; run the command again where the bank's folder can be written, or move the journal away to "
                "keep the bank as it is now",
                PathParts(m, 2, true)};
    case K::HiddenFileIsOdd:
        return {"The hidden file %1 beside the bank %2 is not a regular file, so it was not left by a command of "
                "yours and is neither followed nor removed. Nothing was changed; if you did not put it there, ask "
                "its owner or an administrator to remove it",
                PathParts(m, 2)};
    case K::HiddenFileIsOddAndOthers:
        return {"The hidden file %1 beside the bank %2 is not a regular file (it belongs to %3), so it was not left "
                "by a command of yours and is neither followed nor removed. Nothing was changed; if you did not put "
                "it there, ask its owner or an administrator to remove it",
                PathParts(m, 2, true)};
    case K::HiddenFileOfAnotherUser:
        return {"The hidden file %1 beside the bank %2 belongs to %3, so it was not left by a command of yours and "
                "is neither followed nor removed. Nothing was changed; if you did not put it there, ask its owner or "
                "an administrator to remove it",
                PathParts(m, 2, true)};
    case K::HiddenFileWritableByOthers:
        return {"The hidden file %1 beside the bank %2 can be written by other users in a folder they share (it "
                "belongs to %3), so it was not left by a command of yours and is neither followed nor removed. "
                "Nothing was changed; if you did not put it there, ask its owner or an administrator to remove it",
                PathParts(m, 2, true)};
    case K::ChangeNotConfirmed:
        return {"The bank %1 was changed, but the disk did not confirm the change (%2); check the disk before "
                "trusting the bank",
                PathParts(m, 1, true)};
    case K::FolderNamesNotConfirmed:
        return {"The files were written to %1, but the disk did not confirm their names (%2); check the disk before "
                "trusting them",
                PathParts(m, 1, true)};
    case K::FileNameNotConfirmed:
        return {"The file %1 was written, but the disk did not confirm its name (%2); check the disk before trusting "
                "it",
                PathParts(m, 1, true)};
    case K::OutputIsBankFile:
        return {"The output file %1 is one of the bank's own files", PathParts(m, 1)};
    case K::OutputHasHiddenName:
        return {"The output file %1 has the name of a bank's hidden working file (a lock, journal or kept copy); "
                "choose another name",
                PathParts(m, 1)};
    case K::StandardOutputIsBankFile:
        return {"Standard output is %1, one of the bank's own files", PathParts(m, 1)};
    case K::StandardOutputIsHiddenFile:
        return {"Standard output is %1, a bank's hidden working file (a lock, journal or kept copy)", PathParts(m, 1)};
    case K::BankShorterThanHistory:
        return {"The bank %1 is shorter than its history says", PathParts(m, 1)};
    case K::BankChangedUndoLost:
        return {"The bank %1 was changed by another program; its changes made here can no longer be undone",
                PathParts(m, 1)};
    case K::ReadBackFailedLoadAgain:
        return {"The bank %1 was changed, but could not be read back (%2); load it again to see it as it is",
                PathParts(m, 1, true)};
    case K::ReadBackFailedUndoLost:
        return {"The bank %1 was changed, but could not be read back (%2); its changes made here can no longer be "
                "undone or redone",
                PathParts(m, 1, true)};
    case K::NoSoundOutput:
        return {"No sound output: %1", reason};
    case K::AudioServerRefusesRate:
        return {"No sound output: the audio server cannot play at %1 Hz", NumberParts(m, 1)};
    case K::NoSoundDevice:
        return {"No sound output: there is no sound device", {}};
    case K::NoSoundDeviceBecause:
        return {"No sound output: there is no sound device (%1)", reason};
    case K::SoundDeviceRefusesRate:
        return {"No sound output: the sound device cannot play at %1 Hz", NumberParts(m, 1)};
    case K::NoEventToWaitOn:
        return {"No sound output: the system gave no event to wait on", {}};
    }
    return {};
}

}  // namespace

std::string EnglishText(const TMessage& message)
{
    const TShaped shaped = EnglishShape(message);
    return WithParts(shaped.Shape, shaped.Parts);
}

std::vector<std::string> PathParts(const TMessage& message, std::size_t count, bool withReason)
{
    std::vector<std::string> parts(count);
    std::copy_n(message.Paths.begin(), std::min(count, message.Paths.size()), parts.begin());
    if (withReason)
        parts.push_back(message.Reason);
    return parts;
}

std::vector<std::string> NumberParts(const TMessage& message, std::size_t count)
{
    std::vector<std::string> parts;
    for (std::size_t k = 0; k < count; ++k)
        parts.push_back(std::to_string(NumberOf(message, k)));
    return parts;
}

int64_t NumberOf(const TMessage& message, std::size_t k)
{
    return k < message.Numbers.size() ? message.Numbers[k] : 0;
}

std::string WithParts(std::string_view shape, const std::vector<std::string>& parts)
{
    std::string text;
    for (std::size_t at = 0; at < shape.size(); ++at) {
        if (shape[at] == '%' && at + 1 < shape.size() && shape[at + 1] >= '1' && shape[at + 1] <= '9' &&
            std::size_t(shape[at + 1] - '1') < parts.size()) {
            text += parts[std::size_t(shape[at + 1] - '1')];
            ++at;
        } else {
            text += shape[at];
        }
    }
    return text;
}
