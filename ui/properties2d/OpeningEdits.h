#pragma once

class WallAttachment;

// Position of an opening's near edge along its wall, in metres: kept between 0 and the
// wall's length less the opening's width, as placing an opening keeps it, so that the
// opening never reaches past the wall's end. An opening on no wall only stays at 0 or more.
float openingPositionOnWall(const WallAttachment& opening, double position);
