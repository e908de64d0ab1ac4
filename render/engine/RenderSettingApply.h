#pragma once

#include <string>

class RenderEngine;
class RenderSetting;

// Sends the render switches of the settings to the engine's compositor, in the order SSAO,
// shadows, texture filtering, SMAA, outline colour; all of them without a field name, else
// only the named one. Nothing before the engine is initialised: its initialised signal sends
// them all then.
void applyRenderSetting(const RenderSetting& setting, const char* field);

// Connects the settings' field changes and the engine's initialised signal to the apply.
void connectRenderSetting(RenderEngine& engine);
