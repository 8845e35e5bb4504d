// Runs one command on a bank the way the window runs it (through TEditor,
// with the dialogs answered from the command line), so that a script can
// time it and read its peak memory.
//
//   bank_bench load BANK
//   bank_bench play BANK ROW              (the sample read as played; no sound)
//   bank_bench extract BANK ROW OUT
//   bank_bench add BANK WAV
//   bank_bench replace BANK ROW WAV
//   bank_bench new BANK WAV
//   bank_bench delete BANK ROW
//   bank_bench insert BANK ROW WAV        (before ROW)
//   bank_bench move BANK ROW TO
//   bank_bench set BANK ROW               (its loop end set to 4410)
//
// ROW and TO count from 1. A command that changes the bank may end in -undo
// ("replace-undo"): it is then undone and redone, each timed. Every command
// but new loads BANK first, as the window needs a loaded bank; the load is
// timed apart. Prints one line:
//   <command> load_ms=<ms> command_ms=<ms> maxrss_kib=<KiB>
// (with -undo also undo_ms=<ms> redo_ms=<ms>)

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <exception>
#include <string>

#include "FakePorts.h"
#include "bank/BankError.h"
#include "operations/Editor.h"
#include "operations/NoSuchSample.h"

namespace {

class TStopwatch {
public:
    double Milliseconds() const
    {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

long PeakResidentKiB()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;  // KiB on Linux
}

int Usage()
{
    std::fputs("usage: bank_bench load BANK | play BANK ROW | extract BANK ROW OUT | add BANK WAV |\n"
               "                  replace BANK ROW WAV | new BANK WAV | delete BANK ROW |\n"
               "                  insert BANK ROW WAV | move BANK ROW TO | set BANK ROW\n"
               "       (a changing command may end in -undo: then undone and redone, each timed)\n",
               stderr);
    return 2;
}

struct TCommandLine {
    std::string Command;  // without -undo
    bool AndUndo = false;
    std::string Bank;
    int Row = 1;          // counts from 1
    int To = 1;           // move's place, from 1
    std::string Path;     // the WAV read or written
};

bool Parse(int argc, char** argv, TCommandLine& line)
{
    if (argc < 3)
        return false;
    line.Command = argv[1];
    line.Bank = argv[2];
    std::string& c = line.Command;
    if (c.ends_with("-undo")) {
        c.erase(c.size() - 5);
        line.AndUndo = true;
        if (c == "load" || c == "play" || c == "extract")
            return false;
    }
    if (c == "load")
        return argc == 3;
    if (c == "add" || c == "new") {
        if (argc != 4)
            return false;
        line.Path = argv[3];
        return true;
    }
    // BANK ROW, then a file or a place for some.
    const bool withPath = c == "extract" || c == "replace" || c == "insert";
    const bool withPlace = c == "move";
    if (withPath || withPlace || c == "play" || c == "delete" || c == "set") {
        if (argc != (withPath || withPlace ? 5 : 4))
            return false;
        line.Row = std::stoi(argv[3]);
        if (withPath)
            line.Path = argv[4];
        if (withPlace)
            line.To = std::stoi(argv[4]);
        return line.Row >= 1 && line.To >= 1;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    TCommandLine line;
    try {
        if (!Parse(argc, argv, line))
            return Usage();
    } catch (const std::exception&) {
        return Usage();
    }

    TSampleTable table;
    TScriptedDialogs dialogs;  // "new" remakes the bank it was given, as it always has
    TRecordingButtons buttons;
    TDrainingSound sound;
    TPlayToTheEnd player(sound);
    TEditor editor(table, dialogs, buttons, player);
    double loadMs = 0;
    double commandMs = 0;
    double undoMs = -1;
    double redoMs = -1;
    try {
        if (line.Command != "new") {
            dialogs.Answers.push_back(line.Bank);
            const TStopwatch load;
            editor.Load();
            loadMs = load.Milliseconds();
            if (line.Row > table.Count())
                throw TNoSuchSampleError(line.Row - 1, table.Count());
            table.Select(line.Row - 1);
        }
        const TStopwatch command;
        if (line.Command == "load") {
            commandMs = loadMs;
        } else if (line.Command == "play") {
            editor.Play();
        } else if (line.Command == "extract") {
            dialogs.Answers.push_back(line.Path);
            editor.Extract();
        } else if (line.Command == "add") {
            dialogs.Answers.push_back(line.Path);
            editor.Add();
        } else if (line.Command == "replace") {
            dialogs.Answers.push_back(line.Path);
            editor.Replace();
        } else if (line.Command == "new") {
            dialogs.Answers.push_back(line.Bank);
            dialogs.Answers.push_back(line.Path);
            editor.New();
        } else if (line.Command == "delete") {
            editor.DeleteRow(line.Row - 1);
        } else if (line.Command == "insert") {
            editor.InsertFiles(line.Row - 1, {line.Path});
        } else if (line.Command == "move") {
            editor.MoveRow(line.Row - 1, line.To - 1);
        } else if (line.Command == "set") {
            editor.SetValue(line.Row - 1, ESampleSetting::LoopEnd, 4410);
        }
        if (line.Command != "load")
            commandMs = command.Milliseconds();
        if (line.AndUndo) {
            const TStopwatch undo;
            editor.Undo();
            undoMs = undo.Milliseconds();
            const TStopwatch redo;
            editor.Redo();
            redoMs = redo.Milliseconds();
        }
    } catch (const std::exception&) {
        std::fprintf(stderr, "bank_bench: %s\n", CurrentFailureMessage().c_str());
        return 1;
    }
    std::printf("%s%s load_ms=%.1f command_ms=%.1f maxrss_kib=%ld rows=%d", line.Command.c_str(),
                line.AndUndo ? "-undo" : "", loadMs, commandMs,
                PeakResidentKiB(), table.Count());
    if (undoMs >= 0)
        std::printf(" undo_ms=%.1f redo_ms=%.1f", undoMs, redoMs);
    std::printf("\n");
    return 0;
}
