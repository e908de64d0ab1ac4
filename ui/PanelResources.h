#pragma once

// Makes the pictures of the side panels (layer manager, symbol browser) reachable under
// ":/icon/Resources/"; safe to call any number of times.
void initPanelResources();
