#include "platform/PulseLibrary.h"

#include <dlfcn.h>

#include <mutex>
#include <optional>
#include <string>


#include "operations/SoundOutputError.h"

namespace {

constexpr char kLibraryName[] = "libpulse-simple.so.0";

template <typename Function>
void Resolve(void* library, const char* name, Function& function, std::string& missing)
{
    function = reinterpret_cast<Function>(::dlsym(library, name));
    if (!function && missing.empty())
        missing = name;
}

// The functions, or why they could not be had.
struct TLoaded {
    std::optional<TPulseLibrary> Functions;
    std::string Failure;
};

TLoaded Load()
{
    // Never closed: the process keeps it once it has played.
    void* library = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = ::dlerror();
        return {std::nullopt, std::string(kLibraryName) + " cannot be loaded" + (reason ? std::string(": ") + reason : "")};
    }
    TPulseLibrary f{};
    std::string missing;
    // The library's own dependency, libpulse, answers for the functions it does not define.
    Resolve(library, "pa_simple_new", f.SimpleNew, missing);
    Resolve(library, "pa_simple_free", f.SimpleFree, missing);
    Resolve(library, "pa_simple_write", f.SimpleWrite, missing);
    Resolve(library, "pa_simple_drain", f.SimpleDrain, missing);
    Resolve(library, "pa_simple_flush", f.SimpleFlush, missing);
    Resolve(library, "pa_simple_get_latency", f.SimpleGetLatency, missing);
    Resolve(library, "pa_strerror", f.StrError, missing);
    Resolve(library, "pa_usec_to_bytes", f.UsecToBytes, missing);
    Resolve(library, "pa_frame_size", f.FrameSize, missing);
    Resolve(library, "pa_sample_spec_valid", f.SampleSpecValid, missing);
    if (!missing.empty())
        return {std::nullopt, std::string(kLibraryName) + " has no " + missing};
    return {f, {}};
}

}  // namespace

const TPulseLibrary& PulseLibrary()
{
    static std::once_flag once;
    static TLoaded loaded;
    std::call_once(once, [] { loaded = Load(); });
    if (!loaded.Functions)
        throw TSoundOutputError(loaded.Failure);
    return *loaded.Functions;
}
