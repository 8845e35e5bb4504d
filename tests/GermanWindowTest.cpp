// The window started as the program starts it, under LANG=de_DE.UTF-8 (and
// LC_ALL): it installs the translation for the user's locale and reads German,
// its buttons, headers, menu, questions, failures and what a screen reader
// reads alike, within the designed layout. Skipped, with the reason, where
// the de_DE.UTF-8 locale is not there.

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <set>
#include <string>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "FakePorts.h"
#include "TestFiles.h"
#include "ui/ErrorBox.h"
#include "ui/HelpDialog.h"
#include "ui/MainFormLayout.h"
#include "ui/QtFileDialogs.h"
#include "ui/Translations.h"
#include "ui/derizadidi.h"

namespace {

class TCapturedErrors : public IErrorBox {
public:
    std::vector<std::pair<QString, QString>> Shown;  // text, detail
    void ShowError(const QString&, const QString& text, const QString& detail) override
    {
        Shown.emplace_back(text, detail);
    }
};

// The letter after a caption's single '&'.
QChar AccessLetter(const QString& caption)
{
    const qsizetype at = caption.indexOf(QLatin1Char('&'));
    return at >= 0 && at + 1 < caption.size() ? caption[at + 1].toUpper() : QChar();
}

// Whether the environment's German locale is there. On Linux, QApplication has set the C library's locale
// from the environment, if it could; Windows' user locale is the system's own (Wine's comes from LANG).
bool GermanLocaleIsThere()
{
#ifdef _WIN32
    return QLocale::system().name() == QStringLiteral("de_DE");
#else
    const char* locale = std::setlocale(LC_ALL, nullptr);
    return locale != nullptr && std::string(locale).rfind("de_DE", 0) == 0;
#endif
}

class GermanWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        localeMissing_ = !GermanLocaleIsThere();
        if (!localeMissing_)
            installed_ = InstallTranslations();
    }
    static void TearDownTestSuite() { InstallTranslations(QLocale::c()); }

    void SetUp() override
    {
        if (localeMissing_)
            GTEST_SKIP() << "the de_DE.UTF-8 locale is not there (locales: localedef -i de_DE -f UTF-8 de_DE.UTF-8)";
        ASSERT_EQ(QLocale::system().name(), "de_DE");
        ASSERT_TRUE(installed_.Window);
        Form.emplace(Dialogs, Sound, Errors);
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&*Form));
    }

    void Load(const std::string& bank)
    {
        Dialogs.Answers.push_back(bank);
        QTest::mouseClick(Form->LoadButton, Qt::LeftButton);
    }

    inline static bool localeMissing_ = true;
    inline static TInstalledTranslations installed_;
    TTempDir Dir;
    TScriptedDialogs Dialogs;
    TCapturingSound Sound;
    TCapturedErrors Errors;
    std::optional<TMainForm> Form;
};

}  // namespace

TEST_F(GermanWindowTest, ButtonsHeadersAndMenuReadGermanWithinTheDesignedLayout)
{
    const struct {
        QAbstractButton* Control;
        const char* Caption;
        QRect Designed;
    } controls[] = {
        {Form->NewButton, "Neu", MainFormDesign::NewButton},
        {Form->LoadButton, "&Laden", MainFormDesign::LoadButton},
        {Form->PlayButton, "Abs&pielen", MainFormDesign::PlayButton},
        {Form->AddButton, "&Hinzufügen", MainFormDesign::AddButton},
        {Form->ExtractButton, "&Export", MainFormDesign::ExtractButton},
        {Form->ReplaceButton, "E&rsetzen", MainFormDesign::ReplaceButton},
        {Form->AutoPlayBox, "&Automatisch abspielen", MainFormDesign::AutoPlayBox},
    };
    std::set<QChar> letters;
    for (const auto& c : controls) {
        SCOPED_TRACE(c.Caption);
        EXPECT_EQ(c.Control->text(), QString::fromUtf8(c.Caption));
        // Whole within its place: the buttons as designed, their text inside their margins; Auto play
        // widened to the left only.
        EXPECT_EQ(c.Control->geometry().right(), c.Designed.right());
        EXPECT_EQ(c.Control->geometry().top(), c.Designed.top());
        if (c.Control == Form->AutoPlayBox) {
            EXPECT_LE(c.Control->sizeHint().width(), c.Control->width());
        } else {
            EXPECT_EQ(c.Control->geometry(), c.Designed);
            const int margins = 2 * c.Control->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, c.Control);
            EXPECT_LE(c.Control->fontMetrics().horizontalAdvance(QString(c.Control->text()).remove('&')) + margins,
                      c.Control->width());
        }
        if (const QChar letter = AccessLetter(c.Control->text()); !letter.isNull()) {
            EXPECT_TRUE(letters.insert(letter).second) << "the letter " << QString(letter).toStdString() << " twice";
        }
    }
    EXPECT_GT(Form->AutoPlayBox->geometry().left(), Form->AddressLabel->geometry().right());
    // Add's own letter works as its shortcut.
    EXPECT_EQ(Form->AddButton->shortcut(), QKeySequence(Qt::ALT | Qt::Key_H));

    QStringList headers;
    for (int column = 0; column < Form->SampleList->model()->columnCount(); ++column)
        headers << Form->SampleList->model()->headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(headers,
              (QStringList{"Index", "Größe (Byte)", "Startpos. (Byte)", "Abtastrate (Hz)", "Loop-Start", "Loop-Ende"}));

    QStringList entries;
    for (const QAction* action : Form->ListMenu()->actions())
        if (!action->isSeparator())
            entries << action->text();
    EXPECT_EQ(entries,
              (QStringList{"Abspielen", "Exportieren...", "Ersetzen...", "Audiodatei hinzufügen...",
                           "Audiodatei davor einfügen...", "Löschen", "Nach oben", "Nach unten",
                           "Alle in Ordner exportieren...", "Aus Ordner ersetzen...", "Neue Bank...", "Bank laden...",
                           "Zuletzt geöffnete Banken", "Rückgängig", "Wiederherstellen", "Tastenkürzel", "Über"}));

    THelpDialog help(&*Form);
    help.ShowPage(THelpDialog::TPage::Shortcuts);
    EXPECT_EQ(help.windowTitle(), "Tastenkürzel");
    EXPECT_TRUE(help.Text().contains(QStringLiteral("Strg+Umschalt+Z, Strg+Y"))) << help.Text().toStdString();
}

TEST_F(GermanWindowTest, AFailureAQuestionAndAnUndoStepReadGerman)
{
    // A failure: the error box's fixed text, the file below it.
    Load(Dir / "missing.raw");
    ASSERT_EQ(Errors.Shown.size(), 1u);
    EXPECT_EQ(Errors.Shown[0].first, "Datei nicht gefunden.");
    EXPECT_TRUE(Errors.Shown[0].second.startsWith(QString::fromStdString(Dir / "missing.sdt")))
        << Errors.Shown[0].second.toStdString();

    // A question, in the real message box: its words ours, its buttons Qt's own German where installed.
    QString title;
    QString question;
    QStringList buttons;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;  // not up yet
        answer.stop();
        title = box->windowTitle();
        question = box->text();
        for (QAbstractButton* button : box->buttons())
            buttons << button->text();
        box->button(QMessageBox::No)->click();
    });
    answer.start(10);
    TQtFileDialogs dialogs;
    EXPECT_FALSE(dialogs.AskToDeleteSample({3, 9}));
    EXPECT_EQ(title, "Löschen");
    EXPECT_EQ(question, "Sound 3.wav löschen? Sounds 4–9 werden zu 3–8.");
    if (installed_.Qt) {
        buttons.sort();
        EXPECT_EQ(buttons, (QStringList{"&Ja", "&Nein"}));
    }

    // A change and its Undo, named after the editor's step.
    const std::string bank = Dir / "bank.raw";
    WriteBank(bank, {Pattern(40, 0), Pattern(60, 9)});
    WriteBytes(Dir / "take.wav", CanonicalWav(Pattern(20, 3), 22050));
    Load(bank);
    Form->SampleList->selectRow(1);
    Dialogs.Answers.push_back(Dir / "take.wav");
    QTest::mouseClick(Form->ReplaceButton, Qt::LeftButton);
    ASSERT_EQ(Errors.Shown.size(), 1u);
    EXPECT_EQ(Form->UndoAction()->text(), "Rückgängig: Sample 2 ersetzen");
    QString note;
    QObject::connect(&*Form, &TMainForm::StatusNote, [&](const QString& said) { note = said; });
    Form->UndoAction()->trigger();
    EXPECT_EQ(note, "Rückgängig gemacht: Sample 2 ersetzen");
    EXPECT_EQ(Form->RedoAction()->text(), "Wiederherstellen: Sample 2 ersetzen");
}

TEST_F(GermanWindowTest, AScreenReaderReadsGerman)
{
    const struct {
        QObject* Control;
        const char* Name;
        const char* Description;
    } cases[] = {
        {Form->LoadButton, "Laden", "Öffnet eine Bank und listet ihre Samples auf"},
        {Form->PlayButton, "Abspielen", "Spielt das ausgewählte Sample ab oder stoppt die laufende Wiedergabe"},
        {Form->AutoPlayBox, "Automatisch abspielen", "Spielt jedes Sample ab, sobald es ausgewählt wird"},
        {Form->AddressLabel, "www.norbek.example", "Webadresse des Herstellers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(c.Control);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(c.Name));
        EXPECT_EQ(accessible->text(QAccessible::Description), QString::fromUtf8(c.Description));
    }
}
