// The achievement overlay over a journal UI (keys, the pending list, time, pages, failing factories) and over
// our own back end on the recording device (the profile file, a lost device, the panel drawn).
#include "app/achievementoverlay.h"

#include "core/log.h"
#include "gfx/graphicssettings.h"
#include "scene/graphics.h"
#include "script/keywords.h"
#include "support/recordingbackend.h"
#include "support/recordinglog.h"
#include "support/scriptedclock.h"
#include "support/scriptio.h"
#include "support/testfolders.h"
#include "system/windowmessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
using Journal = std::vector<std::string>;

// The factories are plain functions and cannot carry a fixture, so they and the UIs reach the
// running test's journal through this pointer. It must be set for as long as a JournalUI lives,
// because even its destructor writes here.
Journal* s_Journal = nullptr;
// Outlives the UI that fills it, so SetUp clears it between tests.
std::set<std::string> s_Unlocked;
// Title, second text and locale of the last JournalUI made, joined by bars. It is kept apart from
// the journal because Make clears that after construction.
std::string s_CreatedWith;

// Writes each call into the journal; names in s_Unlocked are no longer locked.
class JournalUI : public zorconnect::AchievementUI
{
public:
  ~JournalUI() override { Note("delete"); }
  int32_t GetState() override { return state; }
  void Draw() override { Note("Draw"); }
  void Open() override { Note("Open"); }
  void Unlock(const char* name) override
  {
    Note(std::string("Unlock ") + name);
    // From here on IsLocked answers false for the name, which is how a later check passes over it.
    s_Unlocked.insert(name);
  }
  bool IsDeviceValid() override { return true; }
  void Update(double seconds) override { Note("Update " + std::to_string(seconds)); }
  void BeginTest() override { Note("BeginTest"); }
  void Refresh() override { Note("Refresh"); }
  void ClearNotices() override { Note("ClearNotices"); }
  int32_t SetPage(int32_t page) override
  {
    Note("SetPage " + std::to_string(page));
    // The negated page marks an answer that came from the UI: 14 comes back as -14, while a page
    // the overlay answers by itself comes back unchanged.
    return -page;
  }
  void Key(int32_t code) override { Note("Key " + std::to_string(code)); }
  bool IsLocked(const char* name) override { return !s_Unlocked.contains(name); }
  bool TakesInput() override { return state == STATE_ACTIVE; }
  void Hide() override { Note("Hide"); }
  void Notify(const char* text) override { Note(std::string("Notify ") + text); }
  void Flush() override { Note("Flush"); }
  void Close() override { Note("Close"); }
  void MouseMove(int32_t x, int32_t y) override { Note("MouseMove " + std::to_string(x) + "," + std::to_string(y)); }
  void MouseButton(bool down) override { Note(down ? "MouseButton down" : "MouseButton up"); }
  void Character(int32_t code) override { Note("Character " + std::to_string(code)); }

  int32_t state = STATE_ACTIVE;

private:
  static void Note(const std::string& call) { s_Journal->push_back(call); }
};

zorconnect::IConnectDataAPI* NoStore(const char*) { return nullptr; }
zorconnect::UIProvider* NoProvider(IDirect3DDevice9*) { return nullptr; }
// Deletes the provider and the store just as MakeJournalUI does, so a factory that makes nothing
// still disposes of what it was handed.
zorconnect::AchievementUI* NoUI(zorconnect::UIProvider* provider, const char*, const char*, const char*,
                                zorconnect::IConnectDataAPI* store, zorconnect::IChecksumReporter*)
{
  delete provider;
  delete store;
  return nullptr;
}

// A provider without a device, for a UI that draws nothing.
class NoDeviceProvider : public zorconnect::UIProvider
{
public:
  IDirect3DDevice9* GetDevice() override { return nullptr; }
};
zorconnect::UIProvider* AnyProvider(IDirect3DDevice9*) { return new NoDeviceProvider; }
zorconnect::AchievementUI* MakeJournalUI(zorconnect::UIProvider* provider, const char* title, const char* second,
                                         const char* locale, zorconnect::IConnectDataAPI* store,
                                         zorconnect::IChecksumReporter*)
{
  delete provider;
  delete store;
  // Title and second text must not be null here, since std::string is built from them; a missing
  // title has to arrive as an empty string.
  s_CreatedWith = std::string(title) + "|" + second + "|" + locale;
  s_Journal->push_back("create");
  return new JournalUI;
}

// Our own UI, with its making noted.
zorconnect::AchievementUI* CountedUI(zorconnect::UIProvider* provider, const char* title, const char* second,
                                     const char* locale, zorconnect::IConnectDataAPI* store,
                                     zorconnect::IChecksumReporter* reporter)
{
  // Noted before forwarding, so the journal counts attempts to make a UI, including one made while
  // the device is lost.
  s_Journal->push_back("create");
  return zorconnect::CreateAchievementUI(provider, title, second, locale, store, reporter);
}

// A definition whose availability and condition the test sets by name.
class TestDefinition : public CAchievementDefinition
{
public:
  bool IsAvailable(AchievementArgument) const override { return available; }
  bool IsFulfilled(AchievementArgument) const override { return fulfilled; }
  CString GetDescription() const override { return "About " + GetName(); }
  bool available = true;
  bool fulfilled = true;
};

class TestFactory : public CAchievementDefinitionFactory
{
public:
  // Takes nothing from the reader, so whatever stands in a definition's block has no influence on
  // the TestDefinition.
  CAchievementDefinition* CreateDefinition(ScriptReader&) override { return new TestDefinition; }
};

// Keeps the list's order and its duplicates, both of which the tests compare.
std::vector<std::string> Names(const CList<CAchievementDefinition*>& list)
{
  std::vector<std::string> names;
  for (const CAchievementDefinition* definition : list)
    names.push_back(definition->GetName().GetString());
  return names;
}

// Runs the overlay on a scripted clock with a JournalUI behind it, so that a test sees exactly
// which calls reach the UI. No graphics device is needed.
class AchievementOverlayTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    BuildKeywordTable();
    SetSystem(&m_System);
    s_Journal = &m_Journal;
    s_Unlocked.clear();
    // The null in the store's place is not a failure: the overlay still gets its UI, whereas
    // NoStore in that place leaves it without one.
    zorconnect::SetFactories({nullptr, &AnyProvider, &MakeJournalUI});
  }
  void TearDown() override
  {
    // The overlay goes first because the end of its UI writes "delete" through s_Journal, which is
    // set to null below.
    m_Overlay.reset();
    zorconnect::SetFactories({});
    s_Journal = nullptr;
    SetSystem(nullptr);
  }

  // Makes the overlay, reads the definitions into it and then clears the journal, so a test starts
  // without the "create" entry. A second call in one test would replace the overlay and end
  // references to the old one.
  CAchievementOverlay& Make(const std::string& definitions = "")
  {
    m_Overlay = std::make_unique<CAchievementOverlay>("achievements", 3, nullptr);
    TestFactory factory;
    m_Overlay->ReadDefinitions(factory, *MakeReader(definitions, false, "achievements.txt"));
    m_Journal.clear();
    return *m_Overlay;
  }
  // Answers the first definition of that name. The cast holds because the overlays made by Make
  // are filled by a TestFactory, which creates nothing but TestDefinition. An unknown name throws,
  // so a misspelt one fails the test instead of changing nothing.
  TestDefinition& Definition(const char* name)
  {
    for (CAchievementDefinition* definition : m_Overlay->GetDefinitions())
      if (definition->GetName() == name)
        return static_cast<TestDefinition&>(*definition);
    throw std::runtime_error(name);
  }

  ScriptedSystem m_System;
  Journal m_Journal;
  std::unique_ptr<CAchievementOverlay> m_Overlay;
};
} // namespace

TEST_F(AchievementOverlayTest, TheNineKeysReachTheUIAndNoOtherKeyReachesAnything)
{
  struct SKeyCase
  {
    int32_t key;
    const char* call;
  };
  // Eight keys become the codes 0 to 7 and Escape becomes Close, which makes nine. The rows with
  // null are neighbours of those keys, a letter and 0, and must leave the journal empty.
  const SKeyCase cases[] = {
      {VK_HOME, "Key 0"},   {VK_END, "Key 1"},  {VK_LEFT, "Key 2"},   {VK_RIGHT, "Key 3"}, {VK_DELETE, "Key 4"},
      {VK_BACK, "Key 5"},   {VK_TAB, "Key 6"},  {VK_RETURN, "Key 7"}, {VK_ESCAPE, "Close"}, {VK_UP, nullptr},
      {VK_DOWN, nullptr},   {'A', nullptr},     {VK_F1, nullptr},     {VK_SPACE, nullptr}, {VK_INSERT, nullptr},
      {VK_PRIOR, nullptr},  {0, nullptr},
  };
  CAchievementOverlay& overlay = Make();
  for (const SKeyCase& c : cases)
  {
    m_Journal.clear();
    overlay.HandleKey(c.key);
    EXPECT_EQ(m_Journal, c.call != nullptr ? Journal{c.call} : Journal{}) << c.key;
  }
}

TEST_F(AchievementOverlayTest, DefinitionsAreNamedByTheirKeysAndReadAgainFromScratch)
{
  CAchievementOverlay& overlay = Make(R"(first_win = { name = "ignored" reward = { a = 1 } level = 3 }
    "Second Win" = { }
    first_win = { })");
  // The key before the equals sign names the definition, not the name member inside the block, and
  // a repeated key gives a second definition rather than replacing the first.
  EXPECT_EQ(Names(overlay.GetDefinitions()), (std::vector<std::string>{"first_win", "Second Win", "first_win"}));
  EXPECT_EQ(overlay.GetDescription("Second Win").GetString(), "About Second Win");
  // Differs from an existing name only in case, so this shows that the lookup is case-sensitive.
  EXPECT_EQ(overlay.GetDescription("second win").GetString(), "No achievement with that name");
  EXPECT_EQ(overlay.GetDescription("").GetString(), "No achievement with that name");

  TestFactory factory;
  // Gives the second read a pending entry to drop; without it the empty list below would prove
  // nothing.
  overlay.AddPending("first_win");
  overlay.ReadDefinitions(factory, *MakeReader("third = { }"));
  EXPECT_EQ(Names(overlay.GetDefinitions()), std::vector<std::string>{"third"});
  EXPECT_TRUE(overlay.GetPending().IsEmpty()) << "the pending list names only definitions that exist";
}

TEST_F(AchievementOverlayTest, ThePendingListKeepsFileOrderAndTakesEachDefinitionOnce)
{
  CAchievementOverlay& overlay = Make("a = { } b = { } c = { } a = { }");
  Definition("b").available = false;
  overlay.RebuildPending(nullptr);
  // Rebuilding walks the definitions themselves, so both called "a" are taken. Adding by name,
  // below, takes just one.
  EXPECT_EQ(Names(overlay.GetPending()), (std::vector<std::string>{"a", "c", "a"}));

  overlay.ClearPending();
  // The first two are added. The second "c" and the last "a" are already pending, "unknown" has no
  // definition, and "A" differs in case.
  for (const char* name : {"c", "a", "c", "unknown", "A", "a"})
    overlay.AddPending(name);
  EXPECT_EQ(Names(overlay.GetPending()), (std::vector<std::string>{"c", "a"}))
      << "a pending name and an unknown one change nothing; the first definition of a name is the one taken";
}

TEST_F(AchievementOverlayTest, OneCheckUnlocksOnlyTheFirstPendingDefinitionThatQualifies)
{
  CAchievementOverlay& overlay = Make("done = { } waiting = { } first = { } second = { }");
  // Already unlocked before the check: the definition still enters the pending list and stays
  // there, but is passed over.
  s_Unlocked = {"done"};
  Definition("waiting").fulfilled = false;
  overlay.RebuildPending(nullptr);

  // The walk passes "done" because it is not locked and "waiting" because it is not fulfilled,
  // then unlocks "first" and stops. "second" qualifies too but has to wait for the next check.
  overlay.CheckPending(nullptr);
  EXPECT_EQ(m_Journal, (Journal{"BeginTest", "Unlock first"}));
  EXPECT_EQ(Names(overlay.GetPending()), (std::vector<std::string>{"done", "waiting", "second"}));

  m_Journal.clear();
  // The first of these two checks unlocks "second". The other finds nothing that qualifies, so it
  // adds a BeginTest and no Unlock.
  overlay.CheckPending(nullptr);
  overlay.CheckPending(nullptr);
  EXPECT_EQ(m_Journal, (Journal{"BeginTest", "Unlock second", "BeginTest"}));
  EXPECT_EQ(Names(overlay.GetPending()), (std::vector<std::string>{"done", "waiting"}));
}

TEST_F(AchievementOverlayTest, TheUIIsMadeWithTheTitleAndLocaleAndToldTheTimeBetweenUpdates)
{
  CAchievementOverlay& overlay = Make();
  // Title and second text are empty in this fixture; neither the folder name nor the number given
  // to the constructor turns up among the three.
  EXPECT_EQ(s_CreatedWith, "||de_DE");
  // The first update reports the whole 2.5 seconds, so measuring starts from zero; later ones
  // report the difference, 2.75 - 2.5 = 0.25. These values are exact in binary, which keeps the
  // texts stable.
  m_System.now = 2.5;
  overlay.Update();
  m_System.now = 2.75;
  overlay.Update();
  overlay.Update();
  EXPECT_EQ(m_Journal, (Journal{"Update 2.500000", "Update 0.250000", "Update 0.000000"}));

  m_Journal.clear();
  // Pages up to 13 are answered by the overlay without asking the UI, so 13 and -4 come back as
  // they are. 14 is the first to be passed on and returns negated. Characters have the same
  // border.
  EXPECT_EQ(overlay.SetPage(13), 13);
  EXPECT_EQ(overlay.SetPage(-4), -4);
  EXPECT_EQ(overlay.SetPage(14), -14);
  overlay.HandleCharacter(13);
  overlay.HandleCharacter(14);
  EXPECT_EQ(m_Journal, (Journal{"SetPage 14", "Character 14"}));

  EXPECT_TRUE(overlay.IsActive());
  // The UI's own state is still active here, so the false comes from the overlay's switch alone.
  EXPECT_FALSE(overlay.SetEnabled(false).IsActive());
}

TEST_F(AchievementOverlayTest, AFactoryThatMakesNothingLeavesAnOverlayWithoutUIAndOneErrorLine)
{
  using Factories = zorconnect::SFactories;
  // Each row breaks one step of the making: the store, the provider, then the UI itself. The other
  // places hold working factories or null.
  const Factories cases[] = {{&NoStore, &AnyProvider, &MakeJournalUI}, {nullptr, &NoProvider, &MakeJournalUI},
                             {nullptr, &AnyProvider, &NoUI}};
  for (const Factories& factories : cases)
  {
    zorconnect::SetFactories(factories);
    // Made anew for each row, so the single line counted below belongs to that row's overlay.
    RecordingLog log;
    CAchievementOverlay overlay(nullptr, 1, nullptr);
    EXPECT_FALSE(overlay.HasUI());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].category, LOG_KESTREL_ERROR);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(log.Lines()[0].text.rfind("Error: ", 0), 0u) << log.Lines()[0].text;
    // Nothing to forward to: every operation is harmless.
    overlay.Update();
    overlay.Render();
    overlay.HandleKey(VK_HOME);
    overlay.CheckPending(nullptr);
    EXPECT_FALSE(overlay.IsActive());
    // The page comes back unchanged because there is no UI to negate it.
    EXPECT_EQ(overlay.SetPage(20), 20);
  }
  // MakeJournalUI stands in the first two rows and would have written "create", so an earlier
  // failure keeps the UI factory from running.
  EXPECT_TRUE(m_Journal.empty());
}

namespace
{
// The text up to its terminating zero, in a buffer of the size the library is told.
std::string ChecksumTextOf(zorconnect::IChecksumReporter& reporter)
{
  char buffer[CAchievementChecksumReporter::CHECKSUM_SIZE];
  // Filled with a nonzero character, so a missing terminator shows up as trailing x's; the search
  // below still stays inside the buffer.
  std::fill(std::begin(buffer), std::end(buffer), 'x');
  reporter.GetChecksumText(buffer);
  return std::string(buffer, std::find(std::begin(buffer), std::end(buffer), '\0'));
}
} // namespace

TEST(AchievementChecksumTest, TheTextDigestsBothNumbersDecimalTexts)
{
  struct SCase
  {
    int32_t first;
    int32_t second;
    const char* digest;
  };
  // The two texts are joined without a separator, so 12 and 34 are digested as "1234", just as 1
  // and 234 would be.
  const SCase cases[] = {
      {12, 34, "81dc9bdb52d04dc20036dbd8313ed055"}, // "1234"
      {-5, 7, "1c272e7acbb67f379661d6ecaf3f7d3b"},  // "-57"
      {0, 0, "b4b147bc522828731f1a016bfa72c073"},   // "00"
  };
  for (const SCase& c : cases)
  {
    CAchievementChecksumReporter reporter(c.first, c.second);
    EXPECT_EQ(ChecksumTextOf(reporter), c.digest) << c.first << " " << c.second;
    // The 32 hexadecimal digits and the terminating zero.
    EXPECT_EQ(reporter.GetChecksumSize(), 33);
  }
}

namespace
{
class NumbersOwner : public CAchievementChecksumOwner
{
public:
  int32_t GetFirstChecksumNumber() const override { return first; }
  int32_t GetSecondChecksumNumber() const override { return second; }
  int32_t first = 0;
  int32_t second = 0;
};

class TextAddition : public CAchievementChecksumAddition
{
public:
  bool AddsChecksumText() const override { return adds; }
  CString GetChecksumAddition() const override { return text; }
  bool adds = false;
  CString text;
};
} // namespace

TEST(AchievementChecksumTest, TheOwnersKindAsksItsNumbersEachTimeAndAddsTheTextOnlyWhenTold)
{
  struct SCase
  {
    int32_t first;
    int32_t second;
    bool hasAddition;
    bool adds;
    const char* digest;
  };
  // The second and third rows differ only in whether the addition agrees, so the digest changes
  // through that answer alone. In the last row the minus sign takes part in the text.
  const SCase cases[] = {
      {12, 34, false, false, "81dc9bdb52d04dc20036dbd8313ed055"}, // "1234"
      {12, 34, true, false, "81dc9bdb52d04dc20036dbd8313ed055"},  // the addition declines
      {12, 34, true, true, "64ad3fb166ddb41a2ca24f1803b8b722"},   // "1234abc"
      {7, -1, true, false, "a514839c4971406ff865a3f340e4ea36"},   // "7-1"
  };
  NumbersOwner owner;
  TextAddition addition;
  addition.text = "abc";
  for (const SCase& c : cases)
  {
    CAchievementOwnerChecksumReporter reporter(owner, c.hasAddition ? &addition : nullptr);
    // The numbers are the owner's at the time of the call, not at construction.
    owner.first = c.first;
    owner.second = c.second;
    addition.adds = c.adds;
    EXPECT_EQ(ChecksumTextOf(reporter), c.digest) << c.first << " " << c.second << " " << c.adds;
    EXPECT_EQ(reporter.GetChecksumSize(), 33);
  }
}

namespace
{
// Our own back end on the recording device, in a write folder of the test's own.
class AchievementBackEndTest : public TempFoldersTest
{
protected:
  // Order matters: the folders are mounted before anything can open a profile file, and a failed
  // mount leaves SetUp before a device is made.
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(MountDataAndWrite("achievements"));
    BuildKeywordTable();
    s_Journal = &m_Journal;
    // Only the making of the UI is replaced, and CountedUI passes it on to the library, so the
    // store and the provider are the library's own.
    zorconnect::SetFactories({nullptr, nullptr, &CountedUI});
    m_Settings.SetFullScreen(false);
    m_Graphics = std::make_unique<CGraphics>(nullptr, &m_Settings);
  }
  void TearDown() override
  {
    // The device goes while the factories, the journal and the folders are still in place.
    m_Graphics.reset();
    zorconnect::SetFactories({});
    s_Journal = nullptr;
    Unmount();
  }

  // Reads the file straight from disk, not through the mounted folders. Binary mode keeps the
  // carriage returns, and a file that does not exist gives an empty string.
  std::string ReadWritten(const std::string& path) const
  {
    std::ifstream file(m_Root / "write" / path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  CRecordingDevice& Device() { return *static_cast<CRecordingDevice*>(m_Graphics->GetDevice()); }

  // Declared before m_Graphics, so the recording back end exists before the graphics object is
  // made and outlives it.
  RecordingBackEnd m_BackEnd;
  CGraphicsSettings m_Settings{1024, 768};
  std::unique_ptr<CGraphics> m_Graphics;
  Journal m_Journal;
};
} // namespace

TEST_F(AchievementBackEndTest, AnUnlockIsWrittenToTheProfileFileThatANewOverlayReadsBack)
{
  {
    // Lives in its own block, so it is gone before the next overlay is made and the later one can
    // know the unlocks only from the file.
    CAchievementOverlay overlay(nullptr, 1, nullptr);
    EXPECT_EQ(overlay.GetDataFolder().GetString(), "./achievements");
    EXPECT_EQ(overlay.GetProfile().GetString(), "Default");
    TestFactory factory;
    overlay.ReadDefinitions(factory, *MakeReader("zeta = { } alpha = { }"));
    overlay.RebuildPending(nullptr);
    // One check unlocks at most one definition, so two are needed for zeta and alpha.
    overlay.CheckPending(nullptr);
    overlay.CheckPending(nullptr);
  }
  // The names are stored in sorted order, not in the order of unlocking, which was zeta first.
  EXPECT_EQ(ReadWritten("achievements/Default.txt"), "alpha\r\nzeta\r\n");

  CAchievementOverlay again(nullptr, 1, nullptr);
  TestFactory factory;
  again.ReadDefinitions(factory, *MakeReader("zeta = { } alpha = { } new = { }"));
  again.RebuildPending(nullptr);
  again.CheckPending(nullptr);
  EXPECT_EQ(Names(again.GetPending()), (std::vector<std::string>{"zeta", "alpha"}))
      << "the two read back stay locked out; only the new one was unlocked";
  EXPECT_EQ(ReadWritten("achievements/Default.txt"), "alpha\r\nnew\r\nzeta\r\n");

  CAchievementOverlay elsewhere("saved/trophies", 1, nullptr);
  // No definitions were read here: an unlock by name needs none, and the nested folder is created
  // for it.
  elsewhere.Unlock("x");
  EXPECT_EQ(ReadWritten("saved/trophies/Default.txt"), "x\r\n");
}

TEST_F(AchievementBackEndTest, TheShownPanelDrawsARowPerUnlockedNameAndIsMadeAgainAfterALostDevice)
{
  CAchievementOverlay overlay(nullptr, 1, nullptr);
  overlay.Unlock("one");
  overlay.Unlock("two");
  // Drops what was recorded while the device and the overlay were set up.
  m_BackEnd.record->Clear();
  overlay.Render();
  EXPECT_TRUE(m_BackEnd.LinesStartingWith({"DrawPrimitiveUP"}).empty()) << "hidden: nothing drawn";
  EXPECT_FALSE(overlay.IsActive());

  overlay.Open();
  EXPECT_TRUE(overlay.IsActive());
  EXPECT_TRUE(overlay.TakesInput());
  // Drawn within the frame's scene, as the graphics object's frame draws it.
  Device().BeginScene();
  overlay.Render();
  Device().EndScene();
  // Six triangles make three quads of two triangles each, all drawn in one call with vertices of
  // 20 bytes. Two names are unlocked at this point.
  EXPECT_EQ(m_BackEnd.LinesStartingWith({"DrawPrimitiveUP"}),
            std::vector<std::string>{"DrawPrimitiveUP(D3DPT_TRIANGLELIST, 6, 20)"});
  overlay.HandleKey(VK_ESCAPE);
  EXPECT_FALSE(overlay.IsActive());
  EXPECT_EQ(m_Journal, Journal{"create"});

  Device().SimulateLoss();
  // Rendering during the loss lets the overlay meet the lost device; the check after EndLoss
  // depends on this call.
  overlay.Render();
  EXPECT_FALSE(overlay.IsDeviceValid());
  Device().EndLoss();
  EXPECT_FALSE(overlay.IsDeviceValid()) << "a UI that saw the loss stays invalid until it is made again";
  overlay.Render();
  // Two renders have run since the single create above, one during the loss and one after it, and
  // two more UIs were made.
  EXPECT_EQ(m_Journal, (Journal{"create", "create", "create"}));
  EXPECT_TRUE(overlay.IsDeviceValid());
  // The panel was closed with Escape before the loss, so it has to be opened again before anything
  // is drawn.
  overlay.Open();
  m_BackEnd.record->Clear();
  Device().BeginScene();
  overlay.Render();
  Device().EndScene();
  EXPECT_EQ(m_BackEnd.LinesStartingWith({"DrawPrimitiveUP"}).size(), 1u) << "the new UI reads the same store";
}
