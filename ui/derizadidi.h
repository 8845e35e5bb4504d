#pragma once
// The program's one window: the sample list, the six command buttons, the
// auto-play box and the credit line. Each handler runs one command to the end;
// whatever a command raises is shown in an error box and the window goes on.
// A sound plays in the background while the Play button, now "Stop" with the
// sound's position, stops it (so do Esc, Ctrl+Q and closing the window).

#include <functional>
#include <optional>

#include <QWidget>

#include "ui/BackgroundSoundOutput.h"
#include "operations/Editor.h"
#include "operations/EditorPorts.h"
#include "operations/SampleTable.h"
#include "operations/SoundOutput.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;
class IErrorBox;
class TSampleTableModel;

class TMainForm : public QWidget, private ICommandButtons {
    Q_OBJECT
public:
    // `sound` plays on a worker thread of the window's own.
    TMainForm(IFileDialogs& dialogs, ISoundOutput& sound, IErrorBox& errorBox, QWidget* parent = nullptr);
    ~TMainForm() override;

    TSampleTable& SampleTable() { return table_; }
    const std::string& BankPath() const { return editor_.BankPath(); }

    // Created in this order, which is also the order in which they are offered
    // an access letter typed without Alt.
    QLabel* const Label2;
    QLabel* const Label1;
    QTableView* const ListView1;
    QPushButton* const Button1;
    QPushButton* const Button2;
    QPushButton* const Button3;
    QCheckBox* const CheckBox1;
    QPushButton* const Button4;
    QPushButton* const Button5;
    QPushButton* const Button6;

    void Button1Click();  // Load
    void Button2Click();  // Play
    void Button3Click();  // Extract
    void Button4Click();  // Add
    void Button5Click();  // Replace
    void Button6Click();  // New
    void ListView1SelectItem();  // auto play
    void Label1MouseMove();
    void Label1MouseLeave();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void EnableSampleCommands() override;
    // The one place where a command's failure is caught and shown.
    void RunCommand(const std::function<void()>& command);

    void SetUpWindow();
    void SetUpListView();
    void SetUpControls();
    void SetUpFocusOrder();
    void SetUpPlayKeys();
    void ShowPlaying(int64_t played, int64_t size, int32_t rate);
    void ShowStopped();
    // Space or Enter on a row, and a double click, play it.
    void PlayRow(int row);

    IErrorBox& errorBox_;
    TSampleTable table_;
    TSampleTableModel* const model_;
    TBackgroundSoundOutput sound_;
    TEditor editor_;
    // A missing sound output is told once, not on every row that auto play meets.
    bool soundFailureShown_ = false;
    std::optional<int> selectedBeforePress_;  // in the list, before its latest mouse press
};
