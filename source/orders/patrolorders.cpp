/*
 * Runs two hourly fleet orders, one that patrols an area and shadows a foreign fleet met there,
 * and one that waits at base and sails out against a target. Both remember the other fleet by id
 * and look it up anew whenever they need it, so they must cope with it having disappeared. The
 * patrol moves first, then renews its contact and from time to time raids convoys. The
 * interception searches only from its base and goes home when the chase cannot go on. Either order
 * finishes when its fleet has no base province.
 */
#include "orders/patrolorders.h"

#include "combat/combatmanager.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "map/pathfind.h"
#include "map/provincetemplate.h"
#include "messages/messagehandler.h"
#include "orders/order_local.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "unit/convoyraid.h"
#include "unit/unit.h"

#include <vector>

namespace
{
// Counted hours between two convoy raids of a patrol.
constexpr int32_t RAID_HOURS = 12;

// A missing province or one without a template counts as not sea, so callers may pass a null
// target.
bool IsSea(const CProvince* province)
{
  return province != nullptr && province->GetTemplate() != nullptr && !province->GetTemplate()->IsLand();
}

// Null for the null id, for an id that finds nothing and for an object that is not a unit.
CUnit* FindUnit(const CID& id) { return id.IsNull() ? nullptr : dynamic_cast<CUnit*>(IdRegistry::Find(id)); }

CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

// The first province of the unit's way; 0 for none.
int32_t NextStep(const CUnit& unit) { return unit.GetPath().empty() ? 0 : unit.GetPath().front(); }

// Both memberships are tested first, so two countries outside any faction are not taken for allies
// merely because their faction values compare equal.
bool SameFaction(const CCountry& a, const CCountry& b)
{
  return a.HasFaction() && b.HasFaction() && a.GetFaction() == b.GetFaction();
}

// The fleet's own country's text variables, then the contact's.
void SendTrackMessage(CUnit& fleet, const CUnit& contact)
{
  CCountry* own = fleet.GetOwner().GetCountry();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  CCountry* player = state != nullptr ? state->GetLocalCountry().GetCountry() : nullptr;
  if (own == nullptr || player == nullptr)
    return;
  // The list begins with the local player's variables. TrackContacts sends this message only for a
  // fleet of the local country, so player and fleet owner are the same country there.
  TextVariableList variables = player->GetTextVariables();
  CString title;
  for (const STextVariable& variable : own->GetTextVariables())
    if (variable.key == "MONARCHTITLE")
      title = variable.value;
  variables.push_back({CString("MONARCHTITLE"), title});
  variables.push_back({CString("OUR_FLEET"), fleet.GetName()});
  variables.push_back({CString("OTHER"), CString(contact.GetOwner().GetTag())});
  variables.push_back({CString("OTHERS"), contact.GetName()});
  variables.push_back({CString("PROV"), contact.GetLocation() != nullptr ? contact.GetLocation()->GetName() : CString()});
  CMessageHandler& handler = CMessageHandler::Get();
  handler.HandleMessage(CMessage(handler.FindMessageType(CString("PATROLTRACK")), variables, fleet.GetOwner(),
                                 fleet.GetLocation(), contact.GetOwner()));
}
} // namespace

// --- Patrol ---

CPatrolOrder::CPatrolOrder(CUnit* unit, CProvince* target) : CNavalOrder(unit, target) {}

// Runs when the unit replaces the order, among other times. The mark sits on the other fleet and
// would outlive the patrol if it were not taken off here.
CPatrolOrder::~CPatrolOrder()
{
  if (CUnit* shadowed = GetShadowed())
    shadowed->SetShadowed(false);
}

int32_t CPatrolOrder::GetType() const { return KEYWORD_PATROL; }

void CPatrolOrder::WriteMembers(ScriptWriter& writer) const
{
  CNavalOrder::WriteMembers(writer);
  // Written even when nothing is shadowed. The key holds a unit's id here, and ReadMember must use
  // the same key to get it back.
  writer.WriteMember(KEYWORD_PROVINCES, m_Shadowed);
}

void CPatrolOrder::ReadMember(ScriptReader& reader, int32_t key)
{
  // Only the id is restored, not the mark on the unit; the next TrackContacts sets that. Because
  // the id is known again, a contact that continues after loading is not announced a second time.
  if (key == KEYWORD_PROVINCES)
    reader.ReadId(m_Shadowed);
  else
    CNavalOrder::ReadMember(reader, key);
}

bool CPatrolOrder::IsValid() const
{
  const CUnit* fleet = GetUnit();
  return fleet != nullptr && !fleet->IsInCombat() && IsSea(GetProvince()) && IsTargetInRange();
}

CUnit* CPatrolOrder::GetShadowed() const { return FindUnit(m_Shadowed); }

// A contact takes precedence over the patrol area: while one is held, the target province is not
// considered. The contact's way is followed one step at a time, and the sweep resumes in an hour
// that starts without a contact.
void CPatrolOrder::Move()
{
  CUnit* fleet = GetUnit();
  CProvince* target = GetProvince();
  if (fleet == nullptr || fleet->GetLocation() == nullptr)
    return;
  if (CUnit* shadowed = GetShadowed())
  {
    // Plans only when the first steps differ. If the contact heads for province 120 and the fleet
    // stands still, 120 differs from 0 and a way to 120 is planned; once the fleet's first step is
    // 120 too, its path is left alone. A contact at rest changes nothing.
    if (shadowed->IsMoving() && NextStep(*shadowed) != NextStep(*fleet))
      PlanUnitPath(CPathFind(), *fleet, CCurrentGameState::GetExisting()->GetProvince(NextStep(*shadowed)));
  }
  else if (target != nullptr && !fleet->IsMoving())
  {
    // Outside the area the fleet first sails to the target province by the safe naval search;
    // inside it, m_NeighbourIndex carries the sweep's progress from one leg to the next.
    if (IsInPatrolArea(target))
      SweepArea(*fleet, *target, m_NeighbourIndex, this);
    else
      PlanUnitPath(CSafeNavalPathFind(), *fleet, target);
  }
  // Comes after the movement decision, so the contact found now steers the fleet from the next
  // hour on.
  TrackContacts();
}

void CPatrolOrder::TrackContacts()
{
  CUnit* fleet = GetUnit();
  if (fleet == nullptr || fleet->GetLocation() == nullptr)
    return;
  // Kept to tell a new contact from a continued one. Shadowing the same fleet for two hours sends
  // one message, but losing it for an hour and finding it again sends another.
  const CID before = m_Shadowed;
  if (CUnit* shadowed = GetShadowed())
    shadowed->SetShadowed(false);
  // The contact is dropped and must qualify again every hour, so it ends by itself when the other
  // fleet leaves the province or an agreement is made.
  m_Shadowed = CID();
  const CCountry* own = fleet->GetOwner().GetCountry();
  const bool missileBoats = fleet->HasMissileSubmarine() || fleet->HasNuclearGuidedSubmarine();
  CUnit* chosen = nullptr;
  for (CUnit* unit : fleet->GetLocation()->GetUnits())
  {
    if (unit == fleet || !unit->IsNavy() || unit->GetOwner() == fleet->GetOwner() || !IsTargetInRange())
      continue;
    const CCountry* other = unit->GetOwner().GetCountry();
    // A fleet with missile or nuclear guided submarines takes no contact at all. Otherwise the
    // other owner must exist, have no friendly agreement with the fleet's owner and share no
    // faction with it, and the interception check must succeed.
    if (missileBoats || own == nullptr || other == nullptr || other->GetRelation(fleet->GetOwner()).HasFriendlyAgreement() ||
        SameFaction(*own, *other) || !CCombatManager::CheckInterception(*fleet, *unit))
      continue;
    // The first fleet that passes is taken, in the order of the province's unit list; no better
    // one is looked for.
    chosen = unit;
    break;
  }
  if (chosen == nullptr)
    return;
  m_Shadowed = chosen->GetId();
  chosen->SetShadowed(true);
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (m_Shadowed != before && state != nullptr && fleet->GetOwner() == state->GetLocalCountry())
    SendTrackMessage(*fleet, *chosen);
}

bool CPatrolOrder::Update()
{
  CUnit* fleet = GetUnit();
  // False ends the order, and UpdateUnitOrder then gives the unit a null order.
  if (fleet == nullptr || GetBaseProvince(*fleet) == nullptr)
    return false;
  if (fleet->IsInCombat())
    return true;
  // Repairs come before movement and tracking, so an earlier contact is neither followed nor
  // renewed in such an hour.
  if (NeedsRepairs())
  {
    GoToNearestNavalBase();
    return true;
  }
  Move();
  // Checked after Move, so a fleet on its way home still moves and tracks. In these states the
  // countdown stands still instead of running on.
  if (fleet->IsInCombat() || fleet->IsInBombing() || IsReturningToBase() || fleet->IsRetreating())
    return true;
  // Reset to 12, it falls to 0 on the twelfth counted hour, which raids and starts the count
  // again.
  if (--m_SearchCountdown <= 0)
  {
    RaidConvoys(*fleet);
    m_SearchCountdown = RAID_HOURS;
  }
  return true;
}

CString CPatrolOrder::GetStatusText() const
{
  LocalisedText text = GetText(TEXT_TAG, "ORDER_PATROL_S");
  text.SetArgument(CString("ACTION"), Localised(GetShadowed() != nullptr ? "PATROL_SHADOW" : "PATROL_SEARCH"));
  return text.ToString(GetDisplayGrammar());
}

// --- Interception ---

int32_t CNavalInterceptOrder::GetType() const { return KEYWORD_INTERCEPT; }

void CNavalInterceptOrder::WriteMembers(ScriptWriter& writer) const
{
  CNavalOrder::WriteMembers(writer);
  // Unlike the patrol's contact, a target that no longer exists is left out of the save.
  if (GetIntercepted() != nullptr)
    writer.WriteMember(KEYWORD_PROVINCES, m_Intercepted);
}

void CNavalInterceptOrder::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_PROVINCES)
    reader.ReadId(m_Intercepted);
  else
    CNavalOrder::ReadMember(reader, key);
}

bool CNavalInterceptOrder::IsValid() const
{
  const CUnit* fleet = GetUnit();
  return fleet != nullptr && !fleet->IsInCombat() && IsSea(GetProvince()) && IsTargetInRange();
}

// The order waits at the base, so a fleet that receives it elsewhere is sent home first.
void CNavalInterceptOrder::Start()
{
  const CUnit* fleet = GetUnit();
  if (fleet != nullptr && fleet->GetLocation() != GetBaseProvince(*fleet))
    ReturnToBase();
}

CUnit* CNavalInterceptOrder::GetIntercepted() const { return FindUnit(m_Intercepted); }

bool CNavalInterceptOrder::Update()
{
  CUnit* fleet = GetUnit();
  CProvince* base = fleet != nullptr ? GetBaseProvince(*fleet) : nullptr;
  if (base == nullptr)
    return false;
  // No target is sought or followed while the fleet fights or is marked as returning.
  if (fleet->IsInCombat() || IsReturningToBase())
    return true;
  if (NeedsRepairs())
  {
    GoToNearestNavalBase();
    return true;
  }
  CUnit* target = GetIntercepted();
  if (target == nullptr && fleet->GetLocation() != base)
    ReturnToBase();
  // A retreat gives up the target for good: the id is cleared, so the chase is not taken up again
  // afterwards.
  if (fleet->IsRetreating())
  {
    m_Intercepted = CID();
    target = nullptr;
    ReturnToBase();
  }
  // A new target is sought only from the base. The order's own province is searched first, then
  // its neighbours in the template's order, and the first hit ends the search.
  if (target == nullptr && fleet->GetLocation() == base)
  {
    const CProvince* zone = GetProvince();
    target = FindInterceptTarget(*fleet, zone, this);
    if (target == nullptr && zone != nullptr && zone->GetTemplate() != nullptr)
      for (const CAdjacency& adjacency : zone->GetTemplate()->GetAdjacencies())
      {
        target = FindInterceptTarget(*fleet, CCurrentGameState::GetExisting()->GetProvince(adjacency.neighbour), this);
        if (target != nullptr)
          break;
      }
    if (target != nullptr)
    {
      m_Intercepted = target->GetId();
      RouteFleetIfElsewhere(target->GetLocation(), *fleet, true, true);
    }
  }
  // A target chosen just above passes through here in the same hour, so its range is checked at
  // once. A fleet already moving keeps its way as long as the target stays in range; one at rest
  // heads for a moving target's next province, or for where a resting target lies.
  if (!fleet->IsInCombat() && target != nullptr)
  {
    if (!fleet->IsProvinceInRange(target->GetLocation(), this))
      ReturnToBase();
    else if (target->IsMoving() && !fleet->IsMoving())
      RouteFleetIfElsewhere(CCurrentGameState::GetExisting()->GetProvince(NextStep(*target)), *fleet, true, true);
    else if (!fleet->IsMoving())
    {
      // A target at rest in a province that is not sea, such as one in port, cannot be reached
      // there, so the fleet goes home.
      if (!IsSea(target->GetLocation()))
        ReturnToBase();
      else
        RouteFleetIfElsewhere(target->GetLocation(), *fleet, true, true);
    }
  }
  return true;
}

CString CNavalInterceptOrder::GetStatusText() const
{
  const char* state = "INTERCEPT_WAITING";
  // A target still held is shown before the return mark; waiting is what remains when neither
  // applies.
  if (GetIntercepted() != nullptr)
    state = "INTERCEPT_ATTACK";
  else if (IsReturningToBase())
    state = "INTERCEPT_RETURN";
  LocalisedText text = GetText(TEXT_TAG, "ORDER_INTERCEPT_S");
  text.SetArgument(CString("STATE"), Localised(state));
  return text.ToString(GetDisplayGrammar());
}
