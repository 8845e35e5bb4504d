#pragma once
// The program's one window: the sample list, the six command buttons, the
// auto-play box and the credit line. Each handler runs one command to the end;
// whatever a command raises is shown in an error box and the window goes on.
// A sound plays in the background while the window takes input as ever: the
// Play button, now "Stop" with the sound's position, stops it (so do Esc,
// Ctrl+Q and closing the window), and every other command stops it first
// (selecting another row too, which with Auto play then plays that row).
//
// The designed size is the window's default and smallest: larger, the list
// grows, the controls below it keep their distance from the bottom (the
// buttons and credit line at the left, Auto play at the right), and the
// space that opens below the list is for a widget of its own (SetBelowList).
// Sound files dropped on a row replace it (after a question), dropped below
// the rows or several at once are added at the end; a row dragged out
// becomes "Sound N.wav" where it is dropped. The list's context menu holds
// the whole-bank commands, New and Load, and the banks opened lately; every
// command has a key. A bank changed on disk is loaded again. A command that
// makes, moves or brings back a row leaves that row selected and in view.
//
// Its parts: derizadidi.cpp (controls, keys, commands), derizadidiSizing.cpp,
// derizadidiCellEdits.cpp and derizadidiAccessibility.cpp (what a screen reader
// reads); the designed places of the controls are in MainFormLayout.h. It
// owns the classes that do the rest: TCommandRunner (every command run, its
// failure shown), TListMenu (the list's menu, its actions and keys, with
// TRecentBanksMenu), TListDrops (drag and drop), TListKeys (the list's own
// keys), TColumnSizing (the columns' widths) and TBankWatch (the bank
// loaded again); what each command may do now is the editor's
// TCommandState. Every text goes through tr(): the English ones are the
// source, other languages come from the catalogues (Translations.h).

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QWidget>

#include "operations/Editor.h"
#include "operations/EditorPorts.h"
#include "operations/SampleTable.h"
#include "operations/SoundOutput.h"
#include "ui/BackgroundSoundPlayer.h"
#include "ui/CommandRunner.h"
#include "ui/ListMenu.h"

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QMimeData;
class QPushButton;
class QTableView;
class IErrorBox;
class TBankWatch;
class TColumnSizing;
class TListDrops;
class TListKeys;
class TSampleTableModel;
class TSoundPanel;
class TTransientNote;
class TWidgetEventFilter;

class TMainForm : public QWidget, private ICommandButtons {
    Q_OBJECT
public:
    // `sound` plays on a worker thread of the window's own.
    TMainForm(IFileDialogs& dialogs, ISoundOutput& sound, IErrorBox& errorBox, QWidget* parent = nullptr);
    ~TMainForm() override;

    TSampleTable& SampleTable() { return table_; }
    const std::string& BankPath() const { return editor_.BankPath(); }

    // Loads a bank without a dialog (one named on the command line); a
    // failure is shown as Load shows it.
    void OpenBank(const QString& dataPath);

    // The list's context menu; more actions may be appended to it.
    QMenu* ListMenu() const { return listMenu_->Menu(); }
    QAction* PlayAction() const { return listMenu_->Actions().Play; }
    QAction* ExtractAction() const { return listMenu_->Actions().Extract; }
    QAction* ReplaceAction() const { return listMenu_->Actions().Replace; }
    QAction* AddSoundAction() const { return listMenu_->Actions().AddSound; }  // needs a bank, not a row
    QAction* ExtractAllAction() const { return listMenu_->Actions().ExtractAll; }
    QAction* ReplaceFromFolderAction() const { return listMenu_->Actions().ReplaceFromFolder; }
    QAction* InsertAction() const { return listMenu_->Actions().Insert; }
    QAction* DeleteAction() const { return listMenu_->Actions().Delete; }  // the Delete key
    QAction* MoveUpAction() const { return listMenu_->Actions().MoveUp; }  // Ctrl+Up
    QAction* MoveDownAction() const { return listMenu_->Actions().MoveDown; }  // Ctrl+Down
    QAction* NewAction() const { return listMenu_->Actions().New; }  // Ctrl+N
    QAction* LoadAction() const { return listMenu_->Actions().Load; }  // Ctrl+O
    // The banks opened lately, the latest first (kept with the window's
    // settings); one that is gone is said to be and dropped.
    QMenu* RecentBanksMenu() const { return listMenu_->RecentBanksMenu(); }

    // The space below the list: empty at the designed height, growing with
    // the window. A widget set here is kept in it (and hidden while it is empty).
    QRect BelowListArea() const;
    void SetBelowList(QWidget* widget);

    // A dragged row's data: its sample written as "Sound N.wav" to a folder
    // of the window's own, as a file URL, and the row it is, so a drop back
    // on the list moves it; null if writing failed (shown).
    QMimeData* RowDragData(int row);

    // A column's whole header where its column is too narrow to show it
    // (shown as the header's tooltip), else nothing.
    QString HeaderTip(int column) const;

    // Created in this order, which is also the order in which they are offered
    // an access letter typed without Alt. Their object names are the designed
    // ones (Label2, Label1, ListView1, Button1..Button3, CheckBox1,
    // Button4..Button6, in this order), for the object tree and the tests.
    QLabel* const MakerLabel;
    QLabel* const AddressLabel;
    QTableView* const SampleList;
    QPushButton* const LoadButton;
    QPushButton* const PlayButton;
    QPushButton* const ExtractButton;
    QCheckBox* const AutoPlayBox;
    QPushButton* const AddButton;
    QPushButton* const ReplaceButton;
    QPushButton* const NewButton;

    void LoadClicked();
    void PlayClicked();
    void ExtractClicked();
    void AddClicked();
    void ReplaceClicked();
    void NewClicked();
    void ListSelectionChanged();  // auto play
    void AddressHovered();
    void AddressLeft();

    // Undo (Ctrl+Z) and Redo (Ctrl+Shift+Z, Ctrl+Y) of the loaded bank's
    // changes, named after the step they take ("Undo Replace sound 3").
    QAction* UndoAction() const { return listMenu_->Actions().Undo; }
    QAction* RedoAction() const { return listMenu_->Actions().Redo; }
    // F1 and "Keyboard shortcuts", and "About", at the end of the list's menu.
    QAction* ShortcutsAction() const { return listMenu_->Actions().Shortcuts; }
    QAction* AboutAction() const { return listMenu_->Actions().About; }

    // Where StatusNote is shown at any size: over the list's lower edge, for a while.
    QLabel* Note() const;

signals:
    // A few words on what just happened that the list does not show: the
    // bank loaded again after another program changed it, a folder written,
    // a step undone.
    void StatusNote(const QString& note);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The editor's word that a bank is chosen: the command state shown anew.
    void EnableSampleCommands() override;
    // After every command (TCommandRunner): the bank followed, what can act now enabled.
    void CommandFinished();
    // Every button and menu action (and so its key) enabled as the command
    // state says (CommandState.h), the Undo and Redo entries named after their steps.
    void ShowCommandState();
    // The buttons with what the state lets each do.
    std::array<std::pair<QPushButton*, bool>, 6> ButtonsEnabled(const TCommandState& state) const;

    void SetUpWindow();
    void SetUpListView();
    void SetUpControls();
    void SetUpFocusOrder();
    void SetUpPlayKeys();
    void SetUpListMenu();
    // The rate and loop cells edited in place (derizadidiCellEdits.cpp).
    void SetUpCellEdits();
    // Accessible names and descriptions (derizadidiAccessibility.cpp).
    void SetUpAccessibility();
    // The Play button's accessible name for its caption (without the position while a sound plays).
    void NamePlayButton(const QString& caption);
    void RestoreWindowState();

    // Places every control for the window's present size.
    void LayOutControls();
    // The buttons along the bottom, each with its place at the designed size.
    std::vector<std::pair<QPushButton*, QRect>> DesignedButtonPlaces() const;
    // Play, Extract, Add and Replace with no row selected say why they cannot
    // act, in the note over the list; true when a row is selected.
    enum class TRowCommand { Play, Extract, Add, Replace };
    bool RowSelectedOrSayWhy(TRowCommand command);
    // The view follows the table's selection after the rows were read again.
    void ShowTableSelection();
    void ScrollToLastRowIfAdded(int rowsBefore);
    // The selected row in view once the list has laid out its rows (on its next turn).
    void ScrollToSelectedRowSoon();
    // Undo or Redo, then the row the step concerns selected and in view, and a note of it.
    void TakeHistoryStep(bool undo);
    void ShowPlaying(int64_t played, int64_t size, int32_t rate);
    // The Play button's captions while a sound plays, the longest first: the
    // position to the tenth of a second against the length, the same in fewer
    // characters, the position alone; and the first of them the button has room for.
    std::array<QString, 3> PlayingCaptions(int64_t played, int64_t size, int32_t rate) const;
    QString FittingCaption(const std::array<QString, 3>& captions) const;
    void ShowStopped();
    // Play of the selected row, whether or not a sound plays now.
    void PlaySelected();
    // Space or Enter on a row, and a double click, play it.
    void PlayRow(int row);

    IErrorBox& errorBox_;
    TSampleTable table_;
    TSampleTableModel* const model_;
    TBackgroundSoundPlayer player_;
    TEditor editor_;
    TCommandRunner runner_;  // every command, its failure shown
    // What the buttons were last set from: each follows the state where it
    // changes, and is otherwise left as it is.
    std::optional<TCommandState> shownState_;
    std::unique_ptr<TListKeys> listKeys_;  // Space, Enter and a double click play a row; F2 edits one
    std::unique_ptr<TWidgetEventFilter> addressFilter_;  // the address turns red under the pointer

    std::unique_ptr<TListMenu> listMenu_;  // the list's menu, its actions and their keys
    QAction* stopAction_ = nullptr;  // Esc, while a sound plays

    QWidget* belowList_ = nullptr;
    std::unique_ptr<TColumnSizing> columns_;  // the list's column widths, the user's or the window's
    std::unique_ptr<TListDrops> drops_;  // sound files and rows dropped on the list, rows dragged from it
    std::unique_ptr<TBankWatch> bankWatch_;  // the bank loaded again when another program changed it

    TSoundPanel* const soundPanel_;  // below the list when the window is tall enough
    TTransientNote* const note_;
};
