#pragma once

// Registers the interface's panels with their registries: the 2D property widget of each
// entity type the 2D property panel shows, and the 3D side panels of the entity types that
// have one. Called once at start-up, before any panel is made (a static library would drop
// static initialisers).
void registerInterfacePanels();
