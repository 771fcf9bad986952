// CDiplomacy: the game state's holder of the diplomatic relations made during a game, saved with it. So far
// the casus belli claims that countries register, influences and alignments.
#pragma once

#include "core/list.h"
#include "diplomacy/relation.h"
#include "script/persistent.h"

#include <cstdint>
#include <memory>

class CDiplomacy : public CPersistent
{
public:
  CDiplomacy() = default;
  CDiplomacy(const CDiplomacy&) = delete;
  CDiplomacy& operator=(const CDiplomacy&) = delete;
  ~CDiplomacy() override { Reset(); }

  // Takes the relation, appended after those made before. The flag's meaning belongs to the relation
  // subsystem; so far it changes nothing.
  void AddRelation(std::unique_ptr<CRelation> relation, int32_t flag);
  // Hands the relation back to the caller, who ends and destroys it; null when the list does not hold it.
  // The flag's meaning belongs to the relation subsystem; so far it changes nothing.
  std::unique_ptr<CRelation> RemoveRelation(CRelation* relation, int32_t flag);
  // Owned, in the order they were added.
  const CList<CRelation*>& GetRelations() const { return m_Relations; }
  // Deletes the relations (a new game).
  void Reset();

private:
  CList<CRelation*> m_Relations;
};
