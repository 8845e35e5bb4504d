#include "soundfiles/SoxrLibrary.h"

#include "soundfiles/LoadedLibrary.h"

namespace {

TSoxrLibrary Load()
{
    const TLoadedLibrary library(SOUNDBANK_SOXR_LIBRARY);
    TSoxrLibrary f{};
    SOUNDBANK_RESOLVE(library, f, IoSpec, soxr_io_spec);
    SOUNDBANK_RESOLVE(library, f, QualitySpec, soxr_quality_spec);
    SOUNDBANK_RESOLVE(library, f, Create, soxr_create);
    SOUNDBANK_RESOLVE(library, f, Process, soxr_process);
    SOUNDBANK_RESOLVE(library, f, Delete, soxr_delete);
    return f;
}

}  // namespace

const TSoxrLibrary& Soxr()
{
    // A failed load throws out of the initialisation, which is tried again on the next call.
    static const TSoxrLibrary library = Load();
    return library;
}
