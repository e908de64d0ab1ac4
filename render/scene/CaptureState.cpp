/*
 * Holds the single definition of the signal that the header declares.
 */
#include "render/scene/CaptureState.h"

Signal<void(int)> captureStateChanged;
