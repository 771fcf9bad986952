// A country's faction, the influence and alignment relations it ends, and the heads of its government chosen
// from its ministers.
#include "country/country.h"

#include "config/defines.h"
#include "core/log.h"
#include "core/numberformat.h"
#include "diplomacy/relation.h"
#include "diplomacy/war.h"
#include "history/countrychanges.h"
#include "log/logcategories.h"
#include "map/mapnames.h"
#include "messages/messagehandler.h"
#include "modifier/modifierdefinition.h"
#include "modifier/staticmodifier.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "politics/minister.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <cstring>
#include <memory>
#include <string_view>

namespace
{
constexpr std::string_view COUNTRY_SOURCE = "country";
// Any loyalty a minister may have is above this.
constexpr int32_t LOWEST_LOYALTY = -1000;

const CTorDate& Today() { return CCurrentGameState::GetInstance()->GetCurrentDate(); }

CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

CString Letters(const CCountryTag& tag) { return CString(tag.GetTag()); }

// The text variables of the local player's country, which every message to the player starts with.
TextVariableList PlayerTextVariables()
{
  // Without a country for the local player the list starts empty, and a message carries just the
  // variables its caller appends.
  CCountry* player = CCountryDataBase::GetInstance()->GetCountry(
      CCurrentGameState::GetInstance()->GetLocalCountry().GetIndex());
  if (player == nullptr)
    return TextVariableList();
  // A copy: the list is the player's, rebuilt whenever anyone asks for it.
  TextVariableList variables = player->GetTextVariables();
  return variables;
}

// "VAL": what aligning toward the faction moves, when the faction has such a static modifier.
void AppendAlignTowards(TextVariableList& variables, const CFaction& faction)
{
  // The name is put together from the faction's key, so a new faction needs a static modifier of
  // the matching name for VAL to be filled.
  const CStaticModifier* modifier =
      FindStaticModifier(*GetStaticModifiers(), CString("align_towards_") + faction.GetKey());
  if (modifier != nullptr)
    variables.push_back({CString("VAL"), FormatFixedPoint(modifier->GetValueFlexible(MODIFIER_ALIGN_TOWARDS), 2)});
}

CString DaysOfInfluenceRelationChange()
{
  // The define is a fixed-point number; its fraction is dropped, so 30.500 reads as 30 days.
  return CString(std::to_string(GetDefine(DEFINE_DIPLOMACY_DAYS_OF_INFLUENCE_RELATION_CHANGE).GetTruncated()).c_str());
}

// The message type by whether the local player is the actor, the recipient or neither.
void SendMessage(const char* we, const char* they, const char* other, TextVariableList variables,
                 const CCountryTag& actor, const CCountryTag& recipient)
{
  // The actor is tested first, so a player who is both actor and recipient gets the "we" text.
  const char* name = IsLocalPlayersCountry(actor) ? we : IsLocalPlayersCountry(recipient) ? they : other;
  CMessageHandler& handler = CMessageHandler::Get();
  const CCountry* country = recipient.GetCountry();
  // The message is placed at the recipient's acting capital, or at no province when the tag has no
  // country.
  CProvince* capital = country != nullptr ? country->GetActingCapitalLocation() : nullptr;
  handler.HandleMessage(CMessage(handler.FindMessageType(CString(name)), variables, actor, capital, recipient));
}

// Units lent between fellow members count for the officers of the countries that hold them: every country
// counts again.
void NoteFactionsChanged()
{
  if (const CCurrentGameState* state = CCurrentGameState::GetExisting())
    for (int32_t index = 0, count = state->GetCountryCount(); index < count; ++index)
      if (CCountry* country = state->GetCountry(index))
        country->NoteUnitsChanged();
}

void Recalculate(CCountry& country)
{
  country.GetAIStrategy().Recalculate();
  country.GetAIStrategy().RebuildTheatres(true);
}
} // namespace

// The country leaves its old faction, enters the new one, records it, takes up the leader's wars
// and then rebuilds what depends on membership. The order matters: the wars are found through the
// new faction's leader, and modifiers and rules are derived from m_Faction, which must be set by
// then.
void CCountry::JoinFaction(CFaction* faction, bool recordHistory, bool joinWars)
{
  // A missing faction changes nothing: the country keeps its faction and stays on its member list.
  if (faction == nullptr)
  {
    KLOG_AT(COUNTRY_SOURCE, __LINE__, LOG_ERROR)
        << "CCountry: " << m_Tag.GetTag() << " failed to join faction 0 faction" << std::endl;
    return;
  }
  InvalidateMapName(m_Tag);
  NoteFactionsChanged();
  // The call above does nothing while no game exists; this one still marks the joining country
  // itself.
  NoteUnitsChanged();
  // A country that asks for the faction it is already in is not taken off the list, so it keeps
  // its place there and ends at the error below.
  if (HasFaction() && m_Faction != faction)
    m_Faction->RemoveMember(m_Tag);
  // An invalid faction stands for none: the country has left its old one, and the call ends
  // without a history entry.
  if (!faction->IsValid())
  {
    m_Faction = nullptr;
    return;
  }
  if (faction == GetFaction())
  {
    KLOG_AT(COUNTRY_SOURCE, __LINE__, LOG_ERROR)
        << "CCountry: " << m_Tag.GetTag() << " failed to join faction " << faction->GetName() << std::endl;
    return;
  }
  // The pointer and the member list are two records of the same fact and must change together;
  // LeaveFaction undoes both.
  m_Faction = faction;
  faction->AddMember(m_Tag);
  if (recordHistory)
  {
    // The entry is dated before it is handed over, since the move leaves this pointer empty.
    auto entry = std::make_unique<CFactionJoin>(this, faction);
    entry->SetDate(Today());
    m_History.AddEntry(std::move(entry));
  }
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  if (joinWars)
  {
    const CCountryTag leader = faction->GetFactionLeader();
    const CFixedPoint hit = GetDefine(DEFINE_DIPLOMACY_WARDEC_WAR_DIPLOMACY_HIT);
    for (CWar* war : state.GetActiveWars())
    {
      // Wars with an empty side are passed over, and so are those the country already fights in,
      // which keeps it from standing on both sides or paying the relation hit twice.
      if (!war->HasParticipantsOnBothSides() || war->IsAttacker(m_Tag) || war->IsDefender(m_Tag))
        continue;
      // A puppet follows the faction only into wars where its overlord fights, on either side.
      if (m_Puppet && !war->IsAttacker(m_Overlord) && !war->IsDefender(m_Overlord))
        continue;
      // A leader attacking in a limited war fights without the new member; a leader who defends is
      // joined whether the war is limited or not.
      if (war->IsAttacker(leader) && !war->IsLimited())
      {
        war->AddAttacker(m_Tag);
        // The hit is taken on the enemy's side: each defender's opinion of the joining country
        // falls, and the country's own opinion of them is not changed here.
        for (const CCountryTag& defender : war->GetDefenders())
          if (CCountry* country = defender.GetCountry())
            country->AddRelationValue(m_Tag, -hit);
      }
      else if (war->IsDefender(leader))
      {
        war->AddDefender(m_Tag);
        for (const CCountryTag& attacker : war->GetAttackers())
          if (CCountry* country = attacker.GetCountry())
            country->AddRelationValue(m_Tag, -hit);
      }
    }
  }
  // While the state is not active, membership, history and wars are settled, and the derived data
  // below is left alone.
  if (!state.GetActiveFlag())
    return;
  RefreshAfterAllianceChange();
  // Emptied first, so that what the former faction gave does not remain under the rebuilt values.
  m_GlobalModifier.Clear();
  UpdateModifiers();
  RecalcGlobalModifier();
  UpdateRules();
  Recalculate(*this);
  // Neighbours plan against this country too, so their strategies and theatres are worked out
  // again after its own.
  for (const CCountryTag& tag : m_Neighbours)
    if (CCountry* neighbour = tag.GetCountry())
      Recalculate(*neighbour);
}

void CCountry::UpdateRules()
{
  // Counted on every call, even when there is no rules object to refill.
  ++m_RulesUpdateCount;
  if (m_Rules == nullptr)
    return;
  // The rules are rebuilt from the faction alone, so a country without one ends with an empty set.
  // Call this after m_Faction has changed, never before.
  m_Rules->Clear();
  if (HasFaction())
    m_Rules->AddSource(m_Faction->GetRules());
}

void CCountry::LeaveFaction(bool recordHistory)
{
  if (!HasFaction())
    return;
  // Kept aside because m_Faction is cleared before the history entry is made, which still has to
  // name the faction.
  CFaction* left = m_Faction;
  left->RemoveMember(m_Tag);
  m_Faction = nullptr;
  // Objectives shared with allies go by the country's index and lose their ground once it stands
  // alone.
  if (CCurrentGameState* state = CCurrentGameState::GetExisting())
    state->ClearAlliedObjectivesOf(m_Tag.GetIndex());
  NoteFactionsChanged();
  NoteUnitsChanged();
  if (recordHistory)
  {
    auto entry = std::make_unique<CFactionLeave>(this, left);
    entry->SetDate(Today());
    m_History.AddEntry(std::move(entry));
  }
  m_GlobalModifier.Clear();
  UpdateModifiers();
  RecalcGlobalModifier();
  UpdateRules();
}

void CCountry::EndInfluence(const CCountryTag& influenced)
{
  // Influence is stored in the relation the influenced country holds toward this one, so it is
  // reached through the recipient and not through this country's own relation.
  if (CCountry* recipient = influenced.GetCountry())
    CCurrentGameState::GetInstance()->GetDiplomacy().EndRelation(recipient->GetRelation(m_Tag).GetInfluence());
  // The relation has ended by now. The message needs m_Faction for its name and modifier, so a
  // country without a faction sends none.
  if (!HasFaction())
    return;
  TextVariableList variables = PlayerTextVariables();
  variables.push_back({CString("ACTOR"), Letters(m_Tag)});
  variables.push_back({CString("RECIPIENT"), Letters(influenced)});
  variables.push_back({CString("MESSENGER"), Localised(CString("MESSAGE_HEAD_CHAN"))});
  AppendAlignTowards(variables, *m_Faction);
  variables.push_back({CString("TIME"), DaysOfInfluenceRelationChange()});
  variables.push_back({CString("FACTION"), m_Faction->GetName()});
  variables.push_back({CString("COST"), FormatFixedPoint(GetDefine(DEFINE_DIPLOMACY_INFLUENCE_UPKEEP), 2)});
  variables.push_back({CString("AVAIL"), FormatFixedPoint(m_DiploInfluence, 2)});
  SendMessage("WEINFLUENCESTOP", "THEYINFLUENCESTOP", "OTHERINFLUENCESTOP", std::move(variables), m_Tag, influenced);
}

void CCountry::EndAlignment(const CCountryTag& other)
{
  // Unlike influence, alignment is kept in this country's own relation toward the other.
  CCurrentGameState::GetInstance()->GetDiplomacy().EndRelation(GetRelation(other).GetAlign());
  const CCountry* country = other.GetCountry();
  // The text tells of aligning toward the other country's faction; where it has none, the relation
  // ends silently.
  if (country == nullptr || !country->HasFaction())
    return;
  TextVariableList variables = PlayerTextVariables();
  variables.push_back({CString("ACTOR"), Letters(m_Tag)});
  variables.push_back({CString("RECIPIENT"), Letters(other)});
  variables.push_back({CString("MESSENGER"), Localised(CString("MESSAGE_HEAD_CHAN"))});
  AppendAlignTowards(variables, *country->GetFaction());
  variables.push_back({CString("TIME"), DaysOfInfluenceRelationChange()});
  // The title's text key is the government's key with "_ruler" added, so each government form
  // needs such a text.
  variables.push_back({CString("MONARCHTITLE"), Localised(m_Government->GetKey() + "_ruler")});
  variables.push_back({CString("FACTION"), GetFaction()->GetName()});
  SendMessage("WEALIGNSTOP", "THEYALIGNSTOP", "OTHERALIGNSTOP", std::move(variables), m_Tag, other);
}

int32_t CCountry::CalculateNumberOfActiveInfluences() const
{
  int32_t count = 0;
  const CCountryDataBase& table = *CCountryDataBase::GetInstance();
  // The index only proposes countries. The relation held by the other side decides, so a stale
  // index entry is not counted.
  for (const int32_t index : m_RelationIndex.GetInfluenced())
    if (const CCountry* other = table.GetCountry(index); other != nullptr && other->GetRelation(m_Tag).IsBeingInfluenced())
      ++count;
  return count;
}

// Seats ministers in the two head positions. A minister of the ruling ideology wins at once;
// failing that, the most loyal one of the same ideology group is taken. Without a match the
// position stays as it is.
void CCountry::FillMinisterPositions(bool fillAll, bool onlyGovernmentPositions)
{
  const CIdeologyGroup* rulingGroup = m_Ideology != nullptr ? m_Ideology->GetGroup() : nullptr;
  for (const CGovernmentPosition* position : CGovernmentPositionDataBase::GetInstance()->GetGovernmentPositionList())
  {
    const int32_t index = position->GetIndex();
    if (index < 1)
      continue;
    const CMinister& holder = GetMinister(index);
    // Without fillAll only seats with no real holder are filled; with it, sitting ministers can be
    // replaced too.
    if (!fillAll && holder.IsReal())
      continue;
    if (position->GetKey() != "head_of_state" && position->GetKey() != "head_of_government")
      continue;
    if (onlyGovernmentPositions && !m_Government->HasPosition(position))
      continue;
    // A moral leader keeps the seat even when fillAll is set.
    if (holder.IsMoralLeader())
      continue;
    const CMinister* candidate = nullptr;
    int32_t bestLoyalty = LOWEST_LOYALTY;
    for (const CMinister* minister : m_Ministers)
    {
      if (!minister->CanTakePosition(index))
        continue;
      // An exact match ends the search and overrides a fallback found earlier, whatever the
      // loyalties. Among fallbacks of loyalty 20, 35 and 35 the first with 35 is kept.
      if (minister->GetIdeology() == m_Ideology)
      {
        candidate = minister;
        break;
      }
      const CIdeology* ideology = minister->GetIdeology();
      if (rulingGroup != nullptr && ideology != nullptr && ideology->GetGroup() == rulingGroup &&
          minister->GetLoyalty() > bestLoyalty)
      {
        candidate = minister;
        bestLoyalty = minister->GetLoyalty();
      }
    }
    if (candidate != nullptr)
      SetMinister(index, *candidate);
  }
}
