#include "cli/JsonOutput.h"

#include "operations/CheckBank.h"
#include "operations/SampleTable.h"

namespace {

// "[]" for none, else "[", one line per item, "]".
template <typename TWriteItem> void WriteJsonArray(std::ostream& out, std::size_t count, TWriteItem writeItem)
{
    if (count == 0) {
        out << "[]\n";
        return;
    }
    out << "[\n";
    for (std::size_t k = 0; k < count; ++k) {
        out << "  ";
        writeItem(k);
        out << (k + 1 < count ? ",\n" : "\n");
    }
    out << "]\n";
}

}  // namespace

std::string JsonString(std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string json = "\"";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"': json += "\\\""; break;
        case '\\': json += "\\\\"; break;
        case '\b': json += "\\b"; break;
        case '\f': json += "\\f"; break;
        case '\n': json += "\\n"; break;
        case '\r': json += "\\r"; break;
        case '\t': json += "\\t"; break;
        default:
            if (byte < 0x20) {
                json += "\\u00";
                json += kHex[byte >> 4];
                json += kHex[byte & 0xF];
            } else {
                json += c;
            }
        }
    }
    json += '"';
    return json;
}

void WriteTableJson(std::ostream& out, const TSampleTable& table)
{
    WriteJsonArray(out, static_cast<std::size_t>(table.Count()), [&](std::size_t row) {
        const int k = static_cast<int>(row);
        const TIndexRecord& record = table.RecordAt(k);
        out << "{\"caption\": " << JsonString(table.CaptionOf(k))
            << ", \"size\": " << record.Size
            << ", \"offset\": " << record.Offset
            << ", \"rate\": " << record.SampleRate
            << ", \"loopStart\": " << record.LoopStart
            << ", \"loopEnd\": " << record.LoopEnd << "}";
    });
}

void WriteProblemsJson(std::ostream& out, const std::vector<TBankProblem>& problems)
{
    WriteJsonArray(out, problems.size(), [&](std::size_t k) {
        out << "{\"sample\": ";
        if (problems[k].SampleNumber > 0)
            out << problems[k].SampleNumber;
        else
            out << "null";
        out << ", \"problem\": " << JsonString(problems[k].Text) << "}";
    });
}
