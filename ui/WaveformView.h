#pragma once
// A sample's waveform: the lowest and highest value under every pixel column,
// columns holding a clipped frame in red, a time axis in seconds from the
// sample's rate and a playhead while it plays.
//
// The peaks are measured from the data file on a worker thread of the view's
// own and kept for the samples seen lately; the window never waits for them.
// Meanwhile the view shows how far the measuring has got. A click on the
// waveform asks for the sample to play from there. Nothing is read
// while the view is hidden. To a screen reader it is a picture (a graphic)
// whose description says what it shows.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QThreadPool>
#include <QWidget>

#include "operations/WaveformCache.h"
#include "operations/WaveformPeaks.h"

class TWaveformView : public QWidget {
    Q_OBJECT
public:
    explicit TWaveformView(QWidget* parent = nullptr);
    ~TWaveformView() override;

    // Sample `row` of the bank, as `record` says it lies in the data file.
    void ShowSample(const std::string& bankPath, int row, const TIndexRecord& record);
    void ShowNothing();
    // The bank's audio may have changed: nothing measured so far is trusted.
    void ForgetPeaks();
    // Bytes of the shown sample played so far; nothing when it is not playing.
    void ShowPlayed(std::optional<int64_t> playedBytes);

    bool HasPeaks() const { return peaks_ != nullptr; }
    const std::shared_ptr<const TWaveformPeaks>& Peaks() const { return peaks_; }
    bool Measuring() const { return job_ != nullptr; }
    // What the view says instead of a waveform ("Measuring Sound 2.wav: 40%", a failure, that no sample
    // is selected), if anything.
    QString Note() const;
    std::optional<int64_t> PlayedBytes() const { return played_; }

    // The byte of the shown sample (a whole frame) under a point of the view; nothing off the waveform.
    std::optional<int64_t> ByteAt(const QPoint& point) const;

signals:
    // The shown sample's peaks have arrived, or its measuring failed.
    void Measured();
    // A click on the waveform of sample `row`: play it from byte `from` on.
    void PlayRequested(int row, int64_t from);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct TJob;
    void StartMeasuring();
    // The accessible description: what the view shows, or its note; and the pointer, a hand where a click plays.
    void Describe();
    // The waveform's place in the view: inside the frame, above the time axis.
    QRect WaveArea() const;
    void CancelMeasuring();
    void OnProgress(const TJob* job, int percent);
    void OnMeasured(const TJob* job, std::shared_ptr<const TWaveformPeaks> peaks, const QString& failure);
    const std::vector<TPeak>& ColumnsFor(int width);
    void PaintWaveform(class QPainter& painter, const QRect& area);
    void PaintTimeAxis(QPainter& painter, const QRect& area);

    std::optional<TWaveformKey> shown_;
    std::shared_ptr<const TWaveformPeaks> peaks_;
    std::optional<int64_t> played_;
    QString failure_;
    int percent_ = 0;

    TWaveformCache cache_;
    // Peaks measured before the last ForgetPeaks() are not kept.
    uint64_t generation_ = 0;
    std::shared_ptr<TJob> job_;  // the measuring of the shown sample, while it runs

    // The columns last drawn, for repainting at the same width.
    std::shared_ptr<const TWaveformPeaks> columnsOf_;
    int columnsWidth_ = -1;
    std::vector<TPeak> columns_;

    QThreadPool workers_;
};
