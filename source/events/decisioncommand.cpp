/*
 * Carries a decision's key and scope as a command, tests whether it may still be taken, and takes
 * it. The decision is looked up by key in both IsValid and Execute, so no pointer into the table
 * is kept between them. Both start the scope's random numbers from the seed, which keeps the draws
 * equal wherever the command runs. Execute sends the message, runs the effect, refreshes the
 * country and province, and then writes the history entry, in that order.
 */
#include "events/decisioncommand.h"

#include "commands/commandshape.h"
#include "core/log.h"
#include "country/country.h"
#include "effect/effect.h"
#include "events/decision.h"
#include "events/eventtext.h"
#include "history/countrychanges.h"
#include "log/logcategories.h"
#include "messages/messagehandler.h"
#include "messages/messagevalue.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"

#include <memory>

namespace
{
const CString NO_OWNER("---");

// Null without a game state, for province 0 and for a number outside the table; the range is
// tested before the state is asked.
CProvince* ProvinceOf(const CEventScope& scope)
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr && scope.province != 0 && CEventScope::IsProvinceInTable(scope.province)
             ? state->GetProvince(scope.province)
             : nullptr;
}

// The message goes only to this machine's player; what it says never reaches the game.
void SendMessage(const CDecision& decision, const CEventScope& scope)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CProvince* province = ProvinceOf(scope);
  // The ministers' variables of the local player's country come first; their texts give none yet.
  TextVariableList variables;
  // The scope's country wins over its province. With a province alone, COUNTRY is the owner's tag,
  // or the province's name when it has no owner; with neither, the variable is left out.
  if (scope.country.IsValid())
    variables.push_back({CString("COUNTRY"), CString(scope.country.GetTag())});
  else if (province != nullptr)
    variables.push_back({CString("COUNTRY"), province->GetOwner().IsValid() ? CString(province->GetOwner().GetTag())
                                                                           : province->GetName()});
  variables.push_back({CString("EVENT"), FormatEventText(CEventScope(scope), decision.GetTitleKey(), NO_OWNER)});
  variables.push_back({CString("DESC"), decision.GetDescription(scope)});
  if (province != nullptr)
    variables.push_back({CString("PROVINCENAME"), province->GetName()});
  // Without a game state the local country is a default tag.
  const CCountryTag local = state != nullptr ? state->GetLocalCountry() : CCountryTag();
  CMessageHandler& handler = CMessageHandler::Get();
  handler.HandleMessage(CMessage(
      handler.FindMessageType(CString(CExecuteDecisionCommand::ChooseMessageType(scope.country, local, province))),
      variables, scope.GetCountry(), nullptr, CCountryTag()));
}
} // namespace

CExecuteDecisionCommand::CExecuteDecisionCommand() : CExecuteDecisionCommand(CString(), CEventScope()) {}

CExecuteDecisionCommand::CExecuteDecisionCommand(const CString& decision, const CEventScope& scope)
    : CCommand(KEYWORD_EXECUTE_DECISION_COMMAND, false, 0, 0), m_Decision(decision), m_Scope(scope)
{
  // The scope was copied from the caller, whose own scope may be gone when the command runs, so
  // the copy becomes its own root.
  m_Scope.MakeOwnRoot();
}

// Written out because a default copy would leave out the call that makes the new scope its own
// root.
CExecuteDecisionCommand::CExecuteDecisionCommand(const CExecuteDecisionCommand& other)
    : CCommand(other), m_Decision(other.m_Decision), m_Scope(other.m_Scope)
{
  m_Scope.MakeOwnRoot();
}

int32_t CExecuteDecisionCommand::GetType() const { return KEYWORD_EXECUTE_DECISION_COMMAND; }

std::unique_ptr<CCommand> CExecuteDecisionCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CExecuteDecisionCommand::IsValid() const
{
  const CDecision* decision = CDecisionTable::Get().FindAnyDecision(m_Decision);
  const CCountryTag country = m_Scope.GetCountry();
  // A key no longer in the table, an empty tag or a tag without a country fails here, before the
  // sender and the conditions are looked at.
  if (decision == nullptr || country.IsNull() || country.GetCountry() == nullptr)
    return false;
  if (!IsSentForCountry(*this, country))
    return false;
  // From the seed, as the sender tested them.
  CEventScope scope = m_Scope;
  scope.ResetRandom();
  const bool debug = IsLogCategoryEnabled(LOG_VAK_DEBUG);
  if (debug)
    KLOG(LOG_VAK_DEBUG) << " Checking decision - #" << m_Decision << " for " << country.GetTag() << std::endl;
  // Potential comes before allow, and the first block that fails settles the answer; its
  // description is built only when the debug log is on.
  for (const CAndTrigger* block : {&decision->GetPotential(), &decision->GetAllow()})
    if (!block->IsTrue(scope))
    {
      if (debug)
      {
        CString reason;
        block->GetDescription(reason, scope);
        KLOG(LOG_VAK_DEBUG) << (block == &decision->GetAllow() ? " Failed Allowed \n" : " Failed Potential \n")
                            << reason << std::endl;
      }
      return false;
    }
  return true;
}

const char* CExecuteDecisionCommand::ChooseMessageType(const CCountryTag& country, const CCountryTag& local,
                                                       const CProvince* province)
{
  // Compared by index. The player's own country with a province gives "PROVDECISIONUS", another
  // country without one "DECISIONOTHER".
  if (country.GetIndex() == local.GetIndex())
    return province != nullptr ? "PROVDECISIONUS" : "DECISIONUS";
  return province != nullptr ? "PROVDECISIONOTHER" : "DECISIONOTHER";
}

void CExecuteDecisionCommand::Execute()
{
  const CDecision* decision = CDecisionTable::Get().FindAnyDecision(m_Decision);
  if (decision == nullptr)
    return;
  // A scope filled in by ReadMember arrives after construction, so the root is set once more here.
  m_Scope.MakeOwnRoot();
  // Before the effect runs, so that the texts tell of the state it found.
  SendMessage(*decision, m_Scope);
  // The effect must begin at the seed, or machines could draw different numbers and their games
  // would part.
  m_Scope.ResetRandom();
  decision->ExecuteEffect(m_Scope);
  CCountry* country = CEffect::GetChangeableCountry(m_Scope.country);
  // The effect has already run at this point; without a changeable country only the refresh and
  // the history entry are left out.
  if (country == nullptr)
    return;
  country->UpdateKnowledge();
  // Looked up after the effect, from the scope as the effect left it.
  if (CProvince* province = ProvinceOf(m_Scope))
    province->UpdateModifiers();
  country->RecomputeModifiers();
  // The decision stays on offer; the history remembers that it was taken.
  auto taken = std::make_unique<CCountryDecisionChange>(country);
  taken->SetName(m_Decision);
  taken->SetDate(CCurrentGameState::GetInstance()->GetCurrentDate());
  country->GetHistory().AddEntry(std::move(taken));
}

void CExecuteDecisionCommand::WriteMembers(ScriptWriter& writer) const
{
  // The base members are written first; ReadMember takes the members in whatever order they come,
  // leaving unknown keys to the base.
  CCommand::WriteMembers(writer);
  writer.WriteMember(KEYWORD_DECISION, m_Decision);
  writer.WriteMember(KEYWORD_SCOPE, m_Scope);
}

void CExecuteDecisionCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_DECISION: reader.ReadString(m_Decision); return;
  case KEYWORD_SCOPE: reader.ReadObject(m_Scope); return;
  default: CCommand::ReadMember(reader, key); return;
  }
}
