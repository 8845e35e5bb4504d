#include "soundfiles/ScratchFile.h"

TFile CreateScratchBeside(const std::string& dataPath)
{
    TFile scratch = TFile::CreateTemporaryBeside(ResolvedPath(dataPath));
    RemoveFileQuietly(scratch.Path());
    return scratch;
}
