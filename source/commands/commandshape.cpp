/*
 * Turns wire values into command members and judges whether a command's sender may send it. The
 * bounded reads parse a number first, then test it against the running game's map or a table size,
 * and assign the member only when both steps succeed. The sender checks for countries and units
 * all end in MayMachineActForCountry, which walks the game's player list. The checks that need the
 * current game refuse when there is none.
 */
#include "commands/commandshape.h"

#include "country/country.h"
#include "net/session.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"

#include <limits>

void WriteCountryMember(ScriptWriter& writer, int32_t key, const CCountryTag& tag)
{
  writer.WriteMember(key, CString(tag.GetTag()));
}

void ReadCountryMember(ScriptReader& reader, CCountryTag& tag)
{
  // A failed read leaves the tag untouched, whereas unknown letters overwrite it with the null
  // tag.
  CString text;
  if (reader.ReadString(text))
    tag = CCountryDataBase::GetInstance()->GetCountryByTag(text.GetBuffer());
}

void WriteObjectRefMember(ScriptWriter& writer, int32_t key, const CID& id) { writer.WriteMember(key, id); }

void ReadObjectRefMember(ScriptReader& reader, CID& id, CString& name)
{
  if (reader.ReadId(id))
    name = reader.GetFileName();
}

// --- Bounded reads ---

namespace
{
// Zero without a running game, which leaves no id in the range from 1 to count - 1, so only the
// values allowed besides can pass.
int32_t ProvinceCount()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetProvinceCount() : 0;
}

// The flags combine as bits: PROVINCE_OR_ZERO alone admits 0 but not -1, and both together (3)
// admit either.
bool IsAllowedBesides(int32_t id, uint32_t allowed)
{
  return (id == 0 && (allowed & PROVINCE_OR_ZERO) != 0) || (id == -1 && (allowed & PROVINCE_OR_MINUS_ONE) != 0);
}
} // namespace

bool IsProvinceMember(int32_t id, uint32_t allowed)
{
  return (id >= 1 && id < ProvinceCount()) || IsAllowedBesides(id, allowed);
}

namespace
{
// Any 32-bit number: what does not parse, or does not fit, is malformed.
bool ReadAnyInt(ScriptReader& reader, int32_t& value)
{
  return reader.ReadInt(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}
} // namespace

void NumberPastReservation(const CID& first, int64_t following)
{
  if (first.IsNull() || following < 0)
    return;
  // Summed in 64 bits so that the limit test below sees the true total. With first numbered 100
  // and 4 following, last is 104: a counter at 90 moves to 104, one at 104 or beyond stays.
  const int64_t last = int64_t{first.GetNumber()} + following;
  // A count no reservation can have taken (a damaged or hostile member) leaves the numbering alone.
  if (last > std::numeric_limits<int32_t>::max() || last <= IdRegistry::GetCounter())
    return;
  IdRegistry::RestoreCounter(CID(first.GetType(), static_cast<uint32_t>(last)));
}

bool ReadProvinceMember(ScriptReader& reader, int32_t& id, uint32_t allowed)
{
  int32_t value = 0;
  if (!ReadAnyInt(reader, value))
    return false;
  // The range named in the report is the map's; the values allowed besides stand outside it.
  if (!IsAllowedBesides(value, allowed) && !reader.CheckRange(value, 1, static_cast<int64_t>(ProvinceCount()) - 1))
    return false;
  id = value;
  return true;
}

bool ReadIndexMember(ScriptReader& reader, int32_t& index, int32_t count)
{
  int32_t value = 0;
  // A count of 5 admits 0 to 4; a count of 0 gives the range 0 to -1, which admits nothing.
  if (!ReadAnyInt(reader, value) || !reader.CheckRange(value, 0, static_cast<int64_t>(count) - 1))
    return false;
  index = value;
  return true;
}

// --- Senders ---

bool IsSentByHost(const CCommand& command) { return command.GetSenderMachineId() == CSession::FIRST_MACHINE_ID; }

bool IsSentByClockOwner(const CCommand& command) { return IsSentByHost(command); }

bool MayMachineActForCountry(const CGameState& state, int32_t machineId, const CCountryTag& tag)
{
  const int32_t index = tag.GetIndex();
  if (index <= 0 || index >= state.GetCountryCount())
    return false;
  bool played = false;
  for (auto node = state.GetPlayers().GetHead(); node != nullptr; node = node->next)
  {
    const CPlayer& player = node->value;
    // Skipped entries don't set played, so a country left with only such players falls back to the
    // host.
    if (node->removed || player.GetMachineId() == -1 || player.GetCountry().GetIndex() != index)
      continue;
    if (player.GetMachineId() == machineId)
      return true;
    // Another machine's player holds the country, which rules out the host's fallback, but the
    // search goes on because a later entry may belong to the asking machine.
    played = true;
  }
  return !played && machineId == CSession::FIRST_MACHINE_ID;
}

bool IsSentForCountry(const CCommand& command, const CCountryTag& tag)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr && MayMachineActForCountry(*state, command.GetSenderMachineId(), tag);
}

bool IsSentForUnits(const CCommand& command, std::initializer_list<const CUnit*> units)
{
  // One missing unit, or one whose owner the sender doesn't control, refuses the whole command.
  for (const CUnit* unit : units)
    if (unit == nullptr || !IsSentForCountry(command, unit->GetOwner()))
      return false;
  return true;
}

bool IsSentInOwnPlayersName(const CCommand& command, const CString& playerName)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const int32_t sender = command.GetSenderMachineId();
  // Without the first test a machine without an entry would speak in the default player's empty name.
  return state != nullptr && (sender == CSession::FIRST_MACHINE_ID || state->HasPlayerOfMachine(sender)) &&
         state->FindPlayerByMachine(sender).GetName() == playerName;
}
