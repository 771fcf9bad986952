/*
 * Each public constructor works out a row's infamy, prestige and signed cost, then hands over to
 * Finish, which writes the texts and pre-checks the box if the proposal already holds the term. A
 * tick runs OnChecked, which moves the camera and map highlights and calls Apply; an untick runs
 * OnUnchecked, which undoes the same bookkeeping. Both write to state shared through the dialog:
 * the proposal's term lists and totals, the actor's peace term values and the map's tools.
 * m_Applied keeps a term from being counted twice. The sorters and InsertSorted at the end place
 * finished rows in a list.
 */
#include "screens/diplomacy/peaceofferitem.h"

#include "country/country.h"
#include "diplomacy/peaceaction.h"
#include "graphics/maptools.h"
#include "graphics/torgraphicalmap.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/textbox.h"
#include "ingame/ingameidler.h"
#include "map/provincetemplate.h"
#include "map/region.h"
#include "province/province.h"
#include "province/surroundings.h"
#include "screens/diplomacy/peacedialog.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <cmath>
#include <iterator>
#include <string>

namespace
{
constexpr const char* CHECK_BOX = "select_frame";
constexpr const char* ROW_NAME = "message_dialog";

CProvince* Province(int32_t id)
{
  // Null when there is no game state, so callers test the result before using it.
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetProvince(id) : nullptr;
}

// One decimal, halves away from zero, as the fixed-point texts show everywhere.
CString OneDecimal(CFixedPoint value) { return CString(value, 1); }

CString OneDecimal(float value) { return CString(value, 1); }

CFixedPoint QuarterOf(CFixedPoint value)
{
  // The product is taken in 64 bits because raw times 1000 can pass the 32-bit range. The division
  // drops the remainder towards zero: raw 1500 gives 375, raw 10 gives 2 and raw -10 gives -2.
  return CFixedPoint::FromRaw(static_cast<int32_t>(int64_t{value.GetRaw()} * 1000 / 4000));
}
} // namespace

// The shared first step of the public constructors: it sets the kind, controller and dialog that
// Finish and IsHeld rely on later. The controller may be null; the dialog may not, as the other
// constructors read its proposal at once.
CPeaceOfferItem::CPeaceOfferItem(CInGameIdler* controller, CPeaceOfferDiplomacyDialogue* dialog, int32_t kind)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE), m_Kind(kind),
      m_Controller(controller), m_Dialog(dialog)
{
  if (CCheckBox* box = GetCheckBox())
    box->AddObserver(&m_CheckGlue);
}

CPeaceOfferItem::CPeaceOfferItem(CInGameIdler* controller, CPeaceOfferDiplomacyDialogue* dialog, int32_t kind,
                                 int32_t province, float cost)
    : CPeaceOfferItem(controller, dialog, kind)
{
  // Set before Finish, because IsHeld looks this id up in the proposal's lists.
  m_Province = province;
  const CPeaceAction& proposal = m_Dialog->GetProposal();
  const CProvince* target = Province(province);
  // An id without a province shows its number as the name. A core of the listed country has its
  // name wrapped in colour codes.
  CString name = target != nullptr ? target->GetName() : CString(province);
  if (target != nullptr && target->IsCoreOf(m_Dialog->GetListedCountry()))
    name = CString("\xA7r") + name + "\xA7w";
  // What the taking country gets: the actor in a demand, the recipient in an offer.
  const CCountryTag taker =
      m_Dialog->GetMode() == CPeaceAction::PEACEMODE_DEMAND ? proposal.GetActor() : proposal.GetRecipient();
  if (target != nullptr)
  {
    m_Infamy = GetPeaceInfamyFor(*target, taker);
    m_Prestige = GetPeacePrestigeFor(*target, taker);
  }
  // The text shows the size of the cost, while the row keeps the sign for sorting and for the
  // actor's term values: -3.5 is shown as 3.5 and stored as -3.5.
  Finish(name, OneDecimal(std::fabs(cost)), cost);
}

CPeaceOfferItem::CPeaceOfferItem(CInGameIdler* controller, CPeaceOfferDiplomacyDialogue* dialog, int32_t kind,
                                 const CCountryTag& country, float cost)
    : CPeaceOfferItem(controller, dialog, kind)
{
  m_Country = country;
  // Country terms carry a flat 1 infamy and -1 prestige, whatever the size of the country. Both
  // must be set before Finish, which prints them. The cost is shown with its sign here, unlike in
  // province and region rows.
  m_Infamy = CFixedPoint(1);
  m_Prestige = CFixedPoint(-1);
  Finish(country.GetName(), OneDecimal(cost), cost);
  NameElements();
}

CPeaceOfferItem::CPeaceOfferItem(CInGameIdler* controller, CPeaceOfferDiplomacyDialogue* dialog, CRegion* region,
                                 float cost, CFixedPoint infamy, CFixedPoint prestige)
    : CPeaceOfferItem(controller, dialog, CPeaceAction::TERMS_REGIONS)
{
  // The region pointer is also the key under which the proposal stores the term, so adding,
  // removing and looking up must all use the same pointer. A null region gets an empty name.
  m_Region = region;
  m_Infamy = infamy;
  m_Prestige = prestige;
  Finish(region != nullptr ? region->GetName() : CString(), OneDecimal(std::fabs(cost)), cost);
  NameElements();
}

CPeaceOfferItem::CPeaceOfferItem(CInGameIdler* controller, CPeaceOfferDiplomacyDialogue* dialog, int32_t goal,
                                 bool goalFlag)
    : CPeaceOfferItem(controller, dialog, CPeaceAction::TERMS_GOALS)
{
  m_Goal = goal;
  m_GoalFlag = goalFlag;
  m_Name = CPeaceAction::GetGoalText(goal);
  const CPeaceAction& proposal = m_Dialog->GetProposal();
  // Annexing and puppeting are priced by what the recipient controls at this moment, summed over
  // its land provinces and always valued for the actor, in either mode. Other goals take the flat
  // 1 and -1 below.
  if (goal == CPeaceAction::GOAL_ANNEX || goal == CPeaceAction::GOAL_PUPPET)
  {
    if (const CCountry* recipient = proposal.GetRecipient().GetCountry())
      for (const int32_t id : recipient->GetControlledProvinces())
      {
        const CProvince* province = Province(id);
        // Unknown provinces, those without a template and those that are not land add nothing to
        // the sums.
        if (province == nullptr || province->GetTemplate() == nullptr || !province->GetTemplate()->IsLand())
          continue;
        CFixedPoint infamy = GetPeaceInfamyFor(*province, proposal.GetActor());
        CFixedPoint prestige = GetPeacePrestigeFor(*province, proposal.GetActor());
        // A puppet counts a quarter of each province. The rounding is done per province before
        // summing, so two provinces of raw 10 give 2 + 2 = 4, not 5.
        if (goal == CPeaceAction::GOAL_PUPPET)
        {
          infamy = QuarterOf(infamy);
          prestige = QuarterOf(prestige);
        }
        m_Infamy += infamy;
        m_Prestige += prestige;
      }
  }
  else
  {
    m_Infamy = CFixedPoint(1);
    m_Prestige = CFixedPoint(-1);
  }
  const int32_t points = CPeaceAction::GetGoalCost(goal);
  // A demanded goal costs negative points and an offered one positive, while the text shows the
  // plain points. A goal of 20 points is stored as -20 in a demand and 20 in an offer, and
  // displayed as 20 in both.
  const float sign = m_Dialog->GetMode() == CPeaceAction::PEACEMODE_DEMAND ? -1.0f : 1.0f;
  const float cost = sign * static_cast<float>(points);
  Finish(m_Name, CString(points), cost);
  NameElements();
}

CPeaceOfferItem::~CPeaceOfferItem()
{
  // The list box that drops the row may have had the manager delete the window already.
  CFixedWindow* window = GetWindow();
  // GetCheckBox searches inside the window, so the window must be known to the manager before the
  // box is looked up.
  if (window != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(window))
    if (CCheckBox* box = GetCheckBox())
      box->RemoveObserver(&m_CheckGlue);
}

CCheckBox* CPeaceOfferItem::GetCheckBox() const
{
  // Null when the row has no window, or when the named element is missing or of another class.
  // Callers therefore check the result each time.
  CFixedWindow* window = GetWindow();
  return window != nullptr ? dynamic_cast<CCheckBox*>(window->GetCheckBox(CHECK_BOX)) : nullptr;
}

// Runs last in each public constructor: it prints m_Infamy and m_Prestige, and IsHeld needs the
// row's province, country, region or goal flag to be in place.
void CPeaceOfferItem::Finish(const CString& name, const CString& costText, float cost)
{
  if (CFixedWindow* window = GetWindow())
  {
    const std::pair<const char*, CString> texts[] = {{"field_name", name},
                                                     {"field_cost", costText},
                                                     {"field_infamy", OneDecimal(m_Infamy)},
                                                     {"field_prestige", OneDecimal(m_Prestige)}};
    for (const auto& [element, text] : texts)
      if (CInstantTextBox* box = window->GetInstantTextBox(element))
        box->SetText(text);
  }
  if (CCheckBox* box = GetCheckBox())
    box->Enable();
  m_Cost = cost;
  // A row built for a term already in the proposal only takes on its state. Prestige, infamy and
  // cost are not added again here, yet a later untick will subtract them, so they must already be
  // in the totals.
  if (IsHeld())
  {
    if (CCheckBox* box = GetCheckBox())
      box->SetSilently();
    m_Applied = true;
  }
}

// Goals answer from the row's own flag; the other kinds ask the proposal's lists. Countries are
// stored there as tag text, so the tag is turned into a string for the lookup.
bool CPeaceOfferItem::IsHeld() const
{
  const CPeaceAction& proposal = m_Dialog->GetProposal();
  switch (m_Kind)
  {
  case CPeaceAction::TERMS_PROVINCES: return proposal.GetProvinceTerms().Contains(m_Province);
  case CPeaceAction::TERMS_ABOLISH_CORES: return proposal.GetAbolishCoreTerms().Contains(m_Province);
  case CPeaceAction::TERMS_RELEASE: return proposal.GetReleasePuppetTerms().Contains(CString(m_Country.GetTag()));
  case CPeaceAction::TERMS_LIBERATE: return proposal.GetLiberateCountryTerms().Contains(CString(m_Country.GetTag()));
  case CPeaceAction::TERMS_REGIONS: return proposal.GetRegionTerms().Contains(m_Region);
  case CPeaceAction::TERMS_GOALS: return m_GoalFlag;
  default: return false;
  }
}

// Appends without looking for duplicates; Apply checks IsHeld first, so a term does not enter its
// list twice.
void CPeaceOfferItem::AddTerm()
{
  CPeaceAction& proposal = m_Dialog->GetProposal();
  switch (m_Kind)
  {
  case CPeaceAction::TERMS_PROVINCES: proposal.GetProvinceTerms().Append(m_Province); break;
  case CPeaceAction::TERMS_ABOLISH_CORES: proposal.GetAbolishCoreTerms().Append(m_Province); break;
  case CPeaceAction::TERMS_RELEASE: proposal.GetReleasePuppetTerms().Append(CString(m_Country.GetTag())); break;
  case CPeaceAction::TERMS_LIBERATE: proposal.GetLiberateCountryTerms().Append(CString(m_Country.GetTag())); break;
  case CPeaceAction::TERMS_REGIONS: proposal.GetRegionTerms().Append(m_Region); break;
  case CPeaceAction::TERMS_GOALS:
    proposal.SetGoal(m_Goal, true);
    // The row's copy of the flag moves together with the proposal's, because IsHeld reads only the
    // copy.
    m_GoalFlag = true;
    break;
  default: break;
  }
}

// The mirror of AddTerm, using the same list and the same key for each kind. A new kind has to be
// added to both and to IsHeld.
void CPeaceOfferItem::RemoveTerm()
{
  CPeaceAction& proposal = m_Dialog->GetProposal();
  switch (m_Kind)
  {
  case CPeaceAction::TERMS_PROVINCES: proposal.GetProvinceTerms().Remove(m_Province); break;
  case CPeaceAction::TERMS_ABOLISH_CORES: proposal.GetAbolishCoreTerms().Remove(m_Province); break;
  case CPeaceAction::TERMS_RELEASE: proposal.GetReleasePuppetTerms().Remove(CString(m_Country.GetTag())); break;
  case CPeaceAction::TERMS_LIBERATE: proposal.GetLiberateCountryTerms().Remove(CString(m_Country.GetTag())); break;
  case CPeaceAction::TERMS_REGIONS: proposal.GetRegionTerms().Remove(m_Region); break;
  case CPeaceAction::TERMS_GOALS:
    proposal.SetGoal(m_Goal, false);
    m_GoalFlag = false;
    break;
  default: break;
  }
}

void CPeaceOfferItem::NameElements() const
{
  // The in-game tooltip asks the dialog that owns an element of this name.
  if (CFixedWindow* window = GetWindow())
    window->SetElementNames(CString(ROW_NAME));
}

void CPeaceOfferItem::RefreshMap() const
{
  if (CTorGraphicalMap* map = m_Dialog->GetGraphicalMap())
    map->RefreshMapColors(false);
}

void CPeaceOfferItem::Apply()
{
  // The box is set even when the term is already in, so that a call from code leaves the row
  // looking ticked.
  if (CCheckBox* box = GetCheckBox())
    box->SetSilently();
  // m_Applied covers a term this row has added, IsHeld one that reached the proposal another way.
  // The test must come before AddTerm, which makes IsHeld true.
  if (m_Applied || IsHeld())
    return;
  AddTerm();
  CPeaceAction& proposal = m_Dialog->GetProposal();
  proposal.SetPrestige(proposal.GetPrestige() + m_Prestige);
  proposal.SetInfamy(proposal.GetInfamy() + m_Infamy);
  // The cost is booked under the term kind the dialog is showing, not under m_Kind. OnUnchecked
  // does the same, so the two cancel out only while the dialog shows the same kind.
  if (CCountry* actor = proposal.GetActor().GetCountry())
    actor->AddPeaceTermValue(m_Dialog->GetTermKind(), m_Cost);
  m_Applied = true;
}

void CPeaceOfferItem::OnChecked()
{
  CTorGraphicalMap* map = m_Dialog->GetGraphicalMap();
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  // Provinces and cores are both keyed by a province id and share the camera and highlight
  // handling. Goals touch neither the camera nor the map.
  const bool province = m_Kind == CPeaceAction::TERMS_PROVINCES || m_Kind == CPeaceAction::TERMS_ABOLISH_CORES;
  if (province && m_Controller != nullptr)
    m_Controller->CenterOnProvince(Province(m_Province));
  else if ((m_Kind == CPeaceAction::TERMS_RELEASE || m_Kind == CPeaceAction::TERMS_LIBERATE) && m_Controller != nullptr)
  {
    // The camera stays where it is if the country or its capital cannot be found; the term is
    // still applied.
    if (const CCountry* country = m_Country.GetCountry(); country != nullptr && state != nullptr)
      if (CProvince* capital = state->GetProvince(country->GetCapitalId()))
        m_Controller->CenterOnProvince(capital);
  }
  else if (m_Kind == CPeaceAction::TERMS_REGIONS && m_Region != nullptr && !m_Region->GetProvinces().IsEmpty())
  {
    // The camera goes to the first province in the region's list. An empty region skips this whole
    // branch, but Apply below still runs for it.
    if (m_Controller != nullptr)
      m_Controller->CenterOnProvince(Province(m_Region->GetProvinces().GetHeadData()));
    if (map != nullptr)
    {
      for (const int32_t id : m_Region->GetProvinces())
        map->GetTools().HighlightProvince(id);
      // The region is recorded as picked besides having its provinces highlighted; OnUnchecked has
      // to take back both.
      map->GetTools().AddPickedRegion(m_Region);
      map->RefreshMapColors(false);
    }
  }
  Apply();
  if (province && map != nullptr)
  {
    map->GetTools().HighlightProvince(m_Province);
    map->RefreshMapColors(false);
  }
}

// Expects a row whose term is in: the totals and the actor's value are reduced without looking at
// m_Applied, so a second call in a row would subtract twice.
void CPeaceOfferItem::OnUnchecked()
{
  if (CCheckBox* box = GetCheckBox())
    box->ClearSilently();
  RemoveTerm();
  CTorGraphicalMap* map = m_Dialog->GetGraphicalMap();
  if (map != nullptr)
  {
    if (m_Kind == CPeaceAction::TERMS_PROVINCES || m_Kind == CPeaceAction::TERMS_ABOLISH_CORES)
      map->GetTools().UnhighlightProvince(m_Province);
    else if (m_Kind == CPeaceAction::TERMS_REGIONS && m_Region != nullptr)
    {
      for (const int32_t id : m_Region->GetProvinces())
        map->GetTools().UnhighlightProvince(id);
      map->GetTools().RemovePickedRegion(m_Region);
    }
    // Vassal and nation rows have no highlights of their own to remove, but the map colours are
    // refreshed for them too. Only goals skip it.
    if (m_Kind != CPeaceAction::TERMS_GOALS)
      RefreshMap();
  }
  CPeaceAction& proposal = m_Dialog->GetProposal();
  // Takes off exactly what Apply added. With a prestige of -1 the total rises by 1 again, and with
  // an infamy of 1 it falls by 1.
  proposal.SetPrestige(proposal.GetPrestige() - m_Prestige);
  proposal.SetInfamy(proposal.GetInfamy() - m_Infamy);
  if (CCountry* actor = proposal.GetActor().GetCountry())
    actor->SubtractPeaceTermValue(m_Dialog->GetTermKind(), m_Cost);
  m_Applied = false;
}

void CPeaceOfferItem::SetSelectable(bool selectable)
{
  CCheckBox* box = GetCheckBox();
  if (box == nullptr)
    return;
  if (selectable)
    box->Enable();
  else
    box->Disable();
}

bool CPeaceOfferItem::IsSelectable() const
{
  const CCheckBox* box = GetCheckBox();
  // A row without a check box counts as not selectable.
  return box != nullptr && !box->IsDisabled();
}

bool CPeaceOfferItem::ContainsElement(const CGuiObject* element) const
{
  return element != nullptr && Contains(element);
}

SToolTipText CPeaceOfferItem::GetTooltip() const
{
  SToolTipText tip;
  // Regions list their provinces with the war value of each, calculated when the tooltip is asked
  // for. A goal shows its text, or, while its box is disabled, the current war score against the
  // points it needs. Other kinds return an empty tip.
  if (m_Kind == CPeaceAction::TERMS_REGIONS && m_Region != nullptr)
  {
    tip.title = GetText(TEXT_TAG, "PEACE_DEMANDPROV_IRO").ToString(GetDisplayGrammar()) + "\n";
    for (const int32_t id : m_Region->GetProvinces())
      if (const CProvince* province = Province(id))
        tip.title += province->GetName() + "\xA7Y" + CString(CalcWarValue(*province)) + "\xA7!\n";
  }
  else if (m_Kind == CPeaceAction::TERMS_GOALS && !IsSelectable())
  {
    LocalisedText text = GetText(TEXT_TAG, "PEACEITEM_DISABLED");
    text.SetArgument(CString("WARSCORE"), CString(m_Dialog->GetWarScore()));
    text.SetArgument(CString("TOTAL"), CString(CPeaceAction::GetGoalCost(m_Goal)));
    tip.title = text.ToString(GetDisplayGrammar());
  }
  else if (m_Kind == CPeaceAction::TERMS_GOALS)
    tip.title = CPeaceAction::GetGoalText(m_Goal);
  return tip;
}

// --- Sorters ---

bool CPeaceDialogNameComparator::Less(const CPeaceOfferItem& a, const CPeaceOfferItem& b) const
{
  const std::string left(a.GetName().GetCharPtr());
  const std::string right(b.GetName().GetCharPtr());
  return IsAscending() ? left < right : right < left;
}

bool CPeaceDialogCostComparator::Less(const CPeaceOfferItem& a, const CPeaceOfferItem& b) const
{
  // The comparison is strict in both directions, so equal costs give false either way.
  // InsertSorted depends on that to keep equal rows in arrival order.
  return IsAscending() ? a.GetCost() < b.GetCost() : a.GetCost() > b.GetCost();
}

bool CPeaceDialogPrestigeComparator::Less(const CPeaceOfferItem& a, const CPeaceOfferItem& b) const
{
  return IsAscending() ? a.GetPrestige() < b.GetPrestige() : b.GetPrestige() < a.GetPrestige();
}

bool CPeaceDialogInfamyComparator::Less(const CPeaceOfferItem& a, const CPeaceOfferItem& b) const
{
  return IsAscending() ? a.GetInfamy() < b.GetInfamy() : b.GetInfamy() < a.GetInfamy();
}

// The list must already be in this sorter's order, since the walk stops at the first entry that
// may stay in front. With the flag on, the list ends descending.
void InsertSorted(std::list<CPeaceOfferItem*>& entries, CPeaceOfferItem* entry, const CPeaceDialogComparator& sorter)
{
  auto position = entries.end();
  while (position != entries.begin())
  {
    auto previous = std::prev(position);
    // With the flag off, adding a 3 to 1, 3, 5 steps over the 5, stops at the equal 3 and gives 1,
    // 3, new 3, 5.
    if (!sorter.Less(**previous, *entry))
      break;
    position = previous;
  }
  entries.insert(position, entry);
}
