#include "support/ReadIndex.h"

#include "bank/FileSteps.h"
#include "bank/IndexFile.h"

std::vector<TIndexRecord> ReadIndex(const std::string& indexPath)
{
    TFile index = TFile::OpenExisting(indexPath, TFileAccess::ReadOnly);
    std::vector<TIndexRecord> records = ReadIndexRecords(index, TPartialRecord::Fail);
    index.Close();
    return records;
}
