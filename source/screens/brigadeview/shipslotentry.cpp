/*
 * Shows a ship component as a scaled picture in a list row and answers its tooltip. The picture's
 * path is worked out beforehand by GetIconFile and handed to the constructor, while the tooltip is
 * localised at each request from the stored key and level.
 */
#include "screens/brigadeview/shipslotentry.h"

#include "files/virtualfilesystem.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/packedposition.h"
#include "gui/picturesprite.h"
#include "ingame/ingameidler.h"
#include "scene/graphics.h"
#include "scene/spritetype.h"
#include "text/localisedtext.h"
#include "types/countrytag.h"

namespace
{
constexpr float ICON_SCALE = 0.7F;

CString Localise(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }
} // namespace

CShipSlotEntry::CShipSlotEntry(CInGameIdler* controller, const CString& iconFile, const CString& componentKey,
                               int32_t level)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE),
      m_Controller(controller), m_ComponentKey(componentKey), m_Level(level)
{
  CFixedWindow* window = GetWindow();
  CIcon* icon = window != nullptr ? window->GetIcon("sloticon") : nullptr;
  CGraphics* graphics = g_Graphics;
  auto* type = graphics != nullptr ? dynamic_cast<CSpriteType*>(graphics->FindSpriteType(SPRITE_TYPE)) : nullptr;
  // A missing icon, graphics or sprite type leaves the row without its own picture; the tooltip
  // still works, because key and level are already stored.
  if (icon == nullptr || type == nullptr)
    return;
  CPoint<int32_t> screen;
  graphics->GetScreenSize(screen);
  icon->ReplaceSprite(new CPictureSprite(PackPosition(screen.x, screen.y), iconFile, type, graphics));
  icon->SetFrame(1);
  icon->SetScale(ICON_SCALE);
  icon->Show();
}

SToolTipText CShipSlotEntry::GetToolTip() const
{
  SToolTipText tooltip;
  const CCountryTag player = m_Controller != nullptr ? m_Controller->GetPlayerTag() : CCountryTag();
  // For player tag "GER", key "radar" and level 2 the title's text key is "GER_radar_2". The tag
  // is the local player's, not the ship owner's.
  tooltip.title = Localise(CString(player.GetTag()) + "_" + m_ComponentKey + "_" + CString(m_Level));
  tooltip.text = Localise(m_ComponentKey);
  return tooltip;
}

CString CShipSlotEntry::GetIconFile(const CString& componentKey)
{
  const CString own = "gfx/editor/" + componentKey + "_small.dds";
  return VirtualFileSystem::Exists(own) ? own : CString("gfx/editor/empty_slot_small.dds");
}
