/*
 * Fills rows that show what the player's country currently holds and sends a click on to the
 * politics view, which opens the selection window for the row's group. The group is looked up once
 * in the constructor and may be null, in which case Choose does nothing. Button observers go
 * through m_Bindings, and each destructor detaches them with the gui taken from the controller.
 * Rows keep references to the view and the choice, so both must outlive them.
 */
#include "screens/encyclopedia/encyclopedia.h"
#include "screens/politics/currentchoiceentry.h"

#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "ingame/ingameidler.h"
#include "politics/politicstexts.h"
#include "screens/elements.h"
#include "screens/politics/politicsview.h"

CCurrentChoiceEntry::CCurrentChoiceEntry(CPoliticsView& view, CInGameIdler* controller, const CPoliticsChoice& choice,
                                         EPoliticsKind kind, const char* windowTemplate)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, windowTemplate), m_View(view),
      m_Choice(choice), m_Kind(kind), m_Group(FindChoiceGroup(choice)), m_Controller(controller)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  const CCountryTag player = controller != nullptr ? controller->GetPlayerTag() : CCountryTag();
  // The player's tag is passed along for the name; without a controller a default tag takes its
  // place.
  SetElementText(window, "which", GetChoiceName(choice, player));
  // The section sign and "b" are separate literals because b is a hex digit: written together, the
  // escape would swallow it. Without a group the text between the two codes is empty.
  SetElementText(window, "category",
                 CString("\xA7") + "b" + (m_Group != nullptr ? GetPoliticsText(m_Group->GetKey()) : CString()) +
                     CString("\xA7") + "W");
  m_Bindings.Attach(window, "select_button", m_Select);
}

CCurrentChoiceEntry::~CCurrentChoiceEntry()
{
  m_Bindings.DetachAll(m_Controller != nullptr ? m_Controller->GetGui() : nullptr);
}

void CCurrentChoiceEntry::Choose()
{
  if (m_Group == nullptr)
    return;
  // Any kind other than laws ends in the idea selection.
  if (m_Kind == POLITICS_LAWS)
    m_View.OpenLawSelection(*m_Group);
  else
    m_View.OpenIdeaSelection(*m_Group);
}

SToolTipText CCurrentChoiceEntry::GetToolTip(const CGuiObject* element) const
{
  SToolTipText tip;
  const CString name = element != nullptr ? element->GetName() : CString();
  // The name and the select button share one tip; a null element or another name gets an empty
  // one.
  if (name != "which" && name != "select_button")
    return tip;
  tip.title = m_Choice.BuildFullTooltip();
  tip.text = GetPoliticsText(m_Choice.GetKey() + "_desc");
  return tip;
}

CCurrentGovPolicyEntry::CCurrentGovPolicyEntry(CPoliticsView& view, CInGameIdler* controller,
                                               const CPoliticsChoice& policy)
    : CGovPolicyEntry(TEMPLATE, controller, &policy, true), m_View(view),
      m_Group(FindChoiceGroup(policy))
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  m_Bindings.Attach(window, "select_button", m_Select);
  CIcon* photo = window->GetIcon("govphoto");
  // The picture uses the same observer as the select button, so both lead to Choose.
  m_Bindings.Attach(photo, m_Select);
  if (photo != nullptr)
    photo->EnableState();
  m_Bindings.Attach(window, "info_policy_button", m_Info);
}

CCurrentGovPolicyEntry::~CCurrentGovPolicyEntry()
{
  // This class stores no controller of its own; the base part is still alive here and supplies it.
  m_Bindings.DetachAll(GetIdler() != nullptr ? GetIdler()->GetGui() : nullptr);
}

void CCurrentGovPolicyEntry::Choose()
{
  if (m_Group != nullptr)
    m_View.OpenGovPolicySelection(*m_Group);
}

void CCurrentGovPolicyEntry::OnInfo()
{
  if (const CPoliticsChoice* policy = GetPolicy())
    OpenEncyclopediaPage(policy->GetWikiPage(), policy->GetKey());
}
