#pragma once

#include "ui/properties/QPropertyRowBase.h"

#include <vector>

class QDoubleSpinBox;

// Number boxes side by side, one per component of a vector field; a change of one box writes
// its component and keeps the others as the entity holds them. A field marked "p_unit" "-3"
// is held in metres and shown in millimetres, with the unit beside the boxes, as the 2D
// panels show lengths.
class QVectorPropertyRowBase : public QPropertyRowBase
{
    Q_OBJECT
public:
    QVectorPropertyRowBase(int components, QWidget* parent);
    const std::vector<QDoubleSpinBox*>& spinBoxes() const { return m_spins; }

public Q_SLOTS:
    void spinValueChange(double);

protected:
    QWidget* createEditor() override;
    void setValue(void* valueAddress) override;
    // The field's components, and the field set from the boxes.
    virtual std::vector<float> components(const void* valueAddress) const = 0;
    virtual void writeComponents(const std::vector<float>& values) = 0;

private:
    int m_count;
    // What a box shows of a stored 1: 1000 for millimetres.
    double m_shownPerStored = 1.0;
    std::vector<QDoubleSpinBox*> m_spins;
};

// A 3D vector field (x, y, z).
class QV3PropertyRow : public QVectorPropertyRowBase
{
    Q_OBJECT
public:
    explicit QV3PropertyRow(QWidget* parent = nullptr) : QVectorPropertyRowBase(3, parent) {}

protected:
    std::vector<float> components(const void* valueAddress) const override;
    void writeComponents(const std::vector<float>& values) override;
};

// A 2D vector field (x, y).
class QVector2PropertyRow : public QVectorPropertyRowBase
{
    Q_OBJECT
public:
    explicit QVector2PropertyRow(QWidget* parent = nullptr) : QVectorPropertyRowBase(2, parent) {}

protected:
    std::vector<float> components(const void* valueAddress) const override;
    void writeComponents(const std::vector<float>& values) override;
};
