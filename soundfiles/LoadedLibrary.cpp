#include "soundfiles/LoadedLibrary.h"

#include <dlfcn.h>

#include "bank/BankError.h"

TLoadedLibrary::TLoadedLibrary(const char* soname) : soname_(soname)
{
    handle_ = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* reason = ::dlerror();
        throw TBankError(soname_ + " cannot be loaded" + (reason ? std::string(": ") + reason : std::string()));
    }
}

void* TLoadedLibrary::Symbol(const char* name) const
{
    void* symbol = ::dlsym(handle_, name);
    if (!symbol)
        throw TBankError(soname_ + " has no " + name);
    return symbol;
}
