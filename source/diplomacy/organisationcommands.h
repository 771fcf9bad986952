// The three commands by which organisations change alike on every machine: a member proposes an action, a
// member casts its vote, the machine issuing the clock closes a due voting.
#pragma once

#include "net/command.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>

// A vote on the organisation's running voting; the voter pays the vote's cost.
class CVoteCommand : public CCommand
{
public:
  CVoteCommand();
  CVoteCommand(int32_t voting, int32_t vote, const CCountryTag& voter, int32_t organisation, const CCountryTag& bias);

  // The base members, then "organisation", "vote", "voting", "country" and "bias".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  int32_t GetType() const override;
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // Positive ids, a vote of 1 to 4, sent for the voter, the id that of the organisation's running voting.
  bool IsValid() const override;
  // A voter that has voted in this voting already (its vote crossed another on the way) is not counted again.
  void Execute() override;

  int32_t GetOrganisation() const { return m_Organisation; }
  int32_t GetVote() const { return m_Vote; }
  int32_t GetVoting() const { return m_Voting; }
  const CCountryTag& GetCountry() const { return m_Country; }
  const CCountryTag& GetBias() const { return m_Bias; }

private:
  int32_t m_Organisation = -1;
  int32_t m_Vote = 0;
  int32_t m_Voting = -1;
  CCountryTag m_Country;
  CCountryTag m_Bias;
};

// Closes the organisation's running voting.
class CVotingFinishedCommand : public CCommand
{
public:
  CVotingFinishedCommand();
  CVotingFinishedCommand(int32_t voting, int32_t organisation);

  // The base members, then "vote" (the voting id) and "organisation".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  int32_t GetType() const override;
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // Positive ids, sent by the clock's machine, the organisation holding a voting.
  bool IsValid() const override;
  void Execute() override;

  int32_t GetVoting() const { return m_Voting; }
  int32_t GetOrganisation() const { return m_Organisation; }

private:
  int32_t m_Voting = 0;
  int32_t m_Organisation = 0;
};

// A member's proposal of an action of the definition about the recipient; the proposer pays the cost and the
// action waits in the organisation's queue.
class CCreateOrganisationActionCommand : public CCommand
{
public:
  CCreateOrganisationActionCommand();
  CCreateOrganisationActionCommand(int32_t organisation, int32_t definition, const CCountryTag& proposer,
                                   const CCountryTag& recipient);

  // The base members, then "organisation", "definition", "actor" (the proposer) and "recipient".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  int32_t GetType() const override;
  bool IsControlCommand() const override { return false; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // Non-zero ids, the definition one of the table's, sent for the proposer.
  bool IsValid() const override;
  void Execute() override;

  int32_t GetOrganisation() const { return m_Organisation; }
  int32_t GetDefinition() const { return m_Definition; }
  const CCountryTag& GetProposer() const { return m_Actor; }
  const CCountryTag& GetRecipient() const { return m_Recipient; }

private:
  int32_t m_Organisation = 0;
  int32_t m_Definition = 0;
  CCountryTag m_Actor;
  CCountryTag m_Recipient;
};
