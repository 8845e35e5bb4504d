// Recovery after a killed change (BankRecovery.h): it undoes what the journal describes when
// everything checks out, and otherwise touches nothing and says why; and it removes what a finished
// or killed command left beside the bank.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "TestFiles.h"
#include "bank/BankError.h"
#include "bank/BankFiles.h"
#include "bank/Fnv1a.h"
#include "support/RecoverBank.h"
#include "transactions/BankTransaction.h"
#include "transactions/Journal.h"

namespace {

const TBytes kOldData = {1, 2, 3, 4};
const TBytes kNewData = {9, 9};
const TBytes kOldIndex = {5, 5};
const TBytes kNewIndex = {6, 6, 6};

// A rewrite step with the identities CommitRewrite gives the two versions.
TJournalStep Rewrite(const TTempDir& dir, const std::string& target, const TBytes& oldBytes, const TBytes& newBytes)
{
    TJournalStep step;
    step.Kind = TJournalStep::TKind::Rewrite;
    step.Target = target;
    step.Incoming = "." + target + ".77.tmp";
    step.Aside = "." + target + ".rollback";
    step.HadOld = true;
    WriteBytes(dir / "old probe", oldBytes);
    WriteBytes(dir / "new probe", newBytes);
    step.Old = *IdentityOf(dir / "old probe");
    step.New = *IdentityOf(dir / "new probe");
    TellApart(step.Old, dir / "old probe", step.New, dir / "new probe");
    std::filesystem::remove(dir / "old probe");
    std::filesystem::remove(dir / "new probe");
    return step;
}

// The journal of a Replace of b.raw and b.sdt, as CommitRewrite writes it.
TJournal ReplaceJournal(const TTempDir& dir, const TBytes& oldData = kOldData, const TBytes& newData = kNewData)
{
    return {"b.raw", {Rewrite(dir, "b.raw", oldData, newData), Rewrite(dir, "b.sdt", kOldIndex, kNewIndex)}};
}

// A data file over twice the 64 KiB a fingerprint samples at each end, and
// its new version, whose bytes differ only in the middle, as a move of two
// samples of one length leaves it.
TBytes LargeOldData()
{
    TBytes bytes(300'000);
    for (std::size_t k = 0; k < bytes.size(); ++k)
        bytes[k] = static_cast<uint8_t>(k * 7 + k / 251);
    return bytes;
}

TBytes LargeNewData()
{
    TBytes bytes = LargeOldData();
    std::swap_ranges(bytes.begin() + 100'000, bytes.begin() + 120'000, bytes.begin() + 120'000);
    return bytes;
}

void WriteJournalBytes(const TTempDir& dir, const std::string& bytes)
{
    WriteBytes(dir / ".b.raw.commit", TBytes(bytes.begin(), bytes.end()));
}

// Plants `journal` as its bank's journal. Of version 2 or later, the bytes its
// overwrite steps saved to files (Overwrite below) go inside it instead, as
// this program writes them; of version 1, they stay in those files, as the
// previous release left them.
void PlantJournal(const TTempDir& dir, TJournal journal)
{
    std::vector<std::string> saved;
    if (journal.Version != 1)
        for (TJournalStep& step : journal.Steps) {
            std::string bytes;
            if (step.Kind == TJournalStep::TKind::Overwrite && !step.Saved.empty()) {
                const TBytes file = ReadBytes(dir / step.Saved);
                bytes.assign(file.begin(), file.end());
                std::filesystem::remove(dir / step.Saved);
                step.Saved.clear();
                step.SavedIdentity = {};
            }
            saved.push_back(bytes);
        }
    WriteJournalBytes(dir, EncodeJournal(journal, saved));
}

TJournal Version1(TJournal journal)
{
    journal.Version = 1;
    return journal;
}

// Every file in the folder and its bytes, to prove nothing was touched.
std::vector<std::pair<std::string, TBytes>> Everything(const TTempDir& dir)
{
    std::vector<std::pair<std::string, TBytes>> all;
    for (const std::string& name : dir.Names()) {
        const bool regular = std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / name));
        all.emplace_back(name, regular ? ReadBytes(dir / name) : TBytes{});
    }
    return all;
}

// An overwrite step as the previous release journaled it: the old bytes of
// `regions` saved to ".TARGET.55.tmp", which this writes (PlantJournal puts
// them inside a journal of this release).
TJournalStep Overwrite(const TTempDir& dir, const std::string& target, const TBytes& oldBytes,
                       const std::vector<TByteRange>& regions, int64_t newLength)
{
    TJournalStep step;
    step.Kind = TJournalStep::TKind::Overwrite;
    step.Target = target;
    step.OldLength = static_cast<int64_t>(oldBytes.size());
    step.NewLength = newLength;
    step.Regions = regions;
    step.Saved = "." + target + ".55.tmp";
    TBytes saved;
    for (const TByteRange& r : regions)
        saved.insert(saved.end(), oldBytes.begin() + r.Offset, oldBytes.begin() + r.Offset + r.Length);
    WriteBytes(dir / step.Saved, saved);
    step.SavedIdentity = *IdentityOf(dir / step.Saved);
    WriteBytes(dir / "probe", oldBytes);
    step.OldFingerprint = IdentityOf(dir / "probe", UntouchedLength(step))->Fingerprint;
    std::filesystem::remove(dir / "probe");
    return step;
}

// A journal of this release for an in-place change of b.raw's bytes 2 and 3,
// its saved bytes (3, 4) at its end.
std::string InPlaceJournal(const TTempDir& dir)
{
    TJournalStep step = Overwrite(dir, "b.raw", kOldData, {{2, 2}}, 4);
    std::filesystem::remove(dir / step.Saved);
    step.Saved.clear();
    step.SavedIdentity = {};
    return EncodeJournal({"b.raw", {step}}, {std::string("\x03\x04", 2)});
}

}  // namespace

// Where a killed in-place Replace can leave its files: the saved bytes go back
// over their stretches and each file gets its old length back.
TEST(BankRecovery, PutsTheBytesOfAHalfDoneOverwriteBack)
{
    const TBytes oldData = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const struct {
        const char* Name;
        std::vector<TByteRange> Regions;
        int64_t NewLength;
        TBytes Data;  // as the kill left it
    } states[] = {
        {"nothing written yet", {{2, 2}, {6, 4}}, 10, oldData},
        {"one stretch written", {{2, 2}, {6, 4}}, 10, {1, 2, 0, 0, 5, 6, 7, 8, 9, 10}},
        {"half of the other", {{2, 2}, {6, 4}}, 10, {1, 2, 0, 0, 5, 6, 0, 0, 9, 10}},
        {"the end grown", {{8, 2}}, 14, {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0}},
        {"the end grown in full", {{8, 2}}, 14, {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0}},
        {"the end written, not yet cut", {{7, 3}}, 8, {1, 2, 3, 4, 5, 6, 7, 0, 0, 0}},
        {"the end cut", {{7, 3}}, 8, {1, 2, 3, 4, 5, 6, 7, 0}},
        {"the last sample emptied", {{7, 3}}, 7, {1, 2, 3, 4, 5, 6, 7}},
        {"a sample added at the end", {}, 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0}},
    };
    // Version 1: as a killed command of the previous release left it, the saved bytes in files of their own.
    for (const uint32_t version : {kJournalVersion, 2u, 1u})
        for (const auto& state : states) {
            SCOPED_TRACE(std::string(state.Name) + ", version " + std::to_string(version));
            TTempDir dir;
            WriteBytes(dir / "b.sdt", kOldIndex);
            const TJournalStep data = Overwrite(dir, "b.raw", oldData, state.Regions, state.NewLength);
            const TJournalStep index = Overwrite(dir, "b.sdt", kOldIndex, {{0, 2}}, 2);
            WriteBytes(dir / "b.raw", state.Data);
            WriteBytes(dir / "b.sdt", {0, 5});
            PlantJournal(dir, {"b.raw", {data, index}, version});
            RecoverBank(dir / "b.raw");
            EXPECT_EQ(ReadBytes(dir / "b.raw"), oldData);
            EXPECT_EQ(ReadBytes(dir / "b.sdt"), kOldIndex);
            EXPECT_EQ(dir.Names(), std::vector<std::string>({"b.raw", "b.sdt"}));
        }
}

// Where a killed Replace can leave its files, in either way of committing:
// for small files, and for large ones whose versions have the same ends, so
// that only a digest of every byte tells the old from the new.
TEST(BankRecovery, TakesAHalfDoneRewriteBackFromWhereverItStopped)
{
    const struct {
        const char* Name;
        TBytes Old, New;
    } shapes[] = {{"small", kOldData, kNewData}, {"large, alike at both ends", LargeOldData(), LargeNewData()}};
    for (const auto& shape : shapes) {
        const TBytes& oldData = shape.Old;
        const TBytes& newData = shape.New;
        const struct {
            const char* Name;
            std::vector<std::pair<std::string, TBytes>> Files;
        } states[] = {
            {"before any rename", {{"b.raw", oldData}, {".b.raw.77.tmp", newData}, {"b.sdt", kOldIndex},
                                   {".b.sdt.77.tmp", kNewIndex}}},
            {"data exchanged", {{"b.raw", newData}, {".b.raw.77.tmp", oldData}, {"b.sdt", kOldIndex},
                                {".b.sdt.77.tmp", kNewIndex}}},
            {"both exchanged", {{"b.raw", newData}, {".b.raw.77.tmp", oldData}, {"b.sdt", kNewIndex},
                                {".b.sdt.77.tmp", kOldIndex}}},
            {"data set aside", {{".b.raw.rollback", oldData}, {".b.raw.77.tmp", newData}, {"b.sdt", kOldIndex},
                                {".b.sdt.77.tmp", kNewIndex}}},
            {"data renamed in", {{"b.raw", newData}, {".b.raw.rollback", oldData}, {"b.sdt", kOldIndex},
                                 {".b.sdt.77.tmp", kNewIndex}}},
            {"index set aside", {{"b.raw", newData}, {".b.raw.rollback", oldData}, {".b.sdt.rollback", kOldIndex},
                                 {".b.sdt.77.tmp", kNewIndex}}},
        };
        for (const auto& state : states) {
            SCOPED_TRACE(std::string(shape.Name) + ", " + state.Name);
            TTempDir dir;
            for (const auto& [name, bytes] : state.Files)
                WriteBytes(dir / name, bytes);
            PlantJournal(dir, ReplaceJournal(dir, oldData, newData));
            RecoverBank(dir / "b.raw");
            EXPECT_EQ(ReadBytes(dir / "b.raw"), oldData);
            EXPECT_EQ(ReadBytes(dir / "b.sdt"), kOldIndex);
            EXPECT_EQ(dir.Names(), std::vector<std::string>({"b.raw", "b.sdt"}));
        }
    }
}

// A journal of the previous release, whose identities have no digests, is
// still followed as it was written.
TEST(BankRecovery, FollowsAVersion2Rewrite)
{
    TTempDir dir;
    WriteBytes(dir / "b.raw", kNewData);
    WriteBytes(dir / ".b.raw.77.tmp", kOldData);
    WriteBytes(dir / "b.sdt", kOldIndex);
    WriteBytes(dir / ".b.sdt.77.tmp", kNewIndex);
    TJournal journal = ReplaceJournal(dir);
    journal.Version = 2;
    PlantJournal(dir, journal);
    RecoverBank(dir / "b.raw");
    EXPECT_EQ(ReadBytes(dir / "b.raw"), kOldData);
    EXPECT_EQ(ReadBytes(dir / "b.sdt"), kOldIndex);
    EXPECT_EQ(dir.Names(), std::vector<std::string>({"b.raw", "b.sdt"}));
}

TEST(BankRecovery, CutsAHalfDoneAppendBack)
{
    TTempDir dir;
    WriteBytes(dir / "b.raw", {1, 2, 3, 4, 7, 7});  // two of the four appended bytes arrived
    WriteBytes(dir / "b.sdt", {5, 5});
    TJournalStep data{TJournalStep::TKind::Append, "b.raw", "", "", false, {}, {}, 4, 8,
                      IdentityOf(dir / "b.raw", 4)->Fingerprint, {}, {}, {}};
    TJournalStep index{TJournalStep::TKind::Append, "b.sdt", "", "", false, {}, {}, 2, 22,
                       IdentityOf(dir / "b.sdt", 2)->Fingerprint, {}, {}, {}};
    PlantJournal(dir, {"b.raw", {data, index}});
    RecoverBank(dir / "b.raw");
    EXPECT_EQ(ReadBytes(dir / "b.raw"), kOldData);
    EXPECT_EQ(ReadBytes(dir / "b.sdt"), kOldIndex);
    EXPECT_EQ(dir.Names(), std::vector<std::string>({"b.raw", "b.sdt"}));
}

// Journals that are damaged, planted, or no longer match the files: recovery
// and every reader refuse, naming the journal, and nothing anywhere changes.
TEST(BankRecovery, RefusesJournalsItCannotTrustAndTouchesNothing)
{
    using TPlant = std::function<void(const TTempDir& dir, const TTempDir& outside)>;
    const auto journalWith = [](const std::function<void(TJournal&)>& edit) -> TPlant {
        return [edit](const TTempDir& dir, const TTempDir&) {
            TJournal journal = ReplaceJournal(dir);
            edit(journal);
            WriteJournalBytes(dir, EncodeJournal(journal));
        };
    };
    const auto rawJournal = [](const std::function<std::string(const TTempDir&, const TTempDir&)>& make) -> TPlant {
        return [make](const TTempDir& dir, const TTempDir& outside) { WriteJournalBytes(dir, make(dir, outside)); };
    };
    const struct {
        const char* Name;
        TPlant Plant;
        const char* Reason;
    } cases[] = {
        {"three letters", rawJournal([](auto&, auto&) { return std::string("abc"); }),
         "it is damaged (it is not a journal of this program)"},
        {"an old text journal with paths outside",
         rawJournal([](const TTempDir&, const TTempDir& outside) {
             return "truncate\t" + outside / "victim" + "\t0\nrestore\t" + outside / "victim" + "\t\n";
         }),
         "it is damaged (it is not a journal of this program)"},
        {"cut short",
         rawJournal([](const TTempDir& dir, auto&) {
             const std::string whole = EncodeJournal(ReplaceJournal(dir));
             return whole.substr(0, whole.size() - 9);
         }),
         "it is damaged (it is cut short)"},
        {"of the previous release, cut short",
         rawJournal([](const TTempDir& dir, auto&) {
             const std::string whole = EncodeJournal(Version1(ReplaceJournal(dir)));
             return whole.substr(0, whole.size() - 9);
         }),
         "it is damaged (its checksum does not match)"},
        {"a flipped byte",
         rawJournal([](const TTempDir& dir, auto&) {
             std::string whole = EncodeJournal(ReplaceJournal(dir));
             whole[20] ^= 1;
             return whole;
         }),
         "it is damaged (its checksum does not match)"},
        {"a version from the future",
         rawJournal([](const TTempDir& dir, auto&) {
             std::string whole = EncodeJournal(ReplaceJournal(dir));
             whole[8] = static_cast<char>(kJournalVersion + 1);
             const uint64_t sum = Fnv1a(whole.data(), whole.size() - 8);
             for (int k = 0; k < 8; ++k)
                 whole[whole.size() - 8 + static_cast<std::size_t>(k)] = static_cast<char>(sum >> (8 * k));
             return whole;
         }),
         "it is damaged (it is of version 4, not 1 to 3)"},
        {"an append that would shrink its file",
         journalWith([](TJournal& j) {
             j.Steps = {{TJournalStep::TKind::Append, "b.raw", "", "", false, {}, {}, 4, 2, 0, {}, {}, {}}};
         }),
         "it is damaged (an append that shrinks its file)"},
        {"a path outside", journalWith([](TJournal& j) { j.Steps[0].Target = "../victim"; }),
         "it names ../victim, which is not a file of this bank"},
        {"another bank's file", journalWith([](TJournal& j) { j.Steps[1].Target = "c.raw"; }),
         "it names c.raw, which is not a file of this bank"},
        {"another bank's journal", journalWith([](TJournal& j) { j.DataName = "c.raw"; }),
         "it belongs to another bank (c.raw)"},
        {"a file of the folder as the new version",
         journalWith([](TJournal& j) { j.Steps[0].Incoming = "c.raw"; }),
         "it names a file that is not one of this bank's own"},
        {"a file changed since",
         [](const TTempDir& dir, const TTempDir&) {
             PlantJournal(dir, ReplaceJournal(dir));
             WriteBytes(dir / "b.raw", {4, 4, 4});
         },
         "it does not match the files: b.raw was changed since"},
        {"an append another program finished properly afterwards",
         [](const TTempDir& dir, const TTempDir&) {
             TJournalStep data{TJournalStep::TKind::Append, "b.raw", "", "", false, {}, {}, 2, 3,
                               IdentityOf(dir / "b.raw", 2)->Fingerprint, {}, {}, {}};
             PlantJournal(dir, {"b.raw", {data}});
         },
         "it does not match the files: b.raw is not the length it left"},
        {"an append over a file rewritten since",
         [](const TTempDir& dir, const TTempDir&) {
             TJournalStep data{TJournalStep::TKind::Append, "b.raw", "", "", false, {}, {}, 2, 8, 12345, {}, {}, {}};
             PlantJournal(dir, {"b.raw", {data}});
         },
         "it does not match the files: b.raw was changed since"},
        {"an overwrite whose stretches overlap",
         [](const TTempDir& dir, const TTempDir&) {
             PlantJournal(dir, {"b.raw", {Overwrite(dir, "b.raw", kOldData, {{0, 2}, {1, 2}}, 4)}});
         },
         "it is damaged (its stretches overlap or lie outside the file)"},
        {"an overwrite of a stretch past the end",
         [](const TTempDir& dir, const TTempDir&) {
             TJournalStep step = Overwrite(dir, "b.raw", kOldData, {{2, 2}}, 4);
             step.Regions = {{3, 2}};
             PlantJournal(dir, {"b.raw", {step}});
         },
         "it is damaged (its stretches overlap or lie outside the file)"},
        {"an overwrite whose saved bytes do not add up",
         [](const TTempDir& dir, const TTempDir&) {
             TJournalStep step = Overwrite(dir, "b.raw", kOldData, {{2, 2}}, 4);
             step.Regions = {{1, 3}};
             PlantJournal(dir, {"b.raw", {step}, 1});
         },
         "it is damaged (its saved bytes do not add up)"},
        {"an overwrite that cuts off bytes it did not save",
         [](const TTempDir& dir, const TTempDir&) {
             PlantJournal(dir, {"b.raw", {Overwrite(dir, "b.raw", kOldData, {{0, 1}}, 2)}});
         },
         "it is damaged (it cuts off bytes it did not save)"},
        {"an overwrite whose saved bytes are a file of the folder",
         [](const TTempDir& dir, const TTempDir&) {
             TJournalStep step = Overwrite(dir, "b.raw", kOldData, {{3, 1}}, 4);
             step.Saved = "c.raw";
             PlantJournal(dir, {"b.raw", {step}, 1});
         },
         "it names a file that is not one of this bank's own"},
        {"an overwrite whose saved bytes were changed since",
         [](const TTempDir& dir, const TTempDir&) {
             PlantJournal(dir, {"b.raw", {Overwrite(dir, "b.raw", kOldData, {{2, 2}}, 4)}, 1});
             WriteBytes(dir / ".b.raw.55.tmp", {7, 7});
         },
         "it does not match the files: the old bytes of b.raw are no longer there"},
        {"an overwrite of a file changed since before its stretches",
         [](const TTempDir& dir, const TTempDir&) {
             PlantJournal(dir, {"b.raw", {Overwrite(dir, "b.raw", {0, 2, 3, 4}, {{2, 2}}, 4)}});
         },
         "it does not match the files: b.raw was changed since"},
        {"an overwrite of a file grown since",
         [](const TTempDir& dir, const TTempDir&) {
             PlantJournal(dir, {"b.raw", {Overwrite(dir, "b.raw", {1, 2, 3}, {{2, 1}}, 3)}});
         },
         "it does not match the files: b.raw is not the length it left"},
        {"an overwrite whose saved bytes were changed inside the journal",
         rawJournal([](const TTempDir& dir, auto&) {
             std::string whole = InPlaceJournal(dir);
             whole[whole.size() - 2] ^= 1;
             return whole;
         }),
         "it is damaged (the old bytes it saved of b.raw do not match their checksum)"},
        {"an overwrite whose saved bytes are cut short",
         rawJournal([](const TTempDir& dir, auto&) {
             const std::string whole = InPlaceJournal(dir);
             return whole.substr(0, whole.size() - 1);
         }),
         "it is damaged (it is cut short)"},
        {"an overwrite with bytes after its saved bytes",
         rawJournal([](const TTempDir& dir, auto&) { return InPlaceJournal(dir) + std::string(1, '\0'); }),
         "it is damaged (it has bytes after its saved bytes)"},
        {"an overwrite whose header is cut short",
         rawJournal([](const TTempDir& dir, auto&) { return InPlaceJournal(dir).substr(0, 30); }),
         "it is damaged (it is cut short)"},
        {"an overwrite whose header claims more than any journal holds",
         rawJournal([](const TTempDir& dir, auto&) {
             std::string whole = InPlaceJournal(dir);
             whole[15] = 0x7f;
             return whole;
         }),
         "it is damaged (its header is far longer than any journal of this program)"},
        {"an overwrite of another bank's file, its saved bytes inside",
         [](const TTempDir& dir, const TTempDir&) {
             PlantJournal(dir, {"b.raw", {Overwrite(dir, "c.raw", {8}, {{0, 1}}, 1)}});
         },
         "it names c.raw, which is not a file of this bank"},
        {"a link in its place (a folder where links cannot be made)",
         [](const TTempDir& dir, const TTempDir& outside) {
             std::error_code unsupported;
             std::filesystem::create_symlink(outside / "victim", dir / ".b.raw.commit", unsupported);
             if (unsupported)
                 std::filesystem::create_directory(dir / ".b.raw.commit");
         },
         "is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempDir dir, outside;
        WriteBytes(dir / "b.raw", kOldData);
        WriteBytes(dir / "b.sdt", kOldIndex);
        WriteBytes(dir / "c.raw", {8});
        WriteBytes(dir / ".b.raw.77.tmp", kNewData);
        WriteBytes(outside / "victim", {42});
        c.Plant(dir, outside);
        const auto before = Everything(dir);
        const std::string expected = "The bank " + dir / "b.raw" + " was left half-changed, and its journal " +
                                     dir / ".b.raw.commit" + " cannot be followed safely: " + c.Reason +
                                     ". Nothing was changed; move the journal away to keep the bank as it is now";
        for (const auto& attempt : std::vector<std::function<void()>>{
                 [&] { RecoverBank(dir / "b.raw"); },
                 [&] {
                     ReadBank(dir / "b.raw", [](const TBankFiles&) { ADD_FAILURE() << "a doubtful bank was read"; });
                 },
             }) {
            try {
                attempt();
                ADD_FAILURE() << "the journal was obeyed";
            } catch (const TBankError& e) {
                EXPECT_EQ(std::string(e.what()), expected);
            }
            EXPECT_EQ(Everything(dir), before);
            EXPECT_EQ(ReadBytes(outside / "victim"), TBytes({42}));
        }
    }
}

// What a finished or killed command left beside the bank goes; what is another bank's, or not of
// this program's making, stays.
TEST(BankRecovery, DropsWhatFinishedOrDeadCommandsLeft)
{
    TTempDir dir;
    WriteBytes(dir / "a.raw", {7});
    WriteBytes(dir / "a.sdt", {8});
    WriteBytes(dir / ".a.raw.rollback", {1});
    WriteBytes(dir / ".a.raw.4711.tmp", {1});
    WriteBytes(dir / ".a.sdt.815.tmp", {1});
    WriteBytes(dir / "..a.raw.commit.42.tmp", {1});
    WriteBytes(dir / ".a.raw.lock", {});
    WriteBytes(dir / ".a.raw.mine.tmp", {1});  // not ours
    WriteBytes(dir / ".b.raw.4711.tmp", {1});  // another bank's
    WriteBytes(dir / "..a.raw.4711.tmp", {1});  // the hidden bank .a.raw's
    WriteBytes(dir / "..a.raw.rollback", {1});
    WriteBytes(dir / ".a.raw.commit.42.tmp", {1});  // a file a.raw.commit's
    RecoverBank(dir / "a.raw");
    EXPECT_EQ(ReadBytes(dir / "a.raw"), TBytes({7}));
    EXPECT_EQ(dir.Names(), std::vector<std::string>({"..a.raw.4711.tmp", "..a.raw.rollback", ".a.raw.commit.42.tmp",
                                                     ".a.raw.mine.tmp", ".b.raw.4711.tmp", "a.raw", "a.sdt"}));
}
