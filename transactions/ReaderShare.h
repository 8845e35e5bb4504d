#pragma once
// Keeping a change in place away from a bank's readers.
//
// A reader holds the bank's lock only while it takes its view (BankLock.h)
// and then reads the data file it opened for as long as it needs: a sound
// may play for an hour. A rewrite leaves such a reader its old file, but a
// change written in place would reach it and mix old audio with new. So a
// reader marks its open data file as being read (a shared flock on that
// file, which lives as long as the descriptor), and a change that would
// write in place first takes the file for itself; when a reader still holds
// it, the change writes a copy and puts that in place instead (InPlaceChange.h).

#include "bank/BankFiles.h"
#include "bank/FileSteps.h"

// Marks the opened data file as being read. Waits out a change being written
// in place (moments); past the lock wait it fails naming the bank.
void ShareForReading(TFile& data, const TBankFiles& files);

// Takes the file for writing in place; false while a reader holds it.
bool TakeForWritingInPlace(TFile& file);
