#pragma once

#include "foundation/EntityBase.h"
#include "foundation/SignalSaferGroup.h"
#include "foundation/WeakRef.h"
#include "scene3d/scene/Q3dControlWidget.h"
#include "web/QShareConfirm.h"

#include <functional>

class HomeObject;
class QPushButton;

// The 3D side panel of a piece of furniture: imports an FBX file as its custom model, shares
// that model with its materials, and downloads a model others shared for the same symbol.
class QHomeObjectEditWidget : public Q3dControlWidget
{
    Q_OBJECT
public:
    // How the thumbnails of a share are drawn for the selected object.
    using ThumbRenderFactory = std::function<QShareConfirm::ThumbRender(ObjectBase3d*)>;

    explicit QHomeObjectEditWidget(QWidget* parent = nullptr);
    ~QHomeObjectEditWidget() override;

    void setCurrentEntity(ObjectBase3d* object, Ogre::SceneNode* node) override;
    void setSelectionDetail(Ogre::SubEntity*) override {}

    // Replaces the thumbnail drawing of later shares (the engine's thumbnail renderer when
    // none is set); tests draw their own pictures.
    static void setThumbRenderFactory(ThumbRenderFactory factory);

    // Connections to the current object's entity: the panel's own and those derived panels
    // make.
    SignalSaferGroup connections;
    // Lets a derived panel connect its handlers to each newly selected object.
    std::function<void(SignalSaferGroup&, ObjectBase3d*)> objectBinder;
    WeakRef<ObjectBase3d> currentObject;

public Q_SLOTS:
    void onImportFBXClick();
    void onShareResClick();
    void onDownloadClick();
    void onSaveMatDefClick();

private:
    // The furniture entity of the current object, or null.
    HomeObject* currentHomeObject() const;
    void onFieldChanged(ClassDefinitionBase::Field* field, EntityBase* entity);
    // Only a custom model can be shared.
    void showShareState();

    QPushButton* _btnImportFBX = nullptr;
    QPushButton* _btnShareRes = nullptr;
    QPushButton* _btnDownload = nullptr;
    QPushButton* _btnSaveMatDef = nullptr;
};
