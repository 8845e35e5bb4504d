#include "cli/Commands.h"

#include <filesystem>
#include <functional>

#include "bank/BankError.h"
#include "bank/BankPath.h"
#include "bank/FileSteps.h"
#include "cli/ExitStatus.h"
#include "cli/FailureReport.h"
#include "cli/JsonOutput.h"
#include "cli/ProgressBar.h"
#include "cli/SampleNumber.h"
#include "cli/StandardInputSound.h"
#include "cli/TerminalMessage.h"
#include "cli/TerminalPlayback.h"
#include "cli/UsageError.h"
#include "operations/BankCommands.h"
#include "operations/BankSampleStream.h"
#include "operations/CheckBank.h"
#include "operations/ExtractAllSamples.h"
#include "operations/ExtractToWave.h"
#include "operations/NoSuchSample.h"
#include "operations/OpenBank.h"
#include "operations/ReplaceAllFiles.h"
#include "operations/SampleTable.h"
#include "system/FilesystemPath.h"
#include "system/NativeFiles.h"

namespace {

// What Load puts in the window's table.
TSampleTable LoadTable(const std::string& bank)
{
    TSampleTable table;
    table.AddRecords(LoadBankRecords(bank));
    return table;
}

void RequireFolderName(const std::string& folder)
{
    if (folder.empty())
        throw TUsageError("DIR must not be empty");
}

std::string FileNameOf(const std::string& path)
{
    return Native::Utf8Of(Native::FsPath(path).filename());
}

std::string SampleSubject(std::size_t row)
{
    return "sample " + std::to_string(row + 1);
}

void NamingTheSample(int row, const std::function<void()>& step)
{
    NamingFailures(SampleSubject(static_cast<std::size_t>(row)), step);
}

// The sample opened for reading, its record alone read; a failure of its
// own names the sample, a number the bank lacks is a usage error.
TOpenSample OpenNamingSample(const std::string& bank, const TSampleArgument& sample)
{
    return WithSampleNumbers({sample}, [&] { return OpenSample(bank, sample.Row, nullptr, NamingTheSample); });
}

}  // namespace

int ListCommand(std::ostream& out, const std::string& bank, bool json)
{
    const TSampleTable table = LoadTable(bank);
    if (json) {
        WriteTableJson(out, table);
        return ExitStatus::Success;
    }
    for (int c = 0; c <= kSampleColumnCount; ++c)
        out << kSampleHeaders[c] << (c < kSampleColumnCount ? '\t' : '\n');
    for (int k = 0; k < table.Count(); ++k) {
        out << table.CaptionOf(k);
        for (int column = 0; column < kSampleColumnCount; ++column)
            out << '\t' << table.GetColumn(k, column);
        out << '\n';
    }
    return ExitStatus::Success;
}

int ExtractCommand(const std::string& bank, const std::string& sampleNumber, const std::string& wavPath,
                   const std::string& kind)
{
    // The sample is named when it is at fault; a failure of the output names that file.
    TOpenSample sample = OpenNamingSample(bank, SampleArgumentOf(sampleNumber));
    TProgressBar bar(wavPath == kStandardStream ? "standard output" : FileNameOf(wavPath));
    ExtractToWave(sample, wavPath, bar.Callback(), nullptr, kind);
    return ExitStatus::Success;
}

int ExtractAllCommand(const std::string& bank, const std::string& folder)
{
    RequireFolderName(folder);
    TProgressBar bar("Extracting");
    ExtractAllSamples(
        bank, folder, [&](int64_t done, int64_t total) { bar.Update(done, total); }, NamingTheSample);
    return ExitStatus::Success;
}

int ReplaceAllCommand(std::ostream& out, std::ostream& notes, std::ostream& failures, const std::string& bank,
                      const std::string& folder, int32_t rate)
{
    RequireFolderName(folder);
    // Only the count here: ReplaceSamples reads the records once, inside the bank's lock.
    const int64_t samples = CountBankSamples(bank);
    // A folder that is not there is a mistyped name, not a folder without files.
    if (const auto kind = KindOfFile(folder); kind != Native::TFileKind::Folder)
        throw TIoError::FromSystem(
            IoCode::PathNotFound,
            Native::ErrorOfKind(kind ? Native::TErrorKind::PathNotFound : Native::TErrorKind::FileNotFound), folder);

    const TReplaceAllFiles files = FindReplaceAllFiles(folder, static_cast<int>(samples));
    for (const TSkippedWave& skipped : files.Skipped)
        notes << "soundbank: " << skipped.Path << ": skipped, " << SkipReasonText(skipped) << '\n';
    // A mistyped folder or misnamed files: the user must see that nothing happened.
    if (files.Replacements.empty()) {
        failures << "soundbank: "
                 << AsSentence(TerminalText({.Kind = TMessageKind::NothingToReplace, .Paths = {folder}})) << '\n';
        return ExitStatus::Failure;
    }
    {
        TProgressBar bar("Replacing");
        TChangeRequest request{.Bank = bank, .Progress = bar.Callback(), .Rate = rate};
        for (const auto& [row, path] : files.Replacements) {
            request.Rows.push_back(row);
            request.Sounds.push_back(path);
        }
        BankCommand("replace-all").Run(request);
    }
    for (const auto& [row, path] : files.Replacements)
        out << "replaced sample " << row + 1 << " with " << path << '\n';
    return ExitStatus::Success;
}

int PlayCommand(const std::string& bank, const std::string& sampleNumber, ISoundOutput& sound)
{
    TBankSampleStream stream(OpenNamingSample(bank, SampleArgumentOf(sampleNumber)));
    return PlayUntilInterrupted(stream, sound);
}

int CheckCommand(std::ostream& out, const std::string& bank, bool json)
{
    const std::vector<TBankProblem> problems = CheckBank(bank);
    if (json) {
        WriteProblemsJson(out, problems);
        return problems.empty() ? ExitStatus::Success : ExitStatus::Failure;
    }
    if (problems.empty()) {
        out << "The bank is consistent.\n";
        return ExitStatus::Success;
    }
    for (const TBankProblem& problem : problems) {
        if (problem.SampleNumber > 0)
            out << "sample " << problem.SampleNumber << ": ";
        out << problem.Text << '\n';
    }
    return ExitStatus::Failure;
}
