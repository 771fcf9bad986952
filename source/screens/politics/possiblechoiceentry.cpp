/*
 * Fills one row of a selection window for a law, policy or national idea, and opens the matching
 * confirmation dialog when it is chosen. The constructor reads the country once and keeps its
 * verdict in m_Current, m_Selectable and m_SelectTipKey. Showing, choosing and tooltips work from
 * those stored results, so a row does not follow later changes in money or laws until it is built
 * again.
 */
#include "screens/encyclopedia/encyclopedia.h"
#include "screens/politics/possiblechoiceentry.h"

#include "core/numberformat.h"
#include "country/country.h"
#include "country/government.h"
#include "economy/goodspool.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "ingame/ingameidler.h"
#include "politics/law.h"
#include "politics/politicstexts.h"
#include "screens/elements.h"
#include "screens/politics/politicsdialogs.h"
#include "screens/politics/politicsview.h"

#include <memory>

CPossibleChoiceEntry::CPossibleChoiceEntry(CPoliticsView& view, CInGameIdler* controller, const CPoliticsChoice& choice,
                                           EPoliticsKind kind, const char* windowTemplate)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, windowTemplate), m_View(view),
      m_Choice(choice), m_Kind(kind), m_Controller(controller)
{
  CFixedWindow* window = GetWindow();
  const CCountry* country = view.GetCountry();
  if (window == nullptr || country == nullptr)
    return;
  CFixedPoint cost;
  if (kind == POLITICS_LAWS)
    GetLawChangeCost(*country, cost, choice);
  else if (kind == POLITICS_POLICIES)
    GetPolicyChangeCost(*country, cost, choice);
  else
    GetNIdeaChangeCost(*country, cost, choice);
  // Having exactly the cost is enough: 12.5 in the pool against a cost of 12.5 gives the G colour.
  // The comparison uses the unformatted cost, not the one-decimal text.
  const bool affordable = country->GetPool().Get(GOODS_MONEY) >= cost;
  SetElementText(window, "name",
                 GetChoiceName(choice, country->GetCountryTag()) + " (" + CString("\xA7") + (affordable ? "G" : "R") +
                     FormatFixedPoint(cost, 1) + CString("\xA7") + "W)");
  SetElementText(window, "effect", choice.BuildFullTooltip());
  m_Bindings.Attach(window, "select_button", m_Select);

  const CPoliticsGroup* group = FindChoiceGroup(choice);
  // Compared by address, so the choice must be the very object the country holds; one without a
  // group is never current.
  const bool current = group != nullptr && &country->GetPoliticsChoice(kind, group->GetIndex()) == &choice;
  m_Current = current;
  ShowIndicator();
  // The kind is tested before the cast, so only laws are ever treated as CLaw.
  const bool allowed = choice.ValidFor(country->GetCountryTag());
  // Only laws name the ideologies that may hold them.
  const bool ideologyFits =
      kind != POLITICS_LAWS || static_cast<const CLaw&>(choice).IsAllowedFor(country->GetRulingIdeology());
  m_Selectable = allowed && affordable && !current && ideologyFits;
  EnableButton(window->GetButton("select_button"), m_Selectable);
  // Being current outranks being too expensive. A law barred only by the ruling ideology gets no
  // key here, though its button is disabled.
  if (current)
    m_SelectTipKey = kind == POLITICS_POLICIES ? "POL_CURRENT_POLICY" : "POL_CURRENT_LAW";
  else if (allowed && !affordable)
    m_SelectTipKey = "CANNOT_AFFORD";
  if (kind != POLITICS_IDEAS)
    m_Bindings.Attach(window, "info_button", m_Info);
  ShowElement(window->GetIcon("govphoto"), true);
}

void CPossibleChoiceEntry::Show()
{
  // The indicators are set after the base call, so m_Current has the last word on which one shows.
  CStandardlistboxItem::Show();
  ShowIndicator();
}

void CPossibleChoiceEntry::ShowIndicator() const
{
  if (CFixedWindow* window = GetWindow())
  {
    ShowElement(window->GetIcon("possible_indicator"), !m_Current);
    ShowElement(window->GetIcon("current_indicator"), m_Current);
  }
}

CPossibleChoiceEntry::~CPossibleChoiceEntry()
{
  // Runs before the members are destroyed, so the observers still exist while they are detached.
  m_Bindings.DetachAll(m_Controller != nullptr ? m_Controller->GetGui() : nullptr);
}

void CPossibleChoiceEntry::Choose()
{
  if (!m_Selectable || m_Controller == nullptr)
    return;
  // The controller takes ownership of the dialog; nothing is changed or paid here.
  if (m_Kind == POLITICS_LAWS)
    m_Controller->AddUpdateable(std::make_unique<CLawChangeConfirmDialog>(m_Controller, m_View, m_Choice));
  else if (m_Kind == POLITICS_POLICIES)
    m_Controller->AddUpdateable(std::make_unique<CPolicyChangeConfirmDialog>(m_Controller, m_View, m_Choice));
  else
    m_Controller->AddUpdateable(std::make_unique<CNIdeaChangeConfirmDialog>(m_Controller, m_View, m_Choice));
}

SToolTipText CPossibleChoiceEntry::GetToolTip(const CGuiObject* element) const
{
  SToolTipText tip;
  // A null element yields an empty name, which matches neither button and leaves the tip empty.
  const CString name = element != nullptr ? element->GetName() : CString();
  if (name == "info_button")
    tip.title = GetPoliticsText(m_Choice.GetKey() + "_desc");
  else if (name == "select_button" && m_SelectTipKey != nullptr)
    tip.title = GetPoliticsText(m_SelectTipKey);
  return tip;
}

void CPossibleChoiceEntry::OnInfo() { OpenEncyclopediaPage(GetChoice().GetWikiPage(), GetChoice().GetKey()); }
