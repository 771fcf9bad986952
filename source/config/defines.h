// The game's tuning constants, copied from the Lua table "defines" of common/defines.lua into fixed-point
// values. Game code reads them through the current defines by section and slot (config/defineskeys.h).
#pragma once

#include "app/reloadregistry.h"
#include "config/defineskeys.h"
#include "core/date.h"
#include "core/fixedpoint.h"
#include "core/string.h"
#include "script/persistent.h"

#include <cstdint>
#include <functional>
#include <utility>

class LuaTable;
struct lua_State;

enum EDefinesSection : int32_t
{
  // In the order the Lua table is read.
  DEFINES_COUNTRY = 0,
  DEFINES_ECONOMY = 1,
  DEFINES_MILITARY = 2,
  DEFINES_DIPLOMACY = 3,
  DEFINES_ALIGNMENT = 4,
  DEFINES_MAP = 5,
  DEFINES_WEATHER = 6,
  DEFINES_GOODS_COST = 7,
  DEFINES_SECTION_COUNT = 8,
};

// The Lua and keyword name of a section, its slot count and the Lua key of a slot (null for a slot
// without a key, and outside the section).
const char* GetDefinesSectionName(int32_t section);
int32_t GetDefinesSlotCount(int32_t section);
const char* GetDefinesKey(int32_t section, int32_t slot);

class CDefines : public CPersistent
{
public:
  CDefines();

  // Fills the defines from the global table "defines" of the state. Values that are absent or not Lua
  // numbers are 0; a numeric string is no number. A missing "defines" table, section table or text key is
  // logged and leaves its defaults; the answer is false then.
  bool ReadFromLua(lua_State* state);
  // The keyword form: "start_date" and "end_date" as date strings, each section as a list of its values in
  // slot order (decimal numbers; whole numbers for "map"). Values beyond a section's slots are dropped,
  // missing ones keep theirs; other keys are read as unexpected.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const CTorDate& GetStartDate() const { return m_StartDate; }
  const CTorDate& GetEndDate() const { return m_EndDate; }
  const CString& GetLandCombatText() const { return m_LandCombat; }
  const CString& GetNavalCombatText() const { return m_NavalCombat; }
  const CString& GetAirCombatText() const { return m_AirCombat; }
  const CString& GetBombingText() const { return m_Bombing; }
  const CString& GetBaseMilitiaText() const { return m_BaseMilitia; }

  // A fixed-point slot; 0 outside the section and for the "map" section.
  CFixedPoint GetValue(int32_t section, int32_t slot) const;
  CFixedPoint GetCountry(ECountryDefine slot) const { return GetValue(DEFINES_COUNTRY, slot); }
  CFixedPoint GetEconomy(EEconomyDefine slot) const { return GetValue(DEFINES_ECONOMY, slot); }
  CFixedPoint GetMilitary(EMilitaryDefine slot) const { return GetValue(DEFINES_MILITARY, slot); }
  CFixedPoint GetDiplomacy(EDiplomacyDefine slot) const { return GetValue(DEFINES_DIPLOMACY, slot); }
  CFixedPoint GetAlignment(EAlignmentDefine slot) const { return GetValue(DEFINES_ALIGNMENT, slot); }
  CFixedPoint GetWeather(EWeatherDefine slot) const { return GetValue(DEFINES_WEATHER, slot); }
  // By goods type (0 supplies ... 10 incomes).
  CFixedPoint GetGoodsCost(int32_t goods) const { return GetValue(DEFINES_GOODS_COST, goods); }
  // A province id of the "map" section; 0 outside it.
  int32_t GetMapProvince(int32_t slot) const;

private:
  CFixedPoint* GetSlots(int32_t section);
  const CFixedPoint* GetSlots(int32_t section) const;
  // A section's list, each element handed to store with its slot while slots remain.
  template <typename Store> void ReadList(ScriptReader& reader, int32_t slotCount, Store store);
  bool ReadText(const LuaTable& defines, const char* key, CString& text);

  CTorDate m_StartDate;
  CTorDate m_EndDate;
  CString m_LandCombat;
  CString m_NavalCombat;
  CString m_AirCombat;
  CString m_Bombing;
  CString m_BaseMilitia;
  CFixedPoint m_Country[DEFINE_COUNTRY_COUNT];
  CFixedPoint m_Economy[DEFINE_ECONOMY_COUNT];
  CFixedPoint m_Military[DEFINE_MILITARY_COUNT];
  CFixedPoint m_Diplomacy[DEFINE_DIPLOMACY_COUNT];
  CFixedPoint m_Alignment[DEFINE_ALIGNMENT_COUNT];
  int32_t m_Map[DEFINE_MAP_COUNT] = {};
  CFixedPoint m_Weather[DEFINE_WEATHER_COUNT];
  CFixedPoint m_GoodsCost[DEFINE_GOODS_COST_COUNT];
};

// The current defines; null before the first load and after DestroyDefines.
const CDefines* GetDefines();
// A slot of the current defines; 0 while there are none.
CFixedPoint GetDefine(ECountryDefine slot);
CFixedPoint GetDefine(EEconomyDefine slot);
CFixedPoint GetDefine(EMilitaryDefine slot);
CFixedPoint GetDefine(EDiplomacyDefine slot);
CFixedPoint GetDefine(EAlignmentDefine slot);

// The script that builds the table: common/defines.lua, the mod's when the directory settings say so.
CString GetDefinesScriptPath();
// Start-up: runs the script in a Lua state of its own (closed once read) and makes defines read from it
// current. A failed script or a missing part of the table is logged; the defines are then current with
// their defaults in those parts, and the answer is false.
bool LoadDefines();
// Runs the script again and reads it into new defines, which replace the current ones only when the
// script ran and the table was complete; otherwise the current defines stay. Answers whether they were
// replaced.
bool ReloadDefines();
void DestroyDefines();

// Told when the defines file changed; the application registers it under "defines".
class CDefinesReloader : public CReloadDispatcher
{
public:
  // The question whether a network game runs; none means never.
  explicit CDefinesReloader(std::function<bool()> isNetworkGame = nullptr) : m_IsNetworkGame(std::move(isNetworkGame)) {}
  // True when the defines were read afresh. In a network game the reload is refused with an error line.
  bool OnFileChanged() override;

private:
  std::function<bool()> m_IsNetworkGame;
};
