// The script functions that the program calls by name, one typed entry each. The Lua binding unit installs
// the table that runs them (the calling thread's AI state; the slider and factory functions, which every
// machine calls, in the slider state); tests
// put a table of their own in its place. Each entry answers whether the function ran and gave a usable
// result: a script error, or a result of the wrong kind, is logged and answered false, and the caller keeps
// its default. Game objects reach the script by reference (null as nil), tags and the other value records
// as copies.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"

#include <cstdint>

class CAIEconomyMinister;
class CAIForeignMinister;
class CAINuclearMinister;
class CAIPoliticsMinister;
class CAIProductionMinister;
class CAITechMinister;
class CCountry;
class CCountryTag;
class CDecision;
class CDiplomaticAction;
class CTorAI;
class CWar;
struct CEventScope;
struct CSliderValues;
struct lua_State;

namespace ScriptCalls
{
// What an entry of a program without the Lua binding does: nothing runs, the caller keeps its default.
template <typename... TArguments>
bool NotInstalled(TArguments...)
{
  return false;
}
} // namespace ScriptCalls

struct SScriptCalls
{
  // Whole units in and out; in the slider state.
  bool (*getFactoryCapacity)(int32_t units, int32_t& capacity) = ScriptCalls::NotInstalled;
  bool (*getFactoryPrice)(int32_t units, int32_t& price) = ScriptCalls::NotInstalled;
  // In the slider state; the AI object lives on one machine only, so every machine passes none.
  bool (*balanceProductionSliders)(CTorAI* ai, CCountry* country, float request, const CSliderValues& values,
                                   bool reinforcementBonus) = ScriptCalls::NotInstalled;
  bool (*balanceStockSliders)(CTorAI* ai, CCountry* country, float cost, float costAgain, float price,
                              float priceAgain) = ScriptCalls::NotInstalled;
  // The scoring function that a diplomatic action names: the judging AI, three tags (null ones as nil) and,
  // for the kinds that pass it, the action.
  bool (*scoreDiplomaticAction)(const char* function, CTorAI* ai, const CCountryTag* first,
                                const CCountryTag* second, const CCountryTag* third, const CDiplomaticAction* action,
                                int32_t& score) = ScriptCalls::NotInstalled;
  bool (*diploScoreNegotiations)(CFixedPoint64 first, CFixedPoint64 second, const CCountryTag& actor,
                                 const CCountryTag& recipient, int32_t& score) = ScriptCalls::NotInstalled;
  bool (*foreignMinisterTick)(CAIForeignMinister* minister) = ScriptCalls::NotInstalled;
  bool (*foreignMinisterOnWar)(CAIForeignMinister* minister, const CCountryTag& country, const CCountryTag& opponent,
                               CWar* war) = ScriptCalls::NotInstalled;
  // Called from inside a script's call of the minister's decisions: its failure is raised in that script.
  bool (*foreignMinisterEvaluateDecision)(CAIForeignMinister* minister, CDecision* decision, CEventScope* scope,
                                          int32_t& verdict) = ScriptCalls::NotInstalled;
  bool (*politicsMinisterTick)(CAIPoliticsMinister* minister) = ScriptCalls::NotInstalled;
  bool (*productionMinisterTick)(CAIProductionMinister* minister, float amount) = ScriptCalls::NotInstalled;
  bool (*techMinisterTick)(CAITechMinister* minister, bool first, bool second, float amount, bool third,
                           bool fourth) = ScriptCalls::NotInstalled;
  bool (*nuclearMinisterTick)(CAINuclearMinister* minister, bool flag) = ScriptCalls::NotInstalled;
  bool (*specialBuildingConstruct)(CAIEconomyMinister* minister, CFixedPoint amount) = ScriptCalls::NotInstalled;
  bool (*nuclearBuildingConstruct)(CAIEconomyMinister* minister, CFixedPoint amount) = ScriptCalls::NotInstalled;
  bool (*getBestPriority)(CAIEconomyMinister* minister, float amount, int32_t& priority) = ScriptCalls::NotInstalled;
  bool (*generateNonHistoricalRelation)(CCountry* country, const CCountryTag& other,
                                        int32_t& relation) = ScriptCalls::NotInstalled;
  bool (*buildNuclearAgainst)(int32_t first, const CCountryTag& own, int32_t second, const CCountryTag& target,
                              int32_t third) = ScriptCalls::NotInstalled;
  bool (*intelInfoRandomize)(int32_t value, int32_t spread, int32_t& result) = ScriptCalls::NotInstalled;
  bool (*htmlToText)(const CString& html, CString& text) = ScriptCalls::NotInstalled;
};

// The table in use: a test's, else the installed one.
const SScriptCalls& GetScriptCalls();
// The binding unit's table, installed when the program starts.
void InstallScriptCalls(const SScriptCalls& calls);
// A table in place of the installed one; null puts the installed one back.
void SetScriptCallsForTest(const SScriptCalls* calls);

// The slider state, made on first use with the safe libraries, the program's registration and the AI's start
// script, which defines the slider and factory functions. The daily update and the economy call them on every
// machine, so they run here and never in the AI's state, which runs on one machine and holds what its
// ministers left: every machine's slider state runs the same files, and a new game starts it afresh. A start
// script that cannot be run is logged once, on first use. Main thread only.
lua_State* GetSliderScriptState();
// Closes the slider state; the next use makes a new one. The game state's reset calls it.
void CloseSliderScriptState();
