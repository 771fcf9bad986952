/*
 * Keeps the state of one map province (holders and cores, buildings, supply, weather, daylight,
 * units) and saves and loads it. The constructor makes the owned parts and calls Reset for the
 * common starting state; a load then feeds ReadMember key by key, and PrepareForPlay derives
 * modifiers, night and season from what was read. MoveOwner, MoveController, AddCore and
 * RemoveCore keep the countries' lists, the map and the cached totals in step with the members.
 * HourlyUpdate reads a clock shared by the provinces, so SetGlobalTime has to run before an hourly
 * pass. Season and night span are cached under the day or month they were made for, and sentinel
 * values mark them stale.
 */
#include "province/province.h"
#include "province/hourwalk.h"
#include "diplomacy/diplomacystatus.h"

#include "audio/sound.h"
#include "combat/combat.h"
#include "core/log.h"
#include "core/prefetch.h"
#include "country/corebuildingtotals.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/construction.h"
#include "economy/economybuildings.h"
#include "economy/convoyroutestamps.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "map/areapath.h"
#include "map/areas.h"
#include "map/map.h"
#include "map/port.h"
#include "map/provincenames.h"
#include "map/provincetemplate.h"
#include "map/provinceunitstacks.h"
#include "map/theatre.h"
#include "map/weatherkeypass.h"
#include "modifier/modifierdefinition.h"
#include "province/guerrillasupport.h"
#include "province/nuclearsite.h"
#include "province/revoltrisk.h"
#include "province/surroundings.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "state/provinceknowledge.h"
#include "unit/unit.h"

#include <algorithm>
#include <array>
#include <deque>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace
{
// Log lines of the province's operations name the province's source.
constexpr std::string_view PROVINCE_SOURCE = "province";

// What the in-game controller refreshes when a province is picked or dropped.
constexpr uint32_t PROVINCE_REFRESH = 512;

// The supply bookkeeping of a reset province.
const CFixedPoint START_SUPPLY_LIMIT = CFixedPoint::FromRaw(INT32_MAX);

CTorDate Now() { return CCurrentGameState::GetInstance()->GetCurrentDate(); }

// A tag written as its letters; unknown letters give the null tag.
CCountryTag ReadTag(ScriptReader& reader)
{
  CString text;
  if (!reader.ReadString(text))
    return NULL_COUNTRY_TAG;
  return CCountryDataBase::GetInstance()->GetCountryByTag(text);
}

// A change of the tag, dated today, into the province's history.
void RecordTagChange(CProvinceHistory& history, std::unique_ptr<CProvinceTagChange> change, const CCountryTag& tag)
{
  change->SetTag(tag);
  change->SetDate(Now());
  // Ownership passes to the history here, so tag and date have to be set before.
  history.AddEntry(std::move(change));
}

// A value that must not be negative; a negative one is malformed and leaves the member as it was.
bool ReadNotNegative(ScriptReader& reader, int32_t& out) { return reader.ReadInt(out, 0, INT32_MAX); }

bool ReadNotNegative(ScriptReader& reader, CFixedPoint& out)
{
  // Read into a local first, so that a failed or negative value leaves the caller's member
  // untouched; zero is accepted.
  CFixedPoint value;
  if (!reader.ReadFixedPoint(value))
    return false;
  if (value < CFixedPoint())
    return reader.ReportMalformed();
  out = value;
  return true;
}

// Written as letters because ReadTag looks the country up by its letters.
void WriteTag(ScriptWriter& writer, int32_t key, const CCountryTag& tag) { writer.WriteMember(key, CString(tag.GetTag())); }

// A province is in the list of its owner (or controller) alone.
template <typename List> void MoveBetweenLists(int32_t id, List* from, std::type_identity_t<List>* to)
{
  // Either list may be null: without a from this is a plain entry, without a to a plain removal.
  // The list type is deduced from the first argument alone, so a nullptr can stand for to, while a
  // nullptr for from needs the type spelled out, as AddCore does.
  if (from != nullptr)
    from->Remove(id);
  // The check keeps an id from standing twice in the list.
  if (to != nullptr && !to->Contains(id))
    to->Append(id);
}

// A country object alone is not enough: a tag that is not valid gives no list even when GetCountry
// returns something, so an unowned province is entered nowhere.
CProvinceIdList* OwnedList(const CCountryTag& tag)
{
  CCountry* country = tag.GetCountry();
  return country != nullptr && tag.IsValid() ? &country->GetOwnedProvinceList() : nullptr;
}

CProvinceIdList* ControlledList(const CCountryTag& tag)
{
  CCountry* country = tag.GetCountry();
  return country != nullptr && tag.IsValid() ? &country->GetControlledProvinceList() : nullptr;
}

CList<int32_t>* CoreList(const CCountryTag& tag)
{
  CCountry* country = tag.GetCountry();
  return country != nullptr && tag.IsValid() ? &country->GetCoreProvinces() : nullptr;
}

// The provinces in existence that name a strait's land province. The route searches ask every sea zone they
// step into whether it is a closed strait; while no province is a strait, the answer needs no read of the zone.
int64_t s_StraitCount = 0;
} // namespace

// --- Construction, reset and destruction ---

CProvince::CProvince(int32_t id, CProvinceTemplate* provinceTemplate)
    : m_Id(id), m_Template(provinceTemplate), m_OwnerArea(CNullOwnerArea::GetInstance()), m_LastConvoyAttack(Now()), m_RevealedSince(Now()), m_History(this),
      m_ProvinceModifier(this), m_GuerrillasExpiry(Now())
{
  // A province without a template counts as northern.
  m_IsNorthern = m_Template != nullptr && m_Template->IsSouthern() ? 0 : 1;
  m_NoWeather = m_Id == 0;
  if (m_Template != nullptr)
    m_Template->SetProvince(this);
  // Reset, called below, uses both bases, the population and the economy without a null check, so
  // they have to exist before it runs.
  m_AirBase = std::make_unique<CUnitBaseProvince>(this);
  m_NavalBase = std::make_unique<CUnitBaseProvince>(this);
  m_Population = std::make_unique<CPopulationPyramid>(m_Id, 0);
  m_Economy = std::make_unique<CProvinceEconomy>(m_Id);
  m_Economy->SetLand(m_Template != nullptr && m_Template->IsLand());
  // The clock is shared by the provinces: making one puts it back to hour 0 of month 0 until the
  // next SetGlobalTime.
  SetGlobalTime(0, 0);
  Reset();
  NoteProvinceDaylightChanged();
}

namespace
{
CProvinceTemplate* TemplateOf(int32_t id)
{
  const CMap* map = GetMap();
  return map != nullptr ? map->GetTemplate(id) : nullptr;
}
} // namespace

// With no map yet the template is null, and the province is then treated as not land, not coastal,
// without neighbours and with an empty name.
CProvince::CProvince(int32_t id) : CProvince(id, TemplateOf(id)) {}

CProvince::~CProvince()
{
  NoteProvinceDaylightChanged();
  // The counterpart of SetStraitLandProvince: a strait left in the count would keep IsClosedStrait
  // from taking its short way out.
  if (m_StraitLandProvince != 0)
    --s_StraitCount;
  m_AirBase.reset();
  m_NavalBase.reset();
  if (m_Port != nullptr)
    s_PortChanges += 4;
  m_Port.reset();
  m_Population.reset();
  m_Economy.reset();
  m_OwnedModifierObjects.clear();
  // These point into m_Buildings, and the levels below are copies taken from its records, so they
  // are dropped before the records are freed.
  m_NavalBaseBuilding = m_BuildingRecord2 = m_BuildingRecord3 = nullptr;
  m_NavalBaseLevel = m_AirBaseLevel = CFixedPoint();
  m_NavalBaseBuilt = false;
  m_Buildings.clear();
}

void CProvince::SCountryCaches::Clear()
{
  secondBytes.clear();
  revealLevels.clear();
  revealStarts.clear();
  revealHours.clear();
}

// Brings the province back to its starting state, both for the constructor and before a load.
// Bases, port, population and economy are emptied and kept, not made anew. The strait's land
// province, the hour offset, the latitude factor and the template are left as they are, since they
// come from the map and not from a game.
void CProvince::Reset()
{
  // The totals of core buildings name provinces by id: counted again once the reset provinces are filled.
  CCoreBuildingTotals::Forget();
  m_Economy->Reset();
  if (m_Template != nullptr && m_Template->GetUnitStacks() != nullptr)
    m_Template->GetUnitStacks()->ClearUnits();
  m_HandoverTag = CCountryTag();
  m_SupplyDistance = 0;
  m_Capital = false;
  // A province starts a game without priority (the flag is read back from a save).
  m_Priority = false;
  SetSelected(false);
  m_SearchVisited = false;
  m_Nationalism = CFixedPoint();
  m_Season = 0;
  // The sentinels stand for no day and no month, so the next UpdateSeason and HourlyUpdate work
  // season and night span out afresh instead of keeping those of the game before.
  m_SeasonDay = NO_SEASON_DAY;
  m_NightSpanMonth = NO_NIGHT_SPAN_MONTH;
  NoteProvinceDaylightChanged();
  m_Flags.Clear();
  m_Weather.Reset();
  m_Drawn->Clear();
  m_LastDrawn->Clear();
  m_Throughput->Clear();
  m_LastThroughput->Clear();
  m_Pool.Clear();
  m_OutOfSupplyDays = 0;
  m_LastConvoyAttack = Now();
  m_Infrastructure = CFixedPoint();
  // Made once and in type index order, because GetBuilding uses the index as the position. Later
  // resets clear the records in place, which keeps the three pointers set below valid.
  if (m_Buildings.empty())
  {
    const CBuildingDataBase* types = CBuildingDataBase::GetInstance();
    for (int32_t index = 0; index < types->GetBuildingCount(); ++index)
      m_Buildings.push_back(std::make_unique<CProvinceBuilding>(types->GetBuildingFromIndex(index), this));
    m_NavalBaseBuilding = GetBuilding(types->GetNavalBaseBuilding());
    m_BuildingRecord2 = GetBuilding(types->GetAirBaseBuilding());
    m_BuildingRecord3 = GetBuilding(types->GetAntiAirBuilding());
    NoteBuildingLevels(m_NavalBaseBuilding);
    NoteBuildingLevels(m_BuildingRecord2);
  }
  for (const std::unique_ptr<CProvinceBuilding>& record : m_Buildings)
    record->Clear();
  m_SupplierProvince = 0;
  m_DailySupplyDemand = CFixedPoint();
  m_DailyFuelDemand = CFixedPoint();
  m_SupplyDemandCount = 0;
  m_SupplyUseFactor = CFixedPoint();
  m_SupplyLimit = START_SUPPLY_LIMIT;
  m_SupplyLevel = 0;
  m_RevoltType = nullptr;
  m_RevoltSize = 0;
  m_Points = 0;
  m_OwnerArea = CNullOwnerArea::GetInstance();
  m_Pool.Clear();
  m_WorkPool2.Clear();
  m_CurrentProducing.Clear();
  m_MaxProducing.Clear();
  m_History.Clear();
  m_Combats.RemoveAll();
  m_Bombing = nullptr;
  m_Manpower = CFixedPoint();
  // Through the lists, so that the countries and the map's arrays stay in step with the province.
  MoveOwner(NULL_COUNTRY_TAG, false);
  MoveController(NULL_COUNTRY_TAG);
  m_RevoltRisk = CFixedPoint();
  SetBlockaded(false);
  m_KnownRadarLevel = CFixedPoint();
  m_Modifiers.clear();
  m_OwnedModifierObjects.clear();
  m_ProvinceModifier.Clear();
  // Through the lists, as the owner: the countries' core lists lose the province.
  for (const CCountryTag& core : m_Cores)
    MoveBetweenLists(m_Id, CoreList(core), nullptr);
  // Emptied after the loop above, which needs the tags to find the countries.
  m_Cores.RemoveAll();
  RemakeFirstCores();
  m_Units.RemoveAll();
  ForgetGarrisons();
  CConvoyRouteStamps::NoteHolders(m_Id);
  m_UnitOwners.clear();
  m_SoleUnitOwner = NO_UNIT_OWNER;
  if (m_Port != nullptr)
    m_Port->RemoveAllUnits();
  if (CMap* map = GetMap())
    map->OnUnitsChanged(*this);
  m_UnitOrderIndex = 0;
  // These point at units and convoys too, which the game state deletes after a reset.
  m_UnitOrder.clear();
  m_UnitOrder2.clear();
  m_Blockaders.RemoveAll();
  m_CountryTags.RemoveAll();
  ClearConvoys();
  // Built when first asked for: a load resets every province, and a world's ten thousand neighbourhoods made
  // anew each time cost more than the rest of the reset.
  m_Neighbourhood.clear();
  m_AirBase->RemoveAllUnits();
  m_NavalBase->RemoveAllUnits();
  m_CountryCaches.Clear();
  m_GuerrillasSender = NULL_COUNTRY_TAG;
  m_Revealed = false;
  m_RevealedHours = 0;
  m_WeatherStateKey = &CWeather::GetClearStateKey();
  m_WeatherChanged = false;
  m_WeatherFront = nullptr;
  m_Population->Clear();
}

const std::vector<CProvince*>& CProvince::GetNeighbourhood() const
{
  // A province without neighbours makes its empty one again each time, at no cost.
  if (m_Neighbourhood.empty())
    RebuildNeighbourhood();
  return m_Neighbourhood;
}

// Collects the neighbours and the neighbours' neighbours, without duplicates. In a row of
// provinces 1-2-3-4 the neighbourhood of 1 holds 2, then 1 and 3, but not 4: the province itself
// is not filtered out and comes in through its neighbours.
void CProvince::RebuildNeighbourhood() const
{
  m_Neighbourhood.clear();
  const CMap* map = GetMap();
  if (map == nullptr || m_Template == nullptr)
    return;
  auto add = [this](CProvince* province)
  {
    if (province != nullptr &&
        std::find(m_Neighbourhood.begin(), m_Neighbourhood.end(), province) == m_Neighbourhood.end())
      m_Neighbourhood.push_back(province);
  };
  for (const CAdjacency& adjacency : m_Template->GetAdjacencies())
    add(map->GetProvince(adjacency.neighbour));
  const size_t adjacent = m_Neighbourhood.size();
  // Runs to the count taken above, because the vector grows inside the loop and its new entries
  // must not be expanded in turn. An index also survives the reallocation that would break an
  // iterator.
  for (size_t i = 0; i < adjacent; ++i)
    if (const CProvinceTemplate* next = m_Neighbourhood[i]->GetTemplate())
      for (const CAdjacency& adjacency : next->GetAdjacencies())
        add(map->GetProvince(adjacency.neighbour));
}

// Settles what needs the map's size and the template's position. The night flag rests on the hour
// offset made here, so this belongs before PrepareForPlay.
void CProvince::InitAfterMapLoad()
{
  m_CountryCaches.Clear();
  const CMap* map = GetMap();
  // The offset runs from 0 at the left edge to 23 at the right: on a map 4800 wide, x = 1200 gives
  // 1200 * 24 / 4800 = 6. A map without width would divide by zero and gives 0 instead.
  m_HourOffset = map != nullptr && map->GetWidth() > 0 && m_Template != nullptr
                     ? m_Template->GetUnitPosition().x * 24 / map->GetWidth()
                     : 0;
  NoteProvinceDaylightChanged();
  if (m_Template != nullptr && m_Template->IsLand() && m_Economy->NeedsInitAfterMapLoad())
    m_Economy->InitAfterMapLoad();
}

// Places the economy's output on a scale where lower sits at one half and upper at the top, stored
// as thousandths of ten. With lower 4 and upper 10, an output of 2 gives 2 / 8 = 0.250 and so
// 2500, an output of 4 gives 5000, and an output of 10 gives 10 / 20 + 0.500 = 1.000 and so 10000.
// Just above lower the value jumps, as 5 already gives 7500.
void CProvince::UpdateDevelopmentRatio(CFixedPoint upper, CFixedPoint lower)
{
  const CFixedPoint value = m_Economy->GetOutputValue();
  const CFixedPoint half = CFixedPoint::FromRaw(500);
  CFixedPoint ratio = half;
  if (value < lower)
    ratio = value / (lower * 2);
  else if (value > lower)
    ratio = value / (upper * 2) + half;
  m_DevelopmentRatio = (ratio * 10).GetRaw();
}

// The name lives in the template, so without one the new name is dropped and GetName stays empty.
void CProvince::SetName(const CString& name)
{
  if (m_Template != nullptr)
    m_Template->SetName(name);
}

CString CProvince::GetName() const { return m_Template != nullptr ? m_Template->GetName() : CString(); }

// --- Selection ---

void CProvince::OnSelect(CSelection&)
{
  // Picking a province drops the selected units first, so that the refresh asked for below finds
  // the province alone picked.
  if (m_Idler != nullptr)
    m_Idler->ClearUnitSelection();
  GetSoundDevice()->PlayByName("click");
  if (m_Idler != nullptr)
    m_Idler->RequestUpdate(PROVINCE_REFRESH, m_Id);
}

void CProvince::OnDeselect()
{
  if (m_Idler != nullptr)
    m_Idler->RequestUpdate(PROVINCE_REFRESH, m_Id);
}

// --- Saving and loading ---

void CProvince::WriteGoodsPool(ScriptWriter& writer, int32_t key, const CGoodsPool& pool) const
{
  // An empty pool leaves no key. That is enough for a load, since Reset has emptied the pools by
  // then.
  if (pool.HasAny())
    writer.WriteMember(key, pool);
}

// Many members are left out while they hold their starting value, so a load gives the same
// province back only if Reset ran before ReadMember. A new member needs its reset, its key here
// and its case in ReadMember.
void CProvince::WriteMembers(ScriptWriter& writer) const
{
  // A name given in the game (a rename command); the map's own comes from the texts.
  if (const CString name = GetName(); m_Template != nullptr && name != GetMapProvinceName(m_Id))
    writer.WriteMember(KEYWORD_NAME, name);
  writer.WriteMember(KEYWORD_FLAGS, m_Flags);
  if (m_Owner.IsValid())
    WriteTag(writer, KEYWORD_OWNER, m_Owner);
  if (m_Controller.IsValid())
    WriteTag(writer, KEYWORD_CONTROLLER, m_Controller);
  for (const CCountryTag& core : m_Cores)
    WriteTag(writer, KEYWORD_CORE, core);
  if (m_Capital)
    writer.WriteMember(KEYWORD_CAPITAL, true);
  // Only when set: saves without the flag read as before.
  if (m_Priority)
    writer.WriteMember(KEYWORD_PRIORITY, true);
  if (m_Manpower > CFixedPoint())
    writer.WriteMember(KEYWORD_MANPOWER, m_Manpower);
  if (m_RevoltRisk > CFixedPoint())
    writer.WriteMember(KEYWORD_REVOLT_RISK, m_RevoltRisk);
  // Each record goes under its building's own key. ReadMember has no case for those keys and hands
  // them to ReadBuilding.
  for (const std::unique_ptr<CProvinceBuilding>& record : m_Buildings)
    if (record->IsBuilt())
      writer.WriteNamedObject(record->GetBuilding()->GetKey(), *record);
  // Only with entries: an empty block would differ from what a load gives back.
  if (m_History.HasEntries())
    writer.WriteMember(KEYWORD_HISTORY, static_cast<const CPersistent&>(m_History));
  if (m_Template != nullptr && m_Template->IsLand() && m_Population->GetTotalPopulation() > 0)
    writer.WriteMember(KEYWORD_POPULATION_PYRAMID, *m_Population);
  writer.WriteMember(KEYWORD_POINTS, m_Points);
  if (m_Nationalism != CFixedPoint())
    writer.WriteMember(KEYWORD_NATIONALISM, m_Nationalism);
  writer.WriteMember(KEYWORD_PROVINCE_ECONOMY, *m_Economy);
  WriteGoodsPool(writer, KEYWORD_POOL, m_Pool);
  WriteGoodsPool(writer, KEYWORD_THROUGHPUT, *m_Throughput);
  WriteGoodsPool(writer, KEYWORD_LAST_THROUGHPUT, *m_LastThroughput);
  WriteGoodsPool(writer, KEYWORD_DRAWN, *m_Drawn);
  WriteGoodsPool(writer, KEYWORD_LAST_DRAWN, *m_LastDrawn);
  WriteGoodsPool(writer, KEYWORD_CURRENT_PRODUCING, m_CurrentProducing);
  WriteGoodsPool(writer, KEYWORD_MAX_PRODUCING, m_MaxProducing);
  writer.WriteMember(KEYWORD_WEATHER, m_Weather);
  if (m_LastConvoyAttack.GetYear() >= 2)
    writer.WriteMember(KEYWORD_LAST_CONVOY_ATTACK, m_LastConvoyAttack);
  if (m_OutOfSupplyDays > 0)
    writer.WriteMember(KEYWORD_OUT_OF_SUPPLY_DAYS, m_OutOfSupplyDays);
  // The expiry means nothing without a sender, so the two are written together or not at all.
  if (m_GuerrillasSender.IsValid())
  {
    WriteTag(writer, KEYWORD_GUERRILLAS_SENDER, m_GuerrillasSender);
    writer.WriteMember(KEYWORD_GUERRILLAS_EXPIRY, m_GuerrillasExpiry);
  }
  CGuerrillaSupport::Write(writer, m_Id);
  CNuclearSites::Write(writer, m_Id);
  if (m_HandoverTag.IsValid())
    WriteTag(writer, KEYWORD_HANDOVER, m_HandoverTag);
  for (const std::unique_ptr<CTimedModifier>& modifier : m_Modifiers)
    writer.WriteMember(KEYWORD_MODIFIER, *modifier);
  WriteSupply(writer);
  if (m_Revealed)
  {
    writer.WriteKey(KEYWORD_REVEAL);
    writer.BeginBlock();
    writer.WriteMember(KEYWORD_DATE, m_RevealedSince);
    writer.WriteMember(KEYWORD_DURATION, m_RevealedHours);
    writer.EndBlock();
  }
}

// Leaves the whole block out while each of its values is as Reset makes it. The condition
// therefore has to name the same members, with the same starting values, as Reset and the block
// below; a member missing from it could be lost in a save where it alone differs.
void CProvince::WriteSupply(ScriptWriter& writer) const
{
  if (m_SupplierProvince == 0 && m_SupplyDistance == 0 && m_SupplyLevel == 0 && m_DailySupplyDemand == CFixedPoint() &&
      m_DailyFuelDemand == CFixedPoint() && m_SupplyDemandCount == 0 &&
      m_SupplyUseFactor == CFixedPoint() && m_SupplyLimit == START_SUPPLY_LIMIT)
    return;
  writer.WriteKey(KEYWORD_SUPPLY);
  writer.BeginBlock();
  writer.WriteMember(KEYWORD_PROVINCE, m_SupplierProvince);
  writer.WriteMember(KEYWORD_DISTANCE, m_SupplyDistance);
  writer.WriteMember(KEYWORD_LEVEL, m_SupplyLevel);
  writer.WriteMember(KEYWORD_SUPPLIES, m_DailySupplyDemand);
  writer.WriteMember(KEYWORD_FUEL, m_DailyFuelDemand);
  writer.WriteMember(KEYWORD_COUNT, m_SupplyDemandCount);
  writer.WriteMember(KEYWORD_FACTOR, m_SupplyUseFactor);
  writer.WriteMember(KEYWORD_LIMIT, m_SupplyLimit);
  writer.EndBlock();
}

void CProvince::ReadSupply(ScriptReader& reader)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // The highest id a supplier may have, so that a damaged save cannot name a province outside the
  // table. Without a game state the range shrinks to 0, which means no supplier.
  const int32_t lastProvince = state != nullptr ? std::max(state->GetProvinceCount() - 1, 0) : 0;
  ReadBlockMembers(reader, [this, lastProvince](ScriptReader& in, const ScriptToken& key)
  {
    switch (key.GetType())
    {
    case KEYWORD_PROVINCE: in.ReadInt(m_SupplierProvince, 0, lastProvince); break;
    case KEYWORD_DISTANCE: ReadNotNegative(in, m_SupplyDistance); break;
    // Unlike distance and count, the level may be negative.
    case KEYWORD_LEVEL: in.ReadInt(m_SupplyLevel); break;
    case KEYWORD_SUPPLIES: in.ReadFixedPoint(m_DailySupplyDemand); break;
    case KEYWORD_FUEL: in.ReadFixedPoint(m_DailyFuelDemand); break;
    case KEYWORD_COUNT: ReadNotNegative(in, m_SupplyDemandCount); break;
    case KEYWORD_FACTOR: in.ReadFixedPoint(m_SupplyUseFactor); break;
    case KEYWORD_LIMIT: in.ReadFixedPoint(m_SupplyLimit); break;
    default: in.SkipValue(); break;
    }
  });
}

void CProvince::ReadReveal(ScriptReader& reader)
{
  // The members are gathered first and applied together, so their order in the block does not
  // matter. A missing date keeps the one held, and a missing duration counts as 0 hours.
  CTorDate since = m_RevealedSince;
  int32_t hours = 0;
  ReadBlockMembers(reader, [&since, &hours](ScriptReader& in, const ScriptToken& key)
  {
    if (key.IsType(KEYWORD_DATE))
      in.ReadDate(since);
    else if (key.IsType(KEYWORD_DURATION))
      ReadNotNegative(in, hours);
    else
      in.SkipValue();
  });
  SetRevealed(since, hours);
}

// Takes one key of a saved province and the value behind it. The hour's data are noted as changed
// up front, whichever member follows, and keys without a case of their own are tried as buildings.
void CProvince::ReadMember(ScriptReader& reader, int32_t key)
{
  NoteProvinceHourChanged();
  switch (key)
  {
  case KEYWORD_NAME:
  {
    CString name;
    if (reader.ReadString(name) && m_Template != nullptr)
      m_Template->SetName(name);
    break;
  }
  case KEYWORD_HISTORY:
    reader.ReadObject(m_History);
    break;
  case KEYWORD_MANPOWER:
    reader.ReadFixedPoint(m_Manpower);
    break;
  case KEYWORD_OWNER:
  case KEYWORD_CONTROLLER:
  {
    // The save holds the supplier and the days without one as they stood: the supplier search of a change of
    // control, run before the areas are made, must not count a day.
    const int32_t supplier = m_SupplierProvince;
    // Kept along with the supplier and put back below, because changing the holder can alter both.
    const int32_t days = m_OutOfSupplyDays;
    if (key == KEYWORD_OWNER)
      ChangeOwner(ReadTag(reader), Now(), false, false);
    else
    {
      // The relations of the save hold their occupation policies: a change read makes no default again.
      const CCountryTag before = m_Controller;
      const CCountryTag read = ReadTag(reader);
      // There is a policy to keep only when a valid country takes over from a holder whose index
      // is not 0; otherwise taker stays null and the restoring step below is passed over.
      CCountry* taker = read.IsValid() && before.GetIndex() != 0 ? read.GetCountry() : nullptr;
      const COccupationPolicy* held = taker != nullptr ? taker->GetRelation(before).GetOccupationPolicy() : nullptr;
      ChangeController(read, Now(), false, false, true);
      if (taker != nullptr)
        taker->GetRelation(before).SetOccupationPolicy(held);
    }
    m_SupplierProvince = supplier;
    m_OutOfSupplyDays = days;
    break;
  }
  case KEYWORD_CAPITAL:
  {
    bool yes = false;
    // A value that cannot be read as yes or no counts as no.
    m_Capital = reader.GetValueToken().ToBool(yes) && yes;
    break;
  }
  case KEYWORD_PRIORITY:
  {
    bool yes = false;
    m_Priority = reader.GetValueToken().ToBool(yes) && yes;
    break;
  }
  case KEYWORD_CORE:
    // Without a history entry, since the saved history is read under its own key. A core named
    // twice is taken once, as AddCore ignores one already held.
    AddCore(ReadTag(reader), false);
    break;
  case KEYWORD_REVOLT_RISK:
    ReadNotNegative(reader, m_RevoltRisk);
    break;
  case KEYWORD_MODIFIER:
  {
    // Kept only with its static modifier: a key the table lacks names nothing to apply.
    auto timed = std::make_unique<CTimedModifier>();
    // Read even if it will be dropped, because the reader has to get past the block to reach the
    // next key.
    reader.ReadObject(*timed);
    if (timed->GetModifier() != nullptr)
      m_Modifiers.push_back(std::move(timed));
    break;
  }
  case KEYWORD_FLAGS:
    reader.ReadObject(m_Flags);
    break;
  case KEYWORD_POOL:
    reader.ReadObject(m_Pool);
    break;
  case KEYWORD_CURRENT_PRODUCING:
    reader.ReadObject(m_CurrentProducing);
    break;
  case KEYWORD_MAX_PRODUCING:
    reader.ReadObject(m_MaxProducing);
    break;
  case KEYWORD_THROUGHPUT:
    reader.ReadObject(*m_Throughput);
    break;
  case KEYWORD_LAST_THROUGHPUT:
    reader.ReadObject(*m_LastThroughput);
    break;
  case KEYWORD_DRAWN:
    reader.ReadObject(*m_Drawn);
    break;
  case KEYWORD_LAST_DRAWN:
    reader.ReadObject(*m_LastDrawn);
    break;
  case KEYWORD_POINTS:
    reader.ReadInt(m_Points);
    break;
  case KEYWORD_WEATHER:
    reader.ReadObject(m_Weather);
    break;
  case KEYWORD_LAST_CONVOY_ATTACK:
    reader.ReadDate(m_LastConvoyAttack);
    break;
  case KEYWORD_NATIONALISM:
    reader.ReadFixedPoint(m_Nationalism);
    break;
  case KEYWORD_WAR_VALUE:
  {
    // Older saves stored the war value; it is computed from manpower and forts now (province/surroundings.h).
    int32_t dropped = 0;
    reader.ReadInt(dropped);
    break;
  }
  case KEYWORD_OUT_OF_SUPPLY_DAYS:
    ReadNotNegative(reader, m_OutOfSupplyDays);
    break;
  case KEYWORD_POPULATION_PYRAMID:
    reader.ReadObject(*m_Population);
    break;
  case KEYWORD_PROVINCE_ECONOMY:
    reader.ReadObject(*m_Economy);
    break;
  case KEYWORD_GUERRILLAS_SENDER:
  {
    const CCountryTag sender = ReadTag(reader);
    // The first sender read stays. Reset leaves the tag null, so a second one is read past but not
    // taken.
    if (!m_GuerrillasSender.IsValid())
      m_GuerrillasSender = sender;
    break;
  }
  case KEYWORD_GUERRILLAS_EXPIRY:
    reader.ReadDate(m_GuerrillasExpiry);
    break;
  case KEYWORD_SUPPORT_GUERRILLA:
    CGuerrillaSupport::Read(reader, m_Id);
    break;
  case KEYWORD_SHOW_NUCLEAR:
    CNuclearSites::Read(reader, m_Id);
    break;
  case KEYWORD_HANDOVER:
    m_HandoverTag = ReadTag(reader);
    break;
  case KEYWORD_SUPPLY:
    ReadSupply(reader);
    break;
  case KEYWORD_REVEAL:
    ReadReveal(reader);
    break;
  default:
    ReadBuilding(reader, key);
    break;
  }
}

// Finds the record by the key's text, as the building types are data and have no fixed keywords. A
// key without a record goes on to the base class.
void CProvince::ReadBuilding(ScriptReader& reader, int32_t key)
{
  const CBuilding* type = CBuildingDataBase::GetInstance()->GetBuilding(reader.GetKeyToken().GetString());
  CProvinceBuilding* record = GetBuilding(type);
  if (record == nullptr)
  {
    CPersistent::ReadMember(reader, key);
    return;
  }
  reader.ReadObject(*record);
  // The infrastructure follows the record's maximum, not its current level, so damage does not
  // lower it: a maximum of 8 with a modifier value of 0.100 gives 0.800.
  if (type->GetModifierDefinition()->GetIndex() == MODIFIER_INFRASTRUCTURE)
    m_Infrastructure = record->GetMax() * type->GetModifierValue();
}

// Gives the economy a starting index taken from the infrastructure. One that is set already, for
// instance by the save, or a province excluded from the index is left alone, so calling this again
// changes nothing.
void CProvince::SettleDevelopmentIndex()
{
  if (m_Economy->IsDVIExcluded() || m_Economy->IsDVISet())
    return;
  m_Economy->SetDVI(GetEffectiveInfrastructure());
}

void CProvince::PrepareForPlay()
{
  // Before the development index, which is taken from the effective infrastructure and so from the
  // modifiers.
  UpdateModifiers();
  SettleDevelopmentIndex();
  // The latitude first: day, night and season rest on it.
  UpdateLatitudeFactor();
  // Uses m_HourOffset as well, which InitAfterMapLoad has to have set by now.
  UpdateNightFlag();
  UpdateSeason();
  // Takes the loaded weather as already known, so that loading does not itself count as a change
  // of weather.
  m_WeatherStateKey = &m_Weather.GetStateKey();
  m_WeatherChanged = false;
}

CFixedPoint CProvince::GetEffectiveInfrastructure(const CModifier& modifiers)
{
  static const CFixedPoint lowest = CFixedPoint::FromRaw(10);
  const CFixedPoint infrastructure =
      modifiers.GetValueFlexible(MODIFIER_INFRASTRUCTURE) *
      (CFixedPoint::One() + modifiers.GetValueFlexible(MODIFIER_LOCAL_INFRASTRUCTURE) +
       modifiers.GetValueFlexible(MODIFIER_GLOBAL_INFRASTRUCTURE));
  return std::clamp(infrastructure, lowest, CFixedPoint::One());
}

// --- Owner, controller and cores ---

void CProvince::MoveOwner(const CCountryTag& owner, bool skipCountryLists)
{
  // An unchanged owner sends no notes, which keeps repeated resets cheap.
  if (owner == m_Owner)
    return;
  // A caller that skips the lists also skips the note to the core building totals, and has to
  // settle both itself.
  if (!skipCountryLists)
  {
    CProvinceIdList* to = OwnedList(owner);
    MoveBetweenLists(m_Id, OwnedList(m_Owner), to);
    CCoreBuildingTotals::NoteListed(*this, to != nullptr ? owner.GetCountry() : nullptr);
  }
  m_Owner = owner;
  CConvoyRouteStamps::NoteHolders(m_Id);
  NoteAreaCostsChanged();
  // The map is handed the province and not the tag, so m_Owner has to hold the new owner by now.
  if (CMap* map = GetMap())
    map->OnOwnerChanged(*this);
}

// Moves the province between the lists of its controllers and tells those who keep results that
// rest on the controller. It has no way round the lists, unlike MoveOwner, and the new
// controller's radar list is not filled here.
void CProvince::MoveController(const CCountryTag& controller)
{
  if (controller == m_Controller)
    return;
  // Done while m_Controller still names the old holder, whose list has to lose the province.
  MoveBetweenLists(m_Id, ControlledList(m_Controller), ControlledList(controller));
  // The radar list is the controller's: the old one loses the province.
  if (CCountry* country = m_Controller.IsValid() ? m_Controller.GetCountry() : nullptr)
    country->RemoveRadarProvince(m_Id);
  m_Controller = controller;
  COwnerArea::NoteOwnerTagsChanged();
  ForgetGarrisons();
  CConvoyRouteStamps::NoteControllerChanged(m_Id);
  NoteAreaCostsChanged();
  if (CMap* map = GetMap())
    map->OnControllerChanged(*this);
}

void CProvince::AddCore(const CCountryTag& tag, bool recordHistory)
{
  // A core held already is kept as it is: a second entry in the history would undo nothing when replayed.
  if (HasCore(tag))
    return;
  if (recordHistory && tag.IsValid())
    RecordTagChange(m_History, std::make_unique<CAddCoreChange>(this), tag);
  // The history entry comes first, then the province's own list, and the short array, the totals
  // and the country's list follow it. RemoveCore mirrors these steps with a count of -1; leaving
  // one out on either side makes the copies drift apart.
  m_Cores.Append(tag);
  RemakeFirstCores();
  CCoreBuildingTotals::NoteCore(*this, tag, 1);
  MoveBetweenLists<CList<int32_t>>(m_Id, nullptr, CoreList(tag));
}

// Removing a core that is not held is logged and changes nothing, so the totals cannot be lowered
// twice for one core.
void CProvince::RemoveCore(const CCountryTag& tag, bool recordHistory)
{
  if (!HasCore(tag))
  {
    KLOG_AT(PROVINCE_SOURCE, __LINE__, LOG_ERROR) << "Failed to remove prov " << m_Id << " as core for "
                                                  << tag.GetTag() << ", it hasnt got it!" << std::endl;
    return;
  }
  if (recordHistory && tag.IsValid())
    RecordTagChange(m_History, std::make_unique<CRemoveCoreChange>(this), tag);
  m_Cores.Remove(tag);
  RemakeFirstCores();
  CCoreBuildingTotals::NoteCore(*this, tag, -1);
  MoveBetweenLists(m_Id, CoreList(tag), nullptr);
}

void CProvince::SetRevoltRisk(CFixedPoint risk, bool recordHistory)
{
  // Cut off before the history entry is made, so that a risk of -2 is both recorded and stored as
  // 0 and a replay gives the same value.
  if (risk < CFixedPoint())
    risk = CFixedPoint();
  if (recordHistory)
  {
    auto change = std::make_unique<CRevoltRiskChange>(this);
    change->SetValue(CFixedPoint(static_cast<double>(risk.Get())));
    change->SetDate(Now());
    m_History.AddEntry(std::move(change));
  }
  m_RevoltRisk = risk;
}

// Copies the cores' country indices into a small fixed array, a quick form of m_Cores that has to
// be remade after each change of the list. One core with index 7 gives 7 followed by NO_CORE.
void CProvince::RemakeFirstCores()
{
  m_FirstCores.fill(NO_CORE);
  size_t slot = 0;
  for (const CCountryTag& core : m_Cores)
  {
    const int32_t index = core.GetIndex();
    // Too many cores for the array, or an index that does not fit 16 bits: the part filled so far
    // is wiped and MORE_CORES in front says that the array does not hold the full set. A list that
    // fills the slots exactly still fits, as the test comes before the next core is stored.
    if (slot == m_FirstCores.size() || index < 0 || index > INT16_MAX)
    {
      m_FirstCores.fill(NO_CORE);
      m_FirstCores.front() = MORE_CORES;
      return;
    }
    m_FirstCores[slot++] = static_cast<int16_t>(index);
  }
}

// --- Buildings and ports ---

CProvinceBuilding* CProvince::GetBuilding(const CBuilding* type) const
{
  // The type's index is the position of its record. Negative indices are caught before the cast,
  // which would turn them into huge positions, and a type beyond the records held gives none.
  if (type == nullptr || type->GetIndex() < 0 || static_cast<size_t>(type->GetIndex()) >= m_Buildings.size())
    return nullptr;
  return m_Buildings[static_cast<size_t>(type->GetIndex())].get();
}

namespace
{
// A distinguished type the database does not name (the null building's record) counts as none.
bool IsBaseRecord(const CProvinceBuilding* record)
{
  return record != nullptr && record->GetBuilding()->IsValid();
}
} // namespace

// Copies the levels of the naval and air base out of their records, so that queries need not
// follow the pointers. It has to be called again when one of these records changes; other records
// are ignored.
void CProvince::NoteBuildingLevels(const CProvinceBuilding* record)
{
  if (record == nullptr || (record != m_NavalBaseBuilding && record != m_BuildingRecord2))
    return;
  // The first record is the null building's, which counts as none: the records are made by type index, so
  // this is IsBaseRecord without reading the type, which a test's new table of types may have freed.
  const bool named = record != m_Buildings.front().get();
  const CFixedPoint level = named ? record->GetCurrent() : CFixedPoint();
  if (record == m_NavalBaseBuilding)
  {
    m_NavalBaseLevel = level;
    // Rests on the maximum, so a base bombed down to level 0 still counts as built.
    m_NavalBaseBuilt = named && record->GetMax() > CFixedPoint();
  }
  // Not an else: when the database names neither type, both pointers may lead to the same record,
  // and both copies must be set.
  if (record == m_BuildingRecord2)
    m_AirBaseLevel = level;
}

CFixedPoint CProvince::GetAntiAirLevel() const
{
  return IsBaseRecord(m_BuildingRecord3) ? m_BuildingRecord3->GetCurrent() : CFixedPoint();
}

// Gives both values of the record the same level, so the base stands undamaged. A type the
// database does not name is passed over in silence.
void CProvince::SetBaseLevel(CProvinceBuilding* record, CFixedPoint level)
{
  if (IsBaseRecord(record))
    record->SetLevels(level, level);
}

void CProvince::SetNavalBaseLevel(CFixedPoint level) { SetBaseLevel(m_NavalBaseBuilding, level); }

void CProvince::SetAirBaseLevel(CFixedPoint level) { SetBaseLevel(m_BuildingRecord2, level); }

void CProvince::SetAntiAirLevel(CFixedPoint level) { SetBaseLevel(m_BuildingRecord3, level); }

void CProvince::CreatePort(int32_t seaZoneId)
{
  // A port once made is kept with its first sea zone, even if the call names another one. Making a
  // port moves s_PortChanges by the same step as the destructor's dropping one.
  if (m_Port == nullptr)
  {
    m_Port = std::make_unique<CPort>(this, seaZoneId);
    s_PortChanges += 4;
  }
}

int32_t CProvince::GetPortSeaZone() const { return m_Port != nullptr ? m_Port->GetSeaZone() : 0; }

// The building counts only for the country that made it: once another country controls the
// province this gives null, though the economy still holds the object. It counts again when
// control returns.
CSpecialBuilding* CProvince::GetSpecialBuilding() const
{
  CSpecialBuilding* building = m_Economy->GetSpecialBuilding();
  if (building == nullptr || building->GetTemplate() == nullptr ||
      building->GetTemplate()->GetType() != KEYWORD_SPECIAL_BUILDING || !(building->GetCountry() == m_Controller))
    return nullptr;
  return building;
}

void CProvince::SetOwnerArea(COwnerArea* area)
{
  // Null is ignored, because having no area is expressed by CNullOwnerArea's instance, which lets
  // users of m_OwnerArea go without a null check.
  if (area == nullptr || area == m_OwnerArea)
    return;
  // A convoy's port in another area belongs in that area's lists.
  CConvoyLists::NoteChange();
  m_OwnerArea = area;
}

// Asks for the current level, unlike HasShipsInPort: a base bombed to 0 cannot be used but may
// still hold ships.
bool CProvince::HasUsablePort() const { return !m_Owner.IsNull() && HasPort() && GetNavalBaseLevel() > 0; }

// A strait is closed to a country at war with the controller of its land province. A sea zone that
// is no strait is open, and so is a strait whose land province is missing or has no controller.
bool CProvince::IsClosedStrait(const CCountryTag& tag) const
{
  if (s_StraitCount == 0 || m_StraitLandProvince == 0)
    return false;
  const CProvince* land = CCurrentGameState::GetInstance()->GetProvince(m_StraitLandProvince);
  const CCountry* holder = land != nullptr ? land->GetController().GetCountry() : nullptr;
  return holder != nullptr && !land->GetController().IsNull() && holder->IsEnemy(tag);
}

void CProvince::SetStraitLandProvince(int32_t id)
{
  // Counts the change between being a strait or not: 0 to 5 adds 1, 5 to 7 adds 0, and 7 to 0
  // takes 1 away. It needs the old id, so m_StraitLandProvince is set after it.
  s_StraitCount += (id != 0 ? 1 : 0) - (m_StraitLandProvince != 0 ? 1 : 0);
  CConvoyRouteStamps::NoteStraitLand(m_Id, m_StraitLandProvince, id);
  m_StraitLandProvince = id;
  NoteAreaCostsChanged();
  // The map's sea parts list the straits.
  if (CMap* map = GetMap())
    map->DropSeaParts();
}

// Tells whether a country's ships can pass by sea from this province to the other. Both ends are
// first turned into sea zones; the map's sea parts then answer the plain cases, and a search over
// the zones is left for a part with a strait closed to the country.
bool CProvince::IsSeaConnected(const CCountryTag& tag, const CProvince* other) const
{
  const CMap* map = GetMap();
  if (map == nullptr || other == nullptr)
    return false;
  auto seaOf = [map](const CProvince* province)
  {
    // A port stands for the sea zone it opens onto, and that for its own when it is a port too.
    for (int32_t step = 0; province != nullptr && step < 4; ++step)
    {
      const CProvinceTemplate* provinceTemplate = province->GetTemplate();
      if (provinceTemplate == nullptr || !provinceTemplate->IsLand())
        return province;
      province = map->GetProvince(provinceTemplate->GetLinkedProvinceId());
    }
    return static_cast<const CProvince*>(nullptr);
  };
  const CProvince* from = seaOf(this);
  const CProvince* to = seaOf(other);
  // A land province that leads to no sea zone within four steps is connected to nothing.
  if (from == nullptr || to == nullptr || !from->GetTemplate() || from->GetTemplate()->IsLand() ||
      !to->GetTemplate() || to->GetTemplate()->IsLand())
    return false;
  // Zones of two parts never reach each other. Within a part they do unless a strait of the part is closed to
  // the country, which only the search below takes into account.
  if (map->GetProvince(from->GetId()) == from && map->GetProvince(to->GetId()) == to)
    if (const SSeaParts& parts = map->GetSeaParts(); !parts.part.empty())
    {
      // Ids serve as positions here, which the test above allows: both zones are the very objects
      // the map holds under their ids.
      const int32_t part = parts.part[static_cast<size_t>(from->GetId())];
      if (part != parts.part[static_cast<size_t>(to->GetId())])
        return false;
      const bool closed = std::any_of(parts.straits.begin(), parts.straits.end(),
                                      [&](int32_t id)
                                      {
                                        return parts.part[static_cast<size_t>(id)] == part &&
                                               map->GetProvince(id)->IsClosedStrait(tag);
                                      });
      if (!closed)
        return true;
    }
  // A breadth-first search. A zone is marked when it is queued and not when it is taken out, so it
  // enters the queue once at the latest.
  std::vector<bool> seen(static_cast<size_t>(map->GetProvinceCount()), false);
  std::deque<const CProvince*> open{from};
  seen[static_cast<size_t>(from->GetId())] = true;
  while (!open.empty())
  {
    const CProvince* at = open.front();
    open.pop_front();
    if (at == to)
      return true;
    for (const CAdjacency& adjacency : at->GetTemplate()->GetAdjacencies())
    {
      const CProvince* next = map->GetProvince(adjacency.neighbour);
      // The null test comes first, since an id the map does not know must not be used as a
      // position in seen. A closed strait cannot be entered, not even as the goal, but a search
      // that begins in one may leave it.
      if (next == nullptr || seen[static_cast<size_t>(adjacency.neighbour)] || next->GetTemplate()->IsLand() ||
          adjacency.kind == ADJACENCY_IMPASSABLE || next->IsClosedStrait(tag))
        continue;
      seen[static_cast<size_t>(adjacency.neighbour)] = true;
      open.push_back(next);
    }
  }
  return false;
}

// --- Units, combats and intelligence ---

void CProvince::AddCombat(CCombat* combat)
{
  // The map is told only of a real change, so a null or a combat already listed sends nothing.
  if (combat != nullptr && !m_Combats.Contains(combat))
  {
    m_Combats.Append(combat);
    if (CMap* map = GetMap())
      map->OnQuietChanged(*this);
  }
}

void CProvince::RemoveCombat(CCombat* combat)
{
  if (m_Combats.Remove(combat))
    if (CMap* map = GetMap())
      map->OnQuietChanged(*this);
  // Checked apart from the list, so a bombing pointer does not outlive its combat even when the
  // combat was not listed here.
  if (m_Bombing == combat)
    m_Bombing = nullptr;
}

bool CProvince::HasCombat(int32_t kind) const
{
  for (const CCombat* combat : m_Combats)
    if (combat->GetKind() == kind)
      return true;
  return false;
}

int32_t CProvince::GetIntelLevel(const CCountryTag& tag) const
{
  const CCurrentGameState* state = CCurrentGameState::GetInstance();
  // Without fog of war the stored knowledge is not asked, and each country gets 10.
  if (!state->IsFogOfWar())
    return 10;
  return GetProvinceKnowledge(*state).GetLevel(m_Id, tag.GetIndex());
}

void CProvince::SetIntelLevel(const CCountryTag& tag, int32_t level)
{
  GetProvinceKnowledge(*CCurrentGameState::GetInstance()).SetLevel(m_Id, tag.GetIndex(), level);
}

int32_t CProvince::GetDistance(int32_t id) const
{
  const CMap* map = GetMap();
  return map != nullptr ? map->GetProvinceDistance(m_Id, id) : 0;
}

// A null province gives 0, the same answer as for the province itself, so a caller that must tell
// them apart has to check first.
int32_t CProvince::GetDistanceTo(const CProvince* other) const
{
  return other != nullptr ? GetDistance(other->GetId()) : 0;
}

int32_t CProvince::GetDistanceSquared(int32_t id) const
{
  const CMap* map = GetMap();
  return map != nullptr ? map->GetProvinceDistanceSquared(m_Id, id) : 0;
}

void CProvince::GetNavalDistance(int32_t id, CFixedPoint& distance) const
{
  const CMap* map = GetMap();
  distance = map != nullptr ? map->GetNavalDistance(m_Id, id) : CFixedPoint();
}

CFixedPoint CProvince::GetDistanceWeight(int32_t id) const
{
  // Scripts rely on the whole-number quotient: only the province itself weighs anything.
  const int32_t distance = std::max(GetDistance(id), 0);
  // Whole-number division: distance 0 gives 1 / 1 = 1, and distance 1 already gives 1 / 2 = 0.
  // Raising negative distances to 0 above also keeps the divisor from becoming 0.
  return CFixedPoint(1 / (distance + 1));
}

// --- Queries ---

bool CProvince::IsIsland() const { return m_Template != nullptr && m_Template->IsIsland(); }

bool CProvince::IsCoastal() const { return m_Template != nullptr && m_Template->IsCoastal(); }

// Looks through the theatres of the controller's AI strategy, so the owner of an occupied province
// does not count.
bool CProvince::IsHQPresent() const
{
  const CCountry* controller = m_Controller.GetCountry();
  if (controller == nullptr)
    return false;
  for (const CTheatre* theatre : controller->GetAIStrategy().GetTheatres())
    if (theatre != nullptr && theatre->GetFirstProvince() == this)
      return true;
  return false;
}

bool CProvince::HasAdjacentEnemyOrCB(const CCountryTag& tag) const
{
  return ::HasAdjacentEnemyOrCB(*this, tag);
}

bool CProvince::IsFrontProvince(bool armies) const
{
  return ::IsFrontProvince(*this, armies);
}

int32_t CProvince::GetCurrentConstructionLevel(const CBuilding* type) const
{
  const CCountry* owner = m_Owner.GetCountry();
  if (owner == nullptr || type == nullptr)
    return 0;
  // The first matching construction answers; the sizes of several for the same type are not added
  // up. Only the owner's are searched, whoever controls the province.
  for (const CConstruction* construction : owner->GetConstructions())
    if (construction != nullptr && construction->IsBuilding() && construction->GetProvince() == this &&
        construction->GetBuilding() == type)
      return construction->GetSize();
  return 0;
}

// Goes by the maximum, so a building damaged down to 0 is still there.
bool CProvince::HasBuilding(const CBuilding* type) const
{
  const CProvinceBuilding* record = GetBuilding(type);
  return record != nullptr && record->GetMax() > CFixedPoint();
}

bool CProvince::HasShipsInPort() const
{
  if (m_Owner.IsNull() || !HasPort() || !HasNavalBase())
    return false;
  int32_t ships = 0;
  // Counts the units' sub-units, so a unit without any does not make the port occupied.
  for (const CUnit* unit : m_NavalBase->GetUnits())
    if (unit != nullptr)
      ships += unit->GetSubUnitCount();
  return ships > 0;
}

// --- Day and night, supply bookkeeping ---

namespace
{
int32_t g_GlobalHour = 0;
int32_t g_GlobalMonth = 0;
// What every province's hour reads of the global hour: noon's offset added, and whether the weather steps.
int32_t g_GlobalHourFromNoon = 12;
bool g_WeatherStepHour = true;
} // namespace

// Sets the clock the provinces share and works out once what their hourly updates would otherwise
// each compute. The four values belong together, so they should be changed only here.
void CProvince::SetGlobalTime(int32_t hour, int32_t month)
{
  g_GlobalHour = hour;
  g_GlobalMonth = month;
  g_GlobalHourFromNoon = hour + 12;
  g_WeatherStepHour = IsWeatherStepHour(hour);
}

int32_t CProvince::GetGlobalHour() { return g_GlobalHour; }

int32_t CProvince::GetGlobalMonth() { return g_GlobalMonth; }

namespace
{
constexpr std::array<int32_t, 12> MONTH_LENGTHS = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Half a year, in thousandths of a day.
constexpr int32_t SEASON_LENGTH = 183000;
// No seasons below this latitude; the rest of the latitudes span the seasons' swing.
constexpr CFixedPoint NO_SEASON_LATITUDE = CFixedPoint::FromRaw(250);
// Reaches from 0.250 to 1.000, the upper or lower edge of the map.
constexpr CFixedPoint SEASON_LATITUDE_SPAN = CFixedPoint::FromRaw(750);

struct SDayOfYear
{
  int32_t hour;
  int32_t dayOfYear;
  int32_t month;
};


// The hour, day of the year and month of a date in hours, counted from hour 0 of year 0 in years of 365
// days.
SDayOfYear BreakDown(int32_t hours)
{
  // The difference is taken in 64 bits, as it could overflow 32 bits before the epoch is taken
  // off. With no leap years, 8784 hours are 366 days, which is day 1 of the second year, counted
  // from 0.
  const int32_t n = static_cast<int32_t>(int64_t{hours} - CTorDate::EPOCH_HOURS);
  SDayOfYear result{};
  result.hour = n % 24;
  const int32_t days = n / 24;
  result.dayOfYear = days - static_cast<int32_t>(static_cast<int32_t>(days / 365.0) * 365.0);
  result.month = static_cast<int32_t>(MONTH_LENGTHS.size()) - 1;
  int32_t left = result.dayOfYear;
  // Takes off month by month until the rest turns negative: day 59 leaves 28, then 0, then -31, so
  // it falls into month 2, the third, as months count from 0. The lengths add up to 365, so a day
  // of the year is used up by the last month at the latest.
  for (size_t i = 0; i < MONTH_LENGTHS.size(); ++i)
  {
    left -= MONTH_LENGTHS[i];
    if (left < 0)
    {
      result.month = static_cast<int32_t>(i);
      break;
    }
  }
  return result;
}
} // namespace

// The distance from the middle row of the map as a share of half its height, the same on both
// sides. On a map 2048 high, row 256 gives (256 - 1024) / 1024 = -0.750, stored as 0.750; the
// hemisphere is kept in m_IsNorthern.
void CProvince::UpdateLatitudeFactor()
{
  const CMap* map = GetMap();
  const int32_t half = map != nullptr ? map->GetHeight() / 2 : 0;
  const int32_t y = m_Template != nullptr ? m_Template->GetUnitPosition().y : 0;
  CFixedPoint factor = CFixedPoint::FromRaw(
      CFixedPoint::DivideRaw(static_cast<int32_t>(int64_t{y - half} * 1000), int64_t{half} * 1000));
  if (factor < CFixedPoint())
    factor = -factor;
  m_LatitudeFactor = factor;
  // Season and night span both rest on the latitude, so the cached ones are made stale.
  m_SeasonDay = NO_SEASON_DAY;
  m_NightSpanMonth = NO_NIGHT_SPAN_MONTH;
  NoteProvinceDaylightChanged();
}

CFixedPoint CProvince::GetDayLengthDeviation(int32_t month) const
{
  return ::GetDayLengthDeviation(IsNorthern(), m_LatitudeFactor, month);
}

int32_t CProvince::GetNightSpan(int32_t month) const { return ::GetNightSpan(IsNorthern(), m_LatitudeFactor, month); }

bool CProvince::IsNight() const
{
  // The middle of the map, with offset 12, has the global hour as its own: 12 + 9 + 12 = 33, which
  // wraps to 9. An offset of 6 at global hour 0 gives 18.
  const int32_t local = (m_HourOffset + g_GlobalHour + 12) % 24;
  return IsOutsideDaylight(local, GetNightSpan(g_GlobalMonth));
}

// Half the day's length after noon, cut to whole hours. A deviation of 4 makes a day of 16 hours
// and a sunset at 12 + 8 = 20; with 3 the half is 7.5, cut to 7, giving 19. GetSunriseHour takes
// the same half before noon, so the two lie evenly around 12.
int32_t CProvince::GetSunsetHour() const
{
  const CFixedPoint half = (CFixedPoint(12) + GetDayLengthDeviation(g_GlobalMonth)) / CFixedPoint(2);
  return half.GetRaw() / 1000 + 12;
}

int32_t CProvince::GetSunriseHour() const
{
  const CFixedPoint half = (CFixedPoint(12) + GetDayLengthDeviation(g_GlobalMonth)) / CFixedPoint(2);
  return 12 - half.GetRaw() / 1000;
}

// Moves the shared clock to the given hour and leaves it there, although the method is const.
// After a call for another time than now, SetGlobalTime or UpdateNightFlag has to bring the clock
// back before other provinces read it.
bool CProvince::IsNightAt(int32_t hours) const
{
  const SDayOfYear time = BreakDown(hours);
  SetGlobalTime(time.hour, time.month);
  return IsNight();
}

// Works the night out from the current date instead of the shared clock, which it sets on the way.
// HourlyUpdate reaches the same flag from the clock and the cached span.
bool CProvince::UpdateNightFlag()
{
  NoteProvinceHourChanged();
  m_IsNight = IsNightAt(Now().GetHours());
  return m_IsNight;
}

CFixedPoint CProvince::ReadBaseTemperature() const
{
  return m_Template != nullptr ? m_Template->GetBaseTemperature() : CFixedPoint();
}

// Sets the season, numbered 1 to 4, from the day of the year and the latitude. The work is done
// once a day; Reset and UpdateLatitudeFactor clear the remembered day to force it.
void CProvince::UpdateSeason()
{
  // The day as BreakDown counts it: the day of the year follows from it alone.
  const int32_t day = static_cast<int32_t>(int64_t{Now().GetHours()} - CTorDate::EPOCH_HOURS) / 24;
  if (day == m_SeasonDay)
    return;
  // Seven of a province's eight weather steps a day end above: apart, the day's work saves no registers for them.
  [this, day]() __attribute__((noinline))
  {
    m_SeasonDay = day;
    // Stands for the whole year at latitudes up to 0.250.
    m_Season = 2;
    if (m_LatitudeFactor <= NO_SEASON_LATITUDE)
      return;
    const bool north = IsNorthern();
    // The south runs through the same order two seasons apart: from the start of the year the
    // north passes 4, 1, 2, 3, 4 and the south 2, 3, 4, 1, 2.
    const int8_t first = north ? 1 : 3;
    const int8_t second = north ? 2 : 4;
    const int8_t third = north ? 3 : 1;
    const int8_t fourth = north ? 4 : 2;
    const CFixedPoint ratio = (m_LatitudeFactor - NO_SEASON_LATITUDE) / SEASON_LATITUDE_SPAN;
    // The further from the middle row, the more days move from the second season to the fourth: a
    // latitude of 0.625 gives a ratio of 0.500 and a shift of 91 days, and 1.000 gives 183.
    const int32_t shift = CFixedPoint::MultiplyRaw(ratio.GetRaw(), SEASON_LENGTH) / 1000;
    const int32_t quarter = SEASON_LENGTH / 1000 / 2;
    // The fourth season spans the turn of the year, so half of the shift lies at its start. With a
    // shift of 91 it holds days 0 to 45, the first season 46 to 136, the second 137 to 228 and the
    // third 229 to 319, and the fourth returns from day 320.
    int32_t x = BreakDown(Now().GetHours()).dayOfYear - shift / 2;
    if (x <= 0)
    {
      m_Season = fourth;
      return;
    }
    x -= quarter;
    if (x <= 0)
    {
      m_Season = first;
      return;
    }
    // What two quarters of 91 days and the shift leave of the year. At a shift of 91 that is 92
    // days; at 183 it is 0, and the second season drops out.
    x -= 365 - 2 * quarter - shift;
    if (x <= 0)
    {
      m_Season = second;
      return;
    }
    x -= quarter;
    m_Season = x <= 0 ? third : fourth;
  }();
}

// Replaces an earlier reveal, even one that would have lasted longer. HourlyUpdate ends it.
void CProvince::SetRevealed(const CTorDate& since, int32_t hours)
{
  NoteProvinceHourChanged();
  m_Revealed = true;
  m_RevealedSince = since;
  m_RevealedHours = hours;
}

// Reading clears the flag, so a change is handed out once: a second caller in the same hour would
// get false.
bool CProvince::TakeWeatherChanged()
{
  const bool changed = m_WeatherChanged;
  m_WeatherChanged = false;
  return changed;
}

CProvinceBuilding* CProvince::GetInfrastructureBuilding() const
{
  // From the last record to the first, so the building with the highest index wins if several give
  // infrastructure. The decrement inside the condition lets the unsigned index reach 0 without
  // wrapping round.
  for (size_t i = m_Buildings.size(); i-- > 0;)
  {
    const CModifierDefinition* modifier = m_Buildings[i]->GetModifierDefinition();
    if (modifier != GetNullModifier() && modifier->GetIndex() == MODIFIER_INFRASTRUCTURE)
      return m_Buildings[i].get();
  }
  return nullptr;
}

// Runs for a province after SetGlobalTime has set the hour: first the night flag, then the weather
// in the hours it steps, then the weather key, which must see the new weather, and last the end of
// a reveal.
void CProvince::HourlyUpdate()
{
  // The span depends on month and latitude alone, so it is worked out once a month and not hourly.
  if (m_NightSpanMonth != g_GlobalMonth)
  {
    m_NightSpan = static_cast<int8_t>(GetNightSpan(g_GlobalMonth));
    m_NightSpanMonth = g_GlobalMonth;
  }
  m_IsNight = IsOutsideDaylight((m_HourOffset + g_GlobalHourFromNoon) % 24, m_NightSpan);
  if (g_WeatherStepHour)
    m_Weather.Update(*this);
  // With limits set for a running pass the key is picked against them; without a pass the weather
  // works it out by itself.
  const SWeatherKeyLimits* limits = CWeatherKeyPass::GetLimits();
  const CString* key = limits != nullptr ? &PickWeatherStateKey(m_Weather, *limits) : &m_Weather.GetStateKey();
  // Compares addresses and not texts, so the keys have to be strings that stay in place. The flag
  // is only raised here and stays up until TakeWeatherChanged clears it.
  if (key != m_WeatherStateKey)
  {
    m_WeatherChanged = true;
    m_WeatherStateKey = key;
  }
  if (m_Revealed)
  {
    // Added in 64 bits, so a long duration cannot overflow. The last hour is included: a reveal
    // from hour 100 lasting 24 hours still holds at 124 and ends at 125.
    if (int64_t{m_RevealedSince.GetHours()} + m_RevealedHours < Now().GetHours())
      m_Revealed = false;
  }
}

void CProvince::PrefetchHourly() const
{
  // The hourly members begin a line and end with the front's pointer, two lines on.
  PrefetchForWrite(&m_IsNorthern);
  PrefetchForWrite(&m_WeatherFront);
}

void CProvince::PrefetchFollowUp() const
{
  // The blockade flag shares the units' line; the special building's step is empty, so nothing of the economy is
  // read.
  PrefetchForRead(&m_Units);
}

void CProvince::PrefetchConvoys() const { PrefetchForWrite(&m_Convoys); }

void CProvince::SwapDrawnPools(bool keepPool)
{
  // Exchanges the two pools' pointers instead of copying goods: what was drawn becomes the last
  // drawn, and the older pool is emptied for reuse. The clearing has to follow the swap, or the
  // figures just gathered would be lost.
  std::swap(m_Drawn, m_LastDrawn);
  m_Drawn->Clear();
  if (!keepPool)
    m_Pool.Clear();
}


// --- Lua face ---

namespace
{
// In the order the scripts' class registers them; "iterator" marks a list Lua walks.
const SLuaMember PROVINCE_LUA_MEMBERS[] = {
    {"GetRegion", "(self)", "CProvince::GetRegion: the first region, nil when none"},
    {"GetWarValue", "(self)", "CProvince::GetWarValue"},
    {"IsIsland", "(self)", "CProvince::IsIsland"},
    {"IsCoastal", "(self)", "CProvince::IsCoastal"},
    {"HasSpecialBuilding", "(self)", "CProvince::HasSpecialBuilding"},
    {"GetProvinceEconomy", "(self)", "CProvince::GetProvinceEconomy"},
    {"IsHQPresent", "(self)", "CProvince::IsHQPresent"},
    {"GetDistance", "(self, province id)", "CProvince::GetDistance"},
    {"GetDistanceWeight", "(self, province id)", "CProvince::GetDistanceWeight: 1.000 at distance 0, else 0"},
    {"GetCoastalFortLevel", "(self)", "CProvince::GetCoastalFortLevel: whole levels"},
    {"GetFortLevel", "(self)", "CProvince::GetFortLevel: whole levels"},
    {"GetIntelLevel", "(self, tag)", "CProvince::GetIntelLevel"},
    {"GetOwner", "(self)", "CProvince::GetOwner: a tag"},
    {"GetController", "(self)", "CProvince::GetController: a tag"},
    {"HasAdjacentEnemyOrCB", "(self, tag)", "CProvince::HasAdjacentEnemyOrCB"},
    {"IsFrontProvince", "(self, boolean)", "CProvince::IsFrontProvince"},
    {"GetCurrentConstructionLevel", "(self, CBuilding)", "CProvince::GetCurrentConstructionLevel"},
    {"HasBuilding", "(self, CBuilding)", "CProvince::HasBuilding"},
    {"GetBuilding", "(self, CBuilding)", "CProvince::GetBuilding: CProvinceBuilding"},
    {"GetMaxInfrastructure", "(self)", "CProvince::GetMaxInfrastructure"},
    {"GetInfrastructure", "(self)", "CProvince::GetEffectiveInfrastructure: within 0.010 and 1.000"},
    {"GetContinent", "(self)", "CProvince::GetContinent"},
    {"GetNumberOfUnits", "(self)", "CProvince::GetNumberOfUnits"},
    {"GetUnits", "(self) iterator", "CProvince::GetUnits"},
    {"GetProvinceID", "(self)", "CProvince::GetProvinceID"},
};
} // namespace

// Made at the first call and kept to the end of the program, so the reference may be held. The
// count comes from the table itself, and a new row needs no other change here.
const SLuaClass& GetProvinceLuaClass()
{
  static const SLuaClass luaClass = {"CProvince", PROVINCE_LUA_MEMBERS, std::size(PROVINCE_LUA_MEMBERS)};
  return luaClass;
}
