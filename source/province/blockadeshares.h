// The owners' shares of blockaded ports while many blockades are updated in a row. A port's update counts its
// owner's share over all of the owner's provinces; in the hour's follow-up a sea zone with ships updates each of
// its ports, and many zones border one owner's coast. Inside a scope each owner is counted once, at the scope's
// end: nothing reads the share in between, and the last count of an owner came after the last change of any of
// its ports, so the shares end as the counts one by one would leave them.
#pragma once

#include "types/countrytag.h"

#include <vector>

class CCountry;

class CBlockadeShareScope
{
public:
  CBlockadeShareScope();
  ~CBlockadeShareScope();
  CBlockadeShareScope(const CBlockadeShareScope&) = delete;
  CBlockadeShareScope& operator=(const CBlockadeShareScope&) = delete;

  // Counts the owner's share now, or at the open scope's end (a scope opened inside another leaves it to the outer).
  static void UpdateShareOf(CCountry& owner);

private:
  bool m_Open = false;
  // The owners in the order of their first update, and which of their indices are noted.
  std::vector<CCountryTag> m_Owners;
  std::vector<bool> m_Noted;
};
