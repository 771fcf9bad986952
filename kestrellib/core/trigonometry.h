// Angles that reach game state: the engine's own arctangent, built from the four basic operations of
// IEEE double precision only, so every machine gets the same bits whatever its C library.
#pragma once

// The angle of the point (x, y) in radians, -pi to pi, with the C library's special cases (signed
// zeros, infinities; NaN in gives NaN out). Within one unit in the last place of the exact value.
double Atan2(double y, double x);
// The same rounded once to single precision.
float Atan2f(float y, float x);
// The arctangent in radians, -pi/2 to pi/2.
double Atan(double x);
