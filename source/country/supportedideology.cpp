/*
 * Keeps one map from country index to ideology, built on first use; the pointers are not owned, so
 * forgetting them deletes no ideology.
 */
#include "country/supportedideology.h"

#include <map>

namespace
{
std::map<int32_t, const CIdeology*>& SupportedIdeologies()
{
  static std::map<int32_t, const CIdeology*> supported;
  return supported;
}
} // namespace

const CIdeology* GetSupportedIdeology(int32_t country)
{
  // Searched with find, since operator[] would add an entry for every country asked about.
  const auto found = SupportedIdeologies().find(country);
  return found != SupportedIdeologies().end() ? found->second : nullptr;
}

void SetSupportedIdeology(int32_t country, const CIdeology* ideology) { SupportedIdeologies()[country] = ideology; }

void ForgetSupportedIdeologies() { SupportedIdeologies().clear(); }
