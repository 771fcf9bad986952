/*
 * Creates one object of the nuclear particle type on a layer of a graphical map, shows it and
 * places it at a province's entry. The map is either handed in by the caller or reached from the
 * running game's state through its idler.
 */
#include "graphics/nuclearmark.h"

#include "graphics/provincegraphics.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "ingame/ingameidler.h"
#include "state/currentgamestate.h"

namespace
{
constexpr const char* MARK_TYPE = "nuclear_particle";
// The layer of the provinces' event icons, whose objects the map draws with their province.
constexpr int32_t MARK_LAYER = 16;
} // namespace

C3dObject* PlaceNuclearMark(CTorGraphicalMap& map, int32_t provinceId)
{
  CTorGraphics* graphics = map.GetGraphics();
  CProvinceGraphics* entry = map.GetProvinceObject(provinceId);
  if (graphics == nullptr || entry == nullptr || graphics->FindObjectType(MARK_TYPE) == nullptr)
    return nullptr;
  C3dObject* mark = graphics->CreateObject(MARK_TYPE, &map.GetLayer(MARK_LAYER));
  if (mark == nullptr)
    return nullptr;
  mark->Show();
  map.PlaceObjectAtProvinceEntry(entry, mark, true);
  return mark;
}

void ShowNuclearMarkOnMap(int32_t provinceId)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CInGameIdler* idler = state != nullptr ? state->GetInGameIdler() : nullptr;
  // Without a game state, an idler or a map the call does nothing, and a null mark is ignored as
  // well.
  if (CTorGraphicalMap* map = idler != nullptr ? idler->GetGraphicalMap() : nullptr)
    PlaceNuclearMark(*map, provinceId);
}
