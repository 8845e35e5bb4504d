#pragma once
// The C runtime descriptor libsndfile reads or writes an open file through
// (system/NativeDescriptor.h), for as long as this object lives: declare it
// before the SNDFILE handle that uses it, so that it is closed after.

#include "bank/FileSteps.h"

class TRuntimeDescriptor {
public:
    // Throws TIoError naming the file when no descriptor can be made.
    explicit TRuntimeDescriptor(const TFile& file);
    ~TRuntimeDescriptor();
    TRuntimeDescriptor(const TRuntimeDescriptor&) = delete;
    TRuntimeDescriptor& operator=(const TRuntimeDescriptor&) = delete;

    int Get() const { return descriptor_; }

private:
    int descriptor_ = -1;
};
