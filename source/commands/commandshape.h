// What every command kind of the game shares besides CCommand: its clone with a fresh base, its country
// members, its references to id-registered objects, its bounded reads of wire values, and the machines that
// may send it.
#pragma once

#include "core/string.h"
#include "types/countrytag.h"
#include "net/command.h"
#include "script/id.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

class CGameState;
class CUnit;
class ScriptReader;
class ScriptWriter;

// --- Clones ---

// The clone of a kind made as its argument constructor would make it: the own members copied, the base a new
// command's (no tick stamp, no identity, no target), but the sender kept, since the session checks the clone.
template <typename Kind> std::unique_ptr<CCommand> CloneWithFreshBase(const Kind& command, const CString& sourceName)
{
  auto copy = std::make_unique<Kind>(command);
  copy->SetTickStamp(CCommand::NO_TICKSTAMP);
  copy->SetIdentity(0);
  copy->SetTargetAddress(0);
  copy->SetTargetPort(0);
  copy->SetTargetAsynchronous(false);
  copy->SetSourceName(sourceName);
  return copy;
}

// --- Country members ---

// The three letters as a string.
void WriteCountryMember(ScriptWriter& writer, int32_t key, const CCountryTag& tag);
// The letters looked up in the country table in any letter case; letters no country has give the null tag.
void ReadCountryMember(ScriptReader& reader, CCountryTag& tag);

// --- References to objects found by id ---

void WriteObjectRefMember(ScriptWriter& writer, int32_t key, const CID& id);
// The id's block; the name becomes the reader's source name.
void ReadObjectRefMember(ScriptReader& reader, CID& id, CString& name);

// A command read back where its ids were never reserved (a save's command in flight) moves this machine's
// numbering past first and the following numbers its reservation took, as in the game that reserved them, or
// the loaded game would hand them out again. Ids of other machines, and numbers already passed, change nothing.
void NumberPastReservation(const CID& first, int64_t following);

// Written as the id's block alone, and looked up in the id registry whenever it is asked for, so that an
// object that died meanwhile gives null. Only an object of the class Object is found: an id of another kind
// of object gives null too.
template <class Object> class TObjectRef
{
public:
  TObjectRef() = default;
  explicit TObjectRef(const CID& id) : m_Id(id) {}
  // Null gives the null reference.
  explicit TObjectRef(const Object* object)
  {
    if (object != nullptr)
    {
      m_Id = object->GetId();
      m_Name = object->GetName();
    }
  }

  const CID& GetId() const { return m_Id; }
  // The object's name when made from it, the reader's source name when read.
  const CString& GetName() const { return m_Name; }
  bool IsNull() const { return m_Id.IsNull(); }

  Object* Resolve() const { return m_Id.IsNull() ? nullptr : dynamic_cast<Object*>(IdRegistry::Find(m_Id)); }

  void Write(ScriptWriter& writer, int32_t key) const { WriteObjectRefMember(writer, key, m_Id); }
  void Read(ScriptReader& reader) { ReadObjectRefMember(reader, m_Id, m_Name); }

private:
  CID m_Id;
  CString m_Name;
};

// --- Bounded reads of wire values ---

// Besides the ids of the map's provinces (1 to count - 1), what a province member may hold.
enum EProvinceMember : uint32_t
{
  PROVINCE_ONLY = 0,
  PROVINCE_OR_ZERO = 1,
  PROVINCE_OR_MINUS_ONE = 2,
};

// The id names a province of the current game's map, or is one of the values allowed besides.
bool IsProvinceMember(int32_t id, uint32_t allowed);
// A value outside them is reported malformed and leaves the member as it was, so that the command does not
// read at all.
bool ReadProvinceMember(ScriptReader& reader, int32_t& id, uint32_t allowed);
// An index of a table of count entries: 0 to count - 1; the same report otherwise.
bool ReadIndexMember(ScriptReader& reader, int32_t& index, int32_t count);

// --- Who may send what ---
// A kind acts for the session (the host alone may send it), for the clock (its owner alone), for a country
// (the machine that controls it) or for units (the machine that controls each unit's owner). Every machine
// judges a command by its sender and the synchronised players, so each comes to the same verdict.

// The host of a network game, or the session of a single-player one.
bool IsSentByHost(const CCommand& command);
// The machine that posts the hourly ticks, which is the host.
bool IsSentByClockOwner(const CCommand& command);
// A country is controlled by each machine one of whose players plays it; a country that no player of a machine
// plays (the players of machines that left count no more) by the host. The null tag and a tag outside the
// game's countries by no machine.
bool MayMachineActForCountry(const CGameState& state, int32_t machineId, const CCountryTag& tag);
bool IsSentForCountry(const CCommand& command, const CCountryTag& tag);
// Every unit is there and its owner is controlled by the sender; an empty list passes.
bool IsSentForUnits(const CCommand& command, std::initializer_list<const CUnit*> units);
// The name is that of the sender's own player; the host may speak without a player entry of its own (in the
// empty name of the default player), a machine without an entry may not.
bool IsSentInOwnPlayersName(const CCommand& command, const CString& playerName);
