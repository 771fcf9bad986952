// The in-game screen's staged start on the sample world: the stages a new and a loaded game show, the progress a
// new game's production items start with, the camera on the player's capital, and the HUD it leaves.
#include "screens/ingamescreen.h"

#include "config/settings.h"
#include "country/country.h"
#include "economy/construction.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/textbox.h"
#include "ingame/mapcamera.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "net/session.h"
#include "script/keywords.h"
#include "source/screens/screenfixture.h"
#include "state/currentgamestate.h"
#include "state/player.h"
#include "support/golden.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Puts a newline after the last line too, so an empty list gives an empty text and {"a", "b"}
// gives "a\nb\n", the shape the golden files are compared in.
std::string Joined(const std::vector<std::string>& lines)
{
  std::string text;
  for (const std::string& line : lines)
    text += line + "\n";
  return text;
}
} // namespace

// One screen is checked twice over: first started on a new game from the setup room, then built
// again over the same game saved and loaded. Each start has its own golden list of stages, so a
// stage added to one kind of start shows up in that list alone.
TEST_F(InGameScreenTest, ANewGameShowsEveryStageAndALoadedOneOnlyThoseItsSaveDoesNotCarry)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  ExpectGolden("screens/newgame_stages.txt", Joined(LoadingTexts()));
  // Started: paused, the game under way, every province owed a redraw, the HUD made.
  EXPECT_TRUE(screen.IsPaused());
  EXPECT_TRUE(State().IsGameStarted());
  EXPECT_FALSE(screen.IsStartingUp());
  ASSERT_EQ(screen.GetUpdateRequests().size(), 1u);
  EXPECT_EQ(screen.GetUpdateRequests()[0].kinds, CInGameScreen::START_REFRESH);
  EXPECT_EQ(screen.GetUpdateRequests()[0].provinceId, -1);
  ASSERT_NE(screen.GetMenuBar(), nullptr);
  EXPECT_TRUE(screen.GetMenuBar()->IsVisible());
  EXPECT_EQ(screen.GetMenuBar()->GetButton("mapmode_1")->GetFrame(), 2);
  EXPECT_EQ(screen.GetMenuBar()->GetButton("mapmode_2")->GetFrame(), 1);
  ASSERT_NE(screen.GetInGameMenu(), nullptr);
  EXPECT_FALSE(screen.GetInGameMenu()->IsVisible());
  for (int32_t index = 0; index < 2; ++index)
  {
    ASSERT_NE(screen.GetPauseText(index), nullptr) << index;
    EXPECT_FALSE(screen.GetPauseText(index)->IsVisible()) << index;
  }
  ASSERT_NE(screen.GetMinimapOverlay(), nullptr);
  // The number taken off is a whole multiple of 24, so it drops out of the remainder and the
  // overlay's frame is the hour of the day: an hour count of 43800030 expects frame 6.
  EXPECT_EQ(screen.GetMinimapOverlay()->GetFrame(), (State().GetCurrentDate().GetHours() - 43800000) % 24);
  EXPECT_NE(screen.GetRenderView(), nullptr);
  EXPECT_EQ(screen.GetGraphicalMap()->GetCamera(), screen.GetMapCamera());
  EXPECT_EQ(CInGameScreen::GetCurrentSong(), -1);

  // The same game saved and loaded, a screen built over it and started.
  m_Application->SetIdler(new CFrontEnd(GetTorGraphics(), m_Application->GetGui(), m_Application.get(), {}));
  ASSERT_TRUE(m_Application->RunPass());
  LoadTheGameAsSaved();
  m_Log.Clear();
  StartBuilt(Build());
  ExpectGolden("screens/loadedgame_stages.txt", Joined(LoadingTexts()));
}

namespace
{
// The text save's blocks of the computer players' progress, in order.
std::string AIProgressBlocks(const std::string& save)
{
  // A block counts only where its key stands right after a newline, without indentation, and runs
  // to the first closing brace at the start of a line, so the indented braces of nested blocks do
  // not cut it short.
  std::string blocks;
  for (size_t at = save.find("\nai_units="); at != std::string::npos; at = save.find("\nai_units=", at + 1))
  {
    const size_t end = save.find("\n}", at);
    // The 2 takes in the newline and the brace: a block found at 100 whose end is at 140 is 42
    // characters long. A block with no such end runs to the end of the save.
    blocks += save.substr(at, end == std::string::npos ? std::string::npos : end + 2 - at);
  }
  return blocks;
}

// The first line where two texts part, with its number; empty when they are the same.
std::string FirstDifference(const std::string& a, const std::string& b)
{
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at])
    ++at;
  // Both texts must be used up to count as the same. Where one is merely the beginning of the
  // other, the difference is at the shorter one's end.
  if (at == a.size() && at == b.size())
    return {};
  // The search starts one character before the difference, because the difference may itself be a
  // newline that ends the line wanted. At 0 there is nothing before it, and 0 - 1 would wrap round
  // to a search from the end of the text.
  const size_t start = a.rfind('\n', at == 0 ? 0 : at - 1);
  const size_t from = start == std::string::npos ? 0 : start + 1;
  const auto line = [from](const std::string& text) { return text.substr(from, text.find('\n', from) - from); };
  return "line " + std::to_string(std::count(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(from), '\n') + 1) +
         ": \"" + line(a) + "\" against \"" + line(b) + "\"";
}

std::string SaveOf(const CCurrentGameState& state)
{
  MemoryWriter writer(false);
  writer.Writer().WriteGameState(state);
  // An ASSERT cannot stand in a function that returns a value, so a failed write is recorded here
  // and the bytes are returned all the same.
  EXPECT_TRUE(writer.Writer().HasNoErrors()) << writer.Writer().GetErrorText();
  return writer.Bytes();
}
} // namespace

// A game saved after some hours of play, loaded and started by a screen: its computer players stand where the saved
// game's stood (saved again at once, the same progress) and their next hour is the kept game's next hour.
TEST_F(InGameScreenTest, ALoadedGamesComputerPlayersGoOnFromTheSaveAsTheGameThatKeptRunning)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CCurrentGameState& state = State();
  // Runs the game hour by hour. Its ASSERTs leave only the lambda, which is why the calls are
  // wrapped in ASSERT_NO_FATAL_FAILURE.
  const auto runHours = [this, &state](int32_t hours)
  {
    for (int32_t hour = 0; hour < hours; ++hour)
    {
      const int32_t before = state.GetCurrentDate().GetHours();
      // Each frame hands the clock the seconds of one hour at the present speed. An hour that has
      // not come after 20 frames fails below, and so does a frame that runs two.
      for (int32_t frame = 0; frame < 20 && state.GetCurrentDate().GetHours() == before; ++frame)
      {
        state.AdvanceClock(CCurrentGameState::GetSecondsPerHour(state.GetSpeed()));
        ASSERT_TRUE(m_Application->RunPass());
      }
      ASSERT_EQ(state.GetCurrentDate().GetHours(), before + 1);
    }
  };
  screen.SetPaused(false);
  ASSERT_NO_FATAL_FAILURE(runHours(30));
  const std::string save = SaveOf(state);
  const std::string saved = AIProgressBlocks(save);
  ASSERT_NE(saved.find("ministers="), std::string::npos) << saved;
  ASSERT_NO_FATAL_FAILURE(runHours(1));
  const std::string keptNext = AIProgressBlocks(SaveOf(state));
  // Were the progress unchanged by the hour, the last comparison would pass even for loaded
  // computer players that stood still.
  ASSERT_NE(keptNext, saved) << "the hour moved the ministers on";

  // Seated again as the setup room seats the player after a load (the save holds no machine's seat).
  const CPlayer local = state.GetLocalPlayer();
  // Kept before the reset and the load, which replace the contents of the state that the reference
  // still names.
  const CCountryTag country = state.GetLocalCountry();
  const int32_t controller = state.GetController(country);
  ASSERT_EQ(country, Tag("EGT"));
  m_Application->SetIdler(new CFrontEnd(GetTorGraphics(), m_Application->GetGui(), m_Application.get(), {}));
  ASSERT_TRUE(m_Application->RunPass());
  ResetGameToStartDate(true);
  ASSERT_TRUE(state.LoadSaveGame(*MakeReader(save, false, "save")));
  if (!state.HasLocalPlayer())
    state.AddPlayer(local);
  state.SetController(country, controller);
  CInGameScreen& loaded = StartBuilt(Build());
  // Compared while the loaded screen is still paused, before an hour can move the progress on. The
  // text compared is the first differing line, so a failure prints that line and not the whole
  // blocks.
  EXPECT_EQ(FirstDifference(AIProgressBlocks(SaveOf(state)), saved), "") << "saved again at once";
  loaded.SetPaused(false);
  ASSERT_NO_FATAL_FAILURE(runHours(1));
  EXPECT_EQ(FirstDifference(AIProgressBlocks(SaveOf(state)), keptNext), "") << "the next hour";
}

namespace
{
// A production item whose recomputed duration the test gives.
class CTimedConstruction : public CConstruction
{
public:
  explicit CTimedConstruction(CFixedPoint recomputed) : CConstruction(KEYWORD_CONVOY), m_Recomputed(recomputed) {}
  bool Recalculate() override { return true; }
  int32_t GetTypeToken() const override { return KEYWORD_CONVOY; }
  // Stands in for the real cost calculation, so the duration after recomputing is exactly the one
  // the case names.
  void CalcCost() override { SetDuration(m_Recomputed); }

private:
  CFixedPoint m_Recomputed;
};
} // namespace

// A negative loaded duration is a percentage already built: -50 on 30 starts at 15, and -95 on 10
// at 9.5. A positive one is the time left: 12 on 30 starts at 18, while 40 on 30 starts at 0 and
// not at -10. The item ends with the recomputed duration in each case.
TEST(GameStartConstruction, ANewGamesItemStartsWithTheShareBuiltOrTheTimeStillToGo)
{
  struct SCase
  {
    const char* loaded;
    const char* recomputed;
    const char* progress;
  };
  const SCase cases[] = {
      {"-50", "30", "15"}, {"-95", "30", "24.5"}, {"-95", "10", "9.5"}, {"12", "30", "18"}, {"40", "30", "0"},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(std::string(c.loaded) + " on " + c.recomputed);
    CTimedConstruction item(CFixedPoint::FromText(c.recomputed));
    item.SetDuration(CFixedPoint::FromText(c.loaded));
    CInGameScreen::AdaptConstructionProgress(item);
    EXPECT_EQ(item.GetProgress(), CFixedPoint::FromText(c.progress));
    EXPECT_EQ(item.GetDuration(), CFixedPoint::FromText(c.recomputed));
  }
}

TEST_F(InGameScreenTest, TheStartCentresTheCameraOnThePlayersCapitalAndWithoutOneLeavesIt)
{
  StartFrontEnd();
  const CCountry& eastgate = *Tag("EGT").GetCountry();
  const CProvince* capital = State().GetProvince(eastgate.GetActingCapitalId());
  ASSERT_NE(capital, nullptr);
  const CProvinceTemplate& place = *capital->GetTemplate();
  // A country of the table that owns nothing at the date has no capital to choose.
  CCountryTag landless;
  // The table may hold null entries. With no break, the last country that fits is the one used.
  for (const CCountry* country : State().GetCountries())
    if (country != nullptr && country->GetCountryTag().IsValid() && !country->Exists())
      landless = country->GetCountryTag();
  ASSERT_TRUE(landless.IsValid());
  struct SCase
  {
    const char* name;
    CCountryTag player;
    bool centred;
  };
  for (const SCase& c : {SCase{"a capital", Tag("EGT"), true}, SCase{"none", landless, false}})
  {
    SCOPED_TRACE(c.name);
    // Drops the players already seated, so that the one added below, under this machine's id, is
    // the only one.
    State().ResetPlayers();
    CPlayer player("player", m_Application->GetSession()->GetMachineId());
    player.SetCountry(c.player);
    State().AddPlayer(player);
    std::unique_ptr<CInGameScreen> built = Build();
    CMapCamera& camera = *built->GetMapCamera();
    // Set between building and starting, so that whatever differs afterwards is the start's doing:
    // with a capital the camera must leave this point, without one it must still be there. The
    // hold is set for the same reason, and both cases expect it released.
    camera.SetPosition(123.0f, 45.0f);
    camera.SetHold(true);
    CInGameScreen& screen = StartBuilt(std::move(built));
    const CPoint<float> expected =
        c.centred ? CPoint<float>(static_cast<float>(place.GetCenterX()), static_cast<float>(place.GetCenterY()))
                  : CPoint<float>(123.0f, 45.0f);
    EXPECT_EQ(screen.GetMapCamera()->GetPosition().x, expected.x);
    EXPECT_EQ(screen.GetMapCamera()->GetPosition().y, expected.y);
    EXPECT_FALSE(screen.GetMapCamera()->IsHeld());
    // The front end takes over again before the reset, so the next case builds its screen on a
    // game back at its start date. The screen of this case is not used past here.
    m_Application->SetIdler(new CFrontEnd(GetTorGraphics(), m_Application->GetGui(), m_Application.get(), {}));
    ASSERT_TRUE(m_Application->RunPass());
    ResetGameToStartDate(true);
  }
}

TEST_F(InGameScreenTest, ALayoutWithoutTheMenuBarIsReportedAndTheGameStillStartsDrawsAndRuns)
{
  // Read as binary so that the layout's line ends reach the changed copy as they are.
  std::ifstream in(std::string(KESTREL_DATA_DIR) + "/interface/menubar.gui", std::ios::binary);
  std::string layout((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t at = layout.find("name = \"menubar\"");
  // Without the name there is nothing to rename: replace would throw on npos.
  ASSERT_NE(at, std::string::npos);
  layout.replace(at, std::string("name = \"menubar\"").size(), "name = \"other_bar\"");
  // The changed layout has to be in place before the launch, which makes the HUD from it.
  Put("interface/menubar.gui", layout);
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  EXPECT_TRUE(m_Log.Contains("No window type 'menubar'\n")) << "the GUI names what is missing";
  EXPECT_EQ(screen.GetMenuBar(), nullptr);
  EXPECT_NE(screen.GetInGameMenu(), nullptr) << "the rest of the HUD is there";
  const CTorDate start = State().GetCurrentDate();
  screen.SetPaused(false);
  // Clears what the launch recorded, so a Present found at the end comes from the frames run
  // below.
  m_BackEnd.record->Clear();
  // Frames run the game's hours; each frame draws and presents.
  for (int frame = 0; frame < 200 && State().GetCurrentDate() == start; ++frame)
  {
    State().AdvanceClock(CCurrentGameState::GetSecondsPerHour(State().GetSpeed()));
    ASSERT_TRUE(m_Application->RunPass());
  }
  // The loop also ends after 200 frames with the date unmoved, and this check tells the two
  // endings apart.
  EXPECT_GT(State().GetCurrentDate().GetHours(), start.GetHours());
  EXPECT_FALSE(m_BackEnd.LinesStartingWith({"Present("}).empty());
}
