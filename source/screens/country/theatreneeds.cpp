/*
 * Turns a theatre headquarters' unmet force wishes into unit construction commands.
 * ComputeRemainingNeeds takes the wanted counts and subtracts what the queue already holds for
 * that headquarters, giving a vector indexed by sub-unit type that the order rounds then consume.
 * BuildForNeeds repeats BuildRound, which picks land, air or naval work, lowers the needs and the
 * shared manpower budget, and hands each command to the post callback. The rounds see their own
 * earlier orders only through those lowered needs and the budget, so one needs vector has to be
 * carried through all of them.
 */
#include "screens/country/theatreneeds.h"

#include "commands/productioncommands.h"
#include "core/random.h"
#include "country/country.h"
#include "country/divisiontemplate.h"
#include "economy/construction.h"
#include "technology/technologystatus.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>

namespace
{
// Types of this priority or more lead a composed division; the rest fill it.
constexpr int32_t LEADING_PRIORITY = 5;
} // namespace

bool ComputeRemainingNeeds(const CCountry& country, const CUnit& headquarters, std::vector<int32_t>& needs)
{
  const std::vector<int32_t>& wanted = headquarters.GetForceTables().deficit;
  const CSubUnitDataBase& database = *GetSubUnitDataBase();
  if (wanted.size() != static_cast<size_t>(database.GetCount()))
    return false;
  needs = wanted;
  for (CConstruction* construction : country.GetConstructions())
  {
    const CMilitaryConstruction* order = construction->GetMilitary();
    if (order == nullptr || order->GetTarget() != headquarters.GetId())
      continue;
    // A type listed twice in an order is subtracted twice, each time by the order's size: a need
    // of 4 against an order of size 3 with two such brigades becomes -2. Negative entries are
    // kept, and the rounds treat them as no need.
    for (const std::unique_ptr<CBrigadeConstructionDefinition>& brigade : order->GetBrigades())
      if (const CSubUnitDefinition* type = brigade->GetType();
          type != nullptr && type->GetIndex() >= 0 && static_cast<size_t>(type->GetIndex()) < needs.size())
        needs[static_cast<size_t>(type->GetIndex())] -= construction->GetSize();
  }
  return true;
}

// The country and the headquarters are held by reference, so both must outlive this object.
CTheatreNeedsOrders::CTheatreNeedsOrders(const CCountry& country, const CUnit& headquarters, CFixedPoint budget,
                                         Post post)
    : m_Country(country), m_Headquarters(headquarters), m_Budget(budget), m_Post(std::move(post))
{
}

int32_t CTheatreNeedsOrders::IntegerSquareRoot(int32_t n)
{
  if (n < 2)
    return 1;
  int64_t root = n / 2;
  // The steps descend until one no longer gets smaller. For 10 the root goes 5, then (5 + 2) / 2 =
  // 3, then (3 + 3) / 2 = 3 again, which ends the loop with 3.
  for (int64_t next = (root + n / root) / 2; next < root; next = (root + n / root) / 2)
    root = next;
  return std::max<int32_t>(static_cast<int32_t>(root), 1);
}

bool CTheatreNeedsOrders::IsOfKind(const CSubUnitDefinition& type, EKind kind)
{
  switch (kind)
  {
  case KIND_LAND: return type.IsLand();
  case KIND_NAVAL: return type.IsNaval();
  case KIND_AIR: return type.IsAir();
  }
  return false;
}

bool CTheatreNeedsOrders::IsCandidate(const CSubUnitDefinition& type) const
{
  return type.IsBuildable() && m_Country.GetTechnologyStatus().IsUnitAvailable(type);
}

const CSubUnitDefinition* CTheatreNeedsOrders::ChooseType(const std::vector<int32_t>& needs, EKind kind,
                                                          const Draw& draw) const
{
  const CSubUnitDataBase& database = *GetSubUnitDataBase();
  const CSubUnitDefinition* chosen = nullptr;
  int64_t best = 0;
  for (size_t index = 0; index < needs.size(); ++index)
  {
    const int64_t need = needs[index];
    const CSubUnitDefinition* type = database.GetSubUnitByIndex(static_cast<int32_t>(index));
    // Skipped types use up no draw, so what is buildable affects which random value each later
    // type gets.
    if (need <= 0 || type == nullptr || !IsOfKind(*type, kind) || !IsCandidate(*type))
      continue;
    // The remainder keeps the sign of the draw: the random term lies within ten times the need either way.
    const int64_t score = need * 5000 + (int64_t{draw()} % (need * 10 + 1)) * 1000;
    // With a need of 3 the fixed part is 15000 and the random part runs from -30000 to 30000, so a
    // wanted type can score 0 or less and be passed over. On equal scores the lower index wins.
    if (score > best)
    {
      best = score;
      chosen = type;
    }
  }
  return chosen;
}

CFixedPoint CTheatreNeedsOrders::GetManpower(const std::vector<const CSubUnitDefinition*>& brigades,
                                             int32_t count) const
{
  int64_t raw = 0;
  for (const CSubUnitDefinition* type : brigades)
    raw += m_Country.GetBuildCostMP(type, false).GetRaw();
  return CFixedPoint::FromSaturatedRaw(raw * count);
}

void CTheatreNeedsOrders::PostOrder(const std::vector<const CSubUnitDefinition*>& brigades, int32_t count)
{
  m_Post(std::make_unique<CConstructUnitCommand>(m_Country.GetCountryTag(), brigades, m_Country.GetCapitalId(), count,
                                                 false, CCountryTag(), m_Headquarters.GetId(), -1));
}

bool CTheatreNeedsOrders::OrderType(const CSubUnitDefinition& type, std::vector<int32_t>& needs)
{
  int32_t& need = needs[static_cast<size_t>(type.GetIndex())];
  // The need must be positive here, as ChooseType ensures; then at least one order is attempted. A
  // need of 10 gives size 3 and 10 / 3 = 3 orders, leaving 1 for a later round.
  const int32_t size = IntegerSquareRoot(need);
  const std::vector<const CSubUnitDefinition*> brigades = {&type};
  for (int32_t order = 0, orders = need / size; order < orders; ++order)
  {
    // The order shrinks until the budget can pay for it, but not below one unit. If even one is
    // too much, the subtraction below turns the budget negative and ends the click without
    // posting.
    int32_t count = size;
    while (count > 1 && m_Budget - GetManpower(brigades, count) < CFixedPoint())
      --count;
    m_Budget = m_Budget - GetManpower(brigades, count);
    if (m_Budget < CFixedPoint())
      return false;
    PostOrder(brigades, count);
    need -= count;
  }
  return true;
}

bool CTheatreNeedsOrders::ComposeDivision(std::vector<int32_t>& needs, bool& composed)
{
  composed = false;
  const CSubUnitDataBase& database = *GetSubUnitDataBase();
  const int32_t allowed = m_Country.GetMaxBrigadesPerDivision();
  CDivisionTemplate division{CString()};
  const auto take = [&](bool leading, int32_t limit)
  {
    for (size_t index = 0; index < needs.size(); ++index)
    {
      CSubUnitDefinition* type = database.GetSubUnitByIndex(static_cast<int32_t>(index));
      if (type == nullptr || !type->IsLand() || !IsCandidate(*type) ||
          (type->GetPriority() >= LEADING_PRIORITY) != leading)
        continue;
      while (needs[index] > 0 && static_cast<int32_t>(division.GetSubUnits().size()) < limit)
      {
        division.AddSubUnit(type);
        --needs[index];
      }
    }
  };
  // Leading types stop one short of the limit so that a filler can still join. With 4 brigades
  // allowed, 5 leading and 2 filling ones wanted, the division takes 3 and 1, leaving needs of 2
  // and 1.
  take(true, allowed - 1);
  take(false, allowed);
  // A list the country refuses is dropped; the needs it took stay lowered for the rest of the click.
  if (!m_Country.CanBuildDivisionTemplate(division))
    return true;
  const std::vector<const CSubUnitDefinition*> brigades(division.GetSubUnits().begin(), division.GetSubUnits().end());
  m_Budget = m_Budget - GetManpower(brigades, 1);
  if (m_Budget < CFixedPoint())
    return false;
  PostOrder(brigades, 1);
  composed = true;
  return true;
}

bool CTheatreNeedsOrders::BuildRound(std::vector<int32_t>& needs, const Draw& draw)
{
  const CSubUnitDataBase& database = *GetSubUnitDataBase();
  if (needs.size() != static_cast<size_t>(database.GetCount()))
    return false;
  int64_t land = 0;
  int64_t naval = 0;
  int64_t air = 0;
  for (size_t index = 0; index < needs.size(); ++index)
  {
    const CSubUnitDefinition* type = database.GetSubUnitByIndex(static_cast<int32_t>(index));
    if (type == nullptr || needs[index] <= 0)
      continue;
    land += type->IsLand() ? needs[index] : 0;
    naval += type->IsNaval() ? needs[index] : 0;
    air += type->IsAir() ? needs[index] : 0;
  }
  bool toNaval = false;
  // The quarter is rounded down: 10 land brigades give 2, so 3 wanted air units go first but 2 do
  // not. These sums also count types the country cannot build, which is why the choice below can
  // come back empty.
  if (land / 4 < air)
  {
    if (const CSubUnitDefinition* type = ChooseType(needs, KIND_AIR, draw))
      return OrderType(*type, needs);
    // Without a usable air type the round goes on to naval needs and skips the land ones.
    toNaval = true;
  }
  else if (land > 2)
  {
    bool composed = false;
    if (!ComposeDivision(needs, composed))
      return false;
    // A refused division posts nothing, so the round falls through to ordering a single land type
    // from the lowered needs.
    if (composed)
      return true;
  }
  if (!toNaval && land > 0)
  {
    const CSubUnitDefinition* type = ChooseType(needs, KIND_LAND, draw);
    return type != nullptr && OrderType(*type, needs);
  }
  // Naval needs get their turn only when no land need was counted or no air type could be chosen.
  if (naval == 0)
    return false;
  const CSubUnitDefinition* type = ChooseType(needs, KIND_NAVAL, draw);
  return type != nullptr && OrderType(*type, needs);
}

void CTheatreNeedsOrders::BuildForNeeds(std::vector<int32_t>& needs, const std::function<int32_t()>& seed)
{
  for (;;)
  {
    // A generator of the round's own, never the game's: the orders reach the game only as commands.
    CSimpleRandom random;
    // The seed source is called once per round, including the last one that reports false.
    random.Seed(seed());
    if (!BuildRound(needs, [&random] { return random.GetInteger(); }))
      return;
  }
}
