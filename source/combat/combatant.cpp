/*
 * Keeps one side of a battle: its units and their countries, the modifiers and losses of the hour,
 * and the ways it picks targets, fires and retreats. A shared base handles units, losses and the
 * save format, while the land, fortress, naval and air sides replace the steps that differ.
 * PrepareRound has to run before the fire, because it wipes the old modifiers and records the ones
 * the shots read. Firing only piles pending damage onto the enemy's sub-units, and
 * AccountRoundLosses afterwards turns it into losses. A land side also sorts its units into front,
 * reserves and retreating, so a unit that leaves must go from these lines as well as from the unit
 * list. Values are fixed-point in thousandths, so a raw 1000 is 1.
 */
#include "combat/combatant.h"
#include "combat/combatant_local.h"

#include "combat/battledisplay.h"
#include "combat/battlemodifier.h"
#include "combat/combat.h"
#include "combat/combatevent.h"
#include "config/defines.h"
#include "core/numberformat.h"
#include "core/random.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "economy/building.h"
#include "map/adjacencyrecord.h"
#include "map/areas.h"
#include "map/pathfind.h"
#include "map/provincetemplate.h"
#include "map/terrain.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "script/id.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"
#include "unit/leader.h"
#include "unit/shipweapons.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "orders/order.h"
#include "orders/ordertype.h"
#include "unit/traits.h"
#include "unit/unitbase.h"
#include "unit/unitadjuster.h"
#include "unit/unit.h"
#include "unit/unitcombatstate.h"

#include <algorithm>
#include <map>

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
  // The sums are 64 bits wide because raw values are thousandths and get multiplied by the
  // sub-unit count before the division. Three sub-units at 40 and one at 20 give (40000 × 3 +
  // 20000) / 4 = 35000, an average of 35. A unit without sub-units adds nothing to either sum.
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

// Both lists by type get their length here and keep it. If the sub-unit database is not loaded yet
// they are empty, and the later index tests then skip the bookkeeping by type instead of reading
// past the end.
CCombatant::CCombatant(CCombat* combat, bool attacker)
    : m_Attacker(attacker), m_Combat(combat), m_TypeSize(GetTypeCount()), m_TypeLosses(GetTypeCount())
{
}

// --- Units and countries ---

void CCombatant::AddUnit(CUnit* unit)
{
  // A null unit is ignored. Adding a unit that is already present leaves both lists as they are,
  // but outside of reading it still clears the targets of its sub-units.
  if (unit == nullptr)
    return;
  // A unit read back with its battle keeps the targets its ships and wings were firing at.
  if (!m_Reading)
    for (const auto& sub : unit->GetSubUnits())
      sub->SetLinkedSubUnit(nullptr);
  AppendOnce(m_Units, unit);
  const CCountryTag owner = unit->GetOwner();
  if (!m_Countries.Contains(owner))
    m_Countries.Append(owner);
  // The result is dropped on purpose; the call is made for the owner's loss record, which the land
  // fire looks up when it books casualties and reports as an error when it is absent.
  if (m_Combat != nullptr)
    m_Combat->GetLossRecord(owner.GetIndex());
}

void CCombatant::RemoveUnit(CUnit* unit, bool /*flag*/)
{
  m_Units.Remove(unit);
  // The countries are rebuilt from the remaining units rather than removing one owner, since
  // another unit of the same country may still be fighting here. The order is then that of the
  // units, which matters to code that takes the head country as the side's spokesman.
  m_Countries.RemoveAll();
  for (const CUnit* left : m_Units)
    if (!m_Countries.Contains(left->GetOwner()))
      m_Countries.Append(left->GetOwner());
  // The ships of a departing fleet drop their target reference, so that they do not carry an aim
  // from this battle into the next one.
  if (unit != nullptr && unit->IsNavy())
    for (const auto& sub : unit->GetSubUnits())
      if (auto* ship = dynamic_cast<CShip*>(sub.get()))
        ship->SetTargetReference(CID());
}

void CCombatant::ReleaseUnits()
{
  // Ends the battle for the units themselves: they are told to leave it and take up an idle
  // animation. Only the unit list is emptied, while countries, sizes and losses stay readable
  // afterwards. ClearLists does the reverse: it wipes those lists without telling any unit.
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
  // The lists by type are zeroed and not shortened, so that type indexes stay valid. The dice and
  // the running total of losses are left untouched.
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
  // A pair of zeros leaves no record and does not set the flag, so IsModifierApplied tells whether
  // a modifier had a real value this hour and not merely whether it was considered. One non-zero
  // value of the two is enough.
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
  // The terrain's general value and the unit type's own adjustment for that terrain are added
  // together, both for attack or both for defence depending on the side. With -0.2 for the terrain
  // and 0.05 for the type, an attacker gets -0.15. If the two cancel out, nothing is recorded.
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
  // The qualified name keeps this call on the base version. The land, naval and air versions of
  // AddUnit call this method themselves, so a call that reached them from here would never end.
  // The membership test above has to come first, because after this line the unit is in the list
  // in any case.
  CCombatant::AddUnit(unit);
  if (added)
    AddTypeSizes(*unit, byManpower);
}

void CCombatant::AddTypeSizes(const CUnit& unit, bool byManpower)
{
  for (const auto& sub : unit.GetSubUnits())
  {
    const size_t type = static_cast<size_t>(std::max(sub->GetDefinition().GetIndex(), 0));
    // A type beyond the list is skipped, which covers the case of a list built without a database.
    // A negative index has been raised to 0 before this test and so counts under the first type.
    if (type >= m_TypeSize.size())
      continue;
    // Land sides count men and the other sides count heads. By manpower, a regiment at strength
    // 0.8 adds 80 and another sub-unit at 0.8 adds 0.8; without it a sub-unit adds 1 whatever its
    // state.
    const CFixedPoint size =
        byManpower ? sub->GetManpowerStrength() * CFixedPoint(sub->IsRegiment() ? 100 : 1) : CFixedPoint::One();
    m_TypeSize[type] = m_TypeSize[type] + size;
  }
}

CLeader* CCombatant::GetCommander() const
{
  // The highest rank wins, and among equal ranks the leader of the unit that was added first,
  // because the comparison is strict. The result is null when no unit has a valid leader, so
  // callers have to test it.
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
  // Turns the pending damage of the hour into losses. Doomed ships have to be counted before any
  // damage is applied, since they are recognised by damage that is still pending.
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
  // The caller's value is overwritten, not added to. In a naval battle the damage has already been
  // applied by the loop above, whose result is discarded, so what is summed here does not include
  // the men lost in that first pass.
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
      // What a type still yields goes into its own entry and the caller's total. The running total
      // takes it only outside naval battles, where ships have been counted one by one instead.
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
  // The common start of an hour: flags, unit modifiers, sub-unit modifiers and used defence points
  // are all reset. The overriding versions call this first and add their records afterwards; in
  // the other order they would erase their own work, and without it last hour's modifiers would
  // stack with the new ones.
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

void CCombatant::ShowFloatingText(const CString& text) const
{
  CBattleDisplay* display = CBattleDisplay::GetActive();
  const CProvince* province = m_Combat != nullptr ? m_Combat->GetProvince() : nullptr;
  if (display != nullptr && province != nullptr)
    display->CreateFloatingText(CString("CombatLoss"), province->GetId(), text, m_Attacker ? -0.8f : 0.8f);
}

// Gives 0 to 9, the same range that ReadMember accepts when the dice is read back.
void CCombatant::RollDice() { m_Dice = NextRandom(RandomLocation(RANDOM_SOURCE, 290)) % 10; }

// --- The battle's questions ---

CFixedPoint CCombatant::GetStrength() const
{
  // Sums up how much the side is worth, going through each sub-unit. Half of manpower plus
  // equipment is multiplied by organisation, so manpower 1, equipment 0.5 and organisation 30 make
  // 0.75 × 30 = 22.5 before the factors. A sub-unit with no organisation left adds nothing,
  // however many men it has.
  CFixedPoint strength;
  const CFixedPoint two(2);
  const CFixedPoint ten(10);
  for (const CUnit* unit : m_Units)
  {
    // A regiment fights with its unit's modifiers, and a unit of strong attack or defence values counts more.
    const CSubUnitDefinition& type = unit->GetAggregateType();
    // The weight only ever raises the result. Attack values of 10 and a toughness of 10 give 20 /
    // 10 = 2 and double an attacker's regiments; a sum of 6 gives 0.6, which is not above 1 and is
    // left out. Sub-units that are not regiments use their own multipliers and ignore this weight.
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
  // A side has lost when it has no units, when its manpower adds up to less than 0.010, or when
  // its organisation is broken. The last reason counts only once the battle may be decided, so a
  // side can stand broken for a while without losing, whereas the first two end it at any time.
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
  // Every unit of the side must be able to engage the given one; a single refusal makes the answer
  // no. An empty side is nobody's enemy, which the test above settles, since otherwise the loop
  // would fall through to yes.
  const bool bombing = m_Combat != nullptr && m_Combat->IsBombing();
  for (const CUnit* own : m_Units)
    if (!own->CanEngage(*unit, bombing, own->GetLocation()))
      return false;
  return true;
}

// --- Save ---

void CCombatant::WriteMembers(ScriptWriter& writer) const
{
  // The order of the members matters for reading. Adding the units counts their sizes anew, and
  // the saved sizes that come after them then overwrite those counts. Were the sizes written
  // first, the units would be added on top of them.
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
  // While this is set, AddUnit leaves the sub-units' targets alone and a land side does not push
  // units into its reserves, because both come from the save itself.
  m_Reading = true;
  CPersistent::ReadFile(reader);
  m_Reading = false;
}

CUnit* CCombatant::ReadUnit(ScriptReader& reader)
{
  CID id;
  if (!reader.ReadId(id))
    return nullptr;
  // The lookup gives null both for an unknown id and for an id that belongs to something other
  // than a unit. Units therefore have to be registered before the battle is read; one that is not
  // found is logged and left out, and reading goes on.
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
      // Places beyond the list are read and dropped, so a save that knows more types than the
      // present database still loads. Types the save does not mention keep what adding the units
      // gave them.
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
  // Until the front has been arranged, a new unit is only in the unit list and ArrangeFront will
  // place it. After that, a latecomer waits in the reserves until UpdateLines calls it up. During
  // reading the lines are filled from their own keys instead.
  if (m_Arranged && !IsReading() && IsInGame())
    AppendOnce(m_Reserves, unit);
}

void CLandCombatant::RemoveUnit(CUnit* unit, bool flag)
{
  CCombatant::RemoveUnit(unit, flag);
  // The lines hold plain pointers to units of the side. One left behind here would still be walked
  // by the fire and by the width sums after the unit has gone.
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

// Counts the different provinces the units come from, each one once however many units use it. A
// missing direction is a null entry and counts as one more. The number widens the allowed stack
// and brings on the envelopment penalty.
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
  // Only a real land battle is judged by the lines; in other kinds the general rule over all units
  // applies.
  if (GetCombat() == nullptr || GetCombat()->GetKind() != CCombat::KIND_LAND)
    return CCombatant::IsOrganisationBroken();
  // With nobody at the front the side is broken even if it has fresh reserves. The test also
  // guarantees that the count below is not zero when it is used as the divisor.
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
  // A plain average over units, not weighted by sub-units as in the other averages. It includes
  // the retreating line, so units already giving way pull the side down. Exactly 1.000 counts as
  // broken here, while the general rule needs less than 1.
  return sum / count <= 1000;
}

CFixedPoint CLandCombatant::GetFightingScore(const CUnit& unit) const
{
  const CSubUnitDefinition& type = unit.GetAggregateType();
  // Ranks units for a place at the front. An attacker with soft attack 4, hard attack 1 and
  // toughness 3 has a base of 9; at organisation 30 and strength ratios summing to 2.5 it scores
  // 675. The starting 1 keeps a unit without attack values above zero. A defender uses
  // defensiveness and adds its leader's skill.
  CFixedPoint base = CFixedPoint::One() + type.GetSoftAttack() + type.GetHardAttack();
  if (IsAttacker())
    base = base + type.GetToughness();
  else
    base = base + type.GetDefensiveness() + CFixedPoint(unit.GetLeader() != nullptr ? unit.GetLeader()->GetSkill() : 0);
  return base * unit.GetAverageOrganisation() * unit.SumStrengthRatios();
}

void CLandCombatant::ArrangeFront()
{
  // Runs once per battle; from then on UpdateLines moves units between the lines. Units unfit for
  // combat go straight to the reserves without a score.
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
  // A stable sort keeps units of equal score in the order they joined, so the same battle always
  // lines up in the same way.
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  const CFixedPoint width = GetCombat() != nullptr ? GetCombat()->GetCombatWidth() : CFixedPoint();
  CFixedPoint used;
  for (const CUnit* front : m_Front)
    used = used + GetUnitCombatWidth(*front);
  size_t next = 0;
  // The width is tested before a unit is placed, so the last one may stick out over the edge. With
  // a width of 10 and units of 4, the sums before placing are 0, 4 and 8; three units go in for a
  // total of 12 and the fourth goes to the reserves.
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
  // An exactly filled front still counts as having room, which matches the test in ArrangeFront
  // and lets one more unit overlap the edge.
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
  // Any member that is read marks the side as arranged, so a loaded battle keeps the lines it was
  // saved with instead of being sorted again. AfterRead takes this back when there are units but
  // no lines.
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
  // A save taken before the front was arranged lists units but no lines. Without this step such a
  // side would stay without a front after loading, since ArrangeFront does nothing once the flag
  // is set.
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
  // The way in decides the penalties. From land, the kind of adjacency tells whether a river or a
  // strait is crossed, and provinces that are not neighbours count as plain ground. From anywhere
  // else, including no location at all, it is a landing, except for rebels.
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
  // A drop from the air replaces the landing, so the unit takes the paratroop penalty instead of
  // the amphibious one and meets the land forts, not the coastal ones. A river penalty recorded
  // above stays.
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
    // The penalty stops at -0.99, so that the landing alone cannot take away the whole of a unit's
    // strength. For example, -0.5 from the type and -0.6 from the define make -1.1, which is
    // recorded as -0.99.
    AddNegative(unit, BM_AMPH_PENALTY, std::max(amphibious, CFixedPoint::FromRaw(-990)));
  }
  // The fort level multiplies only the define; the leader's trait and the type's own value are
  // added once. At level 3 with a define of -0.1 and a type value of 0.05 the result is -0.25. Any
  // level above zero counts, down to 0.001.
  const CFixedPoint forts(landing ? battle->GetCoastalFortLevel() : battle->GetFortLevel());
  if (forts >= CFixedPoint::FromRaw(1))
    AddNegative(unit, BM_FORT_MODIFIER,
                forts * GetDefine(DEFINE_MILITARY_BASE_FORT_PENALTY) + unit.GetLeaderTraitValue(TRAIT_FORT_ATTACK) +
                    type.GetFort().GetAttack());
}

void CLandCombatant::AddNegative(CUnit& unit, int32_t kind, CFixedPoint value)
{
  // Traits and type values may wipe out a penalty but not turn it into a bonus. A river penalty of
  // -0.2 with a trait of 0.3 comes to 0.1 and is dropped here.
  if (value < CFixedPoint())
    AddUnitModifier(unit, kind, value);
}

bool CFortressCombatant::IsEnemyOf(const CUnit* unit) const
{
  const CProvince* province = GetCombat() != nullptr ? GetCombat()->GetProvince() : nullptr;
  if (unit == nullptr || province == nullptr)
    return false;
  // A fortress is judged by who controls its province and not by the units inside, so the answer
  // holds even with none. Rebels on either side make it hostile at once; otherwise a different
  // country at war with the controller is needed. A controller without a country is nobody's
  // enemy.
  const CCountryTag& controller = province->GetController();
  const CCountryTag& owner = unit->GetOwner();
  if (IsRebelTag(controller) || IsRebelTag(owner))
    return true;
  const CCountry* country = controller.GetCountry();
  return owner.GetIndex() != controller.GetIndex() && country != nullptr && country->IsAtWarWith(owner);
}

// --- Naval and air sides ---

using namespace combatvalues;

void CCombatant::AddNightModifier(CSubUnit& sub, CFixedPoint extra)
{
  const CUnitAdjuster& values = sub.GetDefinition().GetNight();
  const CUnit* unit = sub.GetUnit();
  // The define, the type's own night value, the unit leader's trait and the caller's extra are
  // added up, and only a negative sum is recorded. Good night equipment or detection can thus
  // cancel the darkness but gives no bonus for it.
  const CFixedPoint penalty = GetDefine(DEFINE_MILITARY_BASE_NIGHT_PENALTY) +
                              (IsAttacker() ? values.GetAttack() : values.GetDefence()) +
                              (unit != nullptr ? unit->GetLeaderTraitValue(TRAIT_NIGHT_ATTACK) : CFixedPoint()) + extra;
  if (penalty < CFixedPoint())
    AddSubUnitModifier(sub, BM_NIGHT_MODIFIER, penalty, CFixedPoint());
}


void CNavalCombatant::AddUnit(CUnit* unit) { AddCountingSizes(unit, false); }

void CNavalCombatant::ComputePositioning()
{
  // The base is 0.4, each skill point of the commander adds 0.1, and the roll adds 0.00 to 0.19. A
  // commander of skill 3 and a roll of 12 give 0.4 + 0.3 + 0.12 = 0.82. Without a commander only
  // the base and the roll remain.
  CFixedPoint positioning = CFixedPoint::FromRaw(400);
  if (const CLeader* commander = GetCommander())
    positioning = positioning + CFixedPoint::FromRaw(100) * CFixedPoint(commander->GetSkill());
  positioning = positioning + CFixedPoint::FromRaw(10 * (NextRandom(RandomLocation(RANDOM_SOURCE, 530)) % 20));
  CFixedPoint hulls;
  for (const CUnit* unit : GetUnits())
    hulls = hulls + unit->GetAggregateType().GetHull();
  // Only the hull above the limit costs anything, in proportion to the excess, so a fleet below it
  // gains nothing. The result is kept at 0 or more, because CheckTarget turns it into a skill that
  // is compared with dice.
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
  const bool night = IsNightInBattle(battle);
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
      // The fewer screens per capital ship, the larger the penalty, up to a third. Four capitals
      // with one screen give -(1 - 0.25) / 3 = -0.25. It goes to the capitals alone and only as
      // the second value. The count is made unit by unit, so screens in another fleet of the side
      // do not help.
      const CFixedPoint penalty =
          -((CFixedPoint::One() - CFixedPoint(screens) / CFixedPoint(capitals)) / CFixedPoint(3));
      for (const auto& sub : unit->GetSubUnits())
        if (sub->IsShip() && sub->GetDefinition().IsCapital())
          AddSubUnitModifier(*sub, BM_POOR_SCREEN_PENALTY, CFixedPoint(), penalty);
    }
    // The chance is drawn on the first day only, for attacking units with submarines, and not when
    // the flag is set. Once one unit succeeds, the variable stays true, so later units in the loop
    // share the surprise without a draw of their own.
    if (!surprise && !flag && IsAttacker() && day < 1 && submarines > 0)
      surprise = NextRandom(RandomLocation(RANDOM_SOURCE, 1391)) % 100 <
                 GetDefine(DEFINE_MILITARY_NAVAL_COMBAT_SUB_SURPRISE_CHANCE).GetTruncated();
    // Recording the bonus also sets the flag that the next hour reads back at the top, which is
    // how the surprise carries on. When the allowed days are over nothing is recorded, the flag
    // stays cleared, and the surprise ends for good.
    if (surprise && day < GetDefine(DEFINE_MILITARY_NAVAL_COMBAT_SUB_SURPRISE_ROUNDS).GetTruncated())
      for (const auto& sub : unit->GetSubUnits())
        if (sub->IsShip() && sub->GetDefinition().IsSub())
          AddSubUnitModifier(*sub, BM_SURPRISE_BONUS, GetDefine(DEFINE_MILITARY_NAVAL_COMBAT_SUB_SURPRISE_BONUS),
                             CFixedPoint());

    // Values that are the same for the whole unit are worked out once here; only experience is
    // asked for again with each ship.
    const SSubUnitValues values(*unit, battle, unit->GetControllingCountry(), CFixedPoint::FromRaw(250));
    for (const auto& sub : unit->GetSubUnits())
    {
      if (!sub->IsShip())
        continue;
      AddSubUnitModifier(*sub, BM_DIFFICULTY, values.difficulty, values.difficulty);
      const CFixedPoint experience = values.GetExperience(*sub);
      AddSubUnitModifier(*sub, BM_EXPERIENCE, experience, experience);
      AddSubUnitModifier(*sub, BM_MISSION_EFFICIENCY, values.efficiency, values.efficiency);
      AddSubUnitModifier(*sub, BM_DISSENT, values.dissent, values.dissent);
      AddSubUnitModifier(*sub, BM_LACK_OF_SUPPLIES, values.supply, values.supply);
      AddSubUnitModifier(*sub, BM_WEATHER, values.weather, CFixedPoint());
      OnUnitPrepared(*unit, enemy);
      // A ship that fired salvoes in the hour before aims them by night as by day.
      const auto* ship = dynamic_cast<const CShip*>(sub.get());
      if (night && (ship == nullptr || ship->GetAttackKind() != 2))
        AddNightModifier(*sub, CFixedPoint());
      AddSubUnitModifier(*sub, BM_LEADER_BONUS, values.leader, values.leader);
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
  // The escorts keep guarding their carriers; an escort that is gone is left out.
  for (const auto& [escort, ship] : m_Protected)
    if (IdRegistry::Find(escort) != nullptr)
    {
      writer.WriteKey(KEYWORD_PROTECT);
      writer.BeginBlock();
      writer.WriteMember(KEYWORD_UNIT, escort);
      writer.WriteMember(KEYWORD_TARGET, ship);
      writer.EndBlock();
    }
}

void CNavalCombatant::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_POSITIONING)
    reader.ReadFixedPoint(m_Positioning);
  else if (key == KEYWORD_MODIFIER)
  {
    int32_t kind = 0;
    // Surprise is the only modifier worth restoring, as the others are recorded afresh by the next
    // PrepareRound. Other valid kinds are read and ignored.
    if (reader.ReadInt(kind, 0, MODIFIER_KIND_COUNT - 1) && kind == BM_SURPRISE_BONUS)
      SetModifierApplied(kind);
  }
  else if (key == KEYWORD_PROTECT)
  {
    CID escort;
    CID ship;
    ReadBlockMembers(reader, [&escort, &ship](ScriptReader& in, const ScriptToken& member)
    {
      if (member.IsType(KEYWORD_UNIT))
        in.ReadId(escort);
      else if (member.IsType(KEYWORD_TARGET))
        in.ReadId(ship);
      else
        in.SkipValue();
    });
    // A pair is kept only when both ids were read. A block with one of them missing is dropped
    // whole, so that no escort guards a null ship.
    if (!escort.IsNull() && !ship.IsNull())
      m_Protected.emplace_back(escort, ship);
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

// --- The land side's records of the hour ---

CFixedPoint CLandCombatant::GetShoreBombardment() const
{
  // Adds up the bombardment of hostile units standing in the seas next to the battle. Units on the
  // move do not take part, and rebels on either side count as hostile to everyone. The head unit's
  // owner speaks for the whole side.
  const CProvince* battle = GetBattleProvince(GetCombat());
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (GetUnits().IsEmpty() || battle == nullptr || battle->GetTemplate() == nullptr || state == nullptr)
    return CFixedPoint();
  const CCountryTag& own = GetUnits().GetHeadData()->GetOwner();
  const CProvinceTemplate& shape = *battle->GetTemplate();
  CFixedPoint total;
  for (int32_t index = 0; index < shape.GetAdjacencyCount(); ++index)
  {
    const CProvince* sea = state->GetProvince(shape.GetAdjacency(index).neighbour);
    if (sea == nullptr || IsLand(sea))
      continue;
    for (const CUnit* unit : sea->GetUnits())
    {
      const CCountry* country = unit->GetOwner().GetCountry();
      const bool enemy = IsRebelTag(own) || IsRebelTag(unit->GetOwner()) || (country != nullptr && country->IsEnemy(own));
      if (!unit->IsMoving() && enemy)
        total = total + unit->GetAggregateType().GetShoreBombardment() * GetDefine(DEFINE_MILITARY_SHORE_BOMBARDMENT_MOD);
    }
  }
  // The define is a lower bound. With penalties as negative numbers, a sum of -0.4 against a
  // define of -0.25 is held at -0.25, while -0.1 passes unchanged. No ships mean 0, which then
  // leaves no record on the units.
  return std::max(total, GetDefine(DEFINE_MILITARY_SHORE_BOMBARDMENT_CAP));
}

bool CLandCombatant::IsEncircled(const CProvince* province)
{
  // Being cut off takes two things together: at least one day out of supply and an owner area
  // without access to the sea. Either of them alone does not bring the penalty.
  if (province == nullptr || !IsLand(province) || province->GetOutOfSupplyDays() < 1)
    return false;
  const COwnerArea* area = province->GetOwnerArea();
  return area != nullptr && area->IsValid() && area->IsLandlocked();
}

CFixedPoint CLandCombatant::GetStackingFactor(int32_t directions) const
{
  // Each direction of attack supports three units for free, and the next one costs nothing either,
  // since the product starts at the second. Nine front units from two directions leave 3, so the
  // step is applied twice; with a define of -0.1 that is 1 - 0.9 × 0.9 = 0.19. The ceiling of 100
  // bounds the loop. The result is positive and is turned into a penalty by the caller.
  const int32_t count = m_Front.GetSize() - 3 * directions;
  const CFixedPoint step = CFixedPoint::One() + GetDefine(DEFINE_MILITARY_BASE_STACKING_PENALTY);
  CFixedPoint product = CFixedPoint::One();
  for (int32_t i = 2; i <= count && i <= 100; ++i)
    product = product * step;
  return CFixedPoint::One() - product;
}

void CLandCombatant::PrepareRound(CCombatant& enemy, bool flag)
{
  CCombatant::PrepareRound(enemy, flag);
  const CCombat* battle = GetCombat();
  const CProvince* province = GetBattleProvince(battle);
  const CFixedPoint shore = GetShoreBombardment();
  // Both sides use the attacker's directions. More of them ease the crowding on either side, but
  // on the defender they also bring the envelopment penalty further down.
  const int32_t directions = IsAttacker() ? GetAttackDirections() : enemy.GetAttackDirections();
  const CFixedPoint stacking = GetStackingFactor(directions);
  const bool night = IsNightInBattle(battle);
  const CTerrain* terrain = battle != nullptr ? battle->GetTerrain() : nullptr;
  const bool island = province != nullptr && province->IsIsland();
  const bool encircled = IsEncircled(province);
  const int32_t front = m_Front.GetSize();
  for (CUnit* unit : GetUnits())
  {
    const CSubUnitDefinition& type = unit->GetAggregateType();
    CCountry* controller = unit->GetControllingCountry();
    if (IsAttacker())
      ApplyLandingPenalties(*unit, enemy);
    AddUnitModifier(*unit, BM_SHORE_BOMBARD, shore);
    // Only a defender is punished for fighting in several battles at once; the define is positive
    // and is subtracted.
    if (!IsAttacker() && unit->GetCombats().GetSize() > 1)
      AddUnitModifier(*unit, BM_MULTIPLE, -GetDefine(DEFINE_MILITARY_MULTIPLE_COMBATS_PENALTY));
    AddUnitModifier(*unit, BM_DIFFICULTY, GetDifficultyOf(controller));
    AddUnitModifier(*unit, BM_EXPERIENCE,
                    unit->GetAverageExperience() * HUNDREDTH *
                        (CFixedPoint::One() + unit->GetLeaderTraitValue(TRAIT_EXPERIENCE_BONUS)));
    AddUnitModifier(*unit, BM_MISSION_EFFICIENCY, GetEfficiencyOf(*unit));
    // The country's own combined-arms modifier comes with the country's modifiers of that kind.
    if (type.GetSoftness() >= CFixedPoint::FromRaw(330) && type.GetSoftness() <= CFixedPoint::FromRaw(670))
      AddUnitModifier(*unit, BM_COMBINED_ARMS,
                      GetDefine(DEFINE_MILITARY_COMBINED_ARMS_BONUS) +
                          unit->GetLeaderTraitValue(TRAIT_COMBINED_ARMS_BONUS));
    AddUnitModifier(*unit, BM_DISSENT,
                    GetDissentOf(*unit) * (CFixedPoint::One() + unit->GetLeaderTraitValue(TRAIT_DISSENT_IMPACT)));
    if (!unit->WasParadropped())
      AddUnitModifier(*unit, BM_LACK_OF_SUPPLIES, GetSupplyLackOf(*unit, CFixedPoint::FromRaw(250)));
    if (!IsAttacker() && unit->GetCombatState().GetDigIn() > CFixedPoint())
      AddUnitModifier(*unit, BM_DUGIN_MODIFIER,
                      unit->GetCombatState().GetDigIn() * GetDefine(DEFINE_MILITARY_DIG_IN_FACTOR) *
                          (CFixedPoint::One() + unit->GetLeaderTraitValue(TRAIT_DIGIN_BONUS)));

    // The country's stacking modifier comes with the country's modifiers of that kind.
    CFixedPoint division = stacking;
    // The theatre leader's skill takes a hundredth per point off the crowding, and the clamp below
    // stops it at zero so that it cannot become a bonus. The loss for a wide front is added after
    // the clamp, so no skill reduces that part.
    if (const CUnit* theatre = unit->GetTheatreUnit(); theatre != nullptr && theatre->GetLeader() != nullptr)
      division = division - HUNDREDTH * CFixedPoint(theatre->GetLeader()->GetSkill());
    division = std::max(division, CFixedPoint());
    if (front > 1)
      division = division + GetDefine(DEFINE_MILITARY_LAND_DIMISHING_RETURN) * CFixedPoint(front - 1);
    if (division > CFixedPoint())
      AddUnitModifier(*unit, BM_DIVISION_PENALTY, -division);

    ApplyTerrainModifier(*unit, enemy);
    AddUnitModifier(*unit, BM_WEATHER, GetWeatherOf(*unit, battle), CFixedPoint());
    OnUnitPrepared(*unit, enemy);
    if (night)
    {
      // The attack value for the night is used on both sides here, unlike AddNightModifier, which
      // tells attack from defence.
      const CFixedPoint penalty = type.GetNight().GetAttack() + GetDefine(DEFINE_MILITARY_BASE_NIGHT_PENALTY) +
                                  unit->GetLeaderTraitValue(TRAIT_NIGHT_ATTACK);
      if (penalty < CFixedPoint())
        AddUnitModifier(*unit, BM_NIGHT_MODIFIER, penalty, CFixedPoint());
    }
    const CLeader* leader = unit->GetLeader();
    // A leader whose rank is too low for the unit, or who has no skill, gives nothing at all, not
    // even the traits and terrain bonuses that are added below.
    if (leader != nullptr && unit->IsLeaderRankSufficient() && leader->GetSkill() > 0)
    {
      const CString terrainKey = terrain != nullptr ? terrain->GetKey() : CString();
      CFixedPoint bonus = GetDefine(DEFINE_MILITARY_COMBAT_LEADER_IMPACT) * CFixedPoint(leader->GetSkill());
      if (IsAttacker())
        bonus = bonus + unit->GetLeaderTraitValue(TRAIT_OFFENCE_MODIFIER) +
                (terrain != nullptr ? leader->GetTraitValue(TRAIT_TERRAIN_ATTACK, terrainKey) : CFixedPoint());
      else
        bonus = bonus + unit->GetLeaderTraitValue(TRAIT_DEFENCE_MODIFIER) +
                (terrain != nullptr ? leader->GetTraitValue(TRAIT_TERRAIN_DEFENCE, terrainKey) : CFixedPoint());
      AddUnitModifier(*unit, BM_LEADER_BONUS, bonus);
    }
    // The first two directions are free. Four directions count as 2, and without a trait each is
    // worth 0.25 of the define, so half of it is taken off. A strongly negative trait could turn
    // the product below zero; the clamp makes that no penalty instead of a bonus. Islands are
    // exempt.
    if (!IsAttacker() && directions > 2 && !island)
    {
      const CFixedPoint penalty = GetDefine(DEFINE_MILITARY_ENVELOPMENT_PENALTY) * CFixedPoint(directions - 2) *
                                  (unit->GetLeaderTraitValue(TRAIT_ENVELOPMENT_BONUS) + CFixedPoint::FromRaw(250));
      AddUnitModifier(*unit, BM_ENVELOPMENT_PENALTY, -std::max(penalty, CFixedPoint()));
    }
    if (!IsAttacker() && encircled)
    {
      const CFixedPoint penalty = GetDefine(DEFINE_MILITARY_ENCIRCLED_PENALTY) *
                                  (CFixedPoint::One() + unit->GetLeaderTraitValue(TRAIT_ENCIRCLEMENT_BONUS));
      AddUnitModifier(*unit, BM_ENCIRCLEMENT_PENALTY, -std::max(penalty, CFixedPoint()));
    }
  }
}

// --- The air side's records of the hour ---

int32_t CCombatant::GetRadarLevel() const
{
  const CProvince* battle = GetBattleProvince(GetCombat());
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (GetCountries().IsEmpty() || battle == nullptr)
    return 0;
  const CCountry* own = GetCountries().GetHeadData().GetCountry();
  const auto friendly = [own](const CProvince& province)
  { return own != nullptr && province.GetController().IsValid() && own->IsFriend(province.GetController(), false); };
  const auto radarOf = [](const CProvince& province)
  { return province.GetProvinceModifier().GetValueFlexible(MODIFIER_RADAR_LEVEL).GetTruncated(); };
  // The best friendly station counts, not their sum: with level 2 in the battle province and 5
  // next door the result is 5. Friendship is judged for the side's head country, and without such
  // a country the level is 0.
  int32_t level = friendly(*battle) ? radarOf(*battle) : 0;
  if (const CProvinceTemplate* shape = battle->GetTemplate(); shape != nullptr && state != nullptr)
    for (int32_t index = 0; index < shape->GetAdjacencyCount(); ++index)
      if (const CProvince* neighbour = state->GetProvince(shape->GetAdjacency(index).neighbour))
        if (friendly(*neighbour))
          level = std::max(level, radarOf(*neighbour));
  return level;
}

void CAirCombatant::PrepareRound(CCombatant& enemy, bool flag)
{
  CCombatant::PrepareRound(enemy, flag);
  const CCombat* battle = GetCombat();
  const CProvince* province = GetBattleProvince(battle);
  const auto countWings = [](const CCombatant& side)
  {
    int32_t count = 0;
    for (const CUnit* unit : side.GetUnits())
      count += static_cast<int32_t>(unit->GetSubUnits().size());
    return count;
  };
  const int32_t own = countWings(*this);
  const int32_t others = countWings(enemy);
  // The larger side pays in proportion to its surplus. With 6 wings against 4, a third of the
  // define applies, since 2 / 6 are too many. Equal or smaller numbers cost nothing, and the
  // branch also keeps the divisor above zero.
  const CFixedPoint division = others < own ? GetDefine(DEFINE_MILITARY_AIR_STACKING_PENALTY) *
                                                  CFixedPoint(own - others) / CFixedPoint(own)
                                            : CFixedPoint();
  const int32_t radar = GetRadarLevel();
  const bool fog = CCurrentGameState::GetInstance()->IsFogOfWar();
  const bool night = IsNightInBattle(battle);
  const auto intelOf = [province](const CCombatant& side)
  {
    return province != nullptr && !side.GetCountries().IsEmpty() ? province->GetIntelLevel(side.GetCountries().GetHeadData())
                                                                 : 0;
  };
  for (CUnit* unit : GetUnits())
  {
    const CCountry* owner = unit->GetOwner().GetCountry();
    const SSubUnitValues values(*unit, battle, owner, CFixedPoint::One());
    const int32_t intel = province != nullptr ? province->GetIntelLevel(unit->GetOwner()) : 0;
    // An intelligence level of 1 is the neutral point. Level 3 adds the define twice, and level 0
    // takes it off once.
    const CFixedPoint efficiency =
        values.efficiency + GetDefine(DEFINE_MILITARY_AIR_INTELLIGENCE_EFFICIENCY) * CFixedPoint(intel - 1);
    const CUnitBase* base = unit->GetBase();
    const CProvince* home = base != nullptr ? base->GetProvince() : nullptr;
    // The battle province itself or a direct neighbour of the home base counts as near. A wing
    // without a base is not near anything.
    const bool nearBase = home != nullptr && province != nullptr &&
                          (home == province || (home->GetTemplate() != nullptr &&
                                                home->GetTemplate()->IsAdjacentTo(province->GetId())));
    const int32_t order = unit->GetOrder() != nullptr ? unit->GetOrderType() : KEYWORD_NONE;
    const CFixedPoint intercept = order == KEYWORD_AIR_INTERCEPT     ? GetDefine(DEFINE_MILITARY_INTERCEPT_ATTACK_BONUS)
                                  : order == KEYWORD_AIR_SUPERIORITY ? GetDefine(DEFINE_MILITARY_AIR_SUP_DEFEND_BONUS)
                                                                     : CFixedPoint();
    // Pride takes effect only over a province in which the unit's owner has a core.
    const CFixedPoint pride = owner != nullptr && province != nullptr && province->HasCore(unit->GetOwner())
                                  ? owner->GetGlobalModifier().GetValueFlexible(MODIFIER_TERRITORIAL_PRIDE)
                                  : CFixedPoint();
    const CFixedPoint radarImpact =
        owner != nullptr ? owner->GetTechnologyStatus().GetValue(KEYWORD_RADAR_IMPACT) : CFixedPoint();
    const CFixedPoint radarValue =
        CFixedPoint(radar) * GetDefine(DEFINE_MILITARY_RADAR_COMBAT_IMPACT) * (CFixedPoint::One() + radarImpact);
    CFixedPoint awacs;
    // Better knowledge of the battle province than the enemy's gives a bonus, but under fog of war
    // only from level 9 upwards. Level 10 against 7 gives 3 × the define / 100. Being behind costs
    // nothing here, as the enemy's own pass through this code gives it the bonus.
    if ((!fog || intel > 8) && !GetCountries().IsEmpty() && !enemy.GetCountries().IsEmpty())
    {
      const int32_t difference = intel - intelOf(enemy);
      if (difference > 0)
        awacs = GetDefine(DEFINE_MILITARY_AWACS_BONUS) * CFixedPoint(difference) / CFixedPoint(100);
    }
    // A wing on a carrier whose ship carries an intact early-warning component.
    CFixedPoint carrierWarning;
    if (const auto* carrier = dynamic_cast<const CUnitBaseCarrier*>(base))
      if (const CSubUnit* warning = FindEarlyWarningComponent(carrier->GetShip()))
        carrierWarning =
            warning->GetDefinition().GetAirDetection() * GetDefine(DEFINE_MILITARY_AWACS_BONUS) / CFixedPoint(100);
    for (const auto& sub : unit->GetSubUnits())
    {
      const CSubUnitDefinition& type = sub->GetDefinition();
      AddSubUnitModifier(*sub, BM_DIFFICULTY, values.difficulty, values.difficulty);
      const CFixedPoint experience = values.GetExperience(*sub);
      AddSubUnitModifier(*sub, BM_EXPERIENCE, experience, experience);
      if (nearBase)
        AddSubUnitModifier(*sub, BM_BASE_PROXIMITY, GetDefine(DEFINE_MILITARY_BASE_PROXIMITY_BONUS),
                           GetDefine(DEFINE_MILITARY_BASE_PROXIMITY_BONUS));
      // Bombers get nothing from interception or air superiority orders, even when their unit
      // flies under one.
      if (!type.IsBomber())
        AddSubUnitModifier(*sub, BM_INTERCEPT, intercept, CFixedPoint());
      AddSubUnitModifier(*sub, BM_MISSION_EFFICIENCY, efficiency, efficiency);
      AddSubUnitModifier(*sub, BM_LACK_OF_SUPPLIES, values.supply, values.supply);
      AddSubUnitModifier(*sub, BM_TERRITORIAL_PRIDE, pride, pride);
      // The country's radio value comes with the country's modifiers of that kind.
      AddSubUnitModifier(*sub, BM_DISSENT, values.dissent, values.dissent);
      if (division < CFixedPoint())
        AddSubUnitModifier(*sub, BM_DIVISION_PENALTY, division, CFixedPoint());
      if (radar != 0)
        AddSubUnitModifier(*sub, BM_RADAR_STATION, radarValue, radarValue);
      // Intelligence and the carrier's early warning are added as two records of the same kind, so
      // either may be absent without affecting the other.
      AddSubUnitModifier(*sub, BM_AWACS, awacs, CFixedPoint());
      AddSubUnitModifier(*sub, BM_AWACS, carrierWarning, CFixedPoint());
      AddSubUnitModifier(*sub, BM_WEATHER, values.weather, CFixedPoint());
      OnUnitPrepared(*unit, enemy);
      if (night)
        AddNightModifier(*sub, HUNDREDTH * type.GetAirDetection());
      AddSubUnitModifier(*sub, BM_LEADER_BONUS, values.leader, values.leader);
    }
  }
}

// --- Targets ---

namespace
{
CFixedPoint StatisticOf(const CCountry* country, int32_t keyword)
{
  return country != nullptr ? country->GetTechnologyStatus().GetValue(keyword) : CFixedPoint();
}

template <typename Visit> void ForEachSubUnit(const CCombatant& side, Visit&& visit)
{
  for (const CUnit* unit : side.GetUnits())
    for (const auto& sub : unit->GetSubUnits())
      visit(*sub);
}

// A fixed-point halving or doubling: × 1000/2000 or × 2000/1000, truncated.
CFixedPoint Halved(CFixedPoint value) { return value * CFixedPoint::FromRaw(500); }
CFixedPoint Doubled(CFixedPoint value) { return value * CFixedPoint(2); }

CFixedPoint ScoreTarget(const CSubUnit& target)
{
  // Damaged targets draw fire: the score grows with the equipment already lost, and the fixed 0.25
  // keeps an intact target from scoring zero. The type's priority multiplies the whole, so a
  // priority of 0 means the type is not chosen as best target, though a random pick can still hit
  // on it.
  return (HUNDREDTH * (target.GetMaxEquipmentStrength() - target.GetEquipmentStrength()) + CFixedPoint::FromRaw(250)) *
         CFixedPoint(target.GetDefinition().GetPriority());
}
} // namespace

int32_t CCombatant::GetDiceSize(EMilitaryDefine slot)
{
  // A die of size 0 would be a division by zero in the modulo of the roll, so anything below 1 is
  // raised to 1. The static array remembers the complaint for each define, so that the log gets
  // one line and not one per shot; a valid value resets it, and a later bad one is reported again.
  static std::array<bool, DEFINE_MILITARY_COUNT> s_Reported{};
  const int32_t size = GetDefine(slot).GetTruncated();
  bool& reported = s_Reported[static_cast<size_t>(slot)];
  if (size >= 1)
  {
    reported = false;
    return size;
  }
  if (!reported)
    KLOG(LOG_ERROR) << "The dice define " << GetDefinesKey(DEFINES_MILITARY, slot) << " is below 1; 1 is used"
                    << std::endl;
  reported = true;
  return 1;
}

void CCombatant::CollectLiveTargets(const CCombatant& enemy)
{
  m_Targets.Clear();
  ForEachSubUnit(enemy, [this](CSubUnit& sub)
  {
    // Sub-units that the damage already pending will destroy are left out, so that shots are not
    // spent on them. The list is built anew on every call and replaces what was collected for the
    // previous shooter.
    if (!sub.IsDestroyedByPendingDamage())
      m_Targets.Add(&sub);
  });
}

CSubUnit* CCombatant::PickRandomTarget()
{
  if (m_Targets.GetCount() == 0)
    return nullptr;
  return m_Targets.Get(NextRandom(RandomLocation(RANDOM_SOURCE, 1460)) % m_Targets.GetCount());
}

namespace
{
// The target of the highest weighed score above 0, the first of equal ones.
template <typename Weigh> CSubUnit* PickHighest(const CTargetList& targets, Weigh&& weigh)
{
  CSubUnit* best = nullptr;
  // The best score starts at 0 and the comparison is strict, so a list whose scores are all zero
  // yields null even though it is not empty.
  CFixedPoint bestScore;
  for (int32_t index = 0; index < targets.GetCount(); ++index)
  {
    CSubUnit* target = targets.Get(index);
    const CFixedPoint score = weigh(*target, ScoreTarget(*target));
    if (score > bestScore)
    {
      best = target;
      bestScore = score;
    }
  }
  return best;
}
} // namespace

CSubUnit* CCombatant::PickBestTarget() const
{
  return PickHighest(m_Targets, [](const CSubUnit&, CFixedPoint score) { return score; });
}

CSubUnit* CCombatant::PickBestAirTarget(const CSubUnit& shooter) const
{
  const CCountry* owner = shooter.GetUnit() != nullptr ? shooter.GetUnit()->GetOwner().GetCountry() : nullptr;
  // The owner's research weighs bombers and other targets separately. With 0.5 for bombers and
  // nothing for the rest, a bomber scoring 2 counts as 3 and beats a fighter scoring 2.5. Without
  // an owner both weights are 1.
  const CFixedPoint bombers = CFixedPoint::One() + StatisticOf(owner, KEYWORD_BOMBER_TARGETING);
  const CFixedPoint others = CFixedPoint::One() + StatisticOf(owner, KEYWORD_FIGHTER_TARGETING);
  return PickHighest(m_Targets, [&](const CSubUnit& target, CFixedPoint score)
                     { return score * (target.GetDefinition().IsBomber() ? bombers : others); });
}

void CNavalCombatant::CollectTargets(const CCombatant& enemy, const CSubUnit& ship)
{
  CTargetList& targets = GetTargets();
  targets.Clear();
  const CFixedPoint distance = GetCombat() != nullptr ? GetCombat()->GetDistance() : CFixedPoint();
  const bool logging = IsLogCategoryEnabled(LOG_COMBAT);
  const CSubUnitDefinition& type = ship.GetDefinition();
  ForEachSubUnit(enemy, [&](CSubUnit& candidate)
  {
    // A candidate with less than 0.1 of its manpower is not worth a salvo and is passed over
    // before any draw is made for it.
    if (candidate.GetManpowerStrength() < CFixedPoint::FromRaw(100))
      return;
    if (logging)
      KLOG(LOG_COMBAT) << "targeting check for " << candidate.GetName() << std::endl
                       << "range: " << distance.GetTruncated() << std::endl;
    // A ship with components is judged by their ranges: a submarine must be within both kinds.
    const bool submarine = candidate.GetDefinition().IsSub();
    // A ship without components is measured by its own distance against that of the battle. With
    // components, the weapon ranges decide instead, and only for ships as targets; a wing is not
    // held back by range in that case.
    if (ship.GetSlotComponents().empty())
    {
      if (ship.GetDistance() < distance)
        return;
    }
    else if (candidate.IsShip() && (ship.GetWeaponRange(KEYWORD_NAVAL) < distance ||
                                    (submarine && ship.GetWeaponRange(KEYWORD_ASW) < distance)))
      return;
    // A submarine must be detected first, unless it has a target of its own and has thereby shown
    // itself. With a detection of 6 the threshold is 30, so draws of 31 to 99 miss it and 0 to 30
    // find it.
    if (submarine && candidate.GetLinkedSubUnit() == nullptr &&
        (CFixedPoint(5) * type.GetSubDetection()).GetTruncated() <
            static_cast<int32_t>(NextRandom(RandomLocation(RANDOM_SOURCE, 1501)) % 100))
      return;
    // Finding a submarine is not enough: a ship without an attack against submarines leaves it off
    // the list.
    if (candidate.IsDestroyedByPendingDamage() || (submarine && type.GetSubAttack() <= CFixedPoint()))
      return;
    if (targets.Add(&candidate) && logging)
      KLOG(LOG_COMBAT) << "target added:" << candidate.GetName() << std::endl;
  });
}

CSubUnit* CNavalCombatant::CheckTarget(CCombatant& enemy, CSubUnit& ship)
{
  const CUnit* fleet = ship.GetUnit();
  const CCountry* country = fleet != nullptr ? fleet->GetControllingCountry() : nullptr;
  // The ship's and the side's positioning become a whole number in hundredths: 0.1 for the ship
  // and 0.4 for the side give 50 without research. The halved value for the night is used for
  // confusion only; keeping a target has its own night test.
  const int32_t skill = ((ship.GetDefinition().GetPositioning() + m_Positioning) * CFixedPoint(100) *
                         (CFixedPoint::One() + StatisticOf(country, KEYWORD_POSITIONING)))
                            .GetTruncated();
  const bool night = IsNightInBattle(GetCombat());
  const int32_t judged = night ? skill / 2 : skill;
  const auto draw = [](int32_t line, int32_t modulo) { return static_cast<int32_t>(NextRandom(RandomLocation(RANDOM_SOURCE, line)) % modulo); };

  CSubUnit* target = ship.GetLinkedSubUnit();
  // An old target may be lost. A skill of 20 gives 30, so draws of 31 to 49 lose it, 19 in 50;
  // from a skill of 39 upwards this draw cannot fail. A draw is skipped once the target is gone,
  // so changing the order of these tests changes which draws are made.
  if (target != nullptr && skill + 10 < draw(1540, 50))
    target = nullptr;
  // By night, draws of 81 to 99 lose the target as well, 19 in 100, whatever the skill.
  if (target != nullptr && night && draw(1543, 100) > 80)
    target = nullptr;
  if (target != nullptr && fleet != nullptr && target->GetUnit() != nullptr &&
      target->GetUnit()->GetOwner().GetIndex() == fleet->GetOwner().GetIndex() && draw(1547, 100) < 75)
    target = nullptr;
  // A target whose unit has left the enemy's list, by retreat or destruction, must not be shot at
  // any more, so this test is certain and not a matter of chance.
  if (target != nullptr && (target->GetUnit() == nullptr || !enemy.GetUnits().Contains(target->GetUnit())))
    target = nullptr;

  // With no target left, the ship either gets confused or looks for a new one. A skill of 50 is
  // confused by draws of 51 to 79, which is 29 in 80; by night it is judged as 25, and 54 in 80
  // fail.
  if (target == nullptr)
  {
    // A long-range attack, or a salvo that reaches, keeps a ship from confusion.
    const bool confused = judged < draw(1555, 80) &&
                          !(fleet != nullptr && fleet->GetOrder() != nullptr &&
                            fleet->GetOrderType() == KEYWORD_LONG_RANGE_SHIP_ATTACK) &&
                          !ship.HasSalvoInRange(GetCombat() != nullptr ? GetCombat()->GetDistance() : CFixedPoint());
    if (confused)
    {
      const CLeader* commander = GetCommander();
      // Confusion seldom hits friends: a commander of skill 3 leaves draws of 0 to 3, four in a
      // hundred, and a skill of 7 rules it out. In the other cases the target stays null and the
      // ship holds its fire.
      if (draw(1561, 100) < 7 - (commander != nullptr ? commander->GetSkill() : 0))
      {
        int32_t count = 0;
        ForEachSubUnit(*this, [&count](CSubUnit&) { ++count; });
        int32_t position = draw(1565, std::max(count, 1));
        ForEachSubUnit(*this, [&](CSubUnit& own)
        {
          // The walk passes over the ship itself without counting it, though the draw included it.
          // With 5 sub-units the positions run from 0 to 4 but only 4 can be reached, so the last
          // one leaves no target. The counter goes on below zero after a hit, so a second match is
          // impossible.
          if (&own != &ship && position-- == 0)
            target = &own;
        });
      }
    }
    else
    {
      CollectTargets(enemy, ship);
      const CFixedPoint targeting = ship.GetTargetingScore();
      // Better targeting makes the deliberate choice likelier. A score of 0.6 is 60, so draws of
      // 61 to 99 shoot at random and the rest take the best target.
      const bool random = targeting * CFixedPoint(100) < CFixedPoint(draw(1574, 100));
      target = random ? PickRandomTarget() : PickBestTarget();
      if (IsLogCategoryEnabled(LOG_COMBAT) && target != nullptr)
        KLOG(LOG_COMBAT) << (random ? "random target: " : "best target: ") << target->GetName() << " skill: "
                         << FormatFixedPoint(targeting, 2) << std::endl;
    }
  }
  // The outcome is stored even when it is null. It is the target the tests above start from next
  // time, and a submarine that holds one can be found without a detection draw.
  ship.SetLinkedSubUnit(target);
  return target;
}

CFixedPoint CNavalCombatant::GetAverageSpeed() const
{
  // Averages over ships and not over fleets, leaving out fleets that are disengaging, so a slow
  // group on its way out does not hold back the figure. With no ship left the speed is 0.
  int64_t sum = 0;
  int64_t count = 0;
  for (const CUnit* unit : GetUnits())
    if (unit->GetDisengageCounter() <= 0)
      for (const auto& sub : unit->GetSubUnits())
        if (sub->IsShip())
        {
          sum += sub->GetDefinition().GetMaximumSpeed().GetRaw();
          ++count;
        }
  return count > 0 ? CFixedPoint::FromRaw(static_cast<int32_t>(sum / count)) : CFixedPoint();
}

CFixedPoint CNavalCombatant::Manoeuvre(CSubUnit& ship, const CCombatant& enemy, const CSubUnit* target,
                                      CFixedPoint ownSpeed)
{
  const auto* naval = dynamic_cast<const CNavalCombatant*>(&enemy);
  const CFixedPoint enemySpeed = naval != nullptr ? naval->GetAverageSpeed() : CFixedPoint();
  const CUnit* fleet = ship.GetUnit();
  const bool logging = IsLogCategoryEnabled(LOG_COMBAT);
  const CFixedPoint least = CFixedPoint::One();
  // Missile salvoes (weapon mode 2) are fired from afar: against them, and by them, ships close at half speed.
  const auto salvoes = [](const CSubUnit* sub)
  {
    const auto* firing = dynamic_cast<const CShip*>(sub);
    return firing != nullptr && firing->GetAttackKind() == 2;
  };
  const CFixedPoint seen = salvoes(target) ? Halved(enemySpeed) : enemySpeed;
  // A ship that is breaking off, or has no organisation left, does not close in. Its distance
  // grows by the enemy's average speed instead, and the returned 0 says that it made no headway.
  if ((fleet != nullptr && fleet->GetDisengageCounter() > 0) || ship.GetOrganisation() <= CFixedPoint())
  {
    if (logging)
      KLOG(LOG_COMBAT) << ship.GetName() << FormatFixedPoint(seen, 3) << " km/h  2" << std::endl;
    ship.SetCurrentDistance(std::max(ship.GetCurrentDistance() + seen, least));
    return CFixedPoint();
  }
  // A ship starts from half of its top speed. If its fleet has any carrier, all ships of that
  // fleet stay back with a speed of 0, and the later factors leave it at that; only a faster enemy
  // can still shorten the distance.
  CFixedPoint speed = Halved(ship.GetDefinition().GetMaximumSpeed());
  if (fleet != nullptr)
    for (const auto& sub : fleet->GetSubUnits())
      if (sub->GetDefinition().GetCarrierSize() > CFixedPoint())
        speed = CFixedPoint();
  if (target != nullptr)
  {
    // Within half of its range a ship has no need to come closer to its target. Farther out it
    // closes at a quarter of its top speed, since the half is halved again. Without a target the
    // doubling restores the full speed, so it searches faster than it fights.
    if (ship.GetCurrentDistance() <= Halved(ship.GetDistance()))
      speed = CFixedPoint();
    speed = Halved(speed);
  }
  else
    speed = Doubled(speed);
  if (salvoes(&ship))
    speed = Halved(speed);
  // A faster enemy side closes the gap on its own. With a top speed of 30 and a target the ship
  // makes 7.5; if the enemy averages 28 against 25, 3 is added, and a distance of 40 becomes 29.5.
  // The distance does not go below 1.
  if (enemySpeed > ownSpeed)
    speed = speed + (enemySpeed - ownSpeed);
  if (logging)
    KLOG(LOG_COMBAT) << ship.GetName() << FormatFixedPoint(speed, 3) << "/" << FormatFixedPoint(seen, 3)
                     << " km/h" << std::endl;
  ship.SetCurrentDistance(std::max(ship.GetCurrentDistance() - speed, least));
  return speed;
}

// --- The air fire ---

CSubUnit* CAirCombatant::ChooseTarget(const CCombatant& enemy, CSubUnit& wing)
{
  // A wing stays with its target from one hour to the next as long as the link is set; new targets
  // are collected only without one. A null result is stored too, so the wing searches again next
  // time.
  if (CSubUnit* kept = wing.GetLinkedSubUnit())
    return kept;
  CollectLiveTargets(enemy);
  const bool random = wing.GetTargetingScore() * CFixedPoint(100) <
                      CFixedPoint(static_cast<int32_t>(NextRandom(RandomLocation(RANDOM_SOURCE, 1609)) % 100));
  CSubUnit* target = random ? PickRandomTarget() : PickBestAirTarget(wing);
  wing.SetLinkedSubUnit(target);
  return target;
}

void CAirCombatant::FireAt(CCombatant& enemy)
{
  const auto draw = [](int32_t line, int32_t modulo) { return static_cast<int32_t>(NextRandom(RandomLocation(RANDOM_SOURCE, line)) % modulo); };
  const int32_t orgDice = GetDiceSize(DEFINE_MILITARY_AIR_COMBAT_ORG_DICE_SIZE);
  const int32_t strDice = GetDiceSize(DEFINE_MILITARY_AIR_COMBAT_STR_DICE_SIZE);
  const int32_t critical = GetDefine(DEFINE_MILITARY_AIR_COMBAT_CRITICAL_HIT_DAMAGE_CHANCE).GetTruncated();
  for (CUnit* unit : GetUnits())
    for (const auto& wing : unit->GetSubUnits())
    {
      const CFixedPoint attack = wing->GetDefinition().GetAirAttack();
      if (attack <= CFixedPoint())
        continue;
      CSubUnit* target = ChooseTarget(enemy, *wing);
      if (target == nullptr)
        continue;
      const CFixedPoint shots = attack * wing->GetOffenceMultiplier();
      // The whole part gives certain shots and the rest a chance of one more. At 2.75 shots the
      // raw value is 2750: two are certain, and draws of 0 to 74 add a third.
      int32_t count = shots.GetTruncated();
      if (draw(1625, 100) < (shots.GetRaw() % 1000) / 10)
        ++count;
      // The target is tested again before each shot, so the remaining ones are saved as soon as
      // the pending damage is enough to destroy it. They are not aimed at another target.
      for (int32_t shot = 0; shot < count && !target->IsDestroyedByPendingDamage(); ++shot)
      {
        if (!target->IsHit(target->GetDefenceMultiplier() * target->GetDefinition().GetAirDefence()))
          continue;
        // The added 1 makes every hit cost something: a die of 4 gives 1 to 4. A critical hit
        // multiplies the strength part only and leaves the organisation damage as rolled.
        const int32_t organisation = 1 + draw(1633, orgDice);
        CFixedPoint strength(1 + draw(1634, strDice));
        if (draw(1636, 100) < critical)
          strength = strength * GetDefine(DEFINE_MILITARY_AIR_COMBAT_CRITICAL_HIT_DAMAGE_MUL);
        CFixedPoint equipmentDamage = strength * GetDefine(DEFINE_MILITARY_AIR_COMBAT_STR_DAMAGE_MODIFIER);
        CFixedPoint organisationDamage =
            CFixedPoint(organisation) * GetDefine(DEFINE_MILITARY_AIR_COMBAT_ORG_DAMAGE_MODIFIER);
        // Carrier air groups have their own scale for both kinds of damage, applied on top of the
        // general one.
        if (target->GetDefinition().IsCag())
        {
          equipmentDamage = equipmentDamage * GetDefine(DEFINE_MILITARY_AIR_COMBAT_CAG_STR_DAMAGE_MOD);
          organisationDamage = organisationDamage * GetDefine(DEFINE_MILITARY_AIR_COMBAT_CAG_ORG_DAMAGE_MOD);
        }
        target->AddEquipmentDamage(equipmentDamage);
        target->AddOrganisationDamage(organisationDamage);
      }
    }
}

// --- The land fire's random targets ---

CSubUnit* CLandCombatant::PickRandomSubUnit(const CUnit& unit)
{
  std::vector<CSubUnit*> ready;
  // Only sub-units that are ready can be hit here, each with the same chance. The caller has to
  // expect null for a unit that has none.
  for (const auto& sub : unit.GetSubUnits())
    if (sub->IsReady())
      ready.push_back(sub.get());
  if (ready.empty())
    return nullptr;
  return ready[NextRandom(RandomLocation(RANDOM_SOURCE, 1662)) % ready.size()];
}

CSubUnit* CLandCombatant::PickRandomUnitTarget(const CCombatant& enemy, SQuickRandom& generator)
{
  const auto* land = dynamic_cast<const CLandCombatant*>(&enemy);
  // An enemy that is not a land side, or has nobody at the front, offers no target. Reserves and
  // retreating units are not looked at, so the front shields them.
  if (land == nullptr || land->m_Front.IsEmpty())
    return nullptr;
  // Drawing again only helps while some front unit has a ready sub-unit.
  bool any = false;
  for (const CUnit* unit : land->m_Front)
    for (const auto& sub : unit->GetSubUnits())
      any = any || sub->IsReady();
  if (!any)
    return nullptr;
  const uint32_t count = static_cast<uint32_t>(land->m_Front.GetSize());
  // A unit without a ready sub-unit simply leads to another draw. The check above guarantees that
  // at least one front unit can answer, and without it the loop might not end. The units are drawn
  // first, so a small unit is picked as often as a large one.
  for (;;)
  {
    uint32_t index = NextQuickRandom(generator) % count;
    auto unit = land->m_Front.begin();
    while (index-- > 0)
      ++unit;
    if (CSubUnit* sub = PickRandomSubUnit(**unit))
      return sub;
  }
}

// --- Retreat ---

namespace
{
// A copy to walk while the walk takes units out of the list.
std::vector<CUnit*> CopyOf(const CList<CUnit*>& list)
{
  std::vector<CUnit*> units;
  for (CUnit* unit : list)
    units.push_back(unit);
  return units;
}

// From inside the battle's step: the unit's going decides no battle, the steps that follow do.
void DeleteFromGame(CUnit* unit)
{
  if (CCurrentGameState* state = CCurrentGameState::GetExisting())
    state->DeleteUnit(unit, false, 1);
}
} // namespace

bool CCombatant::Retreat(CUnit* unit)
{
  // Takes one unit out of the battle and sends it off. True means that it survives, on its way or
  // standing where it is; false means that it was deleted or that there was no unit or battle to
  // act on. After false the caller must not use the unit any more.
  CCombat* battle = m_Combat;
  if (unit == nullptr || battle == nullptr)
    return false;
  // A unit standing in the battle province needs somewhere to go. One that attacks from outside
  // just stays where it is, so destination and location are equal and it is halted below instead
  // of being given a path.
  CProvince* destination = unit->GetLocation() == battle->GetProvince() ? unit->FindRetreatProvince() : unit->GetLocation();
  if (destination == nullptr || unit->IsNoRetreat())
  {
    DeleteFromGame(unit);
    return false;
  }
  if (IsLogCategoryEnabled(LOG_COMBAT))
    KLOG(LOG_COMBAT) << "Retreat: " << unit->GetName() << " " << destination->GetId() << std::endl;
  unit->SetNoRetreat(false);
  unit->RemoveCombat(battle);
  // The unit leaves the side before anything else is decided, so whatever happens below, the lines
  // and lists no longer name it. The copies made by the callers are what keeps their loops valid
  // here.
  RemoveUnit(unit, true);
  if (unit->IsNavy() && !unit->IsDestroyedByPendingDamage())
  {
    LocalisedText text = GetText(TEXT_TAG, CString("NAVALCOMBAT_RETREAT"));
    text.SetArgument(CString("UNIT"), unit->GetName());
    battle->AddInfoLine(text.ToString(GetDisplayGrammar()));
  }
  // This battle has been left above, so being in combat here means another one. A fleet that
  // cannot disengage from it yet only notes its destination and is marked as retreating, without a
  // path.
  if (unit->IsNavy() && unit->IsInCombat() && !unit->CanDisengage())
  {
    unit->SetPossibleRetreat(destination->GetId());
    unit->SetRetreating(true);
    return true;
  }
  CProvince* location = unit->GetLocation();
  CList<int32_t> found;
  // A unit that has to move but finds no way is lost, just like one without a destination. The
  // path search is skipped when it may stay where it is.
  if (destination != location && (location == nullptr || !CPathFind().FindPath(unit, location, destination, found)))
  {
    DeleteFromGame(unit);
    return false;
  }
  // Whatever order an army had is replaced by an empty one before the path is set, so that it does
  // not go on with its old mission. Fleets and wings keep theirs.
  if (unit->IsArmy())
    unit->SetOrder(CreateOrder(unit, KEYWORD_NONE, nullptr));
  if (destination == location)
    unit->Halt(true);
  else
  {
    std::vector<int32_t> path;
    for (const int32_t id : found)
      path.push_back(id);
    unit->SetPath(path, true);
    if (const CCurrentGameState* state = CCurrentGameState::GetExisting())
      unit->SetStartDate(state->GetCurrentDate());
    unit->SetEndDate(unit->GetEstimatedArrivalDate());
    // What the unit leaves behind is burnt on every machine alike, as the removal command would do it once.
    if (unit->IsScorchedEarth() && location != nullptr)
      for (const auto& building : location->GetBuildings())
        if (building != nullptr)
          building->Clear();
  }
  if (unit->IsArmy() && battle->GetDefender() != nullptr)
  {
    // A retreating army gets a start that depends on the defender who has come farthest on a move
    // of his own. With a progress of 400 and a define of 0.5 it starts at 200. A retreating
    // defender has already left the list and does not count itself.
    int32_t highest = 0;
    for (const CUnit* defender : battle->GetDefender()->GetUnits())
      highest = std::max(highest, defender->GetMovementProgress());
    unit->SetMovementProgress((GetDefine(DEFINE_MILITARY_RETREAT_PROGRESS) * CFixedPoint::FromRaw(highest)).GetRaw());
  }
  unit->SetRetreating(true);
  // A fleet that has lost its last ship has nothing left to sail with and is removed here.
  if (unit->IsNavy() && unit->GetSubUnits().empty())
  {
    DeleteFromGame(unit);
    return false;
  }
  return true;
}

bool CCombatant::RetreatAll()
{
  if (IsLogCategoryEnabled(LOG_COMBAT) && m_Combat != nullptr)
    KLOG(LOG_COMBAT) << "Retreat " << m_Combat->GetName() << " " << m_Units.GetSize() << " "
                     << (m_Combat->GetProvince() != nullptr ? m_Combat->GetProvince()->GetName() : CString())
                     << std::endl;
  // The result tells whether every unit was able to retreat. A unit that cannot is still passed to
  // Retreat, which deletes it if it has no way out. A leader whose unit gets away loses his row of
  // wins.
  bool all = true;
  const std::vector<CUnit*> units = CopyOf(m_Units);
  for (CUnit* unit : units)
  {
    // Gone with a fleet or an air group that transported it and was deleted before it.
    if (!m_Units.Contains(unit))
      continue;
    if (!unit->CanRetreat())
      all = false;
    else if (CLeader* leader = unit->GetLeader())
      leader->SetRowWins(0);
    Retreat(unit);
  }
  return all;
}

// --- The land side's lines ---

void CLandCombatant::UpdateLines()
{
  CCombat* battle = GetCombat();
  const bool decidable = battle != nullptr && battle->MayBeDecided();
  const std::vector<CUnit*> front = CopyOf(m_Front);
  for (CUnit* unit : front)
  {
    if (unit->IsFitForCombat())
      continue;
    // Before the battle may be decided nobody leaves the front. The unit stays in line although it
    // is unfit, and the mark means that a retreat attempted meanwhile would delete it.
    if (!decidable)
    {
      unit->SetNoRetreat(true);
      continue;
    }
    // The mark from earlier hours has to be cleared first, because Retreat deletes a unit that
    // still carries it.
    unit->SetNoRetreat(false);
    m_Front.Remove(unit);
    Retreat(unit);
    // Each defender driven from the front triggers the pushback damage, so two of them in one hour
    // trigger it twice. Attackers giving way do not.
    if (!IsAttacker())
      battle->ApplyPushbackDamage();
  }
  const CFixedPoint width = battle != nullptr ? battle->GetCombatWidth() : CFixedPoint();
  const auto used = [this]
  {
    CFixedPoint sum;
    for (const CUnit* unit : m_Front)
      sum = sum + GetUnitCombatWidth(*unit);
    return sum;
  };
  if (HasFrontRoom())
  {
    // The used width is summed again on every turn, as each new unit changes it. The loop ends
    // when the front is over its width, the reserves are empty, or no reserve passes its draw this
    // hour.
    while (width - used() >= CFixedPoint() && !m_Reserves.IsEmpty())
    {
      CUnit* unit = PickReinforcement();
      if (unit == nullptr)
        break;
      m_Reserves.Remove(unit);
      m_Front.Append(unit);
    }
  }
  else if (!m_Front.IsEmpty() && used() - GetUnitCombatWidth(*m_Front.GetTailData()) > width)
  {
    // At most one unit an hour goes back, and only if the front is too wide even without it. At a
    // width of 10, units of 4 + 4 + 4 may stay, as 8 fits without the last; with a fourth one it
    // goes back to the reserves.
    CUnit* last = m_Front.GetTailData();
    m_Front.Remove(last);
    m_Reserves.Append(last);
  }
  const std::vector<CUnit*> retreating = CopyOf(m_Retreating);
  // A unit that has recovered does not return to the front directly. It joins the end of the
  // reserves and has to be called up like the others.
  for (CUnit* unit : retreating)
    if (unit->IsFitForCombat())
    {
      m_Retreating.Remove(unit);
      m_Reserves.Append(unit);
    }
}

CUnit* CLandCombatant::PickReinforcement()
{
  const CProvince* battle = GetBattleProvince(GetCombat());
  // The front's width by direction, counted afresh over the current game's provinces.
  std::map<int32_t, int32_t> widths;
  for (const CUnit* unit : m_Front)
  {
    const CProvince* direction = CCombat::GetAttackDirection(*unit, battle);
    // Widths are cut to whole numbers for each unit before they are added, and units without a
    // direction share the entry 0. Looking up an unknown direction further down creates it with 0,
    // which counts as empty.
    widths[direction != nullptr ? direction->GetId() : 0] += GetUnitCombatWidth(*unit).GetTruncated();
  }
  const int32_t full = GetDefine(DEFINE_MILITARY_BASE_COMBAT_WIDTH).GetTruncated();
  CUnit* best = nullptr;
  // Starting at -1 lets a reserve with a value of 0 still be chosen, unlike the choice of targets,
  // which demands more than 0.
  CFixedPoint bestScore = -CFixedPoint::One();
  for (CUnit* unit : m_Reserves)
  {
    // The mark is refreshed for every reserve, before fitness is tested and whether or not the
    // unit is picked.
    unit->SetNoRetreat(!unit->CanRetreat());
    if (!unit->IsFitForCombat())
      continue;
    // The chance is compared with a draw of 0 to 99 and equality passes, so 0.1 becomes 10 and
    // lets 11 of 100 draws through. Every fit reserve draws for itself, so even the best may be
    // passed over this hour.
    const int32_t chance = (unit->GetReinforceChance(IsAttacker()) * CFixedPoint(100)).GetTruncated();
    if (chance < static_cast<int32_t>(NextRandom(RandomLocation(RANDOM_SOURCE, 1890)) % 100))
      continue;
    CFixedPoint score = unit->GetReserveValue();
    const CProvince* direction = CCombat::GetAttackDirection(*unit, battle);
    // A direction that is already full is not barred, only put last: a value of 5 becomes 0.005.
    // Such a unit still comes in when no other reserve passed its draw.
    if (widths[direction != nullptr ? direction->GetId() : 0] >= full)
      score = score / CFixedPoint(1000);
    if (score > bestScore)
    {
      best = unit;
      bestScore = score;
    }
  }
  return best;
}

// --- The land fire ---

namespace
{
// A quotient by 0 is -0.001, as the battle rules take it.
CFixedPoint Quotient(CFixedPoint a, CFixedPoint b) { return b != CFixedPoint() ? a / b : CFixedPoint::FromRaw(-1); }

int32_t QuickRoll(SQuickRandom& generator, int32_t modulo)
{
  return static_cast<int32_t>(NextQuickRandom(generator) % static_cast<uint32_t>(modulo));
}
} // namespace

void CLandCombatant::FireAt(CCombatant& enemy)
{
  // The lines are brought up to date before the first shot, so that units who broke no longer fire
  // and reserves called up this hour do. The quick generator is seeded once from the game's random
  // numbers and is then handed on to every unit.
  UpdateLines();
  SQuickRandom generator;
  generator.state = NextRandom(RandomLocation(RANDOM_SOURCE, 2010));
  for (CUnit* unit : CopyOf(m_Front))
    if (!unit->GetSubUnits().empty())
      FireUnit(enemy, *unit, generator);
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // The help of allies is booked once a day, at midnight, although this method runs for each fire.
  if (state != nullptr && state->GetCurrentDate().GetHourOfDay() == 0)
    BookAlliesHelp(state->GetCurrentDate());
}

void CLandCombatant::BookAlliesHelp(const CTorDate& today)
{
  const CCombat* battle = GetCombat();
  if (battle == nullptr || battle->GetProvince() == nullptr || GetUnits().IsEmpty())
    return;
  // An attacker fighting from a friend's land books the help to the country it came from.
  const CProvince* province = battle->GetProvince();
  const CUnit* first = GetUnits().GetHeadData();
  if (IsAttacker() && first->GetLocation() != nullptr)
    if (const CCountry* owner = province->GetOwner().GetCountry(); owner != nullptr && owner->IsFriend(first->GetOwner(), true))
      province = first->GetLocation();
  CCountry* helped = province->GetController().GetCountry();
  const CCountry* owner = province->GetOwner().GetCountry();
  // Help counts only in the area of the helped country's capital, and only if the land belongs to
  // a friend of the country that controls it.
  if (helped == nullptr || owner == nullptr || province->GetOwnerArea() != helped->GetCapitalArea() || !owner->IsFriend(helped->GetCountryTag(), true))
    return;
  // The countries fighting its wars beside it (the list names the country itself first).
  const CList<CCountryTag>& helpers = helped->GetWarAllies();
  bool helpedByOthers = false;
  for (const CCountryTag& helper : helpers)
    helpedByOthers = helpedByOthers || helper.GetIndex() != helped->GetCountryTag().GetIndex();
  if (!helpedByOthers)
    return;
  for (const CUnit* unit : GetUnits())
  {
    // The helped country's own units and those of its allies are booked with different defines,
    // each times its sub-units. Three sub-units with a define of 0.5 add 1.5. Units of any other
    // country on the side add nothing.
    CFixedPoint define;
    if (unit->GetOwner().GetIndex() == helped->GetCountryTag().GetIndex())
      define = GetDefine(DEFINE_MILITARY_STRAT_NO_ALLIES_HELP_PENALTY);
    else if (helpers.Contains(unit->GetOwner()))
      define = GetDefine(DEFINE_MILITARY_STRAT_ALLIES_HELP);
    else
      continue;
    helped->GetStrategicWarfare().AddAllies(CFixedPoint(unit->GetSubUnitCount()) * define, today);
  }
}

void CLandCombatant::FireUnit(CCombatant& enemy, CUnit& unit, SQuickRandom& generator)
{
  // One target is drawn for the whole unit, and all of its sub-units fire at it. If it falls
  // early, the sub-units that follow hold their fire for this hour.
  CSubUnit* target = PickRandomUnitTarget(enemy, generator);
  CCombat* battle = GetCombat();
  if (target == nullptr || battle == nullptr)
    return;
  const bool logging = IsLogCategoryEnabled(LOG_COMBAT);
  const CSubUnitDefinition& targetType = target->GetDefinition();
  const CFixedPoint one = CFixedPoint::One();
  const CFixedPoint half = CFixedPoint::FromRaw(500);
  const CCombatEvent* event = battle->GetCombatEvent();
  const CFixedPoint factor =
      one + (IsAttacker() ? event->GetAttacker() : event->GetDefender()) + unit.GetFirepowerFactor();
  // An attacker's shots are met by the target's defensiveness and a defender's by its toughness,
  // the counterpart to the values that GetFightingScore counts for each side.
  const CFixedPoint defence = IsAttacker() ? targetType.GetDefensiveness() : targetType.GetToughness();
  for (const auto& shooter : unit.GetSubUnits())
  {
    if (!shooter->IsReady())
      continue;
    const CSubUnitDefinition& type = shooter->GetDefinition();
    const CFixedPoint manpowerShare = Quotient(target->GetManpowerStrength(), target->GetMaxManpowerStrength());
    const CFixedPoint equipmentShare = Quotient(target->GetEquipmentStrength(), target->GetMaxEquipmentStrength());
    const CFixedPoint share = std::min(Quotient(manpowerShare, equipmentShare), one);
    // A target's men falling below its equipment would push the softness past 1 and the hard part of the attack
    // below 0 (shots that heal equipment, a soft part without bound); a quotient by 0 would push it below 0.
    const CFixedPoint softness =
        std::clamp(targetType.GetSoftness() + Quotient(one - targetType.GetSoftness(), share), CFixedPoint(), one);
    const CFixedPoint attack =
        (type.GetHardAttack() * (one - softness) + type.GetSoftAttack() * softness) * shooter->GetOffenceMultiplier();
    // The fraction becomes a chance of one more shot: a raw attack of 3420 gives three shots, and
    // rolls of 0 to 41 add a fourth.
    int32_t shots = attack.GetTruncated();
    if (QuickRoll(generator, 100) < (attack.GetRaw() - 1000 * shots) / 10)
      ++shots;
    const CFixedPoint equipment = type.GetHardAttack() * (one - softness) *
                                  Quotient(shooter->GetEquipmentStrength(), shooter->GetMaxEquipmentStrength()) *
                                  GetDefine(DEFINE_MILITARY_EQP_LOSS_SCALE);
    const CFixedPoint manpower = type.GetSoftAttack() * softness *
                                 Quotient(shooter->GetManpowerStrength(), shooter->GetMaxManpowerStrength()) *
                                 GetDefine(DEFINE_MILITARY_MP_LOSS_SCALE);
    // A target of mostly soft make-up hit by a mostly hard shooter gets its own pair of dice.
    // Exactly 0.5 on either side does not qualify.
    const bool armourOnSoft = type.GetSoftness() < half && targetType.GetSoftness() > half;
    for (int32_t shot = 0; shot < shots && !target->IsDestroyedByPendingDamage(); ++shot)
    {
      const int32_t orgDice = GetDiceSize(armourOnSoft ? DEFINE_MILITARY_LAND_COMBAT_ORG_ARMOR_ON_SOFT_DICE_SIZE
                                                       : DEFINE_MILITARY_LAND_COMBAT_ORG_DICE_SIZE);
      const int32_t strDice = GetDiceSize(armourOnSoft ? DEFINE_MILITARY_LAND_COMBAT_STR_ARMOR_ON_SOFT_DICE_SIZE
                                                       : DEFINE_MILITARY_LAND_COMBAT_STR_DICE_SIZE);
      if (!target->IsHit(defence * target->GetDefenceMultiplier()))
      {
        if (logging)
          KLOG(LOG_COMBAT) << "MISS: " << shooter->GetName() << " against " << target->GetName() << std::endl;
        continue;
      }
      CFixedPoint organisationDamage =
          CFixedPoint(QuickRoll(generator, orgDice) + 1) * GetDefine(DEFINE_MILITARY_ORG_LOSS_SCALE);
      // The organisation roll starts at 1, but these two start at 0. A die of 6 adds 0 to 5 to the
      // part worked out before the shots, so a low roll still leaves that part.
      CFixedPoint manpowerDamage = manpower + CFixedPoint(QuickRoll(generator, strDice));
      CFixedPoint equipmentDamage = equipment + CFixedPoint(QuickRoll(generator, strDice));
      manpowerDamage = manpowerDamage * factor;
      equipmentDamage = equipmentDamage * factor;
      organisationDamage = organisationDamage * factor;
      if (target->IsWing())
        organisationDamage = organisationDamage * CFixedPoint::FromRaw(2500);
      manpowerDamage = manpowerDamage * GetDefine(DEFINE_MILITARY_LAND_COMBAT_STR_DAMAGE_MODIFIER);
      equipmentDamage = equipmentDamage * GetDefine(DEFINE_MILITARY_LAND_COMBAT_STR_DAMAGE_MODIFIER);
      organisationDamage = organisationDamage * GetDefine(DEFINE_MILITARY_LAND_COMBAT_ORG_DAMAGE_MODIFIER);
      target->AddManpowerDamage(manpowerDamage);
      target->AddOrganisationDamage(organisationDamage);
      target->AddEquipmentDamage(equipmentDamage);

      const int32_t owner = target->GetOwnerTag().GetIndex();
      if (battle->GetLosses().find(owner) == battle->GetLosses().end())
        KLOG(LOG_ERROR) << "CLandCombatant::FireAt " << battle->GetName() << " using bad index: " << owner << std::endl;
      CGreatBattle& record = battle->GetLossRecord(owner);
      // Manpower damage is set against the target's full strength and booked in hundreds: 0.05 of
      // a maximum of 1 is 5 men. A maximum of 0 makes the quotient -0.001, and cutting -0.1 to a
      // whole number books 0.
      const int32_t men = (Quotient(manpowerDamage, targetType.GetMaxManpowerStrength()) * CFixedPoint(100)).GetTruncated();
      const int32_t money = Quotient(targetType.GetUnitMoneyCost() * equipmentDamage, targetType.GetMaxManpowerStrength())
                                .GetTruncated();
      record.SetManpowerLost(record.GetManpowerLost() + men);
      record.SetMoneyLost(record.GetMoneyLost() + money);
      // The loop stops before a target that is already lost, so the shot which gets here with it
      // destroyed is the one that finished it, and the loss is counted once. Sub-units that are
      // neither wings nor regiments are not counted here.
      if (target->IsDestroyedByPendingDamage())
      {
        if (target->IsWing())
          record.SetAirWingsDestroyed(record.GetAirWingsDestroyed() + 1);
        else if (target->IsRegiment())
          record.SetRegimentsDestroyed(record.GetRegimentsDestroyed() + 1);
      }
      if (logging && (manpowerDamage > CFixedPoint() || equipmentDamage > CFixedPoint()))
        KLOG(LOG_COMBAT) << "combat loss land " << target->GetOwnerTag().GetTag() << " " << target->GetName() << " "
                         << FormatFixedPoint(manpowerDamage, 3) << " " << FormatFixedPoint(equipmentDamage, 3) << " "
                         << money << " " << (targetType.GetBuildCostManpower() * manpowerDamage).GetTruncated()
                         << std::endl;
    }
  }
}
