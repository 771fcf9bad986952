/*
 * Fills a row of the puppet or liberation list and answers its select button. The shared base
 * constructor writes the candidate's name and flag and binds the button, and the puppet row then
 * adds its text about provinces. A press reaches Choose through the base's observer. Choose builds
 * the confirmation dialog, hands it to the controller and only then has the view close the
 * selection windows, because the row goes away with its window.
 */
#include "screens/politics/puppetentries.h"

#include "country/country.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "ingame/ingameidler.h"
#include "politics/politicstexts.h"
#include "province/province.h"
#include "screens/elements.h"
#include "screens/politics/politicsdialogs.h"
#include "screens/politics/politicsview.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <memory>
#include <string>

// A null controller gives the list item a null GUI. Without a window the constructor stops before
// the binding, so m_Select is then attached to nothing.
CCandidateCountryEntry::CCandidateCountryEntry(const char* windowTemplate, CInGameIdler* controller,
                                               const CCountryTag& candidate, CPoliticsView& view, const char* button,
                                               const char* shield)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, windowTemplate),
      m_Candidate(candidate), m_Controller(controller), m_View(view)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  SetElementText(window, "name", candidate.GetName());
  m_Bindings.Attach(window, button, m_Select);
  // The country's index picks the frame, so the shield's sprite must hold its flags in the order
  // of the country indices.
  if (CIcon* flag = window->GetIcon(shield))
    flag->SetFrame(candidate.GetIndex());
}

CCandidateCountryEntry::~CCandidateCountryEntry()
{
  // Detached in the destructor's body, while m_Select still exists: the members are destroyed only
  // after it.
  m_Bindings.DetachAll(m_Controller != nullptr ? m_Controller->GetGui() : nullptr);
}

CPuppetEntry::CPuppetEntry(CInGameIdler* controller, const CCountryTag& candidate, CPoliticsView& view)
    : CCandidateCountryEntry(TEMPLATE, controller, candidate, view, "vassal_selection_button",
                             "vassal_selection_shield")
{
  const CCountry* country = candidate.IsValid() ? candidate.GetCountry() : nullptr;
  const CCountryTag player = controller != nullptr ? controller->GetPlayerTag() : CCountryTag();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // Without a known country or a game state the row keeps its name and flag, but gets no text
  // about provinces.
  if (country == nullptr || state == nullptr)
    return;
  // A core counts only if the player both owns and controls it; one that is owned but occupied by
  // another country is left out.
  for (const int32_t id : country->GetCoreProvinces())
    if (const CProvince* province = state->GetProvince(id); province != nullptr &&
                                                           province->GetOwner().GetIndex() == player.GetIndex() &&
                                                           province->GetController().GetIndex() == player.GetIndex())
      m_Provinces.push_back(id);
  CString text;
  // Up to three provinces are named after the label, as in "A, B, C"; from four on their number is
  // shown instead. With none the label stands alone.
  if (m_Provinces.size() >= 4)
  {
    LocalisedText count = GetText(TEXT_TAG, "VASSALPROVNUM");
    count.SetArgument("NUMBER", CString(std::to_string(m_Provinces.size()).c_str()));
    text = count.ToString(GetDisplayGrammar());
  }
  else
  {
    text = GetPoliticsText("VASSALPROV");
    // The lookup needs no null test here, since the loop above kept only ids that gave a province.
    for (size_t index = 0; index < m_Provinces.size(); ++index)
      text = text + (index == 0 ? " " : ", ") + state->GetProvince(m_Provinces[index])->GetName();
  }
  SetElementText(GetWindow(), "provinces", text);
}

void CPuppetEntry::Choose()
{
  CInGameIdler* controller = GetController();
  if (controller == nullptr)
    return;
  // The view closes the selection window, which holds this entry: nothing of it is used after.
  auto dialog =
      std::make_unique<CPuppetCreationDialogDialogue>(controller, GetView(), GetCandidate(), controller->GetPlayerTag());
  CPoliticsView& view = GetView();
  controller->AddUpdateable(std::move(dialog));
  view.CloseSelectionWindows();
}

CLiberateEntry::CLiberateEntry(CInGameIdler* controller, const CCountryTag& candidate, CPoliticsView& view)
    : CCandidateCountryEntry(TEMPLATE, controller, candidate, view, "selection_button", "liberation_selection_shield")
{
}

void CLiberateEntry::Choose()
{
  CInGameIdler* controller = GetController();
  if (controller == nullptr)
    return;
  // The same order as for a puppet: the dialog is built from the entry's candidate before the
  // close can take the entry away.
  auto dialog = std::make_unique<CLiberateCreationDialogDialogue>(controller, GetView(), GetCandidate(),
                                                                  controller->GetPlayerTag());
  CPoliticsView& view = GetView();
  controller->AddUpdateable(std::move(dialog));
  view.CloseSelectionWindows();
}
