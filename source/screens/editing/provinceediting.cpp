/*
 * Turns function keys into a mode, a population step and a goods type, and a click into at most
 * one edit command built from them. The commands are returned, not posted. Key, click and waters
 * pass alike do nothing while the object is disabled.
 */
#include "screens/editing/provinceediting.h"

#include "commands/provincecommands.h"
#include "economy/population.h"
#include "province/province.h"
#include "system/windowmessages.h"

#include <cstdlib>
#include <cstring>

namespace
{
constexpr int32_t STEP_COUNT = static_cast<int32_t>(std::size(CProvinceEditing::POPULATION_STEPS));
} // namespace

bool CProvinceEditing::IsSwitchedOn()
{
  // Only the exact text "1" switches on; an unset variable gives null, which must not reach
  // strcmp.
  const char* value = std::getenv(SWITCH_VARIABLE);
  return value != nullptr && std::strcmp(value, "1") == 0;
}

bool CProvinceEditing::OnKey(int32_t key, int32_t goodsCount)
{
  if (!m_Enabled)
    return false;
  if (key == VK_F9)
  {
    // The remainder leads from goods (5) back to off (0), so MODE_COUNT has to stay the last
    // enumerator.
    m_Mode = static_cast<EMode>((m_Mode + 1) % MODE_COUNT);
    return true;
  }
  if (key != VK_F10)
    return false;
  // Index 0 is skipped: with a goodsCount of 5 the type runs 1, 2, 3, 4, 1. A count of 1 or less
  // would make the divisor zero or negative, so it gives 1 directly.
  if (m_Mode == MODE_GOODS)
    m_Goods = goodsCount > 1 ? m_Goods % (goodsCount - 1) + 1 : 1;
  else
    m_Step = (m_Step + 1) % STEP_COUNT;
  return true;
}

std::unique_ptr<CEditProvinceCommand> CProvinceEditing::MakeNationalWatersEdit() const
{
  if (!m_Enabled)
    return nullptr;
  return std::make_unique<CEditProvinceCommand>(CEditProvinceCommand::NATIONAL_WATERS, 0);
}

std::unique_ptr<CEditProvinceCommand> CProvinceEditing::OnClick(const CProvince& province, bool shift, bool pick)
{
  if (!m_Enabled || m_Mode == MODE_OFF)
    return nullptr;
  const int32_t id = province.GetId();
  switch (m_Mode)
  {
  case MODE_POPULATION:
  {
    const int32_t step = GetPopulationStep();
    // A province holding exactly the step can still be emptied.
    if (shift && province.GetPopulation().GetTotalPopulation() < step)
      return nullptr;
    auto edit = std::make_unique<CEditProvinceCommand>(CEditProvinceCommand::POPULATION, id);
    edit->SetValue(shift ? -step : step);
    return edit;
  }
  case MODE_CONTROLLER:
  case MODE_CORE:
  case MODE_OWNER:
  {
    if (pick)
    {
      // Without a valid controller the earlier country stays.
      if (province.GetController().IsValid())
        m_Country = province.GetController();
      return nullptr;
    }
    if (m_Country.IsNull())
      return nullptr;
    // The case labels leave three modes, so the last branch means owner.
    const CEditProvinceCommand::EOperation operation = m_Mode == MODE_CONTROLLER ? CEditProvinceCommand::CONTROLLER
                                                       : m_Mode == MODE_CORE     ? CEditProvinceCommand::CORE
                                                                                 : CEditProvinceCommand::OWNER;
    auto edit = std::make_unique<CEditProvinceCommand>(operation, id);
    edit->SetCountry(m_Country);
    return edit;
  }
  case MODE_GOODS:
  {
    auto edit = std::make_unique<CEditProvinceCommand>(CEditProvinceCommand::ECONOMY_GOOD, id);
    edit->SetValue(m_Goods).SetAmount(m_Quantity);
    return edit;
  }
  default: return nullptr;
  }
}
