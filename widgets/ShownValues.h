#pragma once

class QDoubleSpinBox;
class QLineEdit;
class QString;
class QTextEdit;
class QWidget;

// Loads a control again from a document that may have changed while it was shown (an undo,
// an edit elsewhere). The control changes only when the value differs from the one it holds,
// so a box the user is typing into keeps the unfinished text and its cursor when another
// value changed; when its own value changed underneath it, the document wins and the typing
// is dropped. Nothing is emitted beyond what the control's own setter emits.

// A number box holds the value last loaded or entered; typing not yet entered is not part
// of it.
void showNumber(QDoubleSpinBox* box, double value);
// A line edit that writes when editing finishes holds the text last loaded, however the user
// has changed it since.
void showText(QLineEdit* box, const QString& text);
// The text typed into a line edit was written to the document: it is the text the box holds
// from then on, so that a later load of another value (an undo of the write) shows.
void textWritten(QLineEdit* box);
// A text box that writes every keystroke holds what it shows.
void showPlainText(QTextEdit* box, const QString& text);

// Takes back what was typed into the box and not yet entered, so that it shows the value last
// loaded or entered again; whether there was any. A text box that writes every keystroke has
// none, nor has a control that takes no typing.
bool dropTyping(QWidget* box);
// Whether the box holds typing that dropTyping would take back.
bool typingHeld(QWidget* box);
