/*
 * Builds a row of number boxes for a vector field and carries values between the boxes and the
 * entity. The base class makes the boxes and handles their changes, while the subclasses translate
 * a concrete vector type to and from a list of floats. createEditor makes the boxes and sets the
 * scale between stored and shown numbers, so until it has run setValue and spinValueChange have
 * nothing to work on. The place of a box in m_spins is the index of its component.
 */
#include "ui/properties/QVectorPropertyRows.h"

#include "foundation/geometry/Vector2.h"
#include "plan2d/SignalBlocker.h"
#include "widgets/ShownValues.h"

#include <OgreVector.h>
#include <QDoubleSpinBox>
#include <QLabel>

#include <algorithm>
#include <cstring>

QVectorPropertyRowBase::QVectorPropertyRowBase(int components, QWidget* parent)
    : QPropertyRowBase(parent), m_count(components)
{
}

QWidget* QVectorPropertyRowBase::createEditor()
{
    auto* editor = new QWidget;
    editor->setObjectName(QStringLiteral("v3values"));
    const char* unit = field()->attribute("p_unit");
    const bool millimetres = unit && std::strcmp(unit, "-3") == 0;
    // In a millimetre field a stored 1.25 shows as 1250, and a typed 1300 goes back as 1.3.
    m_shownPerStored = millimetres ? 1000.0 : 1.0;
    int x = 0;
    for (int i = 0; i < m_count; ++i) {
        auto* spin = new QDoubleSpinBox(editor);
        if (millimetres) {
            // Whole millimetres, as far as the 2D panels take a length.
            spin->setDecimals(0);
            spin->setRange(-999999, 999999);
            spin->setSingleStep(1);
        } else {
            spin->setRange(-9999, 9999);
            spin->setSingleStep(0.05);
        }
        // Three boxes with arrows beside a title would not fit the side panel and show their
        // values whole; the wheel and the arrow keys still step them.
        spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
        // The size hint depends on the style and font that polishing applies; measured before
        // that, a box could come out too narrow.
        spin->ensurePolished();
        spin->setGeometry(x, 0, std::max(50, spin->sizeHint().width()), 20);
        x += spin->width() + 3;
        connect(spin, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &QVectorPropertyRowBase::spinValueChange);
        m_spins.push_back(spin);
    }
    if (millimetres) {
        auto* label = new QLabel(QStringLiteral("mm"), editor);
        label->ensurePolished();
        label->setGeometry(x, 0, std::max(20, label->sizeHint().width()), 20);
        x += label->width() + 3;
    }
    // The gap after the last item is taken off: three boxes of 50 end at x = 159, need 156 and get
    // the minimum of 160.
    editor->resize(std::max(160, x - 3), 22);
    return editor;
}

void QVectorPropertyRowBase::setValue(void* valueAddress)
{
    const std::vector<float> values = components(valueAddress);
    for (size_t i = 0; i < m_spins.size(); ++i) {
        // Without the block, showing a stored 0.333 as 0.33 would count as an edit and write the
        // rounded number back.
        SignalBlocker block(m_spins[i]);
        showNumber(m_spins[i], values[i] * m_shownPerStored);
    }
}

void QVectorPropertyRowBase::spinValueChange(double value)
{
    // The other boxes show their components rounded; the entity keeps them as they are.
    const void* address = valueAddress();
    // sender() is null when the slot is called directly; no box matches then, and nothing is
    // written.
    const auto box = std::find(m_spins.begin(), m_spins.end(), sender());
    if (!address || box == m_spins.end())
        return;
    std::vector<float> values = components(address);
    values[static_cast<size_t>(box - m_spins.begin())] = static_cast<float>(value / m_shownPerStored);
    writeComponents(values);
}

std::vector<float> QV3PropertyRow::components(const void* valueAddress) const
{
    const auto& v = *static_cast<const Ogre::Vector3*>(valueAddress);
    return {v.x, v.y, v.z};
}

void QV3PropertyRow::writeComponents(const std::vector<float>& values)
{
    writeValue(Ogre::Vector3(values[0], values[1], values[2]));
}

std::vector<float> QVector2PropertyRow::components(const void* valueAddress) const
{
    const auto& v = *static_cast<const Vector2*>(valueAddress);
    return {v.x, v.y};
}

void QVector2PropertyRow::writeComponents(const std::vector<float>& values)
{
    writeValue(Vector2(values[0], values[1]));
}
