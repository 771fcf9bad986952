// Stand-in until units that lost their place find a new home through the country's deployment rules.
#include "country/country.h"

void CCountry::RehomeUnit(CUnit*) {}
