#pragma once

#include "RunningProgramFixture.h"
#include "plan2d/PlanDriver.h"

#include "ui/Q2DMainFrame.h"

#include <memory>

// The running program switched between its plan and its 3D view as the user switches them,
// with a driver of the plan's mouse while the plan shows.
class ViewModesFixture : public RunningProgramFixture {
protected:
    Q2DMainFrame* frame2d() const { return static_cast<Q2DMainFrame*>(window->frame2D()); }
    void in2D()
    {
        if (!frame2d()->isVisible())
            window->form()->_btn2d->click();
        tick();
        QApplication::processEvents();
        plan = std::make_unique<PlanDriver>(frame2d()->view());
    }
    void in3D()
    {
        if (!view()->isVisible())
            ASSERT_NO_FATAL_FAILURE(show3D());
        tick();
    }

    std::unique_ptr<PlanDriver> plan;
};
