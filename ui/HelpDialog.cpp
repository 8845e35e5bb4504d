#include "ui/HelpDialog.h"

#include <QDialogButtonBox>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QtGlobal>

namespace {

constexpr char kProgramName[] = "Talvo Sound Editor";

QString Rows(std::initializer_list<std::pair<const char*, const char*>> rows)
{
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"3\">");
    for (const auto& [keys, what] : rows)
        html += QStringLiteral("<tr><td style=\"white-space:nowrap\"><b>%1</b></td><td>%2</td></tr>")
                    .arg(QString::fromUtf8(keys).toHtmlEscaped(), QString::fromUtf8(what).toHtmlEscaped());
    return html + QStringLiteral("</table>");
}

}  // namespace

QString ShortcutsPage()
{
    return QStringLiteral("<h3>Keyboard shortcuts</h3>") +
        Rows({
            {"Space, Enter, double click", "Play the row"},
            {"Esc", "Stop the sound (so do Stop, and any other command)"},
            {"Alt+P", "Play, or Stop while a sound plays"},
            {"Alt+L", "Load a bank"},
            {"Alt+E", "Extract the selected sample"},
            {"Alt+R", "Replace the selected sample"},
            {"Alt+A", "Auto play on or off (Add has no letter of its own)"},
            {"Up, Down", "Select another row (with Auto play, it plays)"},
            {"Ctrl+Z", "Undo the latest change"},
            {"Ctrl+Shift+Z, Ctrl+Y", "Redo"},
            {"Delete", "Delete the selected sample (after a question)"},
            {"Ctrl+Up, Ctrl+Down", "Move the selected sample up or down"},
            {"F2, double click", "Edit a Sample Rate, Loop Start or Loop End cell"},
            {"Menu key, right click", "The list's menu: Add sound, whole-bank commands, help"},
            {"Ctrl+Q", "Quit"},
            {"F1", "This help"},
        }) +
        QStringLiteral("<p>With a button or Auto play focused, its letter works without Alt. Sound files dropped "
                       "on a row replace it, between two rows are inserted there, below the rows are added at "
                       "the end; a row dragged out becomes its \"Sound N.wav\".</p>");
}

QString AboutPage()
{
    return QStringLiteral("<h3>%1 %2</h3>").arg(QString::fromLatin1(kProgramName), QStringLiteral(SOUNDBANK_VERSION)) +
        QStringLiteral("<p>An editor for sound banks: a .raw data file of 16-bit mono samples and its .sdt "
                       "index.</p><p>Built on:</p>") +
        Rows({
            {"Qt", "LGPL-3.0 (the window)"},
            {"libsndfile", "LGPL-2.1-or-later (WAV, AIFF, FLAC, Ogg, Opus and more)"},
            {"libmpg123", "LGPL-2.1 (MP3)"},
            {"libopusenc", "BSD-3-Clause (Opus written)"},
            {"libsoxr", "LGPL-2.1-or-later (rate conversion)"},
            {"libpulse-simple", "LGPL-2.1-or-later (sound output)"},
        }) +
        QStringLiteral("<p>Qt %1 at run time.</p>").arg(QString::fromLatin1(qVersion()));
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
    setWindowTitle(shortcuts ? QStringLiteral("Keyboard shortcuts")
                             : QStringLiteral("About %1").arg(QString::fromLatin1(kProgramName)));
    browser_->setHtml(shortcuts ? ShortcutsPage() : AboutPage());
    show();
    raise();
    activateWindow();
}

QString THelpDialog::Text() const
{
    return browser_->toPlainText();
}
