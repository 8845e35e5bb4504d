#include "ui/SampleTableModel.h"

#include <string_view>

namespace {

// The list's headers as the sample table names them, for the catalogue.
constexpr const char* kHeaders[] = {
    QT_TRANSLATE_NOOP("TSampleTableModel", "Index"),
    QT_TRANSLATE_NOOP("TSampleTableModel", "Size (byte)"),
    QT_TRANSLATE_NOOP("TSampleTableModel", "Start Pos(Byte)"),
    QT_TRANSLATE_NOOP("TSampleTableModel", "Sample Rate(Hz)"),
    QT_TRANSLATE_NOOP("TSampleTableModel", "Loop Start"),
    QT_TRANSLATE_NOOP("TSampleTableModel", "Loop End"),
};

constexpr bool SameAsTheTables()
{
    if (std::size(kHeaders) != std::size(kSampleHeaders))
        return false;
    for (std::size_t k = 0; k < std::size(kHeaders); ++k)
        if (std::string_view(kHeaders[k]) != kSampleHeaders[k])
            return false;
    return true;
}
static_assert(SameAsTheTables(), "the catalogue's headers are the sample table's");

}  // namespace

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
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || !index.isValid() || index.row() >= table_.Count())
        return {};

    if (index.column() == kCaptionColumn)
        return QStringLiteral("Sound ") + QString::number(index.row() + 1) + QStringLiteral(".wav");
    return QString::number(FieldOfColumn(table_.ShownRecordAt(index.row()), index.column() - 1));
}

QVariant TSampleTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= kColumnCount)
        return {};
    return tr(kHeaders[section]);
}

Qt::ItemFlags TSampleTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    return SettingOfColumn(index.column()) && cellEdit_ ? flags | Qt::ItemIsEditable : flags;
}

std::optional<ESampleSetting> TSampleTableModel::SettingOfColumn(int column)
{
    switch (column - 1) {
    case ColSampleRate:
        return ESampleSetting::Rate;
    case ColLoopStart:
        return ESampleSetting::LoopStart;
    case ColLoopEnd:
        return ESampleSetting::LoopEnd;
    default:
        return std::nullopt;
    }
}

bool TSampleTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const auto setting = SettingOfColumn(index.column());
    if (role != Qt::EditRole || !index.isValid() || !setting || !cellEdit_)
        return false;
    cellEdit_(index.row(), *setting, value.toString().trimmed());
    return true;
}

void TSampleTableModel::TableAboutToReset()
{
    beginResetModel();
}

void TSampleTableModel::TableReset()
{
    endResetModel();
}

// Rows added to an empty table (a Load) are a reset to the views: a header
// then lays out its million sections in one pass, rather than inserting them
// (13 ms against 8.5 for the Load of a million rows here).
void TSampleTableModel::RowsAboutToBeAppended(int first, int last)
{
    if (first == 0)
        beginResetModel();
    else
        beginInsertRows(QModelIndex(), first, last);
}

void TSampleTableModel::RowsAppended(int first, int /*last*/)
{
    if (first == 0)
        endResetModel();
    else
        endInsertRows();
}

void TSampleTableModel::RowsChanged(int first, int last)
{
    emit dataChanged(index(first, 0), index(last, kColumnCount - 1), {Qt::DisplayRole});
}

void TSampleTableModel::SelectionChanged()
{
    emit TableSelectionChanged();
}
