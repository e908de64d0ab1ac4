#pragma once

#include "foundation/SignalSafer.h"
#include "foundation/WeakRef.h"
#include "plan2d/WithButtonViewHandler.h"

class DxfSymbol;
class HomeObject;

// Places furniture of the symbol chosen in the library, one object per left click. The
// preview follows the pointer and snaps against wall faces and pillars closer than 0.2 m
// (Ctrl switches the snap off); Space turns it by 90 degrees, and the next copies keep the
// turn. Until the pointer first moves the preview waits out of sight at (-10, -10), and a
// click then places nothing. Without a current symbol the tool shows no preview and a click
// does nothing. The symbol library must be registered before the tool is made.
class CreateObjectViewHandler : public WithButtonViewHandler {
public:
    CreateObjectViewHandler();
    ~CreateObjectViewHandler() override;

    bool mousePressed(QMouseEvent* event, IView2D* view) override;
    bool mouseMoved(QMouseEvent* event, IView2D* view) override;
    bool keyPressed(QKeyEvent* event, IView2D* view) override;
    void activate() override;
    void deactivate() override;

    // A new preview object of the current symbol, in the current document; null without a
    // current symbol.
    HomeObject* createPreviewObject();
    // A newly chosen symbol shows at once: the preview is made again from it.
    void onSymbolChanged(DxfSymbol* symbol);

    HomeObject* previewObject() const { return m_previewObject.get(); }

private:
    void replacePreview(HomeObject* object);

    WeakRef<HomeObject> m_previewObject;
    bool m_previewMoved = false;
    bool m_active = false;
    SignalSafer<void(DxfSymbol*)> m_symbolConnection;
};
