// TMainForm to a screen reader: each control's name (a button's caption
// without its accelerator's &) and what it does, in the user's language; the
// credit line as the text it shows.

#include "ui/derizadidi.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace {

// "&Load" read as "Load", "R&&B" as "R&B".
QString WithoutAccelerator(const QString& caption)
{
    QString plain;
    for (qsizetype k = 0; k < caption.size(); ++k) {
        if (caption[k] == QLatin1Char('&') && k + 1 < caption.size())
            ++k;
        plain += caption[k];
    }
    return plain;
}

}  // namespace

void TMainForm::SetUpAccessibility()
{
    setAccessibleName(windowTitle());
    setAccessibleDescription(tr("A sound bank's samples and the commands on them"));

    SampleList->setAccessibleName(tr("Samples"));
    SampleList->setAccessibleDescription(
        tr("One row for each sample of the bank: its name, size, start, sample rate and loop points. Space or "
           "Enter plays the row, the menu key opens the list's menu"));

    const std::pair<QAbstractButton*, const char*> controls[] = {
        {NewButton, QT_TR_NOOP("Makes a new bank holding one sound file")},
        {LoadButton, QT_TR_NOOP("Opens a bank and lists its samples")},
        {PlayButton, QT_TR_NOOP("Plays the selected sample, or stops the sound playing")},
        {AddButton, QT_TR_NOOP("Adds a sound file at the end of the bank")},
        {ExtractButton, QT_TR_NOOP("Writes the selected sample to a sound file")},
        {ReplaceButton, QT_TR_NOOP("Replaces the selected sample's audio with a sound file's")},
        {AutoPlayBox, QT_TR_NOOP("Plays each sample as it is selected")},
    };
    for (const auto& [control, description] : controls) {
        control->setAccessibleName(WithoutAccelerator(control->text()));
        control->setAccessibleDescription(tr(description));
    }

    // The credit line is read as it is shown: the maker, and the maker's address.
    MakerLabel->setAccessibleName(MakerLabel->text());
    MakerLabel->setAccessibleDescription(tr("The program's maker"));
    AddressLabel->setAccessibleName(AddressLabel->text());
    AddressLabel->setAccessibleDescription(tr("The maker's web address"));
}

void TMainForm::NamePlayButton(const QString& caption)
{
    const QString name = WithoutAccelerator(caption);
    if (PlayButton->accessibleName() != name)
        PlayButton->setAccessibleName(name);
}
