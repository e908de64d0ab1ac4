/*
 * Shows one wall's values in the form's controls and writes a changed control back to that wall.
 * Loading blocks the controls' signals, so a refresh does not come back as an edit. Thickness,
 * offset and the load-bearing flag are recorded and then set directly, while a length edit is
 * turned into a new second end and pushed as a command.
 */
#include "ui/properties2d/QWallProperties.h"

#include "document/walls/HomeWall.h"
#include "document/walls/WallModifyCommand.h"
#include "foundation/CommandManager.h"
#include "foundation/PropertyEditRecorder.h"
#include "plan2d/SignalBlocker.h"
#include "ui/InterfaceTexts.h"
#include "ui/properties2d/Millimetres.h"
#include "ui_QWallProperties.h"
#include "widgets/ShownValues.h"

QWallProperties::QWallProperties() : m_form(std::make_unique<Ui::QWallProperties>())
{
    m_form->setupUi(this);
    writeTypedNumbersWhenFinished();
    m_form->_lbFreeForbit->hide();
    connect(m_form->_spLength, SIGNAL(valueChanged(double)), this, SLOT(onLengthChange()));
    connect(m_form->_spThickness, SIGNAL(valueChanged(double)), this, SLOT(onThicknessChange()));
    connect(m_form->_spOffset, SIGNAL(valueChanged(double)), this, SLOT(onOffsetChange()));
    connect(m_form->_chIsHeavy, SIGNAL(stateChanged(int)), this, SLOT(onHeavyChange(int)));
}

QWallProperties::~QWallProperties() = default;

void QWallProperties::updateFromEntity(HomeEntityBase* entity)
{
    // The cast is unchecked and the pointer is used at once, so the entity must be a non-null
    // wall.
    auto* wall = static_cast<HomeWall*>(entity);
    setCurrentEntity(wall);
    // These are the four controls connected in the constructor; one left out could run its slot
    // while the values below are set.
    const SignalBlocker blocker(m_form->_spLength, m_form->_spThickness, m_form->_chIsHeavy, m_form->_spOffset);
    // Set once each, not reset first: the panel loads on every change of the wall, and a
    // state toggled back and forth restyles the controls each time.
    const bool free = wall->getDirection() == HomeWall::Free;
    m_form->_spLength->setEnabled(!free);
    m_form->_lbFreeForbit->setVisible(free);
    switch (wall->getDirection()) {
    case HomeWall::AlongX:
        m_form->_lbDirection->setText(textHorizontal());
        break;
    case HomeWall::AlongY:
        m_form->_lbDirection->setText(textVertical());
        break;
    case HomeWall::Free:
        m_form->_lbDirection->setText(textFree());
        break;
    default:
        break;
    }
    showNumber(m_form->_spThickness, millimetresOf(wall->thickness()));
    // The length is worked out from the two ends: (0, 0) and (3, 4) are 5 metres apart and show as
    // 5000.
    showNumber(m_form->_spLength, millimetresOf((wall->position2() - wall->position1()).length()));
    m_form->_chIsHeavy->setChecked(wall->isHeavy());
    showNumber(m_form->_spOffset, millimetresOf(wall->offset()));
}

void QWallProperties::onThicknessChange()
{
    edit<HomeWall>("wall thickness edit", [this](HomeWall* wall) {
        const float thickness = static_cast<float>(metresOf(m_form->_spThickness->value()));
        record(wall, "thickness");
        wall->setThickness(thickness);
    });
}

void QWallProperties::onOffsetChange()
{
    edit<HomeWall>("wall offset edit", [this](HomeWall* wall) {
        const float offset = static_cast<float>(metresOf(m_form->_spOffset->value()));
        record(wall, "offset");
        wall->setOffset(offset);
    });
}

void QWallProperties::onHeavyChange(int state)
{
    edit<HomeWall>("wall load-bearing edit", [this, state](HomeWall* wall) {
        record(wall, "isHeavy");
        // A partially checked box counts as not load-bearing.
        wall->setHeavy(state == Qt::Checked);
    });
}

void QWallProperties::onLengthChange()
{
    edit<HomeWall>("wall length edit", [this](HomeWall* wall) {
        Vector2 along = wall->position2() - wall->position1();
        // Ends that coincide give no direction to lay a length along.
        if (along.normalise() == 0)
            return;
        // The first end stays put: from (1, 2) along (1, 0), an entered 3000 puts the second end
        // at (4, 2).
        const Vector2 end = wall->position1() + along * static_cast<float>(metresOf(m_form->_spLength->value()));
        ICommandManager* commands = recorder().commandManager();
        // The command is built while the wall still has its old second end; without a manager the
        // wall moves all the same.
        if (commands)
            commands->push(new WallModifyCommand(wall, WallModifyCommand::SecondEnd));
        wall->setPosition2(end);
        // The wall itself counts as visited from the start, and its new end is set before the
        // joined walls are updated.
        WallVisitSet visited{wall};
        wall->updateLinkedWallsAt(HomeWall::End, visited, false);
    });
}
