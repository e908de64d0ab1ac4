#pragma once

// The launcher stand-in has no update source. Asked to update, it says so in a window: the
// user accepted the update, and nothing else would tell why none came. Returns once the
// window is closed; the application object must exist.
void tellNoUpdateSource();
