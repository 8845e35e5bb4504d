// Runs one bank-changing file procedure, for tests that kill it part-way:
//
//   bank_driver COMMAND DATA WAV [ROW...] [--die-before-step N]
//   bank_driver undo-COMMAND|redo-COMMAND DATA WAV [ROW...] [--die-before-step N]
//
// COMMAND is any change of operations/BankCommands.h (replace, new, add,
// insert, delete, move, set, ...), run as the command line runs it, with the
// rows its needs ask for: replace ROW, insert ROW, delete ROW..., move FROM
// TO, set ROW. It takes WAV where it takes sound files (one for each row
// where it takes one a row), and set's values where it stores values: the
// sample rate 12345 and loop -7 to 99; a command without sound files reads
// no WAV (the kill tests name one for every command).
// undo-COMMAND runs the change with an undo history and takes it back;
// redo-COMMAND also puts it back again. Their steps, and the step to die
// before, are counted from the start of that last Undo or Redo.
//
// ROW counts from 0. On success it prints the number of file steps it took;
// with --die-before-step it kills itself just before step N (see
// FaultInjection.h). Exit status 1 with the failure's text on stderr when
// the procedure fails, 2 for wrong usage.

#include <cstdlib>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bank/BankError.h"
#include "operations/BankCommands.h"
#include "support/FaultInjection.h"
#include "transactions/UndoHistory.h"

namespace {

// Whether `count` rows are what the command names.
bool RowsFit(ERowsNeeded needed, std::size_t count)
{
    switch (needed) {
    case ERowsNeeded::None:
        return count == 0;
    case ERowsNeeded::One:
    case ERowsNeeded::Place:
        return count == 1;
    case ERowsNeeded::Several:
        return count >= 1;
    case ERowsNeeded::FromTo:
        return count == 2;
    }
    return false;
}

// The request for `command` on DATA, with WAV and the rows typed; nothing when the rows do not fit it.
std::optional<TChangeRequest> RequestFor(const TBankCommand& command, const std::vector<std::string>& args)
{
    TChangeRequest request{.Bank = args[1]};
    for (std::size_t k = 3; k < args.size(); ++k)
        request.Rows.push_back(std::stoi(args[k]));
    if (!RowsFit(command.Needs.Rows, request.Rows.size()))
        return std::nullopt;
    const std::string& wavPath = args[2];
    if (command.Needs.Sounds == ESoundsNeeded::OnePerRow)
        request.Sounds.assign(request.Rows.size(), wavPath);
    else if (command.Needs.Sounds != ESoundsNeeded::None)
        request.Sounds = {wavPath};
    if (command.Needs.Values)
        request.Values = {12345, -7, 99};
    return request;
}

}  // namespace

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
        std::cerr << "usage: bank_driver [undo-|redo-]COMMAND DATA WAV [ROW...] [--die-before-step N]\n";
        return 2;
    };
    if (args.size() < 3)
        return usage();
    const std::string& word = args[0];
    const bool undo = word.starts_with("undo-");
    const bool redo = word.starts_with("redo-");
    const TBankCommand* command = FindBankCommand(undo || redo ? word.substr(5) : word);
    if (!command)
        return usage();
    std::optional<TChangeRequest> request;
    try {
        request = RequestFor(*command, args);
    } catch (const std::exception&) {
        return usage();  // a row that is not a number
    }
    if (!request)
        return usage();
    try {
        if (!undo && !redo) {
            command->Run(*request);
        } else {
            FaultInjection::Reset();
            TUndoHistory history;
            history.Bind(request->Bank);
            history.Record(command->Step(*request, 0), [&](IBeforeImageKeeper* keeper) {
                request->Keeper = keeper;
                command->Run(*request);
            });
            if (redo)
                history.Undo();
            armKill();
            undo ? history.Undo() : history.Redo();
        }
    } catch (...) {
        std::cerr << CurrentFailureMessage() << "\n";
        return 1;
    }
    std::cout << FaultInjection::StepsTaken() << "\n";
    return 0;
}
