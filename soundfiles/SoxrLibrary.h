#pragma once
// libsoxr's functions, loaded on first use (LoadedLibrary.h).

#include <soxr.h>

struct TSoxrLibrary {
    decltype(&::soxr_io_spec) IoSpec;
    decltype(&::soxr_quality_spec) QualitySpec;
    decltype(&::soxr_create) Create;
    decltype(&::soxr_process) Process;
    decltype(&::soxr_delete) Delete;
};

// Throws TBankError when the library cannot be loaded.
const TSoxrLibrary& Soxr();
