#pragma once

#include "RunningProgramFixture.h"
#include "support/WebStandIn.h"

#include "web/WebHost.h"

// The running program with the stand-in web service as its service and the 3D view shown.
class StandInProgramFixture : public RunningProgramFixture {
protected:
    void SetUp() override
    {
        RunningProgramFixture::SetUp();
        ASSERT_TRUE(standIn.start()) << standIn.error().toStdString();
        setWebHost(standIn.host());
        ASSERT_NO_FATAL_FAILURE(show3D());
    }

    WebStandIn standIn;
};
