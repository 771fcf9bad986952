/*
 * Holds the terms of a peace between two countries, works out what may be asked, prices the terms,
 * puts them into words and saves them. The terms persist, while the winner and loser lists are
 * derived: SetSides rebuilds them from the current war, and m_Demand decides which party counts as
 * the winner. The four Collect methods run SetSides themselves and append to the caller's list
 * without emptying it. GetBeneficiary, GetTermsValue and UpdateBetter read the sides as last set,
 * so SetSides or a Collect method must run before them.
 */
#include "diplomacy/peaceoffer.h"

#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/war.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "province/surroundings.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <cstring>

namespace
{
CProvince* Province(int32_t id) { return CCurrentGameState::GetInstance()->GetProvince(id); }

// Tags are matched by their country index.
bool Holds(const CList<CCountryTag>& tags, const CCountryTag& tag)
{
  for (const CCountryTag& held : tags)
    if (held.GetIndex() == tag.GetIndex())
      return true;
  return false;
}

// Serves callers that have only a country index and no tag.
bool HoldsIndex(const CList<CCountryTag>& tags, int32_t index)
{
  for (const CCountryTag& held : tags)
    if (held.GetIndex() == index)
      return true;
  return false;
}

// The war value of every province the country owns.
int32_t OwnedWarValue(const CCountryTag& tag)
{
  // A tag without a country is worth 0, as is a country without provinces.
  const CCountry* country = tag.GetCountry();
  int32_t value = 0;
  if (country != nullptr)
    for (const int32_t id : country->GetOwnedProvinces())
      if (const CProvince* province = Province(id))
        value += CalcWarValue(*province);
  return value;
}

// A port alone is not enough: the naval base level must be above zero.
bool HasBase(const CProvince& province) { return province.HasPort() && province.GetNavalBaseLevel() > CFixedPoint(); }

CString Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// Ids that name no province are skipped. The separator depends on the text so far, so a skipped
// first id leaves no leading comma.
CString Joined(const CList<int32_t>& provinces)
{
  CString text;
  for (const int32_t id : provinces)
    if (const CProvince* province = Province(id))
      text += CString(text.IsEmpty() ? "" : ", ") + province->GetName();
  return text;
}

CString Joined(const CList<CCountryTag>& tags)
{
  CString text;
  for (const CCountryTag& tag : tags)
    text += CString(text.IsEmpty() ? "" : ", ") + tag.GetName();
  return text;
}

// Reads one id per call. An id the map does not know is reported and dropped, so the provinces
// must exist before an offer is read; a repeated id is dropped silently.
void ReadProvince(ScriptReader& reader, CList<int32_t>& provinces)
{
  int32_t id = 0;
  if (!reader.ReadInt(id))
    return;
  if (Province(id) == nullptr)
  {
    reader.ReportMalformed();
    return;
  }
  if (!provinces.Contains(id))
    provinces.Append(id);
}

// Resolves the tag through the country database, which must therefore be filled before an offer is
// read. Unknown tags are reported and dropped, duplicates dropped silently.
void ReadCountry(ScriptReader& reader, CList<CCountryTag>& tags)
{
  CString text;
  if (!reader.ReadString(text))
    return;
  const CCountryTag tag = CCountryDataBase::GetInstance()->GetCountryByTag(text.GetBuffer());
  if (!tag.IsValid())
  {
    reader.ReportMalformed();
    return;
  }
  if (!Holds(tags, tag))
    tags.Append(tag);
}
} // namespace

// Copies the terms and the m_Better flag, but leaves m_Winners and m_Losers as they were; run
// SetSides before relying on the sides of the copy.
void CPeaceOffer::Assign(const CPeaceOffer& other)
{
  m_Demand = other.m_Demand;
  m_Annex = other.m_Annex;
  m_Better = other.m_Better;
  m_Vassal = other.m_Vassal;
  m_Treasury = other.m_Treasury;
  m_Provinces = other.m_Provinces;
  m_Cores = other.m_Cores;
  m_ReleaseVassals = other.m_ReleaseVassals;
  m_ReleaseCountries = other.m_ReleaseCountries;
}

// Ids are kept unique because GetTermsValue counts each entry, so a duplicate would be priced
// twice.
void CPeaceOffer::AddProvince(int32_t id)
{
  if (!m_Provinces.Contains(id))
    m_Provinces.Append(id);
}

void CPeaceOffer::AddCore(int32_t id)
{
  if (!m_Cores.Contains(id))
    m_Cores.Append(id);
}

void CPeaceOffer::AddReleaseVassal(const CCountryTag& tag)
{
  if (!Holds(m_ReleaseVassals, tag))
    m_ReleaseVassals.Append(tag);
}

void CPeaceOffer::AddReleaseCountry(const CCountryTag& tag)
{
  if (!Holds(m_ReleaseCountries, tag))
    m_ReleaseCountries.Append(tag);
}

bool CPeaceOffer::ContainsReleaseVassal(int32_t index) const { return HoldsIndex(m_ReleaseVassals, index); }

bool CPeaceOffer::ContainsReleaseCountry(int32_t index) const { return HoldsIndex(m_ReleaseCountries, index); }

// The mode and m_Better are not terms. An offer for which this is false reads as a white peace in
// GetTermsText, and a treasury of zero or less does not count.
bool CPeaceOffer::HasTerm() const
{
  return m_Treasury > 0 || m_Vassal || m_Annex || !m_Cores.IsEmpty() || !m_Provinces.IsEmpty() ||
         !m_ReleaseCountries.IsEmpty() || !m_ReleaseVassals.IsEmpty();
}

// --- Sides and worth ---

void CPeaceOffer::SetSides(const CCountryTag& actor, const CCountryTag& recipient)
{
  // Both lists are emptied before the war is looked up, so without a war both sides stay empty and
  // the Collect methods add nothing. The tags passed in must not be references into these lists.
  m_Winners.RemoveAll();
  m_Losers.RemoveAll();
  // In a demand the actor gains and the recipient gives; in an offer it is the other way round.
  const CCountryTag& first = m_Demand ? actor : recipient;
  const CCountryTag& second = m_Demand ? recipient : actor;
  const CCountry* country = first.GetCountry();
  const CWar* war = country != nullptr ? country->GetRelation(second).GetWar() : nullptr;
  if (war == nullptr)
    return;
  const bool attacks = war->IsAttacker(first);
  const CList<CCountryTag>& own = attacks ? war->GetAttackers() : war->GetDefenders();
  const CList<CCountryTag>& other = attacks ? war->GetDefenders() : war->GetAttackers();
  // A whole side is bound only when its leader, the head of the war's list, is the one
  // negotiating. Any other member stands for itself alone, which limits what can be asked of it or
  // for it.
  if (!own.IsEmpty() && own.GetHeadData() == first)
    m_Winners = own;
  else
    m_Winners.Append(first);
  if (!other.IsEmpty() && other.GetHeadData() == second)
    m_Losers = other;
  else
    m_Losers.Append(second);
}

// Adds up the terms in whole war-value points. The vassal and country-release parts need m_Losers
// and count nothing while it is empty.
int32_t CPeaceOffer::GetTermsValue() const
{
  int32_t value = 0;
  if (m_Vassal && !m_Losers.IsEmpty())
    value += 2 * OwnedWarValue(m_Losers.GetHeadData());
  // A province its owner still controls costs double an occupied one: with a war value of 3 it
  // adds 12, or 6 once someone else controls it.
  for (const int32_t id : m_Provinces)
    if (const CProvince* province = Province(id))
      value += CalcWarValue(*province) * (province->GetOwner() == province->GetController() ? 4 : 2);
  // Each core is halved and rounded down on its own, so two cores of war value 5 add 2 + 2 = 4,
  // not 5.
  for (const int32_t id : m_Cores)
    if (const CProvince* province = Province(id))
      value += CalcWarValue(*province) / 2;
  for (const CCountryTag& vassal : m_ReleaseVassals)
    value += OwnedWarValue(vassal);
  if (!m_Losers.IsEmpty())
  {
    const CCountry* loser = m_Losers.GetHeadData().GetCountry();
    // Each released country costs a flat 5 plus the war value of the provinces the leading loser
    // owns that are its cores, so it has a price even without any such province.
    for (const CCountryTag& released : m_ReleaseCountries)
    {
      value += 5;
      if (loser != nullptr)
        for (const int32_t id : loser->GetOwnedProvinces())
          if (const CProvince* province = Province(id); province != nullptr && province->IsCoreOf(released))
            value += CalcWarValue(*province);
    }
  }
  // Money adds one point per 25, rounded down. A sum too small to count still gives a total of at
  // least 1: 10 alone gives 0, raised to 1, while 100 gives 4.
  if (m_Treasury > 0)
  {
    value += m_Treasury / 25;
    return value < 1 ? 1 : value;
  }
  return value;
}

// Sets m_Better only for a demand with terms in a running war; in every other case it ends up
// false. It does not refresh the sides, so they must already match these two countries.
void CPeaceOffer::UpdateBetter(const CCountryTag& actor, const CCountryTag& recipient)
{
  m_Better = false;
  const CCountry* country = actor.GetCountry();
  const CWar* war = country != nullptr ? country->GetRelation(recipient).GetWar() : nullptr;
  if (!m_Demand || !HasTerm() || war == nullptr)
    return;
  const int32_t score = war->GetWarScore(actor, recipient);
  // The terms must cost less than the score above 40: at a score of 60 they may be worth at most
  // 19, at 41 less than 1.
  m_Better = score >= 41 && GetTermsValue() < score - 40;
}

// Picks the winner that gets a province. Occupation comes first, then the leading winner's own
// core, then the first ally holding a core, and the leader when nobody has a claim. Without
// winners the result is NULL_COUNTRY_TAG.
CCountryTag CPeaceOffer::GetBeneficiary(const CProvince& province) const
{
  for (const CCountryTag& winner : m_Winners)
    if (province.GetController() == winner)
      return winner;
  if (m_Winners.IsEmpty())
    return NULL_COUNTRY_TAG;
  if (!province.IsCoreOf(m_Winners.GetHeadData()))
    for (const CCountryTag& winner : m_Winners)
      if (province.IsCoreOf(winner))
        return winner;
  return m_Winners.GetHeadData();
}

// Decides whether an owner can be made to give up its capital; CollectCedableProvinces asks this
// only for capitals. A province without an owning country passes.
bool CPeaceOffer::IsCapitalCedable(const CProvince& province)
{
  const CCountry* owner = province.GetOwner().GetCountry();
  if (owner == nullptr)
    return true;
  // A last province can be taken only from a puppet; for any other country this would take
  // everything it owns.
  if (owner->GetNumberOfOwnedProvinces() == 1)
    return owner->IsPuppet();
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  // A capital with a naval base stays while the owner has another province with one.
  if (HasBase(province))
    for (const int32_t id : owner->GetOwnedProvinces())
      if (const CProvince* other = state.GetProvince(id); other != nullptr && other != &province && HasBase(*other))
        return false;
  // A single adjacent province of the same owner is enough to keep the capital, so beyond the
  // last-province case only a capital cut off from its owner's other land can pass.
  if (const CProvinceTemplate* shape = province.GetTemplate())
    for (const CAdjacency& adjacency : shape->GetAdjacencies())
      if (const CProvince* neighbour = state.GetProvince(adjacency.neighbour);
          neighbour != nullptr && neighbour->GetOwner() == province.GetOwner())
        return false;
  return true;
}

// --- What may be asked ---

void CPeaceOffer::CollectCedableProvinces(const CCountryTag& actor, const CCountryTag& recipient,
                                          CList<int32_t>& provinces)
{
  SetSides(actor, recipient);
  for (const CCountryTag& loserTag : m_Losers)
  {
    const CCountry* loser = loserTag.GetCountry();
    if (loser == nullptr)
      continue;
    for (const int32_t id : loser->GetOwnedProvinces())
    {
      const CProvince* province = Province(id);
      if (province == nullptr || (id == loser->GetCapital() && !IsCapitalCedable(*province)))
        continue;
      // A core of a country the offer already releases is left out, so the same province is not
      // both ceded and set free.
      bool releasedCore = false;
      for (const CCountryTag& released : m_ReleaseCountries)
        releasedCore = releasedCore || province->IsCoreOf(released);
      if (releasedCore)
        continue;
      // A winner's occupation is reason enough to ask for a province. Otherwise some winner must
      // have a core on it, and its controller must be the loser or the tag REB; land held by any
      // other country is not offered.
      bool asked = Holds(m_Winners, province->GetController());
      const bool heldByLoserOrRebels = province->GetController() == loserTag ||
                                       std::strcmp(province->GetController().GetTag(), "REB") == 0;
      for (const CCountryTag& winner : m_Winners)
        asked = asked || (heldByLoserOrRebels && province->IsCoreOf(winner));
      if (asked)
        provinces.Append(id);
    }
  }
}

// Looks only at dependencies of the leading loser, not of its allies, testing the loser's own
// relation toward each country.
void CPeaceOffer::CollectReleasableVassals(const CCountryTag& actor, const CCountryTag& recipient,
                                           CList<CCountryTag>& vassals)
{
  SetSides(actor, recipient);
  const CCountry* loser = m_Losers.IsEmpty() ? nullptr : m_Losers.GetHeadData().GetCountry();
  if (loser == nullptr)
    return;
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  for (int32_t index = 1; index < countries.GetCountryCount(); ++index)
  {
    const CCountry* country = countries.GetCountry(index);
    if (country == nullptr || !loser->GetRelation(country->GetCountryTag()).IsTargetDependencySecond())
      continue;
    // A vassal whose capital is already among the province terms is not offered for release as
    // well.
    if (!m_Provinces.Contains(country->GetCapital()))
      vassals.Append(country->GetCountryTag());
  }
}

// Lists provinces where the leading loser has a core but another valid country is the owner. The
// whole map is searched because such provinces are not in the loser's own list.
void CPeaceOffer::CollectLostCores(const CCountryTag& actor, const CCountryTag& recipient, CList<int32_t>& cores)
{
  SetSides(actor, recipient);
  if (m_Losers.IsEmpty())
    return;
  const CCountryTag loser = m_Losers.GetHeadData();
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  for (int32_t id = 0; id < state.GetProvinceCount(); ++id)
    if (const CProvince* province = state.GetProvince(id);
        province != nullptr && province->IsCoreOf(loser) && province->GetOwner().IsValid() &&
        !(province->GetOwner() == loser))
      cores.Append(id);
}

void CPeaceOffer::CollectLiberableCountries(const CCountryTag& actor, const CCountryTag& recipient,
                                            CList<CCountryTag>& countries)
{
  SetSides(actor, recipient);
  CCountry* loser = m_Losers.IsEmpty() ? nullptr : m_Losers.GetHeadData().GetCountry();
  if (loser == nullptr)
    return;
  const CCountryTag loserTag = loser->GetCountryTag();
  for (const CCountryTag& candidate : loser->GetPossiblePuppets())
  {
    const CCountry* country = candidate.GetCountry();
    // The output list is checked for duplicates, so entries the caller already had are not added
    // again.
    if (country == nullptr || Holds(countries, candidate))
      continue;
    for (const int32_t id : country->GetOwnedProvinces())
    {
      const CProvince* province = Province(id);
      if (province != nullptr && !m_Provinces.Contains(id) &&
          (province->GetController() == loserTag || Holds(m_Winners, province->GetController())))
      {
        countries.Append(candidate);
        break;
      }
    }
  }
}

// --- Text ---

CString CPeaceOffer::GetTermsText(const CCountryTag& actor, const CCountryTag& recipient) const
{
  const CCountryTag local = CCurrentGameState::GetInstance()->GetLocalCountry();
  // Annexation hides all other terms. The wording depends on whether the local player is the
  // actor, the recipient or a bystander.
  if (m_Annex)
    return Localised(local == actor ? "WEANNEX" : !(local == recipient) ? "OTHERANNEX" : "ANNEX");
  if (!HasTerm())
    return Localised("WHITE_PEACE");
  CString text;
  // Appends one localised sentence and a space, so sentences join without further separators and
  // the finished text ends in a space.
  const auto add = [&text, &recipient](const char* key, const CString* what)
  {
    LocalisedText term = GetText(TEXT_TAG, key);
    term.SetArgument(CString("WHO"), recipient.GetName());
    if (what != nullptr)
      term.SetArgument(CString("WHAT"), *what);
    text += term.ToString(GetDisplayGrammar()) + " ";
  };
  if (m_Vassal)
    add("BECOME_VASSAL", nullptr);
  if (!m_Provinces.IsEmpty())
  {
    const CString what = Joined(m_Provinces);
    add("SECEDE_PROVINCES", &what);
  }
  if (!m_Cores.IsEmpty())
  {
    const CString what = Joined(m_Cores);
    add("CORE_GIVEUP", &what);
  }
  if (!m_ReleaseVassals.IsEmpty())
  {
    const CString what = Joined(m_ReleaseVassals);
    add("VASSAL_GIVEUP", &what);
  }
  if (!m_ReleaseCountries.IsEmpty())
  {
    const CString what = Joined(m_ReleaseCountries);
    add("COUNTRY_RELEASE", &what);
  }
  if (m_Treasury > 0)
  {
    const CString what(m_Treasury);
    add("PAY_CASH", &what);
  }
  return text;
}

// --- Blocks ---

void CPeaceOffer::WriteMembers(ScriptWriter& writer) const
{
  // The flags and the treasury are written even when false or zero. Each list entry repeats its
  // key, which is how ReadMember builds the lists again. The sides are not saved, as SetSides can
  // derive them.
  writer.WriteMember(KEYWORD_DEMAND, m_Demand);
  writer.WriteMember(KEYWORD_ANNEX, m_Annex);
  writer.WriteMember(KEYWORD_BETTER, m_Better);
  writer.WriteMember(KEYWORD_VASSAL, m_Vassal);
  writer.WriteMember(KEYWORD_TREASURY, m_Treasury);
  for (const int32_t id : m_Provinces)
    writer.WriteMember(KEYWORD_PROVINCE, id);
  for (const int32_t id : m_Cores)
    writer.WriteMember(KEYWORD_CORE, id);
  for (const CCountryTag& tag : m_ReleaseVassals)
    writer.WriteMember(KEYWORD_RELEASEVASSAL, CString(tag.GetTag()));
  for (const CCountryTag& tag : m_ReleaseCountries)
    writer.WriteMember(KEYWORD_COUNTRY, CString(tag.GetTag()));
}

// Keys may come in any order. List keys add to what the offer already holds rather than replacing
// it, so load into an empty offer; keys not handled here go to the base class.
void CPeaceOffer::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_DEMAND: reader.ReadBool(m_Demand); return;
  case KEYWORD_ANNEX: reader.ReadBool(m_Annex); return;
  case KEYWORD_BETTER: reader.ReadBool(m_Better); return;
  case KEYWORD_VASSAL: reader.ReadBool(m_Vassal); return;
  case KEYWORD_TREASURY: reader.ReadInt(m_Treasury); return;
  case KEYWORD_PROVINCE: ReadProvince(reader, m_Provinces); return;
  case KEYWORD_CORE: ReadProvince(reader, m_Cores); return;
  case KEYWORD_RELEASEVASSAL: ReadCountry(reader, m_ReleaseVassals); return;
  case KEYWORD_COUNTRY: ReadCountry(reader, m_ReleaseCountries); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}
