// The province search box, worked through SDL's queue: "button_goto" opens it, a typed part of a name lists the
// provinces whose names begin with it, the confirm centres the camera on the first and closes the box; a search
// that matches nothing moves nothing.
#include "screens/gotobox/gotobox.h"

#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/editbox.h"
#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "ingame/mapcamera.h"
#include "source/screens/screenfixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class GotoBoxTest : public SdlClickTest<InGameScreenTest>
{
protected:
  void Type(const char* text)
  {
    ASSERT_TRUE(CSdlQueueWindows::PushText(text)) << SDL_GetError();
    ASSERT_TRUE(m_Application->RunPass());
  }
  void PressReturn()
  {
    ASSERT_TRUE(CSdlQueueWindows::PushKey(SDL_SCANCODE_RETURN)) << SDL_GetError();
    ASSERT_TRUE(m_Application->RunPass());
  }
  static std::vector<std::string> Listed(const CGotoBox& box)
  {
    std::vector<std::string> names;
    const CGuiListbox* list = box.GetWindow()->GetListbox("provinces");
    for (int32_t row = 0; row < list->GetItemCount(); ++row)
      if (const auto* entry = dynamic_cast<const CCheckBox*>(list->GetItem(row)->GetWindow()->GetCheckBox("game")))
        names.push_back(entry->GetText().GetStdString());
    return names;
  }
  static std::string Centre(CInGameScreen& screen)
  {
    const CPoint<float> at = screen.GetMapCamera()->GetPosition();
    return std::to_string(at.x) + "," + std::to_string(at.y);
  }
};
} // namespace

TEST_F(GotoBoxTest, ATypedNameListsItsProvincesAndTheConfirmCentresTheCameraOnTheFirst)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CGotoBox& box = *screen.GetGotoBox();
  ASSERT_NE(box.GetWindow(), nullptr);
  ASSERT_FALSE(box.IsVisible());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetMenuBar()->GetButton("button_goto"))));
  ASSERT_TRUE(box.IsVisible());

  // One character lists nothing; "m" more lists every name that begins so, in the provinces' order.
  ASSERT_NO_FATAL_FAILURE(Type("M"));
  EXPECT_TRUE(Listed(box).empty());
  ASSERT_NO_FATAL_FAILURE(Type("i"));
  EXPECT_EQ(Listed(box), (std::vector<std::string>{"\xA7" "FMillford", "\xA7" "FMirror Lake", "\xA7" "FMiddle Sea"}));
  EXPECT_TRUE(box.GetWindow()->GetButton("goto")->IsDisabled()) << "no whole name yet";

  // The confirm jumps to the first that begins so: Millford, province 5.
  const std::string before = Centre(screen);
  ASSERT_NO_FATAL_FAILURE(PressReturn());
  EXPECT_FALSE(box.IsVisible());
  EXPECT_EQ(box.GetWindow()->GetEditBox("goto_edit")->GetBuffer().GetRawText(), "");
  const std::string after = Centre(screen);
  EXPECT_NE(after, before);
  screen.CenterOnProvinceIndex(5);
  EXPECT_EQ(Centre(screen), after);

  // A number outside the provinces and a name of none move nothing, and still close the box.
  for (const char* typed : {"999", "Atlantis"})
  {
    SCOPED_TRACE(typed);
    screen.CenterOnProvinceIndex(1);
    const std::string here = Centre(screen);
    box.Show();
    ASSERT_NO_FATAL_FAILURE(Type(typed));
    EXPECT_TRUE(Listed(box).empty());
    ASSERT_NO_FATAL_FAILURE(PressReturn());
    EXPECT_FALSE(box.IsVisible());
    EXPECT_EQ(Centre(screen), here);
  }

  // A whole name enables "goto"; a picked entry jumps to its own province.
  box.Show();
  ASSERT_NO_FATAL_FAILURE(Type("Eastgate"));
  EXPECT_FALSE(box.GetWindow()->GetButton("goto")->IsDisabled());
  ASSERT_EQ(Listed(box), std::vector<std::string>{"\xA7" "FEastgate"});
  const CGuiListbox* list = box.GetWindow()->GetListbox("provinces");
  const auto* entry = dynamic_cast<const CCheckBox*>(list->GetItem(0)->GetWindow()->GetCheckBox("game"));
  const uint32_t at = entry->GetDrawnPosition();
  screen.CenterOnProvinceIndex(1);
  ASSERT_NO_FATAL_FAILURE(ClickAt({PackedX(at) + 8, PackedY(at) + 8}));
  Frame();
  EXPECT_FALSE(box.IsVisible());
  const std::string eastgate = Centre(screen);
  screen.CenterOnProvinceIndex(6);
  EXPECT_EQ(Centre(screen), eastgate);
}
