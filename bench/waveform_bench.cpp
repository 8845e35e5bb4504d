// Times a sample's waveform: measuring its overview from the data file, then
// drawing it offscreen at 1600x300, both at a new width (the columns reduced
// from the overview, then painted) and again at the same width.
//
//   waveform_bench BANK ROW [RUNS]
//
// Prints one line:
//   waveform overview_ms=<measure> redraw_ms=<median, new width> repaint_ms=<median, same width>
//            measure_maxrss_kib=<KiB after measuring> maxrss_kib=<KiB at the end> frames=<n>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include "operations/OpenBank.h"
#include "operations/WaveformPeaks.h"
#include "ui/WaveformView.h"

namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

long MaxRssKib()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::fputs("usage: waveform_bench BANK ROW [RUNS]\n", stderr);
        return 2;
    }
    const std::string bank = argv[1];
    const int row = std::atoi(argv[2]);
    const int runs = argc == 4 ? std::max(std::atoi(argv[3]), 1) : 21;

    // The overview, as the view's worker measures it.
    TOpenSample sample = OpenSample(bank, row);
    const TIndexRecord record = sample.Record;
    std::atomic<bool> cancel{false};
    const auto start = std::chrono::steady_clock::now();
    const std::optional<TWaveformPeaks> peaks = MeasureWaveform(sample, cancel);
    const double overviewMs = MillisecondsSince(start);
    const long measureRss = MaxRssKib();

    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TWaveformView view;
    view.resize(1600, 300);
    view.ShowSample(bank, row, record);
    view.show();
    QElapsedTimer waited;
    waited.start();
    while (view.Measuring() && waited.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (!view.HasPeaks()) {
        std::fprintf(stderr, "waveform_bench: %s\n", view.Note().toStdString().c_str());
        return 1;
    }

    QImage image(1600, 300, QImage::Format_ARGB32_Premultiplied);
    const auto draw = [&](int width) {
        view.resize(width, 300);
        const auto began = std::chrono::steady_clock::now();
        QPainter painter(&image);
        view.render(&painter);
        painter.end();
        return MillisecondsSince(began);
    };
    std::vector<double> redraw;
    std::vector<double> repaint;
    for (int run = 0; run < runs; ++run) {
        redraw.push_back(draw(run % 2 == 0 ? 1600 : 1599));  // a new width each time
        repaint.push_back(draw(run % 2 == 0 ? 1600 : 1599));
    }

    std::printf("waveform overview_ms=%.1f redraw_ms=%.2f repaint_ms=%.2f measure_maxrss_kib=%ld maxrss_kib=%ld "
                "frames=%lld\n",
                overviewMs, Median(redraw), Median(repaint), measureRss, MaxRssKib(),
                static_cast<long long>(peaks ? peaks->FrameCount() : 0));
    return 0;
}
