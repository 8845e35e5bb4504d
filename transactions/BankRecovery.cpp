#include "transactions/BankRecovery.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "bank/BankError.h"
#include "bank/FileSteps.h"
#include "system/NativeFiles.h"
#include "transactions/HiddenFileTrust.h"
#include "transactions/OwnerMark.h"

namespace {

// The facts of the name itself (a link is not followed); false when there is nothing there.
bool RegularFileFacts(const std::string& path, Native::TFileFacts& facts)
{
    return Native::FactsOfPath(path, false, facts) == 0 && facts.Kind == Native::TFileKind::Regular;
}

// One planned undo step; nothing is done until every step is planned.
struct TUndo {
    enum class TKind { Restore, Remove, Truncate, WriteBack } Kind;
    std::string Target;
    std::string From;  // Restore: where the old file is now; WriteBack: the saved bytes
    int64_t Length = 0;
    std::vector<std::string> Leftovers;  // our own names to remove afterwards
    std::vector<TByteRange> Regions;     // WriteBack: where the saved bytes go
    int64_t FromAt = 0;                  // WriteBack: where in From the saved bytes start
    const TFile* FromFile = nullptr;     // WriteBack: From, already open
};

TUndo PlanRewrite(const TBankFiles& files, const TJournalStep& step)
{
    const std::string target = files.PathOf(step.Target);
    const std::string incoming = files.PathOf(step.Incoming);
    const std::string aside = files.PathOf(step.Aside);
    RequireTrusted(files, incoming);  // J3
    RequireTrusted(files, aside);
    TUndo undo{TUndo::TKind::Remove, target, {}, 0, {incoming, aside}, {}};
    // Which version is where, by the identities the change recorded: where the old and the new version
    // have the same ends, by their digests (FileIdentity.h), never by the ends alone (J5, J6).
    if (step.HadOld && HoldsFile(target, step.Old)) {
        undo.Kind = TUndo::TKind::Restore;  // already in place
        return undo;
    }
    Native::TFileFacts st;
    if (RegularFileFacts(target, st) && !HoldsFile(target, step.New))
        RefuseRecovery(files, "it does not match the files: " + step.Target + " was changed since");
    if (!step.HadOld)
        return undo;
    undo.Kind = TUndo::TKind::Restore;
    if (HoldsFile(incoming, step.Old))
        undo.From = incoming;
    else if (HoldsFile(aside, step.Old))
        undo.From = aside;
    else
        RefuseRecovery(files, "it does not match the files: the old " + step.Target + " is no longer there");
    return undo;
}

TUndo PlanAppend(const TBankFiles& files, const TJournalStep& step)
{
    const std::string target = files.PathOf(step.Target);
    Native::TFileFacts st;
    if (!RegularFileFacts(target, st) || st.Size < step.OldLength || st.Size > step.NewLength)
        RefuseRecovery(files, "it does not match the files: " + step.Target + " is not the length it left");
    const std::optional<TFileIdentity> before = IdentityOf(target, step.OldLength);
    if (!before || before->Fingerprint != step.OldFingerprint)  // J5
        RefuseRecovery(files, "it does not match the files: " + step.Target + " was changed since");
    return TUndo{TUndo::TKind::Truncate, target, {}, step.OldLength, {}, {}};
}

TUndo PlanOverwrite(const TBankFiles& files, const TJournalStep& step, const std::string& journalPath)
{
    const std::string target = files.PathOf(step.Target);
    Native::TFileFacts st;
    if (!RegularFileFacts(target, st) || st.Size < std::min(step.OldLength, step.NewLength) ||
        st.Size > std::max(step.OldLength, step.NewLength))
        RefuseRecovery(files, "it does not match the files: " + step.Target + " is not the length it left");
    const std::optional<TFileIdentity> untouched = IdentityOf(target, UntouchedLength(step));
    if (!untouched || untouched->Fingerprint != step.OldFingerprint)  // J5
        RefuseRecovery(files, "it does not match the files: " + step.Target + " was changed since");
    if (step.Saved.empty())  // inside the journal, checked whole when it was read (J2)
        return TUndo{TUndo::TKind::WriteBack, target, journalPath, step.OldLength, {}, step.Regions, step.SavedAt};
    // The previous release's journal: the saved bytes in a file of their own.
    const std::string saved = files.PathOf(step.Saved);
    RequireTrusted(files, saved);
    if (IdentityOf(saved) != step.SavedIdentity)
        RefuseRecovery(files, "it does not match the files: the old bytes of " + step.Target +
                                  " are no longer there");
    return TUndo{TUndo::TKind::WriteBack, target, saved, step.OldLength, {saved}, step.Regions, 0};
}

// Writes the saved bytes back over their stretches, gives the file its old
// length and flushes it; true when all of that was done. Quiet steps: this
// runs while a failure unwinds, and must not be stopped or counted by it.
bool WriteBack(const TUndo& undo, int& error)
{
    const TFile opened = undo.FromFile ? TFile() : OpenQuietly(undo.From, TFileAccess::ReadOnly, error);
    const TFile& from = undo.FromFile ? *undo.FromFile : opened;
    if (!from.IsOpen())
        return false;
    const TFile to = OpenQuietly(undo.Target, TFileAccess::ReadWrite, error);
    bool ok = to.IsOpen();
    int64_t at = undo.FromAt;
    for (const TByteRange& region : undo.Regions) {
        ok = ok && CopyRangeQuietly(from, at, to, region.Offset, region.Length, error);
        at += region.Length;
    }
    return ok && CutAndFlushQuietly(to, undo.Length, error);
}

// Runs the planned steps; a failure is raised after trying them all.
void RunUndo(const std::vector<TUndo>& plan)
{
    int failure = 0;
    std::string failedOn;
    const auto note = [&](int error, const std::string& path) {
        if (error != 0 && failure == 0) {
            failure = error;
            failedOn = path;
        }
    };
    for (auto undo = plan.rbegin(); undo != plan.rend(); ++undo) {
        int error = 0;
        switch (undo->Kind) {
        case TUndo::TKind::Restore:
            if (!undo->From.empty())
                note(Native::Rename(undo->From, undo->Target), undo->Target);
            break;
        case TUndo::TKind::Remove:
            error = Native::Remove(undo->Target);
            note(Native::IsMissing(error) ? 0 : error, undo->Target);
            break;
        case TUndo::TKind::Truncate: {
            const TFile file = OpenQuietly(undo->Target, TFileAccess::ReadWrite, error);
            if (file.IsOpen())
                CutAndFlushQuietly(file, undo->Length, error);
            note(error, undo->Target);
            break;
        }
        case TUndo::TKind::WriteBack:
            WriteBack(*undo, error);
            note(error, undo->Target);
            break;
        }
    }
    if (failure != 0)
        throw IoErrorFromErrno(failure, failedOn);
    // The old names must be on the disk before the journal goes (J7).
    if (!plan.empty())
        SyncFolder(plan.front().Target);
    for (const TUndo& undo : plan)
        for (const std::string& leftover : undo.Leftovers)
            RemoveFileQuietly(leftover);
}

// The journal, decoded and checked through an open descriptor, the saved
// bytes streamed (DecodeJournal): however long it is, memory stays bounded.
TJournal ReadJournal(const TBankFiles& files)
{
    const std::string path = files.JournalPath();
    Native::TOpenRequest request;
    request.NoFollow = true;
    Native::THandle fd = Native::kNoHandle;
    if (const Native::TError err = Native::Open(path, request, fd))
        throw IoErrorFromErrno(err, path);
    const TFile journal = TFile::FromHandle(fd, path, false);
    Native::TFileFacts st;
    if (const Native::TError err = Native::FactsOf(fd, st))
        throw IoErrorFromErrno(err, path);
    if (st.Kind != Native::TFileKind::Regular)
        RefuseRecovery(files, "is not a regular file");
    const auto read = [&](int64_t offset, void* buffer, int64_t count) {
        int64_t done = 0;
        while (done < count) {
            std::size_t n = 0;
            if (const Native::TError err = Native::ReadAt(fd, static_cast<char*>(buffer) + done,
                                                          static_cast<std::size_t>(count - done), offset + done, n))
                throw IoErrorFromErrno(err, path);
            if (n == 0)
                break;
            done += static_cast<int64_t>(n);
        }
        return done;
    };
    try {
        return DecodeJournal(st.Size, read);
    } catch (const TJournalDamaged& damage) {
        RefuseRecovery(files, std::string("it is damaged (") + damage.what() + ")");
    }
}

}  // namespace

void RemoveBankLeftovers(const TBankFiles& files)
{
    std::vector<std::string> targets = {files.DataName(), files.JournalName()};
    if (!files.IndexName().empty())
        targets.push_back(files.IndexName());
    std::vector<std::string> stale;
    for (const std::string& target : targets)
        if (target != files.JournalName() && FileExists(files.PathOf(TBankFiles::AsideName(target))))
            stale.push_back(files.PathOf(TBankFiles::AsideName(target)));
    std::map<std::string, bool> ownerAlive;  // a history has many files and one mark: look at it once
    // A folder that may be searched but not listed has nothing more to find.
    std::vector<std::string> names;
    if (Native::ListFolder(files.Folder(), names) == 0) {
        for (const std::string& name : names) {
            for (const std::string& target : targets)
                if (TBankFiles::IsTemporaryOf(name, target))
                    stale.push_back(files.PathOf(name));
            // An undo history whose owner is gone (its mark no longer locked): never to be used again.
            const std::string owner = files.HistoryOwnerOf(name);
            if (owner.empty())
                continue;
            const auto [known, added] = ownerAlive.try_emplace(owner, false);
            if (added)
                known->second = MarkHeld(files.PathOf(files.OwnerMarkName(owner)));
            if (!known->second)
                stale.push_back(files.PathOf(name));
        }
    }
    for (const std::string& path : stale)
        RequireTrusted(files, path);
    for (const std::string& path : stale)
        RemoveFileQuietly(path);
}

void RefuseRecovery(const TBankFiles& files, const std::string& reason)
{
    throw TBankError(
        {.Kind = TMessageKind::JournalRefused, .Paths = {files.DataPath(), files.JournalPath()}, .Reason = reason});
}

// J4.
void CheckJournalNames(const TBankFiles& files, const TJournal& journal)
{
    if (journal.DataName != files.DataName())
        RefuseRecovery(files, "it belongs to another bank (" + journal.DataName + ")");
    const std::string indexName = files.IndexName();
    std::set<std::string> seen;
    for (const TJournalStep& step : journal.Steps) {
        if (step.Target != files.DataName() && (indexName.empty() || step.Target != indexName))
            RefuseRecovery(files, "it names " + step.Target + ", which is not a file of this bank");
        if (!seen.insert(step.Target).second)
            RefuseRecovery(files, "it names " + step.Target + " twice");
        if (step.Kind == TJournalStep::TKind::Rewrite &&
            (!TBankFiles::IsTemporaryOf(step.Incoming, step.Target) ||
             step.Aside != TBankFiles::AsideName(step.Target)))
            RefuseRecovery(files, "it names a file that is not one of this bank's own");
        if (step.Kind == TJournalStep::TKind::Overwrite && journal.Version == 1 &&
            !TBankFiles::IsTemporaryOf(step.Saved, step.Target))
            RefuseRecovery(files, "it names a file that is not one of this bank's own");
    }
}

bool JournalPresent(const TBankFiles& files)
{
    Native::TFileFacts facts;
    const Native::TError err = Native::FactsOfPath(files.JournalPath(), false, facts);
    if (err == 0)
        return true;
    if (Native::IsMissing(err))
        return false;
    throw IoErrorFromErrno(err, files.JournalPath());
}

void UndoChange(const TBankFiles& files, const TJournal& journal, const TFile* openJournal)
{
    CheckJournalNames(files, journal);
    std::vector<TUndo> plan;
    for (const TJournalStep& step : journal.Steps)
        switch (step.Kind) {
        case TJournalStep::TKind::Rewrite: plan.push_back(PlanRewrite(files, step)); break;
        case TJournalStep::TKind::Append: plan.push_back(PlanAppend(files, step)); break;
        case TJournalStep::TKind::Overwrite:
            plan.push_back(PlanOverwrite(files, step, files.JournalPath()));
            if (openJournal && step.Saved.empty())
                plan.back().FromFile = openJournal;
            break;
        }
    RunUndo(plan);
}

void RecoverBankLocked(const TBankFiles& files)
{
    if (JournalPresent(files)) {
        Native::TFileFacts facts;
        if (Native::FactsOfPath(files.JournalPath(), false, facts) == 0 && facts.Kind != Native::TFileKind::Regular)
            RefuseRecovery(files, "is not a regular file");
        RequireTrusted(files, files.JournalPath());  // J3
        UndoChange(files, ReadJournal(files));
        RemoveFile(files.JournalPath());
        SyncFolder(files.JournalPath());
    }
    RemoveBankLeftovers(files);
}
