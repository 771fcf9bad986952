/*
 * Builds a technology's display strings from localisation keys, going from the most specific key
 * to a more general one whenever a lookup hands the key back unchanged. The texts on conditions
 * and effects instead start from a level read from a country's research state at the moment of the
 * call. Triggers, unit changes and statistics then describe themselves into one string. Nothing is
 * kept here between calls.
 */
#include "technology/technologytexts.h"

#include "country/country.h"
#include "economy/building.h"
#include "events/eventscope.h"
#include "state/currentgamestate.h"
#include "technology/techeffecttexts.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"
#include "trigger/grouptrigger.h"
#include "types/countrytag.h"
#include "unit/subunitdefinition.h"
#include "unit/unittypetexts.h"

#include <string>

namespace
{
// Callers compare the result with the key they passed, so a key without a text must come back
// unchanged for their fall-backs to work.
CString Text(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }
CString Number(int32_t value) { return CString(std::to_string(value).c_str()); }

// A tag that resolves to no country counts as level 0, so such a caller sees the technology as not
// yet researched.
int32_t LevelOf(const CTechnology& technology, const CCountryTag& tag)
{
  const CCountry* country = tag.GetCountry();
  return country != nullptr ? country->GetTechnologyStatus().GetLevel(technology.GetIndex()) : 0;
}

CString ChangeLine(const CSubUnitDefinition& change)
{
  return change.GetName() + " " + BuildToolTip(change, CString(), true);
}
} // namespace

CString GetTechnologyName(const CTechnology& technology, const CCountryTag& tag, int32_t level)
{
  const CString levelText = Number(level);
  const CString own = CString(tag.GetTag()) + "_" + technology.GetKey() + "_" + levelText;
  // For tag ABC, key radio and level 2 this tries ABC_radio_2, then radio_2. A text spelled
  // exactly like its key also counts as missing.
  if (const CString text = Text(own); text != own)
    return text;
  const CString ofLevel = technology.GetKey() + "_" + levelText;
  if (const CString text = Text(ofLevel); text != ofLevel)
    return text;
  return technology.IsMultilevel() ? technology.GetName() + ": " + levelText : technology.GetName();
}

CString GetTechnologyDescription(const CTechnology& technology, const CCountryTag& tag, int32_t level)
{
  const CString levelText = Number(level);
  const CString own = CString(tag.GetTag()) + "_" + technology.GetKey() + "_" + levelText + "_desc";
  if (const CString text = Text(own); text != own)
    return text;
  const CString ofLevel = technology.GetKey() + "_" + levelText + "_desc";
  if (const CString text = Text(ofLevel); text != ofLevel)
    return text;
  return Text(technology.GetKey() + "_desc");
}

CString GetResearchedText(const CTechnology& technology, const CCountryTag& tag, int32_t countryIndex)
{
  const CCountry* country = CCountryDataBase::GetInstance() != nullptr
                                ? CCountryDataBase::GetInstance()->GetCountry(countryIndex)
                                : nullptr;
  // The country found by index wins; the tag passed in serves only when there is no database or no
  // country at that index.
  const CCountryTag owner = country != nullptr ? country->GetCountryTag() : tag;
  const int32_t level = LevelOf(technology, owner);
  if ((!technology.IsMultilevel() && level >= 1) || level == technology.GetMaxLevel())
    return Text(CString("ALREADY_RESEARCHED"));
  CEventScope scope;
  scope.country = owner;
  CString out;
  if (level > 0)
  {
    // With level 2 reached, the condition of level 3 is described; a level without a condition
    // leaves the text empty.
    if (const CAndTrigger* condition = technology.GetLevelCondition(level + 1))
      condition->GetDescription(out, scope);
    return out;
  }
  technology.GetResearchCondition().GetDescription(out, scope);
  if (const CAndTrigger* first = technology.GetLevelCondition(1))
  {
    CString more;
    first->GetDescription(more, scope);
    out += CString("\n") + more;
  }
  return out;
}

CString GetEnablesText(const CTechnology& technology, [[maybe_unused]] const CCountryTag& tag, int32_t level)
{
  CString out;
  if (level >= -1 && level <= 1)
  {
    for (const CSubUnitDefinition* type : technology.GetEnabledUnitTypes())
      out += Text(CString("ENABLE_UNIT_TECH")) + " \xA7R" + type->GetName() + "\xA7W\n";
    for (const CBuilding* building : technology.GetEnabledBuildings())
      out += Text(CString("ENABLE_BUILDING_TECH")) + " \xA7R" + building->GetName() + "\xA7W\n";
  }
  for (const CSubUnitDefinition* change : technology.GetUnitChanges())
    out += ChangeLine(*change);
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CCountryTag local = state != nullptr ? state->GetLocalCountry() : CCountryTag();
  // This follows the local player's level, not the level passed in: at local level 2 the changes
  // of level 3 are listed. Without a game state the tag is a default one, and where that names no
  // country the next level is 1.
  const int32_t next = LevelOf(technology, local) + 1;
  for (const std::unique_ptr<CSubUnitDefinition>& change : technology.GetLevelUnitChanges(next))
    out += ChangeLine(*change);
  if (const CTechStatistics* statistics = technology.GetLevelStatistics(next))
    out += DescribeEffects(*statistics, 1);
  // A negative level is described as one level, while 0 is passed on as 0.
  out += DescribeEffects(technology, level < 0 ? 1 : level);
  return out;
}
