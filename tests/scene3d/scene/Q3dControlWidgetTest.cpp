/*
 * Checks the static registry that maps entity type ids to panel factories, and how it fills a
 * caller's map with new panels. Test panels carry a number naming their factory, so a replaced
 * factory can be told from its successor.
 */
#include "scene3d/scene/Q3dControlWidget.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Stands in for the operation panels of the entity types; remembers which factory made it.
class TestPanel : public Q3dControlWidget
{
public:
    explicit TestPanel(int madeBy) : madeBy(madeBy) {}
    void setCurrentEntity(ObjectBase3d*, Ogre::SceneNode*) override {}
    const int madeBy;
};

void registerTestPanel(int typeId, int madeBy)
{
    // The number is captured by value because the factory outlives this call.
    Q3dControlWidget::registerWidgetFactory(typeId, [madeBy] { return new TestPanel(madeBy); });
}

std::map<int, int> createdPanels()
{
    std::map<int, Q3dControlWidget*> panels;
    Q3dControlWidget::createRegisteredWidgets(panels);
    std::map<int, int> madeBy;
    for (auto& [typeId, panel] : panels) {
        // The caller owns the created panels, so each is deleted at the end of its turn, after its
        // number was read.
        std::unique_ptr<Q3dControlWidget> owned(panel);
        madeBy[typeId] = static_cast<TestPanel*>(panel)->madeBy;
    }
    return madeBy;
}

} // namespace

TEST(Q3dControlWidgetRegistry, MakesOnePanelPerRegisteredTypeIdAndALaterFactoryReplacesAnEarlierOne)
{
    for (int typeId : {2, 4, 10, 12, 15, 23})
        registerTestPanel(typeId, typeId);
    EXPECT_EQ(createdPanels(), (std::map<int, int>{{2, 2}, {4, 4}, {10, 10}, {12, 12}, {15, 15}, {23, 23}}));

    registerTestPanel(10, 110);
    EXPECT_EQ(createdPanels().at(10), 110);
}

TEST(Q3dControlWidgetRegistry, CreationReplacesWhatTheMapHeldUnderAnIdAndKeepsOtherEntries)
{
    registerTestPanel(4, 4);
    // These live on the stack, so creation must overwrite the old pointer in the map without
    // deleting the panel behind it.
    TestPanel stale(0);
    TestPanel unregistered(0);
    std::map<int, Q3dControlWidget*> panels{{4, &stale}, {8, &unregistered}};
    Q3dControlWidget::createRegisteredWidgets(panels);
    std::unique_ptr<Q3dControlWidget> made(panels.at(4));
    EXPECT_NE(panels.at(4), &stale);
    EXPECT_EQ(panels.at(8), &unregistered);
}
