/*
 * Connects the furniture form to an object on the plan. Loading makes the object current and fills
 * the boxes with signals blocked; later each changed box reaches a slot that works out the new
 * value, records the field and then writes it. Position and rotation are set directly, but the
 * object's size is not stored as a length here: a typed size is turned into a scale of the symbol.
 */
#include "ui/properties2d/QObjectProperties.h"

#include "document/contents/HomeObject.h"
#include "plan2d/SignalBlocker.h"
#include "ui/properties2d/Millimetres.h"
#include "ui_QObjectProperties.h"
#include "widgets/ShownValues.h"

#include <cmath>

QObjectProperties::QObjectProperties() : m_form(std::make_unique<Ui::QObjectProperties>())
{
    m_form->setupUi(this);
    writeTypedNumbersWhenFinished();
    connect(m_form->_spPositionX, SIGNAL(valueChanged(double)), this, SLOT(onPositionChange()));
    connect(m_form->_spPositionY, SIGNAL(valueChanged(double)), this, SLOT(onPositionChange()));
    connect(m_form->_spHeight, SIGNAL(valueChanged(double)), this, SLOT(onSizeChange()));
    connect(m_form->_spWidth, SIGNAL(valueChanged(double)), this, SLOT(onSizeChange()));
    connect(m_form->_spRotate, SIGNAL(valueChanged(double)), this, SLOT(onRotateChange()));
}

QObjectProperties::~QObjectProperties() = default;

void QObjectProperties::updateFromEntity(HomeEntityBase* entity)
{
    // The slots must stay quiet while the boxes fill, or loading would write the first shown
    // values over the object and record steps.
    const SignalBlocker blocker(m_form->_spHeight, m_form->_spWidth, m_form->_spPositionX, m_form->_spPositionY,
                                m_form->_spRotate);
    auto* object = static_cast<HomeObject*>(entity);
    setCurrentEntity(object);
    const Vector2 position = object->getPosition2d();
    showNumber(m_form->_spPositionX, millimetresOf(position.x));
    showNumber(m_form->_spPositionY, millimetresOf(position.y));
    const Vector2 size = object->size();
    showNumber(m_form->_spWidth, millimetresOf(size.x));
    showNumber(m_form->_spHeight, millimetresOf(size.y));
    // Rotation passes between box and object in the same unit, without the conversion that the
    // lengths need.
    showNumber(m_form->_spRotate, object->rotation());
}

void QObjectProperties::onPositionChange()
{
    // Both position boxes share this slot, so the sender tells which one changed; any sender but
    // the X box counts as Y.
    const bool xBox = sender() == m_form->_spPositionX;
    const double value = (xBox ? m_form->_spPositionX : m_form->_spPositionY)->value();
    edit<HomeObject>("object position edit", [this, xBox, value](HomeObject* object) {
        const Vector2 position = withComponent(object->getPosition2d(), xBox, value);
        record(object, "position");
        object->setPosition2d(position);
    });
}

void QObjectProperties::onSizeChange()
{
    const bool widthBox = sender() == m_form->_spWidth;
    edit<HomeObject>("object size edit", [this, widthBox](HomeObject* object) {
        // The footprint the scale multiplies, as the shown size has it (a custom model's own
        // scale included), so that entering the shown value changes nothing.
        const Ogre::Vector3 modelScale = object->getCustomModelScale();
        // A symbol of 1200 x 600 mm with a model scale of 1.5 and 1 has a base of 1.8 x 0.6 m.
        // Typing a width of 900 then gives a scale of 0.9 / 1.8 = 0.5.
        const Vector2 base = metresOf(object->getSymbolSize()) * Vector2(modelScale.x, modelScale.y);
        Vector2 scale = object->getScale2d();
        const double wanted = metresOf(widthBox ? m_form->_spWidth->value() : m_form->_spHeight->value());
        // A side of no natural size has no scale that gives it a length; the scale would
        // be infinite and be saved so.
        const float natural = widthBox ? base.x : base.y;
        // The narrowing to float comes before the finite check, so that a quotient too large for a
        // float is refused as well.
        const float newScale = static_cast<float>(wanted / natural);
        if (natural == 0 || !std::isfinite(newScale))
            return;
        (widthBox ? scale.x : scale.y) = newScale;
        // Recording waits until the scale is known to be usable, so a refused size leaves no undo
        // step behind.
        record(object, "scale");
        object->setScale2d(scale);
    });
}

void QObjectProperties::onRotateChange()
{
    edit<HomeObject>("object rotation edit", [this](HomeObject* object) {
        record(object, "rotate");
        object->setRotation(static_cast<float>(m_form->_spRotate->value()));
    });
}
