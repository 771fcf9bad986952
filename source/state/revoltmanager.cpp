// The revolt manager's work on the world: the daily revolt draws, a revolt and its spreading, a province's
// defection and a country made independent.
#include "politics/revoltmanager.h"

#include "combat/combatmanager.h"
#include "config/defines.h"
#include "core/log.h"
#include "core/random.h"
#include "log/logcategories.h"
#include "map/provincetemplate.h"
#include "politics/rebelfaction.h"
#include "politics/rebeltype.h"
#include "province/rebelsatstart.h"
#include "province/revoltrisk.h"
#include "state/logswitches.h"
#include "country/country.h"
#include "map/areas.h"
#include "messages/messagehandler.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <algorithm>
#include <memory>

namespace
{
// Draws for revolts in the provinces a country controls and carries out what follows. DailyUpdate
// leads through DoRevoltCheck to TriggerRevolt, which raises rebels with CreateRevolt and calls
// itself for neighbours; m_Visited is shared through that recursion and cleared before each new
// outbreak. DefectProvince and GrantIndependence stand apart from the draws: one passes a single
// province to a country that still has land, the other sets up a freed one with provinces,
// technology, armies and ministers.
const char* const SOURCE = "revolts.cpp";
constexpr int32_t INDEPENDENCE_BRIGADES = 3;
constexpr int32_t REVOLT_SIZE = 3;
constexpr int32_t RISK_FACTOR = 20;
constexpr int32_t MOST_INTELLIGENCE = 10;

bool IsLogging() { return IsLogCategoryEnabled(LOG_REVOLT_RANDOM); }

bool HasValidOwnerArea(const CProvince& province)
{
  const COwnerArea* area = province.GetOwnerArea();
  return area != nullptr && area->IsValid();
}

// Thousandths to a whole number, a half to the even one.
int64_t RoundHalfEven(int64_t thousandths)
{
  // Rounds down first, for negatives too, so that the rest lies between 0 and 999: 2500 gives 2
  // with rest 500 and stays 2, 3500 goes up to 4, and -2500 starts at -3 and ends at -2.
  const int64_t whole = thousandths >= 0 ? thousandths / 1000 : -((-thousandths + 999) / 1000);
  const int64_t rest = thousandths - whole * 1000;
  if (rest > 500 || (rest == 500 && (whole % 2) != 0))
    return whole + 1;
  return whole;
}

// The define is in thousandths and its fraction is cut, so 0.5 becomes 0, which turns the draws
// off in DoRevoltCheck.
int32_t RevoltDivisor() { return GetDefine(DEFINE_MILITARY_REVOLT_CHANCE_RR_DIVISOR).GetRaw() / 1000; }

// An army of the country in the province (a division, the land unit that holds brigades) of brigades of the type.
void RaiseArmy(CCountry& country, CProvince& province, const CSubUnitDefinition& type)
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  std::unique_ptr<CUnit> army = CreateUnit(CUnit::KIND_DIVISION, country.GetCountryTag());
  army->RegisterId(NewUnitId());
  army->SetDisplay(state.GetInGameIdler());
  for (int32_t i = 0; i < INDEPENDENCE_BRIGADES; ++i)
  {
    std::unique_ptr<CSubUnit> brigade = CreateSubUnitOfClass(type);
    // The owner first, so that the name is registered with the country.
    brigade->SetOwnerTag(country.GetCountryTag());
    brigade->RegisterId(NewUnitId());
    brigade->SetDefinition(type);
    brigade->SetName(country.GetSubUnitName(&type, &province));
    brigade->SetHomeProvince(&province);
    army->AddSubUnit(std::move(brigade));
  }
  army->SetName(country.GetUnitName(&type, CUnit::KIND_DIVISION));
  CUnit* placed = army.release();
  country.AddUnit(placed);
  // The army is on its country's list before it enters the province, and the combat manager hears
  // of it once it has moved there.
  placed->MoveTo(&province);
  placed->UpdateCounterStyle();
  state.GetCombatManager().OnUnitEntersProvince(placed, &province);
}
} // namespace

void CRevoltManager::CheckDefines()
{
  if (RevoltDivisor() < 1)
    KLOG(LOG_ERROR) << "REVOLT_CHANCE_RR_DIVISOR below 1: no daily revolt draws are made" << std::endl;
}

void CRevoltManager::DailyUpdate(CCountry& country)
{
  if (country.IsRebels() || country.GetNumberOfOwnedProvinces() <= 0)
    return;
  if (IsLogging())
    KLOG_AT(SOURCE, __LINE__, LOG_REVOLT_RANDOM) << "CRevoltManager::DailyUpdate " << country.GetCountryTag().GetTag()
                                                 << std::endl;
  DoRevoltCheck(country, 0);
}

void CRevoltManager::DoRevoltCheck(CCountry& country, int32_t extraRisk)
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  if (country.GetNumberOfOwnedProvinces() <= 0 || !state.IsGameRunning())
    return;
  const CCountryTag tag = country.GetCountryTag();
  // A copy, so the loop keeps its provinces even if a revolt changes what the country controls.
  const CList<int32_t> controlled = country.GetControlledProvinces();
  if (IsLogging())
  {
    int32_t bad = 0;
    for (const int32_t id : controlled)
      if (const CProvince* province = state.GetProvince(id); province == nullptr || !HasValidOwnerArea(*province))
        ++bad;
    KLOG_AT(SOURCE, __LINE__, LOG_REVOLT_RANDOM) << "DoRevoltCheck Provinces: " << tag.GetTag() << " "
                                                 << controlled.GetSize() << " " << bad << std::endl;
  }
  int32_t divisor = RevoltDivisor();
  // A divisor of 0 leaves no draw to make (reported at start-up).
  if (divisor < 1)
    return;
  // Doubling the divisor halves the chance for countries the AI plays.
  if (state.IsAIControlled(tag))
    divisor *= 2;
  for (const int32_t id : controlled)
  {
    CProvince* province = state.GetProvince(id);
    if (province == nullptr)
      continue;
    if (IsLogging())
      KLOG_AT(SOURCE, __LINE__, LOG_REVOLT_RANDOM) << "CRevoltManager::DoRevoltCheck loop " << tag.GetTag() << " " << id
                                                   << std::endl;
    if (!HasValidOwnerArea(*province))
    {
      if (IsLogging())
        KLOG_AT(SOURCE, __LINE__, LOG_REVOLT_RANDOM) << "bad province: " << id << std::endl;
      continue;
    }
    // Risk and result are in thousandths, and 64 bits keep the product from overflowing. A risk of
    // 5 gives 5000 * 20 = 100000, so 100; with a divisor of 10000 that is 1 draw in 100, or 1 in
    // 200 for an AI country.
    const int64_t chance = (int64_t{GetRevoltRisk(*province).GetRaw()} + int64_t{extraRisk} * 1000) * RISK_FACTOR;
    // Drawn even at zero risk, so the number of draws in this loop does not depend on the
    // provinces' own risks.
    const int32_t draw = NextRandom(RandomLocation(SOURCE, __LINE__), tag.GetIndex(), id);
    if (IsLogging())
      KLOG_AT(SOURCE, __LINE__, LOG_REVOLT_RANDOM) << "CRevoltManager::DoRevoltCheck " << draw << " " << id << " "
                                                   << LuaToString(CFixedPoint::FromRaw(static_cast<int32_t>(chance))) << std::endl;
    // Rounding sets the lowest risk that can break out: 25 thousandths make a chance of 500, which
    // rounds to 0, while 26 make 520 and round to 1.
    if (draw % divisor < RoundHalfEven(chance))
    {
      if (IsLogging())
        KLOG_AT(SOURCE, __LINE__, LOG_REVOLT_RANDOM)
            << " " << tag.GetTag() << " " << id << " rebel created, chance "
            << LuaToString(CFixedPoint::FromRaw(static_cast<int32_t>(chance))) << std::endl;
      // Provinces visited by an earlier outbreak may be reached again by this one.
      m_Visited.clear();
      TriggerRevolt(province, REVOLT_SIZE, province);
    }
  }
}

// Raises rebels in the province and lets them spread to neighbours that would choose the same
// type. The first province is passed down unchanged, as the distance limit and the supporter both
// refer to it.
void CRevoltManager::TriggerRevolt(CProvince* province, int32_t size, CProvince* first)
{
  if (province == nullptr || !HasValidOwnerArea(*province))
    return;
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  if (std::find(m_Visited.begin(), m_Visited.end(), province->GetId()) == m_Visited.end())
    m_Visited.push_back(province->GetId());
  CRebelType* type = CRebelTypeDataBase::GetInstance()->SelectRebelType(*province);
  CRebelFaction* faction = CreateRevolt(province, type, size);

  const CCountryTag sender = province->GetGuerrillasSender();
  // The guerrillas' sender becomes the supporter just where the revolt began; his intelligence
  // there is raised to at least 10, and a higher level is kept.
  if (faction != nullptr && province == first && sender.IsValid() && sender.GetIndex() != 0)
  {
    faction->SetSupporter(sender);
    if (province->GetIntelLevel(sender) < MOST_INTELLIGENCE)
      province->SetIntelLevel(sender, MOST_INTELLIGENCE);
  }

  const int32_t reach = GetDefine(DEFINE_MILITARY_REVOLT_CHECKING_DISTANCE).GetRaw() / 1000;
  // A named object, so that the reference below has something living to bind to when there is no
  // template.
  const std::vector<CAdjacency> none;
  const std::vector<CAdjacency>& adjacencies =
      province->GetTemplate() != nullptr ? province->GetTemplate()->GetAdjacencies() : none;
  for (const CAdjacency& adjacency : adjacencies)
  {
    if (std::find(m_Visited.begin(), m_Visited.end(), adjacency.neighbour) != m_Visited.end())
      continue;
    // Marked before the tests, so a neighbour that fails them or its draw is not tried again from
    // another side. This also ends the recursion.
    m_Visited.push_back(adjacency.neighbour);
    CProvince* neighbour = state.GetProvince(adjacency.neighbour);
    // Distance is measured from the first province, so a chain of neighbours cannot carry the
    // revolt beyond the reach.
    if (neighbour == nullptr || IsRebelTag(neighbour->GetOwner()) || neighbour->GetDistanceTo(first) > reach ||
        CRebelTypeDataBase::GetInstance()->SelectRebelType(*neighbour) != type)
      continue;
    const int32_t draw = NextRandom(RandomLocation(SOURCE, __LINE__));
    // The risk is cut to whole percent: 12.7 becomes 12, met by the remainders 0 to 11.
    if (draw % 100 < GetRevoltRisk(*neighbour).GetRaw() / 1000)
      TriggerRevolt(neighbour, REVOLT_SIZE, first);
  }
}

// The rebels join the faction that FindRebelFaction reports for this province and type; a new one
// is made when there is none. The null result for a missing type or an invalid area is what
// TriggerRevolt checks before naming a supporter.
CRebelFaction* CRevoltManager::CreateRevolt(CProvince* province, CRebelType* type, int32_t size)
{
  // Rebels without a type have nothing to raise nor a cause to join.
  if (province == nullptr || !HasValidOwnerArea(*province) || type == nullptr)
    return nullptr;
  size = std::max(size, 1);
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  CRebelFaction* existing = FindRebelFaction(state, *province, type);
  // The province's risk is set to zero whether the rebels join a faction or found one.
  province->SetRevoltRisk(CFixedPoint(), false);
  if (IsLogging())
    KLOG_AT(SOURCE, __LINE__, LOG_REVOLT_RANDOM) << "CRevoltManager::CreateRevolt " << province->GetName() << " "
                                                 << type->GetKey() << std::endl;
  if (existing != nullptr)
  {
    if (!IsRebelTag(province->GetOwner()))
      existing->AddTarget(province->GetOwner());
    existing->SpawnRebels(province, size);
    if (IsLogging())
      KLOG_AT(SOURCE, __LINE__, LOG_REVOLT_RANDOM) << "CRevoltManager::CreateRevolt existing faction "
                                                   << existing->GetName() << std::endl;
    return existing;
  }
  if (IsLogging())
    KLOG_AT(SOURCE, __LINE__, LOG_REVOLT_RANDOM) << "CRevoltManager::CreateRevolt new faction " << std::endl;
  return state.CreateRebelFaction(province, type, size, CString());
}

// Does nothing unless the receiving country still owns a province; a landless one is set up by
// GrantIndependence.
void CRevoltManager::DefectProvince(const CCountryTag& tag, CProvince* province)
{
  CCountry* country = tag.IsValid() && tag.GetIndex() != 0 ? tag.GetCountry() : nullptr;
  if (country == nullptr || province == nullptr || country->GetNumberOfOwnedProvinces() <= 0)
    return;
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CTorDate now = state.GetCurrentDate();
  // Kept from before the change of control, as the casus belli and the message need the former
  // controller.
  const CCountryTag old = province->GetController();
  if (CCountry* controller = old.IsValid() ? old.GetCountry() : nullptr; controller != nullptr && controller != country)
    controller->AddCasusBelli(tag);
  province->ChangeOwner(tag, now, true, false);
  province->ChangeController(tag, now, true, true, false);

  TextVariableList variables = {{CString("COUNTRY"), CString(tag.GetTag())}, {CString("PROV"), province->GetName()}};
  const CCountryTag& local = state.GetLocalCountry();
  // The local country's side picks the message: first as receiver, then as former controller, else
  // as onlooker. Index 0 stands for no local country and gets the onlooker's.
  const char* type = local.GetIndex() != 0 && local.GetIndex() == tag.GetIndex()   ? "THEYDEFECT"
                     : local.GetIndex() != 0 && local.GetIndex() == old.GetIndex() ? "WEDEFECT"
                                                                                    : "OTHERDEFECT";
  CMessageHandler& handler = CMessageHandler::Get();
  handler.HandleMessage(CMessage(handler.FindMessageType(CString(type)), variables, old, province, tag));
}

void CRevoltManager::GrantIndependence(const CCountryTag& freedTag, const CList<CProvince*>& provinces)
{
  CCountry* freed = freedTag.IsValid() ? freedTag.GetCountry() : nullptr;
  if (provinces.IsEmpty() || freed == nullptr)
    return;
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CTorDate now = state.GetCurrentDate();
  // Read before Conquer replaces the controller. The first province alone decides whose technology
  // counts and who is named in the message.
  const CCountryTag oppressorTag = provinces.GetHeadData()->GetController();

  CTorDate dayBefore = now;
  dayBefore.AddDays(-1);
  CList<CCountryTag> met;
  for (CProvince* province : provinces)
  {
    const CCountryTag controller = province->GetController();
    // Former controllers are handled once each, and both sides get yesterday as their last war
    // date.
    if (!met.Contains(controller))
    {
      met.Append(controller);
      if (CCountry* held = controller.IsValid() ? controller.GetCountry() : nullptr; held != nullptr && held != freed)
      {
        freed->GetRelation(controller).SetLastWarDate(dayBefore);
        held->GetRelation(freedTag).SetLastWarDate(dayBefore);
      }
    }
    province->Conquer(freedTag, now, true, false, false);
    if (!province->HasCore(freedTag))
      province->AddCore(freedTag, true);
    // The capital moves when the historical one is among the freed provinces and is not the
    // capital already.
    if (province->GetId() == freed->GetHistoricalCapital() && freed->GetCapitalId() != province->GetId())
      freed->SetCapital(province->GetId(), false);
  }

  // Built once after the loop, when the provinces have all changed hands.
  COwnerArea::BuildAllAreas();
  COwnerArea::RebuildAlliedAreas();
  COwnerArea::RebuildSupplierAreas();

  if (const CCountry* oppressor = oppressorTag.IsValid() ? oppressorTag.GetCountry() : nullptr;
      oppressor != nullptr && oppressor != freed)
  {
    const std::vector<int32_t>& levels = oppressor->GetTechnologyStatus().GetLevels();
    CTechnologyStatus& technology = freed->GetTechnologyStatus();
    // Levels are raised, not copied: 3 against the oppressor's 5 becomes 5, but 4 against 2 stays
    // 4.
    for (size_t i = 0; i < levels.size(); ++i)
      if (technology.GetLevel(static_cast<int32_t>(i)) < levels[i])
        technology.SetLevel(static_cast<int32_t>(i), levels[i]);
  }

  if (const CSubUnitDefinition* infantry = GetSubUnitDataBase()->GetSubUnit(CString("infantry_brigade")))
    for (CProvince* province : provinces)
      if (province->GetProvinceModifier().GetValueFlexible(MODIFIER_IC) > CFixedPoint())
        RaiseArmy(*freed, *province, *infantry);

  TextVariableList variables = {
      {CString("MESSENGER"), GetText(TEXT_TAG, CString("MESSAGE_HEAD_CHAN")).ToString(GetDisplayGrammar())},
      {CString("ACTOR"), CString(freedTag.GetTag())},
      {CString("OPRESSOR"), CString(oppressorTag.GetTag())},
  };
  CMessageHandler& handler = CMessageHandler::Get();
  handler.HandleMessage(CMessage(handler.FindMessageType(CString("INDEPENDANCE")), variables, freedTag,
                                 freed->GetCapitalLocation(), freedTag),
                        freed, &CCountry::GotoFirstCountryCapital);

  freed->FillMinisterPositions(true, false);
}
