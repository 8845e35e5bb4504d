#include "operations/BankFacts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>

#include "operations/PlayPosition.h"
#include "operations/SampleTable.h"

namespace {

std::string SecondsText(double seconds)
{
    char text[32];
    if (seconds < 10)
        std::snprintf(text, sizeof text, "%.2f s", seconds);
    else if (seconds < 60)
        std::snprintf(text, sizeof text, "%.1f s", seconds);
    else
        return DurationText(static_cast<int64_t>(std::llround(seconds)));
    return text;
}

double SecondsOf(int64_t bytes, int32_t rate)
{
    return rate > 0 ? static_cast<double>(bytes / 2) / rate : 0.0;
}

}  // namespace

std::string SoundLengthText(int64_t bytes, int32_t rate)
{
    if (rate <= 0)
        return "no rate";
    return SecondsText(SecondsOf(std::max<int64_t>(bytes, 0), rate));
}

namespace {

double SecondsOf(std::span<const TIndexRecord> records)
{
    double total = 0;
    for (const TIndexRecord& record : records)
        total += SecondsOf(std::max<int32_t>(record.Size, 0), record.SampleRate);
    return total;
}

TBankSummary Summary(std::size_t samples, double seconds, const std::optional<TIndexRecord>& record,
                     std::optional<int> selected)
{
    TBankSummary summary;
    summary.Samples = samples;
    summary.TotalLength = SecondsText(seconds);
    if (record) {
        summary.Selected = TBankSummary::TSelectedSample{
            *selected + 1,
            record->SampleRate > 0 ? std::optional(SoundLengthText(record->Size, record->SampleRate)) : std::nullopt,
            record->SampleRate, record->Offset};
    }
    return summary;
}

}  // namespace

TBankSummary SummariseBank(const std::vector<TIndexRecord>& records, std::optional<int> selected)
{
    std::optional<TIndexRecord> record;
    if (selected && *selected >= 0 && static_cast<std::size_t>(*selected) < records.size())
        record = records[static_cast<std::size_t>(*selected)];
    return Summary(records.size(), SecondsOf(records), record, selected);
}

TBankSummary SummariseBank(const TSampleTable& table)
{
    double seconds = 0;
    table.ForEachRecordBlock([&](std::span<const TIndexRecord> block) { seconds += SecondsOf(block); });
    const std::optional<int> selected = table.SelectedRow();
    std::optional<TIndexRecord> record;
    if (selected && *selected >= 0 && *selected < table.Count())
        record = table.ShownRecordAt(*selected);
    return Summary(static_cast<std::size_t>(table.Count()), seconds, record, selected);
}

TBankFacts DescribeBank(const std::string& bankPath, const std::vector<TIndexRecord>& records,
                        std::optional<int> selected)
{
    if (bankPath.empty())
        return {"", "No bank loaded"};
    TBankFacts facts{bankPath, " \u2014 "};
    const TBankSummary summary = SummariseBank(records, selected);
    if (summary.Samples == 0) {
        facts.Details += "no samples";
        return facts;
    }
    facts.Details += std::to_string(summary.Samples) + (summary.Samples == 1 ? " sample, " : " samples, ") +
        summary.TotalLength;
    if (const auto& chosen = summary.Selected)
        facts.Details += " \u00b7 " + SampleCaption(chosen->Number) + ": " + chosen->Length.value_or("no rate") + ", " +
            std::to_string(chosen->Rate) + " Hz, at byte " + std::to_string(chosen->Offset);
    return facts;
}
