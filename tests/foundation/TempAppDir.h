#pragma once

#include "foundation/Files.h"

#include <QDir>
#include <QTemporaryDir>

// A fresh program directory, by default with an "appState" folder so the log lands in it.
// The real one (beside the test program) is back once it ends, for the tests that read
// shipped files.
struct TempAppDir {
    QTemporaryDir dir;

    explicit TempAppDir(bool withStateFolder = true)
    {
        if (withStateFolder)
            QDir(dir.path()).mkdir(QStringLiteral("appState"));
        setAppDir(dir.path());
    }
    ~TempAppDir() { initAppDir(); }
    QString path(const QString& relative) const { return dir.path() + relative; }
};
