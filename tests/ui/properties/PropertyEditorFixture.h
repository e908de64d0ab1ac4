/*
 * Gives property editor tests a real editor for an entity, with edits recorded into an undo
 * history on test-controlled time. A test makes an entity, gets its editor from the manager with
 * the shared recorder attached, then looks up a row by its field's name and drives it.
 */
#pragma once

#include "foundation/CommandManager.h"
#include "foundation/EntityBase.h"
#include "foundation/PropertyEditRecorder.h"
#include "ui/properties/PropertyManager.h"
#include "ui/properties/QCommonPropertyWidget.h"
#include "support/ManualClock.h"
#include "ui/properties/QPropertyRowBase.h"

#include <QLabel>
#include <QScrollArea>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// Entities end through destroy(), as in the program.
struct DestroyEntity
{
    void operator()(EntityBase* entity) const { entity->destroy(); }
};
template<class T>
using EntityPtr = std::unique_ptr<T, DestroyEntity>;

template<class T>
EntityPtr<T> makeEntity()
{
    return EntityPtr<T>(new T);
}

// A property manager of its own, and an undo history whose recorder runs on a clock the
// test moves.
class PropertyEditorFixture : public ::testing::Test, protected ManualClock
{
protected:
    QCommonPropertyWidget* editorFor(EntityBase* entity)
    {
        // The cast is unchecked: it holds only for entities whose property widget is a
        // QCommonPropertyWidget.
        auto* editor = static_cast<QCommonPropertyWidget*>(manager.getPropertyWidget(entity, false));
        editor->setRecorder(&recorder);
        return editor;
    }

    static QStringList titles(const QCommonPropertyWidget* editor)
    {
        QStringList result;
        for (const QPropertyRowBase* row : editor->rows())
            result << row->titleLabel()->text();
        return result;
    }

    // The height and width the editor's scroll area frame takes.
    static int frameOf(const QCommonPropertyWidget* editor)
    {
        // Doubled because the frame runs along both opposite sides: a frame width of 1 gives 2.
        return 2 * editor->findChild<QScrollArea*>()->frameWidth();
    }

    template<class Row>
    static Row* rowOf(const QCommonPropertyWidget* editor, const char* fieldName)
    {
        for (QPropertyRowBase* row : editor->rows()) {
            // A row of another type than Row gives null, just as a missing field does.
            if (row->field()->name == fieldName)
                return dynamic_cast<Row*>(row);
        }
        return nullptr;
    }

    template<class Row, class Entity>
    Row* rowFor(Entity* entity, const char* fieldName)
    {
        Row* row = rowOf<Row>(editorFor(entity), fieldName);
        // The check does not stop the test, so a caller can still receive null.
        EXPECT_NE(row, nullptr) << fieldName;
        return row;
    }

    PropertyManager manager;
    ICommandManager commands;
    // Declared after the history it points to, so it is destroyed first.
    PropertyEditRecorder recorder{&commands, [this] { return now; }};
};
