/*
 * Fills the current document with ready-made designs for tests that need many kinds of entity at
 * once. The smaller builder lays out walls, a room, furniture and lights; the larger one runs it
 * first, then finds its wall, pillar and cube again through the document and attaches further
 * entities to them. Those lookups take the first entity of a kind, so the builders expect a
 * document without earlier ones. Entities go into the document, while file contents go to the
 * shared embedded file manager and are referred to by name.
 */
#pragma once

#include "DocumentFixture.h"
#include "DocumentTestSupport.h"
#include "RoomTestSupport.h"

#include "document/contents/CustomModelCommand.h"
#include "document/symbols/DxfSymbol.h"
#include "document/storage/EmbedFile.h"
#include "document/contents/FbxObjectEntity.h"
#include "document/contents/HomeDoor.h"
#include "document/contents/HomeLampLight.h"
#include "document/contents/HomeObject.h"
#include "document/contents/HomePillar.h"
#include "document/contents/HomePointLight.h"
#include "document/environment/HomeEnvCube.h"
#include "document/wiring/HomeLinePoint.h"
#include "document/wiring/HomePowerBox.h"
#include "document/wiring/HomePowerLine.h"
#include "document/wiring/HomePowerPanel.h"
#include "document/contents/HomeText.h"
#include "document/contents/HomeWindow.h"
#include "document/materials/MaterialSlot.h"
#include "document/materials/RenderMaterial.h"
#include "document/mouldings/BezierCurveLine2d.h"
#include "document/materials/EnvReflectMaterial.h"
#include "document/contents/HomeCeiling.h"
#include "document/contents/HomeCeilingShape.h"
#include "document/mouldings/HomeDecorateLine.h"
#include "document/home/HomeDesignLayer.h"
#include "document/environment/HomeEnv.h"
#include "document/contents/HomeRule.h"
#include "document/symbols/SymbolDefine.h"

#include "foundation/Files.h"

// Both tests are needed: the cast gives the typed pointer, and the id keeps out a derived class
// with another id. The result is in document order and is empty when nothing matches, in which
// case at(0) on it throws.
template <class T> std::vector<T*> entitiesOf(HomeDocument* document)
{
    std::vector<T*> found;
    for (HomeEntityBase* entity : document->entities()) {
        if (auto* typed = dynamic_cast<T*>(entity); typed && entity->typeId() == T::kTypeId)
            found.push_back(typed);
    }
    return found;
}

// The points are the corners of a rectangle 1 wide and 8 high, listed in order around it.
inline BezierCurveLine2d* skirtingProfile()
{
    auto* curve = new BezierCurveLine2d;
    curve->setPoints({new BezierCurvePoint2d(0, 0), new BezierCurvePoint2d(1, 0), new BezierCurvePoint2d(1, 8),
                      new BezierCurvePoint2d(0, 8)});
    return curve;
}

// The height is read back from the profile, so changing skirtingProfile() needs no second edit
// here. The moulding is returned without being added to the document; the caller does that.
inline HomeDecorateLine* mouldingOn(HomeEntityBase* carrier, int face)
{
    auto* moulding = new HomeDecorateLine(skirtingProfile());
    moulding->setMaterial(newSlotMaterial("decorate_line"));
    moulding->setHeight(moulding->getProfileHeight());
    moulding->setAttachEntity(carrier, face);
    moulding->setLength(2);
    moulding->setLocalPos(Ogre::Vector3(0.5f, 0, 0));
    return moulding;
}

// SetUp() builds no design, so a test calls one builder itself. Calling both would lay the rooms
// down twice, because the larger one already includes the smaller.
class SampleDesignFixture : public DocumentFixture {
protected:
    // Two joined walls with a door, a window, a power box, a switch panel and a power line
    // between them; a reflection cube; a room whose corners follow
    // the walls; furniture with a custom model, textured materials and a symbol; both lamps;
    // a pillar and a label.
    void buildRoomsDesign()
    {
        HomeWall* south = makeWall({0, 0}, {5, 0}, HomeWall::AlongX);
        HomeWall* east = makeWall({5, 0}, {5, 4}, HomeWall::AlongY);
        // End 1 of south and end 0 of east are both at (5, 0), so the link joins ends that already
        // coincide.
        HomeWall::linkWalls(south, 1, east, 0);
        auto* door = new HomeDoor;
        door->setPosition(1.0f);
        door->setWidth(0.9f);
        south->addAttachment(door);
        auto* window = new HomeWindow;
        window->setPosition(1.5f);
        window->setWidth(1.2f);
        east->addAttachment(window);
        // South has to go in before east: buildWholeDesign() takes the first wall it finds as
        // south.
        doc()->addEntity(south);
        doc()->addEntity(east);
        auto* box = new HomePowerBox;
        box->attachToWall(east, 1, Vector2(0.5f, 0.3f));
        doc()->addEntity(box);
        auto* panel = new HomePowerPanel;
        panel->attachToWall(south, 1, Vector2(2.5f, 1.3f));
        doc()->addEntity(panel);
        auto* line = new HomePowerLine;
        // Same walls and offsets as the box and the panel above, so that the line ends where they
        // sit.
        line->insertPoint(-1)->attachToWall(east, 1, Vector2(0.5f, 0.3f));
        line->insertPoint(-1)->attachToWall(south, 1, Vector2(2.5f, 1.3f));
        doc()->addEntity(line);
        auto* cube = new HomeEnvCube;
        cube->setPosition3d(Ogre::Vector3(2, 2, 1.5f));
        doc()->addEntity(cube);

        HomeArea* room = makeArea({{0, 0}, {5, 0}, {5, 4}, {0, 4}});
        room->points()[0]->linkToWall(south, 0);
        room->points()[1]->linkToWall(east, 0);
        room->getGroundMaterial()->setUvScale(2, 2);
        doc()->addEntity(room);

        EmbedFileManager& files = EmbedFileManager::instance();
        // Each step needs the name from the one before: the part stores the mesh's name, the list
        // is written from the part, and the table is given the list's name.
        const QString mesh = files.addFile("mesh bytes", QString::fromLatin1(kMeshExtension));
        auto* part = new FbxObjectEntity;
        part->setRefMesh(mesh);
        part->setObjectName(QStringLiteral("桌腿"));
        std::vector<FbxObjectEntity*> parts{part};
        const QString model = files.addFile(partListBytes(parts), QString::fromLatin1(kPartListExtension));
        destroyParts(parts);
        const QString texture = files.addFile("texture bytes", QStringLiteral("png"));

        auto* table = new HomeObject;
        table->setSymbolUrl(QStringLiteral("/innersymbol/dining_table.dxf"));
        table->setSymbolSize(symbols->getSymbol(table->symbolUrl())->bounds().size());
        table->setPosition3d(Ogre::Vector3(2, 2, 0));
        table->setRotation(30);
        doc()->addEntity(table);
        commands.push(new CustomModelCommand(table));
        RenderMaterial* wood = newSlotMaterial("wood");
        // The field holds the prefix "embed:" followed by the name that addFile() returned, not
        // the bare name.
        editStringField(*wood, "diffuse", QStringLiteral("embed:") + texture);
        const std::vector<RenderMaterial*> materials{wood};
        table->setCustomModel(model, &materials);
        table->setCustomModelSize(1.2f, 0.8f);

        auto* spot = new HomeLampLight;
        spot->setPosition3d(Ogre::Vector3(1, 1, 2.89f));
        spot->setClosed(true);
        doc()->addEntity(spot);
        auto* ceiling = new HomePointLight;
        ceiling->setPosition3d(Ogre::Vector3(2.5f, 2, 2.72f));
        doc()->addEntity(ceiling);

        auto* pillar = new HomePillar;
        pillar->setPosition(Vector2(4.7f, 3.7f));
        doc()->addEntity(pillar);
        auto* label = new HomeText;
        label->setText(QStringLiteral("文本，文本，文本"));
        label->setPosition(Vector2(1, 3));
        doc()->addEntity(label);
    }

    // The rooms design, and a dimension rule from the pillar to a wall, a ceiling element
    // with a reflective material and mouldings on it and on a wall, an object drawn with an imported symbol, a changed
    // environment and a tree of child layers.
    void buildWholeDesign()
    {
        // The first builder keeps its pointers to itself, so the entities are looked up again. It
        // has to run first, or at(0) would find nothing and throw.
        buildRoomsDesign();
        HomeWall* south = entitiesOf<HomeWall>(doc()).at(0);
        HomePillar* pillar = entitiesOf<HomePillar>(doc()).at(0);

        auto* rule = new HomeRule;
        rule->setDirection(Vector2(0, 1));
        rule->setAnchor0(south, 0);
        rule->setAnchor1(pillar, 1);
        rule->setVPosition(0.5f);
        // Called once the direction, both anchors and the position are set, so that the points are
        // worked out from the final values.
        rule->updateWorldPoints();
        doc()->addEntity(rule);

        auto* ceiling = new HomeCeiling;
        ceiling->createShape(0);
        ceiling->setVector3Field("size", Ogre::Vector3(2, 0.5f, 0.3f), true);
        ceiling->setPosition3d(Ogre::Vector3(2.5f, 2, 2.6f));
        ceiling->setRotation(15);
        ceiling->material()->setUvScale(0.5f, 0.5f);
        auto* mirror = new EnvReflectMaterial;
        // The cube is named by its guid and not by a pointer. It is the one buildRoomsDesign()
        // added.
        mirror->setRefCube(entitiesOf<HomeEnvCube>(doc()).at(0)->guid());
        ceiling->material()->setEnvReflectMaterial(mirror);
        doc()->addEntity(ceiling);
        // Unlike a door or window, a moulding is added to the document itself, besides being
        // attached to its carrier. Each carrier is already in the document by then.
        doc()->addEntity(mouldingOn(ceiling, 5));
        HomeDecorateLine* skirting = mouldingOn(south, 3);
        skirting->setScalarField("relyEdge", 1, true);
        doc()->addEntity(skirting);

        SymbolDefine* imported = symbols->importDxfSymbol(QStringLiteral(HOMEDESIGN_TEST_DATA "/rect_1000x400.dxf"));
        // On a failed import this ends the function at once, before the rug, the environment and
        // the layers are made. The assertion also requires the builder to return void.
        ASSERT_NE(imported, nullptr);
        auto* rug = new HomeObject;
        rug->setSymbolUrl(imported->symbol()->symbolUrl());
        rug->setPosition3d(Ogre::Vector3(3, 1, 0));
        doc()->addEntity(rug);

        doc()->getEnv()->setScalarField("directLightBrightness", 0.4);
        // Layer 3 is not made here, so it must be among the document's defaults. Below it come a
        // titled child and, under that, a second child, giving two levels of nesting.
        HomeDesignLayer* child = doc()->findLayer(3)->createChild();
        editStringField(*child, "title", QStringLiteral("吊顶"));
        child->createChild();
        // Comes last because the id exists only once the child layer does; the ceiling, already in
        // the document, is then moved to that layer.
        ceiling->setLayerId(child->id());
    }
};
