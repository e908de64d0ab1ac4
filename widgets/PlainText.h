#pragma once

#include <QMessageBox>
#include <QString>

// Text the program did not write itself (the web service's replies, names read from designs
// and downloaded packages, paths the user chose) is shown as it is, never read as markup: a
// label, box or tooltip in Qt's automatic text format renders text that looks like HTML, and
// loads whatever pictures its "<img>" tags name, local files and devices included. Every box
// of the program is made here, so that none of them reads what it shows.

// A modal box on parent with one Ok button that shows text as plain text.
void showPlainMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text);

// A modal box on parent that shows its texts as plain text and returns the button pressed
// (Escape and the close button answer as the box's escape button does). It is never too
// narrow for a window manager's title bar to show its title whole (the program's name when
// the title is empty).
QMessageBox::StandardButton askPlain(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
                                     const QString& informativeText = QString());

// Tooltips have no text format of their own: the tooltip text that shows text as it is.
QString plainToolTip(const QString& text);
