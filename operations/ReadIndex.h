#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "IndexRecord.h"

// Every record of an index file, in file order. A partial last record fails
// with "Read beyond end of file"; the file is only read.
std::vector<TIndexRecord> ReadIndex(const std::string& indexPath);

// The same records handed over one by one, after `reserve` has been told how
// many whole ones there are, so that the caller keeps no second copy of them.
void ForEachIndexRecord(const std::string& indexPath, const std::function<void(std::size_t)>& reserve,
                        const std::function<void(const TIndexRecord&)>& add);
