/*
 * Shows the floor area of a room in a label, rounded to one decimal, so that 12.34 reads 12.3;
 * nothing here writes to the room.
 */
#include "ui/properties2d/QAreaProperties.h"

#include "document/contents/HomeArea.h"
#include "ui_QAreaProperties.h"

QAreaProperties::QAreaProperties() : m_form(std::make_unique<Ui::QAreaProperties>())
{
    m_form->setupUi(this);
}

QAreaProperties::~QAreaProperties() = default;

void QAreaProperties::updateFromEntity(HomeEntityBase* entity)
{
    const double area = static_cast<HomeArea*>(entity)->getArea();
    m_form->_lbArea->setText(QString::asprintf("%.1f", area));
}
