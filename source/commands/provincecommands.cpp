/*
 * Checks and carries out commands that change a province: conquest, renaming, scenario edits and
 * the priority flag. Each Execute calls its own IsValid first and does nothing on a refusal, which
 * is why the province lookups after it have no null test. Conquest, renaming and edits need the
 * host as sender, while the priority flag needs a sender for the country that controls the
 * province. Edits also need a game of one machine and are handed to ProvinceEdit.
 */
#include "commands/provincecommands.h"

#include "commands/commandshape.h"
#include "economy/economygoods.h"
#include "ingame/ingameidler.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "province/provinceedit.h"
#include "state/currentgamestate.h"

bool CConquerProvinceCommand::IsValid() const
{
  // The province field admits 0 when read and starts at 0, so the stricter PROVINCE_ONLY check has
  // to be made here, before Execute looks the province up.
  return m_Owner.GetIndex() != 0 && m_Owner.GetCountry() != nullptr && IsProvinceMember(m_Province, PROVINCE_ONLY) &&
         IsSentByHost(*this);
}

void CConquerProvinceCommand::Execute()
{
  if (!IsValid())
    return;
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  state.GetProvince(m_Province)->Conquer(m_Owner, state.GetCurrentDate(), true, true, false);
}

bool CChangeProvinceNameCommand::IsValid() const
{
  return IsProvinceMember(m_Province, PROVINCE_ONLY) && IsSentByHost(*this);
}

void CChangeProvinceNameCommand::Execute()
{
  if (!IsValid())
    return;
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  state.GetProvince(m_Province)->SetName(m_Name);
  // Without a map shown (a headless game) the name alone changes.
  if (CInGameIdler* idler = state.GetInGameIdler())
    idler->RequestUpdate(PROVINCE_NAME_REFRESH | 1u, m_Province);
}

namespace
{
// An unknown id or a province without a template counts as not sea, so callers may pass any id.
bool IsSeaProvince(int32_t id)
{
  const CProvince* province = CCurrentGameState::GetInstance()->GetProvince(id);
  return province != nullptr && province->GetTemplate() != nullptr && !province->GetTemplate()->IsLand();
}

// No player of another machine takes part: a game of one machine.
bool IsOneMachineGame(const CCurrentGameState& state, int32_t machineId)
{
  if (state.IsMultiplayer())
    return false;
  // Removed players and those with machine id -1 are passed over. With sender 3, a list of 3, -1
  // and a removed 5 gives true; a 5 still in the list gives false.
  for (auto node = state.GetPlayers().GetHead(); node != nullptr; node = node->next)
    if (!node->removed && node->value.GetMachineId() != -1 && node->value.GetMachineId() != machineId)
      return false;
  return true;
}
} // namespace

bool CEditProvinceCommand::IsValid() const
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr || !IsSentByHost(*this) || !IsOneMachineGame(*state, GetSenderMachineId()))
    return false;
  // Settled before the PROVINCE_ONLY check because 0 is meaningful here: it selects the whole map.
  if (m_Operation == NATIONAL_WATERS)
    return m_Province == 0 || IsSeaProvince(m_Province);
  if (!IsProvinceMember(m_Province, PROVINCE_ONLY))
    return false;
  switch (m_Operation)
  {
  case POPULATION:
    // Added in 64 bits so that the sum cannot wrap. With 1000 people, -1000 leaves 0 and passes,
    // while -1001 is refused.
    return int64_t{state->GetProvince(m_Province)->GetPopulation().GetTotalPopulation()} + m_Value >= 0;
  case CONTROLLER:
  case CORE:
  case OWNER: return m_Country.IsValid() && m_Country.GetCountry() != nullptr;
  case ECONOMY_GOOD:
  {
    const CEconomyGoodsTemplateDataBase* goods = CEconomyGoodsTemplateDataBase::GetInstance();
    // Index 0 is refused and an amount of zero is accepted: with 5 templates, values 1 to 4 pass.
    return m_Value > 0 && m_Value < goods->GetTemplateCount() && m_Amount >= CFixedPoint();
  }
  case BUILDING_LEVEL: return m_Value >= 0 && !m_Building.IsEmpty();
  default: return false;
  }
}

void CEditProvinceCommand::Execute()
{
  if (!IsValid())
    return;
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  if (m_Operation == NATIONAL_WATERS)
  {
    // For province 0 the walk covers ids 1 to count - 1, skipping land; for a given province it
    // starts there and the break ends it after one pass.
    for (int32_t id = m_Province == 0 ? 1 : m_Province; id < state.GetProvinceCount(); ++id)
    {
      if (IsSeaProvince(id))
        ProvinceEdit::UpdateNationalWaters(*state.GetProvince(id));
      if (m_Province != 0)
        break;
    }
    return;
  }
  CProvince& province = *state.GetProvince(m_Province);
  switch (m_Operation)
  {
  case POPULATION: ProvinceEdit::EditPopulation(province, m_Value); break;
  case CONTROLLER: ProvinceEdit::EditController(province, m_Country); break;
  case CORE: ProvinceEdit::EditCore(province, m_Country); break;
  case OWNER: ProvinceEdit::EditOwner(province, m_Country); break;
  case ECONOMY_GOOD: ProvinceEdit::EditEconomyGood(province, m_Value, m_Amount); break;
  case BUILDING_LEVEL: ProvinceEdit::EditBuildingLevel(province, m_Value, m_Building); break;
  default: break;
  }
}

bool CSetProvincePriorityCommand::IsValid() const
{
  if (m_Country.GetIndex() == 0 || m_Country.GetCountry() == nullptr || !IsProvinceMember(m_Province, PROVINCE_ONLY) ||
      !IsSentForCountry(*this, m_Country))
    return false;
  const CProvince* province = CCurrentGameState::GetInstance()->GetProvince(m_Province);
  // Control decides, not ownership: an occupier may set the flag, and an owner who has lost
  // control may not.
  return province != nullptr && province->GetController().GetIndex() == m_Country.GetIndex();
}

void CSetProvincePriorityCommand::Execute()
{
  if (IsValid())
    CCurrentGameState::GetInstance()->GetProvince(m_Province)->SetPriority(m_Priority != 0);
}
