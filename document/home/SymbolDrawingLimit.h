#pragma once

#include <cstddef>

class DxfSymbol;

// What the rest of a design's "main.xml" outline may hold beside one drawing: its root and
// sections, its layers and environment and the drawing's entry in the symbol library.
constexpr std::size_t kOutlineElementsBesideDrawing = 1000;
constexpr std::size_t kOutlineAttributesBesideDrawing = 10000;

// Whether a design may hold the drawing among its embedded symbols: one object showing it
// stays within the design's units (DesignFile::kMaxDesignUnits, with EntityHoldings' weights
// of a drawing and its picture), and its stored elements and attributes leave the rest of a
// design the room above in what "main.xml" may hold beside the entities
// (DesignFile::outlineLimits). A design holding a drawing beyond either is refused at every
// open.
bool designMayHoldSymbolDrawing(const DxfSymbol& drawing);
