// The menu bar's message log on the sample world, worked by clicks in SDL's queue: the open button showing the
// lines of the kept messages, a line's click taking the player to its subject, a checked category box hiding its
// lines, and the close button.
#include "screens/messagelog/messagelog.h"

#include "graphics/torgraphics.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "ingame/messagesubject.h"
#include "messages/messagehandler.h"
#include "messages/messagevalue.h"
#include "province/province.h"
#include "screens/messagelog/messagelogline.h"
#include "source/screens/screenfixture.h"
#include "state/currentgamestate.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class MessageLogTest : public SdlClickTest<InGameScreenTest>
{
protected:
  static std::vector<std::string> Lines(const CMessageLog& log)
  {
    std::vector<std::string> lines;
    for (int32_t index = 0; index < log.GetList()->GetItemCount(); ++index)
      if (auto* line = dynamic_cast<CMessageListboxItem*>(log.GetList()->GetItem(index)))
        lines.push_back(line->GetLineButton() != nullptr ? line->GetLineButton()->GetText().GetString() : "");
    return lines;
  }
  // The last line of a message of the type: the one shown when the list stands at its end.
  static CMessageListboxItem* LineOf(const CMessageLog& log, const char* type)
  {
    for (int32_t index = log.GetList()->GetItemCount() - 1; index >= 0; --index)
      if (auto* line = dynamic_cast<CMessageListboxItem*>(log.GetList()->GetItem(index));
          line != nullptr && line->GetMessage().GetType() != nullptr &&
          line->GetMessage().GetType()->GetName() == CString(type))
        return line;
    return nullptr;
  }
};
} // namespace

TEST_F(MessageLogTest, TheOpenButtonShowsTheKeptMessagesALineTakesThePlayerToItsSubjectAndABoxHidesItsCategory)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CMessageLog* log = screen.GetMessageLogView();
  ASSERT_NE(log, nullptr);
  ASSERT_NE(log->GetList(), nullptr);
  CFixedWindow* window = screen.GetMenuBar()->GetWindow("messagelog_window");
  CButton* open = screen.GetMenuBar()->GetButton("OPENbutton");
  ASSERT_NE(window, nullptr);
  ASSERT_NE(open, nullptr);
  EXPECT_FALSE(window->IsVisible());
  EXPECT_TRUE(open->IsVisible());

  // A finished building (a province's message) and a chat line (another's), as the game raises them.
  CProvince* province = State().GetProvince(State().GetLocalCountry().GetCountry()->GetActingCapitalId());
  ASSERT_NE(province, nullptr);
  CMessageHandler& handler = CMessageHandler::Get();
  const size_t before = screen.GetMessageLog().size();
  HandleSubjectMessage(CMessage(handler.FindMessageType(CString("BUILDING_DONE")),
                                {{CString("NAME"), CString("Naval Base")}, {CString("PROV"), province->GetName()}},
                                State().GetLocalCountry(), province, State().GetLocalCountry()));
  handler.HandleMessage(CMessage(handler.FindMessageType(CString("CHATMESSAGE")), {{CString("TEXT"), CString("Hello")}},
                                 State().GetLocalCountry(), nullptr, CCountryTag()));
  ASSERT_EQ(screen.GetMessageLog().size(), before + 2);
  ASSERT_NE(LineOf(*log, "BUILDING_DONE"), nullptr);
  ASSERT_NE(LineOf(*log, "CHATMESSAGE"), nullptr);
  const size_t shown = Lines(*log).size();

  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*open)));
  EXPECT_TRUE(window->IsVisible());
  EXPECT_FALSE(open->IsVisible());
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/messagelog_window.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  // The building's line centres the map on its province.
  screen.CenterOnProvince(nullptr);
  CMessageListboxItem* building = LineOf(*log, "BUILDING_DONE");
  ASSERT_NE(building->GetLineButton(), nullptr);
  ASSERT_TRUE(building->GetLineButton()->IsVisible());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*building->GetLineButton())));
  EXPECT_EQ(screen.GetCenteredProvince(), province);

  // A right click opens the settings window of the line's message type.
  CMessageListboxItem* chat = LineOf(*log, "CHATMESSAGE");
  ASSERT_NE(chat->GetLineButton(), nullptr);
  const CPoint<int32_t> at = CentreOf(*chat->GetLineButton());
  Mouse().SetPosition(at);
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_TRUE(CSdlQueueWindows::PushClick(at.x, at.y, SDL_BUTTON_RIGHT)) << SDL_GetError();
  ASSERT_TRUE(m_Application->RunPass());
  const CMessageSettingWindow* settings = nullptr;
  for (const auto& updateable : screen.GetUpdateables())
    if (auto* window = dynamic_cast<const CMessageSettingWindow*>(updateable.get()); window != nullptr && window->IsOpen())
      settings = window;
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->GetType(), chat->GetMessage().GetType());

  // The provinces' box checked hides their lines, cleared shows them again.
  auto* provinces = dynamic_cast<CCheckBox*>(window->GetCheckBox("messagecat_provinces"));
  ASSERT_NE(provinces, nullptr);
  const auto clickBox = [this, provinces]
  {
    const uint32_t at = provinces->GetDrawnPosition();
    ASSERT_NO_FATAL_FAILURE(ClickAt({PackedX(at) + 8, PackedY(at) + 8}));
  };
  ASSERT_NO_FATAL_FAILURE(clickBox());
  EXPECT_TRUE(provinces->IsChecked());
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(LineOf(*log, "BUILDING_DONE"), nullptr);
  EXPECT_NE(LineOf(*log, "CHATMESSAGE"), nullptr);
  EXPECT_EQ(log->GetFilter()[3], 0);
  ASSERT_NO_FATAL_FAILURE(clickBox());
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_NE(LineOf(*log, "BUILDING_DONE"), nullptr);
  EXPECT_EQ(Lines(*log).size(), shown);

  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*window->GetButton("closebutton"))));
  EXPECT_FALSE(window->IsVisible());
  EXPECT_TRUE(open->IsVisible());
}
