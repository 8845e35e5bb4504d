#pragma once
// A bank's repair alone, for tests that kill a change and look at what its
// recovery leaves; the product repairs a bank as it opens it for a change or
// a read (transactions/BankTransaction.h).

#include <string>

// Takes the bank's exclusive lock and repairs what a killed command left.
void RecoverBank(const std::string& dataPath);
