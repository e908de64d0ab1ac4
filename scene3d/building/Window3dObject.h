#pragma once

#include "scene3d/building/Wall3dAttachement.h"

class BorderFrame;
class HomeWindow;
class WindowPiece;

// A window in its wall's hole, built in code: an outer frame, two sliding sashes side by
// side and, for a bay window standing out of the wall, a lining from the wall to the glazing.
class Window3dObject : public Wall3dAttachement
{
public:
    Window3dObject(SceneContainerNode* parent, HomeWindow* window);
    ~Window3dObject() override;

    void layoutWindow();
    std::vector<Ogre::Entity*> highlightEntities() override { return m_highlightList; }
    void* queryInterface(int id) override;

    HomeWindow* window() const { return m_window; }
    BorderFrame* outerFrame() const { return m_outerFrame; }
    BorderFrame* bayFrame() const { return m_bayFrame; }
    WindowPiece* sashA() const { return m_sashA; }
    WindowPiece* sashB() const { return m_sashB; }

private:
    void onGeometry(HomeEntityBase*) { layoutWindow(); }
    // Binds the bars of the frame to the material; a material the window lacks binds nothing.
    void bindFrame(BorderFrame* frame, RenderMaterial* material);

    HomeWindow* m_window;
    WindowPiece* m_sashA = nullptr;
    WindowPiece* m_sashB = nullptr;
    std::vector<Ogre::Entity*> m_highlightList;
    BorderFrame* m_outerFrame = nullptr;
    BorderFrame* m_bayFrame = nullptr;
};
