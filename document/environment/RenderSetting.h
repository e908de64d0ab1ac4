#pragma once

#include "foundation/EntityBase.h"

#include <QColor>

// The user's render and camera preferences: one object for the whole run, kept as the
// attributes of one element in "appState/setting.xml". A change of one field through the
// reflected setters rewrites the file at once.
class RenderSetting : public EntityBase {
public:
    REFLECTED_CLASS(RenderSetting, 32)
    static void declareFields(ClassDefinitionBase& definition);

    // The one object, made on first use and never freed.
    static RenderSetting* instance();

    // Fills the fields from the settings file when it exists and is readable; otherwise the
    // values stay. Emits nothing, so nothing is saved by it.
    void load();
    // Writes every field to the settings file; a failed write is logged and leaves the old file.
    void save();

    bool enableSsao() const { return m_enableSsao; }
    bool enableRealShadow() const { return m_enableRealShadow; }
    bool enableSmaa() const { return m_enableSmaa; }
    bool rotateCameraModeRightButton() const { return m_rotateCameraModeRightButton; }
    bool isPrehightLight() const { return m_isPrehightLight; }
    float mouseWheelSpeed() const { return m_mouseWheelSpeed; }
    float cameraRotateSpeed() const { return m_cameraRotateSpeed; }
    float cameraMouseMoveSpeed() const { return m_cameraMouseMoveSpeed; }
    float cameraKeyMoveSpeed() const { return m_cameraKeyMoveSpeed; }
    QColor selectEdgeColor() const { return m_selectEdgeColor; }
    // Whether an axis-aligned wall that follows a moved joint keeps its length.
    bool fixedWallLengthInProcessLink() const { return m_fixedWallLengthInProcessLink; }
    bool textureAnisotropic() const { return m_textureAnisotropic; }
    bool keyMoveInHorizon() const { return m_keyMoveInHorizon; }

    // The settings file below the program directory.
    static QString filePath();

private:
    RenderSetting();
    void onFieldChanged(Field* field, EntityBase* object);

    bool m_enableSsao = true;
    bool m_enableRealShadow = true;
    bool m_enableSmaa = true;
    bool m_rotateCameraModeRightButton = false;
    bool m_isPrehightLight = true;
    float m_mouseWheelSpeed = 1.0f;
    float m_cameraRotateSpeed = 1.0f;
    float m_cameraMouseMoveSpeed = 1.0f;
    float m_cameraKeyMoveSpeed = 1.0f;
    QColor m_selectEdgeColor{26, 210, 54, 255};
    bool m_fixedWallLengthInProcessLink = false;
    bool m_textureAnisotropic = false;
    bool m_keyMoveInHorizon = false;

    friend class ClassDefinition<RenderSetting>;
};
