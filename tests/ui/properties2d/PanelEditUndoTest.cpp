#include "ColourDialogAnswer.h"
#include "PropertyWidgetFixture.h"

#include "document/contents/HomeDoor.h"
#include "document/contents/HomeObject.h"
#include "document/contents/HomePillar.h"
#include "document/contents/HomeText.h"
#include "document/contents/HomeWindow.h"
#include "document/symbols/DxfSymbol.h"
#include "document/symbols/ISymbolManager.h"
#include "foundation/EntityViewCreators.h"
#include "plan2d/QHomeScene2D.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTextEdit>
#include <QtTest/QTest>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace {

// The controls of a property widget that edit something: the named number boxes, buttons,
// text and list boxes of its form.
std::set<std::string> editors(QWidget* widget)
{
    std::set<std::string> names;
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        const bool edits = qobject_cast<QAbstractSpinBox*>(child) || qobject_cast<QAbstractButton*>(child)
                           || qobject_cast<QTextEdit*>(child) || qobject_cast<QComboBox*>(child);
        if (edits && child->objectName().startsWith('_'))
            names.insert(child->objectName().toStdString());
    }
    return names;
}

// What each named control of a property widget shows: its text, the state of a button and
// its colour, whether it takes input.
std::map<std::string, std::string> shownValues(QWidget* widget)
{
    std::map<std::string, std::string> shown;
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        if (!child->objectName().startsWith('_'))
            continue;
        QString value;
        if (auto* box = qobject_cast<QAbstractSpinBox*>(child))
            value = box->text();
        else if (auto* edit = qobject_cast<QTextEdit*>(child))
            value = edit->toPlainText();
        else if (auto* list = qobject_cast<QComboBox*>(child))
            value = list->currentText();
        else if (auto* button = qobject_cast<QAbstractButton*>(child))
            value = QString::number(button->isChecked()) + button->styleSheet();
        else if (auto* label = qobject_cast<QLabel*>(child))
            value = label->text();
        value += child->isEnabled() ? "" : " (disabled)";
        shown[child->objectName().toStdString()] = value.toStdString();
    }
    return shown;
}

// A plan of one of each entity that a 2D panel edits, drawn by a plan scene as the program's.
class PanelEditUndoTest : public PropertyWidgetFixture
{
protected:
    PanelEditUndoTest()
    {
        ServiceRegistry::instance()->registerService(&symbols, ISymbolManager::kServiceId);
        wall = entities.wall({0, 0}, {5, 0});
        door = opening<HomeDoor>(1, 0.9f);
        window = opening<HomeWindow>(3, 1.2f);
        object = entities.add(new HomeObject);
        object->setSymbolUrl(QStringLiteral("/innersymbol/sofa_3.dxf"));
        if (DxfSymbol* symbol = symbols.getSymbol(object->symbolUrl()))
            object->setSymbolSize(symbol->bounds().size());
        object->setPosition2d({2, 3});
        pillar = entities.add(new HomePillar);
        pillar->setSize({0.5f, 0.5f});
        pillar->setPosition({6, 2});
        area = entities.area({{0, 4}, {2, 4}, {2, 6}, {0, 6}});
        text = entities.add(new HomeText);
        text->setText(QStringLiteral("客厅"));
        text->setScalarField("fontSize", 0.3);
        text->setPosition({4, 5});
        for (HomeEntityBase* entity : planEntities())
            plan.onEntityAdded(nullptr, entity);
    }

    template<class Opening>
    Opening* opening(float position, float width)
    {
        auto* made = new Opening;
        made->setScalarField("width", width, true);
        made->setScalarField("position", position, true);
        wall->addAttachment(made);
        return made;
    }

    std::vector<HomeEntityBase*> planEntities() const { return {wall, object, pillar, area, text}; }

    // The plan around the entities as the scene draws it.
    static QImage picture(QGraphicsScene& scene)
    {
        const QRectF region = QRectF(Vector2(-2, 9).toScenePoint(), Vector2(10, -3).toScenePoint()).normalized();
        QImage image(region.size().toSize(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        scene.render(&painter, QRectF(QPointF(0, 0), region.size()), region);
        return image;
    }

    // Whether the plan shows what a plan made afresh from the entities shows.
    ::testing::AssertionResult planShowsTheEntities()
    {
        QHomeScene2D fresh;
        for (HomeEntityBase* entity : planEntities())
            fresh.onEntityAdded(nullptr, entity);
        if (picture(plan) == picture(fresh))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the plan shows other values than its entities hold";
    }

    // Whether the panel's controls show what a widget loaded afresh from the entity shows.
    ::testing::AssertionResult panelShowsTheEntity(HomeEntityBase* entity)
    {
        std::unique_ptr<IPropertyWidget> fresh((*propertyWidgetCreators().find(entity->typeId()))());
        fresh->updateFromEntity(entity);
        const auto expected = shownValues(fresh.get());
        const auto shown = shownValues(panel->currentWidget());
        if (shown == expected)
            return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << "the panel shows other values than its entity holds:";
        for (const auto& [name, value] : expected) {
            if (shown.at(name) != value)
                failure << " " << name << " shows \"" << shown.at(name) << "\" for \"" << value << "\"";
        }
        return failure;
    }

    // A user typing a number into the box, slower than the recorder's two seconds between
    // keys, and ending with Enter.
    std::function<void(QWidget*)> typeNumber(const char* digits)
    {
        return [this, digits](QWidget* box) {
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            for (const char* c = digits; *c; ++c) {
                advanceClock(2.5);
                QTest::keyClick(box, *c);
            }
            QTest::keyClick(box, Qt::Key_Return);
        };
    }

    ISymbolManager symbols;
    QHomeScene2D plan;
    HomeWall* wall = nullptr;
    HomeDoor* door = nullptr;
    HomeWindow* window = nullptr;
    HomeObject* object = nullptr;
    HomePillar* pillar = nullptr;
    HomeArea* area = nullptr;
    HomeText* text = nullptr;
};

} // namespace

// Each control of every 2D panel, driven as a user would: the finished edit is one undo step,
// and after the edit, its undo and its redo (Ctrl+Z and Ctrl+Y in the box that was edited) the
// entity holds the values of that moment, and the plan and the open panel show them.
TEST_F(PanelEditUndoTest, EveryPanelFieldIsOneStepAndThePlanAndThePanelFollowItsUndoAndRedo)
{
    const auto click = [](QWidget* control) { static_cast<QAbstractButton*>(control)->click(); };
    struct Row {
        int typeId;
        const char* control;
        HomeEntityBase* entity;
        std::function<void(QWidget*)> edit;
        std::function<void()> prepare = {};
    };
    const Row rows[] = {
        {HomeWall::kTypeId, "_spThickness", wall, typeNumber("240")},
        {HomeWall::kTypeId, "_spLength", wall, typeNumber("6500")},
        {HomeWall::kTypeId, "_spOffset", wall, typeNumber("60")},
        {HomeWall::kTypeId, "_chIsHeavy", wall, click},
        {HomeDoor::kTypeId, "_spWidth", door, typeNumber("1000")},
        {HomeDoor::kTypeId, "_spPosition", door, typeNumber("1500")},
        {HomeDoor::kTypeId, "_btnOpenDirection", door, click},
        {HomeDoor::kTypeId, "_rdDouble", door, click},
        {HomeDoor::kTypeId, "_rdDoubleSlide", door, click},
        {HomeDoor::kTypeId, "_rdSingleSlide", door, click},
        // The door is of the first kind until here.
        {HomeDoor::kTypeId, "_rdNormal", door, click, [this] { door->setDoorType(HomeDoor::DoubleHinged); }},
        {HomeWindow::kTypeId, "_spWidth", window, typeNumber("1500")},
        {HomeWindow::kTypeId, "_spPosition", window, typeNumber("2500")},
        {HomeWindow::kTypeId, "_spOffset", window, typeNumber("40")},
        {HomeObject::kTypeId, "_spPositionX", object, typeNumber("2500")},
        {HomeObject::kTypeId, "_spPositionY", object, typeNumber("3500")},
        {HomeObject::kTypeId, "_spWidth", object, typeNumber("3000")},
        {HomeObject::kTypeId, "_spHeight", object, typeNumber("1200")},
        {HomeObject::kTypeId, "_spRotate", object, typeNumber("30")},
        {HomePillar::kTypeId, "_spPositionX", pillar, typeNumber("6500")},
        {HomePillar::kTypeId, "_spPositionY", pillar, typeNumber("1500")},
        {HomePillar::kTypeId, "_spWidth", pillar, typeNumber("800")},
        {HomePillar::kTypeId, "_spHeight", pillar, typeNumber("300")},
        {HomeText::kTypeId, "_spPositionX", text, typeNumber("4500")},
        {HomeText::kTypeId, "_spPositionY", text, typeNumber("5500")},
        {HomeText::kTypeId, "_spRotate", text, typeNumber("45")},
        {HomeText::kTypeId, "_spSize", text, typeNumber("1000")},
        {HomeText::kTypeId, "_txText", text,
         [this](QWidget* box) {
             for (const char* key : {"B", "e", "d"}) {
                 advanceClock(2.5);
                 QTest::keyClicks(box, QString::fromUtf8(key));
             }
             QFocusEvent left(QEvent::FocusOut);
             QApplication::sendEvent(box, &left);
         }},
        {HomeText::kTypeId, "_cmbFont", text,
         [](QWidget* box) {
             auto* fonts = static_cast<QComboBox*>(box);
             fonts->setCurrentIndex((fonts->currentIndex() + 1) % fonts->count());
         }},
        {HomeText::kTypeId, "_btnColor", text,
         [](QWidget* button) {
             ColourDialogAnswer answer(QColor(200, 40, 40));
             static_cast<QAbstractButton*>(button)->click();
         }},
    };

    // The table holds every control that edits, of every panel (the area's shows its size only).
    std::map<int, std::set<std::string>> listed;
    for (const Row& row : rows)
        listed[row.typeId].insert(row.control);
    for (int typeId : QPropertiesPanel::kWidgetTypeIds)
        EXPECT_EQ(editors(panel->widgetFor(typeId)), listed[typeId]) << "panel of type " << typeId;

    ASSERT_TRUE(planShowsTheEntities());
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.entity->className()) + " " + row.control);
        if (row.prepare)
            row.prepare();
        manager.showEntityProperties(row.entity, QPoint(500, 300));
        QWidget* control = panel->currentWidget()->findChild<QWidget*>(row.control);
        ASSERT_NE(control, nullptr);
        const std::string before = savedFields(row.entity);
        const int steps = commands.undoCount();

        row.edit(control);
        const std::string after = savedFields(row.entity);
        EXPECT_NE(after, before);
        EXPECT_EQ(commands.undoCount(), steps + 1) << "one step for one finished edit";
        EXPECT_TRUE(planShowsTheEntities()) << "after the edit";
        EXPECT_TRUE(panelShowsTheEntity(row.entity)) << "after the edit";

        // In a box the user undoes and redoes with the keys there, which act on the design
        // and never on the box's own text; elsewhere through the history.
        const bool box = qobject_cast<QAbstractSpinBox*>(control) || qobject_cast<QTextEdit*>(control);
        const auto undo = [&] {
            if (box)
                QTest::keyClick(control, Qt::Key_Z, Qt::ControlModifier);
            else
                commands.undo();
        };
        undo();
        EXPECT_EQ(savedFields(row.entity), before);
        EXPECT_TRUE(planShowsTheEntities()) << "after undo";
        EXPECT_TRUE(panelShowsTheEntity(row.entity)) << "after undo";
        if (box)
            QTest::keyClick(control, Qt::Key_Y, Qt::ControlModifier);
        else
            commands.redo();
        EXPECT_EQ(savedFields(row.entity), after);
        EXPECT_TRUE(planShowsTheEntities()) << "after redo";
        EXPECT_TRUE(panelShowsTheEntity(row.entity)) << "after redo";
        undo();
        EXPECT_EQ(commands.undoCount(), steps);
        advanceClock(10);
    }
}

// A number being typed into one box when an undo changes the panel's entity: the panel shows
// the undone values at once, and the typing goes on unless the undo changed the very value
// its box shows, where the document wins. The typed number, once entered, writes only its
// own coordinate: the undone other one is not written back.
TEST_F(PanelEditUndoTest, AnEditAfterAnUndoWritesBackNoOtherFieldsUndoneValue)
{
    struct Case {
        const char* undone; // the box whose earlier edit is undone
        const char* typedText; // what the position X box shows when the undo has happened
        Vector2 entered; // the position once the X box's number is entered
    };
    const Case cases[] = {
        {"_spPositionY", "4500", {4.5f, 5}},
        {"_spPositionX", "4000.0", {4, 5}},
    };
    const auto coordinates = [](Vector2 point) { return std::make_pair(point.x, point.y); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.undone);
        manager.showEntityProperties(text, QPoint(500, 300));
        QWidget* widget = panel->currentWidget();
        auto* x = widget->findChild<QAbstractSpinBox*>("_spPositionX");
        auto* y = widget->findChild<QAbstractSpinBox*>("_spPositionY");
        typeNumber("5500")(widget->findChild<QWidget*>(c.undone));
        ASSERT_NE(coordinates(text->position()), coordinates({4, 5}));

        QApplication::setActiveWindow(panel.get());
        x->setFocus();
        QTest::keyClick(x, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(x, "4500");
        commands.undo();
        EXPECT_EQ(coordinates(text->position()), coordinates({4, 5}));
        EXPECT_TRUE(x->hasFocus());
        EXPECT_EQ(x->text().toStdString(), c.typedText);
        EXPECT_EQ(y->text().toStdString(), "5000.0");

        QTest::keyClick(x, Qt::Key_Return);
        EXPECT_EQ(coordinates(text->position()), coordinates(c.entered));
        EXPECT_TRUE(panelShowsTheEntity(text));
        while (commands.undoCount() > 0)
            commands.undo();
        advanceClock(10);
    }
}
