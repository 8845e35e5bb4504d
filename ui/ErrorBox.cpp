#include "ui/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>

void TMessageErrorBox::ShowError(const QString& title, const QString& text, const QString& detail)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setInformativeText(detail);
    box.exec();
}
