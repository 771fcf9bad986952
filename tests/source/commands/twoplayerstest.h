// The start the command tests share: a headless game of the sample world where "Ann" on this machine plays LKL and
// "Bo" on machine 7 plays WMA.
#pragma once

#include "country/country.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "support/commandio.h"
#include "support/sentcommands.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

class TwoPlayersTest : public HeadlessTest
{
protected:
  void SetUp() override
  {
    HeadlessTest::SetUp();
    CHeadlessGame& game = Start();
    m_Machine = game.GetSession().GetMachineId();
    game.RecordPlayers({{"Ann", m_Machine, "LKL"}, {"Bo", 7, "WMA"}});
  }

  // Executed as the session executes a command sent by the machine (this one by default).
  void Run(const CCommand& command, int32_t sender = -1)
  {
    ASSERT_TRUE(RunFrom(command, sender < 0 ? m_Machine : sender)) << TextOf(command);
  }
  bool Valid(const CCommand& command, int32_t sender = -1) const
  {
    return IsValidFrom(command, sender < 0 ? m_Machine : sender);
  }

  // The first land province the country owns, 0 if none.
  static int32_t FirstOwnedLand(const CCountry& country)
  {
    for (const int32_t id : country.GetOwnedProvinces())
      if (CCurrentGameState::GetInstance()->GetProvince(id)->GetTemplate()->IsLand())
        return id;
    return 0;
  }

  // A unit of the country made as the game makes one: an id for it and for each sub-unit of the given types,
  // standing in the province and named; on the country's list unless listed is false.
  static CUnit* MakeUnit(CCountry& country, CUnit::EKind kind, const std::vector<const char*>& types,
                         int32_t province, const char* name = "Test unit", bool listed = true)
  {
    std::unique_ptr<CUnit> made = CreateUnit(kind, country.GetCountryTag());
    made->RegisterId(NewUnitId());
    for (const char* key : types)
    {
      std::unique_ptr<CSubUnit> subUnit = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit(key));
      subUnit->RegisterId(NewUnitId());
      made->AddSubUnit(std::move(subUnit));
    }
    CUnit* unit = made.release();
    unit->SetLocation(CCurrentGameState::GetInstance()->GetProvince(province));
    if (listed)
      country.AddUnit(unit);
    unit->SetName(CString(name));
    return unit;
  }

  int32_t m_Machine = 0;
};
