#pragma once

#include "plan2d/tools/CreateWallAttachmentHandler.h"

class HomeDoor;

// Places doors; Space switches the open type of the door under way, Alt its door type.
// Each new door starts with the defaults.
class CreateDoorViewHandler : public CreateWallAttachmentHandler {
public:
    CreateDoorViewHandler() = default;
    ~CreateDoorViewHandler() override;

    // Space is consumed; Alt is not, so it goes on to the other handlers.
    bool keyPressed(QKeyEvent* event, IView2D* view) override;
    // Shows the key tip; leaving the tool hides it with every other tip.
    void activate() override;

    WallAttachment* createOpening() override;

    HomeDoor* previewDoor() const;
};
