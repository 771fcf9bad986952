// The in-game screen's convoy arrows: made in the map modes that show supply routes, once per change of the
// player's convoys rather than every frame.
#include "screens/ingamescreen.h"

#include "country/country.h"
#include "economy/convoy.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/unitarrow.h"
#include "graphics/unitarrowmaker.h"

namespace
{
// The first convoy's arrows lie this far under the ground, each further convoy's 0.1 higher.
constexpr float FIRST_CONVOY_DROP = 0.52f;
constexpr float CONVOY_RISE = 0.1f;
} // namespace

void CInGameScreen::CreateConvoyArrows()
{
  ClearTemporaryMapObjects();
  m_ConvoyArrowsPending = false;
  const CCountry* player = GetPlayerTag().IsValid() ? GetPlayerTag().GetCountry() : nullptr;
  if (player == nullptr || m_GraphicalMap == nullptr)
    return;
  m_ConvoyArrowsMadeFor = static_cast<int32_t>(player->GetConvoyList().size());
  float drop = FIRST_CONVOY_DROP;
  for (const std::unique_ptr<CConvoy>& convoy : player->GetConvoyList())
  {
    if (convoy == nullptr)
      continue;
    for (CUnitArrow* arrow : ::CreateConvoyArrows(*m_GraphicalMap, *convoy, drop))
      m_TemporaryMapObjects.push_back(arrow);
    drop -= CONVOY_RISE;
  }
}
