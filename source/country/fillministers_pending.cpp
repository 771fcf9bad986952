// Stand-in until the government positions are filled by the country's minister rules.
#include "country/country.h"

void CCountry::FillMinisterPositions(bool, bool) {}
