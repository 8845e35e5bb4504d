#include "cli/JsonOutput.h"

#include "operations/SampleTable.h"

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
    if (table.Count() == 0) {
        out << "[]\n";
        return;
    }
    out << "[\n";
    for (int k = 0; k < table.Count(); ++k) {
        const TIndexRecord& record = table.RecordAt(k);
        out << "  {\"caption\": " << JsonString(table.CaptionOf(k))
            << ", \"size\": " << record.Size
            << ", \"offset\": " << record.Offset
            << ", \"rate\": " << record.SampleRate
            << ", \"loopStart\": " << record.LoopStart
            << ", \"loopEnd\": " << record.LoopEnd << (k + 1 < table.Count() ? "},\n" : "}\n");
    }
    out << "]\n";
}
