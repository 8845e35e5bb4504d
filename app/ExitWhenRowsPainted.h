#pragma once
// For benchmarks that time the program from its start to the list's rows on
// screen: with VEVAVODADUDIVA_EXIT_WHEN_PAINTED set, the list's first paint
// with rows prints one line and the program quits,
//   rows painted: rows=<count> epoch_us=<wall clock when painted, µs since 1970>
// (bench/window_open.sh). Unset, nothing changes.

#include <QObject>

class TMainForm;

// Watches `form`'s list when the environment asks for it.
void ExitWhenRowsPaintedIfAsked(TMainForm& form);

class TRowsPaintedExit : public QObject {
public:
    explicit TRowsPaintedExit(TMainForm& form);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReportAndQuit();

    TMainForm& form_;
    bool reported_ = false;
};
