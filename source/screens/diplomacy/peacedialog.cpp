/*
 * Lets the player edit a private copy of a peace proposal through a list of term rows and picks on
 * the map, then posts it or drops it. Switching between offer and demand clears the terms and
 * picks and rebuilds the list for the other country; switching the kind of term rebuilds it for
 * the same one. Update runs each frame and brings rows and the Agree button in line with the map.
 * While open, the dialog holds the map tools and the map mode, and it remembers the actor's peace
 * term values. Both closing handlers give these back before the base class closes the dialog, and
 * the destructor releases the map if neither ran.
 */
#include "screens/diplomacy/peacedialog.h"

#include "ai/consoleswitches.h"
#include "config/settings.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/requestdialog.h"
#include "diplomacy/war.h"
#include "graphics/maptools.h"
#include "graphics/torgraphicalmap.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "map/region.h"
#include "province/province.h"
#include "screens/diplomacy/diplomacyrequestdialog.h"
#include "screens/diplomacy/peaceofferitem.h"
#include "screens/ingamescreen.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <list>

namespace
{
constexpr const char* OFFER_LIST = "offer_list";
// The country map mode: its colouring shows the country's land.
constexpr int32_t COUNTRY_MAP_MODE = 21;
constexpr int32_t COUNTRY_RENDER_MODE = 13;
constexpr uint32_t COUNTRY_LAYERS = 0xEFBA;

CString Text(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

CProvince* Province(int32_t id)
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetProvince(id) : nullptr;
}

// The name order also serves as the fallback for a key not listed here.
std::unique_ptr<CPeaceDialogComparator> MakeSorter(int32_t key)
{
  switch (key)
  {
  case CPeaceOfferDiplomacyDialogue::SORT_COST: return std::make_unique<CPeaceDialogCostComparator>(false);
  case CPeaceOfferDiplomacyDialogue::SORT_PRESTIGE: return std::make_unique<CPeaceDialogPrestigeComparator>(false);
  case CPeaceOfferDiplomacyDialogue::SORT_INFAMY: return std::make_unique<CPeaceDialogInfamyComparator>(false);
  default: return std::make_unique<CPeaceDialogNameComparator>(false);
  }
}
} // namespace

// The proposal is cloned, so edits made here do not touch the caller's object. Clone's pointer is
// released and taken over at once under the narrower type, which leaves exactly one owner.
CPeaceOfferDiplomacyDialogue::CPeaceOfferDiplomacyDialogue(CInGameIdler* owner, const CPeaceAction& proposal)
    : CTorDialog(owner, CString(TEMPLATE)), m_Owner(owner),
      m_Proposal(static_cast<CPeaceAction*>(proposal.Clone().release()))
{
  // One value is kept for each kind of term, so that ReleaseMap can write them back.
  if (const CCountry* actor = m_Proposal->GetActor().GetCountry())
    for (int32_t kind = 0; kind < CPeaceAction::TERM_KIND_COUNT; ++kind)
      m_FoundTermValues[static_cast<size_t>(kind)] = actor->GetPeaceTermValue(kind);
  // The screen the dialog came from comes back when it closes, and the map mode the map showed.
  if (auto* screen = dynamic_cast<CInGameScreen*>(m_Owner))
  {
    // GiveMapBack reopens the view only when this number is not negative.
    if (screen->IsAnyCountryViewOpen())
      m_ViewBefore = screen->GetCurrentCountryView();
    // Must come before the first ShowCountryMapMode, otherwise the mode saved for later would be
    // the dialog's own.
    screen->PushMapMode();
    m_MapModePushed = true;
  }
  SetLeftShield(m_Proposal->GetActor());
  SetRightShield(m_Proposal->GetRecipient());
  const std::pair<const char*, CButtonObserver*> buttons[] = {
      {"OfferPeace", &m_OfferGlue},     {"DemandPeace", &m_DemandGlue}, {"DemandProvinces", &m_ProvincesGlue},
      {"ReleaseNation", &m_ReleaseGlue}, {"AbolishCores", &m_CoresGlue}, {"DemandRegions", &m_RegionsGlue},
      {"LiberateNation", &m_LiberateGlue}, {"OverallGoals", &m_GoalsGlue}};
  for (const auto& [name, observer] : buttons)
    Attach(GetButton(name), observer);
  SetOfferMode();
  // SetOfferMode puts back whatever score was stored before it, so the real score has to be read
  // after it. The description and the proposal's war score below depend on this value.
  ReadWarScore();
  RefreshDescription();
  CFixedWindow* window = GetWindow();
  const CString chance = GetAcceptanceChanceText(*m_Proposal);
  if (window != nullptr)
  {
    if (CInstantTextBox* text = window->GetInstantTextBox("chance_string"))
    {
      text->SetText(chance + " - " + CString(static_cast<float>(m_Proposal->GetAIAcceptance()), 1) + "%");
      // With no chance text, both the label and its background are hidden, so no bare percentage
      // is left on screen.
      if (chance.IsEmpty())
        text->Hide();
    }
    if (CButton* background = window->GetButton("diplo_popup_chance_bg"); background != nullptr && chance.IsEmpty())
      background->Hide();
    if (CButton* agree = GetAgreeButton())
      agree->SetText(Text("ACCEPT"));
    if (CButton* decline = GetDeclineButton())
      decline->SetText(Text("DECLINE"));
    window->SetMoveable(true);
  }
  ShowCountryMapMode(m_Mode == CPeaceAction::PEACEMODE_DEMAND ? m_Proposal->GetRecipient() : m_Proposal->GetActor());
  if (CTorGraphicalMap* map = GetGraphicalMap())
  {
    CMapTools& tools = map->GetTools();
    tools.SetHighlightColor(CColor(2.5f, 1.0f, 1.0f, 1.0f));
    tools.SetClickMode(PICK_MODE);
    tools.SetGranularity(CMapTools::GRANULARITY_PROVINCE);
    tools.SetFilter(CMapTools::FILTER_CORE | CMapTools::FILTER_OWNED_NOT_CORE, m_ListedCountry);
    tools.SetTogglePicking(true);
    tools.ClearHighlightList();
    tools.SetActive(true);
  }
  SetElementNames(CString("message_dialog"));
  // Has to follow the activation of the map tools above: in a limited war it switches picking off
  // again, and in the other order picking would stay on.
  DisableMapTermsInLimitedWar();
  m_Proposal->SetWarscore(m_WarScore);
}

CPeaceOfferDiplomacyDialogue::~CPeaceOfferDiplomacyDialogue()
{
  // A dialog the controller drops unanswered (the game screen ends, as before a load) leaves the map's picking and
  // the actor's values as a closed one does; the screen, going itself, is not asked for anything.
  if (!m_MapGivenBack)
    ReleaseMap();
  // Members are destroyed after this body ends, so the buttons let go of the glue objects while
  // those still exist.
  DetachAll();
}

CTorGraphicalMap* CPeaceOfferDiplomacyDialogue::GetGraphicalMap() const
{
  return m_Owner != nullptr ? m_Owner->GetGraphicalMap() : nullptr;
}

CGuiListbox* CPeaceOfferDiplomacyDialogue::GetOfferList() const { return GetListBox(CString(OFFER_LIST)); }

// Rows of another type are passed over. The pointers belong to the list and are good only until
// RebuildTermList deletes its items, so fetch them again after a rebuild.
std::vector<CPeaceOfferItem*> CPeaceOfferDiplomacyDialogue::GetEntries() const
{
  std::vector<CPeaceOfferItem*> entries;
  if (CGuiListbox* list = GetOfferList())
    for (CStandardlistboxItem* row : list->GetOptions())
      if (auto* entry = dynamic_cast<CPeaceOfferItem*>(row))
        entries.push_back(entry);
  return entries;
}

void CPeaceOfferDiplomacyDialogue::EnableButton(const char* name, bool enabled) const
{
  if (CButton* button = GetButton(name))
  {
    if (enabled)
      button->Enable();
    else
      button->Disable();
  }
}

// Both countries must exist before the relation is asked for; otherwise there is no war to report.
const CWar* CPeaceOfferDiplomacyDialogue::FindWar() const
{
  const CCountry* actor = m_Proposal->GetActor().GetCountry();
  return actor != nullptr && m_Proposal->GetRecipient().GetCountry() != nullptr
           ? actor->GetRelation(m_Proposal->GetRecipient()).GetWar()
           : nullptr;
}

bool CPeaceOfferDiplomacyDialogue::IsDefenderLimitedWar() const
{
  const CWar* war = FindWar();
  return war != nullptr && war->IsDefensiveLimited();
}

// The score is the actor's against the recipient, and it is both stored and displayed. Without a
// war it is 0 and the label reads "0%".
void CPeaceOfferDiplomacyDialogue::ReadWarScore()
{
  const CWar* war = FindWar();
  m_WarScore = war != nullptr ? war->GetWarScore(m_Proposal->GetActor(), m_Proposal->GetRecipient()) : 0;
  if (CFixedWindow* window = GetWindow())
    if (CInstantTextBox* text = window->GetInstantTextBox("warscore"))
      text->SetText(CString(m_WarScore) + "%");
}

// This only switches things off and does nothing outside a limited war. ShowTerms makes the same
// test before it activates picking, so changing the kind of term does not undo it.
void CPeaceOfferDiplomacyDialogue::DisableMapTermsInLimitedWar()
{
  if (!IsDefenderLimitedWar())
    return;
  EnableButton("DemandProvinces", false);
  EnableButton("DemandRegions", false);
  if (CTorGraphicalMap* map = GetGraphicalMap())
    map->GetTools().SetActive(false);
}

// Needs both the game screen and a map, while missing settings only skip the rendering options.
// The colours are refreshed last, once the mode, the options and the country are in place.
void CPeaceOfferDiplomacyDialogue::ShowCountryMapMode(const CCountryTag& tag) const
{
  auto* screen = dynamic_cast<CInGameScreen*>(m_Owner);
  CTorGraphicalMap* map = GetGraphicalMap();
  if (screen == nullptr || map == nullptr)
    return;
  screen->SetMapMode(COUNTRY_MAP_MODE);
  if (CSettings* settings = GetSettings())
  {
    CMapRenderingOptions& options = settings->GetMapRenderingOptions();
    options.SetMode(COUNTRY_RENDER_MODE);
    options.SetLayerMask(COUNTRY_LAYERS);
  }
  map->ShowMapMode21For(0, tag.GetIndex());
  map->RefreshMapColors(false);
}

// --- Modes and kinds ---

void CPeaceOfferDiplomacyDialogue::SetMode(int32_t mode)
{
  const bool demand = mode == CPeaceAction::PEACEMODE_DEMAND;
  // Terms and picks concern one country's land, so they are dropped when the side changes. The
  // highlights must go before ShowProvinceTerms, which makes its rows from them; old ones would
  // come back as terms of the other country.
  m_Proposal->ClearTerms();
  if (CTorGraphicalMap* map = GetGraphicalMap())
  {
    map->GetTools().ClearHighlightList();
    map->GetTools().ClearPickedRegions();
  }
  // The mode and the listed country must be set before ShowProvinceTerms, because the rebuild
  // takes the sign of the costs and the source of the rows from them.
  m_Mode = mode;
  m_ListedCountry = demand ? m_Proposal->GetRecipient() : m_Proposal->GetActor();
  m_SortKey = SORT_NAME;
  ShowProvinceTerms();
  // Frame 2 marks the chosen mode and frame 1 the other, so the two buttons are always set as a
  // pair.
  if (CButton* offer = GetButton("OfferPeace"))
    offer->SetFrame(demand ? 1 : 2);
  if (CButton* demandButton = GetButton("DemandPeace"))
    demandButton->SetFrame(demand ? 2 : 1);
  // Abolishing cores and overall goals exist only as demands; the tooltips of both buttons say so
  // in offer mode.
  EnableButton("AbolishCores", demand);
  EnableButton("OverallGoals", demand);
  if (CButton* provinces = GetButton("DemandProvinces"))
    provinces->SetText(Text(demand ? "BTN_DEMANDPROV" : "BTN_OFFERPROV"));
  if (CButton* regions = GetButton("DemandRegions"))
    regions->SetText(Text(demand ? "BTN_DEMANDREG" : "BTN_OFFERREG"));
  ShowCountryMapMode(m_ListedCountry);
  if (CTorGraphicalMap* map = GetGraphicalMap())
    map->GetTools().SetFilter(CMapTools::FILTER_CORE | CMapTools::FILTER_OWNED_NOT_CORE, m_ListedCountry);
  if (!demand)
  {
    // The stored score stays the one read when the dialog opened.
    const int32_t stored = m_WarScore;
    // Called only to refresh the label: the value it stores is overwritten on the next line.
    ReadWarScore();
    m_WarScore = stored;
  }
  m_Proposal->SetMode(mode);
  DisableMapTermsInLimitedWar();
}

void CPeaceOfferDiplomacyDialogue::SetOfferMode() { SetMode(CPeaceAction::PEACEMODE_OFFER); }

void CPeaceOfferDiplomacyDialogue::SetDemandMode() { SetMode(CPeaceAction::PEACEMODE_DEMAND); }

// The shared path behind the Show...Terms methods. The sort order falls back to the name on each
// change of kind, and the list is rebuilt even when there is no map.
void CPeaceOfferDiplomacyDialogue::ShowTerms(int32_t kind, bool regionPicking, bool provincePicking)
{
  m_TermKind = kind;
  m_SortKey = SORT_NAME;
  RebuildTermList();
  CTorGraphicalMap* map = GetGraphicalMap();
  if (map == nullptr)
    return;
  CMapTools& tools = map->GetTools();
  // Release, liberate and goal terms leave the granularity as it was, since their picking is
  // switched off below.
  if (kind == CPeaceAction::TERMS_PROVINCES || kind == CPeaceAction::TERMS_REGIONS ||
      kind == CPeaceAction::TERMS_ABOLISH_CORES)
    tools.SetGranularity(regionPicking ? CMapTools::GRANULARITY_REGION : CMapTools::GRANULARITY_PROVINCE);
  // Picking goes off for kinds chosen from the list alone and on for those chosen on the map. In a
  // limited war a map kind leaves it untouched, so it stays off.
  if (!provincePicking)
    tools.SetActive(false);
  else if (!IsDefenderLimitedWar())
    tools.SetActive(true);
}

void CPeaceOfferDiplomacyDialogue::ShowProvinceTerms() { ShowTerms(CPeaceAction::TERMS_PROVINCES, false, true); }
void CPeaceOfferDiplomacyDialogue::ShowRegionTerms() { ShowTerms(CPeaceAction::TERMS_REGIONS, true, true); }
void CPeaceOfferDiplomacyDialogue::ShowReleaseTerms() { ShowTerms(CPeaceAction::TERMS_RELEASE, false, false); }
void CPeaceOfferDiplomacyDialogue::ShowLiberateTerms() { ShowTerms(CPeaceAction::TERMS_LIBERATE, false, false); }
void CPeaceOfferDiplomacyDialogue::ShowAbolishCoreTerms()
{
  ShowTerms(CPeaceAction::TERMS_ABOLISH_CORES, false, true);
}
void CPeaceOfferDiplomacyDialogue::ShowGoalTerms() { ShowTerms(CPeaceAction::TERMS_GOALS, false, false); }

// --- The term list ---

void CPeaceOfferDiplomacyDialogue::RebuildTermList()
{
  CGuiListbox* list = GetOfferList();
  if (list == nullptr)
    return;
  // Deletes the row objects too, so no entry pointer may be held across a rebuild.
  list->DeleteAllItems();
  const std::unique_ptr<CPeaceDialogComparator> sorter = MakeSorter(m_SortKey);
  // Demanded terms carry a negative cost and offered ones a positive cost: a province worth 12 is
  // listed as -12 in a demand and 12 in an offer. Goals are passed on without this sign.
  const float sign = m_Mode == CPeaceAction::PEACEMODE_DEMAND ? -1.0f : 1.0f;
  CTorGraphicalMap* map = GetGraphicalMap();
  const CCountry* listed = m_ListedCountry.GetCountry();
  // Owned here until the list takes them, in this order.
  std::list<CPeaceOfferItem*> sorted;
  // Takes ownership out of the smart pointer into the temporary list. With inOrder the row goes
  // where the sorter puts it; otherwise rows stay in the order they were produced.
  const auto keep = [&](std::unique_ptr<CPeaceOfferItem> entry, bool inOrder)
  {
    if (inOrder)
      InsertSorted(sorted, entry.release(), *sorter);
    else
      sorted.push_back(entry.release());
  };
  switch (m_TermKind)
  {
  case CPeaceAction::TERMS_PROVINCES:
    if (map != nullptr)
    {
      const CMapTools& tools = map->GetTools();
      // Loops over a copy, so the loop does not depend on the live highlight list while Apply runs
      // on the new rows.
      for (const int32_t id : std::vector<int32_t>(tools.GetHighlightList()))
      {
        const CProvince* province = Province(id);
        // A province in a picked region is left out, because the region already stands for it and
        // the land would otherwise be listed twice.
        if (province == nullptr || (province->GetRegion() != nullptr && tools.IsRegionPicked(province->GetRegion())))
          continue;
        auto entry = std::make_unique<CPeaceOfferItem>(m_Owner, this, CPeaceAction::TERMS_PROVINCES, id,
                                                       sign * GetProvinceTermCost(*province));
        // A highlighted province is already a choice, so its row is applied at once. Region rows
        // wait for SyncWithMap or the player.
        entry->Apply();
        keep(std::move(entry), true);
      }
    }
    break;
  case CPeaceAction::TERMS_REGIONS:
    if (listed != nullptr)
    {
      // Collects each region once, however many of its provinces the country owns: three owned
      // provinces in one region give one row.
      std::vector<CRegion*> regions;
      for (const int32_t id : listed->GetOwnedProvinces())
        if (const CProvince* province = Province(id); province != nullptr && province->GetRegion() != nullptr)
          if (std::find(regions.begin(), regions.end(), province->GetRegion()) == regions.end())
            regions.push_back(province->GetRegion());
      for (CRegion* region : regions)
      {
        CFixedPoint infamy;
        CFixedPoint prestige;
        // Infamy and prestige are reckoned for the actor and summed over the region's whole
        // province list, so one row carries the totals of the region.
        for (const int32_t id : region->GetProvinces())
          if (const CProvince* province = Province(id))
          {
            infamy += GetPeaceInfamyFor(*province, m_Proposal->GetActor());
            prestige += GetPeacePrestigeFor(*province, m_Proposal->GetActor());
          }
        keep(std::make_unique<CPeaceOfferItem>(m_Owner, this, region,
                                               sign * static_cast<float>(GetRegionTermCost(*region)), infamy, prestige),
             true);
      }
    }
    break;
  case CPeaceAction::TERMS_RELEASE:
    // Vassals whose tag has no country behind it are skipped, and the rows keep the order of the
    // vassal list.
    if (listed != nullptr && listed->GetNumOfVassals() > 0)
      for (const CCountryTag& vassal : listed->GetVassals())
        if (CCountry* country = vassal.GetCountry())
          keep(std::make_unique<CPeaceOfferItem>(m_Owner, this, CPeaceAction::TERMS_RELEASE, vassal,
                                                 sign * GetReleaseTermCost(*country)),
               false);
    break;
  case CPeaceAction::TERMS_LIBERATE:
    // The cost depends on both the country giving up the land and the nation to be freed, so both
    // must exist.
    if (CCountry* giver = m_ListedCountry.GetCountry())
    {
      for (const CCountryTag& nation : giver->GetPossiblePuppets())
        // A nation without cores has no cost to divide by: it is not offered.
        if (const CCountry* country = nation.GetCountry(); country != nullptr && !country->GetCoreProvinces().IsEmpty())
          keep(std::make_unique<CPeaceOfferItem>(m_Owner, this, CPeaceAction::TERMS_LIBERATE, nation,
                                                 sign * GetLiberateTermCost(*giver, *country)),
               false);
    }
    break;
  case CPeaceAction::TERMS_ABOLISH_CORES:
    if (listed != nullptr)
    {
      const CCountry* actor = m_Proposal->GetActor().GetCountry();
      // Only cores that the actor or one of its allies also has are listed. If the listed country
      // has cores on ten provinces and the actor's side shares three of them, three rows appear.
      for (const int32_t id : listed->GetCoreProvinces())
      {
        const CProvince* province = Province(id);
        if (province == nullptr || actor == nullptr)
          continue;
        bool shared = province->IsCoreOf(actor->GetCountryTag());
        for (const CCountryTag& ally : actor->GetAllies())
          shared = shared || province->IsCoreOf(ally);
        if (shared)
          keep(std::make_unique<CPeaceOfferItem>(m_Owner, this, CPeaceAction::TERMS_ABOLISH_CORES, id,
                                                 sign * CPeaceAction::ABOLISH_CORE_COST),
               false);
      }
    }
    break;
  case CPeaceAction::TERMS_GOALS:
    // Each row receives the proposal's present value for its goal, so choices made earlier are
    // still there when the player returns to this list.
    for (int32_t goal = 0; goal < CPeaceAction::GOAL_COUNT; ++goal)
      keep(std::make_unique<CPeaceOfferItem>(m_Owner, this, goal, m_Proposal->GetGoal(goal)), false);
    break;
  default: break;
  }
  // Wraps each raw pointer again just before handing it over, so ownership passes to the list row
  // by row and nothing is left for the temporary list to delete.
  for (CPeaceOfferItem* entry : sorted)
    list->AddItem(std::unique_ptr<CPeaceOfferItem>(entry), false);
  list->Relayout();
  // Must wait until the rows are in the list, because UpdateGoalAvailability finds them through
  // GetEntries.
  if (m_TermKind == CPeaceAction::TERMS_GOALS)
    UpdateGoalAvailability();
  // The first list is built inside the constructor; the test keeps it from being shown ahead of
  // its window.
  if (CFixedWindow* window = GetWindow(); window != nullptr && window->IsVisible())
    list->Show();
}

// A score equal to the cost is enough: a goal costing 50 is available at 50 but not at 49.
bool CPeaceOfferDiplomacyDialogue::IsGoalAvailable(int32_t goal, int32_t warScore)
{
  return warScore >= CPeaceAction::GetGoalCost(goal);
}

// Compares with the stored score, the one read at opening, so availability does not shift while
// the dialog is open.
void CPeaceOfferDiplomacyDialogue::UpdateGoalAvailability()
{
  // While the console lets the AI accept everything, every goal may be asked for.
  if (IsAcceptActionOn())
    return;
  for (CPeaceOfferItem* entry : GetEntries())
    if (entry->GetKind() == CPeaceAction::TERMS_GOALS)
      entry->SetSelectable(IsGoalAvailable(entry->GetGoal(), m_WarScore));
}

// --- Every frame ---

void CPeaceOfferDiplomacyDialogue::RefreshChanceText()
{
  // Read from the live proposal each time, so a change to its terms shows without any notice to
  // this method.
  if (CFixedWindow* window = GetWindow())
    if (CInstantTextBox* text = window->GetInstantTextBox("chance_string"))
      text->SetText(GetAcceptanceChanceText(*m_Proposal) + ": " +
                    CString(static_cast<float>(m_Proposal->GetAIAcceptance()), 1) + "%");
}

void CPeaceOfferDiplomacyDialogue::SyncWithMap()
{
  CTorGraphicalMap* map = GetGraphicalMap();
  if (map == nullptr)
    return;
  const CMapTools& tools = map->GetTools();
  const std::vector<CPeaceOfferItem*> entries = GetEntries();
  if (m_TermKind == CPeaceAction::TERMS_REGIONS)
  {
    bool allApplied = true;
    // When there are as many picks as rows the loop is skipped, allApplied stays true and Agree is
    // disabled. With four rows and two picks, the loop unchecks rows no longer picked, applies the
    // picked ones, and the two left unapplied keep Agree enabled.
    if (entries.size() != tools.GetPickedRegions().size())
      for (CPeaceOfferItem* entry : entries)
      {
        const bool picked = tools.IsRegionPicked(entry->GetRegion());
        if (entry->IsApplied() && !picked)
        {
          entry->OnUnchecked();
          allApplied = false;
        }
        if (!entry->IsApplied() && picked)
          entry->Apply();
        if (!entry->IsApplied())
          allApplied = false;
      }
    EnableButton("AgreeButton", !allApplied);
  }
  else if (m_TermKind == CPeaceAction::TERMS_PROVINCES && tools.GetHighlightList().size() != entries.size())
    RebuildTermList();
}

bool CPeaceOfferDiplomacyDialogue::Update()
{
  if (!IsOpen())
    return false;
  // A peace with no war left to end (or terms the game no longer has) closes unsent, with the map given back.
  if (m_Proposal->IsAllowed(nullptr) == 0)
  {
    // Goes through OnDecline rather than just returning false, so that the map, the map mode and
    // the former view are restored.
    OnDecline();
    return false;
  }
  RefreshChanceText();
  // Runs before the highlight test below, which has the last word on the Agree button whenever a
  // province is highlighted.
  SyncWithMap();
  if (CTorGraphicalMap* map = GetGraphicalMap(); map != nullptr && !map->GetTools().GetHighlightList().empty())
  {
    const CMapTools& tools = map->GetTools();
    // Agree is refused when everything the recipient owns is highlighted. With 8 owned provinces,
    // 7 highlighted leave the button on and the eighth turns it off; its tooltip then explains
    // why.
    bool everything = true;
    if (const CCountry* recipient = m_Proposal->GetRecipient().GetCountry())
      for (const int32_t id : recipient->GetOwnedProvinces())
        everything = everything && tools.IsHighlighted(id);
    EnableButton("AgreeButton", !everything);
  }
  m_Proposal->SetWarscore(m_WarScore);
  return IsOpen();
}

// Stricter than the test in Update, which closes the dialog only at 0: with a result of 1 or 2 it
// stays open but does not count as valid.
bool CPeaceOfferDiplomacyDialogue::IsValid() const { return m_Proposal->IsAllowed(nullptr) >= 3; }

// --- Texts ---

const char* CPeaceOfferDiplomacyDialogue::GetDescriptionKey(int32_t w)
{
  // Victory and defeat share these bands, as GetScoreKey supplies the direction: 18 is marginal,
  // -30 clear, 5 undecided and 70 overwhelming. The undecided range spans the two above it, so it
  // has to be tested after them.
  if ((w >= 11 && w <= 24) || (w >= -24 && w <= -11))
    return "PEACEDESC_MARGINAL";
  if ((w >= 26 && w <= 49) || (w >= -49 && w <= -26))
    return "PEACEDESC_CLEAR";
  if (w >= -50 && w <= 50)
    return "PEACEDESC_UNDECIDED";
  return "PEACEDESC_OVERWHELMING";
}

// From -10 to 10 there is neither victory nor defeat and the result is null, which callers must
// check. A score of 15 gives victory, -15 defeat.
const char* CPeaceOfferDiplomacyDialogue::GetScoreKey(int32_t w)
{
  if (w >= 11)
    return "PEACEDESC_VICTORY";
  if (w <= -11)
    return "PEACEDESC_DEFEAT";
  return nullptr;
}

// SCORE is filled in only when there is a side to name. A score of 30 gives the clear text with
// the victory word in it, while 5 gives the undecided text without the argument.
void CPeaceOfferDiplomacyDialogue::RefreshDescription()
{
  LocalisedText band = GetText(TEXT_TAG, GetDescriptionKey(m_WarScore));
  if (const char* score = GetScoreKey(m_WarScore))
    band.SetArgument(CString("SCORE"), Text(score));
  SetDescription(band.ToString(GetDisplayGrammar()) + Text("PEACEPROPOSAL"));
}

// Rows are asked first and the dialog's own buttons after them. The result is reset at the start,
// so an object that matches nothing gets an empty tooltip, not the previous one.
void CPeaceOfferDiplomacyDialogue::GetTooltip(SToolTipText& result, CGuiObject* object)
{
  result = SToolTipText();
  if (object == nullptr)
    return;
  for (CPeaceOfferItem* entry : GetEntries())
    if (entry->ContainsElement(object))
    {
      result = entry->GetTooltip();
      return;
    }
  const bool demand = m_Mode == CPeaceAction::PEACEMODE_DEMAND;
  const bool limited = IsDefenderLimitedWar();
  // Object is known not to be null here, so a button missing from the template cannot match by
  // accident.
  const auto is = [this, object](const char* name) { return GetButton(name) == object; };
  const CFixedWindow* window = GetWindow();
  const auto isLabel = [window, object](const char* name)
  { return window != nullptr && window->GetInstantTextBox(name) == object && object != nullptr; };
  if (is("OfferPeace") || isLabel("OfferPeace_label"))
  {
    LocalisedText text = GetText(TEXT_TAG, "MAKE_OFFER");
    text.SetArgument(CString("COUNTRY"), m_Proposal->GetRecipient().GetName());
    result.title = text.ToString(GetDisplayGrammar());
  }
  else if (is("DemandPeace") || isLabel("DemandPeace_label"))
    result.title = Text("MAKE_DEMAND");
  else if (is("AgreeButton"))
  {
    if (GetAgreeButton()->IsDisabled())
      result.title = Text("PO_DEMAND_ALL");
  }
  else if (is("DemandProvinces"))
  {
    // The limited war reason outranks the mode, for in such a war the button is off for offers and
    // demands alike.
    if (limited)
      result.title = Text("NOTAVAIL_LIMITEDWAR");
    else
    {
      result.title = Text(demand ? "BTN_DEMANDPROV" : "BTN_OFFERPROV");
      result.text = Text(demand ? "BTN_DEMANDPROV_B" : "BTN_OFFERPROV_B");
    }
  }
  else if (is("ReleaseNation"))
    result.title = Text("BTN_RELEASENATION");
  else if (is("AbolishCores"))
    result.title = Text(demand ? "BTN_ABOLISHCORE" : "NOTAVAIL_OFFER");
  else if (is("DemandRegions"))
    result.title = Text(limited ? "NOTAVAIL_LIMITEDWAR" : demand ? "BTN_DEMANDREG" : "BTN_OFFERREG");
  else if (is("LiberateNation"))
    result.title = Text("BTN_LIBERATENATION");
  else if (is("OverallGoals"))
    result.title = Text(demand ? "BTN_OVERALLGOAL" : "NOTAVAIL_OFFER");
  else
  {
    // The sort headers share one shape, so another one needs only a further pair of button name
    // and text key.
    const std::pair<const char*, const char*> sorts[] = {{"sortby_name", "NAME_SORT"},
                                                         {"sortby_cost", "COST_SORT"},
                                                         {"sortby_prestige", "PRESTIGE_SORT"},
                                                         {"sortby_infamy", "INFAMY_SORT"}};
    for (const auto& [name, key] : sorts)
      if (is(name))
        result.title = Text(key);
  }
}

// --- Closing ---

void CPeaceOfferDiplomacyDialogue::ReleaseMap()
{
  // Set here so that the destructor does not release the map a second time after a normal close.
  m_MapGivenBack = true;
  if (CTorGraphicalMap* map = GetGraphicalMap())
  {
    CMapTools& tools = map->GetTools();
    // The region list may have left the tools picking whole regions, so the granularity goes back
    // to provinces along with the rest.
    tools.SetGranularity(CMapTools::GRANULARITY_PROVINCE);
    tools.SetActive(false);
    tools.SetTogglePicking(false);
    tools.ClearHighlightList();
    tools.ClearPickedRegions();
  }
  // This machine's values of the actor go back to what every machine holds.
  if (CCountry* actor = m_Proposal->GetActor().GetCountry())
    for (int32_t kind = 0; kind < CPeaceAction::TERM_KIND_COUNT; ++kind)
      actor->SetPeaceTermValue(kind, m_FoundTermValues[static_cast<size_t>(kind)]);
}

// The full hand-back for an answered dialog: beyond ReleaseMap it also touches the selection and
// the screen, which the destructor must leave alone.
void CPeaceOfferDiplomacyDialogue::GiveMapBack()
{
  ReleaseMap();
  if (m_Owner != nullptr)
    if (CProvince* selected = m_Owner->GetSelectedProvince())
      m_Owner->GetSelection().Remove(*selected);
  auto* screen = dynamic_cast<CInGameScreen*>(m_Owner);
  if (screen == nullptr)
    return;
  // The mode before colours the map again, over the highlights just let go.
  if (m_MapModePushed)
    screen->PopMapMode();
  // The view is reopened only if there was one and it is not already showing.
  if (m_ViewBefore >= 0 && !screen->IsCountryViewOpen(m_ViewBefore))
    screen->ShowCountryView(m_ViewBefore);
}

void CPeaceOfferDiplomacyDialogue::OnAgree()
{
  // A second click before the controller drops the closed dialog sends nothing more.
  if (!IsOpen())
    return;
  // The proposal is posted first, while the map picks and the actor's term values still stand;
  // GiveMapBack resets both. The base handler comes last, after everything has been restored.
  PostDatedProposal(m_Owner, *m_Proposal);
  GiveMapBack();
  CTorDialog::OnAgree();
}

void CPeaceOfferDiplomacyDialogue::OnDecline()
{
  // Both Update and the player can lead here. The test keeps a closed dialog from popping the map
  // mode twice.
  if (!IsOpen())
    return;
  GiveMapBack();
  CTorDialog::OnDecline();
}
