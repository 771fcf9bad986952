/*
 * Prices, funds and completes the items a country has under construction: province buildings,
 * economy buildings, convoys and military units. An item is made by keyword, CalcCost gives it a
 * cost and a duration, and Advance adds to its progress. CompleteOne hands over one piece of the
 * serial, and CountOff then takes one duration off the progress and one off the size, answering
 * true when nothing is left. The game's objects are changed before the count goes down, because
 * some steps read the size that still includes the finished piece. Saving writes the base members
 * first; loading settles ids in AfterRead.
 */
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
#include "script/wholestring.h"
#include "ingame/messagesubject.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "text/localisedtext.h"
#include "modifier/modifierdefinition.h"
#include "nuclear/nuclearforces.h"
#include "script/integerlist.h"
#include "script/scripttoken.h"
#include "technology/technology.h"
#include "unit/deployment.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <algorithm>
#include <iterator>

namespace
{
// The keywords for which Create makes an item. A new kind has to be entered here and in Create, or
// IsConstructionKeyword accepts a keyword that Create answers with null, or the reverse.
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

const SLuaMember MILITARY_CONSTRUCTION_LUA_MEMBERS[] = {
    {"GetBrigades", "(self)", "CMilitaryConstruction::GetBrigades: the brigade build definitions in order"},
    {"IsLand", "(self)", "CMilitaryConstruction::IsLand"},
    {"IsAir", "(self)", "CMilitaryConstruction::IsAir"},
    {"IsNaval", "(self)", "CMilitaryConstruction::IsNaval"},
};

const SLuaMember BRIGADE_LUA_MEMBERS[] = {
    {"GetType", "(self)", "CBrigadeConstructionDefinition::GetType: the sub-unit type"},
};

CString Localise(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

// The name, and " (" the province's name ")" when there is a province.
CString WithPlace(const CString& name, const CProvince* province)
{
  if (province == nullptr)
    return name;
  return name + " (" + province->GetName() + ")";
}

// When no string can be read, the tag keeps the value it had.
void ReadTag(ScriptReader& reader, CCountryTag& tag)
{
  CString text;
  if (reader.ReadString(text))
    tag = CCountryTag::Find(text.GetCharPtr());
}

// Raw widens to 64 bits before any product is taken. Two values of 3000 have raws of 3000000 each,
// and their product, 9000000000000, would not fit in 32 bits.
int64_t Raw(CFixedPoint value) { return value.GetRaw(); }
CFixedPoint FromRaw64(int64_t raw) { return CFixedPoint::FromSaturatedRaw(raw); }

// A ship's fitting as the item saves it, in the slot file's words: "id" the component's key, "level" its model,
// "ammo_store" when it has some; CSlotData reads it back.
class CFittingBlock : public CPersistent
{
public:
  // Holds a reference, so the slot must outlive the block; the item makes the block as a temporary
  // for a single WriteMember call.
  explicit CFittingBlock(const CSlotData& slot) : m_Slot(slot) {}
  void WriteMembers(ScriptWriter& writer) const override
  {
    // The component must not be null. SetSlotData, ReadMember and AfterRead of the military item
    // each leave out fittings without one, so none reaches this line.
    writer.WriteMember(KEYWORD_ID, m_Slot.GetComponent()->GetKey());
    writer.WriteMember(KEYWORD_LEVEL, m_Slot.GetLevel());
    if (m_Slot.GetAmmunition() > 0)
      writer.WriteMember(KEYWORD_AMMO_STORE, m_Slot.GetAmmunition());
  }

private:
  const CSlotData& m_Slot;
};
} // namespace

bool CConstruction::IsConstructionKeyword(int32_t keyword)
{
  for (const int32_t kind : KINDS)
    if (kind == keyword)
      return true;
  return false;
}

// The item comes back empty, with its keyword set; the caller reads or sets the rest. A keyword of
// no kind gives null.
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

// The builder is compared with the old country before that is overwritten. An item of A built by A
// becomes B's, built by B; an item of A built by C becomes B's and is still built by C. The other
// order would compare the builder with the new tag and leave A as the builder.
void CConstruction::TakeCountryTag(const CCountryTag& tag)
{
  if (m_Builder.IsValid() && m_Builder == m_Country)
    m_Builder = tag;
  m_Country = tag;
}

void CConstruction::SetProvince(CProvince* province)
{
  // The location is set before Recalculate, so an override of it sees the new province.
  m_Location = province;
  Recalculate();
}

// Progress takes the fraction as it is, while the status records it limited to 0 to 1. For an item
// with a positive cost, a fraction of 0.25 adds 0.25 and gives a status of 0.25; one of 1.2 adds
// 1.2 with a status of 1; a negative one lowers the progress with a status of 0.
void CConstruction::Advance(CFixedPoint fraction)
{
  // An item that costs nothing has no funding to depend on: it gains a whole step at each call,
  // whatever fraction is passed.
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

// The duration is subtracted and the progress not set to 0, so a surplus carries over to the next
// piece. With progress 10.4, duration 10 and size 3 the item goes on with progress 0.4 and size 2,
// and the answer is false; from size 1 the answer is true.
bool CConstruction::CountOff()
{
  m_Progress -= m_Duration;
  --m_Size;
  return m_Size < 1;
}

// A country that is gone or owns no province counts as dead, and the items that ask this end with
// their whole remaining serial. Rebels are exempt, since they may own nothing and still build.
bool CConstruction::IsCountryDead() const
{
  const CCountry* country = GetOrderingCountry();
  return !IsRebelTag(m_Country) && (country == nullptr || country->GetNumberOfOwnedProvinces() < 1);
}

// The item must have a location: it is used without a test, and both callers check it first. The
// message goes to the owner of the province, who need not be the country that ordered the item.
void CConstruction::PostDone(const CString& name) const
{
  const CCountryTag& owner = m_Location->GetOwner();
  // Only what the player is shown depends on whose machine this is.
  if (!IsLocalPlayersCountry(owner))
    return;
  CMessageHandler& handler = CMessageHandler::Get();
  const TextVariableList variables = {{CString("NAME"), name}, {CString("PROV"), m_Location->GetName()}};
  HandleSubjectMessage(CMessage(handler.FindMessageType(CString("BUILDING_DONE")), variables, owner, m_Location, owner));
}

CTorDate CConstruction::GetEstimatedCompletionDate(const CTorDate& today) const
{
  // The rate is the share funded at the last advance. An item that has made no progress yet is
  // estimated at full funding, so that a new one does not show as stalled.
  const int64_t rate = m_Progress != CFixedPoint() ? m_Status.GetRaw() : 1000;
  if (rate == 0)
    return CTorDate::FromText("---");
  // The days left at the current rate, rounded up. With duration 10, progress 4 and status 0.5
  // this is 6000 * 1000 / 500 = 12000, or 12 days; with status 0.7 it is 8571, which gives 8 days
  // and one more for the rest.
  const int64_t left = (int64_t{m_Duration.GetRaw()} - m_Progress.GetRaw()) * 1000 / rate;
  const int64_t days = left / 1000 + (left % 1000 > 0 ? 1 : 0);
  const int64_t hour = int64_t{today.GetHours()} + days * 24;
  const int64_t sinceEpoch = hour - CTorDate::EPOCH_HOURS;
  // Adding 24 before the second remainder keeps the hour within 0 to 23 for times before the epoch
  // too, where the first remainder is negative: -5 gives 19, and -5 - 19 = -24 is a day's start.
  // The date returned is thus the first hour of the day of completion.
  const int64_t hourOfDay = (sinceEpoch % 24 + 24) % 24;
  return CTorDate::FromHours(static_cast<int32_t>(hour - hourOfDay));
}

CString CConstruction::GetEstimatedCompletionText(const CTorDate& today) const
{
  // The same rate as in GetEstimatedCompletionDate, and the two must stay alike: a stalled item is
  // caught here, so that the placeholder date is not put through the display format.
  const int64_t rate = m_Progress != CFixedPoint() ? m_Status.GetRaw() : 1000;
  if (rate == 0)
    return CString("---");
  return GetEstimatedCompletionDate(today).ToDisplayText(false, false);
}

void CConstruction::WriteMembers(ScriptWriter& writer) const
{
  // The base members come before those a derived item adds, and the order matters on reading: a
  // military item passes its country and builder to each brigade as the brigade's block is read,
  // so both tags must be known by then.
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
    // Ids run from 1 to the province count less one, so a game of 5 provinces accepts 1 to 4.
    // Without a game state, or with no province beyond index 0, there is nothing to read against,
    // and the member is reported as malformed. In each failing case the item is refused.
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

// The progress in thousandths of the duration: 4 of 10 gives 400. It is not capped, so 12 of 10
// gives 1200, and a caller that needs a share limits it itself. A duration of zero or less, such
// as the negative one a progress percentage leaves, gives -1.
int32_t CConstruction::GetProgressRatio() const
{
  const int64_t duration = m_Duration.GetRaw();
  if (duration <= 0)
    return -1;
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{m_Progress.GetRaw()} * 1000 / duration, INT32_MIN, INT32_MAX));
}

void RepriceAfterCompletion(CCountry& country)
{
  // The modifiers come first because the prices are worked out from them; in the other order each
  // item would keep a price from before the completion.
  country.RecomputeModifiers();
  for (CConstruction* item : country.GetConstructions())
    item->Reprice();
}

// A military item with a single brigade that already has experience keeps its cost and duration
// here. The completion of a piece calls CalcCost directly and is not held back by this test.
void CConstruction::Reprice()
{
  const CMilitaryConstruction* military = GetMilitary();
  if (military != nullptr && military->GetBrigades().size() == 1 &&
      military->GetBrigades().front()->GetExperience() > CFixedPoint())
    return;
  CalcCost();
}

bool CConstruction::CountOffAndRecost()
{
  // The count comes first: it must take off the duration the finished piece was built under, and
  // CalcCost replaces that duration with the next piece's. A finished item needs no new price.
  const bool finished = CountOff();
  if (!finished)
    CalcCost();
  return finished;
}

// Reads an index into a table of count entries. On success it is within 1 to count - 1 and the
// answer is true; otherwise the item is refused, and the caller must leave its pointer alone. With
// no entry beyond the null one nothing is read, so the member is reported here.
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

// Runs once all members are in, when the id is known. An item without an id passes and stays
// unregistered.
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

// Both figures come from the ordering country, so they follow its modifiers. Without a country or
// a building the item keeps the cost and duration it has.
void CBuildingConstruction::CalcCost()
{
  const CCountry* country = GetOrderingCountry();
  if (country == nullptr || m_Building == nullptr)
    return;
  SetCost(country->GetBuildCost(m_Building));
  SetDuration(CFixedPoint(country->GetBuildingBuildTime(m_Building)));
}

// A capital building without a location goes to the country's deployments, to be placed later; one
// with a location is raised there like other buildings. An item that has neither a location nor a
// capital building is just counted off. For a dead country the answer is true at once and nothing
// is delivered.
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
    // Counts the pieces that went to the deployments; it is saved as "count" when it is not 0.
    ++m_Count;
  }
  else if (location != nullptr && m_Building != nullptr)
  {
    // One level is 1000 thousandths. AddLevel keeps the built level within the type's maximum and
    // leaves the current level alone, so the new level still has to be filled by repair.
    if (CProvinceBuilding* record = location->GetBuilding(m_Building))
      record->AddLevel(CFixedPoint::One(), false);
    PostDone(m_Building->GetName());
  }
  return CountOffAndRecost();
}

void CBuildingConstruction::WriteMembers(ScriptWriter& writer) const
{
  CConstruction::WriteMembers(writer);
  // The type is saved by its index, which follows the order of the building file: reordering that
  // file changes what a save's items build. An item without a building writes 0, which is refused
  // on reading.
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

// The template's cost times the price of the building under construction times the controller's
// modifiers. With cost 200, price 0.5 and modifiers of -0.1 and 0.3, the modifier is 1200, the
// factor 500 * 1200 / 1000 = 600, and the cost 200000 * 600 / 1000 = 120000, or 120. Without a
// location the factor stays 1000 and the plain cost holds.
void CEconomyBuildingConstruction::CalcCost()
{
  const CCountry* country = GetOrderingCountry();
  if (country == nullptr || m_Template == nullptr)
    return;
  // The build time depends on the ordering country, while the cost modifiers below are those of
  // the province's controller; in occupied land the two can differ.
  const int64_t days = m_Template->GetBuildTime(*country);
  int64_t factor = 1000;
  if (const CProvince* location = GetProvince())
  {
    const CProvinceEconomy& economy = location->GetProvinceEconomy();
    int64_t price = 1000;
    const CEconomyBuilding* special = economy.GetSpecialBuilding();
    // A price counts only while the building in the slot is of this template and still in
    // progress; otherwise the price is 1. The ordinary slot is looked at second and wins when both
    // match.
    if (special != nullptr && special->GetTemplate() == m_Template && special->IsInProgress())
      price = Raw(special->GetPrice());
    const CEconomyBuilding* building = economy.GetEconomyBuilding();
    if (building != nullptr && building->GetTemplate() == m_Template && building->IsInProgress())
      price = Raw(building->GetPrice());
    int64_t modifier = 1000;
    if (const CCountry* controller = location->GetController().GetCountry())
    {
      const CModifier& global = controller->GetGlobalModifier();
      // The two modifiers are added to each other before they are applied, not multiplied: 0.1 and
      // 0.2 give 1.3, not 1.32.
      modifier += Raw(global.GetValue("country_economy_building_cost")) +
                  Raw(global.GetValue("country_buildingcost_modifier"));
    }
    factor = price * modifier / 1000;
  }
  SetCost(FromRaw64(Raw(m_Template->GetCost()) * factor / 1000));
  SetDuration(FromRaw64(days * 1000));
}

// The building already stands in its slot of the province, marked as in progress, and completion
// gives it capacity and clears the mark. The template's type decides which of the two slots is
// meant.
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
      // Only an empty slot is filled. The slot is then looked up again, because the pointer taken
      // before was null.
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
      // The capacity is the size still to build, this piece included, on top of the current level:
      // size 3 and a current level of 2.5 give 5.5. It has to be set before CountOffAndRecost
      // lowers the size.
      building->SetCapacity(FromRaw64(int64_t{GetSize()} * 1000 + Raw(building->GetCurrent())));
      // Cleared before the province's modifiers are updated, so that they count a finished
      // building, and before the recost, which takes the building's own price only while it is in
      // progress.
      building->SetInProgress(false);
      location->UpdateModifiers();
      PostDone(m_Template->GetName());
      // The cast relies on this test: only a special building, taken from the special slot, gets
      // here. Templates without slot data have nothing to arm.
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
    // One piece is a whole convoy of ships, its number set by a define and cut to a whole one: 5.5
    // gives 5.
    const int32_t ships = GetDefine(DEFINE_ECONOMY_CONVOY_CONSTRUCTION_SIZE).GetRaw() / 1000;
    if (m_Escort)
      country->SetEscorts(country->GetEscorts() + ships);
    else
      country->SetConvoys(country->GetConvoys() + ships);
  }
  // Counted off without a recost, so the cost and duration set for the first piece hold for the
  // whole serial.
  return CountOff();
}

void CConvoyConstruction::WriteMembers(ScriptWriter& writer) const
{
  CConstruction::WriteMembers(writer);
  // This is the second "status" of the block: the base part has already written the funded share
  // under the same keyword. ReadMember tells them apart by value, so the keyword must stay as it
  // is in both places.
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
  // The flag is only ever raised here, so the order of the two members does not matter: the number
  // cannot clear an escort already read.
  if (reader.GetValueToken().ToBool(escort) && escort)
    m_Escort = true;
}

// --- Brigades of military items ---

CBrigadeConstructionDefinition::CBrigadeConstructionDefinition(const CCountryTag& country, const CCountryTag& builder)
    : m_Country(country), m_Builder(builder)
{
}

// The copy has the same id as its source, so one of the two needs a new id before both become
// sub-units. The name goes through SetName and is entered with the country again.
std::unique_ptr<CBrigadeConstructionDefinition> CBrigadeConstructionDefinition::Copy() const
{
  auto copy = std::make_unique<CBrigadeConstructionDefinition>(m_Country, m_Builder);
  copy->m_Id = m_Id;
  copy->m_Type = m_Type;
  copy->SetName(m_Name);
  copy->m_Experience = m_Experience;
  copy->m_Model = m_Model;
  return copy;
}

// Each name set is entered as used with the country, and an earlier name is not taken back.
// Without a country the name is just stored.
void CBrigadeConstructionDefinition::SetName(const CString& name)
{
  m_Name = name;
  if (CCountry* country = m_Country.GetCountry())
    country->AddUsedUnitName(name);
}

// The old tag is passed in, and each tag is compared by itself, so a brigade built abroad keeps
// its foreign builder. Callers must pass the tag the item had before the change.
void CBrigadeConstructionDefinition::TakeCountryTag(const CCountryTag& old, const CCountryTag& tag)
{
  if (m_Builder.IsValid() && m_Builder == old)
    m_Builder = tag;
  if (m_Country == old)
    m_Country = tag;
}

const CHistoricalModelList* CBrigadeConstructionDefinition::GetDesigns() const
{
  // A valid builder's designs come before those of the country that gets the brigade: a unit built
  // abroad follows the builder's models. Without the country or a type the answer is null.
  const CCountry* designer = (m_Builder.IsValid() ? m_Builder : m_Country).GetCountry();
  return designer != nullptr && m_Type != nullptr ? designer->GetUnitTypeModels(m_Type->GetIndex()) : nullptr;
}

// Turns a model number into levels in the order of the type's technologies, since PlaceLevels
// later matches them by position. For technologies A, B, C and a model that gives C 3 and A 2, the
// list becomes 2, 0, 3. A number without a model changes nothing; a model found also proves that
// the type is set, as GetDesigns answers null without one.
void CBrigadeConstructionDefinition::TakeHistoricalModel(int32_t number)
{
  const CHistoricalModelList* designs = GetDesigns();
  const CHistoricalModel* model = designs != nullptr ? designs->GetModel(number) : nullptr;
  if (model == nullptr)
    return;
  m_HistoricalModel = number;
  m_Model.clear();
  for (const CTechnology* slot : m_Type->GetTechnologies())
  {
    const TechnologyLevels& levels = model->GetTechnologyLevels();
    const auto entry = std::find_if(levels.begin(), levels.end(),
                                    [slot](const STechnologyLevel& level) { return level.technology == slot; });
    if (entry != levels.end())
    {
      m_Model.push_back(entry->level);
      continue;
    }
    KLOG(LOG_TECHNOLOGY) << "model/tech diff " << (slot != nullptr ? slot->GetKey() : CString()) << " "
                         << m_Type->GetKey() << " " << number << std::endl;
    // A technology the model lacks still takes a place, or the levels after it would move to the
    // wrong technologies.
    m_Model.push_back(0);
  }
}

void CBrigadeConstructionDefinition::WriteMembers(ScriptWriter& writer) const
{
  // The type is not among the members: its key is the name of the block, written by the item.
  writer.WriteMember(KEYWORD_ID, m_Id);
  if (!m_Name.IsEmpty())
    WriteWholeString(writer, KEYWORD_NAME, m_Name);
  if (m_Experience != CFixedPoint())
    writer.WriteMember(KEYWORD_EXPERIENCE, m_Experience);
  WriteIntegerList(writer, KEYWORD_MODEL, m_Model);
}

void CBrigadeConstructionDefinition::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_ID: reader.ReadId(m_Id); return;
  case KEYWORD_NAME:
  {
    CString name;
    if (ReadWholeString(reader, name))
      SetName(name);
    return;
  }
  case KEYWORD_EXPERIENCE: reader.ReadFixedPoint(m_Experience); return;
  case KEYWORD_MODEL:
    // Cleared first, so that a later list replaces an earlier one or the levels taken from a
    // historical model.
    m_Model.clear();
    ReadIntegerList(reader, m_Model);
    return;
  case KEYWORD_HISTORICAL_MODEL:
  {
    int32_t number = -1;
    // Needs the type, which the item sets before it reads the block. A model number in a brigade
    // without a type is read and ignored.
    if (reader.ReadInt(number) && m_Type != nullptr)
      TakeHistoricalModel(number);
    return;
  }
  default: CPersistent::ReadMember(reader, key); return;
  }
}

// --- Military items ---

namespace
{
// The sub-unit class of the unit's kind.
std::unique_ptr<CSubUnit> MakeSubUnit(CUnit::EKind kind)
{
  if (kind == CUnit::KIND_NAVY)
    return std::make_unique<CShip>();
  if (kind == CUnit::KIND_AIR)
    return std::make_unique<CWing>();
  return std::make_unique<CRegiment>();
}

std::unique_ptr<CSubUnit> MakeSubUnitOfType(const CSubUnitDefinition& type)
{
  // A type that is neither land nor naval is taken as air.
  return MakeSubUnit(type.IsLand()    ? CUnit::KIND_DIVISION
                     : type.IsNaval() ? CUnit::KIND_NAVY
                     : CUnit::KIND_AIR);
}

// Levels in the sub-unit's technology entries, in order, as far as both go; answers their sum.
int32_t PlaceLevels(CSubUnit& subUnit, const std::vector<int32_t>& levels)
{
  // The entries belong to the definition, so SetDefinition must come before this call. With three
  // entries and the levels 2, 1 the third entry keeps its level and the sum is 3; levels beyond
  // the entries are not used.
  int32_t sum = 0;
  std::vector<CSubUnit::STechnologyEntry>& entries = subUnit.GetTechnologyEntries();
  for (size_t i = 0; i < entries.size() && i < levels.size(); ++i)
  {
    entries[i].level = levels[i];
    sum += levels[i];
  }
  return sum;
}

// Used for ids handed out in a row: a unit with number 501 has its deployment at 502.
CID NextId(const CID& id) { return CID(id.GetType(), id.GetNumber() + 1); }
} // namespace

CMilitaryConstruction::CMilitaryConstruction() : CConstruction(KEYWORD_MILITARY_CONSTRUCTION)
{
  SetStrengthFactors(CFixedPoint::One(), CFixedPoint::One());
}

CMilitaryConstruction::~CMilitaryConstruction() = default;

int32_t CMilitaryConstruction::GetTypeToken() const { return KEYWORD_MILITARY_CONSTRUCTION; }

bool CMilitaryConstruction::IsLand() const
{
  // The first brigade decides for the whole item, here and in IsAir and IsNaval. Without a
  // brigade, or with one that has no type, all three answer false.
  const CBrigadeConstructionDefinition* first = GetFirstBrigade();
  return first != nullptr && first->GetType() != nullptr && first->GetType()->IsLand();
}

bool CMilitaryConstruction::IsAir() const
{
  const CBrigadeConstructionDefinition* first = GetFirstBrigade();
  return first != nullptr && first->GetType() != nullptr && first->GetType()->IsAir();
}

bool CMilitaryConstruction::IsNaval() const
{
  const CBrigadeConstructionDefinition* first = GetFirstBrigade();
  return first != nullptr && first->GetType() != nullptr && first->GetType()->IsNaval();
}

bool CMilitaryConstruction::IsBuiltInPlace() const { return IsNaval(); }

void CMilitaryConstruction::SetName(const CString& name)
{
  m_UnitName = name;
  if (CCountry* country = GetOrderingCountry())
    country->AddUsedUnitName(name);
}

void CMilitaryConstruction::AddBrigade(const CBrigadeConstructionDefinition& brigade)
{
  // The item keeps a copy, so the caller's definition stays its own, and later changes to it do
  // not reach the item.
  m_Brigades.push_back(brigade.Copy());
}

void CMilitaryConstruction::TakeCountryTag(const CCountryTag& tag)
{
  // The brigades go first, while GetCountry still answers the old tag they compare with; after the
  // base call they would be compared with the new one and keep the old.
  for (const std::unique_ptr<CBrigadeConstructionDefinition>& brigade : m_Brigades)
    brigade->TakeCountryTag(GetCountry(), tag);
  CConstruction::TakeCountryTag(tag);
}

// Replaces the fittings and keeps only those with a slot and a component. Saving uses both without
// a test, so this filter must stay.
void CMilitaryConstruction::SetSlotData(std::vector<SFitting> fittings)
{
  m_SlotData.clear();
  for (SFitting& fitting : fittings)
    if (fitting.slot != nullptr && fitting.slot->GetComponent() != nullptr)
      m_SlotData.push_back(std::move(fitting));
}

CString CMilitaryConstruction::GetName() const
{
  // A name of fewer than two characters counts as none, here as in saving and in BuildUnit.
  // Without one the item shows its first brigade's name.
  if (m_UnitName.GetLength() >= 2)
    return m_UnitName;
  if (m_Brigades.empty())
    return CString("TODO name the division construction");
  return m_Brigades.front()->GetName();
}

bool CMilitaryConstruction::Recalculate()
{
  if (m_Reserve)
  {
    const CCountry* country = GetOrderingCountry();
    const CFixedPoint penalty =
        country != nullptr ? country->GetGlobalModifier().GetValueFlexible(MODIFIER_RESERVES_PENALTY_SIZE)
                           : CFixedPoint();
    // The penalty is a modifier added to 1, so -0.5 gives a factor of 0.5; without a country the
    // factor is 1. An item that is not a reserve keeps the factor it has.
    m_Factor = CFixedPoint::One() + penalty;
  }
  return true;
}

// Works out the cost per day and the duration of one unit. Brigades are built side by side, so the
// longest time counts, and the total cost is spread over it. A brigade of 4 a day for 100 days and
// one of 2 a day for 50 days give 400 + 100 = 500, and 500 / 100 = 5 a day for 100 days. Brigades
// without a type are passed over, and without a country both results are 0.
void CMilitaryConstruction::ComputeCost(CFixedPoint& cost, CFixedPoint& duration) const
{
  const CCountry* country = GetOrderingCountry();
  int64_t sum = 0;
  int64_t longest = 0;
  const bool many = m_Brigades.size() >= 2;
  for (const std::unique_ptr<CBrigadeConstructionDefinition>& brigade : m_Brigades)
  {
    if (brigade->GetType() == nullptr || country == nullptr)
      continue;
    // A throwaway sub-unit works out the definition at the brigade's levels. The order is fixed:
    // the definition brings the technology entries, the levels go into them, and UpdateDefinition
    // then applies them.
    std::unique_ptr<CSubUnit> temporary = MakeSubUnitOfType(*brigade->GetType());
    temporary->SetDefinition(*brigade->GetType());
    const int32_t levels = PlaceLevels(*temporary, brigade->GetModel());
    temporary->UpdateDefinition(false);
    CSubUnitDefinition design;
    design.CopyFrom(temporary->GetDefinition());
    const int64_t time = int64_t{country->GetBuildTime(&design, levels)} * 1000;
    const int64_t daily = country->GetBuildCostIC(&design, levels, m_Reserve).GetRaw();
    // With several brigades this is a total over the build time, with a single one the daily cost
    // itself. The division below undoes the difference, so both use the same test of many.
    sum += many ? daily * time / 1000 : daily;
    longest = std::max(longest, time);
  }
  if (many && longest > 0)
    sum = sum * 1000 / longest;
  cost = FromRaw64(sum);
  duration = FromRaw64(longest);
}

void CMilitaryConstruction::CalcCost()
{
  CFixedPoint cost;
  CFixedPoint duration;
  ComputeCost(cost, duration);
  SetCost(cost);
  SetDuration(duration);
}

// For items read without these figures: a cost or duration that is not 0 stays as given, each
// judged by itself.
void CMilitaryConstruction::FillMissingCost()
{
  CFixedPoint cost;
  CFixedPoint duration;
  ComputeCost(cost, duration);
  if (GetCost() == CFixedPoint())
    SetCost(cost);
  if (GetDuration() == CFixedPoint())
    SetDuration(duration);
}

// Makes the finished unit from the item's brigades; there must be at least one, which CompleteOne
// checks. The first brigade's type sets the kind of the unit and the class of all its sub-units,
// so brigades of different kinds must not be mixed in one item.
std::unique_ptr<CUnit> CMilitaryConstruction::BuildUnit(CCountry& country, CProvince* place)
{
  const CSubUnitDefinition* firstType = m_Brigades.front()->GetType();
  const CUnit::EKind kind = firstType != nullptr && firstType->IsNaval() ? CUnit::KIND_NAVY
                            : firstType != nullptr && firstType->IsAir() ? CUnit::KIND_AIR
                                                                         : CUnit::KIND_DIVISION;
  std::unique_ptr<CUnit> unit = CreateUnit(kind, GetCountry());
  unit->RegisterId(m_UnitId);
  if (const CGameState* state = CCurrentGameState::GetExisting())
    unit->SetDisplay(state->GetInGameIdler());
  // Only a division takes the item's own name. A fleet or air unit starts without one and takes
  // that of the first brigade whose name has two or more characters.
  CString name = kind == CUnit::KIND_DIVISION ? m_UnitName : CString();
  const int64_t initial = GetDefine(DEFINE_MILITARY_INITIAL_UNIT_MANPOWER_STRENGTH).GetRaw();
  for (const std::unique_ptr<CBrigadeConstructionDefinition>& brigade : m_Brigades)
  {
    const CSubUnitDefinition* type = brigade->GetType();
    if (type == nullptr)
      continue;
    if (name.GetLength() < 2)
      name = brigade->GetName();
    std::unique_ptr<CSubUnit> subUnit = MakeSubUnit(kind);
    // The owner first, so that the name is registered with the country.
    subUnit->SetOwnerTag(GetCountry());
    subUnit->RegisterId(brigade->GetId());
    subUnit->SetDefinition(*type);
    subUnit->SetName(brigade->GetName());
    subUnit->SetHomeProvince(place);
    if (brigade->GetExperience() > CFixedPoint())
      subUnit->SetExperience(brigade->GetExperience());
    // A builder is recorded only when it is another country than the owner.
    if (GetBuilder().IsValid() && !(GetBuilder() == GetCountry()))
      subUnit->SetBuilderTag(GetBuilder());
    PlaceLevels(*subUnit, brigade->GetModel());
    if (kind == CUnit::KIND_NAVY && !m_SlotData.empty())
      FitShip(country, *subUnit);
    // From nothing, so that the highest strengths are the starting ones.
    subUnit->SetManpowerStrength(CFixedPoint());
    subUnit->SetEquipmentStrength(CFixedPoint());
    subUnit->UpdateDefinition(false);
    // The define is a percentage, so its raw value of 100000 means full strength. For a maximum of
    // 3, a define of 30 and a factor of 0.5 this is 3000 * 30000 / 100000 = 900, then 900 * 500 /
    // 1000 = 450, or 0.45.
    const int64_t manpower = int64_t{type->GetMaxManpowerStrength().GetRaw()} * initial / 100000 *
                             GetManpowerFactor().GetRaw() / 1000;
    subUnit->SetManpowerStrength(FromRaw64(manpower));
    // Equipment has no starting percentage: it is the type's maximum times the factor alone.
    subUnit->SetEquipmentStrength(
        FromRaw64(int64_t{type->GetMaxEquipmentStrength().GetRaw()} * GetEquipmentFactor().GetRaw() / 1000));
    // The pointer is kept because ownership moves to the unit on the next line. The highest
    // organisation is asked for once the sub-unit is part of its unit.
    CSubUnit* added = subUnit.get();
    unit->AddSubUnit(std::move(subUnit));
    added->SetOrganisation(added->GetMaxOrganisation());
  }
  unit->SetName(name);
  return unit;
}

void CMilitaryConstruction::FitShip(CCountry& country, CSubUnit& ship) const
{
  // The item's own fittings, whatever design they came from: a ship ordered to a design of the player's differs
  // from every model of the country.
  CHistoricalModel fitted(GetCountry(), -1);
  // The slots are copied into a model that lives only for this call, so the item keeps its
  // fittings for the next ship of the serial.
  for (const SFitting& fitting : m_SlotData)
    fitted.AddSlot(fitting.slot->Copy(&fitted));
  ship.ApplyHistoricalModel(fitted);
  const CCountry* designer = GetBuilder().IsValid() ? GetBuilder().GetCountry() : &country;
  size_t index = 0;
  for (const SFitting& fitting : m_SlotData)
  {
    const CSubUnitDefinition* component = fitting.slot->GetComponent();
    if (component == nullptr)
      continue;
    // The ship's components are matched to the fittings by position. The index moves on for each
    // fitting with a component, named or not, so that the names that follow stay in step.
    const std::vector<std::unique_ptr<CSubUnit>>& carried = ship.GetSlotComponents();
    if (index < carried.size() && designer != nullptr)
    {
      const CHistoricalModelList* models = designer->GetUnitTypeModels(component->GetIndex());
      const CHistoricalModel* model = models != nullptr ? models->GetModel(fitting.slot->GetLevel()) : nullptr;
      if (model != nullptr)
        carried[index]->SetName(model->GetDisplayName());
    }
    ++index;
    const int32_t store = component->GetAmmoStore();
    const CFixedPoint amount = FromRaw64(int64_t{fitting.count} * 1000);
    ship.SetAmmunitionCapacity(store, amount);
    if (component->IsNuclear())
    {
      CNuclearForces& forces = country.GetNuclearForces();
      // A hundredth of the nuclear attack plus a thousandth of the range. An attack of 50 and a
      // range of 2000 give 500 + 2000 = 2500, or 2.5.
      forces.AddNuclearPower(FromRaw64(int64_t{component->GetNuclearAttack().GetRaw()} * 1000 / 100000 +
                                   int64_t{component->GetRange().GetRaw()} * 1000 / 1000000));
      // The missiles of a nuclear component are counted, as whole ones, in the country's nuclear
      // forces; the ship itself gets the capacity but no current ammunition from this branch.
      forces.AddICBMs(ship.GetAmmunitionCapacity(store).GetRaw() / 1000);
      if (ship.GetDefinition().IsSub())
        forces.AddBoomers(1);
    }
    else
      ship.SetCurrentAmmunition(store, amount);
  }
}

// Puts the unit into the country's deployments, then tries to get it out at once: into the target
// unit when there is one, or into the port where a fleet was built. When neither works it waits
// there for the player or the AI to place it.
void CMilitaryConstruction::Deliver(CCountry& country, std::unique_ptr<CUnit> unit, CProvince* place)
{
  auto deployment = std::make_unique<CUnitDeployment>(GetCountry());
  if (m_UnitId.IsNull())
    deployment->AssignNewId();
  else
    deployment->RegisterId(NextId(m_UnitId));
  // Both raw pointers are taken because ownership moves on, the unit to the deployment and the
  // deployment to the country. They stay in use until the deployment is removed.
  CUnit* built = unit.get();
  deployment->SetUnit(std::move(unit));
  CUnitDeployment* pooled = deployment.get();
  country.AddDeployment(std::move(deployment));

  // Saves and commands come over the network: an id that names no unit is ignored.
  auto* target = m_Target.IsNull() ? nullptr : dynamic_cast<CUnit*>(IdRegistry::Find(m_Target));
  if (target != nullptr && !built->GetSubUnits().empty())
  {
    // With a target the function ends here even when the transfer is not allowed, so that a unit
    // meant to join another is not put on the map by itself.
    if (country.CanTransferSubUnit(built->GetSubUnits().front().get(), target, false))
      country.TransferSubUnit(pooled, target);
    return;
  }
  // The test of the id keeps out province 0, which CompleteOne passes for an item without a
  // location. The province also needs an owner, a port and a naval base above level 0.
  if (built->IsNavy() && place != nullptr && place->GetId() > 0 && place->GetOwner().IsValid() && place->HasPort() &&
      place->GetNavalBaseLevel() > CFixedPoint())
  {
    pooled->Deploy(place);
    // The country owned the deployment, so the pointer must not be used after this line.
    country.RemoveDeployment(pooled);
  }
}

// Builds and delivers one unit, then readies the item for the next: new names, new ids, and a new
// price. The names change only after BuildUnit, so the delivered unit has the old ones. For a dead
// country, or with no brigades, the item ends without a unit.
bool CMilitaryConstruction::CompleteOne()
{
  CCountry* country = GetOrderingCountry();
  if (IsCountryDead() || m_Brigades.empty() || country == nullptr)
    return true;
  CProvince* place = GetProvince();
  if (place == nullptr)
    if (const CGameState* state = CCurrentGameState::GetExisting())
      place = state->GetProvince(0);
  std::unique_ptr<CUnit> unit = BuildUnit(*country, place);
  // Read before the unit is handed to Deliver, after which the pointer here is empty.
  const bool division = unit->GetUnitKind() == CUnit::KIND_DIVISION;
  Deliver(*country, std::move(unit), place);

  const CSubUnitDefinition* firstType = m_Brigades.front()->GetType();
  // The size is still the one before the count, so above 1 means that another unit follows. A
  // division of several brigades gets a new division name; otherwise the first brigade gets a new
  // sub-unit name and the item takes the same one.
  if (division && GetSize() > 1 && m_Brigades.size() > 1)
    SetName(country->GetUnitName(firstType, CUnit::KIND_DIVISION));
  else
  {
    const CString name = country->GetSubUnitName(firstType, place);
    m_Brigades.front()->SetName(name);
    SetName(name);
  }

  const bool finished = CountOff();
  if (!finished)
  {
    // The next unit, its deployment and its sub-units under ids of their own, from the game's counter as
    // every machine draws them: the ones just given are held.
    m_UnitId = NewUnitId();
    // This draw uses up the number after the unit's, which Deliver gives to the deployment through
    // NextId. Without it the first brigade would draw that number, and two objects would claim one
    // id.
    NewUnitId();
    for (const std::unique_ptr<CBrigadeConstructionDefinition>& brigade : m_Brigades)
      brigade->SetId(NewUnitId());
    CalcCost();
    Recalculate();
  }
  return finished;
}

bool CMilitaryConstruction::CompleteEarly()
{
  // The share of the work done becomes the unit's strength: progress 4 of 10 gives 0.4 for
  // manpower and equipment. The limits turn the -1 of an item without a duration into 0 and keep
  // an overfull one at 1.
  const CFixedPoint share = CFixedPoint::FromRaw(std::clamp(GetProgressRatio(), 0, 1000));
  SetStrengthFactors(share, share);
  const bool finished = CompleteOne();
  // The factors are not saved: a unit completed later in the serial is a full one.
  SetStrengthFactors(CFixedPoint::One(), CFixedPoint::One());
  return finished;
}

void CMilitaryConstruction::WriteMembers(ScriptWriter& writer) const
{
  CConstruction::WriteMembers(writer);
  if (m_UnitName.GetLength() >= 2)
    WriteWholeString(writer, KEYWORD_NAME, m_UnitName);
  writer.WriteMember(KEYWORD_UNIT, m_UnitId);
  writer.WriteMember(KEYWORD_MANPOWER, m_Manpower);
  if (!m_Target.IsNull())
    writer.WriteMember(KEYWORD_TARGET, m_Target);
  if (m_Reserve)
  {
    writer.WriteMember(KEYWORD_IS_RESERVE, true);
    writer.WriteMember(KEYWORD_FACTOR, m_Factor);
  }
  // A brigade is saved under its type's key, so one without a type has no name to be written under
  // and is left out.
  for (const std::unique_ptr<CBrigadeConstructionDefinition>& brigade : m_Brigades)
    if (brigade->GetType() != nullptr)
      writer.WriteNamedObject(brigade->GetType()->GetKey(), *brigade);
  for (const SFitting& fitting : m_SlotData)
    writer.WriteMember(KEYWORD_SLOTDATA, CFittingBlock(*fitting.slot));
  writer.WriteMember(KEYWORD_NUCLEAR, m_Nuclear);
}

void CMilitaryConstruction::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_NAME:
  {
    CString name;
    // SetName enters the name with the ordering country, which works when the country's tag has
    // been read before the name, as the order of saving has it.
    if (ReadWholeString(reader, name))
      SetName(name);
    return;
  }
  case KEYWORD_UNIT: reader.ReadId(m_UnitId); return;
  case KEYWORD_TARGET: reader.ReadId(m_Target); return;
  case KEYWORD_MANPOWER: reader.ReadFixedPoint(m_Manpower); return;
  case KEYWORD_FACTOR: reader.ReadFixedPoint(m_Factor); return;
  case KEYWORD_IS_RESERVE: reader.ReadBool(m_Reserve); return;
  case KEYWORD_NUCLEAR: reader.ReadBool(m_Nuclear); return;
  case KEYWORD_SLOTDATA:
  {
    auto slot = std::make_unique<CSlotData>(nullptr);
    reader.ReadObject(*slot);
    if (slot->GetComponent() != nullptr)
      m_SlotData.push_back({std::move(slot), 0});
    else
      KLOG(LOG_ERROR) << "A fitting without a known component in " << reader.GetFileName() << " # "
                      << reader.GetLine() << " is dropped" << std::endl;
    return;
  }
  default: break;
  }
  // A block under a key not handled above is a brigade, and the text of the key names its type.
  // The id is excepted and goes to the base, as do members that are not blocks.
  if (key != KEYWORD_ID && reader.HasUnreadBlock())
  {
    const CString typeKey(reader.GetKeyToken().GetText());
    if (const CSubUnitDefinition* type = GetSubUnitDataBase()->GetSubUnit(typeKey))
    {
      auto brigade = std::make_unique<CBrigadeConstructionDefinition>(GetCountry(), GetBuilder());
      // Set before the block is read, because a historical model inside it can be resolved only
      // with a known type.
      brigade->SetType(type);
      reader.ReadObject(*brigade);
      m_Brigades.push_back(std::move(brigade));
      return;
    }
    KLOG(LOG_ERROR) << "Unknown brigade type " << typeKey << " in " << reader.GetFileName() << " # "
                    << reader.GetLine() << "; the brigade is dropped" << std::endl;
    return;
  }
  CConstruction::ReadMember(reader, key);
}

// A saved item has its unit id and goes through the base check. One from a history or scenario
// file has none and gets all its ids here, after which a naval item takes its fittings from its
// historical model.
void CMilitaryConstruction::AfterRead()
{
  if (!m_UnitId.IsNull())
    CConstruction::AfterRead();
  else
  {
    // An item of a history or scenario file: the item, its unit and the unit's deployment take ids in a row.
    const CID first = IdRegistry::ReserveIds(3);
    RegisterId(first);
    m_UnitId = NextId(first);
    // Such an item builds at most one unit: a size of 5 becomes 1, and 0 stays 0.
    SetSize(std::min(GetSize(), 1));
    for (const std::unique_ptr<CBrigadeConstructionDefinition>& brigade : m_Brigades)
      brigade->SetId(IdRegistry::CreateId());
  }
  // This may be null. The test below asks IsNaval first, which is false without a brigade, so the
  // pointer is not used in that case; the order of the conditions must stay.
  const CBrigadeConstructionDefinition* first = GetFirstBrigade();
  // Fittings read from a save are the ship's own; a history item's come from its model.
  if (!IsNaval() || first->GetHistoricalModel() == -1 || !m_SlotData.empty())
    return;
  const CHistoricalModelList* designs = first->GetDesigns();
  CHistoricalModel* design = designs != nullptr ? designs->GetModel(first->GetHistoricalModel()) : nullptr;
  if (design == nullptr)
    return;
  // The slots are copied because the design remains in the designer's list; components the design
  // leaves empty are passed over, as in SetSlotData.
  for (const std::unique_ptr<CSlotData>& slot : design->GetSlots())
    if (slot->GetComponent() != nullptr)
      m_SlotData.push_back({slot->Copy(design), 0});
}

const SLuaClass& GetConstructionLuaClass()
{
  // Made on the first call and kept for the whole run, so the reference handed out stays valid;
  // the two functions below work the same way.
  static const SLuaClass luaClass = {"CConstruction", CONSTRUCTION_LUA_MEMBERS, std::size(CONSTRUCTION_LUA_MEMBERS)};
  return luaClass;
}

const SLuaClass& GetMilitaryConstructionLuaClass()
{
  static const SLuaClass luaClass = {"CMilitaryConstruction", MILITARY_CONSTRUCTION_LUA_MEMBERS,
                                     std::size(MILITARY_CONSTRUCTION_LUA_MEMBERS)};
  return luaClass;
}

const SLuaClass& GetBrigadeConstructionDefinitionLuaClass()
{
  static const SLuaClass luaClass = {"CBrigadeConstructionDefinition", BRIGADE_LUA_MEMBERS,
                                     std::size(BRIGADE_LUA_MEMBERS)};
  return luaClass;
}
