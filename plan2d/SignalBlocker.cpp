/*
 * Blocks the given objects and remembers them for the destructor to unblock. The list holds plain
 * pointers, so the objects must outlive the blocker.
 */
#include "plan2d/SignalBlocker.h"

#include <QObject>

SignalBlocker::SignalBlocker(QObject* o1, QObject* o2, QObject* o3, QObject* o4, QObject* o5, QObject* o6,
                             QObject* o7, QObject* o8, QObject* o9)
{
    for (QObject* object : {o1, o2, o3, o4, o5, o6, o7, o8, o9}) {
        if (object) {
            m_objects.push_back(object);
            object->blockSignals(true);
        }
    }
}

SignalBlocker::~SignalBlocker()
{
    for (QObject* object : m_objects)
        object->blockSignals(false);
}
