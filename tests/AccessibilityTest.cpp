// The window as a screen reader finds it, through QAccessible: every control
// named, with a role it reads and, where it helps, a description; the credit
// line as the text it shows.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "EventuallyTrue.h"
#include "FakePorts.h"
#include "TestFiles.h"
#include "ui/ErrorBox.h"
#include "ui/SoundPanel.h"
#include "ui/WaveformView.h"
#include "ui/derizadidi.h"

namespace {

class TNoErrorBox : public IErrorBox {
public:
    void ShowError(const QString&, const QString& text, const QString&) override
    {
        ADD_FAILURE() << "unexpected error box: " << text.toStdString();
    }
};

struct TAccessible {
    QString Name;
    QString Description;
    QAccessible::Role Role = QAccessible::NoRole;
};

TAccessible AccessibleOf(QObject* object)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    if (!accessible)
        return {};
    return {accessible->text(QAccessible::Name), accessible->text(QAccessible::Description), accessible->role()};
}

class AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    }

    TTempDir Dir;
    TScriptedDialogs Dialogs;
    TCapturingSound Sound;
    TNoErrorBox Errors;
    TMainForm Form{Dialogs, Sound, Errors};
};

}  // namespace

TEST_F(AccessibilityTest, EveryControlHasANameARoleAndWhatItDoes)
{
    const struct {
        const char* What;
        QObject* Control;
        const char* Name;
        QAccessible::Role Role;
    } cases[] = {
        {"the window", &Form, "Talvo Sound Editor", QAccessible::Client},
        {"the list", Form.SampleList, "Samples", QAccessible::Table},
        {"New", Form.NewButton, "New", QAccessible::Button},
        {"Load", Form.LoadButton, "Load", QAccessible::Button},
        {"Play", Form.PlayButton, "Play", QAccessible::Button},
        {"Add", Form.AddButton, "Add", QAccessible::Button},
        {"Extract", Form.ExtractButton, "Extract", QAccessible::Button},
        {"Replace", Form.ReplaceButton, "Replace", QAccessible::Button},
        {"Auto play", Form.AutoPlayBox, "Auto play", QAccessible::CheckBox},
        {"the sound panel", Form.findChild<TSoundPanel*>(), "Selected sample", QAccessible::Client},
        {"the waveform", Form.findChild<TWaveformView*>(), "Waveform", QAccessible::Graphic},
        {"the list's menu", Form.ListMenu(), "The list's menu", QAccessible::PopupMenu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        ASSERT_NE(c.Control, nullptr);
        const TAccessible accessible = AccessibleOf(c.Control);
        EXPECT_EQ(accessible.Name, QString::fromUtf8(c.Name));
        EXPECT_EQ(accessible.Role, c.Role);
        EXPECT_FALSE(accessible.Description.isEmpty());
    }
    EXPECT_EQ(AccessibleOf(Form.LoadButton).Description, "Opens a bank and lists its samples");
    // With no sample shown, the waveform says what to do, as it does on screen.
    EXPECT_EQ(AccessibleOf(Form.findChild<TWaveformView*>()).Description, "Select a sample to see its waveform");
}

TEST_F(AccessibilityTest, TheCreditLineIsReadAsTheTextItShows)
{
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&Form);
    ASSERT_NE(window, nullptr);
    const struct {
        QLabel* Label;
        const char* Text;
        const char* Description;
    } cases[] = {
        {Form.MakerLabel, "Norbek -", "The program's maker"},
        {Form.AddressLabel, "www.norbek.example", "The maker's web address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        QAccessibleInterface* label = QAccessible::queryAccessibleInterface(c.Label);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(QAccessible::Name), QString::fromUtf8(c.Text));
        EXPECT_EQ(label->text(QAccessible::Name), c.Label->text());
        // Read as text: the address opens nothing, so it is no link.
        EXPECT_EQ(label->role(), QAccessible::StaticText);
        EXPECT_EQ(label->text(QAccessible::Description), QString::fromUtf8(c.Description));
        EXPECT_FALSE(label->state().invisible);
        // Reached from the window, as a screen reader walks it.
        EXPECT_GE(window->indexOfChild(label), 0);
    }
}

TEST_F(AccessibilityTest, NamesFollowWhatTheControlsShow)
{
    const std::string bank = Dir / "bank.raw";
    WriteBank(bank, {Pattern(4000, 0), Pattern(8000, 7)});
    Dialogs.Answers.push_back(bank);
    QTest::mouseClick(Form.LoadButton, Qt::LeftButton);
    Form.SampleList->selectRow(1);

    // While a sound plays the Play button is Stop, without the position that changes all along.
    std::atomic<bool> playing = false;
    Sound.WhilePlaying = [&](TPlaybackControl& control) {
        control.ReportPlayed(0);
        playing = true;
        const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!control.StopRequested() && std::chrono::steady_clock::now() < giveUpAt)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        playing = false;
    };
    QTest::mouseClick(Form.PlayButton, Qt::LeftButton);
    ASSERT_EVENTUALLY(Form.PlayButton->text().startsWith(QStringLiteral("Stop")), 10000);
    EXPECT_EQ(AccessibleOf(Form.PlayButton).Name, "Stop");
    QTest::mouseClick(Form.PlayButton, Qt::LeftButton);
    ASSERT_EVENTUALLY(!playing && Form.PlayButton->text() == "&Play", 10000);
    EXPECT_EQ(AccessibleOf(Form.PlayButton).Name, "Play");

    // The note is read as it says, and the facts line whole, its path never shortened.
    emit Form.StatusNote(QStringLiteral("Undone: Replace sound 2"));
    EXPECT_EQ(AccessibleOf(Form.Note()).Name, "Undone: Replace sound 2");
    EXPECT_EQ(AccessibleOf(Form.Note()).Role, QAccessible::StaticText);
    Form.resize(900, 700);
    ASSERT_EVENTUALLY(Form.findChild<TSoundPanel*>()->isVisible(), 10000);
    QLabel* facts = Form.findChild<TSoundPanel*>()->Facts();
    ASSERT_EVENTUALLY_EQ(AccessibleOf(facts).Name,
                              QString::fromStdString(bank) +
                                  QStringLiteral(" \u2014 2 samples, 0.27 s \u00b7 Sound 2.wav: 0.18 s, 22050 Hz, at "
                                                 "byte 4000 \u00b7 Undone: Replace sound 2"),
                              10000);
    // The waveform describes the sample it shows once it is measured.
    ASSERT_EVENTUALLY_EQ(AccessibleOf(Form.findChild<TWaveformView*>()).Description,
                              QStringLiteral("The waveform of Sound 2.wav"), 10000);
}
