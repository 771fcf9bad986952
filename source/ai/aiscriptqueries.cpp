/*
 * Answers questions about alignments, factions and war declarations, and places entries in a
 * sub-unit queue. The alignment functions work on raw thousandths: products and quotients are
 * taken in 64 bits and brought back through a saturating conversion. The faction check builds on
 * the normalised distance and needs a running game state. Nothing is kept between calls, and the
 * queue passed in is the only argument changed.
 */
#include "ai/aiscriptqueries.h"

#include "ai/ai.h"
#include "config/defines.h"
#include "country/alignmentdrift.h"
#include "country/country.h"
#include "diplomacy/declarewaraction.h"
#include "politics/alignment.h"
#include "politics/faction.h"
#include "state/currentgamestate.h"

#include <cmath>

namespace ai
{
namespace
{
// Both factors carry a scale of 1000, so one is divided out: 1.5 times 2.5 is 1500 * 2500 / 1000 =
// 3750, or 3.75. The division drops what lies below a thousandth.
CFixedPoint Product(CFixedPoint a, CFixedPoint b)
{
  return CFixedPoint::FromSaturatedRaw(int64_t{a.GetRaw()} * b.GetRaw() / 1000);
}

CFixedPoint Nearest(float value) { return CFixedPoint::FromSaturatedRaw(static_cast<int64_t>(std::floor(value * 1000.0f + 0.5f))); }

// Compared with a ratio of squares, so 25.000 means five joining distances, not twenty-five.
constexpr int32_t FRIEND_DISTANCE_RAW = 25000;
} // namespace

CFixedPoint GetCountryAlignmentDistance(const CCountry& a, const CCountry& b)
{
  const CFixedPoint dx = a.GetAlignment().GetX() - b.GetAlignment().GetX();
  const CFixedPoint dy = a.GetAlignment().GetY() - b.GetAlignment().GetY();
  const CFixedPoint squared = Product(dx, dx) + Product(dy, dy);
  return Nearest(std::sqrt(static_cast<float>(squared.GetRaw()) / 1000.0f));
}

CFixedPoint GetNormalizedAlignmentDistance(const CCountry& country, const CFaction* faction)
{
  const CIdeologyGroup* group = faction != nullptr ? faction->GetIdeologyGroup() : nullptr;
  const CFixedPoint join = GetDefine(DEFINE_ALIGNMENT_FACTION_JOIN_DIST);
  const CFixedPoint limit = Product(join, join);
  // The limit is the divisor below. It is 0 for a small joining distance too: 0.031 squared gives
  // 961 / 1000, which truncates to 0.
  if (group == nullptr || limit.GetRaw() == 0)
    return CFixedPoint::FromRaw(-1);
  const CFixedPoint squared =
      Nearest(static_cast<float>(GetSquaredAlignmentDistance(country.GetAlignment(), *group).GetRaw()) / 1000.0f);
  return CFixedPoint::FromSaturatedRaw(int64_t{squared.GetRaw()} * 1000 / limit.GetRaw());
}

bool CalculateFriendOfFaction(const CCountry& country, const CFaction* faction)
{
  for (const CFaction* other : CCurrentGameState::GetInstance()->GetFactions())
    if (other != nullptr && other != faction && other->IsValid() &&
        GetNormalizedAlignmentDistance(country, other).GetRaw() < FRIEND_DISTANCE_RAW)
      return false;
  return true;
}

bool CanDeclareWar(const CCountryTag& actor, const CCountryTag& target)
{
  return CDeclareWarAction(actor, target).IsAllowed(nullptr) >= 2;
}

// The walk from the tail relies on the queue standing highest priority first, which each insertion
// keeps. Equal priorities stay in order of arrival: with 9, 5, 5, 2 queued, a new 5 goes between
// the second 5 and the 2.
void RequestSubUnit(CList<CSubUnitConstructionEntry>& queue, const CSubUnitDefinition* type, int32_t priority,
                    int32_t sequence)
{
  const CSubUnitConstructionEntry entry{type, priority, sequence};
  for (auto* node = queue.GetTail(); node != nullptr; node = node->previous)
    if (node->value.nPrio >= priority)
    {
      queue.InsertAfter(entry, node);
      return;
    }
  queue.AddHead(entry);
}
} // namespace ai
