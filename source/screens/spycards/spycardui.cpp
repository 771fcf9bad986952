/*
 * Runs the window that lists the player's spy cards and the satellite actions, and carries a
 * target picked on the map to the confirm dialog. Update drives it: while the window is visible it
 * brings the plates, satellite rows and buy button up to date, and while it is hidden it just
 * watches for the target pick. Buying posts a command to the session and leaves the country's
 * cards alone, so a new plate appears once Update sees the card count differ. The rows refer back
 * to this window and its screen, so both lists are emptied before the window is removed.
 */
#include "screens/spycards/spycardui.h"

#include "commands/nuclearcommands.h"
#include "config/defines.h"
#include "country/country.h"
#include "economy/goodspool.h"
#include "espionage/spycard.h"
#include "espionage/spycarddatabase.h"
#include "graphics/maptools.h"
#include "graphics/torgraphicalmap.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "map/region.h"
#include "net/session.h"
#include "province/province.h"
#include "script/keywords.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "screens/spycards/intelactionconfirmdialog.h"
#include "screens/spycards/spyactionentry.h"
#include "screens/spycards/spycardentry.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <memory>
#include <vector>

namespace
{
// Called while the base class is being constructed, before m_Screen is set, so it takes the screen
// as a parameter. An unknown window type gives an empty file name.
CString WindowFile(const CInGameScreen& screen)
{
  const CGui* gui = screen.GetGui();
  const CGuiType* type = gui != nullptr ? gui->GetType(CSpyCardUI::WINDOW) : nullptr;
  return type != nullptr ? type->GetSourceFile() : CString();
}

// Null without a game state or a valid player tag; the helpers below then count zero cards and
// zero stock.
CCountry* PlayerCountry()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CCountryTag tag = state != nullptr ? state->GetLocalPlayer().GetCountry() : CCountryTag();
  return tag.IsValid() ? tag.GetCountry() : nullptr;
}

int32_t CardCount()
{
  const CCountry* country = PlayerCountry();
  return country != nullptr ? static_cast<int32_t>(country->GetSpyCards().size()) : 0;
}

CFixedPoint SpiesStock()
{
  CCountry* country = PlayerCountry();
  return country != nullptr ? country->GetPool().Get(GOODS_SPIES) : CFixedPoint();
}

CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }
} // namespace

// Each card already held raises the price by one: with a base cost of 2 and three cards, the next
// costs 5.
CFixedPoint CSpyCardUI::GetNextCardCost(int32_t cards)
{
  return GetDefine(DEFINE_COUNTRY_SPY_CARD_COST) + CFixedPoint(cards);
}

int32_t CSpyCardUI::GetMaximumCards() { return GetDefine(DEFINE_COUNTRY_MAX_SPY_CARDS).GetTruncated(); }

CSpyCardUI::CSpyCardUI(CInGameScreen& screen)
    : CReloadableInterface(WindowFile(screen)), m_TargetCountry(NULL_COUNTRY_TAG), m_Screen(screen),
      m_CancelObserver(this, &CSpyCardUI::OnCancel), m_BuyObserver(this, &CSpyCardUI::OnBuy)
{
  // The satellite list is a child of the window, so the window has to be built first.
  Build();
  BuildSatelliteList();
}

CSpyCardUI::~CSpyCardUI() { TakeDownWindow(); }

// Also runs from the destructor, when the GUI may no longer know the window: the lists and the
// window are then left alone and the pointer is just forgotten. Clearing m_Window makes a second
// call harmless, since the lists and visibility are reached through null checks on it.
void CSpyCardUI::TakeDownWindow()
{
  const CGui* gui = m_Screen.GetGui();
  m_Bindings.DetachAll(gui);
  if (m_Window != nullptr && gui != nullptr && gui->IsKnownObject(m_Window))
  {
    ClearCardList();
    ClearSatelliteList();
    m_Window->Remove();
  }
  m_Window = nullptr;
}

// The window starts hidden and without card plates, which arrive with Show. If the GUI cannot
// create it, m_Window stays null and the other methods do nothing with it.
void CSpyCardUI::Build()
{
  CGui* gui = m_Screen.GetGui();
  m_Window = gui != nullptr ? gui->CreateWindow(WINDOW) : nullptr;
  if (m_Window == nullptr)
    return;
  m_Window->Hide();
  m_Window->SetScope(SCOPE);
  if (CGuiListbox* list = GetCardList())
    list->SetScope(SCOPE);
  m_Bindings.Attach(m_Window, "buy", m_BuyObserver);
  m_Bindings.Attach(m_Window, "cancel", m_CancelObserver);
  if (CGuiListbox* satellites = GetSatelliteList())
    satellites->SetScope(SCOPE);
}

CGuiListbox* CSpyCardUI::GetSatelliteList() const
{
  CFixedWindow* satellites = m_Window != nullptr ? m_Window->GetWindow("satellite_window") : nullptr;
  return satellites != nullptr ? satellites->GetListbox("sataction_list") : nullptr;
}

void CSpyCardUI::BuildSatelliteList()
{
  CGuiListbox* list = GetSatelliteList();
  if (list == nullptr)
    return;
  // Emptied first, so that building twice does not double the rows.
  list->DeleteAllItems();
  if (const CSatelliteCard* card = CSpyCardDatabase::AccessInstance().GetSatelliteCard())
    for (const std::unique_ptr<CSpyAction>& action : card->GetSpyActions())
      if (action != nullptr)
        list->AddItem(std::make_unique<CSatelliteActionEntry>(m_Screen, *this, *action), true);
}

bool CSpyCardUI::Reload()
{
  // The old window has to go before Build overwrites m_Window. The new one stays hidden until
  // Show.
  Hide();
  TakeDownWindow();
  Build();
  return true;
}

CGuiListbox* CSpyCardUI::GetCardList() const
{
  return m_Window != nullptr ? m_Window->GetListbox("cards_box") : nullptr;
}

void CSpyCardUI::ClearCardList()
{
  // The plates and the satellite actions name the screen, which goes before the GUI manager: they go while it
  // stands.
  if (CGuiListbox* list = GetCardList())
  {
    // Action rows hold a reference to their plate, so they are deleted while it is still whole.
    for (int32_t index = 0; index < list->GetItemCount(); ++index)
      if (auto* plate = dynamic_cast<CSpyCardEntry*>(list->GetItem(index)))
        plate->ClearNestedLists();
    list->DeleteAllItems();
  }
}

void CSpyCardUI::ClearSatelliteList()
{
  if (CGuiListbox* list = GetSatelliteList())
    list->DeleteAllItems();
}

// Polled from Update while a target is being painted, and ends in one of two ways: a pick opens
// the confirm dialog, while map tools that went inactive without one count as a cancel and bring
// this window back. Both ways restore the map mode with one PopMapMode.
void CSpyCardUI::TakeTargetPick()
{
  CTorGraphicalMap* map = m_Screen.GetGraphicalMap();
  if (map == nullptr || !m_SelectingTarget)
    return;
  CMapTools& tools = map->GetTools();
  // Both lists are copies, so they remain usable after the tools are cleared below.
  const std::vector<int32_t> provinces = tools.GetHighlightList();
  const std::vector<CRegion*> regions = tools.GetPickedRegions();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if ((!provinces.empty() || !regions.empty()) && tools.IsActive() && state != nullptr)
  {
    // A spy's action targets a province and a satellite's a region; if several are picked, the
    // first counts.
    if (m_Satellite == 0 && !provinces.empty())
    {
      const CProvince* picked = state->GetProvince(provinces.front());
      // Selection 2 aims at the capital: a pick in any province moves to the capital of the
      // country controlling it. Without a valid controller or a capital the picked province
      // stands.
      if (picked != nullptr && m_Action != nullptr && m_Action->GetSelection() == 2)
      {
        const CCountry* controller = picked->GetController().IsValid() ? picked->GetController().GetCountry() : nullptr;
        if (const CProvince* capital = controller != nullptr ? controller->GetCapitalLocation() : nullptr)
          picked = capital;
      }
      if (picked != nullptr)
      {
        m_TargetProvince = picked->GetId();
        m_TargetCountry = picked->GetController();
      }
    }
    if (m_Satellite == 1 && !regions.empty())
    {
      m_TargetRegion = regions.front();
      // A region has no controller of its own here, so its first province's controller stands for
      // it; a region without provinces gets the null tag.
      const CProvince* first = m_TargetRegion->GetProvinces().IsEmpty()
                                   ? nullptr
                                   : state->GetProvince(m_TargetRegion->GetProvinces().GetHeadData());
      m_TargetCountry = first != nullptr ? first->GetController() : CCountryTag(NULL_COUNTRY_TAG);
    }
    tools.ClearHighlightList();
    tools.ClearPickedRegions();
    tools.SetActive(false);
    tools.SetChanged(true);
    tools.SetKeyword(KEYWORD_NONE, 0);
    // Has to be cleared before the test below: the tools were just made inactive, and with the
    // flag still set this pick would also be taken for a cancel.
    m_SelectingTarget = false;
    m_Screen.AddUpdateable(std::make_unique<CIntelActionConfirmDialog>(m_Screen, *this));
    m_Screen.PopMapMode();
  }
  if (m_SelectingTarget && !tools.IsActive())
  {
    m_SelectingTarget = false;
    m_Screen.PopMapMode();
    Show();
  }
}

bool CSpyCardUI::IsVisible() const { return m_Window != nullptr && m_Window->IsVisible(); }

void CSpyCardUI::Show()
{
  if (m_Window == nullptr)
    return;
  // Centred by the window's own size: the sample's plate picture is smaller than the window.
  const CPoint<int32_t> screen = m_Screen.GetScreenSize();
  // Half the leftover space goes to each side: an 800×600 window on a 1920×1080 screen lands at
  // 560, 240.
  const CPoint<int16_t> size = m_Window->GetWindowSize();
  m_Window->SetPositionXY((screen.x - size.x) / 2, (screen.y - size.y) / 2);
  m_Window->Show();
  RebuildCardList();
  // Opening the window ends any target painting, so TakeTargetPick returns at once until a new one
  // starts.
  m_SelectingTarget = false;
  if (CFixedWindow* satellites = m_Window->GetWindow("satellite_window"))
  {
    satellites->Show();
    ShowElement(satellites->GetIcon("sat_portrait"), true);
  }
}

void CSpyCardUI::Hide()
{
  if (m_Window != nullptr)
    m_Window->Hide();
}

// Show passes true to show each plate as it is added; Update passes false when the count has
// changed. Without a player country the list ends up empty.
void CSpyCardUI::FillCardList(bool show)
{
  CGuiListbox* list = GetCardList();
  const CCountry* country = PlayerCountry();
  if (list == nullptr)
    return;
  ClearCardList();
  if (country == nullptr)
    return;
  for (const std::unique_ptr<CSpyCard>& card : country->GetSpyCards())
  {
    if (card == nullptr)
      continue;
    const CSpyCardData* definition = CSpyCardDatabase::AccessInstance().GetCard(card->GetID());
    auto entry = std::make_unique<CSpyCardEntry>(m_Screen, *this, *card, definition);
    // Taken before the move, which leaves entry empty.
    CSpyCardEntry* shown = entry.get();
    list->AddItem(std::move(entry), !show);
    if (show)
      shown->Show();
  }
  list->Relayout();
}

void CSpyCardUI::RebuildCardList() { FillCardList(true); }

void CSpyCardUI::Update()
{
  if (!IsVisible())
  {
    TakeTargetPick();
    return;
  }
  CGuiListbox* list = GetCardList();
  // Plates are rebuilt when the number of cards differs; otherwise the existing ones are just
  // refreshed.
  if (list != nullptr && list->GetItemCount() != CardCount())
    FillCardList(false);
  for (int32_t index = 0; list != nullptr && index < list->GetItemCount(); ++index)
    if (CStandardlistboxItem* entry = list->GetItem(index))
      entry->Refresh();
  if (CGuiListbox* satellites = GetSatelliteList())
    for (int32_t index = 0; index < satellites->GetItemCount(); ++index)
      if (CStandardlistboxItem* entry = satellites->GetItem(index))
        entry->Refresh();
  if (CButton* buy = m_Window->GetButton("buy"))
  {
    const int32_t cards = CardCount();
    // Both conditions must hold. With a base cost of 2, three cards and a maximum of 5, a stock of
    // 5 enables the button; at five cards no stock does.
    EnableButton(buy, SpiesStock() >= GetNextCardCost(cards) && cards < GetMaximumCards());
  }
  TakeTargetPick();
}

void CSpyCardUI::OnBuy()
{
  const CGuiListbox* list = GetCardList();
  if (list != nullptr && list->GetItemCount() == GetMaximumCards())
    return;
  const CCountry* country = PlayerCountry();
  if (CSession* session = m_Screen.GetSession(); session != nullptr && country != nullptr)
    session->PostCommand(std::make_unique<CBuyRandomSpyCommand>(country->GetCountryTag()));
}

void CSpyCardUI::OnCancel()
{
  // An open country view is shown again before this window hides.
  if (m_Screen.IsAnyCountryViewOpen())
    m_Screen.ShowCountryView(m_Screen.GetCurrentCountryView());
  Hide();
}

SToolTipText CSpyCardUI::GetTooltip(const CGuiObject* element) const
{
  SToolTipText tip;
  if (element == nullptr || m_Window == nullptr)
    return tip;
  if (element->GetName() == "buy")
  {
    const int32_t cards = CardCount();
    const CFixedPoint cost = GetNextCardCost(cards);
    const CButton* buy = m_Window->GetButton("buy");
    // The button's state from the last Update chooses the text. Disabled below the maximum means
    // too few spies, and the text names the shortfall: a cost of 5 and a stock of 3.25 give 1.75.
    if (buy != nullptr && !buy->IsDisabledState())
    {
      LocalisedText text = GetText(TEXT_TAG, CString("buy_allowed"));
      text.SetArgument(CString("COST"), CString(cost, 0));
      tip.title = text.ToString(GetDisplayGrammar());
    }
    else if (cards < GetMaximumCards())
    {
      tip.title = Localised("buy_not_allowed_cost");
      LocalisedText text = GetText(TEXT_TAG, CString("SPY_REQUIRED_COST"));
      text.SetArgument(CString("SPY"), CString(cost - SpiesStock(), 2));
      tip.text = text.ToString(GetDisplayGrammar());
    }
    else
      tip.title = Localised("buy_not_allowed_max");
  }
  // Plates and satellite rows answer for the elements inside their own windows; the containment
  // test finds the row to ask.
  if (const CGuiListbox* list = GetCardList())
    for (int32_t index = 0; index < list->GetItemCount(); ++index)
      if (const auto* entry = dynamic_cast<const CSpyCardEntry*>(list->GetItem(index));
          entry != nullptr && entry->GetWindow() != nullptr && entry->GetWindow()->Contains(element))
        tip = entry->GetTooltip(element);
  if (const CGuiListbox* satellites = GetSatelliteList())
    for (int32_t index = 0; index < satellites->GetItemCount(); ++index)
      if (const auto* entry = dynamic_cast<const CSatelliteActionEntry*>(satellites->GetItem(index));
          entry != nullptr && entry->GetWindow() != nullptr && entry->GetWindow()->Contains(element))
        tip = entry->GetTooltip(element);
  return tip;
}
