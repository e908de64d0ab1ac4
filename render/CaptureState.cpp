#include "render/CaptureState.h"

Signal<void(int)> captureStateChanged;
