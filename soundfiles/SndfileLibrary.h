#pragma once
// libsndfile's functions, loaded on first use (LoadedLibrary.h).

#include <sndfile.h>

struct TSndfileLibrary {
    decltype(&::sf_open_fd) OpenFd;
    decltype(&::sf_close) Close;
    decltype(&::sf_strerror) StrError;
    decltype(&::sf_error) Error;
    decltype(&::sf_command) Command;
    decltype(&::sf_format_check) FormatCheck;
    decltype(&::sf_readf_int) ReadFramesInt;
    decltype(&::sf_readf_double) ReadFramesDouble;
    decltype(&::sf_writef_short) WriteFramesShort;
};

// Throws TBankError when the library cannot be loaded.
const TSndfileLibrary& Sndfile();
