#pragma once

#include "foundation/Command.h"
#include "foundation/WeakRef.h"
#include "foundation/geometry/Vector2.h"

class HomeArea;
class HomeAreaPoint;
class HomeWall;

// One drag of a room corner: the corner's wall link and position before the drag. Undo and
// redo are the same exchange of the kept state with the corner's current one. Corner, area
// and wall are held weakly; a corner that has ended leaves nothing to undo.
class AreaPointModifyCommand : public ICommand {
public:
    // Records the corner's current link and position.
    AreaPointModifyCommand(HomeAreaPoint* point, HomeArea* area);

    void undo() override { exchange(); }
    void redo() override { exchange(); }
    bool canUndo() override;

private:
    void exchange();

    WeakRef<HomeAreaPoint> m_corner;
    WeakRef<HomeWall> m_savedLinkWall;
    int m_savedLinkComp = 0;
    Vector2 m_savedPosition;
    WeakRef<HomeArea> m_ownerArea;
};
