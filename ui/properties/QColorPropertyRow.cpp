#include "ui/properties/QColorPropertyRow.h"

#include "widgets/ShownValues.h"

#include <QColorDialog>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

namespace {
// The swatch keeps the row's 20 pixels (18 inside its border): the buttons' shared minimum
// height would push it out of its editor below.
const char* const kSwatchHeight = "min-height: 18px;";

QString hexOf(const QColor& color)
{
    return QString::asprintf("%02X%02X%02X", color.red(), color.green(), color.blue());
}
} // namespace

QWidget* QColorPropertyRow::createEditor()
{
    auto* editor = new QWidget;
    editor->setObjectName(QStringLiteral("colorValues"));
    editor->resize(160, 22);
    m_edit = new QLineEdit(editor);
    m_edit->setGeometry(0, 0, 56, 20);
    m_button = new QPushButton(editor);
    m_button->setObjectName(QStringLiteral("colorButton"));
    m_button->setGeometry(61, 0, 60, 20);
    // Before its first showing, when the shared rule would already have made it taller.
    m_button->setStyleSheet(QStringLiteral("#colorButton{ %1 }").arg(QLatin1String(kSwatchHeight)));
    connect(m_edit, &QLineEdit::editingFinished, this, &QColorPropertyRow::editFinish);
    connect(m_button, &QPushButton::clicked, this, &QColorPropertyRow::selectColor);
    return editor;
}

void QColorPropertyRow::setValue(void* valueAddress)
{
    const QColor& color = *static_cast<QColor*>(valueAddress);
    paintButton(color);
    showText(m_edit, hexOf(color));
}

void QColorPropertyRow::paintButton(const QColor& color)
{
    const QString sheet =
        QStringLiteral("#colorButton{ %1 background-color:#%2}").arg(QLatin1String(kSwatchHeight), hexOf(color));
    // Rows reload on every move of their entity; a sheet set again restyles for nothing.
    if (m_button->styleSheet() != sheet)
        m_button->setStyleSheet(sheet);
}

void QColorPropertyRow::showColor(const QColor& color)
{
    paintButton(color);
    m_edit->setText(hexOf(color));
    // What the box shows is the design's value, which the undo key in it must not take back.
    textWritten(m_edit);
}

void QColorPropertyRow::editFinish()
{
    const auto* current = static_cast<const QColor*>(valueAddress());
    unsigned red = 0, green = 0, blue = 0;
    if (!current || std::sscanf(m_edit->text().toLatin1().constData(), "%02X%02X%02X", &red, &green, &blue) != 3)
        return;
    const QColor typed(int(red), int(green), int(blue), 255);
    if (typed == *current)
        return;
    writeValue<QColor>(typed);
    paintButton(typed);
    textWritten(m_edit);
}

void QColorPropertyRow::selectColor()
{
    const auto* current = static_cast<const QColor*>(valueAddress());
    if (!current)
        return;
    const QColor chosen = QColorDialog::getColor(*current, nullptr, QString(), QColorDialog::ShowAlphaChannel);
    if (!chosen.isValid())
        return;
    writeValue<QColor>(chosen);
    showColor(chosen);
}
