// make_demo_bank DIR: writes a few synthesised WAV files into DIR and builds
// the bank DIR/demo.raw + DIR/demo.sdt from them.

#include <filesystem>
#include <iostream>

#include "DemoBank.h"
#include "bank/BankError.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_demo_bank DIR\n";
        return 2;
    }
    try {
        std::filesystem::create_directories(argv[1]);
        const TDemoBank bank = MakeDemoBank(argv[1]);
        std::cout << bank.DataPath << '\n';
        return 0;
    } catch (...) {
        std::cerr << "make_demo_bank: " << CurrentFailureMessage() << '\n';
        return 1;
    }
}
