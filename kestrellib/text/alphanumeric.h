// Which characters of a form value go out as they are: the rest are encoded.
#pragma once

// A digit 0 to 9 or a letter a to z once folded to lower case; false for every byte above 127, whatever
// the sign of char.
bool IsAlphanumeric(char c);
