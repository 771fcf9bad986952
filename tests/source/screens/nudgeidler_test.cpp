// The map-object placement tool as its user meets it: started from the front end's menu button, a province
// picked on the map, its unit point moved with a click and a step button and saved, all through SDL's queue;
// the positions file it writes is what the next game's map reads.
#include "screens/nudge/nudgeidler.h"

#include "economy/building.h"
#include "files/virtualfilesystem.h"
#include "graphics/provincegraphics.h"
#include "graphics/torgraphics.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "ingame/mapcamera.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "screens/console/console.h"
#include "source/screens/screenfixture.h"
#include "support/goldenimage.h"
#include "support/sdlqueuewindows.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
constexpr int32_t EASTGATE = 6;

class NudgeIdlerTest : public SdlClickTest<InGameScreenTest>
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(SdlClickTest<InGameScreenTest>::SetUp());
    // The tool ends the program when it stops; here the test's process goes on.
    CNudgeIdler::SetExitHook([this](int code) { m_ExitCodes.push_back(code); });
  }
  void TearDown() override
  {
    SdlClickTest<InGameScreenTest>::TearDown();
    CNudgeIdler::SetExitHook(nullptr);
  }

  CNudgeIdler& StartFromTheMenu()
  {
    StartFrontEnd();
    // The menu takes its place on the screen in the first frame after the start.
    Frame();
    const CButton* button = MenuButton("nudge_button");
    EXPECT_NE(button, nullptr);
    if (button != nullptr)
      ClickAt(CentreOf(*button));
    auto* tool = dynamic_cast<CNudgeIdler*>(m_Application->GetIdler());
    EXPECT_NE(tool, nullptr) << "the tool replaced the front end";
    return *tool;
  }
  // A screen point over the province whose map pixel differs from avoid; (-1, -1) when none.
  static CPoint<int32_t> PointOver(CNudgeIdler& tool, int32_t id, CPoint<int32_t> avoid = {-1, -1})
  {
    for (int32_t y = 200; y < 600; y += 6)
      for (int32_t x = 100; x < 700; x += 6)
      {
        const CProvinceGraphics* entry =
            GetTorGraphicalMap()->PickProvince(static_cast<float>(x), static_cast<float>(y), tool.GetRenderView());
        if (entry != nullptr && entry->GetProvinceId() == id && !(tool.ScreenToMap({x, y}) == avoid) &&
            GetMap()->GetProvinceIdAt(tool.ScreenToMap({x, y}).x, tool.ScreenToMap({x, y}).y) == id)
          return {x, y};
      }
    return {-1, -1};
  }
  void Press(CNudgeIdler& tool, const char* name)
  {
    const CButton* button = tool.GetWindow()->GetButton(name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*button)));
  }
  void Tick(CNudgeIdler& tool, const char* name)
  {
    const CGuiObject* box = tool.GetWindow()->GetCheckBox(name);
    ASSERT_NE(box, nullptr) << name;
    const uint32_t at = box->GetDrawnPosition();
    ASSERT_NO_FATAL_FAILURE(ClickAt({static_cast<int16_t>(at & 0xFFFF) + 4, static_cast<int16_t>(at >> 16) + 4}));
  }
  static std::string Saved()
  {
    std::ifstream in(std::filesystem::path(VirtualFileSystem::GetWriteFolder().GetCharPtr()) / "map" / "positions.txt",
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static std::string Shown(const CNudgeIdler& tool, const char* name)
  {
    const CInstantTextBox* box = tool.GetWindow()->GetInstantTextBox(name);
    return box != nullptr ? box->GetText().GetString() : "(none)";
  }

  std::vector<int> m_ExitCodes;
};
} // namespace

TEST_F(NudgeIdlerTest, TheMenuButtonStartsTheToolWhichMovesAProvincesUnitPointAndSavesIt)
{
  CNudgeIdler& tool = StartFromTheMenu();
  ASSERT_NE(tool.GetWindow(), nullptr) << "nudge_window is in the layout";
  EXPECT_FALSE(tool.GetWindow()->IsVisible()) << "until a province is picked";
  const std::vector<std::string> texts = LoadingTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), CNudgeIdler::LOADING_TEXT), texts.end());
  EXPECT_FALSE(State().IsFogOfWar());
  for (int32_t id = 1; id < State().GetProvinceCount(); ++id)
    if (const CProvince* province = State().GetProvince(id); province->GetTemplate()->IsLand())
      EXPECT_TRUE(province->GetOwner().IsValid()) << "every land province has an owner: " << id;

  CProvinceTemplate& eastgate = *State().GetProvince(EASTGATE)->GetTemplate();
  const CPoint<int32_t> before = eastgate.GetUnitPosition();
  tool.GetMapCamera()->SetHeight(60.0f);
  tool.GetMapCamera()->CenterOn(CPoint<float>(static_cast<float>(before.x), static_cast<float>(before.y)));
  Frame();

  // The first pick chooses the label.
  const CPoint<int32_t> first = PointOver(tool, EASTGATE);
  ASSERT_NE(first.x, -1);
  ASSERT_NO_FATAL_FAILURE(ClickAt(first));
  ASSERT_EQ(tool.GetSelectedProvince(), State().GetProvince(EASTGATE));
  EXPECT_TRUE(tool.GetWindow()->IsVisible());
  EXPECT_EQ(tool.GetEdits().GetMode(), CNudgeEdits::MODE_LABEL);
  EXPECT_EQ(Shown(tool, "nudge_name"), State().GetProvince(EASTGATE)->GetName().GetString());
  EXPECT_TRUE(tool.GetWindow()->GetButton("nudge_rotation_plus")->IsVisible()) << "the label turns";
  ASSERT_NE(tool.GetTestUnit(), nullptr);
  EXPECT_EQ(tool.GetTestUnit()->GetLocation(), State().GetProvince(EASTGATE)) << "the test unit shows the unit point";

  // The unit option, then a click elsewhere in the province puts the unit point there.
  ASSERT_NO_FATAL_FAILURE(Tick(tool, CNudgeEdits::OPTION_UNIT));
  EXPECT_EQ(tool.GetEdits().GetMode(), CNudgeEdits::MODE_UNIT);
  EXPECT_FALSE(tool.GetWindow()->GetButton("nudge_rotation_plus")->IsVisible());
  const CPoint<int32_t> target = PointOver(tool, EASTGATE, before);
  ASSERT_NE(target.x, -1);
  const CPoint<int32_t> pixel = tool.ScreenToMap(target);
  ASSERT_NO_FATAL_FAILURE(ClickAt(target));
  EXPECT_EQ(eastgate.GetUnitPosition(), pixel);
  EXPECT_EQ(Shown(tool, "nudge_x"), std::to_string(pixel.x));
  ASSERT_NO_FATAL_FAILURE(Press(tool, "nudge_x_plus"));
  const CPoint<int32_t> moved(pixel.x + 1, pixel.y);
  EXPECT_EQ(eastgate.GetUnitPosition(), moved);
  EXPECT_EQ(Shown(tool, "nudge_x"), std::to_string(moved.x) + ".000");
  ExpectGoldenImage("screens/nudge_tool.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  // Saved, and saved again without a move: the same file.
  m_Log.Clear();
  ASSERT_NO_FATAL_FAILURE(Press(tool, "nudge_save"));
  ASSERT_NE(tool.GetConsole(), nullptr);
  EXPECT_EQ(tool.GetConsole()->GetLines(), std::vector<CString>{"Positions saved!.\n"}) << "the console's line";
  const std::string saved = Saved();
  std::ostringstream unit;
  unit << "\r\n" << EASTGATE << " = \r\n{\r\nunit=\r\n{\r\n\tx=" << moved.x << ".000\r\n\ty=" << moved.y << ".000\r\n}";
  EXPECT_NE(saved.find(unit.str()), std::string::npos) << saved;
  ASSERT_NO_FATAL_FAILURE(Press(tool, "nudge_save"));
  EXPECT_EQ(Saved(), saved);
  EXPECT_TRUE(m_ExitCodes.empty());

  // The section sign alone shows and hides the tool's console.
  CConsole& console = *tool.GetConsole();
  EXPECT_FALSE(console.IsVisible());
  ASSERT_TRUE(CSdlQueueWindows::PushText("`")) << SDL_GetError();
  Frame();
  EXPECT_FALSE(console.IsVisible());
  ASSERT_TRUE(CSdlQueueWindows::PushText("\xC2\xA7")) << SDL_GetError();
  Frame();
  EXPECT_TRUE(console.IsVisible());
  ASSERT_TRUE(CSdlQueueWindows::PushText("help")) << SDL_GetError();
  ASSERT_TRUE(CSdlQueueWindows::PushKey(SDL_SCANCODE_RETURN)) << SDL_GetError();
  Frame();
  EXPECT_EQ(console.GetLines().back(), "No help for you!");
  ASSERT_TRUE(CSdlQueueWindows::PushText("\xC2\xA7")) << SDL_GetError();
  Frame();
  EXPECT_FALSE(console.IsVisible());

  // A click on nothing puts the window away.
  ASSERT_NO_FATAL_FAILURE(ClickAt({2, 766}));
  EXPECT_EQ(tool.GetSelectedProvince(), nullptr);
  EXPECT_FALSE(tool.GetWindow()->IsVisible());

  // The next game's map reads the saved point; a bad line of the file is one error naming file and line. The
  // program's file system reads the user folder before the data, this test's the data first: the saved file
  // takes the data's place.
  const std::filesystem::path data = m_Root / "data" / "map" / "positions.txt";
  std::filesystem::copy_file(std::filesystem::path(VirtualFileSystem::GetWriteFolder().GetCharPtr()) / "map" /
                                 "positions.txt",
                             data, std::filesystem::copy_options::overwrite_existing);
  eastgate.SetPosition(before);
  GetMap()->ReadPositions();
  EXPECT_EQ(eastgate.GetUnitPosition(), moved);
  std::ofstream(data, std::ios::binary | std::ios::app)
      << "77 = { unit = { x = 1 y = 1 } }\r\n";
  m_Log.Clear();
  GetMap()->ReadPositions();
  std::vector<std::string> errors;
  for (const SLoggedLine& line : m_Log.Lines())
    if (line.category == LOG_ERROR || line.category == LOG_KESTREL_ERROR)
      errors.push_back(line.text);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("map/positions.txt"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("line: " + std::to_string(std::count(saved.begin(), saved.end(), '\n') + 1)),
            std::string::npos)
      << errors[0];
  EXPECT_EQ(eastgate.GetUnitPosition(), moved);

  // Leaving the tool ends the program.
  m_Application.reset();
  EXPECT_EQ(m_ExitCodes, std::vector<int>{0});
}

// A building's line chooses that building: the picked coastal province shows one level of its naval base alone, a
// click on its land moves the base there (its warning then shows), one on the sea lets the province go with its
// shown level. The label's rotation and scale buttons turn and size the name.
TEST_F(NudgeIdlerTest, ABuildingLineMovesThatBuildingAndTheLabelButtonsTurnAndSizeTheName)
{
  CNudgeIdler& tool = StartFromTheMenu();
  CProvince& eastgate = *State().GetProvince(EASTGATE);
  ASSERT_TRUE(eastgate.IsCoastal());
  const CBuilding* navalBase = CBuildingDataBase::GetInstance()->GetNavalBaseBuilding();
  const CPoint<int32_t> at = eastgate.GetTemplate()->GetUnitPosition();
  tool.GetMapCamera()->SetHeight(60.0f);
  tool.GetMapCamera()->CenterOn(CPoint<float>(static_cast<float>(at.x), static_cast<float>(at.y)));
  Frame();
  const CPoint<int32_t> first = PointOver(tool, EASTGATE);
  ASSERT_NE(first.x, -1);
  ASSERT_NO_FATAL_FAILURE(ClickAt(first));
  ASSERT_EQ(tool.GetSelectedProvince(), &eastgate);

  auto* list = tool.GetWindow()->GetListbox("buildings_list");
  ASSERT_NE(list, nullptr);
  CFixedWindow* line = nullptr;
  for (int32_t index = 0; index < list->GetItemCount(); ++index)
    if (auto* item = dynamic_cast<CStandardlistboxItem*>(list->GetItem(index));
        item != nullptr && item->GetWindow() != nullptr &&
        item->GetWindow()->GetInstantTextBox("building_label")->GetText() == navalBase->GetName())
      line = item->GetWindow();
  ASSERT_NE(line, nullptr) << "the naval base is drawn on the map";
  m_Log.Clear();
  const uint32_t box = line->GetCheckBox("building_checkbox")->GetDrawnPosition();
  ASSERT_NO_FATAL_FAILURE(ClickAt({static_cast<int16_t>(box & 0xFFFF) + 4, static_cast<int16_t>(box >> 16) + 4}));
  EXPECT_EQ(tool.GetEdits().GetMode(), CNudgeEdits::MODE_BUILDING);
  EXPECT_EQ(tool.GetEdits().GetBuilding(), navalBase);
  EXPECT_EQ(eastgate.GetNavalBaseLevel(), eastgate.HasPort() ? CFixedPoint(1) : CFixedPoint()) << "shown while picked";
  EXPECT_EQ(eastgate.GetAirBaseLevel(), CFixedPoint()) << "a coastal province shows its naval base alone";
  EXPECT_TRUE(Logged(LOG_ERROR).empty()) << Logged(LOG_ERROR).front();

  const CPoint<int32_t> target =
      PointOver(tool, EASTGATE, eastgate.GetTemplate()->GetBuildingPosition(navalBase).ToIntPoint());
  ASSERT_NE(target.x, -1);
  const CPoint<int32_t> pixel = tool.ScreenToMap(target);
  ASSERT_NO_FATAL_FAILURE(ClickAt(target));
  EXPECT_EQ(eastgate.GetTemplate()->GetBuildingPosition(navalBase).ToIntPoint(), pixel);
  EXPECT_TRUE(tool.GetWindow()->GetInstantTextBox("nudge_warning")->IsVisible()) << "the base stands on land";
  ASSERT_NO_FATAL_FAILURE(Press(tool, "nudge_up"));
  EXPECT_FLOAT_EQ(eastgate.GetTemplate()->GetBuildingNudge(navalBase), 0.05f);

  // A sea pixel lets the province go, its shown level with it.
  int32_t sea = 0;
  CPoint<int32_t> water{-1, -1};
  for (int32_t id = 1; id < State().GetProvinceCount() && water.x == -1; ++id)
    if (!State().GetProvince(id)->GetTemplate()->IsLand())
      if (water = PointOver(tool, id); water.x != -1)
        sea = id;
  ASSERT_NE(water.x, -1) << "a sea zone on the screen";
  ASSERT_NO_FATAL_FAILURE(ClickAt(water));
  EXPECT_EQ(tool.GetSelectedProvince(), nullptr) << sea;
  EXPECT_FALSE(tool.GetWindow()->IsVisible());
  EXPECT_EQ(eastgate.GetNavalBaseLevel(), CFixedPoint()) << "given back";

  // Picked again, the mode kept; the label's buttons.
  ASSERT_NO_FATAL_FAILURE(ClickAt(first));
  ASSERT_EQ(tool.GetSelectedProvince(), &eastgate);
  EXPECT_EQ(tool.GetEdits().GetMode(), CNudgeEdits::MODE_BUILDING) << "a pick keeps the mode";
  ASSERT_NO_FATAL_FAILURE(Tick(tool, CNudgeEdits::OPTION_LABEL));
  ASSERT_EQ(tool.GetEdits().GetMode(), CNudgeEdits::MODE_LABEL);
  CProvinceTemplate& name = *eastgate.GetTemplate();
  ASSERT_EQ(name.GetTextRotation(), 0.0f);
  ASSERT_NO_FATAL_FAILURE(Press(tool, "nudge_rotation_minus"));
  EXPECT_EQ(Shown(tool, "nudge_rotation"), "355");
  EXPECT_FLOAT_EQ(name.GetTextRotation(), static_cast<float>(355.0 / 360.0 * 6.2831854820251465));
  const float scale = name.GetTextScale();
  ASSERT_NO_FATAL_FAILURE(Press(tool, "nudge_up"));
  EXPECT_FLOAT_EQ(name.GetTextScale(), scale + 0.1f);

  // The layout read again builds the window again, its buttons bound.
  ASSERT_TRUE(tool.OnFileChanged());
  ASSERT_NE(tool.GetWindow(), nullptr);
  tool.GetWindow()->Show();
  Frame();
  ASSERT_NO_FATAL_FAILURE(Press(tool, "nudge_zero"));
  EXPECT_FLOAT_EQ(name.GetTextScale(), 1.0f);
}
