#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <QThread>
#include <QTimer>

#include "ApplicationTitle.h"
#include "BackgroundSoundOutput.h"
#include "QtFileDialogs.h"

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

TEST(QtNameFiltersTest, TurnsDescriptionPatternPairsIntoQtFilters)
{
    const struct {
        const char* Filter;
        const char* Qt;
    } cases[] = {
        {"*.raw|*.raw", "*.raw (*.raw)"},
        {"Wave Sound|*.wav", "Wave Sound (*.wav)"},
        {"Sounds|*.wav;*.raw|All|*", "Sounds (*.wav *.raw);;All (*)"},
        {kWavFilter, "*.wav (*.wav);;Sound files (*.wav *.flac *.ogg *.oga *.opus *.mp3 *.aif *.aiff *.aifc *.caf "
                     "*.w64 *.rf64 *.au *.snd)"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QtNameFilters(c.Filter), QString::fromUtf8(c.Qt)) << c.Filter;
}

namespace {

// Plays by waiting until released, noting where and when it ran.
class TSlowSound : public ISoundOutput {
public:
    std::function<void()> WhilePlaying;
    std::atomic<bool> Finished = false;
    Qt::HANDLE PlayedOn = nullptr;
    std::vector<uint8_t> Image;

    void PlayWaveImage(const std::vector<uint8_t>& image) noexcept override
    {
        PlayedOn = QThread::currentThreadId();
        Image = image;
        if (WhilePlaying)
            WhilePlaying();
        Finished = true;
    }
};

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

    TBackgroundSoundOutput background(slow);
    background.PlayWaveImage({1, 2, 3});

    EXPECT_TRUE(slow.Finished);
    EXPECT_TRUE(timerFiredWhilePlaying);
    EXPECT_NE(slow.PlayedOn, QThread::currentThreadId());
    EXPECT_EQ(slow.Image, (std::vector<uint8_t>{1, 2, 3}));
}
