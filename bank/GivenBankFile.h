#pragma once
// A bank named by either of its files, as a file manager hands it over: the
// data file stays as it is; an index (*.sdt, in any case) stands for the data
// file beside it.

#include <string>

// For an index "dir/b.sdt": "dir/b.raw" if it exists (or "dir/b.RAW"), else
// another file beside it whose index is dir/b.sdt (first by name), else
// "dir/b.raw", which then fails as a missing data file. Any other path is
// returned as it is.
std::string DataPathOfGivenFile(const std::string& path);
