/*
 * Compares the units selected now with the ids kept from the previous call, plays a sound for the
 * newcomers and then replaces the kept ids.
 */
#include "screens/selectionsounds.h"

#include "audio/sound.h"
#include "map/selectable.h"
#include "unit/unit.h"

#include <algorithm>

void PlaySelectionSounds(const CSelection& selection, std::vector<uint32_t>& last)
{
  std::vector<uint32_t> now;
  for (CSelectable* object : selection.GetList())
  {
    const auto* unit = dynamic_cast<const CUnit*>(object);
    if (unit == nullptr || !unit->IsSelected())
      continue;
    const uint32_t id = unit->GetId().GetNumber();
    now.push_back(id);
    if (std::find(last.begin(), last.end(), id) != last.end())
      continue;
    const char* sound = unit->IsNavy() ? "navy_selected" : unit->IsAir() ? "air_selected" : "army_selected";
    if (CSound* device = GetSoundDevice(); device != nullptr && !device->IsPlayingByName(sound))
      device->PlayDefaultByName(sound);
  }
  // Replacing the ids, not adding to them, lets a deselected unit sound again when it is
  // reselected.
  last = std::move(now);
}
