/*
 * Fills one country row of the diplomacy view with its coloured name, relation to the player,
 * gauge, vote thumbs and bias flag, and answers tooltips for these. The organisation behind the
 * votes depends on m_OrgMode: either organisation 1 or the one belonging to the player's faction.
 * RefreshCountry redraws the changing parts and ends in RefreshVoteIcons, which stores the
 * favoured country's index as the bias icon's frame. GetToolTip later reads that frame back to
 * know which country to explain, so the two must stay in agreement.
 */
#include "screens/diplomacy/factioncountryitem.h"

#include "country/alignmentdrift.h"
#include "country/country.h"
#include "diplomacy/organisation.h"
#include "events/victoryconditions.h"
#include "events/eventscope.h"
#include "events/meantimetohappen.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "ingame/tooltiptext.h"
#include "modifier/modifierdefinition.h"
#include "modifier/staticmodifier.h"
#include "politics/alignment.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "screens/diplomacy/biastooltip.h"
#include "screens/diplomacy/diplomacyview.h"
#include "screens/elements.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "types/flagshield.h"

namespace
{
const char* const WHITE = "\xA7W";
const char* const YELLOW = "\xA7Y";
const char* const INDIGO = "\xA7I";
// Split into two literals because C is a hexadecimal digit: written as one, the escape would read
// on and take it in. The letters of the other codes are not hexadecimal digits and need no split.
const char* const PLAIN = "\xA7" "C";
const char* const RED = "\xA7R";

constexpr const char* VOTE_ICONS[] = {"thumb_up", "thumb_down", "thumb_veto", "thumb_question", "thumb_threaten"};

// Null without a running game state or when the local player's tag has no country, so each caller
// has to allow for that.
const CCountry* PlayerCountry()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetLocalPlayer().GetCountry().GetCountry() : nullptr;
}

CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

// What the faction gives its members, then what it gives their subjects, each whole.
CString FactionModifiersText(const CFaction& faction)
{
  // The subjects' modifier may be missing; the text then ends after the line break.
  const CStaticModifier* subjects = faction.GetModifier();
  return faction.GetFactionModifier().BuildFullTooltip() + "\n" +
         (subjects != nullptr ? subjects->BuildFullTooltip() : CString());
}

// Takes a missing window or icon quietly, so rows whose template lacks one of the icons still
// work.
void ShowIcon(const CFixedWindow* window, const char* name, bool shown)
{
  if (CIcon* icon = window != nullptr ? window->GetIcon(name) : nullptr)
  {
    if (shown)
      icon->Show();
    else
      icon->Hide();
  }
}
} // namespace

CFactionCountryItem::CFactionCountryItem(bool orgMode, CInGameIdler* controller, const CCountryTag& country,
                                         CDiplomacyView& view)
    : CCountryListItemBase(country, view, controller, TEMPLATE), m_OrgMode(orgMode)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  for (const char* name : VOTE_ICONS)
    if (CIcon* icon = window->GetIcon(name))
      icon->SetFrame(2);
  CString prefix;
  // Outside organisation mode the name is white if the country shares the player's faction and
  // yellow if it is in another one, also when there is no player country. A country without a
  // faction gets no colour code.
  const CCountry* entry = country.GetCountry();
  if (!orgMode && entry != nullptr && entry->HasFaction())
  {
    const CCountry* player = PlayerCountry();
    prefix = player != nullptr && player->GetFaction() == entry->GetFaction() ? WHITE : YELLOW;
  }
  else if (orgMode)
  {
    const CCurrentGameState* state = CCurrentGameState::GetExisting();
    // In organisation mode only members of organisation 1 are marked, in white; the others get no
    // colour code.
    const CDiplomaticOrganisation* first = state != nullptr ? state->GetDiplomaticOrganisation(1) : nullptr;
    if (first != nullptr && first->IsMember(country.GetIndex()))
      prefix = WHITE;
  }
  SetElementText(window, "name", prefix + country.GetName() + PLAIN);
  RefreshCountry();
}

void CFactionCountryItem::Show()
{
  CCountryListItemBase::Show();
  RefreshCountry();
}

// Returns false and leaves the row untouched for a tag without a country or a country that owns no
// province; otherwise the row is redrawn and the result is true.
bool CFactionCountryItem::RefreshCountry()
{
  const CCountry* country = GetCountry().GetCountry();
  if (country == nullptr || country->GetNumberOfOwnedProvinces() <= 0)
    return false;
  const CCountry* player = PlayerCountry();
  SetElementText(GetWindow(), "threat",
                 player != nullptr ? CString(INDIGO) + CString(player->GetRelation(GetCountry()).GetValue(), 1)
                                   : CString());
  // The gauge shows how close the country stands to the allies' group, in whole percent.
  const CIdeologyGroup* allies = CIdeologyDataBase::GetInstance()->GetIdeologyGroup(CString("allies"));
  CIcon* gauge = GetWindow() != nullptr ? GetWindow()->GetIcon("faction_progress") : nullptr;
  // Needs both the icon and the ideology group; if either is missing the gauge keeps the frame it
  // had.
  if (gauge != nullptr && allies != nullptr)
  {
    // The row shows the country and changes nothing of it: the drift is asked over a copy of its point.
    CAlignment alignment = country->GetAlignment();
    gauge->SetFrame(static_cast<int32_t>(CAlignmentDrift(alignment, *country).GetDistanceToFaction(*allies)));
  }
  RefreshVoteIcons();
  return true;
}

// Finds the organisation whose votes this row may show, or null for no vote icons at all. The
// country itself must be a member, which is stricter than FindTooltipOrganisation.
const CDiplomaticOrganisation* CFactionCountryItem::FindOrganisation() const
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return nullptr;
  const int32_t index = GetCountry().GetIndex();
  if (m_OrgMode)
  {
    const CDiplomaticOrganisation* first = state->GetDiplomaticOrganisation(1);
    return first != nullptr && first->IsMember(index) ? first : nullptr;
  }
  const CCountry* player = PlayerCountry();
  const CFaction* faction = player != nullptr && player->HasFaction() ? player->GetFaction() : nullptr;
  // The row's country has to belong to the player's own faction, so votes inside other factions
  // are not shown. The view must also have factions available.
  if (faction == nullptr || !GetView().AreFactionsAvailable() || !faction->GetMembers().Contains(GetCountry()))
    return nullptr;
  const CDiplomaticOrganisation* organisation = state->FindDiplomaticOrganisation(faction->GetTag());
  return organisation != nullptr && organisation->IsMember(index) ? organisation : nullptr;
}

void CFactionCountryItem::RefreshVoteIcons()
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  // Everything is hidden before anything is decided, so the early return below leaves no thumb or
  // flag from an earlier refresh.
  for (const char* name : VOTE_ICONS)
    ShowIcon(window, name, false);
  CIcon* bias = window->GetIcon("bias_icon");
  if (bias != nullptr)
  {
    bias->Hide();
    bias->SetFrame(0);
  }
  const CDiplomaticOrganisation* organisation = FindOrganisation();
  if (organisation == nullptr)
    return;
  const int32_t index = GetCountry().GetIndex();
  // A voting is under way while it concerns a country.
  const bool voting = organisation->GetVoting().concerned.GetIndex() != 0;
  int32_t vote = CDiplomaticOrganisation::VOTE_NONE;
  int32_t target = -1;
  // A vote already cast in a running voting is shown as it is, together with the country it
  // followed. In all other cases the leaning is worked out below and the vote stays VOTE_NONE, so
  // no vote thumb appears.
  if (voting && organisation->GetVote(index) != CDiplomaticOrganisation::VOTE_NONE)
  {
    vote = organisation->GetVote(index);
    target = organisation->GetFollowed(index);
  }
  else
  {
    CEventScope scope;
    scope.country = GetCountry();
    scope.fromCountry = GetCountry();
    // The country's weight for deciding by itself goes into the bias comparison; without a
    // definition for it the weight is zero. Both ends of the scope are the country itself.
    const CMeanTimeToHappen* weight = organisation->GetVotingItself();
    const CCountryTag leaning =
        organisation->GetCountryBias(GetCountry(), weight != nullptr ? weight->Evaluate(scope) : CFixedPoint());
    // Index 0 means no country is favoured and becomes -1, which keeps the flag hidden.
    target = leaning.GetIndex() != 0 ? leaning.GetIndex() : -1;
  }
  // VOTE_NONE and any code not listed give null, and then no thumb is shown.
  const char* shown = vote == CDiplomaticOrganisation::VOTE_NO       ? "thumb_down"
                      : vote == CDiplomaticOrganisation::VOTE_YES    ? "thumb_up"
                      : vote == CDiplomaticOrganisation::VOTE_VETO   ? "thumb_veto"
                      : vote == CDiplomaticOrganisation::VOTE_ABSTAIN ? "thumb_question"
                                                                     : nullptr;
  if (shown != nullptr)
    ShowIcon(window, shown, true);
  const CCountry* country = GetCountry().GetCountry();
  // The threaten icon appears only while no vote is shown and only if the country's modifier is
  // above zero, so it never stands beside a vote thumb.
  if (vote == CDiplomaticOrganisation::VOTE_NONE && country != nullptr &&
      country->GetGlobalModifier().GetValueFlexible(MODIFIER_THREATEN_DIPLOMAT) > CFixedPoint())
    ShowIcon(window, "thumb_threaten", true);
  if (bias != nullptr && target > 0)
  {
    // The frame doubles as storage for the country's index, which GetToolTip uses to look the
    // country up again. A sprite that is a flag shield is given the flag separately.
    bias->SetFrame(target);
    if (auto* shield = dynamic_cast<IFlagShield*>(bias->GetSprite()))
      shield->SetFlag(target, false);
    bias->Show();
  }
}

// Unlike FindOrganisation this does not ask whether the row's country is a member, so the faction
// button can explain itself on rows without vote icons.
const CDiplomaticOrganisation* CFactionCountryItem::FindTooltipOrganisation() const
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return nullptr;
  if (m_OrgMode)
    return state->GetDiplomaticOrganisation(1);
  const CCountry* player = PlayerCountry();
  if (player == nullptr || !player->HasFaction() || !GetView().AreFactionsAvailable())
    return nullptr;
  return state->FindDiplomaticOrganisation(player->GetFaction()->GetTag());
}

// The title covers the row's country against the major: its weight for deciding alone, its bias
// towards the major, each followed by the breakdown, and the major's threat if there is one. The
// text covers the bias towards the player and the country's fixed leanings towards others.
SToolTipText CFactionCountryItem::GetBiasToolTip(const CDiplomaticOrganisation& organisation,
                                                 const CCountryTag& major) const
{
  SToolTipText tip;
  const CCountryTag entry = GetCountry();
  const CCountry* player = PlayerCountry();
  const int32_t vote = organisation.GetVote(entry.GetIndex());
  const bool voting = organisation.GetVoting().concerned.GetIndex() != 0;
  // The first text is used only when a voting is running and this country has voted in it; in
  // every other case the second one is.
  LocalisedText first = GetText(TEXT_TAG, CString(voting && vote != CDiplomaticOrganisation::VOTE_NONE ? "BIAS_DESC" : "BIAS_DESC2"));
  first.SetArgument("NAME", entry.GetName());
  first.SetArgument("MAJOR", major.GetName());
  first.SetArgument("VOTE", vote != CDiplomaticOrganisation::VOTE_NONE ? VoteCodeToText(organisation.GetVote(major.GetIndex()))
                                                                       : CString("-"));
  const CEventScope itself = BiasScope(entry, entry);
  const CMeanTimeToHappen* weight = organisation.GetVotingItself();
  CString title = first.ToString(GetDisplayGrammar());
  title += BiasLine(entry, weight != nullptr ? weight->Evaluate(itself) : CFixedPoint());
  title += "\n\n" + organisation.DescribeVotingItself(itself);
  const CEventScope towardsMajor = BiasScope(entry, major);
  title += BiasLine(major, organisation.EvaluateBias(towardsMajor));
  title += "\n\n" + organisation.DescribeBiasEvaluation(towardsMajor);
  if (const CCountry* majorCountry = major.GetCountry())
  {
    const CFixedPoint threat = majorCountry->GetGlobalModifier().GetValueFlexible(MODIFIER_THREATEN_DIPLOMAT);
    if (threat > CFixedPoint())
    {
      // Turns thousandths into a rounded percentage: 125 gives (12500 + 500) / 1000 = 13. Adding
      // 500 rounds properly only for positive values, which the test above ensures. The
      // multiplication is done in 64 bits so that a large raw value cannot overflow.
      const int64_t percent = (int64_t{threat.GetRaw()} * 100 + 500) / 1000;
      title += CString("\n") + Localised("MODIFIER_THREATEN_DIPLOMAT") + ": " + RED +
               CString(static_cast<int32_t>(percent)) + "%" + WHITE;
    }
  }
  tip.title = title;
  // Without a player country the null tag is used, so the scope is still built.
  const CCountryTag playerTag = player != nullptr ? player->GetCountryTag() : NULL_COUNTRY_TAG;
  const CEventScope towardsPlayer = BiasScope(entry, playerTag);
  LocalisedText us = GetText(TEXT_TAG, CString("BIAS_US"));
  us.SetArgument("POINT", CString(organisation.EvaluateBias(towardsPlayer)));
  CString text = us.ToString(GetDisplayGrammar()) + "\n\n" + organisation.DescribeBiasEvaluation(towardsPlayer);
  // Each country has its own bias modifier key, so the leanings are found by asking for every
  // country in the game in turn.
  if (const CCountry* country = entry.GetCountry())
    for (const CCountry* other : CCurrentGameState::GetInstance()->GetCountries())
    {
      if (other == nullptr)
        continue;
      const CFixedPoint points = country->GetGlobalModifier().GetValue(BiasModifierKey(other->GetCountryTag()));
      // One raw step is the smallest positive value, so zero and negative leanings get no line.
      if (points < CFixedPoint::FromRaw(1))
        continue;
      LocalisedText line = GetText(TEXT_TAG, CString("country_bias_towards"));
      line.SetArgument("CTRY", other->GetCountryTag().GetName());
      line.SetArgument("POINTS", CString(points));
      text += "\n" + line.ToString(GetDisplayGrammar());
    }
  tip.text = text;
  return tip;
}

SToolTipText CFactionCountryItem::GetToolTip(const CGuiObject* element) const
{
  const CCountry* country = GetCountry().GetCountry();
  const CFixedWindow* window = GetWindow();
  // Without an element, country or window the base class answers, as it does for every element not
  // named below.
  if (element == nullptr || country == nullptr || window == nullptr)
    return CCountryListItemBase::GetToolTip(element);
  const CString name = element->GetName();
  if (name != "faction_button" && name != "bias_icon" && name != "thumb_threaten" && name != "faction_progress")
    return CCountryListItemBase::GetToolTip(element);
  SToolTipText result;
  if (name == "faction_progress")
  {
    // Answered before any organisation is looked up, so the gauge explains itself for countries
    // outside any faction too. The drift again works on a copy of the alignment.
    CAlignment alignment = country->GetAlignment();
    return CAlignmentDrift(alignment, *country).GetDriftDescription();
  }
  const CDiplomaticOrganisation* organisation = FindTooltipOrganisation();
  // The three remaining elements give an empty tooltip when there is no organisation.
  if (organisation == nullptr)
    return result;
  if (name == "faction_button")
  {
    const auto* icon = dynamic_cast<const CIcon*>(element);
    const int32_t frame = icon != nullptr ? icon->GetFrame() : -1;
    CCurrentGameState* state = CCurrentGameState::GetInstance();
    // The faction is recognised by the icon's frame, which must equal its icon number. The loop
    // does not stop at a match, so if two factions shared an icon the later one would supply the
    // text. The last line reads as fulfilled over total conditions, such as 3/12.
    for (const CFaction* faction : state->GetFactions())
      if (faction != nullptr && faction->GetIcon() == frame)
      {
        CVictoryConditionManager& victory = state->GetVictoryConditions();
        result.title = faction->GetName();
        result.text = FactionModifiersText(*faction) + "\n" + CString(victory.GetFulfilledCount(faction)) + "/" +
                      CString(victory.GetConditionCount());
      }
    return result;
  }
  if (name == "bias_icon")
  {
    const auto* icon = dynamic_cast<const CIcon*>(element);
    // Reverses what RefreshVoteIcons did: the frame is the index of the favoured country. If the
    // element is no icon or no country is found, the tooltip stays empty.
    const CCountry* major = icon != nullptr ? CCountryDataBase::GetInstance()->GetCountry(icon->GetFrame()) : nullptr;
    return major != nullptr ? GetBiasToolTip(*organisation, major->GetCountryTag()) : result;
  }
  if (name == "thumb_threaten")
  {
    // Only the title is filled here, with the same modifier that decides whether this icon is
    // shown.
    LocalisedText text = GetText(TEXT_TAG, CString("threaten_chance"));
    text.SetArgument("PCT", CString(country->GetGlobalModifier().GetValueFlexible(MODIFIER_THREATEN_DIPLOMAT)));
    result.title = text.ToString(GetDisplayGrammar());
  }
  return result;
}
