// The country queries the scripts, the screens and the AI read, and the Lua face of the country.
#include "country/controller.h"
#include "country/country.h"
#include "core/log.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "modifier/modifierdefinition.h"
#include "net/command.h"
#include "net/session.h"
#include "politics/faction.h"
#include "map/areas.h"
#include "province/province.h"
#include "province/surroundings.h"
#include "state/currentgamestate.h"
#include "technology/technology.h"
#include "unit/unit.h"

#include <algorithm>
#include <iterator>

namespace
{
// Id 0 stands for no province and gives null without asking the game state. Both capital lookups
// go through here, so their callers must be ready for null.
CProvince* ProvinceOf(int32_t id)
{
  return id != 0 ? CCurrentGameState::GetInstance()->GetProvince(id) : nullptr;
}

template <typename T> T* EntryAt(const std::vector<T*>& table, int32_t index)
{
  return index >= 0 && static_cast<size_t>(index) < table.size() ? table[static_cast<size_t>(index)] : nullptr;
}
} // namespace

// --- Identity, provinces and units ---

CProvince* CCountry::GetCapitalLocation() const { return ProvinceOf(m_CapitalId); }

// Kept apart from the capital proper: the distance, the goods pool and the area that desperation
// looks at go by the acting capital, while possible puppets and liberations go by the capital
// itself.
CProvince* CCountry::GetActingCapitalLocation() const { return ProvinceOf(m_ActingCapital); }

// Two capitals that both lack a continent do not count as sharing one: the own continent must
// exist before the pointers are compared. A null country or a missing acting capital on either
// side gives false as well.
bool CCountry::GetAreActingCapitalsOnSameContinent(const CCountry* other) const
{
  const CProvince* own = GetActingCapitalLocation();
  const CProvince* theirs = other != nullptr ? other->GetActingCapitalLocation() : nullptr;
  return own != nullptr && theirs != nullptr && own->GetContinent() != nullptr &&
         own->GetContinent() == theirs->GetContinent();
}

// Looks for a session in a fixed order, the controller's first and then an idler's, and hands the
// command over to it. The command is owned here from the call on: when no session is found it is
// destroyed on return, and the caller learns of it from the log alone, since nothing is returned.
void CCountry::SessionPost(std::unique_ptr<CCommand> command) const
{
  CSession* session = m_Controller != nullptr ? m_Controller->GetSession() : nullptr;
  // No country has a controller of its own yet: its game screen's session, else the running game's, carries
  // its commands.
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // The country's own idler takes precedence over the running game's. The choice is made by the
  // idler's presence, not by its session, so once m_Idler is set the game's idler is not
  // consulted. GetExisting may give null, hence the test before the state is asked.
  const CInGameIdler* idler = m_Idler != nullptr ? m_Idler : state != nullptr ? state->GetInGameIdler() : nullptr;
  if (session == nullptr && idler != nullptr)
    session = idler->GetSession();
  if (session == nullptr)
  {
    KLOG(LOG_ERROR) << "No session for a command of " << m_Tag.GetTag() << std::endl;
    return;
  }
  session->PostCommand(std::move(command));
}

// Counts the sub-units of the navies, not the navies: two fleets of 3 and 5 sub-units give 8.
CFixedPoint CCountry::GetNumberOfShips() const
{
  int32_t ships = 0;
  for (const CUnit* unit : m_Units)
    if (unit != nullptr && unit->IsNavy())
      ships += unit->GetSubUnitCount();
  return CFixedPoint(ships);
}

// --- Politics ---

CFaction* CCountry::GetFaction() const
{
  // The null faction stands in for a missing one, so callers can ask the result questions without
  // a null test. To learn whether the country really belongs to a faction, use HasFaction rather
  // than comparing this pointer with null.
  return m_Faction != nullptr ? m_Faction : CNullFaction::GetInstance();
}

// The pointer alone does not settle it: a faction that reports itself invalid counts as none.
bool CCountry::HasFaction() const { return m_Faction != nullptr && m_Faction->IsValid(); }

bool CCountry::IsFactionLeader() const
{
  // A faction without members is ruled out before its leader is asked for.
  if (m_Faction == nullptr || m_Faction->GetNumberOfMembers() == 0)
    return false;
  return m_Faction->GetFactionLeader().GetIndex() == m_Tag.GetIndex();
}

// --- Diplomacy and war ---

bool CCountry::IsNeighbour(const CCountryTag& other) const
{
  // The flags are indexed by country index. A tag whose index is negative or beyond the table
  // reads as no neighbour.
  const int32_t index = other.GetIndex();
  return index >= 0 && static_cast<size_t>(index) < m_NeighbourFlags.size() &&
         m_NeighbourFlags[static_cast<size_t>(index)] != 0;
}

// Changes this country's flag and leaves the other country's table alone, so a border known to
// both sides takes a call on each. The table is not grown here: an index beyond its size is
// ignored, so it must have been sized before the flags are set.
void CCountry::SetNeighbour(const CCountryTag& other, bool neighbour)
{
  const int32_t index = other.GetIndex();
  if (index >= 0 && static_cast<size_t>(index) < m_NeighbourFlags.size())
    m_NeighbourFlags[static_cast<size_t>(index)] = neighbour ? 1 : 0;
}

CFixedPoint CCountry::GetDiplomaticDistance(const CCountryTag& other) const
{
  const CProvince* own = GetActingCapitalLocation();
  const CCountry* country = other.GetCountry();
  const CProvince* theirs = country != nullptr ? country->GetActingCapitalLocation() : nullptr;
  // Zero also stands for an unknown distance, when either side has no acting capital or the tag
  // has no country. A caller that takes small values as near must tell this case apart itself.
  if (own == nullptr || theirs == nullptr)
    return CFixedPoint();
  return CFixedPoint(own->GetDistanceTo(theirs));
}

// Finds the countries that could be released: they own no province, have a core on a province this
// country both owns and controls, and have their capital among the provinces owned here. The
// result is a member list emptied and refilled by each call, so a reference from an earlier call
// shows the new content; copy it to keep it. Without a game state the list is empty.
CCountryList& CCountry::GetPossiblePuppets()
{
  m_PossiblePuppets.RemoveAll();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return m_PossiblePuppets;
  for (const int32_t id : m_OwnedProvinces.GetIds())
  {
    const CProvince* province = state->GetProvince(id);
    // The own capital province is passed over, so a country whose core lies there alone is not
    // proposed.
    if (province == nullptr || id == m_CapitalId || !(province->GetController() == m_Tag))
      continue;
    for (const CCountryTag& core : province->GetCores())
    {
      const CCountry* country = core.GetCountry();
      // The last test keeps a country with cores on several provinces from being listed more than
      // once.
      if (country == nullptr || country == this || country->GetNumberOfOwnedProvinces() > 0 ||
          m_PossiblePuppets.Contains(core))
        continue;
      // Here owning the candidate's capital is enough, whereas the core province that led here
      // must be controlled too. A country with a core on owned province 12 and its capital at 40
      // is listed if 40 is owned as well.
      if (country->GetCapitalId() != 0 && m_OwnedProvinces.Contains(country->GetCapitalId()))
        m_PossiblePuppets.Append(core);
    }
  }
  return m_PossiblePuppets;
}

// Walks the whole country table for governments in exile whose capital this country controls. Like
// the possible puppets, the result is a member list refilled on each call. An index comes up once,
// so no test for duplicates is needed.
CCountryList& CCountry::GetPossibleLiberations()
{
  m_PossibleLiberations.RemoveAll();
  const CCountryDataBase& table = *CCountryDataBase::GetInstance();
  for (int32_t index = 0; index < table.GetCountryCount(); ++index)
  {
    const CCountry* country = table.GetCountry(index);
    // A candidate must still own provinces, while a possible puppet must own none, so no country
    // can qualify for both lists at the same moment. An exile that counts this country as its
    // enemy is left out.
    if (country == nullptr || country == this || !country->IsGovernmentInExile() ||
        country->GetNumberOfOwnedProvinces() == 0 || country->IsEnemy(m_Tag))
      continue;
    const CProvince* capital = country->GetCapitalLocation();
    if (capital != nullptr && capital->GetController() == m_Tag)
      m_PossibleLiberations.Append(country->GetCountryTag());
  }
  return m_PossibleLiberations;
}

// Gives how near the country is to surrender, from 0 to 1, as the occupied share measured against
// national unity. An occupation of 0.300 at a unity of 60 gives 0.300 / 0.600 = 0.500; an
// occupation of 0.900 at the same unity would give 1.500 and is held at 1.
CFixedPoint CCountry::GetSurrenderLevel() const
{
  // Tested before the controlled provinces: a government in exile that controls nothing would
  // otherwise report full surrender.
  if (m_GovernmentInExile)
    return CFixedPoint();
  if (m_ControlledProvinces.IsEmpty())
    return CFixedPoint::One();
  // Half the unity surrenders at half the loss.
  const CFixedPoint unity = m_NationalUnity / CFixedPoint(100);
  // Guards the division below. It looks at the unity after it was divided by 100, so a value which
  // that step brings down to zero is caught too.
  if (unity <= CFixedPoint())
    return CFixedPoint::One();
  return std::clamp(GetOccupation() / unity, CFixedPoint(), CFixedPoint::One());
}

// Measures how much of its home region a country at war has lost: 1 minus the held share of the
// war value, taken over owned core provinces in the acting capital's area and the areas next to
// it. Losing control of the capital proper adds 0.100. At peace the result is 0.
CFixedPoint CCountry::CalcDesperation() const
{
  if (!m_AtWar)
    return CFixedPoint();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CProvince* actingCapital = GetActingCapitalLocation();
  const COwnerArea* capitalArea = actingCapital != nullptr ? actingCapital->GetOwnerArea() : nullptr;
  int64_t total = 0;
  int64_t held = 0;
  if (state != nullptr && capitalArea != nullptr)
    for (const int32_t id : m_CoreProvinces)
    {
      const CProvince* province = state->GetProvince(id);
      const COwnerArea* area = province != nullptr ? province->GetOwnerArea() : nullptr;
      // A core province that another country owns drops out of both sums. One still owned but
      // controlled by another counts in the total and not in the held part, and that difference is
      // what raises desperation.
      if (area == nullptr || !area->IsValid() || !(province->GetOwner() == m_Tag))
        continue;
      // Near means the capital's area itself or a direct neighbour of it; areas two steps away do
      // not count.
      bool near = area == capitalArea;
      for (const COwnerArea::SNeighbour* neighbour : area->GetNeighbours())
        near = near || neighbour->area == capitalArea;
      if (!near)
        continue;
      // Provinces weigh by war value and not by number, so one valuable loss can outweigh several
      // small ones.
      const int32_t value = CalcWarValue(*province);
      total += value;
      if (province->GetController() == m_Tag)
        held += value;
    }
  // Keeps the division valid when no province qualified, or when there is no game state or acting
  // capital area. The held sum is then 0, so such a country comes out at 1.000 and not at 0.
  if (total < 1)
    total = 1;
  // With 300 held of 400 the share is 300 * 1000 / 400 = 750 thousandths, and desperation is
  // 0.250. The sums are 64 bits wide, which leaves room for the multiplication by 1000.
  CFixedPoint desperation =
      CFixedPoint::One() - CFixedPoint::FromRaw(static_cast<int32_t>(held * 1000 / total));
  const CProvince* capital = GetCapitalLocation();
  // Added without a cap, so a country that holds nothing near and has lost its capital reaches
  // 1.100. Callers must not take 1 as the upper limit.
  if (capital != nullptr && !(capital->GetController() == m_Tag))
    desperation += CFixedPoint::FromRaw(100);
  return desperation;
}

float CCountry::GetPeaceTermTotalValue() const
{
  float total = 0.0f;
  for (float value : m_PeaceTerms)
    total += value;
  return total;
}

// An index outside the table reads as 0, and the set, add and subtract calls below ignore such an
// index, so a caller gets no sign that it was wrong.
float CCountry::GetPeaceTermValue(int32_t index) const
{
  return index >= 0 && static_cast<size_t>(index) < m_PeaceTerms.size() ? m_PeaceTerms[static_cast<size_t>(index)]
                                                                         : 0.0f;
}

void CCountry::SetPeaceTermValue(int32_t index, float value)
{
  if (index >= 0 && static_cast<size_t>(index) < m_PeaceTerms.size())
    m_PeaceTerms[static_cast<size_t>(index)] = value;
}

void CCountry::AddPeaceTermValue(int32_t index, float value)
{
  if (index >= 0 && static_cast<size_t>(index) < m_PeaceTerms.size())
    m_PeaceTerms[static_cast<size_t>(index)] += value;
}

// There is no floor at zero: taking 3 from a term of 2 leaves -1, and the total value then counts
// that negative amount.
void CCountry::SubtractPeaceTermValue(int32_t index, float value)
{
  if (index >= 0 && static_cast<size_t>(index) < m_PeaceTerms.size())
    m_PeaceTerms[static_cast<size_t>(index)] -= value;
}

void CCountry::ClearPeaceTermValues()
{
  // Resets the values and leaves the table's size as it is, so the same indices stay valid
  // afterwards.
  m_PeaceTerms.fill(0.0f);
}

// True as soon as one presence that passes the filter has a priority of exactly 3. The amount of
// spies plays no part in the answer.
bool CCountry::IsHighSpyActivity() const
{
  constexpr int32_t HIGH_PRIORITY = 3;
  for (const CSpyPresence& presence : m_SpyPresence)
  {
    const CCountryTag& target = presence.GetTarget();
    const bool own = target.GetIndex() == m_Tag.GetIndex();
    // The own tag is accepted before the filter applies, so a presence at home counts even if the
    // country itself has a rebel tag. Presences in other countries are skipped when their tag is
    // null or a rebel one.
    if (!own && (target.IsNull() || IsRebelTag(target)))
      continue;
    if (presence.GetPriority() == HIGH_PRIORITY)
      return true;
  }
  return false;
}

// --- Military ---

CFixedPoint CCountry::CalculateReinforcementMultiplier() const
{
  // The modifier is added to one, not multiplied into it: a bonus of 0.250 gives 1.250, and a
  // negative modifier brings the result below one.
  return CFixedPoint::One() + m_GlobalModifier.GetValueFlexible(MODIFIER_REINFORCEMENT_BONUS);
}

// Fixed-point values are held in thousandths, and the integer division drops the started spy:
// 2.900 is 2900 raw and gives 2. The spies are read from GetPool, so they come from the stockpile
// when the country is in exile or has no acting capital.
int32_t CCountry::GetNumberOfFreeSpies() const { return GetPool().Get(GOODS_SPIES).GetRaw() / 1000; }

int32_t CCountry::GetSubUnitTypeValue(int32_t type) const
{
  return type >= 0 && static_cast<size_t>(type) < m_SubUnitTypeValues.size()
             ? m_SubUnitTypeValues[static_cast<size_t>(type)]
             : 0;
}

// Null gives false, so a false answer does not prove that a unit is fighting.
bool IsUnitNotInCombat(const CUnit* unit) { return unit != nullptr && !unit->IsInCombat(); }

// --- Economy, production and research ---

CGoodsPool& CCountry::GetPool()
{
  // The country's goods lie in the acting capital's province; the stockpile serves in exile or
  // when there is no acting capital. The choice is made afresh on each call, so a reference held
  // while the acting capital moves or the government goes into exile still points at the former
  // pool. Fetch it again after such a change.
  if (!m_GovernmentInExile)
    if (CProvince* capital = GetActingCapitalLocation())
      return capital->GetPool();
  return GetStockpile();
}

const CGoodsPool& CCountry::GetPool() const
{
  // Must choose by the same rule as the version above, or readers of a const country would see
  // other goods than the ones the non-const callers change.
  if (!m_GovernmentInExile)
    if (const CProvince* capital = GetActingCapitalLocation())
      return capital->GetPool();
  return GetStockpile();
}

// The pointer is lent: m_Distribution keeps ownership, so the caller must not delete it. An index
// out of range gives null.
CDistributionSetting* CCountry::GetProductionDistributionAt(int32_t index) const
{
  if (index < 0 || index >= static_cast<int32_t>(m_Distribution.size()))
    return nullptr;
  return m_Distribution[static_cast<size_t>(index)].get();
}

CFixedPoint CCountry::GetTotalCoreBuildingLevels(int32_t index) const
{
  return index >= 0 && static_cast<size_t>(index) < m_CoreBuildingLevels.size()
             ? m_CoreBuildingLevels[static_cast<size_t>(index)]
             : CFixedPoint();
}

// Turns the technology indices in m_Research into pointers. The vector is a member refilled by
// each call, so do not call this again while walking an earlier result: its iterators would no
// longer be valid. An index without a technology is skipped, so the list can be shorter than
// m_Research.
std::vector<CTechnology*>& CCountry::GetCurrentResearch()
{
  m_CurrentResearch.clear();
  const CTechnologyDataBase* technologies = CTechnologyDataBase::GetInstance();
  for (const auto& [index, progress] : m_Research)
    if (CTechnology* technology = technologies->GetTechnologyByIndex(index))
      m_CurrentResearch.push_back(technology);
  return m_CurrentResearch;
}

// Works as the current research does, on a vector of its own, so the two lists do not disturb each
// other. The priority is not passed on and nothing is sorted by it: the goals come in the order
// m_TechGoals is walked.
std::vector<CTechnology*>& CCountry::GetCurrentGoals()
{
  m_CurrentGoals.clear();
  const CTechnologyDataBase* technologies = CTechnologyDataBase::GetInstance();
  for (const auto& [index, priority] : m_TechGoals)
    if (CTechnology* technology = technologies->GetTechnologyByIndex(index))
      m_CurrentGoals.push_back(technology);
  return m_CurrentGoals;
}

void CCountry::InitTransportsFromEconomy()
{
  // A number already set is kept, so repeated calls do not overwrite it. Zero doubles as not set:
  // a rating of 1.000 gives 500 / 1000 = 0, and a later call works it out anew.
  if (m_Convoys != 0)
    return;
  // Half the rating, whole transports only: a rating of 17.800 gives 8.
  m_Convoys = (m_EconomyRating * CFixedPoint::FromRaw(500)).GetRaw() / 1000;
}

// Clears the total and the amounts by item together, so that the two agree before upkeep is summed
// again. The table by item keeps its size, and indices into it stay valid.
void CCountry::ResetUpkeep()
{
  m_Upkeep = CFixedPoint();
  std::fill(m_UpkeepByItem.begin(), m_UpkeepByItem.end(), CFixedPoint());
}

// --- Lua face ---

namespace
{
// "iterator" marks a list that Lua walks instead of receiving the container.
const SLuaMember COUNTRY_LUA_MEMBERS[] = {
    {"Exists", "(self)", "CCountry::Exists: owns at least one province"},
    {"GetCountryTag", "(self)", "CCountry::GetCountryTag: the own tag"},
    {"GetOwnedProvinces", "(self) iterator", "CCountry::GetOwnedProvinces: province ids"},
    {"GetControlledProvinces", "(self) iterator", "CCountry::GetControlledProvinces: province ids"},
    {"GetCoreProvinces", "(self) iterator", "CCountry::GetCoreProvinces: province ids"},
    {"GetNumberOfOwnedProvinces", "(self)", "CCountry::GetNumberOfOwnedProvinces"},
    {"GetNumberOfControlledProvinces", "(self)", "CCountry::GetNumberOfControlledProvinces"},
    {"GetCapital", "(self)", "CCountry::GetCapital: the acting capital's province id"},
    {"GetCapitalLocation", "(self)", "CCountry::GetCapitalLocation: the capital's CProvince"},
    {"GetActingCapitalLocation", "(self)", "CCountry::GetActingCapitalLocation: the acting capital's CProvince"},
    {"GetAreActingCapitalsOnSameContinent", "(self, CCountry)", "CCountry::GetAreActingCapitalsOnSameContinent"},
    {"GetUnits", "(self)", "CCountry::GetUnits: the unit list"},
    {"GetUnitsIterator", "(self) iterator", "CCountry::GetUnits: the same list, walked"},
    {"GetTotalPopulation", "(self)", "CCountry::GetTotalPopulation"},
    {"GetAirBases", "(self) iterator", "CCountry::GetAirBases: provinces"},
    {"GetNavalBases", "(self) iterator", "CCountry::GetNavalBases: provinces"},
    {"GetNumOfAirfields", "(self)", "CCountry::GetNumOfAirfields: the count of the air bases"},
    {"GetNumOfPorts", "(self)", "CCountry::GetNumOfPorts"},
    {"GetRules", "(self)", "CCountry::GetRules: CRule"},
    {"GetFlags", "(self)", "CCountry::GetFlags: CFlags"},
    {"GetVariables", "(self)", "CCountry::GetVariables: CVariables"},
    {"GetGlobalModifier", "(self)", "CCountry::GetGlobalModifier: CModifier"},
    {"GetStrategy", "(self)", "CCountry::GetAIStrategy: CAIStrategy"},
    {"SessionPost", "(self, CCommand)", "CCountry::SessionPost: posts to the controller's session"},
    {"GetGovernment", "(self)", "CCountry::GetGovernment: the government's CPoliticsChoice"},
    {"GetRulingIdeology", "(self)", "CCountry::GetRulingIdeology: CIdeology"},
    {"AccessIdeologyOrganization", "(self)", "CCountry::GetOrganization: CIdeologyData"},
    {"AccessIdeologyPopularity", "(self)", "CCountry::GetPopularity: CIdeologyData"},
    {"GetMinisters", "(self) iterator", "CCountry::GetMinisters: by government position"},
    {"GetMinister", "(self, position index)", "CCountry::GetMinister"},
    {"GetPossibleMinisters", "(self) iterator", "CCountry::GetPossibleMinisters"},
    {"GetHistoricalMinisters", "(self) iterator", "CCountry::GetHistoricalMinisters"},
    {"GetLaw", "(self, CPoliticsGroup)", "CCountry::GetLaw: CPoliticsChoice"},
    {"GetLawFromIndex", "(self, number)", "CCountry::GetLawFromIndex"},
    {"GetNIdea", "(self, CPoliticsGroup)", "CCountry::GetNIdea: CPoliticsChoice"},
    {"GetNIdeaFromIndex", "(self, number)", "CCountry::GetNIdeaFromIndex"},
    {"GetPolicy", "(self, CPoliticsGroup)", "CCountry::GetPolicy: CPoliticsChoice"},
    {"GetPolicyFromIndex", "(self, number)", "CCountry::GetPolicyFromIndex"},
    {"GetLastElectionDate", "(self)", "CCountry::GetLastElection: a date"},
    {"GetDissent", "(self)", "CCountry::GetDissent: percent"},
    {"GetNationalUnity", "(self)", "CCountry::GetNationalUnity: percent"},
    {"GetNeutrality", "(self)", "CCountry::GetNeutrality: percent"},
    {"GetEffectiveNeutrality", "(self)", "CCountry::GetEffectiveNeutrality"},
    {"GetMaxNeutralityForWarWith", "(self, tag)", "CCountry::GetMaxNeutralityForWarWith"},
    {"IsGovernmentInExile", "(self)", "CCountry::IsGovernmentInExile"},
    {"IsMobilized", "(self)", "CCountry::IsMobilized"},
    {"GetPrestige", "(self)", "CCountry::GetPrestige"},
    {"GetAlignment", "(self)", "CCountry::GetAlignment: CAlignment"},
    {"GetAlignmentCord", "(self)", "CCountry::GetAlignmentCord: a point of two fixed-point values"},
    {"GetFaction", "(self)", "CCountry::GetFaction: the null faction when none"},
    {"HasFaction", "(self)", "CCountry::HasFaction"},
    {"IsFactionLeader", "(self)", "CCountry::IsFactionLeader"},
    {"HasNeighborInFaction", "(self, CFaction)", "CCountry::HasNeighborInFaction"},
    {"IsNeighbourToFactionHostile", "(self, CFaction, boolean)", "CCountry::IsNeighbourToFactionHostile"},
    {"CalcDesperation", "(self)", "CCountry::CalcDesperation"},
    {"GetDiplomacy", "(self) iterator", "CCountry::GetDiplomacyList: CDiplomacyStatus by country index"},
    {"GetRelation", "(self, tag)", "CCountry::GetRelation: CDiplomacyStatus"},
    {"GetAllies", "(self) iterator", "CCountry::GetAllies: tags"},
    {"GetNumOfAllies", "(self)", "CCountry::GetNumOfAllies"},
    {"CalculateIsAllied", "(self, tag)", "CCountry::CalculateIsAllied"},
    {"GetVassals", "(self) iterator", "CCountry::GetVassals: tags"},
    {"GetOverlord", "(self)", "CCountry::GetOverlord: the null tag when independent"},
    {"IsPuppet", "(self)", "CCountry::IsPuppet"},
    {"IsSubject", "(self)", "CCountry::IsPuppet"},
    {"GetCurrentAtWarWith", "(self) iterator", "CCountry::GetCurrentAtWarWith: tags"},
    {"IsAtWar", "(self)", "CCountry::IsAtWar"},
    {"IsEnemy", "(self, tag)", "CCountry::IsEnemy"},
    {"IsFriend", "(self, tag, boolean)", "CCountry::IsFriend"},
    {"GetNeighbours", "(self) iterator", "CCountry::GetNeighbours: tags"},
    {"IsNeighbour", "(self, tag)", "CCountry::IsNeighbour"},
    {"GetDiplomaticInfluence", "(self)", "CCountry::GetDiploInfluence"},
    {"CalculateNumberOfActiveInfluences", "(self)", "CCountry::CalculateNumberOfActiveInfluences"},
    {"HasDiplomatEnroute", "(self, tag)", "CCountry::HasDiplomatEnroute"},
    {"GetDiplomaticDistance", "(self, tag)", "CCountry::GetDiplomaticDistance"},
    {"GetHighestThreat", "(self)", "CCountry::GetHighestThreat: a tag"},
    {"CanBreakNAPWith", "(self, tag)", "CCountry::CanBreakNAPWith"},
    {"GetPossiblePuppets", "(self) iterator", "CCountry::GetPossiblePuppets: rebuilt on each call"},
    {"CanCreatePuppet", "(self)", "CCountry::CanCreatePuppet"},
    {"GetPossibleLiberations", "(self) iterator", "CCountry::GetPossibleLiberations: rebuilt on each call"},
    {"MayLiberateCountries", "(self)", "CCountry::MayLiberateCountries"},
    {"GetSurrenderLevel", "(self)", "CCountry::GetSurrenderLevel: a share"},
    {"GetPeaceTermTotalValue", "(self)", "CCountry::GetPeaceTermTotalValue: a number"},
    {"HasIncomingTradeOffer", "(self)", "CCountry::HasIncomingTradeOffer: always false"},
    {"AIGetTradeRoutes", "(self) iterator", "CCountry::AIGetTradeRoutes: refilled on each call"},
    {"NeedConvoyToTradeWith", "(self, tag)", "CCountry::NeedConvoyToTradeWith"},
    {"GetSpyingOnUs", "(self) iterator", "CCountry::GetSpyingOnUs: tags"},
    {"IsHighSpyActivity", "(self)", "CCountry::IsHighSpyActivity"},
    {"GetManpower", "(self)", "CCountry::GetManpower"},
    {"GetMaxManpower", "(self)", "CCountry::GetMaxManpower"},
    {"HasExtraManpowerLeft", "(self)", "CCountry::HasExtraManpowerLeft"},
    {"GetReinfManpowerNeeded", "(self)", "CCountry::GetReinfManpowerNeeded"},
    {"GetRequiredManpowerForPool", "(self)", "CCountry::GetRequiredManpowerForPool"},
    {"GetRequiredManpowerForQueue", "(self)", "CCountry::GetRequiredManpowerForQueue"},
    {"CalculateReinforcementMultiplier", "(self)", "CCountry::CalculateReinforcementMultiplier"},
    {"GetOfficerRatio", "(self)", "CCountry::GetOfficerRatio"},
    {"GetPooledSubUnitCounts", "(self)", "CCountry::GetPooledSubUnitCounts: by sub-unit type"},
    {"GetProductionSubUnitCounts", "(self)", "CCountry::GetProductionSubUnitCounts: by sub-unit type"},
    {"GetDeployedSubUnitCounts", "(self)", "CCountry::GetDeployedSubUnitCounts: by sub-unit type"},
    {"GetTheatreSubUnitNeedCounts", "(self)", "CCountry::GetTheatreSubUnitNeedCounts: by sub-unit type"},
    {"GetSubUnitBuild", "(self, number)", "CCountry::GetSubUnitBuild"},
    {"HasFilledProdQueue", "(self)", "CCountry::HasFilledProdQueue"},
    {"GetConvoys", "(self) iterator", "CCountry::GetConvoyList: the convoys"},
    {"GetTransports", "(self)", "CCountry::GetConvoys: the spare transports"},
    {"GetEscorts", "(self)", "CCountry::GetEscorts"},
    {"GetTotalNeededTransports", "(self)", "CCountry::GetTotalNeededTransports"},
    {"GetTotalConvoyTransports", "(self)", "CCountry::GetTotalConvoyTransports"},
    {"GetTotalNeededConvoyTransports", "(self)", "CCountry::GetTotalNeededConvoyTransports"},
    {"GetConvoyBuildCost", "(self)", "CCountry::GetConvoyBuildCost"},
    {"GetConvoyBuildTime", "(self)", "CCountry::GetConvoyBuildTime"},
    {"GetEscortBuildCost", "(self)", "CCountry::GetEscortBuildCost"},
    {"GetEscortBuildTime", "(self)", "CCountry::GetEscortBuildTime"},
    {"GetBuildCost", "(self, CBuilding)", "CCountry::GetBuildCost"},
    {"GetBuildCostIC", "(self, sub-unit type, number, boolean)", "CCountry::GetBuildCostIC"},
    {"GetBuildCostMP", "(self, sub-unit type, boolean)", "CCountry::GetBuildCostMP"},
    {"GetBuildTime", "(self, sub-unit type, number)", "CCountry::GetBuildTime: whole days"},
    {"GetMajorRating", "(self)", "CCountry::GetMajorRating"},
    {"GetMilitaryRating", "(self)", "CCountry::GetMilitaryRating"},
    {"GetEconomyRating", "(self)", "CCountry::GetEconomyRating"},
    {"GetDiplomacyRating", "(self)", "CCountry::GetDiplomacyRating"},
    {"IsMajor", "(self)", "CCountry::IsMajor"},
    {"GetDefconLevel", "(self)", "CCountry::GetDefcon"},
    {"GetNuclearForces", "(self)", "CCountry::GetNuclearForces: CNuclearForces"},
    {"GetNukeLauncher", "(self)", "CCountry::GetNukeLauncher: a tag"},
    {"GetStrategicWarfare", "(self)", "CCountry::GetStrategicWarfare: CStrategicWarfare"},
    {"GetSpyCards", "(self)", "CCountry::GetSpyCards: owned, in order"},
    {"GetNumberOfFreeSpies", "(self)", "CCountry::GetNumberOfFreeSpies: whole spies"},
    {"GetPool", "(self)", "CCountry::GetPool: CGoodsPool"},
    {"GetHomeProduced", "(self)", "CCountry::GetHomeProduced: CGoodsPool"},
    {"GetTotalProduced", "(self)", "CCountry::GetTotalProduced: CGoodsPool"},
    {"GetConvoyedIn", "(self)", "CCountry::GetConvoyedIn: CGoodsPool"},
    {"GetConvoyedOut", "(self)", "CCountry::GetConvoyedOut: CGoodsPool"},
    {"GetTradedFor", "(self)", "CCountry::GetTradedFor: CGoodsPool"},
    {"GetTradedForSansAlliedSupply", "(self)", "CCountry::GetTradedForSansAlliedSupply: CGoodsPool"},
    {"GetTradedAway", "(self)", "CCountry::GetTradedAway: CGoodsPool"},
    {"GetTradedAwaySansAlliedSupply", "(self)", "CCountry::GetTradedAwaySansAlliedSupply: CGoodsPool"},
    {"GetConvoyLeasing", "(self)", "CCountry::GetConvoyLeasing: CGoodsPool"},
    {"GetDailyIncome", "(self, goods)", "CCountry::GetDailyIncome"},
    {"GetDailyExpense", "(self, goods)", "CCountry::GetDailyExpense"},
    {"GetDailyNeed", "(self, goods)", "CCountry::GetDailyNeed"},
    {"GetDailyBalance", "(self, goods)", "CCountry::GetDailyBalance"},
    {"GetMinStockpile", "(self, goods)", "CCountry::GetMinStockpile"},
    {"GetMaxStockpile", "(self, goods)", "CCountry::GetMaxStockpile"},
    {"GetMoneyBalanceAverage", "(self)", "CCountry::GetMoneyBalanceAverage"},
    {"GetSupplyBalanceAverage", "(self)", "CCountry::GetSupplyBalanceAverage"},
    {"GetAvailableBudget", "(self)", "CCountry::GetAvailableBudget"},
    {"GetFactoryRateInGDP", "(self)", "CCountry::GetFactoryRateInGDP"},
    {"GetServicesRateInGDP", "(self)", "CCountry::GetServicesRateInGDP"},
    {"GetGetConsumerRateInGDP", "(self)", "CCountry::GetConsumerRateInGDP"},
    {"GetProductionDistributionAt", "(self, number)", "CCountry::GetProductionDistributionAt: CDistributionSetting"},
    {"GetConstructions", "(self) iterator", "CCountry::GetConstructions: the production queue"},
    {"HasConstruction", "(self)", "CCountry::HasConstruction"},
    {"IsBuildingAllowed", "(self, CBuilding, CProvince)", "CCountry::IsBuildingAllowed"},
    {"GetNumOfEcoBuildings", "(self, number)", "CCountry::GetNumOfEcoBuildings"},
    {"GetNumOfEcoBuildingsUnderConstruction", "(self, number)", "CCountry::GetNumOfEcoBuildingsUnderConstruction"},
    {"GetTotalCoreBuildingLevels", "(self, number)", "CCountry::GetTotalCoreBuildingLevels"},
    {"GetTechnologyStatus", "(self)", "CCountry::GetTechnologyStatus: CTechnologyStatus"},
    {"GetCurrentResearch", "(self) iterator", "CCountry::GetCurrentResearch: refilled on each call"},
    {"GetNumberOfCurrentResearch", "(self)", "CCountry::GetNumberOfCurrentResearch"},
    {"GetCurrentGoals", "(self) iterator", "CCountry::GetCurrentGoals: refilled on each call"},
    {"ResearchGoals", "(self, number)", "CCountry::ResearchGoals"},
    {"AddGoal", "(self, string)", "CCountry::AddGoal"},
    {"GetAllowedResearchSlots", "(self)", "CCountry::GetAllowedResearchSlots: always 100"},
    {"GetNumOfTechnologiesDoneByFolder", "(self, string)", "CCountry::GetNumOfTechnologiesDoneByFolder"},
    {"GetPctOfTechnologiesDoneByFolder", "(self, string)", "CCountry::GetPctOfTechnologiesDoneByFolder: a share"},
};
} // namespace

// Hands out the description of the country's Lua members: the class name, the table above and its
// length. It is built once, on the first call, and lives until the process ends, so the reference
// may be kept. The length is taken from the table itself, so a new row needs no second change
// here.
const SLuaClass& GetCountryLuaClass()
{
  static const SLuaClass luaClass = {"CCountry", COUNTRY_LUA_MEMBERS, std::size(COUNTRY_LUA_MEMBERS)};
  return luaClass;
}
