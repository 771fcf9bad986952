/*
 * Saves and loads a country's position as one pair and tests, in whole numbers, whether it lies
 * near enough to a faction's pole.
 */
#include "politics/alignment.h"

#include "config/defines.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

void CAlignment::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteFixedPointPair(KEYWORD_POSITION, CPoint<CFixedPoint>(m_X, m_Y));
}

void CAlignment::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_POSITION:
  {
    CPoint<CFixedPoint> position(m_X, m_Y);
    // Both coordinates change together or, when the pair cannot be read, not at all.
    if (reader.ReadFixedPointPair(position))
      SetPosition(position.x, position.y);
    return;
  }
  // An older save's coordinates, outside the block.
  case KEYWORD_X: reader.ReadFixedPoint(m_X); return;
  case KEYWORD_Y: reader.ReadFixedPoint(m_Y); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

bool CAlignment::IsWithinJoinDistance(const CFaction& faction) const
{
  const CIdeologyGroup* group = faction.GetIdeologyGroup();
  if (group == nullptr)
    return false;
  // Squares of thousandths in 64 bits: exact on every machine.
  const int64_t dx = int64_t{m_X.GetRaw()} - group->GetPosition().x.GetRaw();
  const int64_t dy = int64_t{m_Y.GetRaw()} - group->GetPosition().y.GetRaw();
  const int64_t limit = GetDefine(DEFINE_ALIGNMENT_FACTION_JOIN_DIST).GetRaw();
  // Comparing squares needs no root. With a limit of 50.000, offsets of 30.000 and 40.000 give
  // 2,500,000,000 on both sides: exactly at the limit is still too far.
  return dx * dx + dy * dy < limit * limit;
}
