/*
 * Holds the building types in one table and the levels a province has of a type. Loading empties
 * the table, reads one type per script entry and notes which types carry the naval, air and
 * anti-air modifiers; AddBaseBuildings can then supply those three where the script gave none.
 * Slot 0 is a placeholder type, so the three base pointers are never null. A CProvinceBuilding
 * ties a type to a province, either of which may be null, and reports a changed maximum to
 * CCoreBuildingTotals and its levels to the province.
 */
#include "economy/building.h"
#include "economy/buildinghighlight.h"

#include "config/defines.h"
#include "core/log.h"
#include "country/corebuildingtotals.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "map/areas.h"
#include "map/port.h"
#include "map/provincetemplate.h"
#include "modifier/modifier.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "province/unitbaseprovince.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace
{
// The intelligence on a province from which its buildings' effects show under the fog of war.
constexpr int32_t SEE_BUILDINGS_INTEL_LEVEL = 6;

const SLuaMember BUILDING_DATABASE_LUA_MEMBERS[] = {
    {"GetBuilding", "(self, key)", "CBuildingDataBase::GetBuilding"},
    {"GetBuildingFromIndex", "(self, index)", "CBuildingDataBase::GetBuildingFromIndex"},
};

// Anything but "yes" leaves the flag false.
bool ReadYes(ScriptReader& reader)
{
  CString text;
  return reader.ReadString(text) && text == "yes";
}
} // namespace

CBuilding::CBuilding(const CString& key, int32_t index, bool onMap)
    : m_Key(key), m_Index(index), m_OnMap(onMap), m_ModifierDefinition(GetNullModifier())
{
  // Index 0 is the table's placeholder: it gets no token and no looked-up name.
  if (index != 0)
  {
    GetDynamicToken(key, true);
    m_Name = GetText(TEXT_TAG, key).ToString(GetDisplayGrammar());
  }
}

CString CBuilding::GetShortName() const
{
  // Looked up on each call, unlike the name taken once at construction: "naval_base" asks for
  // "naval_base_short".
  return GetText(TEXT_TAG, m_Key + "_short").ToString(GetDisplayGrammar());
}

void CBuilding::ReadBlockMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_COST:
    reader.ReadFixedPoint(m_Cost);
    return;
  case KEYWORD_TIME:
    reader.ReadInt(m_Time, 0, 100000);
    return;
  case KEYWORD_CAPITAL:
    m_Capital = ReadYes(reader);
    return;
  case KEYWORD_PORT:
    m_Port = ReadYes(reader);
    return;
  case KEYWORD_MAX_LEVEL:
    reader.ReadInt(m_MaxLevel, 0, 100000);
    return;
  case KEYWORD_ON_COMPLETION:
    reader.ReadString(m_OnCompletion);
    return;
  case KEYWORD_COMPLETION_SIZE:
    reader.ReadFixedPoint(m_CompletionSize);
    return;
  case KEYWORD_ONMAP:
    m_OnMap = ReadYes(reader);
    return;
  case KEYWORD_VISIBILITY:
    m_Visibility = ReadYes(reader);
    return;
  case KEYWORD_ORIENTATION:
    m_Orientation = ReadYes(reader);
    return;
  default:
    break;
  }
  // A key that is no fixed keyword may name a modifier. A type has room for one modifier, so a
  // second one in the block replaces the first; a value that fails to read leaves the earlier one
  // in place.
  if (CModifierDefinition* definition = CModifierDefinition::FindByKeyword(key))
  {
    CFixedPoint value;
    if (reader.ReadFixedPoint(value))
      SetModifier(definition, value);
  }
  // Any other key: the block's reading passes over its value.
}

void CBuilding::SetModifier(CModifierDefinition* definition, CFixedPoint value)
{
  // The definition is never left null, because users such as UpdateInfrastructure dereference it
  // without a check.
  m_ModifierDefinition = definition != nullptr ? definition : GetNullModifier();
  m_ModifierValue = value;
}

CBuildingDataBase* CBuildingDataBase::GetInstance()
{
  static CBuildingDataBase instance;
  return &instance;
}

// Going through Clear puts the placeholder in slot 0 and points the base types at it before
// anything is loaded.
CBuildingDataBase::CBuildingDataBase() { Clear(); }

// Index 0 gives the placeholder, an index outside the table null. The table keeps ownership, so
// the pointer holds only until the next Clear.
CBuilding* CBuildingDataBase::GetBuildingFromIndex(int32_t index) const
{
  if (index < 0 || index >= GetBuildingCount())
    return nullptr;
  return m_Buildings[static_cast<size_t>(index)].get();
}

CBuilding* CBuildingDataBase::GetBuilding(const CString& key) const
{
  // Runs from the back and stops before slot 0: with three entries it tries 2, then 1. Of two
  // types with the same key the later one wins, and "nobuilding" is not found by its key.
  for (size_t i = m_Buildings.size(); i-- > 1;)
    if (m_Buildings[i]->GetKey() == key)
      return m_Buildings[i].get();
  return nullptr;
}

// An unknown name is reported as malformed; then, as after a failed read, the caller's pointer
// keeps its old value.
void CBuildingDataBase::ReadBuilding(ScriptReader& reader, const CBuilding*& building) const
{
  CString name;
  if (!reader.ReadString(name))
    return;
  if (const CBuilding* found = GetBuilding(name))
    building = found;
  else
    reader.ReportMalformed();
}

CBuilding* CBuildingDataBase::AddBuilding(const CString& key, bool onMap)
{
  // The count is taken before the push, so a type's index is its position in the table. Each type
  // is allocated on its own, so growth of the vector does not move it and earlier pointers stay
  // good.
  m_Buildings.push_back(std::make_unique<CBuilding>(key, GetBuildingCount(), onMap));
  return m_Buildings.back().get();
}

// Call it after Load, which would clear what is added here. A base type the script already
// supplied is kept, so a second call adds no duplicates.
void CBuildingDataBase::AddBaseBuildings()
{
  struct SBase
  {
    CBuilding* CBuildingDataBase::*type;
    const char* key;
    ModifierType modifier;
  };
  static constexpr SBase BASES[] = {
      {&CBuildingDataBase::m_NavalBase, "naval_base", MODIFIER_NAVAL_CAPACITY},
      {&CBuildingDataBase::m_AirBase, "air_base", MODIFIER_AIR_CAPACITY},
      {&CBuildingDataBase::m_AntiAir, "anti_air", MODIFIER_LOCAL_ANTI_AIR},
  };
  for (const SBase& base : BASES)
    if (!(this->*base.type)->IsValid())
    {
      this->*base.type = AddBuilding(base.key, true);
      // A modifier beyond the definitions present is not looked up; the type is still added, with
      // the null modifier.
      if (base.modifier < CModifierDefinition::GetCount())
        (this->*base.type)->SetModifier(CModifierDefinition::Get(base.modifier), CFixedPoint(1));
    }
}

void CBuildingDataBase::Load(ScriptReader& reader)
{
  Clear();
  ReadFileMembers(reader, [this](ScriptReader& in, const ScriptToken& keyToken)
  {
    // The type joins the table before its block is read, so an empty block still makes a building.
    // It starts as not on the map until the block says otherwise.
    CBuilding* building = AddBuilding(keyToken.GetString(), false);
    ReadBlockMembers(in, [building](ScriptReader& block, const ScriptToken& member)
    { building->ReadBlockMember(block, member.GetType()); });
    const CModifierDefinition* modifier = building->GetModifierDefinition();
    if (modifier == GetNullModifier())
      return;
    // The base types are recognised by their modifier, not their key, so a script may name them
    // freely. If several types share one of these modifiers, the last one read is taken.
    if (modifier->GetIndex() == MODIFIER_AIR_CAPACITY)
      m_AirBase = building;
    else if (modifier->GetIndex() == MODIFIER_NAVAL_CAPACITY)
      m_NavalBase = building;
    else if (modifier->GetIndex() == MODIFIER_LOCAL_ANTI_AIR)
      m_AntiAir = building;
  });
  for (const auto& building : m_Buildings)
    KLOG(LOG_SETUP) << "Building #" << building->GetIndex() << " tag = " << building->GetKey()
                    << " name = " << building->GetName() << std::endl;
}

void CBuildingDataBase::Clear()
{
  // The totals are kept by type.
  CCoreBuildingTotals::Forget();
  // Destroys every type, so pointers handed out earlier must not be used again. The base pointers
  // are among them and are set to the new placeholder below.
  m_Buildings.clear();
  m_Buildings.push_back(std::make_unique<CBuilding>("nobuilding", 0, false));
  m_NavalBase = m_AirBase = m_AntiAir = m_Buildings.front().get();
}

// Takes both levels as given, without the clamping that AddLevel does. The totals need the old
// maximum, so they are told before it is overwritten; the province is told after, when it can read
// the new levels.
void CProvinceBuilding::SetLevels(CFixedPoint max, CFixedPoint current)
{
  if (max != m_Max)
    CCoreBuildingTotals::NoteLevel(m_Province, m_Building, m_Max, max);
  m_Max = max;
  m_Current = current;
  if (m_Province != nullptr)
    m_Province->NoteBuildingLevels(this);
}

CModifierDefinition* CProvinceBuilding::GetModifierDefinition() const
{
  return m_Building != nullptr ? m_Building->GetModifierDefinition() : GetNullModifier();
}

void CProvinceBuilding::AddLevel(CFixedPoint delta, bool)
{
  // Levels are counted in raw thousandths: a maximum level of 5 gives a ceiling of 5000, so 4500
  // plus 1000 ends at 5000. Without a type the ceiling is 0. The 64-bit sum keeps a large delta
  // from overflowing before the clamp.
  const int64_t ceiling = m_Building != nullptr ? int64_t{m_Building->GetMaxLevel()} * 1000 : 0;
  const int64_t level = std::clamp<int64_t>(int64_t{m_Max.GetRaw()} + delta.GetRaw(), 0, std::max<int64_t>(ceiling, 0));
  const CFixedPoint max = CFixedPoint::FromSaturatedRaw(level);
  if (max != m_Max)
    CCoreBuildingTotals::NoteLevel(m_Province, m_Building, m_Max, max);
  m_Max = max;
  if (m_Province != nullptr)
    m_Province->NoteBuildingLevels(this);
}

// Carries the maximum level over to the province's infrastructure, for a type with the
// infrastructure modifier only. The supply areas are rebuilt just when the value rises from below
// the threshold to above it: with a threshold of 2, going from 1 to 3 rebuilds, going from 3 to 4
// does not.
void CProvinceBuilding::UpdateInfrastructure()
{
  if (m_Building == nullptr || m_Province == nullptr || m_Building->GetModifierDefinition()->GetIndex() !=
                                                              MODIFIER_INFRASTRUCTURE ||
      m_Building->GetModifierDefinition() == GetNullModifier())
    return;
  // Must be read before SetInfrastructure, or the crossing of the threshold could not be seen.
  const CFixedPoint old = m_Province->GetInfrastructure();
  // As a read save and the history's building give it: a loaded game goes on from the same value.
  const CFixedPoint infrastructure = m_Max * m_Building->GetModifierValue();
  m_Province->SetInfrastructure(infrastructure);
  const CFixedPoint threshold = GetDefine(DEFINE_MILITARY_SUPPLYTRANSPORT_MININFRA);
  if (!(old < threshold && infrastructure > threshold))
    return;
  const CCountryTag controller = m_Province->GetController();
  COwnerArea::UpdateForProvince(m_Province, controller, controller);
  COwnerArea::BuildAllAreas();
  COwnerArea::RebuildAlliedAreas();
  COwnerArea::RebuildSupplierAreas();
  // Gathers the controller and the owners of adjacent provinces that lie in a valid area, each
  // country once. The areas are rebuilt first, so the neighbours are judged by the new ones.
  std::vector<CCountry*> changed;
  auto note = [&changed](CCountry* country)
  {
    if (country != nullptr && std::find(changed.begin(), changed.end(), country) == changed.end())
      changed.push_back(country);
  };
  note(controller.GetCountry());
  if (const CProvinceTemplate* province = m_Province->GetTemplate())
    for (const CAdjacency& adjacency : province->GetAdjacencies())
    {
      const CProvince* neighbour = CCurrentGameState::GetInstance()->GetProvince(adjacency.neighbour);
      if (neighbour != nullptr && neighbour->GetOwnerArea()->IsValid())
        note(neighbour->GetOwner().GetCountry());
    }
  for (CCountry* country : changed)
    country->SetAreaChanged(true);
}

namespace
{
BuildingHighlightView& HighlightView()
{
  // A local static is built on first use, so the view can be set from any point of start-up. Until
  // one is set, highlighting does nothing.
  static BuildingHighlightView view;
  return view;
}
} // namespace

void SetBuildingHighlightView(BuildingHighlightView view) { HighlightView() = std::move(view); }

void HighlightBuilding(int32_t provinceId, int32_t buildingType, bool highlighted)
{
  if (HighlightView())
    HighlightView()(provinceId, buildingType, highlighted);
}

void CProvinceBuilding::OnSelect(CSelection&)
{
  if (m_Building != nullptr && m_Province != nullptr)
    HighlightBuilding(m_Province->GetId(), m_Building->GetIndex(), true);
}

// Sends the same province and type as OnSelect, so that the view can match the two calls.
void CProvinceBuilding::OnDeselect()
{
  if (m_Building != nullptr && m_Province != nullptr)
    HighlightBuilding(m_Province->GetId(), m_Building->GetIndex(), false);
}

CString CProvinceBuilding::GetName() const { return m_Building != nullptr ? m_Building->GetName() : CString(); }

CString CProvinceBuilding::GetShortName() const
{
  return m_Building != nullptr ? m_Building->GetShortName() : CString();
}

SToolTipText CProvinceBuilding::GetToolTipText() const
{
  SToolTipText tooltip;
  if (m_Building == nullptr || m_Province == nullptr)
    return tooltip;
  // An air base with planes on it shows the base instead.
  CUnitBaseProvince& airBase = m_Province->GetAirBase();
  // The validity test matters when no air base type exists: the database then returns the
  // placeholder, which a building of that type would match.
  if (m_Building->IsValid() && m_Building == CBuildingDataBase::GetInstance()->GetAirBaseBuilding() &&
      !airBase.GetUnits().IsEmpty())
  {
    tooltip.title = airBase.GetTooltip();
    return tooltip;
  }
  tooltip.title = GetShortName();
  const CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (!state->IsFogOfWar() || m_Province->GetIntelLevel(state->GetLocalCountry()) >= SEE_BUILDINGS_INTEL_LEVEL)
  {
    CModifier levels;
    levels.AddValue({m_Building->GetModifierValue(), m_Building->GetModifierDefinition()});
    // The effect follows the current level, not the maximum: a modifier of 2 at level 3.5 out of 5
    // counts as 7.
    levels.Scale(m_Current);
    tooltip.text = levels.BuildFullTooltip();
  }
  // A naval base tells its port: the fleets lying there, or the convoy room.
  if (m_Building == CBuildingDataBase::GetInstance()->GetNavalBaseBuilding() && m_Province->GetPort() != nullptr)
    tooltip.title = tooltip.title + "\n" + m_Province->GetPort()->GetTooltip();
  return tooltip;
}

// Two bare numbers, current before maximum; ReadMember tells them apart by this order alone.
void CProvinceBuilding::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteElement(m_Current);
  writer.WriteElement(m_Max);
}

void CProvinceBuilding::ReadFile(ScriptReader& reader)
{
  // Restarts the count, so that reading into the same object again fills both levels anew.
  m_ElementsRead = 0;
  CPersistent::ReadFile(reader);
}

void CProvinceBuilding::ReadMember(ScriptReader& reader, int32_t key)
{
  // Only the first two elements without a key are levels: "3 5" gives a current level of 3 and a
  // maximum of 5. Keyed members and further elements go to the base class.
  if (!reader.GetEqualsToken().IsType(TOKEN_NONE) || m_ElementsRead >= 2)
  {
    CPersistent::ReadMember(reader, key);
    return;
  }
  if (m_ElementsRead == 0)
  {
    reader.ReadFixedPoint(m_Current);
    if (m_Province != nullptr)
      m_Province->NoteBuildingLevels(this);
  }
  else
  {
    // The read overwrites the maximum in place, so the old value is kept for the totals.
    const CFixedPoint before = m_Max;
    reader.ReadFixedPoint(m_Max);
    if (m_Max != before)
      CCoreBuildingTotals::NoteLevel(m_Province, m_Building, before, m_Max);
    if (m_Province != nullptr)
      m_Province->NoteBuildingLevels(this);
  }
  ++m_ElementsRead;
}

const SLuaClass& GetBuildingDataBaseLuaClass()
{
  static const SLuaClass luaClass = {"CBuildingDataBase", BUILDING_DATABASE_LUA_MEMBERS,
                                     std::size(BUILDING_DATABASE_LUA_MEMBERS)};
  return luaClass;
}
