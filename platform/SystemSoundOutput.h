#pragma once
// The sound output of the system the program runs on: PulseAudio on Linux
// (PulseSoundOutput.h), waveOut on Windows (WaveOutSoundOutput.h), chosen by
// CMake.

#include <memory>

#include "operations/SoundOutput.h"

std::unique_ptr<ISoundOutput> MakeSystemSoundOutput();
