/*
 * Builds one button row per diplomatic action and the small agreement icon row. The constructor
 * clones the action, titles the button and attaches the click observer, and the destructor
 * detaches it. The button's state and the tooltip both come from asking the cloned action for its
 * permission level at the time of the call, while a click hands that clone to the view.
 */
#include "screens/diplomacy/diplomaticactionitem.h"

#include "diplomacy/diplomaticaction.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "ingame/ingameidler.h"
#include "screens/diplomacy/diplomacyview.h"
#include "script/keywords.h"
#include "text/localisedtext.h"

namespace
{
constexpr const char* BUTTON = "button_diploaction";
} // namespace

CString GetShortDescription(const CDiplomaticAction& action)
{
  return GetText(TEXT_TAG, action.GetShortName() + "DESC").ToString(GetDisplayGrammar());
}

// --- CDiplomaticActionItem ---

CDiplomaticActionItem::CDiplomaticActionItem(CInGameIdler* controller, const CDiplomaticAction& prototype,
                                             CDiplomacyView* view)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE),
      m_Controller(controller), m_Action(prototype.Clone()), m_View(view)
{
  if (CButton* button = GetButton())
  {
    button->SetText(m_Action->GetTitle());
    button->AddObserver(&m_Glue);
  }
  // The button needs a first enabled state here; later changes in permission show only when
  // Refresh runs again.
  Refresh();
}

CDiplomaticActionItem::~CDiplomaticActionItem()
{
  // The list box that drops the row may have had the manager delete the window already.
  CFixedWindow* window = GetWindow();
  // The pointer is checked with the manager before any use, since looking up the button in a
  // deleted window would read freed memory.
  if (window != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(window))
    if (CButton* button = window->GetButton(BUTTON))
      button->RemoveObserver(&m_Glue);
}

CButton* CDiplomaticActionItem::GetButton() const
{
  CFixedWindow* window = GetWindow();
  return window != nullptr ? window->GetButton(BUTTON) : nullptr;
}

void CDiplomaticActionItem::Refresh()
{
  CButton* button = GetButton();
  if (button == nullptr)
    return;
  // Ending a loan needs no more than the loan: the dialog tells what can be taken back.
  const bool enabled = (m_Action->GetKindKeyword() == KEYWORD_SEND_EXPEDITION && !m_Action->GetValue()) ||
                       m_Action->IsAllowed(nullptr) >= 2;
  // Levels 0 and 1 both disable the button, except for an expedition action whose value is false.
  if (enabled)
    button->Enable();
  else
    button->Disable();
}

void CDiplomaticActionItem::OnClick()
{
  if (m_View != nullptr)
    m_View->OpenRequestDialog(*m_Action);
}

bool CDiplomaticActionItem::ContainsElement(const CGuiObject* element) const
{
  // Without the null test, a null element would match a row that has no button.
  return element != nullptr && element == GetButton();
}

SToolTipText CDiplomaticActionItem::GetTooltip() const
{
  SToolTipText tip;
  CString reason;
  // Only level 1 shows the reason; at level 0 the button is usually disabled too, yet the tip
  // holds just the description.
  if (m_Action->IsAllowed(&reason) == 1)
  {
    tip.title = reason;
    tip.text = GetShortDescription(*m_Action);
  }
  else
    tip.title = GetShortDescription(*m_Action);
  return tip;
}

// --- CAgreementEntryIcon ---

CAgreementEntryIcon::CAgreementEntryIcon(CGui* gui) : CStandardlistboxItem(gui, 0, TEMPLATE) {}

void CAgreementEntryIcon::SetSprite(const CString& name)
{
  if (CFixedWindow* window = GetWindow())
    if (CIcon* icon = window->GetIcon("agreement_icon"))
      icon->SetSpriteType(name);
}
