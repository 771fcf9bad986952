#include "unit/unit.h"
#include "unit/parentslots.h"

#include "combat/combat.h"
#include "config/defines.h"
#include "core/log.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "map/provincetemplate.h"
#include "map/provinceunitstacks.h"
#include "map/terrain.h"
#include "modifier/staticmodifier.h"
#include "orders/orderdriver.h"
#include "orders/ordertype.h"
#include "orders/patrolorders.h"
#include "politics/rebelfaction.h"
#include "province/province.h"
#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "script/wholestring.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "unit/hourlychecks.h"
#include "unit/leader.h"
#include "unit/unitroster.h"
#include "unit/subunitdefinition.h"
#include "unit/unitbase.h"
#include "unit/unitcombatstate.h"

#include <algorithm>

namespace
{
constexpr int32_t KIND_TOKENS[CUnit::KIND_COUNT] = {KEYWORD_THEATRE, KEYWORD_ARMY, KEYWORD_DIVISION, KEYWORD_NAVY,
                                                    KEYWORD_AIR};
} // namespace

CUnit::CUnit(EKind kind, const CCountryTag& owner)
    : m_Kind(kind), m_Owner(owner), m_Order(CreateOrder(this, KEYWORD_NONE, nullptr)),
      m_Aggregate(std::make_unique<CSubUnitDefinition>("---", 0))
{
  m_OrderType = m_Order->GetType();
  // A loan runs to the end of the game unless it is given a date.
  if (const CDefines* defines = GetDefines())
    m_LoanDate = defines->GetEndDate();
}

CUnit::~CUnit()
{
  // No battle keeps a unit that is gone; none is decided by its going and the unit takes no new order.
  const CList<CCombat*> battles = m_Combats;
  CCombat* bombing = m_Bombing;
  m_Combats.RemoveAll();
  m_Bombing = nullptr;
  for (CCombat* battle : battles)
    battle->RemoveUnitFromBattle(this, true, true);
  if (bombing != nullptr)
    bombing->RemoveUnitFromBattle(this, true, true);
  if (m_HourlyList != nullptr)
    m_HourlyList->Remove(this);
  m_Order.reset();
  if (CCountry* country = m_NameCountry.GetCountry())
    country->RemoveUsedUnitName(GetName());
  // First, while the unit is whole: a sub-unit's end asks the unit for its country.
  m_SubUnitList.clear();
  SetLeader(nullptr);
  // Its base (a province's, wherever the unit stands, or a carrier), and the bases of the province it
  // stands in, which may list it without being named: a capture walks those lists.
  if (m_Base != nullptr)
    m_Base->RemoveUnit(this);
  if (m_Location != nullptr)
  {
    m_Location->GetAirBase().RemoveUnit(this);
    m_Location->GetNavalBase().RemoveUnit(this);
    RemoveUnitFromStacks(*this);
    m_Location->RemoveUnit(this, false);
  }
  DetachFromParent(false);
  // Off its carrier's list; what it carried is carried by nothing.
  SetCarrier(nullptr);
  for (CUnit* carried : m_Carried)
    carried->m_Transport = nullptr;
  if (!m_Children.IsEmpty())
    NoteChainChanged();
  for (CUnit* child : m_Children)
  {
    child->m_Parent = nullptr;
    CUnitRoster::NoteCommandChanged(*child);
  }
}

bool CUnit::IsOnStrategicRedeployment() const { return m_OrderType == KEYWORD_STRATEGIC_REDEPLOYMENT; }

CCountry* CUnit::GetControllingCountry() const
{
  return m_Lender.GetIndex() != 0 ? m_Lender.GetCountry() : m_Owner.GetCountry();
}

void CUnit::SetOwner(const CCountryTag& owner)
{
  m_AIUnit = nullptr;
  CUnitRoster::NoteCommandChanged(*this);
  for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnitList)
    subUnit->SetOwnerTag(owner);
  if (m_Location != nullptr && m_Owner.GetIndex() != owner.GetIndex() && m_Location->GetUnits().Contains(this))
    m_Location->ChangeUnitOwner(m_Owner.GetIndex(), owner.GetIndex(), IsArmy());
  m_Owner = owner;
}

CFixedPoint CUnit::GetHQRangeFactor(const CUnit& headquarters) const
{
  if (headquarters.m_Kind >= KIND_DIVISION || headquarters.m_Location == nullptr)
    return CFixedPoint::One();
  if (m_Location == nullptr)
    return CFixedPoint();
  const CFixedPoint radio = GetDefine(headquarters.m_Kind == KIND_THEATRE
                                         ? DEFINE_MILITARY_RADIO_THEATHRE_LEADER_DISTANCE
                                         : DEFINE_MILITARY_RADIO_ARMY_LEADER_DISTANCE);
  const CFixedPoint range = headquarters.m_CommandRange * radio;
  const CFixedPoint distance(m_Location->GetDistanceTo(headquarters.m_Location));
  const CFixedPoint beyond = distance - range;
  if (beyond <= CFixedPoint())
    return CFixedPoint::One();
  if (beyond > distance)
    return CFixedPoint();
  // Beyond the reach the factor turns negative, the further the nearer -1.000.
  return -(beyond / distance);
}

CFixedPoint CUnit::GetHQChainFactor(EKind kind) const
{
  if (m_Kind == kind)
    return CFixedPoint::One();
  CFixedPoint factor = CFixedPoint::One();
  const CUnit* child = this;
  for (const CUnit* above = m_Parent; above != nullptr && above->m_Kind >= kind; above = above->m_Parent)
  {
    factor = factor * child->GetHQRangeFactor(*above);
    child = above;
  }
  return factor;
}

namespace
{
CFixedPoint SumLeaderTraits(const CUnit& unit, int32_t kind)
{
  CFixedPoint value;
  if (const CUnit* parent = unit.GetParent())
  {
    const CFixedPoint above = SumLeaderTraits(*parent, kind);
    if (above != CFixedPoint())
      value = above * std::max(unit.GetHQRangeFactor(*parent), CFixedPoint()) / CFixedPoint(2);
  }
  // Most levels have no leader: the null leader stands in, and a leader without traits adds nothing.
  const CLeader* leader = unit.GetLeader();
  if (!leader->GetTraits().IsEmpty())
    value = value + leader->GetTraitValue(kind);
  return value;
}
} // namespace

CFixedPoint CUnit::GetLeaderTraitValue(int32_t kind) const
{
  // Most chains hold no leader with traits, and the speed, the needs and the battles ask every hour.
  if (!MayHaveTraitsUpTheChain())
    return CFixedPoint();
  return SumLeaderTraits(*this, kind);
}

void CUnit::MoveTo(CProvince* province)
{
  if (m_Location != nullptr)
    m_Location->RemoveUnit(this, false);
  m_Location = province;
  NoteLocation();
  if (m_Location != nullptr)
    m_Location->AddUnit(this, false);
}

void CUnit::NoteLocation()
{
  if (m_HourlyList != nullptr)
    m_HourlyList->Relocate(this);
}

CFixedPoint CUnit::GetTerrainMovementModifier(const CProvinceTemplate& provinceTemplate) const
{
  const CTerrain* terrain = provinceTemplate.GetTerrain();
  return terrain != nullptr ? GetTerrainMovementModifier(terrain->GetIndex()) : CFixedPoint();
}

void CUnit::SetTerrainMovementModifier(int32_t terrainIndex, CFixedPoint modifier)
{
  if (terrainIndex < 0)
    return;
  if (static_cast<size_t>(terrainIndex) >= m_TerrainModifiers.size())
    m_TerrainModifiers.resize(static_cast<size_t>(terrainIndex) + 1);
  m_TerrainModifiers[static_cast<size_t>(terrainIndex)] = modifier;
}

bool CUnit::MayEnter(const CProvince* province) const
{
  if (province == nullptr)
    return false;
  if (m_Missile)
  {
    const CCountry* country = m_Owner.GetCountry();
    return country != nullptr && country->CanEnterProvinceIgnoringStraits(*province);
  }
  return m_Location != nullptr && province->GetController().GetIndex() == m_Location->GetController().GetIndex();
}

SUnitPathRules CUnit::GetPathRules() const { return UnitPathRulesOf<CUnit>(); }

bool CUnit::IsInTheField() const
{
  if (IsAir())
    return !IsAtBase();
  if (IsNavy())
    return m_Location == nullptr || m_Location->GetTemplate() == nullptr || !m_Location->GetTemplate()->IsLand();
  return !IsTransported();
}

bool CUnit::IsHostileTo(const CProvince* province) const
{
  if (province == nullptr || IsInCombat() || m_Retreating || m_SubUnits < 1)
    return false;
  const CCountry* country = m_Owner.GetCountry();
  return country != nullptr && country->IsEnemy(province->GetController());
}

int32_t GetEnemyNavalStrength(const CList<CUnit*>& units, const CCountryTag& tag)
{
  const CCountry* country = tag.GetCountry();
  int64_t strength = 0;
  for (const CUnit* unit : units)
    if (unit->IsNavy() && country != nullptr && country->IsEnemy(unit->GetOwner()))
      strength += unit->GetEquipmentStrength().GetRaw();
  return static_cast<int32_t>(strength / 1000 / 1000);
}

int32_t GetTotalNumOfWarShips(const CList<CUnit*>& units)
{
  int32_t ships = 0;
  for (const CUnit* unit : units)
    if (unit->IsNavy())
      ships += unit->GetSubUnitCount();
  return ships;
}

// --- Kind, hierarchy, carriers and the save block ---

int32_t CUnit::GetKindToken() const
{
  return m_Kind >= 0 && m_Kind < KIND_COUNT ? KIND_TOKENS[m_Kind] : 0;
}

bool CUnit::GetKindOfToken(int32_t keyword, EKind& kind)
{
  for (int32_t index = 0; index < KIND_COUNT; ++index)
    if (KIND_TOKENS[index] == keyword)
    {
      kind = static_cast<EKind>(index);
      return true;
    }
  return false;
}

bool CUnit::IsCarriedByBase() const
{
  return m_Base != nullptr && m_Base->IsCarrier() && m_Base->GetUnits().Contains(const_cast<CUnit*>(this));
}

namespace
{
int32_t SubUnitKeyword(const CSubUnit& subUnit)
{
  return subUnit.IsShip() ? KEYWORD_SHIP : subUnit.IsWing() ? KEYWORD_WING : KEYWORD_REGIMENT;
}

std::unique_ptr<CSubUnit> SubUnitOfKeyword(int32_t key)
{
  switch (key)
  {
  case KEYWORD_REGIMENT: return std::make_unique<CRegiment>();
  case KEYWORD_SHIP: return std::make_unique<CShip>();
  case KEYWORD_WING: return std::make_unique<CWing>();
  default: return nullptr;
  }
}

// A date after the first day of year 1: earlier ones stand for none.
bool IsDateSet(const CTorDate& date) { return (date.GetHours() - CTorDate::EPOCH_HOURS) / 24 > CTorDate::DAYS_PER_YEAR; }

} // namespace

void CUnit::WriteInPlace(ScriptWriter& writer) const
{
  const CUnit* written = this;
  if (IsArmy() && m_Transport != nullptr)
  {
    // Troops in the air go with their air unit; at sea with their fleet, which is written here in their place
    // only when it stands in their own tree.
    if (m_Transport->IsAir() || !IsAncestorOf(m_Transport))
      return;
    written = m_Transport;
  }
  else if (IsAir() && IsCarriedByBase())
    return;
  else if (!IsArmy() && !IsNavy() && !IsAir())
    return;
  if (!written->m_Written)
    writer.WriteMember(written->GetKindToken(), *written);
}

void CUnit::WriteCarried(ScriptWriter& writer) const
{
  // Another country's troops aboard are no part of this country's block.
  for (const CUnit* carried : m_Carried)
    if (!carried->m_Written && carried->m_Owner.GetIndex() == m_Owner.GetIndex())
      writer.WriteMember(carried->GetKindToken(), *carried);
}

void CUnit::ReadCarried(ScriptReader& reader, int32_t key)
{
  EKind kind = KIND_ARMY;
  GetKindOfToken(key, kind);
  CUnit* army = CreateUnit(kind, m_Owner).release();
  army->SetLoading(true);
  army->SetDisplay(GetDisplay());
  reader.ReadObject(*army);
  army->SetLoading(false);
  CCountry* country = m_Owner.GetCountry();
  if (army->IsIdRefused() || army->GetLocation() == nullptr || country == nullptr)
  {
    if (army->IsIdRefused())
      reader.ReportMalformed();
    if (country != nullptr)
      country->DeleteUnitTree(army);
    else
      delete army;
    return;
  }
  // Linked as it was saved: loading it as play does would halt it, dropping its order, path, dates and staging
  // province, and could start a battle in the middle of the load.
  army->SetCarrier(this);
  country->AddUnit(army);
}

void CUnit::WriteMembers(ScriptWriter& writer) const
{
  // Set as it starts, so that the units it holds pass it over.
  m_Written = true;
  CReferenceObject::WriteMembers(writer);
  WriteWholeString(writer, KEYWORD_NAME, GetName());
  // A carrier's air group goes with its carrier's fleet instead.
  if (m_Base != nullptr && !m_Base->IsCarrier() && m_Base->GetProvince() != nullptr)
    writer.WriteMember(KEYWORD_BASE, m_Base->GetProvince()->GetId());
  writer.WriteMember(KEYWORD_MAX_SUPPLY_STOCK, m_SupplyStockLimit);
  writer.WriteMember(KEYWORD_CURRENT_SUPPLY_STOCK, m_SupplyStock);
  if (HasLeader())
    writer.WriteMember(KEYWORD_LEADER, GetLeader()->GetId());
  if (m_VictoryOrValhalla)
    writer.WriteMember(KEYWORD_VICTORY_OR_WALHALLA, true);
  if (m_ScorchedEarth)
    writer.WriteMember(KEYWORD_SCORCHED_EARTH, true);
  if (m_StrategicReserve)
    writer.WriteMember(KEYWORD_STRATEGIC_RESERVE, true);
  // Held in its battle: its readiness and its damage read it in the hours after.
  if (m_NoRetreat)
    writer.WriteMember(KEYWORD_HOLD, true);
  if (m_PreviousLocation != nullptr && m_PreviousLocation->GetId() > 0)
    writer.WriteMember(KEYWORD_PREVIOUS, m_PreviousLocation->GetId());
  // Province 0 is no place: a unit read without one waits there.
  if (m_Location != nullptr && m_Location->GetId() > 0)
    writer.WriteMember(KEYWORD_LOCATION, m_Location->GetId());
  if (m_Retreating)
    writer.WriteMember(KEYWORD_RETREAT, true);
  // The count a unit without its sub-units stands for; one with them counts them again as they are read.
  writer.WriteMember(KEYWORD_SIZE, m_SubUnits);
  if (m_AttackDelay > CFixedPoint())
    writer.WriteMember(KEYWORD_ATTACK_DELAY, m_AttackDelay);
  if (!m_Path.empty())
    WriteIntegerList(writer, KEYWORD_PATH, m_Path);
  if (m_Progress > CFixedPoint())
    writer.WriteMember(KEYWORD_MOVEMENT_PROGRESS, m_Progress);
  writer.WriteMember(KEYWORD_CAN_REINFORCE, m_CanReinforce);
  m_StandingFlags.Write(writer);
  writer.WriteMember(KEYWORD_FUEL, m_Fuel);
  writer.WriteMember(KEYWORD_SUPPLIES, m_Supplies);
  for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnitList)
    writer.WriteMember(SubUnitKeyword(*subUnit), *subUnit);
  m_CombatState.Write(writer, *this);
  for (const CUnit* child : m_Children)
    if (!child->m_Written)
      child->WriteInPlace(writer);
  if (m_Order->IsActive())
    writer.WriteMember(m_Order->GetType(), *m_Order);
  if (IsDateSet(m_StartDate))
    writer.WriteMember(KEYWORD_START_DATE, m_StartDate);
  for (const std::unique_ptr<CTimedModifier>& timed : m_TimedModifiers)
    if (timed->GetModifier() != nullptr)
      writer.WriteMember(KEYWORD_MODIFIER, *timed);
  if (IsDateSet(m_EndDate))
    writer.WriteMember(KEYWORD_END_DATE, m_EndDate);
  if (m_Paradropped)
    writer.WriteMember(KEYWORD_WAS_PARADROPPED, true);
  WriteCooldowns(writer);
  // An inactive plan too unless it is a new one's: the daily refresh fills its force table and powers, and a
  // command may set its stances, which a loaded or joined game must hold as the running one does.
  if (!m_Planning.plan.IsInitial() && (m_Kind == KIND_THEATRE || m_Kind == KIND_ARMY))
    writer.WriteMember(KEYWORD_PLAN, m_Planning.plan);
  if (IsExpeditionary())
  {
    writer.WriteMember(KEYWORD_EXPEDITIONARY_OWNER, CString(m_Lender.GetTag()));
    writer.WriteMember(KEYWORD_EXPEDITIONARY_DATE, m_LoanDate);
  }
}

void CUnit::ReadChild(ScriptReader& reader, EKind kind)
{
  CUnit* child = CreateUnit(kind, m_Owner).release();
  child->SetLoading(true);
  child->SetDisplay(GetDisplay());
  reader.ReadObject(*child);
  child->SetLoading(false);
  CCountry* country = m_Owner.GetCountry();
  bool keep = !child->IsIdRefused() && country != nullptr;
  if (child->IsIdRefused())
    reader.ReportMalformed();
  else if (child->GetLocation() == nullptr)
  {
    if (child->IsNavy())
      KLOG(LOG_GAME) << "Unit bad location " << GetName() << " " << static_cast<int32_t>(GetId().GetNumber())
                     << std::endl;
    // A pooled unit waits where it is, neither attached nor listed.
    if (child->IsPooled())
      return;
    keep = false;
  }
  if (!keep)
  {
    if (country != nullptr)
      country->DeleteUnitTree(child);
    else
      delete child;
    return;
  }
  // Land units stand below land units only.
  if (!child->IsArmy() || IsArmy())
    child->SetParent(this);
  country->AddUnit(child);
}

void CUnit::ReadLocation(ScriptReader& reader)
{
  const CGameState* state = CCurrentGameState::GetExisting();
  int32_t id = 0;
  if (!ReadStateProvinceId(reader, id))
    return;
  CProvince* province = id > 0 && state != nullptr ? state->GetProvince(id) : nullptr;
  // A start that places a unit where it should not stand is reported; a save holds what the game made.
  if (province != nullptr && !CCurrentGameState::GetInstance()->IsLoadedFromSave())
  {
    const CCountry* controller = province->GetController().GetCountry();
    if (controller != nullptr && controller->IsEnemy(m_Owner))
      KLOG(LOG_GAME) << GetName() << " has been placed in " << id << " at start, but that is enemy territory."
                     << std::endl;
    if (IsAir() && province->GetAirBaseLevel() <= CFixedPoint())
      KLOG(LOG_GAME) << GetName() << " has no airbase " << id << " at start." << std::endl;
  }
  MoveTo(province);
}

void CUnit::EnterPool()
{
  m_Pooled = true;
  const CCountry* country = m_Owner.GetCountry();
  if (CProvince* capital = country != nullptr ? country->GetActingCapitalLocation() : nullptr)
    MoveTo(capital);
}

void CUnit::ReadRebelFaction(ScriptReader& reader)
{
  // The game state owns it from here; without an id of its own it takes the rebels' next.
  auto* faction = new CRebelFaction;
  CCurrentGameState::GetInstance()->GetRebelFactions().Append(faction);
  reader.ReadObject(*faction);
  if (!faction->IsRegistered())
    faction->RegisterId(CRebelFaction::NewId());
  m_ReadFaction = faction;
}

void CUnit::ReadSubUnit(ScriptReader& reader, int32_t key)
{
  std::unique_ptr<CSubUnit> subUnit = SubUnitOfKeyword(key);
  subUnit->SetOwnerTag(m_Owner);
  subUnit->SetUnit(this);
  reader.ReadObject(*subUnit);
  CSubUnit& read = *subUnit;
  AddSubUnit(std::move(subUnit));
  // Ships and wings get their names from the country's name lists once those exist.
  if (read.GetName().IsEmpty() && read.IsRegiment())
    read.SetName(CString(static_cast<int32_t>(m_SubUnitList.size())) + ". " + GetName());
}

void CUnit::ReadExpeditionaryOwner(ScriptReader& reader)
{
  CString text;
  if (!reader.ReadString(text))
    return;
  const CCountryTag lender = CCountryDataBase::GetInstance()->GetCountryByTag(text.GetBuffer());
  CCountry* country = lender.GetCountry();
  if (country == nullptr || lender.GetIndex() == 0)
  {
    reader.ReportMalformed();
    return;
  }
  m_Lender = lender;
  country->AddSentExpeditionaryUnit(this);
  // The name belongs with the country that controls the unit, as it did when the unit was lent.
  if (!GetName().IsEmpty())
    SetName(GetName());
}

void CUnit::ReadMember(ScriptReader& reader, int32_t key)
{
  if (m_StandingFlags.ReadMember(reader, key) || m_CombatState.ReadMember(reader, key, *this))
    return;
  EKind kind = KIND_ARMY;
  if (GetKindOfToken(key, kind))
  {
    ReadChild(reader, kind);
    return;
  }
  switch (key)
  {
  case KEYWORD_NAME:
  {
    CString name;
    if (ReadWholeString(reader, name))
      SetName(name);
    return;
  }
  case KEYWORD_LOCATION: ReadLocation(reader); return;
  case KEYWORD_COOLDOWN: ReadCooldowns(reader); return;
  case KEYWORD_POOL:
  {
    bool pooled = false;
    if (reader.ReadBool(pooled) && pooled)
      EnterPool();
    return;
  }
  case KEYWORD_SIZE: reader.ReadInt(m_SubUnits, 0, INT32_MAX); return;
  case KEYWORD_MAX_SUPPLY_STOCK: reader.ReadFixedPoint(m_SupplyStockLimit); return;
  case KEYWORD_CURRENT_SUPPLY_STOCK: reader.ReadFixedPoint(m_SupplyStock); return;
  case KEYWORD_LEADER:
  {
    // A leader no leader bears leaves the null leader.
    CID id;
    if (!reader.ReadId(id))
      return;
    CLeader* leader = id.GetType() == CLeader::ID_TYPE ? CLeader::Find(id.GetNumber()) : nullptr;
    SetLeader(leader);
    return;
  }
  case KEYWORD_HOLD: reader.ReadBool(m_NoRetreat); return;
  case KEYWORD_STRATEGIC_RESERVE: reader.ReadBool(m_StrategicReserve); return;
  case KEYWORD_SCORCHED_EARTH:
  {
    // Any value sets it, as the files have it.
    bool value = false;
    reader.ReadBool(value);
    m_ScorchedEarth = true;
    return;
  }
  case KEYWORD_VICTORY_OR_WALHALLA:
  {
    // Any value sets it, as the files have it.
    bool value = false;
    reader.ReadBool(value);
    m_VictoryOrValhalla = true;
    return;
  }
  case KEYWORD_CAN_REINFORCE: reader.ReadBool(m_CanReinforce); return;
  case KEYWORD_FUEL: reader.ReadFixedPoint(m_Fuel); return;
  case KEYWORD_SUPPLIES: reader.ReadFixedPoint(m_Supplies); return;
  case KEYWORD_REGIMENT:
  case KEYWORD_SHIP:
  case KEYWORD_WING: ReadSubUnit(reader, key); return;
  case KEYWORD_EXPEDITIONARY_OWNER: ReadExpeditionaryOwner(reader); return;
  case KEYWORD_EXPEDITIONARY_DATE: reader.ReadDate(m_LoanDate); return;
  case KEYWORD_MODIFIER:
  {
    // Kept only with its static modifier: a key the table lacks names nothing to apply.
    auto timed = std::make_unique<CTimedModifier>();
    reader.ReadObject(*timed);
    if (timed->GetModifier() != nullptr)
      m_TimedModifiers.push_back(std::move(timed));
    return;
  }
  case KEYWORD_REBEL_FACTION: ReadRebelFaction(reader); return;
  case KEYWORD_IS_RESERVE:
  {
    // Kept for old files: a unit is never read into the reserve.
    bool reserve = false;
    reader.ReadBool(reserve);
    return;
  }
  // Old files' groupings; a block left unread is passed whole.
  case KEYWORD_ARMYGROUP:
  case KEYWORD_CORPS: return;
  case KEYWORD_PREVIOUS:
  {
    int32_t id = 0;
    if (ReadStateProvinceId(reader, id))
      m_PreviousLocation = id > 0 ? CCurrentGameState::GetExisting()->GetProvince(id) : nullptr;
    return;
  }
  case KEYWORD_RETREAT: reader.ReadBool(m_Retreating); return;
  case KEYWORD_ATTACK_DELAY:
  {
    CFixedPoint delay;
    if (reader.ReadFixedPoint(delay))
      SetAttackDelay(delay);
    return;
  }
  case KEYWORD_PATH:
  {
    // A way through a province the table lacks is dropped whole: the unit stands where it is.
    std::vector<int32_t> path;
    ReadIntegerList(reader, path);
    if (IsPathInTable(path))
      m_Path = std::move(path);
    else
      reader.ReportMalformed();
    return;
  }
  case KEYWORD_MOVEMENT_PROGRESS:
  {
    CFixedPoint progress;
    if (reader.ReadFixedPoint(progress))
      SetProgress(progress);
    return;
  }
  // Read as it was written: the delay it gave stands as saved.
  case KEYWORD_WAS_PARADROPPED: reader.ReadBool(m_Paradropped); return;
  case KEYWORD_PLAN:
    m_Planning.plan.SetReadingUnit(this);
    reader.ReadObject(m_Planning.plan);
    m_Planning.plan.SetReadingUnit(nullptr);
    return;
  case KEYWORD_START_DATE: reader.ReadDate(m_StartDate); return;
  case KEYWORD_END_DATE: reader.ReadDate(m_EndDate); return;
  default: break;
  }
  // An order's block under its type's keyword; the null order is never written.
  if (key != KEYWORD_NONE)
    if (std::unique_ptr<COrder> order = CreateOrder(this, key, nullptr))
    {
      reader.ReadObject(*order);
      m_Order = std::move(order);
      m_OrderType = m_Order->GetType();
      return;
    }
  CReferenceObject::ReadMember(reader, key);
}

void CArmy::WriteMembers(ScriptWriter& writer) const
{
  CUnit::WriteMembers(writer);
  if (m_TargetProvince > 0)
    writer.WriteMember(KEYWORD_TARGET, m_TargetProvince);
  if (m_StagingProvince > 0)
    writer.WriteMember(KEYWORD_STAGING_PROVINCE, m_StagingProvince);
  // Written inside its carrier, it finds its parent again once every unit is read, at its place among the
  // parent's children.
  if (IsTransported() && GetParent() != nullptr)
  {
    writer.WriteMember(KEYWORD_PARENT, GetParent()->GetId());
    int32_t slot = 0;
    for (const CUnit* sibling : GetParent()->GetChildren())
    {
      if (sibling == this)
        break;
      ++slot;
    }
    writer.WriteMember(KEYWORD_INDEX, slot);
  }
}

void CArmy::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_TARGET: ReadStateProvinceId(reader, m_TargetProvince); return;
  case KEYWORD_STAGING_PROVINCE: ReadStateProvinceId(reader, m_StagingProvince); return;
  case KEYWORD_PARENT: ReadParentId(reader); return;
  case KEYWORD_INDEX:
  {
    int32_t slot = 0;
    if (reader.ReadInt(slot, 0, INT32_MAX))
      NoteParentSlot(*this, slot);
    return;
  }
  default: CUnit::ReadMember(reader, key); return;
  }
}

void CNavy::WriteMembers(ScriptWriter& writer) const
{
  CUnit::WriteMembers(writer);
  WriteCarried(writer);
  writer.WriteMember(KEYWORD_AT_SEA, m_AtSea);
  // The country a deterrence patrol covers, by index, as the patrol's order command set it: the AI keeps such a
  // patrol at peace.
  if (m_DeterrencePatrol != -1)
    writer.WriteMember(KEYWORD_OPS_AREA, m_DeterrencePatrol);
  // Written in the place of an army above it that it carries, it stands in that army's parent's block on
  // reading: its own parent, in the army's tree, is found again by id.
  if (GetParent() != nullptr)
    for (const CUnit* carried : GetCarriedUnits())
      if (carried->GetOwner().GetIndex() == GetOwner().GetIndex() && carried->IsAncestorOf(this))
      {
        writer.WriteMember(KEYWORD_PARENT, GetParent()->GetId());
        break;
      }
}

void CNavy::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_AT_SEA)
    reader.ReadInt(m_AtSea, 0, INT32_MAX);
  else if (key == KEYWORD_OPS_AREA)
  {
    // Written after the order, which the command gave the same country.
    reader.ReadInt(m_DeterrencePatrol, 0, INT32_MAX);
    if (auto* patrol = dynamic_cast<CPatrolOrder*>(GetOrder()))
      patrol->SetPatrolCountry(m_DeterrencePatrol);
  }
  else if (key == KEYWORD_PARENT)
    ReadParentId(reader);
  else if (key == KEYWORD_BASE)
    ReadBase(reader, false);
  else if (key == KEYWORD_THEATRE || key == KEYWORD_ARMY || key == KEYWORD_DIVISION)
    ReadCarried(reader, key);
  else
    CUnit::ReadMember(reader, key);
}

void CAir::WriteMembers(ScriptWriter& writer) const
{
  CUnit::WriteMembers(writer);
  WriteCarried(writer);
}

void CAir::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_THEATRE || key == KEYWORD_ARMY || key == KEYWORD_DIVISION)
    ReadCarried(reader, key);
  else if (key == KEYWORD_BASE)
    ReadBase(reader, true);
  else
    CUnit::ReadMember(reader, key);
}

void CUnit::ReadParentId(ScriptReader& reader)
{
  CID id;
  if (reader.ReadId(id))
    m_ParentId = id;
}

void CUnit::ReadBase(ScriptReader& reader, bool air)
{
  const CGameState* state = CCurrentGameState::GetExisting();
  int32_t id = 0;
  if (!ReadStateProvinceId(reader, id))
    return;
  CProvince* province = id > 0 && state != nullptr ? state->GetProvince(id) : nullptr;
  if (province == nullptr)
  {
    reader.ReportMalformed();
    return;
  }
  if (air)
  {
    SetBase(&province->GetAirBase());
    return;
  }
  // Left without; the nearest base is found once the fleet is placed.
  if (province->GetNavalBaseLevel() < CFixedPoint::One())
  {
    KLOG(LOG_GAME) << "Unit " << GetName() << " can not find NAVAL base at " << id << "\n";
    return;
  }
  SetBase(&province->GetNavalBase());
}

void CUnit::AfterRead()
{
  if (GetId().IsNull())
    RegisterId(NewUnitId());
  else
    m_IdRefused = !TryRegisterId(GetId());
  // Every child of the block joins the faction, those read after its key too.
  if (m_ReadFaction != nullptr)
  {
    for (CUnit* child : m_Children)
      m_ReadFaction->AddUnit(child);
    m_ReadFaction = nullptr;
  }
  // Sub-units read while loading left the aggregate type to this point.
  RecalculateStats(true);
  m_Loading = false;
  if (m_Location != nullptr)
    FindBase();
  else if (const CGameState* state = CCurrentGameState::GetExisting(); state != nullptr && state->GetProvinceCount() > 0)
  {
    // Pooled units are saved without a place; they wait in province 0 without standing in its list.
    KLOG(LOG_GAME) << "Unit " << GetName() << " from " << m_Owner.GetTag()
                   << " does not have a location. If being pooled use province 0." << std::endl;
    m_Location = state->GetProvince(0);
    NoteLocation();
  }
  RebuildModifiers();
  WakeHourly();
}

bool CUnit::IsHourlyIdle() const
{
  // Without an active order the order's step may still have work (HasIdleOrderWork), and the second pass of
  // the hour may have some (HasHourlyCheckWork): an awake unit that would do nothing goes back to sleep.
  // The null order, never active, is not read.
  return m_AttackDelay <= CFixedPoint() && m_Path.empty() && m_TimedModifiers.empty() &&
         (m_SubUnits > 0 || !IsArmy()) &&
         (m_Order == nullptr || m_OrderType == KEYWORD_NONE || !m_Order->IsActive()) && !HasIdleOrderWork(*this) &&
         m_Bombing == nullptr && !(IsAir() && !m_Combats.IsEmpty()) &&
         std::all_of(m_Cooldowns.begin(), m_Cooldowns.end(), [](int32_t hours) { return hours <= 0; }) &&
         !HasHourlyCheckWork(*this);
}

void CUnit::WakeHourly()
{
  if (m_HourlyList != nullptr)
    m_HourlyList->Wake(this);
}

void CUnit::AddTimedModifier(const CString& name, int32_t days)
{
  const CStaticModifierTable* table = GetStaticModifiers();
  CStaticModifier* modifier = table != nullptr ? FindStaticModifier(*table, name) : nullptr;
  if (modifier == nullptr)
  {
    KLOG(LOG_ERROR) << "No static modifier " << name << " to give unit " << GetName() << std::endl;
    return;
  }
  const CTorDate date = CTimedModifier::EndDateAfter(CCurrentGameState::GetInstance()->GetCurrentDate(), days);
  m_TimedModifiers.push_back(std::make_unique<CTimedModifier>(modifier, date));
  RebuildModifiers();
  WakeHourly();
}

void CUnit::RebuildModifiers()
{
  m_ModifierSum.Clear();
  if (m_Retreating)
  {
    m_TimedModifiers.clear();
    return;
  }
  const CTorDate now = CCurrentGameState::GetInstance()->GetCurrentDate();
  std::erase_if(m_TimedModifiers, [&now](const std::unique_ptr<CTimedModifier>& timed) { return timed->HasExpired(now); });
  for (const std::unique_ptr<CTimedModifier>& timed : m_TimedModifiers)
    if (timed->GetModifier() != nullptr)
      m_ModifierSum.Add(*timed->GetModifier());
}
