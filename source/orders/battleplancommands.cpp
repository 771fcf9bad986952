/*
 * Carries changes to battle plans between machines. The sending command takes a private,
 * records-only copy of a plan when it is built, travels as script members and, when executed, puts
 * the copy's contents at a position of the country's list; the deleting command carries a country
 * and a position. The position is all that tells a country's plans apart here, so the order in
 * which commands run matters. Both reach the lists through the running controller's manager and
 * end with OnPlansChanged.
 */
#include "orders/battleplancommands.h"

#include "commands/commandshape.h"
#include "ingame/ingameidler.h"
#include "orders/battleplan.h"
#include "orders/battleplanmanager.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"

#include <vector>

namespace
{
// A plan copy as commands carry it: records only, no controller.
std::unique_ptr<CBattlePlan> CopyOf(const CBattlePlan* plan)
{
  if (plan == nullptr)
    return nullptr;
  auto copy = std::make_unique<CBattlePlan>();
  copy->CopyFrom(*plan);
  // CopyFrom leaves name, country and flags alone, so those the receiver needs are set by hand.
  // Visibility is not carried over.
  copy->SetCountry(plan->GetCountry());
  copy->SetName(plan->GetName());
  copy->SetShared(plan->IsShared());
  return copy;
}

// The manager of the running game's controller; null without one.
CBattlePlanManager* RunningManager()
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  CInGameIdler* idler = state->GetInGameIdler();
  return idler != nullptr ? &GetBattlePlanManager(*idler) : nullptr;
}
} // namespace

// --- Sending ---

CBattlePlanSendCommand::CBattlePlanSendCommand() : CCommand(KEYWORD_BATTLE_PLAN_SEND, false, 0, 0) {}

CBattlePlanSendCommand::CBattlePlanSendCommand(const CBattlePlan* plan, int32_t index)
    : CCommand(KEYWORD_BATTLE_PLAN_SEND, false, 0, 0), m_Plan(CopyOf(plan)), m_Index(index)
{
}

// The plan is copied too: Execute may give its plan away, and another command must not lose its
// own by that.
CBattlePlanSendCommand::CBattlePlanSendCommand(const CBattlePlanSendCommand& other)
    : CCommand(other), m_Plan(CopyOf(other.m_Plan.get())), m_Index(other.m_Index)
{
}

CBattlePlanSendCommand::~CBattlePlanSendCommand() = default;

int32_t CBattlePlanSendCommand::GetType() const { return KEYWORD_BATTLE_PLAN_SEND; }

std::unique_ptr<CCommand> CBattlePlanSendCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CBattlePlanSendCommand::IsValid() const
{
  // The null test has to come first. The plan's own IsValid is false when ReadMembers refused it
  // for a count above MAX_RECORDS.
  return m_Plan != nullptr && m_Plan->IsValid() && m_Index >= 0 && m_Plan->GetCountry().GetCountry() != nullptr &&
         IsSentForCountry(*this, m_Plan->GetCountry());
}

void CBattlePlanSendCommand::Execute()
{
  if (m_Plan == nullptr || m_Index < 0)
    return;
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  // The owner's machine holds the plan already, and ahead of the commands.
  if (state->GetLocalCountry().GetIndex() == m_Plan->GetCountry().GetIndex())
    return;
  CBattlePlanManager* manager = RunningManager();
  if (manager == nullptr)
    return;
  std::vector<CBattlePlan*>& plans = manager->GetCountryPlans(m_Plan->GetCountry());
  const size_t index = static_cast<size_t>(m_Index);
  if (index < plans.size())
  {
    CBattlePlan& kept = *plans[index];
    // Clear deletes the objects of the former drawing before BuildObjects makes new ones from the
    // copied records. SetChanged comes last, since Clear, BuildObjects and SetName mark the plan
    // changed.
    kept.Clear();
    kept.CopyFrom(*m_Plan);
    kept.BuildObjects();
    kept.SetShared(m_Plan->IsShared());
    kept.SetName(m_Plan->GetName());
    kept.SetChanged(false);
  }
  else
  {
    // The list takes the plan over and m_Plan becomes null, so a second Execute would stop at its
    // first test. With index 3 and a list of one plan, PlacePlan puts fillers at 1 and 2 and this
    // plan at 3.
    CBattlePlan* plan = m_Plan.release();
    plan->SetIdler(manager->GetIdler());
    plan->BuildObjects();
    plan->SetChanged(false);
    manager->PlacePlan(plan, m_Index);
  }
  manager->OnPlansChanged();
}

void CBattlePlanSendCommand::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_INDEX, m_Index);
  if (m_Plan != nullptr)
  {
    writer.WriteKey(KEYWORD_BATTLE_PLAN);
    writer.BeginBlock();
    m_Plan->WriteMembers(writer, false);
    writer.EndBlock();
  }
  CCommand::WriteMembers(writer);
}

void CBattlePlanSendCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_INDEX: reader.ReadInt(m_Index); break;
  case KEYWORD_BATTLE_PLAN:
    m_Plan = std::make_unique<CBattlePlan>();
    m_Plan->ReadMembers(reader);
    // Set after reading, so that it holds whatever the members said.
    m_Plan->SetVisible(true);
    break;
  default: CCommand::ReadMember(reader, key); break;
  }
}

// --- Deleting ---

CBattlePlanDeleteCommand::CBattlePlanDeleteCommand() : CCommand(KEYWORD_BATTLE_PLAN_DELETE, false, 0, 0) {}

CBattlePlanDeleteCommand::CBattlePlanDeleteCommand(const CCountryTag& country, int32_t index)
    : CCommand(KEYWORD_BATTLE_PLAN_DELETE, false, 0, 0), m_Country(country), m_Index(index)
{
}

int32_t CBattlePlanDeleteCommand::GetType() const { return KEYWORD_BATTLE_PLAN_DELETE; }

std::unique_ptr<CCommand> CBattlePlanDeleteCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CBattlePlanDeleteCommand::IsValid() const
{
  return m_Country.GetCountry() != nullptr && IsSentForCountry(*this, m_Country);
}

void CBattlePlanDeleteCommand::Execute()
{
  CBattlePlanManager* manager = RunningManager();
  if (manager == nullptr || m_Index < 0)
    return;
  std::vector<CBattlePlan*>& plans = manager->GetCountryPlans(m_Country);
  if (static_cast<size_t>(m_Index) >= plans.size())
    return;
  // Later plans move down by one, so a command that runs after this one must count positions
  // without the removed plan. Unlike sending, this also takes effect on the owner's machine.
  manager->RemovePlan(plans[static_cast<size_t>(m_Index)]);
  manager->OnPlansChanged();
}

void CBattlePlanDeleteCommand::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_INDEX, m_Index);
  WriteCountryMember(writer, KEYWORD_COUNTRY, m_Country);
  CCommand::WriteMembers(writer);
}

void CBattlePlanDeleteCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_INDEX: reader.ReadInt(m_Index); break;
  case KEYWORD_COUNTRY: ReadCountryMember(reader, m_Country); break;
  default: CCommand::ReadMember(reader, key); break;
  }
}
