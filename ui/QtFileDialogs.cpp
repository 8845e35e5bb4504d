#include "ui/QtFileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace {

std::optional<std::string> Execute(QFileDialog& dialog, const std::string& filter, const std::string& fileName)
{
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite |
                      QFileDialog::HideNameFilterDetails);
    // A name may be typed that does not exist yet (New makes its bank there).
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QtNameFilters(filter));
    dialog.setSizeGripEnabled(true);
    dialog.selectFile(QString::fromStdString(fileName));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.first().toStdString();
}

}  // namespace

QString QtNameFilters(const std::string& filter)
{
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype k = 0; k + 1 < parts.size(); k += 2)
        // Patterns are listed with ';' here and with spaces by Qt.
        filters << parts[k] + QStringLiteral(" (") + QString(parts[k + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) +
                       QLatin1Char(')');
    return filters.join(QStringLiteral(";;"));
}

std::optional<std::string> TQtFileDialogs::ExecuteOpen(const std::string& filter, const std::string& fileName)
{
    QFileDialog dialog(QApplication::activeWindow(), QStringLiteral("Open"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    return Execute(dialog, filter, fileName);
}

std::optional<std::string> TQtFileDialogs::ExecuteSave(const std::string& fileName)
{
    QFileDialog dialog(QApplication::activeWindow(), QString::fromUtf8(kExtractTitle));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    return Execute(dialog, kExtractFilter, fileName);
}

QString ConvertRateQuestion(int32_t fileRate, int32_t sampleRate)
{
    return QStringLiteral("The sound file plays at %1 Hz and this sample at %2 Hz.\n\n"
                          "Convert the file to %2 Hz? (No keeps the file's rate.)")
        .arg(fileRate)
        .arg(sampleRate);
}

bool TQtFileDialogs::AskToConvertRate(int32_t fileRate, int32_t sampleRate)
{
    return QMessageBox::question(QApplication::activeWindow(), QStringLiteral("Replace"),
                                 ConvertRateQuestion(fileRate, sampleRate), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}
