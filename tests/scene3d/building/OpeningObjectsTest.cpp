/*
 * Checks the 3D objects of windows and doors as children of a wall's object. The tests edit the
 * document's entities and then look at the child's nodes, its material bindings and its reload
 * signal, so the path from field change to scene is covered from end to end. Incomplete input gets
 * its own tests: a window without its bay materials and a door without model parts must still be
 * built and follow their opening. Openings are reached through the wall's children.
 */
#include "scene3d/BuildingScene.h"

#include "document/materials/RenderMaterial.h"
#include "scene3d/building/BorderFrame.h"
#include "scene3d/building/Door3dObject.h"
#include "scene3d/building/HouseBox.h"
#include "scene3d/building/Window3dObject.h"
#include "scene3d/building/WindowPiece.h"

#include <OgreEntity.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <rapidxml.hpp>

namespace {

using OpeningObjectsTest = BuildingSceneFixture;

// Returns the first window among the children, skipping doors, or null if there is none.
Window3dObject* windowObject(Wall3dObject* wall)
{
    for (Wall3dAttachement* child : wall->children()) {
        if (auto* w = dynamic_cast<Window3dObject*>(child))
            return w;
    }
    return nullptr;
}

TEST_F(OpeningObjectsTest, AWindowHasFramesTwoGlazedSashesAndAHiddenBayLining)
{
    HomeWall* wall = addWall({0, 0}, {5, 0});
    auto* window = addOpening<HomeWindow>(wall, 1.0f, 1.5f, 1.5f, 0.9f);
    // A second window, needed only to compare its meshes with the first one's.
    addOpening<HomeWindow>(wall, 3.0f, 1.0f, 1.0f, 0.9f);
    auto* wallObject = objectOf<Wall3dObject>(wall);
    Window3dObject* object = windowObject(wallObject);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->highlightEntities().size(), 36u);
    // The opening's position along the wall becomes x and its sill height becomes z.
    EXPECT_EQ(object->sceneNode()->getPosition(), Ogre::Vector3(1.0f, 0, 0.9f));
    EXPECT_EQ(object->materialOfPart(object->sashA()->glass[3]->getSubEntity(0)), window->findMaterial("glass"));
    EXPECT_EQ(object->materialOfPart(object->outerFrame()->top->entity()->getSubEntity(0)), window->frameMaterial());
    EXPECT_EQ(object->materialOfPart(object->bayFrame()->left->entity()->getSubEntity(0)),
              window->findMaterial("float_face_left"));
    // Every sash of every window draws the one strip mesh.
    Window3dObject* other = windowObject(wallObject) == object
                                ? static_cast<Window3dObject*>(wallObject->children().back())
                                : object;
    // The two panes differ in window, sash and index, so equal pointers show sharing across all
    // three.
    EXPECT_EQ(other->sashB()->glass[0]->getMesh(), object->sashA()->glass[0]->getMesh());
    EXPECT_FALSE(object->bayFrame()->bottom->entity()->isInScene()) << "no bay without an offset";

    // Set by field name, as a generic editor would; the change alone has to bring the bay into the
    // scene.
    window->setScalarField("offset", 0.3f);
    EXPECT_TRUE(object->bayFrame()->bottom->entity()->isInScene());
    // The frame lands at y = -0.419: the offset of 0.3 adds directly to 0.12, less a gap of 0.001.
    EXPECT_NEAR(object->bayFrame()->position().y, -(0.12f + 0.3f - 0.001f), 1e-5f);
}

// A window read from an old or damaged design may lack its bay face materials: those bars
// are bound to nothing rather than to a null material.
TEST_F(OpeningObjectsTest, AWindowWithoutBayMaterialsBindsNothingForThem)
{
    // Only a source of XML: a default window is saved, some of its materials are cut out, and a
    // new window loads the rest.
    HomeWindow source;
    rapidxml::xml_document<> xml;
    rapidxml::xml_node<>* element = source.saveXml(xml);
    rapidxml::xml_node<>* list = element->first_node("materials");
    ASSERT_NE(list, nullptr);
    for (rapidxml::xml_node<>* m = list->first_node(); m;) {
        // Fetched before the removal, since a node taken out of its parent can no longer be asked
        // for its sibling.
        rapidxml::xml_node<>* next = m->next_sibling();
        rapidxml::xml_attribute<>* name = m->first_attribute("orginalName");
        // rfind with position 0 is a prefix test; a node without the attribute is kept.
        if (name && std::string(name->value()).rfind("float_face", 0) == 0)
            list->remove_node(m);
        m = next;
    }
    auto* window = new HomeWindow;
    window->loadXml(element);
    // Confirms that the cut worked; otherwise the checks below would test an ordinary window.
    ASSERT_EQ(window->findMaterial("float_face_top"), nullptr);
    HomeWall* wall = addWall({0, 0}, {5, 0});
    // Attached by hand, because the window has to be loaded before the wall builds an object for
    // it.
    wall->addAttachment(window);
    Window3dObject* object = windowObject(objectOf<Wall3dObject>(wall));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->materialOfPart(object->bayFrame()->top->entity()->getSubEntity(0)), nullptr);
    for (const auto& entry : object->bindings())
        EXPECT_NE(entry.first, nullptr);
    // The materials that were not cut keep their bindings.
    EXPECT_NE(object->materialOfPart(object->sashB()->glass[0]->getSubEntity(0)), nullptr);
}

// Without the models (as here, with no program folder) or with a door type that has none,
// the door shows what it has and follows its opening all the same.
TEST_F(OpeningObjectsTest, ADoorWithoutItsModelPartsStillFollowsItsOpening)
{
    HomeWall* wall = addWall({0, 0}, {5, 0});
    wall->setOffset(0.05f);
    auto* door = addOpening<HomeDoor>(wall, 1.0f, 0.8f, 2.0f, 0.0f);
    auto* object = static_cast<Door3dObject*>(objectOf<Wall3dObject>(wall)->children().front());
    EXPECT_EQ(object->leaf().part, nullptr);
    EXPECT_TRUE(object->frameBounds().isNull());
    // There is no leaf to turn, yet the open state must be stored for a model that may come later.
    object->setOpen(true);
    EXPECT_TRUE(object->isOpen());
    door->setPosition(2.0f);
    // x follows the door's new position and y follows the wall's offset of 0.05.
    EXPECT_EQ(object->sceneNode()->getPosition(), Ogre::Vector3(2.0f, 0.05f, 0));

    int reloads = 0;
    object->modelChanged.connect([&] { ++reloads; });
    // One name is a letter longer than the real field and the other a letter shorter, so neither
    // kind of partial match may trigger a reload.
    door->setScalarField("doorTypes", 1);
    door->setScalarField("doorTyp", 1);
    EXPECT_EQ(reloads, 0) << "only the field named exactly doorType reloads";
    door->setDoorType(9);
    // The signal also fires for a type that has no model, so listeners learn that the old model is
    // gone.
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(object->modelNode(), nullptr) << "a type without a model loads nothing";
    door->setDoorType(2);
    EXPECT_EQ(reloads, 2);
    EXPECT_TRUE(object->isOpen()) << "the open state outlives the type change";
    // The cast matters: a base class pointer may differ in address from the object itself.
    EXPECT_EQ(object->queryInterface(IMaterialEntity::InterfaceId), static_cast<IMaterialEntity*>(object));
}

} // namespace
