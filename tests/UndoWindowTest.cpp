// Undo and Redo in the window: the keys, the actions' texts, and the bank and
// the list after each step.

#include <gtest/gtest.h>

#include <memory>

#include <QAbstractItemModel>
#include <QAction>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "FakePorts.h"
#include "TestFiles.h"
#include "ui/ErrorBox.h"
#include "ui/MainForm.h"

namespace {

class TErrorLog : public IErrorBox {
public:
    void ShowError(const QString&, const QString& text, const QString&) override { Texts.push_back(text); }
    std::vector<QString> Texts;
};

class UndoWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteBank(Dir / "b.raw", {Pattern(10, 0), Pattern(20, 50), Pattern(6, 100)});
        Form = std::make_unique<TMainForm>(Dialogs, Sound, Errors);
        Form->show();
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        Dialogs.Answers = {Dir / "b.raw"};
        QTest::mouseClick(Form->LoadButton, Qt::LeftButton);
    }

    std::string Wave(const std::string& name, std::size_t bytes)
    {
        WriteBytes(Dir / name, CanonicalWav(Pattern(bytes, static_cast<uint8_t>(bytes)), 11025));
        return Dir / name;
    }
    void Select(int row) { Form->SampleTable().Select(row); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers) { QTest::keyClick(Form.get(), key, modifiers); }

    // What the list shows, row by row, and both bank files.
    std::pair<std::vector<QStringList>, TBankSnapshot> Shown() const
    {
        const QAbstractItemModel* model = Form->SampleList->model();
        std::vector<QStringList> rows;
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList texts;
            for (int column = 0; column < model->columnCount(); ++column)
                texts << model->index(row, column).data().toString();
            rows.push_back(texts);
        }
        return {rows, SnapshotBank(Dir / "b.raw")};
    }
    int KeptFiles() const
    {
        int kept = 0;
        for (const std::string& name : Dir.Names())
            kept += name.ends_with(".undo");
        return kept;
    }

    TTempDir Dir;
    TScriptedDialogs Dialogs;
    TCapturingSound Sound;
    TErrorLog Errors;
    std::unique_ptr<TMainForm> Form;
};

}  // namespace

TEST_F(UndoWindowTest, KeysUndoAndRedoEveryChangeAndTheActionsNameIt)
{
    EXPECT_FALSE(Form->UndoAction()->isEnabled());
    EXPECT_FALSE(Form->RedoAction()->isEnabled());
    const auto original = Shown();

    Select(2);
    Dialogs.Answers = {Wave("same.wav", 6)};
    QTest::mouseClick(Form->ReplaceButton, Qt::LeftButton);  // in place
    Select(1);
    Dialogs.Answers = {Wave("long.wav", 30)};
    QTest::mouseClick(Form->ReplaceButton, Qt::LeftButton);  // rewritten
    const auto replaced = Shown();
    Dialogs.Answers = {Wave("add.wav", 4)};
    QTest::mouseClick(Form->AddButton, Qt::LeftButton);
    const auto added = Shown();
    Dialogs.Answers = {Dir / "b.raw", Wave("new.wav", 8)};
    QTest::mouseClick(Form->NewButton, Qt::LeftButton);
    const auto renewed = Shown();
    ASSERT_TRUE(Errors.Texts.empty());
    ASSERT_EQ(renewed.first.size(), 1u);
    EXPECT_EQ(Form->UndoAction()->text(), "Undo New bank");
    EXPECT_TRUE(Form->UndoAction()->isEnabled());

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Shown(), added);
    EXPECT_EQ(Form->UndoAction()->text(), "Undo Add sound 4");
    EXPECT_EQ(Form->RedoAction()->text(), "Redo New bank");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Shown(), replaced);
    EXPECT_EQ(Form->UndoAction()->text(), "Undo Replace sound 2");
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Shown(), original);
    EXPECT_FALSE(Form->UndoAction()->isEnabled());

    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Shown(), replaced);
    Key(Qt::Key_Y, Qt::ControlModifier);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Shown(), renewed);
    EXPECT_FALSE(Form->RedoAction()->isEnabled());
    EXPECT_TRUE(Errors.Texts.empty());
}

TEST_F(UndoWindowTest, WhatIsKeptGoesWhenAnotherBankIsLoadedOrTheWindowGoes)
{
    Select(1);
    Dialogs.Answers = {Wave("long.wav", 30)};
    QTest::mouseClick(Form->ReplaceButton, Qt::LeftButton);
    EXPECT_EQ(KeptFiles(), 2);
    WriteBank(Dir / "c.raw", {Pattern(4, 1)});
    Dialogs.Answers = {Dir / "c.raw"};
    QTest::mouseClick(Form->LoadButton, Qt::LeftButton);
    EXPECT_EQ(KeptFiles(), 0);
    EXPECT_FALSE(Form->UndoAction()->isEnabled());

    Select(0);
    Dialogs.Answers = {Wave("other.wav", 4)};
    QTest::mouseClick(Form->ReplaceButton, Qt::LeftButton);
    EXPECT_EQ(KeptFiles(), 2);
    Form.reset();
    EXPECT_EQ(KeptFiles(), 0);
}
