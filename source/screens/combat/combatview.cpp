/*
 * Opens the window of one battle, keeps it in step with the battle frame by frame and turns its
 * two buttons into requests. The constructor chooses panels and backdrop by the battle's kind and
 * fills the panels once; if it cannot make a window, Refresh reports false at once. Refresh
 * rereads the figures, asks IsOver, and only afterwards updates the side panels, so the end test
 * sees the rows of the previous pass. A close click merely sets a flag that Refresh acts on, while
 * a retreat is posted as a command.
 */
#include "screens/combat/combatview.h"

#include "combat/combat.h"
#include "combat/combatant.h"
#include "commands/combatcommands.h"
#include "core/log.h"
#include "core/numberformat.h"
#include "files/virtualfilesystem.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/packedposition.h"
#include "gui/picturesprite.h"
#include "gui/textbox.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "map/terrain.h"
#include "net/session.h"
#include "province/province.h"
#include "scene/graphics.h"
#include "scene/spritetype.h"
#include "text/localisedtext.h"
#include "screens/combat/combattooltips_local.h"
#include "screens/elements.h"
#include "screens/ingamescreen_local.h"
#include "unit/unit.h"

#include <string>
#include <vector>

namespace
{
// Indexed by the constructor's shown value: 0 for land, 1 for naval, 2 for air and the bombings.
// The order must match that choice.
constexpr const char* BACKGROUNDS[] = {"combat_bg", "combat_naval_bg", "combat_air_bg"};

// The side windows by kind: land, naval, and air for the air battle and every bombing.
const char* SideTemplate(int32_t kind, bool attacker)
{
  if (kind == CCombat::KIND_LAND)
    return attacker ? "land_l_combat_side" : "land_r_combat_side";
  if (kind == CCombat::KIND_NAVAL)
    return attacker ? "naval_l_combat_side" : "naval_r_combat_side";
  return attacker ? "air_l_combat_side" : "air_r_combat_side";
}

// Asks the GUI whether it still knows the object, so that Release does not call into a window that
// has already gone; without a GUI nothing counts as live.
bool IsLive(const CGuiObject* object) { return object != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(object); }


// A missing list counts as empty, which IsOver then treats as a side without rows.
int32_t CountEntries(const CGuiListbox* list) { return list != nullptr ? list->GetItemCount() : 0; }
} // namespace

using combatview::Localised;

CCombatView::CCombatView(CCombat* combat, CInGameIdler* controller)
    : m_Combat(combat), m_CloseObserver(this, &CCombatView::OnClose), m_RetreatObserver(this, &CCombatView::OnRetreat),
      m_Controller(controller)
{
  CGui* gui = controller != nullptr ? controller->GetGui() : nullptr;
  m_Window = gui != nullptr && combat != nullptr ? gui->CreateWindow(TEMPLATE) : nullptr;
  if (m_Window == nullptr)
    return;
  const int32_t kind = combat->GetKind();
  if (kind == CCombat::KIND_LAND)
    ShowBattlefield();
  else if (kind == CCombat::KIND_NAVAL)
  {
    if (CIcon* terrain = m_Window->GetIcon("combat_terrain"))
      terrain->SetSpriteType("GFX_navalcombat_surface");
  }
  m_SoundRandom.SeedFromTime();
  for (const bool attacker : {true, false})
    if (CFixedWindow* side = gui->CreateWindow(SideTemplate(kind, attacker)))
    {
      // The panels are entered under these two names, by which Refresh and the tooltips find them
      // again whatever template they came from.
      m_Window->AddWindow(attacker ? "attacker" : "defender", side);
      if (kind == CCombat::KIND_LAND)
        SetElementText(side, "behavior_label", Localised(attacker ? "ATTACKING" : "DEFENDING"));
    }
  if (kind == CCombat::KIND_NAVAL)
    FillLog();
  m_Window->SetName(NAME);
  if (CButton* close = m_Window->GetButton("closebutton"))
    close->AddObserver(&m_CloseObserver);
  if (CButton* retreat = m_Window->GetButton("retreat_button"))
    retreat->AddObserver(&m_RetreatObserver);
  m_Window->Show();
  m_Window->BringToFront();
  // The lists need their first rows now: Refresh asks IsOver before it updates the panels, and an
  // air battle with an empty planes list would count as over on the first frame.
  RefreshSides(true);
  // A land battle shows the field and the land background, a naval one the sea and its own; the air battles and
  // the bombings the air background without a picture.
  const int32_t shown = kind == CCombat::KIND_LAND ? 0 : kind == CCombat::KIND_NAVAL ? 1 : 2;
  for (int32_t index = 0; index < 3; ++index)
    ShowElement(m_Window->GetIcon(BACKGROUNDS[index]), index == shown);
  // A land battle without a picture or a terrain sprite shows none.
  ShowElement(m_Window->GetIcon("combat_terrain"), shown == 1 || (shown == 0 && m_HasPicture));
  // The literal is split because F is a hexadecimal digit: in one piece the escape would take it
  // in, and the colour code would be lost.
  SetElementText(m_Window, "label_battlename", CString("\xA7" "F") + combat->GetName() + CString("\xA7" "W"));
}

CCombatView::~CCombatView() { Release(); }

// The observers are members of the view, so the buttons must drop them before the view's memory
// goes. The window is checked first because the GUI may have removed it already.
void CCombatView::Release()
{
  if (IsLive(m_Window))
  {
    if (CButton* close = m_Window->GetButton("closebutton"))
      close->RemoveObserver(&m_CloseObserver);
    if (CButton* retreat = m_Window->GetButton("retreat_button"))
      retreat->RemoveObserver(&m_RetreatObserver);
  }
  Kill(m_Window);
}

// Tries the province's own picture, then the terrain's sprite. m_HasPicture records whether either
// worked, and the constructor hides the icon when neither did. Without the icon it stays false.
void CCombatView::ShowBattlefield()
{
  CIcon* terrain = m_Window->GetIcon("combat_terrain");
  const CProvince* province = m_Combat->GetProvince();
  if (terrain == nullptr)
    return;
  const CString file =
      province != nullptr ? CString((PICTURE_PREFIX + std::to_string(province->GetId()) + ".dds").c_str()) : CString();
  CGraphics* graphics = g_Graphics;
  auto* plains = graphics != nullptr ? dynamic_cast<CSpriteType*>(graphics->FindSpriteType("GFX_terrainimg_plains"))
                                     : nullptr;
  // The file alone is not enough: the picture sprite is built on the plains sprite, so if that is
  // not found the terrain's sprite is used instead. Province 42 looks for
  // gfx/interface/prov_pictures/provimg_42.dds.
  if (!file.IsEmpty() && VirtualFileSystem::Exists(file) && plains != nullptr)
  {
    CPoint<int32_t> screen;
    graphics->GetScreenSize(screen);
    terrain->ReplaceSprite(new CPictureSprite(PackPosition(screen.x, screen.y), file, plains, graphics));
    m_PictureFile = file;
    m_HasPicture = true;
    return;
  }
  const CTerrain* ground = m_Combat->GetTerrain();
  const CString sprite = ground != nullptr ? CString("GFX_terrainimg_") + ground->GetKey() : CString();
  m_HasPicture = !sprite.IsEmpty() && terrain->SetSpriteType(sprite);
  if (!m_HasPicture)
    KLOG(LOG_ERROR) << "No battlefield picture for " << m_Combat->GetName() << ": no " << file << " and no sprite "
                    << sprite << std::endl;
}

// The share is in thousandths: 500 gives 50 and 1000 gives 100. Division truncates, so 999 still
// shows 99.
int32_t CCombatView::GetProgressValue(int32_t share) { return static_cast<int32_t>(int64_t{share} * 100000 / 1000 / 1000); }

// Each kind has its own test: a naval battle ends when either side has no units, an air battle
// when either planes list is empty, and a land battle when units or drawn-up lines run out. A
// missing side ends every kind.
bool CCombatView::IsOver() const
{
  const CCombatant* attacker = m_Combat->GetAttacker();
  const CCombatant* defender = m_Combat->GetDefender();
  if (attacker == nullptr || defender == nullptr)
    return true;
  const int32_t kind = m_Combat->GetKind();
  const bool noUnits = attacker->GetUnits().IsEmpty() || defender->GetUnits().IsEmpty();
  if (kind == CCombat::KIND_NAVAL)
    return noUnits;
  if (kind == CCombat::KIND_AIR)
    return CountEntries(GetSideList(true, "planes")) == 0 || CountEntries(GetSideList(false, "planes")) == 0;
  // For a bombing only the attacker's planes count; an empty list on the defender's side does not
  // end it.
  if (kind != CCombat::KIND_LAND)
    return CountEntries(GetSideList(true, "planes")) == 0;
  if (noUnits)
    return true;
  // A side whose lines the battle has not drawn up yet (before its first hour) lists nobody and still fights.
  for (const bool side : {true, false})
  {
    const auto* land = dynamic_cast<const CLandCombatant*>(side ? attacker : defender);
    // Both lists are added up, so a side with nobody committed but units in reserve fights on.
    if (land != nullptr && land->IsArranged() &&
        CountEntries(GetSideList(side, "committed")) + CountEntries(GetSideList(side, "reserves")) == 0)
      return true;
  }
  return false;
}

bool CCombatView::Refresh()
{
  if (m_Window == nullptr || m_Combat == nullptr)
    return false;
  m_Progress = GetProgressValue(m_Combat->GetAttackerShare().GetRaw());
  if (CIcon* bar = m_Window->GetIcon("combat_progress"))
    bar->SetFrame(m_Progress);
  SetElementText(m_Window, "combat_width", CString("\xA7" "F") + FormatFixedPoint(m_Combat->GetCombatWidth(), 0));
  if (CButton* retreat = m_Window->GetButton("retreat_button"))
    EnableButton(retreat, m_Combat->AllowsMovement());
  UpdateModifierIcons();
  if (IsOver())
  {
    // The window disappears in this very call; the false result then tells the controller to close
    // the view.
    if (m_Window->IsVisible())
      m_Window->Hide();
    return false;
  }
  RefreshSides(false);
  int32_t x = 0;
  int32_t y = 0;
  for (const bool attacker : {true, false})
  {
    // The panels follow the anchor icons on every frame. An anchor's position packs both
    // coordinates into one value, which is split before use.
    const CIcon* anchor = m_Window->GetIcon(attacker ? "left_pos" : "right_pos");
    CFixedWindow* side = m_Window->GetWindow(attacker ? "attacker" : "defender");
    if (anchor != nullptr && side != nullptr)
    {
      x = PackedX(anchor->GetPosition());
      y = PackedY(anchor->GetPosition());
      side->SetPositionXY(x, y);
    }
  }
  // This comes after all other work on the window, and the return that follows reads no member,
  // because the view may be gone by then.
  if (m_CloseRequested)
  {
    // Clearing the selection deselects the battle, which closes the view: nothing of it may be touched after.
    if (m_Controller != nullptr)
      m_Controller->ClearSelection();
    return true;
  }
  UpdateSound();
  return true;
}

// Gathers units by owner from both sides, so it need not know which side the player is on. Other
// countries' units are left out, and if the player has none here no command is posted.
void CCombatView::OnRetreat()
{
  if (m_Combat == nullptr || m_Controller == nullptr || m_Combat->GetProvince() == nullptr)
    return;
  const CCountryTag player = m_Controller->GetPlayerTag();
  std::vector<const CUnit*> units;
  for (const CCombatant* side : {m_Combat->GetAttacker(), m_Combat->GetDefender()})
    if (side != nullptr)
      for (const CUnit* unit : side->GetUnits())
        if (unit != nullptr && unit->GetOwner() == player)
          units.push_back(unit);
  if (units.empty())
    return;
  if (CSession* session = m_Controller->GetSession())
    session->PostCommand(std::make_unique<CRetreatCommand>(player, m_Combat->GetProvince()->GetId(), units));
}
