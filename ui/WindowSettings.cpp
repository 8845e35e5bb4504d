#include "ui/WindowSettings.h"

#include <QSettings>

namespace {

QSettings Settings()
{
    return QSettings(QStringLiteral("Talvo"), QStringLiteral("Talvo Sound Editor"));
}

}  // namespace

std::optional<TWindowState> SavedWindowState()
{
    const QSettings settings = Settings();
    const QSize size = settings.value(QStringLiteral("window/size")).toSize();
    if (!size.isValid())
        return std::nullopt;
    return TWindowState{size, settings.value(QStringLiteral("window/maximised")).toBool()};
}

void SaveWindowState(const TWindowState& state)
{
    QSettings settings = Settings();
    settings.setValue(QStringLiteral("window/size"), state.Size);
    settings.setValue(QStringLiteral("window/maximised"), state.Maximised);
}

std::vector<int> SavedColumnWidths()
{
    std::vector<int> widths;
    for (const QVariant& width : Settings().value(QStringLiteral("list/columnWidths")).toList())
        widths.push_back(width.toInt());
    return widths;
}

void SaveColumnWidths(const std::vector<int>& widths)
{
    QVariantList kept;
    for (const int width : widths)
        kept << width;
    Settings().setValue(QStringLiteral("list/columnWidths"), kept);
}

QString LastSoundFolder()
{
    return Settings().value(QStringLiteral("dialogs/soundFolder")).toString();
}

QString LastSoundFilter()
{
    return Settings().value(QStringLiteral("dialogs/soundFilter")).toString();
}

void RememberSoundFolder(const QString& folder, const QString& filter)
{
    QSettings settings = Settings();
    settings.setValue(QStringLiteral("dialogs/soundFolder"), folder);
    settings.setValue(QStringLiteral("dialogs/soundFilter"), filter);
}

QString LastFolder()
{
    return Settings().value(QStringLiteral("dialogs/lastFolder")).toString();
}

void RememberFolder(const QString& folder)
{
    Settings().setValue(QStringLiteral("dialogs/lastFolder"), folder);
}

QStringList RecentBanks()
{
    return Settings().value(QStringLiteral("recent/banks")).toStringList().mid(0, kRecentBanks);
}

void RememberRecentBank(const QString& dataPath)
{
    QStringList banks = RecentBanks();
    banks.removeAll(dataPath);
    banks.prepend(dataPath);
    Settings().setValue(QStringLiteral("recent/banks"), banks.mid(0, kRecentBanks));
}

void ForgetRecentBank(const QString& dataPath)
{
    QStringList banks = RecentBanks();
    banks.removeAll(dataPath);
    Settings().setValue(QStringLiteral("recent/banks"), banks);
}
