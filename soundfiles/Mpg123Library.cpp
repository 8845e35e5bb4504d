#include "soundfiles/Mpg123Library.h"

#include "soundfiles/LoadedLibrary.h"

namespace {

TMpg123Library Load()
{
    const TLoadedLibrary library(SOUNDBANK_MPG123_LIBRARY);
    TMpg123Library f{};
    SOUNDBANK_RESOLVE(library, f, Init, mpg123_init);
    SOUNDBANK_RESOLVE(library, f, New, mpg123_new);
    SOUNDBANK_RESOLVE(library, f, Delete, mpg123_delete);
    SOUNDBANK_RESOLVE(library, f, Param, mpg123_param);
    SOUNDBANK_RESOLVE(library, f, FormatNone, mpg123_format_none);
    SOUNDBANK_RESOLVE(library, f, Rates, mpg123_rates);
    SOUNDBANK_RESOLVE(library, f, Format, mpg123_format);
    SOUNDBANK_RESOLVE(library, f, ReplaceReaderHandle, mpg123_replace_reader_handle);
    SOUNDBANK_RESOLVE(library, f, OpenHandle, mpg123_open_handle);
    SOUNDBANK_RESOLVE(library, f, Close, mpg123_close);
    SOUNDBANK_RESOLVE(library, f, GetFormat, mpg123_getformat);
    SOUNDBANK_RESOLVE(library, f, GetState, mpg123_getstate);
    SOUNDBANK_RESOLVE(library, f, Read, mpg123_read);
    SOUNDBANK_RESOLVE(library, f, ErrorCode, mpg123_errcode);
    SOUNDBANK_RESOLVE(library, f, PlainStrError, mpg123_plain_strerror);
    // Once per process, before any handle, as the library asks.
    f.Init();
    return f;
}

}  // namespace

const TMpg123Library& Mpg123()
{
    // A failed load throws out of the initialisation, which is tried again on the next call.
    static const TMpg123Library library = Load();
    return library;
}
