/*
 * Turns the script members of a province's history into change objects, and applies, reverses and
 * writes those changes. ReadChange picks a class by keyword, or by building or goods key, fills
 * the object, dates it and gives it to the container. A backward step uses what the same object
 * saved on its last forward step, so changes that touch the same value have to be undone in the
 * reverse of the order they were applied. Fixed-point values are handled here through their raw
 * form, in which 1000 stands for one whole unit.
 */
#include "history/provincehistory.h"

#include "config/defines.h"
#include "core/log.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/economygoods.h"
#include "economy/population.h"
#include "economy/provinceeconomy.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "map/terrain.h"
#include "politics/rebeltype.h"
#include "province/province.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>
#include <string_view>

namespace
{
constexpr std::string_view HISTORY_SOURCE = "provincehistory";

// The date of every province operation that history applies.
const CTorDate& FirstDay()
{
  // Parsed once, on the first call; being static, it stays valid for the callers that hold the
  // reference.
  static const CTorDate day = CTorDate::FromText("1.1.1");
  return day;
}

// An empty name stands in for a null province or one without a template, so the messages can be
// built without further tests.
CString NameOf(const CProvince* province)
{
  return province != nullptr && province->GetTemplate() != nullptr ? province->GetTemplate()->GetName() : CString();
}

// Indexed by the goods kind, so the order is fixed: kind 0 is supplies, 1 fuel, 2 money.
// Reordering the list would make a change answer and write the wrong keyword.
constexpr int32_t DATA_KEYWORDS[] = {KEYWORD_SUPPLIES, KEYWORD_FUEL,  KEYWORD_MONEY,         KEYWORD_CRUDE_OIL,
                                     KEYWORD_METAL,    KEYWORD_ENERGY, KEYWORD_RARE_MATERIALS};

// With seven entries, kinds 0 to 6 have a keyword; -1 or 7 gives KEYWORD_NONE instead of reading
// outside the array.
int32_t DataKeyword(int32_t kind)
{
  return kind >= 0 && kind < static_cast<int32_t>(std::size(DATA_KEYWORDS)) ? DATA_KEYWORDS[kind] : KEYWORD_NONE;
}

// Integer division drops the fraction towards zero: raw 12345 becomes 12000, and raw -1500 becomes
// -1000.
CFixedPoint Whole(CFixedPoint value) { return CFixedPoint::FromRaw(value.GetRaw() / 1000 * 1000); }
} // namespace

// --- Tags ---

void CProvinceTagChange::SetFromText(const CString& text)
{
  m_Tag = CCountryDataBase::GetInstance()->GetCountryByTag(text.GetBuffer());
  if (m_Tag.IsValid())
    return;
  // From here on only the message is chosen. The invalid tag is already stored, and ReadChange
  // still adds the change to the history.
  const CString name = NameOf(GetProvince());
  switch (GetKeyword())
  {
  case KEYWORD_OWNER:
    if (text != "XXX")
      KLOG_AT(HISTORY_SOURCE, __LINE__, LOG_ERROR) << "Unknown countrytag for " << text << " owner-change in " << name
                                                   << std::endl;
    return;
  case KEYWORD_CONTROLLER:
    if (text != "XXX")
      KLOG_AT(HISTORY_SOURCE, __LINE__, LOG_ERROR) << "Unknown countrytag " << text << " for control-change in "
                                                   << name << std::endl;
    return;
  case KEYWORD_ADD_CORE:
    KLOG_AT(HISTORY_SOURCE, __LINE__, LOG_ERROR) << "Unknown countrytag " << text << " for add-core in " << name
                                                 << std::endl;
    return;
  // Remove-core is the one keyword left among the tag changes.
  default:
    KLOG_AT(HISTORY_SOURCE, __LINE__, LOG_ERROR) << "Unknown countrytag " << text << " for remove-core in " << name
                                                 << std::endl;
    return;
  }
}

void CProvinceTagChange::WriteMembers(ScriptWriter& writer) const
{
  // Writes the letters of the stored tag, not the text that was read, so an unknown text is not
  // preserved.
  writer.WriteMember(GetKeyword(), CString(m_Tag.GetTag()));
}

void COwnerChange::Apply(bool forward)
{
  CProvince& province = *GetProvince();
  if (forward)
  {
    // Both tags are saved before Conquer, because it replaces owner and controller together.
    SetOldTag(province.GetOwner());
    m_OldController = province.GetController();
    province.Conquer(GetTag(), FirstDay(), false, false, false);
    return;
  }
  // Owner first, controller second, so that the saved controller has the last word. If A owned the
  // province and B occupied it when C took it over, going back gives it to A and then puts B in
  // control again.
  province.ChangeOwner(GetOldTag(), FirstDay(), false, false);
  province.ChangeController(m_OldController, FirstDay(), false, false, false);
}

void CControllerChange::Apply(bool forward)
{
  CProvince& province = *GetProvince();
  if (!forward)
  {
    province.ChangeController(GetOldTag(), FirstDay(), false, false, false);
    return;
  }
  // Only a report: a controller without an owner is still set below. Index 0 is the null tag, so
  // clearing the controller of an unowned province is not reported.
  if (province.GetOwner().GetIndex() == 0 && GetTag().GetIndex() != 0)
    KLOG_AT(HISTORY_SOURCE, __LINE__, LOG_ERROR) << NameOf(&province) << "has no owner set when " << GetTag().GetTag()
                                                 << " is set as controller. " << std::endl;
  SetOldTag(province.GetController());
  province.ChangeController(GetTag(), FirstDay(), false, false, false);
  // The new controller's units next door take heart.
  const CCountryTag controller = province.GetController();
  const CProvinceTemplate* provinceTemplate = province.GetTemplate();
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  // The controller is already set at this point; without a template there are no adjacencies to
  // walk, and a null controller gets no boost.
  if (provinceTemplate == nullptr || controller.IsNull())
    return;
  const CFixedPoint boost = GetDefine(DEFINE_MILITARY_MORALE_SCALE4);
  for (const CAdjacency& adjacency : provinceTemplate->GetAdjacencies())
  {
    const CProvince* neighbour = state->GetProvince(adjacency.neighbour);
    // An adjacency may name a province the game state does not have; it is passed over.
    if (neighbour == nullptr)
      continue;
    for (CUnit* unit : neighbour->GetUnits())
    {
      if (unit->GetOwner() != controller)
        continue;
      for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
      {
        // Keeps the result between zero and the subunit's default morale: with a default of 30 and
        // a boost of 10, a morale of 25 ends at 30, not 35. Backward steps return before this loop
        // and leave morale as it stands.
        const CFixedPoint most = subUnit->GetDefinition().GetDefaultMorale();
        subUnit->SetCurrentMorale(std::clamp(subUnit->GetCurrentMorale() + boost, CFixedPoint(), most));
      }
    }
  }
}

void CCoreChange::Apply(bool forward)
{
  // Also covers a text that named no country, since SetFromText leaves an invalid tag for it.
  if (GetTag().IsNull())
    return;
  // Equal flags add. An add-core applied backwards compares false with true and removes the core;
  // a remove-core applied backwards compares false with false and adds it.
  if (forward == m_Adds)
    GetProvince()->AddCore(GetTag(), false);
  else
    GetProvince()->RemoveCore(GetTag(), false);
}

// --- Values ---

void CProvinceValueChange::WriteMembers(ScriptWriter& writer) const { writer.WriteMember(GetKeyword(), m_Value); }

void CManpowerChange::Apply(bool forward)
{
  if (forward)
    SetOldValue(Whole(GetProvince()->GetManpower()));
}

void CRevoltRiskChange::Apply(bool forward)
{
  CProvince& province = *GetProvince();
  if (!forward)
  {
    province.SetRevoltRisk(GetOldValue(), false);
    return;
  }
  // The base risk is saved in whole units: a raw 2500 is kept as 2000, and that is what a backward
  // step sets.
  SetOldValue(Whole(province.GetBaseRevoltRisk()));
  province.SetRevoltRisk(GetValue(), false);
}

void CPointsChange::Apply(bool forward)
{
  CProvince& province = *GetProvince();
  if (!forward)
  {
    province.SetPoints(GetOldValue().GetRaw() / 1000);
    return;
  }
  // Widened to 64 bits before the multiplication, because 3000000 points would give 3000000000,
  // more than an int32_t holds.
  SetOldValue(CFixedPoint::FromRaw(static_cast<int64_t>(province.GetPoints()) * 1000));
  // The fraction is dropped: raw 7900 sets 7 points.
  province.SetPoints(static_cast<int32_t>(GetValue().GetRaw() / 1000));
}

// The kind is used twice: here to find the keyword for writing, and in Apply as the index into the
// production lists.
CProvinceDataChange::CProvinceDataChange(CProvince* province, int32_t kind)
    : CProvinceValueChange(province, DataKeyword(kind)), m_Kind(kind)
{
}

void CProvinceDataChange::Apply(bool forward)
{
  // A kind outside the goods makes the change do nothing in both directions, which keeps Get and
  // Set within their range.
  if (m_Kind < 0 || m_Kind >= GOODS_COUNT)
    return;
  CProvince& province = *GetProvince();
  // Only the maximum is remembered, so going back sets both the maximum and the current production
  // to the old maximum.
  if (forward)
    SetOldValue(province.GetMaxProducing().Get(m_Kind));
  const CFixedPoint value = forward ? GetValue() : GetOldValue();
  province.GetMaxProducing().Set(m_Kind, value);
  province.GetCurrentProducing().Set(m_Kind, value);
}

// Holds a reference to the building type, so that type has to outlive the change.
CBuildingChange::CBuildingChange(CProvince* province, CBuilding& building)
    : CProvinceValueChange(province, KEYWORD_BUILDING), m_Building(building)
{
}

void CBuildingChange::Apply(bool forward)
{
  CProvince& province = *GetProvince();
  if (forward)
  {
    // A province without a record of this building counts as level zero, and a backward step then
    // asks for level zero again.
    const CProvinceBuilding* record = province.GetBuilding(&m_Building);
    SetOldValue(record != nullptr ? record->GetMax() : CFixedPoint());
  }
  province.BuildBuilding(&m_Building, forward ? GetValue() : GetOldValue(), false);
}

void CBuildingChange::WriteMembers(ScriptWriter& writer) const
{
  // Written under the type's own key, which ReadChange later resolves through the building
  // database, not under the keyword this change answers.
  writer.WriteNamedFixedPoint(m_Building.GetKey(), GetValue());
}

// Like the building change, this keeps a reference, so the goods template has to outlive it.
CEconomyGoodChange::CEconomyGoodChange(CProvince* province, const CEconomyGoodsTemplate& goods)
    : CProvinceValueChange(province, KEYWORD_ECONOMY_GOODS), m_Goods(goods)
{
}

void CEconomyGoodChange::Apply(bool forward)
{
  CProvinceEconomy& economy = GetProvince()->GetProvinceEconomy();
  // Goods are matched by the template's address, not by its key, so the change must hold the same
  // template object that the province's goods point to.
  if (forward)
    for (const std::unique_ptr<CEconomyGood>& good : economy.GetResources())
      if (good->GetTemplate() == &m_Goods)
        SetOldValue(good->GetAmount());
  economy.SetResource(&m_Goods, forward ? GetValue() : GetOldValue());
}

void CEconomyGoodChange::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteNamedFixedPoint(m_Goods.GetKey(), GetValue());
}

// --- Population and terrain ---

void CPopulationChange::SetPopulation(int32_t amount, int32_t populationTemplate)
{
  m_Amount = amount;
  m_Template = populationTemplate;
}

void CPopulationChange::Apply(bool forward)
{
  CPopulationPyramid& population = GetProvince()->GetPopulation();
  if (!forward)
  {
    population.SetPopulation(m_Old);
    return;
  }
  // The total has to be read before the pyramid is reset and emptied, and the new amount has to be
  // set last, since Clear would remove it. Going back restores the total only; the template used
  // before is not remembered.
  m_Old = population.GetTotalPopulation();
  population.Reset(m_Template);
  population.Clear();
  population.SetPopulation(m_Amount);
}

void CPopulationChange::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteKey(GetKeyword());
  writer.BeginBlock();
  // Both members are written even when they equal the defaults, so the block does not depend on
  // them when read back.
  writer.WriteMember(KEYWORD_AMOUNT, m_Amount);
  writer.WriteMember(KEYWORD_TEMPLATE, m_Template);
  writer.EndBlock();
}

void CPopulationChange::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_AMOUNT: reader.ReadInt(m_Amount, 0, INT32_MAX); return;
  // The lower limit is -1 here, unlike the amount's 0, because -1 is the value that leaves the
  // pyramid's template alone.
  case KEYWORD_TEMPLATE: reader.ReadInt(m_Template, -1, INT32_MAX); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

void CTerrainChange::Apply(bool forward)
{
  CProvinceTemplate* provinceTemplate = GetProvince()->GetTemplate();
  // Tested for both directions, so a change without a terrain can never put its empty m_Old on the
  // template.
  if (m_Terrain == nullptr || provinceTemplate == nullptr)
    return;
  // Terrain belongs to the province's template, so the old one is taken from there and put back
  // there.
  if (forward)
    m_Old = provinceTemplate->GetTerrain();
  provinceTemplate->SetTerrain(forward ? m_Terrain : m_Old);
}

void CTerrainChange::WriteMembers(ScriptWriter& writer) const
{
  if (m_Terrain != nullptr)
    writer.WriteMember(GetKeyword(), m_Terrain->GetKey());
}

// --- Economy buildings ---

bool CEconomyBuildingChange::IsSpecial() const { return m_Template->GetType() != KEYWORD_ECONOMY_BUILDING; }

void CEconomyBuildingChange::SetFromBuilding(const CSpecialBuilding& building)
{
  m_Template = building.GetTemplate();
  m_Size = building.GetCurrent();
  // Cleared first, so that a building without a wing does not keep the model and store of an
  // earlier call.
  m_Model = 0;
  m_AmmoStore = 0;
  if (building.GetSubUnit() != nullptr && building.GetModel() != nullptr)
  {
    m_Model = building.GetModel()->GetIndex();
    m_AmmoStore = building.GetAmmo();
  }
}

void CEconomyBuildingChange::Apply(bool forward)
{
  // Has to come before IsSpecial, which reads the template without a test.
  if (m_Template == nullptr)
    return;
  // The change's own state takes the same form as the remembered one, so one Move serves both
  // directions with its arguments swapped.
  const SState target{m_Template->GetIndex(), m_Size, m_Model, m_AmmoStore};
  if (!forward)
  {
    Move(target, m_Old);
    return;
  }
  CProvinceEconomy& economy = GetProvince()->GetProvinceEconomy();
  // The template's type decides which of the province's two building slots is looked at. The cast
  // gives both arms of the choice a common pointer type.
  const CEconomyBuilding* building =
      IsSpecial() ? economy.GetSpecialBuilding() : static_cast<const CEconomyBuilding*>(economy.GetEconomyBuilding());
  // Reset so that an empty slot is remembered as template index 0, meaning no building, and
  // nothing from an earlier forward step remains.
  m_Old = SState();
  if (building != nullptr)
  {
    m_Old.templateIndex = building->GetTemplateIndex();
    m_Old.size = building->GetCurrent();
    // Only a special building has a model and a store; for another building both stay 0.
    if (const auto* special = dynamic_cast<const CSpecialBuilding*>(building); special != nullptr)
    {
      m_Old.model = special->GetModel() != nullptr ? special->GetModel()->GetIndex() : 0;
      m_Old.ammoStore = special->GetAmmo();
    }
  }
  Move(m_Old, target);
}

void CEconomyBuildingChange::Move(const SState& from, const SState& to) const
{
  CProvince& province = *GetProvince();
  CProvinceEconomy& economy = province.GetProvinceEconomy();
  // Taken from the change's template in both directions, so the old and the new building always
  // belong to the same slot.
  const bool special = IsSpecial();
  // The slot is emptied only if it held something and the template differs. Going from 3 to 5
  // removes the old building and builds the new one, 3 to 3 keeps it and only resizes, 3 to 0
  // removes it and stops below, and 0 to 5 has nothing to remove.
  if ((from.templateIndex != to.templateIndex || to.templateIndex == 0) && from.templateIndex != 0)
  {
    if (special)
      economy.SetSpecialBuilding(nullptr);
    else
      economy.SetEconomyBuilding(nullptr);
  }
  if (to.templateIndex == 0)
    return;
  // Looked up by index, because on the way back the target is the remembered building, not the
  // change's m_Template.
  CEconomyBuildingTemplate* buildingTemplate = CEconomyBuildingTemplateDataBase::GetInstance()->GetTemplate(to.templateIndex);
  if (buildingTemplate == nullptr)
    return;
  if (!special)
  {
    // The building has to exist before its capacity is set; the result is used without a test, so
    // ConstructBuilding must leave one in the slot.
    economy.ConstructBuilding(buildingTemplate);
    economy.GetEconomyBuilding()->SetCapacity(to.size);
    return;
  }
  economy.ConstructSpecialBuilding(buildingTemplate);
  // Relies on the same rule: after ConstructSpecialBuilding the slot must not be empty.
  CSpecialBuilding& building = *economy.GetSpecialBuilding();
  building.SetCapacity(to.size);
  // The wing belongs to the building: a resize keeps it, a new building gets one of the controller's model.
  // The null tag's index 0 may still answer a country of the database.
  const CCountryTag& tag = province.GetController();
  CCountry* controller = tag.IsValid() ? tag.GetCountry() : nullptr;
  // A building that already has a wing stops here with its missiles and country untouched; without
  // a controlling country the building stands without a wing.
  if (building.GetSubUnit() != nullptr || controller == nullptr)
    return;
  // The store, the country and the silo entry below are set only once the wing is there; if it
  // can't be built, the sized building remains.
  if (!building.BuildWing(*controller, to.model, true))
    return;
  // The store is counted in whole missiles: 5 becomes raw 5000. The cast keeps large counts from
  // overflowing.
  building.StoreMissiles(CFixedPoint::FromRaw(static_cast<int64_t>(to.ammoStore) * 1000));
  building.SetCountry(controller->GetCountryTag());
  controller->AddSiloProvince(province.GetId());
}

void CEconomyBuildingChange::WriteMembers(ScriptWriter& writer) const
{
  if (m_Template == nullptr)
    return;
  writer.WriteKey(GetKeyword());
  writer.BeginBlock();
  writer.WriteMember(KEYWORD_NAME, m_Template->GetKey());
  writer.WriteMember(KEYWORD_SIZE, m_Size);
  // Model and store are left out when 0, which is also their default in a new change, so reading
  // the block back gives the same values.
  if (m_Model > 0)
    writer.WriteMember(KEYWORD_MODEL, m_Model);
  if (m_AmmoStore > 0)
    writer.WriteMember(KEYWORD_AMMO_STORE, m_AmmoStore);
  writer.EndBlock();
}

void CEconomyBuildingChange::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_NAME:
  {
    CString name;
    // An unreadable name leaves the template as it was. The other members are read independently,
    // so their order in the block does not matter.
    if (reader.ReadString(name))
      m_Template = CEconomyBuildingTemplateDataBase::GetInstance()->FindTemplate(name);
    return;
  }
  case KEYWORD_SIZE: reader.ReadFixedPoint(m_Size); return;
  case KEYWORD_MODEL: reader.ReadInt(m_Model, 0, INT32_MAX); return;
  case KEYWORD_AMMO_STORE: reader.ReadInt(m_AmmoStore, 0, INT32_MAX); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

// --- Revolt ---

void CRevoltChange::Apply(bool forward)
{
  CProvince& province = *GetProvince();
  if (!forward)
  {
    province.SetRevolt(m_OldType, m_OldSize, CString(), CString());
    return;
  }
  // Type and size are saved before SetRevolt replaces them.
  m_OldType = province.GetRevoltType();
  m_OldSize = province.GetRevoltSize();
  province.SetRevolt(m_Type, m_Size, m_Name, m_Leader);
}

void CRevoltChange::WriteMembers(ScriptWriter& writer) const
{
  // Keeps a change without a type from being written, and guards the GetKey call below.
  if (m_Type == nullptr)
    return;
  writer.WriteKey(GetKeyword());
  writer.BeginBlock();
  writer.WriteMember(KEYWORD_TYPE, m_Type->GetKey());
  writer.WriteMember(KEYWORD_NAME, m_Name);
  writer.WriteMember(KEYWORD_LEADER, m_Leader);
  writer.WriteMember(KEYWORD_SIZE, m_Size);
  writer.EndBlock();
}

void CRevoltChange::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_TYPE:
  {
    CString type;
    if (!reader.ReadString(type))
      return;
    // An unknown key sets the type to null and is reported, but reading goes on and the change
    // stays in the history.
    m_Type = CRebelTypeDataBase::GetInstance()->GetRebelType(type);
    if (m_Type == nullptr)
      KLOG(LOG_ERROR) << "The revolt type \"" << type << "\" is not a rebel type, in " << reader.GetFileName()
                      << " line " << reader.GetLine() << ": the revolt raises no rebels." << std::endl;
    return;
  }
  case KEYWORD_NAME: reader.ReadString(m_Name); return;
  case KEYWORD_LEADER: reader.ReadString(m_Leader); return;
  case KEYWORD_SIZE: reader.ReadInt(m_Size, 0, INT32_MAX); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

// --- Reading ---

void CProvinceHistory::ReadChange(const CTorDate& date, ScriptReader& reader, int32_t keyword)
{
  CProvince* province = m_Province;
  std::unique_ptr<CHistoryEntry> entry;
  // Takes over an empty change and returns it filled, or returns null, which the end of ReadChange
  // takes as no entry.
  auto tagChange = [&reader](std::unique_ptr<CProvinceTagChange> change) -> std::unique_ptr<CHistoryEntry>
  {
    CString text;
    // A block where a tag is expected is rejected before ReadString is tried.
    if (reader.HasUnreadBlock() || !reader.ReadString(text))
    {
      reader.ReportMalformed();
      return nullptr;
    }
    change->SetFromText(text);
    return change;
  };
  auto valueChange = [&reader](std::unique_ptr<CProvinceValueChange> change) -> std::unique_ptr<CHistoryEntry>
  {
    CFixedPoint value;
    if (reader.HasUnreadBlock())
    {
      reader.ReportMalformed();
      return nullptr;
    }
    // A value that can't be read drops the change, so no entry with a default value gets into the
    // history.
    if (!reader.ReadFixedPoint(value))
      return nullptr;
    change->SetValue(value);
    return change;
  };
  switch (keyword)
  {
  case KEYWORD_OWNER: entry = tagChange(std::make_unique<COwnerChange>(province)); break;
  case KEYWORD_CONTROLLER: entry = tagChange(std::make_unique<CControllerChange>(province)); break;
  case KEYWORD_ADD_CORE: entry = tagChange(std::make_unique<CAddCoreChange>(province)); break;
  case KEYWORD_REMOVE_CORE: entry = tagChange(std::make_unique<CRemoveCoreChange>(province)); break;
  case KEYWORD_MANPOWER: entry = valueChange(std::make_unique<CManpowerChange>(province)); break;
  case KEYWORD_REVOLT_RISK: entry = valueChange(std::make_unique<CRevoltRiskChange>(province)); break;
  case KEYWORD_POINTS: entry = valueChange(std::make_unique<CPointsChange>(province)); break;
  case KEYWORD_SUPPLIES: entry = valueChange(std::make_unique<CProvinceDataChange>(province, GOODS_SUPPLIES)); break;
  case KEYWORD_FUEL: entry = valueChange(std::make_unique<CProvinceDataChange>(province, GOODS_FUEL)); break;
  case KEYWORD_MONEY: entry = valueChange(std::make_unique<CProvinceDataChange>(province, GOODS_MONEY)); break;
  case KEYWORD_POPULATION_TOTAL:
  {
    // Changes with a block fill themselves through ReadMember. The entry is kept whatever the
    // block held; members not given keep their defaults.
    auto change = std::make_unique<CPopulationChange>(province);
    reader.ReadObject(*change);
    entry = std::move(change);
    break;
  }
  case KEYWORD_ECONOMY_BUILDING:
  {
    auto change = std::make_unique<CEconomyBuildingChange>(province);
    reader.ReadObject(*change);
    entry = std::move(change);
    break;
  }
  case KEYWORD_REVOLT:
  {
    auto change = std::make_unique<CRevoltChange>(province);
    reader.ReadObject(*change);
    entry = std::move(change);
    break;
  }
  case KEYWORD_TERRAIN:
  {
    CString name;
    if (reader.HasUnreadBlock() || !reader.ReadString(name))
    {
      // Leaves the entry null, so the test after the switch ends the reading of this change.
      reader.ReportMalformed();
      break;
    }
    auto change = std::make_unique<CTerrainChange>(province);
    // Without a map no terrain can be looked up; the change is still added, but its terrain stays
    // null.
    if (const CMap* map = GetMap())
      change->SetTerrain(map->FindTerrainCategory(name));
    entry = std::move(change);
    break;
  }
  default:
  {
    // Building and goods names come from databases and are not fixed keywords, so the key's text
    // is used. Buildings are asked first: a name found in both is read as a building level.
    const CString key = reader.GetKeyToken().GetString();
    if (CBuilding* building = CBuildingDataBase::GetInstance()->GetBuilding(key))
      entry = valueChange(std::make_unique<CBuildingChange>(province, *building));
    else if (const CEconomyGoodsTemplate* goods = CEconomyGoodsTemplateDataBase::GetInstance()->FindTemplate(key))
      entry = valueChange(std::make_unique<CEconomyGoodChange>(province, *goods));
    else
    {
      KLOG_AT(HISTORY_SOURCE, __LINE__, LOG_ERROR) << "Unknown History Command ==>'" << key
                                                   << "'<==  for province: " << reader.GetFileName() << std::endl;
      // Steps over the unknown command's value, so that it is not taken for the next key.
      reader.SkipValue();
      return;
    }
    break;
  }
  }
  if (entry == nullptr)
    return;
  // The date is set while the pointer still owns the entry; after the move it is empty.
  entry->SetDate(date);
  AddEntry(std::move(entry));
}
