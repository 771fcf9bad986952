// CUnitViewBaseEntry: a block of the unit panel's list (a pane, a list window or a row) that tells when its size
// changed and builds the tooltip of its elements. SUnitReference: a unit named by id, looked up at every use, so
// that a block never holds a unit that another machine's command removed.
#pragma once

#include "gui/listbox.h"
#include "ingame/tooltiptext.h"
#include "script/id.h"

class CGuiObject;
class CUnit;

class CUnitViewBaseEntry : public CStandardlistboxItem
{
public:
  using CStandardlistboxItem::CStandardlistboxItem;

  // True once after the block's content size changed.
  virtual bool TakeSizeChanged() { return false; }
  // A row's texts and bars written again; nothing for a block without such.
  virtual void UpdateContents() {}
  // The tooltip of the element, which lies in the block; the empty record for an element it has none for.
  virtual void BuildToolTip(SToolTipText& result, const CGuiObject* element) = 0;
  virtual bool OwnsElement(const CGuiObject* element) const { return element != nullptr && Contains(element); }
};

struct SUnitReference
{
  SUnitReference() = default;
  explicit SUnitReference(const CUnit* unit);
  // Null once the unit has left the game.
  CUnit* Resolve() const;

  CID id;
};
