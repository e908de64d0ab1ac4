#pragma once

#include "foundation/SignalSaferGroup.h"

#include <QGraphicsRectItem>
#include <functional>
#include <map>

class DestroySender;
class HomeEntityBase;

// Base of the plan items that show entities. An item follows its entity by the entity's
// signals: visible while the entity is alive and visible in 2D, stacked at the entity's z
// value, re-laid out on every geometry change, and deleted (with its children) when the
// entity is destroyed. Items never take Qt input events; editing works on entities.
class QBaseHomeGraphicsItem : public QGraphicsRectItem {
public:
    using ItemFactory = std::function<QBaseHomeGraphicsItem*(HomeEntityBase*, QGraphicsScene*)>;

    // With no parent the item is added to the scene. Does not lay the item out.
    QBaseHomeGraphicsItem(QGraphicsItem* parent, QGraphicsScene* scene, HomeEntityBase* entity);
    ~QBaseHomeGraphicsItem() override;

    // Rebuilds the item's geometry from its entity.
    virtual void updateFromEntity() = 0;

    HomeEntityBase* entity() const { return m_entity; }

    // A later registration under the same type id replaces the earlier one.
    static void registerItemFactory(int typeId, ItemFactory factory);
    // The new item of the entity, or null when its type has no plan item.
    static QBaseHomeGraphicsItem* createForEntity(HomeEntityBase* entity, QGraphicsScene* scene);

protected:
    // Guards of connections to the entity's signals (and those of its parts); dropped with
    // the item, or before, when the entity ends.
    SignalSaferGroup& connections() { return m_connections; }

private:
    void onEntityDestroyed(DestroySender* sender);
    void applyVisibility();
    void onVisibilityChanged(bool);
    void onZChanged(double z);
    void onGeometryChanged(HomeEntityBase*);

    // Valid for the item's whole life: the item is deleted when its entity ends.
    HomeEntityBase* m_entity;
    SignalSaferGroup m_connections;

    static std::map<int, ItemFactory>& itemFactories();
};
