#pragma once

#include <string>
#include <vector>

#include "IndexRecord.h"
#include "SampleTable.h"

// Every record of an index file, in file order. A partial last record fails
// with "Read beyond end of file"; the file is only read.
std::vector<TIndexRecord> ReadIndex(const std::string& indexPath);

// The table's rows for an index, captioned Sound 1.wav, Sound 2.wav, ...
std::vector<TSampleRow> ReadIndexRows(const std::string& indexPath);
