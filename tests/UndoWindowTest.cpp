// Undo and Redo in the window: the keys, the actions' texts, and the bank and
// the list after each step; the bank's own edits (the Delete key with its
// question, Ctrl+Up and Ctrl+Down, the rate and loop cells edited in place,
// files dropped between two rows), each one step.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QUrl>

#include "FakePorts.h"
#include "TestFiles.h"
#include "ui/ErrorBox.h"
#include "ui/derizadidi.h"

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
    TBankSnapshot Bank() const { return SnapshotBank(Dir / "b.raw"); }
    QAbstractItemModel* Model() const { return Form->SampleList->model(); }
    QString Cell(int row, int column) const { return Model()->index(row, column).data().toString(); }
    // Selected in the list, which has the focus (the Delete and Ctrl+arrow keys are the list's).
    void SelectRow(int row)
    {
        Form->SampleList->setFocus();
        Form->SampleList->selectRow(row);
    }
    // F2 on a cell, `typed` over its text, then Enter (or Esc).
    void EditCell(int row, int column, const QString& typed, Qt::Key end = Qt::Key_Return)
    {
        Form->SampleList->setFocus();
        Form->SampleList->setCurrentIndex(Model()->index(row, column));
        QTest::keyClick(Form->SampleList, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, end);
        QCoreApplication::processEvents();  // the view takes the edited text on its next turn
    }
    void Undo() { Key(Qt::Key_Z, Qt::ControlModifier); }
    void Redo() { Key(Qt::Key_Y, Qt::ControlModifier); }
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

constexpr int kRateColumn = 3;
constexpr int kLoopEndColumn = 5;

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
    EXPECT_EQ(KeptFiles(), 1);  // in place: its journal, holding both files' old bytes
    Form.reset();
    EXPECT_EQ(KeptFiles(), 0);
}

TEST_F(UndoWindowTest, TheDeleteKeyAsksThenDeletesAndUndoPutsTheSampleBack)
{
    const TBankSnapshot before = Bank();
    SelectRow(1);
    Dialogs.DeleteSample = false;
    Key(Qt::Key_Delete, Qt::NoModifier);
    EXPECT_EQ(Dialogs.DeleteQuestions, (std::vector<std::pair<int, int>>{{2, 3}}));
    EXPECT_EQ(Bank(), before);

    Dialogs.DeleteSample = true;
    Key(Qt::Key_Delete, Qt::NoModifier);
    EXPECT_EQ(Model()->rowCount(), 2);
    EXPECT_EQ(Cell(1, 1), "6");
    const TBankSnapshot after = Bank();
    EXPECT_EQ(Form->UndoAction()->text(), "Undo Delete sound 2");
    Undo();
    EXPECT_EQ(Bank(), before);
    EXPECT_EQ(Model()->rowCount(), 3);
    Redo();
    EXPECT_EQ(Bank(), after);
    EXPECT_TRUE(Errors.Texts.empty());
}

TEST_F(UndoWindowTest, CtrlDownAndCtrlUpMoveTheSelectedRowAsOneUndoStepEach)
{
    const TBankSnapshot before = Bank();
    SelectRow(0);
    EXPECT_FALSE(Form->MoveUpAction()->isEnabled());
    Key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Cell(1, 1), "10");
    EXPECT_EQ(Form->SampleTable().SelectedRow(), 1);
    EXPECT_EQ(Form->UndoAction()->text(), "Undo Move sound 1");
    Key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Bank(), before);
    EXPECT_EQ(Form->UndoAction()->text(), "Undo Move sound 2");
    Undo();
    Undo();
    EXPECT_EQ(Bank(), before);
    EXPECT_EQ(Cell(0, 1), "10");
    EXPECT_TRUE(Errors.Texts.empty());
}

TEST_F(UndoWindowTest, TheRateAndLoopCellsAreEditedInPlaceAndTheOthersAreNot)
{
    for (int column : {0, 1, 2})
        EXPECT_FALSE(Model()->flags(Model()->index(0, column)) & Qt::ItemIsEditable) << column;
    const TBankSnapshot before = Bank();

    EditCell(1, kLoopEndColumn, "-9", Qt::Key_Escape);
    EXPECT_EQ(Bank(), before);
    EditCell(1, kLoopEndColumn, "-9");
    EXPECT_EQ(Cell(1, kLoopEndColumn), "-9");
    EXPECT_EQ(Form->UndoAction()->text(), "Undo Set loop end of sound 2");
    EXPECT_EQ(Bank().Data, before.Data);

    const TBankSnapshot set = Bank();
    EditCell(0, kRateColumn, "0");
    ASSERT_EQ(Errors.Texts.size(), 1u);
    EXPECT_EQ(Errors.Texts[0], "Sample rate must be a whole number from 1 to 2147483647, not '0'.");
    EXPECT_EQ(Bank(), set);
    EXPECT_EQ(Cell(0, kRateColumn), "22050");

    Undo();
    EXPECT_EQ(Bank(), before);
    EXPECT_EQ(Cell(1, kLoopEndColumn), "1");
    Redo();
    EXPECT_EQ(Bank(), set);
}

TEST_F(UndoWindowTest, FilesDroppedBetweenTwoRowsAreInsertedThereAsOneUndoStep)
{
    const TBankSnapshot before = Bank();
    QList<QUrl> urls;
    for (const char* name : {"a.wav", "c.wav"}) {
        WriteBytes(Dir / name, CanonicalWav(Pattern(4, 7), 8000));
        urls << QUrl::fromLocalFile(QString::fromStdString(Dir / name));
    }
    QMimeData data;
    data.setUrls(urls);
    // The border between rows 1 and 2.
    const QPoint at(20, Form->SampleList->rowViewportPosition(1) + 1);
    QWidget* viewport = Form->SampleList->viewport();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    ASSERT_TRUE(enter.isAccepted());
    EXPECT_TRUE(viewport->findChild<QWidget*>(QStringLiteral("DropIndicator"))->isVisible());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);

    EXPECT_EQ(Model()->rowCount(), 5);
    EXPECT_EQ(Cell(1, 1), "4");
    EXPECT_EQ(Cell(2, 1), "4");
    EXPECT_EQ(Cell(3, 1), "20");
    EXPECT_EQ(Form->UndoAction()->text(), "Undo Insert sounds 2-3");
    Undo();
    EXPECT_EQ(Bank(), before);
    EXPECT_TRUE(Errors.Texts.empty());
}

TEST_F(UndoWindowTest, ARowDraggedToAnotherPlaceMovesThereAsOneUndoStep)
{
    const TBankSnapshot before = Bank();
    // What the row carries when dragged; the platform's own drag loop is not
    // there offscreen, so its events are sent as it would send them.
    std::unique_ptr<QMimeData> dragged(Form->RowDragData(0));
    ASSERT_NE(dragged, nullptr);
    // The lower half of the last row: after it.
    const QPoint at(20, Form->SampleList->rowViewportPosition(2) + Form->SampleList->rowHeight(2) - 2);
    QWidget* viewport = Form->SampleList->viewport();
    QDragEnterEvent enter(at, Qt::CopyAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    ASSERT_TRUE(enter.isAccepted());
    EXPECT_TRUE(viewport->findChild<QWidget*>(QStringLiteral("DropIndicator"))->isVisible());
    QDropEvent drop(QPointF(at), Qt::CopyAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);

    EXPECT_EQ(Model()->rowCount(), 3);
    EXPECT_EQ(Cell(0, 1), "20");
    EXPECT_EQ(Cell(1, 1), "6");
    EXPECT_EQ(Cell(2, 1), "10");
    EXPECT_EQ(Form->UndoAction()->text(), "Undo Move sound 1");
    const TBankSnapshot moved = Bank();
    Undo();
    EXPECT_EQ(Bank(), before);
    Redo();
    EXPECT_EQ(Bank(), moved);
    EXPECT_TRUE(Errors.Texts.empty());

    // The same row from another window (or process) is a sound file: dropped
    // on a row, it replaces that row instead of moving one.
    dragged->setData(QStringLiteral("application/x-talvo-sample-row"), "1/2/0");
    QDragEnterEvent foreign(at, Qt::CopyAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &foreign);
    EXPECT_TRUE(foreign.isAccepted());
    QDropEvent onRow(QPointF(20, Form->SampleList->rowViewportPosition(1) + 6), Qt::CopyAction, dragged.get(),
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &onRow);
    EXPECT_EQ(Model()->rowCount(), 3);
    EXPECT_EQ(Cell(1, 1), "10");
    EXPECT_EQ(Form->UndoAction()->text(), "Undo Replace sound 2");
}

// The row a step brings back, makes again or changes is the one selected once it is taken (the others keep
// the selection where it was).
TEST_F(UndoWindowTest, AfterUndoOrRedoTheRowTheStepConcernsIsSelected)
{
    const struct {
        const char* What;
        int Selected;  // before the change
        std::function<void()> Change;
        int AfterChange;
        std::optional<int> AfterUndo;  // from row 0; nothing: stays there
        std::optional<int> AfterRedo;
    } cases[] = {
        {"Delete", 1, [this] { Key(Qt::Key_Delete, Qt::NoModifier); }, 1, 1, 1},
        {"Insert", 1,
         [this] {
             Dialogs.Answers = {Wave("in.wav", 4)};
             Key(Qt::Key_Insert, Qt::NoModifier);
         },
         1, std::nullopt, 1},
        {"Add", 1,
         [this] {
             Dialogs.Answers = {Wave("add.wav", 4)};
             QTest::mouseClick(Form->AddButton, Qt::LeftButton);
         },
         3, std::nullopt, 3},
        {"Replace", 2,
         [this] {
             Dialogs.Answers = {Wave("new.wav", 8)};
             QTest::mouseClick(Form->ReplaceButton, Qt::LeftButton);
         },
         2, 2, 2},
        {"Move down", 1, [this] { Key(Qt::Key_Down, Qt::ControlModifier); }, 2, 1, std::nullopt},
        {"Set loop end", 2, [this] { EditCell(2, kLoopEndColumn, "5"); }, 2, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        SelectRow(c.Selected);
        const TBankSnapshot before = Bank();
        c.Change();
        ASSERT_NE(Bank(), before);
        EXPECT_EQ(Form->SampleTable().SelectedRow(), c.AfterChange);
        SelectRow(0);
        Undo();
        ASSERT_EQ(Bank(), before);
        EXPECT_EQ(Form->SampleTable().SelectedRow(), c.AfterUndo.value_or(0));
        SelectRow(0);
        Redo();
        EXPECT_EQ(Form->SampleTable().SelectedRow(), c.AfterRedo.value_or(0));
        // The highlighted row is the selected one.
        const QModelIndexList shown = Form->SampleList->selectionModel()->selectedRows();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].row(), *Form->SampleTable().SelectedRow());
        Undo();
        ASSERT_EQ(Bank(), before);
    }
    EXPECT_TRUE(Errors.Texts.empty());
}
