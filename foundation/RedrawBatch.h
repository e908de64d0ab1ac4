#pragma once

class HomeEntityBase;

// While one is open, the redraws that entities ask of their neighbours wait, each entity once, to
// be sent when the outermost one ends: an undo that brings back every wall of a joint would
// otherwise redraw all the joint's walls for each wall it brings back.
class RedrawBatch {
public:
    RedrawBatch();
    // Ended without send (a failure goes on): the views catch up as far as their listeners let
    // them.
    ~RedrawBatch();
    RedrawBatch(const RedrawBatch&) = delete;
    RedrawBatch& operator=(const RedrawBatch&) = delete;

    // Ends the batch; the outermost sends what waits, a listener's failure going on to the caller.
    void send();

    // Emits the entity's geometryChanged now, or once when the outermost batch ends (if the
    // entity still lives then).
    static void redraw(HomeEntityBase* entity);

private:
    bool m_open = true;
};
