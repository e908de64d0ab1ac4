#pragma once

// Include in the one file with main() of a test program that uses the engine's image codec.
#if defined(__SANITIZE_ADDRESS__)
// Debian's Ogre 1.12 decodes and encodes images in its STBI codec with malloc and frees them
// in Ogre::Image and its streams with delete[]; the mismatch lies wholly inside the engine's
// libraries.
extern "C" const char* __asan_default_options()
{
    return "alloc_dealloc_mismatch=0";
}
#endif
