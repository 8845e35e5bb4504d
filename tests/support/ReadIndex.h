#pragma once
// An index file read as it lies, for tests and benchmarks that look at a
// bank's files; the product reads a bank through operations/OpenBank.h.

#include <string>
#include <vector>

#include "bank/IndexRecord.h"

// Every record of an index file, in file order, read as it is now, without
// the bank's lock. A partial last record fails with "Read beyond end of
// file"; the file is only read.
std::vector<TIndexRecord> ReadIndex(const std::string& indexPath);
