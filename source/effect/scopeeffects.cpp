/*
 * Runs and describes child effects for other countries or provinces than the scope's own. Each
 * walk or random pick gathers candidates, puts one into a copy of the event scope, tests the limit
 * against that copy and hands it to the base class, which deals with the children. The caller's
 * scope thus keeps its own country and province. As children may change the lists being walked,
 * execution works from copies and, for owned provinces and neighbouring countries, asks again
 * before each step whether the entry still belongs. Random picks draw from the scope's random
 * stream, for descriptions as well as for execution.
 */
#include "effect/scopeeffects.h"

#include "country/country.h"
#include "diplomacy/organisation.h"
#include "map/provincetemplate.h"
#include "map/region.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <optional>


namespace
{
CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }

// The province of a scope, null outside 1 .. count - 1.
const CProvince* ProvinceOf(int32_t id)
{
  // The range is tested before the lookup, so an id of 0, a scope without a province, gives null.
  return CEventScope::IsProvinceInTable(id) ? State().GetProvince(id) : nullptr;
}

// Index 0 is the null country and counts as no country here.
const CCountry* CountryOf(const CCountryTag& tag) { return tag.GetIndex() > 0 ? tag.GetCountry() : nullptr; }

// The countries of the table but the null one, in index order.
std::vector<CCountryTag> Countries()
{
  std::vector<CCountryTag> tags;
  const CCountryDataBase& table = *CCountryDataBase::GetInstance();
  // Entries without a country are left out, which is why the walks below use a tag's country
  // without a null test.
  for (int32_t index = 1; index < table.GetCountryCount(); ++index)
    if (const CCountry* country = table.GetCountry(index))
      tags.push_back(country->GetCountryTag());
  return tags;
}

// Gives a walk a list of its own, so that a child effect that changes the original cannot disturb
// the loop.
template <typename T> std::vector<T> Copy(const CList<T>& list)
{
  std::vector<T> copy;
  for (const T& entry : list)
    copy.push_back(entry);
  return copy;
}

template <typename T> bool Contains(const CList<T>& list, const T& value)
{
  for (const T& entry : list)
    if (entry == value)
      return true;
  return false;
}

std::vector<int32_t> OwnedBy(const CCountryTag& tag)
{
  const CCountry* country = CountryOf(tag);
  return country != nullptr ? Copy(country->GetOwnedProvinces()) : std::vector<int32_t>();
}

// Asks the country's list as it is now, to be compared with a copy taken before the children began
// to run.
bool StillOwnedBy(const CCountryTag& tag, int32_t id)
{
  const CCountry* country = CountryOf(tag);
  return country != nullptr && Contains(country->GetOwnedProvinces(), id);
}

// The neighbours of the scope's province in its adjacency order; none outside the table.
std::vector<int32_t> NeighboursOf(int32_t id)
{
  std::vector<int32_t> neighbours;
  const CProvince* province = ProvinceOf(id);
  if (province == nullptr || province->GetTemplate() == nullptr)
    return neighbours;
  // Neighbours outside the province table are dropped here, so the callers can look up each id
  // they get without testing for null.
  for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
    if (ProvinceOf(adjacency.neighbour) != nullptr)
      neighbours.push_back(adjacency.neighbour);
  return neighbours;
}

// The id has to be one that ProvinceOf finds, as the result is used unchecked; the ids from
// NeighboursOf meet this.
bool HasOwner(int32_t id) { return ProvinceOf(id)->GetOwner().GetIndex() != 0; }

// The candidate a draw on the scope's stream takes; no candidate, no draw.
template <typename T> std::optional<T> Draw(CEventScope& scope, const std::vector<T>& candidates)
{
  // Also keeps the modulo below from dividing by zero.
  if (candidates.empty())
    return std::nullopt;
  // The remainder is the index: a draw of 17 among 5 candidates takes index 2. The order of the
  // candidates therefore matters to the outcome.
  return candidates[NextQuickRandom(scope.random) % candidates.size()];
}

// The caller supplies the closing part because the headings differ in it: the walks put a blank
// before the line break, the random pick does not.
CString CountryHeader(const CCountryTag& tag, const char* close)
{
  CString header("(");
  header += tag.GetName();
  header += close;
  return header;
}

CString WithArgument(const char* key, const char* name, const CString& value)
{
  LocalisedText text = GetText(TEXT_TAG, CString(key));
  text.SetArgument(CString(name), value);
  return text.ToString(GetDisplayGrammar());
}
} // namespace

// --- Countries ---

void CAnyCountryEffect::Execute(CEventScope& scope, int32_t value) const
{
  // One copy serves the whole walk; only its country is set anew for each step.
  CEventScope target(scope);
  for (const CCountryTag& tag : Countries())
  {
    // Set before the limit is tested, since the limit is judged from the candidate's point of view
    // and not from the scope's own country.
    target.country = tag;
    if (tag.GetIndex() != scope.country.GetIndex() && LimitHolds(target))
      CEffect::Execute(target, value);
  }
}

CString& CAnyCountryEffect::FormatDescription(CString& out, CEventScope& scope, int32_t depth,
                                              const CString& pending, int32_t index) const
{
  CEventScope target(scope);
  for (const CCountryTag& tag : Countries())
  {
    target.country = tag;
    // The cheap tests come first, and a country that does not exist gets no paragraph even if the
    // limit would let it through.
    if (tag.GetIndex() == scope.country.GetIndex() || !tag.GetCountry()->Exists() || !LimitHolds(target))
      continue;
    out += CountryHeader(tag, "): \n");
    CEffect::FormatDescription(out, target, depth, pending, index);
  }
  return out;
}

namespace
{
// A copy of the list, empty when the tag has no country, so the walks need no test of their own.
std::vector<CCountryTag> NeighbourCountries(const CCountryTag& tag)
{
  const CCountry* country = CountryOf(tag);
  return country != nullptr ? Copy<CCountryTag>(country->GetNeighbours()) : std::vector<CCountryTag>();
}

bool StillNeighbour(const CCountryTag& of, const CCountryTag& tag)
{
  const CCountry* country = CountryOf(of);
  return country != nullptr && Contains<CCountryTag>(country->GetNeighbours(), tag);
}
} // namespace

void CAnyNeighborCountryEffect::Execute(CEventScope& scope, int32_t value) const
{
  // The children may change the neighbours: the walk follows the list as it stood, skipping those gone since.
  CEventScope target(scope);
  for (const CCountryTag& tag : NeighbourCountries(scope.country))
  {
    target.country = tag;
    // The live list is asked before the limit, so no condition is evaluated for a country that an
    // earlier child has cut off from the scope's.
    if (StillNeighbour(scope.country, tag) && tag.GetIndex() != scope.country.GetIndex() && LimitHolds(target))
      CEffect::Execute(target, value);
  }
}

CString& CAnyNeighborCountryEffect::FormatDescription(CString& out, CEventScope& scope, int32_t depth,
                                                      const CString& pending, int32_t index) const
{
  CEventScope target(scope);
  for (const CCountryTag& tag : NeighbourCountries(scope.country))
  {
    target.country = tag;
    // Describing runs no effects, so there is no need to ask again whether the country is still a
    // neighbour.
    if (tag.GetIndex() == scope.country.GetIndex() || !LimitHolds(target))
      continue;
    out += CountryHeader(tag, "): \n");
    CEffect::FormatDescription(out, target, depth, pending, index);
  }
  return out;
}

// Unlike the other country walks this one leaves the scope's country in place and puts each member
// in as the from-country, so the children act for the scope's country towards the member.
void CAnyOrgMemberEffect::Execute(CEventScope& scope, int32_t value) const
{
  const CDiplomaticOrganisation* organisation = State().FindDiplomaticOrganisation(m_OrganisationTag);
  if (organisation == nullptr)
    return;
  CEventScope member(scope);
  for (int32_t index = 0; index < State().GetCountryCount(); ++index)
  {
    const CCountry* country = State().GetCountry(index);
    // The scope's own country is passed over, so a member never meets itself as its from-country.
    if (!organisation->IsMember(index) || country == nullptr || index == scope.country.GetIndex())
      continue;
    member.fromCountry = country->GetCountryTag();
    CEffect::Execute(member, value);
  }
}

CString& CAnyOrgMemberEffect::FormatDescription(CString& out, CEventScope& scope, int32_t depth,
                                                const CString& pending, int32_t index) const
{
  const CDiplomaticOrganisation* organisation = State().FindDiplomaticOrganisation(m_OrganisationTag);
  if (organisation == nullptr)
    return out;
  // Written to the scope that was handed in, not to a copy, so the organisation's id is there for
  // the children's texts and remains after the call.
  scope.value = static_cast<int32_t>(organisation->GetId());
  out += WithArgument("ORG_ALL_ACTION", "ORG", organisation->GetLocalisedName());
  out += "\n";
  // The children are described once under a heading for the whole organisation, not once for each
  // member.
  CEffect::FormatDescription(out, scope, depth, pending, index);
  out += "\n";
  return out;
}

// Takes in countries other than the scope's that exist and pass the limit, in index order. The
// limit is applied here, so the pick needs no further test.
std::vector<CCountryTag> CRandomCountryEffect::GetCandidates(const CEventScope& scope) const
{
  std::vector<CCountryTag> candidates;
  for (const CCountryTag& tag : Countries())
  {
    CEventScope candidate(scope);
    candidate.country = tag;
    if (tag.GetIndex() != scope.country.GetIndex() && tag.GetCountry()->Exists() && LimitHolds(candidate))
      candidates.push_back(tag);
  }
  return candidates;
}

void CRandomCountryEffect::Execute(CEventScope& scope, int32_t value) const
{
  if (const std::optional<CCountryTag> picked = Draw(scope, GetCandidates(scope)))
  {
    // Copied after the draw, so the children get the scope as the draw left it.
    CEventScope target(scope);
    target.country = *picked;
    CEffect::Execute(target, value);
  }
}

CString& CRandomCountryEffect::FormatDescription(CString& out, CEventScope& scope, int32_t depth,
                                                 const CString& pending, int32_t index) const
{
  // Describing takes a draw from the stream too, whenever there is a candidate.
  const std::optional<CCountryTag> picked = Draw(scope, GetCandidates(scope));
  // The picked country shows in the heading only; the children are described in the scope handed
  // in. Without a candidate the heading is empty and the children's text still follows.
  return FormatTree(out, picked ? CountryHeader(*picked, "):\n") : CString(), scope, depth, index);
}

// --- Provinces ---

void CAnyOwnedEffect::Execute(CEventScope& scope, int32_t value) const
{
  // A child may give a province away: the walk follows the list as it stood, skipping those gone since.
  for (const int32_t id : OwnedBy(scope.country))
  {
    // A fresh copy for each province, so nothing a child writes into it carries over to the next
    // one.
    CEventScope target(scope);
    target.province = id;
    // Ownership comes first: a province given away by an earlier child is not even put to the
    // limit.
    if (StillOwnedBy(scope.country, id) && LimitHolds(target))
      CEffect::Execute(target, value);
  }
}

CString& CAnyOwnedEffect::FormatDescription(CString& out, CEventScope& scope, int32_t depth, const CString& pending,
                                            int32_t index) const
{
  for (const int32_t id : OwnedBy(scope.country))
  {
    CEventScope target(scope);
    target.province = id;
    if (LimitHolds(target))
      CEffect::FormatDescription(out, target, depth, pending, index);
  }
  return out;
}

void CAnyNeighborProvinceEffect::Execute(CEventScope& scope, int32_t value) const
{
  CEventScope target(scope);
  // The neighbours are gathered in full before the first child runs.
  for (const int32_t id : NeighboursOf(scope.province))
  {
    target.province = id;
    // Ownership is read at each step, so a neighbour that has lost its owner through an earlier
    // child is skipped, and one that has just gained an owner is included.
    if (HasOwner(id) && LimitHolds(target))
      CEffect::Execute(target, value);
  }
}

CString& CAnyNeighborProvinceEffect::FormatDescription(CString& out, CEventScope& scope, int32_t depth,
                                                       const CString& pending, int32_t index) const
{
  CEventScope target(scope);
  for (const int32_t id : NeighboursOf(scope.province))
  {
    target.province = id;
    if (HasOwner(id) && LimitHolds(target))
      CEffect::FormatDescription(out, target, depth, pending, index);
  }
  return out;
}

namespace
{
// The provinces of the owner of the scope's province, as the list stood.
std::vector<int32_t> NearbyCandidates(int32_t id)
{
  // Distance plays no part yet; the walks test it for each candidate. A province without an owner
  // yields no candidates, not even itself.
  const CProvince* province = ProvinceOf(id);
  return province != nullptr ? OwnedBy(province->GetOwner()) : std::vector<int32_t>();
}

// The origin always counts as near, without its distance being asked. The limit is inclusive: with
// a distance of 3, a province at 3 is near and one at 4 is not.
bool IsNearby(int32_t origin, int32_t id, int32_t distance)
{
  const CProvince* province = ProvinceOf(id);
  return id == origin || (province != nullptr && province->GetDistance(origin) <= distance);
}
} // namespace

void CAnyNearbyProvinceEffect::Execute(CEventScope& scope, int32_t value) const
{
  const CProvince* origin = ProvinceOf(scope.province);
  if (origin == nullptr)
    return;
  // Kept from before the children run: if one of them gives the origin itself away, the walk still
  // goes on through the first owner's provinces.
  const CCountryTag owner = origin->GetOwner();
  CEventScope target(scope);
  for (const int32_t id : NearbyCandidates(scope.province))
  {
    target.province = id;
    if (StillOwnedBy(owner, id) && IsNearby(scope.province, id, m_Distance) && LimitHolds(target))
      CEffect::Execute(target, value);
  }
}

CString& CAnyNearbyProvinceEffect::FormatDescription(CString& out, CEventScope& scope, int32_t depth,
                                                     const CString& pending, int32_t index) const
{
  // The heading with the radius is written in every case, even when no province passes below.
  out += WithArgument("ANY_NEARBY_PROVINCE_EFFECT", "RADIUS", CString(m_Distance));
  // With no province in the scope there is nothing to measure from, so the children are described
  // once, in the scope as it is.
  if (scope.province == 0)
  {
    out += " ";
    return CEffect::FormatDescription(out, scope, depth, pending, index);
  }
  CEventScope target(scope);
  for (const int32_t id : NearbyCandidates(scope.province))
  {
    target.province = id;
    if (IsNearby(scope.province, id, m_Distance) && LimitHolds(target))
    {
      out += " ";
      CEffect::FormatDescription(out, target, depth, pending, index);
    }
  }
  return out;
}

namespace
{
// The candidates the limit lets through, each tested in a copy of the scope with its province.
std::vector<int32_t> Passing(const CMultipleTargetEffect& effect, const CEventScope& scope, std::vector<int32_t> ids)
{
  // The order of the ids is kept, as the draw picks by index. LimitHolds has to stay public for
  // this free function to call it.
  std::vector<int32_t> passing;
  for (const int32_t id : ids)
  {
    CEventScope candidate(scope);
    candidate.province = id;
    if (effect.LimitHolds(candidate))
      passing.push_back(id);
  }
  return passing;
}
} // namespace

void CRandomProvinceEffect::Execute(CEventScope& scope, int32_t value) const
{
  // The subclasses supply the candidates; limit and draw are common to them all. Filtering before
  // the draw means the pick always satisfies the limit, and that nothing happens only when no
  // candidate passes.
  if (const std::optional<int32_t> picked = Draw(scope, Passing(*this, scope, GetCandidates(scope))))
  {
    CEventScope target(scope);
    target.province = *picked;
    CEffect::Execute(target, value);
  }
}

CString& CRandomProvinceEffect::FormatDescription(CString& out, CEventScope& scope, int32_t depth,
                                                  const CString& pending, int32_t index) const
{
  // Uses up a draw just as execution does; with no candidate passing, no text is added.
  if (const std::optional<int32_t> picked = Draw(scope, Passing(*this, scope, GetCandidates(scope))))
  {
    CEventScope target(scope);
    target.province = *picked;
    CEffect::FormatDescription(out, target, depth, pending, index);
  }
  return out;
}

// No owner test is needed here, as the list is the scope's country's own.
std::vector<int32_t> CRandomOwnedEffect::GetCandidates(const CEventScope& scope) const { return OwnedBy(scope.country); }

std::vector<int32_t> CRandomNeighborProvinceEffect::GetCandidates(const CEventScope& scope) const
{
  // Neighbours without an owner are left out, the counterpart of the empty neighbours below.
  std::vector<int32_t> owned;
  for (const int32_t id : NeighboursOf(scope.province))
    if (HasOwner(id))
      owned.push_back(id);
  return owned;
}

std::vector<int32_t> CRandomEmptyNeighborProvinceEffect::GetCandidates(const CEventScope& scope) const
{
  std::vector<int32_t> empty;
  for (const int32_t id : NeighboursOf(scope.province))
  {
    // The lookup cannot give null, since NeighboursOf only returns ids it has found itself.
    const CProvinceTemplate* land = ProvinceOf(id)->GetTemplate();
    // Being without an owner is not enough: water has to be kept out, so only land counts as
    // empty.
    if (land != nullptr && land->IsLand() && !HasOwner(id))
      empty.push_back(id);
  }
  return empty;
}

// --- Regions ---

void CRegionScopeEffect::Execute(CEventScope& scope, int32_t value) const
{
  CEventScope target(scope);
  // The limit is tested for each province in turn, after the children have run for the ones before
  // it, so their changes can affect the outcome.
  for (const int32_t id : Copy(m_Region->GetProvinces()))
  {
    target.province = id;
    if (LimitHolds(target))
      CEffect::Execute(target, value);
  }
}

CString& CRegionScopeEffect::FormatDescription(CString& out, CEventScope& scope, int32_t depth,
                                               const CString& pending, int32_t index) const
{
  out += m_Region->GetName();
  out += ": ";
  // A region without provinces gets its name and the colon, and no text for the children.
  if (m_Region->GetProvinces().GetSize() == 0)
    return out;
  // The children are described once for the region as a whole, with the scope's own province still
  // in the copy and without asking the limit.
  CEventScope copy(scope);
  // Collected apart from the output because its line breaks have to be counted before it is known
  // how it joins the region's name.
  CString children;
  CEffect::FormatDescription(children, copy, depth + 1, pending, index);
  // A text of more than two lines starts on a line of its own.
  int32_t breaks = 0;
  for (int32_t i = 0; i < children.GetLength(); ++i)
    breaks += children[i] == '\n' ? 1 : 0;
  // A text such as "a\nb\n" has two breaks and moves below the name; "a\n" has one and stays on
  // the name's line.
  if (breaks >= 2)
    out += "\n";
  out += children;
  return out;
}
