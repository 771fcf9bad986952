#include "ai/aiunit.h"

#include "ai/ai.h"
#include "ai/aineedsmemo.h"
#include "ai/aiunitkept.h"
#include "ai/unitairecord.h"
#include "commands/hqcommands.h"
#include "commands/plancommands.h"
#include "commands/structurecommands.h"
#include "core/prefetch.h"
#include "country/country.h"
#include "map/areapath.h"
#include "map/theatre.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "types/idtypes.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <array>

namespace
{
// Subscribed to in this order, each at the tail of its list.
constexpr std::array<int32_t, 7> SUBSCRIPTIONS = {AI_ARMY_REMOVED, AI_AIR_REMOVED,     AI_NAVY_REMOVED,
                                                  AI_NAVY_CREATED, AI_ARMY_CREATED,    AI_AIR_CREATED,
                                                  AI_CONTROLLER_CHANGED};

CTheatre* TheatreOf(int32_t number)
{
  return number == 0 ? nullptr : dynamic_cast<CTheatre*>(IdRegistry::Find(CID(THEATRE_ID_TYPE, number)));
}
} // namespace

SAIHomeHours GetAIHomeHours(int32_t countryIndex)
{
  const auto at = [countryIndex](int32_t offset) { return ((countryIndex + offset) % 24 + 24) % 24; };
  return {at(0), at(3), at(6), at(9)};
}

CAIUnit::CAIUnit(CCountryTag country, CTorAI* ai)
    : CAIAgent(country), m_Kept(std::make_unique<SKeptReads>()), m_AI(ai)
{
  if (const CSubUnitDataBase* types = GetSubUnitDataBase())
    m_UnitTypeCounts.assign(static_cast<size_t>(types->GetCount()), 0);
}

CAIUnit::~CAIUnit()
{
  // The unit lets go of this agent here too: the agent's own walk finds the units by its country's tag, which a
  // tag change may have given to the other country.
  if (CUnit* unit = GetUnit())
  {
    ReleaseUnit(unit);
    if (unit->GetAIUnit() == this)
      unit->SetAIUnit(nullptr);
  }
  for (const int32_t category : SUBSCRIPTIONS)
    Unsubscribe(category);
}

void CAIUnit::Init()
{
  Start();
  for (const int32_t category : SUBSCRIPTIONS)
    Subscribe(category);
  SetTickCountdown(1);
}

CUnit* CAIUnit::GetUnit() const
{
  return m_UnitLookup.Find(m_UnitId);
}

void CAIUnit::SetUnit(CUnit* unit) { m_UnitId = unit != nullptr ? unit->GetId() : CID(); }

bool CAIUnit::IsTheatreAI() const
{
  const CUnit* unit = GetUnit();
  return m_TheatreId != 0 && (unit == nullptr || unit->GetUnitKind() == CUnit::KIND_THEATRE);
}

CTheatre* CAIUnit::GetTheatre() const
{
  const CAIAgent* root = this;
  while (root->GetParent() != nullptr)
    root = root->GetParent();
  if (!root->HasTheatre())
    return nullptr;
  const auto* agent = static_cast<const CAIUnit*>(root);
  return agent->m_TheatreId == 0
             ? nullptr
             : agent->m_TheatreLookup.Find(CID(THEATRE_ID_TYPE, static_cast<uint32_t>(agent->m_TheatreId)));
}

void CAIUnit::Post(std::unique_ptr<CCommand> command) const
{
  if (m_AI != nullptr)
    m_AI->PostCommand(std::move(command));
}

void CAIUnit::Step(const char* name) const { CCurrentGameState::GetInstance()->Trace(name, m_TheatreId); }

// --- The unit ---

bool CAIUnit::AssignUnit(CUnit* unit)
{
  if (unit == nullptr || GetUnit() != nullptr)
    return false;
  // The base's: the unit's former agent lets it go, and the unit names this one.
  CAIAgent::AssignUnit(unit);
  m_UnitId = unit->GetId();
  if (unit->GetPlan().IsActive())
    AdoptPlan(*unit);
  else
    UpdateUnitOpsArea(TheatreOf(m_TheatreId));
  Post(std::make_unique<CActivateUnitPlanCommand>(unit, true, unit->GetPlan().IsHQReorganisationAllowed()));
  SortUnits();
  UpdatePlanPower();
  return true;
}

void CAIUnit::ReleaseUnit(CUnit* unit)
{
  if (unit == nullptr || m_UnitId.IsNull() || unit->GetId() != m_UnitId)
    return;
  if (m_AI != nullptr)
    m_AI->ForgetUnitRecord(*unit);
  // The army's transport target is game state: it changes by command alone.
  if (const CArmy* army = unit->AsArmy(); army != nullptr && army->GetTargetProvince() != 0)
    Post(std::make_unique<CSetAIParamCommand>(unit, 0, 0));
  Post(std::make_unique<CActivateUnitPlanCommand>(unit, false, false));
  m_UnitId = CID();
}

void CAIUnit::ForgetDeletedUnit(CUnit* unit)
{
  if (unit == nullptr || m_UnitId.IsNull() || unit->GetId() != m_UnitId)
    return;
  if (m_AI != nullptr)
    m_AI->ForgetUnitRecord(*unit);
  m_UnitId = CID();
}

void CAIUnit::AttachCreated(CUnit* unit)
{
  CUnit* own = GetUnit();
  if (unit == nullptr || own == nullptr || !m_CreatedUnitIds.Contains(unit->GetId()))
    return;
  Post(std::make_unique<CAttachUnitCommand>(unit, own));
  m_CreatedUnitIds.Remove(unit->GetId());
}

void CAIUnit::OnUnitArrived(CUnit* unit)
{
  if (unit == nullptr)
    return;
  if (unit->IsArmy())
  {
    OnArmyMoved(unit, unit->GetLocation());
    OnArmyArrived(unit);
  }
  else if (unit->IsNavy())
    OnFleetArrived(unit);
}

void CAIUnit::OnArmyMoved(CUnit* army, CProvince* province)
{
  if (army == nullptr || !army->IsArmy())
    return;
  // A fleet that carried it alone goes home.
  CUnit* carrier = army->GetTransportingUnit();
  const CNavy* fleet = carrier != nullptr ? carrier->AsNavy() : nullptr;
  const CProvince* base =
      fleet != nullptr && fleet->GetBase() != nullptr ? fleet->GetBase()->GetProvince() : nullptr;
  if (base != nullptr && fleet->GetTransportedUnits().GetSize() == 1 && m_AI != nullptr)
    m_AI->MoveUnitTo(KEYWORD_NONE, carrier, base->GetId());
  if (m_AI != nullptr)
    if (SUnitAIRecord* record = m_AI->FindUnitRecord(*army))
    {
      record->reserve = false;
      record->garrison = false;
    }
  m_UnitOrdersChanged = true;
}

// --- The pass ---

void CAIUnit::Run()
{
  m_PlanAdopted = false;
  MoveDetachedWings();
  m_CreatedUnitIds.RemoveAll();
  // The commands of the last pass have run since.
  m_PendingTargets.clear();
  Update();
  SetTickCountdown(1);
  // Its set-up is done once a pass ran with its unit: the country AI's repair of the chain of command waits for it.
  if (GetUnit() != nullptr)
    m_Ready = true;
}

void CAIUnit::Update()
{
  const CTorDate& date = CCurrentGameState::GetInstance()->GetCurrentDate();
  const int32_t since = date.GetHours() - CTorDate::EPOCH_HOURS;
  const int32_t hour = (since % 24 + 24) % 24;
  const int32_t day = (since - hour) / 24;
  const int32_t dayOfYear = (day % 365 + 365) % 365;
  const int32_t dayOfMonth = date.GetDayOfMonth();
  const SAIHomeHours home = GetAIHomeHours(GetCountryTag().GetIndex());
  // The front coverage below first reads the holders its last walk kept, a block of their own that is cold every
  // hour: asked for now, it comes while the command level is worked out.
  if (const std::vector<int32_t>* holders = m_FrontNeighbours.GetHolders(GetAreaSearchSerial());
      holders != nullptr && !holders->empty())
    PrefetchForRead(holders->data());

  if (m_OpsAreaDirty || (hour == 1 && dayOfYear % 7 == 0))
    UpdateUnitOpsArea(GetTheatre());
  if (hour == home.h0 || !m_AxisPlanned)
    UpdatePlanAxis();
  CUnit* unit = GetUnit();
  // The commanded army's objectives as the AI reads them: a record of this machine's, not the army's.
  if (unit != nullptr && unit->IsArmy() && m_AI != nullptr)
    m_AI->GetUnitRecord(*unit, m_RecordMemo).objectives = unit->GetPlan().GetObjectives();
  UpdateCommandLevel(hour == home.h0 && dayOfYear % 3 == 0);
  if (hour == home.h3)
    OrganiseUnits();
  if (unit == nullptr)
    return;

  if (hour == home.h9)
    CalcProtectAreas();
  const bool full = hour == home.h6 || m_FullPass;
  m_PlanState.frontFactor = CalcFrontCoverage();
  if (m_ResortUnits || hour == home.h9 || full)
    SortUnits();
  UpdateThreatenedProvinces();
  if (full)
    ProcessExpeditionaryForces();
  if (full || !m_AirBasesValid)
    RecalcAirBases();
  const bool pureAI = m_AI != nullptr && m_AI->HasFullControl();
  if (!m_TargetsValid || !m_ThreatenedProvinces.IsEmpty() || (full && (dayOfMonth % 7 == 0 || !pureAI)))
    UpdateTargets();
  if (dayOfMonth % 7 == 0)
    m_AirBaseClaims.clear();

  const CCountry* country = GetCountry();
  const bool atWar = country != nullptr && country->IsAtWar();
  const bool revolts = country != nullptr && country->GetRevolts() > 0;
  // The front, the border and the plan stand from here on: the theatre's needs and the transport's share one memo
  // of the division estimates.
  const CNeedsScope needs(*this);
  if (full || ((atWar || revolts) && hour % 3 == 0))
  {
    if (full && IsTheatreAI())
      RecalcForceNeeds();
    ProcessLandMovement();
    WithdrawFromLostBattles();
    if (!m_AirUnits.IsEmpty())
      ProcessAirborneMovement();
    ProcessMovementCorrection();
    if (full)
      ProcessSubHQMovement();
  }
  if (unit->FindNearestAIUnit() == this)
  {
    ProcessTransportation(hour == home.h6);
    ProcessAirUnits(full);
    ProcessNavalUnits(full || m_NavalPending);
  }
  MoveHQ();
  if (full || (atWar && hour % 3 == 0))
    PlanAttacks(full);
}

// --- The phases still to be built: each only tells the step trace that it ran ---

void CAIUnit::ProcessAirborneMovement() { Step("CAIUnit::ProcessAirborneMovement"); }
