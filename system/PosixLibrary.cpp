#include "system/NativeLibrary.h"

#include <dlfcn.h>

namespace Native {

void* OpenLibrary(const char* name, std::string& reason)
{
    void* library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* text = ::dlerror();
        reason = text ? text : "";
    }
    return library;
}

void* LibrarySymbol(void* library, const char* symbol)
{
    return ::dlsym(library, symbol);
}

}  // namespace Native
