#include "plan2d/tools/CreateWindowHandler.h"

#include "document/HomeWindow.h"
#include "document/MaterialListFile.h"

CreateWindowHandler::~CreateWindowHandler() = default;

WallAttachment* CreateWindowHandler::createOpening()
{
    auto* window = new HomeWindow;
    loadMaterialFile(*window->frameMaterial(), kWindowBorderMaterialFile);
    loadMaterialFile(*window->pieceFrameMaterial(), kWindowBorderMaterialFile);
    return window;
}
