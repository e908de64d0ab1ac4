#pragma once

#include "render/materials/MemoryArchive.h"

#include <OgreArchiveManager.h>
#include <OgreLogManager.h>
#include <OgreRoot.h>
#include <gtest/gtest.h>
#include <memory>

// An engine root without a render system, its log kept quiet, with "Memory" archives
// registered: enough for the resource system.
class EngineFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        log = std::make_unique<Ogre::LogManager>();
        log->createLog("engine-test.log", true, false, true);
        root = std::make_unique<Ogre::Root>("", "", "");
        Ogre::ArchiveManager::getSingleton().addArchiveFactory(&factory);
    }

    void TearDown() override
    {
        root.reset();
        log.reset();
    }

    Ogre::MemoryArchiveFactory factory;
    std::unique_ptr<Ogre::LogManager> log;
    std::unique_ptr<Ogre::Root> root;
};
