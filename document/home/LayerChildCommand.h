#pragma once

#include "foundation/SwapCommand.h"
#include "foundation/WeakRef.h"

class HomeDesignLayer;

// Records that a child layer was added to its parent (removed false) or taken out of it
// (removed true), at its place among the parent's children. Undo and redo both move the
// child between its parent and this command; while the command holds it, the child ends
// with the command.
class LayerChildCommand : public SwapCommand
{
public:
    LayerChildCommand(HomeDesignLayer* parent, HomeDesignLayer* child, bool removed, int place);
    ~LayerChildCommand() override;

    bool canUndo() override;

private:
    void exchange() override;

    WeakRef<HomeDesignLayer> m_parent;
    WeakRef<HomeDesignLayer> m_child;
    bool m_removed;
    int m_place;
};
