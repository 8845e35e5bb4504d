#include "ui/derizadidi.h"

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>

#include "ui/ApplicationTitle.h"
#include "bank/BankError.h"
#include "bank/FailedFile.h"
#include "ui/ErrorBox.h"
#include "operations/PlayPosition.h"
#include "ui/SampleTableModel.h"
#include "ui/MainFormLayout.h"
#include "operations/OperationCancelled.h"
#include "ui/SoundPanel.h"
#include "operations/SoundOutputError.h"

namespace {

constexpr char kWindowTitle[] = "Talvo Sound Editor";
constexpr char kPlayCaption[] = "&Play";
constexpr char kMakerName[] = "Norbek -";
constexpr char kMakerAddress[] = "www.norbek.example";
constexpr QSize kClientSize = kDesignedClientSize;
constexpr QPoint kDesignedPosition{206, 225};
constexpr char kDesignFontFamily[] = "MS Sans Serif";
constexpr int kDesignFontPoints = 8;

const QColor kAddressColour = Qt::blue;
const QColor kAddressHoverColour = Qt::red;

// The designed font where it exists, else the desktop's own at the same size.
QFont DesignFont()
{
    QFont font(QString::fromLatin1(kDesignFontFamily), kDesignFontPoints);
    if (QFontInfo(font).family() == QLatin1String(kDesignFontFamily))
        return font;
    font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(kDesignFontPoints);
    return font;
}

// Rows are selected whole, so the current cell gets no focus frame of its own.
class TWholeRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~QStyle::State_HasFocus;
    }
};

void SetTextColour(QWidget& widget, const QColor& colour)
{
    if (widget.palette().color(QPalette::WindowText) == colour)
        return;
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    widget.setPalette(palette);
}

// Labels fit their text: where the font is wider than the one the window was
// designed with, a label grows to the right rather than cut its text off.
// Returns how many pixels it grew.
int PlaceLabel(QLabel& label, const QRect& designed)
{
    label.setTextFormat(Qt::PlainText);
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label.setGeometry(QRect(designed.topLeft(), designed.size().expandedTo(label.sizeHint())));
    return label.width() - designed.width();
}

// The letter after the single '&' of a caption, or nothing.
QChar AccessLetter(const QString& caption)
{
    for (qsizetype k = 0; k + 1 < caption.size(); ++k) {
        if (caption[k] != QLatin1Char('&'))
            continue;
        if (caption[k + 1] != QLatin1Char('&'))
            return caption[k + 1].toUpper();
        ++k;
    }
    return {};
}

}  // namespace

TMainForm::TMainForm(IFileDialogs& dialogs, ISoundOutput& sound, IErrorBox& errorBox, QWidget* parent)
    : QWidget(parent),
      Label2(new QLabel(this)),
      Label1(new QLabel(this)),
      ListView1(new QTableView(this)),
      Button1(new QPushButton(this)),
      Button2(new QPushButton(this)),
      Button3(new QPushButton(this)),
      CheckBox1(new QCheckBox(this)),
      Button4(new QPushButton(this)),
      Button5(new QPushButton(this)),
      Button6(new QPushButton(this)),
      errorBox_(errorBox),
      model_(new TSampleTableModel(table_, this)),
      sound_(sound, *this, *Button2,
             {[this](int64_t played, int64_t size, int32_t rate) { ShowPlaying(played, size, rate); },
              [this] { ShowStopped(); }}),
      editor_(table_, dialogs, *this, sound_),
      soundPanel_(new TSoundPanel(table_, editor_.BankPath(), *model_, this))
{
    SetUpWindow();
    SetUpListView();
    SetUpControls();
    SetUpFocusOrder();
    SetUpPlayKeys();
    SetUpListMenu();
    SetUpDragAndDrop();
    SetUpBankWatch();
    RestoreWindowState();
    SetBelowList(soundPanel_);
    connect(this, &TMainForm::StatusNote, soundPanel_, &TSoundPanel::ShowNote);
    SetUpUndo();
}

TMainForm::~TMainForm()
{
    // The model follows table_, a member that is gone before QWidget deletes
    // the children: let the view go of it and delete it while table_ lives.
    disconnect(sampleList_->selectionModel(), nullptr, this, nullptr);
    sampleList_->setModel(nullptr);
    delete model_;
}

void TMainForm::SetUpWindow()
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QString::fromLatin1(kWindowTitle));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // The designed size is the smallest; the window opens at it unless another was kept.
    setMinimumSize(kClientSize);
    resize(kClientSize);
    move(kDesignedPosition);
    setFont(DesignFont());

    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, windowPalette.color(QPalette::Button));
    setPalette(windowPalette);
    setAutoFillBackground(true);
}

void TMainForm::SetUpListView()
{
    sampleList_->setObjectName(QStringLiteral("ListView1"));
    sampleList_->setGeometry(kDesignedListRect);
    sampleList_->setModel(model_);
    sampleList_->setItemDelegate(new TWholeRowDelegate(sampleList_));
    sampleList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sampleList_->setSelectionMode(QAbstractItemView::SingleSelection);
    sampleList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sampleList_->setSortingEnabled(false);
    sampleList_->setShowGrid(true);
    sampleList_->setWordWrap(false);
    sampleList_->setTabKeyNavigation(false);  // Tab moves on to the buttons
    sampleList_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    // One fixed height for every row keeps a million rows cheap to lay out.
    QHeaderView* rows = sampleList_->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(fontMetrics().height() + 4);

    QHeaderView* columns = sampleList_->horizontalHeader();
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setSectionsClickable(false);
    columns->setHighlightSections(false);
    columns->setStretchLastSection(false);
    columns->setMinimumSectionSize(1);
    for (int column = 0; column < TSampleTableModel::kColumnCount; ++column)
        sampleList_->setColumnWidth(column, kDesignedColumnWidths[static_cast<std::size_t>(column)]);

    // The selected row stays marked while the buttons have the focus.
    QPalette listPalette = sampleList_->palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        listPalette.setColor(QPalette::Inactive, role, listPalette.color(QPalette::Active, role));
    sampleList_->setPalette(listPalette);

    connect(sampleList_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TMainForm::ListView1SelectItem);
}

void TMainForm::SetUpControls()
{
    struct TButtonSetting {
        QPushButton* Button;
        const char* Name;
        const char* Caption;
        int Left;
        bool Enabled;
        void (TMainForm::*Click)();
    };
    const TButtonSetting buttons[] = {
        {newButton_, "Button6", "New", 8, true, &TMainForm::Button6Click},
        {loadButton_, "Button1", "&Load", 80, true, &TMainForm::Button1Click},
        {playButton_, "Button2", kPlayCaption, 152, false, &TMainForm::Button2Click},
        {addButton_, "Button4", "&Add", 224, false, &TMainForm::Button4Click},
        {extractButton_, "Button3", "&Extract", 296, false, &TMainForm::Button3Click},
        {replaceButton_, "Button5", "&Replace", 368, false, &TMainForm::Button5Click},
    };
    for (const TButtonSetting& setting : buttons) {
        setting.Button->setObjectName(QString::fromLatin1(setting.Name));
        setting.Button->setText(QString::fromLatin1(setting.Caption));
        setting.Button->setGeometry(setting.Left, 208, 75, 25);
        setting.Button->setEnabled(setting.Enabled);
        connect(setting.Button, &QPushButton::clicked, this, setting.Click);
    }

    autoPlayBox_->setObjectName(QStringLiteral("CheckBox1"));
    autoPlayBox_->setText(QStringLiteral("&Auto play"));
    autoPlayBox_->setGeometry(344, 232, 97, 17);
    autoPlayBox_->setChecked(false);

    // "&Add" shares its letter with "&Auto play", which was created first and
    // so takes it: Add keeps the underline but gets no shortcut.
    addButton_->setShortcut(QKeySequence());

    makerLabel_->setObjectName(QStringLiteral("Label2"));
    makerLabel_->setText(QString::fromLatin1(kMakerName));

    addressLabel_->setObjectName(QStringLiteral("Label1"));
    addressLabel_->setText(QString::fromLatin1(kMakerAddress));
    QFont addressFont = font();
    addressFont.setUnderline(false);
    addressLabel_->setFont(addressFont);
    SetTextColour(*addressLabel_, kAddressColour);
    addressLabel_->setMouseTracking(true);  // moves without a button held count too
    addressLabel_->installEventFilter(this);

    // The address keeps its distance from the name when the name grows.
    const int nameGrowth = PlaceLabel(*makerLabel_, {16, 232, 37, 13});
    PlaceLabel(*addressLabel_, {64 + nameGrowth, 232, 106, 13});
}

void TMainForm::SetUpFocusOrder()
{
    QWidget* const order[] = {sampleList_,  loadButton_, playButton_,    extractButton_,
                              autoPlayBox_, addButton_,  replaceButton_, newButton_};
    for (std::size_t k = 0; k + 1 < std::size(order); ++k)
        setTabOrder(order[k], order[k + 1]);
    sampleList_->setFocus();
}

void TMainForm::SetUpPlayKeys()
{
    sampleList_->installEventFilter(this);
    sampleList_->viewport()->installEventFilter(this);
    connect(sampleList_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // With auto play on, a double click whose first click selected the
        // row has played it already.
        if (!index.isValid() || (autoPlayBox_->isChecked() && selectedBeforePress_ != index.row()))
            return;
        PlayRow(index.row());
    });
    auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this, this, &QWidget::close);
    quit->setContext(Qt::WindowShortcut);
}

void TMainForm::PlayRow(int row)
{
    if (!playButton_->isEnabled() || row < 0 || row >= table_.Count())
        return;
    if (table_.SelectedRow() != row) {
        // Selecting it runs auto play when the box is checked; that play is the one asked for.
        sampleList_->selectRow(row);
        if (autoPlayBox_->isChecked())
            return;
    }
    Button2Click();
}

// "Stop 0:12 / 0:38", or "Stop 0:12" where the button is too narrow for both
// times in the window's font.
void TMainForm::ShowPlaying(int64_t played, int64_t size, int32_t rate)
{
    soundPanel_->ShowPlayed(played);
    const QString full = QStringLiteral("Stop ") + QString::fromStdString(PlayPositionText(played, size, rate));
    const int room =
        playButton_->width() - 2 * playButton_->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, playButton_);
    if (playButton_->fontMetrics().horizontalAdvance(full) <= room) {
        playButton_->setText(full);
        return;
    }
    const int64_t bytesPerSecond = 2 * static_cast<int64_t>(std::max(rate, 1));
    playButton_->setText(QStringLiteral("Stop ") + QString::fromStdString(DurationText(played / bytesPerSecond)));
}

void TMainForm::ShowStopped()
{
    playButton_->setText(QString::fromLatin1(kPlayCaption));
    soundPanel_->ShowPlayed(std::nullopt);
}

void TMainForm::RunCommand(const std::function<void()>& command)
{
    ++commandsRunning_;
    const std::string bankBefore = editor_.BankPath();
    try {
        command();
    } catch (const TOperationCancelled&) {
        // Asked for: nothing to report.
    } catch (const TSoundOutputError&) {
        if (soundFailureShown_)
            return;
        soundFailureShown_ = true;
        errorBox_.ShowError(ApplicationTitle(), QString::fromStdString(CurrentFailureMessage()), {});
    } catch (const std::exception& failure) {
        errorBox_.ShowError(ApplicationTitle(), QString::fromStdString(CurrentFailureMessage()),
                            QString::fromStdString(FailedFile(failure)));
    } catch (...) {
        errorBox_.ShowError(ApplicationTitle(), QString::fromStdString(CurrentFailureMessage()));
    }
    --commandsRunning_;
    if (commandsRunning_ == 0)
        WatchBank();
    UpdateUndoActions();
}

void TMainForm::SetUpUndo()
{
    undoAction_ = new QAction(this);
    undoAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redoAction_ = new QAction(this);
    redoAction_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction* action : {undoAction_, redoAction_}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    connect(undoAction_, &QAction::triggered, this, [this] { RunCommand([this] { editor_.Undo(); }); });
    connect(redoAction_, &QAction::triggered, this, [this] { RunCommand([this] { editor_.Redo(); }); });
    listMenu_->addSeparator();
    listMenu_->addActions({undoAction_, redoAction_});
    UpdateUndoActions();
}

void TMainForm::UpdateUndoActions()
{
    const TUndoHistory& history = editor_.History();
    const auto text = [](const char* verb, const std::string& step) {
        return step.empty() ? QString::fromLatin1(verb) : QStringLiteral("%1 %2").arg(verb, QString::fromStdString(step));
    };
    undoAction_->setText(text("Undo", history.UndoLabel()));
    undoAction_->setEnabled(history.CanUndo());
    redoAction_->setText(text("Redo", history.RedoLabel()));
    redoAction_->setEnabled(history.CanRedo());
}

void TMainForm::EnableSampleCommands()
{
    for (QPushButton* button : {playButton_, extractButton_, addButton_, replaceButton_})
        button->setEnabled(true);
}

void TMainForm::Button1Click()
{
    RunCommand([this] { editor_.Load(); });
}

void TMainForm::Button2Click()
{
    RunCommand([this] { editor_.Play(); });
}

void TMainForm::Button3Click()
{
    RunLongCommand(QStringLiteral("Extracting..."), [this] { editor_.Extract(); });
}

void TMainForm::Button4Click()
{
    const int rowsBefore = table_.Count();
    RunLongCommand(QStringLiteral("Adding..."), [this] { editor_.Add(); });
    ScrollToLastRowIfAdded(rowsBefore);
}

void TMainForm::Button5Click()
{
    RunLongCommand(QStringLiteral("Replacing..."), [this] { editor_.Replace(); });
}

void TMainForm::Button6Click()
{
    RunLongCommand(QStringLiteral("Making the new bank..."), [this] { editor_.New(); });
}

void TMainForm::ListView1SelectItem()
{
    RunCommand([this] {
        std::optional<int> row;
        const QModelIndexList selected = sampleList_->selectionModel()->selectedRows();
        if (!selected.isEmpty())
            row = selected.first().row();
        if (row == table_.SelectedRow())
            return;
        table_.Select(row);
        soundPanel_->ShowSelected();
        editor_.SelectionChanged(autoPlayBox_->isChecked());
    });
}

void TMainForm::Label1MouseMove()
{
    SetTextColour(*addressLabel_, kAddressHoverColour);
}

void TMainForm::Label1MouseLeave()
{
    SetTextColour(*addressLabel_, kAddressColour);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == sampleList_->viewport() && event->type() == QEvent::MouseButtonPress)
        selectedBeforePress_ = table_.SelectedRow();
    if (watched == sampleList_->viewport() && TakeDrag(event))
        return true;
    if (watched == sampleList_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool plain = static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier ||
                           static_cast<QKeyEvent*>(event)->modifiers() == Qt::KeypadModifier;
        if (plain && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
            if (const QModelIndex current = sampleList_->currentIndex(); current.isValid())
                PlayRow(current.row());
            return true;
        }
    }
    if (watched == addressLabel_) {
        switch (event->type()) {
        case QEvent::MouseMove:
            Label1MouseMove();
            break;
        case QEvent::Leave:
            Label1MouseLeave();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// A letter typed alone reaches the window when a button or the check box has
// the focus and does not use it; it then works as its access letter, offered
// to the controls in the order they were made.
void TMainForm::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    if (event->modifiers() == Qt::NoModifier && typed.size() == 1 && typed[0].isLetterOrNumber()) {
        const QChar letter = typed[0].toUpper();
        QAbstractButton* const controls[] = {loadButton_, playButton_,    extractButton_, autoPlayBox_,
                                             addButton_,  replaceButton_, newButton_};
        for (QAbstractButton* control : controls) {
            // A disabled control passes the letter on.
            if (control->isEnabled() && AccessLetter(control->text()) == letter) {
                control->animateClick();
                event->accept();
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}
