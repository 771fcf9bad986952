// CTrait: a leader trait of "traits.txt": up to sixteen effects (a kind, a value and, for the terrain kinds, a
// terrain key) and the leader types that may carry it. CTraitDataBase: every trait by key and by number, the
// null trait first.
#pragma once

#include "config/scriptdatabase.h"
#include "core/fixedpoint.h"
#include "core/string.h"
#include "modifier/modifier.h"

#include <array>
#include <cstdint>
#include <memory>

class ScriptReader;

enum ETraitEffect : int32_t
{
  TRAIT_XP_GAIN,
  TRAIT_SURPRISE_CHANCE,
  TRAIT_SUPPLY_CONSUMPTION,
  TRAIT_DEFENCE_MODIFIER,
  TRAIT_OFFENCE_MODIFIER,
  TRAIT_COMBAT_MOVE_SPEED,
  TRAIT_WINTER_ATTRITION,
  TRAIT_RIVER_ATTACK,
  TRAIT_FORT_ATTACK,
  TRAIT_COMBINED_ARMS_BONUS,
  TRAIT_OUT_OF_SUPPLY_MODIFIER,
  TRAIT_SUBMARINE_ATTACK,
  TRAIT_DISENGAGE_TIMER,
  TRAIT_SPREAD_OUT,
  TRAIT_SPOTTING_CHANCE,
  TRAIT_DEFENDER_SOFTNESS,
  TRAIT_STRATEGIC_ATTACK,
  TRAIT_NAVAL_ATTACK,
  TRAIT_NIGHT_ATTACK,
  TRAIT_TACTICAL_ATTACK,
  TRAIT_DISSENT_IMPACT,
  TRAIT_ENCIRCLEMENT_BONUS,
  TRAIT_ENVELOPMENT_BONUS,
  TRAIT_EXPERIENCE_BONUS,
  TRAIT_FORT_DEFENCE,
  TRAIT_AMPH_ATTACK,
  TRAIT_DIGIN_BONUS,
  TRAIT_PARADROP_MISSION,
  TRAIT_TERRAIN_SPEED,
  TRAIT_TERRAIN_ATTACK,
  TRAIT_TERRAIN_DEFENCE,
  TRAIT_EFFECT_COUNT,
};

// Its modifier values stay empty: a trait acts only through its effects, which units sum by kind.
class CTrait : public CModifier
{
public:
  static constexpr int32_t MAX_EFFECTS = 16;

  // The key is entered as a keyword of the data language.
  CTrait(const CString& key, int32_t number);

  const CString& GetKey() const { return m_Key; }
  int32_t GetNumber() const { return m_Number; }
  int32_t GetKeyToken() const { return m_KeyToken; }
  virtual bool IsValid() const { return true; }

  // Type 0 land, 1 sea, 2 air; false for any other.
  bool IsAllowedFor(int32_t leaderType) const;
  void SetAllowedForAll(bool allowed) { m_Allowed.fill(allowed); }

  int32_t GetEffectCount() const { return m_EffectCount; }
  int32_t GetEffectKind(int32_t i) const { return m_Kinds[Slot(i)]; }
  CFixedPoint GetEffectValue(int32_t i) const { return m_Values[Slot(i)]; }
  const CString& GetEffectTerrain(int32_t i) const { return m_Terrains[Slot(i)]; }
  bool HasEffectKind(int32_t kind) const;
  bool HasEffectTerrain(int32_t i) const { return !GetEffectTerrain(i).IsEmpty(); }
  // A seventeenth effect is dropped.
  void AddEffect(int32_t kind, CFixedPoint value, const CString& terrain);
  // The sum of the effects of the kind; for a terrain kind, of those of the terrain alone.
  CFixedPoint SumEffects(int32_t kind, const CString& terrain = CString()) const;

  // The effect keys, "terrain_speed" and its two siblings as a block of "type" then "value", and
  // "allowed_leader". Any other key is logged as an unknown effect and its value skipped whole.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  // The display name.
  CString GetName() const override { return m_DisplayName; }
  // One line per effect: its label, the value coloured by whether it helps, in percent (the disengage timer
  // as it is); no newline after the last.
  CString BuildFullTooltip() const override;
  CString BuildEffectLine(int32_t i) const;

  // The effect key of a kind ("xp_gain"); null outside the kinds.
  static const char* GetEffectKey(int32_t kind);

private:
  static size_t Slot(int32_t i) { return static_cast<size_t>(i >= 0 && i < MAX_EFFECTS ? i : 0); }
  void ReadTerrainEffect(ScriptReader& reader, int32_t kind);
  void ReadAllowedLeaders(ScriptReader& reader);

  CString m_Key;
  CString m_DisplayName;
  int32_t m_KeyToken;
  std::array<CFixedPoint, MAX_EFFECTS> m_Values{};
  std::array<int32_t, MAX_EFFECTS> m_Kinds{};
  std::array<CString, MAX_EFFECTS> m_Terrains;
  int32_t m_EffectCount = 0;
  int32_t m_Number;
  std::array<bool, 3> m_Allowed{true, true, true};
};

// "nulltrait", number 0, no effects.
class CNullTrait : public CTrait
{
public:
  CNullTrait();
  bool IsValid() const override { return false; }
};

class CTraitDataBase
{
public:
  CTraitDataBase();

  // Reads "traits.txt": one block per trait, numbered from 1 in file order; what was loaded before is gone.
  // Logs "Trait #n tag = key name = display name" for each, the null trait first.
  void Load(std::unique_ptr<ScriptReader> reader);
  // Exact key; the null trait when none has it (the later of a repeated key).
  CTrait* GetTrait(const CString& key) const;
  // The null trait outside 0 .. count - 1.
  CTrait* GetTraitByIndex(int32_t index) const;
  int32_t GetCount() const { return m_Traits.GetCount(); }
  CTrait* GetNullTrait() const { return m_Traits.GetNull(); }

private:
  TScriptDataBase<CTrait> m_Traits;
};

// Created empty on first use.
CTraitDataBase* GetTraitDataBase();
// At the program's end (or a test's); the leaders hold none of the traits by then.
void DestroyTraitDataBase();
