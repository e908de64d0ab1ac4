#pragma once

// An engine root without a render system, its log silent, made once: what the image codecs
// and the mesh reader need. With imageCodecs the STBI codec plug-in is loaded and guarded as
// the program guards it; otherwise meshes get system-memory buffers and a scene manager.
void startFuzzEngine(bool imageCodecs);
