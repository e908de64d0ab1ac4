#pragma once

#include "foundation/HomeEntityBase.h"
#include "foundation/WeakRef.h"
#include "plan2d/WithButtonViewHandler.h"

#include <OgreVector.h>
#include <functional>

// Places, one per left click, whatever entity its creator makes, as long as the entity can
// be moved in 3D: lamps and ceilings. The entity keeps the height its creator gave it (an
// optional position callback may change it per move); the pointer sets only x and y. The
// preview stays hidden in the plan until the pointer has moved, and a click before that
// places nothing, so that nothing lands unseen at the creator's position.
class CreateObjectAbstractViewHandler : public WithButtonViewHandler {
public:
    // A new entity, not yet in a document, answering IMovable3DEntity.
    using Creator = std::function<HomeEntityBase*()>;
    // Receives the proposed position and may change it.
    using AdjustPosition = std::function<void(Ogre::Vector3&)>;

    CreateObjectAbstractViewHandler() = default;
    ~CreateObjectAbstractViewHandler() override;

    bool mousePressed(QMouseEvent* event, IView2D* view) override;
    bool mouseMoved(QMouseEvent* event, IView2D* view) override;
    void activate() override;
    void deactivate() override;

    void setCreator(Creator creator) { m_creator = std::move(creator); }
    void setAdjustPosition(AdjustPosition adjust) { m_adjustPosition = std::move(adjust); }

    // A new preview from the creator, added to the current document and hidden in the plan.
    // Without a creator, or when it makes nothing movable in 3D, there is no preview.
    void createPreview();
    // Replaces the preview by a new one of the current creator.
    void restartPreview();

    HomeEntityBase* previewEntity() const { return m_previewEntity.get(); }
    float elevation() const { return m_elevation; }

private:
    void destroyPreview();

    Creator m_creator;
    AdjustPosition m_adjustPosition;
    float m_elevation = 0;
    WeakRef<HomeEntityBase> m_previewEntity;
    bool m_previewMoved = false;
};
