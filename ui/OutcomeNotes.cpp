#include "ui/OutcomeNotes.h"

#include <QFileInfo>
#include <QStringList>

#include "operations/SampleTable.h"

namespace {

QString NameOf(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).fileName();
}

QString Samples(int count)
{
    return count == 1 ? QStringLiteral("1 sample") : QStringLiteral("%1 samples").arg(count);
}

}  // namespace

QString ExtractAllNote(const TFolderOutcome& outcome)
{
    return QStringLiteral("%1 written to %2").arg(Samples(outcome.Samples), QString::fromStdString(outcome.Folder));
}

QString ReplaceFromFolderNote(const TFolderOutcome& outcome)
{
    QString note =
        QStringLiteral("%1 replaced from %2").arg(Samples(outcome.Samples), QString::fromStdString(outcome.Folder));
    if (outcome.Skipped.empty())
        return note;
    QStringList skipped;
    for (const TSkippedWave& wave : outcome.Skipped)
        skipped << QStringLiteral("%1 (%2)").arg(NameOf(wave.Path), QString::fromStdString(wave.Reason));
    return note + QStringLiteral("; not used: ") + skipped.join(QStringLiteral(", "));
}

QString PartlyAddedNote(const std::vector<std::string>& files, int added, int firstRow)
{
    QStringList said;
    if (added > 0) {
        QStringList names;
        for (int k = 0; k < added; ++k)
            names << NameOf(files[static_cast<std::size_t>(k)]);
        const QString rows =
            added == 1 ? QString::fromStdString(SampleCaption(firstRow + 1))
                       : QStringLiteral("%1 to %2").arg(QString::fromStdString(SampleCaption(firstRow + 1)),
                                                        QString::fromStdString(SampleCaption(firstRow + added)));
        said << QStringLiteral("Added %1 as %2.").arg(names.join(QStringLiteral(", ")), rows);
    }
    QStringList untried;
    for (std::size_t k = static_cast<std::size_t>(added) + 1; k < files.size(); ++k)
        untried << NameOf(files[k]);
    if (!untried.isEmpty())
        said << QStringLiteral("Not tried: %1.").arg(untried.join(QStringLiteral(", ")));
    return said.join(QLatin1Char(' '));
}

QString HistoryNote(bool undone, const std::string& step)
{
    return QStringLiteral("%1: %2").arg(undone ? QStringLiteral("Undone") : QStringLiteral("Redone"),
                                        QString::fromStdString(step));
}
