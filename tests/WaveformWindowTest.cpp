// The sound panel in the real window: shown only when the window is taller
// than its default, a waveform measured in the background for the selected
// sample, its facts line, the playhead while a sound plays.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "EventuallyTrue.h"
#include "FakePorts.h"
#include "TestFiles.h"
#include "bank/BankFiles.h"
#include "bank/BankPath.h"
#include "bank/WaveHeader.h"
#include "transactions/BankLock.h"
#include "ui/ErrorBox.h"
#include "ui/SoundPanel.h"
#include "ui/WaveformView.h"
#include "ui/derizadidi.h"

namespace {

class TNoErrors : public IErrorBox {
public:
    void ShowError(const QString&, const QString& text, const QString&) override { Shown << text; }
    QStringList Shown;
};

std::vector<int16_t> Ramp(int count, int from, int step)
{
    std::vector<int16_t> frames;
    for (int k = 0; k < count; ++k)
        frames.push_back(static_cast<int16_t>(from + k * step));
    return frames;
}

class WaveformWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
        // Sample 1: a quiet ramp; sample 2: a ramp driven into full scale; sample 3: nothing.
        std::vector<int16_t> loud = Ramp(4000, -32768, 16);
        loud.insert(loud.end(), 2000, 32767);
        Bank = Dir / "bank.raw";
        WriteBank(Bank, {Pcm16(Ramp(3000, -1500, 1)), Pcm16(loud), {}}, 8000);
    }

    void Enlarge(QSize size = {900, 620})
    {
        Form.resize(size);
        QApplication::processEvents();
    }

    void Load()
    {
        Dialogs.Answers.push_back(Bank);
        QTest::mouseClick(Form.LoadButton, Qt::LeftButton);
    }

    void SelectRow(int row)
    {
        const QRect cell = Form.SampleList->visualRect(Form.SampleList->model()->index(row, 1));
        QTest::mouseClick(Form.SampleList->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }

    TSoundPanel* Panel() const { return Form.findChild<TSoundPanel*>(); }
    TWaveformView* View() const { return Form.findChild<TWaveformView*>(); }
    QString FactsText() const { return Panel()->Facts()->text(); }

    // Pixels of the view's own painting in this colour.
    int PixelsOf(const QColor& colour) const
    {
        const QImage image = View()->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y) == colour ? 1 : 0;
        return count;
    }

    TTempDir Dir;
    std::string Bank;
    TScriptedDialogs Dialogs;
    TCapturingSound Sound;
    TNoErrors Errors;
    TMainForm Form{Dialogs, Sound, Errors};
};

TEST_F(WaveformWindowTest, AtTheDefaultSizeTheWindowIsAsDesignedAndNothingIsMeasured)
{
    Load();
    SelectRow(1);
    QTest::qWait(50);
    EXPECT_EQ(Form.size(), QSize(447, 251));
    EXPECT_EQ(Form.SampleList->geometry(), QRect(8, 8, 433, 201));
    EXPECT_EQ(Form.NewButton->geometry(), QRect(8, 208, 75, 25));
    EXPECT_FALSE(Panel()->isVisible());
    EXPECT_FALSE(View()->HasPeaks());
    EXPECT_FALSE(View()->Measuring());
}

TEST_F(WaveformWindowTest, AnEnlargedWindowShowsTheSelectedSamplesPeaksAndFacts)
{
    Enlarge();
    ASSERT_TRUE(Panel()->isVisible());
    // The panel stands between the list and the buttons, the width of the list.
    EXPECT_EQ(Panel()->x(), Form.SampleList->x());
    EXPECT_EQ(Panel()->width(), Form.SampleList->width());
    EXPECT_GT(Panel()->y(), Form.SampleList->geometry().bottom());
    EXPECT_LT(Panel()->geometry().bottom(), Form.NewButton->y());
    EXPECT_EQ(FactsText(), "No bank loaded");
    EXPECT_EQ(View()->Note(), "Select a sample to see its waveform");

    Load();
    SelectRow(1);
    ASSERT_EVENTUALLY(View()->HasPeaks(), 10000);
    EXPECT_TRUE(Errors.Shown.isEmpty());
    const std::vector<TPeak> columns = View()->Peaks()->Columns(3);
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0], (TPeak{-32768, -32768 + 1999 * 16}));
    EXPECT_TRUE(columns[0].Clipped());  // -32768
    EXPECT_FALSE(columns[1].Clipped());
    EXPECT_TRUE(columns[2].Clipped());
    EXPECT_EQ(FactsText(),
              QString::fromStdString(Bank) +
                  QStringLiteral(" \u2014 3 samples, 1.12 s \u00b7 Sound 2.wav: 0.75 s, 8000 Hz, at byte 6000"));
    // A note (a reload, a folder written) stands at the end of the line for a while.
    emit Form.StatusNote(QStringLiteral("Loaded again"));
    EXPECT_TRUE(FactsText().endsWith(QStringLiteral("at byte 6000 \u00b7 Loaded again"))) << FactsText().toStdString();
    // The clipped columns are drawn red.
    EXPECT_GT(PixelsOf(QColor(214, 32, 32)), 0);
    EXPECT_GT(PixelsOf(QColor(38, 98, 168)), 0);

    // Back to another sample and to this one: the second time it comes from the cache.
    SelectRow(0);
    ASSERT_EVENTUALLY(View()->HasPeaks() && View()->Peaks()->FrameCount() == 3000, 10000);
    EXPECT_EQ(PixelsOf(QColor(214, 32, 32)), 0);
    SelectRow(1);
    EXPECT_TRUE(View()->HasPeaks());
    EXPECT_EQ(View()->Peaks()->FrameCount(), 6000);

    // An empty sample says so.
    SelectRow(2);
    ASSERT_EVENTUALLY(View()->HasPeaks(), 10000);
    EXPECT_EQ(View()->Note(), "Sound 3.wav holds no audio");

    // Back at the default size the window is as designed again.
    Form.resize(447, 251);
    QApplication::processEvents();
    EXPECT_FALSE(Panel()->isVisible());
    EXPECT_EQ(Form.SampleList->geometry(), QRect(8, 8, 433, 201));
    EXPECT_EQ(Form.ReplaceButton->geometry(), QRect(368, 208, 75, 25));
    EXPECT_EQ(Form.AutoPlayBox->geometry(), QRect(344, 232, 97, 17));
}

// Zoomed in to about two frames per pixel, a sine draws as one unbroken trace.
TEST_F(WaveformWindowTest, AZoomedInSoundIsOneTraceWithoutGapsBetweenColumns)
{
    Enlarge();
    std::vector<int16_t> sine;
    for (int k = 0; k < 1600; ++k)
        sine.push_back(static_cast<int16_t>(std::lround(20000 * std::sin(k * 2 * 3.14159265 / 50))));
    WriteBank(Bank, {Pcm16(sine)}, 8000);
    Load();
    SelectRow(0);
    ASSERT_EVENTUALLY(View()->HasPeaks(), 10000);
    ASSERT_GE(View()->Peaks()->FrameCount(), View()->width());  // at least one frame per pixel

    // The rows of the trace in each pixel column.
    const QImage image = View()->grab().toImage();
    const QColor wave(38, 98, 168);
    std::vector<std::pair<int, int>> spans;  // per column with any: topmost and lowest row
    for (int x = 0; x < image.width(); ++x) {
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) == wave) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        if (top >= 0)
            spans.emplace_back(top, bottom);
    }
    ASSERT_GT(spans.size(), 100u);
    int gaps = 0;
    for (std::size_t k = 1; k < spans.size(); ++k)  // neighbours touch or overlap
        gaps += spans[k].first > spans[k - 1].second + 1 || spans[k].second + 1 < spans[k - 1].first ? 1 : 0;
    EXPECT_EQ(gaps, 0);
}

TEST_F(WaveformWindowTest, TheWindowNeverWaitsForASampleBeingMeasured)
{
    Enlarge();
    Load();
    std::optional<TBankLock> changing(std::in_place, TBankFiles::Of(Bank), TLockMode::Exclusive);
    const auto start = std::chrono::steady_clock::now();
    SelectRow(1);
    // A window that waited for the lock held here would have waited until the wait ran out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, LongestLockWait());
    QTest::qWait(200);
    EXPECT_TRUE(View()->Measuring());
    EXPECT_EQ(View()->Note(), "Measuring Sound 2.wav: 0%");
    // The facts need no file.
    EXPECT_TRUE(FactsText().endsWith(QStringLiteral("Sound 2.wav: 0.75 s, 8000 Hz, at byte 6000")));

    changing.reset();
    ASSERT_EVENTUALLY(View()->HasPeaks(), 10000);
    EXPECT_EQ(View()->Note(), "");
}

TEST_F(WaveformWindowTest, ReplacedAudioIsMeasuredAgainAndAddedRowsCountInTheFacts)
{
    Enlarge();
    Load();
    SelectRow(0);
    ASSERT_EVENTUALLY(View()->HasPeaks(), 10000);

    // Same length, same rate: only the audio tells the old sample from the new.
    WriteBytes(Dir / "flat.wav", CanonicalWav(Pcm16(std::vector<int16_t>(3000, 5)), 8000));
    Dialogs.Answers.push_back(Dir / "flat.wav");
    QTest::mouseClick(Form.ReplaceButton, Qt::LeftButton);
    ASSERT_TRUE(Errors.Shown.isEmpty()) << Errors.Shown.join('\n').toStdString();
    ASSERT_EVENTUALLY(View()->HasPeaks() && View()->Peaks()->Columns(1)[0] == (TPeak{5, 5}), 10000);

    Dialogs.Answers.push_back(Dir / "flat.wav");
    QTest::mouseClick(Form.AddButton, Qt::LeftButton);
    ASSERT_EVENTUALLY(FactsText().contains(QStringLiteral("4 samples")), 10000);
}

TEST_F(WaveformWindowTest, APlayheadFollowsTheSoundWhileItPlays)
{
    Enlarge();
    Load();
    SelectRow(1);
    ASSERT_EVENTUALLY(View()->HasPeaks(), 10000);
    const QColor playhead(232, 118, 0);
    EXPECT_EQ(PixelsOf(playhead), 0);

    std::optional<int64_t> seen;
    int playheadPixels = 0;
    Sound.WhilePlaying = [&](TPlaybackControl& control) {
        control.ReportPlayed(6000);
        const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!control.StopRequested() && std::chrono::steady_clock::now() < giveUpAt)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    QTest::mouseClick(Form.PlayButton, Qt::LeftButton);  // returns while the sound plays
    // The window learns what was played on its next look at the sound.
    static_cast<void>(QTest::qWaitFor([&] { return View()->PlayedBytes() == 6000; }, 10000));
    seen = View()->PlayedBytes();
    playheadPixels = PixelsOf(playhead);
    QTest::mouseClick(Form.PlayButton, Qt::LeftButton);

    EXPECT_EQ(seen, 6000);
    EXPECT_GT(playheadPixels, 0);
    EXPECT_EQ(View()->PlayedBytes(), std::nullopt);
    EXPECT_EQ(PixelsOf(playhead), 0);
}

// A click on the waveform plays the sample from there; while it plays, a click moves the sound, and the
// playhead goes with it.
TEST_F(WaveformWindowTest, AClickOnTheWaveformPlaysFromThereAndMovesTheSoundPlaying)
{
    Enlarge();
    Load();
    SelectRow(0);  // 3000 frames
    ASSERT_EVENTUALLY(View()->HasPeaks(), 10000);
    const TBytes audio = Pcm16(Ramp(3000, -1500, 1));
    Sound.WhilePlaying = [](TPlaybackControl& control) {
        control.ReportPlayed(0);
        const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!control.StopRequested() && std::chrono::steady_clock::now() < giveUpAt)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    const double across[] = {0.5, 0.25};  // of the waveform's width: the second while the first plays
    for (std::size_t k = 0; k < std::size(across); ++k) {
        SCOPED_TRACE(across[k]);
        const QPoint at(static_cast<int>(View()->width() * across[k]), View()->height() / 3);
        QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_EQ(Sound.Played.size(), k + 1);
        // What was played is the sample from about that point on, from a whole frame.
        const std::size_t played = Sound.Played[k].size() - kWaveHeaderSize;
        const std::size_t from = audio.size() - played;
        EXPECT_EQ(from % 2, 0u);
        const double size = static_cast<double>(audio.size());
        EXPECT_NEAR(static_cast<double>(from), across[k] * size, 0.02 * size);
        EXPECT_TRUE(std::equal(audio.begin() + static_cast<std::ptrdiff_t>(from), audio.end(),
                               Sound.Played[k].begin() + kWaveHeaderSize));
        // The playhead stands there, the sound reported at its own start.
        ASSERT_EVENTUALLY_EQ(View()->PlayedBytes(), std::optional<int64_t>(static_cast<int64_t>(from)), 10000);
        EXPECT_NE(Form.PlayButton->text(), "&Play");
    }
    QTest::mouseClick(Form.PlayButton, Qt::LeftButton);
    EXPECT_EQ(View()->PlayedBytes(), std::nullopt);
    EXPECT_TRUE(Errors.Shown.isEmpty());
}

TEST_F(WaveformWindowTest, ASampleThatCannotBeReadSaysWhy)
{
    Enlarge();
    Load();
    // Another program rewrote the index after the bank was loaded.
    const TBytes index = ReadBytes(IndexPathOf(Bank));
    WriteBytes(IndexPathOf(Bank), EncodeRecords({{0, 6000, 8000, 0, 1}, {6000, 400, 8000, 0, 1}}));
    SelectRow(1);
    ASSERT_EVENTUALLY(!View()->Measuring(), 10000);
    EXPECT_FALSE(View()->HasPeaks());
    EXPECT_EQ(View()->Note(),
              "Sound 2.wav cannot be shown: the bank was changed by another program since it was loaded.");

    // The data file was cut short.
    WriteBytes(IndexPathOf(Bank), index);
    std::filesystem::resize_file(Bank, 100);
    SelectRow(0);
    ASSERT_EVENTUALLY(!View()->Measuring(), 10000);
    EXPECT_FALSE(View()->HasPeaks());
    EXPECT_TRUE(View()->Note().startsWith(QStringLiteral("Sound 1.wav cannot be shown: ")))
        << View()->Note().toStdString();
    EXPECT_TRUE(Errors.Shown.isEmpty());  // told in the panel, not in an error box
}

}  // namespace
