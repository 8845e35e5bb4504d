/*
 * Looks for a sound file's path first and leaves other failures to FailurePath().
 */
#include "bank/FailedFile.h"

#include "bank/BankError.h"
#include "bank/WaveError.h"

std::string FailedFile(const std::exception& failure)
{
    if (const auto* wave = dynamic_cast<const TWaveError*>(&failure))
        return wave->Path();
    return FailurePath(failure);
}
