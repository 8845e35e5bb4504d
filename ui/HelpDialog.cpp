#include "ui/HelpDialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QtGlobal>

namespace {

constexpr char kProgramName[] = "Talvo Sound Editor";  // a name: every language keeps it
constexpr char kContext[] = "THelpDialog";

QString Translated(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

QString Row(const QString& first, const QString& second)
{
    return QStringLiteral("<tr><td style=\"white-space:nowrap\"><b>%1</b></td><td>%2</td></tr>")
        .arg(first.toHtmlEscaped(), second.toHtmlEscaped());
}

QString Table(const QString& rows)
{
    return QStringLiteral("<table cellspacing=\"0\" cellpadding=\"3\">") + rows + QStringLiteral("</table>");
}

}  // namespace

QString ShortcutsPage()
{
    // Keys as the keyboard names them, and what they do.
    static const std::pair<const char*, const char*> shortcuts[] = {
        {QT_TRANSLATE_NOOP("THelpDialog", "Space, Enter, double click"),
         QT_TRANSLATE_NOOP("THelpDialog", "Play the row (a double click on a rate or loop value edits it)")},
        {QT_TRANSLATE_NOOP("THelpDialog", "Esc"),
         QT_TRANSLATE_NOOP("THelpDialog", "Stop the sound (so do Stop, and any other command)")},
        {QT_TRANSLATE_NOOP("THelpDialog", "Alt+P"),
         QT_TRANSLATE_NOOP("THelpDialog", "Play, or Stop while a sound plays")},
        {QT_TRANSLATE_NOOP("THelpDialog", "Alt+L, Ctrl+O"), QT_TRANSLATE_NOOP("THelpDialog", "Load a bank")},
        {QT_TRANSLATE_NOOP("THelpDialog", "Ctrl+N"), QT_TRANSLATE_NOOP("THelpDialog", "Make a new bank")},
        {QT_TRANSLATE_NOOP("THelpDialog", "Alt+E"), QT_TRANSLATE_NOOP("THelpDialog", "Extract the selected sample")},
        {QT_TRANSLATE_NOOP("THelpDialog", "Alt+R"), QT_TRANSLATE_NOOP("THelpDialog", "Replace the selected sample")},
        {QT_TRANSLATE_NOOP("THelpDialog", "Ctrl+Shift+A"),
         QT_TRANSLATE_NOOP("THelpDialog", "Add a sound file at the end (no row need be selected)")},
        {QT_TRANSLATE_NOOP("THelpDialog", "Insert"),
         QT_TRANSLATE_NOOP("THelpDialog", "Insert a sound file before the selected sample")},
        {QT_TRANSLATE_NOOP("THelpDialog", "Ctrl+Shift+E"),
         QT_TRANSLATE_NOOP("THelpDialog", "Extract every sample to a folder")},
        {QT_TRANSLATE_NOOP("THelpDialog", "Ctrl+Shift+R"),
         QT_TRANSLATE_NOOP("THelpDialog", "Replace samples from a folder of \"Sound N.wav\" files")},
        //: The letters are the window's accelerators (&) in this language.
        {QT_TRANSLATE_NOOP("THelpDialog", "Alt+A"),
         QT_TRANSLATE_NOOP("THelpDialog", "Auto play on or off (Add has no letter of its own)")},
        {QT_TRANSLATE_NOOP("THelpDialog", "Up, Down"),
         QT_TRANSLATE_NOOP("THelpDialog", "Select another row (with Auto play, it plays)")},
        {QT_TRANSLATE_NOOP("THelpDialog", "Ctrl+Z"), QT_TRANSLATE_NOOP("THelpDialog", "Undo the latest change")},
        {QT_TRANSLATE_NOOP("THelpDialog", "Ctrl+Shift+Z, Ctrl+Y"), QT_TRANSLATE_NOOP("THelpDialog", "Redo")},
        {QT_TRANSLATE_NOOP("THelpDialog", "Delete"),
         QT_TRANSLATE_NOOP("THelpDialog", "Delete the selected sample (after a question)")},
        {QT_TRANSLATE_NOOP("THelpDialog", "Ctrl+Up, Ctrl+Down"),
         QT_TRANSLATE_NOOP("THelpDialog", "Move the selected sample up or down")},
        {QT_TRANSLATE_NOOP("THelpDialog", "F2, double click"),
         QT_TRANSLATE_NOOP("THelpDialog",
                           "Edit a Sample Rate, Loop Start or Loop End cell (F2 on another cell: the row's rate)")},
        {QT_TRANSLATE_NOOP("THelpDialog", "Menu key, right click"),
         QT_TRANSLATE_NOOP("THelpDialog", "The list's menu: Add sound, whole-bank commands, help")},
        {QT_TRANSLATE_NOOP("THelpDialog", "Ctrl+Q"), QT_TRANSLATE_NOOP("THelpDialog", "Quit")},
        {QT_TRANSLATE_NOOP("THelpDialog", "F1"), QT_TRANSLATE_NOOP("THelpDialog", "This help")},
        {QT_TRANSLATE_NOOP("THelpDialog", "Ctrl+Shift+F1"),
         QT_TRANSLATE_NOOP("THelpDialog", "About: the version, the libraries and their licences")},
    };
    QString rows;
    for (const auto& [keys, what] : shortcuts)
        rows += Row(Translated(keys), Translated(what));
    return QStringLiteral("<h3>%1</h3>").arg(Translated(QT_TRANSLATE_NOOP("THelpDialog", "Keyboard shortcuts"))) +
        Table(rows) +
        QStringLiteral("<p>%1</p>")
            .arg(Translated(QT_TRANSLATE_NOOP(
                "THelpDialog",
                "With a button or Auto play focused, its letter works without Alt. Sound files dropped "
                "on a row replace it, between two rows are inserted there, below the rows are added at "
                "the end; a row dragged out becomes its \"Sound N.wav\".")));
}

QString AboutPage()
{
    // The libraries' names and licences are names; what each is for is translated.
    static const std::pair<const char*, const char*> libraries[] = {
        {"Qt", QT_TRANSLATE_NOOP("THelpDialog", "LGPL-3.0 (the window)")},
        {"libsndfile", QT_TRANSLATE_NOOP("THelpDialog", "LGPL-2.1-or-later (WAV, AIFF, FLAC, Ogg, Opus and more)")},
        {"libmpg123", QT_TRANSLATE_NOOP("THelpDialog", "LGPL-2.1 (MP3)")},
        {"libopusenc", QT_TRANSLATE_NOOP("THelpDialog", "BSD-3-Clause (Opus written)")},
        {"libsoxr", QT_TRANSLATE_NOOP("THelpDialog", "LGPL-2.1-or-later (rate conversion)")},
        {"libpulse-simple", QT_TRANSLATE_NOOP("THelpDialog", "LGPL-2.1-or-later (sound output)")},
    };
    QString rows;
    for (const auto& [library, licence] : libraries)
        rows += Row(QString::fromLatin1(library), Translated(licence));
    return QStringLiteral("<h3>%1 %2</h3>").arg(QString::fromLatin1(kProgramName), QStringLiteral(SOUNDBANK_VERSION)) +
        QStringLiteral("<p>%1</p><p>%2</p>")
            .arg(Translated(QT_TRANSLATE_NOOP("THelpDialog",
                                              "An editor for sound banks: a .raw data file of 16-bit "
                                              "mono samples and its .sdt index.")),
                 Translated(QT_TRANSLATE_NOOP("THelpDialog", "Built on:"))) +
        Table(rows) +
        QStringLiteral("<p>%1</p>")
            .arg(Translated(QT_TRANSLATE_NOOP("THelpDialog", "Qt %1 at run time."))
                     .arg(QString::fromLatin1(qVersion())));
}

THelpDialog::THelpDialog(QWidget* parent) : QDialog(parent), browser_(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("HelpDialog"));
    browser_->setOpenLinks(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_);
    layout->addWidget(buttons);
    resize(540, 500);
}

void THelpDialog::ShowPage(TPage page)
{
    const bool shortcuts = page == TPage::Shortcuts;
    setWindowTitle(shortcuts ? tr("Keyboard shortcuts") : tr("About %1").arg(QString::fromLatin1(kProgramName)));
    browser_->setHtml(shortcuts ? ShortcutsPage() : AboutPage());
    browser_->setAccessibleName(windowTitle());
    show();
    raise();
    activateWindow();
}

QString THelpDialog::Text() const
{
    return browser_->toPlainText();
}
