// The in-game screen's input through SDL's queue: which handler takes each key and click (the screen's own keys
// before the GUI, the GUI, the console, the map), the map look F12 writes, the province painter Ctrl+P switches,
// and the mouse tooltip's shortcut line and debug lines.
#include "screens/ingamescreen.h"

#include "country/country.h"
#include "files/virtualfilesystem.h"
#include "graphics/maptools.h"
#include "graphics/torgraphicalmap.h"
#include "gfx/bitmap.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/packedposition.h"
#include "ingame/politicsentries.h"
#include "messages/messagehandler.h"
#include "politics/governmentposition.h"
#include "politics/ideology.h"
#include "politics/minister.h"
#include "politics/ideologydata.h"
#include "ingame/tordialog.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "screens/console/console.h"
#include "screens/screenshot.h"
#include "screens/topbar.h"
#include "source/screens/screenfixture.h"
#include "support/goldenimage.h"
#include "support/sdlqueuewindows.h"
#include "system/keyevent.h"
#include "system/windowmessages.h"
#include "unit/subunit.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
class ControllerKeysTest : public SdlClickTest<InGameScreenTest>
{
protected:
  void Press(SDL_Scancode key)
  {
    ASSERT_TRUE(CSdlQueueWindows::PushKey(key)) << SDL_GetError();
    ASSERT_TRUE(m_Application->RunPass());
  }
  void Type(const char* text)
  {
    ASSERT_TRUE(CSdlQueueWindows::PushText(text)) << SDL_GetError();
    ASSERT_TRUE(m_Application->RunPass());
  }
  // The file's bytes under the user folder; empty when it is not there.
  static std::vector<uint8_t> ReadUserFile(const CString& name)
  {
    VirtualFileHandle file;
    std::vector<uint8_t> bytes;
    if (!file.Open(VirtualFileHandle::MODE_READ, name))
      return bytes;
    uint8_t chunk[4096];
    for (int64_t read = 0; (read = file.Read(chunk, 1, sizeof chunk)) > 0;)
      bytes.insert(bytes.end(), chunk, chunk + read);
    return bytes;
  }
  int32_t CountLogged(uint32_t category, const std::string& start) const
  {
    int32_t count = 0;
    for (const std::string& line : Logged(category))
      count += line.rfind(start, 0) == 0 ? 1 : 0;
    return count;
  }
  CTorDialog* PaintedDialog(const CInGameScreen& screen) const
  {
    for (const auto& updateable : screen.GetUpdateables())
      if (auto* dialog = dynamic_cast<CTorDialog*>(updateable.get());
          dialog != nullptr && dialog->IsOpen() && dialog->GetTitle() == "Painted Provinces")
        return dialog;
    return nullptr;
  }
};
} // namespace

TEST_F(ControllerKeysTest, EachEventGoesToTheHandlerThatTakesIt)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  ASSERT_NO_FATAL_FAILURE(Frame());
  CMapTools& tools = screen.GetGraphicalMap()->GetTools();
  const CTorDate today = State().GetCurrentDate();
  const CString mapLook = FindMapLookName(CString(screen.GetPlayerTag().GetTag()), today);
  const CButton* menuButton = screen.GetTopBar()->GetWindow()->GetButton("topbar_menubutton");
  ASSERT_NE(menuButton, nullptr);
  struct SCase
  {
    const char* event;
    std::function<void()> send;
    // What the handler that takes the event shows afterwards; and what must not have happened.
    std::function<bool()> taken;
  };
  const SCase cases[] = {
      // The screen's own keys, before the GUI: the exports by their keys alone, a character of the same code none.
      {"'z' typed (the code of F11)", [&] { Type("z"); },
       [&] { return CountLogged(LOG_KERNEL_RELEASE, "Screenshot taken: ") + CountLogged(LOG_KERNEL_RELEASE, "Failed taking screenshot: ") == 0; }},
      {"'{' typed (the code of F12)", [&] { Type("{"); }, [&] { return !VirtualFileSystem::Exists(mapLook); }},
      {"F11", [&] { Press(SDL_SCANCODE_F11); },
       [&] { return CountLogged(LOG_KERNEL_RELEASE, "Screenshot taken: Screenshots/Vak_") + CountLogged(LOG_KERNEL_RELEASE, "Failed taking screenshot: ") == 1; }},
      {"F12", [&] { Press(SDL_SCANCODE_F12); },
       [&] { return VirtualFileSystem::Exists(mapLook) && CountLogged(LOG_KERNEL_RELEASE, "Map look saved: " + mapLook.GetStdString()) == 1; }},
      {"P without Ctrl", [&] { Press(SDL_SCANCODE_P); }, [&] { return !tools.IsActive(); }},
      {"Ctrl+P", [&] {
         Keyboard().ctrl = true;
         Press(SDL_SCANCODE_P);
         Keyboard().ctrl = false;
       },
       [&] { return tools.IsActive() && tools.GetClickMode() == CMapTools::CLICK_HIGHLIGHT; }},
      {"Ctrl+P again, nothing painted", [&] {
         Keyboard().ctrl = true;
         Press(SDL_SCANCODE_P);
         Keyboard().ctrl = false;
       },
       [&] { return !tools.IsActive() && PaintedDialog(screen) == nullptr; }},
      // The console takes its key before the map does.
      {"'`' typed", [&] { Type("`"); }, [&] { return screen.GetConsole()->IsVisible(); }},
      {"'`' typed again", [&] { Type("`"); }, [&] { return !screen.GetConsole()->IsVisible(); }},
      // The GUI takes a click on its button.
      {"a click on the top bar's menu button", [&] { ClickAt(CentreOf(*menuButton)); },
       [&] { return screen.IsMainMenuOpen(); }},
  };
  for (const SCase& c : cases)
  {
    ASSERT_NO_FATAL_FAILURE(c.send()) << c.event;
    EXPECT_TRUE(c.taken()) << c.event;
  }

  // Within the cool-down a second F12 writes nothing; after it the next number.
  const CString second = FindMapLookName(CString(screen.GetPlayerTag().GetTag()), today);
  ASSERT_NO_FATAL_FAILURE(Press(SDL_SCANCODE_F12));
  EXPECT_FALSE(VirtualFileSystem::Exists(second)) << "dropped in the cool-down";
  for (int frame = 0; frame < 10; ++frame)
    ASSERT_NO_FATAL_FAILURE(Frame());
  ASSERT_NO_FATAL_FAILURE(Press(SDL_SCANCODE_F12));
  EXPECT_TRUE(VirtualFileSystem::Exists(second)) << second.GetStdString();
  EXPECT_NE(second, mapLook);
}

TEST_F(ControllerKeysTest, TheMapLookIsThePoliticalMapAsABitmapOfTheProvinceMapsSize)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  ASSERT_NO_FATAL_FAILURE(Frame());
  const CMap& map = *GetMap();
  const CString name = FindMapLookName(CString(screen.GetPlayerTag().GetTag()), State().GetCurrentDate());
  EXPECT_EQ(name.GetStdString(), "Screenshots/Vak_MAP_" + std::string(screen.GetPlayerTag().GetTag()) + "_" +
                                     State().GetCurrentDate().ToText().GetStdString() + "_1.bmp");
  ASSERT_NO_FATAL_FAILURE(Press(SDL_SCANCODE_F12));
  CBitmap written;
  ASSERT_TRUE(written.Load(ReadUserFile(name), true)) << written.GetError();
  ASSERT_EQ(written.GetWidth(), map.GetWidth());
  ASSERT_EQ(written.GetHeight(), map.GetHeight());
  EXPECT_EQ(written.GetBitDepth(), 24);

  // Every pixel of a land province takes its owner's colour; sea and no province white; Shift shows the human
  // players' land alone.
  const CBitmap humans = DrawMapLook(map, State(), true);
  int32_t land = 0;
  int32_t others = 0;
  for (int32_t y = 0; y < map.GetHeight(); y += 3)
    for (int32_t x = 0; x < map.GetWidth(); x += 3)
    {
      const CProvince* province = State().GetProvince(map.GetProvinceIdAt(x, y));
      // The file's first row is the map's last.
      const uint8_t* pixel = written.GetPixelAddress(x, map.GetHeight() - 1 - y);
      const uint8_t* human = humans.GetPixelAddress(x, y);
      const std::string at = std::to_string(x) + "," + std::to_string(y);
      if (province == nullptr || province->GetId() < 1 || !province->GetTemplate()->IsLand())
      {
        ASSERT_EQ((std::vector<int>{pixel[0], pixel[1], pixel[2]}), (std::vector<int>{255, 255, 255})) << at;
        continue;
      }
      const CCountry* owner = province->GetOwner().GetCountry();
      ASSERT_NE(owner, nullptr) << at;
      const CColor& colour = owner->GetColor();
      EXPECT_EQ(pixel[2], static_cast<uint8_t>(colour.GetRed() * 255.0f)) << at;
      EXPECT_EQ(pixel[1], static_cast<uint8_t>(colour.GetGreen() * 255.0f)) << at;
      EXPECT_EQ(pixel[0], static_cast<uint8_t>(colour.GetBlue() * 255.0f)) << at;
      const bool played = !State().IsAIControlled(owner->GetCountryTag());
      (played ? land : others) += 1;
      if (!played && !owner->IsPuppet())
      {
        ASSERT_EQ(human[0] + human[1] + human[2], 0) << "a computer country's land is black: " << at;
      }
      else if (played)
      {
        ASSERT_EQ(human[2], pixel[2]) << at;
      }
    }
  EXPECT_GT(land, 0) << "the player's own land is on the map";
  EXPECT_GT(others, 0);
}

TEST_F(ControllerKeysTest, CtrlPPaintsClickedProvincesAndNamesThemWhenSwitchedOff)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  ASSERT_NO_FATAL_FAILURE(Frame());
  int32_t clicked = 0;
  for (const CProvince* province : State().GetProvinces())
    if (clicked == 0 && province != nullptr && province->GetId() > 0 && province->GetTemplate()->IsLand() &&
        LandOf(province->GetId()).x >= 0)
      clicked = province->GetId();
  ASSERT_NE(clicked, 0);
  Keyboard().ctrl = true;
  ASSERT_NO_FATAL_FAILURE(Press(SDL_SCANCODE_P));
  Keyboard().ctrl = false;
  ASSERT_NO_FATAL_FAILURE(ClickAt(LandOf(clicked)));
  CMapTools& tools = screen.GetGraphicalMap()->GetTools();
  EXPECT_EQ(tools.GetHighlightList(), std::vector<int32_t>{clicked});
  Keyboard().ctrl = true;
  ASSERT_NO_FATAL_FAILURE(Press(SDL_SCANCODE_P));
  Keyboard().ctrl = false;
  ASSERT_NO_FATAL_FAILURE(Frame());
  const CTorDialog* dialog = PaintedDialog(screen);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetDescription(), State().GetProvince(clicked)->GetName());
  EXPECT_FALSE(tools.IsActive());
  EXPECT_TRUE(tools.GetHighlightList().empty()) << "the painted list goes with the painter";
  ExpectGoldenImage("screens/painted_provinces.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}

TEST_F(ControllerKeysTest, TheMouseTooltipTellsAButtonsShortcutAndWithTheDebugSwitchWhatLiesUnderTheMouse)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CButton* button = screen.GetTopBar()->GetWindow()->GetButton("button_speedup");
  ASSERT_NE(button, nullptr);
  const CPoint<int32_t> at = CentreOf(*button);
  Mouse().SetPosition(at);
  ASSERT_NO_FATAL_FAILURE(Frame());
  ASSERT_EQ(screen.GetGui()->GetHoverObject(), button);
  SToolTipText tip;
  screen.GetMouseTooltip(tip);
  EXPECT_EQ(tip.third, "") << "no shortcut, no line";
  button->SetShortcutKey(CKeyEvent(VK_F1 + 1, static_cast<int32_t>(WM_KEYDOWN)));
  screen.GetMouseTooltip(tip);
  EXPECT_EQ(tip.title, "Faster");
  EXPECT_EQ(tip.third.GetStdString().rfind("Shortcut", 0), 0u) << tip.third.GetStdString();
  EXPECT_EQ(tip.third.GetStdString().substr(tip.third.GetLength() - 2), "F2");

  CInGameScreen::SetTooltipDebug(true);
  screen.GetMouseTooltip(tip);
  CInGameScreen::SetTooltipDebug(false);
  const std::string debug = tip.title.GetStdString();
  EXPECT_EQ(debug.rfind("\nObject: button_speedup\nScope: ", 0), 0u) << debug;
  EXPECT_NE(debug.find("\nMouseAbsPos: " + CString(static_cast<float>(at.x)).GetStdString() + " " +
                       CString(static_cast<float>(at.y)).GetStdString() + "\nMouseRelPos: "),
            std::string::npos)
      << debug;
  EXPECT_EQ(debug.substr(debug.size() - std::string("\n\nFaster").size()), "\n\nFaster") << "the tooltip after it";
}

// The HUD's elements that no window explains tell their texts by their names: the map modes (the seventh's key with
// a "G"), and icons of a battle modifier (numbered by their scope) and of a modifier (named by it), for which a
// map-mode button lends its place; each hovered through SDL's queue.
TEST_F(ControllerKeysTest, HudElementsThatNoWindowExplainsTellTheirTextsByName)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CloseTheStartsPopups(screen, [this](CPoint<int32_t> at) { ClickAt(at); });
  struct SCase
  {
    const char* button;
    // The name and scope lent to the button; none for its own.
    const char* name;
    const char* scope;
    const char* title;
    const char* text;
  };
  // From the right: each tooltip opens to the right of the mouse, over the buttons there.
  const SCase cases[] = {
      {"mapmode_10", "combat_mod_icon", "0", "Dissent", "Dissent in the home country weakens the troops."},
      {"mapmode_10", "modifier_icon", "no_such_modifier", "", ""},
      {"mapmode_10", nullptr, nullptr, "MAPMODE_10", ""},
      {"mapmode_7", nullptr, nullptr, "MAPMODE_7G", ""},
      {"mapmode_1", nullptr, nullptr, "MAPMODE_1", ""},
  };
  for (const SCase& c : cases)
  {
    CButton* button = screen.GetMenuBar()->GetButton(c.button);
    ASSERT_NE(button, nullptr) << c.button;
    const CString scope = button->GetScope();
    if (c.name != nullptr)
    {
      button->SetName(CString(c.name));
      button->SetScope(CString(c.scope));
    }
    Mouse().SetPosition(CentreOf(*button));
    ASSERT_NO_FATAL_FAILURE(Frame());
    ASSERT_EQ(screen.GetGui()->GetHoverObject(), button) << c.button;
    SToolTipText tip;
    screen.GetMouseTooltip(tip);
    EXPECT_EQ(tip.title, c.title) << (c.name != nullptr ? c.name : c.button);
    EXPECT_EQ(tip.text, c.text) << (c.name != nullptr ? c.name : c.button);
    button->SetName(CString(c.button));
    button->SetScope(scope);
  }

  // A unit counter names its sub-unit by type and number after the first part of its scope, and the sub-unit linked
  // to it; a scope short of a number names none.
  std::vector<CSubUnit*> subs;
  for (CUnit* unit : screen.GetPlayerTag().GetCountry()->GetUnits())
    for (const auto& sub : unit->GetSubUnits())
      subs.push_back(sub.get());
  ASSERT_GE(subs.size(), 2u);
  CSubUnit* first = subs[0];
  CSubUnit* second = subs[1];
  first->SetLinkedSubUnit(second);
  const auto counter = [](const CSubUnit& sub)
  { return "counter." + std::to_string(sub.GetId().GetType()) + "." + std::to_string(sub.GetId().GetNumber()); };
  const std::string unlinked = second->GetName().GetStdString() + "\n==> ---";
  const struct
  {
    std::string scope;
    std::string title;
  } counters[] = {
      {counter(*first), first->GetName().GetStdString() + "\n==> " + second->GetName().GetStdString()},
      {counter(*second), unlinked},
      {counter(*second) + ".9", unlinked},
      {"counter." + std::to_string(second->GetId().GetType()), ""},
      {"counter.x." + std::to_string(second->GetId().GetNumber()), ""},
      {"counter.1.999999999", ""},
  };
  // The last case's button: its tooltip stands to the right, over the others.
  CButton* button = screen.GetMenuBar()->GetButton("mapmode_1");
  const CString scope = button->GetScope();
  button->SetName(CString("counter"));
  for (const auto& c : counters)
  {
    button->SetScope(CString(c.scope.c_str()));
    Mouse().SetPosition(CentreOf(*button));
    ASSERT_NO_FATAL_FAILURE(Frame());
    ASSERT_EQ(screen.GetGui()->GetHoverObject(), button) << c.scope;
    SToolTipText tip;
    screen.GetMouseTooltip(tip);
    EXPECT_EQ(tip.title.GetStdString(), c.title) << c.scope;
  }
  button->SetName(CString("mapmode_1"));
  button->SetScope(scope);
  first->SetLinkedSubUnit(nullptr);
}

// An election result's popup explains its chart slice by slice (the angle from the right, counter-clockwise, over
// the shares) and its ministers' rows by the rows' own tooltips; hovered through the mouse.
TEST_F(ControllerKeysTest, AnElectionPopupTellsTheSliceUnderTheMouseAndItsMinistersRows)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  const CIdeologyDataBase& ideologies = *CIdeologyDataBase::GetInstance();
  ASSERT_GE(ideologies.GetIdeologyCount(), 3) << "two real ideologies at least";
  // The head of state's post held by a minister of the first ideology, for its row to name a party.
  const CGovernmentPosition* head =
      CGovernmentPositionDataBase::GetInstance()->GetGovernmentPosition(CString("head_of_state"));
  ASSERT_NE(head, nullptr);
  CCountry& player = *screen.GetPlayerTag().GetCountry();
  CMinister minister(987654);
  minister.SetIdeology(ideologies.GetIdeologyByIndex(1));
  player.SetMinister(head->GetIndex(), minister);
  auto* result = new CIdeologyData();
  result->SetValue(1, CFixedPoint::FromRaw(45500));
  result->SetValue(2, CFixedPoint::FromRaw(54500));
  // As an election of the player's country sets it.
  CMessageType* type = CMessageHandler::Get().FindMessageType(CString("ELECTIONRESULTS"));
  ASSERT_NE(type, nullptr);
  type->SetLayout(CMessageType::LAYOUT_ELECTION_RESULT);
  screen.AddUpdateable(std::make_unique<CMessageDialog<CInGameIdler>>(
      &screen, CMessage(type, {}, screen.GetPlayerTag(), nullptr, CCountryTag(), CString(), CID(), result), nullptr,
      nullptr, CString("ElectionResultPopup")));
  auto& dialog = dynamic_cast<CMessageDialog<CInGameIdler>&>(*screen.GetUpdateables().back());
  ASSERT_NO_FATAL_FAILURE(Frame());
  CIcon* chart = dialog.GetWindow()->GetIcon("result_chart");
  ASSERT_NE(chart, nullptr);
  const int32_t left = PackedX(chart->GetDrawnPosition());
  const int32_t top = PackedY(chart->GetDrawnPosition());
  const int32_t width = PackedX(chart->GetSpriteSize());
  const int32_t height = PackedY(chart->GetSpriteSize());
  ASSERT_GE(width, 16);
  const CPoint<int32_t> centre{left + width / 2, top + height / 2};
  const auto slice = [&](int32_t ideology, const char* share)
  { return ideologies.GetIdeologyByIndex(ideology)->GetPartyName(screen.GetPlayerTag()) + " - \xA7Y" + share + "%\xA7W"; };
  struct SCase
  {
    const char* where;
    CPoint<int32_t> at;
    CString title;
  };
  const SCase cases[] = {
      {"right of the centre: the first slice from 0", {centre.x + width / 4, centre.y}, slice(1, "45.5")},
      {"above it: still the first, to 45.5", {centre.x, centre.y - width / 4}, slice(1, "45.5")},
      {"left of it: past half the circle, the second", {centre.x - width / 4, centre.y}, slice(2, "54.5")},
      {"the icon's corner lies outside the circle", {left + 1, top + 1}, CString()},
  };
  for (const SCase& c : cases)
  {
    Mouse().SetPosition(c.at);
    ASSERT_NO_FATAL_FAILURE(Frame());
    ASSERT_EQ(screen.GetGui()->GetHoverObject(), chart) << c.where;
    SToolTipText tip;
    screen.GetMouseTooltip(tip);
    EXPECT_EQ(tip.title, c.title) << c.where;
  }

  CGuiListbox* heads = dialog.GetWindow()->GetListbox("minister_list1");
  ASSERT_NE(heads, nullptr);
  ASSERT_EQ(heads->GetItemCount(), 1);
  const auto* row = dynamic_cast<const CMinisterItem*>(heads->GetItem(0));
  ASSERT_NE(row, nullptr);
  CIcon* party = row->GetWindow() != nullptr ? row->GetWindow()->GetIcon("legend_color") : nullptr;
  ASSERT_NE(party, nullptr);
  Mouse().SetPosition({PackedX(party->GetDrawnPosition()) + 2, PackedY(party->GetDrawnPosition()) + 2});
  ASSERT_NO_FATAL_FAILURE(Frame());
  ASSERT_EQ(screen.GetGui()->GetHoverObject(), party);
  SToolTipText tip;
  screen.GetMouseTooltip(tip);
  const SToolTipText own = row->GetToolTip(party);
  EXPECT_EQ(own.title, ideologies.GetIdeologyByIndex(1)->GetPartyNameWithIdeology(screen.GetPlayerTag()));
  EXPECT_EQ(tip.title, own.title);
  player.SetMinister(head->GetIndex(), CMinister::GetNull());
}
