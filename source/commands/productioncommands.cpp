/*
 * Queues new units, and cancels, moves, resizes or upgrades items already in a country's
 * production queue. An ordering command draws its ids where it is created and carries them along,
 * so the machines that execute it build items with the same ids. The queue commands later find an
 * item by that id and check that it stands in the country's own queue. Reading accepts sizes and
 * keys loosely and leaves the judgement to IsValid, so the two must be kept in step. In Execute
 * the new item is owned locally until the country's queue takes it over.
 */
#include "commands/productioncommands.h"

#include "commands/commandshape.h"
#include "country/country.h"
#include "economy/construction.h"
#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scripttoken.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "unit/model.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"

#include <algorithm>
#include <limits>

namespace
{
// The division kind of CCountry::GetUnitName.
constexpr int32_t DIVISION_NAME_KIND = 2;

// Ids of 0 and below mean no province, so the -1 an order may carry gives null, and the item is
// then queued without a province.
CProvince* FindProvince(int32_t id)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr && id > 0 ? state->GetProvince(id) : nullptr;
}

// A block of bare strings, "key = { "a" "b" }".
class CStringListBlock : public CPersistent
{
public:
  // The block keeps a reference, so the vector must outlive it. Strings are appended, and a caller
  // that wants to replace a list clears it first.
  explicit CStringListBlock(std::vector<CString>& strings) : m_Strings(strings) {}
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    // A bare string has no equals sign and arrives as the key itself. For { "a" "b" } this runs
    // twice and appends "a" and then "b"; a "key = value" pair goes to the base class.
    if (reader.GetEqualsToken().IsType(TOKEN_NONE))
      m_Strings.emplace_back(reader.GetKeyToken().GetText());
    else
      CPersistent::ReadMember(reader, key);
  }

private:
  std::vector<CString>& m_Strings;
};

// A size read from the wire: anything but a number is malformed; the bound is the commands' validity.
bool ReadAnyInt(ScriptReader& reader, int32_t& value)
{
  return reader.ReadInt(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}
} // namespace

// --- The country ---

CProductionCommand::CProductionCommand(int32_t type, const CCountryTag& country)
    : CCommand(type, false, 0, 0), m_Country(country)
{
}

// Besides the machine that controls the country, the host may send production commands for it.
// FindCountry comes first, so a tag outside the country table is refused before the sender is
// judged.
bool CProductionCommand::IsSentForItsCountry() const
{
  return FindCountry() != nullptr && (IsSentForCountry(*this, m_Country) || IsSentByHost(*this));
}

// The index may have been read from a stream, so its range is tested before the tag is resolved.
// With 100 countries, 1 to 99 pass; 0 is no country.
CCountry* CProductionCommand::FindCountry() const
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr || m_Country.GetIndex() <= 0 || m_Country.GetIndex() >= state->GetCountryCount())
    return nullptr;
  return m_Country.GetCountry();
}

// --- Ordering units ---

COrderUnitsCommand::COrderUnitsCommand(int32_t type, const CCountryTag& country, int32_t province, int32_t amount,
                                       const CID& target)
    : CProductionCommand(type, country), m_Province(province), m_Target(target), m_Amount(amount)
{
}

// The brigades are held by unique pointers and must be copied one by one. The ids are taken over
// unchanged, so a copy is the same order and not a second one. A member added to the class must be
// added here as well, or its copies would lose it.
COrderUnitsCommand::COrderUnitsCommand(const COrderUnitsCommand& other)
    : CProductionCommand(other), m_Province(other.m_Province), m_Ids(other.m_Ids), m_Target(other.m_Target),
      m_Item(other.m_Item), m_Amount(other.m_Amount)
{
  for (const std::unique_ptr<CBrigadeConstructionDefinition>& brigade : other.m_Brigades)
    m_Brigades.push_back(brigade->Copy());
}

// Defined here, where the brigade class is complete, as destroying the unique pointers requires.
COrderUnitsCommand::~COrderUnitsCommand() = default;

void COrderUnitsCommand::WriteOrderMembers(ScriptWriter& writer) const
{
  // The country must be written first: when a brigade's block is read, its brigade is built with
  // the country known at that moment, and an earlier block would get an empty tag.
  WriteCountryMember(writer, KEYWORD_COUNTRY, m_Country);
  writer.WriteMember(KEYWORD_PROVINCE, m_Province);
  writer.WriteMember(KEYWORD_ID, m_Ids);
  writer.WriteMember(KEYWORD_TARGET, m_Target);
  writer.WriteMember(KEYWORD_BUILDUNIT, m_Item);
  writer.WriteMember(KEYWORD_AMOUNT, m_Amount);
}

void COrderUnitsCommand::WriteBrigades(ScriptWriter& writer) const
{
  // The key of a brigade's block is the key of its sub-unit type, by which the reader finds the
  // type again. A brigade without a type has no such key and is left out.
  for (const std::unique_ptr<CBrigadeConstructionDefinition>& brigade : m_Brigades)
    if (brigade->GetType() != nullptr)
      writer.WriteNamedObject(brigade->GetType()->GetKey(), *brigade);
}

// False means the key is not an order's member, and the calling ReadMember passes it to its base
// class.
bool COrderUnitsCommand::ReadOrderMember(ScriptReader& reader, int32_t key, bool single)
{
  if (!ReadOrderValue(reader, key, single))
    return false;
  // The amount may come after the ids it sized: each member read numbers on past all that are known so far.
  NumberPastReservation(m_Item, 0);
  // The counts mirror what the constructors reserve: an amount of 3 covers 6 ids from m_Ids and 3
  // from a brigade's id, and an amount below 1 counts as 1. The product is taken in 64 bits
  // because the amount read may be any 32-bit number, and doubling 2147483647 would overflow.
  NumberPastReservation(m_Ids, 2 * int64_t{std::max(m_Amount, 1)});
  for (const std::unique_ptr<CBrigadeConstructionDefinition>& brigade : m_Brigades)
    NumberPastReservation(brigade->GetId(), std::max(m_Amount, 1));
  return true;
}

bool COrderUnitsCommand::ReadOrderValue(ScriptReader& reader, int32_t key, bool single)
{
  switch (key)
  {
  case KEYWORD_COUNTRY: ReadCountryMember(reader, m_Country); return true;
  case KEYWORD_PROVINCE: ReadProvinceMember(reader, m_Province, PROVINCE_OR_MINUS_ONE); return true;
  case KEYWORD_ID: reader.ReadId(m_Ids); return true;
  case KEYWORD_TARGET: reader.ReadId(m_Target); return true;
  case KEYWORD_BUILDUNIT: reader.ReadId(m_Item); return true;
  case KEYWORD_AMOUNT: ReadAnyInt(reader, m_Amount); return true;
  default: break;
  }
  // Sub-unit keys have no case of their own: a key followed by a block is tried as a type. Both
  // refusals below return before the block is read, so the base class can still deal with it.
  if (!reader.HasUnreadBlock())
    return false;
  const CSubUnitDefinition* type = GetSubUnitDataBase()->GetSubUnit(CString(reader.GetKeyToken().GetText()));
  if (type == nullptr)
    return false;
  auto brigade = std::make_unique<CBrigadeConstructionDefinition>(m_Country, CCountryTag());
  // The type comes from the block's key and not from its contents, so it is set before the
  // contents are read.
  brigade->SetType(type);
  reader.ReadObject(*brigade);
  // A single order keeps the last brigade it reads, so a second block replaces the first one and
  // does not make the order invalid by its count.
  if (single)
    m_Brigades.clear();
  m_Brigades.push_back(std::move(brigade));
  return true;
}

// Works out the brigade's model, one level for each technology of its type. A level given as 0 or
// more is used as it is; a negative or absent one becomes the designer's present level. With three
// technologies and levels {2, -1}, the model is 2, then the designer's levels for the second and
// third. An empty list takes them all from the designer.
std::unique_ptr<CBrigadeConstructionDefinition>
COrderUnitsCommand::MakeBrigade(const CSubUnitDefinition* type, const CCountryTag& builder,
                                const std::vector<int32_t>& levels) const
{
  auto brigade = std::make_unique<CBrigadeConstructionDefinition>(m_Country, CCountryTag());
  brigade->SetType(type);
  // One id for each unit of the serial, and at least one. The amount must be set before this is
  // called, which the base constructor sees to.
  brigade->SetId(IdRegistry::ReserveIds(std::max(m_Amount, 1)));
  // A valid builder lends its technology to the design, otherwise the ordering country does. If
  // that tag has no country, the levels not given become 0.
  const CCountry* designer = (builder.IsValid() ? builder : m_Country).GetCountry();
  std::vector<int32_t> model;
  const std::vector<const CTechnology*>& technologies = type->GetTechnologies();
  for (size_t index = 0; index < technologies.size(); ++index)
  {
    if (index < levels.size() && levels[index] >= 0)
      model.push_back(levels[index]);
    else
      model.push_back(designer != nullptr && technologies[index] != nullptr
                          ? designer->GetTechnologyStatus().GetLevel(technologies[index]->GetIndex())
                          : 0);
  }
  brigade->SetModel(std::move(model));
  return brigade;
}

// Fills in what serials and single units have in common. The id registered here is the one the
// command carries, which is how the queue commands can name this item later. Name, builder,
// province and brigades are left to the caller, who owns the item until it is queued.
std::unique_ptr<CMilitaryConstruction> COrderUnitsCommand::MakeItem() const
{
  auto item = std::make_unique<CMilitaryConstruction>();
  item->RegisterId(m_Item);
  item->SetUnitId(m_Ids);
  item->SetCountry(m_Country);
  item->SetSize(m_Amount);
  item->SetTarget(m_Target);
  return item;
}

bool COrderUnitsCommand::HasSoundMembers() const
{
  // The reader lets any amount through, so a zero or negative one is stopped here. A province of
  // -1 is accepted.
  return m_Amount >= 1 && !m_Item.IsNull() && IsProvinceMember(m_Province, PROVINCE_OR_MINUS_ONE);
}

// --- A serial ---

CConstructUnitCommand::CConstructUnitCommand() : COrderUnitsCommand(KEYWORD_BUILDUNIT, CCountryTag(), -1, 0, CID()) {}

CConstructUnitCommand::CConstructUnitCommand(const CCountryTag& country,
                                             const std::vector<const CSubUnitDefinition*>& types, int32_t province,
                                             int32_t amount, bool reserve, const CCountryTag& builder,
                                             const CID& target, int32_t level)
    : COrderUnitsCommand(KEYWORD_BUILDUNIT, country, province, amount, target), m_Builder(builder),
      m_Reserve(reserve)
{
  // The ids are drawn while the command is made and not in Execute, where each machine would draw
  // its own. An amount of 3 reserves 6 ids for the units; an amount of 0 or less still reserves 2.
  m_Item = IdRegistry::CreateId();
  m_Ids = IdRegistry::ReserveIds(2 * std::max(amount, 1));
  // Null types are skipped. If nothing remains, the command has no brigades and IsValid refuses
  // it.
  for (const CSubUnitDefinition* type : types)
    if (type != nullptr)
    {
      // The single level stands for all the technologies of the type: -1 for a type with four
      // gives {-1, -1, -1, -1}, which MakeBrigade turns into the designer's present levels.
      const std::vector<int32_t> levels(type->GetTechnologies().size(), level);
      m_Brigades.push_back(MakeBrigade(type, builder, levels));
    }
}

int32_t CConstructUnitCommand::GetType() const { return KEYWORD_BUILDUNIT; }

std::unique_ptr<CCommand> CConstructUnitCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CConstructUnitCommand::IsValid() const
{
  return !m_Brigades.empty() && HasSoundMembers() && IsSentForItsCountry();
}

void CConstructUnitCommand::Execute()
{
  CCountry* country = FindCountry();
  if (country == nullptr)
    return;
  std::unique_ptr<CMilitaryConstruction> item = MakeItem();
  item->SetNuclear(m_Nuclear);
  // An unset builder means the country builds its own design, the same fallback MakeBrigade uses
  // for the levels.
  item->SetBuilder(m_Builder.IsValid() ? m_Builder : m_Country);
  item->SetReserve(m_Reserve);
  item->SetProvince(FindProvince(m_Province));
  // An item of several brigades gets a division's name, chosen by its first brigade. A lone
  // brigade gets just its sub-unit name below.
  if (m_Brigades.size() > 1)
    item->SetName(country->GetUnitName(m_Brigades.front()->GetType(), DIVISION_NAME_KIND));
  // The brigades before the queue: a ship's item keeps its port only when its first brigade is known.
  for (const std::unique_ptr<CBrigadeConstructionDefinition>& brigade : m_Brigades)
  {
    brigade->SetName(country->GetSubUnitName(brigade->GetType()));
    item->AddBrigade(*brigade);
  }
  // The cost is worked out once all brigades are on the item, since it depends on them.
  item->CalcCost();
  // The queue takes the item over, so the unique pointer must let go of it; a cancelled item is
  // deleted by CCancelUnitConstructionCommand. The production need is updated afterwards, so that
  // it counts the new item.
  country->AddConstruction(item.release());
  country->UpdateProductionNeed();
}

void CConstructUnitCommand::WriteMembers(ScriptWriter& writer) const
{
  WriteOrderMembers(writer);
  if (m_Builder.IsValid())
    WriteCountryMember(writer, KEYWORD_BUILDER, m_Builder);
  if (m_Reserve)
    writer.WriteMember(KEYWORD_IS_RESERVE, true);
  WriteBrigades(writer);
  writer.WriteMember(KEYWORD_NUCLEAR, m_Nuclear);
  CCommand::WriteMembers(writer);
}

// Keys are tried from the most specific owner outwards: this command's own, then the order's
// members and sub-unit blocks, then the base command's.
void CConstructUnitCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_BUILDER: ReadCountryMember(reader, m_Builder); return;
  case KEYWORD_IS_RESERVE: reader.ReadBool(m_Reserve); return;
  case KEYWORD_NUCLEAR: reader.ReadBool(m_Nuclear); return;
  default: break;
  }
  if (!ReadOrderMember(reader, key, false))
    CCommand::ReadMember(reader, key);
}

// --- A single brigade, wing or ship ---

CConstructSingleUnitCommand::CConstructSingleUnitCommand()
    : COrderUnitsCommand(KEYWORD_CONSTRUCT_SINGLE_UNIT, CCountryTag(), -1, 0, CID())
{
}

CConstructSingleUnitCommand::CConstructSingleUnitCommand(const CCountryTag& country, const CSubUnitDefinition* type,
                                                         int32_t province, int32_t amount,
                                                         const std::vector<int32_t>& levels, const CID& target)
    : CConstructSingleUnitCommand(KEYWORD_CONSTRUCT_SINGLE_UNIT, country, type, province, amount, levels, target)
{
}

// Also serves CConstructShipCommand. A null sub-unit type leaves the order without a brigade,
// which IsValid refuses.
CConstructSingleUnitCommand::CConstructSingleUnitCommand(int32_t type, const CCountryTag& country,
                                                         const CSubUnitDefinition* subUnitType, int32_t province,
                                                         int32_t amount, const std::vector<int32_t>& levels,
                                                         const CID& target)
    : COrderUnitsCommand(type, country, province, amount, target)
{
  m_Item = IdRegistry::CreateId();
  m_Ids = IdRegistry::ReserveIds(2 * std::max(amount, 1));
  // No builder is passed, so levels that are not given come from the ordering country's own
  // technology.
  if (subUnitType != nullptr)
    m_Brigades.push_back(MakeBrigade(subUnitType, CCountryTag(), levels));
}

int32_t CConstructSingleUnitCommand::GetType() const { return KEYWORD_CONSTRUCT_SINGLE_UNIT; }

std::unique_ptr<CCommand> CConstructSingleUnitCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CConstructSingleUnitCommand::IsValid() const
{
  // Exactly one brigade, because Execute builds from the first and would silently ignore others.
  return m_Brigades.size() == 1 && HasSoundMembers() && IsSentForItsCountry();
}

void CConstructSingleUnitCommand::Execute()
{
  CCountry* country = FindCountry();
  if (country == nullptr || m_Brigades.empty())
    return;
  std::unique_ptr<CMilitaryConstruction> item = MakeItem();
  CBrigadeConstructionDefinition& brigade = *m_Brigades.front();
  brigade.SetName(country->GetSubUnitName(brigade.GetType()));
  item->AddBrigade(brigade);
  // One brigade costs what the country pays a day for that sub-unit, for its build time.
  item->CalcCost();
  item->SetBuilder(m_Country);
  item->SetProvince(FindProvince(m_Province));
  // Here CConstructShipCommand puts its fittings on the item. It has to happen before the
  // queueing, after which the item is no longer owned here.
  FitItem(*item, *country);
  country->AddConstruction(item.release());
  country->UpdateProductionNeed();
}

void CConstructSingleUnitCommand::WriteMembers(ScriptWriter& writer) const
{
  WriteOrderMembers(writer);
  WriteBrigades(writer);
  CCommand::WriteMembers(writer);
}

void CConstructSingleUnitCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  if (!ReadOrderMember(reader, key, true))
    CCommand::ReadMember(reader, key);
}

CConstructShipCommand::CConstructShipCommand() = default;

CConstructShipCommand::CConstructShipCommand(const CCountryTag& country, const CSubUnitDefinition* type,
                                             int32_t province, int32_t amount, const std::vector<int32_t>& levels,
                                             const CID& target, const std::vector<CString>& slotKeys,
                                             const std::vector<int32_t>& slotModels)
    : CConstructSingleUnitCommand(KEYWORD_CONSTRUCT_SINGLE_UNIT, country, type, province, amount, levels, target),
      m_SlotKeys(slotKeys), m_SlotModels(slotModels)
{
}

// The ship needs its own Clone even though it shares its type with the single unit: a clone made
// as the base class would lose the slot keys and models.
std::unique_ptr<CCommand> CConstructShipCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CConstructShipCommand::IsValid() const
{
  // Each key needs a model at the same index: three keys with two models are refused, while
  // surplus models pass and are ignored by FitItem.
  return m_SlotModels.size() >= m_SlotKeys.size() && CConstructSingleUnitCommand::IsValid();
}

void CConstructShipCommand::FitItem(CMilitaryConstruction& item, const CCountry& country) const
{
  const CSubUnitDefinition* hull = m_Brigades.empty() ? nullptr : m_Brigades.front()->GetType();
  if (hull == nullptr || !hull->IsNaval())
    return;
  std::vector<CMilitaryConstruction::SFitting> fittings;
  // Keys and models are paired by index, so a pair that is skipped does not shift those after it.
  for (size_t index = 0; index < m_SlotKeys.size() && index < m_SlotModels.size(); ++index)
  {
    const CSubUnitDefinition* component = GetSubUnitDataBase()->GetSubUnit(m_SlotKeys[index]);
    // What the designer offers for the hull, nothing else: the keys come from another machine.
    if (component == nullptr)
      continue;
    const auto& installs = component->GetInstallTo();
    if (std::find(installs.begin(), installs.end(), hull) == installs.end())
      continue;
    // The slot's number selects a model from the ordering country's own list for that component.
    // Where the country has no such model, the slot is dropped and the ship is still built.
    const CHistoricalModelList* models = country.GetUnitTypeModels(component->GetIndex());
    CHistoricalModel* model = models != nullptr ? models->GetModel(m_SlotModels[index]) : nullptr;
    if (model == nullptr)
      continue;
    auto slot = std::make_unique<CSlotData>(model);
    slot->SetComponent(component);
    slot->SetLevel(m_SlotModels[index]);
    fittings.push_back({std::move(slot), 0});
  }
  // This also runs when all pairs were dropped, and the item then gets an empty list.
  item.SetSlotData(std::move(fittings));
}

void CConstructShipCommand::WriteMembers(ScriptWriter& writer) const
{
  // The order's members, and with them the country, come before the brigade blocks here too, for
  // the reader's sake.
  WriteOrderMembers(writer);
  if (!m_SlotKeys.empty())
  {
    writer.WriteKey(KEYWORD_KEY);
    writer.BeginBlock();
    // The keys are written as bare strings without equals signs, the form CStringListBlock reads
    // back.
    for (const CString& key : m_SlotKeys)
    {
      writer.WriteIndent();
      writer.Write(key);
    }
    writer.EndBlock();
  }
  if (!m_SlotModels.empty())
    WriteIntegerList(writer, KEYWORD_LEVEL, m_SlotModels);
  WriteBrigades(writer);
  CCommand::WriteMembers(writer);
}

void CConstructShipCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_KEY:
  {
    // Both lists are cleared before reading, so a key that occurs twice replaces the list.
    // Appending would break the pairing of keys and models.
    m_SlotKeys.clear();
    CStringListBlock block(m_SlotKeys);
    reader.ReadObject(block);
    return;
  }
  case KEYWORD_LEVEL:
    m_SlotModels.clear();
    ReadIntegerList(reader, m_SlotModels);
    return;
  default: CConstructSingleUnitCommand::ReadMember(reader, key);
  }
}

// --- Queued items ---

CQueueItemCommand::CQueueItemCommand(int32_t type, const CCountryTag& country, const CID& item)
    : CProductionCommand(type, country), m_Item(item)
{
}

// Finds the item by id and then demands that it stand in this country's queue, so the id of
// another country's item, or of an object that is no construction, gives null. The owner is
// written just on success, and callers set it to null beforehand.
CConstruction* CQueueItemCommand::FindItem(CCountry** owner) const
{
  CCountry* country = FindCountry();
  if (country == nullptr || m_Item.IsNull())
    return nullptr;
  auto* item = dynamic_cast<CConstruction*>(IdRegistry::Find(m_Item));
  if (item == nullptr || !country->GetConstructions().Contains(item))
    return nullptr;
  if (owner != nullptr)
    *owner = country;
  return item;
}

bool CQueueItemCommand::IsValid() const { return FindItem() != nullptr && IsSentForItsCountry(); }

void CQueueItemCommand::WriteMembers(ScriptWriter& writer) const
{
  WriteCountryMember(writer, KEYWORD_COUNTRY, m_Country);
  writer.WriteMember(KEYWORD_BUILDUNIT, m_Item);
  CCommand::WriteMembers(writer);
}

void CQueueItemCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_COUNTRY: ReadCountryMember(reader, m_Country); break;
  case KEYWORD_BUILDUNIT: reader.ReadId(m_Item); break;
  default: CCommand::ReadMember(reader, key);
  }
}

CCancelUnitConstructionCommand::CCancelUnitConstructionCommand() : CCancelUnitConstructionCommand(CCountryTag(), CID())
{
}

CCancelUnitConstructionCommand::CCancelUnitConstructionCommand(const CCountryTag& country, const CID& item)
    : CQueueItemCommand(KEYWORD_CANCEL_UNIT, country, item)
{
}

int32_t CCancelUnitConstructionCommand::GetType() const { return KEYWORD_CANCEL_UNIT; }

std::unique_ptr<CCommand> CCancelUnitConstructionCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

// The item is looked up again because it may have been finished or cancelled since the command was
// checked. It leaves the queue before it is deleted, as the queue would otherwise hold a dangling
// pointer; an item the country does not remove is not deleted.
void CCancelUnitConstructionCommand::Execute()
{
  CCountry* country = nullptr;
  CConstruction* item = FindItem(&country);
  if (item == nullptr || !country->RemoveConstruction(item))
    return;
  delete item;
}

CChangePriorityCommand::CChangePriorityCommand() : CChangePriorityCommand(CCountryTag(), CID(), 0) {}

CChangePriorityCommand::CChangePriorityCommand(const CCountryTag& country, const CID& item, int32_t direction)
    : CQueueItemCommand(KEYWORD_PRIORITY, country, item), m_Direction(direction)
{
}

int32_t CChangePriorityCommand::GetType() const { return KEYWORD_PRIORITY; }

std::unique_ptr<CCommand> CChangePriorityCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

// The direction chooses the move: -2 or less to the head, -1 one place up, 1 one place down, 2 or
// more to the end, 0 none. For C in the queue A B C D E, -2 gives C A B D E, -1 gives A C B D E, 1
// gives A B D C E and 2 gives A B D E C.
void CChangePriorityCommand::Execute()
{
  CCountry* country = nullptr;
  CConstruction* item = FindItem(&country);
  if (item == nullptr || m_Direction == 0)
    return;
  CList<CConstruction*>& queue = country->GetConstructions();
  // FindItem has just confirmed that the queue contains the item, so a node is found.
  CList<CConstruction*>::Node* node = queue.Find(item);
  if (m_Direction <= -2)
  {
    queue.RemoveAt(node);
    queue.AddHead(item);
  }
  else if (m_Direction == -1)
  {
    // The neighbour is fetched before the node is removed, since the node must not be read
    // afterwards. An item already at the head has none and stays where it is.
    CList<CConstruction*>::Node* before = node->previous;
    if (before == nullptr)
      return;
    queue.RemoveAt(node);
    queue.InsertBefore(item, before);
  }
  else if (m_Direction == 1)
  {
    // The same at the other end: the last item has no successor and stays in place.
    CList<CConstruction*>::Node* after = node->next;
    if (after == nullptr)
      return;
    queue.RemoveAt(node);
    queue.InsertAfter(item, after);
  }
  else
  {
    queue.RemoveAt(node);
    queue.Append(item);
  }
}

void CChangePriorityCommand::WriteMembers(ScriptWriter& writer) const
{
  // The country and the item are written out here instead of through CQueueItemCommand, which
  // would put the base command's members ahead of the direction.
  WriteCountryMember(writer, KEYWORD_COUNTRY, m_Country);
  writer.WriteMember(KEYWORD_BUILDUNIT, m_Item);
  writer.WriteMember(KEYWORD_DIRECTION, m_Direction);
  CCommand::WriteMembers(writer);
}

void CChangePriorityCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_DIRECTION)
    ReadAnyInt(reader, m_Direction);
  else
    CQueueItemCommand::ReadMember(reader, key);
}

CChangeSerialCommand::CChangeSerialCommand() : CChangeSerialCommand(CCountryTag(), CID(), 0) {}

CChangeSerialCommand::CChangeSerialCommand(const CCountryTag& country, const CID& item, int32_t size)
    : CQueueItemCommand(KEYWORD_CHANGE_SERIAL, country, item), m_Size(size)
{
}

int32_t CChangeSerialCommand::GetType() const { return KEYWORD_CHANGE_SERIAL; }

std::unique_ptr<CCommand> CChangeSerialCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

// A size below 1 is refused; taking an item out of the queue is the work of
// CCancelUnitConstructionCommand.
bool CChangeSerialCommand::IsValid() const { return m_Size >= 1 && CQueueItemCommand::IsValid(); }

void CChangeSerialCommand::Execute()
{
  if (CConstruction* item = FindItem())
    item->SetSize(m_Size);
}

void CChangeSerialCommand::WriteMembers(ScriptWriter& writer) const
{
  WriteCountryMember(writer, KEYWORD_COUNTRY, m_Country);
  writer.WriteMember(KEYWORD_BUILDUNIT, m_Item);
  // The size has no keyword of its own and is stored under TOKEN_INTEGER, so ReadMember must test
  // for that same key.
  writer.WriteMember(TOKEN_INTEGER, m_Size);
  CCommand::WriteMembers(writer);
}

void CChangeSerialCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == TOKEN_INTEGER)
    ReadAnyInt(reader, m_Size);
  else
    CQueueItemCommand::ReadMember(reader, key);
}

CUpgradeSerialCommand::CUpgradeSerialCommand() : CUpgradeSerialCommand(CCountryTag(), CID()) {}

CUpgradeSerialCommand::CUpgradeSerialCommand(const CCountryTag& country, const CID& item)
    : CQueueItemCommand(KEYWORD_UPGRADE_SERIAL, country, item)
{
}

int32_t CUpgradeSerialCommand::GetType() const { return KEYWORD_UPGRADE_SERIAL; }

std::unique_ptr<CCommand> CUpgradeSerialCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

// Raises the item's brigades by at most one level per technology each time it runs, and not
// straight to what the country knows. With a model {1, 3, 0} and known levels {3, 3, 1}, all
// upgradable, the first run gives {2, 3, 1} and the second {3, 3, 1}; further runs change nothing.
void CUpgradeSerialCommand::Execute()
{
  CCountry* country = nullptr;
  CConstruction* item = FindItem(&country);
  // The queue may hold constructions that are not military; these give null here and are left
  // alone.
  CMilitaryConstruction* military = item != nullptr ? item->GetMilitary() : nullptr;
  if (military == nullptr)
    return;
  const CTechnologyStatus& known = country->GetTechnologyStatus();
  for (const std::unique_ptr<CBrigadeConstructionDefinition>& brigade : military->GetBrigades())
  {
    if (brigade->GetType() == nullptr)
      continue;
    // The levels are raised in a copy, which SetModel then puts back as a whole.
    std::vector<int32_t> model = brigade->GetModel();
    const std::vector<const CTechnology*>& technologies = brigade->GetType()->GetTechnologies();
    // The model may have been read from a stream and be shorter than the type's list of
    // technologies, so the loop stops at the shorter of the two.
    for (size_t index = 0; index < technologies.size() && index < model.size(); ++index)
      if (technologies[index] != nullptr && technologies[index]->CanUpgrade() &&
          model[index] < known.GetLevel(technologies[index]->GetIndex()))
        ++model[index];
    brigade->SetModel(std::move(model));
  }
}
