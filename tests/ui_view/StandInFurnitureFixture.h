#pragma once

#include "scene3d_view/FurnitureFixture.h"
#include "support/WebStandIn.h"

#include "foundation/Files.h"
#include "web/WebHost.h"

#include <QDir>

// Furniture in a shown 3D view, with the stand-in web service as the program's.
class StandInFurnitureFixture : public FurnitureFixture {
protected:
    void SetUp() override
    {
        FurnitureFixture::SetUp();
        ASSERT_TRUE(standIn.start()) << standIn.error().toStdString();
        setWebHost(standIn.host());
        // Start-up makes the state folder that thumbnails, packages and downloads go to.
        QDir().mkpath(appFilePath("/appState"));
    }

    WebStandIn standIn;
};
