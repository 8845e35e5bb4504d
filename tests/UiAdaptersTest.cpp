#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include "TestFiles.h"
#include "operations/OperationCancelled.h"
#include "operations/SoundOutputError.h"
#include "operations/WaveImageStream.h"
#include "ui/ApplicationTitle.h"
#include "ui/BackgroundSoundOutput.h"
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
    // Extract keeps its own.
    EXPECT_EQ(SaveWording().Title, "Extract sound ...");
    EXPECT_EQ(SaveWording().Filters, "Wave Sound (*.wav)");
    EXPECT_EQ(FolderTitleOf(TFolderQuestion::ExtractAllInto), "Extract all to folder");
    EXPECT_EQ(FolderTitleOf(TFolderQuestion::ReplaceFrom), "Replace from folder");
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

// Plays by waiting until released or stopped, noting where and when it ran.
class TSlowSound : public ISoundOutput {
public:
    std::function<void()> WhilePlaying;
    std::atomic<bool> Finished = false;
    std::atomic<bool> Stopped = false;
    Qt::HANDLE PlayedOn = nullptr;
    std::vector<uint8_t> Image;

    void Play(ISampleStream& sample, TPlaybackControl& control) override
    {
        PlayedOn = QThread::currentThreadId();
        Image.resize(static_cast<std::size_t>(sample.Size()));
        sample.Read(Image.data(), Image.size());
        if (WhilePlaying)
            WhilePlaying();
        control.ReportPlayed(sample.Size());
        Stopped = control.StopRequested();
        Finished = true;
    }
};

// A window with a stop button and another button, as the main window has.
struct TPlayerWindow {
    TPlayerWindow()
    {
        window.setFixedSize(200, 100);
        stop.setGeometry(10, 10, 80, 25);
        other.setGeometry(100, 10, 80, 25);
        QObject::connect(&other, &QPushButton::clicked, [this] { ++otherClicks; });
        window.show();
    }
    QWidget window;
    QPushButton stop{"&Play", &window};  // the Play button, which stops a sound
    QPushButton other{"Other", &window};
    int otherClicks = 0;
};

// Long enough for a keyboard-pressed button (animated for 100 ms) to fire.
constexpr int kAnimatedClickMs = 300;

TBytes ImageOf(const TBytes& audio)
{
    return CanonicalWav(audio, 8000);
}

}  // namespace

TEST(BackgroundSoundOutputTest, ReturnsWhenTheSoundHasFinishedAndKeepsEventsFlowingMeanwhile)
{
    TSlowSound slow;
    std::atomic<bool> timerFiredWhilePlaying = false;
    std::atomic<bool> release = false;
    QTimer::singleShot(10, [&] {
        timerFiredWhilePlaying = !slow.Finished;
        release = true;
    });
    slow.WhilePlaying = [&] {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };

    TPlayerWindow player;
    std::vector<std::pair<int64_t, int64_t>> moves;
    int ends = 0;
    TBackgroundSoundOutput background(slow, player.window, player.stop,
                                      {[&](int64_t played, int64_t size, int32_t rate) {
                                           moves.emplace_back(played, size);
                                           EXPECT_EQ(rate, 8000);
                                       },
                                       [&] { ++ends; }});
    const TBytes image = ImageOf({1, 2, 3, 4});
    TWaveImageStream stream(image);
    TPlaybackControl control;
    background.Play(stream, control);

    EXPECT_TRUE(slow.Finished);
    EXPECT_FALSE(slow.Stopped);
    EXPECT_TRUE(timerFiredWhilePlaying);
    EXPECT_NE(slow.PlayedOn, QThread::currentThreadId());
    EXPECT_EQ(slow.Image, (std::vector<uint8_t>{1, 2, 3, 4}));
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.front(), std::make_pair(int64_t{0}, int64_t{4}));
    EXPECT_EQ(ends, 1);
}

TEST(BackgroundSoundOutputTest, EscTheStopButtonItsKeysCtrlQAndClosingTheWindowStopTheSound)
{
    const struct {
        const char* What;
        std::function<void(TPlayerWindow&)> Gesture;
        bool Closes;
    } cases[] = {
        {"Esc", [](TPlayerWindow& p) { QTest::keyClick(&p.other, Qt::Key_Escape); }, false},
        {"a click on the stop button", [](TPlayerWindow& p) { QTest::mouseClick(&p.stop, Qt::LeftButton); }, false},
        {"Alt+P, the stop button's access key", [](TPlayerWindow& p) {
             QTest::keyClick(&p.other, Qt::Key_P, Qt::AltModifier);
         }, false},
        {"Space on the stop button",
         [](TPlayerWindow& p) {
             p.stop.setFocus();
             QTest::keyClick(&p.stop, Qt::Key_Space);
         },
         false},
        {"closing the window", [](TPlayerWindow& p) { p.window.close(); }, true},
        {"Ctrl+Q", [](TPlayerWindow& p) { QTest::keyClick(&p.other, Qt::Key_Q, Qt::ControlModifier); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TPlayerWindow player;
        int stopClicks = 0;
        QObject::connect(&player.stop, &QPushButton::clicked, [&] { ++stopClicks; });
        TSlowSound slow;
        TPlaybackControl control;
        const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        slow.WhilePlaying = [&] {
            while (!control.StopRequested() && std::chrono::steady_clock::now() < giveUpAt)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        QTimer::singleShot(50, [&] { c.Gesture(player); });
        TBackgroundSoundOutput background(slow, player.window, player.stop);
        const TBytes image = ImageOf({1, 2});
        TWaveImageStream stream(image);
        background.Play(stream, control);
        QTest::qWait(kAnimatedClickMs);  // a held key press of the button would fire by now

        EXPECT_TRUE(slow.Stopped);
        EXPECT_EQ(stopClicks, 0);  // the stopping click does not reach the button
        EXPECT_EQ(player.window.isVisible(), !c.Closes);
    }
}

TEST(BackgroundSoundOutputTest, OtherInputWaitsUntilTheSoundHasEnded)
{
    TPlayerWindow player;
    TSlowSound slow;
    int clicksWhilePlaying = -1;
    std::atomic<bool> release = false;
    QTimer::singleShot(20, [&] {
        QTest::mouseClick(&player.other, Qt::LeftButton);
        QTest::keyClick(&player.other, Qt::Key_Space);
        QTimer::singleShot(50, [&] {
            clicksWhilePlaying = player.otherClicks;
            release = true;
        });
    });
    slow.WhilePlaying = [&] {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    TBackgroundSoundOutput background(slow, player.window, player.stop);
    const TBytes image = ImageOf({1, 2});
    TWaveImageStream stream(image);
    TPlaybackControl control;
    background.Play(stream, control);
    EXPECT_EQ(player.otherClicks, 0);
    QTest::qWait(100);

    EXPECT_FALSE(slow.Stopped);
    EXPECT_EQ(clicksWhilePlaying, 0);
    EXPECT_EQ(player.otherClicks, 2);  // the click, then the space bar, afterwards
}

TEST(BackgroundSoundOutputTest, AFailureOfTheOutputReachesTheCallerOnItsOwnThread)
{
    class TNoServer : public ISoundOutput {
    public:
        void Play(ISampleStream&, TPlaybackControl&) override { throw TSoundOutputError("Connection refused"); }
    } noServer;
    TPlayerWindow player;
    TBackgroundSoundOutput background(noServer, player.window, player.stop);
    const TBytes image = ImageOf({1, 2});
    TWaveImageStream stream(image);
    TPlaybackControl control;
    try {
        background.Play(stream, control);
        ADD_FAILURE() << "no failure";
    } catch (const TSoundOutputError& error) {
        EXPECT_STREQ(error.what(), "No sound output: Connection refused");
    }
}

TEST(ColumnWidths, AddedWidthGoesInEqualSharesToTheColumnsWhoseHeadersDoNotShowWhole)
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
        {1000, {100, 90, 110, 80}},  // every header whole, the rest left free
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColumnWidths(designed, wanted, c.Added), c.Widths) << "added " << c.Added;
}
