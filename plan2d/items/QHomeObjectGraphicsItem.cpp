#include "plan2d/items/QHomeObjectGraphicsItem.h"

#include "document/symbols/DxfSymbol.h"
#include "document/contents/HomeObject.h"
#include "document/symbols/ISymbolManager.h"
#include "plan2d/PlanStyle.h"
#include "plan2d/QHomeScene2D.h"
#include "plan2d/items/BudgetedItem.h"

#include <QGraphicsLineItem>
#include <QPainter>
#include <QTransform>

namespace {

// The red diagonal of an object whose symbol is missing, left out of a view's paint beneath a
// deep stack as its box is.
class MissingMark : public BudgetedItem<QGraphicsLineItem> {
public:
    MissingMark(const QLineF& line, QGraphicsItem* parent) : BudgetedItem(line, parent) {}

    Filled filledArea(const QTransform& toDevice) override
    {
        Filled drawn;
        drawn.strokes.push_back(toDevice.map(line()));
        drawn.strokeWidth = strokeWidth(pen(), toDevice);
        return drawn;
    }
};

} // namespace

QHomeObjectGraphicsItem::QHomeObjectGraphicsItem(QGraphicsItem* parent, QGraphicsScene* scene, HomeObject* object)
    : QBaseHomeGraphicsItem(parent, scene, object), m_object(object),
      m_waiter(std::make_shared<SymbolPictures::Waiter>(SymbolPictures::Waiter{this}))
{
    setFlag(ItemHasNoContents, false);
    setPen(Qt::NoPen);
    setBrush(QBrush(PlanStyle::backgroundColor()));
    lookUpSymbol();
    connections().connect(object->aliveChanged, this, &QHomeObjectGraphicsItem::onAliveChanged, object);
    updateFromEntity();
    connections().connect(object->fieldChanged, this, &QHomeObjectGraphicsItem::onFieldChanged, object);
}

void QHomeObjectGraphicsItem::lookUpSymbol()
{
    auto* library = dynamic_cast<ISymbolManager*>(ServiceRegistry::instance()->getService(ISymbolManager::kServiceId));
    m_symbol = library ? library->getSymbol(m_object->symbolUrl()) : nullptr;
}

void QHomeObjectGraphicsItem::onAliveChanged(bool alive)
{
    if (alive)
        updateFromEntity();
}

void QHomeObjectGraphicsItem::onFieldChanged(ClassDefinitionBase::Field* field, EntityBase*)
{
    if (!field || field->name == "symbolUrl") {
        lookUpSymbol();
        updateFromEntity();
    }
    if (!field || field->name == "customModelScale")
        updateFromEntity();
}

Vector2 QHomeObjectGraphicsItem::drawingScale() const
{
    const Ogre::Vector3 custom = m_object->getCustomModelScale();
    return m_object->getScale2d() * Vector2(custom.x, custom.y);
}

void QHomeObjectGraphicsItem::updateFromEntity()
{
    const float s = PlanStyle::kSceneScale;
    Vector2 f = m_object->getScale2d();
    if (DxfSymbol* symbol = m_symbol.get())
        f = drawingScale() * (symbol->bounds().size() * 0.001f);
    setRect(-f.x * s / 2, -f.y * s / 2, f.x * s, f.y * s);
    setPos(m_object->getPosition2d().toScenePoint());
    setRotation(m_object->rotation());
    if (!m_symbol) {
        setPen(PlanStyle::pen(Qt::red));
        if (!m_missingMark) {
            m_missingMark = new MissingMark(QLineF(-f.x * s / 2, -f.y * s / 2, f.x * s / 2, f.y * s / 2), this);
            m_missingMark->setPen(PlanStyle::pen(Qt::red));
        }
    } else if (m_missingMark) {
        // The symbol found at last (a new URL): the red box goes.
        setPen(Qt::NoPen);
        delete m_missingMark;
        m_missingMark = nullptr;
    }
}

PlanFill::Filled QHomeObjectGraphicsItem::filledArea(const QTransform& toDevice)
{
    Filled drawn(toDevice.map(QPolygonF(rect())));
    // The red box of an object whose symbol is missing.
    if (pen().style() != Qt::NoPen) {
        addOutline(drawn, rect(), toDevice);
        drawn.strokeWidth = strokeWidth(pen(), toDevice);
    }
    return drawn;
}

void QHomeObjectGraphicsItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (isLeftOut())
        return;
    DxfSymbol* symbol = m_symbol.get();
    // A view of the plan draws the fill and the drawing from one picture made at its scale:
    // many objects stacked on one spot cost one pass over their pixels each, not two. A
    // picture of the scene made outside any view (an export) draws the drawing itself, exact
    // at any size.
    auto* plan = widget ? qobject_cast<QHomeScene2D*>(scene()) : nullptr;
    if (symbol && plan) {
        plan->symbolPictures().paint(painter, widget, *symbol, drawingScale(), brush().color(), m_waiter);
        return;
    }
    QGraphicsRectItem::paint(painter, option, widget);
    if (symbol) {
        painter->save();
        symbol->paintScaled(painter, drawingScale());
        painter->restore();
    }
}

DxfSymbol* QHomeObjectGraphicsItem::symbol() const
{
    return m_symbol.get();
}
