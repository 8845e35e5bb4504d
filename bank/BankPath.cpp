#include "bank/BankPath.h"

std::string IndexPathOf(const std::string& dataPath)
{
    std::size_t cut = dataPath.size();
    for (int dropped = 0; dropped < 4 && cut > 0; ++dropped) {
        --cut;
        // Step back over UTF-8 continuation bytes to the character's start.
        while (cut > 0 && (static_cast<unsigned char>(dataPath[cut]) & 0xC0) == 0x80)
            --cut;
    }
    return dataPath.substr(0, cut) + ".sdt";
}
