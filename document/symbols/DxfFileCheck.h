#pragma once

#include <string>

// dxflib trusts the counts a drawing declares: it allocates the arrays of a light polyline,
// spline or leader from them (4 * count doubles and so on, in int arithmetic, which can
// overflow) and then fills all count entries. A damaged or hostile file can thereby exhaust
// memory or write far past its heap block. This reads the file the way dxflib does (same
// line splitting and number parsing) and tells whether every such count fits in the file:
// each counted item takes at least one group of two lines of its own. A file holding a NUL
// byte, which dxflib reads differently, is not safe.
bool dxfFileIsSafeToRead(const std::string& localPath);
