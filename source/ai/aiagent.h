// The AI's agents: a subscriber ticked by its owner on a countdown and told of the world's events through its
// handlers, and the agent that serves one country, forms a tree with a start, stop and complete life, and can
// command units. The 34 event lists and the functions the game model calls when one of their events happens.
#pragma once

#include "core/list.h"
#include "core/string.h"
#include "script/id.h"
#include "types/countrytag.h"

#include <cstdint>
#include <type_traits>

class CCountry;
class CProvince;
class CTechnology;
class CUnit;

// The event categories the game raises; the others are subscribed to or raised by nothing yet.
enum EAICategory : int32_t
{
  AI_ARMY_READY = 0,
  AI_NAVY_READY = 3,
  AI_ARMY_CREATED = 6,
  AI_NAVY_CREATED = 7,
  AI_AIR_CREATED = 8,
  AI_ARMY_REMOVED = 9,
  AI_NAVY_REMOVED = 10,
  AI_AIR_REMOVED = 11,
  AI_WAR_ENDED = 19,
  AI_WAR_STARTED = 20,
  AI_CONTROLLER_CHANGED = 22,
  AI_PROVINCE_CONQUERED = 23,
  AI_RESEARCH_WITHDRAWN = 33,
  AI_CATEGORY_COUNT = 34,
};

class CAISubscriber : public CReferenceObject
{
public:
  CAISubscriber() = default;
  // Leaves every list it still stands in, so that no walk calls it after its end.
  ~CAISubscriber() override;

  virtual bool WantTicks() const { return true; }
  // While ticks are wanted the countdown goes down by one; OnTick runs when it reaches exactly 0.
  virtual void Tick();
  virtual void OnTick() {}

  // The handlers, in their fixed order. Those no event raises keep their places for the subclasses that
  // override later ones.
  virtual void OnArmyReady(CUnit* army) {}
  virtual void OnUnitEvent13(CUnit* unit) {}
  virtual void OnUnitEvent14(CUnit* unit) {}
  virtual void OnNavyReady(CUnit* navy) {}
  virtual void OnUnitEvent16(CUnit* unit) {}
  virtual void OnUnitEvent17(CUnit* unit) {}
  virtual void OnArmyCreated(CUnit* army) {}
  virtual void OnNavyCreated(CUnit* navy) {}
  virtual void OnAirCreated(CUnit* air) {}
  virtual void OnArmyRemoved(CUnit* army) {}
  virtual void OnNavyRemoved(CUnit* navy) {}
  virtual void OnAirRemoved(CUnit* air) {}
  virtual void OnUnitEvent24(CUnit* unit) {}
  virtual void OnUnitEvent25(CUnit* unit) {}
  virtual void OnUnitEvent26(CUnit* unit, CProvince* province) {}
  virtual void OnUnitEvent27(CUnit* unit, CUnit* other, CProvince* province, int32_t value) {}
  virtual void OnUnitEvent28(CUnit* unit, CProvince* province) {}
  virtual void OnUnitEvent29(CUnit* unit, CProvince* province) {}
  virtual void OnUnitEvent30(CUnit* unit) {}
  virtual void OnUnitEvent31(CUnit* unit) {}
  virtual void OnProvinceControllerChanged(CCountry* country, CProvince* province) {}
  virtual void OnProvinceConquered(CCountry* country, CProvince* province) {}
  virtual void OnCountryEvent34(CCountry* country, CCountry* other) {}
  virtual void OnCountryEvent35(CCountry* country, CCountry* other) {}
  virtual void OnCountryEvent36(CCountry* country, CCountry* other) {}
  virtual void OnCountryEvent37(CCountry* country, CCountry* other) {}
  virtual void OnCountryEvent38(CCountry* country, CCountry* other) {}
  virtual void OnWarEnded(CCountry* country, CCountry* opponent) {}
  virtual void OnWarStarted(CCountry* country, CCountry* opponent) {}
  virtual void OnCountryEvent41(CCountry* country, CCountry* other) {}
  virtual void OnCountryEvent42(CCountry* country, CCountry* other) {}
  virtual void OnCountryEvent43(CCountry* country, CCountry* other) {}
  virtual void OnCountryEvent44(CCountry* country, CCountry* other) {}
  virtual void OnCountryEvent45(CCountry* country, CCountry* other) {}
  virtual void OnResearchWithdrawn(CCountry* country, CTechnology* technology) {}

  int32_t GetTickCountdown() const { return m_TickCountdown; }
  void SetTickCountdown(int32_t ticks) { m_TickCountdown = ticks; }
  // OnTick at the next tick.
  void RequestTick() { m_TickCountdown = 1; }
  // At the head of the category's list or at its tail; twice subscribed is called twice.
  void Subscribe(int32_t category, bool atFront = false);
  // Clears the first entry that holds this subscriber; the next walk of the list unlinks it.
  void Unsubscribe(int32_t category);

private:
  int32_t m_TickCountdown = 0;
};

class CAIAgent : public CAISubscriber
{
public:
  // Entered under a new id of the AI's own.
  explicit CAIAgent(CCountryTag country);
  CAIAgent(const CAIAgent&) = delete;
  CAIAgent& operator=(const CAIAgent&) = delete;
  // Deletes the children; the units of the country that it commands are left without an agent.
  ~CAIAgent() override;

  bool WantTicks() const override { return m_Active; }
  // Its own countdown, then each child's tick in order.
  void Tick() override;
  // The AI's own ids: an agent's id is never saved or sent.
  void AssignNewId() override;

  // Names the parent without becoming its child, under a new id.
  virtual void AttachToParent(CAIAgent* parent);
  // Inactive; then every child goes, stopped when active, else released.
  virtual void Shutdown();
  virtual void OnStopped() {}
  virtual void Cancel() { Stop(); }
  virtual void Start() { m_Active = true; }
  virtual void Complete();
  virtual void Stop();
  virtual CString GetName() const { return CString("Agent"); }
  virtual void AddChild(CAIAgent* child) { m_Children.Append(child); }
  // The first entry of the child goes; the child lives on.
  virtual void RemoveChild(CAIAgent* child) { m_Children.Remove(child); }
  // Removed, and told that it stopped when this is its parent.
  virtual void ReleaseChild(CAIAgent* child);
  virtual void DeleteChild(CAIAgent* child);
  virtual CList<CUnit*>* GetArmyList() { return nullptr; }
  virtual CList<CUnit*>* GetFleetList() { return nullptr; }
  virtual CList<CUnit*>* GetAirList() { return nullptr; }
  // Offered a new unit whose agent it already is, before the creation notices go out.
  virtual bool AdoptUnit(CUnit* unit) { return false; }
  // The unit was given to another agent or is being deleted.
  virtual void ReleaseUnit(CUnit* unit) {}
  // The unit is being deleted: by default released like any other.
  virtual void ForgetDeletedUnit(CUnit* unit) { ReleaseUnit(unit); }
  virtual bool IsUnitAI() const { return false; }
  // It serves a theatre of its own: the unit AI.
  virtual bool HasTheatre() const { return false; }
  virtual bool IsInvasion() const { return false; }
  virtual void OnChildCompleted(CAIAgent* child) { ReleaseChild(child); }
  virtual void OnChildStopped(CAIAgent* child) { ReleaseChild(child); }
  // A fleet of the agent took the army aboard, or put it ashore at the province; a unit below it arrived in a
  // province; an army of its theatre was sent alone onto the enemy's waters.
  virtual void OnUnitLoaded(CUnit* army) {}
  virtual void OnUnitUnloaded(CUnit* army, CProvince* province) {}
  virtual void OnUnitArrived(CUnit* unit) {}
  virtual void OnEnemyWatersTargeted(CProvince* sea) {}

  CCountryTag GetCountryTag() const { return m_Country; }
  CCountry* GetCountry() const { return m_Country.GetCountry(); }
  bool IsActive() const { return m_Active; }
  bool IsStopped() const { return m_Stopped; }
  bool IsCompleted() const { return m_Completed; }
  CAIAgent* GetParent() const { return m_Parent; }
  const CList<CAIAgent*>& GetChildren() const { return m_Children; }
  // The unit's former agent is told first; a stopped or completed agent leaves the unit's reference as it was.
  void AssignUnit(CUnit* unit);
  // Becomes the new parent's child; the former parent hears that the child stopped.
  void SetParent(CAIAgent* parent);
  // The first tick in r mod ticks + 1 ticks, r from the AI's own generator, so that the agents of many
  // countries spread over the passes.
  void ArmStartCountdown(int32_t ticks);

private:
  CCountryTag m_Country;
  bool m_Active = false;
  bool m_Stopped = false;
  bool m_Completed = false;
  CAIAgent* m_Parent = nullptr;
  CList<CAIAgent*> m_Children;
};

// The category's list: null entries are subscriptions given up and not yet unlinked.
CList<CAISubscriber*>& GetAISubscribers(int32_t category);
// Empties every list: the subscriptions belong to one game (the game state's reset).
void ClearAISubscriptions();

// Calls each subscriber of the list in order. A subscriber added during the walk is called in it; one given up
// is skipped and unlinked once no walk of the list is under way.
template <typename Call>
void WalkAISubscribers(int32_t category, Call&& call)
{
  if (category < 0 || category >= AI_CATEGORY_COUNT)
    return;
  CList<CAISubscriber*>& list = GetAISubscribers(category);
  // A handler may raise the same category again: only the outermost walk frees nodes.
  const bool outermost = !list.IsLocked();
  list.Lock();
  for (CList<CAISubscriber*>::Node* node = list.GetHead(); node != nullptr;)
  {
    if (node->value != nullptr && !node->removed)
    {
      call(node->value);
      node = node->next;
      continue;
    }
    CList<CAISubscriber*>::Node* next = node->next;
    list.RemoveAt(node);
    node = next;
  }
  if (outermost)
    list.Unlock();
}

template <typename... Args>
void NotifyAIAgents(int32_t category, void (CAISubscriber::*handler)(Args...), std::type_identity_t<Args>... args)
{
  WalkAISubscribers(category, [&](CAISubscriber* subscriber) { (subscriber->*handler)(args...); });
}
// The unit's own agent first, then the list.
void NotifyAIAgentsOfUnit(int32_t category, void (CAISubscriber::*handler)(CUnit*), CUnit* unit);

// The unit's own agent adopts it first.
void NotifyArmyCreated(CUnit* army);
void NotifyNavyCreated(CUnit* navy);
void NotifyAirCreated(CUnit* air);
// The unit's agent reference is cleared and that agent releases it before the list hears.
void NotifyArmyRemoved(CUnit* army);
void NotifyNavyRemoved(CUnit* navy);
void NotifyAirRemoved(CUnit* air);
// What a new unit raises by its kind: an army created then ready, a navy created then ready, an air unit created.
void NotifyUnitCreated(CUnit* unit);
// The removal of the unit's kind.
void NotifyUnitRemoved(CUnit* unit);
