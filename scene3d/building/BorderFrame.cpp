/*
 * Builds four box bars and sizes, places and colours them in update() from outerSize and barSize,
 * which the owner must write first. Material, bounds and attachment calls go on to each bar.
 */
#include "scene3d/building/BorderFrame.h"

#include "scene3d/building/HouseBox.h"
#include "scene3d/building/WindowLayout.h"

BorderFrame::BorderFrame(SceneContainerNode* parent, const Ogre::MaterialPtr& material) : SceneContainerNode(parent)
{
    auto bar = [&] { return material ? new HouseBox(this, material) : new HouseBox(this, nullptr, 0); };
    bottom = bar();
    left = bar();
    top = bar();
    right = bar();
}

BorderFrame::~BorderFrame()
{
    for (HouseBox* bar : {bottom, left, top, right})
        bar->destroy();
}

void BorderFrame::update()
{
    const std::array<FrameBar, 4> bars = frameBars(outerSize, barSize);
    // Must follow the order of frameBars(), since size and position are matched by index alone:
    // entry 1 is the left bar in both.
    HouseBox* boxes[4] = {bottom, left, top, right};
    for (int i = 0; i < 4; ++i) {
        boxes[i]->setScale(bars[i].size);
        boxes[i]->setPosition(bars[i].position);
        boxes[i]->setColour(colour);
    }
}

void BorderFrame::collectEntities(std::vector<Ogre::Entity*>& entities) const
{
    // Appends without clearing, so an owner can gather several frames in one list.
    for (HouseBox* bar : {bottom, left, top, right})
        entities.push_back(bar->entity());
}

void BorderFrame::setMaterial(const Ogre::MaterialPtr& material)
{
    for (HouseBox* bar : {bottom, left, top, right})
        bar->setMaterial(material);
}

void BorderFrame::setBoundsEnabled(bool enabled)
{
    for (HouseBox* bar : {bottom, left, top, right})
        bar->setBoundsEnabled(enabled);
}

void BorderFrame::attachContent(bool attach)
{
    for (HouseBox* bar : {bottom, left, top, right})
        bar->attachContent(attach);
}
