// Every failure soundbank reports reads one way: "soundbank: FILE: reason." on standard error, FILE as the
// user typed it, in front even where the window's text names the file inside; a full disk in the system's
// words however it was found; a usage error the same way, with its pointer to help. The real program, run
// in a folder of its own with the paths typed relative to it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TestFiles.h"

namespace fs = std::filesystem;

namespace {

struct TFailureCase {
    std::vector<std::string> Args;
    int ExitStatus;
    std::string Err;  // the whole of standard error
    std::string Stdout = {};  // where standard output goes; a pipe when empty
};

const std::string kHint = "Run 'soundbank --help' for more information.\n";

}  // namespace

TEST(FailureForm, EveryFailureIsTheFileAsTypedThenItsReasonWithAFullStop)
{
    TTempDir dir;
    WriteBank(dir / "d.raw", {Pattern(4, 0), Pattern(4, 4), Pattern(4, 8), Pattern(4, 12)});
    WriteBytes(dir / "lone.raw", Pattern(4, 0));  // no index beside it
    WriteBytes(dir / "notes.txt", {'n', 'o', 't', 'e', 's'});
    WriteBytes(dir / "a.wav", CanonicalWav(Pattern(4, 50), 8000));
    fs::create_directory(dir / "outdir");
    fs::create_directory(dir / "empty");
    WriteBank(dir / "locked.raw", {Pattern(4, 0)});
    fs::create_directory(dir / ".locked.raw.lock");  // a lock file this program never makes
    const TFailureCase cases[] = {
        // The system's reason, for the file it refused.
        {{"extract", "d.raw", "1", "outdir"}, 1, "soundbank: outdir: Is a directory.\n"},
        {{"extract", "d.raw", "1", "/dev/full"}, 1, "soundbank: /dev/full: No space left on device.\n"},
        {{"list", "d.raw"}, 1, "soundbank: standard output: No space left on device.\n", "/dev/full"},
        {{"list", "nope.raw"}, 1, "soundbank: nope.raw: No such file or directory.\n"},
        {{"extract", "d.raw", "1", "no-folder/x.wav"},
         1,
         "soundbank: no-folder/x.wav: there is no folder no-folder.\n"},
        {{"list", "lone.raw"}, 1, "soundbank: lone.raw: no index file lone.sdt beside lone.raw.\n"},
        // The program's own texts: the file in front, its reason after it.
        {{"new", "d.sdt", "a.wav"}, 1, "soundbank: d.sdt: The data file is its own index file.\n"},
        {{"extract", "d.raw", "1", "d.sdt"}, 1, "soundbank: d.sdt: The output file is one of the bank's own files.\n"},
        {{"extract", "d.raw", "1", ".d.raw.lock"},
         1,
         "soundbank: .d.raw.lock: The output file has the name of a bank's hidden working file (a lock, journal or "
         "kept copy); choose another name.\n"},
        {{"new", "noext", "a.wav"},
         1,
         "soundbank: noext: A bank's data file name must end in an extension such as .raw.\n"},
        {{"list", "locked.raw"},
         1,
         "soundbank: " + dir / ".locked.raw.lock" +
             ": The lock file of the bank locked.raw is a folder, which this "
             "program never makes; remove it, then try again.\n"},
        {{"add", "d.raw", "notes.txt"}, 1, "soundbank: notes.txt: Unsupported sound file: Format not recognised.\n"},
        {{"replace-all", "d.raw", "empty"},
         1,
         "soundbank: empty: Nothing to replace: no file is named \"Sound N.wav\" for a sample N of the bank.\n"},
        {{"list", "outdir"}, 1, "soundbank: outdir: is a folder, not a bank data file.\n"},
        // A sample the bank lacks is wrong usage, about the bank.
        {{"extract", "d.raw", "9", "x.wav"}, 2, "soundbank: d.raw: there is no sample 9: the bank has 4 samples.\n"},
        {{"insert", "d.raw", "6", "a.wav"},
         2,
         "soundbank: d.raw: there is no sample 6: the bank has 4 samples (5 appends).\n"},
        // A command line of the wrong form, with the pointer to help.
        {{"extract", "d.raw", "0", "x.wav"},
         2,
         "soundbank: N: must be a sample number counting from 1, not '0'.\n" + kHint},
        {{"frobnicate", "d.raw"}, 2, "soundbank: unknown command 'frobnicate'.\n" + kHint},
        {{"set", "d.raw", "1"}, 2, "soundbank: set needs a value to set: --rate, --loop-start or --loop-end.\n"},
    };
    const TBankSnapshot before = SnapshotBank(dir / "d.raw");
    TRunOptions options;
    options.WorkingDirectory = dir.Path();
    for (const TFailureCase& c : cases) {
        std::string line = "soundbank";
        for (const std::string& arg : c.Args)
            line += " " + arg;
        SCOPED_TRACE(line);
        if (!c.Stdout.empty() && !fs::exists(c.Stdout))
            continue;
        options.StdoutPath = c.Stdout;
        const TRunResult result = RunProcess(SOUNDBANK_EXECUTABLE, c.Args, options);
        EXPECT_EQ(result.ExitStatus, c.ExitStatus);
        EXPECT_EQ(result.Err, c.Err);
        EXPECT_EQ(SnapshotBank(dir / "d.raw"), before);
    }
    EXPECT_TRUE(fs::is_empty(dir / "outdir"));
    EXPECT_FALSE(fs::exists(dir / "x.wav"));
}
