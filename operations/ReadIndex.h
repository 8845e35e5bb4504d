#pragma once

#include <string>
#include <vector>

#include "bank/IndexRecord.h"

// Every record of an index file, in file order, read as it is now (commands
// read a bank through OpenBank.h). A partial last record fails
// with "Read beyond end of file"; the file is only read.
std::vector<TIndexRecord> ReadIndex(const std::string& indexPath);

