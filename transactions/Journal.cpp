#include "transactions/Journal.h"

#include <algorithm>
#include <cstring>

#include "bank/FileSteps.h"

namespace {

constexpr char kMagic[8] = {'S', 'B', 'K', 'J', 'R', 'N', 'L', '\n'};
constexpr uint32_t kLongestName = 4096;

class TWriter {
public:
    void U8(uint8_t v) { bytes_.push_back(static_cast<char>(v)); }
    void U32(uint32_t v)
    {
        for (int k = 0; k < 4; ++k)
            U8(static_cast<uint8_t>(v >> (8 * k)));
    }
    void U64(uint64_t v)
    {
        for (int k = 0; k < 8; ++k)
            U8(static_cast<uint8_t>(v >> (8 * k)));
    }
    void I64(int64_t v) { U64(static_cast<uint64_t>(v)); }
    void Text(const std::string& s)
    {
        U32(static_cast<uint32_t>(s.size()));
        bytes_ += s;
    }
    void Identity(const TFileIdentity& id)
    {
        I64(id.Size);
        U64(id.Fingerprint);
    }
    std::string& Bytes() { return bytes_; }

private:
    std::string bytes_;
};

class TReader {
public:
    explicit TReader(std::string_view bytes) : bytes_(bytes) {}
    uint8_t U8()
    {
        Need(1);
        return static_cast<uint8_t>(bytes_[at_++]);
    }
    uint32_t U32()
    {
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k)
            v |= uint32_t{U8()} << (8 * k);
        return v;
    }
    uint64_t U64()
    {
        uint64_t v = 0;
        for (int k = 0; k < 8; ++k)
            v |= uint64_t{U8()} << (8 * k);
        return v;
    }
    int64_t Length()
    {
        const auto v = static_cast<int64_t>(U64());
        if (v < 0)
            throw TJournalDamaged("a negative length");
        return v;
    }
    std::string Text()
    {
        const uint32_t size = U32();
        if (size > kLongestName)
            throw TJournalDamaged("a name too long to be ours");
        Need(size);
        std::string s(bytes_.substr(at_, size));
        at_ += size;
        return s;
    }
    TFileIdentity Identity()
    {
        TFileIdentity id;
        id.Size = Length();
        id.Fingerprint = U64();
        return id;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    void Need(std::size_t count) const
    {
        if (bytes_.size() - at_ < count)
            throw TJournalDamaged("it is cut short");
    }
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// The saved stretches must lie in order, apart, inside the old file, and
// add up to the saved file's length: anything else was not written by us.
void DecodeOverwrite(TReader& in, TJournalStep& step)
{
    step.Saved = in.Text();
    step.SavedIdentity = in.Identity();
    const uint32_t count = in.U32();
    if (count > kMostRegions)
        throw TJournalDamaged("it lists too many stretches");
    int64_t end = 0;
    int64_t saved = 0;
    for (uint32_t k = 0; k < count; ++k) {
        TByteRange region;
        region.Offset = in.Length();
        region.Length = in.Length();
        if (region.Offset < end || region.Length > step.OldLength - region.Offset)
            throw TJournalDamaged("its stretches overlap or lie outside the file");
        end = region.Offset + region.Length;
        saved += region.Length;
        step.Regions.push_back(region);
    }
    if (saved != step.SavedIdentity.Size)
        throw TJournalDamaged("its saved bytes do not add up");
    if (step.NewLength < step.OldLength &&
        (step.Regions.empty() || end != step.OldLength || step.Regions.back().Offset > step.NewLength))
        throw TJournalDamaged("it cuts off bytes it did not save");
}

}  // namespace

int64_t UntouchedLength(const TJournalStep& step)
{
    return step.Regions.empty() ? std::min(step.OldLength, step.NewLength) : step.Regions.front().Offset;
}

std::string EncodeJournal(const TJournal& journal)
{
    TWriter out;
    out.Bytes().append(kMagic, sizeof kMagic);
    out.U32(kJournalVersion);
    out.Text(journal.DataName);
    out.U32(static_cast<uint32_t>(journal.Steps.size()));
    for (const TJournalStep& step : journal.Steps) {
        out.U8(static_cast<uint8_t>(step.Kind));
        out.Text(step.Target);
        if (step.Kind == TJournalStep::TKind::Rewrite) {
            out.Text(step.Incoming);
            out.Text(step.Aside);
            out.U8(step.HadOld ? 1 : 0);
            out.Identity(step.Old);
            out.Identity(step.New);
        } else {
            out.I64(step.OldLength);
            out.I64(step.NewLength);
            out.U64(step.OldFingerprint);
        }
        if (step.Kind == TJournalStep::TKind::Overwrite) {
            out.Text(step.Saved);
            out.Identity(step.SavedIdentity);
            out.U32(static_cast<uint32_t>(step.Regions.size()));
            for (const TByteRange& region : step.Regions) {
                out.I64(region.Offset);
                out.I64(region.Length);
            }
        }
    }
    out.U64(Fnv1a(out.Bytes().data(), out.Bytes().size()));
    return out.Bytes();
}

TJournal DecodeJournal(std::string_view bytes)
{
    if (bytes.size() < sizeof kMagic + 8 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        throw TJournalDamaged("it is not a journal of this program");
    const std::string_view body = bytes.substr(0, bytes.size() - 8);
    TReader sum(bytes.substr(body.size()));
    if (sum.U64() != Fnv1a(body.data(), body.size()))
        throw TJournalDamaged("its checksum does not match");

    TReader in(body.substr(sizeof kMagic));
    const uint32_t version = in.U32();
    if (version != kJournalVersion)
        throw TJournalDamaged("it is of version " + std::to_string(version) + ", not " +
                              std::to_string(kJournalVersion));
    TJournal journal;
    journal.DataName = in.Text();
    const uint32_t count = in.U32();
    if (count > 16)
        throw TJournalDamaged("it lists too many steps");
    for (uint32_t k = 0; k < count; ++k) {
        TJournalStep step;
        const uint8_t kind = in.U8();
        if (kind != static_cast<uint8_t>(TJournalStep::TKind::Rewrite) &&
            kind != static_cast<uint8_t>(TJournalStep::TKind::Append) &&
            kind != static_cast<uint8_t>(TJournalStep::TKind::Overwrite))
            throw TJournalDamaged("it has a step of unknown kind");
        step.Kind = static_cast<TJournalStep::TKind>(kind);
        step.Target = in.Text();
        if (step.Kind == TJournalStep::TKind::Rewrite) {
            step.Incoming = in.Text();
            step.Aside = in.Text();
            step.HadOld = in.U8() != 0;
            step.Old = in.Identity();
            step.New = in.Identity();
        } else {
            step.OldLength = in.Length();
            step.NewLength = in.Length();
            step.OldFingerprint = in.U64();
            if (step.Kind == TJournalStep::TKind::Append && step.NewLength < step.OldLength)
                throw TJournalDamaged("an append that shrinks its file");
        }
        if (step.Kind == TJournalStep::TKind::Overwrite)
            DecodeOverwrite(in, step);
        journal.Steps.push_back(std::move(step));
    }
    if (!in.AtEnd())
        throw TJournalDamaged("it has bytes after its last step");
    return journal;
}

void WriteJournal(const std::string& path, const TJournal& journal)
{
    const std::string bytes = EncodeJournal(journal);
    // Only its owner may write it: recovery trusts no journal others could have written.
    TFile file = TFile::CreateTemporaryBeside(path, 0600);
    const std::string temp = file.Path();
    try {
        file.WriteExactly(bytes.data(), static_cast<int64_t>(bytes.size()));
        file.Flush();
        file.Close();
        RenameFile(temp, path);
    } catch (...) {
        RemoveFileQuietly(temp);
        throw;
    }
    try {
        SyncFolder(path);
    } catch (...) {
        // Not known to be on the disk: the change must not go on trusting it.
        RemoveFileQuietly(path);
        throw;
    }
}
