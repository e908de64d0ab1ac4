#include "widgets/ShownValues.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTextEdit>
#include <QVariant>

namespace {
// The text a line edit was last loaded with, kept on the edit itself.
const char* const kLoadedText = "shownValuesLoadedText";
} // namespace

void showNumber(QDoubleSpinBox* box, double value)
{
    // Compared as shown: the box keeps its decimals and range, not the value given.
    const double kept = qBound(box->minimum(), value, box->maximum());
    if (box->textFromValue(kept) != box->textFromValue(box->value()))
        box->setValue(value);
}

void showText(QLineEdit* box, const QString& text)
{
    const bool held = box->isModified() ? box->property(kLoadedText).toString() == text : box->text() == text;
    box->setProperty(kLoadedText, text);
    if (!held)
        box->setText(text);
}

void textWritten(QLineEdit* box)
{
    box->setProperty(kLoadedText, box->text());
    box->setModified(false);
}

void showPlainText(QTextEdit* box, const QString& text)
{
    if (box->toPlainText() != text)
        box->setPlainText(text);
}

namespace {
// A number box's text stands for the value it holds when it reads as that very number: a box
// that writes every keystroke holds what it shows unless the text is no number yet.
bool holdsTyping(QDoubleSpinBox* box)
{
    QString text = box->text();
    int position = 0;
    if (box->validate(text, position) != QValidator::Acceptable)
        return true;
    return box->textFromValue(box->valueFromText(box->cleanText())) != box->textFromValue(box->value());
}
} // namespace

bool typingHeld(QWidget* box)
{
    if (auto* number = qobject_cast<QDoubleSpinBox*>(box))
        return holdsTyping(number);
    auto* line = qobject_cast<QLineEdit*>(box);
    const QVariant loaded = line ? line->property(kLoadedText) : QVariant();
    return loaded.isValid() && line->text() != loaded.toString();
}

bool dropTyping(QWidget* box)
{
    if (!typingHeld(box))
        return false;
    if (auto* number = qobject_cast<QDoubleSpinBox*>(box)) {
        // The same value set again writes its text into the box and emits nothing.
        number->setValue(number->value());
        return true;
    }
    auto* line = static_cast<QLineEdit*>(box);
    line->setText(line->property(kLoadedText).toString());
    line->setModified(false);
    return true;
}
