#include "combat/combatant.h"

#include "combat/battlemodifier.h"
#include "combat/combat.h"
#include "config/defines.h"
#include "core/random.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "map/adjacencyrecord.h"
#include "map/provincetemplate.h"
#include "map/terrain.h"
#include "province/province.h"
#include "script/id.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "orders/order.h"
#include "unit/traits.h"
#include "unit/unitadjuster.h"
#include "unit/unit.h"

#include <algorithm>

namespace
{
constexpr const char* RANDOM_SOURCE = "combatant";

size_t GetTypeCount()
{
  const CSubUnitDataBase* types = GetSubUnitDataBase();
  return types != nullptr ? static_cast<size_t>(std::max(types->GetCount(), 0)) : 0;
}

void AppendOnce(CList<CUnit*>& list, CUnit* unit)
{
  if (!list.Contains(unit))
    list.Append(unit);
}

CFixedPoint GetUnitCombatWidth(const CUnit& unit) { return unit.GetAggregateType().GetCombatWidth(); }

// The units' organisation, each weighing by its sub-units; 0 without sub-units.
CFixedPoint GetAverageOrganisationOf(const CList<CUnit*>& units)
{
  int64_t sum = 0;
  int64_t count = 0;
  for (const CUnit* unit : units)
  {
    const int64_t subUnits = static_cast<int64_t>(unit->GetSubUnits().size());
    sum += int64_t{unit->GetAverageOrganisation().GetRaw()} * subUnits;
    count += subUnits;
  }
  return count > 0 ? CFixedPoint::FromRaw(static_cast<int32_t>(sum / count)) : CFixedPoint();
}

bool IsLand(const CProvince* province)
{
  return province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand();
}

bool IsInGame()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr && state->GetActiveFlag();
}
} // namespace

CCombatant::CCombatant(CCombat* combat, bool attacker)
    : m_Attacker(attacker), m_Combat(combat), m_TypeSize(GetTypeCount()), m_TypeLosses(GetTypeCount())
{
}

// --- Units and countries ---

void CCombatant::AddUnit(CUnit* unit)
{
  if (unit == nullptr)
    return;
  for (const auto& sub : unit->GetSubUnits())
    sub->SetLinkedSubUnit(nullptr);
  AppendOnce(m_Units, unit);
  const CCountryTag owner = unit->GetOwner();
  if (!m_Countries.Contains(owner))
    m_Countries.Append(owner);
  if (m_Combat != nullptr)
    m_Combat->GetLossRecord(owner.GetIndex());
}

void CCombatant::RemoveUnit(CUnit* unit, bool /*flag*/)
{
  m_Units.Remove(unit);
  m_Countries.RemoveAll();
  for (const CUnit* left : m_Units)
    if (!m_Countries.Contains(left->GetOwner()))
      m_Countries.Append(left->GetOwner());
  if (unit != nullptr && unit->IsNavy())
    for (const auto& sub : unit->GetSubUnits())
      if (auto* ship = dynamic_cast<CShip*>(sub.get()))
        ship->SetTargetReference(CID());
}

void CCombatant::ReleaseUnits()
{
  for (CUnit* unit : m_Units)
  {
    unit->RemoveCombat(m_Combat);
    unit->SetIdleAnimation(m_Combat != nullptr && m_Combat->IsBombing());
  }
  m_Units.RemoveAll();
}

void CCombatant::ClearLists()
{
  m_SunkShips.RemoveAll();
  m_DamagedShips.RemoveAll();
  m_Units.RemoveAll();
  m_Countries.RemoveAll();
  std::fill(m_TypeSize.begin(), m_TypeSize.end(), CFixedPoint());
  std::fill(m_TypeLosses.begin(), m_TypeLosses.end(), CFixedPoint());
}

void CCombatant::SetModifierApplied(int32_t kind)
{
  if (kind >= 0 && kind < MODIFIER_KIND_COUNT)
    m_ModifierApplied[static_cast<size_t>(kind)] = true;
}

void CCombatant::AddUnitModifier(CUnit& unit, int32_t kind, CFixedPoint value, CFixedPoint second)
{
  if (value == CFixedPoint() && second == CFixedPoint())
    return;
  unit.AddCombatModifier(kind, value, second);
  SetModifierApplied(kind);
}

void CCombatant::AddSubUnitModifier(CSubUnit& sub, int32_t kind, CFixedPoint value, CFixedPoint second)
{
  if (value == CFixedPoint() && second == CFixedPoint())
    return;
  sub.AddCombatModifier(kind, value, second);
  SetModifierApplied(kind);
}

void CCombatant::ApplyTerrainModifier(CUnit& unit, const CCombatant& /*enemy*/)
{
  const CTerrain* terrain = m_Combat != nullptr ? m_Combat->GetTerrain() : nullptr;
  if (terrain == nullptr)
    return;
  const CUnitAdjuster& own = unit.GetAggregateType().GetTerrainModifiers(*terrain);
  const CFixedPoint value =
      m_Attacker ? terrain->GetAttack() + own.GetAttack() : terrain->GetDefence() + own.GetDefence();
  AddUnitModifier(unit, BM_TERRAIN, value);
}

bool CCombatant::IsModifierApplied(int32_t kind) const
{
  return kind >= 0 && kind < MODIFIER_KIND_COUNT && m_ModifierApplied[static_cast<size_t>(kind)];
}

void CCombatant::AddCountingSizes(CUnit* unit, bool byManpower)
{
  if (unit == nullptr)
    return;
  // What entered the battle counts once, however often the unit is added.
  const bool added = !m_Units.Contains(unit);
  CCombatant::AddUnit(unit);
  if (added)
    AddTypeSizes(*unit, byManpower);
}

void CCombatant::AddTypeSizes(const CUnit& unit, bool byManpower)
{
  for (const auto& sub : unit.GetSubUnits())
  {
    const size_t type = static_cast<size_t>(std::max(sub->GetDefinition().GetIndex(), 0));
    if (type >= m_TypeSize.size())
      continue;
    const CFixedPoint size =
        byManpower ? sub->GetManpowerStrength() * CFixedPoint(sub->IsRegiment() ? 100 : 1) : CFixedPoint::One();
    m_TypeSize[type] = m_TypeSize[type] + size;
  }
}

CLeader* CCombatant::GetCommander() const
{
  CLeader* commander = nullptr;
  for (const CUnit* unit : m_Units)
  {
    CLeader* leader = unit->GetLeader();
    if (leader != nullptr && leader->IsValid() && (commander == nullptr || leader->GetRank() > commander->GetRank()))
      commander = leader;
  }
  return commander;
}

void CCombatant::AccountRoundLosses(CFixedPoint& total)
{
  const bool naval = m_Combat != nullptr && m_Combat->GetKind() == CCombat::KIND_NAVAL;
  if (naval)
    for (const CUnit* unit : m_Units)
      for (const auto& sub : unit->GetSubUnits())
        if (sub->IsShip() && sub->IsDestroyedByPendingDamage())
        {
          const size_t type = static_cast<size_t>(std::max(sub->GetDefinition().GetIndex(), 0));
          if (type < m_TypeLosses.size())
            m_TypeLosses[type] = m_TypeLosses[type] + CFixedPoint::One();
          m_TotalLosses = m_TotalLosses + CFixedPoint::One();
        }
  if (naval)
  {
    // A naval battle counts its ships, not the men aboard them.
    for (CUnit* unit : m_Units)
      unit->ApplyPendingCombatDamage();
  }
  total = CFixedPoint();
  for (CUnit* unit : m_Units)
    total = total + unit->ApplyPendingCombatDamage();
  m_TotalLosses = m_TotalLosses + total;
  // Then type by type into the losses by type; after the whole units nothing is left pending, so this books
  // nothing unless a unit's own damage step leaves some of a type.
  if (const CSubUnitDataBase* types = GetSubUnitDataBase())
    for (int32_t index = 0; index < types->GetCount() && static_cast<size_t>(index) < m_TypeLosses.size(); ++index)
    {
      const CSubUnitDefinition* type = types->GetSubUnitByIndex(index);
      if (type == nullptr)
        continue;
      CFixedPoint ofType;
      for (CUnit* unit : m_Units)
        ofType = ofType + unit->ApplyPendingDamageOfType(*type);
      m_TypeLosses[static_cast<size_t>(index)] = m_TypeLosses[static_cast<size_t>(index)] + ofType;
      total = total + ofType;
      if (!naval)
        m_TotalLosses = m_TotalLosses + ofType;
    }
}

void CCombatant::PrepareRound(CCombatant& /*enemy*/, bool /*flag*/)
{
  m_ModifierApplied.fill(false);
  for (CUnit* unit : m_Units)
  {
    unit->ClearCombatModifiers();
    for (const auto& sub : unit->GetSubUnits())
    {
      sub->ClearCombatModifiers();
      sub->SetDefencePointsUsed(0);
    }
  }
}

void CCombatant::RollDice() { m_Dice = NextRandom(RandomLocation(RANDOM_SOURCE, 290)) % 10; }

// --- The battle's questions ---

CFixedPoint CCombatant::GetStrength() const
{
  CFixedPoint strength;
  const CFixedPoint two(2);
  const CFixedPoint ten(10);
  for (const CUnit* unit : m_Units)
  {
    // A regiment fights with its unit's modifiers, and a unit of strong attack or defence values counts more.
    const CSubUnitDefinition& type = unit->GetAggregateType();
    const CFixedPoint weight = (type.GetHardAttack() + type.GetSoftAttack() +
                                (m_Attacker ? type.GetToughness() : type.GetDefensiveness())) /
                               ten;
    CFixedPoint landFactor = unit->GetOffenceMultiplier() * unit->GetDefenceMultiplier();
    if (weight > CFixedPoint::One())
      landFactor = landFactor * weight;
    for (const auto& sub : unit->GetSubUnits())
    {
      const CFixedPoint base = (sub->GetManpowerStrength() + sub->GetEquipmentStrength()) / two * sub->GetOrganisation();
      const CFixedPoint factor =
          sub->IsRegiment() ? landFactor : sub->GetOffenceMultiplier() * sub->GetDefenceMultiplier();
      strength = strength + base * factor;
    }
  }
  return strength;
}

CFixedPoint CCombatant::GetAverageOrganisation() const { return GetAverageOrganisationOf(m_Units); }

bool CCombatant::IsOrganisationBroken() const { return GetAverageOrganisation() < CFixedPoint::One(); }

bool CCombatant::IsBeaten() const
{
  if (m_Units.IsEmpty())
    return true;
  CFixedPoint manpower;
  for (const CUnit* unit : m_Units)
    manpower = manpower + unit->GetManpowerStrength();
  if (manpower < CFixedPoint::FromRaw(10))
    return true;
  return m_Combat != nullptr && m_Combat->MayBeDecided() && IsOrganisationBroken();
}

bool CCombatant::IsWeak() const { return GetAverageOrganisation() < CFixedPoint(5) || !HasFront(); }

bool CCombatant::IsEnemyOf(const CUnit* unit) const
{
  if (unit == nullptr || m_Units.IsEmpty())
    return false;
  const bool bombing = m_Combat != nullptr && m_Combat->IsBombing();
  for (const CUnit* own : m_Units)
    if (!own->CanEngage(*unit, bombing, own->GetLocation()))
      return false;
  return true;
}

// --- Save ---

void CCombatant::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_DICE, m_Dice);
  for (const CUnit* unit : m_Units)
    writer.WriteMember(KEYWORD_UNIT, unit->GetId());
  for (const CSubUnit* ship : m_SunkShips)
    writer.WriteMember(KEYWORD_SUNK_SHIP, ship->GetId());
  writer.WriteMember(KEYWORD_LOSSES, m_TotalLosses);
  writer.WriteFixedPointList(KEYWORD_SIZE, m_TypeSize.data(), m_TypeSize.size());
}

void CCombatant::ReadFile(ScriptReader& reader)
{
  m_Reading = true;
  CPersistent::ReadFile(reader);
  m_Reading = false;
}

CUnit* CCombatant::ReadUnit(ScriptReader& reader)
{
  CID id;
  if (!reader.ReadId(id))
    return nullptr;
  auto* unit = dynamic_cast<CUnit*>(IdRegistry::Find(id));
  if (unit == nullptr)
    KLOG(LOG_ERROR) << "Unknown unit " << id.GetType() << "." << id.GetNumber() << " in a battle in "
                    << reader.GetFileName() << " # " << reader.GetLine() << std::endl;
  return unit;
}

void CCombatant::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_DICE: reader.ReadInt(m_Dice, 0, 9); return;
  case KEYWORD_UNIT:
    if (CUnit* unit = ReadUnit(reader))
      AddUnit(unit);
    return;
  case KEYWORD_SUNK_SHIP:
  {
    // A plain number stands for no ship.
    if (!reader.HasUnreadBlock())
    {
      int32_t ignored = 0;
      reader.ReadInt(ignored);
      return;
    }
    CID id;
    if (reader.ReadId(id))
      if (auto* ship = dynamic_cast<CSubUnit*>(IdRegistry::Find(id)))
        m_SunkShips.Append(ship);
    return;
  }
  case KEYWORD_LOSSES: reader.ReadFixedPoint(m_TotalLosses); return;
  case KEYWORD_SIZE:
    ReadListElements(reader, [this](ScriptReader& in, int32_t place)
    {
      CFixedPoint value;
      if (in.ReadFixedPoint(value) && static_cast<size_t>(place) < m_TypeSize.size())
        m_TypeSize[static_cast<size_t>(place)] = value;
    });
    return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

// --- Land side ---

void CLandCombatant::AddUnit(CUnit* unit)
{
  if (unit == nullptr)
    return;
  AddCountingSizes(unit, true);
  if (m_Arranged && !IsReading() && IsInGame())
    AppendOnce(m_Reserves, unit);
}

void CLandCombatant::RemoveUnit(CUnit* unit, bool flag)
{
  CCombatant::RemoveUnit(unit, flag);
  RemoveFromLines(unit);
}

void CLandCombatant::RemoveFromLines(CUnit* unit)
{
  m_Front.Remove(unit);
  m_Reserves.Remove(unit);
  m_Retreating.Remove(unit);
}

void CLandCombatant::ClearLines()
{
  m_Front.RemoveAll();
  m_Reserves.RemoveAll();
  m_Retreating.RemoveAll();
}

int32_t CLandCombatant::GetAttackDirections() const
{
  const CProvince* battle = GetCombat() != nullptr ? GetCombat()->GetProvince() : nullptr;
  CList<const CProvince*> directions;
  for (const CUnit* unit : GetUnits())
  {
    const CProvince* direction = CCombat::GetAttackDirection(*unit, battle);
    if (!directions.Contains(direction))
      directions.Append(direction);
  }
  return directions.GetSize();
}

CFixedPoint CLandCombatant::GetAverageOrganisation() const { return GetAverageOrganisationOf(m_Front); }

bool CLandCombatant::IsOrganisationBroken() const
{
  if (GetCombat() == nullptr || GetCombat()->GetKind() != CCombat::KIND_LAND)
    return CCombatant::IsOrganisationBroken();
  if (m_Front.IsEmpty())
    return true;
  int64_t sum = 0;
  int64_t count = 0;
  for (const CList<CUnit*>* line : {&m_Front, &m_Retreating})
    for (const CUnit* unit : *line)
    {
      sum += unit->GetAverageOrganisation().GetRaw();
      ++count;
    }
  return sum / count <= 1000;
}

CFixedPoint CLandCombatant::GetFightingScore(const CUnit& unit) const
{
  const CSubUnitDefinition& type = unit.GetAggregateType();
  CFixedPoint base = CFixedPoint::One() + type.GetSoftAttack() + type.GetHardAttack();
  if (IsAttacker())
    base = base + type.GetToughness();
  else
    base = base + type.GetDefensiveness() + CFixedPoint(unit.GetLeader() != nullptr ? unit.GetLeader()->GetSkill() : 0);
  return base * unit.GetAverageOrganisation() * unit.SumStrengthRatios();
}

void CLandCombatant::ArrangeFront()
{
  if (m_Arranged)
    return;
  m_Arranged = true;
  std::vector<std::pair<CFixedPoint, CUnit*>> sorted;
  for (CUnit* unit : GetUnits())
  {
    if (unit->IsFitForCombat())
      sorted.emplace_back(GetFightingScore(*unit), unit);
    else
      AppendOnce(m_Reserves, unit);
  }
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  const CFixedPoint width = GetCombat() != nullptr ? GetCombat()->GetCombatWidth() : CFixedPoint();
  CFixedPoint used;
  for (const CUnit* front : m_Front)
    used = used + GetUnitCombatWidth(*front);
  size_t next = 0;
  for (; next < sorted.size() && used <= width; ++next)
  {
    AppendOnce(m_Front, sorted[next].second);
    used = used + GetUnitCombatWidth(*sorted[next].second);
  }
  for (; next < sorted.size(); ++next)
    AppendOnce(m_Reserves, sorted[next].second);
}

bool CLandCombatant::HasFrontRoom() const
{
  CFixedPoint left = GetCombat() != nullptr ? GetCombat()->GetCombatWidth() : CFixedPoint();
  for (const CUnit* unit : m_Front)
    left = left - GetUnitCombatWidth(*unit);
  return left >= CFixedPoint();
}

void CLandCombatant::WriteMembers(ScriptWriter& writer) const
{
  CCombatant::WriteMembers(writer);
  for (const auto& [key, line] : {std::pair{KEYWORD_FRONT, &m_Front}, std::pair{KEYWORD_RESERVES, &m_Reserves},
                                  std::pair{KEYWORD_RETREAT, &m_Retreating}})
    for (const CUnit* unit : *line)
      writer.WriteMember(key, unit->GetId());
}

void CLandCombatant::ReadLine(ScriptReader& reader, CList<CUnit*>& line)
{
  CUnit* unit = ReadUnit(reader);
  // The same unit in two lines would fight twice.
  if (unit != nullptr && !m_Front.Contains(unit) && !m_Reserves.Contains(unit) && !m_Retreating.Contains(unit))
    line.Append(unit);
}

void CLandCombatant::ReadMember(ScriptReader& reader, int32_t key)
{
  m_Arranged = true;
  switch (key)
  {
  case KEYWORD_FRONT: ReadLine(reader, m_Front); return;
  case KEYWORD_RESERVES: ReadLine(reader, m_Reserves); return;
  case KEYWORD_RETREAT: ReadLine(reader, m_Retreating); return;
  default: CCombatant::ReadMember(reader, key); return;
  }
}

void CLandCombatant::AfterRead()
{
  if (!GetUnits().IsEmpty() && m_Front.IsEmpty() && m_Reserves.IsEmpty() && m_Retreating.IsEmpty())
    m_Arranged = false;
}

void CLandCombatant::ApplyLandingPenalties(CUnit& unit, const CCombatant& /*enemy*/)
{
  const CProvince* battle = GetCombat() != nullptr ? GetCombat()->GetProvince() : nullptr;
  if (battle == nullptr)
    return;
  const CSubUnitDefinition& type = unit.GetAggregateType();
  const CProvince* from = unit.GetLocation();
  bool landing = false;
  if (IsLand(from))
  {
    const CProvinceTemplate* shape = from->GetTemplate();
    const int32_t index = shape->FindAdjacency(battle->GetId());
    const int32_t kind = index >= 0 ? shape->GetAdjacency(index).kind : ADJACENCY_PLAIN;
    if (kind == ADJACENCY_RIVER)
      AddNegative(unit, BM_RIVER_PENALTY,
                  type.GetRiver().GetAttack() + GetDefine(DEFINE_MILITARY_RIVER_CROSSING_PENALTY) +
                      unit.GetLeaderTraitValue(TRAIT_RIVER_ATTACK));
    landing = kind == ADJACENCY_SEA;
  }
  else
    landing = !IsRebelTag(unit.GetOwner());
  if (unit.WasParadropped())
  {
    AddNegative(unit, BM_PARATROOP_PENALTY,
                GetDefine(DEFINE_MILITARY_PARADROP_PENALTY) + unit.GetLeaderTraitValue(TRAIT_PARADROP_MISSION));
    landing = false;
  }
  else if (landing)
  {
    const CFixedPoint amphibious = type.GetAmphibious().GetAttack() +
                                   GetDefine(DEFINE_MILITARY_AMPHIBIOUS_LANDING_PENALTY) +
                                   unit.GetLeaderTraitValue(TRAIT_AMPH_ATTACK);
    AddNegative(unit, BM_AMPH_PENALTY, std::max(amphibious, CFixedPoint::FromRaw(-990)));
  }
  const CFixedPoint forts(landing ? battle->GetCoastalFortLevel() : battle->GetFortLevel());
  if (forts >= CFixedPoint::FromRaw(1))
    AddNegative(unit, BM_FORT_MODIFIER,
                forts * GetDefine(DEFINE_MILITARY_BASE_FORT_PENALTY) + unit.GetLeaderTraitValue(TRAIT_FORT_ATTACK) +
                    type.GetFort().GetAttack());
}

void CLandCombatant::AddNegative(CUnit& unit, int32_t kind, CFixedPoint value)
{
  if (value < CFixedPoint())
    AddUnitModifier(unit, kind, value);
}

bool CFortressCombatant::IsEnemyOf(const CUnit* unit) const
{
  const CProvince* province = GetCombat() != nullptr ? GetCombat()->GetProvince() : nullptr;
  if (unit == nullptr || province == nullptr)
    return false;
  const CCountryTag& controller = province->GetController();
  const CCountryTag& owner = unit->GetOwner();
  if (IsRebelTag(controller) || IsRebelTag(owner))
    return true;
  const CCountry* country = controller.GetCountry();
  return owner.GetIndex() != controller.GetIndex() && country != nullptr && country->IsAtWarWith(owner);
}

// --- Naval and air sides ---

void CNavalCombatant::AddUnit(CUnit* unit) { AddCountingSizes(unit, false); }

void CNavalCombatant::ComputePositioning()
{
  CFixedPoint positioning = CFixedPoint::FromRaw(400);
  if (const CLeader* commander = GetCommander())
    positioning = positioning + CFixedPoint::FromRaw(100) * CFixedPoint(commander->GetSkill());
  positioning = positioning + CFixedPoint::FromRaw(10 * (NextRandom(RandomLocation(RANDOM_SOURCE, 530)) % 20));
  CFixedPoint hulls;
  for (const CUnit* unit : GetUnits())
    hulls = hulls + unit->GetAggregateType().GetHull();
  const CFixedPoint excess = std::max(hulls - GetDefine(DEFINE_MILITARY_NAVAL_STACK_POS_HULL_LIMIT), CFixedPoint());
  positioning = positioning - excess * GetDefine(DEFINE_MILITARY_NAVAL_STACK_POS_PENALTY_HULL_MULT);
  m_Positioning = std::max(positioning, CFixedPoint());
}

void CNavalCombatant::PrepareRound(CCombatant& enemy, bool flag)
{
  // The surprise of the hour before carries on; the flags are cleared below.
  bool surprise = IsModifierApplied(BM_SURPRISE_BONUS);
  CCombatant::PrepareRound(enemy, flag);
  const CCombat* battle = GetCombat();
  const int32_t day = battle != nullptr ? battle->GetDay() : 0;
  const CProvince* province = battle != nullptr ? battle->GetProvince() : nullptr;
  const bool night = province != nullptr && province->IsNightNow();
  const CFixedPoint hundredth = CFixedPoint::FromRaw(10);
  for (CUnit* unit : GetUnits())
  {
    int32_t capitals = 0;
    int32_t submarines = 0;
    int32_t screens = 0;
    for (const auto& sub : unit->GetSubUnits())
    {
      const CSubUnitDefinition& type = sub->GetDefinition();
      if (!sub->IsShip())
        continue;
      capitals += type.IsCapital() ? 1 : 0;
      submarines += type.IsSub() ? 1 : 0;
      screens += !type.IsCapital() && !type.IsSub() && !type.IsTransport() ? 1 : 0;
    }
    if (capitals > 0 && screens < capitals)
    {
      const CFixedPoint penalty =
          -((CFixedPoint::One() - CFixedPoint(screens) / CFixedPoint(capitals)) / CFixedPoint(3));
      for (const auto& sub : unit->GetSubUnits())
        if (sub->IsShip() && sub->GetDefinition().IsCapital())
          AddSubUnitModifier(*sub, BM_POOR_SCREEN_PENALTY, CFixedPoint(), penalty);
    }
    if (!surprise && !flag && IsAttacker() && day < 1 && submarines > 0)
      surprise = NextRandom(RandomLocation(RANDOM_SOURCE, 1391)) % 100 <
                 GetDefine(DEFINE_MILITARY_NAVAL_COMBAT_SUB_SURPRISE_CHANCE).GetTruncated();
    if (surprise && day < GetDefine(DEFINE_MILITARY_NAVAL_COMBAT_SUB_SURPRISE_ROUNDS).GetTruncated())
      for (const auto& sub : unit->GetSubUnits())
        if (sub->IsShip() && sub->GetDefinition().IsSub())
          AddSubUnitModifier(*sub, BM_SURPRISE_BONUS, GetDefine(DEFINE_MILITARY_NAVAL_COMBAT_SUB_SURPRISE_BONUS),
                             CFixedPoint());

    const CCountry* owner = unit->GetOwner().GetCountry();
    const CFixedPoint experienceFactor = CFixedPoint::One() + unit->GetLeaderTraitValue(TRAIT_EXPERIENCE_BONUS);
    const CFixedPoint efficiency = unit->GetOrder() != nullptr ? unit->GetOrder()->GetEfficiency() : CFixedPoint();
    const CFixedPoint dissent =
        owner != nullptr ? -(owner->GetDissent() * hundredth * GetDefine(DEFINE_MILITARY_COMBAT_DISSENT_IMPACT))
                         : CFixedPoint();
    CFixedPoint supply;
    if (unit->GetSupplies() < CFixedPoint::One())
      supply = -((CFixedPoint::One() - unit->GetSupplies()) * GetDefine(DEFINE_MILITARY_COMBAT_SUPPLY_LACK_IMPACT) *
                 (unit->GetLeaderTraitValue(TRAIT_OUT_OF_SUPPLY_MODIFIER) + CFixedPoint::FromRaw(250)));
    const CFixedPoint leader = unit->HasLeader() ? GetDefine(DEFINE_MILITARY_COMBAT_LEADER_IMPACT) *
                                                       CFixedPoint(unit->GetLeader()->GetSkill())
                                                 : CFixedPoint();
    for (const auto& sub : unit->GetSubUnits())
    {
      if (!sub->IsShip())
        continue;
      const CFixedPoint experience = sub->GetExperience() * hundredth * experienceFactor;
      AddSubUnitModifier(*sub, BM_EXPERIENCE, experience, experience);
      AddSubUnitModifier(*sub, BM_MISSION_EFFICIENCY, efficiency, efficiency);
      AddSubUnitModifier(*sub, BM_DISSENT, dissent, dissent);
      AddSubUnitModifier(*sub, BM_LACK_OF_SUPPLIES, supply, supply);
      OnUnitPrepared(*unit, enemy);
      if (night)
      {
        const CUnitAdjuster& values = sub->GetDefinition().GetNight();
        const CFixedPoint penalty = GetDefine(DEFINE_MILITARY_BASE_NIGHT_PENALTY) +
                                    (IsAttacker() ? values.GetAttack() : values.GetDefence()) +
                                    unit->GetLeaderTraitValue(TRAIT_NIGHT_ATTACK);
        if (penalty < CFixedPoint())
          AddSubUnitModifier(*sub, BM_NIGHT_MODIFIER, penalty, CFixedPoint());
      }
      AddSubUnitModifier(*sub, BM_LEADER_BONUS, leader, leader);
    }
  }
}

void CNavalCombatant::WriteMembers(ScriptWriter& writer) const
{
  CCombatant::WriteMembers(writer);
  writer.WriteMember(KEYWORD_POSITIONING, m_Positioning);
  // The submarines' surprise lasts from hour to hour.
  if (IsModifierApplied(BM_SURPRISE_BONUS))
    writer.WriteMember(KEYWORD_MODIFIER, static_cast<int32_t>(BM_SURPRISE_BONUS));
}

void CNavalCombatant::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_POSITIONING)
    reader.ReadFixedPoint(m_Positioning);
  else if (key == KEYWORD_MODIFIER)
  {
    int32_t kind = 0;
    if (reader.ReadInt(kind, 0, MODIFIER_KIND_COUNT - 1) && kind == BM_SURPRISE_BONUS)
      SetModifierApplied(kind);
  }
  else
    CCombatant::ReadMember(reader, key);
}

void CAirCombatant::AddUnit(CUnit* unit) { AddCountingSizes(unit, false); }

void CAirCombatant::ReadMember(ScriptReader& reader, int32_t key)
{
  // An air side has no positioning; the key is passed over.
  if (key == KEYWORD_POSITIONING)
  {
    CFixedPoint ignored;
    reader.ReadFixedPoint(ignored);
    return;
  }
  CCombatant::ReadMember(reader, key);
}
