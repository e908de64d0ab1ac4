#pragma once

#include "plan2d/items/QBaseHomeGraphicsItem.h"

class HomeLampLight;
class HomeObject;
class HomePointLight;
class QGraphicsEllipseItem;

// A lamp: a circle at the lamp's plan position, sized by the subclass.
class QLampDiscItem : public QBaseHomeGraphicsItem {
public:
    QLampDiscItem(QGraphicsItem* parent, QGraphicsScene* scene, HomeObject* lamp);

    void updateFromEntity() override;

    QGraphicsEllipseItem* disc() const { return m_disc; }

protected:
    // Width and height of the circle, scene units.
    virtual QSizeF discSize() const = 0;
    HomeObject* lamp() const { return m_lamp; }

private:
    HomeObject* m_lamp;
    QGraphicsEllipseItem* m_disc;
};

// A spot lamp: its circle follows the lamp's plan size.
class QLampLightGraphicsItem : public QLampDiscItem {
public:
    QLampLightGraphicsItem(QGraphicsItem* parent, QGraphicsScene* scene, HomeLampLight* lamp);

protected:
    QSizeF discSize() const override;
};

// A ceiling lamp: its circle is 61.04 scene units across at scale 1.
class QPointLightGraphicsItem : public QLampDiscItem {
public:
    QPointLightGraphicsItem(QGraphicsItem* parent, QGraphicsScene* scene, HomePointLight* lamp);

protected:
    QSizeF discSize() const override;
};
