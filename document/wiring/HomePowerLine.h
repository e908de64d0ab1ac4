#pragma once

#include "document/wiring/HomeLineBase.h"

// An electric line along wall faces, in the circuit layer.
class HomePowerLine : public HomeLineBase {
public:
    HomePowerLine();

    REFLECTED_CLASS(HomePowerLine, 20)
    static void declareFields(ClassDefinitionBase& definition);
    int selectionBit() const override { return 8192; }

    float ampereLimit() const { return m_ampereLimit; }

private:
    float m_ampereLimit = 20.0f;
};
