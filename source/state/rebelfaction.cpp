// A rebel faction's record, save, queries, names and government (politics/rebelfaction.h).
#include "politics/rebelfaction.h"

#include "core/log.h"
#include "core/random.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "map/areas.h"
#include "politics/governmentdatabase.h"
#include "politics/ideology.h"
#include "politics/rebeltype.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "events/eventscope.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "state/logswitches.h"
#include "text/localisedtext.h"
#include "unit/subunit.h"
#include "unit/unit.h"

namespace
{
// Keeps one rebel faction's record and answers from it whom it fights, where it is active, which
// provinces may defect, what it is called and how it would govern. Armies are held as ids and
// provinces as numbers, and queries look up the objects when they need them, passing over those
// not found. The full constructor settles country, target and independence tag first, because the
// government and the name are worked out from them. A faction read from script gets its members
// one key at a time through ReadMember, and AfterRead then registers its id.
constexpr int32_t GOVERNMENT_SCORE = 1000;
constexpr int32_t IDEOLOGY_SCORE = 30000;
// Outweighs the ideology score: the current government alone reaches 51000, while another that
// allows the ideology reaches 31000.
constexpr int32_t CURRENT_GOVERNMENT_SCORE = 50000;

// Gives null for an unset tag, so callers test one result instead of checking the tag first.
CCountry* CountryOf(const CCountryTag& tag) { return tag.IsValid() ? tag.GetCountry() : nullptr; }

CProvince* ProvinceOf(int32_t id)
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetProvince(id) : nullptr;
}

// A failed read gives an empty tag, and ReadMember assigns the result either way, so the old value
// does not survive.
CCountryTag ReadTag(ScriptReader& reader)
{
  CString text;
  if (!reader.ReadString(text))
    return CCountryTag();
  return CCountryDataBase::GetInstance()->GetCountryByTag(text.GetCharPtr());
}

// Compares by index alone, so two tags with index 0 count as the same country. MayDefect therefore
// checks that m_Independence is set before matching it against cores.
bool SameCountry(const CCountryTag& a, const CCountryTag& b) { return a.GetIndex() == b.GetIndex(); }

CString TagText(const CCountryTag& tag) { return CString(tag.GetTag()); }

// Set while a saved game is read: the taken provinces of a save have had their sieges.
bool g_ReadingSave = false;
} // namespace

// The flag is shared by all factions and stays as set, so the caller must clear it after loading;
// otherwise province lists read later would skip their siege effects.
void SetReadingRebelSave(bool reading) { g_ReadingSave = reading; }

// The rebel tag is not among the members WriteMembers saves, so every constructor has to provide
// it.
CRebelFaction::CRebelFaction() : m_RebelTag(CCountryTag::Find("REB")) {}

CRebelFaction::CRebelFaction(const CID& id) : CRebelFaction() { RegisterId(id); }

CRebelFaction::CRebelFaction(const CCountryTag& firstTarget, CProvince* homeProvince, CRebelType* type)
    : m_Type(type), m_HomeProvince(homeProvince), m_RebelTag(CCountryTag::Find("REB"))
{
  if (homeProvince != nullptr)
  {
    // The faction's country is the controller of the home province, which in occupied land is not
    // the owner.
    m_Country = homeProvince->GetController();
    if (const CCountry* country = CountryOf(m_Country))
      m_Government = &country->GetGovernment();
  }
  if (firstTarget.IsValid())
    m_Targets.Append(firstTarget);
  if (type != nullptr)
    m_Independence = type->FindIndependenceTag(homeProvince);
  // Must follow the assignments above: ChooseGovernment reads m_Country, m_Independence and
  // m_HomeProvince, and the name is built from the country, the independence tag and the first
  // target.
  ChooseGovernment();
  UpdateName();
}

CRebelFaction::~CRebelFaction() = default;

CID CRebelFaction::NewId() { return NewRebelFactionId(); }

int32_t CRebelFaction::GetHomeProvinceId() const { return m_HomeProvince != nullptr ? m_HomeProvince->GetId() : 0; }

bool CRebelFaction::IsIndependenceType() const { return m_Type != nullptr && m_Type->HasIndependence(); }

CCountryTag CRebelFaction::GetDefectionTag(const CProvince&) const { return CCountryTag(); }

// Keeps each country at most once and returns the stored entry, old or new. The reference is good
// only while that entry stays in m_Targets.
const CCountryTag& CRebelFaction::AddTarget(const CCountryTag& tag)
{
  for (const CCountryTag& target : m_Targets)
    if (SameCountry(target, tag))
      return target;
  m_Targets.Append(tag);
  return m_Targets.GetTailData();
}

// --- Save ---

void CRebelFaction::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_ID, GetId());
  if (m_Type != nullptr)
    writer.WriteMember(KEYWORD_TYPE, m_Type->GetKey());
  writer.WriteMember(KEYWORD_NAME, GetName());
  writer.WriteMember(KEYWORD_COUNTRY, TagText(m_Country));
  if (m_Supporter.GetIndex() != 0)
    writer.WriteMember(KEYWORD_SUPPORTER, TagText(m_Supporter));
  // The order carries meaning: the head target supplies the EVIL text argument and the technology
  // of new regiments. Writing from the head and appending in ReadMember keeps it at the head.
  for (const CCountryTag& target : m_Targets)
    writer.WriteMember(KEYWORD_TARGET, TagText(target));
  writer.WriteMember(KEYWORD_INDEPENDENCE, TagText(m_Independence));
  if (m_Government != nullptr)
    writer.WriteMember(KEYWORD_GOVERNMENT, m_Government->GetKey());
  writer.WriteMember(KEYWORD_PROVINCE, GetHomeProvinceId());
  // Just the ids go into the faction's record; GetArmies finds the units again through the
  // registry.
  for (const CID& army : m_Armies)
    writer.WriteMember(KEYWORD_ARMY, army);
  writer.WriteKey(KEYWORD_PROVINCES);
  writer.BeginBlock();
  for (const int32_t id : m_Provinces)
    writer.WriteElement(id);
  writer.EndBlock();
}

void CRebelFaction::ReadMember(ScriptReader& reader, int32_t key)
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  // Highest province number: a count of 3000 gives 2999. Without a game state or provinces it is
  // 0, not -1.
  const int32_t lastProvince = state != nullptr ? std::max(state->GetProvinceCount() - 1, 0) : 0;
  switch (key)
  {
  case KEYWORD_NAME: ReadName(reader); return;
  case KEYWORD_TARGET:
  {
    const CCountryTag tag = ReadTag(reader);
    m_Targets.Append(tag);
    if (IsLogCategoryEnabled(LOG_REVOLT_RANDOM))
      KLOG(LOG_REVOLT_RANDOM) << "CRebelFaction::ReadMember target " << tag.GetTag() << std::endl;
    return;
  }
  case KEYWORD_TYPE:
  {
    CString text;
    if (reader.ReadString(text))
      m_Type = CRebelTypeDataBase::GetInstance()->GetRebelType(text);
    return;
  }
  case KEYWORD_PROVINCE:
  {
    int32_t id = 0;
    if (reader.ReadInt(id, 0, lastProvince))
      m_HomeProvince = ProvinceOf(id);
    return;
  }
  case KEYWORD_GOVERNMENT:
  {
    CString text;
    if (reader.ReadString(text))
      m_Government = CGovernmentDatabase::GetInstance()->GetGovernment(text);
    return;
  }
  case KEYWORD_COUNTRY: m_Country = ReadTag(reader); return;
  case KEYWORD_INDEPENDENCE: m_Independence = ReadTag(reader); return;
  case KEYWORD_SUPPORTER: m_Supporter = ReadTag(reader); return;
  case KEYWORD_ARMY:
  {
    CID id;
    if (reader.ReadId(id))
      m_Armies.Append(id);
    return;
  }
  case KEYWORD_UNIT:
  {
    // The army rises during the read, from m_HomeProvince and m_Type as they stand now. Both keys
    // must come before this one, or SpawnRebels has no province or unit type and raises nothing.
    int32_t count = 0;
    if (reader.ReadInt(count))
      SpawnRebels(m_HomeProvince, count);
    return;
  }
  case KEYWORD_PROVINCES:
  {
    // Gathered locally first, so that repeats drop out and the siege pass below covers the
    // provinces named in this block, not those the faction held before.
    CList<int32_t> read;
    ReadListElements(reader, [&read, lastProvince](ScriptReader& element, int32_t)
    {
      int32_t id = 0;
      if (element.ReadInt(id, 1, lastProvince) && !read.Contains(id))
        read.Append(id);
    });
    // All the provinces are added before the first siege test, so a condition that looks at the
    // faction's provinces meets the full list.
    for (const int32_t id : read)
      AddProvince(id);
    // Without this return, loading a game would apply the siege effects a second time.
    if (g_ReadingSave || m_Type == nullptr)
      return;
    for (const int32_t id : read)
    {
      CEventScope scope(NextRandom(RandomLocation("rebelfaction.cpp", __LINE__)));
      scope.rebelFaction = GetId();
      scope.province = id;
      if (m_Type->IsSiegeWon(scope))
        m_Type->ExecuteSiegeWonEffect(scope);
    }
    return;
  }
  default: CReferenceObject::ReadMember(reader, key); return;
  }
}

void CRebelFaction::AfterRead()
{
  // Waits until the whole record is read. A null id or an already registered faction is left
  // alone, so a repeated call does no harm.
  if (!GetId().IsNull() && !IsRegistered())
    TryRegisterId(GetId());
}

// --- Armies ---

void CRebelFaction::GetArmies(CList<CUnit*>& out) const
{
  // An id that finds nothing, or something other than a unit, becomes null in the cast and is
  // passed over. It stays in m_Armies, so that list can be longer than the result.
  for (const CID& id : m_Armies)
    if (CUnit* unit = dynamic_cast<CUnit*>(IdRegistry::Find(id)))
      out.Append(unit);
}

CList<CUnit*> CRebelFaction::GetUnits() const
{
  CList<CUnit*> armies;
  GetArmies(armies);
  return armies;
}

bool CRebelFaction::HasUnit(const CUnit* unit) const
{
  // The registry must return this very object; a different unit that merely carries a listed id is
  // refused.
  return unit != nullptr && !unit->GetId().IsNull() && m_Armies.Contains(unit->GetId()) &&
         IdRegistry::Find(unit->GetId()) == unit;
}

void CRebelFaction::AddUnit(CUnit* unit)
{
  if (unit != nullptr && !m_Armies.Contains(unit->GetId()))
    m_Armies.Append(unit->GetId());
}

void CRebelFaction::RemoveArmy(const CUnit* unit)
{
  if (unit != nullptr)
    m_Armies.Remove(unit->GetId());
}

// --- Queries ---

CFixedPoint CRebelFaction::GetTotalStrength() const
{
  CList<CUnit*> armies;
  GetArmies(armies);
  // The sums are 64-bit because raw values are multiplied together before the final division.
  int64_t manpower = 0;
  int64_t equipment = 0;
  int64_t ratios = 0;
  int64_t regiments = 0;
  for (const CUnit* army : armies)
  {
    manpower += army->GetManpowerStrength().GetRaw();
    equipment += army->GetEquipmentStrength().GetRaw();
    for (const std::unique_ptr<CSubUnit>& regiment : army->GetSubUnits())
    {
      ratios += regiment->GetStrengthRatio().GetRaw();
      ++regiments;
    }
  }
  // Mean strength ratio in raw units, where 1000 is one: ratios 500 and 1000 give 1500 * 1000 /
  // 2000 = 750. Manpower 3000 and equipment 1000 then yield 4000 * 750 / 1000 = 3000. No regiments
  // means strength 0, not a division by zero.
  const int64_t average = regiments > 0 ? ratios * 1000 / (regiments * 1000) : 0;
  return CFixedPoint::FromRaw(static_cast<int32_t>((manpower + equipment) * average / 1000));
}

CFixedPoint CRebelFaction::GetStrengthIn(const CCountryTag& country) const
{
  CList<CUnit*> armies;
  GetArmies(armies);
  // Each regiment adds a hundred times its ratio: raw 500 becomes 500 * 100000 / 1000 = 50000.
  // Only the province's controller decides whether an army counts; one without a location is left
  // out.
  int64_t sum = 0;
  for (const CUnit* army : armies)
    if (army->GetLocation() != nullptr && SameCountry(army->GetLocation()->GetController(), country))
      for (const std::unique_ptr<CSubUnit>& regiment : army->GetSubUnits())
        sum += int64_t{regiment->GetStrengthRatio().GetRaw()} * 100000 / 1000;
  return CFixedPoint::FromRaw(static_cast<int32_t>(sum));
}

int32_t CRebelFaction::CountRegimentsIn(const CCountryTag& country) const
{
  CList<CUnit*> armies;
  GetArmies(armies);
  int32_t count = 0;
  for (const CUnit* army : armies)
    if (army->GetLocation() != nullptr && SameCountry(army->GetLocation()->GetController(), country))
      count += static_cast<int32_t>(army->GetSubUnits().size());
  return count;
}

void CRebelFaction::GetProvincesControlledBy(const CCountryTag& country, CList<int32_t>& out) const
{
  for (const int32_t id : m_Provinces)
    if (const CProvince* province = ProvinceOf(id); province != nullptr && SameCountry(province->GetController(), country))
      out.Append(id);
}

void CRebelFaction::GetArmiesIn(const CCountryTag& country, CList<CUnit*>& out) const
{
  CList<CUnit*> armies;
  GetArmies(armies);
  // Stricter than CountRegimentsIn: an army on land that A controls but B owns is counted there
  // for A, yet not listed here unless B is the rebel tag.
  for (CUnit* army : armies)
    if (const CProvince* at = army->GetLocation(); at != nullptr && SameCountry(at->GetController(), country) &&
        (SameCountry(at->GetOwner(), country) || IsRebelTag(at->GetOwner())))
      out.Append(army);
}

bool CRebelFaction::IsActiveIn(const CCountryTag& country) const
{
  if (m_Finished)
    return false;
  // A faction without a type is treated as area-wide, which matches IsValidTarget, where a missing
  // type brings no country limit.
  const bool areaWide = m_Type == nullptr || m_Type->IsAreaWide();
  // A faction tied to one country stays active there until finished, even with no army or province
  // left.
  if (!areaWide && SameCountry(country, m_Country))
    return true;
  if (areaWide)
  {
    CList<CUnit*> armies;
    GetArmiesIn(country, armies);
    if (!armies.IsEmpty())
      return true;
  }
  CList<int32_t> held;
  GetProvincesControlledBy(country, held);
  return !held.IsEmpty();
}

bool CRebelFaction::IsEnemyOfAllTargets(const CCountryTag& tag) const
{
  const CCountry* country = CountryOf(tag);
  // With no targets the answer is true, which makes IsValidTarget reject the province. With
  // targets A and B, a country at war with A alone fails at B.
  for (const CCountryTag& target : m_Targets)
  {
    if (SameCountry(target, tag))
      return false;
    // Rebels have no war to look up, so a pair with a rebel tag passes as hostile.
    if (IsRebelTag(target) || IsRebelTag(tag))
      continue;
    if (country == nullptr || !country->IsAtWarWith(target))
      return false;
  }
  return true;
}

bool CRebelFaction::IsValidTarget(const CProvince* province) const
{
  if (province == nullptr)
    return false;
  // Rebels with a supporter leave alone the land of that supporter's friends.
  if (m_Supporter.GetIndex() != 0)
    if (const CCountry* owner = CountryOf(province->GetOwner()); owner != nullptr && owner->IsFriend(m_Supporter, true))
      return false;
  if (m_Type != nullptr && !m_Type->IsAreaWide() && !SameCountry(province->GetController(), m_Country))
    return false;
  // Both must be enemies of the targets. Land owned by target A stays valid under an occupier at
  // war with A, because A does not count as its own enemy.
  if (IsEnemyOfAllTargets(province->GetController()) && IsEnemyOfAllTargets(province->GetOwner()))
    return false;
  return true;
}

bool CRebelFaction::MayDefect(const CProvince* province) const
{
  if (province == nullptr)
    return false;
  // The controller's capital is refused first, so not even a matching core lets it defect.
  if (const CCountry* controller = CountryOf(province->GetController());
      controller != nullptr && controller->GetCapitalId() == province->GetId())
    return false;
  if (!IsValidTarget(province))
    return false;
  // A core of the country to be freed is enough by itself; otherwise the type decides.
  for (const CCountryTag& core : province->GetCores())
    if (m_Independence.GetIndex() != 0 && SameCountry(core, m_Independence))
      return true;
  return m_Type != nullptr && m_Type->HasDefection();
}

bool CRebelFaction::CoversProvince(int32_t id) const
{
  if (m_Provinces.Contains(id))
    return true;
  CList<CUnit*> armies;
  GetArmies(armies);
  for (const CUnit* army : armies)
    if (army->GetLocation() != nullptr && army->GetLocation()->GetId() == id)
      return true;
  return false;
}

// An unset tag asks about the faction's own provinces. A set tag searches that country's owned
// land in and next to the home area, whether or not the provinces are in m_Provinces. Results are
// appended to out, which is not cleared.
void CRebelFaction::CollectDefectingProvinces(CList<CProvince*>& out, const CCountryTag& tag) const
{
  if (tag.GetIndex() == 0)
  {
    GetDefectingProvinces(out);
    return;
  }
  const CCountry* country = CountryOf(tag);
  const COwnerArea* home = m_HomeProvince != nullptr ? m_HomeProvince->GetOwnerArea() : nullptr;
  if (country == nullptr || home == nullptr)
    return;
  for (const int32_t id : country->GetOwnedProvinces())
  {
    CProvince* province = ProvinceOf(id);
    if (province == nullptr)
      continue;
    const COwnerArea* area = province->GetOwnerArea();
    bool near = area == home;
    for (const COwnerArea::SNeighbour* neighbour : home->GetNeighbours())
      near = near || neighbour->area == area;
    if (near && MayDefect(province))
      out.Append(province);
  }
}

void CRebelFaction::GetDefectingProvinces(CList<CProvince*>& out) const
{
  for (const int32_t id : m_Provinces)
    if (CProvince* province = ProvinceOf(id); province != nullptr && MayDefect(province))
      out.Append(province);
}

// --- Names ---

CString CRebelFaction::FormatText(const CString& key) const
{
  LocalisedText text = GetText(STextLookupTag{"rebelfaction.cpp", __LINE__}, key);
  text.SetArgument(CString("COUNTRY"), TagText(m_Country));
  // INDEP and EVIL are supplied only when there is a country to name.
  if (m_Independence.GetIndex() != 0)
    text.SetArgument(CString("INDEP"), TagText(m_Independence));
  if (!m_Targets.IsEmpty() && m_Targets.GetHeadData().GetIndex() != 0)
    text.SetArgument(CString("EVIL"), TagText(m_Targets.GetHeadData()));
  return text.ToString(GetDisplayGrammar());
}

// Stores finished text, so a later change of country, target or independence tag shows only after
// another call. The description and army name are formatted afresh on each request.
void CRebelFaction::UpdateName()
{
  if (m_Type != nullptr)
    SetName(FormatText(m_Type->GetNameKey()));
}

CString CRebelFaction::GetDescription() const
{
  return m_Type != nullptr ? FormatText(m_Type->GetDescKey()) : CString();
}

CString CRebelFaction::GetArmyName() const { return m_Type != nullptr ? FormatText(m_Type->GetArmyKey()) : CString(); }

bool CRebelFaction::HasArmyNamed(const CString& name) const
{
  CList<CUnit*> armies;
  GetArmies(armies);
  for (const CUnit* army : armies)
    if (army->GetName() == name)
      return true;
  return false;
}

bool CRebelFaction::HasSubUnitNamed(const CString& name) const
{
  CList<CUnit*> armies;
  GetArmies(armies);
  for (const CUnit* army : armies)
    for (const std::unique_ptr<CSubUnit>& regiment : army->GetSubUnits())
      if (regiment->GetName() == name)
        return true;
  return false;
}

// The choice made before the loop is a fallback: an eligible government scores at least 1000 and
// so replaces it.
void CRebelFaction::ChooseGovernment()
{
  const CCountry* country = CountryOf(m_Country);
  const CGovernment* chosen = country != nullptr ? &country->GetGovernment() : nullptr;
  if ((chosen == nullptr || !chosen->IsValidForNewCountry()) && m_Independence.GetIndex() != 0)
    if (const CCountry* nation = CountryOf(m_Independence))
      chosen = &nation->GetGovernment();

  // The ideology the rebels stand for, or their supporter's (its guerrillas' or its own).
  const CIdeology* ideology = m_Type != nullptr ? m_Type->GetIdeology() : nullptr;
  // The supporter's ruling ideology takes the place of the type's own.
  if (const CCountry* supporter = m_Supporter.GetIndex() != 0 ? CountryOf(m_Supporter) : nullptr)
    ideology = &supporter->GetRulingIdeology();
  int32_t best = 0;
  const CGovernment* current = country != nullptr ? &country->GetGovernment() : nullptr;
  for (const CGovernment* government : CGovernmentDatabase::GetInstance()->GetGovernments())
  {
    if (government == nullptr || !government->IsValid() || !government->IsValidForNewCountry())
      continue;
    // A government that is both current and allows the ideology reaches 1000 + 30000 + 50000 =
    // 81000, the highest score possible.
    int32_t score = GOVERNMENT_SCORE;
    if (ideology != nullptr && government->AllowsIdeology(ideology))
      score += IDEOLOGY_SCORE;
    if (government == current)
      score += CURRENT_GOVERNMENT_SCORE;
    // Strictly greater, so the earlier government in the database's order wins a tie.
    if (score > best)
    {
      best = score;
      chosen = government;
    }
  }
  if (chosen == nullptr || !chosen->IsValid())
    if (const CCountry* controller = m_HomeProvince != nullptr ? CountryOf(m_HomeProvince->GetController()) : nullptr)
      chosen = &controller->GetGovernment();
  // The failure is logged but the result is stored anyway and may be null, which is why
  // WriteMembers tests m_Government.
  if (chosen == nullptr || !chosen->IsValid())
    KLOG(LOG_ERROR) << "Rebel Faction type '" << (m_Type != nullptr ? m_Type->GetTitle() : CString()) << "'"
                    << " in " << m_Country.GetTag() << " could not find a valid Government type." << std::endl;
  m_Government = chosen;
}

void CRebelFaction::HandBackProvinces()
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  // Walks a copy, so the loop does not depend on m_Provinces staying unchanged during
  // ChangeController. Both lists are emptied afterwards even without a game state; the units
  // themselves are not touched here.
  const CList<int32_t> provinces = m_Provinces;
  for (const int32_t id : provinces)
    if (CProvince* province = ProvinceOf(id); province != nullptr && state != nullptr)
      province->ChangeController(province->GetController(), state->GetCurrentDate(), false, true, false);
  m_Provinces.RemoveAll();
  m_Armies.RemoveAll();
}
