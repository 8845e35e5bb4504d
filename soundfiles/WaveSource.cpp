#include "soundfiles/WaveSource.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "bank/WaveError.h"
#include "soundfiles/WaveConversion.h"

namespace {

// Input read and converted at a time: memory stays bounded whatever the
// file's size, and blocks are large enough for I/O to run at disk speed.
constexpr int64_t kConvertBlockBytes = 1 << 20;

// Serves the parser's small reads from one buffered window of the file, so
// a usual header (format, LIST and data chunk headers in the first few
// kilobytes) costs a single read.
class THeaderWindow {
public:
    THeaderWindow(TFile& file, int64_t fileSize) : file_(file), fileSize_(fileSize) {}

    void Read(int64_t offset, uint8_t* out, std::size_t count)
    {
        const auto wanted = static_cast<int64_t>(count);
        if (wanted > kWindowBytes) {
            file_.Seek(offset);
            file_.ReadExactly(out, wanted);
            return;
        }
        if (offset < start_ || offset + wanted > start_ + length_) {
            start_ = offset;
            length_ = std::max(wanted, std::min(kWindowBytes, fileSize_ - offset));
            file_.Seek(start_);
            file_.ReadExactly(bytes_, length_);
        }
        std::memcpy(out, bytes_ + (offset - start_), count);
    }

private:
    static constexpr int64_t kWindowBytes = 4096;
    TFile& file_;
    int64_t fileSize_;
    int64_t start_ = 0;
    int64_t length_ = 0;
    uint8_t bytes_[kWindowBytes];
};

}  // namespace

TWaveSource TWaveSource::Open(const std::string& path)
{
    TWaveSource source;
    source.file_ = TFile::OpenExisting(path, TFileAccess::ReadOnly);
    const int64_t fileSize = source.file_.Size();
    THeaderWindow window(source.file_, fileSize);
    TWaveLayout layout;
    try {
        layout = ParseWaveLayout(fileSize, [&window](int64_t offset, uint8_t* out, std::size_t count) {
            window.Read(offset, out, count);
        });
    } catch (const TNotAWave& failure) {
        throw TNotAWave(failure.Message(), path);
    } catch (const TUnsupportedWave& failure) {
        throw TUnsupportedWave(failure.Message(), path);
    } catch (const TWaveError& failure) {
        throw TWaveError(failure.Message(), path);
    } catch (const TIoError& failure) {
        // The parser works on bytes and knows no file: a chunk that runs past
        // the end is this file's.
        if (!failure.Path().empty())
            throw;
        throw TIoError(failure.Code(), path);
    }
    source.format_ = layout.Format;
    source.dataOffset_ = layout.DataOffset;
    source.dataBytes_ = layout.DataBytes;
    source.size_ = layout.AudioSize;
    return source;
}

bool TWaveSource::IsPassThrough() const
{
    return IsPassThroughFormat(format_);
}

void TWaveSource::Park()
{
    checked_ = file_.Stamp();
    path_ = file_.Path();
    file_.Close();
}

void TWaveSource::Resume()
{
    if (file_.IsOpen() || path_.empty())
        return;
    file_ = TFile::OpenExisting(path_, TFileAccess::ReadOnly);
    if (file_.Stamp() != checked_)
        throw TWaveError({.Kind = TMessageKind::SoundChangedSinceChecked}, path_);
}

void TWaveSource::CopyTo(TFile& out, const TProgressFn& progress)
{
    Resume();
    if (IsPassThrough()) {
        CopyBytes(file_, dataOffset_, out, size_, progress);
        return;
    }
    const int64_t frameBytes = format_.BlockAlign;
    const int64_t totalFrames = dataBytes_ / frameBytes;
    const int64_t blockFrames = std::min(std::max<int64_t>(1, kConvertBlockBytes / frameBytes), totalFrames);
    const auto input = std::make_unique_for_overwrite<uint8_t[]>(static_cast<std::size_t>(blockFrames * frameBytes));
    const auto converted = std::make_unique_for_overwrite<uint8_t[]>(static_cast<std::size_t>(blockFrames) * 2);
    int64_t written = 0;
    for (int64_t frame = 0; frame < totalFrames;) {
        const int64_t frames = std::min(blockFrames, totalFrames - frame);
        file_.Seek(dataOffset_ + frame * frameBytes);
        file_.ReadExactly(input.get(), frames * frameBytes);
        SwapSamplesToLittleEndian(format_, input.get(), frames);
        ConvertToMono16(format_, input.get(), frames, converted.get());
        out.WriteExactly(converted.get(), frames * 2);
        frame += frames;
        written += frames * 2;
        if (progress)
            progress(written);
    }
}
