#pragma once

#include "foundation/EntityBase.h"
#include "foundation/WeakRef.h"

class HomeWall;

// One half of a joint between two walls, owned by the wall whose joint list holds it. The
// other wall holds the mirror image: wall A holds {a, B, b} and wall B holds {b, A, a}.
// Components: 0 the wall's position1, 1 its position2, 2 its body.
class WallLink : public EntityBase {
public:
    REFLECTED_CLASS(WallLink, 6)
    static void declareFields(ClassDefinitionBase& definition);

    WallLink() = default;
    WallLink(int selfComponent, HomeWall* target, int targetComponent);

    int selfComponent() const { return m_selfComponent; }
    int targetComponent() const { return m_targetComponent; }
    // The target's save id as last saved or loaded.
    int targetId() const { return m_targetId; }
    void setTargetId(int id) { m_targetId = id; }

    // The joined wall; null once it is gone, or before a loaded record is resolved.
    HomeWall* target() const { return m_target.get(); }
    void setTarget(HomeWall* target) { m_target.assign(target); }

private:
    int m_selfComponent = 0;
    int m_targetComponent = 0;
    int m_targetId = -1;
    WeakRef<HomeWall> m_target;
};
