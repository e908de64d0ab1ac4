/*
 * Connects the door form to a door. Loading makes the door current and fills the controls with
 * their signals blocked; after that a change in a control runs its slot, which records the field
 * and writes it to the current door. Width and position go through the base class, while the kind
 * is read from the radio buttons, whose order in kindButtons is the stored number.
 */
#include "ui/properties2d/QDoorProperties.h"

#include "document/contents/HomeDoor.h"
#include "plan2d/SignalBlocker.h"
#include "ui_QDoorProperties.h"

#include <array>

namespace {
// The radio buttons by door kind (doorType 0 to 3).
std::array<QRadioButton*, 4> kindButtons(const Ui::QDoorProperties& form)
{
    // The index is what gets saved as the door's kind, so reordering this list would change the
    // meaning of existing doors.
    return {form._rdNormal, form._rdDouble, form._rdDoubleSlide, form._rdSingleSlide};
}
} // namespace

QDoorProperties::QDoorProperties() : m_form(std::make_unique<Ui::QDoorProperties>())
{
    m_form->setupUi(this);
    writeTypedNumbersWhenFinished();
    for (QRadioButton* button : kindButtons(*m_form))
        connect(button, SIGNAL(clicked()), this, SLOT(onDoorTypeClick()));
    connect(m_form->_spPosition, SIGNAL(valueChanged(double)), this, SLOT(onDoorPositionChange()));
    connect(m_form->_spWidth, SIGNAL(valueChanged(double)), this, SLOT(onDoorWidthChange()));
}

QDoorProperties::~QDoorProperties() = default;

void QDoorProperties::updateFromEntity(HomeEntityBase* entity)
{
    const auto buttons = kindButtons(*m_form);
    // Filling the boxes must not run the slots, which would record undo steps and write rounded
    // millimetres back.
    const SignalBlocker blocker(m_form->_spWidth, m_form->_spPosition, buttons[0], buttons[1], buttons[2], buttons[3]);
    auto* door = static_cast<HomeDoor*>(entity);
    setCurrentEntity(door);
    showWidthAndPosition(*door, m_form->_spWidth, m_form->_spPosition);
    // A kind without a button leaves none checked, which the exclusive group alone would
    // not allow. The kind's button stays checked through a reload of the same kind.
    const int kind = door->getDoorType();
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        // Qt will not uncheck the checked button of an exclusive group, so each button leaves the
        // group while it is set. A kind of 7 matches no index and ends with all four unchecked.
        buttons[i]->setAutoExclusive(false);
        buttons[i]->setChecked(i == kind);
        buttons[i]->setAutoExclusive(true);
    }
}

void QDoorProperties::onDoorWidthChange()
{
    editWidth("door width edit", m_form->_spWidth->value());
}

void QDoorProperties::onDoorPositionChange()
{
    editPosition("door position edit", m_form->_spPosition->value());
}

void QDoorProperties::onDoorTypeClick()
{
    edit<HomeDoor>("door kind edit", [this](HomeDoor* door) {
        record(door, "doorType");
        const auto buttons = kindButtons(*m_form);
        for (int kind = 0; kind < static_cast<int>(buttons.size()); ++kind) {
            // The first checked button gives the kind: with _rdDoubleSlide checked the loop stops
            // at 2.
            if (buttons[kind]->isChecked()) {
                door->setDoorType(kind);
                return;
            }
        }
    });
}

void QDoorProperties::onSwitchDoorOpen()
{
    edit<HomeDoor>("door opening direction edit", [this](HomeDoor* door) {
        record(door, "openType");
        door->nextOpenType();
    });
}
