// Message popups on real windows: which button closes them, when the callback hears the answer, the settings
// window their secondary click opens and where it stands, what is left once the controller deletes them, and how
// the text layout fills and places the texts, buttons and shields of the game's own popup windows.
#include "messages/messagehandler.h"

#include "core/byteblob.h"
#include "core/random.h"
#include "country/country.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/packedposition.h"
#include "gui/piechart.h"
#include "gui/textbox.h"
#include "gui/tooltipspritebutton.h"
#include "gui/windowtype.h"
#include "ingame/politicsentries.h"
#include "politics/ideology.h"
#include "politics/minister.h"
#include "scene/2dobject.h"
#include "scene/2dobjecttype.h"
#include "scene/graphics.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "state/currentgamestate.h"
#include "state/player.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/golden.h"
#include "support/ideologies.h"
#include "support/politicsgroups.h"
#include "support/recordingbackend.h"
#include "support/recordinglog.h"
#include "support/samplegui.h"
#include "support/scriptio.h"
#include "text/textdatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The bare windows for the plain popup tests. The popup has four buttons, a background button and
// a left shield, but no right shield, text box or list, and later tests depend on those gaps. The
// settings window's size of 200 by 180 sets where it is stopped at the edges: on a 1024 by 768
// screen its corner goes no further than 824, 588.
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
  // The return value is what the popup goes by after a decline: true leaves it open, false closes
  // it. The message is the dialog's own copy, so the pointer kept here is good only while that
  // dialog lives.
  bool OnAnswer(CMessage* message)
  {
    // The answer has to be read before SetAnswer overwrites it. A popup that stores its 0 before
    // every call then gives a list of zeros; one that stored it just once would give 0, 1.
    answers.push_back(message->GetAnswer());
    messages.push_back(message);
    message->SetAnswer(1);
    return keepOpen;
  }
  // True by default, so a test that resets the answerer and sets nothing else expects a declined
  // popup to stay open.
  bool keepOpen = true;
  std::vector<uint8_t> answers;
  // Not owned. Tests compare these addresses before the next Frame, which may delete the dialog
  // holding the message.
  std::vector<CMessage*> messages;
};

// Sends the press straight to the button's observers, without cursor or input events, so hidden
// buttons can be pressed too. Both forms of OnClick go out, the one without an argument first, so
// an observer that handles just one of them still hears the press. A failed ASSERT leaves this
// helper alone; the calling test runs on.
void Click(CButton* button)
{
  ASSERT_NE(button, nullptr);
  button->Notify([](CButtonObserver* observer) { observer->OnClick(); });
  button->Notify([button](CButtonObserver* observer) { observer->OnClick(button); });
}

// Reaches the observers' OnRightClick directly, which is the path the popups use to open their
// settings window. Like Click, it needs no cursor over the button; the position test sets the
// cursor separately because the settings window is placed by it.
void SecondaryClick(CButton* button)
{
  ASSERT_NE(button, nullptr);
  button->Notify([button](CButtonObserver* observer) { observer->OnRightClick(button); });
}

// Holds a GUI, a controller and a local player for popups to open in. SetUp builds them and leaves
// the choice of windows to ReadWindows; Type and Open then make a message type and a dialog, Click
// and SecondaryClick drive it, and Frame lets closed dialogs and their windows be deleted. Derived
// fixtures change the windows and texts but keep this sequence.
class MessageDialogTest : public testing::Test
{
protected:
  // The order counts: the sample must be running before windows are read into its GUI, the types
  // must be read before they are resolved, and the country table must exist before the player is
  // given a country from it.
  void SetUp() override
  {
    m_Sample.Start();
    // A virtual call, made here and not in a constructor so that a derived fixture's override
    // runs. Whatever it reads is covered by the ResolveAllTypes that follows.
    ReadWindows();
    m_Sample.gui->ResolveAllTypes();
    MakeCountryTable({"AAA", "BBB"});
    CCurrentGameState* state = CCurrentGameState::GetInstance();
    state->SetInGameIdler(&m_Idler);
    // The player carries the controller's own machine id, which makes it the local player. Its
    // country, BBB with index 2, is therefore what shields show when a message names no country.
    CPlayer player("Ann", m_Idler.GetMachineId());
    player.SetCountry(CCountryTag("BBB", 2));
    state->AddPlayer(player);
  }
  // Takes things down from the user to the used: the dialogs go while the GUI and the message
  // types still exist, the game state drops its pointer to the controller before it is destroyed,
  // and the sample with its GUI goes last.
  void TearDown() override
  {
    m_Idler.Stop();
    CCurrentGameState::GetInstance()->SetInGameIdler(nullptr);
    CMessageHandler::DestroyInstance();
    ResetEveryCountryAndDestroyGameState();
    m_Sample.Stop();
  }
  // The hook for derived fixtures. An override may replace these windows, as the layout fixture
  // does, or call this one and add to them, as the frame fixture does; the second keeps
  // "MessageSettingWindow" available for secondary clicks.
  virtual void ReadWindows() { m_Sample.gui->ReadFile(*MakeReader(POPUP_WINDOWS)); }

  // Defines a new message type from script settings. The counter gives each call its own name, T1,
  // T2 and so on, so a definition is added and not merged into an earlier one, and the new type
  // can be taken from the back of the handler's list. The layout is set afterwards on the finished
  // type.
  CMessageType* Type(const std::string& settings, int32_t layout = CMessageType::LAYOUT_STANDARD)
  {
    CMessageHandler& handler = CMessageHandler::Get();
    handler.ReadMessageTypes(MakeReader("T" + std::to_string(++m_Types) + " = { " + settings + " }"));
    CMessageType* type = handler.GetMessageTypes().back();
    type->SetLayout(layout);
    return type;
  }
  // The short form, for a message without variables, countries or result. With both tags null the
  // shields fall back to the player's country.
  CMessageDialog<CAnswerer>& Open(const CMessageType* type, bool callback, const char* window = "DefaultPopup")
  {
    return Open(CMessage(type, {}, CCountryTag(), nullptr, CCountryTag()), callback, window);
  }
  // The controller takes ownership of the dialog, and the reference returned is to the entry just
  // added at the back of its list. It dangles once the dialog is deleted, by a Frame after closing
  // or by the controller's Stop, so tests read IsOpen and the message before that. Without a
  // callback the dialog still gets the answerer, but a null member pointer.
  CMessageDialog<CAnswerer>& Open(const CMessage& message, bool callback, const char* window)
  {
    m_Idler.AddUpdateable(std::make_unique<CMessageDialog<CAnswerer>>(
        &m_Idler, message, &m_Answerer, callback ? &CAnswerer::OnAnswer : nullptr, window));
    return dynamic_cast<CMessageDialog<CAnswerer>&>(*m_Idler.GetUpdateables().back());
  }
  // The controller's frame, then the manager's, which frees the windows of the deleted dialogs.
  void Frame()
  {
    m_Idler.UpdateFrame(0.0f);
    // No input events, so the manager's update frees windows but presses nothing.
    CList<CInputEvent> none;
    m_Sample.gui->Update(nullptr, nullptr, none);
  }

  RecordingBackEnd m_BackEnd;
  SampleGui m_Sample;
  CInGameIdler m_Idler;
  // Dialogs keep this object's address. Tests clear it between cases by assigning a fresh value,
  // which empties the lists and leaves the address as it was.
  CAnswerer m_Answerer;
  // The number in the last name Type made; it grows before use, so the first is T1.
  int32_t m_Types = 0;
};
} // namespace

// Each case opens a popup, presses its buttons in order and looks at it twice: right after the
// presses, when it may be closed but still exists, and after a frame, when a closed one must be
// gone with its window. An accept on an option closes without asking the callback; a decline asks
// it if there is one.
TEST_F(MessageDialogTest, TheButtonsCloseThePopupAndOnlyTheDeclineOfAnOptionWithACallbackAnswers)
{
  const struct
  {
    const char* settings;
    bool callback;
    bool keepOpen;
    // Pressed one after another on the same popup. Two declines with keepOpen set give two calls;
    // a decline followed by the close button gives one call and a closed popup.
    std::vector<const char*> presses;
    // The state expected after the last press. After the next frame it also decides whether the
    // controller's list is empty and whether the GUI still knows the window.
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
    // Must be read before Frame, which deletes a closed dialog and leaves this reference dangling.
    // The same holds for the comparison with the dialog's message below.
    EXPECT_EQ(dialog.IsOpen(), c.open) << label;
    // As many zeros as expected calls. For the double decline that is {0, 0}: the answerer set the
    // message to 1 after the first call, so the second 0 shows that the popup stored its answer
    // again.
    EXPECT_EQ(m_Answerer.answers, std::vector<uint8_t>(c.calls, 0)) << label;
    for (CMessage* answered : m_Answerer.messages)
      EXPECT_EQ(answered, &dialog.GetMessage()) << "the popup's own copy, " << label;

    Frame();
    EXPECT_EQ(m_Idler.GetUpdateables().empty(), !c.open) << "deleted on the next frame, " << label;
    // For a closed popup the window has been freed by now, so the pointer is handed over for the
    // lookup and not read here.
    EXPECT_EQ(m_Sample.gui->IsKnownObject(window), c.open) << label;
    // Clears a popup that was left open, since the next case expects an empty list once its own
    // popup has closed.
    m_Idler.Stop();
    Frame();
  }
}

// HandleMessage is not handed a controller; the popup and the log entry turn up in the one SetUp
// registered with the game state. The decline makes the answerer write 1 into the message it is
// given, so a log entry sharing that message would show 1. It stays at 0, which proves a separate
// copy.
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

// The elements take the common name "message_dialog", by which the controller recognises a popup's
// element, while lookups through the window still go by the layout's names. As every popup shares
// that name, ownership must be decided by the window an element belongs to, not by what it is
// called.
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

  // A second popup from the same template. Its elements have the same names as the first one's,
  // yet it must not claim the first one's button.
  CMessageDialog<CAnswerer>& other = Open(Type("popup = yes"), false);
  EXPECT_FALSE(other.OwnsGuiObject(window->GetButton("AgreeButton")));
  EXPECT_EQ(dialog.GetLeftShield(), CCountryTag("BBB", 2));
  EXPECT_TRUE(dialog.GetRightShield().IsNull()) << "the window has no right shield";
  SToolTipText tooltip;
  // Set beforehand so that a GetTooltip that left the result untouched would fail the check for an
  // empty title.
  tooltip.title = "stale";
  dialog.GetTooltip(tooltip, window->GetBackground());
  EXPECT_TRUE(tooltip.title.IsEmpty());
}

// The type is an option and a callback is given, but layout kind 1 sets nothing up. The
// acknowledgement therefore stays visible, a secondary click opens nothing, and a decline closes
// the popup like the other buttons without asking the answerer. The Frame at the end of each pass
// deletes the closed popup, so the count of one holds on every pass.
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

// The expected corner is the cursor's x and the cursor's y less 150, each limited from above by
// the screen size less the window size. For the cursor at 1000, 760 that gives 1000 cut to 824 and
// 610 cut to 588. There is no lower limit, so a cursor at 10, 50 gives y -100.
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
    // The settings window just opened is the last entry. The pointer form of the cast gives null
    // for another kind of dialog, so a click that opened nothing fails on the next line instead of
    // throwing.
    const auto* settings = dynamic_cast<const CMessageSettingWindow*>(m_Idler.GetUpdateables().back().get());
    ASSERT_NE(settings, nullptr) << c.cursor.x << " " << c.cursor.y;
    ASSERT_NE(settings->GetWindow(), nullptr);
    EXPECT_EQ(settings->GetType(), dialog.GetMessage().GetType());
    const uint32_t position = settings->GetWindow()->GetPosition();
    EXPECT_EQ(CPoint<int32_t>(PackedX(position), PackedY(position)), c.expected) << c.cursor.x << " " << c.cursor.y;
  }
  // The background opens a settings window as well. Nothing has been closed so far, so the list
  // holds the popup, five windows from the cases and this one: seven.
  SecondaryClick(background);
  EXPECT_TRUE(dialog.IsOpen()) << "a secondary click answers nothing";
  ASSERT_EQ(m_Idler.GetUpdateables().size(), 7u);

  // Cancel closes its own window; the popup may go while its settings windows stay.
  auto* first = dynamic_cast<CMessageSettingWindow*>(m_Idler.GetUpdateables()[1].get());
  // Entry 0 is the popup, entry 1 the settings window of the first case. Its window is fetched now
  // because the dialog itself is gone after the Frame below.
  CFixedWindow* firstWindow = first->GetWindow();
  Click(firstWindow->GetButton("cancel_button"));
  Click(dialog.GetWindow()->GetButton("CloseButton"));
  Frame();
  // Seven less the cancelled settings window and the closed popup. The other settings windows live
  // on without the popup that opened them.
  EXPECT_EQ(m_Idler.GetUpdateables().size(), 5u);
  EXPECT_FALSE(m_Sample.gui->IsKnownObject(firstWindow));
}

// Covers both orders of destruction. First the controller drops its dialogs while the manager is
// alive, and the next frame must free their windows; then the manager goes first, and the dialogs
// are destroyed after their windows have already been freed.
TEST_F(MessageDialogTest, PopupsAndSettingsWindowsLeftOpenGoWithTheControllerBeforeOrAfterTheirManager)
{
  CMessageDialog<CAnswerer>& dialog = Open(Type("popup = yes option = yes"), true);
  SecondaryClick(dialog.GetWindow()->GetBackground());
  ASSERT_EQ(m_Idler.GetUpdateables().size(), 2u);
  m_Idler.Stop();
  Frame();
  // The GUI objects still alive must be exactly those the manager lists. A window or element that
  // outlived its dialog outside the manager would make the live count larger.
  EXPECT_EQ(CGuiObject::GetLiveCount(), static_cast<int32_t>(m_Sample.gui->GetObjects().size()));

  // A manager that goes first takes the windows; the dialogs then leave them alone.
  Open(Type("popup = yes"), false);
  // Frees the window under a popup that is still open. The Stop that follows destroys that dialog,
  // which must not touch the window any more.
  m_Sample.gui.reset();
  m_Idler.Stop();
}

namespace
{
// A dialog whose tooltip names it, so that the controller's walk shows whose tooltip it took.
class CNamedTipDialog : public CTorDialog
{
public:
  // Built on the same template as the popups. With renamed set, its elements get the name popups
  // use; without it they keep the layout's names, which gives the test a dialog that owns an
  // element but is not recognised as a popup.
  CNamedTipDialog(CInGameIdler* idler, const char* tip, bool renamed) : CTorDialog(idler, "DefaultPopup"), m_Tip(tip)
  {
    if (renamed)
      SetElementNames("message_dialog");
  }
  void GetTooltip(SToolTipText& result, CGuiObject*) override { result.title = m_Tip; }

private:
  // Not copied, so it must outlive the dialog; the tests pass string literals.
  const char* m_Tip;
};
} // namespace

// Dialogs 1 and 3 have identical element names and differ just in which window the element sits
// in, so a search by name alone would give the wrong title for one of them. The real popup stands
// between them as entry 2, and entry 0 comes first but is passed over because its elements were
// not renamed.
TEST_F(MessageDialogTest, TheControllerTakesAPopupElementsTooltipFromTheUpdateableThatOwnsIt)
{
  m_Idler.AddUpdateable(std::make_unique<CNamedTipDialog>(&m_Idler, "unnamed", false));
  m_Idler.AddUpdateable(std::make_unique<CNamedTipDialog>(&m_Idler, "first", true));
  CMessageDialog<CAnswerer>& popup = Open(Type("popup = yes"), false);
  m_Idler.AddUpdateable(std::make_unique<CNamedTipDialog>(&m_Idler, "last", true));
  // Looks a dialog up by its place in the controller's list, in the order added above: 0 unnamed,
  // 1 first, 2 the popup, 3 last.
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
    // A leftover title, so that the cases expecting an empty one, the null object included, show
    // that the result is cleared and not merely left alone.
    tooltip.title = "stale";
    m_Idler.GetDialogTooltip(tooltip, c.object);
    EXPECT_EQ(tooltip.title, CString(c.title)) << c.title;
  }
}

// Checks the layout data and not the popups: it reads the file into a GUI of its own, without
// graphics or a controller, and asks the window types for the children that the popup code looks
// up by name. Renaming an element in the layout file shows up here with the window and the
// element.
TEST(MessagePopupWindowsTest, TheSampleLayoutHasEveryWindowAndElementThePopupsLookUp)
{
  // Must exist before the file is read, as it catches what the reading and resolving write to the
  // log.
  RecordingLog log({LOG_KESTREL_ERROR});
  CGui gui(nullptr);
  const std::filesystem::path folder = std::filesystem::path(KESTREL_DATA_DIR) / "interface";
  gui.ReadFile(*MakeReader(ReadWholeFile(folder / "messagepopups.gui"), false, "interface/messagepopups.gui"));
  gui.ResolveAllTypes();
  EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{});

  // The elements shared by the popups with the standard frame: three buttons, the header, six
  // lines and two detail rows of a left and a right text.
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
      {"textlistitem", {"text"}},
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
      // The election popup has its own frame, so its entry above names what it needs and the
      // standard set is not added. "DefaultPopup" gets the set twice, which merely repeats the
      // checks.
      if (std::string(w.window) != "ElectionResultPopup")
        elements.insert(elements.end(), standard.begin(), standard.end());
      EXPECT_FALSE(type->GetKeys().background.IsEmpty()) << w.window;
    }
    for (const std::string& element : elements)
      EXPECT_NE(type->FindChildType(CString(element.c_str())), nullptr) << w.window << " " << element;
  }
  for (const char* position : {"popup_textline_dist", "popup_textline_dist_two"})
    EXPECT_NE(dynamic_cast<const CPositionType*>(gui.GetType(position)), nullptr) << position;
  // No graphics are loaded here, so the sprite names are looked for in the raw text. The match
  // needs exactly one space on each side of the equals sign.
  const std::string sprites = ReadWholeFile(folder / "messagepopups.gfx");
  for (const char* sprite : {"HalyardPopupBackground_2", "HalyardPopupBackground_big"})
    EXPECT_NE(sprites.find(std::string("name = \"") + sprite + "\""), std::string::npos);
}

namespace
{
// The game's own popup windows and backgrounds, with texts for the type "NOTE".
class MessageLayoutTest : public MessageDialogTest
{
protected:
  // Replaces the bare windows, so "DefaultPopup" here is the one from the layout file. Sprites and
  // fonts are both read before LoadAllObjectTypes, since the stacking of lines depends on measured
  // text. The text keys are the type's name plus a suffix, and a text of "*" stands for a line
  // without content.
  void ReadWindows() override
  {
    ASSERT_TRUE(m_Sample.gui->ReadLayoutFile("interface/messagepopups.gui"));
    ScriptReader reader(new TextLexer("interface/messagepopups.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
    m_Sample.graphics->ReadFile(reader);
    // The texts are measured in the sample's fonts.
    ScriptReader fonts(new TextLexer("interface/fonts.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
    m_Sample.graphics->ReadFile(fonts);
    m_Sample.graphics->LoadAllObjectTypes();
    const std::string texts = "NOTE_HEADER;Report from $WHO$;\n"
                              "NOTE_1;First $WHO$;\n"
                              "NOTE_2;Second;\n"
                              "NOTE_3;*;\n"
                              "NOTE_4;Fourth;\n"
                              "NOTE_5;*;\n"
                              "NOTE_6;Sixth;\n"
                              "NOTE_BTN1;Fine;\n"
                              "NOTE_BTN2;Yes $WHO$;\n"
                              "NOTE_BTN3;No;\n"
                              "WHO_KEY;the Duke;\n"
                              "ELECTIONRESULTS_HEADER;Elections of $ELECTION_YEAR$;\n"
                              "ELECTIONRESULTS_1;$WINNING_PARTY$ wins;\n"
                              "ELECTIONRESULTS_BTN1;Fine;\n"
                              "ELECTIONRESULTS_BTN2;Yes;\n"
                              "ELECTIONRESULTS_BTN3;Close;\n"
                              "GAPS_2;*;\n"
                              "GAPS_3;Third $WHO$;\n"
                              "GAPS_4;$NOTHING$;\n"
                              "GAPS_5;Fifth;\n"
                              "GAPS_6;Sixth;\n";
    CreateTextDatabase(CByteBlob(texts.data(), static_cast<uint32_t>(texts.size())), 1);
  }
  // The base goes first, while the texts its popups were filled from still exist. The empty
  // database afterwards keeps these texts out of later tests.
  void TearDown() override
  {
    MessageDialogTest::TearDown();
    CreateTextDatabase(CByteBlob(), 1);
  }
  // The name is fixed because the texts are keyed by it. Calling it again defines the same type
  // anew, so an option set by an earlier call does not carry over to the next case; the layout is
  // left for the caller to set.
  CMessageType* Note(const char* settings)
  {
    CMessageHandler& handler = CMessageHandler::Get();
    handler.ReadMessageTypes(MakeReader(std::string("NOTE = { ") + settings + " }"));
    return handler.FindMessageType("NOTE");
  }
  static CTextBox& Box(const CMessageDialog<CAnswerer>& dialog, const char* name)
  {
    CTextBox* box = dialog.GetWindow()->GetTextBox(name);
    EXPECT_NE(box, nullptr) << name;
    return *box;
  }
  static CPoint<int32_t> At(const CTextBox& box)
  {
    return CPoint<int32_t>(PackedX(box.GetPosition()), PackedY(box.GetPosition()));
  }
  // The name of the sprite type now behind the button, which shows whether a layout has swapped
  // the background. Empty when the button has no visible sprite or the sprite has no type.
  static CString SpriteName(CButton* button)
  {
    const auto* sprite = dynamic_cast<const C2dVisibleObject*>(button->GetSprite());
    return sprite != nullptr && sprite->GetSpriteType() != nullptr ? sprite->GetSpriteType()->GetName() : CString();
  }
};
} // namespace

// Runs the same message through two windows with the same frame. WHO is localised inside the
// texts, while the detail values are shown as given, so ATTDETAIL appears as the key "WHO_KEY" and
// not as "the Duke".
TEST_F(MessageLayoutTest, TheTextLayoutStacksTheNonEmptyLinesOneGapApartAndPutsTheDetailsBelow)
{
  const CMessage message(Note("popup = yes"),
                         {{"WHO", "WHO_KEY"}, {"ATTDETAIL", "WHO_KEY"}, {"DEFDETAIL", "12"}, {"DEFTOTAL", "40"}},
                         CCountryTag(), nullptr, CCountryTag());
  for (const char* window : {"DefaultPopup", "CombatStartPopup"})
  {
    CMessageDialog<CAnswerer>& dialog = Open(message, false, window);
    ASSERT_NE(dialog.GetWindow(), nullptr) << window;
    const struct
    {
      const char* element;
      // Colour codes are the byte A7 and a letter. The literals are split after the byte because a
      // hex escape takes in every hex digit that follows, and the C would be read as part of it. A
      // line without content still gets its codes, hence the pair with nothing between for
      // "Line3".
      const char* text;
    } texts[] = {
        {"Header", "\xA7" "CReport from the Duke\xA7" "W"},
        {"Line1", "\xA7" "CFirst the Duke\xA7" "W"},
        {"Line2", "\xA7" "CSecond\xA7" "W"},
        {"Line3", "\xA7" "C\xA7" "W"},
        {"Line4", "\xA7" "CFourth\xA7" "W"},
        // Raw values, not localised.
        {"Line_left_1", "WHO_KEY"},
        {"Line_right_1", "12"},
        {"Line_right_2", "40"},
    };
    for (const auto& t : texts)
      EXPECT_EQ(Box(dialog, t.element).GetText(), CString(t.text)) << window << " " << t.element;

    // Lines 3 and 5 ("*") keep their place; 4 and 6 stand one gap (4) below 2 and 4.
    const CTextBox& line2 = Box(dialog, "Line2");
    const CTextBox& line4 = Box(dialog, "Line4");
    const CTextBox& line6 = Box(dialog, "Line6");
    EXPECT_GT(line2.GetHeight(), 0) << window;
    EXPECT_EQ(At(Box(dialog, "Line3")), CPoint<int32_t>(20, 114)) << window;
    EXPECT_EQ(At(Box(dialog, "Line5")), CPoint<int32_t>(20, 158)) << window;
    EXPECT_EQ(At(line4), CPoint<int32_t>(20, At(line2).y + line2.GetHeight() + 4)) << window;
    EXPECT_EQ(At(line6), CPoint<int32_t>(20, At(line4).y + line4.GetHeight() + 4)) << window;

    // The second detail row lies "Line_right_1"'s maximum height (30) below the first, not a line's (20).
    const int32_t y = At(line6).y + line6.GetHeight();
    EXPECT_EQ(At(Box(dialog, "Line_left_1")).y, y) << window;
    EXPECT_EQ(At(Box(dialog, "Line_right_1")).y, y) << window;
    EXPECT_EQ(At(Box(dialog, "Line_left_2")).y, y + 30) << window;
    EXPECT_EQ(At(Box(dialog, "Line_right_2")), CPoint<int32_t>(At(Box(dialog, "Line_right_1")).x, y + 30))
        << window;
  }
}

// The table crosses option, callback, window and layout, and the same popup is then checked for
// its background, drawing order, visible buttons and labels. Finally the button that fits the type
// is pressed, to show that the layout wired it as well as labelled it.
TEST_F(MessageLayoutTest, TheButtonsShowTheTypesLabelsAndOnlyTheSmallOptionTakesTheSmallBackground)
{
  const struct
  {
    const char* settings;
    const char* window;
    bool callback;
    const char* sprite;
    // Has a default so that cases of the standard layout can leave it out.
    int32_t layout = CMessageType::LAYOUT_STANDARD;
  } cases[] = {
      {"popup = yes", "DefaultPopup", false, "GFX_sample_popup_bg"},
      {"popup = yes", "DefaultPopup", true, "GFX_sample_popup_bg"},
      {"popup = yes option = yes", "DefaultPopup", false, "HalyardPopupBackground_2"},
      {"popup = yes option = yes", "DefaultPopup", true, "HalyardPopupBackground_2"},
      {"popup = yes option = yes", "CombatStartPopup", true, "GFX_sample_popup_bg"},
      {"popup = yes", "CombatStartPopup", false, "GFX_sample_popup_bg"},
      {"popup = yes option = yes", "DefaultPopup_big", false, "GFX_sample_popup_bg"},
      {"popup = yes", "NavalCombatEndPopup", true, "GFX_sample_popup_bg", CMessageType::LAYOUT_COMBAT_HISTORY},
      {"popup = yes option = yes", "NavalCombatEndPopup", false, "HalyardPopupBackground_big",
       CMessageType::LAYOUT_COMBAT_HISTORY},
      {"popup = yes option = yes", "NavalCombatEndPopup", true, "HalyardPopupBackground_big",
       CMessageType::LAYOUT_COMBAT_HISTORY},
      {"popup = yes", "NuclearImpact_big", false, "GFX_sample_popup_bg"},
      {"popup = yes option = yes", "NuclearImpact_big", true, "GFX_sample_popup_bg"},
      // The election result labels its decline alone.
      {"popup = yes", "ElectionResultPopup", false, "GFX_sample_popup_bg", CMessageType::LAYOUT_ELECTION_RESULT},
      {"popup = yes option = yes", "ElectionResultPopup", false, "HalyardPopupBackground_2",
       CMessageType::LAYOUT_ELECTION_RESULT},
      {"popup = yes option = yes", "ElectionResultPopup", true, "HalyardPopupBackground_2",
       CMessageType::LAYOUT_ELECTION_RESULT},
  };
  for (const auto& c : cases)
  {
    const std::string label = std::string(c.settings) + " " + c.window + (c.callback ? " callback" : "");
    m_Answerer = CAnswerer();
    CMessageType* type = Note(c.settings);
    // The layout must be on the type before Open, which builds the popup by it. It is set in every
    // case, because each case works with the type named NOTE.
    type->SetLayout(c.layout);
    const CMessage message(type, {{"WHO", "WHO_KEY"}}, CCountryTag(), nullptr, CCountryTag());
    CMessageDialog<CAnswerer>& dialog = Open(message, c.callback, c.window);
    const bool election = c.layout == CMessageType::LAYOUT_ELECTION_RESULT;
    CFixedWindow* window = dialog.GetWindow();
    ASSERT_NE(window, nullptr) << label;
    const bool option = message.GetType()->IsOption();
    EXPECT_EQ(SpriteName(window->GetBackground()), CString(c.sprite)) << label;
    // The background draws under the texts and buttons, its sprite changed or not: drawn over them, the popup
    // would show an empty frame and take the clicks meant for its buttons.
    const C2dObject* background = window->GetBackground()->GetSprite();
    ASSERT_NE(background, nullptr) << label;
    EXPECT_EQ(background->GetParent()->GetFirstChild(), background) << label;
    for (const char* name : {"CenterOK", "AgreeButton", "DeclineButton"})
      EXPECT_EQ(window->GetButton(name)->GetSprite()->GetParent(), background->GetParent()) << label << " " << name;
    EXPECT_EQ(window->GetButton("CenterOK")->IsVisible(), !option) << label;
    EXPECT_EQ(window->GetButton("AgreeButton")->IsVisible(), option) << label;
    EXPECT_EQ(window->GetButton("DeclineButton")->IsVisible(), option) << label;
    // Fresh texts: the message's variables are not set on the labels (an unset argument shows as such).
    EXPECT_EQ(window->GetButton("CenterOK")->GetText(), CString(option || election ? "" : "Fine")) << label;
    // The label text is "Yes $WHO$". Although the message carries WHO, the label is filled without
    // it, and the unset argument comes out as NO_TEXT_FOR_KEY and its name. The election layout
    // leaves this label empty.
    EXPECT_EQ(window->GetButton("AgreeButton")->GetText(),
              CString(option && !election ? "Yes NO_TEXT_FOR_KEY WHO" : ""))
        << label;
    EXPECT_EQ(window->GetButton("DeclineButton")->GetText(), CString(option ? "No" : "")) << label;

    Click(window->GetButton(option ? "DeclineButton" : "CenterOK"));
    EXPECT_EQ(m_Answerer.answers.size(), option && c.callback ? 1u : 0u) << label;
    // The answerer was reset to keepOpen, so a decline that reaches the callback leaves the popup
    // open. In the other cases the press closes it at once.
    EXPECT_EQ(dialog.IsOpen(), option && c.callback) << label;
    m_Idler.Stop();
    Frame();
  }
}

// A message with one country shows it on both sides, whichever of the two places it was given in;
// only without any does the player's country remain. The indices 1 and 2 are those of AAA and BBB
// in the country table made by SetUp.
TEST_F(MessageLayoutTest, TheShieldsShowTheMessagesCountriesOrThePlayersWithoutAny)
{
  const CCountryTag none;
  const CCountryTag first("AAA", 1);
  const CCountryTag second("BBB", 2);
  const struct
  {
    CCountryTag first;
    CCountryTag second;
    CCountryTag left;
    CCountryTag right;
  } cases[] = {
      {first, second, first, second},
      {second, first, second, first},
      {first, none, first, first},
      {none, first, first, first},
      // Neither: the player's country (BBB) stays on both.
      {none, none, second, second},
  };
  for (const auto& c : cases)
  {
    const CMessage message(Note("popup = yes"), {}, c.first, nullptr, c.second);
    CMessageDialog<CAnswerer>& dialog = Open(message, false, "DefaultPopup");
    EXPECT_EQ(dialog.GetLeftShield(), c.left) << c.first.GetIndex() << " " << c.second.GetIndex();
    EXPECT_EQ(dialog.GetRightShield(), c.right) << c.first.GetIndex() << " " << c.second.GetIndex();
  }
}

namespace
{
// The text with its colour codes readable.
std::string Shown(const CString& text)
{
  std::string shown;
  // The single byte A7 becomes the two bytes C2 A7, the same sign in UTF-8, so the golden file can
  // be read as text. The quotes added at the end make an empty text visible as a pair of quotes.
  for (const char* c = text.GetCharPtr(); *c != '\0'; ++c)
    shown += *c == '\xA7' ? std::string("\xC2\xA7") : std::string(1, *c);
  return '"' + shown + '"';
}

std::string At(uint32_t packed) { return std::to_string(PackedX(packed)) + "," + std::to_string(PackedY(packed)); }

// The state of the popup's elements of those names, one line each, rows and slices indented below their list.
std::string DescribeWindow(const CFixedWindow& window, const std::vector<const char*>& names)
{
  // The kind of an element is found by trying each lookup in turn, and the first that answers
  // decides the line; a name nothing answers to is written as "none". The wording is part of the
  // golden files, so a change here changes them. Text boxes are marked when hidden, lists when
  // shown.
  std::ostringstream out;
  const auto spriteOf = [](const CButton& button)
  {
    const auto* sprite = dynamic_cast<const C2dVisibleObject*>(button.GetSprite());
    return sprite != nullptr && sprite->GetSpriteType() != nullptr ? sprite->GetSpriteType()->GetName() : CString();
  };
  for (const char* name : names)
  {
    out << name << ":";
    if (CInstantTextBox* line = window.GetInstantTextBox(name))
      out << " text " << Shown(line->GetText()) << " at " << At(line->GetPosition());
    else if (CTextBox* box = window.GetTextBox(name))
      out << " text " << Shown(box->GetText()) << " at " << At(box->GetPosition()) << (box->IsVisible() ? "" : " hidden");
    else if (CGuiListbox* list = window.GetListbox(name))
    {
      out << " at " << At(list->GetPosition()) << (list->IsVisible() ? " shown" : "") << " rows "
          << list->GetItemCount();
      for (int32_t index = 0; index < list->GetItemCount(); ++index)
      {
        // A row is recognised by its class first, minister or policy, and otherwise by the text
        // element its window holds. A minister or policy row without an entry behind it is written
        // with a dash.
        const CStandardlistboxItem* item = list->GetItem(index);
        out << "\n  ";
        if (const auto* minister = dynamic_cast<const CMinisterItem*>(item))
          out << "minister of " << (minister->GetGovernmentPosition() != nullptr ? minister->GetGovernmentPosition()->GetKey().GetCharPtr() : "-")
              << " in " << minister->GetCountry().GetIndex();
        else if (const auto* policy = dynamic_cast<const CGovPolicyEntry*>(item))
          out << "policy " << (policy->GetPolicy() != nullptr ? policy->GetPolicy()->GetKey().GetCharPtr() : "-");
        else if (item->GetWindow() != nullptr && item->GetWindow()->GetTextBox("history_text") != nullptr)
          out << "history " << Shown(item->GetWindow()->GetTextBox("history_text")->GetText());
        else if (item->GetWindow() != nullptr && item->GetWindow()->GetInstantTextBox("text") != nullptr)
        {
          const CInstantTextBox* text = item->GetWindow()->GetInstantTextBox("text");
          out << "text " << Shown(text->GetText()) << " format " << text->GetFormat() << " height "
              << item->GetWindow()->GetSize().y;
        }
      }
    }
    else if (CButton* button = std::string(name) == "background" ? window.GetBackground() : window.GetButton(name))
      out << " text " << Shown(button->GetText()) << (button->IsVisible() ? " shown" : " hidden") << " sprite "
          << spriteOf(*button).GetCharPtr();
    else if (CIcon* icon = window.GetIcon(name))
    {
      out << " at " << At(icon->GetPosition());
      // Hex output stays switched on in a stream until it is changed back. Without the return to
      // decimal after each slice, the row counts of lists described later would come out in hex.
      for (const CPieChart::SSlice& slice : icon->GetPieChart()->GetSlices())
        out << "\n  slice " << slice.value << " colour " << std::hex << slice.colour.GetPacked() << std::dec;
    }
    else
      out << " none";
    out << "\n";
  }
  return out.str();
}

const std::vector<const char*> TEXT_ELEMENTS = {"Header", "Line1", "Line2", "Line3", "Line4", "Line5", "Line6",
                                               "Line_left_1", "Line_right_1", "Line_left_2", "Line_right_2"};
// "background": the window's background, whatever its name.
const std::vector<const char*> BUTTONS = {"background", "AgreeButton", "DeclineButton", "CenterOK"};
} // namespace

// Each section opens one popup and adds its description to a single text, which is compared as a
// whole at the end. The order of the sections and of the names in each list is therefore part of
// the expected result.
TEST_F(MessageLayoutTest, TheLayoutsFillAndPlaceTheirElements)
{
  std::string described;
  // The names come by value, so adding the buttons does not alter the caller's list; the combat
  // list is used for two sections. A failed ASSERT leaves just this lambda, and its section is
  // then absent from the text.
  const auto describe = [this, &described](const char* title, const CMessage& message, const char* window,
                                           std::vector<const char*> names)
  {
    CMessageDialog<CAnswerer>& dialog = Open(message, false, window);
    ASSERT_NE(dialog.GetWindow(), nullptr) << title;
    names.insert(names.end(), BUTTONS.begin(), BUTTONS.end());
    described += std::string("== ") + title + " (" + window + ")\n" + DescribeWindow(*dialog.GetWindow(), names);
  };
  const TextVariableList details = {{"WHO", "WHO_KEY"}, {"ATTDETAIL", "7"}, {"DEFDETAIL", "12"}, {"DEFTOTAL", "40"}};

  // The big window's list takes the lines that have text, the details go below its rows.
  CMessageType* note = Note("popup = yes");
  describe("text list", CMessage(note, details, CCountryTag(), nullptr, CCountryTag()), "DefaultPopup_big",
           {"Header", "Line1", "textlist", "Line_left_1", "Line_right_1", "Line_left_2", "Line_right_2"});

  // Combat history: plain texts; without rows no band, with three the band of 84 and a cut row.
  note->SetLayout(CMessageType::LAYOUT_COMBAT_HISTORY);
  std::vector<const char*> combat = TEXT_ELEMENTS;
  combat.insert(combat.end(), {"combathistory", "combatstart_divider"});
  describe("combat history without rows", CMessage(note, details, CCountryTag(), nullptr, CCountryTag()),
           "NavalCombatEndPopup", combat);
  // Five entries are added but three make rows, those whose key is exactly COMBATHISTORY: a short
  // one, one too long for its box, and an empty one that still counts. DAMAGE and COMBATHISTORYX
  // are there to be passed over.
  TextVariableList history = details;
  history.insert(history.end(), {{"COMBATHISTORY", "First wave"},
                                 {"DAMAGE", "not in a combat history"},
                                 {"COMBATHISTORY", "A second wave of bombers that is far too long to fit"},
                                 {"COMBATHISTORYX", "not exactly the key"},
                                 {"COMBATHISTORY", ""}});
  describe("combat history with three rows", CMessage(note, history, CCountryTag(), nullptr, CCountryTag()),
           "NavalCombatEndPopup", combat);

  // Nuclear impact: plain texts in place, a row per DAMAGE key.
  note->SetLayout(CMessageType::LAYOUT_STANDARD);
  std::vector<const char*> nuclear = TEXT_ELEMENTS;
  nuclear.push_back("combathistory");
  // The mirror of the combat case: two keys that start with DAMAGE for the rows, and a
  // COMBATHISTORY between them that belongs to the other layout.
  TextVariableList damage = details;
  damage.insert(damage.end(),
                {{"DAMAGE", "Industry -3"}, {"COMBATHISTORY", "none here"}, {"DAMAGE_2", "Infrastructure -40%"}});
  describe("nuclear impact", CMessage(note, damage, CCountryTag(), nullptr, CCountryTag()), "NuclearImpact_big",
           nuclear);
  ExpectGolden("messages/popup_layouts.txt", described);
}

// The fitted text is a beginning of the original followed by two dots, and without the dots it
// must be narrower than the box's maximum width less 16. Texts that fit, the empty one among them,
// come back unchanged and without dots.
TEST_F(MessageLayoutTest, AHistoryRowIsCutToItsBoxAndATooNarrowBoxGivesTheDotsAlone)
{
  CMessageDialog<CAnswerer>& dialog = Open(CMessage(Note("popup = yes"), {}, CCountryTag(), nullptr, CCountryTag()),
                                           false, "DefaultPopup");
  (void)dialog;
  auto row = std::make_unique<CStandardlistboxItem>(m_Sample.gui.get(), 0, "combathistory_entry");
  ASSERT_NE(row->GetWindow(), nullptr);
  CTextBox* box = row->GetWindow()->GetTextBox("history_text");
  ASSERT_NE(box, nullptr);
  // Guards the rest of the test: with a font that measures nothing, every text would seem to fit
  // and no cut would happen.
  ASSERT_GT(box->GetTextWidth("W"), 0) << "the font measures";
  const CString wide = "A text much wider than the two hundred pixels of the history box, so it must be cut";
  const CString fitted = FitHistoryText(*box, wide);
  // At least one character of the text and the two dots, so the cut did not go straight to the
  // dots alone.
  ASSERT_GE(fitted.GetLength(), 3);
  EXPECT_EQ(std::string(fitted.GetCharPtr() + fitted.GetLength() - 2), "..");
  const CString kept(std::string(fitted.GetCharPtr(), fitted.GetLength() - 2).c_str());
  EXPECT_LT(box->GetTextWidth(kept), box->GetMaxWidth() - 16);
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // that what was kept is a prefix of the original.
  EXPECT_EQ(std::string(wide.GetCharPtr()).rfind(kept.GetCharPtr(), 0), 0u) << "cut at its end";
  EXPECT_EQ(FitHistoryText(*box, "Short"), CString("Short"));
  EXPECT_EQ(FitHistoryText(*box, ""), CString(""));

  // A maximum width of 10 leaves no room at all: the dots at once, and an end.
  m_Sample.gui->ReadFile(*MakeReader(R"(guitypes = { windowType = { name = "narrow_entry" size = { x = 10 y = 20 }
    textBoxType = { name = "history_text" font = "ui_font" maxWidth = 10 maxHeight = 20 } } })"));
  // This window type was read after SetUp's resolving, so it has to be resolved here before an
  // item is built from it.
  m_Sample.gui->ResolveAllTypes();
  CStandardlistboxItem narrow(m_Sample.gui.get(), 0, "narrow_entry");
  ASSERT_NE(narrow.GetWindow(), nullptr);
  // A maximum of 10 less the 16 kept free is -6, and no text is narrower than that, not even an
  // empty one. Shortening must therefore stop when nothing is left, and the result is the dots.
  EXPECT_EQ(FitHistoryText(*narrow.GetWindow()->GetTextBox("history_text"), "Any"), CString(".."));
}

namespace
{
// Two parties besides the null one, twelve policy groups (the null group first) each with one policy, the two
// head positions; the player's country BBB holds every policy.
class ElectionLayoutTest : public MessageLayoutTest
{
protected:
  // Uses the window hook to fill the databases as well, because SetUp calls it before it makes the
  // country table and the player.
  void ReadWindows() override
  {
    MessageLayoutTest::ReadWindows();
    LoadIdeologies("parties = { left = { color = { 200 0 0 } } right = { color = { 0 0 200 } } }");
    // Starts at 1 because the null group already takes place 0; eleven more make the twelve.
    for (int32_t group = 1; group < 12; ++group)
    {
      const std::string key = "policy_group_" + std::to_string(group);
      const std::string policy = "policy_" + std::to_string(group);
      AddPoliticsGroups({{POLITICS_POLICIES, key.c_str(), {policy.c_str()}}});
    }
    LoadGovernmentPositions({"head_of_state", "head_of_government"});
  }
  // The popups and the game state go first, as they show and hold entries of these databases; the
  // databases are destroyed after them.
  void TearDown() override
  {
    MessageLayoutTest::TearDown();
    CCountryDataBase::DestroyInstance();
    DestroyPoliticsDatabases();
    CIdeologyDataBase::DestroyInstance();
  }
  // Index 2 is BBB's place in the table SetUp makes, the same country the player has.
  static CCountry& Bbb() { return *CCountryDataBase::GetInstance()->GetCountry(2); }
};
} // namespace

// Runs a real election and not a hand-made message, so it also covers the way the result travels
// from the country into the popup. Everything the golden text may depend on is fixed beforehand:
// policies, popularity, date and random seed.
TEST_F(ElectionLayoutTest, AnElectionShowsItsResultTheHeadsAndThePlayersPolicies)
{
  CCountry& bbb = Bbb();
  bbb.Reset();
  const auto& groups = GetPoliticsGroups(POLITICS_POLICIES);
  // Skips the null group at 0 and gives each other group the one policy it has.
  for (size_t group = 1; group < groups.size(); ++group)
    bbb.SetPoliticsChoice(POLITICS_POLICIES, static_cast<int32_t>(group), *groups[group]->GetChoices()[0]);
  const CIdeologyDataBase& ideologies = *CIdeologyDataBase::GetInstance();
  CIdeologyData& popularity = bbb.GetPopularity();
  popularity.Clear();
  // The two shares stand 40 to 60, so the right leads and the chart has two slices of different
  // size to show.
  popularity.SetValue(ideologies.GetIdeology("left")->GetIndex(), CFixedPoint::FromRaw(40000));
  popularity.SetValue(ideologies.GetIdeology("right")->GetIndex(), CFixedPoint::FromRaw(60000));
  // The name must match the ELECTIONRESULTS texts of the fixture, and the type must be known
  // before the election is held, since that is what raises the popup.
  CMessageHandler::Get().ReadMessageTypes(MakeReader("ELECTIONRESULTS = { popup = yes option = yes }"));
  CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText("1938.6.1.12"));
  SetRandomSeed(1);
  SeedRandom();

  bbb.HoldElection(true);
  ASSERT_EQ(m_Idler.GetUpdateables().size(), 1u);
  // The election's popup answers to the controller and not to the test's answerer. It is therefore
  // another instance of the dialog template, and a cast to the answerer's kind would throw.
  auto& dialog = dynamic_cast<CMessageDialog<CInGameIdler>&>(*m_Idler.GetUpdateables()[0]);
  ASSERT_NE(dialog.GetWindow(), nullptr);
  ASSERT_NE(dialog.GetMessage().GetResult(), nullptr) << "the election hands its result to the message";
  std::vector<const char*> names = {"Title", "Header", "Line1", "result_chart", "minister_list1", "minister_list2",
                                    "policies_list1", "policies_list2"};
  names.insert(names.end(), BUTTONS.begin(), BUTTONS.end());
  ExpectGolden("messages/popup_election.txt", DescribeWindow(*dialog.GetWindow(), names));
}

// Opens layouts on the bare popup window, which lacks the texts and lists they fill. Each missing
// element is expected as one error line, in the order the layout looks for them, and the setup
// goes on to the buttons afterwards.
TEST_F(MessageDialogTest, AWindowWithoutTheElementsALayoutNeedsGetsOneLineForEachAndNoCrash)
{
  // The bare popup window has buttons and a shield, no texts and no lists.
  const struct
  {
    int32_t layout;
    const char* window;
    // In the order of the log, because the two lists are compared whole. Detail boxes are absent
    // from the window too, but the combat layout writes no line for them.
    std::vector<std::string> missing;
  } cases[] = {
      {CMessageType::LAYOUT_COMBAT_HISTORY, "DefaultPopup",
       {"Header", "Line1", "Line2", "Line3", "Line4", "Line5", "Line6", "combathistory"}},
      {CMessageType::LAYOUT_ELECTION_RESULT, "DefaultPopup",
       {"minister_list1", "minister_list2", "policies_list1", "policies_list2", "Title"}},
  };
  for (const auto& c : cases)
  {
    // Made anew for each case and before Open, so it holds just the lines of this popup.
    RecordingLog log({LOG_ERROR});
    CMessageDialog<CAnswerer>& dialog = Open(Type("popup = yes option = yes", c.layout), true, c.window);
    std::vector<std::string> expected;
    for (const std::string& element : c.missing)
      expected.push_back("The popup window " + std::string(c.window) + " has no element " + element);
    EXPECT_EQ(log.TrimmedTexts(), expected) << c.layout;
    EXPECT_FALSE(dialog.GetWindow()->GetButton("CenterOK")->IsVisible()) << "the buttons are set up all the same";
    m_Idler.Stop();
    Frame();
  }
}

namespace
{
// A popup with its lines where the stacking is easy to follow: "Line2" at y 100, every line 20 high, a gap of 4;
// the others wait far below, so that a line left in place shows. "NoLine3Popup" lacks "Line3".
std::string FrameWindows(bool withGap)
{
  // Builds the script for both windows from one set of boxes, so they differ in "Line3" alone.
  // With a gap the position type is written in front of them; without it the name is simply not
  // defined.
  std::string lines;
  const auto box = [&lines](const char* name, int32_t x, int32_t y, int32_t maxHeight)
  {
    lines += std::string("    textBoxType = { name = \"") + name + "\" position = { x = " + std::to_string(x) +
             " y = " + std::to_string(y) + " } maxWidth = 200 maxHeight = " + std::to_string(maxHeight) + " }\n";
  };
  box("Header", 10, 10, 30);
  box("Line1", 10, 60, 20);
  box("Line2", 10, 100, 20);
  for (const char* name : {"Line3", "Line4", "Line5", "Line6"})
    box(name, 30, 400, 20);
  box("Line_left_1", 10, 450, 20);
  box("Line_right_1", 150, 450, 30);
  box("Line_left_2", 10, 480, 20);
  box("Line_right_2", 150, 480, 20);
  const std::string buttons =
      "    guiButtonType = { name = \"frame_background\" quadTextureSprite = \"GFX_sample_window_bg\" }\n"
      "    guiButtonType = { name = \"AgreeButton\" quadTextureSprite = \"GFX_sample_block\" }\n"
      "    guiButtonType = { name = \"DeclineButton\" quadTextureSprite = \"GFX_sample_block\" }\n"
      "    guiButtonType = { name = \"CenterOK\" quadTextureSprite = \"GFX_sample_block\" }\n";
  // Cuts one box out of the finished script. This works because the lambda above writes each box
  // on a line of its own with the name first; the erase runs from the start of that line through
  // its line break. The search text has to follow the lambda's format.
  std::string withoutLine3 = lines;
  const size_t at = withoutLine3.find("    textBoxType = { name = \"Line3\"");
  withoutLine3.erase(at, withoutLine3.find('\n', at) + 1 - at);
  const auto window = [&buttons](const char* name, const std::string& boxes)
  {
    return std::string("  windowType = { name = \"") + name +
           "\" background = \"frame_background\" size = { x = 300 y = 520 }\n" + buttons + boxes + "  }\n";
  };
  return std::string("guitypes = {\n") +
         (withGap ? "  positionType = { name = \"popup_textline_dist\" position = { x = 0 y = 4 } }\n" : "") +
         window("FramePopup", lines) + window("NoLine3Popup", withoutLine3) + "}";
}

class PopupFrameTest : public MessageDialogTest
{
protected:
  void ReadWindows() override
  {
    MessageDialogTest::ReadWindows();
    m_Sample.gui->ReadFile(*MakeReader(FrameWindows(m_WithGap)));
    const std::string texts = "FULL_HEADER;Head;\nFULL_1;One;\nFULL_2;Two;\nFULL_3;Three;\nFULL_4;Four;\n"
                              "FULL_5;Five;\nFULL_6;Six;\n"
                              "HOLE_HEADER;Head;\nHOLE_1;One;\nHOLE_2;Two;\nHOLE_3;Three;\nHOLE_4;*;\n"
                              "HOLE_5;Five;\nHOLE_6;Six;\n";
    CreateTextDatabase(CByteBlob(texts.data(), static_cast<uint32_t>(texts.size())), 1);
  }
  void TearDown() override
  {
    MessageDialogTest::TearDown();
    CreateTextDatabase(CByteBlob(), 1);
  }
  // Opens a popup of a named type, so that its texts are found, where Type would make up a name
  // that has none.
  CMessageDialog<CAnswerer>& OpenNamed(const char* name, const char* window)
  {
    CMessageHandler& handler = CMessageHandler::Get();
    handler.ReadMessageTypes(MakeReader(std::string(name) + " = { popup = yes }"));
    return Open(CMessage(handler.FindMessageType(name), {}, CCountryTag(), nullptr, CCountryTag()), false, window);
  }
  static int32_t Y(const CMessageDialog<CAnswerer>& dialog, const char* name)
  {
    const CTextBox* box = dialog.GetWindow()->GetTextBox(name);
    // -1 for a box the window lacks, a value that none of the expected positions has.
    return box != nullptr ? PackedY(box->GetPosition()) : -1;
  }

  // Read while SetUp runs, so a derived fixture has to set it before it calls ReadWindows here.
  bool m_WithGap = true;
};

class PopupFrameWithoutGapTest : public PopupFrameTest
{
protected:
  void ReadWindows() override
  {
    // Set first: the base call builds the script from this flag, and a later change would have no
    // effect.
    m_WithGap = false;
    PopupFrameTest::ReadWindows();
  }
};
} // namespace

TEST_F(PopupFrameTest, TheLinesWithTextStackOneGapApartAndTheFirstDetailRowFollowsWithoutOne)
{
  const struct
  {
    const char* type;
    std::vector<int32_t> lines; // "Line3" to "Line6"
    int32_t detailRow;
  } cases[] = {
      {"FULL", {124, 148, 172, 196}, 216},
      // "Line4" is empty: it keeps its template place and adds neither gap nor height.
      {"HOLE", {124, 400, 148, 172}, 192},
  };
  for (const auto& c : cases)
  {
    CMessageDialog<CAnswerer>& dialog = OpenNamed(c.type, "FramePopup");
    ASSERT_NE(dialog.GetWindow(), nullptr);
    ASSERT_EQ(dialog.GetWindow()->GetTextBox("Line2")->GetHeight(), 20) << "a line as high as its box";
    EXPECT_EQ(Y(dialog, "Line2"), 100) << c.type;
    const std::vector<int32_t> lines = {Y(dialog, "Line3"), Y(dialog, "Line4"), Y(dialog, "Line5"),
                                        Y(dialog, "Line6")};
    EXPECT_EQ(lines, c.lines) << c.type;
    EXPECT_EQ(Y(dialog, "Line_left_1"), c.detailRow) << c.type;
    EXPECT_EQ(Y(dialog, "Line_right_1"), c.detailRow) << c.type;
    // The second row one maximum height of "Line_right_1" (30) lower.
    EXPECT_EQ(Y(dialog, "Line_left_2"), c.detailRow + 30) << c.type;
    EXPECT_EQ(PackedX(dialog.GetWindow()->GetTextBox("Line3")->GetPosition()), 30) << "only y moves";
    m_Idler.Stop();
    Frame();
  }
}

TEST_F(PopupFrameTest, AWindowWithoutALineOpensLaysOutTheOthersAndClosesWithOneErrorLine)
{
  RecordingLog log({LOG_ERROR});
  for (int32_t popup = 0; popup < 2; ++popup)
  {
    CMessageDialog<CAnswerer>& dialog = OpenNamed("FULL", "NoLine3Popup");
    ASSERT_NE(dialog.GetWindow(), nullptr);
    EXPECT_EQ(Y(dialog, "Line4"), 124) << popup;
    EXPECT_EQ(Y(dialog, "Line6"), 172) << popup;
    EXPECT_EQ(Y(dialog, "Line_left_1"), 192) << popup;
    Click(dialog.GetWindow()->GetButton("CenterOK"));
    EXPECT_FALSE(dialog.IsOpen()) << popup;
    Frame();
  }
  EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{"The popup window NoLine3Popup has no element Line3"});
}

// With no gap defined it counts as 0, so the lines follow at 120, 140, 160 and 180. The absent
// position type is reported in the same form as a missing element, under the window that needed
// it, and once for the two openings.
TEST_F(PopupFrameWithoutGapTest, WithoutTheGapsPositionTypeTheLinesTouchAndOneErrorLineIsWritten)
{
  RecordingLog log({LOG_ERROR});
  for (int32_t popup = 0; popup < 2; ++popup)
  {
    CMessageDialog<CAnswerer>& dialog = OpenNamed("FULL", "FramePopup");
    ASSERT_NE(dialog.GetWindow(), nullptr);
    EXPECT_EQ(Y(dialog, "Line3"), 120) << popup;
    EXPECT_EQ(Y(dialog, "Line6"), 180) << popup;
    Click(dialog.GetWindow()->GetButton("CenterOK"));
    EXPECT_FALSE(dialog.IsOpen()) << popup;
    Frame();
  }
  EXPECT_EQ(log.TrimmedTexts(),
            std::vector<std::string>{"The popup window FramePopup has no element popup_textline_dist"});
}

// Opens a settings window from the background and each of the three buttons before the deciding
// click, so it also shows that secondary clicks neither close the popup nor reach the callback.
// After that the ordinary click must still do what the option and the callback call for.
TEST_F(PopupFrameTest, EveryButtonPresentOpensTheSettingsAndTheClicksFollowTheOptionAndTheCallback)
{
  const struct
  {
    bool option;
    bool callback;
    bool keepOpen;
    const char* clicked;
    bool closes;
    size_t answers;
  } cases[] = {
      {false, false, true, "CenterOK", true, 0},
      // The plain acknowledgement never asks the callback.
      {false, true, true, "CenterOK", true, 0},
      {true, false, true, "AgreeButton", true, 0},
      {true, false, true, "DeclineButton", true, 0},
      {true, true, true, "AgreeButton", true, 0},
      {true, true, true, "DeclineButton", false, 1},
      {true, true, false, "DeclineButton", true, 1},
  };
  for (const auto& c : cases)
  {
    const std::string label = std::string(c.option ? "option " : "plain ") + (c.callback ? "callback " : "") +
                              (c.keepOpen ? "" : "closing ") + c.clicked;
    m_Answerer = CAnswerer();
    m_Answerer.keepOpen = c.keepOpen;
    CMessageHandler& handler = CMessageHandler::Get();
    // Defines FULL again for each case. The option is written out as yes or no, so the value does
    // not depend on the case before.
    handler.ReadMessageTypes(MakeReader(std::string("FULL = { popup = yes option = ") + (c.option ? "yes" : "no") + " }"));
    CMessageDialog<CAnswerer>& dialog =
        Open(CMessage(handler.FindMessageType("FULL"), {}, CCountryTag(), nullptr, CCountryTag()), c.callback,
             "FramePopup");
    CFixedWindow* window = dialog.GetWindow();
    ASSERT_NE(window, nullptr) << label;
    // The settings glue sits on the background and all three buttons, hidden ones too.
    const std::initializer_list<CButton*> buttons = {window->GetBackground(), window->GetButton("AgreeButton"),
                                                     window->GetButton("DeclineButton"), window->GetButton("CenterOK")};
    for (CButton* button : buttons)
    {
      const size_t before = m_Idler.GetUpdateables().size();
      SecondaryClick(button);
      // Ends the test if nothing was opened, since the last entry would otherwise be an earlier
      // dialog and the check below would judge the wrong one.
      ASSERT_EQ(m_Idler.GetUpdateables().size(), before + 1) << label;
      EXPECT_NE(dynamic_cast<CMessageSettingWindow*>(m_Idler.GetUpdateables().back().get()), nullptr) << label;
    }
    Click(window->GetButton(c.clicked));
    EXPECT_EQ(dialog.IsOpen(), !c.closes) << label;
    EXPECT_EQ(m_Answerer.answers, std::vector<uint8_t>(c.answers, 0)) << label;
    // Removes the four settings windows of this case as well; they stay open when the popup
    // closes.
    m_Idler.Stop();
    Frame();
  }
}

TEST_F(MessageLayoutTest, TheTextListTakesTheLinesWithTextCentredAndPlainAndTheLineBoxesKeepTheirTexts)
{
  CMessageHandler& handler = CMessageHandler::Get();
  handler.ReadMessageTypes(MakeReader("GAPS = { popup = yes }"));
  CMessageDialog<CAnswerer>& dialog = Open(
      CMessage(handler.FindMessageType("GAPS"), {{"WHO", "WHO_KEY"}, {"NOTHING", ""}}, CCountryTag(), nullptr,
               CCountryTag()),
      false, "DefaultPopup_big");
  ASSERT_NE(dialog.GetWindow(), nullptr);
  CGuiListbox* list = dialog.GetWindow()->GetListbox("textlist");
  ASSERT_NE(list, nullptr);
  std::vector<std::string> rows;
  for (int32_t index = 0; index < list->GetItemCount(); ++index)
  {
    const CInstantTextBox* text = list->GetItem(index)->GetWindow()->GetInstantTextBox("text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetFormat(), TEXT_FORMAT_CENTRE) << index;
    rows.push_back(text->GetText().GetStdString());
  }
  // Compared without colour codes: the rows hold the bare text, while the line boxes of the
  // standard popup wrap theirs in a pair of codes.
  EXPECT_EQ(rows, (std::vector<std::string>{"Third the Duke", "Fifth", "Sixth"}));
  // Line 2 is "*", line 4 only an empty argument. The template's boxes hold no text, and the list leaves them so.
  for (const char* name : {"Line2", "Line3", "Line4", "Line5", "Line6"})
    EXPECT_EQ(Box(dialog, name).GetText(), CString()) << name;
}
