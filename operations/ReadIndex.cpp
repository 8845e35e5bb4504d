#include "ReadIndex.h"

#include "FileSteps.h"
#include "IndexFile.h"

std::vector<TIndexRecord> ReadIndex(const std::string& indexPath)
{
    TFile index = TFile::OpenExisting(indexPath, TFileAccess::ReadOnly);
    std::vector<TIndexRecord> records = ReadIndexRecords(index, TPartialRecord::Fail);
    index.Close();
    return records;
}
