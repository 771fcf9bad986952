/*
 * Reads the spy card definitions from a script file into one shared instance and answers lookups
 * of cards and their actions. Load has each card read its own members through ReadMember, then
 * gives the card's actions their keys and enters them in hash buckets, which FindSpyAction
 * searches by the same key. AccessInstance does not call Load, so the caller has to do that before
 * asking for cards. The instance owns the definitions, and the pointers it hands out end with
 * DestroyInstance. A country's modifiers and held cards come in for durations and the random pick,
 * and the tables at the end describe the types to Lua.
 */
#include "espionage/spycarddatabase.h"

#include "config/directorysettings.h"
#include "core/log.h"
#include "core/random.h"
#include "country/country.h"
#include "effect/effect.h"
#include "espionage/spycard.h"
#include "events/eventscope.h"
#include "log/logcategories.h"
#include "state/logswitches.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/lexer.h"
#include "text/localisedtext.h"
#include "trigger/grouptrigger.h"

#include <algorithm>
#include <string>
#include <iterator>

namespace
{
constexpr const char* SPY_CARD_FILE = "spycards.txt";
constexpr const char* PICTURE_FOLDER = "pictures/spies";

// Empty until the first AccessInstance and again after DestroyInstance; a later access makes a new
// object, not the old one with its cards.
std::unique_ptr<CSpyCardDatabase> g_Instance;

CString Localise(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// Cuts blanks and line ends from both ends and keeps those inside: for two spaces, "a b" and a
// newline, first is 2 and last is 4, so three characters from index 2 remain.
CString Trimmed(const CString& text)
{
  const std::string value(text.GetBuffer());
  const size_t first = value.find_first_not_of(" \t\r\n");
  // Text of nothing but blanks has no first character to cut from, and substr with npos as its
  // start would throw.
  if (first == std::string::npos)
    return CString();
  const size_t last = value.find_last_not_of(" \t\r\n");
  return CString(value.substr(first, last - first + 1).c_str());
}

// The named value of the country's global modifiers, 0 when absent.
CFixedPoint NamedValue(const CCountry& country, const CString& name)
{
  return country.GetGlobalModifier().GetValue(name);
}

// The files of the spies' picture folder whose names begin with the prefix, by their names after the last '/'.
std::vector<CString> PicturesOf(const CString& prefix)
{
  std::vector<CString> pictures;
  // Without directory settings the list is empty, which callers have to expect.
  const CDirectorySettings* directories = GetDirectorySettings();
  if (directories == nullptr)
    return pictures;
  CArray<CString> paths;
  directories->EnumerateFiles(DATA_GFX, CString(PICTURE_FOLDER), paths, ".dds");
  const std::string start(prefix.GetBuffer());
  for (const CString& found : paths)
  {
    const std::string path(found.GetBuffer());
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The match is at the start and case matters: the prefix "male" keeps "male_01.dds" and drops
    // "female_01.dds" and "Male_01.dds".
    if (name.size() >= start.size() && name.compare(0, start.size(), start) == 0)
      pictures.emplace_back(name.c_str());
  }
  return pictures;
}

// Counts the direct children only, not the effects nested inside them.
int32_t CountEffects(const CEffect& effect) { return effect.GetChildren().GetSize(); }
} // namespace

// --- CSpyAction ---

CSpyAction::CSpyAction() : m_Effect(std::make_unique<CEffect>()), m_Allow(std::make_unique<CAndTrigger>()) {}

// Defaulted here, where the included headers give the full types of the effect and the trigger
// that the members own.
CSpyAction::~CSpyAction() = default;

// Members may come in whatever order the file gives them; one that is left out keeps the value it
// had.
void CSpyAction::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_DESC: reader.ReadString(m_Name); return;
  case KEYWORD_EFFECT: reader.ReadObject(*m_Effect); return;
  case KEYWORD_ALLOW: reader.ReadObject(*m_Allow); return;
  // Any word other than the offensive one makes the action not offensive.
  case KEYWORD_TYPE: m_Offensive = reader.GetValueToken().IsType(KEYWORD_OFFENSIVE_ACTION); return;
  case KEYWORD_TIME: reader.ReadInt(m_Time); return;
  case KEYWORD_CHANCE: reader.ReadInt(m_Chance); return;
  // Two keywords fill the same cost; if a block holds both, the later one stands.
  case KEYWORD_COST:
  case KEYWORD_ACTION_COST: reader.ReadInt(m_Cost); return;
  case KEYWORD_MINIMUM_SKILL: reader.ReadInt(m_MinimumSkill); return;
  case KEYWORD_SELECTION:
  {
    const ScriptToken& value = reader.GetValueToken();
    // A word that matches none of the four leaves the selection as it was, without a message.
    if (value.IsType(KEYWORD_PROVINCE_EFFECT))
      m_Selection = SELECTION_PROVINCE;
    else if (value.IsType(KEYWORD_REGION_EFFECT))
      m_Selection = SELECTION_REGION;
    else if (value.IsType(KEYWORD_COUNTRY_EFFECT))
      m_Selection = SELECTION_COUNTRY;
    else if (value.IsType(KEYWORD_NO_SELECTION_EFFECT))
      m_Selection = SELECTION_NONE;
    return;
  }
  case KEYWORD_CHECK_TARGET:
    // Each word is appended, so a second block adds to the first and does not replace it.
    ReadBlockMembers(reader, [this](ScriptReader&, const ScriptToken& word) { m_CheckTarget.push_back(word.GetString()); });
    return;
  case KEYWORD_MISSION_DURATION: reader.ReadInt(m_MissionDuration); return;
  case KEYWORD_CHANCESKILLADD: reader.ReadFixedPoint(m_ChanceSkillAdd); return;
  // Passed over without a message; a block value is passed whole by the block's reader.
  default: return;
  }
}

// Scales the mission duration by a general modifier and one named after this action's key, which
// are added together, not multiplied. Raw values count as thousandths, hence 1000 for the
// unmodified whole: a duration of 25 with raw values -100 and 50 gives 25 * 1000 * 950 / 1000 /
// 1000 = 23, the fraction of 23.75 being dropped. The product is taken in 64 bits, as it can pass
// the 32-bit range.
int32_t CSpyAction::GetDuration(const CCountry& country) const
{
  const int64_t g = NamedValue(country, CString("spy_actions_duration_modifier")).GetRaw();
  // The key is the one Load sets: for action "steal" of card 12 the modifier is
  // "spy_duration_steal12_modifier".
  const int64_t s = NamedValue(country, CString("spy_duration_") + m_Key + "_modifier").GetRaw();
  return static_cast<int32_t>(int64_t{m_MissionDuration} * 1000 * (1000 + g + s) / 1000 / 1000);
}

// Built on the name, not the key, so cards that share an action name share its texts.
CString CSpyAction::GetLocalisedTitle() const { return Localise(m_Name + "_title"); }

CString CSpyAction::GetLocalisedDesc() const { return Localise(m_Name + "_desc"); }

void CSpyAction::Execute(CEventScope& scope) const { m_Effect->Execute(scope, 0); }

CString CSpyAction::GetEffectsText(const CEventScope& scope) const
{
  // The formatter works on a copy, as the caller's scope is const.
  CEventScope copy(scope);
  CString text;
  m_Effect->FormatDescription(text, copy, -1, CString(), 0);
  return Trimmed(text);
}

// --- The cards ---

CSpyCardBase::CSpyCardBase() : m_Allow(std::make_unique<CAndTrigger>()) {}

CSpyCardBase::~CSpyCardBase() = default;

bool CSpyCardBase::IsAllowed(const CEventScope& scope) const { return m_Allow->IsTrue(scope); }

// CSpyCardData::ReadMember tries its own keys first and sends the rest here, action blocks among
// them.
void CSpyCardBase::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_VALUE: reader.ReadInt(m_Value); return;
  case KEYWORD_SKILLMIN: reader.ReadInt(m_SkillMin); return;
  case KEYWORD_SKILLMAX: reader.ReadInt(m_SkillMax); return;
  case KEYWORD_BUY_CHANCE: reader.ReadFixedPoint(m_BuyChance); return;
  case KEYWORD_ALLOW: reader.ReadObject(*m_Allow); return;
  case KEYWORD_WAR: reader.ReadBool(m_War); return;
  case KEYWORD_ACTION:
  {
    auto action = std::make_unique<CSpyAction>();
    // The action is read whole before LogAction, which prints a text built on its name. Its key
    // stays unset here: for a spy card it needs the card's id, which may come later in the block,
    // so Load sets it once the card is read.
    reader.ReadObject(*action);
    LogAction(*action);
    m_Actions.push_back(std::move(action));
    return;
  }
  // Passed over with its whole value, without a message.
  default: return;
  }
}

void CSpyCardData::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_ID: reader.ReadInt(m_Id); return;
  case KEYWORD_NAME: reader.ReadString(m_Name); return;
  case KEYWORD_DESC: reader.ReadString(m_Desc); return;
  case KEYWORD_IMAGE: reader.ReadString(m_Image); return;
  case KEYWORD_IMAGE_TYPE:
    m_ImageType = reader.GetValueToken().GetString();
    // The folder is searched while the card is read, so the list holds the files found at that
    // moment.
    m_Images = PicturesOf(m_ImageType);
    return;
  case KEYWORD_GENDER: m_Gender = reader.GetValueToken().GetString(); return;
  case KEYWORD_SUPERSPY: reader.ReadBool(m_SuperSpy); return;
  default: CSpyCardBase::ReadMember(reader, key); return;
  }
}

CString CSpyCardData::GetCardName() const { return Localise(m_Desc + "_card"); }

void CSpyCardData::LogAction(const CSpyAction& action) const
{
  if (!IsLogCategoryEnabled(LOG_VAK_DEBUG))
    return;
  KLOG(LOG_VAK_DEBUG) << " action:" << action.GetLocalisedDesc() << std::endl;
  KLOG(LOG_VAK_DEBUG) << "   effects: " << CountEffects(action.GetEffect()) << std::endl;
}

void CSatelliteCard::LogAction(const CSpyAction& action) const
{
  if (IsLogCategoryEnabled(LOG_VAK_DEBUG))
    KLOG(LOG_VAK_DEBUG) << " sat action:" << action.GetLocalisedDesc() << std::endl;
}

// --- CSpyCardDatabase ---

CSpyCardDatabase& CSpyCardDatabase::AccessInstance()
{
  if (g_Instance == nullptr)
    g_Instance = std::make_unique<CSpyCardDatabase>();
  return *g_Instance;
}

void CSpyCardDatabase::DestroyInstance() { g_Instance.reset(); }

void CSpyCardDatabase::Load()
{
  const CDirectorySettings* directories = GetDirectorySettings();
  // Without directory settings the path is the relative "common/spycards.txt".
  const CString path = directories != nullptr ? directories->ResolvePath(DATA_COMMON, CString(SPY_CARD_FILE))
                                              : CString("common/") + SPY_CARD_FILE;
  ScriptReader reader(new TextLexer(path), ScriptReader::FALLBACK_FILE_NAME, true);
  Load(reader);
}

void CSpyCardDatabase::Load(ScriptReader& reader)
{
  m_Cards.clear();
  const bool log = IsLogCategoryEnabled(LOG_VAK_DEBUG);
  bool failed = false;
  ReadFileMembers(reader, [&](ScriptReader& in, const ScriptToken& key)
  {
    // After a failed card the rest of the file is passed over.
    if (failed)
      return;
    if (key.IsType(KEYWORD_SPY_CARD))
    {
      // The total before the card is kept, so that errors from earlier in the file do not count
      // against this card.
      const int32_t errors = in.GetTotalErrorCount();
      auto card = std::make_unique<CSpyCardData>();
      in.ReadObject(*card);
      // The raw pointer stays good after the move below, since moving a unique_ptr leaves the card
      // itself where it is. The tables hold such pointers while m_Owned keeps the cards alive.
      const CSpyCardData* held = card.get();
      m_Owned.push_back(std::move(card));
      if (log)
        KLOG(LOG_VAK_DEBUG) << "spy " << held->GetID() << " " << held->GetGender() << " OK" << std::endl;
      // A card that did not read whole stays out of every table: its actions and its id would answer for it.
      if (in.GetTotalErrorCount() != errors || in.IsBad())
      {
        KLOG(LOG_ERROR) << "Failed to read spydata." << std::endl;
        // Cards read before the failed one stay usable; those after it, satellite cards included,
        // are not read.
        failed = true;
        return;
      }
      // If two cards have the same id, GetCard gives the later one, while m_Cards lists both.
      m_ById[held->GetID()] = held;
      m_Cards.push_back(held);
      for (const std::unique_ptr<CSpyAction>& action : held->GetSpyActions())
      {
        // The key has to be set before AddAction, which picks the bucket from its hash. The id
        // keeps equal names on different cards apart: "steal" becomes "steal12" on card 12 and
        // "steal13" on card 13.
        action->SetKey(action->GetName() + CString(std::to_string(held->GetID()).c_str()));
        AddAction(*action);
        if (log)
          KLOG(LOG_VAK_DEBUG) << "spy action added to lookup: " << action->GetKey() << std::endl;
      }
    }
    else if (key.IsType(KEYWORD_SATELLITE_CARD))
    {
      auto satellite = std::make_unique<CSatelliteCard>();
      in.ReadObject(*satellite);
      // With several satellite cards the last one read is held here, while the actions of each
      // stay in the lookup.
      m_Satellite = satellite.get();
      for (const std::unique_ptr<CSpyAction>& action : satellite->GetSpyActions())
      {
        // No id is attached, so a satellite action is found by its bare name through the
        // one-argument FindSpyAction.
        action->SetKey(action->GetName());
        AddAction(*action);
        if (log)
          KLOG(LOG_VAK_DEBUG) << "sat action added to lookup: " << action->GetKey() << std::endl;
      }
      m_Owned.push_back(std::move(satellite));
    }
    // Any other key is passed over.
  });
}

// Puts the action at the front of its bucket, so of two actions with the same key the one added
// later is found. The key must not change afterwards, or the action would sit in the wrong bucket.
void CSpyCardDatabase::AddAction(const CSpyAction& action)
{
  std::vector<const CSpyAction*>& bucket = m_Buckets[action.GetKey().Hash() % ACTION_BUCKETS];
  bucket.insert(bucket.begin(), &action);
  ++m_ActionCount;
}

const CSpyCardData* CSpyCardDatabase::GetCard(int32_t id) const
{
  const auto found = m_ById.find(id);
  return found != m_ById.end() ? found->second : nullptr;
}

const CSpyAction* CSpyCardDatabase::FindSpyAction(const CString& key) const
{
  // Different keys can share a bucket, so the whole key is compared as well.
  for (const CSpyAction* action : m_Buckets[key.Hash() % ACTION_BUCKETS])
    if (action->GetKey() == key)
      return action;
  return nullptr;
}

const CSpyAction* CSpyCardDatabase::FindSpyAction(const CString& name, int32_t card) const
{
  // Joins name and id just as Load does; if the two differed, lookups would miss.
  return FindSpyAction(name + CString(std::to_string(card).c_str()));
}

// Draws among the cards the owner does not hold yet. With cards 1, 2, 3 and 4 and card 2 held, the
// ids left are 1, 3 and 4, and a draw of 7 gives 7 % 3 = 1, so card 3. The result is null when no
// card is left.
const CSpyCardData* CSpyCardDatabase::PickRandomCard(const CCountryTag& owner) const
{
  std::vector<int32_t> ids;
  for (const CSpyCardData* card : m_Cards)
    ids.push_back(card->GetID());
  // Without a country behind the tag nothing is removed and the whole list is open.
  if (const CCountry* country = owner.GetCountry())
    for (const std::unique_ptr<CSpyCard>& card : country->GetSpyCards())
    {
      const auto found = std::find(ids.begin(), ids.end(), card->GetID());
      if (found != ids.end())
        ids.erase(found);
    }
  // Keeps the remainder below from dividing by zero; no random number is drawn in this case.
  if (ids.empty())
    return nullptr;
  const int32_t draw = NextRandom(KESTREL_RANDOM_LOCATION);
  return GetCard(ids[static_cast<size_t>(draw) % ids.size()]);
}

namespace
{
// Each row holds a name, its parameters and a description. The class records below take their
// counts with std::size, so a new row needs no count changed.
const SLuaMember DATABASE_LUA_MEMBERS[] = {
    {"AccessInstance", "()", "CSpyCardDatabase::AccessInstance"},
    {"GetCard", "(self, id)", "CSpyCardDatabase::GetCard: null for an unknown id"},
    {"GetSpyCards", "(self)", "CSpyCardDatabase::GetSpyCards: the definitions in file order"},
};
const SLuaMember CARD_DATA_LUA_MEMBERS[] = {
    {"GetID", "(self)", "CSpyCardData::GetID"},
    {"GetValue", "(self)", "CSpyCardData::GetValue"},
    {"GetSpyActions", "(self)", "CSpyCardData::GetSpyActions"},
};
const SLuaMember ACTION_LUA_MEMBERS[] = {
    {"GetAllowedTrigger", "(self)", "CSpyAction::GetAllowedTrigger"},
    {"GetDuration", "(self, country)", "CSpyAction::GetDuration"},
    {"GetCost", "(self)", "CSpyAction::GetCost"},
    {"GetTime", "(self)", "CSpyAction::GetTime"},
    {"GetSkillMin", "(self)", "CSpyAction::GetSkillMin"},
    {"GetChance", "(self)", "CSpyAction::GetChance"},
    {"IsOffensive", "(self)", "CSpyAction::IsOffensive"},
};
const SLuaMember CARD_LUA_MEMBERS[] = {
    {"GetID", "(self)", "CSpyCard::GetID"},
    {"IsOnMission", "(self)", "CSpyCard::IsOnMission"},
    {"GetSkill", "(self)", "CSpyCard::GetSkill"},
    {"IsExposed", "(self)", "CSpyCard::IsExposed"},
    {"IsDetected", "(self)", "CSpyCard::IsDetected"},
    {"IsDone", "(self)", "CSpyCard::IsDone"},
    {"GetFinishedMissionDate", "(self)", "CSpyCard::GetFinishedMissionDate"},
};
} // namespace

const SLuaClass& GetSpyCardDatabaseLuaClass()
{
  // Built on the first call, after which the same object is returned, so callers may keep the
  // reference.
  static const SLuaClass luaClass = {"CSpyCardDatabase", DATABASE_LUA_MEMBERS, std::size(DATABASE_LUA_MEMBERS)};
  return luaClass;
}

const SLuaClass& GetSpyCardDataLuaClass()
{
  static const SLuaClass luaClass = {"CSpyCardData", CARD_DATA_LUA_MEMBERS, std::size(CARD_DATA_LUA_MEMBERS)};
  return luaClass;
}

const SLuaClass& GetSpyActionLuaClass()
{
  static const SLuaClass luaClass = {"CSpyAction", ACTION_LUA_MEMBERS, std::size(ACTION_LUA_MEMBERS)};
  return luaClass;
}

const SLuaClass& GetSpyCardLuaClass()
{
  static const SLuaClass luaClass = {"CSpyCard", CARD_LUA_MEMBERS, std::size(CARD_LUA_MEMBERS)};
  return luaClass;
}
