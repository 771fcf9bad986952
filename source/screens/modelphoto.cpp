// The picture of a sub-unit's model for the unit and production screens, found by the model's number among the
// prefix's, the country's culture's and the type's own pictures.
#include "screens/ingamescreen.h"

#include "config/directorysettings.h"
#include "country/country.h"
#include "files/virtualfilesystem.h"
#include "graphics/torgraphics.h"
#include "gui/icon.h"
#include "gui/packedposition.h"
#include "gui/picturesprite.h"
#include "scene/graphics.h"
#include "scene/spritetype.h"
#include "state/currentgamestate.h"
#include "types/graphicalculturetype.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"

#include <vector>

namespace
{
// Without directory settings the file is looked up under plain "gfx/", so "models/a.dds" becomes
// "gfx/models/a.dds".
CString ResolveGraphics(const CString& file)
{
  const CDirectorySettings* directories = GetDirectorySettings();
  return directories != nullptr ? directories->ResolvePath(DATA_GFX, file) : "gfx/" + file;
}

// Compares tag indices instead of using the index as a position in the list, so the order of the
// list and null entries in it do not matter. Null when no country has the index.
const CCountry* CountryAt(int32_t index)
{
  for (const CCountry* country : CCurrentGameState::GetInstance()->GetCountries())
    if (country != nullptr && country->GetCountryTag().GetIndex() == index)
      return country;
  return nullptr;
}

// The picture in a frame of the photo sprite type, given to the element, which is shown.
void ShowPhoto(CGraphics* graphics, CIcon& element, const CString& path)
{
  // The cast gives null both for a missing sprite type and for one of another kind; the element
  // then keeps the picture and visibility it had.
  auto* frame = graphics != nullptr ? dynamic_cast<CSpriteType*>(graphics->FindSpriteType("GFX_model_photo")) : nullptr;
  if (path.IsEmpty() || frame == nullptr)
    return;
  CPoint<int32_t> screen;
  graphics->GetScreenSize(screen);
  element.ReplaceSprite(new CPictureSprite(PackPosition(screen.x, screen.y), path, frame, graphics));
  element.Show();
}
} // namespace

// Candidates run from the most specific to the most general and the first existing file wins. With
// prefix "ENG", type "infantry", model 2 and a culture named "british" the order is
// models/ENG_infantry_2.dds, models/british_infantry_2.dds, models/infantry_2.dds. An unknown
// country or one without a culture only loses the middle one.
CString CInGameScreen::GetModelPhotoPath(const CString& prefix, int32_t country, const CSubUnit& subUnit,
                                         const CHistoricalModel* model)
{
  const CString type = subUnit.GetDefinition().GetKey();
  std::vector<CString> candidates;
  // Without a model only the prefix's picture numbered 0 is tried, neither the culture's nor the
  // type's own.
  if (model != nullptr)
  {
    const CString number(model->GetIndex());
    candidates.push_back("models/" + prefix + "_" + type + "_" + number + ".dds");
    const CCountry* owner = CountryAt(country);
    if (const CGraphicalCultureType* culture = owner != nullptr ? owner->GetGraphicalCulture() : nullptr)
      candidates.push_back("models/" + culture->GetName() + "_" + type + "_" + number + ".dds");
    candidates.push_back("models/" + type + "_" + number + ".dds");
  }
  else
    candidates.push_back("models/" + prefix + "_" + type + "_0.dds");
  for (const CString& candidate : candidates)
  {
    const CString path = ResolveGraphics(candidate);
    if (VirtualFileSystem::Exists(path))
      return path;
  }
  // The placeholder is returned without asking whether it exists, so a caller gets a path even
  // when no candidate was found.
  return ResolveGraphics(CString(subUnit.IsShip() ? "models/no_navy_image.dds" : "interface/common/model_image_empty.dds"));
}

// A null model leaves the element untouched here, whereas ShowSubUnitPhoto goes on without one.
void CInGameScreen::ShowModelPhoto(CIcon* element, const CString& prefix, int32_t country, CSubUnit* subUnit,
                                   CHistoricalModel* model)
{
  if (element == nullptr || subUnit == nullptr || model == nullptr)
    return;
  ShowPhoto(GetGraphics(), *element, GetModelPhotoPath(prefix, country, *subUnit, model));
}

void CInGameScreen::ShowSubUnitPhoto(CIcon* element, const CString& prefix, int32_t country, CSubUnit* subUnit)
{
  if (element == nullptr || subUnit == nullptr)
    return;
  // Each step may fail (no such country, no models for the type, none that fits the technology
  // levels); the result is then a null model, for which GetModelPhotoPath tries the picture
  // numbered 0.
  const CCountry* owner = CountryAt(country);
  const CHistoricalModelList* models = owner != nullptr ? owner->GetUnitTypeModels(subUnit->GetDefinition().GetIndex()) : nullptr;
  const CHistoricalModel* best = models != nullptr ? models->FindBestModel(subUnit->GetTechnologyLevels()) : nullptr;
  ShowPhoto(GetGraphics(), *element, GetModelPhotoPath(prefix, country, *subUnit, best));
}
