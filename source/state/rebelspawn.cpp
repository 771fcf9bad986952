// A rebel faction's rising: its army raised in a province, its name, and the sieges the rebels win.
#include "politics/rebelfaction.h"

#include "combat/combatmanager.h"
#include "core/log.h"
#include "core/random.h"
#include "country/country.h"
#include "country/subunitnames.h"
#include "events/eventscope.h"
#include "log/logcategories.h"
#include "messages/messagehandler.h"
#include "modifier/modifierdefinition.h"
#include "modifier/staticmodifier.h"
#include "modifier/timedmodifier.h"
#include "politics/rebeltype.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>
#include <memory>

namespace
{
// Raises a faction's army in a province and records the provinces its sieges win. SpawnRebels
// picks the owning country, builds the army regiment by regiment, hands it to that country, and
// only then places it on the map and reports it to the combat manager. The army's id goes into
// m_Armies, through which the naming checks and the faction's queries find it. OnSiegeWon runs the
// type's siege script and then adds the province to the faction. Messages go out only when the
// local country is concerned.
const char* const SOURCE = "rebelfaction.cpp";
constexpr int32_t MOST_REGIMENTS = 4;

// Null for an unset tag, which lets SpawnRebels treat teacher and sender as optional.
CCountry* CountryOf(const CCountryTag& tag) { return tag.IsValid() ? tag.GetCountry() : nullptr; }

CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

void Post(const char* type, const TextVariableList& variables, const CCountryTag& country, CProvince* province)
{
  CMessageHandler& handler = CMessageHandler::Get();
  handler.HandleMessage(CMessage(handler.FindMessageType(CString(type)), variables, country, province, country));
}
} // namespace

// Without a game state the province is null, and the other overload answers with an empty id.
CID CRebelFaction::SpawnRebels(int32_t provinceId, int32_t count)
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  return SpawnRebels(state != nullptr ? state->GetProvince(provinceId) : nullptr, count);
}

// Returns the new army's id, or an empty id when nothing was raised. The checks that can refuse
// come before the army is created, so a refusal leaves the faction unchanged.
CID CRebelFaction::SpawnRebels(CProvince* province, int32_t count)
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CSubUnitDefinition* type = m_Type != nullptr ? m_Type->GetUnitType() : nullptr;
  // A type whose unit names nothing raises nothing: regiments of the null type would fight as nothing.
  if (count == 0 || province == nullptr || state == nullptr || type == nullptr || !type->IsValid())
    return CID();
  CCountryTag ownerTag = m_RebelTag;
  // For an auto-converting type in occupied land, the army belongs to the occupier instead of the
  // rebels.
  if (m_Type->IsAutoConvert() && province->GetController().GetIndex() != province->GetOwner().GetIndex())
    ownerTag = province->GetController();
  CCountry* owner = CountryOf(ownerTag);
  if (owner == nullptr)
    return CID();
  // Zero has already returned above, so the result is 1 to 4 regiments: a request for 9 raises 4.
  count = std::clamp(count, 1, MOST_REGIMENTS);

  std::unique_ptr<CUnit> army = CreateUnit(CUnit::KIND_DIVISION, ownerTag);
  army->RegisterId(NewId());
  army->SetName(MakeArmyName());
  army->SetDisplay(state->GetInGameIdler());
  // The plain pointer stays usable after release() below gives up the unique_ptr's ownership.
  CUnit* placed = army.get();
  m_Armies.Append(placed->GetId());

  // The first target's experience and technology; a faction without one reads its country's.
  const CCountryTag& first = m_Targets.IsEmpty() ? m_Country : m_Targets.GetHeadData();
  const CCountry* teacher = CountryOf(first);
  const CCountry* sender = CountryOf(province->GetGuerrillasSender());
  // Regiment names come from the faction's country, or from the army's owner when that country
  // does not exist.
  CCountry* namer = CountryOf(m_Country) != nullptr ? CountryOf(m_Country) : owner;
  for (int32_t i = 0; i < count; ++i)
  {
    std::unique_ptr<CSubUnit> regiment = CreateSubUnitOfClass(*type);
    // The owner first, so that the name is registered with the country.
    regiment->SetOwnerTag(ownerTag);
    regiment->RegisterId(NewId());
    regiment->SetName(GetSubUnitName(*namer, type, province, this));
    regiment->SetDefinition(*type);
    regiment->SetHomeProvince(province);
    if (teacher != nullptr)
      regiment->AddExperience(teacher->GetGlobalModifier().GetValueFlexible(MODIFIER_UNIT_START_EXPERIENCE));
    for (CSubUnit::STechnologyEntry& entry : regiment->GetTechnologyEntries())
    {
      // A missing technology gets index -1, which skips both lookups and leaves its level at 0.
      const int32_t index = entry.technology != nullptr ? entry.technology->GetIndex() : -1;
      const int32_t known = teacher != nullptr && index >= 0 ? teacher->GetTechnologyStatus().GetLevel(index) : 0;
      const int32_t given = sender != nullptr && index >= 0 ? sender->GetTechnologyStatus().GetLevel(index) : 0;
      int32_t level = given;
      // The draw gives 0 to known - 1, with the sender's level as a floor. With known 4 and given
      // 1, a draw of 6 gives 6 % 4 = 2, while 8 gives 0 and is lifted to 1. Testing known first
      // prevents a remainder by zero.
      if (known != 0)
        level = std::max(NextRandom(RandomLocation(SOURCE, __LINE__)) % known, given);
      entry.level = level;
    }
    regiment->UpdateDefinition(false);
    // Added before the next regiment is named, so HasSubUnitNamed can already see this one's name.
    placed->AddSubUnit(std::move(regiment));
  }
  // The owner takes the army over here; from now on it is reached through placed.
  owner->AddUnit(army.release());
  placed->MoveTo(province);
  placed->UpdateCounterStyle();
  placed->RebuildMapObject();

  if (IsLogCategoryEnabled(LOG_REVOLT_RANDOM))
    KLOG_AT(SOURCE, __LINE__, LOG_REVOLT_RANDOM)
        << GetName() << " revolt in " << province->GetName() << " (" << province->GetController().GetTag()
        << ") size: " << placed->GetSubUnitCount() << std::endl;
  // Comes after the move and with all regiments in place, so combat meets the complete army.
  state->GetCombatManager().OnUnitEntersProvince(placed, province);

  // The province's owner hears of a revolt. Failing that, the country that received the army hears
  // of partisans, with the province's owner named as EVIL.
  const CCountryTag& local = state->GetLocalCountry();
  if (local.IsValid() && province->GetOwner().GetIndex() == local.GetIndex())
  {
    TextVariableList variables = CountryOf(local)->GetTextVariables();
    variables.push_back({CString("MESSENGER"), Localised("MESSAGE_HEAD_MARS")});
    variables.push_back({CString("REBELS"), GetName()});
    variables.push_back({CString("REBELDESC"), GetDescription()});
    variables.push_back({CString("PROV"), province->GetName()});
    Post("REVOLT", variables, m_RebelTag, province);
  }
  else if (local.IsValid() && ownerTag.GetIndex() == local.GetIndex())
  {
    TextVariableList variables = owner->GetTextVariables();
    variables.push_back({CString("MESSENGER"), Localised("MESSAGE_HEAD_MARS")});
    variables.push_back({CString("PROV"), province->GetName()});
    variables.push_back({CString("EVIL"), CString(province->GetOwner().GetTag())});
    Post("PARTISANS", variables, ownerTag, province);
  }
  return placed->GetId();
}

CString CRebelFaction::MakeArmyName() const
{
  const CString army = GetArmyName();
  // Takes the lowest free number: with 1 and 3 in use the next army is 2. Only armies that can
  // still be found count, so a lost army's number is used again.
  for (int32_t number = 1;; ++number)
  {
    const CString candidate = CString(std::to_string(number).c_str()) +
                              GetText(TEXT_TAG, CCountry::GetOrdinalSuffixKey(number)).ToString(GetDisplayGrammar()) +
                              " " + army;
    if (!HasArmyNamed(candidate))
      return candidate;
  }
}

void CRebelFaction::OnSiegeWon(int32_t provinceId)
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  CProvince* province = state != nullptr ? state->GetProvince(provinceId) : nullptr;
  if (province == nullptr)
    return;
  // One scope with a single random draw serves the siege test, the message text and the effect.
  CEventScope scope(NextRandom(RandomLocation(SOURCE, __LINE__)));
  scope.rebelFaction = GetId();
  scope.province = provinceId;
  if (m_Type != nullptr && m_Type->IsSiegeWon(scope))
  {
    const CCountryTag& local = state->GetLocalCountry();
    // Checked before the effect runs, so the controller still gets the message if the effect takes
    // the province away.
    if (local.IsValid() && province->GetController().GetIndex() == local.GetIndex())
    {
      const CString effect = m_Type->GetSiegeWonEffectText(scope);
      // An effect text of one character or none posts no message, but the effect still runs.
      if (effect.GetLength() > 1)
      {
        TextVariableList variables = CountryOf(local)->GetTextVariables();
        variables.push_back({CString("MESSENGER"), Localised("MESSAGE_HEAD_MARS")});
        variables.push_back({CString("REBELS"), GetName()});
        variables.push_back({CString("EFFECT"), effect});
        variables.push_back({CString("PROV"), province->GetName()});
        Post("REVOLTSIEGE", variables, m_RebelTag, province);
      }
    }
    m_Type->ExecuteSiegeWonEffect(scope);
    // Searched after the effect, so a modifier the effect has just added is found as well. The
    // first match ends the search.
    for (const std::unique_ptr<CTimedModifier>& modifier : province->GetTimedModifiers())
      if (modifier->GetModifier() != nullptr && modifier->GetModifier()->GetKey() == CString("guerrillas_conquer"))
      {
        // An existing sender is kept, while the expiry is set from the modifier's date either way.
        if (province->GetGuerrillasSender().IsNull())
          province->SetGuerrillasSender(m_Supporter);
        province->SetGuerrillasExpiry(modifier->GetDate());
        break;
      }
  }
  // Runs whether or not the siege script applied. The script therefore runs before this call adds
  // the province, whereas ReadMember adds its provinces first.
  AddProvince(provinceId);
}
