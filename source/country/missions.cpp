// The country's active mission, settled each day, and the random spy cards a computer country is handed.
#include "country/country.h"

#include "config/defines.h"
#include "core/log.h"
#include "espionage/spycard.h"
#include "espionage/spycarddatabase.h"
#include "log/logcategories.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace
{
// Five years of 365 days: how long a cancelled mission stays out of the choice.
constexpr int64_t CANCELLED_MISSION_HOURS = 43800;

// The draws of the country's routines carry this source in the random log, whoever makes them.
const char* const RANDOM_SOURCE = "country.cpp";

void SendToPlayer(const char* type, TextVariableList variables, const CCountryTag& country)
{
  CMessageHandler& handler = CMessageHandler::Get();
  handler.HandleMessage(
      CMessage(handler.FindMessageType(CString(type)), variables, country, nullptr, NULL_COUNTRY_TAG));
}
} // namespace

void CCountry::UpdateMission()
{
  const bool local = IsLocalPlayersCountry(m_Tag);
  if (m_ActiveMission.IsActive())
  {
    const bool completed = m_ActiveMission.IsSucceeded();
    if (!completed && !m_ActiveMission.IsFailed())
      return;
    m_LastMission = m_ActiveMission.GetKey();
    if (completed)
      m_ActiveMission.Complete();
    // After the reward, which may change what the texts show.
    TextVariableList variables = GetTextVariables();
    variables.push_back({CString("COUNTRY"), CString(m_Tag.GetTag())});
    variables.push_back({CString("MISSION"), m_ActiveMission.GetTitle()});
    variables.push_back({CString("DESC"), m_ActiveMission.DescribeEffect()});
    if (completed)
      SendToPlayer(local ? "MISSIONDONEUS" : "MISSIONDONEOTHER", std::move(variables), m_Tag);
    else if (local)
      SendToPlayer("MISSIONFAILEDUS", std::move(variables), m_Tag);
    m_ActiveMission = CActiveMission();
    m_Strategy.Recalculate();
  }

  const int64_t now = CCurrentGameState::GetInstance()->GetCurrentDate().GetHours();
  const bool cancelledLately = now < int64_t{m_LastMissionCancel.GetHours()} + CANCELLED_MISSION_HOURS;
  m_ActiveMission.Assign(m_Tag, cancelledLately ? m_MissionText : CString());
  if (!m_ActiveMission.IsActive())
    return;
  if (local)
  {
    TextVariableList variables = GetTextVariables();
    variables.push_back({CString("COUNTRY"), CString(m_Tag.GetTag())});
    variables.push_back({CString("HEADER"), m_ActiveMission.GetHeader()});
    variables.push_back({CString("MISSION"), m_ActiveMission.GetTitle()});
    variables.push_back({CString("DESC"), m_ActiveMission.GetDescription()});
    SendToPlayer("NEWMISSIONUS", std::move(variables), m_Tag);
  }
  m_Strategy.Recalculate();
}

void CCountry::AddRandomSpyCards(int32_t count)
{
  const bool log = IsLogCategoryEnabled(LOG_VAK_DEBUG);
  if (log)
    KLOG(LOG_VAK_DEBUG) << "spy cards " << m_Tag.GetTag() << " " << count << std::endl;
  const int32_t limit = GetDefine(DEFINE_COUNTRY_MAX_SPY_CARDS).GetTruncated();
  count = std::min(count, limit);
  if (!CCurrentGameState::GetInstance()->IsAIControlled(m_Tag))
    return;

  const CSpyCardDatabase& database = CSpyCardDatabase::AccessInstance();
  for (int32_t n = 0; n < count; ++n)
  {
    // None left that the country does not hold: no card, and no draw for the rest.
    const CSpyCardData* definition = database.PickRandomCard(m_Tag);
    if (definition == nullptr)
      break;
    auto card = std::make_unique<CSpyCard>(definition->GetID());
    card->Randomise(m_Tag);
    AddSpyCard(std::move(card));
  }
  if (log)
    KLOG(LOG_VAK_DEBUG) << "spy cards added for " << m_Tag.GetTag() << ", " << count << " card(s)" << std::endl;
}
