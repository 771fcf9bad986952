/*
 * Weighs one country, k, against the other land-holding countries of the state and adds the scores
 * to k's strategy as threats, antagonism, rivals, friends, vassals and protection. The passes walk
 * the same country table and compare mostly by two ratios, regiments and owned provinces, then add
 * or scale terms for borders, capitals, ideology and faction. Their order matters: the friends
 * pass reads threats, antagonism and provinces to conquer back from the strategy, so those must be
 * in place first. Regiment counts go through a census while one lives on the thread, and the list
 * of excluded rivals can be built once and shared by two passes.
 */
#include "ai/aivaluations.h"

#include "ai/aistrategy.h"
#include "ai/aiunitqueries.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "map/adjacencyrecord.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "unit/unitlist.h"
#include "unit/unitroster.h"

#include <algorithm>
#include <vector>

namespace
{
using Fixed = CFixedPoint;

// The passes' fractions, each converted once: they are read for every pair of countries.
const Fixed HALF = Fixed(0.5);
const Fixed ONE_AND_A_HALF = Fixed(1.5);
const Fixed ONE_AND_A_QUARTER = Fixed(1.25);
const Fixed THREE_QUARTERS = Fixed(0.75);
// Lower end of the band in which two countries count as comparable; the upper end is 3.
const Fixed COMPARABLE_BALANCE = Fixed(0.34);
// Set a little above the limit of 2 at which the subject's term stops: at balance 1 the term is
// 300 * 1.1 = 330, and just under 2 it is still about 30.
const Fixed SUBJECT_BALANCE = Fixed(2.1);
const Fixed PROTECTED_BALANCE = Fixed(0.66);
const Fixed SMALL_SHARE = Fixed(0.2);

// Used as a divisor throughout, so the passes return early when k owns nothing and leave out
// landless countries before dividing.
int32_t Provinces(const CCountry& country) { return country.GetNumberOfOwnedProvinces(); }
// The census of the recalculation or day under way, if any.
thread_local CValuationCensus* t_Census = nullptr;

int32_t Regiments(const CCountry& country)
{
  return t_Census != nullptr ? t_Census->GetRegiments(country) : ai::TotalRegiments(country);
}

// The state's own list, not a copy: every strategy walks it several times a day.
const std::vector<CCountry*>& CountryTable()
{
  // Gives the reference something to bind to when no game state exists; the passes then walk an
  // empty table.
  static const std::vector<CCountry*> none;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetCountries() : none;
}

// The status keeps no hostile flag of its own: only the copy of a status that a change of tags makes would set
// it, and none is made, so its terms never count.
bool IsHostile(const CDiplomacyStatus& /*status*/) { return false; }

// A faction pointer can be set and still be invalid; both cases count as having no faction.
bool IsRealFaction(const CFaction* faction) { return faction != nullptr && faction->IsValid(); }

// Null without a real faction, so test the result before comparing it with a named group, which
// may be null as well.
const CIdeologyGroup* FactionGroup(const CCountry& country)
{
  const CFaction* faction = country.GetFaction();
  return IsRealFaction(faction) ? faction->GetIdeologyGroup() : nullptr;
}

const CIdeologyGroup* NamedGroup(const char* key)
{
  const CIdeologyDataBase* ideologies = CIdeologyDataBase::GetInstance();
  return ideologies != nullptr ? ideologies->GetIdeologyGroup(CString(key)) : nullptr;
}

// X's neighbour table holds K.
bool Borders(const CCountry& x, const CCountry& k) { return x.IsNeighbour(k.GetCountryTag()); }

bool CapitalAreaBorders(const CCountry& k, const CCountry& x)
{
  const CProvince* capital = k.GetCapitalLocation();
  const COwnerArea* area = capital != nullptr ? capital->GetOwnerArea() : nullptr;
  return area != nullptr && area->IsValid() && area->BordersCountry(x.GetCountryTag());
}

// Narrower than the area test above: the capital province itself must touch a province x owns. The
// passes apply both, so their factors multiply.
bool CapitalAdjacent(const CCountry& k, const CCountry& x)
{
  const CProvince* capital = k.GetCapitalLocation();
  return capital != nullptr && IsAdjacentToCountry(*capital, x.GetCountryTag());
}

// How far k looks beyond its borders: 10 provinces reach 280, and the cap of 1200 takes hold from
// 43 provinces on.
Fixed Range(const CCountry& k) { return std::min(Fixed(28) * Provinces(k), Fixed(1200)); }

// Not the null country, not the rebels, not the country itself, owning land.
bool IsOtherLandHolder(const CCountry& x, const CCountry& k)
{
  return x.GetCountryTag().GetIndex() != 0 && !IsRebelTag(x.GetCountryTag()) && &x != &k && Provinces(x) > 0;
}

// The exclusions of the threat and antagonism passes.
bool IsExcludedRival(const CCountry& x, const CCountry& k)
{
  if (!IsOtherLandHolder(x, k))
    return true;
  // The check that k's faction is real keeps two countries without one from matching on equal null
  // pointers.
  if (IsRealFaction(k.GetFaction()) && k.GetFaction() == x.GetFaction())
    return true;
  return k.GetRelation(x.GetCountryTag()).IsTargetDependencySecond();
}

// Looks at the direct overlord alone; a subject's own subject does not count.
bool IsSubjectOf(const CCountry& subject, const CCountry& overlord)
{
  return subject.IsPuppet() && subject.GetOverlord() == overlord.GetCountryTag();
}

// Depends on what the strategy holds at the moment of the call: an antagonism of 1 or more cancels
// the historical friendship, so a country can stop being friendly partway through the antagonism
// pass.
bool IsFriendly(const CAIStrategy& strategy, const CCountry& k, const CCountry& x)
{
  return IsHistoricalFriend(k, x.GetCountryTag()) && strategy.GetAntagonism(x.GetCountryTag()) < 1 &&
         !IsHostile(k.GetRelation(x.GetCountryTag()));
}

bool OwnsConquerProvince(const CAIStrategy& strategy, const CCountry& x)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  for (const std::unique_ptr<CProvinceValue>& entry : strategy.GetConquerProvinces())
    if (const CProvince* province = state != nullptr ? state->GetProvince(entry->GetProvinceId()) : nullptr;
        province != nullptr && province->GetOwner() == x.GetCountryTag())
      return true;
  return false;
}
} // namespace

// The first census on a thread registers itself; one made inside its lifetime leaves it in place
// and is not consulted by the passes.
CValuationCensus::CValuationCensus()
{
  if (t_Census == nullptr)
    t_Census = this;
}

// A nested census must not unregister the outer one. As the pointer belongs to the thread, a
// census has to be destroyed on the thread that made it, or the pointer would outlive it.
CValuationCensus::~CValuationCensus()
{
  if (t_Census == this)
    t_Census = nullptr;
}

int32_t CValuationCensus::GetRegiments(const CCountry& country)
{
  const auto index = static_cast<size_t>(country.GetCountryTag().GetIndex());
  if (m_Counts.size() <= index)
    m_Counts.resize(index + 1);
  // Every change of a unit's sub-units, kind or owner, and every unit joining or leaving, moves the version.
  const uint64_t version = country.GetUnitRoster().GetMakeUpVersion();
  // Taken after the resize, which may move the counts and would leave an earlier reference
  // dangling.
  SCount& count = m_Counts[index];
  if (count.version != version)
    count = {version, ai::TotalRegiments(country)};
  return count.regiments;
}

// One-sided: it reads the list of the first country, whatever the other's list says.
bool IsHistoricalFriend(const CCountry& country, const CCountryTag& other)
{
  for (const CCountryTag& friendTag : country.GetHistoricalFriends())
    if (friendTag == other)
      return true;
  return false;
}

// Goes by the neighbour's owner, not its controller, and takes adjacencies of every kind,
// impassable ones included.
bool IsAdjacentToCountry(const CProvince& province, const CCountryTag& tag)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CProvinceTemplate* shape = province.GetTemplate();
  if (state == nullptr || shape == nullptr)
    return false;
  for (const CAdjacency& adjacency : shape->GetAdjacencies())
    if (const CProvince* neighbour = state->GetProvince(adjacency.neighbour);
        neighbour != nullptr && neighbour->GetOwner() == tag)
      return true;
  return false;
}

std::vector<bool> FindExcludedRivals(const CCountry& k)
{
  const std::vector<CCountry*>& table = CountryTable();
  // Indexed by place in the country table, not by tag. Empty places stay excluded, which lets the
  // passes dereference a place without another null test.
  std::vector<bool> excluded(table.size(), true);
  for (size_t index = 0; index < table.size(); ++index)
    excluded[index] = table[index] == nullptr || IsExcludedRival(*table[index], k);
  return excluded;
}

void CalcThreats(CAIStrategy& strategy, const CCountry& k) { CalcThreats(strategy, k, FindExcludedRivals(k)); }

void CalcAntagonismAndRivals(CAIStrategy& strategy, const CCountry& k)
{
  CalcAntagonismAndRivals(strategy, k, FindExcludedRivals(k));
}

void CalcThreats(CAIStrategy& strategy, const CCountry& k, const std::vector<bool>& excluded)
{
  if (Provinces(k) == 0)
    return;
  // The added 1 keeps the divisor above zero for a country without regiments. Both sides are
  // halved, so the ratio is unaffected.
  const Fixed ownStrength = Fixed(Regiments(k) + 1) / 2;
  const CIdeologyGroup* comintern = NamedGroup("comintern");
  const CIdeologyGroup* allies = NamedGroup("allies");
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const std::vector<CCountry*>& table = CountryTable();
  for (size_t place = 0; place < table.size(); ++place)
  {
    // A list shorter than the table leaves the places beyond its end out.
    if (place >= excluded.size() || excluded[place])
      continue;
    const CCountry& x = *table[place];
    const Fixed strength = Fixed(Regiments(x) + 1) / 2;
    const Fixed r = strength / ownStrength;
    const Fixed q = Fixed(Provinces(k)) / Fixed(Provinces(x));
    // Skips a country both much smaller and much weaker. With 40 provinces and 19 regiments
    // against 10 and 8, q is 4 and r is 9 / 20 = 0.45, so x is passed over.
    if (q > Fixed(3) && r < HALF)
      continue;
    Fixed threat;
    if (IsHostile(x.GetRelation(k.GetCountryTag())))
      threat += Fixed(100);
    if (IsRealFaction(x.GetFaction()) && x.GetFaction() != k.GetFaction())
    {
      const CIdeologyGroup* group = FactionGroup(x);
      if (group != nullptr && group == comintern)
        threat += Fixed(x.GetFaction()->GetFactionLeader() == x.GetCountryTag() ? 200 : 100);
      else if (group != nullptr && group == allies && IsRealFaction(k.GetFaction()))
        threat += Fixed(200);
    }
    // A country down to its last province fears larger ones by 50 for each of their provinces, up
    // to 200.
    if (Provinces(k) == 1 && Provinces(x) > 1)
      threat += Fixed(50) * std::min(Provinces(x), 4);
    // Raises what has been gathered so far; the border term below is added afterwards and is not
    // multiplied by this.
    if (state != nullptr && state->IsAIControlled(x.GetCountryTag()) && x.GetAIStrategy().IsMilitarist())
      threat = threat * ONE_AND_A_HALF;
    const bool borders = Borders(x, k);
    if (borders)
    {
      // Starting from 100, both capital tests together make 225, before the share of the border is
      // counted.
      Fixed border = k.GetBorderShare(x.GetCountryTag().GetIndex()) * Fixed(25) + Fixed(100);
      if (CapitalAreaBorders(k, x))
        border = border * ONE_AND_A_HALF;
      if (CapitalAdjacent(k, x))
        border = border * ONE_AND_A_HALF;
      threat += border;
    }
    // Scales the border term too, so a weak neighbour's threat shrinks, while overwhelming
    // strength counts fourfold at most.
    threat = threat * std::min(r, Fixed(4));
    if (!borders)
    {
      // Only a larger and stronger country threatens from afar: the distance is asked for it alone.
      bool near = Provinces(x) > Provinces(k) && strength > ownStrength;
      Fixed range;
      Fixed distance;
      if (near)
      {
        range = Range(k);
        distance = k.GetDiplomaticDistance(x.GetCountryTag());
        near = distance <= range;
      }
      // Fades in a straight line to zero at the edge of the range: 20 provinces give a range of
      // 560, and a country at distance 140 keeps three quarters of its threat. One that is not
      // near loses it all.
      threat = threat * (near ? (range - distance) / range : Fixed());
    }
    if (threat > Fixed::One())
      strategy.AddThreat(x.GetCountryTag(), threat.GetRounded());
  }
}

void CalcAntagonismAndRivals(CAIStrategy& strategy, const CCountry& k, const std::vector<bool>& excluded)
{
  if (Provinces(k) == 0)
    return;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const Fixed ownStrength = Fixed(Regiments(k) + 1);
  const CIdeologyGroup* ownGroup = k.GetRulingIdeology().GetGroup();
  // The provinces to conquer summed by their owners once, not once for each country of the table.
  std::vector<int32_t> wantedOf(CountryTable().size(), 0);
  // Must be filled before the walk below, which looks up the sum by the owner's tag index.
  for (const std::unique_ptr<CProvinceValue>& entry : strategy.GetConquerProvinces())
    if (const CProvince* province = state != nullptr ? state->GetProvince(entry->GetProvinceId()) : nullptr;
        province != nullptr)
      if (const auto owner = static_cast<size_t>(province->GetOwner().GetIndex()); owner < wantedOf.size())
        wantedOf[owner] += entry->GetValue();
  const std::vector<CCountry*>& table = CountryTable();
  for (size_t place = 0; place < table.size(); ++place)
  {
    if (place >= excluded.size() || excluded[place])
      continue;
    const CCountry& x = *table[place];
    const auto index = static_cast<size_t>(x.GetCountryTag().GetIndex());
    const int32_t wanted = index < wantedOf.size() ? wantedOf[index] : 0;
    // The top overlord answers for what its subjects hold; a chain that loops ends where it began.
    const CCountry* top = &x;
    // The step limit ends a loop among overlords that never comes back to x, which the comparison
    // with x would not catch.
    for (int32_t steps = 0; top->IsPuppet() && steps < static_cast<int32_t>(CountryTable().size()); ++steps)
    {
      const CCountry* overlord = top->GetOverlord().IsValid() ? top->GetOverlord().GetCountry() : nullptr;
      if (overlord == nullptr || overlord == &x)
        break;
      top = overlord;
    }
    if (top != &x && wanted > 0)
    {
      const CCountryTag& topTag = top->GetCountryTag();
      if (!IsHistoricalFriend(k, topTag) || IsHostile(k.GetRelation(topTag)) || strategy.GetAntagonism(topTag) >= 1)
      {
        // The claim moves to the top overlord and x is left at once, with no hostility or rivalry
        // worked out for it. When k is still friendly to that overlord, x is judged on its own
        // instead.
        strategy.AddAntagonize(topTag, wanted);
        continue;
      }
    }
    // With six provinces or fewer, the value wanted is scaled up as if spread over six: 100 wanted
    // from a country of two counts as 300, from one of six as 100.
    const Fixed weight = Provinces(x) > 6 ? Fixed(wanted) : Fixed(wanted) * 6 / Fixed(Provinces(x));
    Fixed hostility = std::min(weight, Fixed(800));
    const Fixed r = Fixed(Regiments(x) + 1) / ownStrength;
    const Fixed q = Fixed(Provinces(x)) / Fixed(Provinces(k));
    // Above 1 means x outweighs k. With 19 regiments against 9 and 10 provinces against 20, r is
    // 2, q is 0.5 and the balance 1.25.
    const Fixed balance = (r + q) / 2;
    const bool comparable = balance >= COMPARABLE_BALANCE && balance <= Fixed(3);
    const bool borders = Borders(x, k);
    const CDiplomacyStatus& status = k.GetRelation(x.GetCountryTag());
    if (borders && strategy.IsMilitarist())
    {
      Fixed border = k.GetBorderShare(x.GetCountryTag().GetIndex()) * Fixed(100) + Fixed(25);
      if (CapitalAreaBorders(k, x))
        border = border * ONE_AND_A_QUARTER;
      if (CapitalAdjacent(k, x))
        border = border * ONE_AND_A_QUARTER;
      hostility += border;
    }
    if (IsHostile(status))
      hostility += Fixed(50);
    if (IsSubjectOf(k, x) && balance < Fixed(2))
      hostility += Fixed(300) * (SUBJECT_BALANCE - balance);
    // Wipes out the terms gathered so far, wanted provinces included; those below still apply, so
    // a friend can end up antagonized.
    if (IsFriendly(strategy, k, x))
      hostility = Fixed();
    // An alliance replaces the discount for a shared ideology; the two never add up.
    if (status.HasAlliance())
      hostility -= Fixed(400);
    else if (&k.GetRulingIdeology() == &x.GetRulingIdeology())
      hostility -= Fixed(strategy.IsMilitarist() ? 200 : strategy.IsDiplomat() ? 400 : 300);
    if (ownGroup != x.GetRulingIdeology().GetGroup())
    {
      hostility += Fixed(50);
      if (CapitalAreaBorders(k, x) || (borders && strategy.IsMilitarist()))
        hostility += Fixed(150);
    }
    // With the usual exclusions a shared faction never gets here, so a member sees a rival bloc
    // and adds 400, while a country outside any faction is put off by 400.
    if (IsRealFaction(x.GetFaction()))
      hostility += Fixed(IsRealFaction(k.GetFaction()) ? 400 : -400);
    if (hostility > Fixed())
    {
      if (q < Fixed::One())
      {
        // The smaller x is, the more tempting: at a quarter of k's provinces the edge is 75 for a
        // militarist, 56.25 for a balanced strategy and 37.5 for others. It is added only to
        // hostility that is already positive.
        Fixed edge = (Fixed::One() - q) * Fixed(100);
        if (strategy.IsBalanced())
          edge = edge * THREE_QUARTERS;
        else if (!strategy.IsMilitarist())
          edge = edge * HALF;
        hostility += edge;
      }
      if (hostility >= Fixed::One())
        strategy.AddAntagonize(x.GetCountryTag(), hostility.GetRounded());
    }
    // Worked out apart from hostility, so a country can become a rival without being antagonized.
    Fixed rivalry;
    if (comparable)
    {
      if (borders)
        rivalry += Fixed(100);
      else if (const Fixed range = Range(k), distance = k.GetDiplomaticDistance(x.GetCountryTag()); distance < range)
        rivalry += (range - distance) / Fixed(2);
    }
    if (rivalry > Fixed())
    {
      if (status.HasWar())
        rivalry += Fixed(50);
      if (IsHostile(status))
        rivalry += Fixed(50);
      if (strategy.IsIndustrialist() && x.GetAIStrategy().IsIndustrialist())
        rivalry += Fixed(100);
      rivalry += Fixed(25);
      const Fixed factor = std::clamp(balance, COMPARABLE_BALANCE, Fixed(3));
      // Rivalry is strongest between equals: a balance of 0.5 halves it by multiplying, and a
      // balance of 2 halves it by dividing.
      rivalry = balance < Fixed::One() ? rivalry * factor : rivalry / factor;
      if (rivalry >= Fixed::One())
        strategy.AddRival(x.GetCountryTag(), rivalry.GetRounded());
    }
  }
}

void CalcFriendsAndVassals(CAIStrategy& strategy, const CCountry& k)
{
  if (Provinces(k) == 0)
    return;
  for (const CCountry* other : CountryTable())
  {
    // Another country's puppet is skipped, but k's own subjects are weighed.
    if (other == nullptr || !IsOtherLandHolder(*other, k) || (other->IsPuppet() && !IsSubjectOf(*other, k)))
      continue;
    const CCountry& x = *other;
    const CCountryTag& tag = x.GetCountryTag();
    const bool borders = Borders(x, k);
    const bool small = borders && Provinces(x) < (ONE_AND_A_HALF * Provinces(k)).GetRounded();
    // A neighbour holding land k wants to conquer is no candidate, unless it is friendly, is k's
    // own subject, or is small and k a diplomat.
    if (borders && !IsFriendly(strategy, k, x) && OwnsConquerProvince(strategy, x) && !IsSubjectOf(x, k) &&
        !(strategy.IsDiplomat() && small))
      continue;
    Fixed friendship;
    const int32_t threat = strategy.GetThreat(tag);
    const Fixed strength = Fixed(Regiments(x) + 1);
    for (const std::unique_ptr<CCountryValue>& entry : strategy.GetThreats().GetEntries())
    {
      const CCountry* y = entry->GetCountryTag().IsValid() ? entry->GetCountryTag().GetCountry() : nullptr;
      // Keeps the countries bordering x that threaten k at least as much as x does: a shared
      // danger makes x worth befriending. Landless ones must go, as their provinces divide below.
      if (y == nullptr || Provinces(*y) == 0 || y == &x || !y->IsNeighbour(tag) || entry->GetValue() < threat)
        continue;
      const Fixed mutual =
          std::min((strength / Fixed(Regiments(*y) + 1) + Fixed(Provinces(x)) / Fixed(Provinces(*y))) * HALF,
                   Fixed(4));
      // An x half as strong and half as large as y has a mutual weight of 0.5, so a threat of 80
      // from y adds 40.
      friendship += mutual * entry->GetValue();
    }
    if (&k.GetRulingIdeology() == &x.GetRulingIdeology())
      friendship += Fixed(100);
    else if (k.GetRulingIdeology().GetGroup() == x.GetRulingIdeology().GetGroup())
      friendship += Fixed(50);
    else
      friendship -= Fixed(100);
    if (small)
    {
      // Ten for each province k has more than x. It turns negative when x is the larger: 10
      // against 12 gives -20, which then lowers friendship for a subject and rules out the vassal
      // entry.
      const int32_t room = (Provinces(k) - Provinces(x)) * 10;
      if (strategy.IsDiplomat() && room > 0)
        strategy.AddVassal(tag, room);
      if (IsSubjectOf(x, k))
        friendship += Fixed(room);
    }
    // A diplomat courts those it fears; the halving is in whole numbers, so a threat of 45 adds
    // 22.
    if (strategy.IsDiplomat())
      friendship += Fixed(threat / 2);
    if (IsRealFaction(k.GetFaction()))
    {
      if (x.GetFaction() == k.GetFaction())
        friendship += Fixed(600);
      else if (IsRealFaction(x.GetFaction()))
        friendship -= Fixed(200);
    }
    if (IsFriendly(strategy, k, x))
      friendship += Fixed(400);
    if (friendship >= Fixed::One())
      strategy.AddBefriend(tag, friendship.GetRounded());
  }
}

void CalcProtection(CAIStrategy& strategy, const CCountry& k)
{
  // Small countries protect nobody; this also keeps the province divisor above zero.
  if (Provinces(k) < 10)
    return;
  const Fixed ownStrength = Fixed(std::max(Regiments(k), 1));
  for (const CCountry* other : CountryTable())
  {
    if (other == nullptr || !IsOtherLandHolder(*other, k))
      continue;
    const CCountry& x = *other;
    const CCountryTag& tag = x.GetCountryTag();
    const Fixed share = Fixed(Provinces(x)) / Fixed(Provinces(k));
    // Mean of x's regiments and provinces relative to k's: 3 regiments against 10 and 2 provinces
    // against 20 give (0.3 + 0.1) / 2 = 0.2.
    const Fixed balance = (Fixed(Regiments(x)) / ownStrength + share) / 2;
    Fixed protection;
    if (balance < PROTECTED_BALANCE && Borders(x, k))
    {
      if (IsHostile(k.GetRelation(tag)))
        protection += Fixed(25);
      if (share <= SMALL_SHARE)
        protection += Fixed(25);
    }
    // Applies without a common border. An ally with two neighbours at war with it gets 25 + 20 =
    // 45, and rebels next door count as such a neighbour.
    if (k.IsAlliedOrCobelligerent(tag))
    {
      protection += Fixed(25);
      for (const CCountryTag& neighbourTag : x.GetNeighbours())
      {
        const CCountry* neighbour = neighbourTag.IsValid() ? neighbourTag.GetCountry() : nullptr;
        if (neighbour == nullptr || neighbour == &x)
          continue;
        if (IsRebelTag(neighbourTag) || neighbour->GetRelation(tag).HasWar())
          protection += Fixed(10);
      }
    }
    if (protection > Fixed())
    {
      // A last province raises a need for protection found above but never creates one.
      if (Provinces(x) == 1)
        protection += Fixed(10);
      if (protection >= Fixed::One())
        strategy.AddProtect(tag, protection.GetRounded());
    }
  }
}
