#include "ui/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace {

const QString kCatalogueFolder = QStringLiteral(":/translations");
const QString kCatalogueName = QStringLiteral("vevavodadudiva");

// Owned by the application, so that they last as long as the texts they give
// (and are gone with it).
QPointer<QTranslator> windowTranslator;
QPointer<QTranslator> qtTranslator;

void Remove(QPointer<QTranslator>& translator)
{
    if (!translator)
        return;
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

QTranslator* Loaded(const QLocale& locale, const QString& name, const QString& folder)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(locale, name, QStringLiteral("_"), folder) && QCoreApplication::installTranslator(translator))
        return translator;
    delete translator;
    return nullptr;
}

}  // namespace

// The catalogues live in the ui library's own resource, which a static library
// registers itself (outside any namespace, as Qt's macro requires).
static void LinkCatalogues()
{
    static bool linked = false;
    if (linked)
        return;
    Q_INIT_RESOURCE(translations);
    linked = true;
}

TInstalledTranslations InstallTranslations(const QLocale& locale)
{
    LinkCatalogues();
    Remove(windowTranslator);
    Remove(qtTranslator);
    TInstalledTranslations installed;
    windowTranslator = Loaded(locale, kCatalogueName, kCatalogueFolder);
    installed.Window = windowTranslator != nullptr;
    if (installed.Window) {
        qtTranslator = Loaded(locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        installed.Qt = qtTranslator != nullptr;
    }
    return installed;
}

QStringList TranslatedLanguages()
{
    LinkCatalogues();
    QStringList languages;
    const QString prefix = kCatalogueName + QLatin1Char('_');
    for (const QString& file : QDir(kCatalogueFolder).entryList({prefix + QStringLiteral("*.qm")}, QDir::Files))
        languages << file.mid(prefix.size()).chopped(3);
    return languages;
}
