#pragma once

#include <functional>

class ICommandManager;
class QWidget;

// The undo and redo keys (Ctrl+Z, Ctrl+Y and the platform's own) in a box that edits the
// design act on the design's history, never on the box's own text history, so that the box
// shows only what the design holds: an undo that changes the box's value reloads it, as every
// other change does. Typing not yet entered is taken back first: Ctrl+Z in a box that holds
// some puts back the value it showed (widgets/ShownValues.h) and undoes nothing; Ctrl+Y drops
// it and redoes.
//
// The undo and redo entries of the boxes' context menus do the same as the keys.
//
// Routes the keys and menus of every number, line and text box below `owner` (as it is now)
// to the history that `history` names at each press; with none (the box edits no design) they
// only take typing back. The routing lives as long as the owner.
void routeHistoryKeys(QWidget* owner, std::function<ICommandManager*()> history);
