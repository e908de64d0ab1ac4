#include "ui/QSettingWidget.h"

#include "document/environment/RenderSetting.h"
#include "foundation/Log.h"
#include "plan2d/IPropertyManager.h"
#include "ui/properties/QCommonPropertyWidget.h"

#include <QLabel>

QSettingWidget::QSettingWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("QSettingWidget"));
    resize(400, 300);
    setWindowTitle(QStringLiteral("QSettingWidget"));
    m_lbSettingProperty = new QLabel(QStringLiteral("系统参数设置"), this);
    m_lbSettingProperty->setObjectName(QStringLiteral("_lbSettingProperty"));
    m_lbSettingProperty->setGeometry(0, 0, 400, 20);
    m_propPlace = new QWidget(this);
    m_propPlace->setObjectName(QStringLiteral("_propPlace"));
    m_propPlace->setGeometry(10, 30, 251, 80);

    IPropertyManager* properties = IPropertyManager::service();
    if (!properties) {
        writeLog("settings: no property manager, the settings window stays empty");
        return;
    }
    m_editor = qobject_cast<QCommonPropertyWidget*>(properties->getPropertyWidget(RenderSetting::instance(), false));
    if (!m_editor)
        return;
    // The longest title, nine characters of 12 pixels, still fits; the colour row then ends
    // inside the placeholder, which is as wide as the narrowest 3D side panel.
    m_editor->setTitleWidth(115);
    // The settings belong to the user, not to the design: nothing to undo.
    m_editor->setRecordUndo(false);
    m_editor->show();
    m_editor->setParent(this);
    m_editor->move(m_propPlace->pos());
}
