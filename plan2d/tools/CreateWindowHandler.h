#pragma once

#include "plan2d/tools/CreateWallAttachmentHandler.h"

// Places windows whose frames take the shipped window border material.
class CreateWindowHandler : public CreateWallAttachmentHandler {
public:
    CreateWindowHandler() = default;
    ~CreateWindowHandler() override;

    WallAttachment* createOpening() override;
};
