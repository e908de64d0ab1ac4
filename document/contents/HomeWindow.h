#pragma once

#include "document/walls/WallAttachment.h"

// A window in a wall. offset is the depth of a bay window: how far the glazing stands out
// of the wall's body towards face 1 (positive) or face 0 (negative). Its materials, by
// orginalName: "frame", "piece_frame", four "float_face_*" faces of a bay and "glass".
class HomeWindow : public WallAttachment {
public:
    HomeWindow();
    ~HomeWindow() override;

    REFLECTED_CLASS(HomeWindow, 3)
    static void declareFields(ClassDefinitionBase& definition);
    int selectionBit() const override { return 4; }
    // The opening's rectangle reaching out to a bay window's glazing.
    OrientedRect2d bounds() const override;
    // Replaces the materials by the saved ones; a glass material is added when none is saved.
    void loadXml(rapidxml::xml_node<>* element) override;

    float getOffset() const { return m_offset; }
    float getFrameWidth() const { return 0.08f; }
    // The first two materials of the list; a window saved with fewer keeps default materials
    // of its own there, outside the list.
    RenderMaterial* frameMaterial() const { return m_frameMaterial; }
    RenderMaterial* pieceFrameMaterial() const { return m_pieceFrameMaterial; }

    static RenderMaterial* createGlassMaterial();

private:
    // The frame references point at the list's first two materials, or at own defaults.
    void takeFrameMaterials();

    float m_offset = 0;
    RenderMaterial* m_frameMaterial = nullptr;
    RenderMaterial* m_pieceFrameMaterial = nullptr;
    std::vector<RenderMaterial*> m_fallbackMaterials;
};
