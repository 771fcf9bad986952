// CDiplomaticActionCommand: the one way a diplomatic action changes the game. It carries a proposal or an
// answer; executed alike on every machine, a proposal sends the actor's diplomat and leaves a copy with the
// recipient, an answer carries out the proposal still open between the two and leaves a copy with the actor.
#pragma once

#include "net/command.h"

#include <cstdint>
#include <memory>

class CDiplomaticAction;

class CDiplomaticActionCommand : public CCommand
{
public:
  // Holding the shared null action: the prototype, and a command before its action is read.
  CDiplomaticActionCommand();
  // Takes the action; null holds the shared null action.
  explicit CDiplomaticActionCommand(std::unique_ptr<CDiplomaticAction> action);
  // The action cloned with its last command date.
  CDiplomaticActionCommand(const CDiplomaticActionCommand& other);
  ~CDiplomaticActionCommand() override;

  // The base members, then the action under its kind keyword.
  void WriteMembers(ScriptWriter& writer) const override;
  // A kind keyword makes and fills the action while the null action is held; any later action member makes
  // the command invalid, so that the same bytes read alike on every machine whatever its state.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  int32_t GetType() const override;
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }
  // Invalid without an applicable action, from a machine that does not control the acting side (the actor of
  // a proposal, the recipient of an answer), for a proposal while the actor's diplomat is en route, and for
  // an answer that finds no open proposal.
  bool IsValid() const override;
  // Only at level 3. An answer carries out the open proposal's terms and closes it.
  void Execute() override;
  // For answers given inside another command's execution: no open proposal is looked up or closed, the
  // action's own terms hold. A proposal runs as when posted.
  void ExecuteAtOnce();

  const CDiplomaticAction& GetAction() const { return *m_Action; }

private:
  // The action to carry out: for an answer looked up among the open proposals, the proposal's terms with
  // the answer's type; null when that proposal is missing.
  std::unique_ptr<CDiplomaticAction> ResolveAnswer() const;
  void Run(CDiplomaticAction& action, bool closesProposal);

  CDiplomaticAction* m_Action;
  bool m_SecondAction = false;
};
