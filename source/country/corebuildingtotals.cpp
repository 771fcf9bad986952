#include "country/corebuildingtotals.h"

#include "country/country.h"
#include "economy/building.h"
#include "province/province.h"
#include "state/currentgamestate.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// totals[country][type] is the sum of the built levels of the type over the provinces whose entry in `listed`
// names the country and that hold its core. Sums wrap as the fixed point's do, so their order does not matter.
struct STotals
{
  bool valid = false;
  int32_t types = 0;
  // By country index, then type: raw thousandths.
  std::vector<uint32_t> sums;
  // By province id: the country whose list of owned provinces holds the province, 0 for none.
  std::vector<int32_t> listed;
};

STotals& Totals()
{
  static STotals totals;
  return totals;
}

bool HoldsCoreOf(const CProvince& province, int32_t index)
{
  for (const CCountryTag& core : province.GetCores())
    if (core.GetIndex() == index)
      return true;
  return false;
}

int32_t ListedOwner(const STotals& totals, int32_t id)
{
  return id >= 0 && static_cast<size_t>(id) < totals.listed.size() ? totals.listed[static_cast<size_t>(id)] : 0;
}

uint32_t* Row(STotals& totals, int32_t country)
{
  const size_t at = static_cast<size_t>(country) * static_cast<size_t>(totals.types);
  if (at + static_cast<size_t>(totals.types) > totals.sums.size())
    totals.sums.resize(at + static_cast<size_t>(totals.types), 0);
  return totals.sums.data() + at;
}

// Adds (sign 1) or takes away (sign -1) every built level of the province.
void AddProvince(STotals& totals, int32_t country, const CProvince& province, uint32_t sign)
{
  uint32_t* row = Row(totals, country);
  for (const std::unique_ptr<CProvinceBuilding>& building : province.GetBuildings())
    if (building != nullptr && building->GetBuilding() != nullptr)
    {
      const int32_t type = building->GetBuilding()->GetIndex();
      if (type >= 0 && type < totals.types)
        row[type] += sign * static_cast<uint32_t>(building->GetMax().GetRaw());
    }
}

void Rebuild(STotals& totals)
{
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  totals.types = CBuildingDataBase::GetInstance()->GetBuildingCount();
  totals.sums.assign(static_cast<size_t>(state.GetCountryCount()) * static_cast<size_t>(totals.types), 0);
  totals.listed.assign(state.GetProvinces().size(), 0);
  for (const CCountry* country : state.GetCountries())
  {
    const int32_t index = country != nullptr ? country->GetCountryTag().GetIndex() : 0;
    if (index <= 0)
      continue;
    for (const int32_t id : country->GetOwnedIds())
    {
      const CProvince* province = state.GetProvince(id);
      if (province == nullptr || id < 0)
        continue;
      if (static_cast<size_t>(id) >= totals.listed.size())
        totals.listed.resize(static_cast<size_t>(id) + 1, 0);
      totals.listed[static_cast<size_t>(id)] = index;
      if (HoldsCoreOf(*province, index))
        AddProvince(totals, index, *province, 1);
    }
  }
  totals.valid = true;
}
} // namespace

void CCoreBuildingTotals::Forget()
{
  STotals& totals = Totals();
  totals.valid = false;
  totals.sums.clear();
  totals.listed.clear();
}

void CCoreBuildingTotals::NoteLevel(const CProvince* province, const CBuilding* building, CFixedPoint before,
                                    CFixedPoint after)
{
  STotals& totals = Totals();
  if (!totals.valid || province == nullptr || building == nullptr)
    return;
  const int32_t country = ListedOwner(totals, province->GetId());
  if (country <= 0)
    return;
  const int32_t type = building->GetIndex();
  if (type >= 0 && type < totals.types && HoldsCoreOf(*province, country))
    Row(totals, country)[type] += static_cast<uint32_t>(after.GetRaw()) - static_cast<uint32_t>(before.GetRaw());
}

void CCoreBuildingTotals::NoteListed(const CProvince& province, const CCountry* country)
{
  STotals& totals = Totals();
  const int32_t id = province.GetId();
  if (!totals.valid || id < 0)
    return;
  const int32_t before = ListedOwner(totals, id);
  const int32_t after = country != nullptr ? std::max(country->GetCountryTag().GetIndex(), 0) : 0;
  if (before == after)
    return;
  if (before > 0 && HoldsCoreOf(province, before))
    AddProvince(totals, before, province, static_cast<uint32_t>(-1));
  if (static_cast<size_t>(id) >= totals.listed.size())
    totals.listed.resize(static_cast<size_t>(id) + 1, 0);
  totals.listed[static_cast<size_t>(id)] = after;
  if (after > 0 && HoldsCoreOf(province, after))
    AddProvince(totals, after, province, 1);
}

void CCoreBuildingTotals::NoteCore(const CProvince& province, const CCountryTag& tag, int32_t sign)
{
  STotals& totals = Totals();
  const int32_t country = tag.GetIndex();
  if (totals.valid && country > 0 && ListedOwner(totals, province.GetId()) == country)
    AddProvince(totals, country, province, static_cast<uint32_t>(sign));
}

void CCoreBuildingTotals::Copy(const CCountry& country, std::span<CFixedPoint> levels)
{
  STotals& totals = Totals();
  if (!totals.valid || totals.types != CBuildingDataBase::GetInstance()->GetBuildingCount())
    Rebuild(totals);
  const int32_t index = country.GetCountryTag().GetIndex();
  const size_t at = static_cast<size_t>(std::max(index, 0)) * static_cast<size_t>(totals.types);
  for (size_t type = 0; type < levels.size(); ++type)
    levels[type] = type < static_cast<size_t>(totals.types) && at + type < totals.sums.size()
                       ? CFixedPoint::FromRaw(static_cast<int32_t>(totals.sums[at + type]))
                       : CFixedPoint();
}
