#pragma once

#include "foundation/Files.h"

#include <QDir>
#include <QTemporaryDir>

// A fresh program directory with an "appState" folder, so the log lands in it.
struct TempAppDir {
    QTemporaryDir dir;

    TempAppDir()
    {
        QDir(dir.path()).mkdir(QStringLiteral("appState"));
        setAppDir(dir.path());
    }
    QString path(const QString& relative) const { return dir.path() + relative; }
};
