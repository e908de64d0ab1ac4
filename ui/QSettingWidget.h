#pragma once

#include <QWidget>

class QCommonPropertyWidget;
class QLabel;

// The system settings window: the render and camera settings as rows of the generic
// property editor. An edit takes effect at once and is no step of the design's history.
class QSettingWidget : public QWidget {
    Q_OBJECT
public:
    explicit QSettingWidget(QWidget* parent = nullptr);

    // The settings' editor; null when no property manager is registered.
    QCommonPropertyWidget* editor() const { return m_editor; }
    QLabel* titleLabel() const { return m_lbSettingProperty; }
    QWidget* placeholder() const { return m_propPlace; }

private:
    QLabel* m_lbSettingProperty = nullptr;
    QWidget* m_propPlace = nullptr;
    QCommonPropertyWidget* m_editor = nullptr;
};
