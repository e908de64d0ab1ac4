#pragma once

#include "foundation/EventBoundary.h"
#include "foundation/HomeEntityBase.h"
#include "foundation/WeakRef.h"

#include <QFrame>

class PropertyEditRecorder;

// Base of the hand-made property widgets that the 2D property panel shows beside a selected
// plan entity. Its window title is the panel's title while it is shown, and its size sets
// the panel's size.
//
// The widget edits one entity at a time and does not listen to it: the panel reloads it.
// The entity is held weakly, and one that has ended or was undone (no longer alive) takes
// no more edits, so a control that fires late cannot write into a freed or deleted entity.
class IPropertyWidget : public QFrame
{
public:
    explicit IPropertyWidget(QWidget* parent = nullptr);
    ~IPropertyWidget() override;

    // Loads the controls from the entity (of the widget's type), which from now on is the
    // one the edits go to. Loading writes nothing and records nothing, and leaves a control
    // whose value did not change as it is, so typing in it goes on (widgets/ShownValues.h).
    virtual void updateFromEntity(HomeEntityBase* entity) = 0;

    // The entity the edits go to; null once it has ended or is not alive.
    HomeEntityBase* currentEntity() const;
    // Later edits write nothing until the next load.
    void forgetEntity() { m_entity.assign(nullptr); }

    // The recorder that opens the undo steps; null means the program's one recorder.
    void setRecorder(PropertyEditRecorder* recorder) { m_recorder = recorder; }
    PropertyEditRecorder& recorder() const;

protected:
    void setCurrentEntity(HomeEntityBase* entity) { m_entity.assign(entity); }

    // One edit from a control: runs the work on the current entity (as T) when there is one,
    // inside the event boundary, since the entity's listeners rebuild views and a failing
    // one must not unwind into Qt. The work records its step before it writes.
    template<class T, class Work>
    void edit(const char* where, Work&& work)
    {
        EventBoundary::run(where, [&] {
            if (HomeEntityBase* entity = currentEntity())
                work(static_cast<T*>(entity));
        });
    }
    // Opens (or continues) the undo step of the field, capturing its value before the write.
    void record(HomeEntityBase* entity, const char* fieldName);
    // The form's number boxes write a typed value once it is finished (Enter, or the box loses
    // the focus), not the number each keystroke leaves; steps by arrow or wheel write at once.
    void writeTypedNumbersWhenFinished();

    // A pair of boxes edits one plan vector: the box that changed sets its component (the
    // first for x or width, else the second) from millimetres, the other is kept as it is.
    static Vector2 withComponent(Vector2 vector, bool first, double millimetres);

private:
    WeakRef<HomeEntityBase> m_entity;
    PropertyEditRecorder* m_recorder = nullptr;
};
