#include "ui/FailureWording.h"

#include <exception>
#include <new>
#include <string>

#include <QCoreApplication>

#include "bank/BankError.h"
#include "ui/MessageWording.h"

namespace {

QString Translated(const char* text)
{
    return QCoreApplication::translate("Failure", text);
}

// FailureText(failure), translated: without the closing full stop.
QString ReasonOf(const std::exception& failure)
{
    if (dynamic_cast<const std::bad_alloc*>(&failure))
        return Translated(QT_TRANSLATE_NOOP("Failure", "Out of memory"));
    if (const auto* bank = dynamic_cast<const TBankError*>(&failure))
        return MessageText(bank->Message());
    return QString::fromStdString(FailureText(failure));
}

// WithFullStop() for the translated text.
QString WithStop(QString text)
{
    if (!text.isEmpty() && text.back().unicode() > u'.')
        text += QLatin1Char('.');
    return text;
}

}  // namespace

QString CurrentFailureText()
{
    try {
        throw;
    } catch (const std::exception& failure) {
        return WithStop(ReasonOf(failure));
    } catch (...) {
        return Translated(QT_TRANSLATE_NOOP("Failure", "Unknown failure."));
    }
}

QString CurrentFailureTextWithPath()
{
    try {
        throw;
    } catch (const std::exception& failure) {
        const std::string path = FailurePath(failure);
        if (path.empty())
            return WithStop(ReasonOf(failure));
        //: A failure's reason, then the file it is about.
        return WithStop(
            Translated(QT_TRANSLATE_NOOP("Failure", "%1: %2")).arg(ReasonOf(failure), QString::fromStdString(path)));
    } catch (...) {
        return Translated(QT_TRANSLATE_NOOP("Failure", "Unknown failure."));
    }
}
