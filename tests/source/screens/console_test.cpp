// The developer console of the in-game screen and of the placement tool, opened, typed into and walked through
// its history with keys pushed into SDL's queue: the trimmed and split line, the help and unknown-command texts,
// the multiplayer rule, the line and history limits, the history file, and "paintres" showing the resource
// toolbar.
#include "core/assert.h"
#include "screens/console/console.h"
#include "screens/console/consolecommands.h"
#include "ai/ai.h"
#include "ai/aiministers.h"
#include "ai/scriptcalls.h"

#include "ai/consoleswitches.h"
#include "commands/consolecommand.h"
#include "config/settings.h"
#include "country/country.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/goodspool.h"
#include "economy/provinceeconomy.h"
#include "economy/population.h"
#include "espionage/spycard.h"
#include "espionage/spycarddatabase.h"
#include "files/virtualfilesystem.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "nuclear/nuclearforces.h"
#include "scene/scene.h"
#include "state/player.h"
#include "gfx/graphicssettings.h"
#include "ingame/fullscreen.h"
#include "ingame/tordialog.h"
#include "gui/editbox.h"
#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "lua/luainterface.h"
#include "lua_src/lua_ai.h"
#include "map/map.h"
#include "orders/order.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "screens/editing/painttools.h"
#include "screens/resourcebar/resourcebar.h"
#include "source/screens/screenfixture.h"
#include "state/currentgamestate.h"
#include "support/scriptio.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "types/idtypes.h"
#include "unit/unit.h"
#include "support/glsampledata.h"
#include "support/logsettings.h"
#include "support/recordinglog.h"
#include "support/goldenimage.h"
#include "support/sdlqueuewindows.h"

#include <gtest/gtest.h>

#include <iterator>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The tests use one path to seed the file before the launch, to remove it and to read it back, so
// they follow the console's own file name if that constant changes.
std::filesystem::path HistoryPath()
{
  return std::filesystem::path(VirtualFileSystem::GetWriteFolder().GetCharPtr()) / CConsole::HISTORY_FILE;
}

// Read in binary so that the line ends compare byte by byte. A file that is not there gives an
// empty string, so a test that expects an empty history file cannot tell it from a missing one.
std::string HistoryFile()
{
  std::ifstream in(HistoryPath(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Plain std::string lists let a whole list be compared in one EXPECT_EQ and be printed readably
// when it differs.
std::vector<std::string> Strings(const std::vector<CString>& texts)
{
  std::vector<std::string> result;
  for (const CString& text : texts)
    result.push_back(text.GetString());
  return result;
}

// For the history, which the console holds in a deque. The order is kept, so the newest entry
// comes first in the result too.
std::vector<std::string> Strings(const std::deque<CString>& texts)
{
  return Strings(std::vector<CString>(texts.begin(), texts.end()));
}

// Every line goes the way a player's does: text or a key is pushed into SDL's queue and one pass
// of the main loop takes it out. A posted command has not changed the game when Enter returns; the
// tests call Frame before they look at its effect.
class ConsoleTest : public SdlClickTest<InGameScreenTest>
{
protected:
  // GoogleTest runs this even when a failed ASSERT ends a test halfway, so a test that stops
  // between switching multiplayer on and off does not leave the state's flag set. It is cleared
  // before the base class takes its things down.
  void TearDown() override
  {
    State().SetMultiplayer(false);
    SdlClickTest<InGameScreenTest>::TearDown();
  }
  // Characters as SDL's text input hands them on, then a pass of the main loop.
  void Type(const char* text)
  {
    // An ASSERT in a helper returns from the helper and not from the test, which is why the
    // callers wrap these helpers in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(CSdlQueueWindows::PushText(text)) << SDL_GetError();
    ASSERT_TRUE(m_Application->RunPass());
  }
  // For keys that act without a character, such as Return and the arrows. Characters have to come
  // through Type, as this pushes a scancode and no text.
  void Press(SDL_Scancode key)
  {
    ASSERT_TRUE(CSdlQueueWindows::PushKey(key)) << SDL_GetError();
    ASSERT_TRUE(m_Application->RunPass());
  }
  // A line typed into the shown console and confirmed.
  void Enter(const char* line)
  {
    // An empty line is Return alone, with no text event before it. That lets a test confirm an
    // empty edit line, which the console still answers and records.
    if (*line != '\0')
    {
      ASSERT_NO_FATAL_FAILURE(Type(line));
    }
    ASSERT_NO_FATAL_FAILURE(Press(SDL_SCANCODE_RETURN));
  }
  // Call it once per screen: the grave accent is a toggle, so a second call would find the console
  // shown and hide it. The checks are EXPECTs because ASSERT does a bare return, which a function
  // returning a reference cannot have.
  CConsole& Open(CInGameScreen& screen)
  {
    CConsole* console = screen.GetConsole();
    EXPECT_NE(console, nullptr);
    EXPECT_FALSE(console->IsVisible()) << "made hidden";
    Type("`");
    EXPECT_TRUE(console->IsVisible());
    return *console;
  }
};
} // namespace

// The five lines entered first leave their mark in three places, and each is checked: the answers
// shown, the file on disk and the history in memory. The later parts depend on the console still
// holding those lines.
TEST_F(ConsoleTest, TypedLinesAreTrimmedSplitAtBlanksAndAnsweredByTheirCommandOrTheUnknownCommandText)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CConsole& console = Open(screen);
  ASSERT_NE(console.GetEditLine(), nullptr);
  EXPECT_EQ(screen.GetGui()->GetFocus(), console.GetEditLine()) << "the edit line has the keyboard";

  ASSERT_NO_FATAL_FAILURE(Enter("help"));
  ASSERT_NO_FATAL_FAILURE(Enter("   help   "));
  // Command names are matched with their case, so this one is expected as an unknown command while
  // "help" is answered.
  ASSERT_NO_FATAL_FAILURE(Enter("HELP"));
  ASSERT_NO_FATAL_FAILURE(Enter(""));
  ASSERT_NO_FATAL_FAILURE(Enter("nosuch 1 2"));
  // The answers stand oldest first. The unknown-command text names the first token alone, so
  // "nosuch 1 2" is reported as 'nosuch', and the empty line, whose one token is empty, as ''.
  EXPECT_EQ(Strings(console.GetLines()),
            (std::vector<std::string>{"No help for you!", "No help for you!", "Unknown command 'HELP'.",
                                      "Unknown command ''.", "Unknown command 'nosuch'."}));
  EXPECT_EQ(console.GetEditLine()->GetText(), "") << "emptied after each line";
  EXPECT_EQ(HistoryFile(), "help\nhelp\nHELP\n\nnosuch 1 2\n") << "trimmed, one line each, the empty one too";
  // The same five lines as in the file but newest first, which is the order the Up key walks.
  // Repeated lines are not merged: "help" is there twice.
  EXPECT_EQ(Strings(console.GetHistory()), (std::vector<std::string>{"nosuch 1 2", "", "HELP", "help", "help"}));

  // The toggle characters never reach the line; typed again, the grave accent hides the console.
  ASSERT_NO_FATAL_FAILURE(Type("he`"));
  // The two letters before the grave accent have gone into the edit line by now; the accent itself
  // is taken as the toggle.
  EXPECT_FALSE(console.IsVisible());
  // The two bytes are the UTF-8 form of U+00A7, as SDL hands text on in UTF-8.
  ASSERT_NO_FATAL_FAILURE(Type("\xC2\xA7"));
  EXPECT_TRUE(console.IsVisible()) << "the section sign shows it";
  // Half-typed text outlives hiding and showing the console, and neither toggle character was
  // added to it.
  EXPECT_EQ(console.GetEditLine()->GetText(), "he");
  // The picture depends on all that came before: five answers in the list and "he" in the edit
  // line. A change to the lines entered above changes it.
  ExpectGoldenImage("screens/console.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  struct SCase
  {
    const char* line;
    std::vector<std::string> tokens;
  };
  // Every blank ends a token and neighbouring blanks are not merged: "money  5" has two, so an
  // empty token stands between its words, and the blank after "a b" gives an empty last one. Outer
  // blanks are gone from a typed line before this, but inner double blanks do reach a command as
  // empty arguments.
  for (const SCase& c : {SCase{"money", {"money"}}, SCase{"money  5", {"money", "", "5"}}, SCase{"", {""}},
                         SCase{"a b ", {"a", "b", ""}}})
    EXPECT_EQ(Strings(CConsole::Tokenise(c.line)), c.tokens) << '"' << c.line << '"';
}

// The start of the game reads more lines than typing alone would gather, so this covers a history
// above the limit as well as the walk through it.
TEST_F(ConsoleTest, TheUpAndDownKeysWalkTheHistoryAndItsFileIsReadAtTheStart)
{
  // The file's last line is the most recent; all thirty are kept, and a typed line drops only the oldest.
  {
    // Written before the launch, as the console takes its history from the file when the screen is
    // made. The inner block closes the stream, so all thirty lines are on disk by then.
    std::ofstream out(HistoryPath(), std::ios::binary);
    for (int32_t line = 1; line <= 30; ++line)
      out << "line" << line << "\n";
  }
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CConsole& console = Open(screen);
  ASSERT_EQ(console.GetHistory().size(), 30u);
  EXPECT_EQ(console.GetHistory().front(), "line30");
  ASSERT_NO_FATAL_FAILURE(Enter("help"));
  // One line in and one out: 30 + 1 - 1 = 30. "line1" is dropped, which leaves "line2" at the
  // back. The history is not cut down to HISTORY_LIMIT when it starts out longer.
  ASSERT_EQ(console.GetHistory().size(), 30u);
  EXPECT_EQ(console.GetHistory().front(), "help");
  EXPECT_EQ(console.GetHistory().back(), "line2");

  const auto shown = [&] { return console.GetEditLine()->GetText().GetString(); };
  // The position starts at -1, the empty edit line, and counts up from the newest entry: here it
  // goes to 0, "help", and with the next press to 1, "line30".
  ASSERT_NO_FATAL_FAILURE(Press(SDL_SCANCODE_UP));
  EXPECT_EQ(shown(), "help");
  ASSERT_NO_FATAL_FAILURE(Press(SDL_SCANCODE_UP));
  EXPECT_EQ(shown(), "line30");
  ASSERT_NO_FATAL_FAILURE(Type("x"));
  EXPECT_EQ(shown(), "line30x") << "the cursor at the end";
  // Going down replaces the edited "line30x" with entry 0. The edit is lost, as nothing was
  // confirmed.
  ASSERT_NO_FATAL_FAILURE(Press(SDL_SCANCODE_DOWN));
  EXPECT_EQ(shown(), "help");
  ASSERT_NO_FATAL_FAILURE(Press(SDL_SCANCODE_DOWN));
  // Below the newest entry the edit line is empty and the position is back at -1. One more press
  // down stays there.
  EXPECT_EQ(shown(), "");
  EXPECT_EQ(console.GetHistoryPosition(), -1);
  ASSERT_NO_FATAL_FAILURE(Press(SDL_SCANCODE_DOWN));
  EXPECT_EQ(shown(), "");

  // Eleven lines written: the first is gone from the list.
  for (int32_t line = 1; line <= 11; ++line)
    console.AddLine(CString("out") + CString(line));
  // Twelve lines were written in all, the answer to "help" and then out1 to out11. With room for
  // ten, the answer and out1 have gone and out2 is now the first.
  const std::vector<CString> lines = console.GetLines();
  ASSERT_EQ(lines.size(), static_cast<size_t>(CConsole::LINE_LIMIT));
  EXPECT_EQ(lines.front(), "out2");
  EXPECT_EQ(lines.back(), "out11");
}

// The counterpart of the test above: with nothing read at the start, the history grows by typing
// and stops at its limit.
TEST_F(ConsoleTest, WithoutAHistoryFileElevenTypedLinesKeepTheTenLatestAndUpDoesNothingOnAnEmptyHistory)
{
  // It has to go before the launch, when the file is read. Removing a file that does not exist is
  // no error here; the call just returns false.
  std::filesystem::remove(HistoryPath());
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CConsole& console = Open(screen);
  ASSERT_TRUE(console.GetHistory().empty());
  ASSERT_NO_FATAL_FAILURE(Press(SDL_SCANCODE_UP));
  EXPECT_EQ(console.GetEditLine()->GetText(), "");
  // With no entry to go to, Up must leave the position at -1. A step to 0 would point past the end
  // of an empty history.
  EXPECT_EQ(console.GetHistoryPosition(), -1);
  for (int32_t line = 1; line <= 11; ++line)
    ASSERT_NO_FATAL_FAILURE(Enter(("c" + std::to_string(line)).c_str()));
  // Of c1 to c11 the oldest, c1, is dropped, so c11 stands at the front and c2 at the back.
  ASSERT_EQ(console.GetHistory().size(), static_cast<size_t>(CConsole::HISTORY_LIMIT));
  EXPECT_EQ(console.GetHistory().front(), "c11");
  EXPECT_EQ(console.GetHistory().back(), "c2");
  const std::string file = HistoryFile();
  // The limit holds for the list in memory; the file has a line for each of the eleven entered, c1
  // included.
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 11) << "the file is never shortened";
}

// The same word shows and hides the bar, so every check here depends on how often it has run
// before. The refused runs must not count as a switch.
TEST_F(ConsoleTest, PaintresShowsAndHidesTheResourceToolbarOutsideTheCountryScreensAndNotInANetworkGame)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  // A known map mode is chosen first, because hiding the toolbar has to bring back the mode that
  // was shown before it.
  screen.SelectMapMode(1);
  CConsole& console = Open(screen);
  CResourceBar& bar = *screen.GetResourceBar();
  ASSERT_NO_FATAL_FAILURE(Enter("paintres"));
  EXPECT_TRUE(bar.IsVisible());
  EXPECT_EQ(screen.GetMapMode(), CResourceBar::MAP_MODE);
  EXPECT_TRUE(console.GetLines().empty()) << "no output";
  // An extra argument does not turn this word into an unknown command: it still switches the bar,
  // here back to hidden.
  ASSERT_NO_FATAL_FAILURE(Enter("paintres extra"));
  EXPECT_FALSE(bar.IsVisible());
  EXPECT_EQ(screen.GetMapMode(), 1) << "the mode shown before";

  // This call is a toggle too: the first opens the country view and the same call further down
  // closes it again.
  screen.ShowCountryView(1);
  ASSERT_TRUE(screen.IsAnyCountryViewOpen());
  // The text is put into the edit line and handled directly, so no pass of the main loop comes
  // between opening the country screen and the check.
  console.GetEditLine()->Clear("paintres");
  console.HandleLine();
  EXPECT_FALSE(bar.IsVisible()) << "a country screen is open";
  screen.ShowCountryView(1);
  // A pass of the main loop comes before the check that the view has closed. With the view still
  // open, the next part could not tell the multiplayer rule from the country screen rule.
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_FALSE(screen.IsAnyCountryViewOpen());

  screen.SetMultiplayer(true);
  ASSERT_TRUE(screen.IsMultiplayer());
  ASSERT_NO_FATAL_FAILURE(Enter("paintres"));
  ASSERT_NO_FATAL_FAILURE(Enter("help"));
  ASSERT_NO_FATAL_FAILURE(Enter("nosuch"));
  EXPECT_FALSE(bar.IsVisible());
  // The multiplayer rule comes before the lookup of the word: "help", which changes nothing, and
  // "nosuch", which does not exist, get the same refusal. The list holds just these three lines
  // because "paintres" printed nothing earlier.
  EXPECT_EQ(Strings(console.GetLines()),
            (std::vector<std::string>{"No cheats in MP", "No cheats in MP", "No cheats in MP"}));
  screen.SetMultiplayer(false);
}

// The lines that change the game, typed through SDL's queue: each goes into the command stream for the player's
// country, changes the game as it runs and stays after a save and load; a game of several machines refuses them.
TEST_F(ConsoleTest, LinesThatChangeTheGameGoByCommandAndStayAfterASaveAndLoad)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  // The clock stands, so that only the lines change the game.
  screen.RequestPause(true);
  // The pause is a request; a frame has to run before the screen reports it.
  ASSERT_NO_FATAL_FAILURE(Frame());
  ASSERT_TRUE(screen.IsPaused());
  CConsole& console = Open(screen);
  // Good until the load further down. After that the country is looked up by its tag again, as
  // expectChanged does.
  CCountry& egt = *screen.GetPlayerTag().GetCountry();
  const CCountryTag westmarch = Tag("WMA");
  CCountry& wma = *westmarch.GetCountry();
  const CTechnology& technology = *CTechnologyDataBase::GetInstance()->GetTechnologyByIndex(0);
  const int32_t province = wma.GetOwnedProvinces().GetHeadData();
  ASSERT_FALSE(wma.GetUnits().IsEmpty());
  const CUnit* unit = wma.GetUnits().GetHeadData();
  // The number and the name are copied now because the unit is deleted below, and both are needed
  // afterwards to look for it and for the line that reports it.
  const uint32_t unitNumber = unit->GetId().GetNumber();
  const CString unitName = unit->GetName();
  const CFixedPoint money = egt.GetPool().Get(GOODS_MONEY);
  const CCountryTag lakeland = Tag("LKL");
  // Kept from before "settech", which is expected to raise the level by exactly one.
  const int32_t level = egt.GetTechnologyStatus().GetLevel(technology.GetIndex());
  ASSERT_NO_FATAL_FAILURE(Enter("money 250"));
  EXPECT_EQ(egt.GetPool().Get(GOODS_MONEY), money) << "the command runs in the next frame, as every command";
  ASSERT_NO_FATAL_FAILURE(Frame());
  const CFixedPoint added = egt.GetPool().Get(GOODS_MONEY);
  // The fixed-point number holds thousandths, so 250 units of money show as 250 * 1000 = 250000 in
  // its raw value.
  EXPECT_EQ((added - money).GetRaw(), 250000);
  ASSERT_NO_FATAL_FAILURE(Enter(("settech " + technology.GetKey().GetStdString()).c_str()));
  ASSERT_NO_FATAL_FAILURE(Enter("event 1013"));
  ASSERT_NO_FATAL_FAILURE(Enter("declarewar EGT LKL"));
  ASSERT_NO_FATAL_FAILURE(Enter(("changeowner EGT " + std::to_string(province)).c_str()));
  // The console takes the bare number. The registry lookup in expectChanged pairs it with the unit
  // type to form the full id.
  ASSERT_NO_FATAL_FAILURE(Enter(("killunit " + std::to_string(unitNumber)).c_str()));
  // The definitions read again keep what the lines did to the game.
  ASSERT_NO_FATAL_FAILURE(Enter("reloadevents"));
  ASSERT_NO_FATAL_FAILURE(Enter("reloaddecisions"));
  ASSERT_NO_FATAL_FAILURE(Frame());
  ASSERT_NO_FATAL_FAILURE(Frame());
  ASSERT_NO_FATAL_FAILURE(Frame());
  // Taken after all the lines and not right after "money 250", so that whatever the others did to
  // the pool is part of the value the loaded game must show.
  const CFixedPoint after = egt.GetPool().Get(GOODS_MONEY);
  // Run once before the load and once after it. It finds the country, the province and the unit
  // anew on every run, as pointers from before the load may no longer be good.
  const auto expectChanged = [&]
  {
    CCountry& player = *Tag("EGT").GetCountry();
    EXPECT_EQ(player.GetPool().Get(GOODS_MONEY), after);
    EXPECT_EQ(player.GetTechnologyStatus().GetLevel(technology.GetIndex()), level + 1);
    EXPECT_TRUE(player.GetFlags().IsFlagSet(CString("first_day_kept")));
    EXPECT_TRUE(player.HasDiplomatEnroute(lakeland)) << "the declaration of war travels as the diplomacy's own";
    EXPECT_EQ(State().GetProvince(province)->GetOwner().GetIndex(), player.GetCountryTag().GetIndex());
    EXPECT_EQ(IdRegistry::Find(CID(UNIT_ID_TYPE, unitNumber)), nullptr);
  };
  expectChanged();
  const std::vector<CString> lines = console.GetLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), CString("Executed #1013")), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), unitName + " deleted"), lines.end());

  // Saved while the changes stand and before the load, to be compared with a second save made from
  // the loaded game.
  MemoryWriter first(false);
  first.Writer().WriteGameState(State());
  ASSERT_NO_FATAL_FAILURE(LoadTheGameAsSaved());
  // The set-up room seats the player after a load; this road does it itself.
  State().SetController(Tag("EGT"), 1);
  expectChanged();
  MemoryWriter second(false);
  second.Writer().WriteGameState(State());
  // Comparing all the bytes catches a field that is written but read back wrongly, even one this
  // test does not know of. A field that is not saved at all does not show here; the ones that
  // matter are covered by expectChanged.
  EXPECT_TRUE(first.Bytes() == second.Bytes()) << "the loaded game saves the same bytes";


  screen.SetMultiplayer(true);
  // Read from the loaded game, just before the refused lines, so that any money added by them
  // would show.
  const CFixedPoint before = Tag("EGT").GetCountry()->GetPool().Get(GOODS_MONEY);
  // The list still holds the answers from the single-player part; without this the three refusals
  // could not be compared as the whole list.
  console.ClearLines();
  ASSERT_NO_FATAL_FAILURE(Enter("money 250"));
  ASSERT_NO_FATAL_FAILURE(Enter("declarewar WMA EGT"));
  ASSERT_NO_FATAL_FAILURE(Enter("reloadevents"));
  // A command takes effect in the next frame, so without this frame the money check would pass
  // even if the line had been posted.
  ASSERT_NO_FATAL_FAILURE(Frame());
  EXPECT_EQ(Tag("EGT").GetCountry()->GetPool().Get(GOODS_MONEY), before);
  EXPECT_EQ(Strings(console.GetLines()),
            (std::vector<std::string>{"No cheats in MP", "No cheats in MP", "No cheats in MP"}));
  screen.SetMultiplayer(false);
}

// The paint tools the console switches on: a click through SDL's queue with the keys the tool names paints the
// province by the editing command; Ctrl picks the controller's tag; a game of several machines paints nothing.
TEST_F(ConsoleTest, ThePaintToolsPaintTheClickedProvinceByCommand)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  screen.RequestPause(true);
  ASSERT_NO_FATAL_FAILURE(Frame());
  CConsole& console = Open(screen);
  // A known word with a wrong value gets a text of its own, while "pb" without its value is
  // answered like a word that does not exist. Neither switches a tool on.
  ASSERT_NO_FATAL_FAILURE(Enter("pb nosuch"));
  ASSERT_NO_FATAL_FAILURE(Enter("pb"));
  // This tool and the next stay on together, so one click below does the work of both: people are
  // added and the controller is picked or painted.
  ASSERT_NO_FATAL_FAILURE(Enter("paintpop"));
  ASSERT_NO_FATAL_FAILURE(Enter("pc"));
  EXPECT_EQ(Strings(console.GetLines()),
            (std::vector<std::string>{"Unknown building type", "Unknown command 'pb'.",
                                      "Painting pop: (left/right) shft: +/- 10K, ctl: +- 100K alt: +/- 1M ",
                                      "Painting controller, CTRL+click-pick tag, click-paint"}));
  // The console is hidden before the clicks, which are meant for the map.
  Type("`");
  ASSERT_FALSE(console.IsVisible());

  // 0 stands for "none found yet"; the checks after the loop rely on no usable province having
  // that id.
  int32_t own = 0;
  int32_t enemy = 0;
  // Takes the first land province under each country's control that has a point to click. Empty
  // slots are skipped, and so are provinces for which LandOf gives a negative x.
  for (const CProvince* province : State().GetProvinces())
    if (province != nullptr && province->GetTemplate()->IsLand() && LandOf(province->GetId()).x >= 0)
    {
      if (own == 0 && province->GetController() == Tag("EGT"))
        own = province->GetId();
      if (enemy == 0 && province->GetController() == Tag("WMA"))
        enemy = province->GetId();
    }
  ASSERT_NE(own, 0);
  ASSERT_NE(enemy, 0);
  // The modifier held on the keyboard device while the click goes through SDL's queue.
  auto& keys = static_cast<GameRecordingKeyboard&>(*m_Application->GetKeyboard());
  // The key comes in by reference so that the same steps serve Ctrl and Shift. It is let go after
  // the click, or it would still be held during the next one.
  const auto clickWith = [&](bool& key, int32_t province)
  {
    key = true;
    ASSERT_NO_FATAL_FAILURE(ClickAt(LandOf(province)));
    key = false;
  };
  // The count from before the click; the painted amount is checked as the difference from it.
  const int32_t people = State().GetProvince(own)->GetPopulation().GetTotalPopulation();
  // Ctrl picks Westmarch (and adds 100,000 people there); Shift adds 10,000 here and paints Westmarch's control.
  ASSERT_NO_FATAL_FAILURE(clickWith(keys.ctrl, enemy));
  EXPECT_EQ(screen.GetPaintTools()->GetControllerTag().GetIndex(), Tag("WMA").GetIndex());
  // The pick must come first: this click paints control for the tag chosen by the click before it.
  ASSERT_NO_FATAL_FAILURE(clickWith(keys.shift, own));
  ASSERT_NO_FATAL_FAILURE(Frame());
  // The pyramid's bands take the 10,000 whole, rounded down each.
  const int32_t painted = State().GetProvince(own)->GetPopulation().GetTotalPopulation();
  // Rounding down can lose a little in every band but cannot add anyone, so the total may fall
  // short of 10,000 and must not pass it. A share of 333.7 people, for example, would add 333.
  EXPECT_GT(painted, people + 9000);
  EXPECT_LE(painted, people + 10000);
  EXPECT_EQ(State().GetProvince(own)->GetController().GetIndex(), Tag("WMA").GetIndex());

  screen.SetMultiplayer(true);
  ASSERT_NO_FATAL_FAILURE(clickWith(keys.shift, own));
  ASSERT_NO_FATAL_FAILURE(Frame());
  // The population is what tells here: the province is already under Westmarch's control, so
  // painting that again would change nothing to see. A second paint would have added up to 10,000
  // more.
  EXPECT_EQ(State().GetProvince(own)->GetPopulation().GetTotalPopulation(), painted) << "no paint in MP";
  screen.SetMultiplayer(false);
}

// The words the console answers itself, typed through SDL's queue, and a word on the selected province, which goes by
// command with the province put in.
TEST_F(ConsoleTest, TheConsolesOwnWordsAnswerInItsLinesAndTheSelectedProvinceGoesWithItsWord)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  screen.RequestPause(true);
  ASSERT_NO_FATAL_FAILURE(Frame());
  CConsole& console = Open(screen);
  const CCountry& egt = *screen.GetPlayerTag().GetCountry();
  // The expected texts below are built from the game's own data, so they still fit when the sample
  // country's name changes.
  const std::string name = egt.GetName().GetStdString();
  const CMap& map = *GetMap();
  int32_t x = 0;
  int32_t y = 0;
  for (; y < map.GetHeight() && map.GetProvinceIdAt(x, y) < 1; ++y)
    for (x = 0; x < map.GetWidth() && map.GetProvinceIdAt(x, y) < 1; ++x)
      ;
  // The loops stop either past the last row or on a pixel whose province id is at least 1. A y
  // below the height therefore means that x and y lie on a real province, which "getprov" can
  // name.
  ASSERT_LT(y, map.GetHeight());
  const CProvince& atPixel = *State().GetProvince(map.GetProvinceIdAt(x, y));
  // Needed twice: to show that "debug render trees" flips one bit and no other, and to put the
  // setting back.
  const uint32_t layers = GetSettings()->GetMapRenderingOptions().GetLayerMask();
  struct SCase
  {
    std::string line;
    std::vector<std::string> lines;
  };
  // The switch may stand either way when the test begins, so the two expected texts swap with it.
  // Entering the word twice brings it back.
  const bool accepting = IsAcceptActionOn();
  // The order counts. The pairs switch something on and off again, "fillpyramid" has to come while
  // no province is selected, and the files checked below are written by the last lines.
  const std::vector<SCase> cases = {
      {"view", {}},
      {"researchs", {"Unknown command 'researchs'."}},
      {"researchs EGT", {"Research for " + name, "No tech progress for " + name}},
      {"productions EGT EGT", {"Unknown command 'productions'."}},
      {"getprov " + std::to_string(x) + " " + std::to_string(y),
       {"province: " + std::to_string(atPixel.GetId()) + " " + atPixel.GetName().GetStdString()}},
      {"getprov 1", {"Unknown command 'getprov'."}},
      {"acceptaction", {accepting ? "AI now uses normal responses to diplomatic actions." : "AI now always accepts all diplomatic actions"}},
      {"acceptaction", {accepting ? "AI now always accepts all diplomatic actions" : "AI now uses normal responses to diplomatic actions."}},
      {"debug yesmen", {"AI now always responds favorably"}},
      {"debug yesmen", {"AI now uses normal responses."}},
      {"debug render trees", {}},
      {"debug tooltip", {}},
      // Nothing is selected: the word goes nowhere.
      {"fillpyramid", {}},
      // The edit line takes about twenty characters: short names.
      {"unitlist u.txt", {"Unknown command 'unitlist'."}},
      {"unitlist ../u EGT", {"Invalid file name '../u'."}},
      {"unitlist n.txt XXX", {}},
      {"unitlist u.txt EGT", {}},
  };
  for (const SCase& c : cases)
  {
    // Cleared before each case so that the list holds the answers to this line alone.
    console.ClearLines();
    ASSERT_NO_FATAL_FAILURE(Enter(c.line.c_str()));
    EXPECT_EQ(Strings(console.GetLines()), c.lines) << c.line;
  }
  // XOR with 1 flips the lowest bit whichever way it stood. An equal result also shows that the
  // other layers were left as they were.
  EXPECT_EQ(GetSettings()->GetMapRenderingOptions().GetLayerMask(), layers ^ 1u) << "the trees switched";
  // One line a unit: its name, its order, its daily supply and fuel.
  EXPECT_FALSE(VirtualFileSystem::Exists(CString("n.txt")));
  // The file is read whole in chunks; Read gives the number of bytes it got, and zero or less ends
  // the loop.
  std::string written;
  {
    VirtualFileHandle file;
    ASSERT_TRUE(file.Open(VirtualFileHandle::MODE_READ, CString("u.txt")));
    char chunk[4096];
    for (int64_t read = 0; (read = file.Read(chunk, 1, sizeof chunk)) > 0;)
      written.append(chunk, static_cast<size_t>(read));
  }
  ASSERT_FALSE(egt.GetUnits().IsEmpty());
  const CUnit& first = *egt.GetUnits().GetHeadData();
  // The cut takes in the newline. Were there none, npos + 1 would wrap to 0 and give an empty
  // string, which fails the comparison instead of passing by chance.
  EXPECT_EQ(written.substr(0, written.find('\n') + 1),
            first.GetName().GetStdString() + ";" + (first.GetOrder() != nullptr ? first.GetOrder()->GetName().GetStdString() : "") +
                ";" + CString(first.GetSupplyConsumption(), 1).GetStdString() + ";" +
                CString(first.GetFuelConsumption(), 1).GetStdString() + "\n");
  // One newline for each unit of the country, so the file neither skips a unit nor adds a heading.
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), static_cast<std::ptrdiff_t>(egt.GetUnits().GetSize()));
  EXPECT_TRUE(CInGameScreen::IsTooltipDebugOn());
  console.ClearLines();
  ASSERT_NO_FATAL_FAILURE(Enter("debug render"));
  const std::vector<std::string> listed = Strings(console.GetLines());
  // Twelve lines, of which the console keeps the latest ten: from the borders to the closing rule.
  ASSERT_EQ(listed.size(), static_cast<size_t>(CConsole::LINE_LIMIT));
  // The first two of the twelve lines have been pushed out, so index 0 is the third line printed.
  // The texts carry their own tabs and newline, which the console keeps as they are.
  EXPECT_EQ(listed[0], std::string("\t\tBorders:\t") + ((GetSettings()->GetMapRenderingOptions().GetVisibleLayers() & 2u) != 0 ? "yes\n" : "no\n"));
  EXPECT_EQ(listed[8], std::string("\t\tEffects:\t") + ((GetSettings()->GetMapRenderingOptions().GetVisibleLayers() & 1024u) != 0 ? "yes\n" : "no\n"));
  EXPECT_EQ(listed[9], "----------------------------------\n");
  // The earlier "debug render trees" left the mask flipped; it goes back to what the test found.
  GetSettings()->GetMapRenderingOptions().SetLayerMask(layers);
  // A static switch of the class, so it would stay on after this screen is gone.
  CInGameScreen::SetTooltipDebug(false);

  // With a province selected its id goes after the word, and the command fills that pyramid.
  CProvince& selected = *State().GetProvince(egt.GetCapitalId());
  screen.GetSelection().Add(selected);
  // A copy from before the command, as the province's own bands are rewritten by it.
  const std::vector<int32_t> bands = selected.GetPopulation().GetBands();
  ASSERT_NO_FATAL_FAILURE(Enter("fillpyramid"));
  ASSERT_NO_FATAL_FAILURE(Frame());
  EXPECT_NE(selected.GetPopulation().GetBands(), bands);

  // A factory at a level where the selected province has none; one it has stays.
  CProvince* bare = nullptr;
  // The first owned province without an economy building is taken. One that already has a building
  // would not do, because the word leaves such a province as it is.
  for (const int32_t id : egt.GetOwnedProvinces())
    if (CProvince* owned = State().GetProvince(id); bare == nullptr && owned != nullptr &&
                                                    owned->GetProvinceEconomy().GetEconomyBuilding() == nullptr)
      bare = owned;
  ASSERT_NE(bare, nullptr);
  // The capital is still selected from the step before; without this the word would go out with
  // two provinces selected.
  screen.GetSelection().Clear();
  screen.GetSelection().Add(*bare);
  ASSERT_NO_FATAL_FAILURE(Enter("sebl textile_mill 3"));
  ASSERT_NO_FATAL_FAILURE(Frame());
  const CEconomyBuilding* built = bare->GetProvinceEconomy().GetEconomyBuilding();
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->GetTemplate()->GetKey(), "textile_mill");
  // Level 3 was asked for, but the template sets the ceiling: with a maximum of 2 the building
  // would stand at 2.
  EXPECT_EQ(built->GetCurrent(), std::min(CFixedPoint(3), built->GetMaxLevel())) << "the level, within the template's";
  EXPECT_GT(built->GetCurrent(), CFixedPoint());
  ASSERT_NO_FATAL_FAILURE(Enter("sebl furniture_factory 5"));
  ASSERT_NO_FATAL_FAILURE(Frame());
  // The province already has a building, so the second key is ignored and the textile mill
  // remains.
  EXPECT_EQ(bare->GetProvinceEconomy().GetEconomyBuilding()->GetTemplate()->GetKey(), "textile_mill");

  // The selected province renamed by command, kept by a save; no name renames nothing.
  const CString before = bare->GetName();
  ASSERT_NO_FATAL_FAILURE(Enter("rp"));
  ASSERT_NO_FATAL_FAILURE(Frame());
  EXPECT_EQ(bare->GetName(), before);
  ASSERT_NO_FATAL_FAILURE(Enter("rp Newmarsh"));
  ASSERT_NO_FATAL_FAILURE(Frame());
  EXPECT_EQ(bare->GetName(), "Newmarsh");
  // The id is kept because the pointer belongs to the game from before the load.
  const int32_t renamed = bare->GetId();
  MemoryWriter saved(false);
  saved.Writer().WriteGameState(State());
  ASSERT_NO_FATAL_FAILURE(LoadTheGameAsSaved());
  State().SetController(Tag("EGT"), 1);
  EXPECT_EQ(State().GetProvince(renamed)->GetName(), "Newmarsh");
  MemoryWriter again(false);
  again.Writer().WriteGameState(State());
  EXPECT_TRUE(saved.Bytes() == again.Bytes()) << "the loaded game saves the same bytes";
}

// Words the console answers itself for the computer players, the map and the nuclear forces: texts for a wrong
// use, the map mode, the economy handed to the computer, an object on the map, and the strike whose brink goes by
// command.
TEST_F(ConsoleTest, ComputerMapAndNuclearWordsAnswerInTheLinesAndPostWhatChangesTheGame)
{
  // The words here work at different speeds: the texts are there at once, while whatever goes by
  // command shows after a frame. The checks of the posted changes are therefore gathered at the
  // end.
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  screen.RequestPause(true);
  ASSERT_NO_FATAL_FAILURE(Frame());
  CConsole& console = Open(screen);
  const CCountry& wma = *Tag("WMA").GetCountry();
  const CNuclearForces& forces = wma.GetNuclearForces();
  const int32_t capital = Tag("EGT").GetCountry()->GetCapitalId();
  // The actor spawned by the last case is expected in this layer; its object count is compared
  // before and after.
  CScene& layer = screen.GetGraphicalMap()->GetLayer(15);
  // A country without spy cards, and the card the console picks of one with them: the first draw of a fresh
  // generator among its cards, sent on its first action.
  ASSERT_FALSE(wma.GetSpyCards().empty());
  const char* cardless = nullptr;
  // Takes the first of the three without spy cards, so the test does not depend on which sample
  // country that is.
  for (const char* tag : {"DUN", "LKL", "EGT"})
    if (cardless == nullptr && Tag(tag).GetCountry()->GetSpyCards().empty())
      cardless = tag;
  ASSERT_NE(cardless, nullptr);
  // A default-made mt19937 starts from a fixed seed and gives the same numbers on every platform.
  // Its first is 3499211612, so with three cards the index would be 2. That is how the test can
  // name the card in advance, as long as the console also draws once from a fresh generator.
  std::mt19937 draw;
  const CSpyCard& picked = *wma.GetSpyCards()[draw() % wma.GetSpyCards().size()];
  ASSERT_NE(picked.GetDefinition(), nullptr);
  const std::string pick = std::to_string(picked.GetID()) + " " +
                           picked.GetDefinition()->GetSpyActions().front()->GetName().GetStdString();
  const std::string usage = "Usage: aispy tag cardid actionstring provnumber or aispy tag (random)";
  struct SCase
  {
    std::string line;
    std::vector<std::string> lines;
  };
  const std::vector<SCase> cases = {
      {"aispy", {usage}},
      {"aispy WMA 1 x 2", {usage}},
      // A country without cards: nothing.
      {"aispy " + std::string(cardless) + " 5", {}},
      {"aispy WMA " + std::to_string(capital), {pick}},
      {"buildsilo WMA", {"Unknown command 'buildsilo'."}},
      {"aimapmode 1", {"Unknown command 'aimapmode'."}},
      {"aimapmode", {}},
      {"economyai", {}},
      {"spawnactor x", {"Syntax is spawnactor <actorname> <provinceid> [animation] [gun] [hat]"}},
      {"spawnactor nosuch 1", {"No such actor type"}},
      {"spawnactor capital " + std::to_string(capital), {}},
  };
  for (const SCase& c : cases)
  {
    console.ClearLines();
    // Counted before every line, as the number is needed from just before the actor is added.
    const size_t objects = layer.GetObjects().size();
    ASSERT_NO_FATAL_FAILURE(Enter(c.line.c_str()));
    EXPECT_EQ(Strings(console.GetLines()), c.lines) << c.line;
    // rfind with position 0 looks at the start of the text alone, so it works as a "starts with"
    // test. The "spawnactor x" and "nosuch" lines do not match it.
    if (c.line.rfind("spawnactor capital", 0) == 0)
      EXPECT_EQ(layer.GetObjects().size(), objects + 1) << "the actor on the map";
  }
  // The strike: all of the first country's missiles, on the second's provinces.
  console.ClearLines();
  // Read before the strike, since the console reports the missiles the country had when the line
  // was entered and the strike may use them up.
  const std::vector<std::string> counts{"ICBM: " + std::to_string(forces.GetNumberOfICBMs()),
                                        "SLBM: " + std::to_string(forces.GetNumberOfSLBMs())};
  ASSERT_NO_FATAL_FAILURE(Enter("armageddon WMA EGT"));
  const std::vector<std::string> strike = Strings(console.GetLines());
  ASSERT_EQ(strike.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(strike.begin(), strike.begin() + 2), counts);
  EXPECT_EQ(strike[2].rfind("Targets attacked: ", 0), 0u);
  // The number of targets depends on the map data, so the test asks for more than zero and not for
  // a fixed count.
  EXPECT_GT(std::atoi(strike[2].substr(std::string("Targets attacked: ").size()).c_str()), 0) << strike[2];
  // The strike's effect on both countries goes by command and needs this frame; the defcon values
  // below are read after it.
  ASSERT_NO_FATAL_FAILURE(Frame());
  // The strike's lines as the console shows them over the computer players' map.
  ExpectGoldenImage("screens/console_armageddon.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
  // Set by the "aimapmode" case in the table. The two words after it that succeed leave the mode
  // alone.
  EXPECT_EQ(screen.GetMapMode(), 23) << "the computer players' map";
  EXPECT_EQ(State().FindPlayerByMachine(screen.GetLocalMachineId()).GetAutomation(6), 1) << "the economy by command";
  EXPECT_TRUE(picked.IsOnMission()) << "the card sent by command";
  EXPECT_EQ(picked.GetTarget().GetIndex(), Tag("EGT").GetIndex()) << "against this machine's country";
  // Both sides of the strike end at the same level, the one that fired as well as the one hit.
  EXPECT_EQ(wma.GetDefcon(), 4);
  EXPECT_EQ(Tag("EGT").GetCountry()->GetDefcon(), 4);
  EXPECT_EQ(Tag("EGT").GetCountry()->GetNuclearForces().GetLastNuclearAttacker().GetIndex(), Tag("WMA").GetIndex());
}

namespace
{
// A file of the user folder as written, or "(none)".
std::string UserFile(const char* name)
{
  // A missing file gives "(none)" and an empty one gives "", so a test can tell "not written" from
  // "written with nothing in it".
  VirtualFileHandle file;
  if (!file.Open(VirtualFileHandle::MODE_READ, CString(name)))
    return "(none)";
  std::string text;
  char chunk[4096];
  for (int64_t read = 0; (read = file.Read(chunk, 1, sizeof chunk)) > 0;)
    text.append(chunk, static_cast<size_t>(read));
  return text;
}
} // namespace

// The developers' words of this machine: dump files in the user folder, the test window, reloads by name, the log
// switches and the map's fog and zoom.
TEST_F(ConsoleTest, DumpsTestWindowsReloadsAndDebugSwitchesAnswerOnThisMachine)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  screen.RequestPause(true);
  ASSERT_NO_FATAL_FAILURE(Frame());
  CConsole& console = Open(screen);
  // The fog is switched twice in the table, so which text comes first depends on how it stood at
  // the start.
  const bool fog = State().IsFogOfWar();
  const auto onOff = [](bool on) { return std::string(on ? "enabled" : "disabled"); };
  struct SCase
  {
    std::string line;
    std::vector<std::string> lines;
  };
  // The order matters for "rll", which repeats the last reload that worked. Before any reload it
  // is unknown; after "nosuch.gui" has worked and "x.lua" has failed it reloads "nosuch.gui". The
  // switches for fog, asserts and spies come in pairs, so they end as they began.
  const std::vector<SCase> cases = {
      {"provlist", {}},
      {"dumptechs destroyer", {}},
      {"dumptechs", {}},
      {"dumpmodel destroyer", {}},
      {"dumpmodel", {"Unknown command 'dumpmodel'."}},
      {"techmodel", {}},
      {"missinghulls", {}},
      {"ministerlist", {}},
      {"savesilos", {}},
      {"supplystat", {}},
      {"allgoods", {}},
      {"aineed", {}},
      {"reloadinterface", {}},
      {"window", {"Valid commands are: open  close"}},
      {"window x", {"Valid commands are: open <windowName> close"}},
      {"window open nosuch", {"Couldn't find that window."}},
      {"window open menu", {}},
      {"rll", {"Unknown command 'rll'."}},
      {"reload", {"Valid arguments are: file"}},
      {"reload ../x.gui", {"Failure reload file"}},
      {"reload nosuch.gui", {"nosuch.gui reloaded!"}},
      {"reload x.lua", {"Failure reload file"}},
      {"rll", {"nosuch.gui reloaded!"}},
      {"reloadtexture", {"Valid arguments are: texture_name"}},
      {"reloadtexture zz", {"Reload failed"}},
      {"reloadfx", {"Valid arguments are: effect_name"}},
      {"reloadfx zz", {"Reload failed"}},
      {"reloadfx map", {"Map reloaded!"}},
      {"loginfo",
       {"Debug LOG: " + onOff(GetSettings()->IsDebugLog()), "Combat LOG: " + onOff(GetSettings()->IsCombatLog()),
        "Important ASSERT: " + onOff(GetSettings()->IsImportantAssert())}},
      {"debug minzoom", {"To few arguments. Add zoomlevel to."}},
      {"debug fow", {fog ? "Fog of war turned off." : "Fog of war turned on."}},
      {"debug fow", {fog ? "Fog of war turned on." : "Fog of war turned off."}},
      {"debug textures", {"Texture info has been written to the debug log."}},
      // Lines longer than the edit box, read as typed and not as the box wraps them.
      {"provsnapshot", {"Unknown command 'provsnapshot'."}},
      {"provsnapshot ../economies.txt", {"Invalid file name '../economies.txt'."}},
      {"provsnapshot economies.txt", {}},
      {"debug assert", {"Asserts are now turned off."}},
      {"debug assert", {"Asserts are now turned on."}},
      {"debug spy", {"superior espionage turned on."}},
      {"debug spy", {"superior espionage turned off."}},
      {"debug color EGT 255 0", {"6 arguments needed"}},
      {"debug color XYZ 255 0 0", {"Invalid Tag"}},
      {"debug color EGT 255 0 0", {}},
      {"debug save", {"Wrong number of arguments"}},
      {"debug save XYZ", {"Invalid Tag"}},
      {"debug save EGT", {}},
      {"dialogdebug", {"The test dialogs need the countries PAL and ISR."}},
      {"dialogdebug 14", {"The test dialogs need the countries PAL and ISR."}},
      {"dialogdebug 99", {"Unknown argument '99'."}},
      {"dialogdebug negotiationsdialog", {"The test dialogs need the countries PAL and ISR."}},
      {"dialogdebug combatstartpopup", {}},
  };
  for (const SCase& c : cases)
  {
    console.ClearLines();
    ASSERT_NO_FATAL_FAILURE(Enter(c.line.c_str()));
    EXPECT_EQ(Strings(console.GetLines()), c.lines) << c.line;
    // The window has to be looked at inside the loop, straight after the line that opens it; it is
    // closed again here so that the remaining cases run without it.
    if (c.line == "window open menu")
    {
      ASSERT_NE(console.GetTestWindow(), nullptr);
      EXPECT_TRUE(console.GetTestWindow()->IsVisible());
      ASSERT_NO_FATAL_FAILURE(Enter("window close"));
      EXPECT_EQ(console.GetTestWindow(), nullptr);
    }
  }
  EXPECT_EQ(State().IsFogOfWar(), fog);
  // The second "debug assert" must have taken effect, or the tests after this one would run with
  // asserts off.
  EXPECT_TRUE(AreAssertsOn());
  // The country's new colour drawn, and written into the user folder's copy of its definition file.
  const CCountry& eastgate = *Tag("EGT").GetCountry();
  // 255 becomes exactly 1.0 and 0 exactly 0.0, so the floats can be compared without a tolerance.
  EXPECT_EQ((std::vector<float>{eastgate.GetColor().GetRed(), eastgate.GetColor().GetGreen(), eastgate.GetColor().GetBlue()}),
            (std::vector<float>{1.0f, 0.0f, 0.0f}));
  EXPECT_EQ(eastgate.GetColor(0).GetPacked(), eastgate.GetColor().GetPacked()) << "the first of its colours too";
  // The copy lies under the write folder at the same relative path as the country's definition
  // file, so the path is joined from the two.
  std::ifstream copy(std::filesystem::path(VirtualFileSystem::GetWriteFolder().GetStdString()) /
                     CCountryDataBase::GetInstance()->GetCountryFile(eastgate.GetCountryTag().GetIndex()).GetStdString(),
                     std::ios::binary);
  // A copy that could not be opened reads as an empty string, and the search below then fails.
  const std::string definition(std::istreambuf_iterator<char>(copy), {});
  EXPECT_NE(definition.find("color = { 255 0 0 }"), std::string::npos) << definition;
  // "fullscreen" switches as Alt+Enter does. Without a window manager the window does not get its focus back, so
  // the switch back is made directly.
  CGraphicsSettings& graphics = *screen.GetGraphics()->GetGraphicsSettings();
  // Remembered because the setting may stand either way at the start, and it has to be back there
  // when the test ends.
  const bool fullScreen = graphics.IsFullScreen();
  console.ClearLines();
  ASSERT_NO_FATAL_FAILURE(Enter("fullscreen"));
  EXPECT_EQ(graphics.IsFullScreen(), !fullScreen);
  EXPECT_EQ(Strings(console.GetLines()), std::vector<std::string>{});
  ToggleFullScreen(screen.GetGraphics());
  EXPECT_EQ(graphics.IsFullScreen(), fullScreen);

  // The capital's economy figures with one decimal, then its goods, each closed by ";".
  {
    const CProvince& capital = *State().GetProvince(screen.GetPlayerTag().GetCountry()->GetCapitalId());
    const CProvinceEconomy& economy = capital.GetProvinceEconomy();
    const auto tenth = [](CFixedPoint value) { return CString(value, 1).GetStdString(); };
    // Money-like values are written with one decimal and worker counts as whole numbers. The order
    // of the fields is the order in the file, so a column added to the snapshot has to be added
    // here as well.
    std::string line = std::to_string(capital.GetId()) + ";" + tenth(economy.GetServices()) + ";" +
                       tenth(economy.GetConsumption()) + ";" + std::to_string(economy.GetServiceWorkers()) + ";" +
                       std::to_string(economy.GetFreeWorkers()) + ";" + tenth(economy.GetIncome()) + ";" +
                       tenth(economy.GetDVI()) + ";";
    for (const std::unique_ptr<CEconomyGood>& good : economy.GetResources())
      line += good->GetTemplate()->GetName().GetStdString() + ";" + tenth(good->GetAmount()) + ";";
    const std::string snapshot = UserFile("economies.txt");
    // The newline in front of both texts makes the row match from its beginning: a row for
    // province 12 is not found inside one for 112. It also lets the first row of the file match.
    EXPECT_NE(("\n" + snapshot).find("\n" + line + "\n"), std::string::npos) << line << "\n" << snapshot.substr(0, 400);
    size_t provinceCount = 0;
    // Null slots and provinces with an id of 0 or less get no row, so they are left out of the
    // count.
    for (const CProvince* province : State().GetProvinces())
      provinceCount += province != nullptr && province->GetId() > 0 ? 1 : 0;
    EXPECT_EQ(static_cast<size_t>(std::count(snapshot.begin(), snapshot.end(), '\n')), provinceCount)
        << "a line for each province";
    // The name with the parent folder was refused in the table above, and no file may have been
    // left behind by it.
    EXPECT_EQ(UserFile("../economies.txt"), "(none)");
  }
  const std::string provinces = UserFile("provlist.txt");
  EXPECT_EQ(provinces.rfind("ID;Name;Owner;Region;Count;Terrain;CenterX;CenterY\r\n", 0), 0u) << provinces;
  const CProvince& capital = *State().GetProvince(screen.GetPlayerTag().GetCountry()->GetCapitalId());
  // The line break at the front ties the match to the start of a row. The header comes first, so
  // even the first province has a break before it.
  const std::string line = "\r\n" + std::to_string(capital.GetId()) + ";" + capital.GetName().GetStdString() + ";" +
                           screen.GetPlayerTag().GetName().GetStdString() + ";";
  EXPECT_NE(provinces.find(line), std::string::npos) << provinces;
  // "dumptechs" with a unit type names its file after the type, while "dumpmodel" puts the
  // country's tag in front, so the two dumps do not overwrite each other.
  EXPECT_EQ(UserFile("destroyer.txt"), "destroyer.0 = {\n}\n") << "a type without technologies";
  EXPECT_EQ(UserFile("EGT - destroyer.txt"), "destroyer_0 = {\n}\ndestroyer_1 = {\n}\ndestroyer_2 = {\n}\n")
      << "the country's three models, none with technologies";
  EXPECT_NE(UserFile("unittechs.txt"), "(none)");
  EXPECT_NE(UserFile("techmodels.csv"), "(none)");
  // One hull that has its picture and one that has none: a dump that lists everything or nothing
  // would fail one of the two checks.
  const std::string hulls = UserFile("missing hulls.csv");
  EXPECT_EQ(hulls.find("generic;destroyer;0;"), std::string::npos) << "the data has its hull picture: " << hulls;
  EXPECT_NE(hulls.find("generic;transport_ship;0;"), std::string::npos) << "no hull picture in the data: " << hulls;
  EXPECT_EQ(UserFile("supplystat.txt").rfind("ID;Name;Supply production;Supply Need;Fuel production;Fuel need\r\n", 0), 0u);
  const std::string goods = UserFile("allgoodsstat.txt");
  EXPECT_EQ(goods.rfind("ID;Name;", 0), 0u) << goods;
  EXPECT_NE(goods.find("\r\nEGT;" + screen.GetPlayerTag().GetName().GetStdString() + ";"), std::string::npos) << goods;
  // Written on the host, where the agents are: one line per type left to build, six fields, the last at least 1.
  const std::string needs = UserFile("aineeds.csv");
  EXPECT_NE(needs, "(none)");
  // Walks the rows by their newlines; "from" moves to just after the one found. For a row such as
  // "a;b;c;d;e;2" there are five separators, and the text after the last one is read as 2. Every
  // row is checked, but the loop asks for no minimum number of them.
  for (size_t from = 0, end = 0; (end = needs.find('\n', from)) != std::string::npos; from = end + 1)
  {
    const std::string row = needs.substr(from, end - from);
    EXPECT_EQ(std::count(row.begin(), row.end(), ';'), 5) << row;
    EXPECT_GE(std::atoi(row.substr(row.rfind(';') + 1).c_str()), 1) << row;
  }
  // The sample countries' posts stand empty: no picture, the null personality.
  const std::string ministers = UserFile("minister_portraits.csv");
  // The picture field between the two separators is empty. The two rows have to stand directly
  // after one another, one for each post.
  EXPECT_NE(ministers.find("EGT;;noMinisterType\nEGT;;noMinisterType\n"), std::string::npos) << "both posts" << ministers;
  // "reloadinterface" in the table makes the country views again, so each slot must hold one
  // afterwards.
  for (int32_t index = 0; index < CInGameScreen::COUNTRY_VIEW_COUNT; ++index)
    EXPECT_NE(screen.GetCountryView(index), nullptr) << "built again: " << index;
}

// After each day of the game the console shows the counts of units, deployments and military constructions, after
// each month the log has them with the date, both only with the developers' log on.
// A world with the two countries the test dialogs are made for (neither holds land): each action dialog opens as
// the diplomacy screen opens it, the standard one shown.
TEST_F(ConsoleTest, DialogdebugOpensEachActionDialogThatPalMakesForIsr)
{
  // The two countries must be in the data before the launch, since the game reads its country list
  // then. In the plain sample data they are missing, and "dialogdebug" answers with a text
  // instead.
  const std::filesystem::path common = m_Root / "data" / "common";
  std::filesystem::create_directories(common / "countries");
  // The list is read from the data folder of the tests and written, with two lines more, under the
  // test's own root, so the data shared with the other tests stays as it is.
  std::ifstream in(std::filesystem::path(KESTREL_DATA_DIR) / "common" / "countries.txt", std::ios::binary);
  std::string countries((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  countries += "PAL = \"countries/palisade.txt\"\r\nISR = \"countries/isarn.txt\"\r\n";
  // The stream is a temporary and closes at the end of the statement, so the text is on disk
  // before the game reads it.
  std::ofstream(common / "countries.txt", std::ios::binary) << countries;
  std::ofstream(common / "countries" / "palisade.txt", std::ios::binary)
      << "color = { 120 60 160 }\r\ngraphical_culture = Generic\r\n";
  std::ofstream(common / "countries" / "isarn.txt", std::ios::binary)
      << "color = { 60 160 120 }\r\ngraphical_culture = Generic\r\n";
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  screen.RequestPause(true);
  ASSERT_NO_FATAL_FAILURE(Frame());
  // Checked first, so that a fault in the written files shows here and not as a missing dialog
  // later.
  ASSERT_TRUE(CCountryTag::Find("PAL").IsValid());
  ASSERT_TRUE(CCountryTag::Find("ISR").IsValid());
  CConsole& console = Open(screen);
  // Looks through everything the screen updates for dialogs that are open. The pointers are
  // borrowed from the screen, which owns the dialogs, so the list is asked for again in every
  // round and not kept across a frame.
  const auto openDialogs = [&screen]
  {
    std::vector<CTorDialog*> open;
    for (const std::unique_ptr<CUpdateable>& updateable : screen.GetUpdateables())
      if (auto* dialog = dynamic_cast<CTorDialog*>(updateable.get()); dialog != nullptr && dialog->IsOpen())
        open.push_back(dialog);
    return open;
  };
  // The arguments are numbers and names, and the empty one tests the word alone, as the trailing
  // blank is trimmed. "5" stands last because its dialog is left open for the picture after the
  // loop.
  for (const char* argument :
       {"", "1", "2", "3", "4", "6", "7", "8", "9", "10", "11", "12", "13", "14", "licencedialog", "expeditiondialog",
        "negotiationsdialog", "sharetechnologydialog", "defaultdialog", "5"})
  {
    // Names the argument in any failure below, since the same checks run for all of them.
    SCOPED_TRACE(argument);
    console.ClearLines();
    // Starting with no open dialog makes the count of one below mean that this line opened it.
    ASSERT_TRUE(openDialogs().empty());
    const std::string line = std::string("dialogdebug ") + argument;
    // The edit line refuses a word wider than itself: the longest argument goes to the table as a typed line would.
    if (std::string(argument) == "sharetechnologydialog")
      ASSERT_TRUE(RunConsoleCommand(console, CConsole::Tokenise(CString(line.c_str()))));
    else
      ASSERT_NO_FATAL_FAILURE(Enter(line.c_str()));
    EXPECT_EQ(Strings(console.GetLines()), std::vector<std::string>{});
    const std::vector<CTorDialog*> open = openDialogs();
    ASSERT_EQ(open.size(), 1u) << "one dialog opened";
    if (std::string(argument) == "5")
      break;
    // Declining closes the dialog and the frame after it lets the screen follow, so the next round
    // starts with none open.
    open.front()->OnDecline();
    ASSERT_NO_FATAL_FAILURE(Frame());
  }
  ExpectGoldenImage("screens/dialogdebug_nap.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}

// The day and month handlers are called directly, so no game time passes and the unit count taken
// at the start still holds.
TEST_F(ConsoleTest, WithTheDebugLogTheDayShowsTheForceCountsAndTheMonthLogsThem)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CConsole& console = *screen.GetConsole();
  // Added up over all countries, skipping empty slots, because the console shows one total for the
  // whole world.
  int32_t units = 0;
  for (const CCountry* country : State().GetCountries())
    units += country != nullptr ? country->GetUnits().GetSize() : 0;
  console.ClearLines();
  screen.OnDayPassed();
  EXPECT_TRUE(console.GetLines().empty()) << "the developers' log is off";
  // Set only now, after the first call has shown that a day prints nothing without it.
  ScopedLogSettings debug("debug_log = yes");
  RecordingLog log({LOG_VAK_DEBUG});
  screen.OnDayPassed();
  const std::vector<std::string> lines = Strings(console.GetLines());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Units: " + std::to_string(units));
  // The test works out the unit total itself; for the other two lines it checks the label and
  // leaves the number open.
  EXPECT_EQ(lines[1].rfind("Pool: ", 0), 0u);
  EXPECT_EQ(lines[2].rfind("Queue: ", 0), 0u);
  screen.OnMonthPassed();
  const std::string date = State().GetCurrentDate().ToFileNameText().GetStdString();
  // The month's text goes to the log and carries the date, unlike the day's line in the console,
  // so it is looked for among the recorded texts.
  const std::vector<std::string> logged = log.TrimmedTexts(LOG_VAK_DEBUG);
  EXPECT_NE(std::find(logged.begin(), logged.end(), "Unit count " + date + " " + std::to_string(units)), logged.end());
}

// The computer's scripts write to the console of the game's screen, hidden or shown, a line a call.
TEST_F(ConsoleTest, AComputerPlayersScriptPrintsItsLinesToTheConsole)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  // Taken without opening it: the test also shows that lines arrive while the console is hidden.
  CConsole* console = screen.GetConsole();
  ASSERT_NE(console, nullptr);
  CTorAI* ai = nullptr;
  // The first country run by the computer is used; any would do, as the script asks the minister
  // for its country.
  for (CCountry* country : State().GetCountries())
    if (ai == nullptr && country != nullptr && State().IsAIControlled(country->GetCountryTag()))
      ai = country->GetAI();
  ASSERT_NE(ai, nullptr) << "a computer player";
  // The tests' AI state has the game's classes only when asked for them; the next test's is plain again.
  struct SRegistered
  {
    // The old state is released first, because a state that already exists would not get the
    // classes from a registration set later.
    SRegistered()
    {
      ReleaseLuaAIState();
      SetLuaRegistration(RegisterLuaInterface);
    }
    // Runs on every way out of the test, a failed ASSERT included. It releases the state with the
    // classes before it clears the registration, so the next one is made without them.
    ~SRegistered()
    {
      ReleaseLuaAIState();
      SetLuaRegistration(nullptr);
    }
  } registered;
  // Must come after "registered" has been made: this is the state that has the game's classes,
  // which the script's method calls need.
  lua_State* lua = GetLuaAIState()->GetState();
  // The script defines the function that the tick below calls by name. It prints twice, to show
  // that each call makes a line of its own.
  ASSERT_TRUE(LuaInterface::RunText(lua,
                                    "function PoliticsMinister_Tick(minister)\n"
                                    "  local ai = minister:GetOwnerAI()\n"
                                    "  ai:PrintConsole('politics of ' .. tostring(minister:GetCountryTag()))\n"
                                    "  ai:PrintConsole('done')\n"
                                    "end\n",
                                    "=test"));
  CAIPoliticsMinister minister(*ai);
  // The same entry the game uses for a politics minister's tick; a true result means the script's
  // function ran.
  EXPECT_TRUE(GetScriptCalls().politicsMinisterTick(&minister));
  const std::string tag = ai->GetCountryTag().GetTag();
  EXPECT_EQ(Strings(console->GetLines()), (std::vector<std::string>{"politics of " + tag, "done"}));
  EXPECT_FALSE(console->IsVisible()) << "a line does not show the console";
}
