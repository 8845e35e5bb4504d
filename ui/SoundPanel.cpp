#include "ui/SoundPanel.h"

#include <algorithm>

#include <QAbstractItemModel>
#include <QLabel>
#include <QTimer>

#include "operations/BankFacts.h"
#include "operations/SampleTable.h"
#include "ui/WaveformView.h"

namespace {

constexpr int kGap = 4;  // between the facts and the waveform
constexpr int kNoteMs = 10000;

// DescribeBank()'s words in the user's language: what follows the path.
QString FactsDetails(const TBankSummary& summary)
{
    QString details = QStringLiteral(" \u2014 ");
    if (summary.Samples == 0)
        return details + TSoundPanel::tr("no samples");
    details += summary.Samples == 1
        ? TSoundPanel::tr("1 sample, %1").arg(QString::fromStdString(summary.TotalLength))
        : TSoundPanel::tr("%1 samples, %2")
              .arg(QString::number(summary.Samples), QString::fromStdString(summary.TotalLength));
    if (const auto& chosen = summary.Selected) {
        const QString length = chosen->Length ? QString::fromStdString(*chosen->Length) : TSoundPanel::tr("no rate");
        //: The selected sample: its name, its length, its rate and where it starts in the data file.
        details += QStringLiteral(" \u00b7 ") +
            TSoundPanel::tr("%1: %2, %3 Hz, at byte %4")
                .arg(QString::fromStdString(SampleCaption(chosen->Number)), length, QString::number(chosen->Rate),
                     QString::number(chosen->Offset));
    }
    return details;
}

}  // namespace

TSoundPanel::TSoundPanel(const TSampleTable& table, const std::string& bankPath, QAbstractItemModel& model,
                         QWidget* parent)
    : QWidget(parent),
      table_(table),
      bankPath_(bankPath),
      facts_(new QLabel(this)),
      waveform_(new TWaveformView(this)),
      noteTimer_(new QTimer(this))
{
    setObjectName(QStringLiteral("SoundPanel"));
    facts_->setObjectName(QStringLiteral("BankFacts"));
    facts_->setTextFormat(Qt::PlainText);
    facts_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    facts_->setFocusPolicy(Qt::NoFocus);  // the window's focus order stays as designed
    setAccessibleName(tr("Selected sample"));
    setAccessibleDescription(tr("The bank's facts and the selected sample's waveform"));
    facts_->setAccessibleDescription(tr("The bank, its samples and their length; the selected sample's length, rate "
                                        "and start in the data file"));

    noteTimer_->setSingleShot(true);
    noteTimer_->setInterval(kNoteMs);
    connect(noteTimer_, &QTimer::timeout, this, [this] {
        note_.clear();
        if (isVisible())
            ShowFacts();
    });

    // A reset is a Load, a New or a reload, and changed rows a Replace: the
    // audio behind any row may be new. Added rows leave the others' as they were.
    connect(&model, &QAbstractItemModel::modelReset, this, [this] {
        waveform_->ForgetPeaks();
        ShowSelectedSoon();
    });
    connect(&model, &QAbstractItemModel::dataChanged, this, [this] {
        waveform_->ForgetPeaks();
        ShowSelectedSoon();
    });
    connect(&model, &QAbstractItemModel::rowsInserted, this, [this] { ShowSelectedSoon(); });
    connect(waveform_, &TWaveformView::PlayRequested, this, &TSoundPanel::PlayRequested);
}

void TSoundPanel::ShowSelectedSoon()
{
    if (refreshQueued_)
        return;
    refreshQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        refreshQueued_ = false;
        ShowSelected();
    });
}

void TSoundPanel::ShowSelected()
{
    if (!isVisible())
        return;
    ShowFacts();
    const std::optional<int> row = table_.SelectedRow();
    if (row && *row < table_.Count())
        waveform_->ShowSample(bankPath_, *row, table_.ShownRecordAt(*row));
    else
        waveform_->ShowNothing();
}

void TSoundPanel::ShowPlayed(std::optional<int64_t> playedBytes)
{
    waveform_->ShowPlayed(playedBytes);
}

void TSoundPanel::ShowNote(const QString& note)
{
    note_ = note;
    noteTimer_->start();
    if (isVisible())
        ShowFacts();
}

void TSoundPanel::ShowFacts()
{
    const QString bank = QString::fromStdString(bankPath_);
    const QString details = (bank.isEmpty() ? tr("No bank loaded") : FactsDetails(SummariseBank(table_))) +
        (note_.isEmpty() ? QString() : QStringLiteral(" \u00b7 ") + note_);
    // A long path gives way in its middle, so that its file name and the details stay.
    const int room = facts_->width() - facts_->fontMetrics().horizontalAdvance(details);
    const QString path = facts_->fontMetrics().elidedText(bank, Qt::ElideMiddle, std::max(room, 0));
    facts_->setText(path + details);
    facts_->setToolTip(bank + details);
    // A screen reader reads the whole line, the path not shortened.
    facts_->setAccessibleName(bank + details);
}

void TSoundPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int factsHeight = fontMetrics().height() + 2;
    facts_->setGeometry(0, 0, width(), factsHeight);
    waveform_->setGeometry(0, factsHeight + kGap, width(), std::max(height() - factsHeight - kGap, 0));
    if (isVisible())
        ShowFacts();
}

void TSoundPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    ShowSelected();
}
