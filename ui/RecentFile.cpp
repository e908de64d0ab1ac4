/*
 * Keeps the list in memory and writes it out whole on each add, one path per line. So load has to
 * run before the first add, or the stored entries are overwritten.
 */
#include "ui/RecentFile.h"

#include "foundation/Files.h"

#include <QAction>
#include <QMenu>

RecentFile* RecentFile::instance()
{
    static RecentFile* recent = new RecentFile;
    return recent;
}

QString RecentFile::filePath()
{
    return appFilePath("/appstate/recent.txt");
}

void RecentFile::load()
{
    const QByteArray bytes = readFileBytes(filePath());
    if (!bytes.isEmpty())
        m_list = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
}

void RecentFile::add(const QString& path)
{
    // Lower-casing makes paths that differ only in case one entry.
    const QString key = path.toLower();
    m_list.removeOne(key);
    m_list.append(key);
    while (m_list.size() > kMaxEntries)
        m_list.removeFirst();
    writeFileBytes(m_list.join(QStringLiteral("\r\n")).toUtf8(), filePath());
}

void RecentFile::fillMenu(QMenu* menu)
{
    QAction* marker = nullptr;
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        if (action->data().toInt() == kMarkerData)
            marker = action;
    }
    if (marker) {
        // The indexes stay valid because actions is a copy of the menu's list. Only actions the
        // menu owns are deleted; others are just taken out.
        for (int i = actions.indexOf(marker) + 1; i < actions.size(); ++i) {
            menu->removeAction(actions[i]);
            if (actions[i]->parent() == menu)
                delete actions[i];
        }
    } else {
        marker = menu->addSeparator();
        marker->setData(kMarkerData);
    }

    if (m_list.isEmpty()) {
        menu->addAction(QStringLiteral("(Empty)"))->setEnabled(false);
        return;
    }
    const int last = m_list.size() - 1;
    // With 12 entries last is 11, and i runs from 11 down to 2: ten entries.
    for (int i = last; i >= 0 && i >= last - (kMenuEntries - 1); --i) {
        // A menu reads "&" as the mark of a shortcut key: doubled, a path shows as it is.
        QAction* action = menu->addAction(QString(m_list[i]).replace(QLatin1Char('&'), QLatin1String("&&")));
        // The data keeps the path without doubled "&", and onMenuTrigger passes this on, not the
        // text.
        action->setData(m_list[i]);
        connect(action, SIGNAL(triggered(bool)), this, SLOT(onMenuTrigger(bool)));
    }
}

void RecentFile::onMenuTrigger(bool)
{
    auto* action = qobject_cast<QAction*>(sender());
    if (action && openHandler)
        openHandler(action->data().toString());
}
