// CNuclearTargetEntry: one row of the nuclear target list window ("targetlist_entry"): a planned launch, a
// launched mission (which leads to its missile on the map) or the placeholder that says why nothing is planned.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"
#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "script/id.h"

#include <cstdint>

class CButton;
class CInGameScreen;
class CNuclearMapModeWindow;
class CProvince;
class CUnit;

class CNuclearTargetEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* WINDOW = "targetlist_entry";
  enum EKind : int32_t
  {
    KIND_TARGET = 0,
    KIND_MISSION = 1,
    KIND_PLACEHOLDER = 2,
  };
  struct STarget
  {
    int32_t strikeKey = 0;
    int32_t rank = 0;
    const CProvince* province = nullptr;
    int32_t economicValue = 0;
    int32_t militaryValue = 0;
    CString unitInfo;
    CFixedPoint distance;
    CString yieldText;
  };

  CNuclearTargetEntry(CInGameScreen& screen, CNuclearMapModeWindow& owner, const STarget& target);
  CNuclearTargetEntry(CInGameScreen& screen, CNuclearMapModeWindow& owner, const CString& header,
                      const CString& reason);
  // A mission row copied from a planned one.
  CNuclearTargetEntry(CInGameScreen& screen, const CNuclearTargetEntry& planned);
  ~CNuclearTargetEntry() override;

  // The map moves to the missile (or, without it, to the target) and the province view opens there; nothing
  // for a placeholder.
  void OnSelect();
  // The placeholder's flag stays hidden when the list box shows the row.
  void Show() override;
  void ShowFrame() override;
  void Select() { OnSelect(); }
  SToolTipText GetToolTip() const;
  // The strike's air unit while it exists. A mission row keeps the id it first finds under its key: the key
  // leaves the strike record when the strike ends, and the next plan's keys start again from 0.
  const CUnit* FindStrikeUnit() const;
  bool HadStrikeUnit() const { return !m_Unit.IsNull(); }

  EKind GetKind() const { return m_Kind; }
  int32_t GetStrikeKey() const { return m_Target.strikeKey; }
  const STarget& GetTarget() const { return m_Target; }

  // A value as a row shows it: plain below 10000, else in large-number form with one decimal.
  static CString ValueText(int32_t value);

private:
  void Build();

  CInGameScreen& m_Screen;
  CNuclearMapModeWindow& m_Owner;
  CButtonObserverGlue<CNuclearTargetEntry> m_SelectObserver;
  CButton* m_SelectButton = nullptr;
  STarget m_Target;
  EKind m_Kind = KIND_TARGET;
  CString m_Header;
  mutable CID m_Unit;
};
