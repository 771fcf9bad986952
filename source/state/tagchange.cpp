// The tag change: the country at one tag goes on under another throughout the running game. It runs inside
// command execution on every machine, so every step but the AI objects' (which each machine holds as its
// controllers ask) is the same everywhere.
#include "state/gamestate.h"

#include "ai/ai.h"
#include "ai/aistrategy.h"
#include "commands/setupcommands.h"
#include "core/log.h"
#include "country/country.h"
#include "country/government.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/relation.h"
#include "diplomacy/war.h"
#include "economy/worldmarket.h"
#include "espionage/spycard.h"
#include "log/logcategories.h"
#include "map/areas.h"
#include "map/theatre.h"
#include "net/session.h"
#include "state/player.h"
#include "state/provinceknowledge.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace
{
// What a country keeps about the old tag goes over to the new one; the old one is left empty.
void MoveStatus(CDiplomacyStatus& from, CDiplomacyStatus& to, const CTorDate& today)
{
  to.SetValue(from.GetValue());
  to.SetGuarantee(from.GetGuarantee());
  to.SetAlliance(from.GetAlliance());
  to.SetDependency(from.GetDependency());
  to.SetWar(from.GetWar());
  to.SetLastWarDate(from.GetLastWarDate());
  to.SetFightingWarTogether(from.IsFightingWarTogether());
  to.SetMilitaryAccess(from.HasMilitaryAccess(), 0);
  // The other agreements of the pair, whose relations take the new tag as well.
  to.SetNap(from.GetNap());
  to.SetRecognition(from.GetRecognition());
  to.SetChanged(true);
  from.Clear(today);
}

// Every index of the one country becomes the other's and the other way round.
int32_t Swapped(int32_t index, int32_t first, int32_t second)
{
  return index == first ? second : index == second ? first : index;
}
} // namespace

void CGameState::ChangeTags(const CCountryTag& from, const CCountryTag& to, bool followPlayer)
{
  const int32_t a = from.GetIndex();
  const int32_t b = to.GetIndex();
  CCountry* x = GetCountry(a);
  CCountry* y = GetCountry(b);
  if (x == nullptr || y == nullptr || a == b || a == 0 || b == 0)
    return;
  const CTorDate today = m_Date;

  CCountryDataBase::GetInstance()->SwapCountries(a, b);
  CWorldMarket::GetInstance()->ResetCountry(a, b, true);

  // The player on the old tag follows the country that changed. A client may not seat its player once the game
  // runs, so the host posts the move for every machine whose player plays the old tag: one poster, and the
  // command's own sender check holds.
  if (followPlayer)
  {
    if (m_LocalCountry.GetIndex() == a)
      KLOG(LOG_VAK_DEBUG) << "ChangeTags " << from.GetTag() << " " << to.GetTag() << std::endl;
    std::vector<int32_t> machines;
    for (const CPlayer& player : m_Players)
      if (player.GetMachineId() != -1 && player.GetCountry().GetIndex() == a)
        machines.push_back(player.GetMachineId());
    CSession* session = GetIdlerSession();
    if (session != nullptr && session->IsServer())
      for (const int32_t machine : machines)
        session->PostCommand(std::make_unique<CSetCountryControllerCommand>(to, from, machine));
  }

  std::swap(m_Countries[static_cast<size_t>(a)], m_Countries[static_cast<size_t>(b)]);

  for (CCountry* country : m_Countries)
    if (country != nullptr)
      MoveStatus(country->GetRelation(from), country->GetRelation(to), today);

  for (CRelation* relation : m_Diplomacy.GetRelations())
  {
    const int32_t first = relation->GetFirst().GetIndex();
    const int32_t second = relation->GetSecond().GetIndex();
    // A relation of the two with each other stays theirs under each other's tags, not one of the new tag with
    // itself.
    if ((first == a && second == b) || (first == b && second == a))
    {
      relation->SetFirst(first == a ? to : from);
      relation->SetSecond(second == a ? to : from);
      continue;
    }
    if (first == a)
      relation->SetFirst(to);
    if (second == a)
      relation->SetSecond(to);
  }

  // The tag's identity stays with the tag: the history, government and capitals of the old one go to the
  // country left at it, and each tag keeps its colour.
  SetHistory(*y, x->GetHistory());
  y->SetGovernment(x->GetGovernment(), false);
  y->SetCapital(x->GetCapitalId(), false);
  y->SetActingCapital(x->GetActingCapitalId());
  const CColor colourOfX = x->GetColor();
  const CColor colourOfY = y->GetColor();
  x->SetMainColor(colourOfY);
  y->SetMainColor(colourOfX);

  for (CWar* war : m_ActiveWars)
    war->ReplaceParticipantTag(a, to);

  x->ChangeTag(to);
  y->ChangeTag(from);

  CActiveMission& mission = x->GetActiveMission();
  if (mission.GetTarget().GetIndex() == a)
    mission.SetTarget(to);

  // The requests for help follow their countries as the relations do.
  if (static_cast<size_t>(std::max(a, b)) < m_RequestsTo.size())
  {
    std::swap(m_RequestsTo[static_cast<size_t>(a)], m_RequestsTo[static_cast<size_t>(b)]);
    std::swap(m_RequestsFrom[static_cast<size_t>(a)], m_RequestsFrom[static_cast<size_t>(b)]);
  }
  for (auto* tables : {&m_RequestsTo, &m_RequestsFrom})
    for (CList<SAlliedObjectiveRequest>& requests : *tables)
      for (SAlliedObjectiveRequest& request : requests)
        for (int32_t& country : request.countries)
          country = Swapped(country, a, b);

  const bool played = static_cast<size_t>(a) < m_Controllers.size() && m_Controllers[static_cast<size_t>(a)] != 0;
  if (!played)
  {
    // The AI objects stay with their tags; each country holds the one that now names it.
    CTorAI* ofX = x->GetAI();
    x->SetAI(y->GetAI());
    y->SetAI(ofX);
  }
  else
  {
    if (m_LocalCountry.GetIndex() == a)
      m_LocalCountry = to;
    // This machine's AI object of its player's own country serves that country under its new tag.
    for (CList<CTorAI*>::Node* node = m_AIs.GetHead(); node != nullptr; node = node->next)
      if (node->value == x->GetAI())
      {
        const bool full = node->value->HasFullControl();
        delete node->value;
        node->value = new CTorAI(to);
        node->value->SetFullControl(full);
        x->SetAI(node->value);
        break;
      }
    // The server's computer AI object of the country that held the new tag, which would now steer the player's
    // country, goes; the country left at the old tag gets its own, and a country has one AI object at most.
    const CSession* session = GetIdlerSession();
    if (session != nullptr && session->IsServer())
    {
      for (CList<CTorAI*>::Node* node = m_AIs.GetHead(); node != nullptr;)
      {
        CList<CTorAI*>::Node* next = node->next;
        CTorAI* ai = node->value;
        if (ai->GetCountryTag().GetIndex() == b && ai != x->GetAI())
        {
          m_AIs.RemoveAt(node);
          if (y->GetAI() == ai)
            y->SetAI(nullptr);
          delete ai;
        }
        node = next;
      }
      if (CTorAI* old = y->GetAI())
      {
        m_AIs.Remove(old);
        delete old;
      }
      CreateAI(*y);
    }
  }

  for (CCountry* country : m_Countries)
    if (country != nullptr)
      for (CTheatre* theatre : country->GetAIStrategy().GetTheatres())
        if (theatre != nullptr)
        {
          theatre->ClaimProvincesOf(country->GetCountryTag());
          theatre->RebuildProvinces();
        }

  // The country that changed leaves its spies behind.
  for (const std::unique_ptr<CSpyCard>& card : x->GetSpyCards())
  {
    card->SetTarget(CCountryTag());
    card->SetOnMission(false);
    card->SetAction(CString());
    card->SetDone(true);
  }
  while (!x->GetSpyCards().empty())
    x->RemoveSpyCard(static_cast<int32_t>(x->GetSpyCards().size()) - 1);

  RecomputeProvinceKnowledge(*this);
  // The local player's icons follow the requests and the local country.
  UpdateAllAlliedObjectiveIcons();
}
