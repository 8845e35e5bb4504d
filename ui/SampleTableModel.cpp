#include "ui/SampleTableModel.h"

TSampleTableModel::TSampleTableModel(TSampleTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table)
{
    table_.SetObserver(this);
}

TSampleTableModel::~TSampleTableModel()
{
    table_.SetObserver(nullptr);
}

int TSampleTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : table_.Count();
}

int TSampleTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant TSampleTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= table_.Count())
        return {};

    if (index.column() == kCaptionColumn)
        return QStringLiteral("Sound ") + QString::number(index.row() + 1) + QStringLiteral(".wav");
    return QString::number(table_.GetColumn(index.row(), index.column() - 1));
}

QVariant TSampleTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= kColumnCount)
        return {};
    return QString::fromLatin1(kSampleHeaders[section]);
}

Qt::ItemFlags TSampleTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void TSampleTableModel::TableAboutToReset()
{
    beginResetModel();
}

void TSampleTableModel::TableReset()
{
    endResetModel();
}

void TSampleTableModel::RowsAboutToBeAppended(int first, int last)
{
    beginInsertRows(QModelIndex(), first, last);
}

void TSampleTableModel::RowsAppended(int /*first*/, int /*last*/)
{
    endInsertRows();
}

void TSampleTableModel::RowsChanged(int first, int last)
{
    emit dataChanged(index(first, 0), index(last, kColumnCount - 1), {Qt::DisplayRole});
}
