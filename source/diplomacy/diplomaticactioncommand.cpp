/*
 * Reads, checks and carries out a diplomatic action that travels inside a command. The command
 * owns its action through a raw pointer, because the pointer may instead hold the shared null
 * action, which must not be deleted. IsValid decides whether the command may run, and Execute then
 * chooses what to run. A proposal runs with its own members, an answer with a clone of the
 * matching open proposal from the diplomacy register. Both paths end in Run, which checks the
 * level again before changing anything.
 */
#include "diplomacy/diplomaticactioncommand.h"

#include "commands/commandshape.h"
#include "country/country.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomaticaction.h"
#include "diplomacy/diplomaticactions.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"

#include <algorithm>

namespace
{
// Tests for PROPOSE exactly. RETRIEVE_OR_RESEND (3) is neither proposal nor answer here: Execute
// runs it on its own members, and Run sends no diplomat for it and leaves the copy with the actor.
bool IsProposal(const CDiplomaticAction& action) { return action.GetType() == CDiplomaticAction::PROPOSE; }

bool IsAnswer(const CDiplomaticAction& action)
{
  return action.GetType() == CDiplomaticAction::ACCEPT || action.GetType() == CDiplomaticAction::DECLINE;
}

CDiplomacy* Register()
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? &state->GetDiplomacy() : nullptr;
}

CDiplomaticAction* TakeOwnership(std::unique_ptr<CDiplomaticAction> action)
{
  return action != nullptr ? action.release() : &CNullDiplomaticAction::GetShared();
}
} // namespace

CDiplomaticActionCommand::CDiplomaticActionCommand()
    : CCommand(KEYWORD_DIPLOMATICACTIONCOMMAND, false, 0, 0), m_Action(&CNullDiplomaticAction::GetShared())
{
}

CDiplomaticActionCommand::CDiplomaticActionCommand(std::unique_ptr<CDiplomaticAction> action)
    : CCommand(KEYWORD_DIPLOMATICACTIONCOMMAND, false, 0, 0), m_Action(TakeOwnership(std::move(action)))
{
}

// The member starts as the shared null action, so both early returns leave a pointer the
// destructor can handle.
CDiplomaticActionCommand::CDiplomaticActionCommand(const CDiplomaticActionCommand& other)
    : CCommand(other), m_Action(&CNullDiplomaticAction::GetShared()), m_SecondAction(other.m_SecondAction)
{
  if (CNullDiplomaticAction::IsShared(other.m_Action))
    return;
  std::unique_ptr<CDiplomaticAction> copy = other.m_Action->Clone();
  if (copy == nullptr)
    return;
  // Clone sets the last command date to the action's date, so the real sending date has to be put
  // back afterwards.
  copy->SetLastCommandDate(other.m_Action->GetLastCommandDate());
  m_Action = copy.release();
}

CDiplomaticActionCommand::~CDiplomaticActionCommand()
{
  if (!CNullDiplomaticAction::IsShared(m_Action))
    delete m_Action;
}

int32_t CDiplomaticActionCommand::GetType() const { return KEYWORD_DIPLOMATICACTIONCOMMAND; }

// --- Blocks ---

void CDiplomaticActionCommand::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  // Keyword 0 marks the null action. It writes no block, and a command read back without one keeps
  // the null action, which IsValid refuses.
  if (m_Action->GetKindKeyword() != 0)
    writer.WriteMember(m_Action->GetKindKeyword(), *m_Action);
}

void CDiplomaticActionCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  if (!IsDiplomaticActionKeyword(key))
  {
    CCommand::ReadMember(reader, key);
    return;
  }
  if (m_Action->GetKindKeyword() != 0)
  {
    // Which of two actions a command carries is no one's to choose: neither runs.
    m_SecondAction = true;
    // The block still has to be consumed so that the reader stands at the next member. The first
    // action stays held, but the flag stops both IsValid and Run.
    reader.SkipBlockTokens();
    return;
  }
  if (!CNullDiplomaticAction::IsShared(m_Action))
    delete m_Action;
  // The key has passed IsDiplomaticActionKeyword, so the factory gives a new object that this
  // command owns, not the shared one.
  m_Action = DiplomaticActionFactory(key);
  reader.ReadObject(*m_Action);
}

// --- Validity and execution ---

std::unique_ptr<CDiplomaticAction> CDiplomaticActionCommand::ResolveAnswer() const
{
  // An answer keeps the proposal's direction: its actor is the proposer and its recipient the one
  // who answers. Kind, actor and recipient together find the proposal.
  const CDiplomacy* diplomacy = Register();
  const CDiplomaticAction* proposal =
    diplomacy != nullptr
      ? diplomacy->FindOpenProposal(m_Action->GetKindKeyword(), m_Action->GetActor(), m_Action->GetRecipient())
      : nullptr;
  if (proposal == nullptr)
    return nullptr;
  // Only the type and the last command date come from the answer. The value and the kind's own
  // members stay as proposed, so an answer cannot change the terms.
  std::unique_ptr<CDiplomaticAction> terms = proposal->Clone();
  terms->SetType(m_Action->GetType());
  terms->SetLastCommandDate(m_Action->GetLastCommandDate());
  return terms;
}

bool CDiplomaticActionCommand::IsValid() const
{
  // Level 1 is enough to be valid, while Run asks for 3. A command at level 1 or 2 can therefore
  // be valid and still not carry its action out.
  if (m_SecondAction || m_Action->GetKindKeyword() == 0 || m_Action->IsAllowed(nullptr) < 1)
    return false;
  const bool answer = IsAnswer(*m_Action);
  if (!IsSentForCountry(*this, answer ? m_Action->GetRecipient() : m_Action->GetActor()))
    return false;
  if (answer)
  {
    // The proposal's terms are what will run, so they are checked as well as the action that was
    // sent.
    const std::unique_ptr<CDiplomaticAction> terms = ResolveAnswer();
    return terms != nullptr && terms->IsAllowed(nullptr) >= 1;
  }
  if (!IsProposal(*m_Action) || !m_Action->RequiresDiplomat())
    return true;
  const CCountry* actor = m_Action->GetActor().GetCountry();
  return actor == nullptr || !actor->HasDiplomatEnroute(m_Action->GetRecipient());
}

void CDiplomaticActionCommand::Execute()
{
  if (!IsAnswer(*m_Action))
  {
    Run(*m_Action, false);
    return;
  }
  // The proposal is looked up again because the register may have changed since IsValid. If it is
  // gone, the answer does nothing.
  std::unique_ptr<CDiplomaticAction> terms = ResolveAnswer();
  if (terms != nullptr)
    Run(*terms, true);
}

void CDiplomaticActionCommand::ExecuteAtOnce() { Run(*m_Action, false); }

void CDiplomaticActionCommand::Run(CDiplomaticAction& action, bool closesProposal)
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr || m_SecondAction)
    return;
  // Closing comes before the level check, so an answer whose terms are no longer allowed still
  // uses up the proposal. The action passed in is a clone and outlives the removal.
  if (closesProposal)
    state->GetDiplomacy().RemoveOpenProposal(action.GetKindKeyword(), action.GetActor(), action.GetRecipient());
  // This must come before the diplomat is sent: CheckDiplomatNotEnroute, one of the shared checks,
  // would fail a proposal on account of its own diplomat.
  if (action.IsAllowed(nullptr) < 3)
    return;
  CCountry* actor = action.GetActor().GetCountry();
  CCountry* recipient = action.GetRecipient().GetCountry();
  const bool proposal = IsProposal(action);
  // The exception is made by keyword, not by RequiresDiplomat: a call to an ally sends no diplomat
  // here.
  if (proposal && action.GetKindKeyword() != KEYWORD_CALLACTION && actor != nullptr)
  {
    // A sender cannot shorten the diplomat's way by backdating its action.
    const CTorDate& today = state->GetCurrentDate();
    // The later of the two dates counts. With today at hour 1000, an action dated 990 is sent as
    // of 1000, while one dated 1010 keeps 1010.
    const CTorDate& sent = std::max(action.GetDate().GetHours(), today.GetHours()) == today.GetHours()
                             ? today
                             : action.GetDate();
    actor->SetDiplomatEnroute(action.GetRecipient().GetIndex(), sent);
  }
  action.Execute();
  if (proposal)
  {
    // The register and the recipient each get a clone of their own, since the command keeps its
    // action.
    if (action.RequiresAnswer())
      state->GetDiplomacy().AddOpenProposal(action.Clone());
    if (recipient != nullptr)
      recipient->AddPendingAction(action.Clone());
    return;
  }
  if (actor != nullptr)
  {
    actor->AddPendingAction(action.Clone());
    actor->UpdateKnowledge();
  }
  if (recipient != nullptr)
    recipient->UpdateKnowledge();
}
