// Powers that reach game state: the engine's own logarithm and exponential, built from the four basic
// operations of IEEE double precision only, so every machine gets the same bits whatever its C library.
#pragma once

// The natural logarithm of a positive, finite x; 0 for anything else (callers check their domain).
double NaturalLog(double x);
// e to the x; 0 far below the range, the largest finite value far above it.
double NaturalExp(double x);
// base to the exponent for a positive base: exactly 1 for an exponent of 0 or a base of 1; 0 for a base
// that is not positive.
double Power(double base, double exponent);
