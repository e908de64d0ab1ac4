#include "document/support/DesignKinds.h"

#include "document/home/DesignFile.h"
#include "document/home/EntityHoldings.h"
#include "document/storage/EmbedFile.h"
#include "document/symbols/ISymbolManager.h"
#include "foundation/XmlFile.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace designKinds {

namespace {

QByteArray number(double value)
{
    return QByteArray::number(value, 'g', 7);
}

QByteArray id(std::size_t saveId)
{
    return " saveId=\"" + QByteArray::number(qulonglong(saveId)) + '"';
}

// The place of the i-th of a kind's owners, rows of 100 at the pitch.
struct Grid {
    double pitchX;
    double pitchY;
    double x(std::size_t i) const { return double(i % 100) * pitchX; }
    double y(std::size_t i) const { return double(i / 100) * pitchY; }
    QByteArray xy(std::size_t i) const { return number(x(i)) + ',' + number(y(i)); }
};

// Calls hold(owner, items) for as few owners as hold `count` items, each full but the last:
// one more item is one more in the last owner or a new owner, so that the design never
// weighs less for more.
template <class Hold>
void spread(std::size_t count, std::size_t perOwner, Hold hold)
{
    for (std::size_t owner = 0; owner * perOwner < count; ++owner)
        hold(owner, std::min(perOwner, count - owner * perOwner));
}

QByteArray repeated(std::size_t count, const std::function<QByteArray(std::size_t)>& item)
{
    QByteArray text;
    for (std::size_t i = 0; i < count; ++i)
        text += item(i);
    return text;
}

// One entity a grid place each.
Design entities(std::size_t count, const std::function<QByteArray(std::size_t i)>& element)
{
    Design design;
    design.entities = repeated(count, element);
    return design;
}

// A wall of the length along x at the point, holding `inner`.
QByteArray wall(std::size_t saveId, double x, double y, double length, const QByteArray& inner = {})
{
    return "<HomeWall" + id(saveId) + " thickness=\"0.2\" position1=\"" + number(x) + ',' + number(y)
           + "\" position2=\"" + number(x + length) + ',' + number(y) + "\" direction=\"0\">" + inner + "</HomeWall>";
}

// Walls of 4 m, each with up to `perWall` entities standing on it (written by `on`, given
// the wall's save id and the entity's number on the wall); bare, the walls alone.
Design onWalls(std::size_t count, bool bare, std::size_t perWall,
               const std::function<QByteArray(std::size_t wallId, std::size_t k, std::size_t saveId)>& on)
{
    const Grid grid{5, 2};
    Design design;
    std::size_t saveId = 1;
    spread(count, perWall, [&](std::size_t owner, std::size_t items) {
        const std::size_t wallId = saveId++;
        design.entities += wall(wallId, grid.x(owner), grid.y(owner), 4);
        for (std::size_t k = 0; k < items && !bare; ++k)
            design.entities += on(wallId, k, saveId++);
    });
    return design;
}

// Walls of 8 m, each with up to four openings; bare, the walls alone.
Design openings(std::size_t count, bool bare, const QByteArray& opening)
{
    const Grid grid{10, 2};
    Design design;
    std::size_t saveId = 1;
    spread(count, 4, [&](std::size_t owner, std::size_t items) {
        const std::size_t wallId = saveId++;
        QByteArray attachments;
        for (std::size_t k = 0; k < items && !bare; ++k)
            attachments += "<" + opening + id(saveId++) + " position=\"" + number(1.0 + 2.0 * double(k)) + "\"/>";
        design.entities += wall(wallId, grid.x(owner), grid.y(owner), 8,
                                attachments.isEmpty() ? QByteArray() : "<attachments>" + attachments + "</attachments>");
    });
    return design;
}

QByteArray areaPoints(std::size_t count, double x, double y, double radius)
{
    return repeated(count, [&](std::size_t i) {
        const double angle = 2 * M_PI * double(i) / double(count);
        return "<HomeAreaPoint position=\"" + number(x + radius * std::cos(angle)) + ','
               + number(y + radius * std::sin(angle)) + "\"/>";
    });
}

QByteArray profile(std::size_t points)
{
    return "<shape><BezierCurveLine2d><points>" + repeated(points, [points](std::size_t i) {
               const double angle = 2 * M_PI * double(i) / double(points);
               return "<BezierCurvePoint2d position=\"" + number(0.05 * std::cos(angle)) + ','
                      + number(0.05 * std::sin(angle)) + "\"/>";
           }) + "</points></BezierCurveLine2d></shape>";
}

QByteArray moulding(std::size_t saveId, std::size_t wallId, int face, std::size_t points)
{
    return "<HomeDecorateLine" + id(saveId) + " attachEntity=\"" + QByteArray::number(qulonglong(wallId))
           + "\" attachFace=\"" + QByteArray::number(face) + "\" length=\"4\" height=\"0.1\">" + profile(points)
           + "</HomeDecorateLine>";
}

QByteArray linePoint(std::size_t wallId, double along, double height)
{
    return "<HomeLinePoint attachWall=\"" + QByteArray::number(qulonglong(wallId))
           + "\" attachWallFace=\"1\" positionAtWall=\"" + number(along) + ',' + number(height) + "\"/>";
}

QByteArray materials(std::size_t count)
{
    return "<materials>"
           + repeated(count, [](std::size_t k) { return "<RenderMaterial orginalName=\"m" + QByteArray::number(qulonglong(k)) + "\"/>"; })
           + "</materials>";
}

// Entities of a class at grid places, each with a list of up to 1,000 materials of its own.
Design withMaterials(std::size_t count, bool bare, const char* element, const char* z)
{
    const Grid grid{3, 3};
    Design design;
    spread(count, 1000, [&](std::size_t owner, std::size_t items) {
        design.entities += QByteArray("<") + element + id(owner + 1) + " position=\"" + grid.xy(owner) + ',' + z + "\">"
                           + (bare ? QByteArray() : materials(items)) + "</" + element + ">";
    });
    return design;
}

QByteArray u16(std::uint16_t value)
{
    return QByteArray(1, char(value & 0xff)) + char(value >> 8);
}

QByteArray u32(std::uint32_t value)
{
    return u16(std::uint16_t(value & 0xffff)) + u16(std::uint16_t(value >> 16));
}

QByteArray f32(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return u32(bits);
}

QByteArray chunk(std::uint16_t kind, const QByteArray& content)
{
    return u16(kind) + u32(std::uint32_t(6 + content.size())) + content;
}

// An engine mesh of that many sub-meshes, each a strip of `triangles` triangles with geometry
// of its own (positions, normals, texture coordinates), 32-bit indices: two triangles are a
// square.
QByteArray stripMesh(std::size_t subMeshes, std::size_t triangles)
{
    const QByteArray element = chunk(0x5110, u16(0) + u16(2) + u16(1) + u16(0) + u16(0))
                               + chunk(0x5110, u16(0) + u16(2) + u16(4) + u16(12) + u16(0))
                               + chunk(0x5110, u16(0) + u16(1) + u16(7) + u16(24) + u16(0));
    const std::size_t corners = triangles + 2;
    QByteArray vertices;
    vertices.reserve(int(corners * 32));
    for (std::size_t corner = 0; corner < corners; ++corner) {
        const float u = float(corner / 2) / float((corners + 1) / 2);
        const float v = float(corner & 1);
        vertices += f32(u) + f32(0) + f32(v) + f32(0) + f32(1) + f32(0) + f32(u) + f32(v);
    }
    const QByteArray geometry = chunk(0x5000, u32(std::uint32_t(corners)) + chunk(0x5100, element)
                                                    + chunk(0x5200, u16(0) + u16(32) + chunk(0x5210, vertices)));
    QByteArray indices;
    indices.reserve(int(triangles * 12));
    for (std::uint32_t t = 0; t < triangles; ++t) {
        // Every other triangle turned back, so that all face the same way.
        indices += t % 2 ? u32(t + 1) + u32(t) + u32(t + 2) : u32(t) + u32(t + 1) + u32(t + 2);
    }
    const QByteArray subMesh = chunk(0x4000, "strip\n" + QByteArray(1, '\0') + u32(std::uint32_t(3 * triangles))
                                                 + QByteArray(1, '\1') + indices + geometry + chunk(0x4010, u16(4)));
    QByteArray body(1, '\0'); // not skeletal
    for (std::size_t i = 0; i < subMeshes; ++i)
        body += subMesh;
    body += chunk(0x9000, f32(0) + f32(0) + f32(0) + f32(1) + f32(0) + f32(1) + f32(1.5f));
    return u16(0x1000) + "[MeshSerializer_v1.100]\n" + chunk(0x3000, body);
}

// A PNG picture of that size in one colour of its own, the same bytes for the same arguments.
QByteArray picture(int width, int height, std::size_t colour)
{
    static QHash<QString, QByteArray> made;
    const QString key = QStringLiteral("%1 %2 %3").arg(width).arg(height).arg(colour);
    const auto known = made.constFind(key);
    if (known != made.constEnd())
        return *known;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(int(colour % 256), int(colour / 256 % 256), int(colour / 65536 % 256)));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    made.insert(key, bytes);
    return bytes;
}

// Embeds the bytes under their content's name; the name.
QString embed(Design& design, const QByteArray& bytes, const char* extension)
{
    const QString name = embedFileName(bytes, QString::fromLatin1(extension));
    const QString entry = QString::fromLatin1(EmbedFileManager::kEntryPrefix) + name;
    if (std::none_of(design.files.begin(), design.files.end(), [&](const ZipEntry& e) { return e.name == entry; }))
        design.files.push_back({entry, bytes});
    return name;
}

// A part list of parts of the mesh, on a grid of 10 by 10 places a part each.
QByteArray partList(std::size_t parts, const QString& mesh)
{
    return "<entities>" + repeated(parts, [&](std::size_t k) {
               return "<FbxObjectEntity refMesh=\"" + mesh.toUtf8() + "\" pos=\"" + number(double(k % 10) * 0.1) + ",0,"
                      + number(double(k / 10 % 10) * 0.1) + "\" objectName=\"p" + QByteArray::number(qulonglong(k)) + "\"/>";
           }) + "</entities>";
}

// Entities of the class (furniture objects, lamps) whose custom models hold `count` in all of
// what `model` makes a model of, up to perObject each; bare, the entities without models.
Design withModels(std::size_t count, bool bare, std::size_t perObject,
                  const std::function<QString(Design&, std::size_t items)>& model, const char* element = "HomeObject")
{
    const Grid grid{3, 3};
    Design design;
    spread(count, perObject, [&](std::size_t owner, std::size_t items) {
        const QByteArray customModel = bare ? QByteArray() : " customModel=\"" + model(design, items).toUtf8() + '"';
        design.entities += QByteArray("<") + element + id(owner + 1) + " position=\"" + grid.xy(owner) + ",0\""
                           + customModel + "/>";
    });
    return design;
}

// Models of parts of a mesh of one square, up to 1,000 parts each, on entities of the class.
Design modelParts(std::size_t count, bool bare, const char* element)
{
    return withModels(
        count, bare, 1000,
        [](Design& design, std::size_t parts) {
            return embed(design, partList(parts, embed(design, stripMesh(1, 2), "mesh")), "metascene");
        },
        element);
}

// Pillars each with a material whose colour is a picture of its own, of `rows` of `width`
// pixels (at least one row, bare).
Design pictures(std::size_t count, bool bare, std::size_t rowsPerPicture, int width)
{
    const Grid grid{1, 1};
    Design design;
    spread(count, rowsPerPicture, [&](std::size_t owner, std::size_t rows) {
        const QString name = embed(design, picture(width, bare ? 1 : int(rows), owner), "png");
        design.entities += "<HomePillar" + id(owner + 1) + " position=\"" + grid.xy(owner)
                           + "\" size=\"0.4,0.4\"><materials><RenderMaterial orginalName=\"m\" diffuse=\"embed:"
                           + name.toUtf8() + "\"/></materials></HomePillar>";
    });
    return design;
}

QByteArray drawing(const QByteArray& url, std::size_t lines)
{
    return "<SymbolDefine title=\"S\" file=\"" + url.mid(6) + "\" iconScale=\"1\" isEmbed=\"1\"><DxfSymbol symbolUrl=\"" + url
           + "\"><lines>" + repeated(lines, [](std::size_t i) {
                 const QByteArray x = QByteArray::number(qulonglong(i % 1000));
                 const QByteArray y = QByteArray::number(qulonglong(i / 1000 % 200 * 5));
                 return "<DL_LineData x1=\"" + x + "\" y1=\"" + y + "\" x2=\"" + x + "1\" y2=\"" + y + "3\"/>";
             }) + "</lines></DxfSymbol></SymbolDefine>";
}

QByteArray symbolObject(std::size_t saveId, const Grid& grid, std::size_t place, const QByteArray& url,
                        const QByteArray& rotate = "0,0,0", const QByteArray& scale = "1,1,1")
{
    return "<HomeObject" + id(saveId) + " position=\"" + grid.xy(place) + ",0\" rotate=\"" + rotate + "\" scale=\""
           + scale + "\" symbolUrl=\"" + url + "\"/>";
}

QByteArray text(std::size_t saveId, const Grid& grid, std::size_t place, const QByteArray& string)
{
    return "<HomeText" + id(saveId) + " text=\"" + string + "\" fontSize=\"0.3\" position=\"" + grid.xy(place) + "\"/>";
}

// Spread text of `count` bytes, or lines, over texts of up to perText each.
Design texts(std::size_t count, std::size_t perText, const std::function<QByteArray(std::size_t items)>& string)
{
    const Grid grid{20, 2};
    Design design;
    spread(count, perText, [&](std::size_t owner, std::size_t items) {
        design.entities += text(owner + 1, grid, owner, string(items));
    });
    return design;
}

Design pillarsFrom(std::size_t firstId, std::size_t count)
{
    const Grid grid{1, 1};
    return entities(count, [&](std::size_t i) {
        return "<HomePillar" + id(firstId + i) + " position=\"" + grid.xy(i) + "\" size=\"0.4,0.4\"/>";
    });
}

// The reflection cubes of a design that hold a captured cube map of 8 MB, however many it holds.
constexpr std::size_t kCubesWithMaps = 16;

// An entity kind written one element a place. Bare, the design holds `bareCount` of them: what
// a design of any number holds once, such as the reflection cubes that hold a captured map.
Kind entityKind(const char* name, const Grid& grid, std::function<QByteArray(std::size_t saveId, const Grid&, std::size_t i)> element,
                std::size_t bareCount = 0)
{
    return {name, DesignFile::Refusal::TooManyEntities,
            [grid, element, bareCount](std::size_t count, bool bare) {
                return entities(bare ? std::min(bareCount, count) : count,
                                [&](std::size_t i) { return element(i + 1, grid, i); });
            },
            bareCount};
}

QByteArray atWall(const char* element, std::size_t saveId, std::size_t wallId, double along, double height)
{
    return QByteArray("<") + element + id(saveId) + " attachWall=\"" + QByteArray::number(qulonglong(wallId))
           + "\" attachWallFace=\"1\" positionAtWall=\"" + number(along) + ',' + number(height) + "\"/>";
}

// Walls of 4 m, each with one door holding up to 1,000 materials; bare, the door without them.
Design doorMaterials(std::size_t count, bool bare, const char* opening)
{
    const Grid grid{5, 2};
    Design design;
    spread(count, 1000, [&](std::size_t owner, std::size_t items) {
        design.entities += wall(2 * owner + 1, grid.x(owner), grid.y(owner), 4,
                                QByteArray("<attachments><") + opening + id(2 * owner + 2)
                                    + " position=\"2\" width=\"0.9\">" + (bare ? QByteArray() : materials(items))
                                    + "</" + opening + "></attachments>");
    });
    return design;
}

// The embedded symbol of that URL: a square of 1,000 millimetres and its diagonals.
QByteArray squareDrawing(const QByteArray& url)
{
    return "<SymbolDefine title=\"S\" file=\"sized.dxf\" iconScale=\"1\" isEmbed=\"1\"><DxfSymbol symbolUrl=\"" + url
           + "\"><lines>" + QByteArray(R"(<DL_LineData x1="0" y1="0" x2="1000" y2="0"/>)")
           + R"(<DL_LineData x1="1000" y1="0" x2="1000" y2="1000"/>)"
           + R"(<DL_LineData x1="1000" y1="1000" x2="0" y2="1000"/>)"
           + R"(<DL_LineData x1="0" y1="1000" x2="0" y2="0"/>)"
           + R"(<DL_LineData x1="0" y1="0" x2="1000" y2="1000"/>)"
           + R"(<DL_LineData x1="0" y1="1000" x2="1000" y2="0"/>)" + "</lines></DxfSymbol></SymbolDefine>";
}

// The square drawing shown by `objects` objects each at a size of its own, turned their own
// ways: a picture each; bare, the objects showing a drawing the design does not embed.
Design sizedSymbols(std::size_t objects, bool bare)
{
    const Grid grid{3, 3};
    const QByteArray url = "embed:sized.dxf";
    Design design;
    for (std::size_t i = 0; i < objects; ++i)
        design.entities += symbolObject(i + 1, grid, i, url, "0,0," + QByteArray::number(qulonglong(i + 1)),
                                        number(1 + double(i) / 1000) + ",1,1");
    if (!bare && objects > 0)
        design.embedSymbols = squareDrawing(url);
    return design;
}

// Texts each in a font of its own, a pixel size each; bare, the same texts in one font.
Design fontTexts(std::size_t count, bool bare)
{
    const Grid grid{20, 2};
    Design design;
    for (std::size_t i = 0; i < count; ++i)
        design.entities += "<HomeText" + id(i + 1) + " text=\"Kitchen\" fontSize=\""
                           + number(bare ? 0.3 : (double(i) + 15.5) / 70) + "\" position=\"" + grid.xy(i) + "\"/>";
    return design;
}

std::vector<Kind> makeKinds()
{
    std::vector<Kind> all = {
        {"pillar", DesignFile::Refusal::TooManyEntities, [](std::size_t count, bool bare) { return pillarsFrom(1, bare ? 0 : count); }},
        // Pillars of 5 m stacked where the camera first looks, each covering much of the view;
        // bare, pillars of 0.4 m in their place.
        {"pillar_size", DesignFile::Refusal::HoldsTooMuch,
         [](std::size_t count, bool bare) {
             return entities(count, [bare](std::size_t i) {
                 return "<HomePillar" + id(i + 1) + " position=\"6.5,4\" size=\"" + (bare ? "0.4,0.4" : "5,5") + "\"/>";
             });
         }},
        // Objects of 5 m, the square drawing at five times its size, stacked where the camera
        // first looks; bare, the same objects at the drawing's size. The plan draws one picture
        // of each size.
        {"object_size", DesignFile::Refusal::HoldsTooMuch,
         [](std::size_t count, bool bare) {
             const QByteArray url = "embed:sized.dxf";
             Design design = entities(count, [bare, &url](std::size_t i) {
                 return "<HomeObject" + id(i + 1) + " position=\"6.5,4,0\" scale=\"" + (bare ? "1,1,1" : "5,5,1")
                        + "\" symbolUrl=\"" + url + "\"/>";
             });
             design.embedSymbols = squareDrawing(url);
             return design;
         }},
        // Walls of 100 m, floors and ceiling elements of 25 m stacked where the camera first
        // looks, each covering the view; bare, the same of the size a house has.
        {"wall_size", DesignFile::Refusal::HoldsTooMuch,
         [](std::size_t count, bool bare) {
             return entities(count, [bare](std::size_t i) { return wall(i + 1, 6.5 - (bare ? 2 : 50), 4, bare ? 4 : 100); });
         }},
        {"floor_size", DesignFile::Refusal::HoldsTooMuch,
         [](std::size_t count, bool bare) {
             return entities(count, [bare](std::size_t i) {
                 const QByteArray low = bare ? "5,3" : "-6,-8.5", high = bare ? "8,5" : "19,16.5";
                 const QByteArray lowHigh = bare ? "5,5" : "-6,16.5", highLow = bare ? "8,3" : "19,-8.5";
                 return "<HomeArea" + id(i + 1) + "><points><HomeAreaPoint position=\"" + low
                        + "\"/><HomeAreaPoint position=\"" + highLow + "\"/><HomeAreaPoint position=\"" + high
                        + "\"/><HomeAreaPoint position=\"" + lowHigh + "\"/></points></HomeArea>";
             });
         }},
        {"ceiling_size", DesignFile::Refusal::HoldsTooMuch,
         [](std::size_t count, bool bare) {
             return entities(count, [bare](std::size_t i) {
                 return "<HomeCeiling" + id(i + 1) + " position=\"6.5,4,2.6\" size=\"" + (bare ? "2,0.5,0.3" : "25,25,0.3")
                        + "\"><HomeCeilingRectangleShape/></HomeCeiling>";
             });
         }},
        entityKind("wall", {5, 1}, [](std::size_t saveId, const Grid& grid, std::size_t i) {
            return wall(saveId, grid.x(i), grid.y(i), 4);
        }),
        {"door", DesignFile::Refusal::TooManyEntities,
         [](std::size_t count, bool bare) { return openings(count, bare, "HomeDoor width=\"0.9\" doorType=\"0\" openType=\"2\""); }},
        {"window", DesignFile::Refusal::TooManyEntities, [](std::size_t count, bool bare) { return openings(count, bare, "HomeWindow width=\"1.2\""); }},
        entityKind("object", {3, 3}, [](std::size_t saveId, const Grid& grid, std::size_t i) {
            return "<HomeObject" + id(saveId) + " position=\"" + grid.xy(i) + ",0\" symbolUrl=\"/innersymbol/double_bed.dxf\"/>";
        }),
        entityKind("lamp", {2, 2}, [](std::size_t saveId, const Grid& grid, std::size_t i) {
            return "<HomeLampLight" + id(saveId) + " position=\"" + grid.xy(i) + ",2.88\"/>";
        }),
        entityKind("point_light", {2, 2}, [](std::size_t saveId, const Grid& grid, std::size_t i) {
            return "<HomePointLight" + id(saveId) + " position=\"" + grid.xy(i) + ",2.72\"/>";
        }),
        entityKind("env_cube", {4, 4}, [](std::size_t saveId, const Grid& grid, std::size_t i) {
            return "<HomeEnvCube" + id(saveId) + " position=\"" + grid.xy(i) + ",1.5\" name=\"cube "
                   + QByteArray::number(qulonglong(saveId)) + "\"/>";
        }, kCubesWithMaps),
        entityKind("floor", {4, 4}, [](std::size_t saveId, const Grid& grid, std::size_t i) {
            const QByteArray x0 = number(grid.x(i)), y0 = number(grid.y(i));
            const QByteArray x1 = number(grid.x(i) + 3.5), y1 = number(grid.y(i) + 3.5);
            return "<HomeArea" + id(saveId) + "><points><HomeAreaPoint position=\"" + x0 + ',' + y0
                   + "\"/><HomeAreaPoint position=\"" + x1 + ',' + y0 + "\"/><HomeAreaPoint position=\"" + x1 + ',' + y1
                   + "\"/><HomeAreaPoint position=\"" + x0 + ',' + y1 + "\"/></points></HomeArea>";
        }),
        entityKind("ceiling", {3, 1}, [](std::size_t saveId, const Grid& grid, std::size_t i) {
            return "<HomeCeiling" + id(saveId) + " position=\"" + grid.xy(i)
                   + ",2.6\" size=\"2,0.5,0.3\"><HomeCeilingRectangleShape/></HomeCeiling>";
        }),
        {"moulding", DesignFile::Refusal::HoldsTooMuch,
         [](std::size_t count, bool bare) {
             return onWalls(count, bare, 4, [](std::size_t wallId, std::size_t k, std::size_t saveId) {
                 return moulding(saveId, wallId, int(k % 2), 8);
             });
         }},
        {"power_box", DesignFile::Refusal::TooManyEntities,
         [](std::size_t count, bool bare) {
             return onWalls(count, bare, 4, [](std::size_t wallId, std::size_t k, std::size_t saveId) {
                 return atWall("HomePowerBox", saveId, wallId, 0.5 + 0.9 * double(k), 0.3);
             });
         }},
        {"power_panel", DesignFile::Refusal::TooManyEntities,
         [](std::size_t count, bool bare) {
             return onWalls(count, bare, 4, [](std::size_t wallId, std::size_t k, std::size_t saveId) {
                 return atWall("HomePowerPanel", saveId, wallId, 0.5 + 0.9 * double(k), 1.3);
             });
         }},
        {"power_line", DesignFile::Refusal::HoldsTooMuch,
         [](std::size_t count, bool bare) {
             return onWalls(count, bare, 8, [](std::size_t wallId, std::size_t k, std::size_t saveId) {
                 const double along = 0.2 + 0.45 * double(k);
                 return "<HomePowerLine" + id(saveId) + "><points>" + linePoint(wallId, along, 0.3)
                        + linePoint(wallId, along + 0.3, 1.2) + "</points></HomePowerLine>";
             });
         }},
        entityKind("rule", {3, 1}, [](std::size_t saveId, const Grid& grid, std::size_t i) {
            return "<HomeRule" + id(saveId) + " worldPoint0=\"" + grid.xy(i) + "\" worldPoint1=\"" + number(grid.x(i) + 2)
                   + ',' + number(grid.y(i)) + "\" vPosition=\"0.5\" direction=\"0,1\"/>";
        }),
        entityKind("text", {20, 2}, [](std::size_t saveId, const Grid& grid, std::size_t i) {
            return text(saveId, grid, i, "Kitchen");
        }),

        // What entities hold, counted in items; the owners, and the walls they stand on, are
        // the bare design.
        {"floor_point", DesignFile::Refusal::HoldsTooMuch,
         [](std::size_t count, bool bare) {
             const Grid grid{4, 4};
             Design design;
             spread(count, 1000, [&](std::size_t owner, std::size_t items) {
                 design.entities += "<HomeArea" + id(owner + 1) + "><points>"
                                    + (bare ? QByteArray() : areaPoints(items, grid.x(owner) + 2, grid.y(owner) + 2, 1.5))
                                    + "</points></HomeArea>";
             });
             return design;
         }},
        {"power_line_point", DesignFile::Refusal::HoldsTooMuch,
         [](std::size_t count, bool bare) {
             const Grid grid{5, 2};
             Design design;
             spread(count, 1000, [&](std::size_t owner, std::size_t items) {
                 const std::size_t wallId = 2 * owner + 1;
                 design.entities += wall(wallId, grid.x(owner), grid.y(owner), 4) + "<HomePowerLine" + id(wallId + 1)
                                    + "><points>" + repeated(bare ? 0 : items, [&](std::size_t k) {
                                          return linePoint(wallId, 0.1 + 3.8 * double(k) / double(items), 0.3);
                                      }) + "</points></HomePowerLine>";
             });
             return design;
         }},
        {"profile_point", DesignFile::Refusal::HoldsTooMuch,
         [](std::size_t count, bool bare) {
             const Grid grid{5, 2};
             Design design;
             spread(count, 1000, [&](std::size_t owner, std::size_t items) {
                 const std::size_t wallId = 2 * owner + 1;
                 design.entities += wall(wallId, grid.x(owner), grid.y(owner), 4)
                                    + moulding(wallId + 1, wallId, 0, bare ? 0 : items);
             });
             return design;
         }},
        {"wall_joint", DesignFile::Refusal::HoldsTooMuch,
         [](std::size_t count, bool bare) {
             const Grid grid{5, 5};
             Design design;
             spread(count, 1000, [&](std::size_t owner, std::size_t items) {
                 const std::size_t first = 2 * owner + 1;
                 const QByteArray link = "<WallLink selfComponent=\"1\" targetComponent=\"0\" targetId=\""
                                         + QByteArray::number(qulonglong(first + 1)) + "\"/>";
                 const double x = grid.x(owner), y = grid.y(owner);
                 design.entities += wall(first, x, y, 4, bare ? QByteArray() : link.repeated(int(items))) + "<HomeWall"
                                    + id(first + 1) + " thickness=\"0.2\" position1=\"" + number(x + 4) + ',' + number(y)
                                    + "\" position2=\"" + number(x + 4) + ',' + number(y + 3) + "\" direction=\"1\"/>";
             });
             return design;
         }},
        {"object_material", DesignFile::Refusal::HoldsTooMuch,
         [](std::size_t count, bool bare) { return withMaterials(count, bare, "HomeObject", "0"); }},
        {"door_material", DesignFile::Refusal::HoldsTooMuch, [](std::size_t count, bool bare) { return doorMaterials(count, bare, "HomeDoor"); }},
        {"window_material", DesignFile::Refusal::HoldsTooMuch,
         [](std::size_t count, bool bare) { return doorMaterials(count, bare, "HomeWindow"); }},
        {"lamp_material", DesignFile::Refusal::HoldsTooMuch,
         [](std::size_t count, bool bare) { return withMaterials(count, bare, "HomeLampLight", "2.88"); }},
        {"point_light_material", DesignFile::Refusal::HoldsTooMuch,
         [](std::size_t count, bool bare) { return withMaterials(count, bare, "HomePointLight", "2.72"); }},
        {"model_part", DesignFile::Refusal::HoldsTooMuch,
         [](std::size_t count, bool bare) { return modelParts(count, bare, "HomeObject"); }},
        {"lamp_model_part", DesignFile::Refusal::HoldsTooMuch,
         [](std::size_t count, bool bare) { return modelParts(count, bare, "HomeLampLight"); }},
        {"point_light_model_part", DesignFile::Refusal::HoldsTooMuch,
         [](std::size_t count, bool bare) { return modelParts(count, bare, "HomePointLight"); }},
        {"sub_mesh", DesignFile::Refusal::HoldsTooMuch,
         [](std::size_t count, bool bare) {
             return withModels(count, bare, 100, [](Design& design, std::size_t subMeshes) {
                 return embed(design, partList(1, embed(design, stripMesh(subMeshes, 2), "mesh")), "metascene");
             });
         }},
        // Triangles of one part's mesh, up to 100,000 a model.
        {"mesh_triangle", DesignFile::Refusal::HoldsTooMuch,
         [](std::size_t count, bool bare) {
             return withModels(count, bare, 100000, [](Design& design, std::size_t triangles) {
                 return embed(design, partList(1, embed(design, stripMesh(1, triangles), "mesh")), "metascene");
             });
         }},
        // Pictures of 64 by 64 pixels, one a pillar; the pillars are the bare design.
        {"picture", DesignFile::Refusal::PicturesTooLarge,
         [](std::size_t count, bool bare) { return bare ? pillarsFrom(1, count) : pictures(count, false, 1, 64); }},
        // Rows of 1,024 pixels of pictures of up to 1,024 rows; bare, pictures of one row.
        {"picture_row", DesignFile::Refusal::PicturesTooLarge,
         [](std::size_t count, bool bare) { return pictures(count, bare, 1024, 1024); }},
        {"symbol_line", DesignFile::Refusal::HoldsTooMuch,
         [](std::size_t count, bool bare) {
             const Grid grid{3, 3};
             Design design;
             spread(count, 20000, [&](std::size_t owner, std::size_t lines) {
                 const QByteArray url = "embed:lines" + QByteArray::number(qulonglong(owner)) + ".dxf";
                 design.entities += symbolObject(owner + 1, grid, owner, url);
                 if (!bare)
                     design.embedSymbols += drawing(url, lines);
             });
             return design;
         }},
        {"symbol_picture", DesignFile::Refusal::HoldsTooMuch, sizedSymbols},
        {"text_font", DesignFile::Refusal::HoldsTooMuch, fontTexts},
        {"text_byte", DesignFile::Refusal::HoldsTooMuch,
         [](std::size_t count, bool bare) {
             return texts(count, 16384, [bare](std::size_t bytes) {
                 return bare ? QByteArray("x") : QByteArray("abcdefghi ").repeated(int(bytes / 10 + 1)).left(int(bytes));
             });
         }},
        {"text_line", DesignFile::Refusal::HoldsTooMuch,
         [](std::size_t count, bool bare) {
             // Bare, the same bytes on one line.
             return texts(count, 4096, [bare](std::size_t lines) {
                 return bare ? QByteArray(int(2 * lines - 1), 'x') : QByteArray("x&#10;").repeated(int(lines - 1)) + 'x';
             });
         }},
        {"string_byte", DesignFile::Refusal::HoldsTooMuch,
         [](std::size_t count, bool bare) {
             const Grid grid{4, 4};
             Design design;
             spread(count, 65536, [&](std::size_t owner, std::size_t bytes) {
                 design.entities += "<HomeEnvCube" + id(owner + 1) + " position=\"" + grid.xy(owner) + ",1.5\" name=\""
                                    + (bare ? QByteArray("c") : QByteArray(int(bytes), 'c')) + "\"/>";
             });
             return design;
         }},
        // What nothing shows, beside a pillar: embedded symbols of an empty drawing that no object
        // names, child layers that hold nothing, and embedded files that no part names.
        {"symbol_entry", DesignFile::Refusal::TextTooLarge,
         [](std::size_t count, bool bare) {
             Design design = pillarsFrom(1, 1);
             if (!bare)
                 design.embedSymbols = repeated(count, [](std::size_t i) {
                     return "<SymbolDefine title=\"S\" isEmbed=\"1\"><DxfSymbol symbolUrl=\"embed:unplaced"
                            + QByteArray::number(qulonglong(i)) + ".dxf\"/></SymbolDefine>";
                 });
             return design;
         }},
        {"layer", DesignFile::Refusal::TextTooLarge,
         [](std::size_t count, bool bare) {
             Design design = pillarsFrom(1, 1);
             if (!bare)
                 design.layers = repeated(count, [](std::size_t i) {
                     return "<HomeDesignLayer id=\"" + QByteArray::number(qulonglong(101 + i)) + "\" title=\"L\"/>";
                 });
             return design;
         }},
        {"embedded_file", DesignFile::Refusal::TextTooLarge,
         [](std::size_t count, bool bare) {
             Design design = pillarsFrom(1, 1);
             for (std::size_t i = 0; i < count && !bare; ++i) {
                 const QByteArray bytes = QByteArray::number(qulonglong(i));
                 design.files.push_back({QString::fromLatin1(EmbedFileManager::kEntryPrefix)
                                             + embedFileName(bytes, QStringLiteral("bin")),
                                         bytes});
             }
             return design;
         }},
    };
    return all;
}
} // namespace

QByteArray Design::mainXml() const
{
    const QByteArray layerTree = layers.isEmpty() ? QByteArray()
                                                  : "<HomeDesignLayer id=\"100\"><children>" + layers + "</children></HomeDesignLayer>";
    return "<HomeDocument docVersion=\"2.0\"><entities>" + entities + "</entities><embedSymbols>" + embedSymbols
           + "</embedSymbols><envs/><layers>" + layerTree + "</layers></HomeDocument>";
}

bool Design::save(const QString& path) const
{
    ZipArchive archive;
    archive.addEntry(QString::fromLatin1(DesignFile::kMainEntry), mainXml());
    for (const ZipEntry& file : files)
        archive.addEntry(file.name, file.data);
    return archive.save(path);
}

Design& Design::operator+=(const Design& other)
{
    entities += other.entities;
    embedSymbols += other.embedSymbols;
    layers += other.layers;
    files.insert(files.end(), other.files.begin(), other.files.end());
    return *this;
}

Design pillars(std::size_t count)
{
    return pillarsFrom(10000001, count);
}

void PrintTo(const Kind& kind, std::ostream* out)
{
    *out << kind.name;
}

const std::vector<Kind>& kinds()
{
    static const std::vector<Kind> all = makeKinds();
    return all;
}

const Kind* findKind(const std::string& name)
{
    for (const Kind& kind : kinds()) {
        if (name == kind.name)
            return &kind;
    }
    return nullptr;
}

std::optional<std::size_t> designUnits(const Design& design)
{
    XmlPartedDocument xml;
    // As the design file's check weighs it: the embedded files by name, the drawings of the
    // embedded symbols from the outline, parsed before the entities.
    EntityHoldings holdings(
        [&design](const QString& name) {
            const QString entry = QString::fromLatin1(EmbedFileManager::kEntryPrefix) + name;
            for (const ZipEntry& file : design.files) {
                if (file.name == entry)
                    return file.data;
            }
            return QByteArray();
        },
        EntityHoldings::storedDrawings(
            [&xml] {
                const rapidxml::xml_node<>* root = xml.root();
                return root ? root->first_node("embedSymbols") : nullptr;
            },
            ISymbolManager::shippedDrawingsOfLibrary()));
    std::size_t units = 0;
    // And the text as a save writes it.
    const SavedForms& forms = *SavedForms::ofProgram();
    SavedSize saved;
    SavedSize savedOutline;
    // What the design holds beside its entities, with the outline.
    bool outlineCounted = false;
    const auto countOutline = [&] {
        if (outlineCounted)
            return;
        outlineCounted = true;
        const EntityHoldings::Weight outline = EntityHoldings::outlineWeight(xml.root());
        units += EntityHoldings::embeddedFileUnits(design.files.size()) + holdings.unitsOf(outline);
        savedOutline = forms.outline(*xml.root(), xml.partCount() > 0);
        saved += savedOutline;
    };
    const auto count = [&](const rapidxml::xml_node<>& part) {
        countOutline();
        const DesignFile::PartWeight weight = DesignFile::weighPart(part, holdings, forms);
        units += weight.kindUnits + holdings.unitsOf(weight.held);
        saved += {weight.bytes, weight.elements, weight.attributes};
        return true;
    };
    if (design.mainXml().size() > DesignFile::kMaxMainXmlBytes
        || !xml.parse(design.mainXml(), DesignFile::kEntitiesSection, "design kinds", DesignFile::textLimits(),
                      DesignFile::outlineLimits(), count))
        return std::nullopt;
    countOutline();
    if (!DesignFile::savedWithinLimits(saved, savedOutline))
        return std::nullopt;
    return units;
}

std::optional<Sized> sizeTo(const Kind& kind, std::size_t units, std::string* why)
{
    const auto fail = [&](const std::string& text) {
        if (why)
            *why = std::string(kind.name) + ": " + text;
        return std::nullopt;
    };
    std::size_t low = 0;
    std::size_t lowUnits = designUnits(kind.write(0, false)).value_or(0);
    std::size_t high = 0;
    std::size_t highUnits = 0;
    // Grows the amount in proportion to what it weighed, by a quarter at least and at most
    // sixteenfold a step, until it weighs more than asked: near the reader's other limits a
    // larger least step would pass them short of the weight. A design whose text is past the
    // reader's size limit is not made.
    for (std::size_t count = 1; high == 0;) {
        const Design design = kind.write(count, false);
        const std::optional<std::size_t> weighed = designUnits(design);
        if (!weighed)
            return fail(std::to_string(count) + " of it weigh " + std::to_string(lowUnits)
                        + " units or less, and the reader's other limits refuse more");
        if (*weighed > units) {
            high = count;
            highUnits = *weighed;
            break;
        }
        low = count;
        lowUnits = *weighed;
        const double bytesPerItem = double(design.mainXml().size()) / double(count);
        const std::size_t next = std::min(16 * count, std::max(count + count / 4 + 1, count * (units + 1) / std::max<std::size_t>(lowUnits, 1) + 1));
        if (double(next) * bytesPerItem > double(DesignFile::kMaxMainXmlBytes))
            return fail(std::to_string(count) + " of it weigh " + std::to_string(lowUnits) + " units, short of "
                        + std::to_string(units) + ", and more would pass the reader's limit of the design's text");
        count = next;
    }
    // Between the most that weighs no more than asked and the fewest that weigh more: by
    // proportion, or by halves where the weights step.
    for (bool halve = false; high - low > 1; halve = !halve) {
        std::size_t count = low + (high - low) / 2;
        if (!halve && highUnits > lowUnits)
            count = std::clamp(low + std::size_t(double(high - low) * double(units - lowUnits) / double(highUnits - lowUnits)),
                               low + 1, high - 1);
        const std::size_t weighed = designUnits(kind.write(count, false)).value_or(units + 1);
        if (weighed <= units) {
            low = count;
            lowUnits = weighed;
        } else {
            high = count;
            highUnits = weighed;
        }
    }
    Sized sized{low, lowUnits, highUnits, designUnits(kind.write(low, true)).value_or(0)};
    if (2 * (sized.units - std::min(sized.bareUnits, sized.units)) < sized.units)
        return fail(std::to_string(low) + " of it weigh " + std::to_string(sized.units - sized.bareUnits)
                    + " of their design's " + std::to_string(sized.units) + " units: less than half");
    return sized;
}

std::size_t itemsBeyondBare(const Kind& kind, const Sized& sized)
{
    return sized.count - std::min(kind.bareItems, sized.count);
}

} // namespace designKinds
