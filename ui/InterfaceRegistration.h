#pragma once

// Registers the interface's panels with their registries: the 2D property widget of each
// entity type the 2D property panel shows. Called once at start-up, before any panel is
// made (a static library would drop static initialisers).
void registerInterfacePanels();
