#include "TestFiles.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include "bank/BankPath.h"
#include "support/PcmWav.h"

namespace fs = std::filesystem;

TTempDir::TTempDir()
{
    // As mkdtemp does, on every system: a new name, made by this call alone, open to its owner only.
    static std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
        const fs::path folder = fs::temp_directory_path() / ("soundbank-test-" + std::to_string(random() % 1000000000));
        std::error_code error;
        if (fs::create_directory(folder, error)) {
            fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
            path_ = folder.generic_string();  // "/" between names, as the program joins them
        }
    }
    if (path_.empty())
        throw std::runtime_error("no fresh temporary folder");
}

TTempDir::~TTempDir()
{
    std::error_code ignored;
    // Windows removes no read-only file: each gets its write permission back first.
    fs::recursive_directory_iterator entry(path_, ignored);
    for (const fs::recursive_directory_iterator end; !ignored && entry != end; entry.increment(ignored)) {
        std::error_code unchanged;
        if (!entry->is_symlink(unchanged))
            fs::permissions(entry->path(), fs::perms::owner_write, fs::perm_options::add, unchanged);
    }
    ignored.clear();
    fs::remove_all(path_, ignored);
}

std::vector<std::string> TTempDir::Names() const
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TBytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return TBytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const TBytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

TBytes Pcm16(const std::vector<int16_t>& samples)
{
    TBytes bytes;
    for (int16_t s : samples) {
        bytes.push_back(static_cast<uint8_t>(s & 0xFF));
        bytes.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
    }
    return bytes;
}

TBytes Pattern(std::size_t n, uint8_t first)
{
    TBytes bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>(first + i);
    return bytes;
}

TBytes EncodeRecords(const std::vector<TIndexRecord>& records)
{
    TBytes bytes(records.size() * kIndexRecordSize);
    for (std::size_t k = 0; k < records.size(); ++k)
        EncodeIndexRecord(records[k], &bytes[k * kIndexRecordSize]);
    return bytes;
}

TBytes CanonicalWav(const TBytes& audio, int32_t rate)
{
    const auto header = PcmWavHeader({.SampleRate = static_cast<uint32_t>(rate)}, static_cast<uint32_t>(audio.size()));
    TBytes bytes(header.begin(), header.end());
    bytes.insert(bytes.end(), audio.begin(), audio.end());
    return bytes;
}

std::vector<TIndexRecord> WriteBank(const std::string& dataPath, const std::vector<TBytes>& samples, int32_t rate)
{
    TBytes data;
    std::vector<TIndexRecord> records;
    for (const TBytes& sample : samples) {
        records.push_back({static_cast<int32_t>(data.size()), static_cast<int32_t>(sample.size()), rate, 0, 1});
        data.insert(data.end(), sample.begin(), sample.end());
    }
    WriteBytes(dataPath, data);
    WriteBytes(IndexPathOf(dataPath), EncodeRecords(records));
    return records;
}

TBankSnapshot SnapshotBank(const std::string& dataPath)
{
    TBankSnapshot snapshot;
    if (fs::exists(dataPath))
        snapshot.Data = ReadBytes(dataPath);
    if (fs::exists(IndexPathOf(dataPath)))
        snapshot.Index = ReadBytes(IndexPathOf(dataPath));
    return snapshot;
}

void MakeReadOnly(const std::string& path)
{
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                    fs::perm_options::replace);
}

int64_t FileSize(const std::string& path)
{
    return static_cast<int64_t>(fs::file_size(path));
}

TBytes ReadIndexBytesTail(const std::string& indexPath)
{
    const TBytes bytes = ReadBytes(indexPath);
    if (bytes.size() < kIndexRecordSize)
        return bytes;
    return TBytes(bytes.end() - kIndexRecordSize, bytes.end());
}
