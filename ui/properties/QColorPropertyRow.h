#pragma once

#include "ui/properties/QPropertyRowBase.h"

#include <QColor>

class QLineEdit;
class QPushButton;

// A colour as six hex digits (red, green, blue) and a button painted in it that opens the
// colour dialog.
class QColorPropertyRow : public QPropertyRowBase
{
    Q_OBJECT
public:
    using QPropertyRowBase::QPropertyRowBase;
    QLineEdit* lineEdit() const { return m_edit; }
    QPushButton* colorButton() const { return m_button; }

public Q_SLOTS:
    void selectColor();
    void editFinish();

protected:
    QWidget* createEditor() override;
    void setValue(void* valueAddress) override;

private:
    void showColor(const QColor& color);
    void paintButton(const QColor& color);

    QLineEdit* m_edit = nullptr;
    QPushButton* m_button = nullptr;
};
