/*
 * Runs FBX imports inside an Ogre engine that is set up and torn down around each test. Bytes pass
 * from importBytes through save into a file, and importPath hands that file to the converter. What
 * the converter returns, fills in and warns about comes back together as one Result.
 */
#pragma once

#include "exchange/FbxModelConverter.h"
#include "exchange/VellConvertException.h"
#include "exchange/support/FbxTestScene.h"
#include "render/materials/MemoryArchive.h"

#include <OgreArchiveManager.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreRoot.h>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Headless engine (no render system; buffers in memory) for importing FBX files written by the
// tests, with helpers that keep the files in a temporary folder.
class FbxImportFixture : public ::testing::Test
{
protected:
    struct Result
    {
        QByteArray partList;
        std::vector<FbxModelConverter::MeshFile> meshFiles;
        QStringList warnings;
    };

    void SetUp() override
    {
        // The log manager must exist before Root, which would otherwise create its own.
        log = std::make_unique<Ogre::LogManager>();
        log->createLog("fbx-test.log", true, false, true);
        root = std::make_unique<Ogre::Root>("", "", "");
        buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        Ogre::MaterialManager::getSingleton().initialise();
        // The archive manager keeps just this pointer, so the factory has to outlive the root.
        Ogre::ArchiveManager::getSingleton().addArchiveFactory(&factory);
        ASSERT_TRUE(dir.isValid());
    }

    void TearDown() override
    {
        // Root goes first: its meshes still release hardware buffers, and shutting down still
        // logs.
        root.reset();
        buffers.reset();
        log.reset();
    }

    // A second save under the same name replaces the earlier file.
    QString save(const QByteArray& bytes, const QString& name = "model.fbx")
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        return path;
    }

    Result importPath(const QString& path)
    {
        // A fresh converter for each import keeps warnings of different files apart.
        FbxModelConverter converter;
        Result result;
        result.partList = converter.importFile(path, result.meshFiles);
        result.warnings = converter.warnings;
        return result;
    }

    Result importBytes(const QByteArray& bytes) { return importPath(save(bytes)); }

    // Counts whatever the mesh manager holds, a living MeshReadBack included, so compare readings
    // taken before and after an import.
    static std::size_t engineMeshCount()
    {
        std::size_t count = 0;
        for (auto it = Ogre::MeshManager::getSingleton().getResourceIterator(); it.hasMoreElements(); it.moveNext())
            ++count;
        return count;
    }

    Ogre::MemoryArchiveFactory factory;
    std::unique_ptr<Ogre::LogManager> log;
    std::unique_ptr<Ogre::Root> root;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;
    QTemporaryDir dir;
};
