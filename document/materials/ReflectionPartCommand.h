#pragma once

#include "foundation/SwapCommand.h"
#include "foundation/WeakRef.h"

class EnvReflectMaterial;
class RenderMaterial;

// Switches a material's reflection part on or off as one undo step. Undo and redo exchange
// the part the material has with the one kept here, never a copy, so that later steps that
// edited the part (its colour, its cube) still find it. The part kept when the command ends
// ends with it.
class ReflectionPartCommand : public SwapCommand
{
public:
    // Gives the material the part (null takes its part away) and keeps the one it had. The
    // change ends the material's model-default mark, which undo gives back.
    ReflectionPartCommand(RenderMaterial* material, EnvReflectMaterial* part);
    ~ReflectionPartCommand() override;

private:
    void exchange() override;

    WeakRef<RenderMaterial> m_material;
    EnvReflectMaterial* m_kept;
    bool m_modelDefault = false;
};
