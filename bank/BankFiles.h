#pragma once
// The files that make up one bank, and the hidden names that belong to it.
//
// Everything a change leaves beside a bank (its lock, its journal, the new
// versions being written, the old ones set aside) is named from the real data
// file's own name, inside its folder, so that recovery and clean-up act on
// exactly one bank's files: never on another bank in the same folder, and in
// a moved or copied folder, on that folder's own bank.

#include <cstdint>
#include <string>

#include "bank/HiddenNames.h"

class TBankFiles {
public:
    // The bank whose data file is `dataPath`; its index is IndexPathOf(dataPath).
    // Symbolic links are followed to the real files. A data file that is its
    // own index is refused.
    static TBankFiles Of(const std::string& dataPath);

    const std::string& Folder() const { return folder_; }
    const std::string& DataName() const { return dataName_; }
    std::string DataPath() const { return folder_ + "/" + dataName_; }
    const std::string& IndexPath() const { return indexPath_; }
    // The index's name when it lies in the data file's folder; empty otherwise.
    std::string IndexName() const;

    std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }
    // The hidden names below all begin with the data file's own stem (HiddenNames.h).
    std::string LockPath() const { return PathOf(HiddenStem(dataName_) + ".lock"); }
    std::string JournalPath() const { return PathOf(JournalName()); }
    std::string JournalName() const { return HiddenStem(dataName_) + ".commit"; }
    // Where an old bank file is set aside while its new version goes in.
    static std::string AsideName(const std::string& fileName) { return HiddenStem(fileName) + ".rollback"; }
    // Whether `name` is a temporary file written for `fileName` ("<stem>.<digits>.tmp").
    static bool IsTemporaryOf(const std::string& name, const std::string& fileName);
    // A version of a bank file kept by the undo history whose owner mark is
    // `owner` (16 hex digits): "<stem>.<owner>.<n>.undo".
    std::string HistoryName(const std::string& owner, uint64_t n) const;
    // The mark a live undo history holds locked: "<stem>.<owner>.owner".
    std::string OwnerMarkName(const std::string& owner) const;
    // The owner of the history file or owner mark `name`, when it is one of
    // this bank's; empty otherwise.
    std::string HistoryOwnerOf(const std::string& name) const;

    // Refuses what a change must not write to: a bank file with the name of a
    // hidden working file (IsHiddenWorkingName), a data file name without an
    // extension (its index name would be shared with other banks or lie
    // outside its folder), or an index in another folder than the data file.
    void RequireChangeable() const;

private:
    std::string folder_;
    std::string dataName_;
    std::string indexPath_;
};

// "b.raw" for "/snd/b.raw".
std::string FileNameOf(const std::string& path);
