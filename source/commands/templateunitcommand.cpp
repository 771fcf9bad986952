/*
 * Builds a unit from a template under ids fixed before the command is sent, then places it in the
 * template's province. The constructor reserves the ids, the stream carries them with the
 * template, and IsValid refuses them if one is taken. Execute then builds the unit, hands it to
 * its owner and tells the map and combat side.
 */
#include "commands/templateunitcommand.h"

#include "ai/aiagent.h"
#include "combat/combatmanager.h"
#include "commands/commandshape.h"
#include "core/random.h"
#include "country/country.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"
#include "unit/unittemplate.h"

CTemplateUnitCommand::CTemplateUnitCommand() : CCommand(KEYWORD_TEMPLATE_UNIT, false, 0, 0) {}

CTemplateUnitCommand::CTemplateUnitCommand(std::shared_ptr<const CUnitTemplate> unit, const CCountryTag& owner)
    : CCommand(KEYWORD_TEMPLATE_UNIT, false, 0, 0), m_Owner(owner), m_Template(std::move(unit))
{
  // The member is tested because the move has emptied the parameter. A null or oversized template
  // reserves nothing, and IsValid refuses both.
  if (m_Template != nullptr && SubUnitCount() <= MAX_SUB_UNITS)
    m_Unit = IdRegistry::ReserveIds(static_cast<int32_t>(SubUnitCount()));
}

int32_t CTemplateUnitCommand::GetType() const { return KEYWORD_TEMPLATE_UNIT; }

std::unique_ptr<CCommand> CTemplateUnitCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

size_t CTemplateUnitCommand::SubUnitCount() const
{
  return m_Template != nullptr ? m_Template->GetSubUnits().size() : 0;
}

bool CTemplateUnitCommand::IsValid() const
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // Only a tutorial sends it, and a tutorial is a game of one machine: in a multiplayer game it would hand any
  // peer free units.
  if (state == nullptr || state->IsMultiplayer() || m_Template == nullptr || !m_Owner.IsValid() ||
      m_Owner.GetIndex() >= state->GetCountryCount() || !IsSentForCountry(*this, m_Owner) ||
      !IsProvinceMember(m_Template->GetLocation(), PROVINCE_ONLY) || SubUnitCount() > MAX_SUB_UNITS ||
      m_Unit.IsNull())
    return false;
  // The bound is inclusive: three sub-units mean four ids, offset 0 for the unit and 1 to 3 for
  // them. The size test above keeps this loop to 65 lookups.
  for (size_t i = 0; i <= SubUnitCount(); ++i)
    if (IdRegistry::Find(CUnitTemplate::IdAfter(m_Unit, i)) != nullptr)
      return false;
  return true;
}

void CTemplateUnitCommand::Execute()
{
  if (!IsValid())
    return;
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  // The flag is put back at the end even when no unit was made, so a return added in between must
  // restore it too.
  const bool mode = GetRandomModeFlag();
  SetRandomModeFlag(true);
  std::unique_ptr<CUnit> made = m_Template->CreateUnit(m_Owner, m_Unit);
  if (made != nullptr)
  {
    CProvince* province = state.GetProvince(m_Template->GetLocation());
    // The unique pointer gives the unit up here, just before the country receives it.
    CUnit* unit = made.release();
    unit->SetDisplay(state.GetInGameIdler());
    m_Owner.GetCountry()->AddUnit(unit);
    unit->SetLocation(province);
    unit->RebuildMapObject();
    unit->SetLocation(province);
    unit->UpdateCounterStyle();
    state.GetCombatManager().OnUnitEntersProvince(unit, province);
    NotifyUnitCreated(unit);
  }
  SetRandomModeFlag(mode);
}

void CTemplateUnitCommand::WriteMembers(ScriptWriter& writer) const
{
  WriteCountryMember(writer, KEYWORD_COUNTRY, m_Owner);
  // The key tells the reader which kind of template follows. It must stay ahead of the id: read
  // the other way round, the sub-unit count would still be zero when the id is handled.
  if (m_Template != nullptr)
    writer.WriteMember(m_Template->IsArmy() ? KEYWORD_ARMY : KEYWORD_NAVY, *m_Template);
  writer.WriteMember(KEYWORD_ID, m_Unit);
  CCommand::WriteMembers(writer);
}

void CTemplateUnitCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_COUNTRY: ReadCountryMember(reader, m_Owner); break;
  case KEYWORD_ARMY:
  case KEYWORD_NAVY: m_Template = ReadUnitTemplate(reader, key); break;
  case KEYWORD_ID:
    reader.ReadId(m_Unit);
    // The template comes first in the written form: its sub-units are known here.
    if (SubUnitCount() <= MAX_SUB_UNITS)
      NumberPastReservation(m_Unit, static_cast<int64_t>(SubUnitCount()));
    break;
  default: CCommand::ReadMember(reader, key); break;
  }
}
