/*
 * Runs the effects that decide what happens next (events, chance, weighted blocks, scope switches)
 * and those that write named flags and variables. Events and switches work on a scope of their
 * own, so the caller's country and province stay as they were. The chance effects draw from the
 * scope's random stream, and their FormatDescription takes the same draw as Execute; a change to
 * one has to be made in the other. Country and province writes pass through a GetChangeable
 * look-up and are skipped on null, while global ones go straight to the game state.
 */
#include "effect/floweffects.h"

#include "config/flags.h"
#include "config/variables.h"
#include "core/log.h"
#include "country/country.h"
#include "events/event.h"
#include "events/eventmanager.h"
#include "events/eventtext.h"
#include "log/logcategories.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <limits>

namespace
{
constexpr uint32_t PERCENT = 100;

CFlags& GlobalFlags() { return CCurrentGameState::GetInstance()->GetGlobalFlags(); }

// The new scope is the event's own; it is gone when the effect returns.
void FireEventFrom(CEventScope& scope, int32_t amount, bool forProvince)
{
  // The draw comes before any test, so the stream moves on by one even when the id is negative,
  // unknown or its event is not possible.
  CEventScope fresh(static_cast<int32_t>(NextQuickRandom(scope.random)));
  if (forProvince)
    fresh.province = scope.province;
  else
    fresh.country = scope.country;
  const CEventScope& root = scope.GetRoot();
  if (root.country.IsValid())
    fresh.fromCountry = root.country;
  else
    fresh.fromProvince = root.province;
  // A negative id would wrap to a huge number in the unsigned cast below.
  if (amount < 0)
    return;
  const CEvent* event = CEvent::Find(static_cast<uint32_t>(amount / 1000));
  // The condition is tested in the new scope, where FROM is already set, and not in the scope that
  // fires the event.
  if (event != nullptr && event->IsPossible(fresh))
    CEventManager::GetInstance()->FireEvent(*event, fresh);
}
// WHICH is left unset for an id that names no event.
CString DescribeSpawn(const CEventScope& scope, int32_t amount)
{
  LocalisedText text = GetText(TEXT_TAG, CString("SPAWN_EVENT"));
  if (const CEvent* event = amount >= 0 ? CEvent::Find(static_cast<uint32_t>(amount / 1000)) : nullptr)
    text.SetArgument(CString("WHICH"), FormatEventText(scope, event->GetTitle(), CString("---")));
  return text.ToString(GetDisplayGrammar());
}
} // namespace

// --- Events ---

CString& CCountryEventEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  CEventScope fired = scope;
  // Set on a copy, since the caller's scope has to keep its own FROM.
  fired.fromCountry = scope.GetCountry();
  out += DescribeSpawn(fired, m_Amount);
  return out;
}

CString& CProvinceEventEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  out += DescribeSpawn(scope, m_Amount);
  return out;
}

void CCountryEventEffect::Execute(CEventScope& scope, int32_t) const { FireEventFrom(scope, m_Amount, false); }

void CProvinceEventEffect::Execute(CEventScope& scope, int32_t) const { FireEventFrom(scope, m_Amount, true); }

// --- Chance ---

void CRandomEffect::ReadMember(ScriptReader& reader, int32_t key)
{
  // Stored in thousandths like the amount of any CIntEffect; Execute divides it back to whole
  // percent.
  if (key == KEYWORD_CHANCE)
    m_Amount = reader.GetValueToken().ToInt() * 1000;
  else
    CEffect::ReadMember(reader, key);
}

void CRandomEffect::Execute(CEventScope& scope, int32_t) const
{
  const uint32_t draw = NextQuickRandom(scope.random) % PERCENT;
  // The draw runs from 0 to 99, so a chance of 30 passes for 0 to 29, 0 never passes and 100
  // always does. The signed 64-bit comparison matters for a negative chance, which would turn huge
  // if compared as unsigned.
  if (static_cast<int64_t>(draw) < m_Amount / 1000)
    CEffect::Execute(scope, 0);
}

CString& CRandomEffect::FormatDescription(CString& out, CEventScope& scope, int32_t depth, const CString& pending,
                                         int32_t index) const
{
  NextQuickRandom(scope.random);
  LocalisedText text = GetText(TEXT_TAG, CString("RANDOM_EFFECT"));
  text.SetArgument(CString("CHANCE"), CString(CFixedPoint::FromRaw(m_Amount)));
  out += text.ToString(GetDisplayGrammar());
  const bool several = m_Children.GetSize() > 1;
  if (several)
    out += " (\n";
  out += Indent(depth);
  // Depth 0, because the indent has just been written.
  CEffect::FormatDescription(out, scope, 0, pending, index);
  if (several)
    out += ")";
  out += "\n";
  return out;
}

// Each accepted key adds one weight and one child, so m_Weights[i] belongs to the i-th child. A
// rejected key returns before either is touched, which keeps the two in step.
void CRandomListEffect::ReadMember(ScriptReader& reader, int32_t key)
{
  const ScriptToken& weight = reader.GetKeyToken();
  if (!weight.IsType(TOKEN_INTEGER))
  {
    KLOG(LOG_ERROR) << "Unknown random_list weight '" << weight.GetText() << "' in " << reader.GetFileName()
                    << " line: " << reader.GetLine() << std::endl;
    // The block's reading passes the block over whole.
    return;
  }
  const int32_t amount = weight.ToInt();
  m_Total += amount;
  m_Weights.push_back(amount);
  reader.ReadObject(AddChild(new CEffect()));
}

void CRandomListEffect::Execute(CEventScope& scope, int32_t) const
{
  // Guards the modulo against zero and takes no draw; FormatDescription skips its draw under the
  // same condition.
  if (m_Total <= 0)
    return;
  auto draw = static_cast<int32_t>(NextQuickRandom(scope.random) % static_cast<uint32_t>(m_Total));
  size_t index = 0;
  for (const CEffect* child : m_Children)
  {
    const int32_t weight = m_Weights[index++];
    // With weights 10, 30 and 60, a draw of 35 is not below 10, becomes 25, and is below 30, so
    // the second block runs. The return keeps later blocks from running too.
    if (draw < weight)
      return child->Execute(scope, 0);
    draw -= weight;
  }
}

namespace
{
// Thousandths of a percent in whole percent, halves away from zero.
int64_t RoundToPercent(int64_t thousandths)
{
  return thousandths >= 0 ? (thousandths + 500) / 1000 : -((-thousandths + 500) / 1000);
}
} // namespace

CString& CRandomListEffect::FormatDescription(CString& out, CEventScope& scope, int32_t depth, const CString&,
                                             int32_t index) const
{
  if (m_Total > 0)
    NextQuickRandom(scope.random);
  LocalisedText list = GetText(TEXT_TAG, CString("RANDOM_LIST_EFFECT"));
  list.SetArgument(CString("SIZE"), CString(static_cast<int32_t>(m_Weights.size())));
  out += Indent(depth);
  out += list.ToString(GetDisplayGrammar());
  size_t entry = 0;
  for (const CEffect* child : m_Children)
  {
    const int64_t weight = m_Weights[entry++];
    // Weight 2 of a total of 3 gives 66666 thousandths, shown as 67. Each share is rounded alone,
    // so the shown figures need not add up to 100. The 64-bit weight keeps the product from
    // overflowing.
    const int64_t chance = m_Total != 0 ? weight * 100000 / m_Total : 0;
    LocalisedText text = GetText(TEXT_TAG, CString("RANDOM_EFFECT"));
    text.SetArgument(CString("CHANCE"), CString(static_cast<int32_t>(RoundToPercent(chance))));
    out += text.ToString(GetDisplayGrammar());
    // Built apart from the line so that its length can be tested: fewer than 2 characters, such as
    // a lone line break, counts as a block without effect.
    CString block;
    child->FormatDescription(block, scope, -1, CString(), index);
    out += block.GetLength() < 2 ? Localise("NO_EFFECT") : block;
    out += "\n";
  }
  return out;
}

// --- Scope switch ---

CContextEffect::CContextEffect(const ScriptToken& key) : m_Target(key) { SetScopeTarget(m_Target); }

void CContextEffect::Execute(CEventScope& scope, int32_t value) const
{
  CEventScope switched = m_Target.MakeScope(scope);
  if (!switched.valid)
    return;
  // Written to the switched scope only, so the outer text slot is unchanged for the effects that
  // follow.
  switched.prevCountry = CString(scope.fromCountry.GetTag());
  CEffect::Execute(switched, 0);
}

CString& CContextEffect::FormatDescription(CString& out, CEventScope& scope, int32_t depth, const CString&,
                                           int32_t index) const
{
  CEventScope switched = m_Target.MakeScope(scope);
  if (!switched.valid)
    return out;
  const int32_t country = switched.country.GetIndex();
  CString own;
  if (country != 0 && country != CCurrentGameState::GetInstance()->GetLocalCountry().GetIndex())
  {
    own += "(";
    own += switched.country.GetName();
    own += "):\n";
  }
  // The children's text slot holds THIS, as every switch's description gives it.
  switched.prevCountry = CString(scope.country.GetTag());
  return FormatTree(out, own, switched, depth, index);
}

// --- Flags ---

void CSetCountryFlagEffect::Execute(CEventScope& scope, int32_t) const
{
  // Only the scope's country field counts; the owner of a scope's province is not looked up.
  if (CCountry* country = GetChangeableCountry(scope.country))
    country->GetFlags().SetFlag(m_Flag);
}

void CClrCountryFlagEffect::Execute(CEventScope& scope, int32_t) const
{
  if (CCountry* country = GetChangeableCountry(scope.country))
    country->GetFlags().ClearFlag(m_Flag);
}

void CSetProvinceFlagEffect::Execute(CEventScope& scope, int32_t) const
{
  if (CProvince* province = GetChangeableProvince(scope.province))
    province->GetFlags().SetFlag(m_Flag);
}

void CClrProvinceFlagEffect::Execute(CEventScope& scope, int32_t) const
{
  if (CProvince* province = GetChangeableProvince(scope.province))
    province->GetFlags().ClearFlag(m_Flag);
}

// Global flags ignore the scope, so this works without a country or province.
void CSetGlobalFlagEffect::Execute(CEventScope&, int32_t) const { GlobalFlags().SetFlag(m_Flag); }

void CClrGlobalFlagEffect::Execute(CEventScope&, int32_t) const { GlobalFlags().ClearFlag(m_Flag); }

// --- Variables ---

void CSetVariableEffect::Execute(CEventScope& scope, int32_t) const
{
  if (CCountry* country = GetChangeableCountry(scope.country))
    country->GetVariables().SetVariable(m_Name, m_Amount);
}

namespace
{
// Adds in 64 bits and then clamps, so a sum past the range stops at the bound instead of wrapping:
// 2147483000 plus 1000 thousandths is held at 2147483647.
void AddHeld(CVariables& variables, const CString& name, CFixedPoint amount)
{
  const int64_t sum = int64_t{variables.GetVariable(name).GetRaw()} + amount.GetRaw();
  const int64_t held = std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  variables.SetVariable(name, CFixedPoint::FromRaw(static_cast<int32_t>(held)));
}

CVariables& GlobalVariables() { return CCurrentGameState::GetInstance()->GetGlobalVariables(); }
} // namespace

void CChangeVariableEffect::Execute(CEventScope& scope, int32_t) const
{
  if (CCountry* country = GetChangeableCountry(scope.country))
    AddHeld(country->GetVariables(), m_Name, m_Amount);
}

// The variable's name sits in m_Flag, because the class is read as a flag effect with a single
// name as its value.
void CClrGlobalVariable::Execute(CEventScope&, int32_t) const { GlobalVariables().SetVariable(m_Flag, CFixedPoint()); }

// The name's key here is "name", where CVariableEffect uses "which". Other keys bypass CEffect, so
// the block takes no child effects.
void CGlobalVariableEffect::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_NAME: reader.ReadString(m_Name); return;
  case KEYWORD_VALUE: reader.ReadFixedPoint(m_Amount); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

void CSetGlobalVariable::Execute(CEventScope&, int32_t) const { GlobalVariables().SetVariable(m_Name, m_Amount); }

// Shares AddHeld with change_variable, so both stop at the same bounds.
void CChangeGlobalVariable::Execute(CEventScope&, int32_t) const { AddHeld(GlobalVariables(), m_Name, m_Amount); }
