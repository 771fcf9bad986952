// CAlignmentDrift: the drift of a country's alignment point, which a country outside every faction moves by
// toward (or away from) the factions' ideology groups: the five pulls of a group (relations, ideology,
// proximity, influence, repulsion), the step they give, the periodic update and the text that explains it. A
// faction member sits on its leader's point. Made for the occasion over the country's alignment, which keeps
// the weights of the latest step. Fixed point throughout, each product and quotient truncated on
// its own, in a fixed order, so every machine moves every country alike.
#pragma once

#include "core/fixedpoint.h"
#include "core/point.h"

#include <vector>

class CAlignment;
class CCountry;
class CIdeologyGroup;
struct SToolTipText;

// The squared distance from the alignment's point to the group's, in thousandths: dy x dy / 1000 + dx x dx / 1000.
CFixedPoint GetSquaredAlignmentDistance(const CAlignment& alignment, const CIdeologyGroup& group);

class CAlignmentDrift
{
public:
  CAlignmentDrift(CAlignment& alignment, const CCountry& country) : m_Alignment(alignment), m_Country(country) {}

  // The squared distance to the group's point, in thousandths.
  CFixedPoint GetDistanceFrom(const CIdeologyGroup& group) const;
  // The distance to the group's point in whole units.
  float GetDistanceToGroup(const CIdeologyGroup& group) const;
  // How close the point is to the group's faction among the game's factions, in percent: with S the sum of the
  // distances to every listed faction's group, (S - the group's distance) / S x 100, so that two factions
  // split the hundred and more still rank by closeness. 0 for a group of no listed faction, or when every
  // group lies on the point.
  float GetDistanceToFaction(const CIdeologyGroup& group) const;

  // The group's pulls on the country; all 0 while the country is in a faction.
  CFixedPoint GetRelationsDrift(const CIdeologyGroup& group) const;
  CFixedPoint GetIdeologyDrift(const CIdeologyGroup& group) const;
  CFixedPoint GetProximityDrift(const CIdeologyGroup& group) const;
  CFixedPoint GetInfluenceDrift(const CIdeologyGroup& group) const;
  CFixedPoint GetRepulsion(const CIdeologyGroup& group) const;

  // The step the groups' weights give, each group pulling along the unit vector toward its point; keeps the
  // weights for GetLastDrift.
  CPoint<CFixedPoint> CalcDriftVector();
  // The group's weight in the latest CalcDriftVector; 0 before one.
  CFixedPoint GetLastDrift(const CIdeologyGroup& group) const;
  // Cuts the step so that the point stays inside the box around every group's point and the origin.
  CPoint<CFixedPoint> ClampStep(const CPoint<CFixedPoint>& step) const;
  // One periodic step: a faction member takes its leader's point, the leader stays; a country outside every
  // faction moves by its clamped drift.
  void Update();
  // Why the country drifts: the title tells toward what and how far, with the closeness to every faction; the
  // text lists the pulls of each faction that pulls. Refreshes the weights.
  SToolTipText GetDriftDescription();

private:
  CFixedPoint GetX() const;
  CFixedPoint GetY() const;

  CAlignment& m_Alignment;
  const CCountry& m_Country;
};
