// The GUI manager's frame: input routing by focus and pick, the fallback, focus requests, exclusive mode and
// deletion; through the real input path (SDL events, the window procedure, a screen controller) and directly.
#include "gui/gui.h"

#include "app/application.h"
#include "app/systemsettings.h"
#include "audio/sound.h"
#include "files/virtualfilesystem.h"
#include "gfx/graphicssettings.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/guiobject.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/button.h"
#include "gui/packedposition.h"
#include "gui/scrollbar.h"
#include "gui/scrollbartype.h"
#include "gui/textbox.h"
#include "gui/textbutton.h"
#include "gui/tooltipspritebutton.h"
#include "scene/renderview.h"
#include "sdl/sdlmessages.h"
#include "support/buttonrecorder.h"
#include "support/guiharness.h"
#include "support/recordingbackend.h"
#include "support/recordinglog.h"
#include "support/sampleinterface.h"
#include "support/scriptedclock.h"
#include "support/scriptio.h"
#include "support/sdlapplication.h"
#include "support/soundrecorder.h"
#include "system/keyboard.h"
#include "system/mouse.h"
#include "system/systeminterface.h"
#include "system/windowmessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The code that the Up arrow key reaches the manager under: a pass with SDL_SCANCODE_UP is noted
// as "key 38", and the same number in Key() lets a directly run frame send the same key.
constexpr int32_t KEY_UP = 38;

// Frames run in two ways here. Frame() calls the manager's update and the drawing itself, so a
// test can keep the event list and look at what is left in it. Pass() sends SDL events through a
// started application and needs StartApplication() first. In both, the pick works on what was
// drawn before, so a test that moves the cursor or adds a control runs one empty frame before it
// sends a mouse event.
class GuiFrameTest : public ::testing::Test, protected SdlApplicationHarness
{
protected:
  // The order follows the pointers: the graphics object takes the settings, and the manager takes
  // the graphics object. The sample data has to be open before the sample interface is loaded from
  // it.
  void SetUp() override
  {
    ASSERT_TRUE(OpenSampleData());
    m_Settings.SetFullScreen(false);
    m_Graphics = std::make_unique<CGraphics>(nullptr, &m_Settings);
    LoadSampleInterface(*m_Graphics);
    // The last argument packs the size of the view into one number, height in the upper 16 bits
    // and width in the lower: 768 * 65536 + 1024 = 50332672. It matches the size given to
    // m_Settings.
    m_Graphics->CreateRenderView({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, false, 0.8f, 1.0f, 0.1f,
                                 100.0f, true, 0, (768u << 16) | 1024u);
    m_Gui = std::make_unique<CGui>(m_Graphics.get());
    m_Mouse = std::make_unique<CWindowsMouse>(nullptr, false, &m_Cursors);
  }
  void TearDown() override
  {
    // A test may have handed its clocks, sounds and sound names to the program.
    SetSystem(nullptr);
    ClearSoundDevice();
    ClearSoundIndex();
    // Stopped before the manager goes, because the idler was given a bare pointer to it. The
    // manager in turn goes before the graphics object it was built on.
    StopApplication();
    m_Gui.reset();
    m_Graphics.reset();
    VirtualFileSystem::Shutdown();
  }

  // The manager takes over the control: no test deletes one, and they go through Destroy,
  // DeleteAll, DeleteAllNow or the manager's own end. The returned pointer is therefore good only
  // until the control's deletion. Later additions lie above earlier ones, so the order of the Add
  // calls decides who is offered an event first.
  CTestControl* Add(const std::string& name, int32_t x, int32_t y, bool shown = true)
  {
    auto* control = new CTestControl(m_Gui.get(), name, x, y, &m_Notes);
    m_Gui->AddObject(control);
    if (shown)
      control->Show();
    return control;
  }
  // One frame run directly: the update on the events, then the drawing the next pick answers for.
  void Frame(CList<CInputEvent>& events)
  {
    m_Gui->Update(m_Mouse.get(), nullptr, events);
    m_Graphics->RenderScene(true);
  }
  void Frame()
  {
    CList<CInputEvent> none;
    Frame(none);
  }
  // Static, as a key event needs nothing from the fixture, whereas Click() has to pass the mouse
  // along.
  static CInputEvent Key(int32_t code, int32_t message = 256)
  {
    CInputEvent event;
    event.InitKey(code, message);
    return event;
  }
  CInputEvent Click(int32_t action = CInputEvent::ACTION_BUTTON_DOWN)
  {
    CInputEvent event;
    event.InitMouseButton(m_Mouse.get(), action, CInputEvent::BUTTON_LEFT);
    return event;
  }

  // The scroll bar tests' layout read and resolved with the scroll bar sprites it names, then the application
  // started.
  void StartWithScrollLayout()
  {
    // The sprites are read and loaded before the layout's types are resolved, since the layout
    // refers to them by name.
    ScriptReader sprites(new TextLexer("interface/buttons.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
    m_Graphics->ReadFile(sprites);
    m_Graphics->LoadAllObjectTypes();
    // Opened in binary mode so that the reader gets the bytes of the file as they are, line ends
    // included.
    std::ifstream file(std::string(KESTREL_FIXTURES_DIR) + "/gui/scroll.gui", std::ios::binary);
    m_Gui->ReadFile(
        *MakeReader(std::string(std::istreambuf_iterator<char>(file), {}), false, "interface/scroll.gui"));
    m_Gui->ResolveAllTypes();
    StartApplication();
  }
  // The real input path: an application whose controller runs the manager.
  void StartApplication()
  {
    // Kept as a bare pointer so that tests can ask for Events(), the events left over once the
    // manager has had its turn. An empty list there means that everything was consumed.
    m_Idler = new CGuiTestIdler(m_Gui.get());
    StartApplicationWith(m_Idler);
  }
  // Swapping hands over the notes and leaves m_Notes empty, so each check sees just what came
  // since the last call. The vector itself stays in place, which keeps the pointers to it held by
  // controls and recorders valid. A call whose result is dropped clears the notes of the
  // preparation.
  std::vector<std::string> TakeNotes()
  {
    std::vector<std::string> notes;
    notes.swap(m_Notes);
    return notes;
  }

  RecordingBackEnd m_BackEnd;
  RecordingLog m_Log;
  // Declared before m_Graphics, which holds its address, and so destroyed after it.
  CGraphicsSettings m_Settings{1024, 768};
  std::unique_ptr<CGraphics> m_Graphics;
  std::unique_ptr<CGui> m_Gui;
  std::unique_ptr<CWindowsMouse> m_Mouse;
  // Controls write here through a bare pointer. Members are destroyed in reverse order, which
  // would end this before m_Gui; TearDown resets the manager while the vector still exists.
  std::vector<std::string> m_Notes;
  CGuiTestIdler* m_Idler = nullptr;
};

TEST_F(GuiFrameTest, TabMovesTheFocusBackwardsAmongThoseThatTakeIt)
{
  CTestControl* a = Add("a", 10, 10);
  Add("b", 100, 10);
  CTestControl* c = Add("c", 200, 10, false);
  CTestControl* d = Add("d", 300, 10);
  // One control for each reason to be passed over: c would take the focus but is hidden, b is
  // shown but does not take it. That leaves a and d to alternate.
  a->takesFocus = c->takesFocus = d->takesFocus = true;
  StartApplication();
  TakeNotes();

  // No focus: from the last object; then backwards past the hidden one and the one that cannot; then round.
  for (CGuiObject* expected : {static_cast<CGuiObject*>(d), static_cast<CGuiObject*>(a), static_cast<CGuiObject*>(d)})
  {
    // The second pass, traced: the focus d declines the Tab, then d, b and a are offered it again
    // as drawn objects, and with nobody consuming it the fallback moves the focus from d to a. In
    // the first pass there is no focus, so the round over the drawn objects is the only one. The
    // hidden c is never offered the key.
    Pass({SdlKey(SDL_SCANCODE_TAB)});
    EXPECT_EQ(m_Gui->GetFocus(), expected);
    EXPECT_EQ(m_Idler->Events().GetSize(), 0) << "a Tab that moved the focus is consumed";
  }
  // Unconsumed, each Tab is offered to the focus and the drawn objects, topmost first, before the fallback.
  EXPECT_EQ(TakeNotes(), (std::vector<std::string>{"d:key 9", "b:key 9", "a:key 9", "d:gained", "d:key 9", "d:key 9",
                                                    "b:key 9", "a:key 9", "d:lost", "a:gained", "a:key 9", "d:key 9",
                                                    "b:key 9", "a:key 9", "a:lost", "d:gained"}));

  // Nothing that can take the focus: Tab is left in the list.
  a->takesFocus = d->takesFocus = false;
  // c still has takesFocus set, but it is hidden, so there is no candidate left.
  m_Gui->SetFocus(nullptr);
  TakeNotes();
  CList<CInputEvent> events;
  events.Append(Key(9));
  // Run directly rather than through the application, because the test needs its own list to see
  // that the Tab is still in it.
  Frame(events);
  EXPECT_EQ(events.GetSize(), 1);
  EXPECT_EQ(m_Gui->GetFocus(), nullptr);
}

TEST_F(GuiFrameTest, KeysGoToTheFocusFirstThenToTheDrawnObjectsTopmostFirst)
{
  CTestControl* a = Add("a", 10, 10);
  Add("b", 100, 10);
  Add("c", 200, 10);
  StartApplication();
  // The focus is given to the lowest of the three controls, so that being asked first cannot be
  // explained by its place in the drawing order.
  m_Gui->SetFocus(a);
  TakeNotes();

  a->consumes = [](const CInputEvent& event) { return event.key == KEY_UP; };
  Pass({SdlKey(SDL_SCANCODE_UP)});
  EXPECT_EQ(TakeNotes(), std::vector<std::string>{"a:key 38"}) << "the focus took it: nobody else sees it";

  // Now a is offered the key twice, first as the focus and then in its turn as the lowest drawn
  // object: a, c, b, a.
  a->consumes = [](const CInputEvent&) { return false; };
  Pass({SdlKey(SDL_SCANCODE_UP)});
  EXPECT_EQ(TakeNotes(), (std::vector<std::string>{"a:key 38", "c:key 38", "b:key 38", "a:key 38"}));
}

TEST_F(GuiFrameTest, APressAwayFromTheFocusDropsIt)
{
  CTestControl* a = Add("a", 10, 10);
  CTestControl* b = Add("b", 100, 10);
  StartApplication();
  m_Gui->SetFocus(a);
  // Consuming the press is what keeps the focus on a: a consumed event does not reach the
  // fallback, which is where a press drops the focus.
  b->consumes = [](const CInputEvent&) { return true; };
  TakeNotes();

  // On b, which takes the press: the focus stays.
  m_Cursors.cursor = {110, 20};
  // Draws a frame and lets the pick settle on the new cursor position before the press is sent.
  Pass({});
  Pass({SdlButton(SDL_MOUSEBUTTONDOWN, 110, 20), SdlButton(SDL_MOUSEBUTTONUP, 110, 20)});
  EXPECT_EQ(m_Gui->GetFocus(), a);
  // The three numbers are the event's isKey, action and button: 0 for a mouse event, 3 for the
  // press and 4 for the release, 1 for the left button.
  EXPECT_EQ(TakeNotes(), (std::vector<std::string>{"b:mouse 0 3 1", "b:mouse 0 4 1"}));

  // Away from everything: the press drops the focus.
  m_Cursors.cursor = {600, 600};
  Pass({});
  Pass({SdlButton(SDL_MOUSEBUTTONDOWN, 600, 600)});
  EXPECT_EQ(m_Gui->GetFocus(), nullptr);
  EXPECT_EQ(TakeNotes(), std::vector<std::string>{"a:lost"});
  Pass({SdlButton(SDL_MOUSEBUTTONUP, 600, 600)});
}

// A slow frame gathers a click into a box and the keys typed at once after it: they are the box's, not the
// old focus's; a key before the click stays with the old focus.
TEST_F(GuiFrameTest, KeysAfterAClickThatAsksForTheFocusInOneFrameGoToTheClickedObject)
{
  CTestControl* a = Add("a", 10, 10);
  CTestControl* b = Add("b", 100, 10);
  StartApplication();
  m_Gui->SetFocus(a);
  // Both consume everything, so each event stops at the first control it is offered to and the
  // notes show exactly where it was sent.
  a->consumes = b->consumes = [](const CInputEvent&) { return true; };
  b->onEvent = [b](const CInputEvent& event)
  {
    // Asks on the press alone. Without the test of the action the release, and without the test of
    // isKey possibly a key, could register a request of its own.
    if (event.isKey != 1 && event.action == CInputEvent::ACTION_BUTTON_DOWN)
      b->RequestFocus();
  };
  m_Cursors.cursor = {110, 20};
  Pass({});
  TakeNotes();

  // Five events in one pass. The first key goes to a. The press makes b ask for the focus, but the
  // release still comes before the change: the request is granted when the next key is about to be
  // routed, so "a:lost" and "b:gained" stand between the release and the two keys that b gets.
  Pass({SdlKey(SDL_SCANCODE_UP), SdlButton(SDL_MOUSEBUTTONDOWN, 110, 20), SdlButton(SDL_MOUSEBUTTONUP, 110, 20),
        SdlKey(SDL_SCANCODE_UP), SdlKey(SDL_SCANCODE_UP)});
  EXPECT_EQ(TakeNotes(), (std::vector<std::string>{"a:key 38", "b:mouse 0 3 1", "b:mouse 0 4 1", "a:lost", "b:gained", "b:key 38",
                                                    "b:key 38"}));
  EXPECT_EQ(m_Gui->GetFocus(), b);
  // The grant in the middle of the frame also clears the request, so the end of the frame has
  // nothing left to grant.
  EXPECT_FALSE(b->HasFocusRequest()) << "granted once";

  // Without a key after it the request waits for the frame's end, as before.
  m_Gui->SetFocus(a);
  TakeNotes();
  Pass({SdlButton(SDL_MOUSEBUTTONDOWN, 110, 20), SdlButton(SDL_MOUSEBUTTONUP, 110, 20)});
  EXPECT_EQ(m_Gui->GetFocus(), b);
}

TEST_F(GuiFrameTest, DeletionsAndFocusRequestsAtTheFrameBoundary)
{
  CTestControl* a = Add("a", 10, 10);
  CTestControl* b = Add("b", 100, 10);
  CTestControl* c = Add("c", 200, 10);
  Frame();
  m_Gui->SetFocus(b);
  // Destroyed in frame n: gone at the start of n + 1, before any event, and the focus with it.
  bool deleted = false;
  b->onDelete = [&] { deleted = true; };
  // The object pass runs after the events, so b destroys itself late in the frame. Destroy only
  // marks it; the deletion waits for the next update.
  b->onUpdate = [b] { b->Destroy(); };
  Frame();
  EXPECT_FALSE(deleted);
  CList<CInputEvent> events;
  events.Append(Key(KEY_UP));
  // The check sits inside a handler because only there can the order within the frame be seen:
  // after Frame() returns, both the deletion and the events are over.
  a->onEvent = [&](const CInputEvent&) { EXPECT_TRUE(deleted) << "deleted before the events"; };
  TakeNotes();
  Frame(events);
  EXPECT_TRUE(deleted);
  EXPECT_EQ(m_Gui->GetFocus(), nullptr);
  EXPECT_FALSE(m_Gui->IsKnownObject(b));
  EXPECT_EQ(TakeNotes(), (std::vector<std::string>{"c:key 38", "a:key 38"}));
  a->onEvent = nullptr;

  // Two requests in a frame: the later registered wins.
  c->onUpdate = [c] { c->RequestFocus(); };
  // Both ask in the same object pass. c was added after a, so its request is the one granted, and
  // a's is dropped rather than kept for the next frame.
  a->onUpdate = [a] { a->RequestFocus(); };
  Frame();
  EXPECT_EQ(m_Gui->GetFocus(), c);
  // A focus that keeps it beats any request.
  c->onUpdate = [c] { c->SetKeepFocus(true); };
  // c no longer asks, as its update function was replaced, while a still asks in each frame. c
  // stays the focus purely because it keeps it.
  Frame();
  EXPECT_EQ(m_Gui->GetFocus(), c);
  EXPECT_FALSE(a->HasFocusRequest()) << "read and cleared each frame";
  c->SetKeepFocus(false);
  // Needed together with the line above: the update function would otherwise set the keep flag
  // again in the next object pass. With both gone, a's standing request is granted in the frame
  // that follows.
  c->onUpdate = nullptr;
  Frame();
  EXPECT_EQ(m_Gui->GetFocus(), a);

  // The first update after construction runs no object pass.
  CGui fresh(m_Graphics.get());
  // Belongs to the local manager, not to m_Gui, so the updates below are called on that manager
  // directly instead of through Frame().
  auto* d = new CTestControl(&fresh, "d", 400, 10, &m_Notes);
  fresh.AddObject(d);
  d->Show();
  d->notesUpdates = true;
  TakeNotes();
  CList<CInputEvent> none;
  fresh.Update(m_Mouse.get(), nullptr, none);
  EXPECT_TRUE(TakeNotes().empty());
  fresh.Update(m_Mouse.get(), nullptr, none);
  EXPECT_EQ(TakeNotes(), std::vector<std::string>{"d:update"});
}

TEST_F(GuiFrameTest, ExclusiveModeAndLockedLists)
{
  CTestControl* a = Add("a", 10, 10);
  CTestControl* b = Add("b", 100, 10);
  Frame();
  // Sets two separate things, the manager's exclusive mode and the flag of the object with that
  // name. The checks further down show that they are also cleared separately.
  m_Gui->MakeExclusive("b");
  EXPECT_TRUE(m_Gui->IsExclusiveMode());
  EXPECT_TRUE(b->IsExclusive());
  TakeNotes();
  CList<CInputEvent> events;
  events.Append(Key(KEY_UP));
  Frame(events);
  EXPECT_EQ(TakeNotes(), std::vector<std::string>{"b:key 38"}) << "only the exclusive object";

  // Clicks too: a, under the mouse, is passed over.
  m_Cursors.cursor = {20, 20};
  // Lets the pick find a under the cursor first. The click would otherwise miss a for the simple
  // reason that nothing had been picked yet.
  Frame();
  // b noted the key but did not consume it, so it is still in the list and would be routed a
  // second time.
  events.RemoveAll();
  events.Append(Click());
  Frame(events);
  EXPECT_TRUE(TakeNotes().empty());

  // Ends the mode but leaves the object's flag standing; ClearAllExclusive is what takes the flag
  // away.
  m_Gui->ClearExclusiveMode();
  EXPECT_TRUE(b->IsExclusive());
  m_Gui->ClearAllExclusive();
  EXPECT_FALSE(b->IsExclusive());
  m_Gui->MakeExclusive("nobody");
  EXPECT_TRUE(m_Gui->IsExclusiveMode()) << "on even when no object has the name";
  // Back to normal routing. With the mode on and nobody exclusive, the events below would not
  // reach a.
  m_Gui->ClearExclusiveMode();

  // A locked list keeps a consumed event, flagged, and the fallback passes it over.
  a->consumes = [](const CInputEvent&) { return true; };
  events.RemoveAll();
  events.Append(Click());
  events.Append(Key(9));
  a->takesFocus = true;
  // While the list is locked, a removal is only marked on the entry. Of the click and the Tab both
  // stay, so the size is 2. Code that walks a locked list has to look at the removed flag itself.
  events.Lock();
  m_Gui->SetFocus(a);
  // a takes the click and declines the Tab, so one list holds a consumed and an unconsumed event
  // side by side.
  a->consumes = [](const CInputEvent& event) { return event.isKey == 0; };
  Frame(events);
  ASSERT_EQ(events.GetSize(), 2);
  EXPECT_TRUE(events.GetHead()->removed);
  EXPECT_TRUE(events.GetHead()->value.handled);
  EXPECT_EQ(m_Gui->GetFocus(), a) << "the consumed click does not reach the fallback";
  events.Unlock();
  // Unlocking carries out the marked removal: the click goes and the Tab, which nobody consumed,
  // remains.
  EXPECT_EQ(events.GetSize(), 1);
}

TEST_F(GuiFrameTest, DeleteAllNowFromAHandlerEndsTheFrame)
{
  CTestControl* a = Add("a", 10, 10);
  CTestControl* b = Add("b", 100, 10);
  a->notesUpdates = b->notesUpdates = true;
  // The first update of a manager runs no object pass. Without this frame the missing "update"
  // notes below would prove nothing about DeleteAllNow.
  Frame();
  m_Gui->SetFocus(a);
  // The count covers all live objects, not just this test's, so the checks compare differences:
  // live - 2 stands for a and b.
  const int32_t live = CGuiObject::GetLiveCount();
  a->consumes = [this](const CInputEvent&)
  {
    // This runs inside a function that a itself holds, and the call deletes a. Nothing after it
    // may touch a, b or the captured pointer; returning a constant is all that is left to do.
    m_Gui->DeleteAllNow();
    return true;
  };
  TakeNotes();
  CList<CInputEvent> events;
  events.Append(Key(KEY_UP));
  // The second key is there to be ignored. If the manager went on with the list after the
  // deletion, it would be routed among objects that no longer exist.
  events.Append(Key(KEY_UP));
  Frame(events);
  EXPECT_EQ(TakeNotes(), std::vector<std::string>{"a:key 38"}) << "no further event, no object pass";
  EXPECT_EQ(CGuiObject::GetLiveCount(), live - 2);
  EXPECT_TRUE(m_Gui->GetObjects().empty());
  EXPECT_EQ(m_Gui->GetFocus(), nullptr);
  // The records the pick works on must be empty too, or the next frame could pick a deleted
  // object. The frame that follows runs on the emptied manager.
  EXPECT_TRUE(m_Graphics->Get2dCollisionRecords().empty());
  Frame();
}

TEST_F(GuiFrameTest, OtherKindsTakeTheMouseRoute)
{
  CTestControl* a = Add("a", 10, 10);
  a->consumes = [](const CInputEvent&) { return true; };
  m_Cursors.cursor = {20, 20};
  Frame();
  TakeNotes();
  CList<CInputEvent> events;
  CInputEvent odd;
  // Neither 0 nor 1, the two values used for mouse and key events. The action and button keep
  // their defaults, which gives the note "mouse 7 0 0". The routing thus treats whatever is not a
  // key as a mouse event, and consuming it removes it from the list.
  odd.isKey = 7;
  events.Append(odd);
  Frame(events);
  EXPECT_EQ(TakeNotes(), std::vector<std::string>{"a:mouse 7 0 0"});
  EXPECT_TRUE(events.IsEmpty());
}

TEST_F(GuiFrameTest, HoverAndTheLiveCount)
{
  const int32_t live = CGuiObject::GetLiveCount();
  CTestControl* a = Add("a", 10, 10);
  // Input and outcome of one collision: the hover mode, the value passed to OnCollision and
  // whether the control wants the hover, then whether the mouse counts as over it and whether it
  // becomes the hover object.
  struct SCase
  {
    int32_t mode;
    int hit;
    bool wants;
    bool over;
    bool hover;
  };
  // The two outcomes are independent. Mode 0 with hit 1 is the one row where the mouse is not over
  // the control, yet it still becomes the hover object. Mode -2 and a control that does not want
  // the hover are the rows where the mouse is over it but no hover object is set.
  for (const SCase& c : {SCase{0, 0, true, true, true}, SCase{0, -1, true, true, true}, SCase{0, 1, true, false, true},
                         SCase{5, 1, true, true, true}, SCase{-2, 1, true, true, false},
                         SCase{-1, 3, true, true, true}, SCase{5, 0, false, true, false}})
  {
    // The same control is used for all rows, so a hover left from the row before would spoil those
    // that expect none.
    m_Gui->SetHoverObject(nullptr);
    a->SetHoverMode(c.mode);
    a->wantsHover = c.wants;
    a->OnCollision(c.hit);
    EXPECT_EQ(a->IsMouseOver(), c.over) << c.mode << " " << c.hit << " " << c.wants;
    EXPECT_EQ(m_Gui->GetHoverObject() == a, c.hover) << c.mode << " " << c.hit << " " << c.wants;
  }
  // The pick names the hover object; destroying it leaves none.
  a->SetHoverMode(0);
  a->wantsHover = true;
  m_Cursors.cursor = {20, 20};
  Frame();
  // The first frame draws the control, and the pick in the second can then find it.
  Frame();
  EXPECT_EQ(m_Gui->GetHoverObject(), a);
  EXPECT_EQ(CGuiObject::GetLiveCount(), live + 1);
  a->Destroy();
  Frame();
  EXPECT_EQ(m_Gui->GetHoverObject(), nullptr);
  EXPECT_EQ(CGuiObject::GetLiveCount(), live);
  EXPECT_EQ(m_Gui->FindObjectByName("a"), nullptr);
}

TEST_F(GuiFrameTest, SmallOperations)
{
  CTestControl* a = Add("a", 10, 10);
  CTestControl* b = Add("b", 100, 10);
  EXPECT_EQ(m_Gui->FindObjectByName("b"), b);
  EXPECT_EQ(m_Gui->FindObjectByName("B"), nullptr) << "names compare exactly";
  b->Destroy();
  EXPECT_EQ(m_Gui->FindObjectByName("b"), nullptr) << "pending deletion";
  EXPECT_EQ(m_Gui->GetMaxDepth(), 0.0f);
  a->SetDepth(3.5f);
  EXPECT_EQ(m_Gui->GetMaxDepth(), 3.5f);
  // Only marks the objects, as Destroy does; a can still be asked afterwards.
  m_Gui->DeleteAll();
  EXPECT_TRUE(a->IsPendingDeletion());
  // This is the manager's first update in this test, and the list is empty after it. The deletions
  // are therefore not part of the object pass that a first update leaves out.
  m_Gui->UpdateWithKey(m_Mouse.get(), nullptr, KEY_UP, 256);
  EXPECT_TRUE(m_Gui->GetObjects().empty());
}
} // namespace

namespace
{
// An icon that notes its own click after every observer's notes.
class NotingIcon : public CIcon
{
public:
  // Placed with its upper left corner at (100, 100), so the cursor at (105, 105) in the test lies
  // just inside it. The notes vector is borrowed and has to outlive the icon.
  NotingIcon(CGraphics* graphics, CGui* gui, std::vector<std::string>* notes)
      : CIcon(nullptr, graphics, gui, "GFX_sample_strip", nullptr, nullptr, 100.0f, 100.0f, 0.0f, true, 1.0f,
              ORIENTATION_UPPER_LEFT, 0, 0, 0.0f),
        m_Notes(notes)
  {
  }
  // Writing to the same vector as the recorders puts the icon's own reaction in order with theirs:
  // "clicked" comes last in the list.
  void OnClicked() override { m_Notes->push_back("clicked"); }

private:
  std::vector<std::string>* m_Notes;
};
} // namespace

TEST_F(GuiFrameTest, AnIconClickedThroughTheWindowProcedure)
{
  auto* icon = new NotingIcon(m_Graphics.get(), m_Gui.get(), &m_Notes);
  m_Gui->AddObject(icon);
  icon->Show();
  ButtonRecorder first(&m_Notes);
  ButtonRecorder second(&m_Notes);
  icon->AddObserver(&first);
  icon->AddObserver(&second);
  StartApplication();

  m_Cursors.cursor = {105, 105};
  Pass({});
  Pass({SdlButton(SDL_MOUSEBUTTONDOWN, 105, 105)});
  EXPECT_EQ(icon->GetState(), BUTTON_STATE_DOWN);
  EXPECT_EQ(icon->GetSprite()->GetState(), 2);
  // Drops the notes of the press, so that the next check holds those of the release alone. In that
  // list each kind of call reaches both observers before the next kind starts.
  TakeNotes();
  Pass({SdlButton(SDL_MOUSEBUTTONUP, 105, 105)});
  EXPECT_EQ(TakeNotes(), (std::vector<std::string>{"click", "click", "click(b)", "click(b)", "release", "release",
                                                    "release(b)", "release(b)", "clicked"}));
  EXPECT_EQ(icon->GetState(), BUTTON_STATE_OVER);

  // Pressed, then released away from it: no click, and up once the button is no longer held.
  Pass({SdlButton(SDL_MOUSEBUTTONDOWN, 105, 105)});
  EXPECT_EQ(TakeNotes(), (std::vector<std::string>{"held", "held", "press(b)", "press(b)", "held", "held"}));
  m_Cursors.cursor = {600, 600};
  Pass({});
  // Two passes, since the pick lags by one: after the second the icon is certain to have been
  // left, and it still stays down because the button is held.
  Pass({});
  EXPECT_EQ(icon->GetState(), BUTTON_STATE_DOWN) << "still held";
  TakeNotes();
  // The release happens away from the icon, so the observers hear nothing. The icon goes up all
  // the same, which means that it does not depend on being sent the release.
  Pass({SdlButton(SDL_MOUSEBUTTONUP, 600, 600)});
  EXPECT_EQ(TakeNotes(), std::vector<std::string>{});
  EXPECT_EQ(icon->GetState(), BUTTON_STATE_UP);
  EXPECT_EQ(icon->GetSprite()->GetState(), 1);
}

TEST_F(GuiFrameTest, ACheckBoxClickedThroughTheWindowProcedure)
{
  // Lies under the box, which is added later and so comes first. Any mouse event the box lets
  // through shows up as a "below" note.
  Add("below", 100, 100);
  CCheckBox::SArgs args;
  args.spriteType = "GFX_sample_block";
  args.position = PackPosition(100, 100);
  auto* box = new CCheckBox(nullptr, m_Graphics.get(), m_Gui.get(), args);
  m_Gui->AddObject(box);
  CheckBoxRecorder first(&m_Notes, "a");
  CheckBoxRecorder second(&m_Notes, "b");
  box->AddObserver(&first);
  box->AddObserver(&second);
  StartApplication();

  // The pick answers for the frame drawn before: the box hears of the mouse one pass later.
  m_Cursors.cursor = {105, 105};
  Pass({});
  Pass({});
  EXPECT_EQ(box->GetState(), CHECKBOX_HOVERED);
  EXPECT_EQ(box->GetSprite()->GetState(), 3);
  TakeNotes();
  // The press alone checks the box; no release is needed. Each of the three calls goes to recorder
  // a and then to b before the next call is made.
  Pass({SdlButton(SDL_MOUSEBUTTONDOWN, 105, 105)});
  EXPECT_EQ(TakeNotes(), (std::vector<std::string>{"a:click-checked", "b:click-checked", "a:checked", "b:checked",
                                                    "a:changed", "b:changed"}))
      << "the box takes the press; nothing reaches the control below";
  Pass({SdlButton(SDL_MOUSEBUTTONUP, 105, 105)});
  EXPECT_TRUE(box->IsChecked());
  EXPECT_EQ(box->GetSprite()->GetState(), 2) << "checked under the mouse";

  // Not clickable: the press goes on to the control below and the box stays as it is.
  box->SetChildValue(false);
  // Drops what the release above left behind, so the next list shows the second press only.
  TakeNotes();
  Pass({SdlButton(SDL_MOUSEBUTTONDOWN, 105, 105)});
  EXPECT_EQ(TakeNotes(), (std::vector<std::string>{"below:mouse 0 3 1"}));
  EXPECT_TRUE(box->IsChecked());
}

TEST_F(GuiFrameTest, AWindowFollowsTheMouseHeldOnItsBackground)
{
  ASSERT_TRUE(m_Gui->ReadLayoutFile("interface/sample.gui"));
  // Types refer to each other by name, so they are resolved after reading and before the first
  // window is created.
  m_Gui->ResolveAllTypes();
  CFixedWindow* window = m_Gui->CreateWindow("sample_window");
  ASSERT_NE(window, nullptr);
  window->Show();
  StartApplication();

  m_Cursors.cursor = {450, 350};
  Pass({});
  Pass({SdlButton(SDL_MOUSEBUTTONDOWN, 450, 350)});
  // One pass for each step, as a drag is followed frame by frame. Three steps of (10, 5) take the
  // mouse from (450, 350) to (480, 365), the point where the button is released.
  for (int step = 0; step < 3; ++step)
  {
    m_Cursors.cursor.x += 10;
    m_Cursors.cursor.y += 5;
    Pass({});
  }
  Pass({SdlButton(SDL_MOUSEBUTTONUP, 480, 365)});
  EXPECT_EQ(PackedX(window->GetPosition()), 442);
  EXPECT_EQ(PackedY(window->GetPosition()), 349);

}

namespace
{
// Keeps the amounts in the order they came. One listener for each window tells which of them heard
// the wheel, and how far it was turned.
class WheelListener : public CWindowObserver
{
public:
  void OnMouseWheel(float amount) override { heard.push_back(amount); }
  std::vector<float> heard;
};
} // namespace

TEST_F(GuiFrameTest, AWheelTurnReachesTheWindowUnderTheMouseUnlessAButtonTakesIt)
{
  ASSERT_TRUE(m_Gui->ReadLayoutFile("interface/sample.gui"));
  m_Gui->ResolveAllTypes();
  CFixedWindow* window = m_Gui->CreateWindow("sample_window");
  ASSERT_NE(window, nullptr);
  CFixedWindow* inner = window->GetWindow("inner");
  ASSERT_NE(inner, nullptr);
  WheelListener outer;
  WheelListener listener;
  window->AddObserver(&outer);
  inner->AddObserver(&listener);
  window->Show();
  StartApplication();

  m_Cursors.cursor = {580, 350};
  Pass({});
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  // SDL_Event is a union, and the type is the first member of each event structure in it, so this
  // writes the same field as the line above.
  wheel.wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  Pass({wheel});
  EXPECT_EQ(listener.heard, std::vector<float>{1.0f});
  EXPECT_EQ(outer.heard, std::vector<float>{});

  // Over the outer window's background the background's button takes every mouse event, the wheel too.
  m_Cursors.cursor = {450, 425};
  Pass({});
  // A turn of the other sign and size than the first, so it could not be mistaken for it in the
  // listeners' lists, which must stay as they were.
  wheel.wheel.y = -2;
  Pass({wheel});
  EXPECT_EQ(listener.heard, std::vector<float>{1.0f});
  EXPECT_EQ(outer.heard, std::vector<float>{});
  // The windows live on until TearDown, but the listeners end with this test, so they are taken
  // off first.
  inner->RemoveObserver(&listener);
  window->RemoveObserver(&outer);
}

TEST_F(GuiFrameTest, ATextButtonClickedRestedOnAndLeftThroughTheWindowProcedure)
{
  ClearSoundIndex();
  const char* const sounds[4] = {"over", "press", "release", "click"};
  // The index is what the recorder notes when a sound plays: 0 over, 1 press, 2 release, 3 click.
  // The index was cleared first so that no earlier names interfere.
  for (int32_t index = 0; index < 4; ++index)
    RegisterSoundName(sounds[index], index);
  std::vector<int32_t> played;
  SetSoundDevice(new CSoundRecorder(&played));
  // The button names its sounds, its shortcut and its tooltip box by text. The sounds are
  // registered before this point, and the box type is in the same layout, to be matched when the
  // types are resolved.
  m_Gui->ReadFile(*MakeReader(R"(guitypes = {
    textBoxType = { name = "tip_box" maxWidth = 200 maxHeight = 40 }
    guiButtonType = { name = "sdl_button" quadTextureSprite = "GFX_sample_block" position = { x = 100 y = 100 }
                      oversound = "over" downsound = "press" upsound = "release" clicksound = "click"
                      shortcut = "UP" tooltip = "tip_box" tooltipText = "Tip" delayedTooltipText = "More" }
  })",
                              false, "interface/frame_buttons.gui"));
  m_Gui->ResolveAllTypes();
  StartApplication();
  // Made once the manager has its key translator, which turns the shortcut's name into its key; its hover timer
  // reads the scripted clock.
  SetSystem(m_System.get());
  auto* type = dynamic_cast<CGuiButtonType*>(m_Gui->GetType("sdl_button"));
  ASSERT_NE(type, nullptr);
  CTextButton* button = type->CreateButton(m_Graphics.get(), m_Gui.get(), nullptr, 1024, 768);
  m_Gui->AddObject(button);
  button->Show();
  ButtonRecorder recorder(&m_Notes);
  button->AddObserver(&recorder);
  // Does for the sounds what TakeNotes does for the notes: it returns those played since the last
  // call and empties the list in place, as the recorder holds its address.
  const auto take = [&played]
  {
    std::vector<int32_t> taken;
    taken.swap(played);
    return taken;
  };

  m_Cursors.cursor = {110, 110};
  Pass({});
  Pass({});
  EXPECT_EQ(button->GetLook(), 3);
  EXPECT_EQ(take(), std::vector<int32_t>{0}) << "the over sound as the mouse comes";
  TakeNotes();
  Pass({SdlButton(SDL_MOUSEBUTTONDOWN, 110, 110)});
  EXPECT_EQ(take(), std::vector<int32_t>{1});
  Pass({SdlButton(SDL_MOUSEBUTTONUP, 110, 110)});
  // The release sound, 2, is missing here although the button was let go. It belongs to the up
  // look, which the button takes only when the mouse leaves it, as the check after the tooltip
  // shows.
  EXPECT_EQ(take(), (std::vector<int32_t>{3, 0})) << "the click sound, then the over look again";
  std::vector<std::string> notes = TakeNotes();
  // Counts one kind of note instead of comparing the whole list, so the test does not depend on
  // the "held" and similar notes around it.
  EXPECT_EQ(std::count(notes.begin(), notes.end(), "click(b)"), 1) << "the observer hears the click once";
  Pass({SdlKey(SDL_SCANCODE_UP)});
  notes = TakeNotes();
  EXPECT_EQ(std::count(notes.begin(), notes.end(), "click(b)"), 1) << "the shortcut clicks it";

  // Resting: the timer runs from the frame the mouse came back over it after the click.
  CTextBox* box = button->GetTooltipBox();
  ASSERT_NE(box, nullptr);
  // Moments on the scripted clock that bracket the two delays without fixing them: the box comes
  // somewhere between 0.4 and 1.0, and the text changes from "Tip" to "More" between 1.9 and 2.5.
  // The text of the first row is not checked, as the box is hidden then.
  const struct
  {
    double now;
    bool shown;
    const char* text;
  } rest[] = {{0.4, false, ""}, {1.0, true, "Tip"}, {1.9, true, "Tip"}, {2.5, true, "More"}};
  for (const auto& r : rest)
  {
    m_System->now = r.now;
    // No event is sent and the mouse does not move; the clock alone brings the box up.
    Pass({});
    EXPECT_EQ(box->IsVisible(), r.shown) << r.now;
    if (r.shown)
      EXPECT_EQ(box->GetText(), CString(r.text)) << r.now;
  }
  // Leaving hides the box and stops the timer; the up look plays its sound.
  m_Cursors.cursor = {600, 600};
  Pass({});
  Pass({});
  EXPECT_FALSE(box->IsVisible());
  EXPECT_EQ(button->GetLook(), 1);
  EXPECT_EQ(take(), std::vector<int32_t>{2});
  m_Cursors.cursor = {110, 110};
  // The clock is set before the passes in which the mouse returns, so the timer starts at 3.0.
  m_System->now = 3.0;
  Pass({});
  Pass({});
  // 0.3 s after the return, less than the 0.4 at which the box was still hidden before. Had the
  // timer kept its first start, the box would be up by now.
  m_System->now = 3.3;
  Pass({});
  EXPECT_FALSE(box->IsVisible()) << "the timer starts again from the mouse's return";
  button->RemoveObserver(&recorder);
}

TEST_F(GuiFrameTest, ScrollBarsDrivenThroughTheWindowProcedure)
{
  StartWithScrollLayout();
  // Built once the clocks are the scripted ones: the repeat timer reads them.
  SetSystem(m_System.get());
  // Builds the bar at the position its type gives, packed into one number, and hands it to the
  // manager. The returned pointer is for use only.
  const auto make = [this](const char* name)
  {
    auto* type = dynamic_cast<CScrollbarType*>(m_Gui->GetType(name));
    auto* bar = new CScrollbar(type, m_Graphics.get(), m_Gui.get(),
                               PackPosition(type->GetKeys().position.x, type->GetKeys().position.y));
    m_Gui->AddObject(bar);
    bar->Show();
    return bar;
  };
  CScrollbar* vertical = make("scroll_vertical");
  CScrollbar* horizontal = make("scroll_horizontal");
  // A value inside the range leaves room for the slider to move, so the position read next can be
  // compared with the one after the click.
  vertical->SetValue(5.0f, false, false);
  const int32_t middle = PackedY(vertical->GetSlider()->GetPosition());
  const uint32_t arrow = vertical->GetIncreaseButton()->GetSpriteSize();
  ASSERT_NE(arrow, 0u) << "the device measures the sprites";

  // The top arrow of the vertical bar at (400, 100): a click lowers the value and the slider goes up.
  m_Cursors.cursor = {405, 105};
  Pass({});
  Pass({});
  Pass({SdlButton(SDL_MOUSEBUTTONDOWN, 405, 105)});
  Pass({SdlButton(SDL_MOUSEBUTTONUP, 405, 105)});
  // Values are compared as whole thousandths, which avoids rounding: 5.0 is 5000, and one step of
  // this bar is 1000.
  EXPECT_EQ(vertical->GetValueThousandths(), 4000);
  EXPECT_LT(PackedY(vertical->GetSlider()->GetPosition()), middle);

  // Held: nothing until 0.15 s, then steps, more of them per frame the longer it is held; the release stops it.
  vertical->SetValue(10.0f, false, false);
  // Set before the press, as the repeat timer starts from the clock's time at the press.
  m_System->now = 10.0;
  Pass({SdlButton(SDL_MOUSEBUTTONDOWN, 405, 105)});
  const int32_t pressed = vertical->GetValueThousandths();
  std::vector<int32_t> steps;
  // The times are 0.05, 0.1, 0.2, 0.4 and 0.65 s after the press. The first two lie before the
  // delay ends. From 10000 the value then goes to 9000, 7000 and 3000, that is 1, 2 and 4 steps in
  // a single frame each.
  for (double now : {10.05, 10.1, 10.2, 10.4, 10.65})
  {
    const int32_t before = vertical->GetValueThousandths();
    m_System->now = now;
    Pass({});
    steps.push_back((before - vertical->GetValueThousandths()) / 1000);
  }
  EXPECT_EQ(pressed, 10000) << "the press only starts the timer";
  EXPECT_EQ(steps, (std::vector<int32_t>{0, 0, 1, 2, 4}));
  Pass({SdlButton(SDL_MOUSEBUTTONUP, 405, 105)});
  // Read after the release, so that whatever the release itself does to the value is not taken for
  // a repeat.
  const int32_t released = vertical->GetValueThousandths();
  m_System->now = 12.0;
  Pass({});
  EXPECT_EQ(vertical->GetValueThousandths(), released) << "nothing once released";

  // Dragging the horizontal slider across the track sets the value at the release point.
  const int32_t sliderX = 100 + PackedX(horizontal->GetSlider()->GetPosition());
  // The slider's position is relative to its bar, which starts at x = 100. Two pixels further
  // right the press lands on the slider and not on the track beside it.
  m_Cursors.cursor = {sliderX + 2, 105};
  Pass({});
  Pass({});
  Pass({SdlButton(SDL_MOUSEBUTTONDOWN, sliderX + 2, 105)});
  const int32_t free = horizontal->GetFreeLength();
  // The track begins where the decrease button ends, so the width of that button is the slider's
  // leftmost position.
  const int32_t left = PackedX(horizontal->GetDecreaseButton()->GetSpriteSize());
  // The last point is halfway along the free length. There the value is 0.5, or 500 thousandths,
  // and the slider's left edge ends up at left + free / 2 within the bar: the 2 pixels of the grab
  // are not taken off.
  for (int32_t x : {sliderX + 20, sliderX + 60, 100 + left + free / 2})
  {
    m_Cursors.cursor = {x, 105};
    Pass({});
  }
  Pass({SdlButton(SDL_MOUSEBUTTONUP, 100 + left + free / 2, 105)});
  EXPECT_EQ(horizontal->GetValueThousandths(), 500);
  EXPECT_EQ(PackedX(horizontal->GetSlider()->GetPosition()), left + free / 2);
}

TEST_F(GuiFrameTest, AWindowBuildsItsScrollBarsAndPassesThemTheWheel)
{
  StartWithScrollLayout();
  SetSystem(m_System.get());
  CFixedWindow* window = m_Gui->CreateWindow("scroll_window");
  ASSERT_NE(window, nullptr);
  CScrollbar* vertical = window->GetScrollbar("window_vertical");
  CScrollbar* horizontal = window->GetScrollbar("WINDOW_HORIZONTAL");
  ASSERT_NE(vertical, nullptr);
  ASSERT_NE(horizontal, nullptr);
  EXPECT_EQ(window->GetScrollbar("scroll_vertical"), nullptr) << "a type of the manager is no child";
  EXPECT_TRUE(window->Contains(vertical));
  EXPECT_EQ(window->FindChild("window_vertical"), nullptr) << "scroll bars are not among the children it finds";
  EXPECT_EQ(vertical->GetPosition(), PackPosition(320, 20));
  EXPECT_FALSE(vertical->IsVisible()) << "hidden once built";
  WheelListener listener;
  window->AddObserver(&listener);
  window->Show();
  EXPECT_TRUE(vertical->IsVisible());
  EXPECT_TRUE(horizontal->IsVisible());
  // Both bars start away from their ends, so a step in either direction can be seen.
  vertical->SetValue(5.0f, false, false);
  horizontal->SetValue(0.5f, false, false);

  // The window at (80, 80) puts the vertical bar's top arrow at (400, 100): the click reaches the bar's part.
  m_Cursors.cursor = {405, 105};
  Pass({});
  Pass({});
  Pass({SdlButton(SDL_MOUSEBUTTONDOWN, 405, 105)});
  Pass({SdlButton(SDL_MOUSEBUTTONUP, 405, 105)});
  EXPECT_EQ(vertical->GetValueThousandths(), 4000);

  // Between the bars the wheel reaches the window, which tells its observers, then steps every bar it holds.
  m_Cursors.cursor = {250, 250};
  Pass({});
  // Read after the click on the arrow has moved the slider, so the comparison below measures the
  // wheel alone.
  const int32_t slider = PackedY(vertical->GetSlider()->GetPosition());
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  Pass({wheel});
  EXPECT_EQ(listener.heard, std::vector<float>{1.0f});
  // One notch up lowers each bar by one step of its own: 4000 - 1000 = 3000 here and 500 - 10 =
  // 490 for the horizontal one. Two notches down then give 3000 + 2000 = 5000 and 490 + 20 = 510.
  EXPECT_EQ(vertical->GetValueThousandths(), 3000);
  EXPECT_LT(PackedY(vertical->GetSlider()->GetPosition()), slider) << "the slider follows up";
  EXPECT_EQ(horizontal->GetValueThousandths(), 490) << "one arrow step of a continuous slider";
  wheel.wheel.y = -2;
  Pass({wheel});
  EXPECT_EQ(vertical->GetValueThousandths(), 5000);
  EXPECT_EQ(horizontal->GetValueThousandths(), 510);
  // A hundred steps up from 5000 would lead far below zero; the bar stops at 0 instead.
  wheel.wheel.y = 100;
  Pass({wheel});
  EXPECT_EQ(vertical->GetValueThousandths(), 0) << "held at the range's end";

  // The listener is a local of this test, so it is taken off while the window can still be asked.
  window->RemoveObserver(&listener);
  window->KillWindow();
  EXPECT_TRUE(vertical->IsPendingDeletion());
}

TEST_F(GuiFrameTest, AListBoxTakesTheWheelOverItAndItsRowsTakeTheirOwnClicks)
{
  // Fonts and sprites come first, as the layouts name them. The core layout is read before the
  // fixture's own, and the types are resolved once both are in.
  ScriptReader fonts(new TextLexer("interface/fonts.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
  m_Graphics->ReadFile(fonts);
  ScriptReader sprites(new TextLexer("interface/buttons.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
  m_Graphics->ReadFile(sprites);
  m_Graphics->LoadAllObjectTypes();
  ASSERT_TRUE(m_Gui->ReadLayoutFile("interface/core.gui"));
  std::ifstream file(std::string(KESTREL_FIXTURES_DIR) + "/gui/lists.gui", std::ios::binary);
  m_Gui->ReadFile(*MakeReader(std::string(std::istreambuf_iterator<char>(file), {}), false, "interface/lists.gui"));
  m_Gui->ResolveAllTypes();
  CFixedWindow* window = m_Gui->CreateWindow("lists_window");
  ASSERT_NE(window, nullptr);
  window->Show();
  CGuiListbox* list = window->GetListbox("rows");
  ASSERT_NE(list, nullptr);
  list->Show();
  // Each row's button tells a recorder of its own.
  std::vector<std::vector<std::string>> heard(12);
  // Held by pointer so that a recorder keeps its address while the vector grows; the buttons keep
  // that address. The vector of notes needs no such care, as it has its full size from the start.
  std::vector<std::unique_ptr<ButtonRecorder>> recorders;
  for (std::vector<std::string>& notes : heard)
  {
    auto row = std::make_unique<CStandardlistboxItem>(m_Gui.get(), 0, "listRow");
    ASSERT_NE(row->GetWindow(), nullptr);
    CButton* pick = row->GetWindow()->GetButton("pick");
    ASSERT_NE(pick, nullptr);
    recorders.push_back(std::make_unique<ButtonRecorder>(&notes));
    // Has to happen before the row is moved into the list, because the local pointer is empty
    // afterwards.
    pick->AddObserver(recorders.back().get());
    list->AddItem(std::move(row), true);
  }
  StartApplication();

  // One notch towards the user: one row down.
  m_Cursors.cursor = {60, 40};
  Pass({});
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -1;
  Pass({wheel});
  // The list's scroll bar counts in rows: 1000 thousandths is one row. Row 0 is hidden and row 1
  // takes the first place, at (2, 2).
  EXPECT_EQ(list->GetScrollbar()->GetValueThousandths(), 1000);
  EXPECT_FALSE(list->GetItem(0)->IsShown());
  EXPECT_EQ(list->GetItem(1)->GetPosition(), PackPosition(2, 2));
  EXPECT_EQ(m_Idler->Events().GetSize(), 0) << "the box took the wheel";

  // The second row shown is the third: its button hears the click, the box selects nothing.
  m_Cursors.cursor = {196, 38};
  // The list starts at row 1 now, so the second place shown holds row 2, the index the loop below
  // singles out.
  Pass({});
  Pass({SdlButton(SDL_MOUSEBUTTONDOWN, 196, 38), SdlButton(SDL_MOUSEBUTTONUP, 196, 38)});
  for (size_t index = 0; index < heard.size(); ++index)
    if (index == 2)
      EXPECT_NE(std::find(heard[index].begin(), heard[index].end(), "click(b)"), heard[index].end());
    else
      EXPECT_EQ(heard[index], std::vector<std::string>{}) << "row " << index;
  EXPECT_EQ(list->GetSelectedOptions().GetSize(), 0);
  // The rows outlive the recorders, which end with this test. Recorder and row share an index, as
  // both were added in the same loop.
  for (int32_t index = 0; index < list->GetItemCount(); ++index)
    list->GetItem(index)->GetWindow()->GetButton("pick")->RemoveObserver(recorders[static_cast<size_t>(index)].get());
}

TEST_F(GuiFrameTest, AListBoxBackgroundTakesTheBoxsSizeAndCentresIt)
{
  using Box = CSimpleListbox<CStandardlistboxItem>;
  // A local that is never added to the manager, so the test shows and destroys it by hand. It
  // stands at (100, 50) and measures 300 by 200.
  Box box(nullptr, m_Gui.get(), m_Graphics.get(),
          Box::SArgs{"GFX_sample_block", PackPosition(100, 50), PackPosition(300, 200), 4, 2, 0, 1024, 768});
  C2dObject* background = box.GetBackground();
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->GetParent(), box.GetContainer());
  EXPECT_EQ(PackControlSpriteSize(background), PackPosition(300, 200));
  // Centred by the picture, not by rows it does not have.
  box.SetCenterPosition(PackPosition(500, 400));
  // Half the size is taken off the centre: 500 - 300 / 2 = 350 and 400 - 200 / 2 = 300.
  EXPECT_EQ(box.GetPosition(), PackPosition(350, 300));
  box.Show();
  EXPECT_TRUE(background->IsVisible());
  box.Hide();
  EXPECT_FALSE(background->IsVisible());
  // Takes the background out of its container at once, while the box itself is only marked. That
  // is why both can still be asked afterwards.
  box.Destroy();
  EXPECT_EQ(background->GetParent(), nullptr);
  EXPECT_TRUE(box.IsPendingDeletion());
}
