#pragma once
// libpulse-simple, loaded when the first sound is played rather than linked:
// linked, it made every process load seventeen more libraries at start-up
// (libpulsecommon, D-Bus, X11, systemd, gcrypt, ...), about 12 ms of every
// `soundbank list` or `check` on this machine, for the one command that plays.

#include <pulse/error.h>
#include <pulse/sample.h>
#include <pulse/simple.h>

struct TPulseLibrary {
    decltype(&::pa_simple_new) SimpleNew;
    decltype(&::pa_simple_free) SimpleFree;
    decltype(&::pa_simple_write) SimpleWrite;
    decltype(&::pa_simple_drain) SimpleDrain;
    decltype(&::pa_simple_flush) SimpleFlush;
    decltype(&::pa_simple_get_latency) SimpleGetLatency;
    decltype(&::pa_strerror) StrError;
    decltype(&::pa_usec_to_bytes) UsecToBytes;
    decltype(&::pa_frame_size) FrameSize;
    decltype(&::pa_sample_spec_valid) SampleSpecValid;
};

// The library's functions, loaded on the first call and kept. Throws
// TSoundOutputError, naming the library, when it cannot be loaded (and tries
// again on the next call).
const TPulseLibrary& PulseLibrary();
