// What one entity holds weighs on its design as its kind does: an area, a power line or a
// moulding profile of many points, a wall of many joints, a long text or string, a furniture
// object, lamp or point light of a custom model of many parts or of meshes of many triangles.
// Each shape is scaled down: the design is filled up to a few
// units below the bound with walls holding windows, and the one entity then holds exactly
// what brings it to the bound, or one unit more, which must refuse the file before anything
// is made.
#include "document/PngBytes.h"
#include "document/ZipTestSupport.h"

#include "document/home/DesignFile.h"
#include "document/home/EntityHoldings.h"
#include "document/storage/EmbedFile.h"
#include "document/symbols/SymbolPictureSize.h"
#include "foundation/ClassDefinition.h"
#include "foundation/PictureSize.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>

namespace {

QByteArray repeated(const QByteArray& text, std::size_t count)
{
    return text.repeated(int(count));
}

// The most items that weigh at most `units`, and the fewest that weigh more.
std::pair<std::size_t, std::size_t> countsAround(std::size_t units, const std::function<std::size_t(std::size_t)>& weight)
{
    std::size_t count = 0;
    while (weight(count + 1) <= units)
        ++count;
    return {count, count + 1};
}

// An engine mesh file, as far as its counts show: shared geometry of `vertices` vertices of
// position alone, and `subMeshes` sub-meshes of `indices` 16-bit indices each on it.
QByteArray meshFile(std::size_t vertices, std::size_t subMeshes, std::size_t indices)
{
    const auto chunk = [](std::uint16_t id, const QByteArray& content) {
        const std::uint32_t length = std::uint32_t(6 + content.size());
        QByteArray bytes;
        bytes.append(char(id & 0xff)).append(char(id >> 8));
        for (int shift = 0; shift < 32; shift += 8)
            bytes.append(char((length >> shift) & 0xff));
        return bytes + content;
    };
    const auto u32 = [](std::size_t value) {
        QByteArray bytes;
        for (int shift = 0; shift < 32; shift += 8)
            bytes.append(char((value >> shift) & 0xff));
        return bytes;
    };
    QByteArray mesh(1, '\0'); // not skeletal
    if (vertices > 0) {
        const QByteArray position = chunk(0x5110, QByteArray("\0\0\2\0\1\0\0\0\0\0", 10));
        const QByteArray buffer = QByteArray("\0\0\x0c\0", 4) + chunk(0x5210, QByteArray(int(12 * vertices), '\0'));
        mesh += chunk(0x5000, u32(vertices) + chunk(0x5100, position) + chunk(0x5200, buffer));
    }
    for (std::size_t i = 0; i < subMeshes; ++i) {
        const QByteArray triangles = chunk(0x4010, QByteArray("\4\0", 2));
        mesh += chunk(0x4000, "material\n" + QByteArray(1, '\1') + u32(indices) + QByteArray(1, '\0')
                                  + QByteArray(int(2 * indices), '\0') + triangles);
    }
    mesh += chunk(0x9000, QByteArray(28, '\0'));
    return QByteArray("\x00\x10", 2) + "[MeshSerializer_v1.100]\n" + chunk(0x3000, mesh);
}

// A design's embedded files: a part list of parts of one mesh, and the mesh.
struct CustomModel {
    QString partList;
    QString mesh;
    std::vector<ZipEntry> files;
};

CustomModel customModel(std::size_t parts, const QByteArray& mesh, const char* partName = "p")
{
    const QString meshName = embedFileName(mesh, "mesh");
    const QByteArray part = "<FbxObjectEntity refMesh=\"" + meshName.toUtf8() + "\" objectName=\"" + partName + "\"/>";
    const QByteArray list = "<entities>" + repeated(part, parts) + "</entities>";
    const QString listName = embedFileName(list, "metascene");
    return {listName, meshName, {{"embed/" + meshName, mesh}, {"embed/" + listName, list}}};
}

// A design's embedded picture of that size, under the name a material gives it.
struct Picture {
    QString texture;
    std::vector<ZipEntry> files;
};

Picture picture(std::uint32_t width, std::uint32_t height)
{
    const QByteArray bytes = pngOfSize(width, height);
    const QString name = embedFileName(bytes, "png");
    return {"embed:" + name, {{"embed/" + name, bytes}}};
}

// Parts of a mesh of that many sub-meshes that draw nothing.
CustomModel customModel(std::size_t parts, int subMeshes)
{
    return customModel(parts, meshFile(0, std::size_t(subMeshes), 0));
}

QByteArray objects(std::size_t count, const QString& model, const char* kind = "HomeObject")
{
    return repeated(QByteArray("<") + kind + " position=\"1,1,0\" customModel=\"" + model.toUtf8() + "\"/>", count);
}

// The kinds whose 3D objects build the model they name.
const char* const kModelKinds[] = {"HomeObject", "HomeLampLight", "HomePointLight"};

// The embedded symbols of a design: the url's drawing of that many lines, and a point of it.
QByteArray embeddedDrawing(const char* url, std::size_t lines)
{
    return QByteArray("<embedSymbols><SymbolDefine title=\"s\" isEmbed=\"1\"><DxfSymbol symbolUrl=\"") + url
           + "\"><lines>" + repeated("<DL_LineData x1=\"0\" y1=\"0\" x2=\"1000\" y2=\"1000\"/>", lines)
           + "</lines></DxfSymbol></SymbolDefine></embedSymbols>";
}

QByteArray symbolObjects(std::size_t count, const char* url, const char* rotation = "0,0,0", const char* scale = "1,1,1")
{
    return repeated(QByteArray("<HomeObject position=\"1,1,0\" rotate=\"") + rotation + "\" scale=\"" + scale
                        + "\" symbolUrl=\"" + url + "\"/>",
                    count);
}

// What the picture of embeddedDrawing weighs, at a scale of 1 or that one.
std::size_t pictureWeight(std::size_t lines, Vector2 scale = {1, 1})
{
    return EntityHoldings::symbolPictureUnits(lines, symbolPicture::closest({1000, 1000}, scale, lines));
}

// A text of that many lines, a character each.
QByteArray textOfLines(std::size_t lines)
{
    return "<HomeText text=\"" + repeated("x&#10;", lines - 1) + "x\"/>";
}

std::size_t textOfLinesWeight(std::size_t lines)
{
    return (2 * lines - 1) / EntityHoldings::kTextBytesPerUnit + lines / EntityHoldings::kTextLinesPerUnit;
}

} // namespace

TEST(EntityHoldings, WhatOneEntityHoldsIsWeighedUpToTheDesignBound)
{
    const std::size_t wallWithWindow = DesignFile::entityUnits("HomeWall") + DesignFile::entityUnits("HomeWindow");
    // What the case's entity may hold, in units, when the filler leaves room for it.
    const std::size_t held = 5;
    const auto filler = [&](std::size_t room) {
        const std::size_t rest = DesignFile::kMaxDesignUnits - room;
        return repeated("<HomeWall position2=\"4,0\"><attachments><HomeWindow/></attachments></HomeWall>",
                        rest / wallWithWindow)
               + repeated("<HomePillar position=\"1,1\"/>", rest % wallWithWindow);
    };
    const auto [parts, partsOver] = countsAround(held, [](std::size_t n) { return EntityHoldings::modelUnits(n, n); });
    const CustomModel atBoundModel = customModel(parts, 1);
    const CustomModel overModel = customModel(partsOver, 1);
    // Each part makes a sub-entity for each sub-mesh of its mesh.
    const auto [subMeshes, subMeshesOver] =
        countsAround(held, [](std::size_t n) { return EntityHoldings::modelUnits(1, n); });
    const CustomModel atBoundMesh = customModel(1, int(subMeshes));
    const CustomModel overMesh = customModel(1, int(subMeshesOver));
    // A part draws its mesh's indices (and no more vertices than those reach) in every frame,
    // and the design reads the indices' two bytes each once.
    const auto [indices, indicesOver] = countsAround(held, [](std::size_t n) {
        return EntityHoldings::modelUnits(1, 1) + EntityHoldings::drawnUnits(n) + EntityHoldings::meshReadUnits(2 * n);
    });
    const CustomModel atBoundIndices = customModel(1, meshFile(0, 1, indices));
    const CustomModel overIndices = customModel(1, meshFile(0, 1, indicesOver));
    // Vertices that no index reaches are read, not drawn: twelve bytes each.
    const auto [vertices, verticesOver] = countsAround(held, [](std::size_t n) {
        return EntityHoldings::modelUnits(1, 1) + EntityHoldings::meshReadUnits(12 * n);
    });
    const CustomModel atBoundVertices = customModel(1, meshFile(vertices, 1, 0));
    const CustomModel overVertices = customModel(1, meshFile(verticesOver, 1, 0));
    const auto textWeight = [](std::size_t bytes) { return bytes / EntityHoldings::kTextBytesPerUnit; };
    const auto [textBytes, textBytesOver] = countsAround(held, textWeight);
    const auto stringWeight = [](std::size_t bytes) { return bytes / EntityHoldings::kStringBytesPerUnit; };
    const auto [stringBytes, stringBytesOver] = countsAround(held, stringWeight);
    const auto [textLines, textLinesOver] = countsAround(held, textOfLinesWeight);
    // One object showing a drawing reads it and draws one picture of it.
    const auto drawingWeight = [](std::size_t lines) {
        return EntityHoldings::symbolDrawingUnits(lines) + pictureWeight(lines);
    };
    const auto [drawingLines, drawingLinesOver] = countsAround(held, drawingWeight);

    struct Shape {
        std::string name;
        // The entity holding what weighs `held` units, and the one holding a unit more.
        QByteArray atBound, over;
        // The kinds of the entity (and what it holds) themselves.
        std::vector<const char*> kinds;
        std::vector<ZipEntry> files, filesOver;
        // What "main.xml" holds beside the entities.
        QByteArray outline = {}, outlineOver = {};
        DesignFile::Refusal overRefusal = DesignFile::Refusal::HoldsTooMuch;
        std::size_t holds = held; // the units of what the entity holds at the bound
    };
    // Items of an owner's list, counted to weigh `held` units or just more.
    const auto items = [&](const char* owner, const char* itemClass, const QByteArray& item, bool over) {
        const EntityHoldings::Items* kept = EntityHoldings::itemsOf(owner, itemClass);
        const auto [count, countOver] = countsAround(held, [kept](std::size_t n) { return kept->unitsOf(n); });
        return repeated(item, over ? countOver : count);
    };
    const auto area = [&](bool over) {
        return "<HomeArea><points>" + items("HomeArea", "HomeAreaPoint", "<HomeAreaPoint position=\"1,1\"/>", over)
               + "</points></HomeArea>";
    };
    const auto line = [&](bool over) {
        return "<HomePowerLine><points>" + items("HomePowerLine", "HomeLinePoint", "<HomeLinePoint positionAtWall=\"1,1\"/>", over)
               + "</points></HomePowerLine>";
    };
    const auto moulding = [&](bool over) {
        return "<HomeDecorateLine><shape><BezierCurveLine2d><points>"
               + items("HomeDecorateLine", "BezierCurvePoint2d", "<BezierCurvePoint2d position=\"1,1\"/>", over)
               + "</points></BezierCurveLine2d></shape></HomeDecorateLine>";
    };
    const auto wall = [&](bool over) {
        return "<HomeWall position2=\"4,0\">"
               + items("HomeWall", "WallLink", "<WallLink selfComponent=\"1\" targetComponent=\"0\" targetId=\"2\"/>", over)
               + "</HomeWall>";
    };
    const QByteArray material = "<RenderMaterial orginalName=\"m\"/>";
    // A wall's door keeps a list of materials of its own.
    const auto doorMaterials = [&](bool over) {
        return "<HomeWall position2=\"4,0\"><attachments><HomeDoor><materials>"
               + items("HomeDoor", "RenderMaterial", material, over) + "</materials></HomeDoor></attachments></HomeWall>";
    };
    // A picture weighs at least kPictureUnits: the one of `pictureHeld` units is 100 pixels
    // high and as wide as its weight needs.
    const std::size_t pictureHeld = EntityHoldings::kPictureUnits + held;
    const auto [pictureWidth, pictureWidthOver] = countsAround(
        pictureHeld, [](std::size_t n) { return EntityHoldings::pictureUnits({std::int64_t(n), 100}); });
    const Picture atBoundPicture = picture(pictureWidth, 100);
    const Picture overPicture = picture(pictureWidthOver, 100);
    const auto pillarPicture = [](const Picture& p, const char* field) {
        return "<HomePillar><materials><RenderMaterial " + QByteArray(field) + "=\"" + p.texture.toUtf8()
               + "\"/></materials></HomePillar>";
    };
    // A wall's window keeps a list of materials of its own, and names the picture as a normal map.
    const auto windowPicture = [](const Picture& p) {
        return "<HomeWall position2=\"4,0\"><attachments><HomeWindow><materials><RenderMaterial normalMap=\""
               + p.texture.toUtf8() + "\"/></materials></HomeWindow></attachments></HomeWall>";
    };
    const auto text = [](std::size_t bytes) { return "<HomeText text=\"" + QByteArray(int(bytes), 'x') + "\"/>"; };
    // A string a save writes: the name of a pillar's face.
    const auto pillar = [](std::size_t bytes) {
        return "<HomePillar><materials><RenderMaterial orginalName=\"" + QByteArray(int(bytes), 'x')
               + "\"/></materials></HomePillar>";
    };
    std::vector<Shape> shapes = {
        {"area points", area(false), area(true), {"HomeArea"}, {}, {}},
        {"power line points", line(false), line(true), {"HomePowerLine"}, {}, {}},
        {"moulding profile points", moulding(false), moulding(true), {"HomeDecorateLine"}, {}, {}},
        {"wall joints", wall(false), wall(true), {"HomeWall"}, {}, {}},
        {"materials of a door in a wall", doorMaterials(false), doorMaterials(true), {"HomeWall", "HomeDoor"}, {}, {}},
        {"text length", text(textBytes), text(textBytesOver), {"HomeText"}, {}, {}},
        {"other strings", pillar(stringBytes), pillar(stringBytesOver), {"HomePillar"}, {}, {}},
        {"sub-meshes of a part's mesh", objects(1, atBoundMesh.partList), objects(1, overMesh.partList), {"HomeObject"},
         atBoundMesh.files, overMesh.files},
        {"vertices of a part's mesh", objects(1, atBoundVertices.partList), objects(1, overVertices.partList),
         {"HomeObject"}, atBoundVertices.files, overVertices.files},
        {"text lines", textOfLines(textLines), textOfLines(textLinesOver), {"HomeText"}, {}, {}},
        {"lines of an embedded symbol's drawing", symbolObjects(1, "embed:s.dxf"), symbolObjects(1, "embed:s.dxf"),
         {"HomeObject"}, {}, {}, embeddedDrawing("embed:s.dxf", drawingLines),
         embeddedDrawing("embed:s.dxf", drawingLinesOver)},
        {"the picture of a pillar's material", pillarPicture(atBoundPicture, "diffuse"),
         pillarPicture(overPicture, "diffuse"), {"HomePillar"}, atBoundPicture.files, overPicture.files, {}, {},
         DesignFile::Refusal::PicturesTooLarge, pictureHeld},
        {"the normal map of a window's material in a wall", windowPicture(atBoundPicture), windowPicture(overPicture),
         {"HomeWall", "HomeWindow"}, atBoundPicture.files, overPicture.files, {}, {},
         DesignFile::Refusal::PicturesTooLarge, pictureHeld},
    };
    // A lamp and a point light show a custom model as furniture does, and keep materials as it does.
    for (const char* kind : kModelKinds) {
        shapes.push_back({std::string("custom model parts of a ") + kind, objects(1, atBoundModel.partList, kind),
                          objects(1, overModel.partList, kind), {kind}, atBoundModel.files, overModel.files});
        shapes.push_back({std::string("indices a part draws, of a ") + kind, objects(1, atBoundIndices.partList, kind),
                          objects(1, overIndices.partList, kind), {kind}, atBoundIndices.files, overIndices.files});
        const auto ownMaterials = [&](bool over) {
            return QByteArray("<") + kind + "><materials>" + items(kind, "RenderMaterial", material, over)
                   + "</materials></" + kind + ">";
        };
        shapes.push_back({std::string("materials of a ") + kind, ownMaterials(false), ownMaterials(true), {kind}, {}, {}});
    }
    QTemporaryDir dir;
    const auto refusal = [&](const QByteArray& entities, const std::vector<ZipEntry>& files,
                             const QByteArray& outline = {}) {
        ZipArchive archive;
        archive.addEntry("main.xml", "<HomeDocument><entities>" + entities + "</entities>" + outline + "</HomeDocument>");
        for (const ZipEntry& file : files)
            archive.addEntry(file.name, file.data);
        const QString path = dir.filePath("design.homx");
        EXPECT_TRUE(archive.save(path));
        return DesignFile(path).refusal();
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        std::size_t room = shape.holds;
        for (const char* kind : shape.kinds)
            room += DesignFile::entityUnits(kind);
        EXPECT_EQ(refusal(filler(room) + shape.atBound, shape.files, shape.outline), DesignFile::Refusal::None);
        EXPECT_EQ(refusal(filler(room) + shape.over, shape.filesOver, shape.outlineOver), shape.overRefusal);
    }

    // Objects of one size share the drawing and its picture, whatever their turns; each other
    // size draws a picture of its own, weighed by its pixels at the plan's closest view. A
    // drawing no object shows is read all the same, and weighs as the drawing of the objects
    // that show it, once; an object whose drawing the design does not embed weighs its kind
    // alone.
    {
        const std::size_t lines = 100;
        const QByteArray drawing = embeddedDrawing("embed:s.dxf", lines);
        const std::size_t object = DesignFile::entityUnits("HomeObject");
        const std::size_t pictures = pictureWeight(lines) + pictureWeight(lines, {2, 1});
        ASSERT_GT(pictureWeight(lines, {2, 1}), pictureWeight(lines)) << "larger across";
        const std::size_t room = 4 * object + EntityHoldings::symbolDrawingUnits(lines) + pictures;
        const QByteArray objectsOfTwoSizes = symbolObjects(2, "embed:s.dxf") + symbolObjects(1, "embed:s.dxf", "0,0,90")
                                             + symbolObjects(1, "embed:s.dxf", "0,0,33", "2,1,1");
        EXPECT_EQ(refusal(filler(room) + objectsOfTwoSizes, {}, drawing), DesignFile::Refusal::None);
        EXPECT_EQ(refusal(filler(room - 1) + objectsOfTwoSizes, {}, drawing), DesignFile::Refusal::HoldsTooMuch);
        const std::size_t unshown = EntityHoldings::symbolDrawingUnits(lines);
        EXPECT_EQ(refusal(filler(object + unshown) + symbolObjects(1, "embed:other.dxf"), {}, drawing),
                  DesignFile::Refusal::None);
        EXPECT_EQ(refusal(filler(unshown), {}, drawing), DesignFile::Refusal::None);
        EXPECT_EQ(refusal(filler(unshown - 1), {}, drawing), DesignFile::Refusal::HoldsTooMuch);
    }

    // A picture is decoded once for every material that names it: pillars that share one weigh
    // it once, and it weighs all the same.
    const std::size_t pillars = held;
    const std::size_t sharedRoom = pillars * DesignFile::entityUnits("HomePillar") + pictureHeld;
    EXPECT_EQ(refusal(filler(sharedRoom) + repeated(pillarPicture(atBoundPicture, "diffuse"), pillars),
                      atBoundPicture.files),
              DesignFile::Refusal::None);
    EXPECT_EQ(refusal(filler(sharedRoom - 1) + repeated(pillarPicture(atBoundPicture, "diffuse"), pillars),
                      atBoundPicture.files),
              DesignFile::Refusal::PicturesTooLarge);
    // A picture larger than a texture is made smaller weighs as the texture it makes.
    const std::int64_t side = kMaxTextureSide;
    const Picture large = picture(std::uint32_t(4 * side), std::uint32_t(side));
    const std::size_t largeUnits = EntityHoldings::pictureUnits({side, side / 4});
    EXPECT_EQ(refusal(filler(DesignFile::entityUnits("HomePillar") + largeUnits) + pillarPicture(large, "diffuse"),
                      large.files),
              DesignFile::Refusal::None);
    EXPECT_EQ(refusal(filler(DesignFile::entityUnits("HomePillar") + largeUnits - 1) + pillarPicture(large, "diffuse"),
                      large.files),
              DesignFile::Refusal::PicturesTooLarge);

    // Objects that share one part list each build and draw all of its parts, while the design
    // reads the mesh once, for every list that names it.
    const std::size_t meshIndices = 3000;
    const QByteArray drawnMesh = meshFile(0, 1, meshIndices);
    const CustomModel shared = customModel(parts, drawnMesh);
    const CustomModel otherList = customModel(1, drawnMesh, "q");
    ASSERT_EQ(otherList.mesh, shared.mesh);
    const std::size_t object = DesignFile::entityUnits("HomeObject") + EntityHoldings::modelUnits(parts, parts)
                               + EntityHoldings::drawnUnits(parts * meshIndices);
    const std::size_t lamp = DesignFile::entityUnits("HomeLampLight") + EntityHoldings::modelUnits(1, 1)
                             + EntityHoldings::drawnUnits(meshIndices);
    const std::size_t room = held * object + lamp + EntityHoldings::meshReadUnits(2 * meshIndices);
    std::vector<ZipEntry> files = shared.files;
    files.push_back(otherList.files.back());
    const QByteArray lampOfOtherList = objects(1, otherList.partList, "HomeLampLight");
    EXPECT_EQ(refusal(filler(room) + objects(held, shared.partList) + lampOfOtherList, files), DesignFile::Refusal::None);
    EXPECT_EQ(refusal(filler(room) + objects(held + 1, shared.partList) + lampOfOtherList, files),
              DesignFile::Refusal::HoldsTooMuch);

    // A model is built, and its meshes read, in one piece: one larger than that piece may be is
    // refused whatever room the design leaves.
    const auto [largest, largestOver] =
        countsAround(EntityHoldings::kMaxModelUnits, [](std::size_t n) { return EntityHoldings::modelUnits(n, n); });
    EXPECT_EQ(refusal(objects(1, customModel(largest, 1).partList), customModel(largest, 1).files),
              DesignFile::Refusal::None);
    EXPECT_EQ(refusal(objects(1, customModel(largestOver, 1).partList), customModel(largestOver, 1).files),
              DesignFile::Refusal::HoldsTooMuch);

    // Short strings never add up: a wall of many doors, each with the attributes a saved door
    // has, weighs its kinds alone.
    const QByteArray door = "<HomeDoor saveId=\"12345\" position=\"1.5\" width=\"0.9\" height=\"2.1\" doorType=\"0\" "
                            "openType=\"2\" zOffset=\"0\" layerId=\"1\"/>";
    const std::size_t doors = 2 * EntityHoldings::kStringBytesPerUnit / std::size_t(door.size());
    const std::size_t doorWall = DesignFile::entityUnits("HomeWall") + doors * DesignFile::entityUnits("HomeDoor");
    EXPECT_EQ(refusal(filler(doorWall) + "<HomeWall position2=\"4,0\"><attachments>" + repeated(door, doors)
                          + "</attachments></HomeWall>",
                      {}),
              DesignFile::Refusal::None);

    // A text longer than any label is refused whatever room the design leaves.
    const std::size_t longest = EntityHoldings::kMaxTextBytes;
    EXPECT_EQ(refusal(text(longest), {}), DesignFile::Refusal::None);
    EXPECT_EQ(refusal(text(longest + 1), {}), DesignFile::Refusal::HoldsTooMuch);
}

// A wall builds its doors and windows in one step, a moulding reads its profile and the 3D view
// sweeps it in one, and an object, lamp, door or window reads its materials and the 3D view
// binds them in one: each holds no more of them than such a step makes.
TEST(EntityHoldings, AnEntityHoldsAtMostTheItemsItMakesInOneStep)
{
    QTemporaryDir dir;
    const auto refusal = [&](const QByteArray& entities) {
        ZipArchive archive;
        archive.addEntry("main.xml", "<HomeDocument><entities>" + entities + "</entities></HomeDocument>");
        const QString path = dir.filePath("design.homx");
        EXPECT_TRUE(archive.save(path));
        return DesignFile(path).refusal();
    };
    const struct {
        const char* owner;
        const char* item;
        QByteArray before;
        QByteArray element;
        QByteArray after;
    } bounded[] = {
        {"HomeWall", "HomeWindow", "<HomeWall position2=\"4,0\"><attachments>", "<HomeWindow position=\"1\"/>",
         "</attachments></HomeWall>"},
        {"HomeWall", "HomeDoor", "<HomeWall position2=\"4,0\"><attachments>", "<HomeDoor position=\"1\"/>",
         "</attachments></HomeWall>"},
        {"HomeDecorateLine", "BezierCurvePoint2d", "<HomeDecorateLine><shape><BezierCurveLine2d><points>",
         "<BezierCurvePoint2d position=\"1,2\" handle0=\"5,-9\" handle1=\"-5,9\"/>",
         "</points></BezierCurveLine2d></shape></HomeDecorateLine>"},
        {"HomeObject", "RenderMaterial", "<HomeObject><materials>", "<RenderMaterial orginalName=\"m\"/>",
         "</materials></HomeObject>"},
        {"HomeLampLight", "RenderMaterial", "<HomeLampLight><materials>", "<RenderMaterial/>",
         "</materials></HomeLampLight>"},
        {"HomePointLight", "RenderMaterial", "<HomePointLight><materials>", "<RenderMaterial/>",
         "</materials></HomePointLight>"},
        {"HomeDoor", "RenderMaterial", "<HomeWall position2=\"4,0\"><attachments><HomeDoor><materials>",
         "<RenderMaterial/>", "</materials></HomeDoor></attachments></HomeWall>"},
        {"HomeWindow", "RenderMaterial", "<HomeWall position2=\"4,0\"><attachments><HomeWindow><materials>",
         "<RenderMaterial/>", "</materials></HomeWindow></attachments></HomeWall>"},
    };
    for (const auto& entity : bounded) {
        SCOPED_TRACE(std::string(entity.owner) + " " + entity.item);
        const EntityHoldings::Items* items = EntityHoldings::itemsOf(entity.owner, entity.item);
        ASSERT_NE(items, nullptr);
        ASSERT_NE(items->most, 0u);
        const auto holding = [&](std::size_t count) { return entity.before + repeated(entity.element, count) + entity.after; };
        EXPECT_EQ(refusal(holding(items->most)), DesignFile::Refusal::None);
        EXPECT_EQ(refusal(holding(items->most + 1)), DesignFile::Refusal::HoldsTooMuch);
    }
}

namespace {

// Weighs entities against the given embedded files, as the open does.
struct Holdings {
    std::map<QString, QByteArray> files;
    std::map<QString, EntityHoldings::SymbolDrawing> drawings;
    EntityHoldings holdings{[this](const QString& name) {
                                const auto file = files.find(name);
                                return file == files.end() ? QByteArray() : file->second;
                            },
                            [this](const QString& url) -> std::optional<EntityHoldings::SymbolDrawing> {
                                const auto drawing = drawings.find(url);
                                if (drawing == drawings.end())
                                    return std::nullopt;
                                return drawing->second;
                            }};

    void add(const CustomModel& model)
    {
        for (const ZipEntry& file : model.files)
            files[file.name.mid(int(std::strlen(EmbedFileManager::kEntryPrefix)))] = file.data;
    }
    EntityHoldings::Weight weigh(const QByteArray& entity)
    {
        std::string text = entity.toStdString();
        rapidxml::xml_document<> document;
        document.parse<0>(text.data());
        const rapidxml::xml_node<>& element = *document.first_node();
        const std::string_view name(element.name(), element.name_size());
        return holdings.weigh(element, SavedForms::ofProgram()->entity(element, EntityHoldings::stringApart(name)).stringUnits);
    }
};

} // namespace

// Every kind the design's loader gives a custom model weighs it, so that no kind shows a model
// that the same design refuses on furniture.
TEST(EntityHoldings, EveryKindThatNamesACustomModelWeighsIt)
{
    const auto [parts, partsOver] =
        countsAround(EntityHoldings::kMaxModelUnits, [](std::size_t n) { return EntityHoldings::modelUnits(n, n); });
    Holdings design;
    const CustomModel over = customModel(partsOver, 1);
    design.add(over);
    std::vector<ClassDefinitionBase*> classes;
    ClassDefinitionBase::listClasses(classes);
    std::vector<std::string> kinds;
    for (const ClassDefinitionBase* kind : classes) {
        if (!kind->findField("customModel"))
            continue;
        kinds.push_back(kind->name());
        const EntityHoldings::Weight weight = design.weigh(objects(1, over.partList, kind->name()));
        EXPECT_GT(weight.own, DesignFile::kMaxDesignUnits) << kind->name();
    }
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<std::string>{"HomeLampLight", "HomeObject", "HomePointLight"}));
}

// The first object that shows a model reads its meshes as it builds it: the reading counts
// towards what that piece may take, as the parts do.
TEST(EntityHoldings, AModelWhoseMeshesTakeTooLongToReadIsRefused)
{
    const std::size_t vertices = 4000;
    const std::size_t read = EntityHoldings::meshReadUnits(12 * vertices);
    ASSERT_GT(read, 0u);
    const auto [parts, partsOver] = countsAround(EntityHoldings::kMaxModelUnits, [read](std::size_t n) {
        return EntityHoldings::modelUnits(n, n) + read;
    });
    for (const auto& [count, refused] : {std::pair{parts, false}, std::pair{partsOver, true}}) {
        Holdings design;
        const CustomModel model = customModel(count, meshFile(vertices, 1, 0));
        design.add(model);
        const EntityHoldings::Weight weight = design.weigh(objects(1, model.partList));
        EXPECT_EQ(weight.own > DesignFile::kMaxDesignUnits, refused) << count;
        ASSERT_EQ(weight.shared.size(), 1u);
        EXPECT_EQ(weight.shared[0].key, model.mesh);
        EXPECT_EQ(weight.shared[0].units, read);
    }
}

// A solid weighs the surface it shows as well as its kind: the usual one weighs its kind
// alone, a larger one a unit more for every square metre of its top and two sides beyond that.
// A pillar is 3 m high and usually 0.4 m a side; an object shows its drawing (of 1 m here) at
// its scale times its custom model's across the plan, 2 m high at a scale up of 1, and is
// usually 2 m a side; a wall is 2.9 m high and usually 40 m long and 0.3 m thick; a floor
// shows the box of its corners, usually 20 m a side; a ceiling element its box, usually 20 m
// a side and 0.5 m high. A value the loader refuses (beyond 10 km, not a number) leaves the
// entity as it would load.
TEST(EntityHoldings, ASolidWeighsTheSurfaceItShows)
{
    const auto floor = [](const char* corners) {
        QByteArray points;
        for (const QByteArray& corner : QByteArray(corners).split(' '))
            points += "<HomeAreaPoint position=\"" + corner + "\"/>";
        return "<HomeArea><points>" + points + "</points></HomeArea>";
    };
    const auto object = [](const char* attributes) {
        return QByteArray("<HomeObject symbolUrl=\"embed:m.dxf\" ") + attributes + "/>";
    };
    const struct {
        QByteArray entity;
        std::size_t beyond; // what its size adds to its kind's units: all a design holds, past it with the kind
    } cases[] = {
        {"<HomePillar size=\"0.4,0.4\"/>", 0},
        {"<HomePillar size=\"0,0\"/>", 0},
        {"<HomePillar size=\"0.5,0.5\"/>", 1},     // 3.25 square metres shown
        {"<HomePillar size=\"1,1\"/>", 5},         // 7
        {"<HomePillar size=\"-1,-1\"/>", 5},       // drawn as large
        {"<HomePillar size=\"5,5\"/>", 53},        // 55
        {"<HomePillar size=\"20,0.1\"/>", 60},     // 62.3
        {"<HomePillar size=\"100,100\"/>", 10598}, // 10,600
        {"<HomePillar size=\"nan,5\"/>", 0},
        {"<HomePillar size=\"1e9,1e9\"/>", 0},
        {object("scale=\"1,1,1\""), 0},               // 5 square metres shown
        {object("scale=\"2,2,1\""), 0},               // 12, the usual object's
        {object("scale=\"2,2,1.5\""), 4},             // 16
        {object("scale=\"10,10,1\""), 128},           // 140
        {object("scale=\"-10,10,-1\""), 128},         // drawn as large
        {object("scale=\"1,1,1\" customModelScale=\"3,3,7\""), 9}, // 21: the model's own scale up is not shown
        {object("scale=\"2,1,1\" customModelScale=\"5,10,1\""), 128},
        {object("scale=\"1,1,10000\""), 39989},       // 40,001
        {object("scale=\"100,100,1\""), 10388},       // 10,400
        {object("scale=\"10000,10000,1\""), DesignFile::kMaxDesignUnits},
        {object("scale=\"10000,10000,1\" customModelScale=\"10000,10000,1\""), DesignFile::kMaxDesignUnits},
        {object("scale=\"nan,10,1\""), 0},
        {object("scale=\"1e9,1e9,1\""), 0},
        // A drawing of no size, one beyond float range that the library does not keep, or none
        // at all, shows nothing to weigh.
        {"<HomeObject symbolUrl=\"embed:point.dxf\" scale=\"10000,10000,1\"/>", 0},
        {"<HomeObject symbolUrl=\"embed:far.dxf\" scale=\"10000,10000,1\"/>", 0},
        {"<HomeObject symbolUrl=\"embed:none.dxf\" scale=\"10000,10000,1\"/>", 0},
        {"<HomeWall position1=\"0,0\" position2=\"4,0\" thickness=\"0.2\"/>", 0},     // 13 square metres shown
        {"<HomeWall position1=\"0,0\" position2=\"0,40\" thickness=\"0.3\"/>", 0},    // 128.9, the usual wall's
        {"<HomeWall position1=\"0,0\" position2=\"-41,0\" thickness=\"0.3\"/>", 4},   // 132.1
        {"<HomeWall position1=\"0,0\" position2=\"60,80\" thickness=\"0.2\"/>", 182}, // 310.6
        {"<HomeWall position1=\"-5000,0\" position2=\"5000,0\" thickness=\"0.2\"/>", 30872},
        {"<HomeWall position1=\"-5000,0\" position2=\"5000,0\" thickness=\"10000\"/>", DesignFile::kMaxDesignUnits},
        {"<HomeWall position2=\"40,0\"/>", 0}, // 0.12 m thick
        {"<HomeWall position1=\"0,0\" position2=\"1e9,0\" thickness=\"1e9\"/>", 0},
        {floor("0,0 3.5,0 3.5,3.5 0,3.5"), 0},
        {floor("0,0 20,0 20,20 0,20"), 0},
        {floor("-10,0 20,0 0,20"), 200},          // 30 by 20
        {floor("-4990,-4990 4990,4990 0,1"), DesignFile::kMaxDesignUnits},
        {floor("nan,0 1e9,1e9 4,4"), 0},
        {"<HomeArea/>", 0},
        {"<HomeCeiling size=\"2,0.5,0.3\"/>", 0},
        {"<HomeCeiling size=\"20,20,0.5\"/>", 0},   // 420, the usual ceiling's
        {"<HomeCeiling size=\"30,-30,1\"/>", 540},  // 960
        {"<HomeCeiling size=\"9990,9990,0.1\"/>", DesignFile::kMaxDesignUnits},
        {"<HomeCeiling size=\"1e9,1e9,1\"/>", 0},
        {"<HomeCeiling/>", 0},
    };
    Holdings weighed;
    weighed.drawings["embed:m.dxf"] = {4, Vector2(1000, 1000), true};
    weighed.drawings["embed:point.dxf"] = {1, Vector2(0, 0), true};
    weighed.drawings["embed:far.dxf"] = {1, Vector2(std::numeric_limits<float>::infinity(), 1), true};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entity.toStdString());
        EXPECT_EQ(weighed.weigh(c.entity).own, c.beyond);
    }
    // A solid of 10 km alone takes a design past the limit, for what it holds, as the file's
    // own drawing measures an object; one of 1 m opens.
    const QByteArray drawing = embeddedDrawing("embed:s.dxf", 4);
    const struct {
        QByteArray entities;
        QByteArray outline;
        DesignFile::Refusal refusal;
    } designs[] = {
        {"<HomePillar size=\"10000,10000\"/>", "", DesignFile::Refusal::HoldsTooMuch},
        {symbolObjects(1, "embed:s.dxf", "0,0,0", "10000,10000,1"), drawing, DesignFile::Refusal::HoldsTooMuch},
        {symbolObjects(1, "embed:s.dxf", "0,0,0", "1,1,1"), drawing, DesignFile::Refusal::None},
        {"<HomeWall position1=\"0,0\" position2=\"10000,0\" thickness=\"10000\"/>", "", DesignFile::Refusal::HoldsTooMuch},
        {floor("-4990,-4990 4990,-4990 4990,4990"), "", DesignFile::Refusal::HoldsTooMuch},
        {"<HomeCeiling size=\"9990,9990,0.1\"><HomeCeilingRectangleShape/></HomeCeiling>", "",
         DesignFile::Refusal::HoldsTooMuch},
    };
    for (const auto& d : designs) {
        SCOPED_TRACE(d.entities.toStdString());
        QTemporaryDir dir;
        ZipArchive archive;
        archive.addEntry("main.xml", "<HomeDocument><entities>" + d.entities + "</entities>" + d.outline + "</HomeDocument>");
        const QString path = dir.filePath("design.homx");
        ASSERT_TRUE(archive.save(path));
        EXPECT_EQ(DesignFile(path).refusal(), d.refusal);
    }
}

// Texts weigh each font they ask for once, a family at a pixel size as the label reads them:
// the first within a text's own unit, each further one kFontUnits, so that a design of texts
// each in a font of its own is refused once the fonts take it past the bound.
TEST(EntityHoldings, TextsWeighEachFontTheyAskForOnce)
{
    const auto text = [](const char* attributes) { return QByteArray("<HomeText text=\"a\" ") + attributes + "/>"; };
    struct Case {
        const char* name;
        std::vector<QByteArray> texts;
        std::size_t fonts;
    } cases[] = {
        {"one font", {text("fontFamily=\"A\" fontSize=\"0.3\""), text("fontFamily=\"A\" fontSize=\"0.3\"")}, 1},
        {"sizes a pixel apart", {text("fontFamily=\"A\" fontSize=\"0.3\""), text("fontFamily=\"A\" fontSize=\"0.3143\"")}, 2},
        {"sizes within one pixel", {text("fontFamily=\"A\" fontSize=\"0.3\""), text("fontFamily=\"A\" fontSize=\"0.3142\"")}, 1},
        {"two families", {text("fontFamily=\"A\""), text("fontFamily=\"B\""), text("fontFamily=\"A\"")}, 2},
        {"three fonts", {text("fontFamily=\"A\""), text("fontFamily=\"B\""), text("fontFamily=\"A\" fontSize=\"2\"")}, 3},
        {"the new label's font written out or left out",
         {text("fontFamily=\"宋体\" fontSize=\"1\""), text(""), text("fontSize=\"nan\"")}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Holdings design;
        std::size_t units = 0;
        for (const QByteArray& one : c.texts)
            units += design.holdings.unitsOf(design.weigh(one));
        EXPECT_EQ(units, (c.fonts - 1) * EntityHoldings::kFontUnits);
        EXPECT_EQ(design.holdings.fontsCounted(), c.fonts);
    }

    // Texts each in a font of its own (a pixel size each), up to the bound with pillars, and
    // one more.
    QTemporaryDir dir;
    const auto refusal = [&](std::size_t texts, std::size_t pillars) {
        QByteArray entities;
        for (std::size_t i = 0; i < texts; ++i)
            entities += "<HomeText text=\"a\" fontSize=\"" + QByteArray::number((double(i) + 1.5) / 70.0, 'f', 6) + "\"/>";
        entities += repeated("<HomePillar position=\"1,1\"/>", pillars);
        ZipArchive archive;
        archive.addEntry("main.xml", "<HomeDocument><entities>" + entities + "</entities></HomeDocument>");
        const QString path = dir.filePath("design.homx");
        EXPECT_TRUE(archive.save(path));
        return DesignFile(path).refusal();
    };
    const std::size_t label = DesignFile::entityUnits("HomeText");
    const std::size_t most = (DesignFile::kMaxDesignUnits + EntityHoldings::kFontUnits) / (label + EntityHoldings::kFontUnits);
    const std::size_t room = DesignFile::kMaxDesignUnits - most * label - EntityHoldings::fontUnits(most);
    EXPECT_EQ(refusal(most, room), DesignFile::Refusal::None);
    EXPECT_EQ(refusal(most + 1, 0), DesignFile::Refusal::HoldsTooMuch);
}
