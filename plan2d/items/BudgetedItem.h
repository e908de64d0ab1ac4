#pragma once

#include "plan2d/items/PlanFill.h"

class QPainter;
class QStyleOptionGraphicsItem;
class QWidget;

// One of Qt's shape items that a view's paint leaves out beneath a deep stack: it says what it
// draws (PlanFill::filledArea) and draws nothing in a paint that leaves it out.
template <class Item>
class BudgetedItem : public Item, public PlanFill {
public:
    using Item::Item;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override
    {
        if (!isLeftOut())
            Item::paint(painter, option, widget);
    }
};
