#pragma once

#include "foundation/Files.h"

#include <QDir>
#include <QTemporaryDir>

// A fresh program directory with its "appState" folder; the real one is back once it ends.
struct TempAppDir {
    QTemporaryDir dir;

    TempAppDir()
    {
        QDir(dir.path()).mkdir(QStringLiteral("appState"));
        setAppDir(dir.path());
    }
    ~TempAppDir() { initAppDir(); }
    QString path(const QString& relative) const { return dir.path() + relative; }
};
