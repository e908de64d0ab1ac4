/*
 * Keeps the preferences in step with their XML file. A field change reaches onFieldChanged, which
 * calls save, and save prints the whole object into a string before the file is written; load goes
 * the other way. The constructor makes the connection, so it is in place before instance first
 * hands out the object.
 */
#include "document/environment/RenderSetting.h"

#include "foundation/FieldText.h"
#include "foundation/Files.h"
#include "foundation/Log.h"

#include <iterator>
#include <rapidxml_print.hpp>
#include <string>

namespace {
const char* const kSettingFile = "/appState/setting.xml";
}

RenderSetting::RenderSetting()
{
    fieldChanged.connect(this, &RenderSetting::onFieldChanged, 0.5f);
}

void RenderSetting::declareFields(ClassDefinitionBase& d)
{
    d.addBoolField("enableSsao", &RenderSetting::m_enableSsao);
    d.addBoolField("enableRealShadow", &RenderSetting::m_enableRealShadow);
    d.addBoolField("enableSmaa", &RenderSetting::m_enableSmaa);
    d.addBoolField("rotateCameraModeRightButton", &RenderSetting::m_rotateCameraModeRightButton);
    d.addBoolField("isPrehightLight", &RenderSetting::m_isPrehightLight);
    d.addFloatField("mouseWheelSpeed", &RenderSetting::m_mouseWheelSpeed);
    d.addFloatField("cameraRotateSpeed", &RenderSetting::m_cameraRotateSpeed);
    d.addFloatField("cameraMouseMoveSpeed", &RenderSetting::m_cameraMouseMoveSpeed);
    d.addFloatField("cameraKeyMoveSpeed", &RenderSetting::m_cameraKeyMoveSpeed);
    d.addColorField("selectEdgeColor", &RenderSetting::m_selectEdgeColor);
    d.addBoolField("fixedWallLengthInProcessLink", &RenderSetting::m_fixedWallLengthInProcessLink);
    d.addBoolField("textureAnisotropic", &RenderSetting::m_textureAnisotropic);
    d.addBoolField("keyMoveInHorizon", &RenderSetting::m_keyMoveInHorizon);
}

RenderSetting* RenderSetting::instance()
{
    // Held by pointer, so no destructor runs at exit and code that runs during shutdown can still
    // read the settings.
    static RenderSetting* setting = new RenderSetting;
    return setting;
}

QString RenderSetting::filePath()
{
    return appFilePath(kSettingFile);
}

void RenderSetting::load()
{
    // Without a file the member initialisers stand as the preferences.
    if (fileExists(filePath()))
        loadEntityFieldsFromFile(this, appFilePathLocal8(kSettingFile));
}

void RenderSetting::save()
{
    // The document's memory pool holds the nodes, so it has to outlive the print below.
    rapidxml::xml_document<> document;
    document.append_node(saveXml(document));
    std::string text;
    rapidxml::print(std::back_inserter(text), document);
    if (!writeFileBytes(QByteArray::fromStdString(text), filePath()))
        writeLog("settings: could not write %s", filePath().toLocal8Bit().constData());
}

// A change of mouseWheelSpeed, for example, writes out all 13 fields declared above, not that one
// alone.
void RenderSetting::onFieldChanged(Field* field, EntityBase*)
{
    // A change without a field is a request to re-apply, not an edit to keep.
    if (field)
        save();
}
