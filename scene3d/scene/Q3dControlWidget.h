#pragma once

#include <QWidget>
#include <functional>
#include <map>

class ObjectBase3d;
namespace Ogre {
class SceneNode;
class SubEntity;
} // namespace Ogre

// Base of the 3D side panels that work on the selected object. Panels of the entity types
// that have one are made from factories registered per entity type id at program start.
class Q3dControlWidget : public QWidget
{
    Q_OBJECT
public:
    using Factory = std::function<Q3dControlWidget*()>;

    explicit Q3dControlWidget(QWidget* parent = nullptr);

    // The selected object and the scene node picked on it. Called again for every further
    // selection of the panel's entity type.
    virtual void setCurrentEntity(ObjectBase3d* object, Ogre::SceneNode* node) = 0;
    // The picked part of the selection, right after setCurrentEntity; may be null.
    virtual void setSelectionDetail(Ogre::SubEntity* part);

    // A second factory for a type id replaces the first.
    static void registerWidgetFactory(int typeId, Factory factory);
    // One new panel per registered type id, ascending, stored under the id in `panels`
    // (replacing what it held there). The caller owns the panels.
    static void createRegisteredWidgets(std::map<int, Q3dControlWidget*>& panels);
};
