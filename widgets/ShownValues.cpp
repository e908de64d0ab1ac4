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
