/*
 * Finds the target of an edit and opens its undo step for the property widgets. The edit template
 * asks currentEntity for a living entity, and the work it runs calls record, which goes to the
 * widget's own recorder or else to the shared one.
 */
#include "ui/properties2d/IPropertyWidget.h"

#include "foundation/HomeEntityBase.h"
#include "foundation/PropertyEditRecorder.h"
#include "ui/properties2d/Millimetres.h"

#include <QAbstractSpinBox>

IPropertyWidget::IPropertyWidget(QWidget* parent) : QFrame(parent) {}

IPropertyWidget::~IPropertyWidget() = default;

HomeEntityBase* IPropertyWidget::currentEntity() const
{
    HomeEntityBase* entity = m_entity.get();
    return entity && entity->isAlive() ? entity : nullptr;
}

PropertyEditRecorder& IPropertyWidget::recorder() const
{
    return m_recorder ? *m_recorder : PropertyEditRecorder::instance();
}

void IPropertyWidget::record(HomeEntityBase* entity, const char* fieldName)
{
    recorder().recordWrite(entity, fieldName);
}

void IPropertyWidget::writeTypedNumbersWhenFinished()
{
    // The search finds only the boxes that exist now, at any depth, so a form calls this after its
    // setupUi.
    for (QAbstractSpinBox* box : findChildren<QAbstractSpinBox*>())
        box->setKeyboardTracking(false);
}

Vector2 IPropertyWidget::withComponent(Vector2 vector, bool first, double millimetres)
{
    (first ? vector.x : vector.y) = static_cast<float>(metresOf(millimetres));
    return vector;
}
