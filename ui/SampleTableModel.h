#pragma once
// The sample table as a Qt item model for the window's list: the caption
// column and the five value columns. Texts are made only for the rows on
// screen, from records read as they are shown (SampleTable.h), so a bank of
// a million samples shows at once.

#include <QAbstractTableModel>

#include <functional>
#include <optional>

#include "operations/SampleSettings.h"
#include "operations/SampleTable.h"

class TSampleTableModel : public QAbstractTableModel, private ISampleTableObserver {
    Q_OBJECT
public:
    static constexpr int kCaptionColumn = 0;
    static constexpr int kColumnCount = 1 + kSampleColumnCount;

    explicit TSampleTableModel(TSampleTable& table, QObject* parent = nullptr);
    ~TSampleTableModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An edited cell's text goes to the handler, which changes the bank (or
    // refuses); the cell shows what the table then holds.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The setting a column holds: the Sample Rate and loop columns are edited
    // in place; the caption, Size and Start columns are not.
    static std::optional<ESampleSetting> SettingOfColumn(int column);
    using TCellEdit = std::function<void(int row, ESampleSetting setting, const QString& text)>;
    void SetCellEdit(TCellEdit edit) { cellEdit_ = std::move(edit); }

signals:
    // The table's selected row changed (or was set again after its rows were
    // read anew); the view is to show it.
    void TableSelectionChanged();

private:
    void TableAboutToReset() override;
    void TableReset() override;
    void RowsAboutToBeAppended(int first, int last) override;
    void RowsAppended(int first, int last) override;
    void RowsChanged(int first, int last) override;
    void SelectionChanged() override;

    TSampleTable& table_;
    TCellEdit cellEdit_;
};
