/*
 * Moves a country's point on the alignment plane and explains the movement in a tooltip. Outside a
 * faction, each valid ideology group gets a weight, four pulls less a repulsion; CalcDriftVector
 * stores the weights in the alignment and adds them up along the directions to the groups, and
 * Update clamps that step before applying it. Inside a faction the pulls and the repulsion are 0,
 * and Update puts a member on its leader's point instead. The tooltip runs the same calculation,
 * so asking for it also refreshes the stored weights.
 */
#include "country/alignmentdrift.h"

#include "config/defines.h"
#include "country/country.h"
#include "ingame/tooltiptext.h"
#include "modifier/modifierdefinition.h"
#include "modifier/staticmodifier.h"
#include "politics/alignment.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace
{
// Raw values are thousandths: 250 is 0.25, 500 is 0.5, 1 is 0.001, and the proximity range of
// 5000000 is 5000 units.
constexpr CFixedPoint INFLUENCE_FLOOR = CFixedPoint::FromRaw(250);
constexpr CFixedPoint REPULSION_THRESHOLD = CFixedPoint::FromRaw(500);
constexpr CFixedPoint SMALLEST_LENGTH = CFixedPoint::FromRaw(1);
constexpr int32_t PROXIMITY_RANGE_RAW = 5000000;
// Beyond this many whole units the text leaves a faction's repulsion out.
constexpr int32_t REPULSION_TEXT_RANGE = 200;

// a x b / 1000 and a x 1000 / b in 64 bits, truncated toward zero.
CFixedPoint Mul(CFixedPoint a, CFixedPoint b) { return a * b; }
CFixedPoint Div(CFixedPoint a, CFixedPoint b) { return a / b; }

// Takes a squared distance and returns the plain one, not rounded: raw 2500000 is 2500, which
// gives 50.
float WholeUnits(CFixedPoint squared) { return static_cast<float>(std::sqrt(squared.GetRaw() / 1000.0)); }

const CIdeologyDataBase& Ideologies() { return *CIdeologyDataBase::GetInstance(); }

// The game's factions in its order; none without a game.
std::vector<const CFaction*> ListedFactions()
{
  std::vector<const CFaction*> factions;
  if (CCurrentGameState* state = CCurrentGameState::GetExisting())
    for (const CFaction* faction : state->GetFactions())
      if (faction != nullptr)
        factions.push_back(faction);
  return factions;
}

// The country's susceptibility to the faction's pull: (1000 + "suseptibility") / 1000, then by the faction's
// own "suseptibility_" key.
CFixedPoint Susceptible(const CCountry& country, const CFaction& faction, CFixedPoint weight)
{
  // The two factors multiply rather than add: a weight of 2 with modifiers of 0.1 and -0.5 becomes
  // 2.2 and then 1.1.
  const CModifier& modifier = country.GetGlobalModifier();
  weight = Mul(weight, CFixedPoint::One() + modifier.GetValueFlexible(MODIFIER_SUSEPTIBILITY));
  // A negative slot means the faction has no modifier of its own, which leaves the second factor
  // at 1.
  const int32_t slot = faction.GetSusceptibilityModifierIndex();
  const CFixedPoint own = slot >= 0 ? modifier.GetValueFlexible(static_cast<ModifierType>(slot)) : CFixedPoint();
  return Mul(weight, CFixedPoint::One() + own);
}

// Null for a faction without members, whatever tag it holds. The pulls that need a leader then
// give 0, and Update leaves the point where it is.
const CCountry* LeaderOf(const CFaction& faction)
{
  const CCountryTag leader = faction.GetFactionLeader();
  return faction.GetNumberOfMembers() > 0 ? leader.GetCountry() : nullptr;
}

CString LocalisedWith(const char* key, std::initializer_list<std::pair<const char*, CString>> arguments)
{
  LocalisedText text = GetText(TEXT_TAG, CString(key));
  for (const auto& [name, value] : arguments)
    text.SetArgument(name, value);
  return text.ToString(GetDisplayGrammar());
}

CString TagText(const CCountryTag& tag) { return CString(tag.GetTag()); }

// A group's pulls but its repulsion.
struct SPulls
{
  CFixedPoint relations;
  CFixedPoint ideology;
  CFixedPoint proximity;
  CFixedPoint influence;
};

SPulls GetPulls(const CAlignmentDrift& drift, const CIdeologyGroup& group)
{
  // Filled by position, so the order must follow the fields of SPulls; all four share one type,
  // and a swap would compile unnoticed.
  return {drift.GetRelationsDrift(group), drift.GetIdeologyDrift(group), drift.GetProximityDrift(group),
          drift.GetInfluenceDrift(group)};
}
} // namespace

CFixedPoint CAlignmentDrift::GetX() const { return m_Alignment.GetX(); }
CFixedPoint CAlignmentDrift::GetY() const { return m_Alignment.GetY(); }

CFixedPoint GetSquaredAlignmentDistance(const CAlignment& alignment, const CIdeologyGroup& group)
{
  // Left squared so that no root is taken here: offsets of 30 and 40 give 2500, which
  // GetDistanceToGroup turns into 50.
  const CFixedPoint dx = alignment.GetX() - group.GetPosition().x;
  const CFixedPoint dy = alignment.GetY() - group.GetPosition().y;
  return Mul(dy, dy) + Mul(dx, dx);
}

CFixedPoint CAlignmentDrift::GetDistanceFrom(const CIdeologyGroup& group) const
{
  return GetSquaredAlignmentDistance(m_Alignment, group);
}

float CAlignmentDrift::GetDistanceToGroup(const CIdeologyGroup& group) const
{
  return WholeUnits(GetDistanceFrom(group));
}

// A closeness share in percent, not a distance: the part of the summed distances that belongs to
// the other factions. With factions at 100, 200 and 300 the sum is 600, and their groups get about
// 83.3, 66.7 and 50. A sole faction gets 0, as does a group that no listed faction has.
float CAlignmentDrift::GetDistanceToFaction(const CIdeologyGroup& group) const
{
  float sum = 0.0f;
  bool listed = false;
  for (const CFaction* faction : ListedFactions())
  {
    const CIdeologyGroup* own = faction->GetIdeologyGroup();
    if (own == nullptr)
      continue;
    sum += GetDistanceToGroup(*own);
    listed = listed || own == &group;
  }
  // The zero sum, with the point on every listed group, must leave here because the next line
  // divides by it.
  if (!listed || sum == 0.0f)
    return 0.0f;
  return (sum - GetDistanceToGroup(group)) / sum * 100.0f;
}

CFixedPoint CAlignmentDrift::GetRelationsDrift(const CIdeologyGroup& group) const
{
  // The group must have a faction, since the pointer is followed without a test; the proximity and
  // influence pulls need the same.
  const CFaction& faction = *group.GetFaction();
  const CCountry* leader = LeaderOf(faction);
  if (m_Country.HasFaction() || leader == nullptr)
    return CFixedPoint();
  // The relation keeps its sign, so a bad relation with the leader can turn this pull into a push
  // away from the group.
  const CFixedPoint relation = m_Country.GetRelation(leader->GetCountryTag()).GetValue();
  return Susceptible(m_Country, faction, Mul(relation, GetDefine(DEFINE_ALIGNMENT_RELATION_WEIGHT)));
}

CFixedPoint CAlignmentDrift::GetIdeologyDrift(const CIdeologyGroup& group) const
{
  if (m_Country.HasFaction())
    return CFixedPoint();
  const CModifier& modifier = m_Country.GetGlobalModifier();
  // The modifier is looked up by a name built from the group's key. No leader is asked for, so a
  // group whose faction has no members can still pull.
  const CFixedPoint value = modifier.GetValue(CString("drifting_speed_") + group.GetKey());
  return Mul(value, CFixedPoint::One() + modifier.GetValueFlexible(MODIFIER_DRIFT_SPEED));
}

CFixedPoint CAlignmentDrift::GetProximityDrift(const CIdeologyGroup& group) const
{
  const CFaction& faction = *group.GetFaction();
  const CCountry* leader = LeaderOf(faction);
  if (m_Country.HasFaction() || leader == nullptr)
    return CFixedPoint();
  const CFixedPoint distance = m_Country.GetDiplomaticDistance(leader->GetCountryTag());
  if (distance.GetRaw() > PROXIMITY_RANGE_RAW)
    return CFixedPoint();
  // The distance as a fraction of the range. The pull falls evenly from the full weight at
  // distance 0 to nothing at 5000, so there is no jump at the cutoff above: at 1250 the fraction
  // is 0.25 and three quarters of the weight remain.
  const CFixedPoint near = CFixedPoint::FromRaw(CFixedPoint::DivideRaw(distance.GetRaw(), PROXIMITY_RANGE_RAW));
  const CFixedPoint weight = GetDefine(DEFINE_ALIGNMENT_PROXIMITY_WEIGHT);
  return Susceptible(m_Country, faction, weight - Mul(weight, near));
}

CFixedPoint CAlignmentDrift::GetInfluenceDrift(const CIdeologyGroup& group) const
{
  const CFaction& faction = *group.GetFaction();
  const CStaticModifier* influence = faction.GetModifier();
  const CCountry* leader = LeaderOf(faction);
  // The pull lasts only while the country carries the faction's own modifier as a timed one.
  if (m_Country.HasFaction() || leader == nullptr || influence == nullptr || !m_Country.HasTimedModifier(influence))
    return CFixedPoint();
  const CFixedPoint pull = influence->GetValueFlexible(MODIFIER_ALIGN_TOWARDS);
  const CFixedPoint hundred = CFixedPoint(100);
  // Neutrality weakens both sides. With a leader at 20, a country at 60 and a pull of 0.5, the
  // leader exerts 0.8 x 0.5 = 0.4, the multiplier is 0.25 + 0.4 = 0.65, and the result is 0.26.
  const CFixedPoint exerted = Mul(Div(hundred - leader->GetNeutrality(), hundred), pull);
  const CFixedPoint open = Div(hundred - m_Country.GetNeutrality(), hundred);
  // A neutrality above 100 makes the open share negative; the multiplier then stays at 0.25
  // instead of shrinking further or changing sign.
  const CFixedPoint multiplier = open < CFixedPoint() ? INFLUENCE_FLOOR : INFLUENCE_FLOOR + open;
  return Mul(exerted, multiplier);
}

CFixedPoint CAlignmentDrift::GetRepulsion(const CIdeologyGroup& group) const
{
  if (m_Country.HasFaction())
    return CFixedPoint();
  // Grows with closeness once the share reaches one half: 83.3 percent gives about 0.333, while 50
  // percent or less gives 0.
  const CFixedPoint share = Div(CFixedPoint(GetDistanceToFaction(group)), CFixedPoint(100));
  return share >= REPULSION_THRESHOLD ? share - REPULSION_THRESHOLD : CFixedPoint();
}

CPoint<CFixedPoint> CAlignmentDrift::CalcDriftVector()
{
  const std::vector<CIdeologyGroup*>& groups = Ideologies().GetIdeologyGroups();
  std::vector<CFixedPoint>& weights = m_Alignment.GetLastDriftWeights();
  // One weight per group index, reset to 0 first, so that null and invalid groups keep 0 and
  // GetLastDrift can look a group up by its index.
  weights.assign(groups.size(), CFixedPoint());
  for (size_t index = 0; index < groups.size(); ++index)
    if (groups[index] != nullptr && groups[index]->IsValid())
    {
      const SPulls pulls = GetPulls(*this, *groups[index]);
      weights[index] =
          pulls.relations + pulls.ideology + pulls.proximity + pulls.influence - GetRepulsion(*groups[index]);
    }
  CPoint<CFixedPoint> step;
  for (size_t index = 0; index < groups.size(); ++index)
  {
    if (groups[index] == nullptr)
      continue;
    CPoint<CFixedPoint> direction(groups[index]->GetPosition().x - GetX(), groups[index]->GetPosition().y - GetY());
    // A group on the point pulls without a direction.
    if (direction.x != CFixedPoint() || direction.y != CFixedPoint())
    {
      // The direction is scaled by its length so that a group's distance does not add to its
      // weight.
      const CFixedPoint squared = Mul(direction.y, direction.y) + Mul(direction.x, direction.x);
      CFixedPoint length(std::sqrt(static_cast<float>(squared.GetRaw()) / 1000.0f));
      // Small offsets vanish when squared in thousandths: 0.010 x 0.010 truncates to 0. The
      // smallest length stands in, as the division below needs a divisor other than 0.
      if (length == CFixedPoint())
        length = SMALLEST_LENGTH;
      direction = {Div(direction.x, length), Div(direction.y, length)};
    }
    // A negative weight moves the point away from the group, as the direction is towards it.
    step.x += Mul(weights[index], direction.x);
    step.y += Mul(weights[index], direction.y);
  }
  return step;
}

// Reads what the latest CalcDriftVector stored and calculates nothing, so it can lag behind the
// country's present state.
CFixedPoint CAlignmentDrift::GetLastDrift(const CIdeologyGroup& group) const
{
  return m_Alignment.GetLastDrift(group.GetIndex());
}

// Shortens the step so that the point ends inside the box around the groups, each axis on its own.
CPoint<CFixedPoint> CAlignmentDrift::ClampStep(const CPoint<CFixedPoint>& step) const
{
  // The box grows from the origin over every group's point, in the database's order.
  CFixedPoint minX;
  CFixedPoint minY;
  CFixedPoint width;
  CFixedPoint height;
  for (const CIdeologyGroup* group : Ideologies().GetIdeologyGroups())
  {
    if (group == nullptr)
      continue;
    const CPoint<CFixedPoint>& at = group->GetPosition();
    if (at.x < minX)
    {
      // Moving the left edge must widen the box by as much, or the right edge would move with it.
      // Groups at x -100 and 80 give a minimum of -100 and a width of 100, then a width of 180, so
      // the right edge is at 80.
      width += minX - at.x;
      minX = at.x;
    }
    if (minX + width < at.x)
      width = at.x - minX;
    if (at.y < minY)
    {
      height += minY - at.y;
      minY = at.y;
    }
    if (minY + height < at.y)
      height = at.y - minY;
  }
  CPoint<CFixedPoint> result = step;
  // With the point at 70, a step of 20 and the edge at 80, the step becomes 10. A point already
  // outside is brought back to the edge even by a step of 0.
  if (GetX() + step.x > minX + width)
    result.x = minX + width - GetX();
  if (GetX() + step.x < minX)
    result.x = minX - GetX();
  if (GetY() + step.y > minY + height)
    result.y = minY + height - GetY();
  if (GetY() + step.y < minY)
    result.y = minY - GetY();
  return result;
}

void CAlignmentDrift::Update()
{
  if (m_Country.HasFaction())
  {
    // The leader's point stays put, since the other members copy it.
    if (m_Country.IsFactionLeader())
      return;
    if (const CCountry* leader = LeaderOf(*m_Country.GetFaction()))
      m_Alignment.SetPosition(leader->GetAlignment().GetX(), leader->GetAlignment().GetY());
    return;
  }
  // The whole step is worked out before the point moves, because the pulls and the clamping both
  // read the current position.
  const CPoint<CFixedPoint> step = ClampStep(CalcDriftVector());
  m_Alignment.SetPosition(GetX() + step.x, GetY() + step.y);
}

SToolTipText CAlignmentDrift::GetDriftDescription()
{
  const CPoint<CFixedPoint> step = CalcDriftVector();
  SToolTipText description;
  const CString tag = TagText(m_Country.GetCountryTag());
  if (m_Country.HasFaction())
    description.title = LocalisedWith("DIP_ALIGNED_DRIFT", {{"NAME", tag}, {"FACTION", m_Country.GetFaction()->GetName()}});
  else
  {
    struct SEntry
    {
      CFixedPoint total;
      CString name;
      CString text;
    };
    std::vector<SEntry> entries;
    const std::vector<const CFaction*> factions = ListedFactions();
    for (const CFaction* faction : factions)
    {
      const CIdeologyGroup* group = faction->GetIdeologyGroup();
      if (!faction->IsValid() || faction->GetNumberOfMembers() < 1 || group == nullptr)
        continue;
      const SPulls pulls = GetPulls(*this, *group);
      CFixedPoint repulsion = GetRepulsion(*group);
      // Only the tooltip drops the repulsion of a distant group; CalcDriftVector still subtracts
      // it, so the total shown can be higher than the stored weight.
      if (static_cast<int32_t>(WholeUnits(GetDistanceFrom(*group))) >= REPULSION_TEXT_RANGE)
        repulsion = CFixedPoint();
      const CFixedPoint total = pulls.influence + pulls.ideology + pulls.relations + pulls.proximity - repulsion;
      const CCountryTag leader = faction->GetFactionLeader();
      const CString leaderName = faction->GetNumberOfMembers() > 0 ? TagText(leader) : CString("NULL");
      CString text = "(" + faction->GetName() + " - \xA7Y" + CString(total, 2) + "\xA7W)\n";
      const struct
      {
        const char* key;
        CFixedPoint value;
        bool named;
      } lines[] = {
          {"FACTION_DRIFT_RELATIONS", pulls.relations, true},
          {"FACTION_DRIFT_PROXIMITY", pulls.proximity, true},
          {"FACTION_DRIFT_IDEOLOGY", pulls.ideology, false},
          {"FACTION_DRIFT_REPULSION", repulsion, false},
          {"FACTION_DRIFT_INFLUENCE", pulls.influence, false},
      };
      // A pull of exactly 0 gets no line, and only the lines marked as named receive the leader's
      // tag.
      for (const auto& line : lines)
        if (line.value != CFixedPoint())
          text += (line.named ? LocalisedWith(line.key, {{"VAL", CString(line.value, 2)}, {"FACTLEADERNAME", leaderName}})
                              : LocalisedWith(line.key, {{"VAL", CString(line.value, 2)}})) +
                  "\n";
      // Highest total first; an equal total goes behind those already listed.
      auto at = entries.begin();
      while (at != entries.end() && at->total >= total)
        ++at;
      entries.insert(at, SEntry{total, faction->GetName(), text});
    }
    // The entries are sorted, so the front one is the strongest; a total of 0 there means there is
    // no leading faction to announce.
    if (!entries.empty() && entries.front().total != CFixedPoint())
    {
      const float moved = std::fabs(static_cast<float>(step.x.GetRaw()) / 1000.0f);
      description.title +=
          LocalisedWith("FACTION_DRIFT_TOP_INSTANT",
                        {{"NAME", tag},
                         {"VAL", CString(moved, 2)},
                         {"FACTION", entries.front().name},
                         {"PERC", CString(moved * 0.25f, 2)},
                         {"DAYS", CString(GetDefine(DEFINE_ALIGNMENT_ALIGNMENT_INTERVAL).GetTruncated())},
                         {"INFL", CString(GetDefine(DEFINE_DIPLOMACY_INFLUENCE_UPKEEP), 2)}}) +
          "\n\n";
    }
    for (const CFaction* faction : factions)
    {
      const CIdeologyGroup* group = faction->GetIdeologyGroup();
      const float closeness = group != nullptr ? GetDistanceToFaction(*group) : 0.0f;
      // Red below 50 percent, green above and yellow at exactly 50; a faction without a group
      // counts as 0 and is red.
      const char* colour = closeness < 50.0f ? "\xA7R" : closeness > 50.0f ? "\xA7G" : "\xA7Y";
      description.title += faction->GetName() + ": " + colour + CString(closeness, 1) + "%\xA7!\n";
    }
    // A faction whose pulls cancel out to 0 is left out here, though its closeness line stands in
    // the title.
    for (const SEntry& entry : entries)
      if (entry.total != CFixedPoint())
        description.text += entry.text;
  }
  // Outside a faction this happens only when no faction is listed, as each listed one has added a
  // closeness line.
  if (description.title.IsEmpty())
    description.title = LocalisedWith("NO_DRIFT", {{"NAME", tag}});
  return description;
}

