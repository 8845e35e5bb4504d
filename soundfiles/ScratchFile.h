#pragma once
// A file for work in progress beside a bank: decoded audio waits there until
// the bank takes it. It lies in the bank's own folder, so it is on the disk
// the bank is written to, and its name is unlinked as soon as it is made, so
// nothing is left behind whatever happens to the process. (Should the process
// die in between, the name is one of the bank's temporary files, which the
// next command removes.)

#include <string>

#include "bank/FileSteps.h"

TFile CreateScratchBeside(const std::string& dataPath);
