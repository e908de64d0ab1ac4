#pragma once

#include "foundation/ServiceRegistry.h"
#include "render/engine/IView3DService.h"
#include "render/engine/RenderEngine.h"
#include "render/window/Q3DView.h"

#include <QTest>
#include <gtest/gtest.h>

// A shown 802 x 602 3D view on the X platform with the 3D view service registered; the
// engine is made from the shipped "engine" folder and shut down after the view is gone.
class ViewFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ServiceRegistry::instance()->registerService(&service, IView3DService::Identifier);
        view = new Q3DView;
        view->resize(802, 602);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    }

    void TearDown() override
    {
        delete view;
        RenderEngine::resetInstance();
        ServiceRegistry::instance()->reset();
    }

    IView3DService service;
    Q3DView* view = nullptr;
};
