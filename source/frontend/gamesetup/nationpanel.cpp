/*
 * Copies the state of the picked country into the room's widgets. Refresh finds this machine's
 * player and fills the texts, the portrait and the flag boxes; the costly parts are compared with
 * m_Portrait, m_Wars and m_Allies and redone only on a change. Forget empties those three when the
 * window is replaced, since they describe widgets that are gone. OnCountryControllerSet handles a
 * pick as it happens: it updates the player list and moves the map selection, remembered in
 * m_Highlighted, from the old country to the new.
 */
#include "frontend/gamesetup/nationpanel.h"

#include "core/numberformat.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "files/virtualfilesystem.h"
#include "frontend/frontend.h"
#include "frontend/gamesetup.h"
#include "frontend/humanitem.h"
#include "graphics/torgraphicalmap.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/packedposition.h"
#include "gui/picturesprite.h"
#include "gui/textbox.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "politics/minister.h"
#include "province/province.h"
#include "scene/graphics.h"
#include "scene/spritetype.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "types/flagshield.h"

#include <algorithm>
#include <memory>

namespace
{
CString Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// A missing window or text box is passed over, so callers need not test for either.
void SetText(const CFixedWindow* window, const char* name, const CString& text)
{
  if (CTextBox* box = window != nullptr ? window->GetTextBox(name) : nullptr)
    box->SetText(text);
}

// The government position "head_of_state", or null when the politics tables have none.
const CGovernmentPosition* HeadOfStatePosition()
{
  return CGovernmentPositionDataBase::GetInstance()->GetGovernmentPosition(CString("head_of_state"));
}

// Without the position the null minister stands in, so callers get a reference they can read in
// either case.
const CMinister& HeadOfState(const CCountry& country, const CGovernmentPosition* position)
{
  return position != nullptr ? country.GetMinister(position->GetIndex()) : CMinister::GetNull();
}

// The people of the provinces the country owns, never below 0; the country's own total is the day's and the
// room may not change game state.
int32_t OwnedPopulation(const CCountry& country)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // Summed in 64 bits and clamped at the end: 3000000000 people come out as 2147483647 instead of
  // overflowing. Without a game state each province is null and the sum stays 0.
  int64_t total = 0;
  for (const int32_t id : country.GetOwnedProvinces())
    if (const CProvince* province = state != nullptr ? state->GetProvince(id) : nullptr)
      total += province->GetPopulation().GetTotalPopulation();
  return static_cast<int32_t>(std::clamp<int64_t>(total, 0, INT32_MAX));
}
} // namespace

CString CNationPanel::PortraitFile(const CString& pictureName)
{
  // No picture at all without a name (the regency's null minister): a bare folder name would be looked for and
  // reported missing.
  if (pictureName.IsEmpty())
    return CString();
  const CString folder("gfx/pictures/portraits/");
  const CString dds = folder + pictureName + ".dds";
  const CString tga = folder + pictureName + ".tga";
  return !VirtualFileSystem::Exists(dds) && VirtualFileSystem::Exists(tga) ? tga : dds;
}

// The cast of a null element gives null, so callers may pass the result of a failed lookup. An
// element of another kind, or one whose sprite is no flag shield, is left as it is.
void CNationPanel::SetShieldCountry(CGuiObject* element, int32_t country)
{
  C2dObject* sprite = nullptr;
  if (auto* button = dynamic_cast<CButton*>(element))
    sprite = button->GetSprite();
  else if (auto* icon = dynamic_cast<CIcon*>(element))
    sprite = icon->GetSprite();
  if (auto* shield = dynamic_cast<IFlagShield*>(sprite))
    shield->SetFlag(country, false);
}

void CNationPanel::ShowHeadOfState(CFixedWindow* panel, const CCountry& country)
{
  const CGovernmentPosition* position = HeadOfStatePosition();
  const CMinister& minister = HeadOfState(country, position);
  SetText(panel, "head_of_state", minister.IsReal() ? minister.GetName() : Localised("REGENCY_COUNCIL"));
  // The panel is refreshed every frame: the picture is loaded again only when the head of state's file changes.
  const CString portrait = PortraitFile(minister.GetPictureName());
  CIcon* photo = panel->GetIcon("photo_head_of_state");
  CGraphics* graphics = g_Graphics;
  auto* frame = graphics != nullptr
                    ? dynamic_cast<CSpriteType*>(graphics->FindSpriteType("GFX_empty_position_minister"))
                    : nullptr;
  if (photo != nullptr && portrait != m_Portrait)
  {
    // A change to an empty name is recorded too, though no sprite is made for it; ShowIcons hides
    // the photo then. If the earlier head of state returns, the name differs again and the picture
    // is loaded once more.
    m_Portrait = portrait;
    if (frame != nullptr && !portrait.IsEmpty())
    {
      CPoint<int32_t> screen;
      graphics->GetScreenSize(screen);
      photo->ReplaceSprite(new CPictureSprite(PackPosition(screen.x, screen.y), portrait, frame, graphics));
    }
  }
}

// The legend and the faction icon are set both ways on each refresh, since the country may have
// changed. The photo is only ever hidden here: it becomes visible again through the panel's own
// showing, so this has to run after it.
void CNationPanel::ShowIcons(CFixedWindow* panel, const CCountry& country)
{
  // A head of state without an ideology leaves no uncoloured legend behind.
  const CMinister& minister = HeadOfState(country, HeadOfStatePosition());
  // Nor an empty picture frame for a head of state without a picture.
  if (CIcon* photo = panel->GetIcon("photo_head_of_state"); photo != nullptr && minister.GetPictureName().IsEmpty())
    photo->Hide();
  if (CIcon* legend = panel->GetIcon("legend_color"))
  {
    if (minister.GetIdeology() != nullptr)
    {
      legend->SetHighlight(minister.GetIdeology()->GetColor());
      legend->Show();
    }
    else
      legend->Hide();
  }
  if (CIcon* faction = panel->GetIcon("icon_factions"))
  {
    const CFaction* bloc = country.GetFaction();
    if (bloc != nullptr && bloc->IsValid())
    {
      faction->SetFrame(bloc->GetIcon());
      faction->Show();
    }
    else
      faction->Hide();
  }
}

// Were the old portrait name kept, ShowHeadOfState would find no change in the new window and
// leave its photo without the picture.
void CNationPanel::Forget()
{
  m_Portrait = CString();
  m_Wars.clear();
  m_Allies.clear();
}

void CNationPanel::Refresh()
{
  CFixedWindow* lobby = m_Room->GetLobbyWindow();
  CFixedWindow* panel = lobby != nullptr ? lobby->GetWindow("singleplayer") : nullptr;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (panel == nullptr || state == nullptr)
    return;
  const int32_t machine = m_Room->GetLocalPlayer().GetMachineId();
  // The loop does not stop at the first match: with several players on this machine, the last
  // one's country decides what the panel shows.
  for (const CPlayer& player : state->GetPlayers())
  {
    if (player.GetMachineId() != machine)
      continue;
    const CCountry* country = player.GetCountry().IsValid() ? player.GetCountry().GetCountry() : nullptr;
    if (country == nullptr)
    {
      panel->Hide();
      SetText(panel, "selected_nation_label", CString());
      SetText(panel, "selected_fog", CString());
      continue;
    }
    SetShieldCountry(panel->GetButton("player_shield"), player.GetCountry().GetIndex());
    SetText(panel, "selected_nation_label", player.GetCountry().GetName());
    const CGovernment& government = country->GetGovernment();
    // An invalid government clears the text, which would otherwise remain from the country shown
    // before.
    SetText(panel, "selected_fog", government.IsValid() ? Localised(government.GetKey().GetCharPtr()) : CString());
    ShowHeadOfState(panel, *country);
    std::vector<int32_t> wars;
    std::vector<int32_t> allies;
    // A target with both a war and an alliance enters both lists. The order of the diplomacy list
    // is kept, and FillFlags compares in order, so a mere reordering also remakes the rows.
    for (const auto& status : country->GetDiplomacyList())
    {
      if (status == nullptr)
        continue;
      if (status->GetWar() != nullptr)
        wars.push_back(status->GetTarget().GetIndex());
      if (status->GetAlliance() != nullptr)
        allies.push_back(status->GetTarget().GetIndex());
    }
    SetText(panel, "population_value_label",
            FormatColouredValue(OwnedPopulation(*country), CString("\xA7Y"), CString("\xA7!"), false));
    FillFlags(panel->GetListbox("wars_box"), wars, m_Wars);
    FillFlags(panel->GetListbox("allies_box"), allies, m_Allies);
    panel->Show();
    // After the panel's showing, which shows every child.
    ShowIcons(panel, *country);
  }
  // Tooltips of the rows made here reach the room.
  lobby->SetScope(CGameSetup::SCOPE);
}

// The caller's list in shown says what the box was last filled with. The row count is compared as
// well, so a box that lost its rows is filled again: with {3, 7} in both lists but 0 rows, 0
// differs from 2 and both flags are made.
void CNationPanel::FillFlags(CGuiListbox* box, const std::vector<int32_t>& countries, std::vector<int32_t>& shown)
{
  // The rows are remade only when the countries change: the panel is refreshed every frame.
  if (box == nullptr || (countries == shown && box->GetItemCount() == static_cast<int32_t>(countries.size())))
    return;
  box->DeleteAllItems();
  shown = countries;
  CGui* gui = m_Room->GetFrontEnd()->GetGui();
  for (const int32_t country : countries)
  {
    auto entry = std::make_unique<CStandardlistboxItem>(gui, 0, FLAG_TEMPLATE);
    if (CFixedWindow* window = entry->GetWindow())
      if (CIcon* flag = window->GetIcon("flag_icon"))
      {
        SetShieldCountry(flag, country);
        flag->Show();
      }
    // Added even when the template has no window or flag icon: a skipped row would keep the count
    // below the number of countries, and the box would be remade at each refresh.
    box->AddItem(std::move(entry), true);
  }
}

// Entries are matched by machine id and not by name. The list is updated for whichever player
// picked; what follows the loop concerns this machine's player alone.
void CNationPanel::OnCountryControllerSet(const CPlayer& player)
{
  CGuiListbox* players = m_Room->GetPlayerList();
  // The literal is split because F is a hexadecimal digit: written together, the escape would take
  // it in as part of the character code.
  const CString shown = CString("\xA7" "F") + player.GetName() + " (" + player.GetCountry().GetName() + ")";
  for (int32_t index = 0; players != nullptr && index < players->GetItemCount(); ++index)
  {
    auto* entry = dynamic_cast<CHumanItem*>(players->GetItem(index));
    if (entry == nullptr || entry->GetPlayer().GetMachineId() != player.GetMachineId())
      continue;
    entry->GetPlayer().SetCountry(player.GetCountry());
    if (CFixedWindow* window = entry->GetWindow())
    {
      SetShieldCountry(window->GetButton("player_shield"), player.GetCountry().GetIndex());
      SetText(window, "name", shown);
    }
  }
  if (player.GetMachineId() != m_Room->GetLocalPlayer().GetMachineId())
    return;
  // The old country is deselected before the new one is selected, and left alone when the same
  // country is picked again.
  if (m_Highlighted.IsValid() && m_Highlighted.GetIndex() != player.GetCountry().GetIndex())
    SelectProvinces(m_Highlighted, false);
  m_Highlighted = player.GetCountry();
  SelectProvinces(m_Highlighted, true);
  // Comes after both selection changes, so that one refresh covers the old country and the new.
  if (CTorGraphicalMap* map = m_Room->GetFrontEnd()->GetGraphicalMap())
    map->RefreshMapColors(true);
}

// Does nothing for an invalid country, so OnCountryControllerSet can pass on a player's empty pick
// untested.
void CNationPanel::SelectProvinces(const CCountryTag& country, bool selected) const
{
  const CCountry* owner = country.IsValid() ? country.GetCountry() : nullptr;
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (owner == nullptr || state == nullptr)
    return;
  for (const int32_t id : owner->GetOwnedProvinces())
    if (CProvince* province = state->GetProvince(id))
      province->SetSelected(selected);
}
