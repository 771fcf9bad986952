// Which graphics' 2D layers had objects linked or unlinked since their pick candidates were gathered: a pick at
// the point the pointer rests on reuses them only while nothing was added, removed or moved in the tree.
#pragma once

class CGraphicalObject;
class CGraphics;

namespace treeedits
{
// The owner's two 2D layer roots are watched until Unwatch.
void Watch(const CGraphics* owner, const CGraphicalObject* root, const CGraphicalObject* overlayRoot);
void Unwatch(const CGraphics* owner);
// The object was linked into, or is about to be unlinked from, the tree it lies in.
void NoteEdit(const CGraphicalObject* object);
// Whether the owner's layers were edited since the last MarkGathered (true for an owner not watched).
bool EditedSinceGathered(const CGraphics* owner);
void MarkGathered(const CGraphics* owner);
} // namespace treeedits
