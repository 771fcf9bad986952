/*
 * Turns orders about units and deployments into changes of a country's lists and the map. Each
 * command carries ids, a country and numbers rather than pointers, and looks the objects up again
 * when it is validated and when it is executed, since they may have gone in between. Execute
 * therefore begins with IsValid and then relies on what that proved, using the same lookup helpers
 * so that both take the same branch. Creation builds and registers a unit under an id chosen
 * beforehand, deployment places a listed item or finishes a queued division early, and removal
 * destroys a listed item together with any unit it holds.
 */
#include "commands/deploymentcommands.h"

#include "ai/aiagent.h"
#include "config/defines.h"
#include "core/random.h"
#include "country/country.h"
#include "economy/construction.h"
#include "ingame/ingameidler.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "unit/deployment.h"
#include "province/unitbaseprovince.h"
#include "unit/unitbase.h"
#include "unit/unit.h"

#include <algorithm>

// Searches only the list of the given country, so the id of another country's deployment gives
// null. The pointer is borrowed: the country's list owns the deployment, and the pointer dies with
// it once it is removed.
CDeployment* FindCountryDeployment(const CCountryTag& tag, const CID& id)
{
  const CCountry* country = tag.GetIndex() > 0 ? tag.GetCountry() : nullptr;
  if (country == nullptr || id.IsNull())
    return nullptr;
  const auto& list = country->GetDeployments();
  const auto found =
      std::find_if(list.begin(), list.end(), [&id](const std::unique_ptr<CDeployment>& own) { return own->GetId() == id; });
  return found != list.end() ? found->get() : nullptr;
}

// --- An empty unit ---

CCreateUnitCommand::CCreateUnitCommand(const CCountryTag& country, const CID& unit, int32_t province, int32_t kind,
                                       bool clientOnly, int32_t base)
    : CCommand(KEYWORD_CREATE_UNIT, false, 0, 0), m_Country(country), m_Province(province), m_Unit(unit),
      m_Kind(kind), m_ClientOnly(clientOnly), m_Base(base)
{
}

int32_t CCreateUnitCommand::GetType() const { return KEYWORD_CREATE_UNIT; }

std::unique_ptr<CCommand> CCreateUnitCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CCreateUnitCommand::IsValid() const
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // The null test of the state must come before the country count is read from it. The id must
  // still be free in the registry, because Execute registers the new unit under it. A base is
  // optional: NO_PROVINCE passes without any look at the map.
  return !m_ClientOnly && state != nullptr && m_Country.GetIndex() > 0 &&
         m_Country.GetIndex() < state->GetCountryCount() && IsSentForCountry(*this, m_Country) &&
         IsProvinceMember(m_Province, PROVINCE_ONLY) && m_Kind >= ARMY && m_Kind <= AIR && !m_Unit.IsNull() &&
         IdRegistry::Find(m_Unit) == nullptr && (m_Base == NO_PROVINCE || IsProvinceMember(m_Base, PROVINCE_OR_ZERO));
}

void CCreateUnitCommand::Execute()
{
  if (!IsValid())
    return;
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  CCountry& country = *m_Country.GetCountry();
  CProvince* province = state.GetProvince(m_Province);
  // The flag is saved, set for the whole creation and put back at the end. A return added between
  // here and the last line would have to restore it as well.
  const bool mode = GetRandomModeFlag();
  SetRandomModeFlag(true);
  // Anything other than NAVY or AIR becomes a division, which is right only because IsValid has
  // already limited the kind to 0, 1 or 2.
  const CUnit::EKind kind = m_Kind == NAVY ? CUnit::KIND_NAVY : m_Kind == AIR ? CUnit::KIND_AIR : CUnit::KIND_DIVISION;
  // From release() on, no smart pointer in this method holds the unit; it is handed to the country
  // by AddUnit below.
  CUnit* unit = CreateUnit(kind, m_Country).release();
  unit->SetUnitKind(kind);
  unit->RegisterId(m_Unit);
  unit->SetOwner(m_Country);
  unit->SetDisplay(state.GetInGameIdler());
  // The name is asked for with the unit itself as argument, so its kind and owner are set before
  // this call; moved up, it would name a unit that has neither yet.
  unit->SetName(country.GetNameForUnit(*unit));
  country.AddUnit(unit);
  unit->SetLocation(province);
  unit->RebuildMapObject();
  unit->SetLocation(province);
  unit->UpdateCounterStyle();
  // Armies have no base, so a base sent for one is ignored. A base whose province cannot be found
  // leaves the unit without one instead of failing the command.
  if (m_Base != NO_PROVINCE && !unit->IsArmy())
    if (CProvince* home = state.GetProvince(m_Base))
      unit->SetBase(unit->IsNavy() ? static_cast<CUnitBase*>(&home->GetNavalBase()) : &home->GetAirBase());
  // Announced last, when the unit already has its name, place and base, and while the random-mode
  // flag is still set.
  NotifyUnitCreated(unit);
  SetRandomModeFlag(mode);
}

void CCreateUnitCommand::WriteMembers(ScriptWriter& writer) const
{
  WriteCountryMember(writer, KEYWORD_COUNTRY, m_Country);
  writer.WriteMember(KEYWORD_PROVINCE, m_Province);
  writer.WriteMember(KEYWORD_ID, m_Unit);
  writer.WriteMember(KEYWORD_TYPE, m_Kind);
  // Written only when true; a reader that does not meet the key keeps the false of its default
  // constructor.
  if (m_ClientOnly)
    writer.WriteMember(KEYWORD_CLIENT_ONLY, true);
  writer.WriteMember(KEYWORD_BASE, m_Base);
  CCommand::WriteMembers(writer);
}

void CCreateUnitCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_COUNTRY: ReadCountryMember(reader, m_Country); break;
  // Reading accepts more than IsValid does: -1, the default constructor's value, can be read, but
  // the command is then refused because a real province is required.
  case KEYWORD_PROVINCE: ReadProvinceMember(reader, m_Province, PROVINCE_OR_MINUS_ONE); break;
  case KEYWORD_ID:
    reader.ReadId(m_Unit);
    NumberPastReservation(m_Unit, 0);
    break;
  case KEYWORD_TYPE: reader.ReadInt(m_Kind); break;
  case KEYWORD_CLIENT_ONLY: reader.ReadBool(m_ClientOnly); break;
  // The base may be read as a province, as 0 or as -1, the same range that IsValid accepts.
  case KEYWORD_BASE: ReadProvinceMember(reader, m_Base, PROVINCE_OR_ZERO | PROVINCE_OR_MINUS_ONE); break;
  default: CCommand::ReadMember(reader, key); break;
  }
}

// --- Deploying ---

CDeployUnitCommand::CDeployUnitCommand(const CCountryTag& country, const CID& deployment, const CID& target,
                                       int32_t location)
    : CCommand(KEYWORD_DEPLOY_UNIT, false, 0, 0), m_Country(country), m_Deployment(deployment), m_Target(target),
      m_Location(location)
{
}

int32_t CDeployUnitCommand::GetType() const { return KEYWORD_DEPLOY_UNIT; }

std::unique_ptr<CCommand> CDeployUnitCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

namespace
{
// An id that belongs to something other than a unit gives null through the dynamic_cast, just like
// an unknown id.
CUnit* FindUnit(const CID& id) { return id.IsNull() ? nullptr : dynamic_cast<CUnit*>(IdRegistry::Find(id)); }
} // namespace

namespace
{
// A land item of the country's queue whose current unit has the work the early deployment asks done.
CMilitaryConstruction* FindEarlyDivision(const CCountryTag& tag, const CID& id)
{
  CCountry* country = tag.GetIndex() > 0 ? tag.GetCountry() : nullptr;
  auto* item = country != nullptr && !id.IsNull() ? dynamic_cast<CConstruction*>(IdRegistry::Find(id)) : nullptr;
  // The registry is not limited to one country, so finding the item is not enough; it must also
  // stand in this country's own queue.
  if (item == nullptr || !country->GetConstructions().Contains(item))
    return nullptr;
  CMilitaryConstruction* military = item->GetMilitary();
  if (military == nullptr || !military->IsLand() ||
      military->GetProgressRatio() < GetDefine(DEFINE_MILITARY_MINIMUM_DEPLOY).GetRaw())
    return nullptr;
  return military;
}
} // namespace

bool CDeployUnitCommand::IsValid() const
{
  if (!IsSentForCountry(*this, m_Country))
    return false;
  const CDeployment* deployment = FindCountryDeployment(m_Country, m_Deployment);
  // An id that is not in the deployment list may still name a division in the queue. A target
  // cannot be combined with that, since the finished unit is not joined to another one here.
  if (deployment == nullptr)
    return m_Target.IsNull() && FindEarlyDivision(m_Country, m_Deployment) != nullptr;
  // With an existing target the location is not examined at all. A target id that no longer finds
  // a unit falls through to the location check, and Execute falls through in the same way.
  if (const CUnit* target = FindUnit(m_Target))
    return target->GetOwner() == m_Country && deployment->IsUnitDeployment();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr && IsProvinceMember(m_Location, PROVINCE_ONLY) &&
         deployment->CanDeployIn(state->GetProvince(m_Location));
}

void CDeployUnitCommand::Execute()
{
  if (!IsValid())
    return;
  CCountry& country = *m_Country.GetCountry();
  CDeployment* deployment = FindCountryDeployment(m_Country, m_Deployment);
  if (deployment == nullptr)
  {
    // Not tested for null, because with no deployment IsValid can have succeeded only by finding
    // this item.
    CMilitaryConstruction* item = FindEarlyDivision(m_Country, m_Deployment);
    // On true the item is finished with: it leaves the queue first and is freed afterwards, so the
    // queue never holds a pointer to a deleted item. On false it stays queued.
    if (item->CompleteEarly())
    {
      country.RemoveConstruction(item);
      delete item;
    }
    // Runs whether or not the item was removed, and after the removal, so that a deleted item is
    // no longer in the queue being priced.
    RepriceAfterCompletion(country);
    return;
  }
  if (CUnit* target = FindUnit(m_Target))
  {
    // What becomes of the deployment is left to TransferSubUnit; the pointer is not used again
    // after this call.
    country.TransferSubUnit(deployment, target);
    return;
  }
  deployment->Deploy(CCurrentGameState::GetInstance()->GetProvince(m_Location));
  // RemoveDeployment hands ownership back, and dropping the result destroys the deployment. It
  // must therefore follow Deploy, which still needs the object.
  country.RemoveDeployment(deployment);
}

void CDeployUnitCommand::WriteMembers(ScriptWriter& writer) const
{
  WriteCountryMember(writer, KEYWORD_COUNTRY, m_Country);
  writer.WriteMember(KEYWORD_ID, m_Deployment);
  writer.WriteMember(KEYWORD_TARGET, m_Target);
  writer.WriteMember(KEYWORD_LOCATION, m_Location);
  CCommand::WriteMembers(writer);
}

void CDeployUnitCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_COUNTRY: ReadCountryMember(reader, m_Country); break;
  case KEYWORD_ID: reader.ReadId(m_Deployment); break;
  case KEYWORD_TARGET: reader.ReadId(m_Target); break;
  // Zero is accepted because it is the default location, which stays unused when a target or a
  // queued division is named.
  case KEYWORD_LOCATION: ReadProvinceMember(reader, m_Location, PROVINCE_OR_ZERO); break;
  default: CCommand::ReadMember(reader, key); break;
  }
}

// --- Removing ---

CRemoveDeploymentCommand::CRemoveDeploymentCommand(int32_t country, const CID& deployment)
    : CCommand(KEYWORD_REMOVE_DEPLOYMENT, false, 0, 0), m_Country(country), m_Deployment(deployment)
{
}

int32_t CRemoveDeploymentCommand::GetType() const { return KEYWORD_REMOVE_DEPLOYMENT; }

std::unique_ptr<CCommand> CRemoveDeploymentCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

namespace
{
// Maps a table index to a tag and answers with the empty tag when there is no game, the index is
// out of range or the slot holds no country. With a count of 200, the indexes 1 to 199 can
// succeed.
CCountryTag TagOfIndex(int32_t index)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr || index <= 0 || index >= state->GetCountryCount())
    return CCountryTag();
  const CCountry* country = state->GetCountry(index);
  return country != nullptr ? country->GetCountryTag() : CCountryTag();
}
} // namespace

bool CRemoveDeploymentCommand::IsValid() const
{
  const CCountryTag tag = TagOfIndex(m_Country);
  // An empty tag finds no deployment, so the question of who controls the country is asked only
  // for a real one.
  return FindCountryDeployment(tag, m_Deployment) != nullptr && IsSentForCountry(*this, tag);
}

void CRemoveDeploymentCommand::Execute()
{
  if (!IsValid())
    return;
  const CCountryTag tag = TagOfIndex(m_Country);
  // The local pointer owns the removed deployment and destroys it when the method returns. The
  // unit is released from it first, so that it goes through the game state's deletion instead of
  // ending with its holder.
  const std::unique_ptr<CDeployment> removed = tag.GetCountry()->RemoveDeployment(FindCountryDeployment(tag, m_Deployment));
  // The unit it holds was never placed, but the AI and the lists may know it: it is unlinked like any other, and
  // nothing of it is refunded.
  if (auto* units = dynamic_cast<CUnitDeployment*>(removed.get()))
    if (std::unique_ptr<CUnit> unit = units->ReleaseUnit())
      CCurrentGameState::GetInstance()->DeleteUnitWithoutRefund(unit.release());
}

void CRemoveDeploymentCommand::WriteMembers(ScriptWriter& writer) const
{
  // The country is written as its plain table index here, not through WriteCountryMember as in the
  // other two commands, and ReadMember expects the same form.
  writer.WriteMember(KEYWORD_COUNTRY, m_Country);
  writer.WriteMember(KEYWORD_ID, m_Deployment);
  CCommand::WriteMembers(writer);
}

void CRemoveDeploymentCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_COUNTRY:
  {
    const CCurrentGameState* state = CCurrentGameState::GetExisting();
    // Without a game state the bound is 0, which leaves no index in range.
    ReadIndexMember(reader, m_Country, state != nullptr ? state->GetCountryCount() : 0);
    break;
  }
  case KEYWORD_ID: reader.ReadId(m_Deployment); break;
  default: CCommand::ReadMember(reader, key); break;
  }
}
