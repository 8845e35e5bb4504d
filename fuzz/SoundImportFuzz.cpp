// Feeds arbitrary bytes, as a file, through the whole import of a sound file:
// our WAV reader first, then libsndfile for what it refuses, the scratch file
// beside the bank, and the rate conversion.
//
// Besides the sanitizers' checks it traps when an accepted file does not
// give exactly the bytes it announced, or when anything other than a
// TBankError (or running out of memory) comes out.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <new>
#include <string>

#include "bank/BankError.h"
#include "bank/FileSteps.h"
#include "soundfiles/SoundSource.h"

namespace {

void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// One folder per process, holding the input and standing in for the bank's.
const std::string& Folder()
{
    static const std::string folder = [] {
        char name[] = "/dev/shm/sound-fuzz-XXXXXX";
        Require(mkdtemp(name) != nullptr);
        return std::string(name);
    }();
    return folder;
}

void Import(const std::string& input, int32_t rate)
{
    const std::string output = Folder() + "/out.raw";
    try {
        TSoundSource source = TSoundSource::Open(input, Folder() + "/bank.raw", rate);
        Require(source.Size() >= 0 && source.Size() <= 2147483647);
        Require(rate == kKeepFileRate || source.SampleRate() == rate);
        TFile out = TFile::Create(output);
        source.CopyTo(out);
        Require(out.Position() == source.Size() && out.Size() == source.Size());
        out.Close();
        source.Close();
    } catch (const TBankError&) {
    } catch (const std::bad_alloc&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string input = Folder() + "/input";
    {
        TFile file = TFile::Create(input);
        file.WriteExactly(data, static_cast<int64_t>(size));
        file.Close();
    }
    Import(input, kKeepFileRate);
    // The rate conversion too, on the inputs that end in an odd byte.
    if (size % 2 == 1)
        Import(input, 11025);
    return 0;
}
