/*
 * Turns the trait blocks of a script into CTrait objects and answers questions about them: which
 * leader types may carry one, what its effects add up to and how its tooltip reads. The database
 * builds a trait for each key, and the block's members then arrive in ReadMember, which sends
 * leader types to one reader and effects to AddEffect. EFFECT_KINDS ties the steps together:
 * reading turns a keyword into its row number, which is stored as the kind and later picks the
 * label and colour. The database and the null trait are process-wide and made on first use.
 */
#include "unit/traits.h"

#include "core/log.h"
#include "log/logcategories.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "text/localisedtext.h"

namespace
{
// What is known of one effect kind; the kind itself is not stored, being the row's place in the
// table.
struct SEffectKind
{
  int32_t keyword;
  // Only handed out by GetEffectKey; reading matches the keyword above instead.
  const char* key;
  // Null for none.
  const char* label;
  // Affects the tooltip colour alone, never a sum.
  bool lessIsBetter;
};

// Rows must stand in the order of ETraitEffect, since a kind is used directly as an index here. A
// row out of place would give an effect another kind's label and colour, and a new kind needs its
// row at the same position.
constexpr SEffectKind EFFECT_KINDS[TRAIT_EFFECT_COUNT] = {
    {KEYWORD_XP_GAIN, "xp_gain", "TRAIT_XP_GAIN", false},
    {KEYWORD_SURPRISE_CHANCE, "surprise_chance", "TRAIT_SURPRISE_CHANCE", false},
    {KEYWORD_SUPPLY_CONSUMPTION, "supply_consumption", "TRAIT_SUPPLY_CONSUMPTION", true},
    {KEYWORD_DEFENCE_MODIFIER, "defence_modifier", "TRAIT_DEFENCE_MODIFIER", false},
    {KEYWORD_OFFENCE_MODIFIER, "offence_modifier", "TRAIT_OFFENCE_MODIFIER", false},
    {KEYWORD_COMBAT_MOVE_SPEED, "combat_move_speed", "TRAIT_COMBAT_MOVE_SPEED", false},
    {KEYWORD_WINTER_ATTRITION, "winter_attrition", "TRAIT_WINTER_ATTRITION", true},
    {KEYWORD_RIVER_ATTACK, "river_attack", "TRAIT_RIVER_ATTACK", false},
    {KEYWORD_FORT_ATTACK, "fort_attack", "TRAIT_FORT_ATTACK", false},
    {KEYWORD_COMBINED_ARMS_BONUS, "combined_arms_bonus", "TRAIT_COMBINED_ARMS_BONUS", false},
    {KEYWORD_OUT_OF_SUPPLY_MODIFIER, "out_of_supply_modifier", "TRAIT_OUT_OF_SUPPLY_MODIFIER", false},
    {KEYWORD_SUBMARINE_ATTACK, "submarine_attack", "TRAIT_SUBMARINE_ATTACK", false},
    {KEYWORD_DISENGAGE_TIMER, "disengage_timer", "TRAIT_DISENGAGE_TIMER", false},
    {KEYWORD_SPREAD_OUT, "spread_out", "TRAIT_SPREAD_OUT", false},
    {KEYWORD_SPOTTING_CHANCE, "spotting_chance", "TRAIT_SPOTTING_CHANCE", false},
    {KEYWORD_DEFENDER_SOFTNESS, "defender_softness", "TRAIT_DEFENDER_SOFTNESS", false},
    {KEYWORD_STRATEGIC_ATTACK, "strategic_attack", "TRAIT_STRATEGIC_ATTACK", false},
    {KEYWORD_NAVAL_ATTACK, "naval_attack", "TRAIT_NAVAL_ATTACK", false},
    {KEYWORD_NIGHT_ATTACK, "night_attack", "TRAIT_NIGHT_ATTACK", false},
    {KEYWORD_TACTICAL_ATTACK, "tactical_attack", "TRAIT_TACTICAL_ATTACK", false},
    {KEYWORD_DISSENT_IMPACT, "dissent_impact", "TRAIT_DISSENT_IMPACT", false},
    {KEYWORD_ENCIRCLEMENT_BONUS, "encirclement_bonus", "TRAIT_ENCIRCLEMENT_BONUS", true},
    {KEYWORD_ENVELOPMENT_BONUS, "envelopment_bonus", "TRAIT_ENVELOPMENT_BONUS", true},
    {KEYWORD_EXPERIENCE_BONUS, "experience_bonus", "TRAIT_EXPERIENCE_BONUS", false},
    {KEYWORD_FORT_DEFENCE, "fort_defence", "TRAIT_FORT_DEFENCE", false},
    {KEYWORD_AMPH_ATTACK, "amph_attack", "TRAIT_AMPH_ATTACK", false},
    {KEYWORD_DIGIN_BONUS, "digin_bonus", "TRAIT_DIGIN_BONUS", false},
    {KEYWORD_PARADROP_MISSION, "paradrop_mission", nullptr, false},
    {KEYWORD_TERRAIN_SPEED, "terrain_speed", "TRAIT_TERRAIN_SPEED", false},
    {KEYWORD_TERRAIN_ATTACK, "terrain_attack", "TRAIT_TERRAIN_ATTACK", false},
    {KEYWORD_TERRAIN_DEFENCE, "terrain_defence", "TRAIT_TERRAIN_DEFENCE", false},
};

CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

int32_t KindOfKeyword(int32_t keyword)
{
  for (int32_t kind = 0; kind < TRAIT_EFFECT_COUNT; ++kind)
    if (EFFECT_KINDS[kind].keyword == keyword)
      return kind;
  return -1;
}

// Holds only while the three terrain kinds stay next to each other in ETraitEffect, with speed
// first and defence last.
bool IsTerrainKind(int32_t kind) { return kind >= TRAIT_TERRAIN_SPEED && kind <= TRAIT_TERRAIN_DEFENCE; }

bool IsKeywordToken(const ScriptToken& token)
{
  return token.GetType() == TOKEN_KEYWORD_ID || token.GetType() >= TOKEN_FIRST_KEYWORD;
}

// Kept apart from the database: DestroyTraitDataBase leaves it, so a database made afterwards gets
// the same null trait.
CNullTrait* s_NullTrait = nullptr;
CTraitDataBase* s_DataBase = nullptr;

CTrait* NullTrait()
{
  // Lives for the process: every database and leader may name it.
  if (s_NullTrait == nullptr)
    s_NullTrait = new CNullTrait();
  return s_NullTrait;
}
} // namespace

// The display name is looked up once, here, while effect labels are looked up each time a line is
// built.
CTrait::CTrait(const CString& key, int32_t number)
    : m_Key(key), m_DisplayName(Localised(key)), m_KeyToken(GetDynamicToken(key, false)), m_Number(number)
{
}

bool CTrait::IsAllowedFor(int32_t leaderType) const
{
  // The range is tested first so that a bad type never indexes the array.
  return leaderType >= 0 && leaderType < 3 && m_Allowed[static_cast<size_t>(leaderType)];
}

bool CTrait::HasEffectKind(int32_t kind) const
{
  // Only the first m_EffectCount slots count: unused ones hold kind 0, which is also
  // TRAIT_XP_GAIN.
  for (int32_t i = 0; i < m_EffectCount; ++i)
    if (m_Kinds[static_cast<size_t>(i)] == kind)
      return true;
  return false;
}

void CTrait::AddEffect(int32_t kind, CFixedPoint value, const CString& terrain)
{
  if (m_EffectCount >= MAX_EFFECTS)
    return;
  // One index for all three arrays keeps an effect's kind, value and terrain together.
  const size_t i = static_cast<size_t>(m_EffectCount++);
  m_Kinds[i] = kind;
  m_Values[i] = value;
  m_Terrains[i] = terrain;
}

CFixedPoint CTrait::SumEffects(int32_t kind, const CString& terrain) const
{
  CFixedPoint sum;
  for (int32_t i = 0; i < m_EffectCount; ++i)
  {
    const size_t at = static_cast<size_t>(i);
    // The terrain is compared for terrain kinds only. With terrain_attack 0.20 for one terrain and
    // 0.10 for another, asking for the first gives 0.20; two xp_gain effects of those values give
    // 0.30 whatever terrain is passed.
    if (m_Kinds[at] == kind && (!IsTerrainKind(kind) || m_Terrains[at] == terrain))
      sum += m_Values[at];
  }
  return sum;
}

const char* CTrait::GetEffectKey(int32_t kind)
{
  return kind >= 0 && kind < TRAIT_EFFECT_COUNT ? EFFECT_KINDS[kind].key : nullptr;
}

void CTrait::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_ALLOWED_LEADER)
  {
    ReadAllowedLeaders(reader);
    return;
  }
  // The row number found here is the effect kind itself; -1 means the keyword belongs to no
  // effect.
  const int32_t kind = KindOfKeyword(key);
  if (kind < 0)
  {
    KLOG(LOG_ERROR) << "unknown trait-effect '" << reader.GetKeyToken().GetText() << "' ." << std::endl;
    // A block is passed whole: its members are no members of the trait.
    reader.SkipBlockTokens();
    return;
  }
  if (IsTerrainKind(kind))
  {
    ReadTerrainEffect(reader, kind);
    return;
  }
  CFixedPoint value;
  reader.ReadFixedPoint(value);
  AddEffect(kind, value, CString());
}

void CTrait::ReadTerrainEffect(ScriptReader& reader, int32_t kind)
{
  // "type" first and "value" second, or not at all; the effect counts either way.
  CString terrain;
  CFixedPoint value;
  int32_t position = 0;
  // The position counts skipped members too. In a block with "value" before "type", neither stands
  // where it is expected, so both are skipped and a zero effect without a terrain still takes one
  // of the sixteen slots.
  ReadBlockMembers(reader, [&](ScriptReader& in, const ScriptToken& member)
  {
    ++position;
    if (position == 1 && member.GetType() == KEYWORD_TYPE)
      in.ReadString(terrain);
    else if (position == 2 && member.GetType() == KEYWORD_VALUE)
      in.ReadFixedPoint(value);
    else
      in.SkipBlockTokens();
  });
  AddEffect(kind, value, terrain);
}

void CTrait::ReadAllowedLeaders(ScriptReader& reader)
{
  bool cleared = false;
  ReadBlockMembers(reader, [this, &cleared](ScriptReader& in, const ScriptToken& word)
  {
    if (!cleared)
    {
      // Traits start open to all leader types, so the first word closes them all before any is
      // opened: "land" alone leaves true, false, false. An empty block changes nothing, and a
      // first word that is no leader type leaves all closed.
      SetAllowedForAll(false);
      cleared = true;
    }
    switch (word.GetType())
    {
    case KEYWORD_LAND: m_Allowed[0] = true; return;
    case KEYWORD_SEA: m_Allowed[1] = true; return;
    case KEYWORD_AIR: m_Allowed[2] = true; return;
    default:
      // A word that is a keyword of the language but no leader type is passed over without a log
      // line.
      if (!IsKeywordToken(word))
        KLOG(LOG_ERROR) << "CTrait::ReadMember() - invalid leader type " << word.GetText() << std::endl;
      in.SkipBlockTokens();
      return;
    }
  });
}

CString CTrait::BuildEffectLine(int32_t i) const
{
  if (i < 0 || i >= m_EffectCount)
    return CString();
  const size_t at = static_cast<size_t>(i);
  const int32_t kind = m_Kinds[at];
  const CFixedPoint value = m_Values[at];
  // AddEffect stores any kind it is given, so the kind is checked again before it indexes the
  // table.
  const SEffectKind* effect = kind >= 0 && kind < TRAIT_EFFECT_COUNT ? &EFFECT_KINDS[kind] : nullptr;
  CString line;
  // Without a label, as for paradrop_mission, the line is just the coloured value.
  if (effect != nullptr && effect->label != nullptr)
  {
    LocalisedText label = GetText(TEXT_TAG, effect->label);
    if (IsTerrainKind(kind))
      label.SetArgument("TYPE", Localised(m_Terrains[at]));
    line = label.ToString(GetDisplayGrammar());
  }
  // Flipping the sign lets one test serve both directions: supply_consumption at -0.10 is tested
  // as 0.10 and shows green as -10%, while xp_gain at 0.25 shows green as +25%. Zero counts as no
  // help and shows red.
  const CFixedPoint tested = effect != nullptr && effect->lessIsBetter ? -value : value;
  line += tested > CFixedPoint() ? " \xA7G" : " \xA7R";
  // The sign follows the real value, not the flipped one.
  if (value > CFixedPoint())
    line += "+";
  if (kind == TRAIT_DISENGAGE_TIMER)
    return line + CString(value, 0);
  return line + CString(value * 100, 0) + "%\xA7W";
}

CString CTrait::BuildFullTooltip() const
{
  CString text;
  for (int32_t i = 0; i < m_EffectCount; ++i)
  {
    if (i > 0)
      text += "\n";
    text += BuildEffectLine(i);
  }
  return text;
}

// Passes through the ordinary constructor, so its key is localised and entered as a keyword like
// any other.
CNullTrait::CNullTrait() : CTrait("nulltrait", 0) {}

CTraitDataBase::CTraitDataBase() : m_Traits(NullTrait()) {}

void CTraitDataBase::Load(std::unique_ptr<ScriptReader> reader)
{
  // The first function makes each trait from its key and number; the second supplies the end of
  // its log line.
  m_Traits.Load(
      std::move(reader), [](const CString& key, int32_t number) { return std::make_unique<CTrait>(key, number); },
      "Trait", [](const CTrait& trait) { return " name = " + trait.GetName(); });
}

CTrait* CTraitDataBase::GetTrait(const CString& key) const
{
  return m_Traits.FindOrNull(key);
}

CTrait* CTraitDataBase::GetTraitByIndex(int32_t index) const
{
  return m_Traits.GetByIndexOrNull(index);
}

CTraitDataBase* GetTraitDataBase()
{
  if (s_DataBase == nullptr)
    s_DataBase = new CTraitDataBase();
  return s_DataBase;
}

void DestroyTraitDataBase()
{
  // Deleting null does nothing, so a call before first use is harmless. Clearing the pointer lets
  // the next GetTraitDataBase start an empty database, but trait pointers taken from the old one
  // must not be used again.
  delete s_DataBase;
  s_DataBase = nullptr;
}
