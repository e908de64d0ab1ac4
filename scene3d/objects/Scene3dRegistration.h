#pragma once

// Registers the 3D object creators of the entity types the 3D view shows. Called once at
// start-up (a static library would drop static initialisers).
void registerScene3dObjects();
