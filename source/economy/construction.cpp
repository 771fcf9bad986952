#include "economy/construction.h"

#include "config/defines.h"
#include "core/log.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/provinceeconomy.h"
#include "log/logcategories.h"
#include "messages/messagehandler.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "text/localisedtext.h"
#include "unit/deployment.h"

#include <iterator>

namespace
{
constexpr int32_t KINDS[] = {KEYWORD_BUILDING_CONSTRUCTION, KEYWORD_MILITARY_CONSTRUCTION, KEYWORD_CONVOY_CONSTRUCTION,
                             KEYWORD_ECONOMY_BUILDING_CONSTRUCTION};

const SLuaMember CONSTRUCTION_LUA_MEMBERS[] = {
    {"GetCost", "(self)", "CConstruction::GetCost"},
    {"GetSize", "(self)", "CConstruction::GetSize"},
    {"IsBuilding", "(self)", "CConstruction::IsBuilding"},
    {"IsConvoy", "(self)", "CConstruction::IsConvoy"},
    {"IsMilitary", "(self)", "CConstruction::IsMilitary"},
    {"GetMilitary", "(self)", "CConstruction::GetMilitary: the item as a military item, or nil"},
};

CString Localise(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

// The name, and " (" the province's name ")" when there is a province.
CString WithPlace(const CString& name, const CProvince* province)
{
  if (province == nullptr)
    return name;
  return name + " (" + province->GetName() + ")";
}

void ReadTag(ScriptReader& reader, CCountryTag& tag)
{
  CString text;
  if (reader.ReadString(text))
    tag = CCountryTag::Find(text.GetCharPtr());
}

int64_t Raw(CFixedPoint value) { return value.GetRaw(); }
CFixedPoint FromRaw64(int64_t raw) { return CFixedPoint::FromSaturatedRaw(raw); }
} // namespace

bool CConstruction::IsConstructionKeyword(int32_t keyword)
{
  for (const int32_t kind : KINDS)
    if (kind == keyword)
      return true;
  return false;
}

std::unique_ptr<CConstruction> CConstruction::Create(int32_t keyword)
{
  switch (keyword)
  {
  case KEYWORD_BUILDING_CONSTRUCTION: return std::make_unique<CBuildingConstruction>();
  case KEYWORD_ECONOMY_BUILDING_CONSTRUCTION: return std::make_unique<CEconomyBuildingConstruction>();
  case KEYWORD_CONVOY_CONSTRUCTION: return std::make_unique<CConvoyConstruction>();
  case KEYWORD_MILITARY_CONSTRUCTION: return std::make_unique<CMilitaryConstruction>();
  default: return nullptr;
  }
}

CConstruction::CConstruction(int32_t keyword) { SetKeyword(keyword); }

CConstruction::~CConstruction() = default;

void CConstruction::SetProvince(CProvince* province)
{
  m_Location = province;
  Recalculate();
}

void CConstruction::Advance(CFixedPoint fraction)
{
  if (m_Cost == CFixedPoint())
  {
    m_Progress += CFixedPoint::One();
    m_Status = CFixedPoint::One();
    return;
  }
  m_Progress += fraction;
  if (fraction >= CFixedPoint::One())
    m_Status = CFixedPoint::One();
  else if (fraction > CFixedPoint() && m_Cost > CFixedPoint())
    m_Status = fraction;
  else
    m_Status = CFixedPoint();
}

bool CConstruction::CountOff()
{
  m_Progress -= m_Duration;
  --m_Size;
  return m_Size < 1;
}

bool CConstruction::IsCountryDead() const
{
  const CCountry* country = GetOrderingCountry();
  return !IsRebelTag(m_Country) && (country == nullptr || country->GetNumberOfOwnedProvinces() < 1);
}

void CConstruction::PostDone(const CString& name) const
{
  const CCountryTag& owner = m_Location->GetOwner();
  // Only what the player is shown depends on whose machine this is.
  if (!IsLocalPlayersCountry(owner))
    return;
  CMessageHandler& handler = CMessageHandler::Get();
  const TextVariableList variables = {{CString("NAME"), name}, {CString("PROV"), m_Location->GetName()}};
  handler.HandleMessage(CMessage(handler.FindMessageType(CString("BUILDING_DONE")), variables, owner, m_Location, owner));
}

CTorDate CConstruction::GetEstimatedCompletionDate(const CTorDate& today) const
{
  const int64_t rate = m_Progress != CFixedPoint() ? m_Status.GetRaw() : 1000;
  if (rate == 0)
    return CTorDate::FromText("---");
  const int64_t left = (int64_t{m_Duration.GetRaw()} - m_Progress.GetRaw()) * 1000 / rate;
  const int64_t days = left / 1000 + (left % 1000 > 0 ? 1 : 0);
  const int64_t hour = int64_t{today.GetHours()} + days * 24;
  const int64_t sinceEpoch = hour - CTorDate::EPOCH_HOURS;
  const int64_t hourOfDay = (sinceEpoch % 24 + 24) % 24;
  return CTorDate::FromHours(static_cast<int32_t>(hour - hourOfDay));
}

CString CConstruction::GetEstimatedCompletionText(const CTorDate& today) const
{
  const int64_t rate = m_Progress != CFixedPoint() ? m_Status.GetRaw() : 1000;
  if (rate == 0)
    return CString("---");
  return GetEstimatedCompletionDate(today).ToDisplayText(false, false);
}

void CConstruction::WriteMembers(ScriptWriter& writer) const
{
  CReferenceObject::WriteMembers(writer);
  writer.WriteMember(KEYWORD_SIZE, m_Size);
  writer.WriteMember(KEYWORD_COST, m_Cost);
  writer.WriteMember(KEYWORD_DURATION, m_Duration);
  writer.WriteMember(KEYWORD_PROGRESS, m_Progress);
  writer.WriteMember(KEYWORD_STATUS, m_Status);
  if (m_Location != nullptr)
    writer.WriteMember(KEYWORD_LOCATION, m_Location->GetId());
  if (m_Country.IsValid())
    writer.WriteMember(KEYWORD_COUNTRY, CString(m_Country.GetTag()));
  if (m_Builder.IsValid())
    writer.WriteMember(KEYWORD_BUILDER, CString(m_Builder.GetTag()));
}

void CConstruction::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_LOCATION:
  {
    const CGameState* state = CCurrentGameState::GetExisting();
    const int32_t last = state != nullptr ? state->GetProvinceCount() - 1 : -1;
    int32_t id = 0;
    CProvince* province = nullptr;
    if (last >= 1 && reader.ReadInt(id, 1, last))
      province = state->GetProvince(id);
    else if (last < 1)
      reader.ReportMalformed();
    // Kept until the country drops the item: a location it would not find is none.
    if (province != nullptr)
      m_Location = province;
    else
      Refuse();
    return;
  }
  case KEYWORD_COUNTRY: ReadTag(reader, m_Country); return;
  case KEYWORD_BUILDER: ReadTag(reader, m_Builder); return;
  case KEYWORD_SIZE: reader.ReadInt(m_Size, 0, INT32_MAX); return;
  case KEYWORD_COST: reader.ReadFixedPoint(m_Cost); return;
  case KEYWORD_DURATION: reader.ReadFixedPoint(m_Duration); return;
  case KEYWORD_PROGRESS: reader.ReadFixedPoint(m_Progress); return;
  case KEYWORD_STATUS: reader.ReadFixedPoint(m_Status); return;
  case KEYWORD_PROGRESS_PERCENT:
  {
    CFixedPoint value;
    if (reader.ReadFixedPoint(value))
      m_Duration = -value;
    return;
  }
  default: CReferenceObject::ReadMember(reader, key); return;
  }
}

bool CConstruction::CountOffAndRecost()
{
  const bool finished = CountOff();
  if (!finished)
    CalcCost();
  return finished;
}

bool CConstruction::ReadTableIndex(ScriptReader& reader, int32_t count, int32_t& index)
{
  // The null entry at index 0 is nothing to build.
  if (count > 1 && reader.ReadInt(index, 1, count - 1))
    return true;
  if (count <= 1)
    reader.ReportMalformed();
  Refuse();
  return false;
}

void CConstruction::AfterRead()
{
  // Another object under the same id would leave one of them unreachable.
  if (!GetId().IsNull() && !TryRegisterId(GetId()))
  {
    KLOG(LOG_ERROR) << "Construction id " << static_cast<int32_t>(GetId().GetNumber()) << " of type "
                    << static_cast<int32_t>(GetId().GetType()) << " is another object's; the item is dropped"
                    << std::endl;
    Refuse();
  }
}

// --- Building items ---

CBuildingConstruction::CBuildingConstruction() : CConstruction(KEYWORD_BUILDING_CONSTRUCTION) {}

int32_t CBuildingConstruction::GetTypeToken() const { return KEYWORD_BUILDING_CONSTRUCTION; }

CString CBuildingConstruction::GetName() const
{
  return WithPlace(m_Building != nullptr ? m_Building->GetName() : CString(), GetProvince());
}

void CBuildingConstruction::CalcCost()
{
  const CCountry* country = GetOrderingCountry();
  if (country == nullptr || m_Building == nullptr)
    return;
  SetCost(country->GetBuildCost(m_Building));
  SetDuration(CFixedPoint(country->GetBuildingBuildTime(m_Building)));
}

bool CBuildingConstruction::CompleteOne()
{
  if (IsCountryDead())
    return true;
  CProvince* location = GetProvince();
  if (m_Building != nullptr && m_Building->IsCapital() && location == nullptr)
  {
    if (CCountry* country = GetOrderingCountry())
    {
      auto deployment = std::make_unique<CBuildingDeployment>(GetCountry());
      // A fresh id from the game's own counter, the same on every machine: the item's id moved on by the
      // count could be another object's.
      deployment->RegisterId(NewUnitId());
      deployment->SetBuilding(m_Building);
      deployment->SetCount(1);
      country->AddDeployment(std::move(deployment));
    }
    ++m_Count;
  }
  else if (location != nullptr && m_Building != nullptr)
  {
    if (CProvinceBuilding* record = location->GetBuilding(m_Building))
      record->AddLevel(CFixedPoint::One(), false);
    PostDone(m_Building->GetName());
  }
  return CountOffAndRecost();
}

void CBuildingConstruction::WriteMembers(ScriptWriter& writer) const
{
  CConstruction::WriteMembers(writer);
  writer.WriteMember(KEYWORD_BUILDING, m_Building != nullptr ? m_Building->GetIndex() : 0);
  if (m_Count != 0)
    writer.WriteMember(KEYWORD_COUNT, m_Count);
}

void CBuildingConstruction::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_BUILDING:
  {
    const CBuildingDataBase* buildings = CBuildingDataBase::GetInstance();
    int32_t index = 0;
    if (ReadTableIndex(reader, buildings->GetBuildingCount(), index))
      m_Building = buildings->GetBuildingFromIndex(index);
    return;
  }
  case KEYWORD_COUNT: reader.ReadInt(m_Count, 0, INT32_MAX); return;
  default: CConstruction::ReadMember(reader, key); return;
  }
}

// --- Economy-building items ---

CEconomyBuildingConstruction::CEconomyBuildingConstruction() : CConstruction(KEYWORD_ECONOMY_BUILDING_CONSTRUCTION) {}

int32_t CEconomyBuildingConstruction::GetTypeToken() const { return KEYWORD_ECONOMY_BUILDING_CONSTRUCTION; }

CString CEconomyBuildingConstruction::GetName() const
{
  return WithPlace(m_Template != nullptr ? m_Template->GetName() : CString(), GetProvince());
}

void CEconomyBuildingConstruction::CalcCost()
{
  const CCountry* country = GetOrderingCountry();
  if (country == nullptr || m_Template == nullptr)
    return;
  const int64_t days = m_Template->GetBuildTime(*country);
  int64_t factor = 1000;
  if (const CProvince* location = GetProvince())
  {
    const CProvinceEconomy& economy = location->GetProvinceEconomy();
    int64_t price = 1000;
    const CEconomyBuilding* special = economy.GetSpecialBuilding();
    if (special != nullptr && special->GetTemplate() == m_Template && special->IsInProgress())
      price = Raw(special->GetPrice());
    const CEconomyBuilding* building = economy.GetEconomyBuilding();
    if (building != nullptr && building->GetTemplate() == m_Template && building->IsInProgress())
      price = Raw(building->GetPrice());
    int64_t modifier = 1000;
    if (const CCountry* controller = location->GetController().GetCountry())
    {
      const CModifier& global = controller->GetGlobalModifier();
      modifier += Raw(global.GetValue("country_economy_building_cost")) +
                  Raw(global.GetValue("country_buildingcost_modifier"));
    }
    factor = price * modifier / 1000;
  }
  SetCost(FromRaw64(Raw(m_Template->GetCost()) * factor / 1000));
  SetDuration(FromRaw64(days * 1000));
}

bool CEconomyBuildingConstruction::CompleteOne()
{
  if (IsCountryDead())
    return true;
  CProvince* location = GetProvince();
  if (location != nullptr && m_Template != nullptr)
  {
    CProvinceEconomy& economy = location->GetProvinceEconomy();
    const bool special = m_Template->GetType() == KEYWORD_SPECIAL_BUILDING;
    CEconomyBuilding* building = special ? economy.GetSpecialBuilding() : economy.GetEconomyBuilding();
    if (building == nullptr || building->GetTemplate() != m_Template)
    {
      // Taken by an occupation, or missing from an old save: built anew rather than followed.
      KLOG(LOG_ERROR) << "Economy building " << m_Template->GetKey() << " under construction is missing in province "
                      << location->GetId() << "; built anew" << std::endl;
      if (building == nullptr)
      {
        if (special)
          economy.ConstructSpecialBuilding(m_Template);
        else
          economy.ConstructBuilding(m_Template);
        building = special ? economy.GetSpecialBuilding() : economy.GetEconomyBuilding();
      }
    }
    // A building of another template in the slot is left as it stands.
    if (building != nullptr && building->GetTemplate() == m_Template)
    {
      building->SetCapacity(FromRaw64(int64_t{GetSize()} * 1000 + Raw(building->GetCurrent())));
      building->SetInProgress(false);
      location->UpdateModifiers();
      PostDone(m_Template->GetName());
      if (special && !m_Template->GetSlotData().IsEmpty())
        if (CCountry* country = GetOrderingCountry())
          static_cast<CSpecialBuilding*>(building)->ArmCompletedSilo(*country, *location);
    }
  }
  return CountOffAndRecost();
}

void CEconomyBuildingConstruction::WriteMembers(ScriptWriter& writer) const
{
  CConstruction::WriteMembers(writer);
  writer.WriteMember(KEYWORD_BUILDING, m_Template != nullptr ? m_Template->GetIndex() : 0);
  if (m_Count != 0)
    writer.WriteMember(KEYWORD_COUNT, m_Count);
  writer.WriteMember(KEYWORD_AI, m_AI);
}

void CEconomyBuildingConstruction::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_BUILDING:
  {
    const CEconomyBuildingTemplateDataBase* templates = CEconomyBuildingTemplateDataBase::GetInstance();
    int32_t index = 0;
    if (ReadTableIndex(reader, templates->GetTemplateCount(), index))
      m_Template = templates->GetTemplate(index);
    return;
  }
  case KEYWORD_COUNT: reader.ReadInt(m_Count, 0, INT32_MAX); return;
  case KEYWORD_AI: reader.ReadBool(m_AI); return;
  default: CConstruction::ReadMember(reader, key); return;
  }
}

// --- Convoy items ---

CConvoyConstruction::CConvoyConstruction() : CConstruction(KEYWORD_CONVOY_CONSTRUCTION) {}

int32_t CConvoyConstruction::GetTypeToken() const { return KEYWORD_CONVOY_CONSTRUCTION; }

CString CConvoyConstruction::GetName() const { return Localise(m_Escort ? "CC_ESCORT" : "CC_CONVOY"); }

bool CConvoyConstruction::CompleteOne()
{
  if (CCountry* country = GetOrderingCountry())
  {
    const int32_t ships = GetDefine(DEFINE_ECONOMY_CONVOY_CONSTRUCTION_SIZE).GetRaw() / 1000;
    if (m_Escort)
      country->SetEscorts(country->GetEscorts() + ships);
    else
      country->SetConvoys(country->GetConvoys() + ships);
  }
  return CountOff();
}

void CConvoyConstruction::WriteMembers(ScriptWriter& writer) const
{
  CConstruction::WriteMembers(writer);
  writer.WriteMember(KEYWORD_STATUS, m_Escort);
}

void CConvoyConstruction::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key != KEYWORD_STATUS)
  {
    CConstruction::ReadMember(reader, key);
    return;
  }
  // Both "status" members land here: the funded share's number is no "yes".
  bool escort = false;
  if (reader.GetValueToken().ToBool(escort) && escort)
    m_Escort = true;
}

// --- Military items ---

CMilitaryConstruction::CMilitaryConstruction() : CConstruction(KEYWORD_MILITARY_CONSTRUCTION)
{
  SetStrengthFactors(CFixedPoint::One(), CFixedPoint::One());
}

int32_t CMilitaryConstruction::GetTypeToken() const { return KEYWORD_MILITARY_CONSTRUCTION; }

const SLuaClass& GetConstructionLuaClass()
{
  static const SLuaClass luaClass = {"CConstruction", CONSTRUCTION_LUA_MEMBERS, std::size(CONSTRUCTION_LUA_MEMBERS)};
  return luaClass;
}
