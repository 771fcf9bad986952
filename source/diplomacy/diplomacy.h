// CDiplomacy: the game state's register of the relations made during a game, which it owns, and the
// diplomatic history read from the history files; saved as the game's "diplomacy" block.
#pragma once

#include "core/list.h"
#include "diplomacy/relation.h"
#include "history/diplomatichistory.h"
#include "script/persistent.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDiplomaticAction;

class CDiplomacy : public CPersistent
{
public:
  CDiplomacy();
  CDiplomacy(const CDiplomacy&) = delete;
  CDiplomacy& operator=(const CDiplomacy&) = delete;
  ~CDiplomacy() override;

  // Takes the relation, initialised and applied by its maker, after those added before.
  void AddRelation(std::unique_ptr<CRelation> relation);
  // Hands the relation back to the caller, who revokes and destroys it; null when the register does not hold
  // it. While the list is walked its node is only flagged.
  std::unique_ptr<CRelation> RemoveRelation(CRelation* relation);
  // Takes the relation out of the register, revokes it and destroys it when the register held it; one the
  // register never held stays its maker's, revoked.
  void EndRelation(CRelation* relation);
  // Owned, in the order they were added; a node flagged removed no longer owns its relation.
  CList<CRelation*>& GetRelations() { return m_Relations; }
  const CList<CRelation*>& GetRelations() const { return m_Relations; }

  // A new relation of the kind saved under the keyword; null for a keyword that names none.
  static std::unique_ptr<CRelation> MakeRelation(int32_t key);

  CDiplomaticHistory& GetHistory() { return m_History; }
  // The entry, dated, joins the history after those of its date.
  void AddHistoryEntry(std::unique_ptr<CHistoryEntry> entry, const CTorDate& date);

  // The proposals executed and not yet answered, one per kind, actor and recipient: a newer one replaces the
  // older. An answer carries out the terms kept here, never its own.
  void AddOpenProposal(std::unique_ptr<CDiplomaticAction> proposal);
  // Null when none is open.
  const CDiplomaticAction* FindOpenProposal(int32_t kind, const CCountryTag& actor, const CCountryTag& recipient) const;
  void RemoveOpenProposal(int32_t kind, const CCountryTag& actor, const CCountryTag& recipient);
  const std::vector<std::unique_ptr<CDiplomaticAction>>& GetOpenProposals() const { return m_OpenProposals; }

  // Destroys the relations without revoking them (a new game clears the statuses itself), then the history,
  // whose entries learn their relations are gone, and the open proposals.
  void Reset();

  // Every relation that is not cancelled, in order, under its kind's keyword; then, when any is open, the
  // open proposals in "open_proposals", each under its kind keyword (one of no kind is reported and dropped
  // when read).
  void WriteMembers(ScriptWriter& writer) const override;
  // A relation under its kind's keyword is read, appended and put into effect as the saved game had it: its
  // links to the statuses only, since what applying it did besides (modifiers, derived state) comes back with
  // its own owners. One whose parties are one country or no country is refused. A withheld recognition sets
  // its statuses while its block is read.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CList<CRelation*> m_Relations;
  CDiplomaticHistory m_History;
  std::vector<std::unique_ptr<CDiplomaticAction>> m_OpenProposals;
};
