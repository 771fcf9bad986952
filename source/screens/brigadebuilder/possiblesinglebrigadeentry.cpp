/*
 * Fills one row of the brigade builder's list when it is constructed and reports a click back to
 * the builder. The name and counter come from the database type, while the figures come from a
 * temporary copy of that type at the player country's technology levels. The texts are written
 * once, so changed technology shows only when the row is built anew.
 */
#include "screens/brigadebuilder/possiblesinglebrigadeentry.h"

#include "combat/battletext.h"
#include "country/country.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "scene/graphics.h"
#include "screens/brigadebuilder/brigadebuilder.h"
#include "screens/brigadebuilder/brigadesort.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "unit/subunitdefinition.h"
#include "unit/unittypetexts.h"

#include <string>

CPossibleSingleBrigadeEntry::CPossibleSingleBrigadeEntry(CInGameScreen* controller, const CSubUnitDefinition& type,
                                                         CBrigadeBuilder* builder)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE),
      m_Controller(controller), m_Type(type), m_Builder(builder)
{
  CFixedWindow* window = GetWindow();
  m_Bindings.Attach(window, "select", m_SelectObserver);
  SetElementText(window, "name", type.GetName());
  const CGraphics* graphics = window != nullptr ? window->GetGraphics() : nullptr;
  const CString counter = "GFX_counter_" + type.GetKey();
  if (window != nullptr)
  {
    // The counter sprite is swapped only when one exists for this type's key; otherwise the icon
    // keeps what the layout gave it.
    if (CIcon* icon = window->GetIcon("counter_type");
        icon != nullptr && graphics != nullptr && graphics->FindSpriteType(counter) != nullptr)
      icon->SetSpriteType(counter);
    if (CIcon* size = window->GetIcon("counter_size"))
      size->SetFrame(1);
  }
  const CCountry* country = GetPlayerCountry(controller);
  // Without a player country the row still has its name, counter and button, but its figures are
  // not written.
  if (country == nullptr)
    return;
  // Must stay alive to the end of the constructor, because effective refers into it.
  const CEffectiveUnitType built(*country, type);
  const CSubUnitDefinition& effective = built.Get();
  const std::pair<const char*, CFixedPoint> whole[] = {
      {"org", effective.GetDefaultOrganisation()}, {"cw", effective.GetCombatWidth()},
      {"sa", effective.GetSoftAttack()},           {"ha", effective.GetHardAttack()},
      {"aa", effective.GetAirAttack()},            {"def", effective.GetDefensiveness()},
      {"ad", effective.GetAirDefence()},           {"tou", effective.GetToughness()},
      {"sup", effective.GetSuppression()},         {"off", effective.GetOfficers()}};
  for (const auto& [box, value] : whole)
    SetElementText(window, box, CString(value, 0));
  SetElementText(window, "str", FormatManpower(effective.GetMaxManpowerStrength()));
  // Softness is a fraction held in thousandths: 0.85 is raw 850, times 100 is 85000, printed as
  // 85%. The product is formed in 64 bits so that it cannot overflow before the conversion.
  SetElementText(window, "sof", CString(CFixedPoint::FromSaturatedRaw(int64_t{effective.GetSoftness().GetRaw()} * 100), 0) + "%");
  SetElementText(window, "speed", GetSpeedText(effective));
  SetElementText(window, "sc", CString(effective.GetSupplyConsumption(), 2));
  SetElementText(window, "fc", CString(effective.GetFuelConsumption(), 2));
  SetElementText(window, "mp", CString(country->GetBuildCostMP(&effective, false), 2));
  // Cost and time take the level sum besides the improved definition, so both must come from the
  // same built object.
  SetElementText(window, "ic", CString(country->GetBuildCostIC(&effective, built.GetLevelSum(), false)));
  SetElementText(window, "time", CString(std::to_string(country->GetBuildTime(&effective, built.GetLevelSum()))));
}

CPossibleSingleBrigadeEntry::~CPossibleSingleBrigadeEntry()
{
  // Done in the destructor's body, while the observer and the bindings still exist as members.
  m_Bindings.DetachAll(m_Controller != nullptr ? m_Controller->GetGui() : nullptr);
}

// Hands over the database type, which outlives the row's temporary improved copy. The builder only
// stores the pointer, and its list is not rebuilt.
void CPossibleSingleBrigadeEntry::Choose()
{
  if (m_Builder != nullptr)
    m_Builder->Select(&m_Type);
}
