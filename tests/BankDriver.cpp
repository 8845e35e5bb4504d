// Runs one bank-changing file procedure, for tests that kill it part-way:
//
//   bank_driver replace DATA WAV ROW [--die-before-step N]
//   bank_driver new DATA WAV [--die-before-step N]
//   bank_driver add DATA WAV [--die-before-step N]
//   bank_driver undo-replace DATA WAV ROW [--die-before-step N]
//   bank_driver redo-replace DATA WAV ROW [--die-before-step N]
//   bank_driver undo-delete|redo-delete|undo-set|redo-set DATA WAV ROW [--die-before-step N]
//   bank_driver undo-move|redo-move DATA WAV FROM TO [--die-before-step N]
//   bank_driver insert DATA WAV ROW [--die-before-step N]
//   bank_driver delete DATA WAV ROW... [--die-before-step N]
//   bank_driver move DATA WAV FROM TO [--die-before-step N]
//   bank_driver set DATA WAV ROW [--die-before-step N]
//
// delete, move and set do not read WAV (the kill tests name one for every
// command); set gives the sample rate 12345 and loop -7 to 99.
// undo-replace replaces the sample with an undo history and takes it back;
// redo-replace also puts it back again; undo-delete, redo-delete, undo-set
// and redo-set do the same with delete and set, undo-move and redo-move with
// move. Their steps, and the step to die before, are counted from the start
// of that last Undo or Redo.
//
// ROW counts from 0. On success it prints the number of file steps it took;
// with --die-before-step it kills itself just before step N (see
// FaultInjection.h). Exit status 1 with the failure's text on stderr when
// the procedure fails, 2 for wrong usage.

#include <cstdlib>
#include <iostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "bank/BankError.h"
#include "bank/BankPath.h"
#include "operations/AppendWave.h"
#include "operations/DeleteSamples.h"
#include "operations/InsertSamples.h"
#include "operations/MoveSample.h"
#include "operations/NewBank.h"
#include "operations/ReadIndex.h"
#include "operations/ReplaceWave.h"
#include "operations/SetSampleValues.h"
#include "support/FaultInjection.h"
#include "transactions/BankTransaction.h"
#include "transactions/SafeRewrite.h"
#include "transactions/UndoHistory.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    int64_t dieAt = 0;
    if (args.size() >= 2 && args[args.size() - 2] == "--die-before-step") {
        dieAt = std::stoll(args.back());
        args.resize(args.size() - 2);
    }
    const auto armKill = [&] {
        FaultInjection::Reset();
        if (dieAt > 0)
            FaultInjection::KillAt(dieAt);
    };
    armKill();
    const auto usage = [] {
        std::cerr << "usage: bank_driver replace DATA WAV ROW | new DATA WAV | add DATA WAV |"
                     " undo-replace DATA WAV ROW | redo-replace DATA WAV ROW [--die-before-step N]\n";
        return 2;
    };
    if (args.size() < 3)
        return usage();
    const std::string& command = args[0];
    const std::string& dataPath = args[1];
    const std::string& wavPath = args[2];
    try {
        if (command == "replace" && args.size() == 4) {
            // As Load does before the index is read.
            RecoverBank(dataPath);
            ReplaceWave(dataPath, wavPath, ReadIndex(IndexPathOf(dataPath)), std::stoi(args[3]));
        }
        else if (command == "new" && args.size() == 3)
            NewBank(dataPath, wavPath);
        else if (command == "add" && args.size() == 3)
            AppendWave(dataPath, wavPath);
        else if (command == "insert" && args.size() == 4)
            InsertSamples(dataPath, std::stoi(args[3]), {wavPath});
        else if (command == "delete" && args.size() >= 4) {
            std::set<int> rows;
            for (std::size_t k = 3; k < args.size(); ++k)
                rows.insert(std::stoi(args[k]));
            DeleteSamples(dataPath, rows);
        } else if (command == "move" && args.size() == 5)
            MoveSample(dataPath, std::stoi(args[3]), std::stoi(args[4]));
        else if (command == "set" && args.size() == 4)
            SetSampleValues(dataPath, std::stoi(args[3]), {12345, -7, 99});
        else if ((command.starts_with("undo-") || command.starts_with("redo-")) &&
                 args.size() == (command.ends_with("-move") ? 5u : 4u)) {
            const std::string change = command.substr(5);
            const int row = std::stoi(args[3]);
            FaultInjection::Reset();
            TUndoHistory history;
            history.Bind(dataPath);
            history.Record({TUndoStepKind::ReplaceSound, row}, [&](IBeforeImageKeeper* keeper) {
                if (change == "replace")
                    ReplaceWave(dataPath, wavPath, ReadIndex(IndexPathOf(dataPath)), row, {}, kKeepFileRate, keeper);
                else if (change == "delete")
                    DeleteSamples(dataPath, {row}, nullptr, {}, keeper);
                else if (change == "set")
                    SetSampleValues(dataPath, row, {12345, -7, 99}, nullptr, keeper);
                else if (change == "move")
                    MoveSample(dataPath, row, std::stoi(args[4]), nullptr, {}, keeper);
                else
                    throw std::invalid_argument("no undo of " + change);
            });
            if (command.starts_with("redo-"))
                history.Undo();
            armKill();
            command.starts_with("undo-") ? history.Undo() : history.Redo();
        }
        else
            return usage();
    } catch (...) {
        std::cerr << CurrentFailureMessage() << "\n";
        return 1;
    }
    std::cout << FaultInjection::StepsTaken() << "\n";
    return 0;
}
