#include "soundfiles/SndfileLibrary.h"

#include "soundfiles/LoadedLibrary.h"

namespace {

TSndfileLibrary Load()
{
    const TLoadedLibrary library(SOUNDBANK_SNDFILE_LIBRARY);
    TSndfileLibrary f{};
    SOUNDBANK_RESOLVE(library, f, OpenFd, sf_open_fd);
    SOUNDBANK_RESOLVE(library, f, Close, sf_close);
    SOUNDBANK_RESOLVE(library, f, StrError, sf_strerror);
    SOUNDBANK_RESOLVE(library, f, Error, sf_error);
    SOUNDBANK_RESOLVE(library, f, Command, sf_command);
    SOUNDBANK_RESOLVE(library, f, FormatCheck, sf_format_check);
    SOUNDBANK_RESOLVE(library, f, ReadFramesInt, sf_readf_int);
    SOUNDBANK_RESOLVE(library, f, ReadFramesDouble, sf_readf_double);
    SOUNDBANK_RESOLVE(library, f, WriteFramesShort, sf_writef_short);
    return f;
}

}  // namespace

const TSndfileLibrary& Sndfile()
{
    // A failed load throws out of the initialisation, which is tried again on the next call.
    static const TSndfileLibrary library = Load();
    return library;
}
