#include "platform/SystemSoundOutput.h"
#include "platform/WaveOutSoundOutput.h"

std::unique_ptr<ISoundOutput> MakeSystemSoundOutput()
{
    return std::make_unique<TWaveOutSoundOutput>();
}
