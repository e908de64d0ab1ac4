/*
 * Each exchange moves the child layer to the other side, with m_removed telling whether the
 * command holds it. Both layers are weakly referenced, so once either has ended nothing is
 * exchanged.
 */
#include "document/home/LayerChildCommand.h"

#include "document/home/HomeDesignLayer.h"

LayerChildCommand::LayerChildCommand(HomeDesignLayer* parent, HomeDesignLayer* child, bool removed, int place)
    : m_removed(removed), m_place(place)
{
    m_parent.assign(parent);
    m_child.assign(child);
}

LayerChildCommand::~LayerChildCommand()
{
    if (HomeDesignLayer* child = m_child.get(); child && m_removed)
        child->destroy();
}

bool LayerChildCommand::canUndo()
{
    return m_parent.get() && m_child.get();
}

void LayerChildCommand::exchange()
{
    HomeDesignLayer* parent = m_parent.get();
    HomeDesignLayer* child = m_child.get();
    if (!parent || !child)
        return;
    if (m_removed) {
        parent->insertChild(child, m_place);
        m_removed = false;
        return;
    }
    const int place = parent->takeChild(child);
    // A child the parent no longer lists is not this command's to end.
    if (place < 0)
        return;
    // Taken afresh, since siblings may have shifted the child since it was inserted.
    m_place = place;
    m_removed = true;
}
