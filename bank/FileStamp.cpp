#include "bank/FileStamp.h"

#include "bank/FileSteps.h"
#include "system/NativeFiles.h"

std::optional<TFileStamp> StampOf(const std::string& path)
{
    Native::TFileFacts st;
    if (const Native::TError err = Native::FactsOfPath(path, true, st)) {
        if (Native::IsMissing(err))
            return std::nullopt;
        throw IoErrorFromErrno(err, path);
    }
    return TFileStamp{st.Device, st.Id, st.Size, st.ModifiedNs, st.ChangedNs};
}
