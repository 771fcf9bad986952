#include "ai/aiunit.h"

#include "unit/unit.h"

bool CAIUnit::IsTheatreAI() const
{
  return m_TheatreId != 0 && (m_Unit == nullptr || m_Unit->GetUnitKind() == CUnit::KIND_THEATRE);
}
