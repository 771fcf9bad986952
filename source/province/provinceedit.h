// Editing a start scenario on the running map: each edit changes the running province, then rewrites the
// province's history file with one more entry dated now, so that the next game started from history begins as
// edited. The file is read where the virtual file system finds it and written to the per-user folder under the
// same path (the data folder may be read-only, and the shipped file stays as it was); the edited copy is found
// first from then on. Only the editing command runs these, and only in a game of one machine: a file written from
// the game's rules would be written on every machine.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"
#include "types/countrytag.h"

#include <cstdint>

class CEconomyBuildingTemplate;
class CProvince;

namespace ProvinceEdit
{
// The total population moves by delta (a pyramid without a type first takes the owner's default, keeping its
// total); a same-hour "population_total" entry of the file is replaced.
void EditPopulation(CProvince& province, int32_t delta);
// Control goes to the tag in full; the old controller's unfinished economy and special buildings here go with
// their constructions. Every controller entry is kept.
void EditController(CProvince& province, const CCountryTag& tag);
void EditCore(CProvince& province, const CCountryTag& tag);
// A change of the player's provinces refreshes the panel that lists them.
void EditOwner(CProvince& province, const CCountryTag& tag);
// The province's deposit becomes that one goods entry; a same-hour "economy_goods" entry is replaced. An index
// naming no goods type changes nothing.
void EditEconomyGood(CProvince& province, int32_t goodsIndex, CFixedPoint amount);
// Both levels of the building type (level in thousandths), then the history with the change is written beside
// the history file under its name + ".test". False, with an error line, for a name that names no building type.
bool EditBuildingLevel(CProvince& province, int32_t level, const CString& buildingType);
// The province's history file with one more entry, the template's economy building at level 1 dated now, written
// beside it under its name + ".test"; the province itself stays as it is. Nothing for a province without a history
// file.
void WriteBuildingTestHistory(CProvince& province, CEconomyBuildingTemplate& buildingTemplate);
// A sea zone goes to the owner whose land neighbours weigh most, each weighing (1 + diplomacy rating / 10) ×
// (1 + military rating / 10) truncated; equal sums go to the smaller country index, no weight no change.
void UpdateNationalWaters(CProvince& province);
} // namespace ProvinceEdit
