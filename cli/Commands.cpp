#include "Commands.h"

#include <filesystem>
#include <map>
#include <system_error>

#include "AppendWave.h"
#include "BankError.h"
#include "BankPath.h"
#include "CheckBank.h"
#include "ExtractToWave.h"
#include "FileSteps.h"
#include "JsonOutput.h"
#include "ProgressBar.h"
#include "PulseSoundOutput.h"
#include "ReadIndex.h"
#include "ReplaceWave.h"
#include "BankLock.h"
#include "SampleNumber.h"
#include "SampleTable.h"
#include "UsageError.h"

namespace fs = std::filesystem;

namespace {

// What Load does: finish any commit a killed process left half-done, then
// read the index.
std::vector<TIndexRecord> LoadRecords(const std::string& bank)
{
    RecoverInterruptedCommit(bank);
    return ReadIndex(IndexPathOf(bank));
}

// What Load puts in the window's table.
TSampleTable LoadTable(const std::string& bank)
{
    RecoverInterruptedCommit(bank);
    TSampleTable table;
    table.AddRows(ReadIndexRows(IndexPathOf(bank)));
    return table;
}

std::string SampleFileIn(const std::string& folder, int row)
{
    return (fs::path(folder) / SampleCaption(row + 1)).string();
}

void RequireFolderName(const std::string& folder)
{
    if (folder.empty())
        throw TUsageError("DIR must not be empty");
}

std::string FileNameOf(const std::string& path)
{
    return fs::path(path).filename().string();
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

int ExtractCommand(const std::string& bank, const std::string& sampleNumber, const std::string& wavPath)
{
    const std::vector<TIndexRecord> records = LoadRecords(bank);
    const TIndexRecord& sample = records[static_cast<std::size_t>(RowOfSample(sampleNumber, records))];
    TProgressBar bar(FileNameOf(wavPath));
    ExtractToWave(bank, wavPath, sample.Size, sample.SampleRate, sample.Offset, bar.Callback());
    return ExitStatus::Success;
}

int ExtractAllCommand(const std::string& bank, const std::string& folder)
{
    RequireFolderName(folder);
    const std::vector<TIndexRecord> records = LoadRecords(bank);
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        throw TIoError(IoCodeFromErrno(error.value(), folder));

    int64_t total = 0;
    for (const TIndexRecord& record : records)
        total += std::max<int32_t>(record.Size, 0);
    TProgressBar bar("Extracting");
    int64_t base = 0;
    for (std::size_t k = 0; k < records.size(); ++k) {
        const TIndexRecord& sample = records[k];
        ExtractToWave(bank, SampleFileIn(folder, static_cast<int>(k)), sample.Size, sample.SampleRate,
                      sample.Offset, [&](int64_t done, int64_t) { bar.Update(base + done, total); });
        base += sample.Size;
    }
    bar.Update(total, total);
    return ExitStatus::Success;
}

int AddCommand(const std::string& bank, const std::vector<std::string>& wavPaths)
{
    for (const std::string& wavPath : wavPaths) {
        TProgressBar bar(FileNameOf(wavPath));
        AppendWave(bank, wavPath, bar.Callback());
    }
    return ExitStatus::Success;
}

int NewCommand(const std::string& bank, const std::string& wavPath)
{
    TProgressBar bar(FileNameOf(wavPath));
    NewBank(bank, wavPath, bar.Callback());
    return ExitStatus::Success;
}

int ReplaceCommand(const std::string& bank, const std::string& sampleNumber, const std::string& wavPath)
{
    std::vector<TIndexRecord> records = LoadRecords(bank);
    const int row = RowOfSample(sampleNumber, records);
    TProgressBar bar(FileNameOf(wavPath));
    ReplaceWave(bank, wavPath, std::move(records), row, bar.Callback());
    return ExitStatus::Success;
}

int ReplaceAllCommand(const std::string& bank, const std::string& folder)
{
    RequireFolderName(folder);
    std::vector<TIndexRecord> records = LoadRecords(bank);
    // A folder that is not there is a mistyped name, not a folder without files.
    std::error_code error;
    if (!fs::is_directory(folder, error))
        throw TIoError(IoCode::PathNotFound);

    std::map<int, std::string> replacements;
    for (int row = 0; row < static_cast<int>(records.size()); ++row) {
        std::string path = SampleFileIn(folder, row);
        if (FileExists(path))
            replacements.emplace(row, std::move(path));
    }
    if (replacements.empty())
        return ExitStatus::Success;  // nothing to replace: the bank is not rewritten
    TProgressBar bar("Replacing");
    ReplaceSamples(bank, std::move(records), replacements, bar.Callback());
    return ExitStatus::Success;
}

int PlayCommand(const std::string& bank, const std::string& sampleNumber)
{
    const std::vector<TIndexRecord> records = LoadRecords(bank);
    const TIndexRecord& sample = records[static_cast<std::size_t>(RowOfSample(sampleNumber, records))];
    std::vector<uint8_t> image;
    WaveToStream(bank, image, sample.Size, sample.SampleRate, sample.Offset);
    TPulseSoundOutput().PlayWaveImage(image);
    return ExitStatus::Success;
}

int CheckCommand(std::ostream& out, const std::string& bank)
{
    RecoverInterruptedCommit(bank);
    const std::vector<TBankProblem> problems = CheckBank(bank);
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
