/*
 * Fills one list row with an air type's name, counter, photo and values, and passes a click on to
 * the builder. The work is done once, in the constructor; the row has no refresh of its own, so
 * newer values appear when the builder rebuilds its list.
 */
#include "screens/airbuilder/possibleairentry.h"

#include "country/country.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/picturesprite.h"
#include "scene/graphics.h"
#include "screens/airbuilder/airbuilder.h"
#include "screens/brigadebuilder/brigadesort.h"
#include "screens/divisiondesigner/designerwindow.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unittypetexts.h"

#include <string>

CPossibleAirEntry::CPossibleAirEntry(CInGameScreen* controller, const CSubUnitDefinition& type, CAirBuilder* builder)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE),
      m_Controller(controller), m_Type(type), m_Builder(builder)
{
  CFixedWindow* window = GetWindow();
  m_Bindings.Attach(window, "select", m_SelectObserver);
  // The literal is split because F is a hexadecimal digit: written together, it would be read as
  // part of the \x escape.
  SetElementText(window, "name", CString("\xA7" "F") + type.GetName());
  const CGraphics* graphics = window != nullptr ? window->GetGraphics() : nullptr;
  const CString counter = "GFX_counter_" + type.GetKey();
  // The sprite is replaced only if the graphics know one for this type's key; otherwise the icon
  // keeps the one it has.
  if (CIcon* icon = window != nullptr ? window->GetIcon("counter_type") : nullptr;
      icon != nullptr && graphics != nullptr && graphics->FindSpriteType(counter) != nullptr)
    icon->SetSpriteType(counter);
  const CCountry* country = GetPlayerCountry(controller);
  // Without a country the row keeps its name and counter but gets no photo or values.
  if (country == nullptr)
    return;
  const CEffectiveUnitType built(*country, type);
  const CSubUnitDefinition& effective = built.Get();
  const CHistoricalModelList* models = country->GetUnitTypeModels(type.GetIndex());
  const CHistoricalModel* best = models != nullptr ? models->FindBestModel(built.GetRegiment().GetTechnologyLevels()) : nullptr;
  // The photo follows the model that best fits the regiment's technology levels, with index 0
  // standing in when the country has no model list or no model fits.
  m_Photo = FindSmallPhoto(country, type, best != nullptr ? best->GetIndex() : 0, "no_air_image.dds");
  if (CIcon* photo = window != nullptr ? window->GetIcon("plane_photo") : nullptr)
  {
    ShowIconPicture(photo, m_Photo, "GFX_model_small", g_Graphics);
    photo->Show();
  }
  struct SValue
  {
    const char* box;
    // Put in front of the number in the same text, so it has to come first in the string.
    const char* prefix;
    CFixedPoint value;
    int decimals;
  };
  const SValue values[] = {
      {"org", "\xA7" "F", effective.GetDefaultOrganisation(), 0},
      {"soft_a", "\xA7" "Y", effective.GetSoftAttack(), 0},
      {"hard_a", "\xA7" "Y", effective.GetHardAttack(), 0},
      {"sea_a", "\xA7" "Y", effective.GetSeaAttack(), 0},
      {"air_a", "\xA7" "Y", effective.GetAirAttack(), 0},
      {"strat_a", "\xA7" "Y", effective.GetStrategicAttack(), 0},
      {"sub_att", "\xA7" "Y", effective.GetSubAttack(), 0},
      {"sea_d", "\xA7" "Y", effective.GetSeaDefence(), 0},
      {"air_d", "\xA7" "Y", effective.GetAirDefence(), 0},
      {"sur_det", "\xA7" "Y", effective.GetSurfaceDetection(), 0},
      {"air_det", "\xA7" "Y", effective.GetAirDetection(), 0},
      {"trans", "\xA7" "F", effective.GetTransportCapability(), 0},
      {"range", "\xA7" "F", effective.GetRange(), 0},
      {"sc", "\xA7" "F", effective.GetSupplyConsumption(), 2},
      {"fc", "\xA7" "F", effective.GetFuelConsumption(), 2},
      {"mp", "\xA7" "I", country->GetBuildCostMP(&effective, false), 2},
      {"money_cost", "\xA7" "I", effective.GetUnitMoneyCost(), 1},
  };
  for (const SValue& value : values)
    SetElementText(window, value.box, CString(value.prefix) + CString(value.value, value.decimals));
  SetElementText(window, "speed", CString("\xA7" "F") + GetSpeedText(effective));
  SetElementText(window, "time",
                 CString("\xA7" "F") + CString(std::to_string(country->GetBuildTime(&effective, built.GetLevelSum()))));
}

CPossibleAirEntry::~CPossibleAirEntry()
{
  // Detached in the destructor's body, while the observer and the base item still exist.
  m_Bindings.DetachAll(m_Controller != nullptr ? m_Controller->GetGui() : nullptr);
}

void CPossibleAirEntry::Choose()
{
  // Passes the type's own address and not the row's, so the builder's selection does not depend on
  // this row, which the next rebuild deletes.
  if (m_Builder != nullptr)
    m_Builder->Select(&m_Type);
}
