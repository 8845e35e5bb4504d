#include "cli/TerminalMessage.h"

#include <string_view>
#include <vector>

#include "cli/TypedPaths.h"
#include "operations/SampleTable.h"

namespace {

using K = TMessageKind;

// The message's path `k` as typed; "" when it has none.
std::string Typed(const TMessage& m, std::size_t k)
{
    const std::string path = PathParts(m, k + 1)[k];
    return path.empty() ? path : TypedPathOf(path);
}

// "FILE: " and `shape` with `parts`, FILE being the message's first path; its English without one.
std::string AboutFile(const TMessage& m, std::string_view shape, const std::vector<std::string>& parts = {})
{
    const std::string file = Typed(m, 0);
    return file.empty() ? EnglishText(m) : file + ": " + WithParts(shape, parts);
}

// The same, "%1" standing for the message's second path (a bank, a journal) and "%2" for its reason.
std::string AboutFileBeside(const TMessage& m, std::string_view shape)
{
    return AboutFile(m, shape, {Typed(m, 1), m.Reason});
}

// The same, "%1" standing for the reason.
std::string AboutFileBecause(const TMessage& m, std::string_view shape)
{
    return AboutFile(m, shape, {m.Reason});
}

}  // namespace

std::string TerminalText(const TMessage& m)
{
    switch (m.Kind) {
    case K::DataFileNeedsExtension:
        return AboutFile(m, "A bank's data file name must end in an extension such as .raw");
    case K::DataFileIsItsOwnIndex:
        return AboutFile(m, "The data file is its own index file");
    case K::BankFileHasHiddenName:
        return AboutFile(m,
                         "The bank file has the name of a bank's hidden working file (a lock, journal or kept "
                         "copy); choose another name");
    case K::IndexNotBesideData:
        return AboutFileBeside(m, "The bank's index is not in the folder of its data file %1");
    case K::NegativeSample:
        return NumberOf(m, 0) > 0 ? AboutFile(m, "Sample %1 has a negative offset or size", NumberParts(m, 1))
                                  : AboutFile(m, "The sample has a negative offset or size");
    case K::NothingToReplace:
        return AboutFile(m, "Nothing to replace: no file is named \"Sound N.wav\" for a sample N of the bank");
    case K::LockFileIsLink:
        return AboutFileBeside(m,
                               "The lock file of the bank %1 is a symbolic link, which this program never makes; "
                               "remove it, then try again");
    case K::LockFileIsFolder:
        return AboutFileBeside(m,
                               "The lock file of the bank %1 is a folder, which this program never makes; remove "
                               "it, then try again");
    case K::LockFileIsOdd:
        return AboutFileBeside(m,
                               "The lock file of the bank %1 is not a regular file, which this program never "
                               "makes; remove it, then try again");
    case K::BankBeingChanged:
        return AboutFile(m, "The bank is being changed by another program (waited %1 s for it to finish)",
                         NumberParts(m, 1));
    case K::BankKeptChanging:
        return AboutFile(m, "The bank kept changing while it was read; try again");
    case K::JournalInUnwritableFolder:
        return AboutFileBeside(m,
                               "The bank was left half-changed, and its journal %1 cannot be followed here: the "
                               "bank's folder cannot be written. Nothing was read; run the command again where "
                               "it can be written, or move the journal away to keep the bank as it is now");
    case K::JournalRefused:
        return AboutFileBeside(m,
                               "The bank was left half-changed, and its journal %1 cannot be followed safely: %2. "
                               "Nothing was changed; move the journal away to keep the bank as it is now");
    case K::JournalBlocked:
        return AboutFileBeside(m,
                               "The bank was left half-changed, and its journal %1 cannot be followed here: %2. "
                               "Nothing more was changed; run the command again where the bank's folder can be "
                               "written, or move the journal away to keep the bank as it is now");
    case K::HiddenFileIsOdd:
        return AboutFileBeside(m,
                               "The hidden file beside the bank %1 is not a regular file, so it was not left by a "
                               "command of yours and is neither followed nor removed. Nothing was changed; if you "
                               "did not put it there, ask its owner or an administrator to remove it");
    case K::HiddenFileIsOddAndOthers:
        return AboutFileBeside(m,
                               "The hidden file beside the bank %1 is not a regular file (it belongs to %2), so it "
                               "was not left by a command of yours and is neither followed nor removed. Nothing "
                               "was changed; if you did not put it there, ask its owner or an administrator to "
                               "remove it");
    case K::HiddenFileOfAnotherUser:
        return AboutFileBeside(m,
                               "The hidden file beside the bank %1 belongs to %2, so it was not left by a command "
                               "of yours and is neither followed nor removed. Nothing was changed; if you did not "
                               "put it there, ask its owner or an administrator to remove it");
    case K::HiddenFileWritableByOthers:
        return AboutFileBeside(m,
                               "The hidden file beside the bank %1 can be written by other users in a folder they "
                               "share (it belongs to %2), so it was not left by a command of yours and is neither "
                               "followed nor removed. Nothing was changed; if you did not put it there, ask its "
                               "owner or an administrator to remove it");
    case K::ChangeNotConfirmed:
        return AboutFileBecause(m,
                                "The bank was changed, but the disk did not confirm the change (%1); check the "
                                "disk before trusting the bank");
    case K::FolderNamesNotConfirmed:
        return AboutFileBecause(m,
                                "The files were written, but the disk did not confirm their names (%1); check the "
                                "disk before trusting them");
    case K::FileNameNotConfirmed:
        return AboutFileBecause(m,
                                "The file was written, but the disk did not confirm its name (%1); check the disk "
                                "before trusting it");
    case K::OutputIsBankFile:
        return AboutFile(m, "The output file is one of the bank's own files");
    case K::OutputHasHiddenName:
        return AboutFile(m,
                         "The output file has the name of a bank's hidden working file (a lock, journal or kept "
                         "copy); choose another name");
    case K::StandardOutputIsBankFile:
        return AboutFile(m, "Standard output is one of the bank's own files");
    case K::StandardOutputIsHiddenFile:
        return AboutFile(m, "Standard output is a bank's hidden working file (a lock, journal or kept copy)");
    case K::BankShorterThanHistory:
        return AboutFile(m, "The bank is shorter than its history says");
    case K::BankChangedUndoLost:
        return AboutFile(m, "The bank was changed by another program; its changes made here can no longer be undone");
    case K::ReadBackFailedLoadAgain:
        return AboutFileBecause(m,
                                "The bank was changed, but could not be read back (%1); load it again to see it "
                                "as it is");
    case K::ReadBackFailedUndoLost:
        return AboutFileBecause(m,
                                "The bank was changed, but could not be read back (%1); its changes made here can "
                                "no longer be undone or redone");
    // Texts that name no file of the user's in them: the file a failure carries, if any, goes in front.
    case K::FileStepFailed:
    case K::NotRegularFile:
    case K::NotAWave:
    case K::WaveHasNoFormatChunk:
    case K::WaveHasNoDataChunk:
    case K::WaveFormatChunkTooShort:
    case K::WaveBlockAlignMismatch:
    case K::WaveTooLong:
    case K::SoundTooLong:
    case K::WaveRateOutsideRange:
    case K::SoundRateOutsideRange:
    case K::UnsupportedWaveFormat:
    case K::UnsupportedSoundFile:
    case K::DamagedSoundFile:
    case K::CannotWriteSoundFile:
    case K::SoundChangedSinceChecked:
    case K::WaveOnlyBuild:
    case K::NoRateConversion:
    case K::RateOutsideConversion:
    case K::RateConversionFailed:
    case K::Mp3DecoderCannotStart:
    case K::Mp3DecoderGivesNoFloat:
    case K::LibraryNotLoaded:
    case K::LibraryLacksFunction:
    case K::NoSuchSample:
    case K::NoSuchPlace:
    case K::DataFileOutgrown:
    case K::BankChangedElsewhere:
    case K::NoSoundOutput:
    case K::AudioServerRefusesRate:
    case K::NoSoundDevice:
    case K::NoSoundDeviceBecause:
    case K::SoundDeviceRefusesRate:
    case K::NoEventToWaitOn:
        return EnglishText(m);
    }
    return EnglishText(m);
}

std::string SkipReasonText(const TSkippedWave& skipped)
{
    switch (skipped.Reason) {
    case TSkipReason::NoSuchSample:
        return "the bank has no sample " + std::to_string(skipped.Sample);
    case TSkipReason::NearMiss:
        return "the name for sample " + std::to_string(skipped.Sample) + " is \"" + SampleCaption(skipped.Sample) +
            "\"";
    case TSkipReason::NotASampleName:
        return "not named \"Sound N.wav\" for a sample N of the bank";
    }
    return {};
}
