/*
 * Checks, applies and reads the order by which a requester asks another country for help at a
 * province. Checking and applying share one test of the named objects, so both can follow the
 * country pointers without testing them again.
 */
#include "commands/alliedobjectivecommand.h"

#include "ai/ai.h"
#include "commands/commandshape.h"
#include "country/country.h"
#include "state/currentgamestate.h"

namespace
{
// Both indexes name countries of the game (not the null one) and the province is on the map.
bool NamesGameObjects(const CGameState& state, int32_t country, int32_t requester, int32_t province)
{
  // Index 0 is refused for countries but allowed for the province; the range tests run before the
  // lookups.
  return country > 0 && requester > 0 && state.GetCountry(country) != nullptr &&
         state.GetCountry(requester) != nullptr && province >= 0 && state.GetProvince(province) != nullptr;
}
} // namespace

bool CSetAlliedObjectiveCommand::IsValid() const
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr || !NamesGameObjects(*state, m_Country, m_Requester, m_Province))
    return false;
  return IsSentForCountry(*this, state->GetCountry(m_Requester)->GetCountryTag());
}

void CSetAlliedObjectiveCommand::Execute()
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  // The objects are looked up again here, but the sender is tested only in IsValid.
  if (state == nullptr || !NamesGameObjects(*state, m_Country, m_Requester, m_Province))
    return;
  if (m_Active)
    state->AddAlliedObjective(m_Province, m_Country, m_Requester);
  else
    state->RemoveAlliedObjective(m_Province, m_Country, m_Requester);
  // The acting country's AI, where this machine runs it, reads the objectives afresh.
  if (CTorAI* ai = state->GetCountry(m_Requester)->GetAI())
    ai->UpdateAlliedObjectives();
}

void CSetAlliedObjectiveCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_COUNTRY || key == KEYWORD_REQUESTER)
  {
    const CCurrentGameState* state = CCurrentGameState::GetExisting();
    // Both keys share this path and differ only in the member filled; without a game the bound is
    // 0.
    ReadIndexMember(reader, key == KEYWORD_COUNTRY ? m_Country : m_Requester,
                    state != nullptr ? state->GetCountryCount() : 0);
    return;
  }
  TFieldCommand::ReadMember(reader, key);
}
