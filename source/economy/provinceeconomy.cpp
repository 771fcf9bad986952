#include "economy/provinceeconomy.h"

#include "config/defines.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "unit/subunit.h"

namespace
{
CFixedPoint GetDefaultDVI()
{
  const CDefines* defines = GetDefines();
  return defines != nullptr ? defines->GetEconomy(DEFINE_ECONOMY_DEFAULT_DI_VALUE) : CFixedPoint();
}

// Workers are counted from 0 up (the old raw-goods workers from -1, none counted yet): a value below is
// malformed and leaves the member as it was.
bool ReadAtLeast(ScriptReader& reader, int32_t& out, int32_t minimum) { return reader.ReadInt(out, minimum, INT32_MAX); }
} // namespace

void CDevelopmentIndex::SetValue(CFixedPoint value)
{
  m_Value = value;
  m_Set = true;
}

void CDevelopmentIndex::Reset(CFixedPoint value)
{
  m_Value = value;
  m_Set = false;
}

void CDevelopmentIndex::WriteMembers(ScriptWriter& writer) const { writer.WriteMember(KEYWORD_VALUE, m_Value); }

void CDevelopmentIndex::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key != KEYWORD_VALUE)
    CPersistent::ReadMember(reader, key);
  else if (reader.ReadFixedPoint(m_Value))
    m_Set = true;
}

CEconomyBuilding::CEconomyBuilding(CEconomyBuildingTemplate* buildingTemplate) : m_Template(buildingTemplate) {}

CEconomyBuilding::~CEconomyBuilding() = default;

void CEconomyBuilding::SetStoredMissile(std::unique_ptr<CSubUnit> missile) { m_StoredMissile = std::move(missile); }

CProvinceEconomy::CProvinceEconomy(int32_t provinceId) : m_Province(provinceId) { Reset(); }

void CProvinceEconomy::Reset()
{
  m_Services = CFixedPoint();
  m_Consumption = CFixedPoint();
  m_ProductionValue = CFixedPoint();
  m_ServicesValue = CFixedPoint();
  m_ConsumptionValue = CFixedPoint();
  m_ServiceWorkers = 0;
  m_OldRGOWorkers = -1;
  m_DevelopmentIndex.Reset(GetDefaultDVI());
  m_EconomyBuilding.reset();
  m_SpecialBuilding.reset();
  m_MarketOffers.clear();
}

CFixedPoint CProvinceEconomy::GetMarketOffer(int32_t templateIndex) const
{
  const auto found = m_MarketOffers.find(templateIndex);
  return found != m_MarketOffers.end() ? found->second : CFixedPoint();
}

void CProvinceEconomy::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_DEVELOPMENT_INDEX, m_DevelopmentIndex);
  writer.WriteMember(KEYWORD_PROVINCE, m_Province);
  writer.WriteMember(KEYWORD_FREE_WORKERS, m_FreeWorkers);
  writer.WriteMember(KEYWORD_OLD_RGO_WORKERS, m_OldRGOWorkers);
  if (m_Services > CFixedPoint())
    writer.WriteMember(KEYWORD_SERVICES, m_Services);
  if (m_Consumption > CFixedPoint())
    writer.WriteMember(KEYWORD_CONSUMPTION, m_Consumption);
  if (m_Income > CFixedPoint())
    writer.WriteMember(KEYWORD_INCOME, m_Income);
  if (m_ServiceWorkers > 0)
    writer.WriteMember(KEYWORD_SERVICE_WORKERS, m_ServiceWorkers);
}

void CProvinceEconomy::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_DEVELOPMENT_INDEX:
    reader.ReadObject(m_DevelopmentIndex);
    break;
  case KEYWORD_PROVINCE:
  {
    // The economy belongs to its province: a save naming another one cannot move it.
    int32_t province = m_Province;
    reader.ReadInt(province, m_Province, m_Province);
    break;
  }
  case KEYWORD_FREE_WORKERS:
    ReadAtLeast(reader, m_FreeWorkers, 0);
    break;
  case KEYWORD_OLD_RGO_WORKERS:
    ReadAtLeast(reader, m_OldRGOWorkers, -1);
    break;
  case KEYWORD_SERVICE_WORKERS:
    ReadAtLeast(reader, m_ServiceWorkers, 0);
    break;
  case KEYWORD_SERVICES:
    reader.ReadFixedPoint(m_Services);
    break;
  case KEYWORD_CONSUMPTION:
    reader.ReadFixedPoint(m_Consumption);
    break;
  case KEYWORD_INCOME:
    reader.ReadFixedPoint(m_Income);
    break;
  default:
    CPersistent::ReadMember(reader, key);
    break;
  }
}
