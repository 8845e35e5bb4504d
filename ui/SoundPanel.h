#pragma once
// The space below the list when the window is taller than its default: a
// line of facts about the bank and the selected sample, and the sample's
// waveform. It follows the list's model by itself (Load, Add, Replace, New,
// a reload); the window tells it when the selection changes and how far a
// sound has played. Hidden, it does no work.

#include <cstdint>
#include <optional>
#include <string>

#include <QWidget>

class QAbstractItemModel;
class QLabel;
class QTimer;
class TSampleTable;
class TWaveformView;

class TSoundPanel : public QWidget {
    Q_OBJECT
public:
    // `bankPath` is the window's, read whenever the panel is brought up to date.
    TSoundPanel(const TSampleTable& table, const std::string& bankPath, QAbstractItemModel& model,
                QWidget* parent = nullptr);

    // Brings the facts and the waveform up to the table's selected row.
    void ShowSelected();
    // Bytes of the selected sample played so far; nothing when no sound plays.
    void ShowPlayed(std::optional<int64_t> playedBytes);
    // A few words at the end of the facts line for a while ("Loaded again: ...").
    void ShowNote(const QString& note);

    QLabel* Facts() const { return facts_; }
    TWaveformView* Waveform() const { return waveform_; }

signals:
    // The waveform of sample `row` was clicked: play it from byte `from` on.
    void PlayRequested(int row, int64_t from);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ShowFacts();
    // Later in this turn of the event loop, once a command has finished with the table.
    void ShowSelectedSoon();

    const TSampleTable& table_;
    const std::string& bankPath_;
    QLabel* const facts_;
    TWaveformView* const waveform_;
    bool refreshQueued_ = false;
    QString note_;
    QTimer* const noteTimer_;
};
