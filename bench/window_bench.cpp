// Loads a bank into the real window, offscreen, and times it until the rows
// are on screen: the Load click (index read, table filled, model reset) and
// then every event it left behind, painting included.
//
//   window_bench BANK
//
// Prints one line:
//   window load_ms=<click> shown_ms=<click to painted> scroll_ms=<to the last row> maxrss_kib=<KiB> rows=<n>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include <QApplication>
#include <QTableView>

#include "FakePorts.h"
#include "ui/ErrorBox.h"
#include "ui/derizadidi.h"

namespace {

class TRememberedError : public IErrorBox {
public:
    void ShowError(const QString&, const QString& text, const QString&) override { failure = text.toStdString(); }
    std::optional<std::string> failure;
};

double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Runs what is queued, posted events and the paints they cause, then paints
// the window once more so that nothing is left for later.
void SettleAndPaint(QWidget& window)
{
    QApplication::processEvents();
    QApplication::sendPostedEvents();
    window.repaint();
    QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: window_bench BANK\n", stderr);
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    TScriptedDialogs dialogs;
    dialogs.Answers = {argv[1]};
    TCapturingSound sound;
    TRememberedError errors;
    TMainForm window(dialogs, sound, errors);
    window.show();
    SettleAndPaint(window);

    const auto start = std::chrono::steady_clock::now();
    window.LoadClicked();
    const double loadMs = MillisecondsSince(start);
    SettleAndPaint(window);
    const double shownMs = MillisecondsSince(start);
    if (errors.failure) {
        std::fprintf(stderr, "window_bench: %s\n", errors.failure->c_str());
        return 1;
    }

    const auto scrollStart = std::chrono::steady_clock::now();
    window.SampleList->scrollToBottom();
    SettleAndPaint(window);
    const double scrollMs = MillisecondsSince(scrollStart);

    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("window load_ms=%.1f shown_ms=%.1f scroll_ms=%.1f maxrss_kib=%ld rows=%d\n", loadMs, shownMs,
                scrollMs, usage.ru_maxrss, window.SampleTable().Count());
    return 0;
}
