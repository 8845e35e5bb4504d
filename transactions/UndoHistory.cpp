#include "transactions/UndoHistory.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <memory>
#include <utility>

#include "bank/BankError.h"
#include "system/NativeFiles.h"
#include "transactions/BankRecovery.h"
#include "transactions/BankTransaction.h"
#include "transactions/InPlaceChange.h"
#include "transactions/SafeRewrite.h"

namespace {

// Unique across every history in the process, so that two never share a name.
std::atomic<uint64_t> nextKept{0};

int64_t SizeOf(const std::string& path)
{
    Native::TFileFacts st;
    return Native::FactsOfPath(path, false, st) == 0 ? st.Size : 0;
}

}  // namespace

TUndoHistory::~TUndoHistory()
{
    Forget();
}

void TUndoHistory::Bind(const std::string& dataPath)
{
    Forget();
    mark_.reset();
    files_.reset();
    try {
        files_ = TBankFiles::Of(dataPath);
    } catch (...) {
        // A path that names no bank: nothing is recorded for it.
    }
}

void TUndoHistory::Forget()
{
    Discard(undo_);
    Discard(redo_);
}

void TUndoHistory::Discard(TStep& step)
{
    for (const TImage& image : step.Images)
        if (!image.Kept.empty())
            RemoveFileQuietly(image.Kept);
    step.Images.clear();
}

void TUndoHistory::Discard(std::vector<TStep>& steps)
{
    for (TStep& step : steps)
        Discard(step);
    steps.clear();
}

int64_t TUndoHistory::BytesKept() const
{
    int64_t total = 0;
    for (const auto* steps : {&undo_, &redo_})
        for (const TStep& step : *steps)
            for (const TImage& image : step.Images)
                total += image.KeptBytes;
    return total;
}

std::string TUndoHistory::NewKeptName()
{
    if (!mark_) {
        try {
            mark_ = std::make_unique<TOwnerMark>(*files_);
        } catch (const std::exception&) {
            return {};  // nowhere to keep it: the history ends
        }
    }
    return files_->PathOf(files_->HistoryName(mark_->Owner(), nextKept++));
}

std::string TUndoHistory::Adopt(const std::string& path)
{
    const std::string kept = NewKeptName();
    if (kept.empty() || Native::Rename(path, kept) != 0)
        return {};
    return kept;
}

std::string TUndoHistory::NameForSavedBytes(const TBankFiles& files)
{
    if (!collecting_ || files.DataPath() != files_->DataPath() || !named_.empty())
        return {};
    markMadeForNamed_ = !mark_;
    named_ = NewKeptName();
    return named_;
}

bool TUndoHistory::OfThisBank(const std::string& target)
{
    if (target == files_->DataPath() || target == files_->IndexPath())
        return true;
    incomplete_ = true;  // a change to some other bank: this history cannot follow it
    return false;
}

void TUndoHistory::KeepOldFile(const std::string& target, const std::string& oldPath)
{
    handedOver_ = handedOver_ || collecting_;
    if (!collecting_ || !OfThisBank(target))
        return;
    TImage image{target, true, {}, {}, 0, 0, 0};
    if (!oldPath.empty())
        image.Kept = Adopt(oldPath);
    if (image.Kept.empty()) {
        incomplete_ = true;
        return;
    }
    image.KeptBytes = SizeOf(image.Kept);
    collecting_->push_back(std::move(image));
}

void TUndoHistory::KeepOldBytes(const std::string& target, const std::vector<TByteRange>& regions, int64_t oldLength,
                                const std::string& savedPath, int64_t savedAt)
{
    handedOver_ = handedOver_ || collecting_;
    if (!collecting_ || !OfThisBank(target))
        return;
    TImage image{target, false, savedPath, regions, oldLength, 0, savedAt};
    for (const TByteRange& region : regions)
        image.KeptBytes += region.Length;
    if (image.Regions.empty() || image.Regions.back().Offset + image.Regions.back().Length != oldLength)
        image.Regions.push_back({oldLength, 0});
    if (image.KeptBytes > 0 && savedPath.empty()) {
        incomplete_ = true;  // its bytes were not kept
        return;
    }
    collecting_->push_back(std::move(image));
}

void TUndoHistory::DropUnclaimed(const TStep& step)
{
    const std::string named = std::exchange(named_, {});
    if (named.empty())
        return;
    for (const TImage& image : step.Images)
        if (image.Kept == named)
            return;
    RemoveFileQuietly(named);  // a change's journal that no image of the step uses
    // A mark made for it alone goes too: a change that failed leaves nothing beside the bank.
    bool keepsFiles = false;
    for (const TImage& image : step.Images)
        keepsFiles = keepsFiles || !image.Kept.empty();
    for (const auto* steps : {&undo_, &redo_})
        for (const TStep& kept : *steps)
            for (const TImage& image : kept.Images)
                keepsFiles = keepsFiles || !image.Kept.empty();
    if (markMadeForNamed_ && !keepsFiles)
        mark_.reset();
}

void TUndoHistory::StampNow(TStep& step) const
{
    const auto stamp = [](const std::string& path) { return TStamp{IdentityOf(path), StampOf(path)}; };
    step.Data = stamp(files_->DataPath());
    step.Index = stamp(files_->IndexPath());
}

bool TUndoHistory::KeptBothFiles(const TStep& step) const
{
    const auto kept = [&](const std::string& path) {
        return std::count_if(step.Images.begin(), step.Images.end(),
                             [&](const TImage& image) { return image.Target == path; }) == 1;
    };
    return !incomplete_ && step.Images.size() == 2 && kept(files_->DataPath()) && kept(files_->IndexPath()) &&
           step.Images.front().Whole == step.Images.back().Whole;
}

std::optional<TUndoStep> TUndoHistory::StepAtEnd(const std::vector<TStep>& steps)
{
    if (steps.empty())
        return std::nullopt;
    return steps.back().Step;
}

void TUndoHistory::Record(const TUndoStep& undoStep, const std::function<void(IBeforeImageKeeper*)>& change)
{
    if (!files_) {
        change(nullptr);
        return;
    }
    TStep step{undoStep, {}, {}, {}};
    collecting_ = &step.Images;
    incomplete_ = false;
    const auto finish = [&] {
        collecting_ = nullptr;
        DropUnclaimed(step);
        if (step.Images.empty() && !incomplete_)
            return;  // nothing was changed
        Discard(redo_);
        if (!KeptBothFiles(step)) {
            Discard(step);
            Forget();
            return;
        }
        StampNow(step);
        undo_.push_back(std::move(step));
        Trim();
    };
    try {
        change(this);
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TUndoHistory::Trim()
{
    const int64_t room = std::max(leastBytesKept_, SizeOf(files_->DataPath()) + SizeOf(files_->IndexPath()));
    while (Steps() > 1 && (Steps() > kMostSteps || BytesKept() > room)) {
        std::vector<TStep>& oldest = undo_.size() > 1 || redo_.empty() ? undo_ : redo_;
        Discard(oldest.front());
        oldest.erase(oldest.begin());
    }
}

void TUndoHistory::PutBackWhole(const TBankChange& change, const TStep& step)
{
    std::vector<std::unique_ptr<TReplacement>> owned;
    std::vector<TReplacement*> replacements;
    for (const TImage& image : step.Images) {
        owned.push_back(std::make_unique<TReplacement>(image.Target, image.Kept));
        replacements.push_back(owned.back().get());
    }
    CommitRewrite(change, replacements);
}

void TUndoHistory::PutBackInPlace(const TBankChange& change, const TStep& step)
{
    std::vector<TFile> opened;
    opened.reserve(step.Images.size());
    std::vector<TInPlaceTarget> targets;
    for (const TImage& image : step.Images) {
        opened.push_back(TFile::OpenExisting(image.Target, TFileAccess::ReadWrite));
        const int64_t length = opened.back().Size();
        std::vector<TByteRange> regions = image.Regions;
        TByteRange& tail = regions.back();
        if (length < tail.Offset)
            throw TBankError({.Kind = TMessageKind::BankShorterThanHistory, .Paths = {files_->DataPath()}});
        tail.Length = length - tail.Offset;
        targets.push_back({&opened.back(), length, image.Length, regions});
    }
    TInPlaceChange inPlace(change, targets);
    for (std::size_t k = 0; k < step.Images.size(); ++k) {
        const TImage& image = step.Images[k];
        TFile& file = inPlace.File(k);
        if (!image.Kept.empty()) {
            TFile kept = TFile::OpenExisting(image.Kept, TFileAccess::ReadOnly);
            int64_t at = image.KeptAt;
            for (const TByteRange& region : image.Regions) {
                if (region.Length == 0)
                    continue;
                file.Seek(region.Offset);
                CopyBytes(kept, at, file, region.Length);
                at += region.Length;
            }
            kept.Close();
        }
        if (targets[k].OldLength > image.Length)
            file.Truncate(image.Length);
    }
    inPlace.Commit();
}

TUndoHistory::TStep TUndoHistory::Take(TStep& step, TStep* below, std::exception_ptr& doneBut)
{
    // This history keeps what taking the step replaces: the step the other way.
    const TBankChange change(files_->DataPath(), this);
    TStep now{step.Step, {}, {}, {}};
    StampNow(now);
    if (now.Data != step.Data || now.Index != step.Index) {
        Forget();
        throw TBankError({.Kind = TMessageKind::BankChangedUndoLost, .Paths = {files_->DataPath()}});
    }
    TStep back{step.Step, {}, {}, {}};
    collecting_ = &back.Images;
    incomplete_ = false;
    handedOver_ = false;
    try {
        if (step.Images.front().Whole)
            PutBackWhole(change, step);
        else
            PutBackInPlace(change, step);
    } catch (...) {
        collecting_ = nullptr;
        if (handedOver_) {
            // Past the commit point (the disk did not confirm it): the step is taken all the same.
            doneBut = std::current_exception();
        } else {
            DropUnclaimed(back);
            Discard(back);
            // Our own rollback put the bytes back but moved the files' times.
            try {
                if (!JournalPresent(*files_))
                    StampNow(step);
            } catch (...) {
            }
            throw;
        }
    }
    collecting_ = nullptr;
    DropUnclaimed(back);
    Discard(step);  // its kept files are in the bank again (any second name of one goes)
    if (!KeptBothFiles(back) || !StampAfterTaking(back, below, doneBut)) {
        // Taken, but it cannot be taken back in turn.
        Discard(back);
        Forget();
    }
    return back;
}

bool TUndoHistory::StampAfterTaking(TStep& back, TStep* below, std::exception_ptr& doneBut) const
{
    for (int read = 1;; ++read) {
        try {
            StampNow(back);
            // The next step below expects the bank as this one left it, stamped while still locked.
            if (below)
                StampNow(*below);
            return true;
        } catch (const std::exception& failure) {
            if (read < kStampReads)
                continue;
            if (!doneBut)
                doneBut = std::make_exception_ptr(TBankError({.Kind = TMessageKind::ReadBackFailedUndoLost,
                                                              .Paths = {files_->DataPath()},
                                                              .Reason = FailureText(failure)}));
            return false;
        }
    }
}

void TUndoHistory::TakeLatest(std::vector<TStep>& from, std::vector<TStep>& to)
{
    if (from.empty())
        return;
    std::exception_ptr doneBut;
    TStep back = Take(from.back(), from.size() > 1 ? &from[from.size() - 2] : nullptr, doneBut);
    if (!back.Images.empty()) {  // else the history was forgotten
        from.pop_back();
        to.push_back(std::move(back));
    }
    if (doneBut)
        std::rethrow_exception(doneBut);
}

void TUndoHistory::Undo()
{
    TakeLatest(undo_, redo_);
}

void TUndoHistory::Redo()
{
    TakeLatest(redo_, undo_);
}
