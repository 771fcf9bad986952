// CSingleUnitPanel: the window "single_unitpanel" of the only selected unit: its list holds a block for each of
// the unit's ancestors from the top, the unit view in its full layout and the lists of its child and carried units.
// The controller hands it the selection every frame: a new unit rebuilds the list, the same one refreshes it and
// rebuilds it when the unit's structure changed, any other selection hides it. A unit that left the game closes it
// at the next refresh. The controller deletes it when it stops.
#pragma once

#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/country/buttonbindings.h"
#include "screens/unitpanel/unitlistwindow.h"
#include "script/id.h"

#include <utility>
#include <vector>

class CCombat;
class CFixedWindow;
class CGuiListbox;
class CGuiObject;
class CInGameIdler;
class CSubUnitEntry;
class CUnit;
class CUnitView;
class CUnitViewBaseEntry;

class CSingleUnitPanel
{
public:
  static constexpr const char* TEMPLATE = "single_unitpanel";

  explicit CSingleUnitPanel(CInGameIdler& owner);
  CSingleUnitPanel(const CSingleUnitPanel&) = delete;
  CSingleUnitPanel& operator=(const CSingleUnitPanel&) = delete;
  ~CSingleUnitPanel();

  // The frame's step: one unit selected shows it (rebuilt when it is another than the one shown), anything else
  // hides the panel.
  void Update();
  void SetUnit(const CUnit* unit);
  CUnit* GetUnit() const;
  // The list made anew for the unit, and the window shown.
  void Rebuild();
  // Each block's changing texts, the list laid out again when a block's size changed; then a rebuild when the
  // ancestors, the battles, the AI agent, the children, the sub-units or the carried units are no longer those
  // of the last rebuild, or a rebuild was asked for.
  void Refresh();
  // The next refresh rebuilds.
  void SetDirty() { m_Dirty = true; }
  // The window hidden and the list emptied.
  void Hide();
  bool IsVisible() const;
  bool OwnsElement(const CGuiObject* element) const;
  // The tooltip of the first block that owns the element; the empty record when none does.
  SToolTipText BuildToolTip(const CGuiObject* element) const;

  CFixedWindow* GetWindow() const { return m_Window; }
  CGuiListbox* GetList() const;
  int32_t GetEntryCount() const;
  CUnitViewBaseEntry* GetEntry(int32_t index) const;
  CUnitView* GetUnitView() const;
  // The first block of the type; null for none.
  template <typename T> T* FindEntry() const
  {
    for (int32_t index = 0; index < GetEntryCount(); ++index)
      if (auto* entry = dynamic_cast<T*>(GetEntry(index)))
        return entry;
    return nullptr;
  }
  const CUnitListWindow::SExpansion& GetExpansion() const { return m_Expansion; }

  // The order-of-battle browser is not built: one line says so.
  void OnOOBButton();

  // The upgrade list of the row's sub-unit beside the row, closing another row's first: a row per type the player
  // has that the sub-unit may become, then the cancel row.
  void OpenUpgradeWindow(CSubUnitEntry& row);
  // Hidden when it is open for the sub-unit, whose row (when listed) gets its button back.
  void CloseUpgradeWindow(CID subUnit);
  CFixedWindow* GetUpgradeWindow() const { return m_UpgradeWindow; }
  // The sub-unit the list is open for; the null id when closed.
  const CID& GetUpgradeSubUnit() const { return m_UpgradeSubUnit; }

private:
  CInGameIdler& m_Owner;
  CFixedWindow* m_Window = nullptr;
  // The upgrade list, a window of its own beside the panel, and the sub-unit it is open for. Rows come and go
  // with the panel's rebuilds, so the list names the sub-unit, not the row.
  CFixedWindow* m_UpgradeWindow = nullptr;
  CID m_UpgradeSubUnit;
  CSubUnitEntry* FindSubUnitRow(const CID& subUnit) const;
  CID m_Unit;
  // What the unit's structure was at the last rebuild.
  struct SShape
  {
    int32_t ancestors = 0;
    int32_t battles = 0;
    bool agent = false;
    int32_t children = 0;
    int32_t subUnits = 0;
    int32_t carried = 0;
    bool operator==(const SShape&) const = default;
  };
  static SShape ShapeOf(const CUnit& unit);
  // The unit's active battles, its active bombing, and a carrier fleet's wings' active bombings, each with the
  // unit that fights it.
  static std::vector<std::pair<const CUnit*, const CCombat*>> BattlesOf(const CUnit& unit);
  SShape m_Shape;
  bool m_Dirty = false;
  // Which lists are open, kept from one unit's panel to the next; this machine's own, never saved.
  CUnitListWindow::SExpansion m_Expansion{};
  CButtonObserverGlue<CSingleUnitPanel> m_OOB{this, &CSingleUnitPanel::OnOOBButton};
  CButtonBindings m_Bindings;
};
