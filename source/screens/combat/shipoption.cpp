/*
 * Fills one row of a naval battle's ship list and keeps it current. The constructor writes what it
 * sets only once, the name, hull picture and active weapon slot, then calls Refresh for the
 * strength bars, organisation and background. Refresh looks the ship up again by its id on every
 * call, so a row whose ship is gone keeps its last look. Hull pictures are chosen by FindHullFile
 * and loaded through ShowPicture, which reports whether the icon really changed.
 */
#include "screens/combat/shipoption.h"

#include "files/virtualfilesystem.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/packedposition.h"
#include "gui/picturesprite.h"
#include "scene/graphics.h"
#include "scene/spritetype.h"
#include "screens/combat/combatentries_local.h"
#include "screens/elements.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <string>

using namespace combatview;

namespace
{
// A picture from the file with the sprite type's other properties; false without the type or a graphics layer.
bool ShowPicture(CIcon* icon, const CString& file, const char* templateType)
{
  CGraphics* graphics = g_Graphics;
  // A missing sprite type and one of another class both come out of the cast as null, so the one
  // check below covers both.
  auto* type = graphics != nullptr ? dynamic_cast<CSpriteType*>(graphics->FindSpriteType(templateType)) : nullptr;
  if (icon == nullptr || type == nullptr || file.IsEmpty())
    return false;
  CPoint<int32_t> screen;
  graphics->GetScreenSize(screen);
  icon->ReplaceSprite(new CPictureSprite(PackPosition(screen.x, screen.y), file, type, graphics));
  return true;
}
} // namespace

CShipOption::CShipOption(CSubUnit* ship, bool attacker, CGui* gui)
    : CStandardlistboxItem(gui, 0, TEMPLATE), m_ShipId(ship != nullptr ? ship->GetId() : CID()),
      m_ShipName(ship != nullptr ? ship->GetName() : CString()), m_Attacker(attacker)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  if (ship != nullptr)
  {
    SetElementText(window, "name", ship->GetName());
    m_HullFile = FindHullFile(*ship);
    // The scale belongs to the hull pictures, so it is applied only after one has replaced the
    // icon's sprite.
    if (CIcon* icon = window->GetIcon("ship_icon"); icon != nullptr && VirtualFileSystem::Exists(m_HullFile) &&
                                                     ShowPicture(icon, m_HullFile, "GFX_emptyhull"))
      icon->SetScale(0.145F);
    const auto* fighting = dynamic_cast<const CShip*>(ship);
    // A subunit that is not a CShip gets -1, the same as no active weapon. With four components,
    // indices 0 to 3 show a picture, while -1 or 4 hides the slot.
    const int32_t active = fighting != nullptr ? fighting->GetWeaponIndex() : -1;
    const auto& components = ship->GetSlotComponents();
    CIcon* slot = window->GetIcon("activeslot");
    if (active < 0 || active >= static_cast<int32_t>(components.size()))
      ShowElement(slot, false);
    else
      ShowPicture(slot, "gfx/editor/" + components[static_cast<size_t>(active)]->GetDefinition().GetKey() + "_small.dds",
                  "GFX_empty_slot_small");
    Refresh();
  }
  window->SetName(NAME);
}

CString CShipOption::FindHullFile(const CSubUnit& ship)
{
  const CSubUnitDefinition& type = ship.GetDefinition();
  // The model holds no hull number of its own: the type's hull class in whole numbers stands for it.
  const CString own = CString("gfx/models/") + ship.GetOwnerTag().GetTag() + "_" + type.GetKey() + "_hull_" +
                      CString(std::to_string(type.GetHull().GetRaw() / 1000).c_str()) + ".dds";
  if (VirtualFileSystem::Exists(own))
    return own;
  const CString generic = "gfx/models/" + type.GetKey() + "_hull_generic.dds";
  if (VirtualFileSystem::Exists(generic))
    return generic;
  // This last path is returned without looking for the file, which is why the constructor tests
  // the result again.
  return CString("gfx/models/none_hull.dds");
}

void CShipOption::Refresh()
{
  const CSubUnit* ship = Resolve();
  CFixedWindow* window = GetWindow();
  if (ship == nullptr || window == nullptr)
    return;
  const int32_t softness = ship->GetDefinition().GetSoftness().GetRaw();
  const int64_t manpower = ManpowerPart(Ratio(ship->GetManpowerStrength(), ship->GetMaxManpowerStrength()), softness);
  // The product is formed in 64 bits and divided last, so the fraction is lost only once.
  const int64_t equipment = int64_t{Ratio(ship->GetEquipmentStrength(), ship->GetMaxEquipmentStrength())} *
                            FloatEquipmentWeight(softness) / 1000;
  SetIconFrame(window, "combined_bar_mp", static_cast<int32_t>(manpower / 1000));
  // The equipment bar gets the sum, so it reaches past the manpower bar by its own part. Adding
  // before dividing matters: parts of 3600 and 4600 give frames 3 and 8, not 3 and 7.
  SetIconFrame(window, "combined_bar_eq", static_cast<int32_t>((manpower + equipment) / 1000));
  SetIconFrame(window, "org_bar", Bar(Ratio(ship->GetOrganisation(), ship->GetMaxOrganisation())));
  const bool targeted = ship->GetLinkedSubUnit() != nullptr;
  // An attacker with a target gets frame 1 and one without gets frame 2; for a defender the two
  // are swapped.
  SetIconFrame(window, "hull_bg", targeted == m_Attacker ? 1 : 2);
}
