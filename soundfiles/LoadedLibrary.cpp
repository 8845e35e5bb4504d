#include "soundfiles/LoadedLibrary.h"

#include "bank/BankError.h"
#include "system/NativeLibrary.h"

TLoadedLibrary::TLoadedLibrary(const char* soname) : soname_(soname)
{
    std::string reason;
    handle_ = Native::OpenLibrary(soname, reason);
    if (!handle_)
        throw TBankError(reason.empty() ? TComposedText{"%1 cannot be loaded", {soname_}}
                                        : TComposedText{"%1 cannot be loaded: %2", {soname_, reason}});
}

void* TLoadedLibrary::Symbol(const char* name) const
{
    void* symbol = Native::LibrarySymbol(handle_, name);
    if (!symbol)
        throw TBankError(soname_ + " has no " + name);
    return symbol;
}
