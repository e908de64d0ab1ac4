#pragma once

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

// What a right click on a widget offered under one entry.
struct ContextMenuEntry {
    bool found = false, enabled = false;
};

// Opens the widget's context menu as a right click does (the child under the pointer gets the
// event first), waits for it and picks the shown entry whose text begins with `words` ("&Undo": the standard
// menus put the key after a tab) when it is enabled; the menu is closed in any case.
inline ContextMenuEntry pickFromContextMenu(QWidget* widget, const QString& words)
{
    ContextMenuEntry entry;
    bool looked = false;
    QTimer::singleShot(0, [&] {
        looked = true;
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions()) {
            if (!action->isVisible() || !action->text().startsWith(words))
                continue;
            entry.found = true;
            entry.enabled = action->isEnabled();
            if (entry.enabled)
                action->trigger();
        }
        menu->close();
    });
    const QPoint at(5, 5);
    QWidget* under = widget->childAt(at) ? widget->childAt(at) : widget;
    QContextMenuEvent event(QContextMenuEvent::Mouse, under->mapFrom(widget, at), widget->mapToGlobal(at));
    QApplication::sendEvent(under, &event);
    // A number box runs its menu's loop inside the event; a line edit pops its menu up after.
    if (!QTest::qWaitFor([&] { return looked; }, 5000))
        ADD_FAILURE() << "the event loop never ran after the right click";
    return entry;
}
