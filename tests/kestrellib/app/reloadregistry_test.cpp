/*
 * Checks what a reload by file name does: which registered listeners are told, in what order, and
 * how their answers make up the result. GUI and script names may first gain their data folder, and
 * a GUI file is read into the current manager, and taken up by open windows, before listeners hear
 * of it. The registry is reached through static calls and outlasts a test, so the tests take their
 * local listeners out before these go out of scope. Listeners write to a journal, which shows who
 * was told and in what order.
 */
#include "app/reloadregistry.h"

#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/windowtype.h"
#include "support/testfolders.h"
#include "system/systeminterface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace
{
// Files that exist on the disc as far as the registry asks.
class DiscSystem : public CNullSystem
{
public:
  bool FileExists(const CString& path) override { return files.contains(path.GetString()); }
  // Empty at first, so no name is found as given until a test adds it. Paths must match exactly,
  // letter case included.
  std::set<std::string> files;
};

// Notes its name in a shared journal when told, and answers as set.
class Listener : public CReloadDispatcher
{
public:
  Listener(std::string name, std::vector<std::string>* journal, bool answer = true)
      : m_Name(std::move(name)), m_Journal(journal), m_Answer(answer)
  {
  }
  bool OnFileChanged() override
  {
    // The name is noted before the callback runs, so a listener stays in the journal whatever its
    // callback does to the registry.
    m_Journal->push_back(m_Name);
    if (onChange)
      onChange();
    return m_Answer;
  }
  std::function<void()> onChange;

private:
  std::string m_Name;
  // Borrowed from the test, which must keep the journal alive as long as the listener may be told.
  std::vector<std::string>* m_Journal;
  bool m_Answer;
};

class ReloadRegistryTest : public ::testing::Test
{
protected:
  void SetUp() override { SetSystem(&m_System); }
  // The system is a member of the fixture, so the pointer to it is dropped before the fixture is
  // destroyed.
  void TearDown() override { SetSystem(nullptr); }

  DiscSystem m_System;
  std::vector<std::string> m_Journal;
};
} // namespace

TEST_F(ReloadRegistryTest, EveryListenerIsToldInOrderAndAnyFailureFailsTheReload)
{
  Listener first("first", &m_Journal);
  Listener second("second", &m_Journal, false);
  Listener third("third", &m_Journal);
  for (Listener* listener : {&first, &second, &third})
    ReloadRegistry::Add("defines", listener);

  // The second listener answers false, yet the third is still told: a failure settles the result
  // but does not stop the round.
  EXPECT_FALSE(ReloadChangedFile("defines"));
  EXPECT_EQ(m_Journal, (std::vector<std::string>{"first", "second", "third"}));

  // With the one failing listener gone the same reload succeeds, and the other two keep their
  // order.
  ReloadRegistry::Remove("defines", &second);
  m_Journal.clear();
  EXPECT_TRUE(ReloadChangedFile("defines"));
  EXPECT_EQ(m_Journal, (std::vector<std::string>{"first", "third"}));

  // Nobody under a name is no failure; names are compared exactly.
  m_Journal.clear();
  EXPECT_TRUE(ReloadChangedFile("nothing"));
  EXPECT_TRUE(ReloadChangedFile("Defines"));
  EXPECT_TRUE(m_Journal.empty());

  ReloadRegistry::Remove("defines", &first);
  ReloadRegistry::Remove("defines", &third);
  EXPECT_EQ(ReloadRegistry::GetCount("defines"), 0);
}

TEST_F(ReloadRegistryTest, ARegistrationMadeTwiceIsToldTwiceAndRemovedOneAtATime)
{
  Listener twice("twice", &m_Journal);
  // Registrations are not merged: the same pointer under the same name counts twice, and one
  // Remove takes off a single entry, so the count goes 2, 1, 0.
  ReloadRegistry::Add("default.map", &twice);
  ReloadRegistry::Add("default.map", &twice);
  EXPECT_TRUE(ReloadChangedFile("default.map"));
  EXPECT_EQ(m_Journal.size(), 2u);

  // A dispatcher or a name that is not there changes nothing.
  Listener stranger("stranger", &m_Journal);
  // Both the name and the dispatcher must match. Here one call has a wrong dispatcher and the
  // other a wrong name, so the count stays at 2.
  ReloadRegistry::Remove("default.map", &stranger);
  ReloadRegistry::Remove("other.map", &twice);
  EXPECT_EQ(ReloadRegistry::GetCount("default.map"), 2);

  ReloadRegistry::Remove("default.map", &twice);
  EXPECT_EQ(ReloadRegistry::GetCount("default.map"), 1);
  ReloadRegistry::Remove("default.map", &twice);
  EXPECT_EQ(ReloadRegistry::GetCount("default.map"), 0);
  m_Journal.clear();
  EXPECT_TRUE(ReloadChangedFile("default.map"));
  EXPECT_TRUE(m_Journal.empty());
}

TEST_F(ReloadRegistryTest, GuiFilesAndScriptsAreNamedFromTheirDataFolderUnlessFoundAsGiven)
{
  // The name passed to the reload, the files the system claims to have, and the name under which
  // listeners are then looked up. For example, menubar.gui with nothing on the disc becomes
  // interface/menubar.gui, but stays menubar.gui when a file of that name is found.
  struct SCase
  {
    const char* asked;
    std::set<std::string> onDisc;
    const char* told;
  };
  const SCase cases[] = {
      {"menubar.gui", {}, "interface/menubar.gui"},
      {"interface/menubar.gui", {"interface/menubar.gui"}, "interface/menubar.gui"},
      // A name already in the folder, as a layout file's own source name is, is not put there twice.
      {"interface/menubar.gui", {}, "interface/menubar.gui"},
      {"script/ai_country.lua", {}, "script/ai_country.lua"},
      {"menubar.gui", {"menubar.gui"}, "menubar.gui"},
      {"ai_country.lua", {}, "script/ai_country.lua"},
      {"script/ai_country.lua", {"script/ai_country.lua"}, "script/ai_country.lua"},
      // A name with both is a GUI file.
      {"x.lua.gui", {}, "interface/x.lua.gui"},
      {"defines", {}, "defines"},
      {"Interface/Menubar.GUI", {}, "Interface/Menubar.GUI"},
  };
  for (const SCase& c : cases)
  {
    m_System.files = c.onDisc;
    Listener listener("told", &m_Journal);
    // The listener is registered under the expected name alone, so a single journal entry proves
    // that the asked name was turned into exactly that one.
    ReloadRegistry::Add(c.told, &listener);
    m_Journal.clear();
    EXPECT_TRUE(ReloadChangedFile(c.asked));
    EXPECT_EQ(m_Journal.size(), 1u) << c.asked;
    // The listener lives for one pass of the loop, so it must leave the registry before the pass
    // ends.
    ReloadRegistry::Remove(c.told, &listener);
  }
}

TEST_F(ReloadRegistryTest, AnObjectRegistersForItsLifeAndMayLeaveWhileOthersRebuild)
{
  {
    // The base class does the registering: its constructor takes the name and adds the object, and
    // the end of the inner scope takes it out again, as the counts of 1 and 0 show.
    struct SReloadable : CReloadableInterface
    {
      SReloadable() : CReloadableInterface("interface/topbar.gui") {}
      bool OnFileChanged() override { return true; }
    } reloadable;
    EXPECT_EQ(reloadable.GetReloadName().GetString(), "interface/topbar.gui");
    EXPECT_EQ(ReloadRegistry::GetCount("interface/topbar.gui"), 1);
  }
  EXPECT_EQ(ReloadRegistry::GetCount("interface/topbar.gui"), 0);

  // The first listener takes the second away: the second is not told, the third is.
  Listener first("first", &m_Journal);
  Listener second("second", &m_Journal, false);
  Listener third("third", &m_Journal);
  // The registry is changed in the middle of a round. The second listener would answer false, so
  // the successful result below also shows that it was not asked.
  first.onChange = [&] { ReloadRegistry::Remove("defines", &second); };
  for (Listener* listener : {&first, &second, &third})
    ReloadRegistry::Add("defines", listener);
  EXPECT_TRUE(ReloadChangedFile("defines"));
  EXPECT_EQ(m_Journal, (std::vector<std::string>{"first", "third"}));
  ReloadRegistry::Remove("defines", &first);
  ReloadRegistry::Remove("defines", &third);
}

namespace
{
class GuiReloadTest : public TempFoldersTest
{
protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(MountDataAndWrite("gui_reload_test_")); }
  void TearDown() override { Unmount(); }

  // Only the width varies, so the size of a window or type tells which version of the file it came
  // from.
  static std::string Window(int32_t width)
  {
    return "guitypes = { windowType = { name = \"sample_window\" size = { x = " + std::to_string(width) +
           " y = 100 } } }\n";
  }
  // Looks the type up by name at each call, so after a reload it gives the newly read one. The
  // result is null if the name is missing or belongs to another kind of type.
  static const CWindowType* Sample(const CGui& gui)
  {
    return dynamic_cast<const CWindowType*>(gui.GetType("sample_window"));
  }
};
} // namespace

TEST_F(GuiReloadTest, AGuiFileIsReadAgainIntoTheManagerBeforeItsObjectsAreTold)
{
  Put("interface/sample.gui", Window(200));
  CGui gui(nullptr);
  ASSERT_TRUE(gui.ReadLayoutFile("interface/sample.gui"));
  gui.ResolveAllTypes();
  // Held across the reload to show that the old type object stays alive with its own values, while
  // a lookup by name finds the new one.
  const CWindowType* before = Sample(gui);
  ASSERT_NE(before, nullptr);

  Put("interface/sample.gui", Window(300));
  int32_t widthWhenTold = 0;
  std::vector<std::string> journal;
  Listener listener("window", &journal);
  // The width is taken inside the callback, not after the reload, because only that shows that the
  // file was read before the listener was told: it must already be 300.
  listener.onChange = [&] { widthWhenTold = Sample(gui)->GetSize().x; };
  ReloadRegistry::Add("interface/sample.gui", &listener);
  EXPECT_TRUE(ReloadChangedFile("sample.gui"));
  ReloadRegistry::Remove("interface/sample.gui", &listener);
  EXPECT_EQ(journal.size(), 1u);
  EXPECT_EQ(widthWhenTold, 300);
  // What was built from the type before still reads it.
  EXPECT_EQ(before->GetSize().x, 200);

  // A file that is not there is not read; without a manager nothing is.
  EXPECT_TRUE(ReloadChangedFile("missing.gui"));
  // A width not used before: if the file were read after all, the last check would find 400
  // instead of 300.
  Put("interface/sample.gui", Window(400));
  {
    // The one manager is the latest made; when it goes, no manager is left.
    CGui other(nullptr);
  }
  // The first manager still exists here, but making the second took its place, and destroying the
  // second does not bring it back.
  EXPECT_EQ(g_Gui, nullptr);
  EXPECT_TRUE(ReloadChangedFile("sample.gui"));
  // The reload above still succeeds, as no listener is registered, but the first manager keeps the
  // 300 it read earlier.
  EXPECT_EQ(Sample(gui)->GetSize().x, 300);
}

TEST_F(GuiReloadTest, TheOpenWindowsTakeUpTheReadTypesBeforeTheObjectsRegisteredUnderTheFoldersNameAreTold)
{
  DiscSystem disc; // nothing in the current folder: the name is taken from the interface folder
  SetSystem(&disc);
  Put("interface/menubar.gui", Window(200));
  CGui gui(nullptr);
  ASSERT_TRUE(gui.ReadLayoutFile("interface/menubar.gui"));
  gui.ResolveAllTypes();
  // The window is made from the 200 wide type and is not made again below, so later widths show
  // what reloads do to an open window.
  CFixedWindow* window = gui.CreateWindow("sample_window");
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->GetSize().x, 200);

  std::vector<std::string> journal;
  int32_t widthWhenTold = 0;
  Listener told("told", &journal);
  // Reads the window itself, not the type, so 300 means that open windows were updated before this
  // listener was told.
  told.onChange = [&] { widthWhenTold = window->GetSize().x; };
  // Names are compared exactly: neither the name as asked nor another letter case is told.
  Listener asGiven("as given", &journal);
  Listener otherCase("other case", &journal);
  ReloadRegistry::Add("interface/menubar.gui", &told);
  ReloadRegistry::Add("menubar.gui", &asGiven);
  ReloadRegistry::Add("interface/Menubar.gui", &otherCase);

  Put("interface/menubar.gui", Window(300));
  EXPECT_TRUE(ReloadChangedFile("menubar.gui"));
  EXPECT_EQ(journal, std::vector<std::string>{"told"});
  EXPECT_EQ(widthWhenTold, 300);
  // The window does not just copy the new size: it now points at the type that a lookup by name
  // returns.
  EXPECT_EQ(window->GetType(), Sample(gui));

  // A file the reader finds faults in reads what it can; the answer is the registrants' alone.
  Put("interface/menubar.gui", Window(350) + "guitypes = { windowType = { name = ");
  journal.clear();
  EXPECT_TRUE(ReloadChangedFile("menubar.gui"));
  EXPECT_EQ(journal, std::vector<std::string>{"told"});
  // The 350 stands in a complete block ahead of the one that breaks off, so it is read and reaches
  // the window, and the reload still counts as a success.
  EXPECT_EQ(window->GetSize().x, 350);

  // Found nowhere: nothing is read, the registrants are told all the same.
  std::filesystem::remove(m_Root / "data" / "interface" / "menubar.gui");
  journal.clear();
  EXPECT_TRUE(ReloadChangedFile("menubar.gui"));
  EXPECT_EQ(journal, std::vector<std::string>{"told"});
  EXPECT_EQ(window->GetSize().x, 350);

  // Each listener is removed under the exact name it was added with, since a Remove under another
  // name would leave it registered.
  for (Listener* listener : {&told, &asGiven, &otherCase})
    ReloadRegistry::Remove(listener == &told ? "interface/menubar.gui"
                           : listener == &asGiven ? "menubar.gui"
                                                  : "interface/Menubar.gui",
                           listener);
  // The system is a local of this test, so it is replaced before it goes out of scope.
  SetSystem(nullptr);
}

TEST_F(ReloadRegistryTest, TheConsoleCommandsPrintTheReloadsOutcomeAndRememberOnlyASuccess)
{
  // No files are set on the system, so broken.gui is looked up as interface/broken.gui and reaches
  // this listener.
  Listener failing("failing", &m_Journal, false);
  Listener script("script", &m_Journal);
  ReloadRegistry::Add("interface/broken.gui", &failing);
  ReloadRegistry::Add("script/ai.lua", &script);
  // The expected line, whether the command is to be remembered, whether it was handled at all, and
  // which listeners heard of it.
  struct SCase
  {
    const char* command;
    const char* argument;
    const char* line;
    bool remember;
    bool handled;
    std::vector<std::string> told;
  };
  // The two commands treat failure differently. For broken.gui, reload reports the failure, while
  // rll prints the same reloaded line as for a success; neither is remembered. Only reload leaves
  // script names unhandled here, and it does so for ai.lua.gui too, although ReloadChangedFile
  // takes a name with both endings for a GUI file. The script listener is registered to show that
  // it is not told.
  const SCase cases[] = {
      {"reload", "", "Valid arguments are: file", false, true, {}},
      {"reload", "x.gui", "x.gui reloaded!", true, true, {}},
      {"reload", "broken.gui", "Failure reload file", false, true, {"failing"}},
      // Scripts are the console's own to reload.
      {"reload", "ai.lua", "", false, false, {}},
      {"reload", "ai.lua.gui", "", false, false, {}},
      {"rll", "x.gui", "x.gui reloaded!", false, true, {}},
      {"rll", "broken.gui", "broken.gui reloaded!", false, true, {"failing"}},
      {"rll", "", "", false, true, {}},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(std::string(c.command) + " " + c.argument);
    m_Journal.clear();
    const SReloadCommand result = RunReloadCommand(c.command, c.argument);
    EXPECT_EQ(result.line.GetString(), c.line);
    EXPECT_EQ(result.remember, c.remember);
    EXPECT_EQ(result.handled, c.handled);
    // The journal is compared as well as the printed line, because for rll the line alone does not
    // show that a listener failed.
    EXPECT_EQ(m_Journal, c.told);
  }
  ReloadRegistry::Remove("interface/broken.gui", &failing);
  ReloadRegistry::Remove("script/ai.lua", &script);
}
