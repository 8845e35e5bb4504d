#include "ErrorBox.h"

#include <QApplication>
#include <QMessageBox>

void TMessageErrorBox::ShowError(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}
