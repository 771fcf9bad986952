// Classic three-dimensional gradient noise: a smooth pseudo-random value at any point, roughly in [-1, 1],
// from a permutation of 256 entries and a table of unit gradients made at first use from a generator of its own
// with a fixed seed, so that every run and every machine gets the same values.
#pragma once

float Noise3(float x, float y, float z);
