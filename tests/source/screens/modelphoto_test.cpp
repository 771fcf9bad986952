// The model photo's file: the first picture of the model that the data holds, else the empty picture of a ship or
// of any other sub-unit; the sample data has none of the models' own.
#include "screens/ingamescreen.h"

#include "country/country.h"
#include "source/screens/screenfixture.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

namespace
{
class ModelPhotoTest : public InGameScreenTest
{
};

// The first sub-unit of the country's first unit of the kind.
const CSubUnit* FirstSubUnit(const CCountry& country, bool navy)
{
  for (const CUnit* unit : country.GetUnits())
    if (unit != nullptr && unit->IsNavy() == navy && !unit->GetSubUnits().empty())
      return unit->GetSubUnits().front().get();
  return nullptr;
}
} // namespace

TEST_F(ModelPhotoTest, WithoutAPictureOfTheModelAShipShowsTheNavysEmptyPictureAndOthersTheGeneralOne)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  const CCountry& egt = *screen.GetPlayerTag().GetCountry();
  const CSubUnit* ship = FirstSubUnit(egt, true);
  const CSubUnit* brigade = FirstSubUnit(egt, false);
  ASSERT_TRUE(ship != nullptr && brigade != nullptr);
  const CHistoricalModelList* models = egt.GetUnitTypeModels(ship->GetDefinition().GetIndex());
  const CHistoricalModel* model = models != nullptr ? models->GetModel(0) : nullptr;
  ASSERT_NE(model, nullptr);
  const int32_t country = egt.GetCountryTag().GetIndex();
  struct SCase
  {
    const char* name;
    const CSubUnit& subUnit;
    const CHistoricalModel* model;
    const char* path;
  };
  for (const SCase& c : {SCase{"a ship's model", *ship, model, "gfx/models/no_navy_image.dds"},
                         SCase{"a ship without a model", *ship, nullptr, "gfx/models/no_navy_image.dds"},
                         SCase{"a brigade", *brigade, nullptr, "gfx/interface/common/model_image_empty.dds"}})
    EXPECT_EQ(CInGameScreen::GetModelPhotoPath(CString("EGT"), country, c.subUnit, c.model), c.path) << c.name;
}
