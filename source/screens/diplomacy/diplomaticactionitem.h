// CDiplomaticActionItem: a row of the diplomacy screen's action list: a button titled with one action the player's
// country may propose to the selected country, enabled while the action may be sent; a click opens the action's
// request dialog. The row owns a copy of the action.
// CAgreementEntryIcon: one agreement in force between a listed country and the player's, as a small icon.
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"

#include <cstdint>
#include <memory>

class CButton;
class CDiplomacyView;
class CDiplomaticAction;
class CGui;
class CGuiObject;
class CInGameIdler;

class CDiplomaticActionItem : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "diploactionentry";

  // The controller and the view are not owned; the prototype stays the caller's.
  CDiplomaticActionItem(CInGameIdler* controller, const CDiplomaticAction& prototype, CDiplomacyView* view);
  ~CDiplomaticActionItem() override;

  // The button's enabled state: an expedition's end of loan always, else only at level 2 and up.
  void Refresh() override;
  void OnClick();
  bool ContainsElement(const CGuiObject* element) const;
  // Level 1: why it is blocked, then what it does; else what it does alone.
  SToolTipText GetTooltip() const;

  const CDiplomaticAction& GetAction() const { return *m_Action; }
  CButton* GetButton() const;

private:
  CButtonObserverGlue<CDiplomaticActionItem> m_Glue{this, &CDiplomaticActionItem::OnClick};
  CInGameIdler* m_Controller;
  std::unique_ptr<CDiplomaticAction> m_Action;
  CDiplomacyView* m_View;
};

class CAgreementEntryIcon : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "agreement_entry";
  // The agreement kinds, in the order a box shows them.
  enum EKind : int32_t
  {
    AGREEMENT_DEBT = 0,
    AGREEMENT_WAR = 1,
    AGREEMENT_ALLIANCE = 2,
    AGREEMENT_ACCESS_THEM = 3,
    AGREEMENT_ACCESS_US = 4,
    AGREEMENT_NAP = 5,
  };

  explicit CAgreementEntryIcon(CGui* gui);

  void SetSprite(const CString& name);
  int32_t GetKind() const { return m_Kind; }
  void SetKind(int32_t kind) { m_Kind = kind; }

private:
  int32_t m_Kind = -1;
};

// The action's offer or cancel text: the short name's key followed by "DESC".
CString GetShortDescription(const CDiplomaticAction& action);
