/*
 * Keeps one flag per watched graphics that says whether its object trees changed. Watch starts
 * with the flag raised, NoteEdit raises it, MarkGathered lowers it and EditedSinceGathered reads
 * it. The roots are compared by address and not dereferenced here.
 */
#include "scene/treeedits_local.h"

#include "scene/graphicalobject.h"

#include <algorithm>
#include <vector>

namespace
{
struct SWatched
{
  const CGraphics* owner = nullptr;
  const CGraphicalObject* root = nullptr;
  const CGraphicalObject* overlayRoot = nullptr;
  bool edited = true;
};

// One entry per live graphics, seldom more than one. Never destroyed: objects that go at exit still ask it.
std::vector<SWatched>& Watched()
{
  static auto* watched = new std::vector<SWatched>;
  return *watched;
}

SWatched* Find(const CGraphics* owner)
{
  for (SWatched& entry : Watched())
    if (entry.owner == owner)
      return &entry;
  return nullptr;
}
} // namespace

namespace treeedits
{
void Watch(const CGraphics* owner, const CGraphicalObject* root, const CGraphicalObject* overlayRoot)
{
  // Dropping an earlier entry keeps one per owner, so Find cannot meet a stale one.
  Unwatch(owner);
  Watched().push_back({owner, root, overlayRoot, true});
}

void Unwatch(const CGraphics* owner)
{
  std::erase_if(Watched(), [owner](const SWatched& entry) { return entry.owner == owner; });
}

void NoteEdit(const CGraphicalObject* object)
{
  if (Watched().empty())
    return;
  // The climb needs the parent links, so an unlink must be noted before the parent is cleared;
  // afterwards the object would be its own top and match neither root.
  const CGraphicalObject* top = object;
  while (top->GetParent() != nullptr)
    top = top->GetParent();
  for (SWatched& entry : Watched())
    if (top == entry.root || top == entry.overlayRoot)
      entry.edited = true;
}

bool EditedSinceGathered(const CGraphics* owner)
{
  const SWatched* entry = Find(owner);
  return entry == nullptr || entry->edited;
}

void MarkGathered(const CGraphics* owner)
{
  if (SWatched* entry = Find(owner))
    entry->edited = false;
}
} // namespace treeedits
