// How often a country's history says it took a decision: each execution of the decision's command adds one
// entry.
#pragma once

#include "country/country.h"
#include "history/countrychanges.h"
#include "script/keywords.h"

#include <cstdint>
#include <memory>

inline int32_t CountTakenDecisions(const CCountry& country, const char* name)
{
  int32_t count = 0;
  for (const std::unique_ptr<CHistoryEntry>& entry : country.GetHistory().GetEntries())
    if (const auto* taken = dynamic_cast<const CCountryDecisionChange*>(entry.get()))
      count += taken->GetName() == name ? 1 : 0;
  return count;
}
