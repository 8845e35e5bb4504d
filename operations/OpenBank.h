#pragma once
// Reading a bank, the one way every command and the window do it: under the
// bank's shared lock, after any repair a killed command made necessary (see
// bank/BankTransaction.h). A sample's data file is opened inside the lock and
// read after it, so a long read never holds back a change and never sees a
// mix of two banks.

#include <functional>
#include <string>
#include <vector>

#include "bank/FileSteps.h"
#include "bank/IndexRecord.h"
#include "operations/IndexSnapshot.h"

// Every record; a partial last record is "Read beyond end of file".
std::vector<TIndexRecord> LoadBankRecords(const std::string& dataPath);
// The index as the bank holds it now, for the window's list: read through
// once for its checksums, its records then read as they are shown.
TIndexSnapshot OpenBankIndex(const std::string& dataPath);
// How many records LoadBankRecords would return, and with the same failures,
// without reading them.
int64_t CountBankSamples(const std::string& dataPath);

// Runs what concerns one sample alone (its extraction; its data file opened
// and its bytes checked); a front end may wrap it, e.g. to name the sample
// (row from 0) in a failure.
using TSampleStep = std::function<void(int row, const std::function<void()>& step)>;

// A sample ready to be read: its record, checked to lie inside its data file,
// and the data file, open.
struct TOpenSample {
    TIndexRecord Record;
    TFile Data;
    std::vector<std::string> BankFiles;  // the data file and index, which no output may replace
    // The data file's length when it was opened: it does not shrink while it is
    // read (ReaderShare.h), so a batch of samples looks at it once.
    int64_t DataSize = 0;
};

// Sample `row` (from 0) as the index says now, its record alone read. With
// `expected` (what the window shows for the row), an index that says
// otherwise is a TStaleBankError; a row past the last, a TNoSuchSampleError.
// Once the record is read, the rest runs through `sampleStep`, if given.
TOpenSample OpenSample(const std::string& dataPath, int row, const TIndexRecord* expected = nullptr,
                       const TSampleStep& sampleStep = {});
// The data file and the index from one view of the bank, for reading many
// samples: both open and marked as being read (ReaderShare.h), so that no
// change writes into either where it lies meanwhile, and the records are read
// from `index` as they are needed, never held all at once; `count` whole
// records (a partial last one is "Read beyond end of file"). The sample's
// record is left empty, to be set for each.
TOpenSample OpenAllSamples(const std::string& dataPath, TFile& index, int64_t& count);
