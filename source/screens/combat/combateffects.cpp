// What the combat view adds to a battle's figures: a naval battle's log, the icons of the battle modifiers in
// force on either side and the battle sounds, one after another.
#include "screens/combat/combatview.h"

#include "audio/sound.h"
#include "combat/battlemodifier.h"
#include "combat/combat.h"
#include "combat/combatant.h"
#include "core/log.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "scene/graphics.h"
#include "screens/combat/shipcombatlog.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace
{
constexpr const char* MODIFIER_TEMPLATE = "combat_modifier";
} // namespace

// Rebuilds the log from the combat's own lines. With no lines the list is left as it stands, not
// emptied.
void CCombatView::FillLog()
{
  CGuiListbox* log = m_Window != nullptr ? m_Window->GetListbox("combatinfo") : nullptr;
  if (log == nullptr || m_Combat->GetInfoLines().IsEmpty())
    return;
  log->DeleteAllItems();
  CGui* gui = m_Controller != nullptr ? m_Controller->GetGui() : nullptr;
  for (const CString& line : m_Combat->GetInfoLines())
    log->AddItem(std::make_unique<CShipCombatLog>(line, gui), false);
  // One layout after the last row serves them all, and it comes before the scroll so that the end
  // is known.
  log->Relayout();
  log->ScrollToEnd();
}

void CCombatView::AddLogLine(const CString& line)
{
  CGuiListbox* log = m_Window != nullptr ? m_Window->GetListbox("combatinfo") : nullptr;
  if (log == nullptr)
    return;
  log->AddItem(std::make_unique<CShipCombatLog>(line, m_Controller != nullptr ? m_Controller->GetGui() : nullptr), true);
  log->ScrollToEnd();
}

void CCombatView::UpdateModifierIcons()
{
  CGuiListbox* grid = m_Window != nullptr ? m_Window->GetListbox("combat_modifiers") : nullptr;
  const CCombatant* attacker = m_Combat->GetAttacker();
  const CCombatant* defender = m_Combat->GetDefender();
  if (grid == nullptr || attacker == nullptr || defender == nullptr)
    return;
  const auto isSet = [&](int32_t kind) { return attacker->IsModifierApplied(kind) || defender->IsModifierApplied(kind); };
  int32_t count = 0;
  // A kind in force on both sides counts once, as it gets a single icon: two kinds on the
  // attacker, one of them also on the defender, give 2.
  for (int32_t kind = 0; kind < BM_KIND_COUNT; ++kind)
    count += isSet(kind) ? 1 : 0;
  // Only the count is compared: one kind in place of another keeps the old icons.
  if (count == grid->GetItemCount())
    return;
  grid->DeleteAllItems();
  CGui* gui = m_Controller != nullptr ? m_Controller->GetGui() : nullptr;
  const CGraphics* graphics = gui != nullptr ? gui->GetGraphics() : nullptr;
  for (int32_t kind = 0; kind < BM_KIND_COUNT; ++kind)
  {
    if (!isSet(kind))
      continue;
    auto item = std::make_unique<CStandardlistboxItem>(gui, 0, MODIFIER_TEMPLATE);
    if (CFixedWindow* window = item->GetWindow())
    {
      const CString sprite = CString("CMOD_") + SBattleModifier::GetKey(kind);
      CIcon* icon = window->GetIcon("combat_mod_icon");
      // A sprite name the graphics do not know leaves the icon as the template made it.
      if (icon != nullptr && graphics != nullptr && graphics->FindSpriteType(sprite) != nullptr)
        icon->SetSpriteType(sprite);
      // The controller's modifier tooltip reads the kind back from this name.
      window->SetName(CString(std::to_string(kind).c_str()));
    }
    // The item goes in even when it has no window, so the grid's item count equals the count above
    // and the next call can return early.
    grid->AddItem(std::move(item), false);
  }
  grid->Relayout();
}

CString CCombatView::GetSoundName(int32_t kind, int32_t draw)
{
  // Widened to 64 bits first, because the smallest 32-bit number has no positive counterpart. A
  // draw of -8 gives 8, and for a land battle 8 % 6 + 1 = 3, so "land_combat_3".
  const int64_t r = std::llabs(int64_t{draw});
  std::string name;
  if (kind == CCombat::KIND_LAND)
    name = "land_combat_" + std::to_string(r % 6 + 1);
  else if (kind == CCombat::KIND_AIR)
    name = "air_combat_" + std::to_string(r % 2 + 1);
  else if (kind == CCombat::KIND_NAVAL)
    name = "naval_combat_" + std::to_string(r % 3 + 1);
  else
    name = "bomb_" + std::to_string(r % 3 + 1);
  return CString(name.c_str());
}

void CCombatView::UpdateSound()
{
  CSound* device = GetSoundDevice();
  // A new sound waits until the last one has ended. A negative index stands for no sound and is
  // not asked about.
  if (device == nullptr || (m_PlayingSound >= 0 && device->IsPlaying(m_PlayingSound)))
    return;
  // The draw comes after the check above, so the random source advances once per sound tried and
  // not once per call.
  const CString name = GetSoundName(m_Combat->GetKind(), m_SoundRandom.GetInteger());
  m_PlayingSound = GetSoundIndex(name, false);
  // The negative index stays in the field, so the next call draws another name.
  if (m_PlayingSound < 0)
  {
    KLOG(LOG_ERROR) << "Attempting bad sound " << name << std::endl;
    return;
  }
  device->PlayPanned(m_PlayingSound, 0);
}
