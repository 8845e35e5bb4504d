#include "ui/derizadidi.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

#include "operations/HistoryStepRow.h"
#include "operations/PlayPosition.h"
#include "ui/BankWatch.h"
#include "ui/ColumnSizing.h"
#include "ui/ListDrops.h"
#include "ui/ListKeys.h"
#include "ui/MainFormLayout.h"
#include "ui/OutcomeNotes.h"
#include "ui/SampleTableModel.h"
#include "ui/SoundPanel.h"
#include "ui/TransientNote.h"
#include "ui/WidgetEventFilter.h"

namespace {

// The program's name and the maker's credit are names: every language keeps them.
constexpr char kWindowTitle[] = "Talvo Sound Editor";
constexpr char kPlayCaption[] = QT_TRANSLATE_NOOP("TMainForm", "&Play");
constexpr char kMakerName[] = "Norbek -";
constexpr char kMakerAddress[] = "www.norbek.example";
constexpr char kDesignFontFamily[] = "MS Sans Serif";
constexpr int kDesignFontPoints = 8;
// Pixels kept clear between a button's caption and its frame.
constexpr int kCaptionClearance = 2;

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
      MakerLabel(new QLabel(this)),
      AddressLabel(new QLabel(this)),
      SampleList(new QTableView(this)),
      LoadButton(new QPushButton(this)),
      PlayButton(new QPushButton(this)),
      ExtractButton(new QPushButton(this)),
      AutoPlayBox(new QCheckBox(this)),
      AddButton(new QPushButton(this)),
      ReplaceButton(new QPushButton(this)),
      NewButton(new QPushButton(this)),
      errorBox_(errorBox),
      model_(new TSampleTableModel(table_, this)),
      player_(sound,
              {[this](int64_t played, int64_t size, int32_t rate) { ShowPlaying(played, size, rate); },
               [this] { ShowStopped(); }, [this](const std::exception_ptr& failure) { runner_.ShowFailure(failure); }}),
      editor_(table_, dialogs, *this, player_),
      runner_(*this, editor_, player_, errorBox, [this] { CommandFinished(); }),
      soundPanel_(new TSoundPanel(table_, editor_.BankPath(), *model_, this)),
      note_(new TTransientNote(*SampleList, *SampleList->viewport()))
{
    SetUpWindow();
    SetUpListView();
    SetUpControls();
    SetUpFocusOrder();
    SetUpPlayKeys();
    SetUpListMenu();
    drops_ = std::make_unique<TListDrops>(*SampleList, table_, editor_, runner_,
                                          [this](int rowsBefore) { ScrollToLastRowIfAdded(rowsBefore); });
    bankWatch_ = std::make_unique<TBankWatch>(
        editor_, [this] { return runner_.Busy(); }, [this](const QString& note) { emit StatusNote(note); });
    RestoreWindowState();
    SetBelowList(soundPanel_);
    connect(this, &TMainForm::StatusNote, soundPanel_, &TSoundPanel::ShowNote);
    // A click on the waveform plays the sample from there, or moves the sound playing there.
    connect(soundPanel_, &TSoundPanel::PlayRequested, this, [this](int row, int64_t from) {
        if (runner_.State().SampleCommands() && table_.SelectedRow() == row)
            runner_.Run([&] { editor_.PlayFrom(from); });
    });
    connect(this, &TMainForm::StatusNote, note_, &TTransientNote::Show);
    SetUpAccessibility();
    ShowCommandState();
    editor_.SetBankOpened([this](const std::string& dataPath) { listMenu_->RememberBank(dataPath); });
}

TMainForm::~TMainForm()
{
    // The model follows table_, a member that is gone before QWidget deletes
    // the children: let the view go of it and delete it while table_ lives.
    disconnect(SampleList->selectionModel(), nullptr, this, nullptr);
    SampleList->setModel(nullptr);
    delete model_;
}

void TMainForm::SetUpWindow()
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QString::fromLatin1(kWindowTitle));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // The designed size is the smallest; the window opens at it unless another was kept.
    setMinimumSize(MainFormDesign::ClientSize);
    resize(MainFormDesign::ClientSize);
    move(MainFormDesign::Position);
    setFont(DesignFont());

    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, windowPalette.color(QPalette::Button));
    setPalette(windowPalette);
    setAutoFillBackground(true);
}

void TMainForm::SetUpListView()
{
    SampleList->setObjectName(QStringLiteral("ListView1"));
    SampleList->setGeometry(MainFormDesign::List);
    SampleList->setModel(model_);
    SampleList->setItemDelegate(new TWholeRowDelegate(SampleList));
    SampleList->setSelectionBehavior(QAbstractItemView::SelectRows);
    SampleList->setSelectionMode(QAbstractItemView::SingleSelection);
    SampleList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SampleList->setSortingEnabled(false);
    SampleList->setShowGrid(true);
    SampleList->setWordWrap(false);
    SampleList->setTabKeyNavigation(false);  // Tab moves on to the buttons
    SampleList->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    // One fixed height for every row keeps a million rows cheap to lay out.
    QHeaderView* rows = SampleList->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(fontMetrics().height() + 4);

    QHeaderView* columns = SampleList->horizontalHeader();
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setSectionsClickable(false);
    columns->setHighlightSections(false);
    columns->setStretchLastSection(false);
    columns->setMinimumSectionSize(1);
    for (int column = 0; column < TSampleTableModel::kColumnCount; ++column)
        SampleList->setColumnWidth(column, MainFormDesign::ListColumnWidths[static_cast<std::size_t>(column)]);

    // The selected row stays marked while the buttons have the focus.
    QPalette listPalette = SampleList->palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        listPalette.setColor(QPalette::Inactive, role, listPalette.color(QPalette::Active, role));
    SampleList->setPalette(listPalette);

    connect(SampleList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TMainForm::ListSelectionChanged);
    // The rows read anew (a reload, Undo, a refused change) clear the view's
    // selection and the table then selects its row again: the view shows the
    // table's, so that the row the commands act on is the row highlighted.
    connect(model_, &TSampleTableModel::TableSelectionChanged, this, &TMainForm::ShowTableSelection);
}

void TMainForm::SetUpControls()
{
    struct TButtonSetting {
        QPushButton* Button;
        const char* Name;
        const char* Caption;
        void (TMainForm::*Click)();
    };
    const TButtonSetting buttons[] = {
        {NewButton, "Button6", QT_TR_NOOP("New"), &TMainForm::NewClicked},
        {LoadButton, "Button1", QT_TR_NOOP("&Load"), &TMainForm::LoadClicked},
        {PlayButton, "Button2", kPlayCaption, &TMainForm::PlayClicked},
        {AddButton, "Button4", QT_TR_NOOP("&Add"), &TMainForm::AddClicked},
        {ExtractButton, "Button3", QT_TR_NOOP("&Extract"), &TMainForm::ExtractClicked},
        {ReplaceButton, "Button5", QT_TR_NOOP("&Replace"), &TMainForm::ReplaceClicked},
    };
    for (const TButtonSetting& setting : buttons) {
        setting.Button->setObjectName(QString::fromLatin1(setting.Name));
        setting.Button->setText(tr(setting.Caption));
        connect(setting.Button, &QPushButton::clicked, this, setting.Click);
    }

    for (const auto& [button, place] : DesignedButtonPlaces())
        button->setGeometry(place);

    AutoPlayBox->setObjectName(QStringLiteral("CheckBox1"));
    //: Its accelerator (&) differs from the buttons' (Add may share it, and then has no shortcut).
    AutoPlayBox->setText(tr("&Auto play"));
    // Words that need more room than designed (another language's) widen the box to the left.
    AutoPlayBox->setGeometry(WidenedToTheLeft(MainFormDesign::AutoPlayBox, AutoPlayBox->sizeHint().width()));
    AutoPlayBox->setChecked(false);

    // "&Add" shares its letter with "&Auto play", which was created first and
    // so takes it: Add keeps the underline but gets no shortcut. (A language
    // that gives Add a letter of its own keeps its shortcut.)
    if (AccessLetter(AddButton->text()) == AccessLetter(AutoPlayBox->text()))
        AddButton->setShortcut(QKeySequence());

    MakerLabel->setObjectName(QStringLiteral("Label2"));
    MakerLabel->setText(QString::fromLatin1(kMakerName));

    AddressLabel->setObjectName(QStringLiteral("Label1"));
    AddressLabel->setText(QString::fromLatin1(kMakerAddress));
    QFont addressFont = font();
    addressFont.setUnderline(false);
    AddressLabel->setFont(addressFont);
    SetTextColour(*AddressLabel, kAddressColour);
    AddressLabel->setMouseTracking(true);  // moves without a button held count too
    addressFilter_ = std::make_unique<TWidgetEventFilter>(*AddressLabel, [this](QEvent* event) {
        if (event->type() == QEvent::MouseMove)
            AddressHovered();
        else if (event->type() == QEvent::Leave)
            AddressLeft();
        return false;
    });

    // The address keeps its distance from the name when the name grows.
    const int nameGrowth = PlaceLabel(*MakerLabel, MainFormDesign::MakerLabel);
    PlaceLabel(*AddressLabel, MainFormDesign::AddressLabel.translated(nameGrowth, 0));
}

void TMainForm::SetUpFocusOrder()
{
    QWidget* const order[] = {SampleList,  LoadButton, PlayButton,    ExtractButton,
                              AutoPlayBox, AddButton,  ReplaceButton, NewButton};
    for (std::size_t k = 0; k + 1 < std::size(order); ++k)
        setTabOrder(order[k], order[k + 1]);
    SampleList->setFocus();
}

void TMainForm::SetUpPlayKeys()
{
    listKeys_ = std::make_unique<TListKeys>(
        *SampleList, table_, [this](int row) { PlayRow(row); }, [this] { return AutoPlayBox->isChecked(); });
    auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this, this, &QWidget::close);
    quit->setContext(Qt::WindowShortcut);
    // Esc is the window's only while a sound plays (ShowPlaying adds it);
    // otherwise it is left to a cell being edited, a menu or a dialog. So is
    // the Play button's access key, which its text loses while it reads
    // "Stop 0:12".
    stopAction_ = new QAction(this);
    stopAction_->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence::mnemonic(tr(kPlayCaption))});
    stopAction_->setShortcutContext(Qt::WindowShortcut);
    connect(stopAction_, &QAction::triggered, this, [this] { player_.Stop(); });
}

void TMainForm::SetUpListMenu()
{
    listMenu_ = std::make_unique<TListMenu>(
        *this, *SampleList, editor_, runner_, errorBox_,
        TListMenu::TWindowCommands{
            .Play = [this] { PlayClicked(); },
            .Extract = [this] { ExtractClicked(); },
            .Replace = [this] { ReplaceClicked(); },
            .New = [this] { NewClicked(); },
            .Load = [this] { LoadClicked(); },
            .TakeHistoryStep = [this](bool undo) { TakeHistoryStep(undo); },
            .OpenBank = [this](const QString& dataPath) { OpenBank(dataPath); },
            .Note = [this](const QString& note) { emit StatusNote(note); },
            .RowsAdded = [this](int rowsBefore) { ScrollToLastRowIfAdded(rowsBefore); },
        });
    SetUpCellEdits();
}

void TMainForm::PlayRow(int row)
{
    if (!runner_.State().SampleCommands() || row < 0 || row >= table_.Count())
        return;
    if (table_.SelectedRow() != row) {
        // Selecting it runs auto play when the box is checked; that play is the one asked for.
        SampleList->selectRow(row);
        if (AutoPlayBox->isChecked())
            return;
    }
    PlaySelected();
}

void TMainForm::ShowPlaying(int64_t played, int64_t size, int32_t rate)
{
    if (!actions().contains(stopAction_))
        addAction(stopAction_);
    // Without the position, which changes all along.
    NamePlayButton(tr("Stop"));
    soundPanel_->ShowPlayed(played);
    const std::array<QString, 3> captions = PlayingCaptions(played, size, rate);
    // The whole of it where the button shows less.
    PlayButton->setToolTip(captions[0]);
    PlayButton->setText(FittingCaption(captions));
}

// "Stop 0:01.2 / 0:02.4", "Stop 1.2/2.4" and the position alone, "Stop 0:01.2".
std::array<QString, 3> TMainForm::PlayingCaptions(int64_t played, int64_t size, int32_t rate) const
{
    //: The Play button while a sound plays: clicked, it stops the sound; %1 is how far it has played.
    const QString stop = tr("Stop %1");
    // The locale's decimal sign, as the facts line and the time axis have it.
    const char localeSign = QLocale().decimalPoint().at(0).toLatin1();
    const char sign = localeSign != 0 ? localeSign : '.';
    return {stop.arg(QString::fromStdString(FinePlayPositionText(played, size, rate, sign))),
            stop.arg(QString::fromStdString(CompactPlayPositionText(played, size, rate, sign))),
            stop.arg(QString::fromStdString(FinePlayedText(played, size, rate, sign)))};
}

// The first caption the Play button has room for in the window's font, else the last.
QString TMainForm::FittingCaption(const std::array<QString, 3>& captions) const
{
    // The text stands centred between the frame's edges, a little clear of them.
    QStyleOptionButton option;
    option.initFrom(PlayButton);
    const int room = PlayButton->style()->subElementRect(QStyle::SE_PushButtonContents, &option, PlayButton).width() -
        2 * kCaptionClearance;
    for (const QString& caption : captions)
        if (PlayButton->fontMetrics().horizontalAdvance(caption) <= room)
            return caption;
    return captions[std::size(captions) - 1];
}

void TMainForm::ShowStopped()
{
    removeAction(stopAction_);
    PlayButton->setText(tr(kPlayCaption));
    PlayButton->setToolTip({});
    NamePlayButton(PlayButton->text());
    soundPanel_->ShowPlayed(std::nullopt);
}

QMimeData* TMainForm::RowDragData(int row)
{
    return drops_->RowDragData(row);
}

void TMainForm::OpenBank(const QString& dataPath)
{
    runner_.Run([&] { editor_.LoadBank(dataPath.toStdString()); });
}

QLabel* TMainForm::Note() const
{
    return note_;
}

void TMainForm::CommandFinished()
{
    if (!runner_.Busy())
        bankWatch_->Follow();
    ShowCommandState();
}

void TMainForm::TakeHistoryStep(bool undo)
{
    const TCommandState state = runner_.State();
    const std::optional<TUndoStep> step = undo ? state.UndoStep : state.RedoStep;
    bool taken = false;
    runner_.Run([&] {
        if (undo)
            editor_.Undo();
        else
            editor_.Redo();
        taken = step.has_value();
    });
    if (!taken)
        return;
    // The row the step brought back, made again or changed.
    if (const std::optional<int> row = RowShownAfterStep(*step, undo, table_.Count())) {
        table_.Select(*row);
        ScrollToSelectedRowSoon();
    }
    emit StatusNote(HistoryNote(undo, *step));
}

void TMainForm::EnableSampleCommands()
{
    ShowCommandState();
}

std::array<std::pair<QPushButton*, bool>, 6> TMainForm::ButtonsEnabled(const TCommandState& state) const
{
    return {{{NewButton, state.ChooseBank()},
             {LoadButton, state.ChooseBank()},
             {PlayButton, state.SampleCommands()},
             {AddButton, state.SampleCommands()},
             {ExtractButton, state.SampleCommands()},
             {ReplaceButton, state.SampleCommands()}}};
}

void TMainForm::ShowCommandState()
{
    const TCommandState state = runner_.State();
    const std::array<std::pair<QPushButton*, bool>, 6> buttons = ButtonsEnabled(state);
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        const auto& [button, enabled] = buttons[k];
        if (!shownState_ || ButtonsEnabled(*shownState_)[k].second != enabled)
            button->setEnabled(enabled);
    }
    shownState_ = state;
    listMenu_->Show(state);
}

void TMainForm::LoadClicked()
{
    runner_.Run([this] { editor_.Load(); });
}

void TMainForm::PlayClicked()
{
    // The button reads "Stop" while a sound plays.
    if (player_.Playing())
        player_.Stop();
    else if (RowSelectedOrSayWhy(TRowCommand::Play))
        PlaySelected();
}

bool TMainForm::RowSelectedOrSayWhy(TRowCommand command)
{
    if (table_.SelectedRow())
        return true;
    if (table_.Count() == 0) {
        emit StatusNote(command == TRowCommand::Add
                            ? tr("The list shows no samples: Add sound... in the list's menu (Ctrl+Shift+A) adds one.")
                            : tr("The list shows no samples."));
        return false;
    }
    switch (command) {
    case TRowCommand::Play:
        emit StatusNote(tr("Select the sample to play first."));
        break;
    case TRowCommand::Extract:
        emit StatusNote(tr("Select the sample to extract first."));
        break;
    case TRowCommand::Replace:
        emit StatusNote(tr("Select the sample to replace first."));
        break;
    case TRowCommand::Add:
        emit StatusNote(tr("Select a sample first, or use Add sound... in the list's menu (Ctrl+Shift+A), which needs "
                           "none."));
        break;
    }
    return false;
}

void TMainForm::PlaySelected()
{
    runner_.Run([this] { editor_.Play(); });
}

void TMainForm::ExtractClicked()
{
    if (RowSelectedOrSayWhy(TRowCommand::Extract))
        runner_.RunLong(tr("Extracting..."), [this] { editor_.Extract(); });
}

void TMainForm::AddClicked()
{
    if (!RowSelectedOrSayWhy(TRowCommand::Add))
        return;
    const int rowsBefore = table_.Count();
    runner_.RunLong(tr("Adding..."), [this] { editor_.Add(); });
    ScrollToLastRowIfAdded(rowsBefore);
}

void TMainForm::ShowTableSelection()
{
    const QModelIndexList shown = SampleList->selectionModel()->selectedRows();
    const std::optional<int> row = table_.SelectedRow();
    if (shown.size() == (row ? 1 : 0) && (!row || shown.first().row() == *row))
        return;
    if (row)
        SampleList->selectRow(*row);
    else
        SampleList->clearSelection();
}

void TMainForm::ScrollToLastRowIfAdded(int rowsBefore)
{
    // The new row is the selected one (the editor selects the row it made).
    if (table_.Count() > rowsBefore)
        ScrollToSelectedRowSoon();
}

void TMainForm::ScrollToSelectedRowSoon()
{
    // Once the view has laid the new rows out (it does so on its next turn).
    QTimer::singleShot(0, this, [this] {
        if (const std::optional<int> row = table_.SelectedRow(); row && *row < table_.Count())
            SampleList->scrollTo(SampleList->model()->index(*row, 0));
    });
}

void TMainForm::ReplaceClicked()
{
    if (RowSelectedOrSayWhy(TRowCommand::Replace))
        runner_.RunLong(tr("Replacing..."), [this] { editor_.Replace(); });
}

void TMainForm::NewClicked()
{
    runner_.RunLong(tr("Making the new bank..."), [this] { editor_.New(); });
}

void TMainForm::ListSelectionChanged()
{
    std::optional<int> row;
    const QModelIndexList selected = SampleList->selectionModel()->selectedRows();
    if (!selected.isEmpty())
        row = selected.first().row();
    if (row == table_.SelectedRow())
        return;
    // Another row selected stops the sound at once; Auto play then plays the new one.
    runner_.Run([this, row] {
        table_.Select(row);
        soundPanel_->ShowSelected();
        editor_.SelectionChanged(AutoPlayBox->isChecked());
    });
}

void TMainForm::AddressHovered()
{
    SetTextColour(*AddressLabel, kAddressHoverColour);
}

void TMainForm::AddressLeft()
{
    SetTextColour(*AddressLabel, kAddressColour);
}

// A letter typed alone reaches the window when a button or the check box has
// the focus and does not use it; it then works as its access letter, offered
// to the controls in the order they were made.
void TMainForm::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    if (event->modifiers() == Qt::NoModifier && typed.size() == 1 && typed[0].isLetterOrNumber()) {
        const QChar letter = typed[0].toUpper();
        QAbstractButton* const controls[] = {LoadButton, PlayButton,    ExtractButton, AutoPlayBox,
                                             AddButton,  ReplaceButton, NewButton};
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
