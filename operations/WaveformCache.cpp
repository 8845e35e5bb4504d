#include "operations/WaveformCache.h"

std::shared_ptr<const TWaveformPeaks> TWaveformCache::Find(const TWaveformKey& key)
{
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->Key == key) {
            entries_.splice(entries_.begin(), entries_, it);
            return entries_.front().Peaks;
        }
    }
    return nullptr;
}

void TWaveformCache::Keep(const TWaveformKey& key, std::shared_ptr<const TWaveformPeaks> peaks)
{
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->Key == key) {
            bytes_ -= it->Peaks->Bytes();
            entries_.erase(it);
            break;
        }
    }
    bytes_ += peaks->Bytes();
    entries_.push_front({key, std::move(peaks)});
    while (bytes_ > byteLimit_ && entries_.size() > 1) {
        bytes_ -= entries_.back().Peaks->Bytes();
        entries_.pop_back();
    }
}

void TWaveformCache::ForgetBank(const std::string& bankPath)
{
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->Key.BankPath == bankPath) {
            bytes_ -= it->Peaks->Bytes();
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}
