// The commands that fill a country's production queue with units and manage its items: a serial of divisions or
// brigades (CConstructUnitCommand, "buildunit"), a single brigade or wing (CConstructSingleUnitCommand) or ship
// (CConstructShipCommand, both "construct_single_unit"), and the cancel, move, serial size and upgrade of a queued
// item. Each writes its own members first, then the base members.
#pragma once

#include "net/command.h"
#include "script/id.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>
#include <vector>

class CBrigadeConstructionDefinition;
class CConstruction;
class CCountry;
class CMilitaryConstruction;
class CSubUnitDefinition;

// The country every kind acts for.
class CProductionCommand : public CCommand
{
public:
  bool IsControlCommand() const override { return false; }
  const CCountryTag& GetCountry() const { return m_Country; }

protected:
  CProductionCommand(int32_t type, const CCountryTag& country);
  // A country of the game, and the sender controls it or is the host (a licence orders for another country).
  bool IsSentForItsCountry() const;
  // Null when the tag names no country of the game.
  CCountry* FindCountry() const;

  CCountryTag m_Country;
};

// --- Ordering units ---

// The members both ordering shapes share: where the units appear, the run of ids they take, the unit they join and
// the queue item's own id, all fixed by the creator so that every machine builds the same objects.
class COrderUnitsCommand : public CProductionCommand
{
public:
  ~COrderUnitsCommand() override;
  const CID& GetItemId() const { return m_Item; }
  const CID& GetUnitIds() const { return m_Ids; }
  int32_t GetAmount() const { return m_Amount; }
  int32_t GetProvince() const { return m_Province; }
  const std::vector<std::unique_ptr<CBrigadeConstructionDefinition>>& GetBrigades() const { return m_Brigades; }

protected:
  COrderUnitsCommand(int32_t type, const CCountryTag& country, int32_t province, int32_t amount, const CID& target);
  COrderUnitsCommand(const COrderUnitsCommand& other);
  // "country", "province", "id", "target", "buildunit", "amount".
  void WriteOrderMembers(ScriptWriter& writer) const;
  // The brigade blocks under their types' keys.
  void WriteBrigades(ScriptWriter& writer) const;
  // False for a key the order does not hold: a block under a unit type's key is a brigade, appended or replacing
  // the one there is (single).
  bool ReadOrderMember(ScriptReader& reader, int32_t key, bool single);
  bool ReadOrderValue(ScriptReader& reader, int32_t key, bool single);
  // A definition of the type for the country with a run of amount reserved ids, at the levels given (one per
  // technology of the type; missing ones at the builder's current level).
  std::unique_ptr<CBrigadeConstructionDefinition> MakeBrigade(const CSubUnitDefinition* type,
                                                              const CCountryTag& builder,
                                                              const std::vector<int32_t>& levels) const;
  // The new military item under its id with the units' ids, country, size and target.
  std::unique_ptr<CMilitaryConstruction> MakeItem() const;
  // The id and province members are what the reader accepted.
  bool HasSoundMembers() const;

  int32_t m_Province = -1;
  CID m_Ids;
  CID m_Target;
  CID m_Item;
  int32_t m_Amount = 0;
  std::vector<std::unique_ptr<CBrigadeConstructionDefinition>> m_Brigades;
};

class CConstructUnitCommand : public COrderUnitsCommand
{
public:
  CConstructUnitCommand();
  // One brigade per type; level -1 takes the builder's current levels (the country's without a builder); a null
  // builder tag means the country builds.
  CConstructUnitCommand(const CCountryTag& country, const std::vector<const CSubUnitDefinition*>& types,
                        int32_t province, int32_t amount, bool reserve, const CCountryTag& builder, const CID& target,
                        int32_t level);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // One brigade or more, a size of 1 or more, sent for the country or by the host.
  bool IsValid() const override;
  // The item joins the queue with its builder, reserve flag, province and target; a division of two brigades or
  // more takes the country's next division name; each brigade its sub-unit name; the cost follows.
  void Execute() override;
  // The order's members, "builder" when set, "is_reserve" when set, the brigades, "nuclear".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  bool IsReserve() const { return m_Reserve; }
  const CCountryTag& GetBuilder() const { return m_Builder; }
  // Wings ordered with a nuclear payload.
  void SetNuclear(bool nuclear) { m_Nuclear = nuclear; }
  bool IsNuclear() const { return m_Nuclear; }

private:
  CCountryTag m_Builder;
  bool m_Reserve = false;
  bool m_Nuclear = false;
};

class CConstructSingleUnitCommand : public COrderUnitsCommand
{
public:
  CConstructSingleUnitCommand();
  // The brigade at the given levels (one per technology of the type).
  CConstructSingleUnitCommand(const CCountryTag& country, const CSubUnitDefinition* type, int32_t province,
                              int32_t amount, const std::vector<int32_t>& levels, const CID& target);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // A brigade, a size of 1 or more, sent for the country or by the host.
  bool IsValid() const override;
  // The item with its one brigade, named, costed as the country builds that sub-unit, joins the queue.
  void Execute() override;
  // The order's members, then the brigade.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

protected:
  CConstructSingleUnitCommand(int32_t type, const CCountryTag& country, const CSubUnitDefinition* subUnitType,
                              int32_t province, int32_t amount, const std::vector<int32_t>& levels, const CID& target);
  // What the item carries besides its brigade, before it is queued: nothing.
  virtual void FitItem(CMilitaryConstruction& /*item*/, const CCountry& /*country*/) const {}
};

// What every received or loaded "construct_single_unit" becomes: the single unit with the ship's chosen fittings,
// slot type keys and their model numbers.
class CConstructShipCommand : public CConstructSingleUnitCommand
{
public:
  CConstructShipCommand();
  CConstructShipCommand(const CCountryTag& country, const CSubUnitDefinition* type, int32_t province, int32_t amount,
                        const std::vector<int32_t>& levels, const CID& target, const std::vector<CString>& slotKeys,
                        const std::vector<int32_t>& slotModels);
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // Also a model number for each slot key.
  bool IsValid() const override;
  // A naval type's item is fitted as designed: a slot key naming a component that installs to the type, with the
  // model number beside it, makes a fitting; "empty" and any other key make none.
  void FitItem(CMilitaryConstruction& item, const CCountry& country) const override;
  // The order's members, "key" and "level" when not empty, then the brigade.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const std::vector<CString>& GetSlotKeys() const { return m_SlotKeys; }
  const std::vector<int32_t>& GetSlotModels() const { return m_SlotModels; }

private:
  std::vector<CString> m_SlotKeys;
  std::vector<int32_t> m_SlotModels;
};

// --- Managing queued items ---

// An item of the country's queue, named by its id.
class CQueueItemCommand : public CProductionCommand
{
public:
  const CID& GetItemId() const { return m_Item; }
  // Sent for the country or by the host, and the item is in that country's queue: an item another machine's
  // command removed meanwhile is refused on every machine.
  bool IsValid() const override;
  // "country", "buildunit".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

protected:
  CQueueItemCommand(int32_t type, const CCountryTag& country, const CID& item);
  // The item in the country's queue; null when it is not there.
  CConstruction* FindItem(CCountry** country = nullptr) const;

  CID m_Item;
};

class CCancelUnitConstructionCommand : public CQueueItemCommand
{
public:
  CCancelUnitConstructionCommand();
  CCancelUnitConstructionCommand(const CCountryTag& country, const CID& item);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // Out of the queue and destroyed; nothing is refunded.
  void Execute() override;
};

class CChangePriorityCommand : public CQueueItemCommand
{
public:
  CChangePriorityCommand();
  CChangePriorityCommand(const CCountryTag& country, const CID& item, int32_t direction);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // -2 or less to the front, -1 one place forward, 1 one place back, 2 or more to the end.
  void Execute() override;
  // The item's members, "direction".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  int32_t GetDirection() const { return m_Direction; }

private:
  int32_t m_Direction = 0;
};

class CChangeSerialCommand : public CQueueItemCommand
{
public:
  CChangeSerialCommand();
  CChangeSerialCommand(const CCountryTag& country, const CID& item, int32_t size);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // Also a size of 1 or more.
  bool IsValid() const override;
  void Execute() override;
  // The item's members, the size under the integer-literal key.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  int32_t GetSize() const { return m_Size; }

private:
  int32_t m_Size = 0;
};

class CUpgradeSerialCommand : public CQueueItemCommand
{
public:
  CUpgradeSerialCommand();
  CUpgradeSerialCommand(const CCountryTag& country, const CID& item);
  int32_t GetType() const override;
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override;
  // Each brigade level of an upgradable technology below the country's current level rises by one.
  void Execute() override;
};
