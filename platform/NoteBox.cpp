#include "platform/NoteBox.h"

#include <QMessageBox>
#include <QPushButton>

void showNoteBox(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}
