#pragma once
// Whether a hidden file found beside a bank may be obeyed or removed.
//
// A journal's checksum proves it well-formed, not who wrote it: anyone can
// compute one. In a folder others may write (a shared folder, /tmp), another
// user could plant a journal that tells recovery to cut the bank to nothing,
// or a leftover whose removal does harm. So a hidden file of a bank is
// followed or removed only when it is a regular file owned by the user this
// command runs as (for root, also by the data file's owner) and, in a shared
// sticky folder (such as /tmp), cannot be written by anyone else. Anything else stops the
// command before it touches a file, with a message naming the file and its owner.

#include <string>

#include "bank/BankFiles.h"

// Raises TBankError unless `path` (a hidden file of `files`' bank) may be
// trusted as described above; a file that does not exist passes.
void RequireTrusted(const TBankFiles& files, const std::string& path);
