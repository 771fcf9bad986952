/*
 * Holds the country, province, origin and random state that an event runs with, and moves them on
 * to other targets. A copied scope points through thisScope at the root it descends from, which is
 * how THIS is found after several moves; a null thisScope marks a root. SScopeTarget sorts a
 * script key into a country, a number or a keyword, and MakeScope derives a new scope from the
 * current one with it. The root is a bare pointer, so it must outlive its copies unless they are
 * made their own roots.
 */
#include "events/eventscope.h"

#include "country/country.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"

#include <iterator>
#include <vector>

namespace
{
CProvince* FindProvince(int32_t id)
{
  // IsProvinceInTable fails without a game state, so the state can be used here without a null
  // check of its own.
  return CEventScope::IsProvinceInTable(id) ? CCurrentGameState::GetExisting()->GetProvince(id) : nullptr;
}

// The candidate at NextQuickRandom of the current scope modulo their number; the new scope is invalid
// without one.
void Pick(CEventScope& current, CEventScope& scope, const std::vector<CCountryTag>& candidates)
{
  // Without candidates no draw is taken, and the new scope keeps the country it was copied with;
  // valid is what tells the caller.
  if (candidates.empty())
  {
    scope.valid = false;
    return;
  }
  // The draw comes from the current scope's random state and not from the copy's. With 3
  // candidates a draw of 7 picks index 1.
  scope.country = candidates[NextQuickRandom(current.random) % candidates.size()];
}
} // namespace

CEventScope::CEventScope(int32_t seed) : seed(seed) { random.state = static_cast<uint32_t>(seed); }

// thisScope takes the other scope's root and not the other scope itself, so a copy of a copy
// points straight at the first scope and does not need the one in between to live on.
CEventScope::CEventScope(const CEventScope& other)
    : CPersistent(other), random(other.random), country(other.country), fromCountry(other.fromCountry),
      rebelFaction(other.rebelFaction), province(other.province), seed(other.seed), fromProvince(other.fromProvince),
      thisScope(&other.GetRoot()), valid(other.valid), unknownTarget(other.unknownTarget), value(other.value),
      spyValue(other.spyValue), prevCountry(other.prevCountry), action(other.action), lookAhead(other.lookAhead)
{
}

CEventScope& CEventScope::operator=(const CEventScope& other)
{
  if (this == &other)
    return *this;
  const CEventScope* root = &other.GetRoot();
  random = other.random;
  country = other.country;
  fromCountry = other.fromCountry;
  rebelFaction = other.rebelFaction;
  province = other.province;
  seed = other.seed;
  fromProvince = other.fromProvince;
  valid = other.valid;
  unknownTarget = other.unknownTarget;
  value = other.value;
  spyValue = other.spyValue;
  prevCountry = other.prevCountry;
  action = other.action;
  lookAhead = other.lookAhead;
  // The other scope may descend from this very one. Storing that address would make the scope
  // point at itself, so it becomes a root by the null pointer instead.
  thisScope = root == this ? nullptr : root;
  return *this;
}

CEventScope::CEventScope(CEventScope&& other) noexcept : CEventScope(static_cast<const CEventScope&>(other))
{
  // The source of a move is often a temporary. A root that is moved must become a root again, or
  // the new scope would point at an object about to end; a scope that was no root passes its link
  // on.
  if (other.IsOwnRoot())
    thisScope = nullptr;
}

CEventScope& CEventScope::operator=(CEventScope&& other) noexcept
{
  const bool ownRoot = other.IsOwnRoot();
  *this = static_cast<const CEventScope&>(other);
  if (ownRoot)
    thisScope = nullptr;
  return *this;
}

bool CEventScope::IsProvinceInTable(int32_t id)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // Valid ids run from 1 to the count less one: with a count of 100, 99 passes and 100 does not.
  // Without a game state no id passes.
  return id > 0 && state != nullptr && id < state->GetProvinceCount();
}

void CEventScope::SetProvince(int32_t id) { province = IsProvinceInTable(id) ? id : 0; }

void CEventScope::WriteMembers(ScriptWriter& writer) const
{
  // Empty tags and zero ids are left out, so reading has to start from an empty scope to get them
  // back. The random state, the link to the root, the look-ahead and the valid flag are not
  // written.
  if (country.GetIndex() != 0)
    writer.WriteMember(KEYWORD_COUNTRY, CString(country.GetTag()));
  if (province != 0)
    writer.WriteMember(KEYWORD_PROVINCE, province);
  if (fromCountry.GetIndex() != 0)
    writer.WriteMember(KEYWORD_FROM_COUNTRY, CString(fromCountry.GetTag()));
  if (fromProvince != 0)
    writer.WriteMember(KEYWORD_FROM_PROVINCE, fromProvince);
  if (rebelFaction.GetNumber() != 0 || rebelFaction.GetType() != 0)
    writer.WriteMember(KEYWORD_REBEL_FACTION, rebelFaction);
  writer.WriteMember(KEYWORD_SEED, seed);
  writer.WriteMember(TOKEN_INTEGER, value);
  writer.WriteMember(TOKEN_STRING, prevCountry);
  writer.WriteMember(KEYWORD_ACTION, action);
}

namespace
{
// A tag of the country table; an unknown one is malformed and leaves the empty tag.
void ReadCountry(ScriptReader& reader, CCountryTag& out)
{
  out = CCountryDataBase::GetInstance()->GetCountryByTag(reader.GetValueToken().GetText());
  if (out.IsNull())
    reader.ReportMalformed();
}

// An id of the province table: saves and commands come from peers. Anything else is malformed and reads as 0.
void ReadProvince(ScriptReader& reader, int32_t& out)
{
  out = 0;
  const int32_t id = reader.GetValueToken().ToInt();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // Without a game state the range becomes 1 to 0, which no id can meet. An id of 0 skips the
  // range test and stays "none".
  const int32_t last = state != nullptr ? state->GetProvinceCount() - 1 : 0;
  if (id != 0)
    reader.ReadPlainInt(out, 1, last);
}

// A text the text form can write back; a longer one is malformed and leaves the slot as it was.
void ReadText(ScriptReader& reader, CString& out)
{
  CString text;
  if (!reader.ReadString(text))
    return;
  if (text.GetLength() > ScriptWriter::MAX_QUOTED_TEXT)
    reader.ReportMalformed();
  else
    out = text;
}
} // namespace

void CEventScope::ReadMember(ScriptReader& reader, int32_t key)
{
  // Only the rebel faction may come with a block; the other members handled here are single
  // values.
  if (reader.HasUnreadBlock() && key != KEYWORD_REBEL_FACTION)
  {
    reader.ReportMalformed();
    return;
  }
  switch (key)
  {
  case KEYWORD_COUNTRY:
    ReadCountry(reader, country);
    return;
  case KEYWORD_PROVINCE:
    ReadProvince(reader, province);
    return;
  case KEYWORD_FROM_COUNTRY:
    ReadCountry(reader, fromCountry);
    return;
  case KEYWORD_FROM_PROVINCE:
    ReadProvince(reader, fromProvince);
    return;
  case KEYWORD_REBEL_FACTION:
    reader.ReadId(rebelFaction);
    return;
  case KEYWORD_SEED:
    // This sets the seed but not the random state, so a scope that was read needs ResetRandom
    // before its first draw, as the option command does.
    seed = reader.GetValueToken().ToInt();
    return;
  case TOKEN_INTEGER:
    reader.ReadInt(value);
    return;
  case TOKEN_STRING:
    // The token type alone does not name this member: the key's text must match as well, and any
    // other text goes on to the base class.
    if (reader.GetKeyToken().GetString() == ScriptWriter::LITERAL_STRING_KEY)
    {
      ReadText(reader, prevCountry);
      return;
    }
    break;
  case KEYWORD_ACTION:
    ReadText(reader, action);
    return;
  default:
    break;
  }
  CPersistent::ReadMember(reader, key);
}

namespace
{
const SLuaMember EVENT_SCOPE_LUA_MEMBERS[] = {
    {"_Country", "property", "CEventScope::country: read-write, THIS country's tag"},
    {"_nProvince", "property", "CEventScope::SetProvince: read-write, THIS province's id, 0 outside the table"},
};
} // namespace

const SLuaClass& GetEventScopeLuaClass()
{
  static const SLuaClass luaClass = {"CEventScope", EVENT_SCOPE_LUA_MEMBERS, std::size(EVENT_SCOPE_LUA_MEMBERS)};
  return luaClass;
}

CCountryTag CEventScope::GetCountry() const
{
  // Asks the root, so a scope that has moved on to another target still answers with the country
  // it started from. The root's own country comes before the owner of its province.
  const CEventScope& root = GetRoot();
  if (root.country.GetIndex() != 0 || root.province == 0)
    return root.country;
  const CProvince* province = FindProvince(root.province);
  return province != nullptr ? province->GetOwner() : NULL_COUNTRY_TAG;
}

SScopeTarget::SScopeTarget(const ScriptToken& key) : token(key)
{
  // A number is tried first, so a key of 42 means province 42. A key that is neither a number nor
  // a possible tag leaves both members unset and is settled by the switch in MakeScope.
  const int32_t number = key.ToInt();
  if (number != 0)
    province = number;
  else if (key.IsType(TOKEN_STRING) || key.GetType() >= TOKEN_FIRST_DYNAMIC)
    country = CCountryDataBase::GetInstance()->GetCountryByTag(key.GetText());
}

bool SScopeTarget::IsKnown() const
{
  CEventScope fresh(0);
  // Tells whether the key is understood, not whether its target exists: on the fresh scope an ally
  // cannot be found, which makes the result invalid, yet the key still counts as known.
  return !MakeScope(fresh).unknownTarget;
}

CEventScope SScopeTarget::MakeScope(CEventScope& current) const
{
  // Starting from a copy carries over the root, the seed and the look-ahead. An invalid scope
  // stays invalid, as nothing below sets valid to true again.
  CEventScope scope(current);
  if (country.GetIndex() != 0)
  {
    // A target that is a country clears the province, and one that is a province clears the
    // country, so that no half of the old target is left; FROM and THIS take over both.
    scope.country = country;
    scope.province = 0;
    return scope;
  }
  if (token.IsType(TOKEN_INTEGER))
  {
    // A province the table does not hold is no target; 0 stays "none".
    scope.country = NULL_COUNTRY_TAG;
    scope.province = token.ToInt();
    if (scope.province != 0 && !CEventScope::IsProvinceInTable(scope.province))
    {
      scope.province = 0;
      scope.valid = false;
    }
    return scope;
  }
  // Null for a scope without a country: the capital then becomes 0, the overlord the empty tag,
  // and an ally makes the scope invalid.
  const CCountry* own = current.country.IsNull() ? nullptr : current.country.GetCountry();
  switch (token.GetType())
  {
  case KEYWORD_OWNER:
  case KEYWORD_CONTROLLER:
  {
    const CProvince* province = FindProvince(current.province);
    // Without a province the result is the empty tag, and valid stays as it was, unlike for a
    // province number outside the table.
    scope.country = province == nullptr                        ? NULL_COUNTRY_TAG
                    : token.IsType(KEYWORD_OWNER) ? province->GetOwner()
                                                               : province->GetController();
    scope.province = 0;
    return scope;
  }
  case KEYWORD_FROM:
    scope.country = current.GetFromCountry();
    scope.province = current.GetFromProvince();
    return scope;
  case KEYWORD_THIS:
    // Goes straight to the root, however many targets lie between it and the current scope.
    scope.country = current.GetRoot().country;
    scope.province = current.GetRoot().province;
    return scope;
  case KEYWORD_CAPITAL_SCOPE:
    scope.country = NULL_COUNTRY_TAG;
    scope.province = own != nullptr ? own->GetCapital() : 0;
    return scope;
  case KEYWORD_SEA_ZONE:
  {
    const CProvince* province = FindProvince(current.province);
    scope.country = NULL_COUNTRY_TAG;
    scope.province = province != nullptr && province->GetTemplate() != nullptr
                         ? province->GetTemplate()->GetLinkedProvinceId()
                         : 0;
    return scope;
  }
  case KEYWORD_OVERLORD:
    scope.country = own != nullptr ? own->GetOverlord() : NULL_COUNTRY_TAG;
    scope.province = 0;
    return scope;
  case KEYWORD_ALLY:
  {
    std::vector<CCountryTag> allies;
    if (own != nullptr)
      for (const CCountryTag& ally : own->GetAllies())
        allies.push_back(ally);
    Pick(current, scope, allies);
    return scope;
  }
  case KEYWORD_LOCAL_ENEMY:
  {
    // A country enters the list once for each of its units in combat here, so one with two such
    // units holds two of the places the draw chooses from.
    std::vector<CCountryTag> enemies;
    if (const CProvince* province = FindProvince(current.province))
      for (const CUnit* unit : province->GetUnits())
        if (unit->IsInCombat() && !(unit->GetOwner() == province->GetOwner()))
          enemies.push_back(unit->GetOwner());
    Pick(current, scope, enemies);
    return scope;
  }
  default:
    // The two flags differ: a known target that finds nobody clears valid alone, while
    // unknownTarget is what IsKnown reports.
    scope.unknownTarget = true;
    scope.valid = false;
    return scope;
  }
}
