// The daily step of a country's spies: pending cards carried out when due, the missions' daily effects and the
// update of the country's own record.
#include "country/country.h"

#include "espionage/spycard.h"
#include "espionage/spycarddatabase.h"
#include "espionage/spypresence.h"
#include "province/province.h"
#include "state/currentgamestate.h"

#include <algorithm>
#include <string>
#include <vector>

void CCountry::UpdateSpyMissions()
{
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const int64_t now = state.GetCurrentDate().GetHours();
  const CSpyCardDatabase& actions = CSpyCardDatabase::AccessInstance();
  for (CCountry* target : state.GetCountries())
  {
    if (target == nullptr || !target->Exists())
      continue;
    CSpyPresence* record = GetSpyPresence(target->GetCountryTag());
    if (record == nullptr)
      continue;

    std::vector<int32_t> done;
    // Carrying a card out may change the record, so each card is read afresh by its position.
    for (size_t j = 0; j < record->GetPendingCards().size(); ++j)
    {
      const SPendingSpyCard card = record->GetPendingCards()[j];
      const CSpyCardDatabase::SSpyAction* action =
          actions.FindAction(card.name + std::to_string(card.number).c_str());
      if (action == nullptr || now < int64_t{card.start.GetHours()} + int64_t{action->days} * 24)
        continue;
      record->ExecuteCard(static_cast<int32_t>(j), *this, *target);
      done.push_back(card.number);
      if (CProvince* province = state.GetProvince(card.province))
        province->GetCountryTagList().Remove(m_Tag);
    }

    if (record->GetPendingCards().empty() && record->GetMission() != CSpyCard::PLACED_MISSION)
      record->ApplyMissionDay(*this, *target);

    // A remembered card that carrying out took away already is skipped.
    for (const int32_t number : done)
    {
      const std::vector<int32_t> numbers = record->GetCards();
      const auto found = std::find(numbers.begin(), numbers.end(), number);
      if (found != numbers.end())
        record->RemoveCardAt(static_cast<int32_t>(found - numbers.begin()));
    }
  }

  CSpyPresence* own = GetSpyPresence(m_Tag);
  if (own != nullptr && own->GetMission() != SPYMISSION_COUNTER_ESPIONAGE)
    own->UpdateMission(*this, *this);
}
