// Stand-in until the relation drift lands: no relation drifts. Deleted when the real one comes.
#include "country/country.h"

CFixedPoint CCountry::CalcRelationDrift(const CCountryTag&) const { return CFixedPoint(); }
