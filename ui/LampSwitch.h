#pragma once

class HomeEntityBase;

// Turns a lamp (a spot lamp or a ceiling lamp) off when it shines and on when it is off. The
// switch is saved with the design, so it is one step of the undo history.
void toggleLampSwitch(HomeEntityBase* entity);
