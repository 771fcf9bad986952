// Message popups on real windows: which button closes them, when the callback hears the answer, the settings
// window their secondary click opens and where it stands, and what is left once the controller deletes them.
#include "messages/messagehandler.h"

#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/packedposition.h"
#include "gui/tooltipspritebutton.h"
#include "gui/windowtype.h"
#include "state/currentgamestate.h"
#include "state/player.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/golden.h"
#include "support/recordingbackend.h"
#include "support/recordinglog.h"
#include "support/samplegui.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
const char* const POPUP_WINDOWS = R"(guitypes = {
  windowType = {
    name = "DefaultPopup"
    background = "popup_background"
    size = { x = 300 y = 200 }
    guiButtonType = { name = "popup_background" quadTextureSprite = "GFX_sample_window_bg" }
    guiButtonType = { name = "AgreeButton" quadTextureSprite = "GFX_sample_block" position = { x = 10 y = 150 } }
    guiButtonType = { name = "DeclineButton" quadTextureSprite = "GFX_sample_block" position = { x = 200 y = 150 } }
    guiButtonType = { name = "CenterOK" quadTextureSprite = "GFX_sample_block" position = { x = 100 y = 150 } }
    guiButtonType = { name = "CloseButton" quadTextureSprite = "GFX_sample_block" position = { x = 270 y = 5 } }
    iconType = { name = "LeftShield" spriteType = "GFX_sample_icon" position = { x = 5 y = 5 } }
  }
  windowType = {
    name = "MessageSettingWindow"
    size = { x = 200 y = 180 }
    guiButtonType = { name = "ok_button" quadTextureSprite = "GFX_sample_block" position = { x = 10 y = 150 } }
    guiButtonType = { name = "cancel_button" quadTextureSprite = "GFX_sample_block" position = { x = 100 y = 150 } }
  }
})";

// Answers with the value it is given and keeps what it was handed; it marks each message it gets as answered 1,
// so that a later press shows the popup storing its answer again.
class CAnswerer
{
public:
  bool OnAnswer(CMessage* message)
  {
    answers.push_back(message->GetAnswer());
    messages.push_back(message);
    message->SetAnswer(1);
    return keepOpen;
  }
  bool keepOpen = true;
  std::vector<uint8_t> answers;
  std::vector<CMessage*> messages;
};

void Click(CButton* button)
{
  ASSERT_NE(button, nullptr);
  button->Notify([](CButtonObserver* observer) { observer->OnClick(); });
  button->Notify([button](CButtonObserver* observer) { observer->OnClick(button); });
}

void SecondaryClick(CButton* button)
{
  ASSERT_NE(button, nullptr);
  button->Notify([button](CButtonObserver* observer) { observer->OnRightClick(button); });
}

class MessageDialogTest : public testing::Test
{
protected:
  void SetUp() override
  {
    m_Sample.Start();
    m_Sample.gui->ReadFile(*MakeReader(POPUP_WINDOWS));
    m_Sample.gui->ResolveAllTypes();
    MakeCountryTable({"AAA", "BBB"});
    CCurrentGameState* state = CCurrentGameState::GetInstance();
    state->SetInGameIdler(&m_Idler);
    CPlayer player("Ann", m_Idler.GetMachineId());
    player.SetCountry(CCountryTag("BBB", 2));
    state->AddPlayer(player);
  }
  void TearDown() override
  {
    m_Idler.Stop();
    CCurrentGameState::GetInstance()->SetInGameIdler(nullptr);
    CMessageHandler::DestroyInstance();
    ResetEveryCountryAndDestroyGameState();
    m_Sample.Stop();
  }

  CMessageType* Type(const std::string& settings, int32_t layout = CMessageType::LAYOUT_STANDARD)
  {
    CMessageHandler& handler = CMessageHandler::Get();
    handler.ReadMessageTypes(MakeReader("T" + std::to_string(++m_Types) + " = { " + settings + " }"));
    CMessageType* type = handler.GetMessageTypes().back();
    type->SetLayout(layout);
    return type;
  }
  CMessageDialog<CAnswerer>& Open(const CMessageType* type, bool callback, const char* window = "DefaultPopup")
  {
    const CMessage message(type, {}, CCountryTag(), nullptr, CCountryTag());
    m_Idler.AddUpdateable(std::make_unique<CMessageDialog<CAnswerer>>(
        &m_Idler, message, &m_Answerer, callback ? &CAnswerer::OnAnswer : nullptr, window));
    return dynamic_cast<CMessageDialog<CAnswerer>&>(*m_Idler.GetUpdateables().back());
  }
  // The controller's frame, then the manager's, which frees the windows of the deleted dialogs.
  void Frame()
  {
    m_Idler.UpdateFrame(0.0f);
    CList<CInputEvent> none;
    m_Sample.gui->Update(nullptr, nullptr, none);
  }

  RecordingBackEnd m_BackEnd;
  SampleGui m_Sample;
  CInGameIdler m_Idler;
  CAnswerer m_Answerer;
  int32_t m_Types = 0;
};
} // namespace

TEST_F(MessageDialogTest, TheButtonsCloseThePopupAndOnlyTheDeclineOfAnOptionWithACallbackAnswers)
{
  const struct
  {
    const char* settings;
    bool callback;
    bool keepOpen;
    std::vector<const char*> presses;
    bool open;
    size_t calls;
  } cases[] = {
      // One button: the acknowledgement; the option's two are hidden.
      {"popup = yes", false, true, {"CenterOK"}, false, 0},
      {"popup = yes", true, true, {"CenterOK"}, false, 0},
      {"popup = yes option = yes", false, true, {"AgreeButton"}, false, 0},
      {"popup = yes option = yes", false, true, {"DeclineButton"}, false, 0},
      {"popup = yes option = yes", true, true, {"AgreeButton"}, false, 0},
      {"popup = yes option = yes", true, true, {"DeclineButton", "DeclineButton"}, true, 2},
      {"popup = yes option = yes", true, false, {"DeclineButton"}, false, 1},
      {"popup = yes option = yes", true, true, {"DeclineButton", "CloseButton"}, false, 1},
  };
  for (const auto& c : cases)
  {
    const std::string label = std::string(c.settings) + (c.callback ? " callback" : "") + " " + c.presses.back();
    m_Answerer = CAnswerer();
    m_Answerer.keepOpen = c.keepOpen;
    CMessageDialog<CAnswerer>& dialog = Open(Type(c.settings), c.callback);
    CFixedWindow* window = dialog.GetWindow();
    ASSERT_NE(window, nullptr);
    const bool option = dialog.GetMessage().GetType()->IsOption();
    EXPECT_EQ(window->GetButton("CenterOK")->IsVisible(), !option) << label;
    EXPECT_EQ(window->GetButton("AgreeButton")->IsVisible(), option) << label;

    for (const char* press : c.presses)
      Click(window->GetButton(press));
    EXPECT_EQ(dialog.IsOpen(), c.open) << label;
    EXPECT_EQ(m_Answerer.answers, std::vector<uint8_t>(c.calls, 0)) << label;
    for (CMessage* answered : m_Answerer.messages)
      EXPECT_EQ(answered, &dialog.GetMessage()) << "the popup's own copy, " << label;

    Frame();
    EXPECT_EQ(m_Idler.GetUpdateables().empty(), !c.open) << "deleted on the next frame, " << label;
    EXPECT_EQ(m_Sample.gui->IsKnownObject(window), c.open) << label;
    m_Idler.Stop();
    Frame();
  }
}

TEST_F(MessageDialogTest, AHandledPopupAnswersInItsOwnCopyAndTheLogsCopyKeepsNoAnswer)
{
  CMessageType* type = Type("popup = yes option = yes log = yes");
  CMessageHandler::Get().HandleMessage(CMessage(type, {}, CCountryTag(), nullptr, CCountryTag()), &m_Answerer,
                                       &CAnswerer::OnAnswer);
  ASSERT_EQ(m_Idler.GetUpdateables().size(), 1u);
  auto& dialog = dynamic_cast<CMessageDialog<CAnswerer>&>(*m_Idler.GetUpdateables()[0]);
  Click(dialog.GetWindow()->GetButton("DeclineButton"));
  ASSERT_EQ(m_Answerer.messages.size(), 1u);
  EXPECT_EQ(m_Answerer.messages[0], &dialog.GetMessage());
  ASSERT_EQ(m_Idler.GetMessageLog().size(), 1u);
  EXPECT_EQ(m_Idler.GetMessageLog()[0]->GetAnswer(), 0);
}

TEST_F(MessageDialogTest, ThePopupsElementsAnswerToOneNameAndTheShieldsShowThePlayer)
{
  CMessageDialog<CAnswerer>& dialog = Open(Type("popup = yes option = yes"), true);
  CFixedWindow* window = dialog.GetWindow();
  ASSERT_NE(window, nullptr);
  for (const char* name : {"AgreeButton", "DeclineButton", "CenterOK", "CloseButton"})
  {
    CButton* button = window->GetButton(name);
    ASSERT_NE(button, nullptr) << "still found by the layout's name " << name;
    EXPECT_EQ(button->GetName(), CString("message_dialog")) << name;
    EXPECT_TRUE(dialog.OwnsGuiObject(button)) << name;
  }
  EXPECT_EQ(window->GetBackground()->GetName(), CString("message_dialog"));
  EXPECT_EQ(window->GetIcon("LeftShield")->GetName(), CString("message_dialog"));
  EXPECT_TRUE(dialog.OwnsGuiObject(window->GetBackground()));

  CMessageDialog<CAnswerer>& other = Open(Type("popup = yes"), false);
  EXPECT_FALSE(other.OwnsGuiObject(window->GetButton("AgreeButton")));
  EXPECT_EQ(dialog.GetLeftShield(), CCountryTag("BBB", 2));
  EXPECT_TRUE(dialog.GetRightShield().IsNull()) << "the window has no right shield";
  SToolTipText tooltip;
  tooltip.title = "stale";
  dialog.GetTooltip(tooltip, window->GetBackground());
  EXPECT_TRUE(tooltip.title.IsEmpty());
}

TEST_F(MessageDialogTest, ALayoutKindWithoutALayoutLeavesOnlyTheBaseButtons)
{
  m_Answerer.keepOpen = true;
  for (const char* press : {"DeclineButton", "AgreeButton", "CloseButton"})
  {
    CMessageDialog<CAnswerer>& dialog = Open(Type("popup = yes option = yes", 1), true);
    CFixedWindow* window = dialog.GetWindow();
    SecondaryClick(window->GetBackground());
    EXPECT_EQ(m_Idler.GetUpdateables().size(), 1u) << "no settings window";
    EXPECT_TRUE(window->GetButton("CenterOK")->IsVisible()) << "the template as it is";
    Click(window->GetButton(press));
    EXPECT_FALSE(dialog.IsOpen()) << press;
    EXPECT_TRUE(m_Answerer.answers.empty()) << press;
    Frame();
  }
}

TEST_F(MessageDialogTest, TheSettingsWindowStandsAboveTheCursorAndInsideTheRightAndBottomEdges)
{
  m_Idler.SetScreenSize(CPoint<int32_t>(1024, 768));
  CMessageDialog<CAnswerer>& dialog = Open(Type("popup = yes option = yes"), true);
  const struct
  {
    const char* button;
    CPoint<int32_t> cursor;
    CPoint<int32_t> expected;
  } cases[] = {
      {"AgreeButton", {500, 400}, {500, 250}},
      // 200 by 180: moved left and up to the edges.
      {"DeclineButton", {1000, 760}, {824, 588}},
      {"CenterOK", {1023, 200}, {824, 50}},
      // Near the top or the left nothing moves it in.
      {"AgreeButton", {10, 50}, {10, -100}},
      {"AgreeButton", {-20, 0}, {-20, -150}},
  };
  CButton* background = dialog.GetWindow()->GetBackground();
  for (const auto& c : cases)
  {
    m_Idler.SetCursorPosition(c.cursor);
    SecondaryClick(dialog.GetWindow()->GetButton(c.button));
    const auto* settings = dynamic_cast<const CMessageSettingWindow*>(m_Idler.GetUpdateables().back().get());
    ASSERT_NE(settings, nullptr) << c.cursor.x << " " << c.cursor.y;
    ASSERT_NE(settings->GetWindow(), nullptr);
    EXPECT_EQ(settings->GetType(), dialog.GetMessage().GetType());
    const uint32_t position = settings->GetWindow()->GetPosition();
    EXPECT_EQ(CPoint<int32_t>(PackedX(position), PackedY(position)), c.expected) << c.cursor.x << " " << c.cursor.y;
  }
  SecondaryClick(background);
  EXPECT_TRUE(dialog.IsOpen()) << "a secondary click answers nothing";
  ASSERT_EQ(m_Idler.GetUpdateables().size(), 7u);

  // Cancel closes its own window; the popup may go while its settings windows stay.
  auto* first = dynamic_cast<CMessageSettingWindow*>(m_Idler.GetUpdateables()[1].get());
  CFixedWindow* firstWindow = first->GetWindow();
  Click(firstWindow->GetButton("cancel_button"));
  Click(dialog.GetWindow()->GetButton("CloseButton"));
  Frame();
  EXPECT_EQ(m_Idler.GetUpdateables().size(), 5u);
  EXPECT_FALSE(m_Sample.gui->IsKnownObject(firstWindow));
}

TEST_F(MessageDialogTest, PopupsAndSettingsWindowsLeftOpenGoWithTheControllerBeforeOrAfterTheirManager)
{
  CMessageDialog<CAnswerer>& dialog = Open(Type("popup = yes option = yes"), true);
  SecondaryClick(dialog.GetWindow()->GetBackground());
  ASSERT_EQ(m_Idler.GetUpdateables().size(), 2u);
  m_Idler.Stop();
  Frame();
  EXPECT_EQ(CGuiObject::GetLiveCount(), static_cast<int32_t>(m_Sample.gui->GetObjects().size()));

  // A manager that goes first takes the windows; the dialogs then leave them alone.
  Open(Type("popup = yes"), false);
  m_Sample.gui.reset();
  m_Idler.Stop();
}

namespace
{
// A dialog whose tooltip names it, so that the controller's walk shows whose tooltip it took.
class CNamedTipDialog : public CTorDialog
{
public:
  CNamedTipDialog(CInGameIdler* idler, const char* tip, bool renamed) : CTorDialog(idler, "DefaultPopup"), m_Tip(tip)
  {
    if (renamed)
      SetElementNames("message_dialog");
  }
  void GetTooltip(SToolTipText& result, CGuiObject*) override { result.title = m_Tip; }

private:
  const char* m_Tip;
};
} // namespace

TEST_F(MessageDialogTest, TheControllerTakesAPopupElementsTooltipFromTheUpdateableThatOwnsIt)
{
  m_Idler.AddUpdateable(std::make_unique<CNamedTipDialog>(&m_Idler, "unnamed", false));
  m_Idler.AddUpdateable(std::make_unique<CNamedTipDialog>(&m_Idler, "first", true));
  CMessageDialog<CAnswerer>& popup = Open(Type("popup = yes"), false);
  m_Idler.AddUpdateable(std::make_unique<CNamedTipDialog>(&m_Idler, "last", true));
  const auto window = [this](size_t index)
  { return dynamic_cast<CTorDialog&>(*m_Idler.GetUpdateables()[index]).GetWindow(); };

  const struct
  {
    CGuiObject* object;
    const char* title;
  } cases[] = {
      {window(1)->GetButton("AgreeButton"), "first"},
      {window(1)->GetBackground(), "first"},
      {window(3)->GetIcon("LeftShield"), "last"},
      // The popup's own tooltip is empty until its layout gives one.
      {popup.GetWindow()->GetButton("CenterOK"), ""},
      // Owned, but not named as a popup's element.
      {window(0)->GetButton("AgreeButton"), ""},
      {nullptr, ""},
  };
  for (const auto& c : cases)
  {
    SToolTipText tooltip;
    tooltip.title = "stale";
    m_Idler.GetDialogTooltip(tooltip, c.object);
    EXPECT_EQ(tooltip.title, CString(c.title)) << c.title;
  }
}

TEST(MessagePopupWindowsTest, TheSampleLayoutHasEveryWindowAndElementThePopupsLookUp)
{
  RecordingLog log({LOG_KESTREL_ERROR});
  CGui gui(nullptr);
  const std::filesystem::path folder = std::filesystem::path(KESTREL_DATA_DIR) / "interface";
  gui.ReadFile(*MakeReader(ReadWholeFile(folder / "messagepopups.gui"), false, "interface/messagepopups.gui"));
  gui.ResolveAllTypes();
  EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{});

  const std::vector<std::string> standard = {"AgreeButton", "DeclineButton", "CenterOK", "Header", "Line1",
                                             "Line2",       "Line3",         "Line4",    "Line5",  "Line6",
                                             "Line_left_1", "Line_right_1",  "Line_left_2", "Line_right_2"};
  const struct
  {
    const char* window;
    std::vector<std::string> elements;
  } windows[] = {
      {"DefaultPopup", standard},
      {"DefaultPopup_big", {"textlist"}},
      {"CombatStartPopup", standard},
      {"NavalCombatEndPopup", {"combathistory", "combatstart_divider"}},
      {"NuclearImpact_big", {"combathistory"}},
      {"ElectionResultPopup",
       {"AgreeButton", "DeclineButton", "CenterOK", "Title", "Header", "Line1", "result_chart", "minister_list1",
        "minister_list2", "policies_list1", "policies_list2"}},
      {"combathistory_entry", {"history_text"}},
      {"minister_entry2", {"title", "replace_minister", "info_minister", "legend_color"}},
      {"current_gov_policy_entry2", {"which", "category", "info", "select_button", "info_policy_button", "govphoto"}},
      {"MessageSettingWindow",
       {"title_text", "log_button", "onmap_button", "popup_button", "pause_button", "ok_button", "cancel_button"}},
  };
  for (const auto& w : windows)
  {
    const auto* type = dynamic_cast<const CWindowType*>(gui.GetType(w.window));
    ASSERT_NE(type, nullptr) << w.window;
    std::vector<std::string> elements = w.elements;
    // Every popup of the standard frame has the standard elements and a background for its settings click.
    if (std::string(w.window).find("Popup") != std::string::npos || std::string(w.window) == "NuclearImpact_big")
    {
      if (std::string(w.window) != "ElectionResultPopup")
        elements.insert(elements.end(), standard.begin(), standard.end());
      EXPECT_FALSE(type->GetKeys().background.IsEmpty()) << w.window;
    }
    for (const std::string& element : elements)
      EXPECT_NE(type->FindChildType(CString(element.c_str())), nullptr) << w.window << " " << element;
  }
  for (const char* position : {"popup_textline_dist", "popup_textline_dist_two"})
    EXPECT_NE(dynamic_cast<const CPositionType*>(gui.GetType(position)), nullptr) << position;
  const std::string sprites = ReadWholeFile(folder / "messagepopups.gfx");
  for (const char* sprite : {"HalyardPopupBackground_2", "HalyardPopupBackground_big"})
    EXPECT_NE(sprites.find(std::string("name = \"") + sprite + "\""), std::string::npos);
}
