// CLoadedUnitEntry: a row of the loaded list: a unit a fleet or an air unit carries, with its full name, order
// and bars.
#pragma once

#include "screens/unitpanel/unitrowentry.h"

class CLoadedUnitEntry : public CUnitRowEntry
{
public:
  static constexpr const char* TEMPLATE = "loadedunit_entry";

  CLoadedUnitEntry(CInGameIdler& controller, const CUnit& unit);

  void UpdateContents() override;
};
