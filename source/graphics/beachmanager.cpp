#include "graphics/beachmanager.h"

#include "core/log.h"
#include "log/logcategories.h"

#include <algorithm>

CBeachManager::CBeachManager(CGraphics* graphics, int32_t quadWidth, int32_t quadHeight, int32_t quadsAcross,
                             int32_t quadsDown)
    : m_Graphics(graphics), m_QuadWidth(quadWidth), m_QuadHeight(quadHeight), m_QuadsAcross(quadsAcross),
      m_QuadsDown(quadsDown)
{
  m_Waves.resize(static_cast<size_t>(std::max(0, quadsAcross)) * static_cast<size_t>(std::max(0, quadsDown)));
}

void CBeachManager::AddShoreWave(int32_t quad, const SShoreWave& wave)
{
  if (quad < 0 || static_cast<size_t>(quad) >= m_Waves.size())
    return;
  std::vector<SShoreWave>& list = m_Waves[static_cast<size_t>(quad)];
  list.push_back(wave);
  if (list.size() > m_Longest)
  {
    m_Longest = list.size();
    if (m_Longest > LONG_LIST)
      KLOG(LOG_ERROR) << "To many wave pixels. " << m_Longest << std::endl;
  }
}

void CBeachManager::ClearShoreWaves(int32_t quad)
{
  if (quad >= 0 && static_cast<size_t>(quad) < m_Waves.size())
    m_Waves[static_cast<size_t>(quad)].clear();
}

const std::vector<SShoreWave>& CBeachManager::GetBeachRecords(int32_t quad) const
{
  static const std::vector<SShoreWave> NONE;
  return quad >= 0 && static_cast<size_t>(quad) < m_Waves.size() ? m_Waves[static_cast<size_t>(quad)] : NONE;
}
