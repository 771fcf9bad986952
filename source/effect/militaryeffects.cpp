/*
 * Carries out and describes the script effects that change a country's armed forces, leaders and
 * rebels. Script amounts arrive in thousandths, so ids and counts are divided by 1000 before use,
 * while a share stays a fixed-point number. Describe adds text to a caller's string, and Execute
 * makes the change on the countries and provinces reached through the scope. Execute first fetches
 * its targets as changeable objects and returns without a change when one is missing. Raising a
 * sub-unit and splitting off troops both depend on a strict order of steps, since units are named,
 * located and moved between the countries' lists along the way.
 */
#include "effect/militaryeffects.h"

#include "core/log.h"
#include "core/random.h"
#include "combat/combatmanager.h"
#include "country/country.h"
#include "effect/effecttexts.h"
#include "log/logcategories.h"
#include "map/adjacencywalk.h"
#include "politics/revoltmanager.h"
#include "politics/rebeltype.h"
#include "province/province.h"
#include "script/keywords.h"
#include "ingame/oobbrowser.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "state/logswitches.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitlist.h"

#include <algorithm>
#include <vector>

namespace
{
CString ProvinceNameOf(int32_t id)
{
  // With no game state or no such province the name is empty, so a text can still be built from
  // it.
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CProvince* province = state != nullptr ? state->GetProvince(id) : nullptr;
  return province != nullptr ? province->GetName() : CString();
}

// The colour code is closed with the W code, so text appended afterwards does not stay red.
CString Red(const CString& text) { return CString("\xA7R") + text + "\xA7W"; }

// The leader of the id when he serves the country.
CLeader* ServingLeader(const CCountry* country, int32_t number)
{
  // Ids of 0 or less stop here: cast to unsigned, a negative number would turn into a huge id.
  CLeader* leader = number > 0 ? CLeader::Find(static_cast<uint32_t>(number)) : nullptr;
  return country != nullptr && leader != nullptr && country->GetActiveLeaders().Contains(leader) ? leader : nullptr;
}
} // namespace

// --- Sub-units ---

void CAddSubUnitEffect::ReadValue(const ScriptToken& value)
{
  // The flags and the amount are cleared first, so at most one source of the province is left from
  // this reading. "current" is recognised here, and other values go to the base reader.
  m_This = false;
  m_From = false;
  m_Current = false;
  m_Amount = 0;
  if (value.IsType(KEYWORD_CURRENT))
    m_Current = true;
  else
    CIntEffect::ReadValue(value);
}

// The flags are tested before the number, since the amount is only an id when none of them is set.
// An amount of 42000 then gives province 42.
int32_t CAddSubUnitEffect::GetProvinceId(const CEventScope& scope) const
{
  if (m_This)
    return scope.GetRoot().province;
  if (m_From)
    return scope.GetRoot().fromProvince;
  if (m_Current)
    return scope.province;
  return m_Amount / 1000;
}

CString& CAddSubUnitEffect::GetValueText(CString& out, const CEventScope& scope) const
{
  out += ProvinceNameOf(GetProvinceId(scope));
  return out;
}

CString& CAddSubUnitEffect::Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t) const
{
  if (!m_Type->IsValid())
    return out;
  // The caller's pending text goes in front of this effect's own province name, so that a run of
  // effects of the same type can be told in one line.
  CString own;
  GetValueText(own, scope);
  AppendLocalised(out, "ADD_SUB_UNIT_EFFECT", {{"WHERE", Highlighted(pending + own)}, {"UNIT", Highlighted(m_Type->GetName())}});
  out += "\n";
  return out;
}

namespace
{
// Naval is tested before air, and whatever is neither counts as a land division.
CUnit::EKind KindOf(const CSubUnitDefinition& type)
{
  return type.IsNaval() ? CUnit::KIND_NAVY : type.IsAir() ? CUnit::KIND_AIR : CUnit::KIND_DIVISION;
}

// Types are compared by their index in the database. When the database has no "hq_brigade" the
// answer is false, and headquarters then get no special treatment.
bool IsHeadquartersType(const CSubUnitDefinition* type)
{
  const CSubUnitDefinition* headquarters = GetSubUnitDataBase()->GetSubUnit(CString("hq_brigade"));
  return type != nullptr && headquarters != nullptr && type->GetIndex() == headquarters->GetIndex();
}

// The owner's unit of the type's branch in the province with the most room (below four sub-units), the first
// of equals; none for a headquarters type, which always stands in a unit of its own.
CUnit* FindUnitToJoin(const CProvince& province, const CCountryTag& owner, const CSubUnitDefinition& type)
{
  if (IsHeadquartersType(&type))
    return nullptr;
  const CUnit::EKind kind = KindOf(type);
  CUnit* best = nullptr;
  // A unit that passes the filter has one to three sub-units and so scores 30 to 10, above this
  // start value. The strict comparison below keeps the first of equals: sizes 3, 1 and 1 score 10,
  // 30 and 30, and the second unit is taken.
  int32_t bestScore = 0;
  for (CUnit* unit : province.GetUnits())
  {
    const bool branch = kind == CUnit::KIND_NAVY ? unit->IsNavy() : kind == CUnit::KIND_AIR ? unit->IsAir() : unit->IsArmy();
    const int32_t size = static_cast<int32_t>(unit->GetSubUnits().size());
    // An empty unit has no first type to tell its branch by: it is never joined.
    if (unit->GetOwner().GetIndex() != owner.GetIndex() || size >= 4 || size == 0 || !branch ||
        IsHeadquartersType(unit->GetFirstSubUnitDefinition()))
      continue;
    const int32_t score = (4 - size) * 10;
    if (score > bestScore)
    {
      best = unit;
      bestScore = score;
    }
  }
  return best;
}

// Works on the raw thousandths in 64 bits, so that the multiplication cannot overflow: a maximum
// of 30.000 is raw 30000 and gives 15000, that is 15.000.
CFixedPoint Half(CFixedPoint maximum) { return CFixedPoint::FromSaturatedRaw(int64_t{maximum.GetRaw()} * 1000 / 2000); }
} // namespace

// Builds the sub-unit completely, then puts it into a unit found by FindUnitToJoin or into a new
// one, and last refreshes what shows or tracks that unit. The checks at the top come before
// anything is created, so a failed call uses up no id and no name.
void CAddSubUnitEffect::Execute(CEventScope& scope, int32_t) const
{
  CProvince* province = GetChangeableProvince(GetProvinceId(scope));
  if (province == nullptr || !m_Type->IsValid())
    return;
  // With "current" the sub-unit belongs to whoever controls the province, otherwise to the scope's
  // country, even when the province is held by another.
  const CCountryTag owner = m_Current ? province->GetController() : scope.country;
  CCountry* country = GetChangeableCountry(owner);
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (country == nullptr || state == nullptr)
    return;
  CUnit* unit = FindUnitToJoin(*province, owner, *m_Type);
  // Kept in a flag because the pointer is filled in below for a new unit, and the naming step
  // further down must still tell the two cases apart.
  const bool fresh = unit == nullptr;

  std::unique_ptr<CSubUnit> subUnit = CreateSubUnit(*m_Type);
  // The owner first, so that the name is registered with the country.
  subUnit->SetOwnerTag(owner);
  subUnit->RegisterId(NewUnitId());
  const CString name = country->GetSubUnitName(m_Type, province);
  subUnit->SetName(name);
  // The name is marked as used at once, so that the country knows of it when the next name is
  // asked for.
  country->AddUsedUnitName(name);
  subUnit->SetHomeProvince(province);
  // A raised sub-unit starts at half of its maximum manpower, equipment and organisation.
  subUnit->SetManpowerStrength(Half(subUnit->GetMaxManpowerStrength()));
  subUnit->SetEquipmentStrength(Half(subUnit->GetMaxEquipmentStrength()));
  subUnit->SetOrganisation(Half(subUnit->GetMaxOrganisation()));

  if (fresh)
  {
    std::unique_ptr<CUnit> made = CreateUnit(KindOf(*m_Type), owner);
    made->RegisterId(NewUnitId());
    made->SetDisplay(state->GetInGameIdler());
    // The plain pointer is taken before release() passes ownership to the country; afterwards the
    // smart pointer is empty.
    unit = made.get();
    country->AddUnit(made.release());
    unit->SetLocation(province);
  }
  unit->AddSubUnit(std::move(subUnit));
  // Only a new unit is named, and only now that its sub-unit is in: GetNameForUnit receives the
  // unit itself and would otherwise be given an empty one. A joined unit keeps its name.
  if (fresh)
  {
    const CString unitName = country->GetNameForUnit(*unit, province);
    unit->SetName(unitName);
    country->AddUsedUnitName(unitName);
  }
  // These steps run for a joined unit as well, because its make-up has changed too.
  unit->RebuildMapObject();
  unit->SetLocation(province);
  unit->UpdateCounterStyle();
  state->GetCombatManager().OnUnitEntersProvince(unit, province);
  // The browser is told only when one currently exists.
  if (COOBBrowser* browser = COOBBrowser::GetCurrent())
    browser->QueueUnitUpdate(unit);
}

// --- Troops split off ---

namespace
{
// A unit that stays whatever the draw: one carried or carrying, fighting or bombing, a theatre or a loan.
bool StaysWithGiver(const CUnit& unit)
{
  if (unit.IsArmy() && (unit.IsTransported() || unit.IsAirTransported()))
    return true;
  if (unit.IsNavy() && !unit.GetChildren().IsEmpty())
    return true;
  if (const CAir* air = unit.AsAir(); air != nullptr && air->IsTransporting())
    return true;
  if (const CNavy* navy = unit.AsNavy(); navy != nullptr && navy->IsTransporting())
    return true;
  return unit.IsInBombing() || unit.IsInCombat() || unit.GetUnitKind() == 0 || unit.GetExpeditionaryOwner().IsValid();
}

// The first passable neighbour held by either country without a unit of another owner; null for none.
CProvince* FindRefuge(const CProvince& province, const CCountryTag& giver, const CCountryTag& taker,
                      const CCountryTag& owner)
{
  // The walk over the neighbours is not broken off from inside the callback, so once a refuge is
  // found the remaining calls return at once. A neighbour without units qualifies as long as one
  // of the two countries controls it.
  CProvince* refuge = nullptr;
  ForEachPassableNeighbour(&province,
                           [&](CProvince* neighbour)
                           {
                             if (refuge != nullptr)
                               return;
                             const int32_t controller = neighbour->GetController().GetIndex();
                             if (controller != giver.GetIndex() && controller != taker.GetIndex())
                               return;
                             for (const CUnit* unit : neighbour->GetUnits())
                               if (unit->GetOwner().GetIndex() != owner.GetIndex())
                                 return;
                             refuge = neighbour;
                           });
  return refuge;
}

// Keeps officers and manpower from falling below zero when more is taken than there is.
CFixedPoint ClampedAtZero(int64_t raw) { return CFixedPoint::FromSaturatedRaw(std::max<int64_t>(raw, 0)); }
} // namespace

CString& CSplitTroopsEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  // Turns the share into a percentage that is still in thousandths: a share of 0.25 is raw 250 and
  // gives 25000, shown as 25.
  const int64_t percent = int64_t{m_Amount.GetRaw()} * 100000 / 1000;
  return AppendLocalised(out, "SPLIT_TROOPS_EFF", {{"NAME", scope.GetRoot().country.GetName()},
                                                   {"VALUE", CString(CFixedPoint::FromSaturatedRaw(percent))}});
}

// Walks the giver's units once and hands over those that pass a random draw, until a budget is
// used up. Officers move with each unit, while manpower is moved once at the end, whether or not a
// unit went over. The root country gives and the scope's country takes; when both are the same
// nothing happens.
void CSplitTroopsEffect::Execute(CEventScope& scope, int32_t) const
{
  const CCountryTag giverTag = scope.GetRoot().country;
  const CCountryTag takerTag = scope.country;
  CCountry* giver = GetChangeableCountry(giverTag);
  CCountry* taker = GetChangeableCountry(takerTag);
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (giver == nullptr || taker == nullptr || giver == taker || state == nullptr)
    return;
  const int64_t share = m_Amount.GetRaw();
  // The chance is a whole percentage, cut downwards: a share of 0.255 is raw 255 and gives 25.
  const int64_t chance = share * 100000 / 1000 / 1000;
  // Both budgets are in thousandths: 40 sub-units and a share of 0.25 give 40 * 1000 * 250 / 1000
  // = 10000, that is ten sub-units.
  int64_t subUnitBudget = int64_t{GetTotalSubUnitCount(giver->GetUnits())} * 1000 * share / 1000;
  int64_t regimentBudget = int64_t{GetTotalNumOfRegiments(giver->GetUnits())} * 1000 * share / 1000;

  // The next node is taken before the unit is handled: a unit handed over leaves the list.
  const CList<CUnit*>& units = giver->GetUnits();
  for (auto node = units.begin(); node != units.end();)
  {
    CUnit* unit = *node;
    ++node;
    if (StaysWithGiver(*unit))
      continue;
    // The budget is tested before a unit is taken and not against its size, and units are never
    // divided. With 1000 left, a unit of four sub-units still goes over whole and leaves -3000,
    // which ends the walk at the next unit that could go.
    if (subUnitBudget < 1 || (unit->IsArmy() && regimentBudget < 1))
      break;
    // A chance of 25 lets the draws below 25 through. The generator advances only for units that
    // reach this line, so moving the draw above the earlier tests would change which units are
    // picked from the same seed.
    if (static_cast<int64_t>(NextQuickRandom(scope.random) % 100) >= chance)
      continue;
    // The children are copied into a list of their own, so that detaching them cannot disturb the
    // list being walked. They stay with the giver unless the walk picks them in their own right.
    const CList<CUnit*> children = unit->GetChildren();
    for (CUnit* child : children)
      child->DetachFromParent(true);
    int64_t officers = 0;
    for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
    {
      officers += subUnit->GetDefinition().GetOfficers().GetRaw();
      subUnitBudget -= 1000;
    }
    if (unit->IsArmy())
      regimentBudget -= 1000 * static_cast<int64_t>(unit->GetSubUnits().size());
    // The officers the sub-units call for are scaled by the giver's ratio, read anew for each
    // unit: 300 officers at a ratio of 0.8 move 300000 * 800 / 1000 = 240000, that is 240.
    const int64_t moved = officers * giver->GetOfficerRatio().GetRaw() / 1000;
    giver->SetOfficers(ClampedAtZero(giver->GetOfficers().GetRaw() - moved));
    taker->SetOfficers(ClampedAtZero(taker->GetOfficers().GetRaw() + moved));
    // The leader does not change sides: the unit gives him up before it leaves the giver.
    unit->SetLeader(GetNullLeader());
    unit->DetachFromParent(true);
    // The same unit object moves from one list to the other. It is removed first, so that it is
    // never listed by both countries at once.
    giver->RemoveUnit(unit);
    taker->AddUnit(unit);
    // An army steps aside into a neighbour of either side, or stays where it stands.
    if (CProvince* standing = unit->GetLocation(); unit->IsArmy() && standing != nullptr)
      if (CProvince* refuge = FindRefuge(*standing, giverTag, takerTag, unit->GetOwner()))
      {
        unit->SetLocation(refuge);
        unit->UpdateCounterStyle();
      }
  }
  // Worked out before either country is changed, so both sides use the same figure: 200 manpower
  // at a share of 0.25 moves 50.
  const int64_t manpower = int64_t{giver->GetManpower().GetRaw()} * share / 1000;
  taker->SetManpower(ClampedAtZero(taker->GetManpower().GetRaw() + manpower));
  giver->SetManpower(ClampedAtZero(giver->GetManpower().GetRaw() - manpower));
  state->UpdateAll(-1, "effect.cpp", __LINE__);
}

// --- Leaders ---

CString& CKillLeaderEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  // Uses the same lookup as Execute, so a leader who does not serve the country gives no text.
  const CLeader* leader = ServingLeader(GetChangeableCountry(scope.country), m_Amount / 1000);
  if (leader == nullptr)
    return out;
  return AppendLocalised(out, "KILL_LEADER_EFFECT", {{"NAME", Highlighted(leader->GetName())}});
}

void CKillLeaderEffect::Execute(CEventScope& scope, int32_t) const
{
  CCountry* country = GetChangeableCountry(scope.country);
  CLeader* leader = ServingLeader(country, m_Amount / 1000);
  if (leader == nullptr)
    return;
  // The unit must let go of him before the country removes him, or it would go on referring to a
  // leader who no longer serves.
  if (CUnit* unit = leader->GetUnit())
    unit->SetLeader(GetNullLeader());
  country->RemoveLeader(leader);
}

CString& CKillRandomLeadersEffect::Describe(CString& out, const CEventScope&, const CString&, int32_t) const
{
  return AppendLocalised(out, "KILL_RANDOM_LEADERS", {{"VALUE", CString(m_Amount / 1000)}});
}

void CKillRandomLeadersEffect::Execute(CEventScope& scope, int32_t) const
{
  CCountry* country = GetChangeableCountry(scope.country);
  const int32_t count = m_Amount / 1000;
  if (country == nullptr || count <= 0)
    return;
  const CList<CLeader*>& leaders = country->GetActiveLeaders();
  const int32_t size = static_cast<int32_t>(leaders.GetSize());
  std::vector<int32_t> picked;
  // Draws positions until enough different ones are found, and a repeated one is drawn again. The
  // second bound ends the loop when the country has fewer leaders than asked for: 5 out of 3 picks
  // all 3. It also keeps an empty list from reaching the division by size.
  while (static_cast<int32_t>(picked.size()) < count && static_cast<int32_t>(picked.size()) < size)
  {
    const int32_t position = NextRandom(RandomLocation("effect.cpp", 768)) % size;
    if (std::find(picked.begin(), picked.end(), position) == picked.end())
      picked.push_back(position);
  }
  // Positions are turned into pointers before a leader is removed. The list is the country's own,
  // and a removal would shift the positions behind it.
  std::vector<CLeader*> chosen;
  for (const int32_t position : picked)
  {
    auto node = leaders.begin();
    for (int32_t i = 0; i < position; ++i)
      ++node;
    chosen.push_back(*node);
  }
  // As a single killed leader: his unit goes without him.
  for (CLeader* leader : chosen)
  {
    if (CUnit* unit = leader->GetUnit())
      unit->SetLeader(GetNullLeader());
    country->RemoveLeader(leader);
  }
}

// --- Rebels ---

CString& CCreateRebelsEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  return AppendLocalised(out, "CREATE_REBELS", {{"WHERE", Highlighted(ProvinceNameOf(scope.province))},
                                                {"TYPE", Red(m_Type->GetTitle())},
                                                {"SIZE", Red(CString(m_Amount / 1000))}});
}

void CCreateRebelsEffect::Execute(CEventScope& scope, int32_t) const
{
  // Province 0 stands for none: rebels there would live in no saved province.
  CProvince* province = GetChangeableProvince(scope.province);
  if (province == nullptr)
    return;
  CRevoltManager& revolts = *CRevoltManager::GetInstance();
  // The manager is a single shared object, so it is reset before each revolt started here.
  revolts.Reset();
  revolts.CreateRevolt(province, m_Type, m_Amount / 1000);
  if (IsLogCategoryEnabled(LOG_REVOLT_RANDOM))
    KLOG_AT("effect", __LINE__, LOG_REVOLT_RANDOM) << "createrebels " << province->GetName() << " " << m_Type->GetKey()
                                                  << std::endl;
}

CString& CCreateRevoltEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  return AppendLocalised(out, "CREATE_REVOLT", {{"WHERE", Highlighted(ProvinceNameOf(scope.province))},
                                                {"SIZE", Red(CString(m_Amount / 1000))}});
}

// Runs in the same order as the effect above, but passes no rebel type, only the size and the
// province.
void CCreateRevoltEffect::Execute(CEventScope& scope, int32_t) const
{
  CProvince* province = GetChangeableProvince(scope.province);
  if (province == nullptr)
    return;
  CRevoltManager& revolts = *CRevoltManager::GetInstance();
  revolts.Reset();
  revolts.TriggerRevolt(province, m_Amount / 1000, province);
  if (IsLogCategoryEnabled(LOG_REVOLT_RANDOM))
    KLOG_AT("effect", __LINE__, LOG_REVOLT_RANDOM) << "createrevolt " << province->GetName() << std::endl;
}
