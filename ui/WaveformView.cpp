#include "ui/WaveformView.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLocale>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>

#include "bank/BankError.h"
#include "operations/OpenBank.h"
#include "operations/PlayPosition.h"
#include "operations/SampleTable.h"
#include "operations/StaleBank.h"
#include "ui/FailureWording.h"

namespace {

const QColor kWaveColour(38, 98, 168);
const QColor kClippedColour(214, 32, 32);
const QColor kPlayheadColour(232, 118, 0);

// Seconds between ticks of the time axis, the shortest that leaves room for the labels.
constexpr double kTickSteps[] = {0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5,  1,    2,    5,
                                 10,    15,    30,    60,   120,  300,  600, 900, 1800, 3600, 7200, 18000};

QString TickLabel(double seconds, double step, bool clock)
{
    if (clock)
        return QString::fromStdString(DurationText(std::llround(seconds)));
    if (seconds == 0)
        return QStringLiteral("0 s");
    const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    // With the decimal sign of the user's locale, as the facts line above has it.
    return QLocale().toString(seconds, 'f', decimals) + QStringLiteral(" s");
}

QString Caption(int row)
{
    return QString::fromStdString(SampleCaption(row + 1));
}

// The view is a picture to a screen reader, its description saying what it shows.
QAccessibleInterface* WaveformAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("TWaveformView") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    return nullptr;
}

}  // namespace

// One measuring: the view it belongs to keeps it alive and waits for it.
struct TWaveformView::TJob {
    TWaveformKey Key;
    uint64_t Generation = 0;
    std::atomic<bool> Cancel{false};
};

TWaveformView::TWaveformView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WaveformView"));
    static const bool accessible = [] {
        QAccessible::installFactory(WaveformAccessible);
        return true;
    }();
    (void)accessible;
    setAccessibleName(tr("Waveform"));
    Describe();
    workers_.setMaxThreadCount(1);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TWaveformView::~TWaveformView()
{
    // Results still on their way are queued events of this object, which
    // QObject drops when it goes.
    CancelMeasuring();
    workers_.waitForDone();
}

void TWaveformView::ShowSample(const std::string& bankPath, int row, const TIndexRecord& record)
{
    TWaveformKey key{bankPath, row, record};
    if (shown_ == key && (peaks_ || job_ || !failure_.isEmpty()))
        return;
    CancelMeasuring();
    shown_ = std::move(key);
    played_.reset();
    failure_.clear();
    peaks_ = cache_.Find(*shown_);
    if (!peaks_ && isVisible())
        StartMeasuring();
    update();
    Describe();
}

void TWaveformView::ShowNothing()
{
    CancelMeasuring();
    shown_.reset();
    peaks_.reset();
    played_.reset();
    failure_.clear();
    update();
    Describe();
}

void TWaveformView::ForgetPeaks()
{
    CancelMeasuring();
    ++generation_;
    cache_ = TWaveformCache();
    peaks_.reset();
    columnsOf_.reset();
    failure_.clear();
    if (shown_ && isVisible())
        StartMeasuring();
    update();
    Describe();
}

void TWaveformView::ShowPlayed(std::optional<int64_t> playedBytes)
{
    if (played_ == playedBytes)
        return;
    played_ = playedBytes;
    update();
}

QString TWaveformView::Note() const
{
    if (!shown_)
        return tr("Select a sample to see its waveform");
    if (!failure_.isEmpty())
        //: %1 is the sample ("Sound 2.wav"), %2 why its waveform cannot be shown.
        return tr("%1 cannot be shown: %2").arg(Caption(shown_->Row), failure_);
    if (job_ || (!peaks_ && shown_->Record.Size >= 2))
        //: %1 is the sample ("Sound 2.wav"), %2 how much of it has been read, in per cent.
        return tr("Measuring %1: %2%").arg(Caption(shown_->Row), QString::number(percent_));
    if (peaks_ && peaks_->FrameCount() == 0)
        return tr("%1 holds no audio").arg(Caption(shown_->Row));
    return {};
}

void TWaveformView::Describe()
{
    // What the picture shows, or the note drawn instead of it.
    const QString note = Note();
    const QString description = !note.isEmpty() ? note : tr("The waveform of %1").arg(Caption(shown_->Row));
    if (peaks_ && peaks_->FrameCount() > 0)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    if (description == accessibleDescription())
        return;
    setAccessibleDescription(description);
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

void TWaveformView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (shown_ && !peaks_ && !job_ && failure_.isEmpty())
        StartMeasuring();
    Describe();
}

void TWaveformView::StartMeasuring()
{
    auto job = std::make_shared<TJob>();
    job->Key = *shown_;
    job->Generation = generation_;
    job_ = job;
    percent_ = 0;
    workers_.start([this, job] {
        std::shared_ptr<const TWaveformPeaks> peaks;
        QString failure;
        try {
            TOpenSample sample = OpenSample(job->Key.BankPath, job->Key.Row, &job->Key.Record);
            int lastPercent = 0;
            std::optional<TWaveformPeaks> measured = MeasureWaveform(
                sample, job->Cancel, [&](int64_t done, int64_t total) {
                    const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 100;
                    if (percent == lastPercent)
                        return;
                    lastPercent = percent;
                    QMetaObject::invokeMethod(
                        this, [this, job, percent] { OnProgress(job.get(), percent); }, Qt::QueuedConnection);
                });
            if (!measured)
                return;  // cancelled: no one waits for it
            peaks = std::make_shared<const TWaveformPeaks>(std::move(*measured));
        } catch (const TStaleBankError&) {
            // Not loaded again here: the window's list still shows the old rows.
            failure = tr("the bank was changed by another program since it was loaded.");
        } catch (...) {
            failure = CurrentFailureTextWithPath();
        }
        QMetaObject::invokeMethod(
            this, [this, job, peaks, failure] { OnMeasured(job.get(), peaks, failure); }, Qt::QueuedConnection);
    });
}

void TWaveformView::CancelMeasuring()
{
    if (job_)
        job_->Cancel.store(true);
    job_.reset();
}

void TWaveformView::OnProgress(const TJob* job, int percent)
{
    if (job != job_.get())
        return;
    percent_ = percent;
    update();
    Describe();
}

void TWaveformView::OnMeasured(const TJob* job, std::shared_ptr<const TWaveformPeaks> peaks, const QString& failure)
{
    if (peaks && job->Generation == generation_)
        cache_.Keep(job->Key, peaks);
    if (job != job_.get())
        return;
    job_.reset();
    peaks_ = std::move(peaks);
    failure_ = failure;
    update();
    Describe();
    emit Measured();
}

const std::vector<TPeak>& TWaveformView::ColumnsFor(int width)
{
    if (columnsOf_ != peaks_ || columnsWidth_ != width) {
        columns_ = peaks_ ? peaks_->Columns(width) : std::vector<TPeak>{};
        columnsOf_ = peaks_;
        columnsWidth_ = width;
    }
    return columns_;
}

QRect TWaveformView::WaveArea() const
{
    // Too low for a time axis as well, the waveform has the whole height.
    const int axisHeight = height() >= 4 * (fontMetrics().height() + 5) ? fontMetrics().height() + 5 : 0;
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    return {inside.left(), inside.top(), inside.width(), std::max(inside.height() - axisHeight, 0)};
}

std::optional<int64_t> TWaveformView::ByteAt(const QPoint& point) const
{
    const QRect wave = WaveArea();
    if (!shown_ || !peaks_ || peaks_->FrameCount() == 0 || wave.width() <= 0 || !wave.contains(point))
        return std::nullopt;
    // As the playhead stands: the first column is the start, the last one the end.
    const double fraction = std::clamp(static_cast<double>(point.x() - wave.left()) / std::max(wave.width() - 1, 1),
                                       0.0, 1.0);
    const int64_t frames = shown_->Record.Size / 2;
    return std::min(static_cast<int64_t>(fraction * static_cast<double>(frames)), frames - 1) * 2;
}

void TWaveformView::mousePressEvent(QMouseEvent* event)
{
    const std::optional<int64_t> from = event->button() == Qt::LeftButton ? ByteAt(event->position().toPoint())
                                                                          : std::nullopt;
    if (!from) {
        QWidget::mousePressEvent(event);
        return;
    }
    emit PlayRequested(shown_->Row, *from);
}

void TWaveformView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect all = rect();
    painter.fillRect(all, palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(all.adjusted(0, 0, -1, -1));

    const QRect inside = all.adjusted(1, 1, -1, -1);
    const QRect wave = WaveArea();
    const QRect axis(inside.left(), wave.bottom() + 1, inside.width(), inside.height() - wave.height());

    if (peaks_ && peaks_->FrameCount() > 0) {
        painter.setPen(palette().color(QPalette::Midlight));
        painter.drawLine(wave.left(), wave.center().y(), wave.right(), wave.center().y());
        PaintWaveform(painter, wave);
        PaintTimeAxis(painter, axis);
    }

    const QString note = Note();
    if (note.isEmpty())
        return;
    painter.setPen(palette().color(QPalette::Text));
    const QRect noteArea = wave.adjusted(6, 4, -6, -4);
    painter.drawText(noteArea, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, note);
    if (job_) {
        // The progress line, under the note.
        const int y = wave.center().y() + fontMetrics().height();
        const QRect track(wave.left() + wave.width() / 4, y, wave.width() / 2, 4);
        painter.fillRect(track, palette().color(QPalette::Midlight));
        painter.fillRect(QRect(track.topLeft(), QSize(track.width() * percent_ / 100, track.height())), kWaveColour);
    }
}

void TWaveformView::PaintWaveform(QPainter& painter, const QRect& area)
{
    if (area.width() <= 0 || area.height() <= 0)
        return;
    const std::vector<TPeak>& columns = ColumnsFor(area.width());
    const std::vector<TPeak> drawn = JoinedToNeighbours(columns);
    const double middle = area.top() + (area.height() - 1) / 2.0;
    const double half = (area.height() - 1) / 2.0;
    const auto yOf = [&](int value) { return static_cast<int>(std::lround(middle - value * half / 32768.0)); };

    QVector<QLine> plain;
    QVector<QLine> clipped;
    plain.reserve(static_cast<qsizetype>(columns.size()));
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const TPeak& peak = drawn[c];
        if (peak.Empty())
            continue;
        const int x = area.left() + static_cast<int>(c);
        const QLine line(x, yOf(peak.Max), x, yOf(peak.Min));
        (columns[c].Clipped() ? clipped : plain).append(line);
    }
    painter.setPen(kWaveColour);
    painter.drawLines(plain);
    painter.setPen(kClippedColour);
    painter.drawLines(clipped);

    if (played_ && shown_ && shown_->Record.Size > 0) {
        const double fraction = std::clamp(static_cast<double>(*played_) / shown_->Record.Size, 0.0, 1.0);
        const int x = area.left() + static_cast<int>(fraction * (area.width() - 1));
        painter.fillRect(QRect(x - 1, area.top(), 2, area.height()), kPlayheadColour);
    }
}

void TWaveformView::PaintTimeAxis(QPainter& painter, const QRect& area)
{
    const int32_t rate = shown_ ? shown_->Record.SampleRate : 0;
    if (rate <= 0 || area.width() <= 1 || area.height() <= 0)
        return;
    const double seconds = static_cast<double>(peaks_->FrameCount()) / rate;
    const double pixelsPerSecond = (area.width() - 1) / seconds;
    const bool clock = seconds >= 60;
    const int labelRoom =
        fontMetrics().horizontalAdvance(clock ? QStringLiteral("0:00:00") : QStringLiteral("0.000 s")) + 16;
    double step = kTickSteps[std::size(kTickSteps) - 1];
    for (const double candidate : kTickSteps) {
        if (candidate * pixelsPerSecond >= labelRoom) {
            step = candidate;
            break;
        }
    }

    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(area.left(), area.top(), area.right(), area.top());
    painter.setPen(palette().color(QPalette::Text));
    const QFontMetrics metrics = fontMetrics();
    for (int64_t k = 0;; ++k) {
        const double at = static_cast<double>(k) * step;
        if (at > seconds)
            break;
        const int x = area.left() + static_cast<int>(std::lround(at * pixelsPerSecond));
        painter.drawLine(x, area.top(), x, area.top() + 3);
        const QString label = TickLabel(at, step, clock);
        const int width = metrics.horizontalAdvance(label);
        const int left = k == 0 ? x + 2 : x - width / 2;
        if (left + width > area.right())
            break;
        painter.drawText(QPoint(left, area.top() + 3 + metrics.ascent()), label);
    }
}
