// A minister's type: the personality a minister brings to a government position.
#pragma once

#include "core/fixedpoint.h"
#include "modifier/modifier.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A minister's type in a government position: a modifier with a research decay per technology category.
class CMinisterType : public CModifier
{
public:
  // 0 outside the categories given.
  CFixedPoint GetDecay(int32_t category) const
  {
    return category >= 0 && static_cast<size_t>(category) < m_Decay.size() ? m_Decay[static_cast<size_t>(category)]
                                                                           : CFixedPoint();
  }
  void SetDecay(int32_t category, CFixedPoint decay)
  {
    if (category < 0)
      return;
    if (static_cast<size_t>(category) >= m_Decay.size())
      m_Decay.resize(static_cast<size_t>(category) + 1);
    m_Decay[static_cast<size_t>(category)] = decay;
  }

private:
  std::vector<CFixedPoint> m_Decay;
};
