#pragma once

#include "document/home/HomeDocument.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The bytes of the current design saved under the name in the folder. The file holds no time
// stamps, so an undone edit must give back exactly the bytes saved before it.
inline QByteArray savedDesign(const QTemporaryDir& folder, const QString& name)
{
    const QString path = folder.filePath(name);
    EXPECT_TRUE(HomeDocument::current()->save(path));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}
