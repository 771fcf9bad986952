// CDiplomacy: the game state's register of the relations made during a game, which it owns.
#pragma once

#include "core/list.h"
#include "diplomacy/relation.h"
#include "script/persistent.h"

#include <memory>

class CDiplomacy : public CPersistent
{
public:
  CDiplomacy() = default;
  CDiplomacy(const CDiplomacy&) = delete;
  CDiplomacy& operator=(const CDiplomacy&) = delete;
  ~CDiplomacy() override { Reset(); }

  // Takes the relation, initialised and applied by its maker, after those added before.
  void AddRelation(std::unique_ptr<CRelation> relation);
  // Hands the relation back to the caller, who revokes and destroys it; null when the register does not hold
  // it. While the list is walked its node is only flagged.
  std::unique_ptr<CRelation> RemoveRelation(CRelation* relation);
  // Takes the relation out of the register, revokes it and destroys it when the register held it; one the
  // register never held stays its maker's, revoked.
  void EndRelation(CRelation* relation);
  // Owned, in the order they were added.
  CList<CRelation*>& GetRelations() { return m_Relations; }
  const CList<CRelation*>& GetRelations() const { return m_Relations; }
  // Destroys the relations without revoking them (a new game clears the statuses itself).
  void Reset();

private:
  CList<CRelation*> m_Relations;
};
