// CEventScope: the countries, provinces and random state a condition is tested and an effect run in.
// SScopeTarget: the target of a scope switch (a country tag, a province number or a scope word) and the scope
// it derives from the current one. Every scope knows the root its chain of switches started from: "this" and
// GetCountry read the root.
#pragma once

#include "core/luaclass.h"
#include "core/random.h"
#include "core/string.h"
#include "script/id.h"
#include "script/persistent.h"
#include "script/scripttoken.h"
#include "types/countrytag.h"

#include <cstdint>

struct CEventScope : public CPersistent
{
  // An empty scope of its own root: no countries, no provinces, valid, its random state the seed.
  explicit CEventScope(int32_t seed = 0);
  // A copy keeps the root of the scope it copies (that scope itself when it was its own root).
  CEventScope(const CEventScope& other);
  CEventScope& operator=(const CEventScope& other);
  // A scope handed on by value: one that was its own root stays so, any other keeps its root.
  CEventScope(CEventScope&& other) noexcept;
  CEventScope& operator=(CEventScope&& other) noexcept;
  ~CEventScope() override = default;

  // The root's country, or the owner of the root's province when the root has no country.
  CCountryTag GetCountry() const;
  // This scope's own from-country and from-province.
  const CCountryTag& GetFromCountry() const { return fromCountry; }
  int32_t GetFromProvince() const { return fromProvince; }
  // The scope the chain of switches started from.
  const CEventScope& GetRoot() const { return IsOwnRoot() ? *this : *thisScope; }
  bool IsOwnRoot() const { return thisScope == nullptr || thisScope == this; }
  // An owner that keeps a copy makes it its own root, so it outlives the scope it was copied from.
  void MakeOwnRoot() { thisScope = nullptr; }
  // The chain starts from root's root, which the owner keeps alive as long as this scope.
  void SetRoot(const CEventScope& root) { thisScope = &root.GetRoot() == this ? nullptr : &root.GetRoot(); }
  // The random state back to the seed: a description and the execution after it draw the same numbers.
  void ResetRandom() { random.state = static_cast<uint32_t>(seed); }
  // The province, or 0 for an id outside the province table (the Lua face's setter).
  void SetProvince(int32_t id);
  // An id of the province table other than 0, which stands for none.
  static bool IsProvinceInTable(int32_t id);

  // The countries and provinces, the rebel faction, the seed and the two slots of effects; the random state
  // and the switch results are not saved. The integer and the text slot go under the literal keys.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  // One word: the start value the seed already holds.
  SQuickRandom random;
  CCountryTag country;
  CCountryTag fromCountry;
  CID rebelFaction;
  int32_t province = 0;
  int32_t seed = 0;
  int32_t fromProvince = 0;

private:
  // Not owned; null for a scope that is its own root.
  const CEventScope* thisScope = nullptr;

public:
  // False when a scope switch found no target.
  bool valid = true;
  // A scope switch met a word it does not know.
  bool unknownTarget = false;
  // An integer slot for effects (a spy card's id plus one, an organisation's id).
  int32_t value = 0;
  // The acting spy card's mission value, which the espionage code puts there; 0 in every other scope.
  int32_t spyValue = 0;
  // A text slot for effects: the letters of the country a switch left, a satellite's target region.
  CString prevCountry;
  // The name of the spy action that runs the effects.
  CString action;
  // Days the date conditions look ahead (the monthly pre-selection of events); copied, never saved.
  int32_t lookAhead = 0;
};

// The Lua class "CEventScope": the read-write properties _Country and _nProvince.
const SLuaClass& GetEventScopeLuaClass();

struct SScopeTarget
{
  // A number other than 0 is a province; a plain word the country of that tag ("---" for none).
  explicit SScopeTarget(const ScriptToken& key);

  // A copy of current switched to the target. "ally" and "local_enemy" draw from current's random state,
  // which advances; a pick without candidates, or a word no row knows, leaves the new scope invalid.
  CEventScope MakeScope(CEventScope& current) const;
  // The key names a country, a province or a scope word some row knows.
  bool IsKnown() const;

  ScriptToken token;
  int32_t province = 0;
  CCountryTag country;
};
