#pragma once
// What a failure says, as a value: which message it is (its kind) and the
// parts put into it (the files and folders it names, its numbers, and words
// the program did not choose: the system's or a library's reason, a user's
// name). The layers below the window know no catalogue, so each front end
// words a message from its kind: the window in the user's language
// (ui/MessageWording.h), the command line in its own form
// (cli/TerminalMessage.h), and EnglishText() below as the window reads
// without a catalogue (the what() of a TBankError). A kind either front end
// does not word fails to build: their switches have no default.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class TMessageKind {
    // A file step refused (TIoError): Numbers {the TIoCode}, Reason the system's text for IoCode::System.
    FileStepFailed,
    NotRegularFile,
    // A bank's own files; Paths {the data file} unless said.
    DataFileNeedsExtension,
    DataFileIsItsOwnIndex,
    BankFileHasHiddenName,
    IndexNotBesideData,  // Paths {index, data file}
    // Sound files read and written.
    NotAWave,
    WaveHasNoFormatChunk,
    WaveHasNoDataChunk,
    WaveFormatChunkTooShort,
    WaveBlockAlignMismatch,  // Numbers {block align, channels, bits}
    WaveTooLong,  // Numbers {GiB a data file holds}
    SoundTooLong,  // Numbers {GiB a data file holds}
    WaveRateOutsideRange,  // Numbers {rate, lowest, highest}
    SoundRateOutsideRange,  // Numbers {rate, lowest, highest}
    UnsupportedWaveFormat,  // Reason: what the format is
    UnsupportedSoundFile,  // Reason: the library's
    DamagedSoundFile,  // Reason: the decoder's
    CannotWriteSoundFile,  // Reason: the library's
    SoundChangedSinceChecked,
    WaveOnlyBuild,
    NoRateConversion,
    RateOutsideConversion,  // Numbers {rate, lowest, highest}
    RateConversionFailed,  // Reason: the library's
    Mp3DecoderCannotStart,  // Reason: the library's
    Mp3DecoderGivesNoFloat,
    LibraryNotLoaded,  // Paths {the library}; Reason: the system's, or empty
    LibraryLacksFunction,  // Paths {the library}; Reason: the function's name
    // The bank's samples; Paths {the data file} where known.
    NoSuchSample,  // Numbers {sample number, samples in the bank}
    NoSuchPlace,  // the same, where one past the last is a place too
    NegativeSample,  // Numbers {sample number, 0 for the sample}
    DataFileOutgrown,  // Numbers {the limit in bytes}
    BankChangedElsewhere,
    NothingToReplace,  // Paths {the folder}
    // Locks, journals and hidden files; Paths {bank, ...}.
    LockFileIsLink,  // Paths {lock file, bank}
    LockFileIsFolder,  // Paths {lock file, bank}
    LockFileIsOdd,  // Paths {lock file, bank}: not a regular file
    BankBeingChanged,  // Numbers {seconds waited}
    BankKeptChanging,
    JournalInUnwritableFolder,  // Paths {bank, journal}
    JournalRefused,  // Paths {bank, journal}; Reason: why it cannot be followed
    JournalBlocked,  // Paths {bank, journal}; Reason: the failure in the way
    HiddenFileIsOdd,  // Paths {hidden file, bank}
    HiddenFileIsOddAndOthers,  // Paths {hidden file, bank}; Reason: its owner
    HiddenFileOfAnotherUser,  // Paths {hidden file, bank}; Reason: its owner
    HiddenFileWritableByOthers,  // Paths {hidden file, bank}; Reason: its owner
    // Writes the disk did not confirm; Reason: the disk's or the system's.
    ChangeNotConfirmed,  // Paths {bank}
    FolderNamesNotConfirmed,  // Paths {folder}
    FileNameNotConfirmed,  // Paths {file}
    // Outputs that would overwrite a bank's files.
    OutputIsBankFile,  // Paths {output}
    OutputHasHiddenName,  // Paths {output}
    StandardOutputIsBankFile,  // Paths {the file standard output is}
    StandardOutputIsHiddenFile,  // Paths {the file standard output is}
    // Undo and Redo; Paths {bank}.
    BankShorterThanHistory,
    BankChangedUndoLost,
    ReadBackFailedLoadAgain,  // Reason: the disk's or the system's
    ReadBackFailedUndoLost,  // Reason: the disk's or the system's
    // The sound output.
    NoSoundOutput,  // Reason: the audio server's or the system's
    AudioServerRefusesRate,  // Numbers {rate}
    NoSoundDevice,
    NoSoundDeviceBecause,  // Reason: the system's
    SoundDeviceRefusesRate,  // Numbers {rate}
    NoEventToWaitOn,
};

// The last kind above; the tests word every kind up to it.
inline constexpr TMessageKind kLastMessageKind = TMessageKind::NoEventToWaitOn;

// Made with designated initializers, naming only the parts the kind has:
// {.Kind = TMessageKind::BankKeptChanging, .Paths = {dataPath}}.
struct TMessage {
    TMessageKind Kind = TMessageKind::FileStepFailed;
    std::vector<std::string> Paths = {};  // as the program knows them; a front end may show them its own way
    std::vector<int64_t> Numbers = {};
    std::string Reason = {};
};

// The message in English, as the window says it without a catalogue; without a closing full stop.
std::string EnglishText(const TMessage& message);

// What a wording puts into its shape: the first `count` paths (an empty one for each missing), then the
// reason where asked; the first `count` numbers as digits; one number (0 when missing).
std::vector<std::string> PathParts(const TMessage& message, std::size_t count, bool withReason = false);
std::vector<std::string> NumberParts(const TMessage& message, std::size_t count);
int64_t NumberOf(const TMessage& message, std::size_t k);

// `shape` with "%1" to "%9" replaced by parts[0] to parts[8] in one pass: a part's own text is not
// looked into again, so a path holding "%2" stays as it is.
std::string WithParts(std::string_view shape, const std::vector<std::string>& parts);
