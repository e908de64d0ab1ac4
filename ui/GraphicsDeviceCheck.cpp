/*
 * Keeps the installed check in one function-local static and calls it afresh on each question.
 */
#include "ui/GraphicsDeviceCheck.h"

namespace {
std::function<bool()>& deviceCheck()
{
    static std::function<bool()> check;
    return check;
}
} // namespace

bool refuses3DView()
{
    return deviceCheck() && deviceCheck()();
}

void setDeviceInvalidCheck(std::function<bool()> check)
{
    deviceCheck() = std::move(check);
}
