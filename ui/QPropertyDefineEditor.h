#pragma once

#include <QDialog>

class IPropertyManager;

// An empty dialog kept for editing property definitions; nothing opens it yet.
class QPropertyDefineEditor : public QDialog {
    Q_OBJECT
public:
    explicit QPropertyDefineEditor(QWidget* parent = nullptr);

    IPropertyManager* propertyManager() const { return m_properties; }

private:
    IPropertyManager* m_properties = nullptr;
};
