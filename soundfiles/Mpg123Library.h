#pragma once
// libmpg123's functions, loaded on first use (LoadedLibrary.h). The header's
// own names are looked up, after its macros (mpg123_param is mpg123_param2).

#include <mpg123.h>

struct TMpg123Library {
    decltype(&::mpg123_init) Init;
    decltype(&::mpg123_new) New;
    decltype(&::mpg123_delete) Delete;
    decltype(&::mpg123_param) Param;
    decltype(&::mpg123_format_none) FormatNone;
    decltype(&::mpg123_rates) Rates;
    decltype(&::mpg123_format) Format;
    decltype(&::mpg123_replace_reader_handle) ReplaceReaderHandle;
    decltype(&::mpg123_open_handle) OpenHandle;
    decltype(&::mpg123_close) Close;
    decltype(&::mpg123_getformat) GetFormat;
    decltype(&::mpg123_getstate) GetState;
    decltype(&::mpg123_read) Read;
    decltype(&::mpg123_errcode) ErrorCode;
    decltype(&::mpg123_plain_strerror) PlainStrError;
};

// Throws TBankError when the library cannot be loaded.
const TMpg123Library& Mpg123();
