#include "platform/PulseSoundOutput.h"
#include "platform/SystemSoundOutput.h"

std::unique_ptr<ISoundOutput> MakeSystemSoundOutput()
{
    return std::make_unique<TPulseSoundOutput>();
}
