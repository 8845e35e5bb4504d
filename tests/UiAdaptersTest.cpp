#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <QApplication>
#include <QFileDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include "EventuallyTrue.h"
#include "TestFiles.h"
#include "operations/OperationCancelled.h"
#include "operations/SoundOutputError.h"
#include "support/WaveImageStream.h"
#include "ui/ApplicationTitle.h"
#include "ui/BackgroundSoundPlayer.h"
#include "ui/CommandProgress.h"
#include "ui/MainFormLayout.h"
#include "ui/QtFileDialogs.h"

TEST(ApplicationTitleTest, IsTheFileNameUpToItsFirstFullStopCapitalised)
{
    const struct {
        const char* FileName;
        const char* Title;
    } cases[] = {
        {"vevavodadudiva", "Vevavodadudiva"},
        {"vevavodadudiva.exe", "Vevavodadudiva"},
        {"VEVAVODADUDIVA.EXE", "Vevavodadudiva"},
        {"my.editor.bin", "My"},
        {"éditeur", "Éditeur"},
        {"x", "X"},
        {".hidden", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplicationTitleOf(QString::fromUtf8(c.FileName)), QString::fromUtf8(c.Title)) << c.FileName;
}

TEST(QtFileDialogsTest, EachQuestionHasItsTitleAndItsFiltersThenAllFiles)
{
    const QString sounds = QStringLiteral(
        "*.wav (*.wav);;Sound files (*.wav *.flac *.ogg *.oga *.opus *.mp3 *.aif *.aiff *.aifc *.caf *.w64 *.rf64 "
        "*.au *.snd);;All files (*)");
    const QString banks = QStringLiteral("*.raw (*.raw);;All files (*)");
    const struct {
        TFileQuestion Question;
        int SampleNumber;
        const char* Title;
        QString Filters;
    } cases[] = {
        {TFileQuestion::BankToLoad, 0, "Load bank", banks},
        {TFileQuestion::SoundToAdd, 0, "Add sound", sounds},
        {TFileQuestion::SoundToReplace, 3, "Replace sound 3", sounds},
        {TFileQuestion::NewBankDataFile, 0, "New bank: data file", banks},
        {TFileQuestion::NewBankFirstSound, 0, "New bank: first sound", sounds},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Title);
        const TDialogWording wording = WordingOf(c.Question, c.SampleNumber);
        EXPECT_EQ(wording.Title, QString::fromUtf8(c.Title));
        EXPECT_EQ(wording.Filters, c.Filters);
    }
    // Extract keeps its title and offers every kind of file it writes, WAV first.
    EXPECT_EQ(SaveWording().Title, "Extract sound ...");
    EXPECT_TRUE(SaveWording().Filters.startsWith("Wave Sound (*.wav);;FLAC (*.flac);;")) << SaveWording().Filters.toStdString();
    for (const char* kind : {"*.ogg", "*.opus", "*.mp3", "*.aiff", "*.caf", "*.w64", "*.rf64", "*.au"})
        EXPECT_TRUE(SaveWording().Filters.contains(QString::fromLatin1(kind))) << kind;
    EXPECT_EQ(FolderTitleOf(TFolderQuestion::ExtractAllInto), "Extract all to folder");
    EXPECT_EQ(FolderTitleOf(TFolderQuestion::ReplaceFrom), "Replace from folder");
}

TEST(QtFileDialogsTest, ANameTypedWithoutExtensionGetsTheChosenKinds)
{
    const struct {
        const char* Path;
        const char* Filter;
        const char* Result;
    } cases[] = {
        {"/snd/kick", "FLAC (*.flac)", "/snd/kick.flac"},
        {"/snd/kick", "Wave Sound (*.wav)", "/snd/kick.wav"},
        {"/snd/kick", "AIFF (*.aif *.aiff *.aifc)", "/snd/kick.aif"},
        {"/snd/kick.ogg", "FLAC (*.flac)", "/snd/kick.ogg"},  // typed: kept as typed
        {"/snd/v1.2/kick", "Opus (*.opus)", "/snd/v1.2/kick.opus"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithFilterExtension(QString::fromLatin1(c.Path), QString::fromLatin1(c.Filter)),
                  QString::fromLatin1(c.Result))
            << c.Path << " " << c.Filter;
}

// The dialog a question opens, looked at and cancelled.
template <typename TLook> void CancelDialogOf(const std::function<void()>& ask, TLook look)
{
    QTimer poll;
    bool seen = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            poll.stop();
            seen = true;
            look(*dialog);
            dialog->reject();
        }
    });
    poll.start(20);
    ask();
    EXPECT_TRUE(seen);
}

TEST(QtFileDialogsTest, TheNewBanksDataFileIsMadeWithASaveDialogAndExtractOffersEveryKind)
{
    TQtFileDialogs dialogs;
    const struct {
        TFileQuestion Question;
        QFileDialog::AcceptMode Mode;
    } cases[] = {
        {TFileQuestion::NewBankDataFile, QFileDialog::AcceptSave},
        {TFileQuestion::BankToLoad, QFileDialog::AcceptOpen},
        {TFileQuestion::SoundToAdd, QFileDialog::AcceptOpen},
    };
    for (const auto& c : cases)
        CancelDialogOf([&] { EXPECT_EQ(dialogs.ChooseFile(c.Question, 0), std::nullopt); },
                       [&](QFileDialog& dialog) { EXPECT_EQ(dialog.acceptMode(), c.Mode); });
    CancelDialogOf([&] { EXPECT_EQ(dialogs.ChooseSaveFile(2, "Sound 2.wav"), std::nullopt); },
                   [](QFileDialog& dialog) {
                       EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
                       EXPECT_EQ(dialog.nameFilters().first(), "Wave Sound (*.wav)");
                       EXPECT_GE(dialog.nameFilters().size(), 10);
                   });
}

TEST(QtFileDialogsTest, DialogsStartInTheBanksFolderElseTheLastOneUsed)
{
    TTempDir dir;
    const QString folder = QString::fromStdString(dir.Path());
    EXPECT_EQ(StartFolder(folder + "/bank.raw", "/elsewhere"), folder);
    EXPECT_EQ(StartFolder({}, "/elsewhere"), "/elsewhere");
    EXPECT_EQ(StartFolder(folder + "/gone/bank.raw", "/elsewhere"), "/elsewhere");  // its folder was removed
    EXPECT_EQ(StartFolder({}, {}), "");
}

TEST(CommandProgressTest, ShowsAfterHalfASecondAndItsCancelStopsTheWork)
{
    QWidget window;
    window.show();
    TCommandProgress progress(window, QStringLiteral("Working..."));
    const TOperationProgress report = progress.Callback();
    EXPECT_EQ(window.findChild<QProgressDialog*>(), nullptr);  // nothing until the work starts

    report(0, 100);
    auto* dialog = window.findChild<QProgressDialog*>(QStringLiteral("CommandProgress"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isVisible());  // a short command shows none
    QThread::msleep(550);
    report(50, 100);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->value(), dialog->maximum() / 2);
    EXPECT_EQ(dialog->labelText(), "Working...");

    dialog->cancel();
    EXPECT_THROW(report(60, 100), TOperationCancelled);
}

TEST(QtFileDialogsTest, QuestionsNameWhatTheyReplace)
{
    EXPECT_EQ(ReplaceBankQuestion("sfx.raw", 12),
              "Replace the bank sfx.raw (12 samples) with a new bank holding one sound?");
    EXPECT_EQ(ReplaceBankQuestion("one.raw", 1),
              "Replace the bank one.raw (1 sample) with a new bank holding one sound?");
    EXPECT_EQ(ReplaceSampleQuestion(2, "/snd/take 3.flac"), "Replace Sound 2.wav with take 3.flac?");
}

namespace {

// Begins at once (it reports the start), then waits until released or
// stopped, noting where it ran and how it ended.
class TSlowSound : public ISoundOutput {
public:
    std::atomic<bool> Release = false;
    std::atomic<bool> Finished = false;
    std::atomic<bool> Stopped = false;
    // Thrown part-way, once released, when set.
    std::optional<std::string> LateFailure;
    std::atomic<Qt::HANDLE> PlayedOn = nullptr;
    std::atomic<int> Plays = 0;

    void Play(ISampleStream& sample, TPlaybackControl& control) override
    {
        PlayedOn = QThread::currentThreadId();
        ++Plays;
        control.ReportPlayed(0);
        const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!Release && !control.StopRequested() && std::chrono::steady_clock::now() < giveUpAt)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Stopped = control.StopRequested();
        Finished = true;
        if (LateFailure && !Stopped)
            throw TSoundOutputError(*LateFailure);
        control.ReportPlayed(sample.Size());
    }
};

std::unique_ptr<ISampleStream> TwoFrames()
{
    static const TBytes image = CanonicalWav({1, 2, 3, 4}, 8000);
    return std::make_unique<TWaveImageStream>(image);
}

struct TWatched {
    std::vector<std::pair<int64_t, int64_t>> Moves;
    int Ends = 0;
    std::vector<std::string> Failures;
    TBackgroundSoundPlayer::TWatcher Watcher()
    {
        return {[this](int64_t played, int64_t size, int32_t) { Moves.emplace_back(played, size); },
                [this] { ++Ends; },
                [this](const std::exception_ptr& failure) {
                    try {
                        std::rethrow_exception(failure);
                    } catch (const std::exception& e) {
                        Failures.emplace_back(e.what());
                    }
                }};
    }
};

}  // namespace

TEST(BackgroundSoundPlayerTest, StartReturnsWhileTheSoundPlaysOnAnotherThreadAndItsEndIsToldLater)
{
    TSlowSound slow;
    TWatched watched;
    TBackgroundSoundPlayer player(slow, watched.Watcher());
    player.Start(TwoFrames());

    EXPECT_TRUE(player.Playing());
    EXPECT_FALSE(slow.Finished);
    EXPECT_NE(slow.PlayedOn.load(), QThread::currentThreadId());
    ASSERT_FALSE(watched.Moves.empty());
    EXPECT_EQ(watched.Moves.front(), std::make_pair(int64_t{0}, int64_t{4}));
    EXPECT_EQ(watched.Ends, 0);

    slow.Release = true;
    ASSERT_EVENTUALLY(watched.Ends == 1, 10000);
    EXPECT_FALSE(player.Playing());
    EXPECT_FALSE(slow.Stopped);
    EXPECT_TRUE(watched.Failures.empty());
}

TEST(BackgroundSoundPlayerTest, StopAndAnotherStartSilenceTheSoundBeforeTheyReturn)
{
    TSlowSound slow;
    TWatched watched;
    TBackgroundSoundPlayer player(slow, watched.Watcher());
    player.Start(TwoFrames());
    player.Start(TwoFrames());  // the first is stopped and joined first
    EXPECT_EQ(slow.Plays, 2);
    EXPECT_EQ(watched.Ends, 1);
    player.Stop();
    EXPECT_TRUE(slow.Stopped);
    EXPECT_FALSE(player.Playing());
    EXPECT_EQ(watched.Ends, 2);
    QTest::qWait(50);  // the ends queued by the threads are not told twice
    EXPECT_EQ(watched.Ends, 2);
    EXPECT_TRUE(watched.Failures.empty());
}

TEST(BackgroundSoundPlayerTest, AFailureToBeginReachesTheCallerAndALaterOneIsToldAfterTheEnd)
{
    class TNoServer : public ISoundOutput {
    public:
        void Play(ISampleStream&, TPlaybackControl&) override { throw TSoundOutputError("Connection refused"); }
    } noServer;
    TWatched watched;
    {
        TBackgroundSoundPlayer player(noServer, watched.Watcher());
        try {
            player.Start(TwoFrames());
            ADD_FAILURE() << "no failure";
        } catch (const TSoundOutputError& error) {
            EXPECT_STREQ(error.what(), "No sound output: Connection refused");
        }
        EXPECT_FALSE(player.Playing());
        EXPECT_TRUE(watched.Moves.empty());
    }

    TSlowSound slow;
    slow.LateFailure = "Connection terminated";
    TBackgroundSoundPlayer player(slow, watched.Watcher());
    player.Start(TwoFrames());
    slow.Release = true;
    ASSERT_EVENTUALLY(!watched.Failures.empty(), 10000);
    EXPECT_EQ(watched.Failures, std::vector<std::string>{"No sound output: Connection terminated"});
    EXPECT_EQ(watched.Ends, 1);
}

TEST(ColumnWidths, AddedWidthFirstShowsEveryHeaderWholeThenIsSharedAsTheDesignedWidthsAre)
{
    const std::vector<int> designed = {100, 70, 70, 50};
    const std::vector<int> wanted = {60, 90, 110, 80};  // the first already shows whole
    const struct {
        int Added;
        std::vector<int> Widths;
    } cases[] = {
        {0, {100, 70, 70, 50}},
        {-20, {100, 70, 70, 50}},  // never narrower than designed
        {30, {100, 80, 80, 60}},
        {31, {100, 81, 80, 60}},  // what does not share evenly goes to the first in line
        {80, {100, 90, 100, 80}},  // the second's want met early, the rest is shared by the others
        {1000, {413, 310, 330, 237}},  // every header whole, the rest shared as the designed widths are
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColumnWidths(designed, wanted, c.Added), c.Widths) << "added " << c.Added;
}
