#include "soundfiles/RuntimeDescriptor.h"

#include "system/NativeDescriptor.h"

TRuntimeDescriptor::TRuntimeDescriptor(const TFile& file)
{
    if (const Native::TError error = Native::OpenRuntimeDescriptor(file.Handle(), descriptor_); error != 0)
        throw IoErrorFromErrno(error, file.NamedInErrors());
}

TRuntimeDescriptor::~TRuntimeDescriptor()
{
    Native::CloseRuntimeDescriptor(descriptor_);
}
