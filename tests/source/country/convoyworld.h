// A test fixture on the sample world for the country's convoys: OUR holds Frosthold (7), its acting capital
// and a port, and the west (1 to 5) as a second area whose every province is a port on the Middle Sea;
// OTH holds the east (9, 6, 8). Millford (5) has the best port, so it is the west's supply node.
#pragma once

#include "country/country.h"
#include "economy/convoy.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "source/map/sampleworld.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"

#include <gtest/gtest.h>

#include <vector>

class ConvoyWorldTest : public SampleWorldTest
{
protected:
  static constexpr int32_t CAPITAL = 7;
  static constexpr int32_t NODE = 5;
  static constexpr int32_t MIDDLE_SEA = 11;

  void SetUp() override
  {
    SampleWorldTest::SetUp();
    m_Us = AddCountry("OUR");
    m_Other = AddCountry("OTH");
    State().SetCountries(*CCountryDataBase::GetInstance());
    State().SetCurrentDate(CTorDate::FromText("1938.1.1.0"));
    ResetIdCounters();
    Give(m_Us, {CAPITAL, 1, 2, 3, 4, 5});
    Give(m_Other, {9, 6, 8});
    for (const int32_t id : {CAPITAL, 1, 2, 3, 4, 5})
    {
      Province(id).GetTemplate()->SetLinkedProvinceId(MIDDLE_SEA);
      Province(id).CreatePort(MIDDLE_SEA);
      Province(id).SetNavalBaseLevel(CFixedPoint(id == NODE ? 2 : 1));
    }
    Us().SetCapitalId(CAPITAL);
    Us().SetActingCapitalId(CAPITAL);
    COwnerArea::BuildAllAreas();
  }

  void TearDown() override
  {
    for (int32_t index = 0; index < CCountryDataBase::GetInstance()->GetCountryCount(); ++index)
      CCountryDataBase::GetInstance()->GetCountry(index)->Reset();
    SampleWorldTest::TearDown();
  }

  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  CCountry& Us() const { return *m_Us.GetCountry(); }
  COwnerArea& AreaOf(int32_t id) { return *Province(id).GetOwnerArea(); }
  COwnerArea& West() { return AreaOf(1); }
  // The end provinces of the country's convoys from the first on.
  std::vector<int32_t> Ends(size_t first = 0) const
  {
    std::vector<int32_t> ends;
    for (size_t index = first; index < Us().GetConvoyList().size(); ++index)
      ends.push_back(Us().GetConvoyList()[index]->GetEndProvince());
    return ends;
  }

  CCountryTag m_Us;
  CCountryTag m_Other;
};
