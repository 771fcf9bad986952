// The daily expiry of the relations a diplomatic status holds, with the messages it sends the local player.
#include "country/country.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/relation.h"
#include "messages/messagehandler.h"
#include "politics/faction.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

namespace
{
CString Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// The local player's country's text variables, copied: the list is rebuilt whenever anyone asks for it.
TextVariableList PlayerTextVariables(const CCurrentGameState& state)
{
  CCountry* player = CCountryDataBase::GetInstance()->GetCountry(state.GetLocalCountry().GetIndex());
  if (player == nullptr)
    return TextVariableList();
  TextVariableList variables = player->GetTextVariables();
  return variables;
}

CProvince* CapitalOf(const CCountryTag& tag, const CCurrentGameState& state)
{
  const CCountry* country = tag.GetCountry();
  return country != nullptr ? state.GetProvince(country->GetCapitalId()) : nullptr;
}

void SendAlignmentExpired(const CAlign& align, const CCurrentGameState& state)
{
  TextVariableList variables = PlayerTextVariables(state);
  variables.push_back({CString("ACTOR"), align.GetFirst().GetName()});
  variables.push_back({CString("RECIPIENT"), align.GetSecond().GetName()});
  LocalisedText action = GetText(TEXT_TAG, "DIPLOEXPIRE_ALIGN");
  const CCountry* second = align.GetSecond().GetCountry();
  action.SetArgument(CString("FACTION"), second != nullptr ? second->GetFaction()->GetName() : CString());
  variables.push_back({CString("ACTION"), action.ToString(GetDisplayGrammar())});
  CMessageHandler& handler = CMessageHandler::Get();
  handler.HandleMessage(CMessage(handler.FindMessageType(CString("DIPLOEXPIRE")), variables, align.GetFirst(),
                                 CapitalOf(align.GetSecond(), state), align.GetSecond(), CString("open_diplomacy")));
}

// X left the alliance with the target.
void SendAllianceExpired(const CCountryTag& x, const CCountryTag& target, const CCurrentGameState& state)
{
  TextVariableList variables = PlayerTextVariables(state);
  variables.push_back({CString("ACTOR"), x.GetName()});
  variables.push_back({CString("RECIPIENT"), target.GetName()});
  variables.push_back({CString("MESSENGER"), Localised("MESSAGE_HEAD_CHAN")});
  const char* type = IsLocalPlayersCountry(x) ? "MILALLWEBAN" : IsLocalPlayersCountry(target) ? "MILALLBAN"
                                                                                                : "MILALLBANOTHER";
  const CCountry* recipient = target.GetCountry();
  CProvince* place = recipient != nullptr ? recipient->GetActingCapitalLocation() : nullptr;
  CMessageHandler& handler = CMessageHandler::Get();
  handler.HandleMessage(
      CMessage(handler.FindMessageType(CString(type)), variables, x, place, NULL_COUNTRY_TAG));
}

template <typename Kind> void EndIfExpired(Kind* relation, CDiplomacy& diplomacy)
{
  if (relation != nullptr && relation->IsExpired())
    diplomacy.EndRelation(relation);
}
} // namespace

void CDiplomacyStatus::CheckExpiry()
{
  // Every country asks of its status toward every other each day; most hold none of these relations. The ending
  // itself is out of line, so that their call stays a few loads.
  if (m_CasusBelli.IsEmpty() && m_Influence == nullptr && m_Align == nullptr && m_Guarantee == nullptr &&
      m_Recognition == nullptr && m_Nap == nullptr && m_Alliance == nullptr)
    return;
  [this]() __attribute__((noinline))
  {
    CCurrentGameState* state = CCurrentGameState::GetExisting();
    if (state == nullptr)
      return;
    CDiplomacy& diplomacy = state->GetDiplomacy();

    // Taking a claim off the list is its revocation; its node goes, so the next one is taken first.
    for (CList<CCasusBelli*>::Node* node = m_CasusBelli.GetHead(); node != nullptr;)
    {
      CList<CCasusBelli*>::Node* next = node->next;
      if (!node->removed && node->value->IsExpired())
      {
        CCasusBelli* claim = node->value;
        m_CasusBelli.RemoveAt(node);
        NoteRelationFlags();
        const std::unique_ptr<CRelation> held = diplomacy.RemoveRelation(claim);
      }
      node = next;
    }

    EndIfExpired(m_Influence, diplomacy);

    if (m_Align != nullptr && m_Align->IsExpired())
    {
      CAlign* align = m_Align;
      const std::unique_ptr<CRelation> held = diplomacy.RemoveRelation(align);
      if (IsLocalPlayersCountry(align->GetFirst()))
        SendAlignmentExpired(*align, *state);
      align->Revoke();
    }

    if (m_Guarantee != nullptr && m_Guarantee->GetFirst() == m_Target)
      EndIfExpired(m_Guarantee, diplomacy);
    EndIfExpired(m_Recognition, diplomacy);
    EndIfExpired(m_Nap, diplomacy);

    if (m_Alliance != nullptr && m_Alliance->IsExpired())
    {
      const CCountryTag x = m_Alliance->GetFirst() == m_Target ? m_Alliance->GetSecond() : m_Alliance->GetFirst();
      diplomacy.EndRelation(m_Alliance);
      SendAllianceExpired(x, m_Target, *state);
    }
  }();
}
