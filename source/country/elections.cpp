// Elections and the triggered modifiers of a country, with their messages to the player.
#include "country/country.h"

#include "config/defines.h"
#include "core/random.h"
#include "country/triggeredmodifier.h"
#include "history/countrychanges.h"
#include "messages/messagehandler.h"
#include "politics/ideology.h"
#include "politics/law.h"
#include "ingame/messagesubject.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace
{
// The least randomness that leaves a factor to draw: below it every factor is 1.
constexpr int32_t MIN_ELECTION_RANDOMNESS_RAW = 10;

CString Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// The message takes the result data; with subject, its answer is the in-game screen's.
void SendMessage(const char* typeName, TextVariableList variables, const CCountryTag& first, const CCountryTag& second,
                 int32_t layout = -1, CIdeologyData* result = nullptr, bool subject = false)
{
  CMessageHandler& handler = CMessageHandler::Get();
  CMessageType* type = handler.FindMessageType(CString(typeName));
  // The layout is set on the message type, not on this one message; the default of -1 leaves the
  // type's layout as it is.
  if (layout >= 0)
    type->SetLayout(layout);
  const CMessage message(type, variables, first, nullptr, second, CString(), CID(), result);
  if (subject)
    HandleSubjectMessage(message);
  else
    handler.HandleMessage(message);
}

// The whole factor by which a party's popularity counts: 1 up to the randomness, drawn from the game generator.
int32_t DrawElectionFactor(CFixedPoint randomness)
{
  // The floor keeps the modulus at 1 or more: raw 10 gives 10 * 100000 / 1000 / 1000 = 1, while
  // anything lower would give 0 and a remainder by zero.
  const int32_t raw = std::max(randomness.GetRaw(), MIN_ELECTION_RANDOMNESS_RAW);
  // Raw counts thousandths, so a randomness of 5 is raw 5000 and gives a modulus of 500. The
  // remainder runs from 0 to 499, its hundreds from 0 to 4, and the factor from 1 to 5.
  const int32_t modulus = static_cast<int32_t>(int64_t{raw} * 100000 / 1000 / 1000);
  // A number is drawn even when the factor can only be 1, so the randomness does not alter how
  // many draws an election takes.
  const int32_t draw = NextRandom(RandomLocation("country.cpp", __LINE__));
  return 1 + draw % modulus / 100;
}
} // namespace

// Multiplies each party's popularity by its own random factor, and the highest product wins. At 40
// with factor 1 against 25 with factor 3 the weights are 40 and 75, so the smaller party takes
// office. Ministers and laws then follow the new ruling party.
void CCountry::HoldElection(bool isPlayerCountry)
{
  const CIdeologyDataBase& ideologies = *CIdeologyDataBase::GetInstance();
  const CDefines* defines = GetDefines();
  const CFixedPoint randomness =
      defines != nullptr ? defines->GetCountry(DEFINE_COUNTRY_ELECTION_RANDOMNESS) : CFixedPoint::One();

  CIdeologyData weights;
  // Index 0 takes no part and keeps its initial weight.
  for (int32_t index = 1; index < ideologies.GetIdeologyCount(); ++index)
  {
    if (ideologies.GetIdeologyByIndex(index) == nullptr)
      continue;
    // Multiplied in 64 bits and capped below, so that a large product does not wrap when it is
    // narrowed to 32 bits.
    const int64_t weight = int64_t{m_Popularity.GetValue(index).GetRaw()} * DrawElectionFactor(randomness);
    weights.SetValue(index, CFixedPoint::FromRaw(static_cast<int32_t>(
                                std::min<int64_t>(weight, std::numeric_limits<int32_t>::max()))));
  }
  weights.Normalize();

  // Taken before SetRulingIdeology replaces it, because the message names the party that governed
  // until now.
  const CIdeology& previous = GetRulingIdeology();
  const CIdeology& winner = weights.GetLeadingIdeology();
  SetRulingIdeology(winner);
  FillMinisterPositions(true, true);
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  m_LastElection = state.GetCurrentDate();
  SetElectionFlag(1, false);

  // Each law group but the first takes the first other law its trigger allows and the new party may hold.
  const std::vector<CLawGroup*>& groups = CLawDataBase::GetInstance()->GetGroups();
  for (size_t group = 1; group < groups.size(); ++group)
  {
    const int32_t slot = groups[group]->GetIndex();
    const CPoliticsChoice& current = GetPoliticsChoice(POLITICS_LAWS, slot);
    // The current law is passed over without being tested, so a group changes whenever another law
    // qualifies, even if the old one would still do. If none qualifies, the old law stays. The
    // break makes the order of the group's laws decide.
    for (const CLaw* law : groups[group]->GetLaws())
      if (law != &current && law->ValidFor(m_Tag) && law->IsAllowedFor(winner))
      {
        SetPoliticsChoice(POLITICS_LAWS, slot, *law);
        break;
      }
  }

  // All changes to the country are done by now; what follows is only the player's popup.
  if (!isPlayerCountry)
    return;
  TextVariableList variables = {
      {CString("PREVIOUS_PARTY"), previous.GetPartyName(m_Tag)},
      {CString("WINNING_PARTY"), winner.GetPartyName(m_Tag)},
      {CString("ELECTION_YEAR"), CString(state.GetCurrentDate().GetYear())},
  };
  // The popup's chart shows the result per ideology as it stands now.
  SendMessage("ELECTIONRESULTS", std::move(variables), NULL_COUNTRY_TAG, NULL_COUNTRY_TAG,
              CMessageType::LAYOUT_ELECTION_RESULT, new CIdeologyData(weights), true);
}

// Works in two passes: the first adds the modifiers that have become active, the second drops
// those that no longer are. The local player decides just whether messages are sent, not what the
// list holds.
void CCountry::UpdateTriggeredModifiers()
{
  if (m_Tag.IsNull())
    return;
  const bool player = IsLocalPlayersCountry(m_Tag);
  for (const auto& modifier : GetTriggeredModifiers()->GetModifiers())
  {
    // The test against the list keeps a modifier from being added, and announced, again on each
    // update.
    if (!modifier->IsActive(m_Tag) || m_GlobalModifierSources.Contains(modifier.get()))
      continue;
    if (player)
      SendMessage("TRIGMOD",
                  {{CString("MESSENGER"), Localised("MESSAGE_HEAD_GOV")},
                   {CString("NAME"), modifier->GetName()},
                   {CString("EFFECT"), modifier->BuildFullTooltip()},
                   {CString("EXPLANATION"), modifier->GetDescription()}},
                  m_Tag, NULL_COUNTRY_TAG);
    m_GlobalModifierSources.Append(modifier.get());
  }
  // The loop walks a copy because it removes entries from the member list.
  const CList<CTriggeredModifier*> sources = m_GlobalModifierSources;
  for (CTriggeredModifier* modifier : sources)
  {
    if (modifier->IsActive(m_Tag))
      continue;
    if (player)
      SendMessage("TRIGMODLOST",
                  {{CString("MESSENGER"), Localised("MESSAGE_HEAD_GOV")},
                   {CString("NAME"), modifier->GetName()},
                   {CString("EFFECT"), modifier->BuildFullTooltip()}},
                  m_Tag, NULL_COUNTRY_TAG);
    m_GlobalModifierSources.Remove(modifier);
  }
}

// Also empties the modifier sources and the sent units. The next UpdateTriggeredModifiers
// therefore takes every active modifier as new and announces it again to the local player.
void CCountry::ResetElections()
{
  m_ElectionFlags.fill(false);
  m_GlobalModifierSources.RemoveAll();
  m_SentExpeditionaryUnits.RemoveAll();
}

void CCountry::SetGovernment(const CGovernment& government, bool recordHistory)
{
  // Only a recorded change gets a dated history entry and a new strategy calculation. The
  // government itself is set in both cases, by the overload with one argument.
  if (recordHistory)
  {
    auto change = std::make_unique<CGovernmentChange>(this);
    change->SetValue(&government);
    change->SetDate(CCurrentGameState::GetInstance()->GetCurrentDate());
    m_History.AddEntry(std::move(change));
    m_Strategy.Recalculate();
  }
  SetGovernment(government);
}
