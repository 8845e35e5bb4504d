#include "operations/ExtractAllSamples.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "bank/BankError.h"
#include "bank/IndexFile.h"
#include "operations/ExtractToWave.h"
#include "operations/OpenBank.h"
#include "operations/SampleTable.h"
#include "system/FilesystemPath.h"
#include "transactions/OutputFolder.h"

namespace fs = std::filesystem;

std::string SampleFileIn(const std::string& folder, int row)
{
    return Native::Utf8Of(Native::FsPath(folder) / SampleCaption(row + 1));
}

namespace {

// Hands each record of the index's first `count` to `each`, with its row, a block at a time.
template <typename Each> void ForEachRecord(TFile& index, int64_t count, Each each)
{
    std::vector<TIndexRecord> block;
    for (int64_t first = 0; first < count; first += kIndexRecordsPerBlock) {
        block.resize(static_cast<std::size_t>(std::min(kIndexRecordsPerBlock, count - first)));
        ReadIndexRows(index, first, block);
        for (std::size_t k = 0; k < block.size(); ++k)
            each(first + int64_t(k), block[k]);
    }
}

}  // namespace

int ExtractAllSamples(const std::string& dataPath, const std::string& folder, const TOperationProgress& progress,
                      const TSampleStep& eachSample)
{
    TFile index;
    int64_t count = 0;
    TOpenSample sample = OpenAllSamples(dataPath, index, count);
    std::error_code error;
    fs::create_directories(Native::FsPath(folder), error);
    if (error)
        throw IoErrorFromErrno(Native::ErrorOf(error), folder);
    // The folder's own work once, not once for every sample: the files take
    // time in proportion to their number, not to its square; and they are
    // flushed in groups, not one journal commit each.
    TOutputFolder output(folder, sample.BankFiles);

    int64_t total = 0;
    ForEachRecord(index, count,
                  [&](int64_t, const TIndexRecord& record) { total += std::max<int32_t>(record.Size, 0); });
    int64_t base = 0;
    ForEachRecord(index, count, [&](int64_t k, const TIndexRecord& record) {
        const int row = static_cast<int>(k);
        sample.Record = record;
        const auto extract = [&] {
            ExtractToWave(
                sample, SampleFileIn(folder, row),
                [&](int64_t done, int64_t) {
                    if (progress)
                        progress(base + done, total);
                },
                &output);
        };
        if (eachSample)
            eachSample(row, extract);
        else
            extract();
        base += std::max<int32_t>(sample.Record.Size, 0);
        if (output.GroupFull())
            output.FlushGroup();
    });
    output.Sync();
    if (progress)
        progress(total, total);
    return static_cast<int>(count);
}
