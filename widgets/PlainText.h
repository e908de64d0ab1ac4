#pragma once

#include <QMessageBox>
#include <QString>

// Text the program did not write itself (the web service's replies, names read from designs
// and downloaded packages) is shown as it is, never read as markup: a label, box or tooltip
// in Qt's automatic text format renders text that looks like HTML, and loads whatever
// pictures its "<img>" tags name, local files and devices included.

// A modal box on parent with one Ok button that shows text as plain text.
void showPlainMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text);

// Tooltips have no text format of their own: the tooltip text that shows text as it is.
QString plainToolTip(const QString& text);
