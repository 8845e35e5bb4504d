#include "operations/SoundPreparation.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "bank/FileSteps.h"

namespace {

// Each half of the progress, in parts.
constexpr int64_t kHalf = 1'000'000;

}  // namespace

TSoundPreparation::TSoundPreparation(TOperationProgress progress, const std::vector<std::string>& paths,
                                     int32_t rate)
    : progress_(std::move(progress)), paths_(paths), rate_(rate)
{
    for (const std::string& path : paths_) {
        // Read from the file system's listing, not the file: opening it is the command's own first step.
        const std::optional<int64_t> size = LengthOfFile(path);
        const int64_t weight = size ? std::max<int64_t>(1, *size) : 1;
        before_.push_back(totalWeight_);
        weight_.push_back(weight);
        totalWeight_ += weight;
    }
}

TSoundSource TSoundPreparation::Open(std::size_t k, const std::string& dataPath)
{
    if (!progress_)
        return TSoundSource::Open(paths_[k], dataPath, rate_, {}, &scratch_);
    // Told only when the file is decoded or converted.
    const auto share = [this, k](int64_t done, int64_t total) {
        if (total <= 0)
            return;
        prepared_ = true;
        // Scaled in two steps, so that a large file's bytes cannot overflow.
        const double fraction = (static_cast<double>(before_[k]) +
                                 static_cast<double>(weight_[k]) * static_cast<double>(std::min(done, total)) /
                                     static_cast<double>(total)) /
            static_cast<double>(totalWeight_);
        progress_(static_cast<int64_t>(fraction * kHalf), 2 * kHalf);
    };
    return TSoundSource::Open(paths_[k], dataPath, rate_, share, &scratch_);
}

TOperationProgress TSoundPreparation::Writing() const
{
    if (!prepared_ || !progress_)
        return progress_;
    return [progress = progress_](int64_t done, int64_t total) {
        if (total <= 0)
            return;
        const double fraction = static_cast<double>(std::min(done, total)) / static_cast<double>(total);
        progress(kHalf + static_cast<int64_t>(fraction * kHalf), 2 * kHalf);
    };
}
