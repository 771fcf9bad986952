// CTriggeredModifiersView: the triggered modifiers that may apply to the player's country, one row each with its
// name, icon strip, effects, how many of its conditions hold and whether it is in force; sortable by name, by the
// conditions still missing or by the share met. It reads the game and changes nothing; it rebuilds at most once
// a game day while shown. Made once for the game and rebuilt from its layout when that file is reloaded.
#pragma once

#include "app/reloadregistry.h"
#include "core/string.h"
#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/country/buttonbindings.h"

#include <cstdint>
#include <vector>

struct CEventScope;
class CButton;
class CFixedWindow;
class CGuiListbox;
class CGuiObject;
class CInGameScreen;
class CTriggeredModifier;

class CTriggeredModifierItem : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "modifier_entry";

  explicit CTriggeredModifierItem(CGui* gui);

  // The modifier's name, strip and effects (when it is another than shown), its overlays by active, its met
  // conditions as "§Ydone/total" and as the bar's share.
  void Refresh(const CEventScope& scope, const CTriggeredModifier& modifier, bool active);
  // The row's "modifier_info" icon or its "modifier_status" text.
  bool OwnsElement(const CGuiObject* element) const;
  // The description of the modifier's conditions for the player's country; false without a modifier or country.
  bool GetTooltip(const CEventScope& scope, SToolTipText& tip) const;
  const CTriggeredModifier* GetModifier() const { return m_Modifier; }

private:
  const CTriggeredModifier* m_Modifier = nullptr;
};

class CTriggeredModifiersView : public CReloadableInterface
{
public:
  static constexpr const char* WINDOW = "modifier_window";
  enum ESortColumn : int32_t
  {
    SORT_ICON,
    SORT_NAME,
    SORT_GOALS_LEFT,
    SORT_PERCENT_COMPLETED,
  };

  // Builds the window at once, hidden; the screen is not owned and outlives the view.
  explicit CTriggeredModifiersView(CInGameScreen& screen);
  ~CTriggeredModifiersView() override;

  bool Reload();
  bool OnFileChanged() override { return Reload(); }
  bool IsVisible() const;
  // Shown in front and rebuilt; the next update rebuilds again.
  void Show();
  void Hide();
  // Every frame while shown: the rows made again on a new game day.
  void Update();
  // Hidden when shown; else shown, the victory conditions view hidden.
  void Toggle();
  // The menu bar's "menubar_modifiers_button" toggles the view and shows frame 2 while it is shown, 1 otherwise;
  // a menu bar made anew is bound again.
  void FollowMenuButton(CButton* button);
  // A click on the shown column turns its direction; another column starts in its own first direction.
  void SortByName() { SortBy(SORT_NAME, false); }
  void SortByGoalsLeft() { SortBy(SORT_GOALS_LEFT, true); }
  void SortByPercentCompleted() { SortBy(SORT_PERCENT_COMPLETED, true); }
  // The condition description of the row owning the element; false when no row owns it.
  bool GetTooltip(const CGuiObject* element, SToolTipText& tip) const;

  // Whether a goes before b in the order of the column and direction, for the scope's country.
  static bool GoesBefore(const CTriggeredModifier& a, const CTriggeredModifier& b, int32_t column, bool flag,
                         const CEventScope& scope);

  CFixedWindow* GetWindow() const { return m_Window; }
  const std::vector<CTriggeredModifierItem*>& GetRows() const { return m_Rows; }
  int32_t GetSortColumn() const { return m_SortColumn; }
  bool GetSortFlag() const { return m_SortFlag; }

private:
  void Release();
  void Rebuild();
  void SortBy(int32_t column, bool firstFlag);

  CInGameScreen& m_Screen;
  CFixedWindow* m_Window = nullptr;
  CGuiListbox* m_List = nullptr;
  // Day of the year of the last rebuild; -1: the next update rebuilds.
  int32_t m_LastDay = -1;
  bool m_SortFlag = false;
  int32_t m_SortColumn = SORT_ICON;
  // The list's rows, which the list owns.
  std::vector<CTriggeredModifierItem*> m_Rows;
  CButtonObserverGlue<CTriggeredModifiersView> m_CloseGlue{this, &CTriggeredModifiersView::Hide};
  CButtonObserverGlue<CTriggeredModifiersView> m_NameGlue{this, &CTriggeredModifiersView::SortByName};
  CButtonObserverGlue<CTriggeredModifiersView> m_GoalsGlue{this, &CTriggeredModifiersView::SortByGoalsLeft};
  CButtonObserverGlue<CTriggeredModifiersView> m_PercentGlue{this, &CTriggeredModifiersView::SortByPercentCompleted};
  CButtonBindings m_Bindings;
  CButtonObserverGlue<CTriggeredModifiersView> m_ToggleGlue{this, &CTriggeredModifiersView::Toggle};
  CButton* m_MenuButton = nullptr;
};
