// The main window driven as a user would: clicks, keys and pointer moves, with
// scripted file dialogs, a captured error box and a capturing sound output.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QMouseEvent>
#include <QUrl>

#include "DemoBank.h"
#include "EventuallyTrue.h"
#include "FakePorts.h"
#include "TestFiles.h"
#include "bank/BankPath.h"
#include "bank/WaveHeader.h"
#include "operations/AppendWave.h"
#include "operations/ReplaceWave.h"
#include "ui/ApplicationTitle.h"
#include "ui/ErrorBox.h"
#include "ui/HelpDialog.h"
#include "ui/derizadidi.h"

namespace {

class TCapturedErrorBox : public IErrorBox {
public:
    struct Shown {
        QString Title;
        QString Text;
    };
    std::vector<Shown> Log;
    void ShowError(const QString& title, const QString& text, const QString& detail) override
    {
        Log.push_back({title, text});
        Details.push_back(detail);
    }
    std::vector<QString> Details;
};

// Long enough for a keyboard-pressed button (animated for 100 ms) to fire.
constexpr int kAnimatedClickMs = 300;

// A sound that has begun (`played` bytes heard) and goes on until it is
// stopped (or ten seconds pass); returns whether it was stopped.
bool PlayUntilStopped(TPlaybackControl& control, int64_t played = 0)
{
    control.ReportPlayed(played);
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!control.StopRequested() && std::chrono::steady_clock::now() < giveUpAt)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return control.StopRequested();
}

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form.show();
        Form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    }

    // Three samples back to back; the last one's loop end is -1.
    std::string WriteThreeSampleBank()
    {
        const std::string dataPath = Dir / "bank.raw";
        WriteBank(dataPath, {Pattern(10, 0), Pattern(20, 50), Pattern(6, 100)});
        WriteBytes(IndexPathOf(dataPath), EncodeRecords({{0, 10, 22050, 0, 1},
                                                         {10, 20, 44100, 2, 8},
                                                         {30, 6, 8000, 0, -1}}));
        return dataPath;
    }

    std::string WriteWave(const std::string& name, const TBytes& audio, int32_t rate = 11025)
    {
        WriteBytes(Dir / name, CanonicalWav(audio, rate));
        return Dir / name;
    }

    void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    void Load(const std::string& dataPath)
    {
        Dialogs.Answers.push_back(dataPath);
        Click(Form.LoadButton);
    }

    void ClickRow(int row)
    {
        const QRect cell = Form.SampleList->visualRect(Form.SampleList->model()->index(row, 1));
        QTest::mouseClick(Form.SampleList->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }

    QStringList RowTexts(int row) const
    {
        const QAbstractItemModel* model = Form.SampleList->model();
        QStringList texts;
        for (int column = 0; column < model->columnCount(); ++column)
            texts << model->index(row, column).data().toString();
        return texts;
    }

    int RowCount() const { return Form.SampleList->model()->rowCount(); }

    std::vector<bool> SampleCommandsEnabled() const
    {
        return {Form.PlayButton->isEnabled(), Form.ExtractButton->isEnabled(), Form.AddButton->isEnabled(),
                Form.ReplaceButton->isEnabled()};
    }

    TTempDir Dir;
    TScriptedDialogs Dialogs;
    TCapturingSound Sound;
    TCapturedErrorBox Errors;
    TMainForm Form{Dialogs, Sound, Errors};
};

const std::vector<bool> kAllEnabled{true, true, true, true};
const std::vector<bool> kAllDisabled{false, false, false, false};

TEST_F(MainFormTest, StartsWithAnEmptyListAndOnlyNewAndLoadEnabled)
{
    EXPECT_EQ(Form.windowTitle(), "Talvo Sound Editor");
    EXPECT_EQ(RowCount(), 0);
    EXPECT_TRUE(Form.NewButton->isEnabled());
    EXPECT_TRUE(Form.LoadButton->isEnabled());
    EXPECT_EQ(SampleCommandsEnabled(), kAllDisabled);
    EXPECT_FALSE(Form.AutoPlayBox->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), Form.SampleList);
    EXPECT_TRUE(Form.BankPath().empty());

    // A greyed-out button takes no click.
    WriteThreeSampleBank();
    Click(Form.PlayButton);
    Click(Form.AddButton);
    EXPECT_TRUE(Dialogs.Log.empty());
    EXPECT_TRUE(Sound.Played.empty());
}

TEST_F(MainFormTest, OpensAtItsDesignedSizeWhichIsAlsoItsSmallest)
{
    EXPECT_EQ(Form.size(), QSize(447, 251));
    EXPECT_EQ(Form.minimumSize(), QSize(447, 251));
    EXPECT_EQ(Form.pos(), QPoint(206, 225));
    const Qt::WindowFlags flags = Form.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(Form.palette().color(QPalette::Window), Form.palette().color(QPalette::Button));
    EXPECT_EQ(Form.font().pointSize(), 8);
    EXPECT_TRUE(Form.BelowListArea().isEmpty());

    Form.resize(300, 200);  // no smaller than designed
    EXPECT_EQ(Form.size(), QSize(447, 251));
}

TEST_F(MainFormTest, ControlsStandWhereTheyWereDesigned)
{
    const struct {
        const char* Name;
        QRect Geometry;
        const char* Caption;
    } controls[] = {
        {"ListView1", {8, 8, 433, 201}, ""},
        {"Button6", {8, 208, 75, 25}, "New"},
        {"Button1", {80, 208, 75, 25}, "&Load"},
        {"Button2", {152, 208, 75, 25}, "&Play"},
        {"Button4", {224, 208, 75, 25}, "&Add"},
        {"Button3", {296, 208, 75, 25}, "&Extract"},
        {"Button5", {368, 208, 75, 25}, "&Replace"},
        {"CheckBox1", {344, 232, 97, 17}, "&Auto play"},
    };
    for (const auto& control : controls) {
        SCOPED_TRACE(control.Name);
        const auto* widget = Form.findChild<QWidget*>(QString::fromLatin1(control.Name));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), control.Geometry);
        QString caption;
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            caption = button->text();
        else if (const auto* label = qobject_cast<const QLabel*>(widget))
            caption = label->text();
        EXPECT_EQ(caption, QString::fromLatin1(control.Caption));
    }
}

TEST_F(MainFormTest, CreditLineStandsWhereItWasDesignedAndShowsAllOfItsText)
{
    // The labels grow to the right when the font is wider than the designed
    // one, and the address moves along to keep its distance from the name.
    const struct {
        QLabel* Label;
        const char* Name;
        QRect Designed;
        const char* Caption;
    } labels[] = {
        {Form.MakerLabel, "Label2", {16, 232, 37, 13}, "Norbek -"},
        {Form.AddressLabel, "Label1", {64, 232, 106, 13}, "www.norbek.example"},
    };
    for (const auto& label : labels) {
        SCOPED_TRACE(label.Caption);
        EXPECT_EQ(label.Label->objectName(), label.Name);
        EXPECT_EQ(label.Label->text(), label.Caption);
        const QRect geometry = label.Label->geometry();
        EXPECT_EQ(geometry.top(), label.Designed.top());
        EXPECT_GE(geometry.left(), label.Designed.left());
        EXPECT_GE(geometry.width(), label.Designed.width());
        EXPECT_GE(geometry.width(), label.Label->fontMetrics().horizontalAdvance(label.Label->text()));
        EXPECT_GE(geometry.height(), label.Designed.height());
    }
    EXPECT_EQ(Form.MakerLabel->pos(), QPoint(16, 232));
    EXPECT_EQ(Form.AddressLabel->x() - (Form.MakerLabel->x() + Form.MakerLabel->width()), 64 - (16 + 37));
    EXPECT_LT(Form.AddressLabel->geometry().right(), Form.AutoPlayBox->geometry().left());
}

TEST_F(MainFormTest, ListShowsSixColumnsOfTheDesignedWidths)
{
    const struct {
        const char* Header;
        int Width;
    } columns[] = {
        {"Index", 100}, {"Size (byte)", 70}, {"Start Pos(Byte)", 70},
        {"Sample Rate(Hz)", 50}, {"Loop Start", 50}, {"Loop End", 50},
    };
    QTableView* list = Form.SampleList;
    ASSERT_EQ(list->model()->columnCount(), static_cast<int>(std::size(columns)));
    for (int k = 0; k < static_cast<int>(std::size(columns)); ++k) {
        EXPECT_EQ(list->model()->headerData(k, Qt::Horizontal).toString(), columns[k].Header);
        EXPECT_EQ(list->columnWidth(k), columns[k].Width) << columns[k].Header;
    }
    EXPECT_TRUE(list->showGrid());
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_FALSE(list->isSortingEnabled());
    EXPECT_FALSE(list->verticalHeader()->isVisible());
}

TEST_F(MainFormTest, LoadShowsOneRowPerRecordAndEnablesTheSampleCommands)
{
    const std::string dataPath = WriteThreeSampleBank();
    Load(dataPath);

    ASSERT_EQ(Dialogs.Log.size(), 1u);
    EXPECT_FALSE(Dialogs.Log[0].Save);
    EXPECT_EQ(Dialogs.Log[0].Question, TFileQuestion::BankToLoad);
    ASSERT_EQ(RowCount(), 3);
    EXPECT_EQ(RowTexts(0), QStringList({"Sound 1.wav", "10", "0", "22050", "0", "1"}));
    EXPECT_EQ(RowTexts(1), QStringList({"Sound 2.wav", "20", "10", "44100", "2", "8"}));
    EXPECT_EQ(RowTexts(2), QStringList({"Sound 3.wav", "6", "30", "8000", "0", "-1"}));
    EXPECT_EQ(SampleCommandsEnabled(), kAllEnabled);
    EXPECT_TRUE(Errors.Log.empty());
    EXPECT_EQ(Form.BankPath(), dataPath);
}

TEST_F(MainFormTest, LoadOfABankWithoutIndexShowsTheFailureAndStillEnablesTheCommands)
{
    Load(WriteThreeSampleBank());
    WriteBytes(Dir / "other.raw", Pattern(8, 0));
    Load(Dir / "other.raw");

    ASSERT_EQ(Errors.Log.size(), 1u);
    EXPECT_EQ(Errors.Log[0].Title, "Main_form_tests");
    EXPECT_EQ(Errors.Log[0].Text, "File not found.");
    // The line below the fixed text names the file, and the system's own reason.
    EXPECT_EQ(Errors.Details[0].toStdString(), Dir / "other.sdt" + ": No such file or directory");
    EXPECT_EQ(RowCount(), 0);
    EXPECT_EQ(SampleCommandsEnabled(), kAllEnabled);
    EXPECT_EQ(Form.BankPath(), Dir / "other.raw");

    // The enabled buttons say why they cannot act on a list without samples.
    Click(Form.AddButton);
    EXPECT_EQ(Form.Note()->text(),
              "The list shows no samples: Add sound... in the list's menu (Ctrl+Shift+A) adds one.");
    for (QPushButton* button : {Form.PlayButton, Form.ExtractButton, Form.ReplaceButton}) {
        Form.Note()->clear();
        Click(button);
        EXPECT_EQ(Form.Note()->text(), "The list shows no samples.");
    }
    EXPECT_EQ(Errors.Log.size(), 1u);

    // The window goes on: another Load works.
    Load(Dir / "bank.raw");
    EXPECT_EQ(RowCount(), 3);
}

TEST_F(MainFormTest, CancelledDialogsChangeNothing)
{
    Click(Form.LoadButton);  // Load, cancelled
    EXPECT_EQ(SampleCommandsEnabled(), kAllDisabled);

    Click(Form.NewButton);  // New, cancelled at the first question
    Dialogs.Answers = {Dir / "new.raw", std::nullopt};
    Click(Form.NewButton);  // New, cancelled at the second
    EXPECT_EQ(Dialogs.Log.size(), 4u);
    EXPECT_EQ(SampleCommandsEnabled(), kAllDisabled);
    EXPECT_FALSE(std::filesystem::exists(Dir / "new.raw"));
    EXPECT_EQ(RowCount(), 0);
    EXPECT_TRUE(Errors.Log.empty());
}

TEST_F(MainFormTest, NewMakesABankOfOneRowAndEnablesTheCommands)
{
    Load(WriteThreeSampleBank());
    Dialogs.Answers = {Dir / "new.raw", WriteWave("one.wav", Pattern(12, 7), 16000)};
    Click(Form.NewButton);

    ASSERT_EQ(Dialogs.Log.size(), 3u);
    EXPECT_EQ(Dialogs.Log[1].Question, TFileQuestion::NewBankDataFile);
    EXPECT_EQ(Dialogs.Log[2].Question, TFileQuestion::NewBankFirstSound);
    ASSERT_EQ(RowCount(), 1);
    EXPECT_EQ(RowTexts(0), QStringList({"Sound 1.wav", "12", "0", "16000", "0", "1"}));
    EXPECT_FALSE(Form.SampleList->selectionModel()->hasSelection());
    EXPECT_EQ(SampleCommandsEnabled(), kAllEnabled);
    EXPECT_EQ(ReadBytes(Dir / "new.raw"), Pattern(12, 7));
}

TEST_F(MainFormTest, PlayHandsTheSelectedSampleToTheSoundOutput)
{
    Load(WriteThreeSampleBank());
    ClickRow(1);
    Click(Form.PlayButton);

    ASSERT_EQ(Sound.Played.size(), 1u);
    const TBytes& image = Sound.Played[0];
    ASSERT_EQ(image.size(), kWaveHeaderSize + 20);
    const TWaveHeaderBytes header = EncodeWaveHeader(BuildWaveHeader(20, 44100));
    EXPECT_TRUE(std::equal(header.begin(), header.end(), image.begin()));
    EXPECT_EQ(TBytes(image.begin() + kWaveHeaderSize, image.end()), Pattern(20, 50));
}

// Each enabled button acts or says why it cannot: without a selected row, in the note over the list.
TEST_F(MainFormTest, SampleCommandsWithoutASelectedRowDoNothingAndSayWhy)
{
    Load(WriteThreeSampleBank());
    const struct {
        QPushButton* Button;
        const char* Said;
    } cases[] = {
        {Form.PlayButton, "Select the sample to play first."},
        {Form.ExtractButton, "Select the sample to extract first."},
        {Form.AddButton,
         "Select a sample first, or use Add sound... in the list's menu (Ctrl+Shift+A), which needs none."},
        {Form.ReplaceButton, "Select the sample to replace first."},
    };
    for (const auto& c : cases) {
        Form.Note()->clear();
        Click(c.Button);
        EXPECT_EQ(Form.Note()->text(), c.Said);
        EXPECT_TRUE(Form.Note()->isVisible()) << c.Said;
    }
    EXPECT_EQ(Dialogs.Log.size(), 1u);  // Load's own
    EXPECT_TRUE(Sound.Played.empty());
    EXPECT_TRUE(Errors.Log.empty());
}

TEST_F(MainFormTest, ExtractWritesTheSelectedSampleUnderTheChosenName)
{
    Load(WriteThreeSampleBank());
    ClickRow(2);
    Dialogs.Answers = {Dir / "out.wav"};
    Click(Form.ExtractButton);

    ASSERT_EQ(Dialogs.Log.size(), 2u);
    EXPECT_TRUE(Dialogs.Log[1].Save);
    EXPECT_EQ(Dialogs.Log[1].FileName, "Sound 3.wav");
    EXPECT_EQ(ReadBytes(Dir / "out.wav"), CanonicalWav(Pattern(6, 100), 8000));

    Click(Form.ExtractButton);  // cancelled
    EXPECT_EQ(Dialogs.Log.size(), 3u);
    EXPECT_TRUE(Errors.Log.empty());
}

TEST_F(MainFormTest, AddAppendsARowAndSelectsIt)
{
    Load(WriteThreeSampleBank());
    ClickRow(0);
    Dialogs.Answers = {WriteWave("add.wav", Pattern(4, 9))};
    Click(Form.AddButton);

    EXPECT_EQ(Dialogs.Log.back().Question, TFileQuestion::SoundToAdd);
    ASSERT_EQ(RowCount(), 4);
    EXPECT_EQ(RowTexts(3), QStringList({"Sound 4.wav", "4", "36", "11025", "0", "1"}));
    // The row it made is the one highlighted and acted on.
    const QModelIndexList selected = Form.SampleList->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0].row(), 3);
    EXPECT_EQ(Form.SampleTable().SelectedRow(), 3);
}

TEST_F(MainFormTest, AFailureTheSystemGaveShowsItsOwnReasonBelowTheFixedText)
{
    Load(WriteThreeSampleBank());
    ClickRow(0);
    Dialogs.Answers = {std::string("/dev/full")};
    Click(Form.ExtractButton);
    ASSERT_EQ(Errors.Log.size(), 1u);
    EXPECT_EQ(Errors.Log[0].Text.toStdString(), "I/O error 112: the disk is full.");
    EXPECT_EQ(Errors.Details[0].toStdString(), "/dev/full: No space left on device");

    // A fault the program found itself has no system reason to add.
    Errors.Log.clear();
    Errors.Details.clear();
    WriteBytes(Dir / "notes.txt", TBytes(200, 'x'));
    Dialogs.Answers = {Dir / "notes.txt"};
    Click(Form.AddButton);
    ASSERT_EQ(Errors.Log.size(), 1u);
    EXPECT_EQ(Errors.Details[0].toStdString(), Dir / "notes.txt");
}

// The sound file is named on the box's second line, whatever kind of failure it was.
TEST_F(MainFormTest, ASoundFileThatCannotBeAddedOrReplacedWithIsNamedBelowTheReason)
{
    Load(WriteThreeSampleBank());
    ClickRow(0);
    TBytes cut = CanonicalWav(Pattern(40, 1), 8000);
    cut.resize(60);
    WriteBytes(Dir / "cut.wav", cut);
    WriteBytes(Dir / "notes.txt", TBytes(200, 'x'));
    TBytes float16 = CanonicalWav(Pattern(8, 0), 8000);
    float16[20] = 3;
    WriteBytes(Dir / "f16.wav", float16);
    const struct {
        const char* File;
        const char* Text;
    } cases[] = {
        {"cut.wav", "Read beyond end of file."},
        {"notes.txt", "Unsupported sound file: Format not recognised."},
        {"f16.wav", "Unsupported WAV format: 16-bit float."},
    };
    for (QPushButton* button : {Form.AddButton, Form.ReplaceButton})
        for (const auto& c : cases) {
            SCOPED_TRACE(button->text().toStdString() + " " + c.File);
            Errors.Log.clear();
            Errors.Details.clear();
            Dialogs.Answers = {Dir / c.File};
            Click(button);
            ASSERT_EQ(Errors.Log.size(), 1u);
            EXPECT_EQ(Errors.Log[0].Text.toStdString(), c.Text);
            EXPECT_EQ(Errors.Details[0].toStdString(), Dir / c.File);
            EXPECT_EQ(RowTexts(0), QStringList({"Sound 1.wav", "10", "0", "22050", "0", "1"}));
            EXPECT_EQ(RowCount(), 3);
        }
}

TEST_F(MainFormTest, ReplaceShowsTheRebuiltOffsets)
{
    Load(WriteThreeSampleBank());
    ClickRow(1);
    Dialogs.Answers = {WriteWave("longer.wav", Pattern(30, 3), 32000)};
    Click(Form.ReplaceButton);

    EXPECT_TRUE(Errors.Log.empty());
    EXPECT_EQ(RowTexts(0), QStringList({"Sound 1.wav", "10", "0", "22050", "0", "1"}));
    EXPECT_EQ(RowTexts(1), QStringList({"Sound 2.wav", "30", "10", "32000", "2", "8"}));
    EXPECT_EQ(RowTexts(2), QStringList({"Sound 3.wav", "6", "40", "8000", "0", "-1"}));
}

TEST_F(MainFormTest, AutoPlayPlaysEachNewlySelectedRowOnce)
{
    Load(WriteThreeSampleBank());
    QTest::mouseClick(Form.AutoPlayBox, Qt::LeftButton);
    ASSERT_TRUE(Form.AutoPlayBox->isChecked());

    ClickRow(0);
    ClickRow(0);  // the same row again: no change of selection
    ClickRow(2);
    ASSERT_EQ(Sound.Played.size(), 2u);
    EXPECT_EQ(Sound.Played[0].size(), kWaveHeaderSize + 10);
    EXPECT_EQ(Sound.Played[1].size(), kWaveHeaderSize + 6);

    Click(Form.PlayButton);  // the Play button still plays the same row
    EXPECT_EQ(Sound.Played.size(), 3u);
}

TEST_F(MainFormTest, WithoutAutoPlaySelectingPlaysNothing)
{
    Load(WriteThreeSampleBank());
    ClickRow(0);
    ClickRow(1);
    QTest::keyClick(Form.SampleList, Qt::Key_Down);
    EXPECT_TRUE(Sound.Played.empty());
    EXPECT_EQ(Form.SampleTable().SelectedRow(), 2);
}

TEST_F(MainFormTest, AFailingAutoPlayIsReportedAndTheWindowGoesOn)
{
    Load(WriteThreeSampleBank());
    std::filesystem::remove(Dir / "bank.raw");
    Form.AutoPlayBox->setChecked(true);
    ClickRow(1);

    ASSERT_EQ(Errors.Log.size(), 1u);
    EXPECT_EQ(Errors.Log[0].Text, "File not found.");
    EXPECT_TRUE(Sound.Played.empty());
    EXPECT_EQ(Form.SampleTable().SelectedRow(), 1);
}

TEST_F(MainFormTest, WithoutSoundOutputTheReasonIsShownOnceAndNotForEveryRow)
{
    Load(WriteThreeSampleBank());
    Sound.Failure = "Connection refused";
    Form.AutoPlayBox->setChecked(true);
    ClickRow(0);
    ClickRow(1);
    ClickRow(2);
    Click(Form.PlayButton);

    ASSERT_EQ(Errors.Log.size(), 1u);
    EXPECT_EQ(Errors.Log[0].Text, "No sound output: Connection refused.");
    EXPECT_EQ(Errors.Log[0].Title, ApplicationTitle());

    // Other failures are still shown every time.
    std::filesystem::remove(Dir / "bank.raw");
    Click(Form.PlayButton);
    Click(Form.PlayButton);
    EXPECT_EQ(Errors.Log.size(), 3u);
}

TEST_F(MainFormTest, SpaceEnterAndADoubleClickPlayTheRow)
{
    Load(WriteThreeSampleBank());
    Form.SampleList->setFocus();
    Form.SampleList->setCurrentIndex(Form.SampleList->model()->index(1, 0));
    QTest::keyClick(Form.SampleList, Qt::Key_Space);
    QTest::keyClick(Form.SampleList, Qt::Key_Down);
    QTest::keyClick(Form.SampleList, Qt::Key_Return);
    QTest::keyClick(Form.SampleList, Qt::Key_Enter, Qt::KeypadModifier);
    const QRect cell = Form.SampleList->visualRect(Form.SampleList->model()->index(0, 2));
    // A double click arrives as a click, then a second press that is the double click.
    QTest::mouseClick(Form.SampleList->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(Form.SampleList->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());

    ASSERT_EQ(Sound.Played.size(), 4u);
    EXPECT_EQ(Sound.Played[0].size(), kWaveHeaderSize + 20);
    EXPECT_EQ(Sound.Played[1].size(), kWaveHeaderSize + 6);
    EXPECT_EQ(Sound.Played[2].size(), kWaveHeaderSize + 6);
    EXPECT_EQ(Sound.Played[3].size(), kWaveHeaderSize + 10);
    EXPECT_EQ(Form.SampleTable().SelectedRow(), 0);

    // With auto play on, a key on a row not yet selected plays it once.
    Form.AutoPlayBox->setChecked(true);
    Form.SampleList->setCurrentIndex(Form.SampleList->model()->index(2, 0));
    Form.SampleList->selectionModel()->clearSelection();
    Sound.Played.clear();
    QTest::keyClick(Form.SampleList, Qt::Key_Space);
    EXPECT_EQ(Sound.Played.size(), 1u);

    // A double click on another row plays it once, by auto play; on the
    // selected row, by the double click.
    const QRect other = Form.SampleList->visualRect(Form.SampleList->model()->index(1, 2));
    for (int k = 0; k < 2; ++k) {
        QTest::mouseClick(Form.SampleList->viewport(), Qt::LeftButton, Qt::NoModifier, other.center());
        QTest::mouseDClick(Form.SampleList->viewport(), Qt::LeftButton, Qt::NoModifier, other.center());
    }
    ASSERT_EQ(Sound.Played.size(), 3u);
    EXPECT_EQ(Sound.Played[1].size(), kWaveHeaderSize + 20);
    EXPECT_EQ(Sound.Played[2].size(), kWaveHeaderSize + 20);
}

// One gesture, one action: a double click on a value that can be edited edits it, elsewhere it plays the row.
TEST_F(MainFormTest, ADoubleClickEditsARateOrLoopCellAndPlaysTheRowElsewhere)
{
    Load(WriteThreeSampleBank());
    ClickRow(1);
    const struct {
        int Column;
        bool Edits;
    } cases[] = {{0, false}, {1, false}, {2, false}, {3, true}, {4, true}, {5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Column);
        Sound.Played.clear();
        const QPoint at = Form.SampleList->visualRect(Form.SampleList->model()->index(1, c.Column)).center();
        QTest::mouseClick(Form.SampleList->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(Form.SampleList->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(Form.SampleList->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        EXPECT_EQ(editor != nullptr, c.Edits);
        EXPECT_EQ(Sound.Played.size(), c.Edits ? 0u : 1u);
        if (editor)
            QTest::keyClick(editor, Qt::Key_Escape);
    }
    EXPECT_EQ(RowTexts(1), QStringList({"Sound 2.wav", "20", "10", "44100", "2", "8"}));
    EXPECT_TRUE(Errors.Log.empty());
}

// A short sound's position moves in tenths of a second, against its length.
TEST_F(MainFormTest, WhilePlayingAShortSoundThePlayButtonShowsTenthsAgainstTheLength)
{
    const std::string bank = Dir / "short.raw";
    WriteBank(bank, {Pattern(38400, 0)}, 8000);  // 2.4 s
    Load(bank);
    ClickRow(0);
    std::atomic<bool> stopped = false;
    Sound.WhilePlaying = [&](TPlaybackControl& control) { stopped = PlayUntilStopped(control, 19200); };
    Click(Form.PlayButton);
    const QString caption = Form.PlayButton->text();
    EXPECT_TRUE(caption == "Stop 0:01.2 / 0:02.4" || caption == "Stop 1.2/2.4") << caption.toStdString();
    EXPECT_EQ(Form.PlayButton->toolTip(), "Stop 0:01.2 / 0:02.4");
    QTest::keyClick(Form.SampleList, Qt::Key_P, Qt::AltModifier);  // the access key stops it
    ASSERT_EVENTUALLY(stopped, 10000);
    EXPECT_EQ(Form.PlayButton->text(), "&Play");
    EXPECT_EQ(Form.PlayButton->toolTip(), "");
}

// A row pressed on keeps the highlight while the pointer starts to carry it off, though it crosses into the next row.
TEST_F(MainFormTest, ARowAboutToBeDraggedKeepsTheHighlight)
{
    Load(WriteThreeSampleBank());
    QWidget* viewport = Form.SampleList->viewport();
    const QRect first = Form.SampleList->visualRect(Form.SampleList->model()->index(0, 1));
    const QPoint pressed(first.center().x(), first.bottom() - 1);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, pressed);
    EXPECT_EQ(Form.SampleTable().SelectedRow(), 0);
    QMouseEvent move(QEvent::MouseMove, QPointF(pressed + QPoint(0, 4)),
                     viewport->mapToGlobal(QPointF(pressed + QPoint(0, 4))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    ASSERT_LT(4, QApplication::startDragDistance());  // not yet a drag
    ASSERT_EQ(Form.SampleList->rowAt(pressed.y() + 4), 1);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, pressed + QPoint(0, 4));
    const QModelIndexList shown = Form.SampleList->selectionModel()->selectedRows();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].row(), 0);
    EXPECT_EQ(Form.SampleTable().SelectedRow(), 0);
}

TEST_F(MainFormTest, WhilePlayingThePlayButtonShowsThePositionAndAClickOnItStops)
{
    Load(WriteThreeSampleBank());
    ClickRow(1);
    std::atomic<bool> stopped = false;
    Sound.WhilePlaying = [&](TPlaybackControl& control) { stopped = PlayUntilStopped(control, 20); };
    Click(Form.PlayButton);  // returns while the sound plays
    const QString caption = Form.PlayButton->text();
    // To the tenth of a second: both times where the font leaves room for them, fewer characters, the position alone.
    EXPECT_TRUE(caption == "Stop 0:00.0 / 0:00.1" || caption == "Stop 0.0/0.1" || caption == "Stop 0:00.0")
        << caption.toStdString();
    EXPECT_LE(Form.PlayButton->fontMetrics().horizontalAdvance(caption), Form.PlayButton->width());
    EXPECT_EQ(Form.PlayButton->toolTip(), "Stop 0:00.0 / 0:00.1");

    Click(Form.PlayButton);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(Form.PlayButton->text(), "&Play");
    QTest::qWait(50);
    EXPECT_EQ(Sound.Played.size(), 1u);  // the second click stopped, and played nothing more
}

TEST_F(MainFormTest, EscAltPAndClosingTheWindowStopASound)
{
    Load(WriteThreeSampleBank());
    ClickRow(0);
    const struct {
        const char* What;
        std::function<void(TMainForm&)> Gesture;
        bool Closes;
    } cases[] = {
        {"Esc", [](TMainForm& f) { QTest::keyClick(f.SampleList, Qt::Key_Escape); }, false},
        {"Alt+P", [](TMainForm& f) { QTest::keyClick(f.SampleList, Qt::Key_P, Qt::AltModifier); }, false},
        {"close", [](TMainForm& f) { f.close(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::atomic<bool> stopped = false;
        Sound.WhilePlaying = [&](TPlaybackControl& control) { stopped = PlayUntilStopped(control); };
        Click(Form.PlayButton);
        ASSERT_NE(Form.PlayButton->text(), "&Play");
        c.Gesture(Form);
        ASSERT_EVENTUALLY(stopped, 10000);
        QTest::qWait(kAnimatedClickMs);  // a key press of the button would fire by now
        EXPECT_EQ(Form.isVisible(), !c.Closes);
        EXPECT_EQ(Form.PlayButton->text(), "&Play");
    }
    EXPECT_EQ(Sound.Played.size(), 3u);  // each gesture stopped, none started another
}

TEST_F(MainFormTest, WhileASoundPlaysTheWindowTakesInputAndAnyCommandStopsTheSoundFirst)
{
    Load(WriteThreeSampleBank());
    ClickRow(0);
    std::vector<int64_t> stoppedSizes;  // the size of each sound, as it stopped
    Sound.WhilePlaying = [&](TPlaybackControl& control) {
        PlayUntilStopped(control);
        stoppedSizes.push_back(static_cast<int64_t>(Sound.Played.back().size() - kWaveHeaderSize));
    };

    // Auto play on: Down plays the next row at once, the sound before it stopped.
    Form.AutoPlayBox->setChecked(true);
    Form.SampleList->setFocus();
    Click(Form.PlayButton);
    QTest::keyClick(Form.SampleList, Qt::Key_Down);
    EXPECT_EQ(Form.SampleTable().SelectedRow(), 1);
    ASSERT_EQ(Sound.Played.size(), 2u);
    EXPECT_EQ(Sound.Played[1].size(), kWaveHeaderSize + 20);
    EXPECT_EQ(stoppedSizes, std::vector<int64_t>{10});

    // Auto play off: another row selected stops the sound and plays nothing.
    Form.AutoPlayBox->setChecked(false);
    ClickRow(2);
    EXPECT_EQ(stoppedSizes, (std::vector<int64_t>{10, 20}));
    EXPECT_EQ(Form.PlayButton->text(), "&Play");
    EXPECT_EQ(Sound.Played.size(), 2u);

    // A command runs at once, with the sound already stopped.
    Click(Form.PlayButton);
    Dialogs.Answers = {Dir / "out.wav"};
    Click(Form.ExtractButton);
    EXPECT_EQ(stoppedSizes, (std::vector<int64_t>{10, 20, 6}));
    EXPECT_EQ(ReadBytes(Dir / "out.wav"), CanonicalWav(Pattern(6, 100), 8000));
    EXPECT_TRUE(Errors.Log.empty());
}

TEST_F(MainFormTest, CtrlQClosesTheWindow)
{
    QTest::keyClick(Form.SampleList, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(Form.isVisible());
}

TEST_F(MainFormTest, FocusMovesInTheDesignedOrder)
{
    Load(WriteThreeSampleBank());  // every button enabled, so none is skipped
    Form.SampleList->setFocus();
    QStringList visited;
    for (int k = 0; k < 8; ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited, QStringList({"Button1", "Button2", "Button3", "CheckBox1", "Button4", "Button5", "Button6",
                                    "ListView1"}));
}

TEST_F(MainFormTest, AltAAlwaysTogglesAutoPlayAndNeverRunsAdd)
{
    Load(WriteThreeSampleBank());
    ClickRow(0);  // Add would now show its dialog
    Dialogs.Log.clear();

    QTest::keyClick(&Form, Qt::Key_A, Qt::AltModifier);
    QTest::qWait(kAnimatedClickMs);
    EXPECT_TRUE(Form.AutoPlayBox->isChecked());

    Form.AddButton->setFocus();
    QTest::keyClick(Form.AddButton, Qt::Key_A, Qt::AltModifier);
    QTest::qWait(kAnimatedClickMs);
    EXPECT_FALSE(Form.AutoPlayBox->isChecked());

    EXPECT_TRUE(Dialogs.Log.empty());
    EXPECT_EQ(RowCount(), 3);
}

TEST_F(MainFormTest, AccessLettersPressTheirButtons)
{
    // With Alt from anywhere; alone while a button or the check box has the focus.
    const struct {
        const char* Focus;
        Qt::KeyboardModifiers Modifiers;
    } ways[] = {{"ListView1", Qt::AltModifier}, {"Button6", Qt::NoModifier}, {"CheckBox1", Qt::NoModifier}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.Focus);
        Dialogs.Log.clear();
        auto* focus = Form.findChild<QWidget*>(QString::fromLatin1(way.Focus));
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_L, way.Modifiers);  // Load, cancelled
        QTest::qWait(kAnimatedClickMs);
        ASSERT_EQ(Dialogs.Log.size(), 1u);
        EXPECT_EQ(Dialogs.Log[0].Question, TFileQuestion::BankToLoad);
    }
}

TEST_F(MainFormTest, ADisabledButtonIgnoresItsAccessLetter)
{
    Load(WriteThreeSampleBank());
    Form.PlayButton->setEnabled(false);
    Form.SampleList->selectRow(0);

    QTest::keyClick(&Form, Qt::Key_P, Qt::AltModifier);
    Form.LoadButton->setFocus();
    QTest::keyClick(Form.LoadButton, Qt::Key_P);
    QTest::qWait(kAnimatedClickMs);
    EXPECT_TRUE(Sound.Played.empty());
}

// The caption is never edited: a double click there plays the row, and F2 edits the row's first value that
// can be edited, its rate, so that what is typed next goes into a cell.
TEST_F(MainFormTest, TheIndexCellIsNeverEditedAndF2ThereEditsTheRowsRate)
{
    Load(WriteThreeSampleBank());
    QTableView* list = Form.SampleList;
    const QModelIndex cell = list->model()->index(1, 0);
    EXPECT_FALSE(list->model()->flags(cell).testFlag(Qt::ItemIsEditable));
    const QPoint point = list->visualRect(cell).center();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, point);  // QTest leaves it held
    EXPECT_EQ(list->findChild<QLineEdit*>(), nullptr);  // no editor was opened
    EXPECT_EQ(RowTexts(1)[0], "Sound 2.wav");

    list->setFocus();
    list->setCurrentIndex(cell);
    const std::size_t played = Sound.Played.size();
    QTest::keyClick(list, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "44100");
    EXPECT_EQ(list->currentIndex(), list->model()->index(1, 3));
    editor->selectAll();
    QTest::keyClicks(editor, "22050");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the view takes the edited text on its next turn
    EXPECT_EQ(RowTexts(1)[3], "22050");
    EXPECT_EQ(RowTexts(1)[0], "Sound 2.wav");
    EXPECT_EQ(Sound.Played.size(), played);  // Enter went to the cell, and played nothing
}

TEST_F(MainFormTest, AddressTurnsRedUnderThePointerAndBlueWhenItLeaves)
{
    QLabel* address = Form.AddressLabel;
    const auto colour = [address] { return address->palette().color(QPalette::WindowText); };
    EXPECT_EQ(colour(), QColor(Qt::blue));
    EXPECT_FALSE(address->font().underline());

    QTest::mouseMove(&Form, address->geometry().center());
    EXPECT_EQ(colour(), QColor(Qt::red));
    QTest::mouseClick(address, Qt::LeftButton);  // clicking does nothing
    EXPECT_TRUE(Dialogs.Log.empty());
    QTest::mouseMove(&Form, QPoint(250, 240));
    EXPECT_EQ(colour(), QColor(Qt::blue));
}

TEST_F(MainFormTest, AMillionRowIndexShowsEveryRow)
{
    constexpr int kRows = 1'000'000;
    std::vector<TIndexRecord> records(kRows, TIndexRecord{0, 2, 22050, 0, 1});
    WriteBytes(Dir / "big.raw", {});
    WriteBytes(Dir / "big.sdt", EncodeRecords(records));
    Load(Dir / "big.raw");

    ASSERT_EQ(RowCount(), kRows);
    EXPECT_EQ(RowTexts(kRows - 1)[0], "Sound 1000000.wav");
    QTableView* list = Form.SampleList;
    list->scrollToBottom();
    QCoreApplication::processEvents();
    EXPECT_EQ(list->rowAt(list->viewport()->height() - 1), kRows - 1);
}

// The list reads its rows from the index a block at a time as they are shown:
// each row's cells are its own record's, across the ends of those blocks, in
// the middle and at the last row, which is on screen once scrolled to, and
// Play hands over the sample the last row shows.
TEST_F(MainFormTest, AMillionRowBankShowsEachRowsOwnRecordUpToItsLastRow)
{
    constexpr int kRows = 1'000'000;
    std::vector<TIndexRecord> records;
    records.reserve(kRows);
    for (int k = 0; k < kRows; ++k)
        records.push_back({2 * k, 2, 8000 + k % 7, k, -k});
    const TBytes audio = Pattern(2 * kRows, 3);
    WriteBytes(Dir / "big.raw", audio);
    WriteBytes(Dir / "big.sdt", EncodeRecords(records));
    Load(Dir / "big.raw");
    ASSERT_TRUE(Errors.Log.empty());
    ASSERT_EQ(RowCount(), kRows);

    const auto shownAs = [](int k) {
        return QStringList({QStringLiteral("Sound %1.wav").arg(k + 1), "2", QString::number(2 * k),
                            QString::number(8000 + k % 7), QString::number(k), QString::number(-k)});
    };
    for (const int row : {0, 1, 1023, 1024, 1025, 2047, 2048, 500'000, kRows - 1025, kRows - 2, kRows - 1})
        EXPECT_EQ(RowTexts(row), shownAs(row)) << "row " << row;

    QTableView* list = Form.SampleList;
    list->scrollToBottom();
    QCoreApplication::processEvents();
    const int lastShown = list->rowAt(list->viewport()->height() - 1);
    ASSERT_EQ(lastShown, kRows - 1);
    ClickRow(lastShown);
    EXPECT_EQ(Form.SampleTable().SelectedRow(), kRows - 1);
    Click(Form.PlayButton);
    ASSERT_EQ(Sound.Played.size(), 1u);
    EXPECT_EQ(TBytes(Sound.Played[0].begin() + kWaveHeaderSize, Sound.Played[0].end()),
              TBytes(audio.end() - 2, audio.end()));
    EXPECT_TRUE(Errors.Log.empty());
}

TEST_F(MainFormTest, ScreenshotWithTheDemoBank)
{
    const TDemoBank demo = MakeDemoBank(Dir.Path());
    Load(demo.DataPath);
    ClickRow(1);
    ASSERT_EQ(RowCount(), 4);

    std::filesystem::create_directories(SCREENSHOT_DIR);
    const QString path = QStringLiteral(SCREENSHOT_DIR "/main-window.png");
    EXPECT_TRUE(Form.grab().save(path)) << path.toStdString();
}


// The window to live in: its size, drops, the list's menu, the command line
// and the bank changing on disk.

QDropEvent DropOf(const std::vector<std::string>& files, QPoint at)
{
    auto* data = new QMimeData;  // owned by the test's drop, deleted with it below
    QList<QUrl> urls;
    for (const std::string& file : files)
        urls << QUrl::fromLocalFile(QString::fromStdString(file));
    data->setUrls(urls);
    return QDropEvent(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
}

class MainFormWindowTest : public MainFormTest {
protected:
    // Sends a drag of `files` over the list and drops it at `at`; whether the drag was accepted.
    bool Drop(const std::vector<std::string>& files, QPoint at)
    {
        QWidget* viewport = Form.SampleList->viewport();
        QDropEvent drop = DropOf(files, at);
        QDragEnterEvent enter(at, Qt::CopyAction, drop.mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        const bool accepted = enter.isAccepted();
        if (accepted)
            QApplication::sendEvent(viewport, &drop);
        delete drop.mimeData();
        return accepted;
    }

    QPoint RowPoint(int row) const
    {
        return Form.SampleList->visualRect(Form.SampleList->model()->index(row, 1)).center();
    }
    QPoint BelowTheRows() const { return {20, Form.SampleList->viewport()->height() - 5}; }

    QAction* MenuAction(const char* text) const
    {
        for (QAction* action : Form.ListMenu()->actions())
            if (action->text() == QLatin1String(text))
                return action;
        return nullptr;
    }
    // Opens the menu as a right click on the row does and chooses `text`.
    void Choose(int row, const char* text) { ChooseAt(RowPoint(row), text); }
    void OpenMenuAt(QPoint point)
    {
        QWidget* viewport = Form.SampleList->viewport();
        QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, point);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, point, viewport->mapToGlobal(point));
        QApplication::sendEvent(viewport, &menu);
    }
    void ChooseAt(QPoint point, const char* text)
    {
        OpenMenuAt(point);
        ASSERT_TRUE(Form.ListMenu()->isVisible());
        QAction* action = MenuAction(text);
        ASSERT_NE(action, nullptr) << text;
        ASSERT_TRUE(action->isEnabled()) << text;
        action->trigger();
        Form.ListMenu()->hide();
    }
};

TEST_F(MainFormWindowTest, ALargerWindowGrowsTheListAndKeepsTheControlsAgainstTheirEdges)
{
    auto* below = new QWidget;
    Form.SetBelowList(below);
    EXPECT_FALSE(below->isVisible());  // no room at the designed size

    Form.resize(447 + 200, 251 + 300);
    EXPECT_EQ(Form.SampleList->geometry().topLeft(), QPoint(8, 8));
    EXPECT_EQ(Form.SampleList->width(), 433 + 200);
    EXPECT_GT(Form.SampleList->height(), 201);
    const QRect area = Form.BelowListArea();
    ASSERT_FALSE(area.isEmpty());
    EXPECT_GT(area.top(), Form.SampleList->geometry().bottom());
    EXPECT_LT(area.bottom(), Form.LoadButton->geometry().top());
    EXPECT_EQ(below->geometry(), area);
    EXPECT_TRUE(below->isVisible());
    // The buttons, Auto play and the credit line keep together at their distance from the bottom-left corner.
    EXPECT_EQ(Form.NewButton->geometry(), QRect(8, 208 + 300, 75, 25));
    EXPECT_EQ(Form.ReplaceButton->geometry(), QRect(368, 208 + 300, 75, 25));
    EXPECT_EQ(Form.MakerLabel->pos(), QPoint(16, 232 + 300));
    EXPECT_EQ(Form.AutoPlayBox->geometry(), QRect(344, 232 + 300, 97, 17));
    // The added width first shows every header whole ("Start Pos(Byte)", not "Start Pos(By"),
    // and the columns then share the rest: they fill the wider list as they fill the designed one.
    const int designedWidths[] = {100, 70, 70, 50, 50, 50};
    QHeaderView* header = Form.SampleList->horizontalHeader();
    int columnsWidth = 0;
    for (int k = 0; k < 6; ++k) {
        const QString text = Form.SampleList->model()->headerData(k, Qt::Horizontal).toString();
        EXPECT_GE(Form.SampleList->columnWidth(k), designedWidths[k]) << text.toStdString();
        EXPECT_GT(Form.SampleList->columnWidth(k), header->fontMetrics().horizontalAdvance(text)) << text.toStdString();
        columnsWidth += Form.SampleList->columnWidth(k);
    }
    EXPECT_EQ(columnsWidth, 390 + 200);

    // Back at the designed size, everything stands where it was designed.
    Form.resize(447, 251);
    EXPECT_EQ(Form.SampleList->geometry(), QRect(8, 8, 433, 201));
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(Form.SampleList->columnWidth(k), designedWidths[k]);
    EXPECT_EQ(Form.NewButton->geometry(), QRect(8, 208, 75, 25));
    EXPECT_EQ(Form.AutoPlayBox->geometry(), QRect(344, 232, 97, 17));
    EXPECT_EQ(Form.MakerLabel->pos(), QPoint(16, 232));
    EXPECT_FALSE(below->isVisible());

    Form.showMaximized();
    QTest::qWait(50);
    EXPECT_TRUE(Form.isMaximized());
    EXPECT_GE(Form.SampleList->width(), 433);
}

TEST_F(MainFormWindowTest, TheWindowsSizeIsKeptForTheNextRun)
{
    Form.resize(640, 480);
    Form.close();
    {
        TMainForm next(Dialogs, Sound, Errors);
        next.show();
        EXPECT_EQ(next.size(), QSize(640, 480));
        EXPECT_EQ(next.SampleList->width(), 433 + 640 - 447);
        next.close();
    }
    QSettings(QStringLiteral("Talvo"), QStringLiteral("Talvo Sound Editor")).clear();
    TMainForm fresh(Dialogs, Sound, Errors);
    fresh.show();
    EXPECT_EQ(fresh.size(), QSize(447, 251));
}

TEST_F(MainFormWindowTest, ASoundDroppedOnARowReplacesItAfterAQuestionNamingBoth)
{
    const std::string bank = WriteThreeSampleBank();
    Load(bank);
    ClickRow(0);
    const std::string wave = WriteWave("take.wav", Pattern(30, 3), 32000);

    Dialogs.ReplaceSample = false;  // No: nothing changes
    const TBankSnapshot before = SnapshotBank(bank);
    EXPECT_TRUE(Drop({wave}, RowPoint(1)));
    ASSERT_EQ(Dialogs.SampleQuestions.size(), 1u);
    EXPECT_EQ(Dialogs.SampleQuestions[0], std::make_pair(2, wave));
    EXPECT_EQ(SnapshotBank(bank), before);
    EXPECT_EQ(RowTexts(1), QStringList({"Sound 2.wav", "20", "10", "44100", "2", "8"}));

    Dialogs.ReplaceSample = true;  // Yes
    EXPECT_TRUE(Drop({wave}, RowPoint(1)));
    EXPECT_TRUE(Errors.Log.empty());
    EXPECT_EQ(RowTexts(1), QStringList({"Sound 2.wav", "30", "10", "32000", "2", "8"}));
    EXPECT_EQ(RowTexts(2), QStringList({"Sound 3.wav", "6", "40", "8000", "0", "-1"}));
    EXPECT_EQ(Form.SampleTable().SelectedRow(), 0);
}

TEST_F(MainFormWindowTest, SoundsDroppedBelowTheRowsOrSeveralAtOnceAreAddedAtTheEndInOrder)
{
    const std::string bank = WriteThreeSampleBank();
    // Before a bank is loaded, nothing is taken.
    EXPECT_FALSE(Drop({WriteWave("a.wav", Pattern(4, 1))}, BelowTheRows()));
    Load(bank);

    EXPECT_TRUE(Drop({Dir / "a.wav"}, BelowTheRows()));
    ASSERT_EQ(RowCount(), 4);
    EXPECT_EQ(RowTexts(3), QStringList({"Sound 4.wav", "4", "36", "11025", "0", "1"}));

    // Several on a row: added, not a replace, and no question.
    EXPECT_TRUE(Drop({WriteWave("b.wav", Pattern(2, 5), 8000), Dir / "a.wav"}, RowPoint(0)));
    EXPECT_TRUE(Dialogs.SampleQuestions.empty());
    ASSERT_EQ(RowCount(), 6);
    EXPECT_EQ(RowTexts(4), QStringList({"Sound 5.wav", "2", "40", "8000", "0", "1"}));
    EXPECT_EQ(RowTexts(5), QStringList({"Sound 6.wav", "4", "42", "11025", "0", "1"}));
    EXPECT_EQ(FileSize(bank), 46);
    EXPECT_TRUE(Errors.Log.empty());
    EXPECT_EQ(Form.SampleTable().SelectedRow(), 5);  // the last row added

    // Of three, the second cannot be added: the box names it, the one added and the one not tried.
    WriteBytes(Dir / "notes.txt", TBytes(200, 'x'));
    EXPECT_TRUE(Drop({Dir / "a.wav", Dir / "notes.txt", Dir / "b.wav"}, BelowTheRows()));
    ASSERT_EQ(Errors.Log.size(), 1u);
    EXPECT_EQ(Errors.Log[0].Text, "Unsupported sound file: Format not recognised.");
    EXPECT_EQ(Errors.Details[0].toStdString(),
              Dir / "notes.txt" + "\nAdded a.wav as Sound 7.wav. Not tried: b.wav.");
    EXPECT_EQ(RowCount(), 7);

    // Something that is not a file is not taken.
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    QDragEnterEvent enter(BelowTheRows(), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form.SampleList->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST_F(MainFormWindowTest, WhileFilesHoverTheRowTheyWouldReplaceIsFramedOrTheLineTheyWouldGoToShown)
{
    Load(WriteThreeSampleBank());
    const std::string one = WriteWave("one.wav", Pattern(4, 1));
    QWidget* viewport = Form.SampleList->viewport();
    auto* line = viewport->findChild<QWidget*>(QStringLiteral("DropIndicator"));
    auto* frame = viewport->findChild<QWidget*>(QStringLiteral("DropRowIndicator"));
    ASSERT_NE(line, nullptr);
    ASSERT_NE(frame, nullptr);
    const auto hover = [&](const std::vector<std::string>& files, QPoint at) {
        QDropEvent drop = DropOf(files, at);
        QDragEnterEvent enter(at, Qt::CopyAction, drop.mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        delete drop.mimeData();
    };
    const int rowHeight = Form.SampleList->rowHeight(0);
    const int lastRowEnd = Form.SampleList->rowViewportPosition(2) + rowHeight;

    hover({one}, RowPoint(1));  // replaces row 2
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(line->isVisible());
    EXPECT_EQ(frame->y(), Form.SampleList->rowViewportPosition(1));
    EXPECT_EQ(frame->height(), rowHeight);

    hover({one, one}, RowPoint(1));  // several: added after the last row
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->y(), lastRowEnd - 1);

    hover({one}, QPoint(20, Form.SampleList->rowViewportPosition(1) + 1));  // between rows 1 and 2: inserted
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(line->y(), Form.SampleList->rowViewportPosition(1) - 1);

    hover({one}, BelowTheRows());
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(line->y(), lastRowEnd - 1);

    QDragLeaveEvent leave;
    QApplication::sendEvent(viewport, &leave);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(line->isVisible());
}

TEST_F(MainFormWindowTest, ARowDraggedOutIsItsSampleAsSoundNWav)
{
    Load(WriteThreeSampleBank());
    std::unique_ptr<QMimeData> dragged(Form.RowDragData(2));
    ASSERT_NE(dragged, nullptr);
    ASSERT_EQ(dragged->urls().size(), 1);
    const QUrl url = dragged->urls()[0];
    ASSERT_TRUE(url.isLocalFile());
    EXPECT_EQ(QFileInfo(url.toLocalFile()).fileName(), "Sound 3.wav");
    EXPECT_EQ(ReadBytes(url.toLocalFile().toStdString()), CanonicalWav(Pattern(6, 100), 8000));
}

TEST_F(MainFormWindowTest, TheListsMenuHoldsTheSampleAndWholeBankCommands)
{
    Load(WriteThreeSampleBank());
    QStringList texts;
    for (QAction* action : Form.ListMenu()->actions())
        if (!action->isSeparator())
            texts << action->text();
    EXPECT_EQ(texts,
              QStringList({"Play", "Extract...", "Replace...", "Add sound...", "Insert sound before...", "Delete",
                           "Move up", "Move down", "Extract all to folder...", "Replace from folder...", "New bank...",
                           "Load bank...", "Recent banks", "Undo", "Redo", "Keyboard shortcuts", "About"}));

    Choose(1, "Play");
    ASSERT_EQ(Sound.Played.size(), 1u);
    EXPECT_EQ(Sound.Played[0].size(), kWaveHeaderSize + 20);

    Dialogs.Answers = {Dir / "two.wav"};
    Choose(1, "Extract...");
    EXPECT_EQ(Dialogs.Log.back().FileName, "Sound 2.wav");
    EXPECT_EQ(ReadBytes(Dir / "two.wav"), CanonicalWav(Pattern(20, 50), 44100));

    Dialogs.Answers = {WriteWave("r.wav", Pattern(8, 9), 16000)};
    Choose(2, "Replace...");
    EXPECT_EQ(Dialogs.Log.back().Question, TFileQuestion::SoundToReplace);
    EXPECT_EQ(Dialogs.Log.back().SampleNumber, 3);
    EXPECT_EQ(RowTexts(2), QStringList({"Sound 3.wav", "8", "30", "16000", "0", "-1"}));

    // The change can be taken back from the same menu.
    ASSERT_NE(MenuAction("Undo Replace sound 3"), nullptr);
    Choose(2, "Undo Replace sound 3");
    EXPECT_EQ(RowTexts(2), QStringList({"Sound 3.wav", "6", "30", "8000", "0", "-1"}));
    EXPECT_NE(MenuAction("Redo Replace sound 3"), nullptr);
    EXPECT_TRUE(Errors.Log.empty());
}

// The buttons keep their rule (a selected row); the menu's Add sound needs none.
TEST_F(MainFormWindowTest, AddSoundInTheListsMenuAddsToABankWithNoRowSelectedEvenAnEmptyOne)
{
    // Before any bank (and none opened lately), nothing in the menu can act but New, Load and the help.
    QSettings(QStringLiteral("Talvo"), QStringLiteral("Talvo Sound Editor")).remove(QStringLiteral("recent"));
    OpenMenuAt(BelowTheRows());
    const QStringList ready = {"New bank...", "Load bank...", "Keyboard shortcuts", "About"};
    for (QAction* action : Form.ListMenu()->actions()) {
        if (!action->isSeparator()) {
            EXPECT_EQ(action->isEnabled(), ready.contains(action->text())) << action->text().toStdString();
        }
    }
    Form.ListMenu()->hide();

    const std::string bank = Dir / "empty.raw";
    WriteBytes(bank, {});
    WriteBytes(IndexPathOf(bank), {});
    Load(bank);
    ASSERT_EQ(RowCount(), 0);
    Click(Form.AddButton);  // the button, with no row selected, says so and asks for nothing
    EXPECT_EQ(Dialogs.Log.size(), 1u);
    EXPECT_FALSE(Form.Note()->text().isEmpty());

    OpenMenuAt(BelowTheRows());
    for (const char* text : {"Play", "Extract...", "Replace...", "Insert sound before...", "Delete", "Move up",
                             "Move down", "Extract all to folder...", "Replace from folder..."})
        EXPECT_FALSE(MenuAction(text)->isEnabled()) << text;
    Form.ListMenu()->hide();

    Dialogs.Answers = {WriteWave("first.wav", Pattern(4, 9))};
    ChooseAt(BelowTheRows(), "Add sound...");
    EXPECT_EQ(Dialogs.Log.back().Question, TFileQuestion::SoundToAdd);
    ASSERT_EQ(RowCount(), 1);
    EXPECT_EQ(RowTexts(0), QStringList({"Sound 1.wav", "4", "0", "11025", "0", "1"}));
    EXPECT_EQ(ReadBytes(bank), Pattern(4, 9));
    EXPECT_TRUE(Errors.Log.empty());
}

TEST_F(MainFormWindowTest, ExtractAllThenReplaceFromFolderPutsEditedFilesBackInOneRewrite)
{
    const std::string bank = WriteThreeSampleBank();
    Load(bank);
    QSignalSpy notes(&Form, &TMainForm::StatusNote);
    Dialogs.Answers = {Dir / "out"};
    Choose(0, "Extract all to folder...");
    EXPECT_EQ(Dialogs.Log.back().Folder, TFolderQuestion::ExtractAllInto);
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes.takeFirst().at(0).toString().toStdString(), "3 samples written to " + Dir / "out");
    EXPECT_EQ(ReadBytes(Dir / "out/Sound 1.wav"), CanonicalWav(Pattern(10, 0), 22050));
    EXPECT_EQ(ReadBytes(Dir / "out/Sound 3.wav"), CanonicalWav(Pattern(6, 100), 8000));

    WriteBytes(Dir / "out/Sound 2.wav", CanonicalWav(Pattern(4, 7), 11025));
    std::filesystem::remove(Dir / "out/Sound 3.wav");
    // Near misses are left out, and said to be.
    WriteBytes(Dir / "out/Sound 01.wav", CanonicalWav(Pattern(2, 7), 11025));
    WriteBytes(Dir / "out/take 3.wav", CanonicalWav(Pattern(2, 7), 11025));
    Dialogs.Answers = {Dir / "out"};
    Choose(0, "Replace from folder...");
    EXPECT_EQ(Dialogs.Log.back().Folder, TFolderQuestion::ReplaceFrom);
    EXPECT_TRUE(Errors.Log.empty());
    ASSERT_EQ(notes.size(), 1);
    const std::string replacedNote = "2 samples replaced from " + Dir / "out" +
        "; not used: Sound 01.wav (the name for sample 1 is \"Sound 1.wav\"), take 3.wav (not named \"Sound "
        "N.wav\" for a sample N of the bank)";
    EXPECT_EQ(notes.takeFirst().at(0).toString().toStdString(), replacedNote);
    // At the designed size, over the list's lower edge.
    ASSERT_TRUE(Form.Note()->isVisible());
    EXPECT_EQ(Form.Note()->text().toStdString(), replacedNote);
    const QRect list = Form.SampleList->geometry();
    const QRect note(Form.Note()->mapTo(&Form, QPoint(0, 0)), Form.Note()->size());
    EXPECT_TRUE(list.contains(note)) << note.y() << " " << note.height();
    EXPECT_GT(note.center().y(), list.center().y());
    EXPECT_EQ(Form.size(), QSize(447, 251));

    // Undo and Redo say what they took back or put back, typed once the window
    // has the keyboard back from any progress dialog a slow disk brought up.
    Form.activateWindow();
    ASSERT_EVENTUALLY(QGuiApplication::focusWindow() == Form.windowHandle(), 10000);
    QTest::keyClick(Form.SampleList, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(Form.SampleList, Qt::Key_Y, Qt::ControlModifier);
    ASSERT_EQ(notes.size(), 2);
    EXPECT_EQ(notes.takeFirst().at(0).toString(), "Undone: Replace from folder");
    EXPECT_EQ(notes.takeFirst().at(0).toString(), "Redone: Replace from folder");
    EXPECT_EQ(Form.Note()->text(), "Redone: Replace from folder");
    EXPECT_EQ(RowTexts(1), QStringList({"Sound 2.wav", "4", "10", "11025", "2", "8"}));
    EXPECT_EQ(RowTexts(2), QStringList({"Sound 3.wav", "6", "14", "8000", "0", "-1"}));
    TBytes data = Pattern(10, 0);
    for (const TBytes& part : {Pattern(4, 7), Pattern(6, 100)})
        data.insert(data.end(), part.begin(), part.end());
    EXPECT_EQ(ReadBytes(bank), data);

    // A folder without a "Sound N.wav" for the bank says so and changes nothing.
    std::filesystem::create_directories(Dir / "empty");
    const TBankSnapshot before = SnapshotBank(bank);
    Dialogs.Answers = {Dir / "empty"};
    Choose(0, "Replace from folder...");
    ASSERT_EQ(Errors.Log.size(), 1u);
    EXPECT_EQ(Errors.Log[0].Text.toStdString(), "Nothing to replace: no file in " + Dir / "empty" +
                                                    " is named \"Sound N.wav\" for a sample N of the bank.");
    EXPECT_EQ(SnapshotBank(bank), before);
}

TEST_F(MainFormWindowTest, ACancelledReplaceFromFolderLeavesTheBankAsItWas)
{
    const std::string bank = WriteThreeSampleBank();
    Load(bank);
    std::filesystem::create_directories(Dir / "edits");
    WriteBytes(Dir / "edits/Sound 1.wav", CanonicalWav(Pattern(4000, 1), 22050));
    WriteBytes(Dir / "edits/Sound 3.wav", CanonicalWav(Pattern(4000, 2), 22050));
    const TBankSnapshot before = SnapshotBank(bank);
    const QStringList rowsBefore = RowTexts(0) + RowTexts(1) + RowTexts(2);

    // Cancel is pressed as soon as the command lets the window take input.
    QTimer::singleShot(0, &Form, [this] {
        auto* progress = Form.findChild<QProgressDialog*>(QStringLiteral("CommandProgress"));
        ASSERT_NE(progress, nullptr);
        progress->cancel();
    });
    Dialogs.Answers = {Dir / "edits"};
    Choose(0, "Replace from folder...");

    EXPECT_TRUE(Errors.Log.empty());  // asked for: nothing to report
    EXPECT_EQ(SnapshotBank(bank), before);
    EXPECT_EQ(RowTexts(0) + RowTexts(1) + RowTexts(2), rowsBefore);
    EXPECT_EQ(Form.findChild<QProgressDialog*>(QStringLiteral("CommandProgress")), nullptr);
    std::vector<std::string> left = Dir.Names();
    EXPECT_EQ(left, std::vector<std::string>({"bank.raw", "bank.sdt", "edits"}));  // no scratch file stays
}

// A "Sound N.wav" that must be decoded counts in the progress from the start:
// the dialog is there while it is decoded, and its Cancel leaves the bank alone.
TEST_F(MainFormWindowTest, ReplaceFromFolderShowsProgressWhileDecodingAndItsCancelLeavesTheBankAlone)
{
    const std::string bank = WriteThreeSampleBank();
    Load(bank);
    std::filesystem::create_directories(Dir / "edits");
    const std::string make = "sox -n -r 44100 -b 16 -c 1 -t flac '" + Dir / "edits/Sound 2.wav" +
        "' synth 60 sine 440 2>/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0) << "sox is needed";
    const TBankSnapshot before = SnapshotBank(bank);

    std::optional<int> valueAtCancel;
    QTimer::singleShot(0, &Form, [&] {
        auto* progress = Form.findChild<QProgressDialog*>(QStringLiteral("CommandProgress"));
        ASSERT_NE(progress, nullptr);
        valueAtCancel = progress->value();
        progress->cancel();
    });
    Dialogs.Answers = {Dir / "edits"};
    Choose(0, "Replace from folder...");

    ASSERT_TRUE(valueAtCancel.has_value());
    EXPECT_LT(*valueAtCancel, 500);  // of 1000: still decoding, the writing is the second half  // still decoding: the writing is the second half
    EXPECT_TRUE(Errors.Log.empty());
    EXPECT_EQ(SnapshotBank(bank), before);
    EXPECT_EQ(Dir.Names(), std::vector<std::string>({"bank.raw", "bank.sdt", "edits"}));
}

TEST_F(MainFormWindowTest, NewOverABankWithSamplesAsksFirstAndNoTouchesNothing)
{
    const std::string bank = WriteThreeSampleBank();
    const std::string wave = WriteWave("one.wav", Pattern(12, 7), 16000);
    const TBankSnapshot before = SnapshotBank(bank);

    Dialogs.ReplaceBank = false;
    Dialogs.Answers = {bank, wave};
    Click(Form.NewButton);
    ASSERT_EQ(Dialogs.BankQuestions.size(), 1u);
    EXPECT_EQ(Dialogs.BankQuestions[0], std::make_pair(std::string("bank.raw"), 3));
    EXPECT_EQ(Dialogs.Log.size(), 1u);  // the sound is not asked for
    EXPECT_EQ(SnapshotBank(bank), before);
    EXPECT_EQ(SampleCommandsEnabled(), kAllDisabled);

    Dialogs.ReplaceBank = true;
    Dialogs.Answers = {bank, wave};
    Click(Form.NewButton);
    EXPECT_EQ(Dialogs.BankQuestions.size(), 2u);
    ASSERT_EQ(RowCount(), 1);
    EXPECT_EQ(ReadBytes(bank), Pattern(12, 7));

    // A new name asks nothing.
    Dialogs.Answers = {Dir / "fresh.raw", wave};
    Click(Form.NewButton);
    EXPECT_EQ(Dialogs.BankQuestions.size(), 2u);
    EXPECT_EQ(ReadBytes(Dir / "fresh.raw"), Pattern(12, 7));
}

TEST_F(MainFormWindowTest, ABankNamedOnTheCommandLineIsLoadedAsLoadDoes)
{
    const std::string bank = WriteThreeSampleBank();
    Form.OpenBank(QString::fromStdString(bank));
    EXPECT_TRUE(Dialogs.Log.empty());
    EXPECT_EQ(RowCount(), 3);
    EXPECT_EQ(SampleCommandsEnabled(), kAllEnabled);
    EXPECT_EQ(Form.BankPath(), bank);

    Form.OpenBank(QString::fromStdString(Dir / "missing.raw"));
    ASSERT_EQ(Errors.Log.size(), 1u);
    EXPECT_EQ(Errors.Log[0].Text, "File not found.");
    EXPECT_EQ(RowCount(), 0);
}

TEST_F(MainFormWindowTest, ABankChangedOnDiskIsLoadedAgainKeepingTheSelectedRow)
{
    const std::string bank = WriteThreeSampleBank();
    Load(bank);
    ClickRow(1);
    QSignalSpy reloaded(&Form, &TMainForm::StatusNote);

    // Another program adds a sample.
    AppendWave({.Bank = bank, .Sounds = {WriteWave("more.wav", Pattern(8, 1), 11025)}});
    ASSERT_TRUE(reloaded.wait(60000));
    EXPECT_EQ(RowCount(), 4);
    EXPECT_EQ(RowTexts(3), QStringList({"Sound 4.wav", "8", "36", "11025", "0", "1"}));
    EXPECT_EQ(Form.SampleTable().SelectedRow(), 1);
    const QModelIndexList selected = Form.SampleList->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0].row(), 1);
    EXPECT_TRUE(reloaded.takeFirst().at(0).toString().contains("bank.raw"));

    // And once more, after its files were replaced by a rename.
    ReplaceSamples({.Bank = bank, .Rows = {0}, .Sounds = {WriteWave("first.wav", Pattern(2, 9), 8000)}});
    ASSERT_TRUE(reloaded.wait(60000));
    EXPECT_EQ(RowTexts(0), QStringList({"Sound 1.wav", "2", "0", "8000", "0", "1"}));
    EXPECT_EQ(Form.SampleTable().SelectedRow(), 1);

    // The window's own change is no news.
    Dialogs.Answers = {Dir / "more.wav"};
    Click(Form.AddButton);
    EXPECT_FALSE(reloaded.wait(800));
    EXPECT_TRUE(Errors.Log.empty());

    // A bank that goes away is noted, not put in an error box nobody asked for; the list stays.
    reloaded.clear();
    std::filesystem::remove(IndexPathOf(bank));
    ASSERT_TRUE(reloaded.wait(60000));
    EXPECT_EQ(reloaded.takeFirst().at(0).toString().toStdString(), "bank.raw cannot be read now: File not found.");
    EXPECT_TRUE(Errors.Log.empty());
    EXPECT_EQ(RowCount(), 5);
}

TEST_F(MainFormWindowTest, AfterPlayFailedTwiceWithoutSoundOutputTheWindowStillReloadsTakesDropsAndReplaces)
{
    const std::string bank = WriteThreeSampleBank();
    Load(bank);
    ClickRow(0);
    Sound.Failure = "Connection refused";  // as with no sound server
    Click(Form.PlayButton);
    Click(Form.PlayButton);  // not shown again
    ASSERT_EQ(Errors.Log.size(), 1u);
    Sound.Failure.reset();
    QSignalSpy notes(&Form, &TMainForm::StatusNote);

    // A change on disk is loaded again.
    AppendWave({.Bank = bank, .Sounds = {WriteWave("more.wav", Pattern(8, 1), 11025)}});
    ASSERT_TRUE(notes.wait(60000));
    EXPECT_EQ(RowCount(), 4);

    // A drop is taken; the row it added is the selected one.
    EXPECT_TRUE(Drop({Dir / "more.wav"}, BelowTheRows()));
    EXPECT_EQ(RowCount(), 5);

    // Replace is not told the bank was changed: the window knows its bank as it is.
    Dialogs.Answers = {WriteWave("take.wav", Pattern(6, 3), 22050)};
    Click(Form.ReplaceButton);
    EXPECT_EQ(RowTexts(4), QStringList({"Sound 5.wav", "6", "44", "22050", "0", "1"}));
    EXPECT_EQ(Errors.Log.size(), 1u);
}

TEST_F(MainFormWindowTest, AfterAddTheNewRowIsSelectedAndScrolledIntoView)
{
    std::vector<TBytes> samples(60, Pattern(2, 0));
    WriteBank(Dir / "long.raw", samples);
    Load(Dir / "long.raw");
    ClickRow(0);
    Dialogs.Answers = {WriteWave("add.wav", Pattern(4, 9))};
    Click(Form.AddButton);

    ASSERT_EQ(RowCount(), 61);
    QTableView* list = Form.SampleList;
    const auto lastRowShown = [list] {
        return list->viewport()->rect().contains(list->visualRect(list->model()->index(60, 0)));
    };
    for (int wait = 0; wait < 100 && !lastRowShown(); ++wait)
        QTest::qWait(20);
    EXPECT_TRUE(lastRowShown());
    EXPECT_EQ(Form.SampleTable().SelectedRow(), 60);
}

}  // namespace

// After the rows are read again, the highlighted row is the row the commands act on.
TEST_F(MainFormWindowTest, AfterARefusedChangeTheHighlightedRowIsTheOneCommandsActOn)
{
    const struct {
        const char* What;
        std::function<void()> Refused;
    } cases[] = {
        {"a Replace of a bank changed outside",
         [this] {
             Dialogs.Answers = {WriteWave("take.wav", Pattern(6, 3), 22050)};
             Click(Form.ReplaceButton);
         }},
        {"an Undo of a bank changed outside",
         [this] { QTest::keyClick(Form.SampleList, Qt::Key_Z, Qt::ControlModifier); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string bank = WriteThreeSampleBank();
        Load(bank);
        ClickRow(1);
        Dialogs.Answers = {WriteWave("add.wav", Pattern(4, 9))};
        Click(Form.AddButton);  // a step to undo, its row selected
        ClickRow(1);
        AppendWave(
            {.Bank = bank, .Sounds = {WriteWave("more.wav", Pattern(8, 1), 11025)}});  // before the window reloads
        Errors.Log.clear();
        c.Refused();
        ASSERT_EQ(Errors.Log.size(), 1u);

        const QModelIndexList shown = Form.SampleList->selectionModel()->selectedRows();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].row(), 1);
        EXPECT_EQ(Form.SampleTable().SelectedRow(), 1);
        Dialogs.Answers = {std::nullopt};
        const std::size_t asked = Dialogs.Log.size();
        QTest::keyClick(Form.SampleList, Qt::Key_R, Qt::AltModifier);
        QTest::qWait(kAnimatedClickMs);
        ASSERT_EQ(Dialogs.Log.size(), asked + 1);
        EXPECT_EQ(Dialogs.Log.back().SampleNumber, 2);
    }
}

TEST_F(MainFormWindowTest, F1AndTheListsMenuShowTheShortcutsAndAboutWithoutHoldingTheWindow)
{
    QTest::keyClick(Form.SampleList, Qt::Key_F1);
    auto* help = Form.findChild<THelpDialog*>(QStringLiteral("HelpDialog"));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_FALSE(help->isModal());
    EXPECT_EQ(help->windowTitle(), "Keyboard shortcuts");
    for (const char* said : {"Ctrl+Z", "Ctrl+Shift+Z, Ctrl+Y", "Esc", "Space, Enter", "Alt+P", "Alt+L", "Alt+E",
                             "Alt+R", "Alt+A", "Delete", "Ctrl+Q", "F1"})
        EXPECT_TRUE(help->Text().contains(QString::fromLatin1(said))) << said;
    help->close();

    ChooseAt(BelowTheRows(), "About");
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), "About Talvo Sound Editor");
    for (const char* said : {"Talvo Sound Editor " SOUNDBANK_VERSION, "Qt", "libsndfile", "libsoxr", "libmpg123",
                             "libopusenc", "libpulse-simple", "LGPL-2.1-or-later", "LGPL-3.0", "BSD-3-Clause"})
        EXPECT_TRUE(help->Text().contains(QString::fromLatin1(said))) << said;
    ChooseAt(BelowTheRows(), "Keyboard shortcuts");  // no bank: the help is there all the same
    EXPECT_EQ(help->windowTitle(), "Keyboard shortcuts");
}

namespace {

// A press on the header at `from`, a move with the button held, a release at `to`.
void DragOnHeader(QHeaderView* header, QPoint from, QPoint to)
{
    QWidget* viewport = header->viewport();
    const auto send = [viewport](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), QPointF(viewport->mapToGlobal(at)), Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

}  // namespace

TEST_F(MainFormWindowTest, ACutHeaderIsReadAsATooltipAndAUsersColumnWidthsAreKeptAcrossResizesAndRuns)
{
    QHeaderView* header = Form.SampleList->horizontalHeader();
    for (const QSize size : {QSize(447, 251), QSize(900, 400)}) {
        Form.resize(size);
        for (int column = 0; column < 6; ++column) {
            const QString text = Form.SampleList->model()->headerData(column, Qt::Horizontal).toString();
            const bool cut = header->fontMetrics().horizontalAdvance(text) + 12 > header->sectionSize(column);
            EXPECT_EQ(Form.HeaderTip(column), cut ? text : QString()) << text.toStdString();
            EXPECT_FALSE(cut && size.width() == 900) << text.toStdString();  // wide enough for every header
        }
    }
    Form.resize(447, 251);

    // The user widens the first column by dragging its divider.
    const int divider = header->sectionViewportPosition(1);
    DragOnHeader(header, QPoint(divider - 1, header->height() / 2), QPoint(divider + 39, header->height() / 2));
    const int widened = Form.SampleList->columnWidth(0);
    EXPECT_GT(widened, 100);
    std::vector<int> widths;
    for (int k = 0; k < 6; ++k)
        widths.push_back(Form.SampleList->columnWidth(k));

    Form.resize(900, 500);
    Form.resize(500, 300);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(Form.SampleList->columnWidth(k), widths[static_cast<std::size_t>(k)]) << k;
    Form.close();
    {
        TMainForm next(Dialogs, Sound, Errors);
        next.show();
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(next.SampleList->columnWidth(k), widths[static_cast<std::size_t>(k)]) << k;
        next.close();
    }
    QSettings(QStringLiteral("Talvo"), QStringLiteral("Talvo Sound Editor")).clear();
}

// Every command has a key, the desktop's own where it has one: shown beside it in the menu, listed by F1, and
// pressed, it runs the command.
TEST_F(MainFormWindowTest, EveryCommandHasAKeyShownInTheMenuAndInTheHelpThatRunsIt)
{
    Load(WriteThreeSampleBank());
    ClickRow(1);
    Form.SampleList->setFocus();
    const auto asked = [this](TFileQuestion question) {
        return !Dialogs.Log.empty() && !Dialogs.Log.back().Save && !Dialogs.Log.back().Folder &&
            Dialogs.Log.back().Question == question;
    };
    const auto askedFolder = [this](TFolderQuestion folder) {
        return !Dialogs.Log.empty() && Dialogs.Log.back().Folder == folder;
    };
    const auto aboutShown = [this] {
        const auto* help = Form.findChild<THelpDialog*>();
        return help && help->isVisible() && help->windowTitle().startsWith(QStringLiteral("About"));
    };
    const struct {
        QAction* Action;
        QKeySequence Key;
        const char* InHelp;
        std::function<bool()> Ran;
    } cases[] = {
        {Form.LoadAction(), QKeySequence(Qt::CTRL | Qt::Key_O), "Ctrl+O",
         [&] { return asked(TFileQuestion::BankToLoad); }},
        {Form.NewAction(), QKeySequence(Qt::CTRL | Qt::Key_N), "Ctrl+N",
         [&] { return asked(TFileQuestion::NewBankDataFile); }},
        {Form.AddSoundAction(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), "Ctrl+Shift+A",
         [&] { return asked(TFileQuestion::SoundToAdd); }},
        {Form.InsertAction(), QKeySequence(Qt::Key_Insert), "Insert",
         [&] { return asked(TFileQuestion::SoundToInsert); }},
        {Form.ExtractAllAction(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), "Ctrl+Shift+E",
         [&] { return askedFolder(TFolderQuestion::ExtractAllInto); }},
        {Form.ReplaceFromFolderAction(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), "Ctrl+Shift+R",
         [&] { return askedFolder(TFolderQuestion::ReplaceFrom); }},
        {Form.AboutAction(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F1), "Ctrl+Shift+F1", aboutShown},
    };
    Form.ShortcutsAction()->trigger();
    const QString help = Form.findChild<THelpDialog*>()->Text();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.InHelp);
        EXPECT_EQ(c.Action->shortcut(), c.Key);
        EXPECT_TRUE(Form.ListMenu()->actions().contains(c.Action) ||
                    Form.ListMenu()->actions().contains(c.Action->menu() ? c.Action->menu()->menuAction() : nullptr));
        EXPECT_TRUE(help.contains(QString::fromLatin1(c.InHelp))) << help.toStdString();
    }
    Form.findChild<THelpDialog*>()->close();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.InHelp);
        Dialogs.Log.clear();
        Dialogs.Answers = {std::nullopt};  // every question cancelled
        Form.activateWindow();
        Form.SampleList->setFocus();
        QTest::keySequence(Form.SampleList, c.Key);
        EXPECT_TRUE(c.Ran());
    }
    EXPECT_EQ(RowCount(), 3);
    EXPECT_TRUE(Errors.Log.empty());
}

// The list's menu offers the banks opened lately, in this run and the next; one that is gone says so and goes.
TEST_F(MainFormWindowTest, RecentBanksOfferTheBanksOpenedLatelyAndDropOneThatIsGone)
{
    QSettings(QStringLiteral("Talvo"), QStringLiteral("Talvo Sound Editor")).remove(QStringLiteral("recent"));
    const auto offered = [](const TMainForm& form) {
        emit form.ListMenu()->aboutToShow();  // as it opens
        QStringList banks;
        for (const QAction* entry : form.RecentBanksMenu()->actions())
            banks << entry->toolTip();
        return banks;
    };
    EXPECT_TRUE(offered(Form).isEmpty());
    EXPECT_FALSE(Form.RecentBanksMenu()->menuAction()->isEnabled());

    const std::string first = WriteThreeSampleBank();
    const std::string second = Dir / "second.raw";
    WriteBank(second, {Pattern(4, 1)});
    Load(first);
    Load(second);
    Load(first);  // once only, the latest first
    const QStringList both = {QString::fromStdString(first), QString::fromStdString(second)};
    EXPECT_EQ(offered(Form), both);
    EXPECT_TRUE(Form.RecentBanksMenu()->menuAction()->isEnabled());
    {
        TMainForm next(Dialogs, Sound, Errors);
        EXPECT_EQ(offered(next), both);
    }

    // Chosen, a recent bank is loaded.
    Form.RecentBanksMenu()->actions().at(1)->trigger();
    EXPECT_EQ(Form.BankPath(), second);
    EXPECT_EQ(RowCount(), 1);
    EXPECT_EQ(offered(Form), QStringList({both[1], both[0]}));

    // One whose data file is gone says so, naming it, and is no longer offered.
    std::filesystem::remove(first);
    Form.RecentBanksMenu()->actions().at(1)->trigger();
    ASSERT_EQ(Errors.Log.size(), 1u);
    EXPECT_EQ(Errors.Log[0].Text, "The bank is gone: it has been taken off the recent banks.");
    EXPECT_EQ(Errors.Details[0].toStdString(), first);
    EXPECT_EQ(Form.BankPath(), second);
    EXPECT_EQ(offered(Form), QStringList({both[1]}));
    QSettings(QStringLiteral("Talvo"), QStringLiteral("Talvo Sound Editor")).remove(QStringLiteral("recent"));
}
