#pragma once

// Conversions of values that may come from a file (and so be huge or not a number) to the
// integers Qt takes. A plain cast of a value beyond the int range is undefined behaviour.

// The value truncated toward zero, or the nearer end of the int range; NaN gives 0.
int clampToInt(double value);

// The angle with whole turns of `period` taken off when it is larger than one turn either
// way; angles within one turn come back unchanged. Not a number stays not a number.
double withinOneTurn(double angle, double period);
