#include "system/NativeDescriptor.h"

namespace Native {

TError OpenRuntimeDescriptor(THandle file, int& descriptor)
{
    descriptor = static_cast<int>(file);
    return 0;
}

void CloseRuntimeDescriptor(int) {}

}  // namespace Native
