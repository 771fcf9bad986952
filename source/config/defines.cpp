/*
 * Loads the game's tuning numbers from a Lua script into one shared object and answers lookups by
 * section and slot. Key names and slot numbers line up by position, so the tables here drive both
 * the Lua reading and the checks on ranges. A second reader takes the same sections from keyword
 * script as plain lists, where position alone picks the slot. The first load installs its object
 * even when the script fails, whereas a reload replaces the current one only after a complete
 * read. Before loading and after destruction, the GetDefine lookups answer 0.
 */
#include "config/defines.h"

#include "config/directorysettings.h"
#include "core/exception.h"
#include "core/log.h"
#include "log/logcategories.h"
#include "lua/luainterface.h"
#include "lua/luatable.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

#include <memory>
#include <vector>

namespace
{
// The map section holds province ids, 16 bits wide in the province-id bitmap.
constexpr int32_t MAX_PROVINCE_ID = 65535;
// What the game ships in its defines, kept where a weather value would divide by zero.
constexpr CFixedPoint SHIPPED_PRESSURE_MIN = CFixedPoint::FromRaw(950000);
constexpr CFixedPoint SHIPPED_PRESSURE_MAX = CFixedPoint::FromRaw(1050000);
constexpr CFixedPoint SHIPPED_LOW_PRESSURE_OFFSET = CFixedPoint::FromRaw(10000);

// Each section list is expanded with two macros: a named slot gives its name as text, a slot
// without a key gives nullptr. The null entries must stay, because an array index is the slot
// number and dropping one would shift every later key.
#define KESTREL_DEFINE_KEY(name) #name,
#define KESTREL_DEFINE_NONE(name) nullptr,
const char* const COUNTRY_KEYS[] = {KESTREL_DEFINES_COUNTRY(KESTREL_DEFINE_KEY, KESTREL_DEFINE_NONE)};
const char* const ECONOMY_KEYS[] = {KESTREL_DEFINES_ECONOMY(KESTREL_DEFINE_KEY, KESTREL_DEFINE_NONE)};
const char* const MILITARY_KEYS[] = {KESTREL_DEFINES_MILITARY(KESTREL_DEFINE_KEY, KESTREL_DEFINE_NONE)};
const char* const DIPLOMACY_KEYS[] = {KESTREL_DEFINES_DIPLOMACY(KESTREL_DEFINE_KEY, KESTREL_DEFINE_NONE)};
const char* const ALIGNMENT_KEYS[] = {KESTREL_DEFINES_ALIGNMENT(KESTREL_DEFINE_KEY, KESTREL_DEFINE_NONE)};
const char* const MAP_KEYS[] = {KESTREL_DEFINES_MAP(KESTREL_DEFINE_KEY, KESTREL_DEFINE_NONE)};
const char* const WEATHER_KEYS[] = {KESTREL_DEFINES_WEATHER(KESTREL_DEFINE_KEY, KESTREL_DEFINE_NONE)};
const char* const GOODS_COST_KEYS[] = {KESTREL_DEFINES_GOODS_COST(KESTREL_DEFINE_KEY, KESTREL_DEFINE_NONE)};
#undef KESTREL_DEFINE_KEY
#undef KESTREL_DEFINE_NONE

// The keys array holds slotCount entries, some of which may be null.
struct SSection
{
  const char* name;
  const char* const* keys;
  int32_t slotCount;
};

// Indexed by section number, so the rows must stand in the order of the DEFINES_ constants. With
// two rows swapped, one section's keys and count would be applied to the other section's array.
const SSection SECTIONS[DEFINES_SECTION_COUNT] = {
    {"country", COUNTRY_KEYS, DEFINE_COUNTRY_COUNT},       {"economy", ECONOMY_KEYS, DEFINE_ECONOMY_COUNT},
    {"military", MILITARY_KEYS, DEFINE_MILITARY_COUNT},    {"diplomacy", DIPLOMACY_KEYS, DEFINE_DIPLOMACY_COUNT},
    {"alignment", ALIGNMENT_KEYS, DEFINE_ALIGNMENT_COUNT}, {"map", MAP_KEYS, DEFINE_MAP_COUNT},
    {"weather", WEATHER_KEYS, DEFINE_WEATHER_COUNT},       {"goods_cost", GOODS_COST_KEYS, DEFINE_GOODS_COST_COUNT},
};

// Null until LoadDefines and again after DestroyDefines. Each load or reload deletes the previous
// object, so a pointer from GetDefines must not be kept across one.
std::unique_ptr<CDefines> s_Defines;

bool IsSection(int32_t section) { return section >= 0 && section < DEFINES_SECTION_COUNT; }

// The section a keyword names in the keyword form; -1 for other keywords.
int32_t SectionOfKeyword(int32_t key)
{
  switch (key)
  {
  case KEYWORD_COUNTRY:
    return DEFINES_COUNTRY;
  case KEYWORD_ECONOMY:
    return DEFINES_ECONOMY;
  case KEYWORD_MILITARY:
    return DEFINES_MILITARY;
  case KEYWORD_DIPLOMACY:
    return DEFINES_DIPLOMACY;
  case KEYWORD_ALIGNMENT:
    return DEFINES_ALIGNMENT;
  case KEYWORD_MAP:
    return DEFINES_MAP;
  case KEYWORD_WEATHER:
    return DEFINES_WEATHER;
  case KEYWORD_GOODS_COST:
    return DEFINES_GOODS_COST;
  default:
    return -1;
  }
}

// Equal pressure bounds, or a low-pressure offset below 1.000, of those the script gave, are refused with an
// error line: the shipped values are kept.
void RefuseWeatherDivisors(CFixedPoint* weather, bool rangeGiven, bool offsetGiven)
{
  // The weather divides by the pressure range and takes a remainder by the low-pressure offset.
  CFixedPoint& low = weather[DEFINE_WEATHER_PRESSUREMIN];
  CFixedPoint& high = weather[DEFINE_WEATHER_PRESSUREMAX];
  // Only equality makes the range 0. Bounds of 1000 and 1000 are both replaced, since changing one
  // alone could pair a shipped bound with an unrelated one.
  if (rangeGiven && low == high)
  {
    KLOG(LOG_ERROR) << "Defines: weather PRESSUREMIN and PRESSUREMAX are both " << CString(low, 3)
                    << "; the pressure range " << CString(SHIPPED_PRESSURE_MIN, 0) << " to "
                    << CString(SHIPPED_PRESSURE_MAX, 0) << " is kept." << std::endl;
    low = SHIPPED_PRESSURE_MIN;
    high = SHIPPED_PRESSURE_MAX;
  }
  CFixedPoint& offset = weather[DEFINE_WEATHER_LOWPRESSUREOFFSET];
  // An offset of 0.5 or a negative one is replaced; exactly 1 is kept.
  if (offsetGiven && offset < CFixedPoint::One())
  {
    KLOG(LOG_ERROR) << "Defines: weather LOWPRESSUREOFFSET " << CString(offset, 3) << " is below 1; "
                    << CString(SHIPPED_LOW_PRESSURE_OFFSET, 0) << " is kept." << std::endl;
    offset = SHIPPED_LOW_PRESSURE_OFFSET;
  }
}
} // namespace

const char* GetDefinesSectionName(int32_t section) { return IsSection(section) ? SECTIONS[section].name : ""; }

// An unknown section has 0 slots, so a caller's range check on the slot also rejects a bad
// section.
int32_t GetDefinesSlotCount(int32_t section) { return IsSection(section) ? SECTIONS[section].slotCount : 0; }

// Null has two meanings: the slot is out of range, or it exists but has no key. The slot check
// also covers the section, so SECTIONS is never indexed with a bad number.
const char* GetDefinesKey(int32_t section, int32_t slot)
{
  if (slot < 0 || slot >= GetDefinesSlotCount(section))
    return nullptr;
  return SECTIONS[section].keys[slot];
}

CDefines::CDefines() = default;

// Reads a braced list by position and hands each plain value to store with its slot; store must
// read that value from the reader. The closing brace is consumed, so the caller continues after
// the list.
template <typename Store> void CDefines::ReadList(ScriptReader& reader, int32_t slotCount, Store store)
{
  if (!reader.HasUnreadBlock())
  {
    reader.ReportMalformed();
    return;
  }
  int32_t slot = 0;
  while (!reader.AtBlockEnd())
  {
    reader.NextToken();
    // An entry with an equals sign, or one that opens a block, is no plain value.
    if (!reader.GetEqualsToken().IsType(TOKEN_NONE) || reader.HasUnreadBlock())
    {
      // Only plain values belong in the list; a block is passed whole.
      reader.ReportMalformed();
      reader.SkipBlockTokens();
    }
    else if (slot < slotCount)
      store(reader, slot);
    // Counts rejected and surplus entries too, so a bad one does not shift those after it. In { 5
    // { 1 2 } 7 } the 5 goes to slot 0, the block uses up slot 1 and the 7 goes to slot 2.
    ++slot;
  }
  reader.Advance(); // the list's "}"
}

void CDefines::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_START_DATE || key == KEYWORD_END_DATE)
  {
    reader.ReadDate(key == KEYWORD_START_DATE ? m_StartDate : m_EndDate);
    return;
  }
  const int32_t section = SectionOfKeyword(key);
  // The map section is handled apart because it holds whole province ids, limited here to 0 to
  // 65535, in an array of another type.
  if (section == DEFINES_MAP)
    ReadList(reader, DEFINE_MAP_COUNT,
             [this](ScriptReader& r, int32_t slot) { r.ReadInt(m_Map[slot], 0, MAX_PROVINCE_ID); });
  else if (section >= 0)
  {
    // Not null here: the map was taken above, and every other section SectionOfKeyword can return
    // has an array.
    CFixedPoint* slots = GetSlots(section);
    ReadList(reader, GetDefinesSlotCount(section),
             [slots](ScriptReader& r, int32_t slot) { r.ReadFixedPoint(slots[slot]); });
  }
  else
    CPersistent::ReadMember(reader, key);
}

// Null for the map section as well as for unknown ones, since m_Map holds integers. Callers must
// test for it or rule the map out first.
CFixedPoint* CDefines::GetSlots(int32_t section)
{
  switch (section)
  {
  case DEFINES_COUNTRY:
    return m_Country;
  case DEFINES_ECONOMY:
    return m_Economy;
  case DEFINES_MILITARY:
    return m_Military;
  case DEFINES_DIPLOMACY:
    return m_Diplomacy;
  case DEFINES_ALIGNMENT:
    return m_Alignment;
  case DEFINES_WEATHER:
    return m_Weather;
  case DEFINES_GOODS_COST:
    return m_GoodsCost;
  default:
    return nullptr;
  }
}

// Shares the switch above; the cast is sound because that method only picks an array and writes
// nothing.
const CFixedPoint* CDefines::GetSlots(int32_t section) const { return const_cast<CDefines*>(this)->GetSlots(section); }

// The map section answers 0 here whatever the slot, as it has no fixed-point array; its ids come
// from GetMapProvince.
CFixedPoint CDefines::GetValue(int32_t section, int32_t slot) const
{
  const CFixedPoint* slots = GetSlots(section);
  if (slots == nullptr || slot < 0 || slot >= GetDefinesSlotCount(section))
    return CFixedPoint();
  return slots[slot];
}

int32_t CDefines::GetMapProvince(int32_t slot) const { return slot >= 0 && slot < DEFINE_MAP_COUNT ? m_Map[slot] : 0; }

bool CDefines::ReadText(const LuaTable& defines, const char* key, CString& text)
{
  if (defines.GetString(key, text))
    return true;
  KLOG(LOG_ERROR) << "Defines: \"" << key << "\" is missing or not a string." << std::endl;
  return false;
}

// True means that the two dates, the five texts and every section table were found. A single
// number missing from a section is not counted and leaves its slot unchanged. Reading goes on
// after a failure, so one run logs each missing text and section.
bool CDefines::ReadFromLua(lua_State* state)
{
  if (state == nullptr)
    return false;
  const LuaTable defines = LuaTable::GetGlobal(state, "defines");
  if (!defines.IsTable())
  {
    KLOG(LOG_ERROR) << "Defines: there is no table \"defines\"." << std::endl;
    return false;
  }

  bool complete = true;
  CString text;
  for (auto [key, date] : {std::pair{"start_date", &m_StartDate}, std::pair{"end_date", &m_EndDate}})
  {
    if (ReadText(defines, key, text))
      date->ParseText(text);
    else
      complete = false;
  }
  // The &= operator evaluates its right side even when complete is already false, so later texts
  // are still read and reported.
  complete &= ReadText(defines, "land_combat", m_LandCombat);
  complete &= ReadText(defines, "naval_combat", m_NavalCombat);
  complete &= ReadText(defines, "air_combat", m_AirCombat);
  complete &= ReadText(defines, "bombing", m_Bombing);
  complete &= ReadText(defines, "base_militia", m_BaseMilitia);

  for (int32_t section = 0; section < DEFINES_SECTION_COUNT; ++section)
  {
    const SSection& info = SECTIONS[section];
    const LuaTable values = defines.GetTable(info.name);
    if (!values.IsTable())
    {
      KLOG(LOG_ERROR) << "Defines: there is no section \"" << info.name << "\"; its values are 0." << std::endl;
      complete = false;
      continue;
    }
    // Null for the map section, whose values go to m_Map instead.
    CFixedPoint* slots = GetSlots(section);
    // Marks the slots the script really set, so that the weather check below does not judge values
    // the script left out.
    std::vector<bool> given(static_cast<size_t>(info.slotCount), false);
    for (int32_t slot = 0; slot < info.slotCount; ++slot)
    {
      // Slots without a key cannot be named by the script and keep their value.
      if (info.keys[slot] == nullptr)
        continue;
      // Numbers only: a string that reads as a number is no number here.
      int64_t province = 0;
      double number = 0.0;
      // The second branch tests the section again on purpose: a map entry that is no integer would
      // otherwise fall through and be written through the null slots pointer.
      if (section == DEFINES_MAP && values.GetInteger(info.keys[slot], province))
        m_Map[slot] = static_cast<int32_t>(province);
      else if (section != DEFINES_MAP && values.GetNumber(info.keys[slot], number))
      {
        slots[slot] = CFixedPoint(number);
        given[static_cast<size_t>(slot)] = true;
      }
    }
    // Checked after the whole section is read, because the two pressure bounds can only be
    // compared once both are in. The marks are indexed by weather slots, so they mean nothing to
    // this check for another section.
    if (section == DEFINES_WEATHER)
      RefuseWeatherDivisors(m_Weather, given[DEFINE_WEATHER_PRESSUREMIN] && given[DEFINE_WEATHER_PRESSUREMAX],
                            given[DEFINE_WEATHER_LOWPRESSUREOFFSET]);
  }
  return complete;
}

const CDefines* GetDefines() { return s_Defines.get(); }

// Like the overloads below, answers 0 while no defines are loaded, so a caller that divides by a
// define must allow for 0.
CFixedPoint GetDefine(ECountryDefine slot) { return GetDefines() != nullptr ? GetDefines()->GetCountry(slot) : CFixedPoint(); }
CFixedPoint GetDefine(EEconomyDefine slot) { return GetDefines() != nullptr ? GetDefines()->GetEconomy(slot) : CFixedPoint(); }
CFixedPoint GetDefine(EMilitaryDefine slot) { return GetDefines() != nullptr ? GetDefines()->GetMilitary(slot) : CFixedPoint(); }
CFixedPoint GetDefine(EDiplomacyDefine slot)
{
  return GetDefines() != nullptr ? GetDefines()->GetDiplomacy(slot) : CFixedPoint();
}
CFixedPoint GetDefine(EAlignmentDefine slot)
{
  return GetDefines() != nullptr ? GetDefines()->GetAlignment(slot) : CFixedPoint();
}

// Without directory settings the path is relative to the working directory.
CString GetDefinesScriptPath()
{
  const CDirectorySettings* directories = GetDirectorySettings();
  return directories != nullptr ? directories->ResolvePath(DATA_COMMON, "defines.lua") : CString("common/defines.lua");
}

namespace
{
// The script run in a state of its own, which is closed once read: every machine reads the same defines,
// whatever another state holds. Answers whether the script ran; read tells whether the table was complete.
bool RunDefinesScript(const CString& path, CDefines& defines, bool& read)
{
  lua_State* state = CreateRegisteredLuaState();
  bool ran = false;
  try
  {
    // RunFile reports success as 0. A state that could not be created counts as a script that did
    // not run.
    ran = state != nullptr && LuaInterface::RunFile(state, path) == 0;
  }
  catch (const CException&)
  {
    // The file layer logged it; the caller says what follows.
  }
  // The && keeps a failed script from being read, so the defines object stays as constructed.
  read = ran && defines.ReadFromLua(state);
  // Closed only after ReadFromLua has copied the values out and its table handles are gone.
  LuaInterface::CloseState(state);
  return ran;
}
} // namespace

bool LoadDefines()
{
  auto defines = std::make_unique<CDefines>();
  const CString path = GetDefinesScriptPath();
  bool read = false;
  if (!RunDefinesScript(path, *defines, read))
    KLOG(LOG_ERROR) << "Defines: " << path << " could not be run; every define is 0." << std::endl;
  // Installed even after a failure, so GetDefines is not null from here on and a partly read
  // script still supplies what it had.
  s_Defines = std::move(defines);
  // The AI state's first use, at start-up: a world without its start script (a test's, a replacing mod's)
  // still starts, with no script function defined.
  try
  {
    // Called for the effect of its first use; the result is dropped. A failure here is logged and
    // does not change the answer, which speaks only of the defines.
    GetLuaAIState();
  }
  catch (const CException& exception)
  {
    KLOG(LOG_ERROR) << "Lua: the AI's start script could not be run (" << exception.GetDescription()
                    << "); no script function is defined." << std::endl;
  }
  return read;
}

// Stricter than the first load: a script that runs but lacks, say, the "bombing" text is refused
// whole, and the values in use stay.
bool ReloadDefines()
{
  const CString path = GetDefinesScriptPath();
  auto defines = std::make_unique<CDefines>();
  bool read = false;
  if (!RunDefinesScript(path, *defines, read) || !read)
  {
    KLOG(LOG_ERROR) << "Defines: reloading " << path << " failed; the defines stay as they were." << std::endl;
    return false;
  }
  // Swapped in only when complete, so a lookup finds either the old set or the new one, not a
  // mixture.
  s_Defines = std::move(defines);
  return true;
}

bool CDefinesReloader::OnFileChanged()
{
  // Every machine of a network game must read the same defines: one machine's edit would split the game.
  if (m_IsNetworkGame && m_IsNetworkGame())
  {
    KLOG(LOG_ERROR) << "Defines: " << GetDefinesScriptPath()
                    << " changed; a network game keeps the defines it started with." << std::endl;
    return false;
  }
  return ReloadDefines();
}

void DestroyDefines() { s_Defines.reset(); }
