/*
 * Keeps one static list of subscribers for each event category and runs the life of the agents
 * that form a tree under a country. The game model raises an event through the Notify functions,
 * which call the unit's own agent first and then walk the category's list. Ticks go down the tree
 * from parent to child, while stops and completions travel up, the parent's callback taking the
 * child out of its list. Unit ownership is kept in the unit's own agent reference, so assignment,
 * removal and destruction all have to update it.
 */
#include "ai/aiagent.h"

#include "country/country.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "unit/unit.h"

#include <array>
#include <climits>

namespace
{
std::array<CList<CAISubscriber*>, AI_CATEGORY_COUNT>& Lists()
{
  static std::array<CList<CAISubscriber*>, AI_CATEGORY_COUNT> lists;
  return lists;
}

bool IsCategory(int32_t category) { return category >= 0 && category < AI_CATEGORY_COUNT; }
} // namespace

// The category must already lie in 0 to AI_CATEGORY_COUNT - 1, as nothing is checked here.
CList<CAISubscriber*>& GetAISubscribers(int32_t category) { return Lists()[static_cast<size_t>(category)]; }

void ClearAISubscriptions()
{
  for (CList<CAISubscriber*>& list : Lists())
    list.RemoveAll();
}

CAISubscriber::~CAISubscriber()
{
  for (CList<CAISubscriber*>& list : Lists())
    for (CList<CAISubscriber*>::Node* node = list.GetHead(); node != nullptr;)
    {
      CList<CAISubscriber*>::Node* next = node->next;
      if (node->value == this)
      {
        // Cleared before the removal, so a walk that still stands on this node skips it. Every
        // entry goes, not just the first.
        node->value = nullptr;
        list.RemoveAt(node);
      }
      node = next;
    }
}

void CAISubscriber::Tick()
{
  // A countdown left at 0 goes on to -1 and below without firing until it is set again; the
  // INT32_MIN test stops it from overflowing.
  if (!WantTicks() || m_TickCountdown == INT32_MIN)
    return;
  if (--m_TickCountdown == 0)
    OnTick();
}

void CAISubscriber::Subscribe(int32_t category, bool atFront)
{
  if (!IsCategory(category))
    return;
  CList<CAISubscriber*>& list = GetAISubscribers(category);
  if (atFront)
    list.AddHead(this);
  else
    list.Append(this);
}

void CAISubscriber::Unsubscribe(int32_t category)
{
  if (!IsCategory(category))
    return;
  for (CList<CAISubscriber*>::Node* node = GetAISubscribers(category).GetHead(); node != nullptr; node = node->next)
    if (node->value == this && !node->removed)
    {
      // The node stays linked, so a walk under way keeps its place. A subscriber entered twice
      // needs two calls.
      node->value = nullptr;
      return;
    }
}

CAIAgent::CAIAgent(CCountryTag country) : m_Country(country) { CAIAgent::AssignNewId(); }

CAIAgent::~CAIAgent()
{
  while (!m_Children.IsEmpty())
  {
    // Taken off the list before it is deleted, so the list never holds a dead child.
    CAIAgent* child = m_Children.GetHeadData();
    m_Children.RemoveHead();
    delete child;
  }
  if (const CCountry* country = m_Country.GetCountry())
    for (CUnit* unit : country->GetUnits())
      if (unit->GetAIUnit() == this)
        unit->SetAIUnit(nullptr);
}

void CAIAgent::Tick()
{
  // Only the agent's own countdown depends on it being active; the children are ticked either way.
  CAISubscriber::Tick();
  for (CAIAgent* child : m_Children)
    child->Tick();
}

void CAIAgent::AssignNewId() { RegisterId(NewAIAgentId()); }

void CAIAgent::AttachToParent(CAIAgent* parent)
{
  m_Parent = parent;
  AssignNewId();
}

void CAIAgent::Shutdown()
{
  m_Active = false;
  while (!m_Children.IsEmpty())
  {
    // The head is read afresh each round because stopping or releasing a child changes the list.
    CAIAgent* child = m_Children.GetHeadData();
    if (child->m_Active)
      child->Stop();
    else
      ReleaseChild(child);
    // A child that names another parent is not released by its stop; it still goes, or this would never end.
    if (!m_Children.IsEmpty() && m_Children.GetHeadData() == child)
      m_Children.RemoveHead();
  }
}

void CAIAgent::Complete()
{
  m_Completed = true;
  Shutdown();
  if (m_Parent != nullptr)
    m_Parent->OnChildCompleted(this);
}

void CAIAgent::Stop()
{
  // Set before the shutdown, so AssignUnit gives this agent no more units while its children go.
  m_Stopped = true;
  Shutdown();
  if (m_Parent != nullptr)
    m_Parent->OnChildStopped(this);
  else
    OnStopped();
}

void CAIAgent::ReleaseChild(CAIAgent* child)
{
  RemoveChild(child);
  // A child that already names another parent is only moving, so it is not told that it stopped.
  if (child->m_Parent == this)
    child->OnStopped();
}

void CAIAgent::DeleteChild(CAIAgent* child)
{
  if (m_Children.Remove(child))
    delete child;
}

void CAIAgent::AssignUnit(CUnit* unit)
{
  if (CAIAgent* former = unit->GetAIUnit(); former != nullptr && former != this)
    former->ReleaseUnit(unit);
  if (!m_Stopped && !m_Completed)
    unit->SetAIUnit(this);
}

void CAIAgent::SetParent(CAIAgent* parent)
{
  if (parent == m_Parent)
    return;
  CAIAgent* former = m_Parent;
  // Changed before the former parent hears of it, so that parent's ReleaseChild drops the child
  // without calling OnStopped.
  m_Parent = parent;
  if (parent != nullptr)
    parent->AddChild(this);
  if (former != nullptr)
    former->OnChildStopped(this);
}

void CAIAgent::ArmStartCountdown(int32_t ticks)
{
  if (ticks <= 0)
    return;
  // The result lies in 1 to ticks: with 10 ticks, a draw of 20 gives 1, the next tick, and a draw
  // of -3 gives 7 + 1 = 8.
  const int32_t remainder = CCurrentGameState::GetInstance()->GetAIRandom() % ticks;
  // A negative draw would still start within the ticks.
  SetTickCountdown((remainder < 0 ? remainder + ticks : remainder) + 1);
}

void NotifyAIAgentsOfUnit(int32_t category, void (CAISubscriber::*handler)(CUnit*), CUnit* unit)
{
  if (CAIAgent* own = unit->GetAIUnit())
    (own->*handler)(unit);
  NotifyAIAgents(category, handler, unit);
}

namespace
{
void NotifyCreated(int32_t category, void (CAISubscriber::*handler)(CUnit*), CUnit* unit)
{
  if (CAIAgent* own = unit->GetAIUnit())
    own->AdoptUnit(unit);
  NotifyAIAgentsOfUnit(category, handler, unit);
}

void NotifyRemoved(int32_t category, void (CAISubscriber::*handler)(CUnit*), CUnit* unit)
{
  if (CAIAgent* own = unit->GetAIUnit())
  {
    // With the reference cleared first, the former agent hears through ForgetDeletedUnit and gets
    // the removal handler only if it subscribes to the category.
    unit->SetAIUnit(nullptr);
    own->ForgetDeletedUnit(unit);
  }
  NotifyAIAgentsOfUnit(category, handler, unit);
}
} // namespace

void NotifyArmyCreated(CUnit* army) { NotifyCreated(AI_ARMY_CREATED, &CAISubscriber::OnArmyCreated, army); }
void NotifyNavyCreated(CUnit* navy) { NotifyCreated(AI_NAVY_CREATED, &CAISubscriber::OnNavyCreated, navy); }
void NotifyAirCreated(CUnit* air) { NotifyCreated(AI_AIR_CREATED, &CAISubscriber::OnAirCreated, air); }
void NotifyArmyRemoved(CUnit* army) { NotifyRemoved(AI_ARMY_REMOVED, &CAISubscriber::OnArmyRemoved, army); }
void NotifyNavyRemoved(CUnit* navy) { NotifyRemoved(AI_NAVY_REMOVED, &CAISubscriber::OnNavyRemoved, navy); }
void NotifyAirRemoved(CUnit* air) { NotifyRemoved(AI_AIR_REMOVED, &CAISubscriber::OnAirRemoved, air); }

void NotifyUnitCreated(CUnit* unit)
{
  if (unit->IsArmy())
  {
    NotifyArmyCreated(unit);
    NotifyAIAgentsOfUnit(AI_ARMY_READY, &CAISubscriber::OnArmyReady, unit);
  }
  else if (unit->IsNavy())
  {
    NotifyNavyCreated(unit);
    NotifyAIAgentsOfUnit(AI_NAVY_READY, &CAISubscriber::OnNavyReady, unit);
  }
  else if (unit->IsAir())
    NotifyAirCreated(unit);
}

void NotifyUnitRemoved(CUnit* unit)
{
  // A unit of none of the three kinds raises nothing.
  if (unit->IsArmy())
    NotifyArmyRemoved(unit);
  else if (unit->IsNavy())
    NotifyNavyRemoved(unit);
  else if (unit->IsAir())
    NotifyAirRemoved(unit);
}
