/*
 * Carries the render settings to the compositor, all of them when an engine has started and then
 * one at a time as they change. connectRenderSetting ties both signals to applyRenderSetting,
 * which looks up the current engine at each call, so neither connection holds on to an engine.
 */
#include "render/engine/RenderSettingApply.h"

#include "document/environment/RenderSetting.h"
#include "foundation/Conversions.h"
#include "render/engine/DeferringPostEffect.h"
#include "render/engine/RenderEngine.h"

#include <cstring>

void applyRenderSetting(const RenderSetting& setting, const char* field)
{
    RenderEngine* engine = RenderEngine::existing();
    if (!engine || !engine->isInitialised() || !engine->postEffect())
        return;
    DeferringPostEffect* effect = engine->postEffect();
    // Without a field name every switch is wanted. A name that matches none of those below changes
    // nothing in the compositor.
    const auto wanted = [field](const char* name) { return !field || std::strcmp(field, name) == 0; };
    if (wanted("enableSsao"))
        effect->setSsaoEnabled(setting.enableSsao());
    if (wanted("enableRealShadow"))
        effect->setShadowEnabled(setting.enableRealShadow());
    if (wanted("textureAnisotropic"))
        effect->setTextureAnisotropic(setting.textureAnisotropic());
    if (wanted("enableSmaa"))
        effect->setSmaaEnabled(setting.enableSmaa());
    if (wanted("selectEdgeColor"))
        effect->setEdgeColour(toColourValue(setting.selectEdgeColor()));
}

void connectRenderSetting(RenderEngine& engine)
{
    RenderSetting* setting = RenderSetting::instance();
    // The settings object outlives every engine: its own signal is connected once.
    static const bool fieldsConnected = [setting] {
        // Runs on the first call only; a later engine adds just its own initialised connection
        // below.
        setting->fieldChanged.connect(
            [setting](EntityBase::Field* field, EntityBase*) {
                applyRenderSetting(*setting, field ? field->name.c_str() : nullptr);
                // Some settings change only how the tools show things: the view draws anew.
                RenderEngine::requestFrame();
            },
            0.5f);
        return true;
    }();
    (void)fieldsConnected;
    engine.initialised.connect([setting] { applyRenderSetting(*setting, nullptr); }, 0.5f);
}
