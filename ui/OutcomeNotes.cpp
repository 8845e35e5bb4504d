#include "ui/OutcomeNotes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include "operations/SampleTable.h"
#include "ui/UndoStepWording.h"

namespace {

// Why Replace from folder left a file out (operations/ReplaceAllFiles.h).
QString SkipReasonText(const TSkippedWave& wave)
{
    switch (wave.Reason) {
    case TSkipReason::NoSuchSample:
        return QCoreApplication::translate("OutcomeNotes", "the bank has no sample %1").arg(wave.Sample);
    case TSkipReason::NearMiss:
        //: %2 is the sample's number again, in the file name its sample has.
        return QCoreApplication::translate("OutcomeNotes", "the name for sample %1 is \"Sound %2.wav\"")
            .arg(wave.Sample)
            .arg(wave.Sample);
    case TSkipReason::NotASampleName:
        return QCoreApplication::translate("OutcomeNotes", "not named \"Sound N.wav\" for a sample N of the bank");
    }
    return {};
}

QString NameOf(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).fileName();
}

QString Samples(int count)
{
    return count == 1 ? QCoreApplication::translate("OutcomeNotes", "1 sample")
                      : QCoreApplication::translate("OutcomeNotes", "%1 samples").arg(count);
}

}  // namespace

QString ExtractAllNote(const TFolderOutcome& outcome)
{
    //: %1 is how many samples ("4 samples"), %2 the folder.
    return QCoreApplication::translate("OutcomeNotes", "%1 written to %2")
        .arg(Samples(outcome.Samples), QString::fromStdString(outcome.Folder));
}

QString ReplaceFromFolderNote(const TFolderOutcome& outcome)
{
    //: %1 is how many samples ("4 samples"), %2 the folder.
    QString note = QCoreApplication::translate("OutcomeNotes", "%1 replaced from %2")
                       .arg(Samples(outcome.Samples), QString::fromStdString(outcome.Folder));
    if (outcome.Skipped.empty())
        return note;
    QStringList skipped;
    for (const TSkippedWave& wave : outcome.Skipped)
        //: A file left out, and why.
        skipped << QCoreApplication::translate("OutcomeNotes", "%1 (%2)").arg(NameOf(wave.Path), SkipReasonText(wave));
    //: %1 lists the files left out.
    return note + QCoreApplication::translate("OutcomeNotes", "; not used: %1").arg(skipped.join(QStringLiteral(", ")));
}

QString PartlyAddedNote(const std::vector<std::string>& files, int added, int firstRow)
{
    QStringList said;
    if (added > 0) {
        QStringList names;
        for (int k = 0; k < added; ++k)
            names << NameOf(files[static_cast<std::size_t>(k)]);
        //: The rows the files were added as: "Sound 4.wav to Sound 6.wav".
        const QString rows = added == 1 ? QString::fromStdString(SampleCaption(firstRow + 1))
                                        : QCoreApplication::translate("OutcomeNotes", "%1 to %2")
                                              .arg(QString::fromStdString(SampleCaption(firstRow + 1)),
                                                   QString::fromStdString(SampleCaption(firstRow + added)));
        //: %1 lists the files added, %2 says as which rows.
        said << QCoreApplication::translate("OutcomeNotes", "Added %1 as %2.")
                    .arg(names.join(QStringLiteral(", ")), rows);
    }
    QStringList untried;
    for (std::size_t k = static_cast<std::size_t>(added) + 1; k < files.size(); ++k)
        untried << NameOf(files[k]);
    if (!untried.isEmpty())
        said << QCoreApplication::translate("OutcomeNotes", "Not tried: %1.").arg(untried.join(QStringLiteral(", ")));
    return said.join(QLatin1Char(' '));
}

QString HistoryNote(bool undone, const TUndoStep& step)
{
    const QString stepText = UndoStepText(step);
    //: %1 names the step undone, as "Replace sound 3".
    return undone ? QCoreApplication::translate("OutcomeNotes", "Undone: %1").arg(stepText)
                  //: %1 names the step redone, as "Replace sound 3".
                  : QCoreApplication::translate("OutcomeNotes", "Redone: %1").arg(stepText);
}
