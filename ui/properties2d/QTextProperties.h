#pragma once

#include "ui/properties2d/IPropertyWidget.h"

#include <QColor>
#include <QString>
#include <memory>

namespace Ui {
class QTextProperties;
}

// The property widget of a plan text: position, rotation, text, font family, font size and
// colour. Position and font size show in millimetres.
class QTextProperties : public IPropertyWidget
{
    Q_OBJECT
public:
    QTextProperties();
    ~QTextProperties() override;

    void updateFromEntity(HomeEntityBase* entity) override;
    Ui::QTextProperties* form() const { return m_form.get(); }

public Q_SLOTS:
    void onTextChange();
    void onSizeChange();
    void onColorClick();
    void onFontChange(const QString& family);
    void updateButtonColor(const QColor& color);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A position box changed: its coordinate is written, the other kept as the text has it.
    void onPositionChange(bool xBox, double millimetres);
    void onRotateChange(double degrees);
    // Puts the box back to the text the label kept, its cursor where the refused edit began.
    void takeBackTyping(const QString& kept);

    std::unique_ptr<Ui::QTextProperties> m_form;
};
