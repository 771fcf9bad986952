// The resource toolbar over the province the player selected with a click: its step buttons, goods buttons and
// typed quantity, pressed and typed through SDL's queue, change the province's resource and its history file in
// the user folder; the map shows the resource mode while it is open.
#include "screens/resourcebar/resourcebar.h"

#include "economy/economygoods.h"
#include "economy/provinceeconomy.h"
#include "files/virtualfilesystem.h"
#include "graphics/torgraphics.h"
#include "gui/button.h"
#include "gui/editbox.h"
#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "ingame/mapcamera.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "screens/resourcebar/resourcebarentry.h"
#include "source/screens/screenfixture.h"
#include "state/currentgamestate.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"
#include "support/sdlqueuewindows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
// Eastgate's history gives it one of iron.
constexpr int32_t EASTGATE = 6;

// Drives the bar as a player would, and reads the outcome from the province and from the written
// file instead of from the bar. The helpers work on Eastgate, so a test that presses buttons must
// first select it through OpenOnEastgate.
class ResourceBarTest : public SdlClickTest<InGameScreenTest>
{
protected:
  // The player's click on Eastgate, then the bar shown as the console's command shows it.
  CResourceBar& OpenOnEastgate(CInGameScreen& screen)
  {
    const CPoint<int32_t> at = State().GetProvince(EASTGATE)->GetTemplate()->GetUnitPosition();
    screen.GetMapCamera()->SetHeight(60.0f);
    screen.GetMapCamera()->CenterOn(CPoint<float>(static_cast<float>(at.x), static_cast<float>(at.y)));
    // The pass lets the moved camera take effect before a screen point on the province is looked
    // for; an x of -1 would mean that none was found.
    EXPECT_TRUE(m_Application->RunPass());
    const CPoint<int32_t> land = LandOf(EASTGATE);
    EXPECT_NE(land.x, -1);
    ClickAt(land);
    EXPECT_EQ(screen.GetSelectedProvince(), State().GetProvince(EASTGATE));
    CResourceBar& bar = *screen.GetResourceBar();
    // Shown after the click, because the bar works on the province selected at that time.
    EXPECT_TRUE(bar.Show());
    EXPECT_TRUE(m_Application->RunPass());
    return bar;
  }
  void Press(CResourceBar& bar, const char* name)
  {
    CButton* button = bar.GetWindow()->GetButton(name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*button)));
  }
  // Gives -1 when the province has no entry for the goods, which keeps a missing resource apart
  // from one whose amount is 0.
  static CFixedPoint Amount(const char* goods)
  {
    for (const auto& resource : State().GetProvince(EASTGATE)->GetProvinceEconomy().GetResources())
      if (resource->GetTemplate()->GetKey() == goods)
        return resource->GetAmount();
    return CFixedPoint(-1);
  }
  static std::string WrittenHistory()
  {
    const std::filesystem::path path = std::filesystem::path(VirtualFileSystem::GetWriteFolder().GetCharPtr()) /
                                       State().GetProvince(EASTGATE)->GetHistoryFile().GetCharPtr();
    // Binary mode keeps the \r\n line ends that the test searches for. A file that can't be opened
    // gives an empty text, so searches in it find nothing.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};
} // namespace

TEST_F(ResourceBarTest, TheStepButtonsChangeTheSelectedProvincesResourceAndItsHistoryFile)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  ASSERT_NE(screen.GetResourceBar(), nullptr);
  EXPECT_FALSE(screen.GetResourceBar()->IsVisible()) << "made hidden";
  // A mode other than the bar's own is set first, so that the end of the test can tell whether
  // closing restores it.
  screen.SelectMapMode(1);
  CResourceBar& bar = OpenOnEastgate(screen);
  EXPECT_EQ(screen.GetMapMode(), CResourceBar::MAP_MODE);
  EXPECT_EQ(CEconomyGoodsTemplateDataBase::GetInstance()->GetTemplate(bar.GetSelectedGood())->GetKey(), "iron");
  EXPECT_EQ(bar.GetQuantity(), CFixedPoint(1));
  EXPECT_EQ(bar.GetWindow()->GetEditBox("resource_qty")->GetText(), "1.00");

  ASSERT_NO_FATAL_FAILURE(Press(bar, "qty_inc"));
  ASSERT_NO_FATAL_FAILURE(Press(bar, "qty_inc"));
  // From 1, two steps up give 3; the step down that follows gives 2.
  EXPECT_EQ(Amount("iron"), CFixedPoint(3));
  ASSERT_NO_FATAL_FAILURE(Press(bar, "qty_dec"));
  EXPECT_EQ(Amount("iron"), CFixedPoint(2));
  ExpectGoldenImage("screens/resource_bar.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
  const std::string written = WrittenHistory();
  EXPECT_NE(written.find("iron=1.000"), std::string::npos) << "the file's own change stays\n" << written;
  EXPECT_NE(written.find("1936.1.1.0=\r\n{\r\niron=2.000\r\n}"), std::string::npos) << "today's change\n" << written;
  // Three presses on the same day leave a single entry with the last amount: the 3 written on the
  // way is replaced by 2, not kept beside it.
  EXPECT_EQ(written.find("iron=3.000"), std::string::npos) << "once\n" << written;
  EXPECT_NE(written.find("owner=\"EGT\""), std::string::npos) << written;
  EXPECT_NE(written.find("controller=\"DUN\""), std::string::npos) << "later changes stay\n" << written;

  // Down to 0, and no further.
  ASSERT_NO_FATAL_FAILURE(Press(bar, "qty_dec"));
  // From 2 the three presses go to 1, to 0 and stay at 0. The amount read is 0 and not -1, so the
  // resource keeps its entry.
  ASSERT_NO_FATAL_FAILURE(Press(bar, "qty_dec"));
  ASSERT_NO_FATAL_FAILURE(Press(bar, "qty_dec"));
  EXPECT_EQ(Amount("iron"), CFixedPoint());

  // Closing gives the map its mode back.
  ASSERT_NO_FATAL_FAILURE(Press(bar, "btn_abort"));
  EXPECT_FALSE(bar.IsVisible());
  EXPECT_EQ(screen.GetMapMode(), 1);
}

TEST_F(ResourceBarTest, AGoodsButtonMakesItTheOnlyResourceAndATypedQuantityIsReadAsAWholeNumber)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CResourceBar& bar = OpenOnEastgate(screen);
  CGuiListbox* goods = bar.GetWindow()->GetListbox("resources_box");
  ASSERT_NE(goods, nullptr);
  const CEconomyGoodsTemplateDataBase& templates = *CEconomyGoodsTemplateDataBase::GetInstance();
  // The list leaves out template 0 and the last one, hence the 2 taken off, and stops at the
  // button limit. With 10 templates there would be at most 8 buttons, for indices 1 to 8.
  ASSERT_EQ(goods->GetItemCount(), std::min(CResourceBar::MAX_GOODS_BUTTONS, templates.GetTemplateCount() - 2))
      << "neither the null nor the last template";
  auto* coal = dynamic_cast<CResourceBarEntry*>(goods->GetItem(0));
  ASSERT_NE(coal, nullptr);
  // The first button stands for template 1, since index 0 is the null template.
  ASSERT_EQ(coal->GetGoods().GetIndex(), 1);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*coal->GetWindow()->GetButton("resource_button"))));
  EXPECT_EQ(Amount(coal->GetGoods().GetKey().GetCharPtr()), CFixedPoint(1));
  // Here -1 means that the iron entry is gone, not that its amount fell to 0.
  EXPECT_EQ(Amount("iron"), CFixedPoint(-1)) << "the only resource";
  EXPECT_EQ(bar.GetToolTip(coal->GetWindow()->GetButton("resource_button")).title, coal->GetGoods().GetLocalisedName());

  CEditBox* quantity = bar.GetWindow()->GetEditBox("resource_qty");
  const uint32_t at = quantity->GetDrawnPosition();
  // The position is packed as x in the low 16 bits and y in the high 16, each signed. 0x00140032
  // is x 50, y 20, and the click lands at (60, 28), inside the box, to give it the focus.
  ASSERT_NO_FATAL_FAILURE(ClickAt({static_cast<int16_t>(at & 0xFFFF) + 10, static_cast<int16_t>(at >> 16) + 8}));
  // One backspace for each character. The keys just wait in the queue until the pass below, so the
  // length is read once, before any of them takes effect.
  for (int32_t key = quantity->GetText().GetLength(); key > 0; --key)
    ASSERT_TRUE(CSdlQueueWindows::PushKey(SDL_SCANCODE_BACKSPACE)) << SDL_GetError();
  // The blank in front is skipped and the letter ends the number, so this reads as 7.
  ASSERT_TRUE(CSdlQueueWindows::PushText(" 7t")) << SDL_GetError();
  ASSERT_TRUE(CSdlQueueWindows::PushKey(SDL_SCANCODE_RETURN)) << SDL_GetError();
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(Amount(coal->GetGoods().GetKey().GetCharPtr()), CFixedPoint(7));

  struct SCase
  {
    const char* text;
    int32_t value;
  };
  // Reading stops at the first character that doesn't fit, so 9.5 gives 9, and text without digits
  // gives 0. Too large values are held at 2147483 either way, the largest whole number whose
  // thousandfold still fits a signed 32-bit integer.
  for (const SCase& c : {SCase{"12", 12}, SCase{"  -3x", -3}, SCase{"+4", 4}, SCase{"abc", 0}, SCase{"", 0},
                         SCase{"9.5", 9}, SCase{"99999999999", 2147483}, SCase{"-99999999999", -2147483}})
    EXPECT_EQ(CResourceBar::ParseWholeNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(ResourceBarTest, ANetworkGameOrAMissingSelectionChangesNothing)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CResourceBar& bar = *screen.GetResourceBar();
  // Nothing has been clicked yet, so the quantity has no province to go to and Eastgate keeps its
  // 1 of iron.
  bar.SetQuantity(CFixedPoint(5));
  EXPECT_EQ(Amount("iron"), CFixedPoint(1)) << "no province selected";
  State().SetMultiplayer(true);
  EXPECT_FALSE(bar.Show());
  EXPECT_FALSE(bar.IsVisible());
  // Put back so that the fixture is torn down in the single-player state it started from.
  State().SetMultiplayer(false);
}
