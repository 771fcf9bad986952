/*
 * Builds the rows of the country list, passes clicks on to the screen and answers tooltips for a
 * row's elements. The base constructor ties the flag and the check mark to OnChosen and leaves the
 * window hidden; Show then fills the agreements and calls the virtual RefreshCountry, after which
 * the derived row adds either a country's details or a group's heading. Values are read from the
 * current game state through the stored tag, so a row shows what was true when it was last filled.
 * Icon frames double as storage: the tooltips read organisation and country indices back from
 * them.
 */
#include "screens/diplomacy/countrylistitem.h"

#include "country/country.h"
#include "diplomacy/organisation.h"
#include "economy/goodspool.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/overlappingelementsbox.h"
#include "ingame/ingameidler.h"
#include "modifier/modifierdefinition.h"
#include "politics/faction.h"
#include "screens/diplomacy/biastooltip.h"
#include "screens/diplomacy/diplomacyview.h"
#include "screens/diplomacy/diplomaticactionitem.h"
#include "screens/elements.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "types/flagshield.h"

#include <iterator>
#include <string>

namespace
{
// Colour switches inside a text; a coloured piece needs WHITE after it, or the colour runs on.
const char* const YELLOW = "\xA7Y";
const char* const WHITE = "\xA7W";
const char* const INDIGO = "\xA7I";

CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

// Does nothing for a missing icon or for one whose sprite is not a flag shield, so callers may
// pass the result of a look-up directly.
void SetShield(CIcon* icon, int32_t country)
{
  if (auto* shield = icon != nullptr ? dynamic_cast<IFlagShield*>(icon->GetSprite()) : nullptr)
    shield->SetFlag(country, false);
}

// Null when no game state exists, so callers have to check before using it.
const CCountry* PlayerCountry()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetLocalPlayer().GetCountry().GetCountry() : nullptr;
}

// The player's country's status towards the country; null without a player's country.
const CDiplomacyStatus* PlayerStatus(const CCountryTag& country)
{
  const CCountry* player = PlayerCountry();
  return player != nullptr && country.IsValid() ? &player->GetRelation(country) : nullptr;
}

// The resource icons, their goods and the texts that name them.
struct SResourceIcon
{
  const char* icon;
  EGoods goods;
  const char* name;
};
// One line per icon: GetToolTip finds the hovered icon here and takes its goods and the key of its
// name from the same line.
constexpr SResourceIcon RESOURCE_ICONS[] = {
    {"icon_energy", GOODS_ENERGY, "ENERGY_IRO"},     {"icon_raremet", GOODS_RARE_MATERIALS, "RAREMAT_IRO"},
    {"icon_metal", GOODS_METAL, "METAL_IRO"},        {"icon_oil", GOODS_CRUDE_OIL, "CRUDE_OIL_IRO"},
    {"icon_supplies", GOODS_SUPPLIES, "SUPPLIES_IRO"}, {"icon_fuel", GOODS_FUEL, "FUEL_IRO"},
    {"icon_money", GOODS_MONEY, "MONEY_IRO"},
};
} // namespace

// --- CCountryListItemBase ---

CCountryListItemBase::CCountryListItemBase(const CCountryTag& country, CDiplomacyView& view, CInGameIdler* controller,
                                           const char* windowTemplate)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, windowTemplate),
      m_Country(country), m_View(view), m_Controller(controller)
{
  // Without a window nothing is bound, and the other methods check for the window again before
  // they use it.
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  // The flag is first bound by its name in the window; if that fails, the icon of the same name is
  // bound directly.
  if (!m_Bindings.Attach(window, "country_icon", m_FlagGlue))
    if (CIcon* flag = window->GetIcon("country_icon"))
      m_Bindings.Attach(flag, m_FlagGlue);
  if (CCheckBox* mark = GetMark())
    mark->AddObserver(&m_MarkGlue);
  // The null tag has index 0. Such a row keeps the flag and name its template came with until
  // ShowSpecial fills them.
  if (country.GetIndex() != 0)
  {
    SetShield(window->GetIcon("country_icon"), country.GetIndex());
    SetElementText(window, "name", country.GetName());
  }
  window->Hide();
}

// Both glue objects are members of this row, so the check box and the flag must let go of them
// before the members are destroyed.
CCountryListItemBase::~CCountryListItemBase()
{
  if (CCheckBox* mark = GetMark())
    mark->RemoveObserver(&m_MarkGlue);
  m_Bindings.DetachAll(m_Controller != nullptr ? m_Controller->GetGui() : nullptr);
}

CCheckBox* CCountryListItemBase::GetMark() const
{
  CFixedWindow* window = GetWindow();
  return window != nullptr ? dynamic_cast<CCheckBox*>(window->GetCheckBox("country_button")) : nullptr;
}

void CCountryListItemBase::OnChosen()
{
  // Select has to come first: SetSelected clears the mark even of the row being chosen, so a mark
  // set earlier would be lost.
  Select();
  if (CCheckBox* mark = GetMark())
    mark->SetSilently();
  // The tag is passed from a local copy, which stays valid even if the row does not outlast the
  // call, and nothing of the row is used afterwards.
  const CCountryTag country = m_Country;
  m_View.SelectCountry(country);
}

void CCountryListItemBase::SetSelected(bool selected)
{
  CStandardlistboxItem::SetSelected(selected);
  if (CCheckBox* mark = GetMark())
    mark->ClearSilently();
}

void CCountryListItemBase::Show()
{
  CStandardlistboxItem::Show();
  RefreshAgreements();
  RefreshCountry();
}

void CCountryListItemBase::RefreshAgreements()
{
  if (m_Country.GetIndex() == 0 || GetWindow() == nullptr)
    return;
  COverlappingElementsBox* box = GetWindow()->GetOverlappingElementsBox("agreements_box");
  if (box == nullptr)
    return;
  // Emptied before the countries are looked up, so that without a player's country the box ends up
  // empty rather than showing old icons.
  box->DeleteAllItems();
  const CCountry* player = PlayerCountry();
  const CCountry* country = m_Country.GetCountry();
  if (player == nullptr || country == nullptr)
    return;
  // Relations are kept per direction: "theirs" is the row country's status towards the player,
  // "ours" the reverse. Military access needs both, since each side may grant it alone.
  const CDiplomacyStatus& theirs = country->GetRelation(player->GetCountryTag());
  const CDiplomacyStatus& ours = player->GetRelation(m_Country);
  // The position in this table is the icon's kind, and GetToolTip builds its text key from it: the
  // alliance at position 2 is explained by "TOOLTIP_AGREEMENT_2". Reordering the lines would
  // therefore attach the wrong texts to the icons.
  const struct
  {
    bool shown;
    const char* sprite;
  } kinds[] = {
      {theirs.AllowDebts(), "GFX_diplomacy_icon_allow_debt"},
      {theirs.GetWar() != nullptr, "GFX_diplomacy_icon_war"},
      {theirs.HasAlliance() || ours.HasAlliance(), "GFX_diplomacy_icon_alliance"},
      {theirs.HasMilitaryAccess(), "GFX_diplomacy_military_access_them"},
      {ours.HasMilitaryAccess(), "GFX_diplomacy_military_access_us"},
      {theirs.HasNap(), "GFX_diplomacy_icon_nonaggression"},
  };
  CGui* gui = m_Controller != nullptr ? m_Controller->GetGui() : nullptr;
  for (int32_t kind = 0; kind < static_cast<int32_t>(std::size(kinds)); ++kind)
    if (kinds[kind].shown)
    {
      auto* icon = new CAgreementEntryIcon(gui);
      icon->SetSprite(CString(kinds[kind].sprite));
      icon->SetKind(kind);
      box->AddItem(icon, false);
      icon->Show();
    }
  box->Layout();
}

void CCountryListItemBase::Hide()
{
  if (CFixedWindow* window = GetWindow())
    window->Hide();
}

// Picks the answer by the element's name. Only when no name fits is the agreements box searched
// for an icon that contains the element.
SToolTipText CCountryListItemBase::GetToolTip(const CGuiObject* element) const
{
  SToolTipText tip;
  const CIcon* icon = dynamic_cast<const CIcon*>(element);
  if (element == nullptr)
    return tip;
  const CString name = element->GetName();
  if (name == "organisation_icon" && icon != nullptr)
  {
    // The frame is the organisation's id, as ShowCountry stored it; frame 0 or below gives no
    // tooltip.
    const CCurrentGameState* state = CCurrentGameState::GetExisting();
    const CDiplomaticOrganisation* organisation =
        state != nullptr && icon->GetFrame() > 0 ? state->GetDiplomaticOrganisation(static_cast<uint32_t>(icon->GetFrame()))
                                                 : nullptr;
    if (organisation != nullptr)
      tip.title = organisation->GetLocalisedName();
  }
  else if (name == "smallshield_icon" && icon != nullptr)
  {
    // Here the frame is read as the ally's country index; an index without a country leaves the
    // tip empty.
    const CCountry* ally = CCountryDataBase::GetInstance()->GetCountry(icon->GetFrame());
    if (ally != nullptr)
      tip.title = ally->GetCountryTag().GetName();
  }
  else if (name == "threat_belligerence")
  {
    if (const CDiplomacyStatus* status = PlayerStatus(m_Country))
    {
      LocalisedText text = GetText(TEXT_TAG, CString("DIP_THREAT_US_TOOLTIP"));
      text.SetArgument(CString("VAL"), CString(status->GetThreat(), 1));
      tip.title = text.ToString(GetDisplayGrammar());
      tip.text = Localised("DIP_THREAT_US_TOOLTIP_DELAYED");
    }
  }
  else if (const COverlappingElementsBox* box = GetWindow() != nullptr ? GetWindow()->GetOverlappingElementsBox("agreements_box") : nullptr)
  {
    // Icons may overlap: the last one under the mouse is the one drawn on top.
    for (CStandardlistboxItem* item : box->GetItems())
      if (const auto* icon = dynamic_cast<const CAgreementEntryIcon*>(item); icon != nullptr && icon->Contains(element))
        tip.title = Localised((std::string("TOOLTIP_AGREEMENT_") + std::to_string(icon->GetKind())).c_str());
  }
  return tip;
}

// --- CCountrylistItem ---

CCountrylistItem::CCountrylistItem(CInGameIdler* controller, const CCountryTag& country, CDiplomacyView& view,
                                   bool special, bool specTemplate)
    : CCountryListItemBase(country, view, controller, specTemplate ? SPECIAL_TEMPLATE : TEMPLATE), m_Special(special),
      m_SpecTemplate(specTemplate)
{
}

// A special row stands for a group rather than a country, so it has no provinces to lose and stays
// valid. For the others, a missing country counts the same as one without provinces.
bool CCountrylistItem::RefreshCountry()
{
  if (m_Special)
    return true;
  const CCountry* country = GetCountry().GetCountry();
  if (country == nullptr || country->GetNumberOfOwnedProvinces() <= 0)
    return false;
  SetElementText(GetWindow(), "name", GetCountry().GetName());
  return true;
}

void CCountrylistItem::Show()
{
  CCountryListItemBase::Show();
  if (CFixedWindow* window = GetWindow())
  {
    // Either flag is enough for the heading layout: an ordinary row on the special template is
    // filled by ShowSpecial too.
    if (!m_Special && !m_SpecTemplate)
      ShowCountry(*window);
    else
      ShowSpecial(*window);
  }
  RefreshCountry();
}

// Fills the row from two sides: the numbers come from the player's status towards the country, the
// small icons from the country's own allies and memberships. Both boxes are emptied first, so
// repeated calls do not pile up entries.
void CCountrylistItem::ShowCountry(CFixedWindow& window) const
{
  const CDiplomacyStatus* status = PlayerStatus(GetCountry());
  // Without a player's country there is no status, and both numbers are blanked instead of keeping
  // their last value.
  SetElementText(&window, "threat", status != nullptr ? CString(INDIGO) + CString(status->GetValue(), 1) : CString());
  SetElementText(&window, "threat_belligerence",
                 status != nullptr ? CString(INDIGO) + CString(status->GetThreat(), 1) : CString());
  CGui* gui = GetController() != nullptr ? GetController()->GetGui() : nullptr;
  const CCountry* country = GetCountry().GetCountry();
  if (COverlappingElementsBox* members = window.GetOverlappingElementsBox("members_box"))
  {
    members->DeleteAllItems();
    if (country != nullptr)
    {
      // Counts down so that the flag given to AddItem is true for the last ally only: with three
      // allies it is false, false, true.
      int32_t left = country->GetAllies().GetSize();
      for (const CCountryTag& ally : country->GetAllies())
      {
        auto* entry = new CStandardlistboxItem(gui, 0, "smallshield_entry");
        if (CFixedWindow* shield = entry->GetWindow())
          SetShield(shield->GetIcon("smallshield_icon"), ally.GetIndex());
        members->AddItem(entry, --left == 0);
        entry->Show();
      }
    }
  }
  if (COverlappingElementsBox* organisations = window.GetOverlappingElementsBox("organisations_box"))
  {
    organisations->DeleteAllItems();
    if (const CCurrentGameState* state = CCurrentGameState::GetExisting())
      for (const auto& [id, organisation] : state->GetDiplomaticOrganisations())
        if (organisation->IsMember(GetCountry().GetIndex()))
        {
          auto* entry = new CStandardlistboxItem(gui, 0, "organisation_entry");
          // The id is kept as the picture's frame, and the base GetToolTip looks the organisation
          // up from it again: id 3 becomes frame 3 and then organisation 3.
          if (CFixedWindow* icon = entry->GetWindow())
            if (CIcon* picture = icon->GetIcon("organisation_icon"))
              picture->SetFrame(static_cast<int32_t>(id));
          organisations->AddItem(entry, true);
          entry->Show();
        }
  }
}

// Names the group according to the open tab: the player's faction, or the organisation with id 1.
// On other tabs, or when the group cannot be found, the name text is left alone.
void CCountrylistItem::ShowSpecial(CFixedWindow& window) const
{
  const int32_t mode = GetView().GetCurrentTab();
  if (mode == CDiplomacyView::TAB_FACTIONS)
  {
    const CCountry* player = PlayerCountry();
    if (player != nullptr && player->GetFaction() != nullptr)
      SetElementText(&window, "name", player->GetFaction()->GetName());
  }
  else if (mode == CDiplomacyView::TAB_ORGANISATION)
  {
    const CCurrentGameState* state = CCurrentGameState::GetExisting();
    if (const CDiplomaticOrganisation* first = state != nullptr ? state->GetDiplomaticOrganisation(1) : nullptr)
      SetElementText(&window, "name", first->GetLocalisedName());
  }
  // Relation and threat belong to a single country, so a heading shows neither.
  SetElementText(&window, "threat", CString());
  SetElementText(&window, "threat_belligerence", CString());
  if (mode != CDiplomacyView::TAB_DIPLOMACY)
    if (CIcon* flag = window.GetIcon("country_icon"))
      flag->SetFrame(GetView().GetSelectedOrganisation());
}

// Handles the flag, the resource icons and the bias icon itself and leaves the rest to the base.
// An ordinary row's flag returns an empty tip here and never reaches the base.
SToolTipText CCountrylistItem::GetToolTip(const CGuiObject* element) const
{
  const CFixedWindow* window = GetWindow();
  if (element == nullptr || window == nullptr)
    return SToolTipText();
  const CString name = element->GetName();
  if (name == "country_icon")
    return m_Special ? GetOrganisationToolTip() : SToolTipText();
  // Compared by address, not by name. The element is known not to be null, so an icon the window
  // lacks cannot match.
  for (const SResourceIcon& resource : RESOURCE_ICONS)
    if (element == window->GetIcon(resource.icon))
    {
      SToolTipText tip;
      const CCountry* country = GetCountry().GetCountry();
      // The raw balance is in thousandths. Its sign picks the text and its size the number: -2500
      // gives "DIP_NO_SURPLUS" with 2.5. A missing country counts as 0 and so gets the surplus
      // text.
      const int64_t balance = country != nullptr ? country->GetDailyBalance(resource.goods).GetRaw() : 0;
      LocalisedText text = GetText(TEXT_TAG, CString(balance < 0 ? "DIP_NO_SURPLUS" : "DIP_SURPLUS"));
      text.SetArgument(CString("VAL"), CString(static_cast<float>(balance < 0 ? -balance : balance) / 1000.0f, 2));
      text.SetArgument(CString("NAME"), GetCountry().GetName());
      text.SetArgument(CString("RES"), Localised(resource.name));
      tip.title = text.ToString(GetDisplayGrammar());
      return tip;
    }
  if (name == "bias_icon")
  {
    // The bias icon's frame is taken as the index of the major country.
    const auto* icon = dynamic_cast<const CIcon*>(element);
    return icon != nullptr ? GetBiasToolTip(icon->GetFrame()) : SToolTipText();
  }
  return CCountryListItemBase::GetToolTip(element);
}

SToolTipText CCountrylistItem::GetBiasToolTip(int32_t majorIndex) const
{
  SToolTipText tip;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CCountry* player = PlayerCountry();
  // Leanings are explained only on the faction tab and only to a player whose country has a
  // faction; otherwise the tip stays empty.
  if (state == nullptr || player == nullptr || !player->HasFaction() || GetView().GetCurrentTab() != CDiplomacyView::TAB_FACTIONS)
    return tip;
  const CDiplomaticOrganisation* organisation = nullptr;
  // The faction's organisation is recognised by sharing the faction's tag.
  for (const auto& [id, candidate] : state->GetDiplomaticOrganisations())
    if (candidate->GetTag() == player->GetFaction()->GetTag())
      organisation = candidate.get();
  const CCountry* major = CCountryDataBase::GetInstance()->GetCountry(majorIndex);
  // A country index of 0 in the voting means that no country is being voted about, so there is
  // nothing to evaluate.
  if (organisation == nullptr || major == nullptr || organisation->GetVoting().concerned.GetIndex() == 0)
    return tip;
  // The leanings are those of the country the organisation votes about.
  const CCountryTag concerned = organisation->GetVoting().concerned;
  const CCountryTag entry = GetCountry();
  const CCountryTag majorTag = major->GetCountryTag();
  const int32_t vote = organisation->GetVote(entry.GetIndex());
  LocalisedText first = GetText(TEXT_TAG, CString(vote != CDiplomaticOrganisation::VOTE_NONE ? "BIAS_DESC" : "BIAS_DESC2"));
  first.SetArgument("NAME", entry.GetName());
  first.SetArgument("MAJOR", majorTag.GetName());
  if (vote != CDiplomaticOrganisation::VOTE_NONE)
    first.SetArgument("VOTE", VoteCodeToText(organisation->GetVote(majorIndex)));
  // In each scope the country voted about comes first and the one it leans towards second;
  // swapping them would ask for the opposite leaning.
  const CEventScope towardsMajor = BiasScope(concerned, majorTag);
  tip.title = first.ToString(GetDisplayGrammar()) + BiasLine(entry, organisation->EvaluateBias(BiasScope(concerned, entry))) +
              BiasLine(majorTag, organisation->EvaluateBias(towardsMajor)) + "\n\n" +
              organisation->DescribeBiasEvaluation(towardsMajor);
  // The title covers the row's country and the major, and the longer text below repeats the
  // evaluation for the player's own country.
  const CEventScope towardsPlayer = BiasScope(concerned, player->GetCountryTag());
  LocalisedText us = GetText(TEXT_TAG, CString("BIAS_US"));
  us.SetArgument("POINT", CString(organisation->EvaluateBias(towardsPlayer)));
  tip.text = us.ToString(GetDisplayGrammar()) + "\n\n" + organisation->DescribeBiasEvaluation(towardsPlayer);
  return tip;
}

// Finds the group behind a heading by tag: on the faction tab the tag of the player's faction, on
// the organisation tab that of organisation 1. Other tabs match nothing and give an empty tip.
SToolTipText CCountrylistItem::GetOrganisationToolTip() const
{
  SToolTipText tip;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return tip;
  const int32_t mode = GetView().GetCurrentTab();
  const CCountry* player = PlayerCountry();
  const CDiplomaticOrganisation* found = nullptr;
  const CDiplomaticOrganisation* first = state->GetDiplomaticOrganisation(1);
  for (const auto& [id, organisation] : state->GetDiplomaticOrganisations())
  {
    if (mode == CDiplomacyView::TAB_FACTIONS && player != nullptr && player->GetFaction() != nullptr &&
        organisation->GetTag() == player->GetFaction()->GetTag())
      found = organisation.get();
    else if (mode == CDiplomacyView::TAB_ORGANISATION && first != nullptr && organisation->GetTag() == first->GetTag())
      found = organisation.get();
    // The first match ends the search, so the order of the state's organisations decides if a tag
    // occurs twice.
    if (found != nullptr)
      break;
  }
  if (found == nullptr)
    return tip;
  tip.title = CString(YELLOW) + found->GetLocalisedName() + WHITE + "\n" + YELLOW + CString(found->GetMemberCount()) +
              WHITE + " " + Localised("ORG_MEMBERS");
  tip.text = Localised("ORG_LEADER") + YELLOW + found->GetLeader().GetName() + WHITE;
  return tip;
}

// The row's own window counts as part of the row, as does whatever lies inside it.
bool CCountrylistItem::Contains(const CGuiObject* object) const
{
  const CFixedWindow* window = GetWindow();
  return window != nullptr && object != nullptr && (object == window || window->Contains(object));
}
