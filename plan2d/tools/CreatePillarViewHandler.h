#pragma once

#include "foundation/WeakRef.h"
#include "plan2d/WithButtonViewHandler.h"

class HomePillar;

// Places pillars, one per left click, where the pointer is; no snapping. The preview is
// hidden in the plan until the pointer has moved, and a click before that places nothing.
class CreatePillarViewHandler : public WithButtonViewHandler {
public:
    CreatePillarViewHandler() = default;
    ~CreatePillarViewHandler() override;

    bool mousePressed(QMouseEvent* event, IView2D* view) override;
    bool mouseMoved(QMouseEvent* event, IView2D* view) override;
    // Makes a new preview pillar.
    void activate() override;
    void deactivate() override;

    HomePillar* previewPillar() const { return m_previewPillar.get(); }

private:
    void destroyPreview();

    WeakRef<HomePillar> m_previewPillar;
    bool m_previewMoved = false;
};
