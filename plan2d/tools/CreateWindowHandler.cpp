/*
 * Builds a new window as the opening to place and loads the one border material file into both its
 * frame and piece-frame materials.
 */
#include "plan2d/tools/CreateWindowHandler.h"

#include "document/contents/HomeWindow.h"
#include "document/materials/MaterialListFile.h"

CreateWindowHandler::~CreateWindowHandler() = default;

WallAttachment* CreateWindowHandler::createOpening()
{
    auto* window = new HomeWindow;
    loadMaterialFile(*window->frameMaterial(), kWindowBorderMaterialFile);
    loadMaterialFile(*window->pieceFrameMaterial(), kWindowBorderMaterialFile);
    return window;
}
