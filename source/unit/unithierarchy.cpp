// The order of battle: which unit stands below which, merging, the walks over a unit's tree and its name.
#include "ai/ai.h"
#include "ai/aiunit.h"
#include "core/log.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "text/textdatabase.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/unit.h"
#include "unit/parentslots.h"
#include "unit/unitbase.h"
#include "unit/unitroster.h"

#include <map>
#include <string>

namespace
{
// Counts land children alone, and only CanAttachTo applies it; SetParent attaches a unit without
// asking.
constexpr int32_t MAX_LAND_CHILDREN = 5;

// The kind's display name, its key where the texts have none.
CString KindName(int32_t kind)
{
  // Indexed by the kind's value, so the order here must follow CUnit::EKind.
  static const char* const KEYS[] = {"UNIT_THEATHRE_NAME", "UNIT_ARMY_NAME", "UNIT_DIVISION_NAME", "UNIT_NAVY_NAME",
                                     "UNIT_AIR_NAME"};
  const CString key(kind >= 0 && kind < CUnit::KIND_COUNT ? KEYS[kind] : "NONE");
  const CTextDatabase* texts = GetTextDatabase();
  if (texts == nullptr || !texts->HasKey(key))
    return key;
  return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar());
}

CString KindKeyword(const CUnit& unit)
{
  const int32_t token = unit.GetKindToken();
  return GetTokenName(token != 0 ? token : KEYWORD_NONE);
}
} // namespace

std::unique_ptr<CUnit> CreateUnit(CUnit::EKind kind, const CCountryTag& owner)
{
  // The three land kinds share one class and are told apart by the kind passed on. The caller owns
  // the result, which is null for any other value.
  switch (kind)
  {
  case CUnit::KIND_THEATRE:
  case CUnit::KIND_ARMY:
  case CUnit::KIND_DIVISION: return std::make_unique<CArmy>(owner, kind);
  case CUnit::KIND_NAVY: return std::make_unique<CNavy>(owner);
  case CUnit::KIND_AIR: return std::make_unique<CAir>(owner);
  default: return nullptr;
  }
}

void CNavy::SetDisplay(CInGameIdler* display)
{
  CUnit::SetDisplay(display);
  for (CUnit* carried : GetCarriedUnits())
    carried->SetDisplay(display);
}

void CNavy::HourlyUpdate()
{
  // Counts down to zero and stops there, ahead of the common hourly update, which thus runs with
  // the lowered value.
  if (m_AtSea > 0)
    --m_AtSea;
  CUnit::HourlyUpdate();
}

bool CUnit::IsSelectable() const { return !(IsArmy() && m_Transport != nullptr); }

bool CUnit::CanSelect() const
{
  if (m_Display == nullptr)
    return false;
  const CGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr || state->GetLocalPlayer().GetCountry().GetIndex() != m_Owner.GetIndex())
    return false;
  const CAir* air = AsAir();
  return air == nullptr || !air->IsOnMission();
}

CAIAgent* CUnit::FindNearestAIUnit() const
{
  // The walk begins at the unit itself, so its own agent wins over those above it. FindTopAIUnit
  // takes the same path but keeps the last agent found.
  for (const CUnit* unit = this; unit != nullptr; unit = unit->m_Parent)
    if (unit->m_AIUnit != nullptr)
      return unit->m_AIUnit;
  return nullptr;
}

CAIAgent* CUnit::FindTopAIUnit() const
{
  CAIAgent* top = nullptr;
  for (const CUnit* unit = this; unit != nullptr; unit = unit->m_Parent)
    if (unit->m_AIUnit != nullptr)
      top = unit->m_AIUnit;
  return top;
}

void CUnit::DropOwnAIUnit()
{
  // An inactive agent is left in place, so m_AIUnit may still be set after this call.
  if (m_AIUnit == nullptr || !m_AIUnit->IsActive())
    return;
  if (const CCountry* country = m_Owner.GetCountry(); country != nullptr && country->HasAI())
    country->GetAI()->RemoveAgent(m_AIUnit);
  SetAIUnit(nullptr);
}

void CUnit::SetAIUnit(CAIAgent* agent)
{
  // Setting the same agent again is not reported to the roster as a change of command.
  if (agent == m_AIUnit)
    return;
  m_AIUnit = agent;
  CUnitRoster::NoteCommandChanged(*this);
}

int32_t CUnit::GetUnitKindFromToken(int32_t token)
{
  EKind kind = KIND_COUNT;
  return GetKindOfToken(token, kind) ? kind : KIND_COUNT;
}

int32_t CUnit::GetEchelonMarks() const
{
  switch (m_Kind)
  {
  case KIND_THEATRE: return 5;
  case KIND_ARMY: return 3;
  case KIND_DIVISION: return m_SubUnitList.size() > 1 ? 1 : 0;
  case KIND_NAVY: return 1;
  default: return 0;
  }
}

// Moves the unit under a new parent, or detaches it for null. A parent of another country, the
// present parent, or one below this unit is refused without a word, so a caller that must know
// compares m_Parent afterwards.
void CUnit::SetParent(CUnit* parent)
{
  if (parent == nullptr)
  {
    DetachFromParent(true);
    return;
  }
  if (parent == m_Parent || parent->m_Owner.GetIndex() != m_Owner.GetIndex())
    return;
  // A unit never becomes its own ancestor.
  for (const CUnit* above = parent; above != nullptr; above = above->m_Parent)
    if (above == this)
      return;
  // Lower kind values rank higher, so a parent of an equal or greater value is out of order. That
  // is only logged: the unit is attached all the same.
  const bool misplaced = parent->m_Kind >= m_Kind;
  if (misplaced)
    KLOG(LOG_ERROR) << "Higher-level unit being added to lower-level parent. Parent level is "
                    << KindName(parent->m_Kind) << " while unit level is " << KindName(m_Kind) << ". Parent name is "
                    << parent->GetName() << " and unit name is " << GetName() << ". Parent country is "
                    << parent->m_Owner.GetTag() << " and unit country is " << m_Owner.GetTag() << ". CHECK OOB!!."
                    << std::endl;
  // The AI hears of the move only when it leaves the command of one agent for another's.
  if (m_Parent != nullptr)
  {
    const CAIAgent* agent = FindNearestAIUnit();
    DetachFromParent(agent != nullptr && agent != parent->FindNearestAIUnit());
  }
  if (IsArmy() && misplaced)
    KLOG(LOG_ERROR) << "Unit " << GetName() << " (" << KindKeyword(*this) << ") attached to " << parent->GetName()
                    << " (" << KindKeyword(*parent) << ") " << std::endl;
  parent->m_Children.Append(this);
  m_Parent = parent;
  NoteChainChanged();
  CUnitRoster::NoteCommandChanged(*this);
  // An active agent of the unit's own goes first, so that the search below reaches the agent of
  // the new command.
  DropOwnAIUnit();
  if (CAIUnit* above = AsUnitAI(FindNearestAIUnit()); above != nullptr && above->IsActive())
  {
    above->FlagReorganise();
    if (IsAir())
      above->FlagAirReorganise();
  }
}

namespace
{
uint64_t& ChainVersion()
{
  // One counter serves all units: a change in any chain makes the cached trait answers of every
  // unit stale.
  static uint64_t version = 1;
  return version;
}
} // namespace

uint64_t CUnit::GetChainVersion() { return ChainVersion(); }

void CUnit::NoteChainChanged() { ++ChainVersion(); }

// False means that no leader from this unit up to the root has traits; true only means that one
// may. The answer is kept until the key moves, so any change of m_Parent has to call
// NoteChainChanged.
bool CUnit::MayHaveTraitsUpTheChain() const
{
  // Each part only grows, so the sum moves whenever one does.
  const uint64_t key = ChainVersion() + CLeader::GetLeadersVersion() + GetIdRegistryFoundChangeCount();
  if (m_TraitChainKey == key)
    return m_TraitChainHolds;
  bool holds = false;
  for (const CUnit* level = this; level != nullptr && !holds; level = level->m_Parent)
  {
    // The null leader's traits count where it stands in. A number that finds nothing now may find a leader
    // entered later without moving the key: it counts as one with traits.
    const CLeader* leader = level->m_LeaderNumber != 0
                                ? level->m_LeaderLookup.Find(CID(CLeader::ID_TYPE, level->m_LeaderNumber))
                                : GetNullLeader();
    holds = leader == nullptr || !leader->GetTraits().IsEmpty();
  }
  m_TraitChainKey = key;
  m_TraitChainHolds = holds;
  return holds;
}

void CUnit::DetachFromParent(bool tellAI)
{
  // Runs before the link is cut, since the search for the agent climbs through m_Parent.
  if (CAIUnit* agent = tellAI ? AsUnitAI(FindNearestAIUnit()) : nullptr; agent != nullptr && agent->IsActive())
  {
    agent->FlagReorganise();
    agent->DropUnit(this);
  }
  if (m_Parent != nullptr)
  {
    m_Parent->m_Children.Remove(this);
    m_Parent = nullptr;
    NoteChainChanged();
    CUnitRoster::NoteCommandChanged(*this);
  }
  // Reached without a parent too, so detaching a root unit still drops its active agent.
  DropOwnAIUnit();
}

bool CUnit::CanAttachTo(const CUnit& parent) const
{
  if (parent.m_Kind >= m_Kind)
    return false;
  // Fleets and air units may stand only under the kinds ranked above a division.
  if ((IsNavy() || IsAir()) && parent.m_Kind >= KIND_DIVISION)
    return false;
  // A theatre takes any number of land units. Under an army the sixth is refused, while fleets and
  // air units there do not count.
  if (IsArmy() && parent.m_Kind != KIND_THEATRE)
  {
    int32_t land = 0;
    for (const CUnit* child : parent.m_Children)
      land += child->IsArmy() ? 1 : 0;
    if (land >= MAX_LAND_CHILDREN)
      return false;
  }
  return true;
}

void CUnit::MergeWith(CUnit& other)
{
  // Both units stay marked as loading while their parts change hands; the stats are made again
  // once for each after the marks are cleared.
  m_Loading = true;
  other.m_Loading = true;
  while (!other.m_SubUnitList.empty())
    AddSubUnit(other.RemoveSubUnit(other.m_SubUnitList.front().get()));
  // What the other carries comes aboard this one, fleet to fleet or air unit to air unit.
  if ((IsNavy() && other.IsNavy()) || (IsAir() && other.IsAir()))
  {
    // A copy, because giving a unit a new carrier can change the list it is walked from.
    const CList<CUnit*> carried = other.m_Carried;
    for (CUnit* unit : carried)
      if (IsNavy())
        unit->SetTransportingUnit(this);
      else
      {
        unit->SetCarrier(this);
        if (CArmy* army = unit->AsArmy())
          army->SetTargetProvince(0);
      }
  }
  CLeader* mine = GetLeader();
  CLeader* theirs = other.GetLeader();
  // At equal skill this unit keeps its leader; a valid one always replaces an invalid one.
  if (theirs->IsValid() && (!mine->IsValid() || int64_t{mine->GetSkill()} * 2000 < int64_t{theirs->GetSkill()} * 2000))
  {
    // Both units let go of their leaders first, so that the better one is never assigned to two
    // units at once.
    SetLeader(nullptr);
    other.SetLeader(nullptr);
    SetLeader(theirs);
  }
  m_Loading = false;
  other.m_Loading = false;
  RecalculateStats(false);
  other.RecalculateStats(false);
  RebuildMapObject();
}

CUnit* CUnit::GetRootUnit()
{
  CUnit* root = this;
  while (root->m_Parent != nullptr)
    root = root->m_Parent;
  return root;
}

bool CUnit::IsAncestorOf(const CUnit* unit) const
{
  // A unit does not count as its own ancestor; the search goes down through the whole tree.
  for (const CUnit* child : m_Children)
    if (child == unit || child->IsAncestorOf(unit))
      return true;
  return false;
}

void CUnit::CollectUnitTree(std::vector<CUnit*>& units)
{
  // A unit comes before everything below it, and siblings keep their order.
  units.push_back(this);
  for (CUnit* child : m_Children)
    child->CollectUnitTree(units);
}

void CUnit::CollectSubUnitsInTree(std::vector<CSubUnit*>& subUnits) const
{
  for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnitList)
    subUnits.push_back(subUnit.get());
  for (const CUnit* child : m_Children)
    child->CollectSubUnitsInTree(subUnits);
}

int32_t CUnit::CountChildrenNotOnCarriers() const
{
  int32_t count = 0;
  // Only an air unit whose base is a carrier is left out; one without a base counts.
  for (const CUnit* child : m_Children)
    count += child->IsAir() && child->m_Base != nullptr && child->m_Base->IsCarrier() ? 0 : 1;
  return count;
}

void CUnit::ResolveParent()
{
  // Taken before the first return, so that the noted slot is used up even when no parent is found.
  const int32_t slot = TakeParentSlot(*this);
  if (m_ParentId.IsNull())
    return;
  CUnit* parent = dynamic_cast<CUnit*>(IdRegistry::Find(m_ParentId));
  if (parent == nullptr)
    return;
  SetParent(parent);
  // SetParent may have refused, and it appends at the end, so a slot at or past the last place
  // needs no move. With four children, slot 1 moves the unit and slot 3 leaves it.
  if (m_Parent != parent || slot < 0 || slot >= parent->m_Children.GetSize() - 1)
    return;
  // Back at its saved place: the siblings before it are read in place or resolved before it.
  parent->m_Children.Remove(this);
  // The unit is out of the list by now, so the slot counts siblings alone.
  CList<CUnit*>::Node* at = parent->m_Children.GetHead();
  for (int32_t n = 0; n < slot && at != nullptr; ++n)
    at = at->next;
  if (at == nullptr)
    parent->m_Children.Append(this);
  else
    parent->m_Children.InsertBefore(this, at);
}

namespace
{
// Keyed by address: an entry that outlived its unit could be taken for that of a new unit at the
// same place, so entries must be taken or cleared in time.
std::map<const CUnit*, int32_t>& ParentSlots()
{
  static std::map<const CUnit*, int32_t> slots;
  return slots;
}
} // namespace

void NoteParentSlot(const CUnit& unit, int32_t slot) { ParentSlots()[&unit] = slot; }

int32_t PeekParentSlot(const CUnit& unit)
{
  const auto found = ParentSlots().find(&unit);
  return found != ParentSlots().end() ? found->second : -1;
}

void ClearParentSlots() { ParentSlots().clear(); }

int32_t TakeParentSlot(const CUnit& unit)
{
  const int32_t slot = PeekParentSlot(unit);
  ParentSlots().erase(&unit);
  return slot;
}

bool CUnit::IsOutsideHQRange() const
{
  const CUnit* below = this;
  // Each link of the chain is weighed between a unit and its direct superior, not from this unit
  // to every headquarters. One link with a factor below one is enough.
  for (const CUnit* above = m_Parent; above != nullptr; below = above, above = above->m_Parent)
    if (above->m_Kind <= KIND_ARMY && below->GetHQRangeFactor(*above) < CFixedPoint::One())
      return true;
  return false;
}

CString CUnit::GetShortenedName(int32_t length) const
{
  const CString& name = GetName();
  // The dots take three places, so a length of 10 keeps 7 characters. Lengths up to 2 return the
  // full name, as the count below would turn negative.
  if (length <= 2 || name.GetLength() <= length)
    return name;
  return CString(std::string(name.GetCharPtr(), static_cast<size_t>(length - 3)).c_str()) + "...";
}

void CUnit::Lend(const CCountryTag& borrower, const CTorDate& until)
{
  // Done while m_Owner is still the old owner, because DropOwnAIUnit asks that country's AI to
  // remove the agent. The unit stays detached even if the loan then fails.
  DetachFromParent(true);
  CCountry* owner = m_Owner.GetCountry();
  CCountry* receiver = borrower.GetCountry();
  if (owner == nullptr || receiver == nullptr)
    return;
  // A unit lent on keeps its first lender and the date of that loan.
  if (!IsExpeditionary())
  {
    m_Lender = m_Owner;
    m_LoanDate = until;
  }
  if (CCountry* lender = m_Lender.GetCountry())
    lender->AddSentExpeditionaryUnit(this);
  owner->RemoveUnit(this);
  receiver->AddUnit(this);
  SetOwner(borrower);
  LendChildren(borrower, false);
}

void CUnit::LendChildren(const CCountryTag& borrower, bool detachOnly)
{
  // A copy, since detaching takes each child out of m_Children.
  const CList<CUnit*> children = m_Children;
  CCountry* receiver = borrower.GetCountry();
  for (CUnit* child : children)
  {
    child->DetachFromParent(true);
    // In this case the child stays detached and keeps its owner.
    if (detachOnly || receiver == nullptr)
      continue;
    CCountry* owner = child->m_Owner.GetCountry();
    if (!child->IsExpeditionary())
    {
      if (owner != nullptr)
        owner->AddSentExpeditionaryUnit(child);
      child->m_Lender = child->m_Owner;
    }
    if (owner != nullptr)
      owner->RemoveUnit(child);
    receiver->AddUnit(child);
    // The owner must change before SetParent, which refuses a parent of another country; Lend has
    // already changed this unit's owner for the same reason.
    child->SetOwner(borrower);
    child->SetParent(this);
    if (!child->m_Children.IsEmpty())
      child->LendChildren(borrower, false);
  }
}

void CUnit::SetName(const CString& name)
{
  // Registered with one country and left there again: a lent unit's name must not stay behind.
  if (CCountry* before = m_NameCountry.GetCountry())
    before->RemoveUsedUnitName(GetName());
  // Comes after the old name is struck off, because GetName gives the new one from here on.
  CReferenceObject::SetName(name);
  CCountry* country = GetControllingCountry();
  // Remembers the country that registers the name, so that the next renaming strikes it off there
  // even if control has passed on since.
  m_NameCountry = country != nullptr ? country->GetCountryTag() : CCountryTag();
  if (country != nullptr)
    country->AddUsedUnitName(name);
}
