/*
 * Holds finished units and buildings until they are placed in a province, and saves and loads them
 * while they wait. A keyword picks the kind of deployment; CanDeployIn answers whether a province
 * will do, and Deploy then carries it out. A unit is owned by its deployment until Deploy or
 * ReleaseUnit gives it up, whereas a building is a pointer to a type from the building database.
 * Placing either one can touch much shared state, such as the country's manpower and threat, the
 * combat manager or the owner areas.
 */
#include "unit/deployment.h"

#include "ai/aiagent.h"
#include "audio/sound.h"
#include "combat/combatmanager.h"
#include "config/defines.h"
#include "core/log.h"
#include "country/country.h"
#include "economy/building.h"
#include "ingame/oobbrowser.h"
#include "log/logcategories.h"
#include "map/areas.h"
#include "messages/messagehandler.h"
#include "province/province.h"
#include "province/unitbaseprovince.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "ingame/messagesubject.h"
#include "state/currentgamestate.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

namespace
{
// The automation switch that has a new unit take a leader.
constexpr int32_t AUTOMATION_ASSIGN_LEADERS = 3;
} // namespace

std::unique_ptr<CDeployment> CDeployment::Create(int32_t keyword, const CCountryTag& country)
{
  // A keyword of neither kind gives null, which the caller has to expect.
  switch (keyword)
  {
  case KEYWORD_UNIT_DEPLOYMENT: return std::make_unique<CUnitDeployment>(country);
  case KEYWORD_BUILDING_DEPLOYMENT: return std::make_unique<CBuildingDeployment>(country);
  default: return nullptr;
  }
}

CDeployment::CDeployment(int32_t keyword, const CCountryTag& country)
    : m_Country(country), m_Date(CCurrentGameState::GetInstance()->GetCurrentDate())
{
  SetKeyword(keyword);
}

CDeployment::~CDeployment() = default;

void CDeployment::WriteMembers(ScriptWriter& writer) const
{
  CReferenceObject::WriteMembers(writer);
  writer.WriteMember(KEYWORD_POOL, m_InPool);
  writer.WriteMember(KEYWORD_DATE, m_Date);
}

void CDeployment::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_POOL: reader.ReadBool(m_InPool); return;
  case KEYWORD_DATE: reader.ReadDate(m_Date); return;
  default: CReferenceObject::ReadMember(reader, key); return;
  }
}

void CDeployment::AfterRead()
{
  // Another object under the same id would leave one of them unreachable.
  if (!GetId().IsNull() && !TryRegisterId(GetId()))
  {
    KLOG(LOG_ERROR) << "Deployment id " << static_cast<int32_t>(GetId().GetNumber()) << " of type "
                    << static_cast<int32_t>(GetId().GetType()) << " is another object's; the deployment is dropped"
                    << std::endl;
    Refuse();
  }
}

CUnitDeployment::CUnitDeployment(const CCountryTag& country) : CDeployment(KEYWORD_UNIT_DEPLOYMENT, country) {}

CUnitDeployment::~CUnitDeployment() = default;

void CUnitDeployment::SetUnit(std::unique_ptr<CUnit> unit)
{
  // A unit held before is destroyed by this assignment. Null is accepted and empties the
  // deployment; the country is told of the change in either case.
  m_Unit = std::move(unit);
  if (m_Unit != nullptr)
  {
    // Both flags mark the unit as not yet placed, and Deploy takes them back.
    m_Unit->SetPooled(true);
    m_Unit->SetWaiting(true);
  }
  if (CCountry* country = GetCountry().GetCountry())
    country->NoteUnitsChanged();
}

// The move leaves m_Unit null, so CanDeployIn then refuses and Deploy does nothing. The pooled and
// waiting flags stay set on the unit handed out.
std::unique_ptr<CUnit> CUnitDeployment::ReleaseUnit() { return std::move(m_Unit); }

void CUnitDeployment::SetDisplay(CInGameIdler* display)
{
  if (m_Unit != nullptr)
    m_Unit->SetDisplay(display);
}

namespace
{
// The men the unit stands for: each sub-unit's share of its maximum manpower times its type's manpower cost. A
// type of maximum 0 counts for nothing (its share would be -0.001, a negative cost).
CFixedPoint ManpowerOf(const CUnit& unit)
{
  CFixedPoint sum;
  for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
  {
    const CFixedPoint maximum = subUnit->GetDefinition().GetMaxManpowerStrength();
    if (maximum <= CFixedPoint())
      continue;
    // A sub-unit at 20.000 of 40.000 men whose type costs 10.000 manpower counts for 5.000.
    sum += (subUnit->GetManpowerStrength() / maximum) * subUnit->GetDefinition().GetBuildCostManpower();
  }
  return sum;
}

bool IsCarrierWing(const CUnit& unit)
{
  if (unit.GetSubUnits().empty())
    return false;
  // The first sub-unit's type decides for the whole unit.
  const CSubUnitDefinition& type = unit.GetSubUnits().front()->GetDefinition();
  return type.IsCag() || type.GetWeaponCategory() == KEYWORD_WING;
}

// The last empty carrier of the country's fleets in the province, in the province's unit order; null for none.
CUnitBase* FindEmptyCarrier(const CProvince& province, const CCountryTag& country)
{
  CUnitBase* found = nullptr;
  for (CUnit* unit : province.GetUnits())
  {
    // The controlling country is compared and not the owner, so a fleet counts for whoever
    // commands it. Units other than fleets are passed over.
    const CCountry* controller = unit->IsNavy() ? unit->GetControllingCountry() : nullptr;
    if (controller == nullptr || controller->GetCountryTag().GetIndex() != country.GetIndex())
      continue;
    for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
    {
      const auto* ship = dynamic_cast<const CShip*>(subUnit.get());
      // Just a carrier with no unit based on it qualifies; later finds overwrite earlier ones.
      if (ship != nullptr && ship->GetDefinition().GetCarrierSize() > CFixedPoint() &&
          ship->GetCarrierBase().GetUnits().IsEmpty())
        found = &ship->GetCarrierBase();
    }
  }
  return found;
}

void PostDeployedMessage(CCountry& country, const CUnit& unit, CProvince& province)
{
  TextVariableList variables = country.GetTextVariables();
  variables.push_back({CString("UNIT"), unit.GetName()});
  variables.push_back({CString("LOCATION"), province.GetName()});
  CMessageHandler& handler = CMessageHandler::Get();
  handler.HandleMessage(CMessage(handler.FindMessageType("UNITDEPLOYED"), variables, country.GetCountryTag(),
                                 &province, CCountryTag::Find("---")));
  GetSoundDevice()->PlayByName("unit_deployed");
}
} // namespace

bool CUnitDeployment::CanDeployIn(const CProvince* province) const
{
  const CCountry* country = GetCountry().GetCountry();
  if (m_Unit == nullptr || province == nullptr || country == nullptr ||
      province->GetController().GetIndex() != GetCountry().GetIndex())
    return false;
  // The country must have the unit's full manpower at hand, although Deploy charges that figure
  // times a define.
  if (country->GetManpower() < ManpowerOf(*m_Unit))
    return false;
  if (m_Unit->IsNavy() && province->GetNavalBaseLevel() <= CFixedPoint())
    return false;
  if (m_Unit->IsAir() && province->GetAirBaseLevel() <= CFixedPoint())
    return false;
  // The province must lie in the same owner area as the acting capital. A country without such a
  // capital, or with one in no valid area, can place no unit.
  const CProvince* capital = country->GetActingCapitalLocation();
  return capital != nullptr && capital->GetOwnerArea()->IsValid() && capital->GetOwnerArea() == province->GetOwnerArea();
}

void CUnitDeployment::Deploy(CProvince* province)
{
  CCountry* country = GetCountry().GetCountry();
  // Just the null cases are caught here; whether the province suits the unit is for CanDeployIn to
  // say beforehand.
  if (m_Unit == nullptr || province == nullptr || country == nullptr)
    return;
  // From here the deployment is empty, so a second call returns at once. The raw pointer goes to
  // the country a few lines below.
  CUnit* unit = m_Unit.release();
  unit->SetPooled(false);
  unit->SetWaiting(false);
  // The id is kept for the check at the end, when the pointer may no longer be good.
  const CID id = unit->GetId();
  country->AddUnit(unit);
  unit->MoveTo(province);
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (state->GetLocalCountry().GetIndex() == GetCountry().GetIndex())
  {
    if (COOBBrowser* browser = COOBBrowser::GetCurrent())
      browser->QueueUnitPlacement(unit);
    PostDeployedMessage(*country, *unit, *province);
  }
  if (unit->IsNavy())
    unit->SetBase(&province->GetNavalBase());
  else if (unit->IsAir())
  {
    // A carrier wing goes to an empty carrier in the province if there is one, and to the air base
    // otherwise, as other air units do.
    CUnitBase* carrier = IsCarrierWing(*unit) ? FindEmptyCarrier(*province, GetCountry()) : nullptr;
    unit->SetBase(carrier != nullptr ? carrier : &province->GetAirBase());
  }
  // A freshly placed unit starts without organisation, whatever it had while waiting.
  for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
    subUnit->SetOrganisation(CFixedPoint());
  // If the define were 0.250, a unit worth 10.000 men would cost 2.500. The result is held at 0 so
  // that manpower cannot go negative.
  const CFixedPoint charge = ManpowerOf(*unit) * GetDefine(DEFINE_MILITARY_INITIAL_UNIT_MANPOWER_STRENGTH);
  country->SetManpower(std::max(country->GetManpower() - charge, CFixedPoint()));
  unit->RebuildMapObject();
  unit->UpdateCounterStyle();
  if (country->GetAutomation(AUTOMATION_ASSIGN_LEADERS))
    unit->PickBestLeader();
  // The threat for placing a unit is added in peacetime and left out at war.
  if (!country->IsAtWar())
    country->AddThreat(GetDefine(DEFINE_DIPLOMACY_REGULAR_CONSTRUCTION_THREAT_IMPACT), CFixedPoint::One(),
                       country->GetActingCapitalId());
  // Entering the province can start a fight and with it the unit's end, so the steps that use the
  // unit come before this call.
  state->GetCombatManager().OnUnitEntersProvince(unit, province);
  // The registry is asked by id and the pointers are merely compared, so a unit that is gone is
  // not dereferenced.
  if (dynamic_cast<CUnit*>(IdRegistry::Find(id)) == unit)
    NotifyUnitCreated(unit);
}

void CUnitDeployment::WriteMembers(ScriptWriter& writer) const
{
  CDeployment::WriteMembers(writer);
  // The key is the token of the unit's kind, from which ReadMember knows what kind of unit to
  // create.
  if (m_Unit != nullptr)
    writer.WriteMember(m_Unit->GetKindToken(), *m_Unit);
}

void CUnitDeployment::ReadMember(ScriptReader& reader, int32_t key)
{
  CUnit::EKind kind = CUnit::KIND_ARMY;
  // A key that names no unit kind belongs to the base class.
  if (!CUnit::GetKindOfToken(key, kind))
  {
    CDeployment::ReadMember(reader, key);
    return;
  }
  std::unique_ptr<CUnit> unit = CreateUnit(kind, GetCountry());
  // The loading flag covers just the reading of the unit's own block and is cleared before the
  // deployment takes the unit.
  unit->SetLoading(true);
  reader.ReadObject(*unit);
  unit->SetLoading(false);
  // Coming after the read, this sets the pooled and waiting flags whatever the saved block held.
  SetUnit(std::move(unit));
}

CBuildingDeployment::CBuildingDeployment(const CCountryTag& country)
    : CDeployment(KEYWORD_BUILDING_DEPLOYMENT, country)
{
}

bool CBuildingDeployment::CanDeployIn(const CProvince* province) const
{
  const CCountry* country = GetCountry().GetCountry();
  if (m_Building == nullptr || province == nullptr || country == nullptr)
    return false;
  if (!province->HasPort() && m_Building->NeedsPort())
    return false;
  if (!country->IsBuildingAllowed(m_Building, province) ||
      province->GetController().GetIndex() != GetCountry().GetIndex())
    return false;
  const CBuildingDataBase* buildings = CBuildingDataBase::GetInstance();
  // The two bases have different limits: a naval base is refused at any level other than 0, an air
  // base from 1.000 on. At level 0.400 an air base may still be placed, a naval base may not.
  if (m_Building == buildings->GetNavalBaseBuilding() && province->GetNavalBaseLevel() != CFixedPoint())
    return false;
  return !(m_Building == buildings->GetAirBaseBuilding() && province->GetAirBaseLevel() >= CFixedPoint::One());
}

void CBuildingDeployment::Deploy(CProvince* province)
{
  if (m_Building == nullptr || province == nullptr)
    return;
  // Evaluated before and after the level is added, to tell whether this very building brought the
  // naval base into use.
  const auto navalBaseInUse = [province]
  { return province->GetOwner().IsValid() && province->HasPort() && province->GetNavalBaseLevel() > CFixedPoint(); };
  const bool before = navalBaseInUse();
  // If the province has no record of this building, no level is added and the comparison below
  // finds no change.
  if (CProvinceBuilding* record = province->GetBuilding(m_Building))
    record->AddLevel(CFixedPoint::One(), false);
  // An owned port province going from level 0 to 1 passes this test and has the areas rebuilt; one
  // going from 1 to 2 does not, which spares the work.
  if (!before && navalBaseInUse())
  {
    const CCountryTag controller = province->GetController();
    // The province is updated first, then the areas are built, and the allied and supplier areas
    // follow from there.
    COwnerArea::UpdateForProvince(province, controller, controller);
    COwnerArea::BuildAllAreas();
    COwnerArea::RebuildAlliedAreas();
    COwnerArea::RebuildSupplierAreas();
  }
  // The deployment leaves the pool but keeps its building type, which the message below still
  // needs for the name.
  SetInPool(false);
  if (IsLocalPlayersCountry(province->GetController()))
  {
    CMessageHandler& handler = CMessageHandler::Get();
    const TextVariableList variables = {{CString("NAME"), m_Building->GetName()},
                                        {CString("PROV"), province->GetName()}};
    HandleSubjectMessage(CMessage(handler.FindMessageType(CString("BUILDING_DONE")), variables, province->GetOwner(),
                                  province, province->GetController()));
  }
}

void CBuildingDeployment::WriteMembers(ScriptWriter& writer) const
{
  CDeployment::WriteMembers(writer);
  // The building is saved as its index in the database, so a save keeps its meaning as long as the
  // order of the buildings stays the same.
  if (m_Building != nullptr)
    writer.WriteMember(KEYWORD_BUILDING, m_Building->GetIndex());
  writer.WriteMember(KEYWORD_COUNT, m_Count);
}

void CBuildingDeployment::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_BUILDING:
  {
    // When the read fails, the deployment is refused and not kept without a building.
    const CBuildingDataBase* buildings = CBuildingDataBase::GetInstance();
    int32_t index = 0;
    // The null building at index 0 is no type to deploy.
    if (reader.ReadInt(index, 1, buildings->GetBuildingCount() - 1))
      m_Building = buildings->GetBuildingFromIndex(index);
    else
      Refuse();
    return;
  }
  case KEYWORD_COUNT: reader.ReadInt(m_Count, 0, INT32_MAX); return;
  default: CDeployment::ReadMember(reader, key); return;
  }
}
