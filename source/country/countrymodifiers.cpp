// The country's global modifier: rebuilt from its own sources, its timed modifiers, mobilisation and the
// filling of empty politics slots at the game start.
#include "country/country.h"
#include "country/provincewalk.h"

#include "config/defines.h"
#include "core/log.h"
#include "core/power.h"
#include "country/triggeredmodifier.h"
#include "diplomacy/organisation.h"
#include "espionage/spyswitches.h"
#include "log/logcategories.h"
#include "modifier/timedflexiblemodifier.h"
#include "nuclear/doomsdayclock.h"
#include "politics/faction.h"
#include "politics/ministertype.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "technology/technology.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace
{
constexpr std::string_view COUNTRY_SOURCE = "country";

// The result can be null when it is used here: AddScaledCopy, the add helper of UpdateModifiers
// and Mobilize each test for that.
CStaticModifier* Named(EStaticModifierName name) { return GetStaticModifiers()->GetNamed(name); }

// By difficulty 0 to 4; normal adds nothing.
constexpr EStaticModifierName NO_DIFFICULTY = STATIC_NAME_COUNT;
// UpdateModifiers checks the difficulty against the size of this table only and then indexes
// either table with it, so both must stay equally long. It also tests for the NO_DIFFICULTY entry
// before it looks up a name.
constexpr EStaticModifierName PLAYER_DIFFICULTY[] = {STATIC_VERY_EASY_PLAYER, STATIC_EASY_PLAYER, NO_DIFFICULTY,
                                                     STATIC_HARD_PLAYER, STATIC_VERY_HARD_PLAYER};
constexpr EStaticModifierName AI_DIFFICULTY[] = {STATIC_VERY_EASY_AI, STATIC_EASY_AI, NO_DIFFICULTY, STATIC_HARD_AI,
                                                 STATIC_VERY_HARD_AI};

// The faulty define pair last reported, so that a bad value is logged once and not on every rebuild.
struct SDissentDefines
{
  int32_t value = 0;
  int32_t offset = 0;
  bool reported = false;
};
// One record for the whole process, shared by all countries, since the defines are the same for
// each of them.
SDissentDefines g_ReportedDissentDefines;
} // namespace

// With r = value / offset and k = (101 - 100r)^0.01 the result is d * r + k^d - 1, a straight part
// plus an exponential part. For r = 0.5 the base is 51: dissent 100 gives 50 + 51 - 1 = 100, while
// dissent 50 gives 25 + 7.141 - 1 = 31.141, well below the straight line.
CFixedPoint CCountry::CalcNonlinearDissentFactor(CFixedPoint dissent, CFixedPoint value, CFixedPoint offset)
{
  const double ratio = offset.GetRaw() != 0 ? static_cast<double>(value.GetRaw()) / offset.GetRaw() : 0.0;
  const double base = 101.0 - 100.0 * ratio;
  // A zero offset cannot be divided by, and a ratio of 1.01 or more leaves no positive base for
  // the root. Both cases yield a factor of zero.
  if (offset.GetRaw() == 0 || !(base > 0.0))
  {
    SDissentDefines& reported = g_ReportedDissentDefines;
    if (!reported.reported || reported.value != value.GetRaw() || reported.offset != offset.GetRaw())
    {
      KLOG_AT(COUNTRY_SOURCE, __LINE__, LOG_ERROR)
          << "CCountry: DISSENT_NONLINEAR_OFFSET " << offset.ToScriptText() << " and DISSENT_NONLINEAR_VALUE "
          << value.ToScriptText() << " give no non-linear dissent" << std::endl;
      reported = {value.GetRaw(), offset.GetRaw(), true};
    }
    return CFixedPoint();
  }
  // A usable pair clears the flag, so the same bad pair is logged again if it returns later.
  g_ReportedDissentDefines.reported = false;
  // Our own power function: the same bits on every machine. Double precision keeps the ends exact: 0 at no
  // dissent and 100.000 at full dissent.
  const double d = dissent.GetRaw() / 1000.0;
  const double k = Power(base, 0.01);
  const double x = d * ratio + Power(k, d) - 1.0;
  // Adding half a thousandth before the floor rounds to the nearest raw step.
  const double scaled = std::floor((x + 0.0005) * 1000.0);
  // Converting a double outside the int32_t range is undefined in C++, so the value is clamped
  // before the cast.
  const double clamped = std::clamp(scaled, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX));
  return CFixedPoint::FromRaw(static_cast<int32_t>(clamped));
}

// The part of neutrality that exceeds the threat of the country in m_HighestThreat, as a fraction
// of 100. Neutrality 80 and threat 30 are raw 80000 and 30000; the difference 50000 becomes raw
// 500, a factor of 0.5. A threat above neutrality gives 0, and the 64-bit steps keep the
// subtraction and the multiplication from overflowing.
CFixedPoint CCountry::CalcNeutralityFactor() const
{
  const CFixedPoint threat = GetRelation(m_HighestThreat).GetThreat();
  const int64_t d = std::max<int64_t>(int64_t{m_Neutrality.GetRaw()} - threat.GetRaw(), 0);
  return CFixedPoint::FromRaw(static_cast<int32_t>(std::min<int64_t>(d * 1000 / 100000, INT32_MAX)));
}

// The callers pass a separate member of the country for each source, not a local, because the
// total keeps a list of its contributors and the copy has to outlive this call. When the source is
// not found, nothing is added to the total.
void CCountry::AddScaledCopy(CStaticModifier& copy, EStaticModifierName name, CFixedPoint factor)
{
  const CStaticModifier* source = Named(name);
  if (source == nullptr)
    return;
  // Values, flexible part and key of the source; the copy is never added into, so it has no sources. Scaled
  // as it is copied: only the source's slots in use are walked.
  copy.AssignScaled(*source, factor);
  m_GlobalModifier.Add(copy);
}

// Rebuilds m_GlobalModifier from the country's own sources between BeginRebuild and FinishRebuild
// and refills m_CategoryDecay on the way. Spy mission, extra and triggered modifiers are not
// included; RecalcGlobalModifier adds them afterwards, so a caller that needs the full total uses
// RecomputeModifiers.
void CCountry::UpdateModifiers()
{
  const bool trace = IsLogCategoryEnabled(LOG_VAK_DEBUG);
  // The line is a parameter because __LINE__ inside the lambda would be the same for every step.
  auto mark = [trace](int line, const char* label)
  {
    if (trace)
      KLOG_AT(COUNTRY_SOURCE, line, LOG_VAK_DEBUG) << label << std::endl;
  };
  CModifier& total = m_GlobalModifier;
  // Accepts null, so that lookups which may find nothing can be passed in directly.
  auto add = [&total](const CModifier* modifier)
  {
    if (modifier != nullptr)
      total.Add(*modifier);
  };
  CCurrentGameState& state = *CCurrentGameState::GetInstance();

  mark(__LINE__, "BREAKING 1");
  const int32_t categories = CTechnologyDataBase::GetInstance()->GetCategoryCount();
  // Rebuilt every day from about as many sources (one per controlled province): their entries are rewritten.
  total.BeginRebuild();

  mark(__LINE__, "BREAKING 2");
  mark(__LINE__, "BREAKING 3");
  add(Named(STATIC_BASE_VALUES));

  mark(__LINE__, "BREAKING 4");
  if (HasFaction())
    add(&m_Faction->GetFactionModifier());

  mark(__LINE__, "BREAKING 5");
  // The decays are summed with += below, so they have to start from zero on every rebuild.
  m_CategoryDecay.assign(static_cast<size_t>(std::max(categories, 0)), CFixedPoint());
  for (size_t position = 0; position < m_MinistersByPosition.size(); ++position)
  {
    const CMinister* minister = m_MinistersByPosition[position];
    if (minister == nullptr || !minister->IsReal())
      continue;
    // The personality is asked for by position, so the type that counts is the one for the post
    // the minister holds now.
    const CMinisterType* type = minister->GetPersonality(static_cast<int32_t>(position));
    if (!type->IsValid())
      continue;
    add(type);
    for (int32_t category = 0; category < categories; ++category)
      m_CategoryDecay[static_cast<size_t>(category)] += type->GetDecay(category);
  }

  static constexpr const char* POLITICS_LABELS[] = {"BREAKING 6", "BREAKING 7", "BREAKING 8"};
  for (int32_t kind = POLITICS_LAWS; kind <= POLITICS_POLICIES; ++kind)
  {
    // The kind itself is the index into the three labels, so this loop relies on the kinds running
    // from 0 to 2.
    mark(__LINE__, POLITICS_LABELS[kind]);
    for (const CPoliticsChoice* choice : m_PoliticsChoices[static_cast<size_t>(kind)])
      if (choice != nullptr && choice->IsValid())
        add(choice);
  }

  mark(__LINE__, "BREAKING 9");
  for (const auto& [id, organisation] : state.GetDiplomaticOrganisations())
    if (organisation->IsMember(m_Tag.GetIndex()))
      add(&organisation->GetModifier());

  mark(__LINE__, "BREAKING 10");
  const CTechnologyDataBase& technologies = *CTechnologyDataBase::GetInstance();
  const std::vector<int32_t>& levels = m_Technology->GetLevels();
  // Most technologies are not researched yet: their level is read before the technology.
  for (size_t index = 0; index < levels.size(); ++index)
  {
    if (levels[index] < 1)
      continue;
    const CTechnology* technology = technologies.GetTechnologyByIndex(static_cast<int32_t>(index));
    if (technology == nullptr)
      continue;
    // Levels add up: a technology at level 3 contributes the modifiers of levels 1, 2 and 3.
    for (int32_t level = 1; level <= levels[index]; ++level)
      add(technology->GetLevelModifier(level));
  }

  mark(__LINE__, "BREAKING 11");
  if (m_Government != nullptr)
    add(m_Government);

  mark(__LINE__, "BREAKING 12");
  // Thousands of provinces a day: each modifier's object, which lists its few values, is asked for ahead of
  // the walk, and then the first line of its values for one that has more.
  ForEachListedProvince(
      state, m_ControlledProvinces.GetIds(),
      [](const CProvince& ahead)
      {
        const CProvinceModifier& modifier = ahead.GetProvinceModifier();
        // The end address is the object's last byte, so the whole object is covered and nothing
        // beyond it.
        PrefetchLinesForRead(&modifier, reinterpret_cast<const char*>(&modifier) + sizeof(modifier) - 1);
      },
      [](const CProvince& ahead)
      {
        const CModifier& modifier = ahead.GetProvinceModifier();
        // A modifier without slots has no entry 0 to take the address of.
        if (modifier.GetSlotCount() > 0)
          PrefetchForRead(&modifier.GetEntry(0));
      },
      [&add](const CProvince& province) { add(&province.GetProvinceModifier()); });

  mark(__LINE__, "BREAKING 13");
  add(Named(m_AtWar ? STATIC_WAR : STATIC_PEACE));

  mark(__LINE__, "BREAKING 14");
  AddScaledCopy(m_WarExhaustionModifier, STATIC_WAR_EXHAUSTION, m_WarExhaustion);
  mark(__LINE__, "BREAKING 15");
  AddScaledCopy(m_DissentModifier, STATIC_DISSENT, m_Dissent);
  mark(__LINE__, "BREAKING 16");
  const CDefines* defines = GetDefines();
  const CFixedPoint nonlinear =
      defines != nullptr ? CalcNonlinearDissentFactor(m_Dissent, defines->GetCountry(DEFINE_COUNTRY_DISSENT_NONLINEAR_VALUE),
                                                      defines->GetCountry(DEFINE_COUNTRY_DISSENT_NONLINEAR_OFFSET))
                         : CFixedPoint();
  AddScaledCopy(m_DissentNonlinearModifier, STATIC_DISSENT_NONLINEAR, nonlinear);
  mark(__LINE__, "BREAKING 17");
  // The effect grows as unity falls: a unity of 70 gives a factor of 30, and 100 gives none.
  AddScaledCopy(m_NationalUnityModifier, STATIC_NATIONAL_UNITY, CFixedPoint(100) - m_NationalUnity);
  AddScaledCopy(m_NeutralityModifier, STATIC_NEUTRALITY, CalcNeutralityFactor());
  AddScaledCopy(m_DoomsdayClockModifier, STATIC_DOOMSDAY_CLOCK, CFixedPoint(17) - CFixedPoint(CDoomsdayClock::Get()));
  add(&m_AttritionModifier);

  mark(__LINE__, "BREAKING 18");
  const CTorDate now = state.GetCurrentDate();
  // Ended entries are erased before the loop below, so they no longer count in the new total.
  std::erase_if(m_TimedModifiers, [&now](const std::unique_ptr<CTimedModifier>& timed) { return timed->HasExpired(now); });
  for (const std::unique_ptr<CTimedModifier>& timed : m_TimedModifiers)
    add(timed->GetModifier());

  mark(__LINE__, "BREAKING 19");
  const CCountry* overlord = m_Overlord.IsValid() ? m_Overlord.GetCountry() : nullptr;
  // A puppet outside any faction gets the modifier of its overlord's faction.
  if (m_Puppet && !HasFaction() && overlord != nullptr && overlord->HasFaction())
    if (const CStaticModifier* named = overlord->GetFaction()->GetModifier())
    {
      // If that modifier also runs as a timed one, the loop over the timed modifiers has already
      // added it, and adding it here would count it twice.
      const bool timed = std::any_of(m_TimedModifiers.begin(), m_TimedModifiers.end(),
                                     [named](const std::unique_ptr<CTimedModifier>& entry)
                                     { return entry->GetModifier() == named; });
      if (!timed)
        add(named);
    }

  const int32_t difficulty = state.GetGamePlaySettings().GetDifficulty();
  if (difficulty >= 0 && difficulty < static_cast<int32_t>(std::size(PLAYER_DIFFICULTY)))
  {
    const EStaticModifierName name =
        (state.IsAIControlled(m_Tag) ? AI_DIFFICULTY : PLAYER_DIFFICULTY)[static_cast<size_t>(difficulty)];
    if (name != NO_DIFFICULTY)
      add(Named(name));
  }

  total.FinishRebuild();
  mark(__LINE__, "BREAKING 20");
  total.GetFlexibleModifier().ExpireEntries();
  mark(__LINE__, "BREAKING END");
}

// Scales the define by 2 - difficulty: difficulty 0 gives twice the define, 2 gives zero and 4
// gives minus twice the define. The result is also zero for AI countries, for a difficulty outside
// 0 to 4 and while no game state exists.
CFixedPoint CCountry::GetCombatDifficultyModifier() const
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr || state->IsAIControlled(m_Tag))
    return CFixedPoint();
  const int32_t difficulty = state->GetGamePlaySettings().GetDifficulty();
  if (difficulty < 0 || difficulty > 4)
    return CFixedPoint();
  return CFixedPoint(2 - difficulty) * GetDefine(DEFINE_MILITARY_COMBAT_DIFFICULTY_IMPACT);
}

// Only adds to what UpdateModifiers left. A second call without a rebuild in between would count
// the extra and triggered modifiers twice.
void CCountry::RecalcGlobalModifier()
{
  ApplySpyMissionModifiers(m_Tag, m_GlobalModifier);
  // This list may hold null entries, whereas those of m_GlobalModifierSources are used without a
  // test and must not be null.
  for (CModifier* modifier : m_ExtraModifiers)
    if (modifier != nullptr)
      m_GlobalModifier.Add(*modifier);
  for (CTriggeredModifier* modifier : m_GlobalModifierSources)
    m_GlobalModifier.Add(*modifier);
}

// RecalcGlobalModifier has to come last, because UpdateModifiers rebuilds the total and would drop
// what had been added before it.
void CCountry::RecomputeModifiers()
{
  m_GlobalModifier.Clear();
  UpdateModifiers();
  RecalcGlobalModifier();
}

CFixedPoint CCountry::RecalcMaxManpower()
{
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  CFixedPoint sum;
  // A day's walk of a few thousand provinces for one member each: the member follows the buildings' list.
  ForEachListedProvince(
      state, m_OwnedProvinces.GetIds(),
      [](const CProvince& ahead)
      { PrefetchForRead(reinterpret_cast<const char*>(&ahead.GetBuildings()) + sizeof(ahead.GetBuildings())); },
      [](const CProvince&) {}, [&sum](const CProvince& province) { sum += province.GetManpower(); });
  // Uses the total as it stands, so the modifiers must be up to date first. Provinces with 200
  // manpower together and a global modifier of 0.25 give 250.
  m_MaxManpower = sum * (CFixedPoint::One() + m_GlobalModifier.GetValueFlexible(MODIFIER_GLOBAL_MANPOWER));
  return m_MaxManpower;
}

// A key that names a static modifier gets an entry pointing to it, and value is then not used; any
// other key becomes a flexible modifier built from the key and the value. Existing entries are not
// looked at, so adding a key twice gives two entries that both count. Returns the new maximum
// manpower.
CFixedPoint CCountry::AddTimedModifier(const CString& key, int32_t days, CFixedPoint value)
{
  const CTorDate end = CTimedModifier::EndDateAfter(CCurrentGameState::GetInstance()->GetCurrentDate(), days);
  if (CStaticModifier* modifier = FindStaticModifier(*GetStaticModifiers(), key))
    m_TimedModifiers.push_back(std::make_unique<CTimedModifier>(modifier, end));
  else
    m_TimedModifiers.push_back(std::make_unique<CTimedFlexibleModifier>(key, end, value));
  // The manpower calculation reads the total, so the rebuild has to run before it.
  RecomputeModifiers();
  return RecalcMaxManpower();
}

// Compares addresses, not keys.
bool CCountry::HasTimedModifier(const CStaticModifier* modifier) const
{
  return std::any_of(m_TimedModifiers.begin(), m_TimedModifiers.end(),
                     [modifier](const std::unique_ptr<CTimedModifier>& timed) { return timed->GetModifier() == modifier; });
}

// Removes every entry that refers to the modifier, not just the first. No rebuild happens here, so
// the values of a static modifier stay in the total until the next one.
void CCountry::RemoveTimedModifier(const CStaticModifier* modifier)
{
  std::erase_if(m_TimedModifiers, [this, modifier](const std::unique_ptr<CTimedModifier>& timed)
  {
    if (timed->GetModifier() != modifier)
      return false;
    // A flexible one takes its own modifier with it: the total must not list it any longer.
    if (timed->IsFlexible())
      m_GlobalModifier.ForgetContributor(modifier);
    return true;
  });
}

// Acts only when the state changes, so repeated calls with the same value neither stack the bonus
// nor restart its days. Switching on rebuilds the total at once through AddTimedModifier.
void CCountry::Mobilize(bool on)
{
  if (!m_Mobilize && on)
  {
    const CDefines* defines = GetDefines();
    // Whole days only: a define of 30.5 is raw 30500 and gives 30.
    const int32_t days =
        defines != nullptr ? defines->GetCountry(DEFINE_COUNTRY_MOBILIZATION_BONUS_DAYS).GetRaw() / 1000 : 0;
    AddTimedModifier(CString(GetStaticModifierName(STATIC_INITIAL_MOBILIZATION)), days, CFixedPoint());
    m_Mobilize = true;
  }
  else if (m_Mobilize && !on)
  {
    if (const CStaticModifier* modifier = Named(STATIC_INITIAL_MOBILIZATION))
      RemoveTimedModifier(modifier);
    m_Mobilize = false;
  }
}

// Gives each slot without a valid choice the first choice of its group that is valid and allowed
// for this country. Slots already filled are kept, and a slot stays as it is when no choice fits.
void CCountry::FillEmptyPolicySlots()
{
  if (m_Tag.GetIndex() == 0)
    return;
  bool filled = false;
  for (const EPoliticsKind kind : {POLITICS_LAWS, POLITICS_IDEAS, POLITICS_POLICIES})
  {
    const std::vector<const CPoliticsGroup*> groups = GetPoliticsGroups(kind);
    // Starts at 1: the group at position 0 gets no choice.
    for (size_t index = 1; index < groups.size(); ++index)
    {
      const int32_t slot = groups[index]->GetIndex();
      if (GetPoliticsChoice(kind, slot).IsValid())
        continue;
      for (const CPoliticsChoice* choice : groups[index]->GetChoices())
        if (choice->IsValid() && choice->ValidFor(m_Tag))
        {
          SetPoliticsChoice(kind, slot, *choice);
          filled = true;
          break;
        }
    }
  }
  // One rebuild after all slots are set covers every new choice, and none is needed when nothing
  // changed.
  if (filled)
    RecomputeModifiers();
}

// Leaves the total empty until the next rebuild. m_GlobalModifierSources is kept, so its modifiers
// return with RecalcGlobalModifier.
void CCountry::ResetModifiers()
{
  m_TimedModifiers.clear();
  m_ExtraModifiers.RemoveAll();
  m_GlobalModifier.Clear();
  m_CategoryDecay.clear();
}

void CCountry::WriteTimedModifiers(ScriptWriter& writer) const
{
  // The keyword records which class the entry has, and ReadTimedModifier creates the object from
  // the same two keywords. Entries without a modifier are not written.
  for (const std::unique_ptr<CTimedModifier>& timed : m_TimedModifiers)
    if (timed->GetModifier() != nullptr)
      writer.WriteMember(timed->IsFlexible() ? KEYWORD_FLEXIBLE_TIMED : KEYWORD_MODIFIER, *timed);
}

// Returns false for a foreign key before touching the reader, so the caller can still handle that
// key. The total is not rebuilt here; entries read take effect with the next rebuild.
bool CCountry::ReadTimedModifier(ScriptReader& reader, int32_t key)
{
  std::unique_ptr<CTimedModifier> timed;
  if (key == KEYWORD_MODIFIER)
    timed = std::make_unique<CTimedModifier>();
  else if (key == KEYWORD_FLEXIBLE_TIMED)
    timed = std::make_unique<CTimedFlexibleModifier>();
  else
    return false;
  reader.ReadObject(*timed);
  // A flexible one completes itself also when its block had errors; a second completion changes nothing.
  timed->AfterRead();
  // An entry that ends up without a modifier is dropped, yet the result is still true because its
  // block has been read.
  if (timed->GetModifier() != nullptr)
    m_TimedModifiers.push_back(std::move(timed));
  return true;
}
