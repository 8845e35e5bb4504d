#include "transactions/Journal.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "bank/FileSteps.h"
#include "bank/Fnv1a.h"
#include "transactions/StreamChecksum.h"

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
    // Version 3 adds whether a digest was taken, and the digest.
    void Identity(const TFileIdentity& id, uint32_t version)
    {
        I64(id.Size);
        U64(id.Fingerprint);
        if (version < 3)
            return;
        U8(id.Digest ? 1 : 0);
        U64(id.Digest.value_or(0));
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
    TFileIdentity Identity(uint32_t version)
    {
        TFileIdentity id;
        id.Size = Length();
        id.Fingerprint = U64();
        if (version < 3)
            return id;
        const uint8_t hasDigest = U8();
        const uint64_t digest = U64();
        if (hasDigest > 1 || (hasDigest == 0 && digest != 0))
            throw TJournalDamaged("it has an identity of unknown form");
        if (hasDigest)
            id.Digest = digest;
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

// The saved stretches must lie in order, apart, inside the old file (and,
// in version 1, add up to the saved file's length): anything else was not
// written by us.
void DecodeOverwrite(TReader& in, TJournalStep& step, uint32_t version)
{
    if (version == 1) {
        step.Saved = in.Text();
        step.SavedIdentity = in.Identity(version);
    } else {
        step.SavedChecksum = in.U64();
    }
    const uint32_t count = in.U32();
    if (count > kMostRegions)
        throw TJournalDamaged("it lists too many stretches");
    int64_t end = 0;
    for (uint32_t k = 0; k < count; ++k) {
        TByteRange region;
        region.Offset = in.Length();
        region.Length = in.Length();
        if (region.Offset < end || region.Offset > step.OldLength || region.Length > step.OldLength - region.Offset)
            throw TJournalDamaged("its stretches overlap or lie outside the file");
        end = region.Offset + region.Length;
        step.Regions.push_back(region);
    }
    if (version == 1 && SavedLength(step) != step.SavedIdentity.Size)
        throw TJournalDamaged("its saved bytes do not add up");
    if (step.NewLength < step.OldLength &&
        (step.Regions.empty() || end != step.OldLength || step.Regions.back().Offset > step.NewLength))
        throw TJournalDamaged("it cuts off bytes it did not save");
}

void EncodeSteps(TWriter& out, const TJournal& journal)
{
    out.Text(journal.DataName);
    out.U32(static_cast<uint32_t>(journal.Steps.size()));
    for (const TJournalStep& step : journal.Steps) {
        out.U8(static_cast<uint8_t>(step.Kind));
        out.Text(step.Target);
        if (step.Kind == TJournalStep::TKind::Rewrite) {
            out.Text(step.Incoming);
            out.Text(step.Aside);
            out.U8(step.HadOld ? 1 : 0);
            out.Identity(step.Old, journal.Version);
            out.Identity(step.New, journal.Version);
        } else {
            out.I64(step.OldLength);
            out.I64(step.NewLength);
            out.U64(step.OldFingerprint);
        }
        if (step.Kind == TJournalStep::TKind::Overwrite) {
            if (journal.Version == 1) {
                out.Text(step.Saved);
                out.Identity(step.SavedIdentity, journal.Version);
            } else {
                out.U64(step.SavedChecksum);
            }
            out.U32(static_cast<uint32_t>(step.Regions.size()));
            for (const TByteRange& region : step.Regions) {
                out.I64(region.Offset);
                out.I64(region.Length);
            }
        }
    }
}

void DecodeSteps(TReader& in, TJournal& journal)
{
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
            step.Old = in.Identity(journal.Version);
            step.New = in.Identity(journal.Version);
        } else {
            step.OldLength = in.Length();
            step.NewLength = in.Length();
            step.OldFingerprint = in.U64();
            if (step.Kind == TJournalStep::TKind::Append && step.NewLength < step.OldLength)
                throw TJournalDamaged("an append that shrinks its file");
        }
        if (step.Kind == TJournalStep::TKind::Overwrite)
            DecodeOverwrite(in, step, journal.Version);
        journal.Steps.push_back(std::move(step));
    }
    if (!in.AtEnd())
        throw TJournalDamaged("it has bytes after its last step");
}

// Version 2's header: magic, version, the length of the steps, the steps,
// and a checksum of all of it. Its length does not depend on the checksums.
constexpr std::size_t kHeaderStart = sizeof kMagic + 8;

std::string EncodeHeader(const TJournal& journal)
{
    TWriter steps;
    EncodeSteps(steps, journal);
    TWriter out;
    out.Bytes().append(kMagic, sizeof kMagic);
    out.U32(journal.Version);
    out.U32(static_cast<uint32_t>(steps.Bytes().size()));
    out.Bytes() += steps.Bytes();
    out.U64(Fnv1a(out.Bytes().data(), out.Bytes().size()));
    return out.Bytes();
}

std::string EncodeVersion1(const TJournal& journal)
{
    TWriter out;
    out.Bytes().append(kMagic, sizeof kMagic);
    out.U32(1);
    EncodeSteps(out, journal);
    out.U64(Fnv1a(out.Bytes().data(), out.Bytes().size()));
    return out.Bytes();
}

TJournal DecodeVersion1(std::string_view bytes)
{
    const std::string_view body = bytes.substr(0, bytes.size() - 8);
    TReader sum(bytes.substr(body.size()));
    if (sum.U64() != Fnv1a(body.data(), body.size()))
        throw TJournalDamaged("its checksum does not match");
    TReader in(body.substr(sizeof kMagic + 4));
    TJournal journal;
    journal.Version = 1;
    DecodeSteps(in, journal);
    return journal;
}

// Exactly `count` bytes from `offset`, or TJournalDamaged.
std::string ReadExactly(const TJournalRead& read, int64_t offset, int64_t count)
{
    std::string bytes(static_cast<std::size_t>(count), '\0');
    if (read(offset, bytes.data(), count) != count)
        throw TJournalDamaged("it is cut short");
    return bytes;
}

constexpr int64_t kSavedBlock = 1 << 20;

}  // namespace

int64_t UntouchedLength(const TJournalStep& step)
{
    return step.Regions.empty() ? std::min(step.OldLength, step.NewLength) : step.Regions.front().Offset;
}

int64_t SavedLength(const TJournalStep& step)
{
    int64_t total = 0;
    for (const TByteRange& region : step.Regions)
        total += region.Length;
    return total;
}

std::string EncodeJournal(TJournal journal, const std::vector<std::string>& saved)
{
    if (journal.Version == 1)
        return EncodeVersion1(journal);
    std::string after;
    for (std::size_t k = 0; k < journal.Steps.size(); ++k) {
        TJournalStep& step = journal.Steps[k];
        if (step.Kind != TJournalStep::TKind::Overwrite)
            continue;
        const std::string none;
        const std::string& bytes = k < saved.size() ? saved[k] : none;
        step.SavedChecksum = TStreamChecksum::Of(bytes.data(), bytes.size());
        after += bytes;
    }
    return EncodeHeader(journal) + after;
}

TJournal DecodeJournal(int64_t size, const TJournalRead& read)
{
    if (size < static_cast<int64_t>(kHeaderStart))
        throw TJournalDamaged("it is not a journal of this program");
    const std::string start = ReadExactly(read, 0, kHeaderStart);
    if (std::memcmp(start.data(), kMagic, sizeof kMagic) != 0)
        throw TJournalDamaged("it is not a journal of this program");
    TReader fields(std::string_view(start).substr(sizeof kMagic));
    const uint32_t version = fields.U32();
    if (version == 1) {
        if (size > static_cast<int64_t>(kLongestJournal))
            throw TJournalDamaged("it is far longer than any journal of this program");
        return DecodeVersion1(ReadExactly(read, 0, size));
    }
    if (version < 2 || version > kJournalVersion)
        throw TJournalDamaged("it is of version " + std::to_string(version) + ", not 1 to " +
                              std::to_string(kJournalVersion));
    const uint32_t stepsLength = fields.U32();
    if (stepsLength > kLongestJournal)
        throw TJournalDamaged("its header is far longer than any journal of this program");
    const auto headerLength = static_cast<int64_t>(kHeaderStart + stepsLength + 8);
    if (size < headerLength)
        throw TJournalDamaged("it is cut short");
    const std::string header = ReadExactly(read, 0, headerLength);
    const std::string_view body(header.data(), header.size() - 8);
    TReader sum(std::string_view(header).substr(body.size()));
    if (sum.U64() != Fnv1a(body.data(), body.size()))
        throw TJournalDamaged("its checksum does not match");
    TReader in(body.substr(kHeaderStart));
    TJournal journal;
    journal.Version = version;
    DecodeSteps(in, journal);

    // Where each step's saved bytes lie; together they end the file.
    int64_t at = headerLength;
    for (TJournalStep& step : journal.Steps) {
        if (step.Kind != TJournalStep::TKind::Overwrite)
            continue;
        const int64_t length = SavedLength(step);
        if (length > size - at)
            throw TJournalDamaged("it is cut short");
        step.SavedAt = at;
        at += length;
    }
    if (at != size)
        throw TJournalDamaged("it has bytes after its saved bytes");
    // Every byte recovery would write back, checked before any is (J2).
    std::vector<char> block;
    for (const TJournalStep& step : journal.Steps) {
        if (step.Kind != TJournalStep::TKind::Overwrite)
            continue;
        TStreamChecksum checksum;
        const int64_t length = SavedLength(step);
        if (static_cast<int64_t>(block.size()) < std::min(length, kSavedBlock))
            block.resize(static_cast<std::size_t>(std::min(length, kSavedBlock)));
        for (int64_t done = 0; done < length;) {
            const int64_t want = std::min<int64_t>(length - done, static_cast<int64_t>(block.size()));
            if (read(step.SavedAt + done, block.data(), want) != want)
                throw TJournalDamaged("it is cut short");
            checksum.Add(block.data(), static_cast<std::size_t>(want));
            done += want;
        }
        if (checksum.Value() != step.SavedChecksum)
            throw TJournalDamaged("the old bytes it saved of " + step.Target + " do not match their checksum");
    }
    return journal;
}

TJournal DecodeJournal(std::string_view bytes)
{
    return DecodeJournal(static_cast<int64_t>(bytes.size()), [bytes](int64_t offset, void* buffer, int64_t count) {
        const auto at = static_cast<std::size_t>(std::min<int64_t>(offset, static_cast<int64_t>(bytes.size())));
        const std::size_t n = std::min(static_cast<std::size_t>(count), bytes.size() - at);
        std::memcpy(buffer, bytes.data() + at, n);
        return static_cast<int64_t>(n);
    });
}

TFile WriteJournal(const std::string& path, TJournal& journal, const std::vector<TFile*>& savedFrom)
{
    journal.Version = kJournalVersion;
    // Its length is known before the checksums are: the saved bytes go in
    // after it as they are read, and the header is written last.
    const auto headerLength = static_cast<int64_t>(EncodeHeader(journal).size());
    // Only its owner may write it: recovery trusts no journal others could have written.
    TFile file = TFile::CreateTemporaryBeside(path, 0600);
    const std::string temp = file.Path();
    try {
        // Never more than the bytes it saves, and not cleared first: each block is read into before it is used.
        int64_t longest = 0;
        for (const TJournalStep& step : journal.Steps)
            longest = std::max(longest, step.Kind == TJournalStep::TKind::Overwrite ? SavedLength(step) : 0);
        const int64_t blockBytes = std::min(longest, kSavedBlock);
        const auto block = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(blockBytes));
        int64_t at = headerLength;
        for (std::size_t k = 0; k < journal.Steps.size(); ++k) {
            TJournalStep& step = journal.Steps[k];
            if (step.Kind != TJournalStep::TKind::Overwrite)
                continue;
            TStreamChecksum checksum;
            step.SavedAt = at;
            if (SavedLength(step) > 0) {
                TFile& from = *savedFrom.at(k);
                const int64_t position = from.Position();
                for (const TByteRange& region : step.Regions)
                    for (int64_t done = 0; done < region.Length;) {
                        const int64_t n = std::min<int64_t>(region.Length - done, blockBytes);
                        from.Seek(region.Offset + done);
                        from.ReadExactly(block.get(), n);
                        checksum.Add(block.get(), static_cast<std::size_t>(n));
                        file.Seek(at);
                        file.WriteExactly(block.get(), n);
                        at += n;
                        done += n;
                    }
                from.Seek(position);
            }
            step.SavedChecksum = checksum.Value();
        }
        const std::string header = EncodeHeader(journal);
        file.Seek(0);
        file.WriteExactly(header.data(), static_cast<int64_t>(header.size()));
        file.Flush();
        RenameFile(temp, path);  // J1: whole before it has its name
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
    return file;
}
