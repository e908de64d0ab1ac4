#pragma once

#include "foundation/ClassDefinition.h"
#include "foundation/WeakRef.h"
#include "foundation/geometry/Vector2.h"
#include "plan2d/items/PlanFill.h"
#include "plan2d/items/QBaseHomeGraphicsItem.h"
#include "plan2d/items/SymbolPictures.h"

#include <memory>

class DxfSymbol;
class EntityBase;
class HomeObject;
class QGraphicsLineItem;

// A piece of furniture: its symbol drawing scaled into its footprint over a background fill,
// placed and turned like the object. An object whose symbol is unknown shows as a red box
// with a red diagonal. Its footprint is what it fills, and the red box what it strokes.
class QHomeObjectGraphicsItem : public QBaseHomeGraphicsItem, public PlanFill {
public:
    QHomeObjectGraphicsItem(QGraphicsItem* parent, QGraphicsScene* scene, HomeObject* object);

    void updateFromEntity() override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    Filled filledArea(const QTransform& toDevice) override;

    // A changed symbol URL looks the symbol up again; a changed custom model scale re-lays out.
    void onFieldChanged(ClassDefinitionBase::Field* field, EntityBase* entity);

    DxfSymbol* symbol() const;
    QGraphicsLineItem* missingMark() const { return m_missingMark; }

private:
    void lookUpSymbol();
    void onAliveChanged(bool alive);
    // The drawing's scale: the object's scale times its custom model scale.
    Vector2 drawingScale() const;

    HomeObject* m_object;
    // The library may delete the symbol; it then stops being drawn.
    WeakRef<DxfSymbol> m_symbol;
    QGraphicsLineItem* m_missingMark = nullptr;
    // Repaints the item when the picture of its symbol comes.
    std::shared_ptr<SymbolPictures::Waiter> m_waiter;
};
