#include "platform/PulseLibrary.h"

#include "operations/SoundOutputError.h"
#include "soundfiles/LoadedLibrary.h"

namespace {

TPulseLibrary Load()
{
    const TLoadedLibrary library("libpulse-simple.so.0");
    TPulseLibrary f{};
    // The library's own dependency, libpulse, answers for the functions it does not define.
    SOUNDBANK_RESOLVE(library, f, SimpleNew, pa_simple_new);
    SOUNDBANK_RESOLVE(library, f, SimpleFree, pa_simple_free);
    SOUNDBANK_RESOLVE(library, f, SimpleWrite, pa_simple_write);
    SOUNDBANK_RESOLVE(library, f, SimpleDrain, pa_simple_drain);
    SOUNDBANK_RESOLVE(library, f, SimpleFlush, pa_simple_flush);
    SOUNDBANK_RESOLVE(library, f, SimpleGetLatency, pa_simple_get_latency);
    SOUNDBANK_RESOLVE(library, f, StrError, pa_strerror);
    SOUNDBANK_RESOLVE(library, f, UsecToBytes, pa_usec_to_bytes);
    SOUNDBANK_RESOLVE(library, f, FrameSize, pa_frame_size);
    SOUNDBANK_RESOLVE(library, f, SampleSpecValid, pa_sample_spec_valid);
    return f;
}

}  // namespace

const TPulseLibrary& PulseLibrary()
{
    try {
        // A failed load throws out of the initialisation, which is tried again on the next Play.
        static const TPulseLibrary library = Load();
        return library;
    } catch (const TBankError& failure) {
        throw TSoundOutputError(failure.what());
    }
}
