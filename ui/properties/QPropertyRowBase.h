#pragma once

#include "foundation/EntityBase.h"
#include "foundation/EventBoundary.h"
#include "foundation/SignalSaferGroup.h"
#include "foundation/WeakRef.h"

#include <QFrame>

class HomeEntityBase;
class PropertyEditRecorder;
class QLabel;

// One row of the generic property editor: a title and an editor for one reflected field of
// the bound entity. The entity is held weakly: once it has ended the row shows no editor and
// writes nothing.
//
// Every edit follows the same protocol: the recorder may open an undo step (capturing the
// value before the write), the value is stored into the entity, then every other listener
// of the entity's fieldChanged hears of it; the row itself does not reload from its own edit.
//
// The row reloads when its field changes, and when anything may have changed: a null field,
// or the geometry signal, which moves, turns and resizes in the plan emit alone. A reload
// changes an editor only where the value differs from the one it holds, so typing in a box is
// lost only to a change of the value that very box holds.
class QPropertyRowBase : public QFrame
{
    Q_OBJECT
public:
    using Field = ClassDefinitionBase::Field;

    explicit QPropertyRowBase(QWidget* parent = nullptr);
    ~QPropertyRowBase() override;

    // Makes the title (the field's "p_title", else its name) and the editor.
    void setField(Field* field);
    Field* field() const { return m_field; }

    // Follows the entity's field changes and its end from now on, and loads the value.
    void bindEntity(EntityBase* entity);
    // The bound entity, null once it has ended.
    EntityBase* entity() const { return m_entity.get(); }
    // Where the field's value lies in the bound entity; null without one.
    void* valueAddress() const;

    // Reloads when the change is to this row's field or to an unnamed one.
    void onFieldChanged(Field* field, EntityBase* entity);
    // Emits the entity's fieldChanged to every listener but this row.
    void notifyFieldChanged();

    void setTitleWidth(int width);
    int titleWidth() const { return m_titleWidth; }
    void setRecordUndo(bool record) { m_recordUndo = record; }
    bool recordUndo() const { return m_recordUndo; }
    // The recorder that edits go through; null means the program's one recorder. The undo and
    // redo keys in the row's boxes act on its history while the row records.
    void setRecorder(PropertyEditRecorder* recorder) { m_recorder = recorder; }
    PropertyEditRecorder& recorder() const;

    QLabel* titleLabel() const { return m_title; }
    QWidget* editor() const { return m_editor; }

    virtual int rowHeight() const { return 20; }

protected:
    virtual QWidget* createEditor() = 0;
    // Loads the editor from the value at the address (the field's value in the entity).
    virtual void setValue(void* valueAddress) = 0;

    // Reloads the editor from the bound entity; nothing without one.
    void reload();

    // The first two steps of an edit: records it for undo when enabled and returns where the
    // new value goes; null, with nothing recorded, when the entity has ended.
    void* beginWrite();
    // An edit of a value of type T, all three steps. Edits come from the controls' Qt
    // signals, and the entity's listeners rebuild views, so a failing listener is stopped
    // here and the edit taken back.
    template<class T>
    void writeValue(const T& value)
    {
        EventBoundary::run("property edit", [&] {
            if (void* address = beginWrite()) {
                *static_cast<T*>(address) = value;
                notifyFieldChanged();
            }
        });
    }

private:
    void onEntityDestroyed(DestroySender* entity);
    void onGeometryChanged(HomeEntityBase* entity);

    Field* m_field = nullptr;
    WeakRef<EntityBase> m_entity;
    SignalSaferGroup m_connections;
    QLabel* m_title = nullptr;
    QWidget* m_editor = nullptr;
    int m_titleWidth = 60;
    bool m_recordUndo = true;
    PropertyEditRecorder* m_recorder = nullptr;
};
