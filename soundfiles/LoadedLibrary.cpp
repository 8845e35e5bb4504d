#include "soundfiles/LoadedLibrary.h"

#include "bank/BankError.h"
#include "system/NativeLibrary.h"

TLoadedLibrary::TLoadedLibrary(const char* soname) : soname_(soname)
{
    std::string reason;
    handle_ = Native::OpenLibrary(soname, reason);
    if (!handle_)
        throw TBankError({.Kind = TMessageKind::LibraryNotLoaded, .Paths = {soname_}, .Reason = reason});
}

void* TLoadedLibrary::Symbol(const char* name) const
{
    void* symbol = Native::LibrarySymbol(handle_, name);
    if (!symbol)
        throw TBankError({.Kind = TMessageKind::LibraryLacksFunction, .Paths = {soname_}, .Reason = name});
    return symbol;
}
