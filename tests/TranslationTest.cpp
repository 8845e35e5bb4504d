// The window's catalogues and how it words what is made below it: the
// catalogue brought up to date with the sources has every entry translated, a
// translation is installed only for a language the window speaks, and every
// kind of message and of Undo step, the questions and the notes read German
// with the German catalogue and exactly as their English without one.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <functional>
#include <map>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

#include "bank/BankError.h"
#include "bank/Message.h"
#include "bank/WaveError.h"
#include "operations/DeleteSamples.h"
#include "operations/NoSuchSample.h"
#include "operations/ReplaceAllFiles.h"
#include "operations/SoundOutputError.h"
#include "operations/StaleBank.h"
#include "transactions/UndoStep.h"
#include "ui/FailureWording.h"
#include "ui/MessageWording.h"
#include "ui/OutcomeNotes.h"
#include "ui/QtFileDialogs.h"
#include "ui/Translations.h"
#include "ui/UndoStepWording.h"

namespace {

struct TCatalogueEntry {
    QString Context;
    QString Source;
    QString Translation;
    QString Kind;  // the translation's type: empty when finished, else "unfinished", "vanished", "obsolete"
};

std::vector<TCatalogueEntry> ReadCatalogue(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    std::vector<TCatalogueEntry> entries;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            entries.push_back({context, {}, {}, {}});
        } else if (xml.name() == QLatin1String("source") && !entries.empty()) {
            entries.back().Source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation") && !entries.empty()) {
            entries.back().Kind = xml.attributes().value(QLatin1String("type")).toString();
            entries.back().Translation = xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return entries;
}

// The %1, %2, ... of a text, sorted, as many times as they stand in it.
QStringList Placeholders(const QString& text)
{
    QStringList found;
    static const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text))
        found << match.captured();
    found.sort();
    return found;
}

// An accelerator: a single '&' before a letter.
bool HasAccelerator(const QString& text)
{
    static const QRegularExpression accelerator(QStringLiteral("(^|[^&])&[^& ]"));
    return accelerator.match(text).hasMatch();
}

// German installed for the test's scope, and taken away at its end.
class TGermanInstalled {
public:
    TGermanInstalled() : Installed(InstallTranslations(QLocale(QLocale::German, QLocale::Germany))) {}
    ~TGermanInstalled() { InstallTranslations(QLocale::c()); }
    const TInstalledTranslations Installed;
};

QString Caught(const std::function<void()>& thrower, QString (*wording)())
{
    try {
        thrower();
    } catch (...) {
        return wording();
    }
    return {};
}

std::string CaughtEnglish(const std::function<void()>& thrower, std::string (*wording)())
{
    try {
        thrower();
    } catch (...) {
        return wording();
    }
    return {};
}

}  // namespace

TEST(TranslationCatalogues, EveryEntryIsTranslatedWithTheSourcesPlaceholdersAndAccelerators)
{
    const QStringList catalogues = QString::fromUtf8(SOUNDBANK_TRANSLATION_CATALOGUES).split(QLatin1Char(';'));
    ASSERT_FALSE(catalogues.isEmpty());
    for (const QString& catalogue : catalogues) {
        SCOPED_TRACE(catalogue.toStdString());
        const std::vector<TCatalogueEntry> entries = ReadCatalogue(catalogue);
        EXPECT_GT(entries.size(), 100u);
        for (const TCatalogueEntry& entry : entries) {
            const std::string where = (entry.Context + QStringLiteral(": ") + entry.Source).toStdString();
            // Unfinished: a text added without translation; vanished or obsolete: one the sources no longer have.
            EXPECT_TRUE(entry.Kind.isEmpty()) << where << " is " << entry.Kind.toStdString();
            EXPECT_FALSE(entry.Translation.isEmpty()) << where;
            EXPECT_EQ(Placeholders(entry.Translation), Placeholders(entry.Source)) << where;
            EXPECT_EQ(HasAccelerator(entry.Translation), HasAccelerator(entry.Source)) << where;
        }
    }
}

TEST(Translations, AreInstalledOnlyForALanguageTheWindowSpeaks)
{
    EXPECT_EQ(TranslatedLanguages(), QStringList{QStringLiteral("de")});
    const struct {
        const char* Locale;
        bool Window;
    } cases[] = {
        {"C", false},    {"en_US", false}, {"en_GB", false}, {"fr_FR", false},
        {"de_DE", true}, {"de_AT", true},  {"de_CH", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Locale);
        const TInstalledTranslations installed = InstallTranslations(QLocale(QString::fromLatin1(c.Locale)));
        EXPECT_EQ(installed.Window, c.Window);
        // Qt's own texts only beside the window's, so that one window never mixes two languages.
        if (!installed.Window) {
            EXPECT_FALSE(installed.Qt);
        }
        EXPECT_EQ(QCoreApplication::translate("TMainForm", "&Load"),
                  c.Window ? QStringLiteral("&Laden") : QStringLiteral("&Load"));
    }
    InstallTranslations(QLocale::c());
    EXPECT_EQ(QCoreApplication::translate("TMainForm", "&Load"), QStringLiteral("&Load"));
}

TEST(FailureWording, ReadsGermanWithTheGermanCatalogueAndAsTheEnglishTextWithout)
{
    const struct {
        const char* What;
        std::function<void()> Throw;
        const char* German;  // CurrentFailureText()
        const char* GermanWithPath;  // CurrentFailureTextWithPath()
    } cases[] = {
        {"a file step's code", [] { throw TIoError(IoCode::FileNotFound, "/snd/b.sdt"); }, "Datei nicht gefunden.",
         "Datei nicht gefunden: /snd/b.sdt."},
        {"a code shown with its number", [] { throw TIoError(IoCode::NoSpace, "/snd/b.raw"); },
         "E/A-Fehler 112: Der Datenträger ist voll.", "E/A-Fehler 112: Der Datenträger ist voll: /snd/b.raw."},
        {"a code of no text of its own", [] { throw TIoError(static_cast<TIoCode>(7)); }, "E/A-Fehler 7.",
         "E/A-Fehler 7."},
        {"no regular file", [] { throw TNotRegularFile("/dev/zero"); }, "Keine reguläre Datei.",
         "Keine reguläre Datei: /dev/zero."},
        {"a stale bank", [] { throw TStaleBankError(); },
         "Die Bank wurde von einem anderen Programm geändert. Sie wurde neu geladen.",
         "Die Bank wurde von einem anderen Programm geändert. Sie wurde neu geladen."},
        {"a fixed text with numbers", [] { throw TNoSuchSampleError(4, 3); },
         "es gibt kein Sample 5: die Bank hat 3 Samples.", "es gibt kein Sample 5: die Bank hat 3 Samples."},
        {"a sound file's fixed text",
         [] { throw TWaveError({.Kind = TMessageKind::WaveHasNoDataChunk}, "/snd/x.wav"); },
         "Die WAV-Datei hat keinen Daten-Chunk.", "Die WAV-Datei hat keinen Daten-Chunk: /snd/x.wav."},
        {"a lead-in before a library's reason",
         [] {
             throw TWaveError({.Kind = TMessageKind::DamagedSoundFile, .Reason = "Unexpected end of stream"},
                              "/snd/x.flac");
         },
         "Beschädigte Audiodatei: Unexpected end of stream.",
         "Beschädigte Audiodatei: Unexpected end of stream: /snd/x.flac."},
        {"no sound output", [] { throw TSoundOutputError("Connection refused"); },
         "Keine Tonausgabe: Connection refused.", "Keine Tonausgabe: Connection refused."},
        {"no sound output, for a reason of our own",
         [] { throw TSoundOutputError({.Kind = TMessageKind::AudioServerRefusesRate, .Numbers = {96000}}); },
         "Keine Tonausgabe: der Audioserver kann nicht mit 96000 Hz abspielen.",
         "Keine Tonausgabe: der Audioserver kann nicht mit 96000 Hz abspielen."},
        {"a composed text, its path put in",
         [] { throw TBankError({.Kind = TMessageKind::BankKeptChanging, .Paths = {"/snd/b.raw"}}); },
         "Die Bank /snd/b.raw hat sich beim Lesen immer wieder geändert; bitte erneut versuchen.",
         "Die Bank /snd/b.raw hat sich beim Lesen immer wieder geändert; bitte erneut versuchen."},
        {"a composed text whose parts hold a % and come in the translation's order",
         [] {
             throw TBankError({.Kind = TMessageKind::IndexNotBesideData, .Paths = {"/a/%2 100%.sdt", "/b/%1.raw"}});
         },
         "Der Index /a/%2 100%.sdt der Bank liegt nicht im Ordner ihrer Datendatei /b/%1.raw.",
         "Der Index /a/%2 100%.sdt der Bank liegt nicht im Ordner ihrer Datendatei /b/%1.raw."},
        {"a failure of no message of its own stays as it says it",
         [] { throw std::runtime_error("Cannot tell /a from /b"); }, "Cannot tell /a from /b.",
         "Cannot tell /a from /b."},
        {"a journal refused, why in English as given",
         [] {
             throw TBankError({.Kind = TMessageKind::JournalRefused,
                               .Paths = {"/snd/b.raw", "/snd/.b.raw.commit"},
                               .Reason = "it is damaged (it is cut short)"});
         },
         "Die Bank /snd/b.raw wurde halb geändert zurückgelassen, und ihr Journal /snd/.b.raw.commit kann nicht "
         "sicher befolgt werden: it is damaged (it is cut short). Es wurde nichts geändert; das Journal "
         "wegverschieben, um die Bank so zu behalten, wie sie jetzt ist.",
         "Die Bank /snd/b.raw wurde halb geändert zurückgelassen, und ihr Journal /snd/.b.raw.commit kann nicht "
         "sicher befolgt werden: it is damaged (it is cut short). Es wurde nichts geändert; das Journal "
         "wegverschieben, um die Bank so zu behalten, wie sie jetzt ist."},
        {"out of memory", [] { throw std::bad_alloc(); }, "Nicht genügend Arbeitsspeicher.",
         "Nicht genügend Arbeitsspeicher."},
        {"not an exception", [] { throw 42; }, "Unbekannter Fehler.", "Unbekannter Fehler."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Without a catalogue, exactly the English texts.
        EXPECT_EQ(Caught(c.Throw, CurrentFailureText).toStdString(), CaughtEnglish(c.Throw, CurrentFailureMessage));
        EXPECT_EQ(Caught(c.Throw, CurrentFailureTextWithPath).toStdString(),
                  CaughtEnglish(c.Throw, CurrentFailureMessageWithPath));
        const TGermanInstalled german;
        ASSERT_TRUE(german.Installed.Window);
        EXPECT_EQ(Caught(c.Throw, CurrentFailureText), QString::fromUtf8(c.German));
        EXPECT_EQ(Caught(c.Throw, CurrentFailureTextWithPath), QString::fromUtf8(c.GermanWithPath));
    }
    // The system's own reason is the C library's, whatever the catalogue.
    const auto refused = [] { throw TIoError::FromSystem(EACCES, "/snd/b.raw"); };
    const TGermanInstalled german;
    EXPECT_EQ(Caught(refused, CurrentFailureText).toStdString(), std::string(std::strerror(EACCES)) + ".");
}

// Every message kind, its parts filled: the window's English is the message's own, and German says it
// otherwise, so that a kind worded in English alone (or left to another kind's words) is seen here.
TEST(MessageWording, EveryKindReadsAsItsEnglishWithoutACatalogueAndOtherwiseInGerman)
{
    std::set<QString> german;
    for (int k = 0; k <= static_cast<int>(kLastMessageKind); ++k) {
        const TMessage message{.Kind = static_cast<TMessageKind>(k),
                               .Paths = {"/snd/a.raw", "/snd/.a.raw.commit", "/snd/out"},
                               .Numbers = {3, 1, 16},
                               .Reason = "reason"};
        SCOPED_TRACE(EnglishText(message));
        EXPECT_EQ(MessageText(message).toStdString(), EnglishText(message));
        const TGermanInstalled installed;
        const QString text = MessageText(message);
        EXPECT_NE(text.toStdString(), EnglishText(message));
        EXPECT_TRUE(german.insert(text).second) << "worded as another kind: " << text.toStdString();
    }
}

TEST(WordingFromBelowTheWindow, StepsQuestionsAndNotesReadGermanWithTheCatalogueAndAsBeforeWithout)
{
    const struct {
        const char* What;
        std::function<QString()> Text;
        const char* English;
        const char* German;
    } cases[] = {
        {"an Undo step", [] { return UndoStepText({TUndoStepKind::ReplaceSound, 2}); }, "Replace sound 3",
         "Sample 3 ersetzen"},
        {"an Undo step of two numbers", [] { return UndoStepText(InsertStep(1, 3)); }, "Insert sounds 2-4",
         "Samples 2–4 einfügen"},
        {"an Undo step of one sound inserted", [] { return UndoStepText(InsertStep(2, 2)); }, "Insert sound 3",
         "Sample 3 einfügen"},
        {"the note after Undo", [] { return HistoryNote(true, {TUndoStepKind::SetLoopEnd, 1}); },
         "Undone: Set loop end of sound 2", "Rückgängig gemacht: Loop-Ende von Sample 2 setzen"},
        {"the Delete question", [] { return DeleteSampleQuestion({3, 9}); },
         "Delete Sound 3.wav? Sounds 4-9 become 3-8.", "Sound 3.wav löschen? Sounds 4–9 werden zu 3–8."},
        {"the Delete question of the last but one", [] { return DeleteSampleQuestion({8, 9}); },
         "Delete Sound 8.wav? Sound 9 becomes 8.", "Sound 8.wav löschen? Sound 9 wird zu 8."},
        {"the Delete question of the last", [] { return DeleteSampleQuestion({9, 9}); }, "Delete Sound 9.wav?",
         "Sound 9.wav löschen?"},
        // The bank's name is put in whole, whatever it holds.
        {"New over a bank", [] { return ReplaceBankQuestion(QStringLiteral("50%2 off.raw"), 12); },
         "Replace the bank 50%2 off.raw (12 samples) with a new bank holding one sound?",
         "Die Bank 50%2 off.raw (12 Samples) durch eine neue Bank mit einer Audiodatei ersetzen?"},
        {"a folder replaced from",
         [] {
             return ReplaceFromFolderNote(
                 {"/snd/edit", 2, {{"/snd/edit/Sound 9.wav", TSkipReason::NoSuchSample, 9}}});
         },
         "2 samples replaced from /snd/edit; not used: Sound 9.wav (the bank has no sample 9)",
         "2 Samples aus /snd/edit ersetzt; nicht verwendet: Sound 9.wav (die Bank hat kein Sample 9)"},
        {"a folder replaced from, its near misses and other files left out",
         [] {
             return ReplaceFromFolderNote({"/snd/edit",
                                           1,
                                           {{"/snd/edit/Sound 01.wav", TSkipReason::NearMiss, 1},
                                            {"/snd/edit/take 3.wav", TSkipReason::NotASampleName, 0}}});
         },
         "1 sample replaced from /snd/edit; not used: Sound 01.wav (the name for sample 1 is \"Sound 1.wav\"), "
         "take 3.wav (not named \"Sound N.wav\" for a sample N of the bank)",
         "1 Sample aus /snd/edit ersetzt; nicht verwendet: Sound 01.wav (der Name für Sample 1 ist „Sound 1.wav“), "
         "take 3.wav (nicht „Sound N.wav“ für ein Sample N der Bank benannt)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(c.Text(), QString::fromUtf8(c.English));
        const TGermanInstalled german;
        EXPECT_EQ(c.Text(), QString::fromUtf8(c.German));
    }
    // The English Delete question is the editor's own.
    for (const auto& [number, count] : std::map<int, int>{{3, 9}, {8, 9}, {9, 9}, {1, 1}})
        EXPECT_EQ(DeleteSampleQuestion({number, count}).toStdString(), EnglishText(TDeleteQuestion{number, count}));
}

// Every Undo step's kind: the window's English is the step's own, and German says it otherwise.
TEST(UndoStepWording, EveryKindReadsAsItsEnglishWithoutACatalogueAndOtherwiseInGerman)
{
    std::vector<TUndoStep> steps{InsertStep(2, 4)};  // several sounds inserted: a shape of its own
    for (int k = 0; k <= static_cast<int>(kLastUndoStepKind); ++k)
        steps.push_back({static_cast<TUndoStepKind>(k), 2, 2});
    std::set<QString> german;
    for (const TUndoStep& step : steps) {
        SCOPED_TRACE(EnglishText(step));
        EXPECT_EQ(UndoStepText(step).toStdString(), EnglishText(step));
        const TGermanInstalled installed;
        const QString text = UndoStepText(step);
        EXPECT_NE(text.toStdString(), EnglishText(step));
        EXPECT_TRUE(german.insert(text).second) << "worded as another step: " << text.toStdString();
    }
}
