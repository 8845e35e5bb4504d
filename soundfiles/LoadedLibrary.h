#pragma once
// A shared library opened when a command first needs it, not linked.
//
// Linked, the sound libraries (libsndfile with FLAC, Vorbis, Opus and LAME,
// libsoxr with OpenMP, libmpg123, libopusenc: twelve libraries) were mapped
// and every one of their symbols bound before main() in every process, for
// the few commands that decode, encode or convert a rate: about a millisecond
// of each `soundbank check` or `list`, more than its own work on a small bank.
// Each library's functions are looked up once, on first use, into a table
// (SndfileLibrary.h, SoxrLibrary.h, Mpg123Library.h, OpusencLibrary.h, and
// the sound output's platform/PulseLibrary.h).

#include <string>

// The name a header gives a function, after its macros: libmpg123's header
// maps some names to others (mpg123_param to mpg123_param2).
#define SOUNDBANK_SYMBOL_TEXT(name) #name
#define SOUNDBANK_SYMBOL_NAME(name) SOUNDBANK_SYMBOL_TEXT(name)

class TLoadedLibrary {
public:
    // Opens the library by its soname (on Windows, the DLL's name beside the
    // .exe: system/NativeLibrary.h), never to be closed; throws TBankError
    // naming it when it cannot be loaded.
    explicit TLoadedLibrary(const char* soname);

    // Looks `name` up into `function`; throws TBankError naming the library
    // and the function when the library has no such function.
    template <typename Function>
    void Resolve(const char* name, Function& function) const
    {
        function = reinterpret_cast<Function>(Symbol(name));
    }

private:
    void* Symbol(const char* name) const;

    void* handle_ = nullptr;
    std::string soname_;
};

// Looks up the function a header declares as `name` into table.field.
#define SOUNDBANK_RESOLVE(library, table, field, name) (library).Resolve(SOUNDBANK_SYMBOL_NAME(name), (table).field)
