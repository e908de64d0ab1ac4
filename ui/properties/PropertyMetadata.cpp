/*
 * Annotates the reflected class definitions with the titles, units, limits and visibility that
 * property editors are built from. The data sits in one static table, and writePropertyMetadata
 * applies it by looking up each class and field by name and setting attributes on the definition
 * itself, so the result is shared by whoever reads that definition. The order matters: the common
 * fields are hidden first, then each entry copies from its source class, then sets its own fields.
 * A name that is not found stops nothing; it is collected and returned.
 */
#include "ui/properties/PropertyMetadata.h"

#include "foundation/ClassDefinition.h"

#include <utility>
#include <vector>

namespace {

using Attributes = std::vector<std::pair<const char*, const char*>>;

// One field's row in the table. The strings are held as bare pointers, so they must outlive the
// table, as literals do.
struct FieldMetadata
{
    const char* field;
    const char* title; // null: the field keeps its name, or is hidden
    Attributes attributes;
};

// One class's row. Its names are looked up at run time, so a class or field renamed in its own
// definition must be renamed here as well, or its row is passed over.
struct ClassMetadata
{
    const char* className;
    // A class whose attributes are copied over first (the fields the class inherits).
    const char* copyFrom;
    // Applied after the copy, so a row here has the last word on a field that was also copied.
    std::vector<FieldMetadata> fields;
};

// Used with a null title, as a hidden field needs none.
const Attributes kHidden{{"p_visible", "0"}};
// Keeps the default upper limit, which suits a thickness or a door's width; a light's range and a
// decorate line's length take kLongMillimetres instead.
const Attributes kMillimetres{{"p_unit", "-3"}};
// A length that may pass the ten metres a millimetre box takes by default.
const Attributes kLongMillimetres{{"p_unit", "-3"}, {"p_max", "999999"}};
const Attributes kSlider{{"p_implement", "SliderRow"}};
const Attributes kTexture{{"p_implement", "TextureRow"}};

// Rows are applied from the top, so a class named as copyFrom must stand above those that copy it:
// HomeObject comes before HomePointLight and HomeLampLight, or they would copy attributes not yet
// written. Field names repeat the reflected ones letter for letter, "matellic" and "orginalName"
// included; respelling one here alone would leave that field without its title or attributes.
const std::vector<ClassMetadata>& metadataTable()
{
    // Built at the first call and kept, so the reference returned stays valid.
    static const std::vector<ClassMetadata> table = {
        {"RenderMaterial", nullptr,
         {{"color", "颜色", {}},
          {"diffuse", "贴图", kTexture},
          {"matellic", "反射强度", kSlider},
          {"roughness", "粗糙度", kSlider},
          {"normalMap", "法线贴图", kTexture},
          {"normalScale", "法线强度", {}},
          {"orginalName", nullptr, kHidden},
          {"uvScale", "贴图重复", {}},
          {"isSelfLuminous", "自发光", {}},
          {"isTransparent", "半透明", {}}}},
        {"EnvReflectMaterial", nullptr, {{"refCube", nullptr, kHidden}, {"reflectColor", "反射颜色", {}}}},
        {"HomeObject", nullptr,
         {{"position", "位置", kMillimetres},
          {"rotate", "旋转", {}},
          {"scale", "缩放", {}},
          {"symbolUrl", nullptr, kHidden},
          {"customModel", nullptr, kHidden},
          {"customModelScale", nullptr, kHidden}}},
        {"HomePointLight", "HomeObject",
         {{"range", "照射距离", kLongMillimetres},
          {"color", "灯光颜色", {}},
          {"isClosed", nullptr, kHidden},
          {"brightness", "亮度", {}},
          {"lightOffset", "光源位置偏移", kMillimetres}}},
        {"HomeLampLight", "HomeObject",
         {{"range", "照射距离", kLongMillimetres},
          {"color", "灯光颜色", {}},
          {"innerAngle", "中心照射角度", {{"p_max", "180"}}},
          {"outerAngleAdd", "边缘照射角度", {{"p_max", "89"}}},
          {"isClosed", nullptr, kHidden},
          {"brightness", "亮度", {}}}},
        {"HomeWall", nullptr,
         {{"thickness", "厚度", kMillimetres},
          {"position1", nullptr, kHidden},
          {"position2", nullptr, kHidden},
          {"isHeavy", "是否承重墙", {}},
          {"offset", "横向偏移", {{"p_unit", "-3"}, {"p_min", "-1000"}}}}},
        {"HomePillar", nullptr, {{"position", "位置", kMillimetres}, {"size", "尺寸", kMillimetres}}},
        {"HomeDoor", nullptr,
         {{"position", nullptr, kHidden},
          {"width", "宽度", kMillimetres},
          {"height", "高度", kMillimetres},
          {"vposition", "离地高度", kMillimetres}}},
        {"HomeWindow", nullptr,
         {{"position", nullptr, kHidden},
          {"width", "宽度", kMillimetres},
          {"height", "高度", kMillimetres},
          {"vposition", "离地高度", kMillimetres},
          {"offset", "飘窗长度", {{"p_unit", "-3"}, {"p_min", "-2000"}}}}},
        {"HomeCeiling", nullptr,
         {{"position", "位置", kMillimetres}, {"rotate", "旋转", {}}, {"size", "尺寸", kMillimetres}}},
        {"HomeDecorateLine", nullptr,
         {{"length", "长度", kLongMillimetres},
          {"localPos", "局部位置", kMillimetres},
          {"height", "高度", kMillimetres},
          {"rotate", "旋转角度", {}},
          {"castShadow", "投射阴影", {}},
          {"headAngle0", "收口角度1", {}},
          {"headAngle1", "收口角度2", {}}}},
        {"HomePowerBox", nullptr,
         {{"positionAtWall", "墙上位置", kMillimetres},
          {"worldPosition", nullptr, kHidden},
          {"ampereLimit", "最大电流", {}}}},
        {"HomePowerPanel", nullptr, {{"positionAtWall", "墙上位置", kMillimetres}, {"worldPosition", nullptr, kHidden}}},
        {"HomeEnvCube", nullptr,
         {{"position", "位置", kMillimetres},
          {"name", "名称", {}},
          {"guid", nullptr, kHidden},
          {"boxScale", "范围", kMillimetres},
          {"viewOffset", "观察点偏移", kMillimetres}}},
        {"RenderSetting", nullptr,
         {{"enableSsao", "环境光遮蔽", {}},
          {"enableRealShadow", "实时阴影", {}},
          {"enableSmaa", "画面消除锯齿", {}},
          {"rotateCameraModeRightButton", "鼠标右键旋转视角", {}},
          {"isPrehightLight", "选择物件时高亮", {}},
          {"mouseWheelSpeed", "滚轮控制速度", {}},
          {"cameraRotateSpeed", "视角旋转速度", {}},
          {"cameraMouseMoveSpeed", "鼠标移动视角速度", {}},
          {"cameraKeyMoveSpeed", "键盘移动视角速度", {}},
          {"selectEdgeColor", "选中物件描边颜色", {}},
          {"fixedWallLengthInProcessLink", "联动墙体时锁定长度", {}},
          {"textureAnisotropic", "各向异性纹理过滤", {}},
          {"keyMoveInHorizon", "键盘移动水平模式", {}}}},
        {"HomeEnv", nullptr,
         {{"directLightColor", "太阳光颜色", {}},
          {"directLightDir", "太阳光方向", {}},
          {"envLightColor", "环境光颜色", {}},
          {"directLightBrightness", "太阳光亮度", {}}}},
    };
    return table;
}

// Goes through the classes registered by the time of the call, so one registered later keeps these
// fields as they were. A class that lacks either field is simply passed by, without being
// reported.
void hideBaseFields()
{
    std::vector<ClassDefinitionBase*> classes;
    ClassDefinitionBase::listClasses(classes);
    for (ClassDefinitionBase* definition : classes) {
        for (const char* name : {"saveId", "zOffset"}) {
            if (ClassDefinitionBase::Field* field = definition->findField(name))
                field->setAttribute("p_visible", "0");
        }
    }
}

} // namespace

std::vector<std::string> writePropertyMetadata()
{
    std::vector<std::string> passedOver;
    hideBaseFields();
    for (const ClassMetadata& entry : metadataTable()) {
        ClassDefinitionBase* definition = ClassDefinitionBase::findClass(entry.className);
        if (!definition) {
            // A missing class is reported once by its bare name, as in "HomeWall", and neither its
            // copy nor its fields are tried.
            passedOver.push_back(entry.className);
            continue;
        }
        // Has to come before the entry's own fields: HomePointLight first takes over what
        // HomeObject's rows set, such as the title of "position", then adds "range" and its other
        // rows.
        if (entry.copyFrom)
            ClassDefinitionBase::copyFieldAttributes(entry.copyFrom, entry.className);
        for (const FieldMetadata& meta : entry.fields) {
            ClassDefinitionBase::Field* field = definition->findField(meta.field);
            if (!field) {
                // A missing field is reported with its class, as in "HomeWall.offset", and the
                // remaining fields of the class are still written.
                passedOver.push_back(std::string(entry.className) + "." + meta.field);
                continue;
            }
            // A null title sets nothing, so a title the field already has, for instance from the
            // copy, stays.
            if (meta.title)
                field->setAttribute("p_title", meta.title);
            for (const auto& [key, value] : meta.attributes)
                field->setAttribute(key, value);
        }
    }
    return passedOver;
}
