// CEvent: a scripted event of the events folder, found by its id of type ID_TYPE: the condition a scope must
// meet, its mean time to happen, the texts of its window, the block that runs the moment it fires and its
// options. CEventOption is one option (and the immediate block): its condition, the AI's weight and the
// visible and hidden effects.
#pragma once

#include "core/string.h"
#include "effect/effect.h"
#include "events/meantimetohappen.h"
#include "script/id.h"
#include "trigger/grouptrigger.h"
#include "types/idtypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class CEventOption : public CPersistent
{
public:
  // "name", "trigger", "ai_chance" and "hidden_effects"; every other key is an effect of the visible block.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  bool IsAvailable(const CEventScope& scope) const { return m_Trigger.IsTrue(scope); }
  // The AI's weight for the scope; never below 0.
  float GetAIChance(const CEventScope& scope) const { return m_AIChance.GetChance(scope); }
  // The visible effects with the option index, then the hidden ones with 0.
  void Execute(CEventScope& scope, int32_t index) const;
  // The visible effects only, from indent 0 without a prefix, described on a copy of the scope: its random
  // picks are those the execution on the scope will draw.
  CString Describe(const CEventScope& scope, int32_t index) const;
  CString GetName() const { return m_Name; }

  const CAndTrigger& GetTrigger() const { return m_Trigger; }
  const CAIMTTHChance& GetAIChanceBlock() const { return m_AIChance; }
  const CEffect& GetEffects() const { return m_Effects; }
  const CEffect& GetHiddenEffects() const { return m_HiddenEffects; }

private:
  CAndTrigger m_Trigger;
  CAIMTTHChance m_AIChance;
  CEffect m_Effects;
  CEffect m_HiddenEffects;
  CString m_Name;
};

class CEvent : public CReferenceObject
{
public:
  static constexpr uint32_t ID_TYPE = EVENT_ID_TYPE;

  // Without an id until its "id" is read.
  CEvent() = default;
  // Entered under (ID_TYPE, number).
  explicit CEvent(uint32_t number) : CReferenceObject(CID(ID_TYPE, number)) {}

  // The event entered under (ID_TYPE, number); null when there is none.
  static CEvent* Find(uint32_t number);

  // The members of an event block; "id" enters the event under (ID_TYPE, number) unless another event
  // holds it.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // An "id" was read; and it was taken by another object, so this event is not entered.
  bool HasReadId() const { return m_ReadId; }
  bool IsIdTaken() const { return m_IdTaken; }

  // The event's own condition (an empty one holds).
  const CAndTrigger& GetTrigger() const { return m_Trigger; }
  CAndTrigger& GetTrigger() { return m_Trigger; }
  bool IsPossible(const CEventScope& scope) const { return m_Trigger.IsTrue(scope); }
  float GetHappenChance(const CEventScope& scope, int32_t days) const
  {
    return m_MeanTimeToHappen.GetHappenChance(scope, days);
  }
  const CMeanTimeToHappen& GetMeanTimeToHappen() const { return m_MeanTimeToHappen; }

  // The immediate block: its visible effects with 0, then its hidden ones.
  void ExecuteImmediate(CEventScope& scope) const { m_Immediate.Execute(scope, 0); }
  // Below 0 the immediate block, 0 .. count - 1 that option with its index; any other index nothing.
  void ExecuteOption(CEventScope& scope, int32_t index) const;
  // The visible effects of the option (below 0 the immediate block); empty for an index past the options.
  CString DescribeOption(const CEventScope& scope, int32_t index) const;
  const CEventOption& GetImmediate() const { return m_Immediate; }
  // Null outside 0 .. count - 1.
  const CEventOption* GetOption(int32_t index) const;
  int32_t GetOptionCount() const { return static_cast<int32_t>(m_Options.size()); }

  CString GetTitle() const { return m_Title; }
  CString GetSubtitle() const { return m_Subtitle; }
  CString GetDescription() const { return m_Description; }
  CString GetPicture() const { return m_Picture; }
  // The on-action table replaces one event's description.
  void SetDescription(const CString& description) { m_Description = description; }
  bool IsTriggeredOnly() const { return m_TriggeredOnly; }
  bool IsMajor() const { return m_Major; }
  bool IsFireOnlyOnce() const { return m_FireOnlyOnce; }

private:
  CAndTrigger m_Trigger;
  CEventOption m_Immediate;
  std::vector<std::unique_ptr<CEventOption>> m_Options;
  CMeanTimeToHappen m_MeanTimeToHappen;
  CString m_Title;
  CString m_Subtitle;
  CString m_Description;
  CString m_Picture;
  bool m_TriggeredOnly = false;
  bool m_Major = false;
  bool m_FireOnlyOnce = false;
  bool m_ReadId = false;
  bool m_IdTaken = false;
};
