/*
 * Builds the application object on the fixture's recording devices, mostly runs its Init over a
 * small world laid out under the data folder, and checks what it made: databases, history, sounds,
 * graphics, interface, map and sessions. Log lines are read back by category and serve as the
 * record of which steps ran and in which order. Much of what Init creates can be reached through
 * global functions and outlives a single call, so tests take it down in a fixed order, the
 * application's own parts before the graphics object they stand on. The checksum tests need no
 * Init: they write files, call CreateChecksum and compare its log or its number.
 */
#include "application/torapplication.h"
#include "map/map.h"

#include "animation/animationmanager.h"
#include "scene/zormeshtype.h"
#include "app/reloadregistry.h"
#include "frontend/frontend.h"
#include "support/bareidler.h"
#include "core/random.h"
#include "country/country.h"
#include "kestrellib/net/testcommands.h"
#include "log/logcategories.h"
#include "economy/building.h"
#include "map/areas.h"
#include "map/convoyshipcount.h"
#include "modifier/staticmodifier.h"
#include "province/province.h"
#include "net/localconnection.h"
#include "net/session.h"
#include "state/currentgamestate.h"
#include "source/application/gamefixture.h"
#include "source/config/directorysettingsaccess.h"
#include "graphics/torbitmapfont.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "graphics/projection.h"
#include "graphics/unitarrow.h"
#include "gui/torgui.h"
#include "kestrellib/scene/loadrecordingtype.h"
#include "script/keywords.h"
#include "support/recordingbackend.h"
#include "support/scriptio.h"

#include "unit/subunitdatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// "path: checksum" lines as the checksum log holds them.
std::string Lines(const std::vector<std::pair<std::string, int32_t>>& entries)
{
  std::string text;
  // The number is printed with its sign, and each entry stands in quotes: "a.txt" with -5 gives
  // "a.txt: -5" between quotation marks, then a carriage return and a newline.
  for (const auto& [path, checksum] : entries)
    text += "\"" + path + ": " + std::to_string(checksum) + "\"\r\n";
  return text;
}

// The upper 16 bits hold the sum of the bytes, the lower 16 the sum of the running sums. For "abc"
// that is 97 + 98 + 99 = 294 above and 97 + 195 + 294 = 586 below: 294 * 65536 + 586 = 19268170.
constexpr int32_t ABC = 19268170;     // "abc"
// With one byte both halves are 255: 255 * 65536 + 255.
constexpr int32_t FF = 16711935;      // one byte 0xFF
// The zero bytes leave the upper half at 17 but add to the lower one again, 17 four times, which
// makes 68: 17 * 65536 + 68 = 1114180. The length of a file thus counts, not only its bytes other
// than zero.
constexpr int32_t STAMP = 1114180;    // the cache stamp's bytes 17, 0, 0, 0, counted whether written or not
} // namespace

using TorApplicationTest = GameTest;

TEST_F(TorApplicationTest, TheApplicationNamesItselfAndItsBuild)
{
  CTorApplication& application = Make();
  EXPECT_EQ(application.GetTitle().GetString(), "Marlgrave");
  const std::string build = application.GetBuildVersion().GetName().GetString();
  EXPECT_EQ(build, GetBuildText().GetString());
  // "Vak v0.85 Feb  1 2014 03:10:42"
  ASSERT_EQ(build.size(), 30u) << build;
  // Ten characters of name and version, eleven of a date whose day is padded to two places, a
  // blank at index 21, then eight of a time that begins at 22 and has its first colon at 24. The
  // sum is the 30 checked above, which also keeps the two index accesses in range.
  EXPECT_EQ(build.substr(0, 10), "Vak v0.85 ");
  EXPECT_EQ(build[21], ' ');
  EXPECT_EQ(build[24], ':');
  EXPECT_EQ(application.GetBuildVersion().GetMinValue().GetRaw(), 1010);
}

TEST_F(TorApplicationTest, InitStartsTheDevicesAndLeavesTheFrontEndAsked)
{
  CopySampleWorldWithTexts();
  // These three volumes are worked into the numbers expected further down; a change here has to be
  // followed there.
  m_Settings.ReadFile(*MakeReader("master_volume = 50 sound_fx_volume = 80 music_volume = 100"));
  CTorApplication& application = Make();
  EXPECT_EQ(m_Windows.cursorCount, -1);
  application.Init();

  const std::vector<std::string> system = Logged(LOG_KERNEL_RELEASE);
  ASSERT_GE(system.size(), 6u);
  // Only the first six lines are compared. The category goes on with other lines, whose number is
  // left open.
  EXPECT_EQ(std::vector<std::string>(system.begin(), system.begin() + 6),
            (std::vector<std::string>{"Initialise Defines", "App Init", "Cursors Defines", "Sound...",
                                      "Initialise Graphics...", "Graphics Done"}));
  // The databases in their order, then the checksum.
  const std::vector<std::string> setup = Logged(LOG_SETUP);
  std::vector<std::string> stages;
  // The setup category also takes lines of other kinds, so the stages are picked out by their
  // common word.
  for (const std::string& line : setup)
    if (line.find("Initialized") != std::string::npos)
      stages.push_back(line);
  // The order is compared exactly, and so is the wording, down to the two blanks after
  // "CSubUnitDataBase". The technologies come in two phases, one before the unit types and one
  // after them, and the history is the last stage, when map and countries are there.
  EXPECT_EQ(stages, (std::vector<std::string>{
                        "IdeologyDataBase Initialized", "LawDataBase Initialized",
                        "TechnologyDatabase Phase #1 Initialized", "Static Modifiers Initialized",
                        "MinisterTypeDataBase Initialized", "GovernmentPositionDataBase Initialized",
                        "BuildingDatabase Initialized", "GovernmentDatabase Initialized", "Map Initialized",
                        "CSubUnitDataBase  Initialized", "CombatEvents Modifiers Initialized",
                        "TechnologyDatabase Phase #2 Initialized", "IdeasDataBase Initialized",
                        "PolicyDataBase Initialized", "CountryDatabase Initialized",
                        "Historical Models Initialized", "Traits Modifiers Initialized",
                        "OccupationPolicyDataBase Initialized", "Triggered Modifiers Initialized",
                        "On Actions Initialized", "Rebel Types Initialized", "History Initialized"}));
  EXPECT_EQ(setup.back(), "Testversion 4(settings)");
  EXPECT_NE(GetMap(), nullptr);
  EXPECT_EQ(application.GetVersion().GetName().GetString(), "Vak 1.0");
  EXPECT_EQ(application.GetVersion().GetExecutable(), 668);
  EXPECT_EQ(application.GetVersion().GetData(), 667);

  const std::vector<std::string> cursors = {
      "gfx/cursors/normal.cur",       "gfx/cursors/busy.ani",         "gfx/cursors/cant_move.cur",
      "gfx/cursors/dragselect.ani",   "gfx/cursors/selected.cur",     "gfx/cursors/no_move.ani",
      "gfx/cursors/friendly_move.ani", "gfx/cursors/attack_move.ani", "gfx/cursors/embark.cur",
      "gfx/cursors/exploration.cur",  "gfx/cursors/deploy_valid.ani", "gfx/cursors/deploy_not_valid.cur",
      "gfx/cursors/objective.cur"};
  // The whole list is compared, so a cursor loaded twice, left out or moved to another place fails
  // the test.
  EXPECT_EQ(Mouse().files, cursors);
  EXPECT_EQ(Mouse().cursors, std::vector<int32_t>{1});
  EXPECT_EQ(m_Windows.cursorCount, 1);

  // Each volume is scaled by the master volume of 50 percent: 0.8 * 0.5 = 0.4 for the effects and
  // 1.0 * 0.5 = 0.5 for the music. A single entry means that each was applied once.
  EXPECT_EQ(m_Journal.effects, std::vector<float>{0.4f});
  EXPECT_EQ(m_Journal.music, std::vector<float>{0.5f});
  EXPECT_EQ(m_Journal.played, std::vector<std::string>{"music/ww3.mp3"});
  EXPECT_EQ(m_Journal.starts, 1);
  EXPECT_GE(GetSoundIndex("click", false), 0);

  EXPECT_NE(dynamic_cast<CFrontEnd*>(application.GetPendingIdler()), nullptr);
  // Init does not enter the front end itself; it leaves the switch for the next pass.
  EXPECT_TRUE(application.IsIdlerSwitchPending());
  EXPECT_NE(GetDefines(), nullptr);
  // The ship count starts at the value from the defines with its fraction cut off.
  EXPECT_EQ(CConvoyShipCount::GetInstance()->GetCount(),
            GetDefines()->GetEconomy(DEFINE_ECONOMY_GLOBAL_TRANSPORT_CAPACITY).GetTruncated());
  // The sample world's unit types with the null type (the militia's too, and the missile submarine, its missile
  // and the strategic bomber, the destroyer's gun), the anti-air complex on destroyers, its upgrades.
  const CSubUnitDataBase& types = *GetSubUnitDataBase();
  EXPECT_EQ(types.GetCount(), 17);
  EXPECT_NE(types.GetNamedSubUnit(NAMED_BALLISTIC_MISSILE_SUBMARINE), nullptr);
  EXPECT_NE(types.GetNamedSubUnit(NAMED_SLBM_COMPLEX), nullptr);
  EXPECT_EQ(types.GetNamedSubUnit(NAMED_MR_AA_COMPLEX)->GetInstallTo(),
            std::vector<const CSubUnitDefinition*>{types.GetNamedSubUnit(NAMED_DESTROYER)});
  // An upgrade list is kept by index and holds indices, so both sides are translated from the
  // named types and not written as numbers, which would shift when the sample world gains a type.
  EXPECT_EQ(types.GetUpgrades(types.GetNamedSubUnit(NAMED_INFANTRY_BRIGADE)->GetIndex()),
            std::vector<int32_t>{types.GetNamedSubUnit(NAMED_ARMOR_BRIGADE)->GetIndex()});
  EXPECT_TRUE(Logged(LOG_ERROR).empty());
}

TEST_F(TorApplicationTest, TheWorldStartsAtTheStartDateWithTheHistoryUpToIt)
{
  CopySampleWorldWithTexts();
  // Highmoor's file as the sample world has it, with a tag no country has.
  Put("history/Provinces/2 - Highmoor.txt",
      "owner = WMA\r\nadd_core = WMA\r\nadd_core = NOP\r\n1935.1.1 = { add_core = LKL controller = LKL }\r\n"
      "1945.1.1 = { owner = LKL }\r\n");
  // Names that give no province of the map.
  Put("history/Provinces/0 - Nowhere.txt", "owner = LKL\r\n");
  // The number at the front of a file name selects the province. 0 and 999 select none, and the
  // files are passed over without a line in the error log.
  Put("history/Provinces/999 - Beyond.txt", "owner = LKL\r\n");
  // The file lies one folder deeper and its controller is a tag that no country has.
  Put("history/Provinces/sub/9 - Dunmere.txt", "controller = XXX\r\n");
  Make().Init();

  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  EXPECT_EQ(state.GetCurrentDate(), GetDefines()->GetStartDate());
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  const CCountryTag wma = countries.GetCountryByTag("WMA");
  const CCountryTag lkl = countries.GetCountryByTag("LKL");
  // The undated lines make WMA the owner, the entry of 1935 lies before the start in 1936 and
  // gives LKL a core and control, and the entry of 1945 lies after it. WMA therefore still owns
  // the province while LKL controls it.
  const CProvince& highmoor = *state.GetProvince(2);
  EXPECT_EQ(highmoor.GetOwner(), wma);
  EXPECT_EQ(highmoor.GetController(), lkl);
  EXPECT_TRUE(highmoor.HasCore(wma));
  EXPECT_TRUE(highmoor.HasCore(lkl));
  // Westmark: owner and controller from the undated owner; the change of 1945 waits.
  const CProvince& westmark = *state.GetProvince(1);
  EXPECT_EQ(westmark.GetOwner(), wma);
  EXPECT_EQ(westmark.GetController(), wma);
  EXPECT_EQ(westmark.GetCores().GetSize(), 2);
  // "XXX" is no country; the sub-folder is read too.
  EXPECT_EQ(state.GetProvince(9)->GetController(), CCountryTag());
  EXPECT_FALSE(state.GetProvince(9)->GetOwner() == CCountryTag());
  EXPECT_EQ(state.GetProvince(10)->GetOwner(), CCountryTag());
  EXPECT_NE(state.GetProvince(1)->GetOwnerArea(), nullptr);

  const std::vector<std::string> errors = Logged(LOG_ERROR);
  // This is the complete error log: neither the two files without a province nor the unknown
  // controller adds a line.
  EXPECT_EQ(errors, std::vector<std::string>{"Unknown countrytag NOP for add-core in Highmoor"});
  const std::vector<std::string> game = Logged(LOG_GAME);
  EXPECT_EQ(std::count(game.begin(), game.end(), "Executing History from -1.1.1.0 to  2.1.1.0"), 1);
  EXPECT_EQ(std::count(game.begin(), game.end(), "Executing History from 2.1.1.0 to  1936.1.1.1"), 1);
}

TEST_F(TorApplicationTest, TheSoundDevicesFollowTheMasterVolume)
{
  struct SCase
  {
    const char* settings;
    bool soundCard;
    std::vector<std::string> setup;
    std::vector<float> music;
    bool nullMusic;
  };
  // A volume of 0 and a negative one are different things: with 0 the music device is made and set
  // to silence, below 0 it is not made at all.
  const SCase cases[] = {
      // Without a sound card the music device stays; no master volume, no music.
      {"master_volume = 0", false, {"Failed to initialize sound. Sound card not installed."}, {0.0f}, false},
      // A negative master volume: the null devices, without asking for the real ones.
      {"master_volume = -1", true, {"Sound disabled (mastervolume is set to a negative value in settings.txt)."}, {},
       true},
  };
  CopySampleWorld();
  for (const SCase& c : cases)
  {
    // Journal, log and applied volumes outlive the application, so each case begins by clearing
    // them; the comparisons below expect the entries of one run only.
    ResetAppliedVolumes();
    m_Journal = SDeviceJournal();
    m_Log.Clear();
    if (!c.soundCard)
      m_Devices.createSound = [] { return static_cast<CSound*>(nullptr); };
    m_Settings.ReadFile(*MakeReader(c.settings));
    Make().Init();
    // Both cases end with the null sound device, one for lack of a card and one by the setting, so
    // callers find a device either way.
    EXPECT_NE(dynamic_cast<CNullSound*>(GetSoundDevice()), nullptr) << c.settings;
    EXPECT_EQ(dynamic_cast<GameRecordingMusic*>(GetMusicDevice()) == nullptr, c.nullMusic) << c.settings;
    const std::vector<std::string> setup = Logged(LOG_SETUP);
    ASSERT_FALSE(setup.empty());
    // Only the first line is compared, because the database stages log to the same category after
    // it.
    EXPECT_EQ(std::vector<std::string>(setup.begin(), setup.begin() + 1), c.setup) << c.settings;
    EXPECT_TRUE(m_Journal.played.empty()) << c.settings;
    EXPECT_EQ(m_Journal.starts, 0);
    // A single 0 in the first case shows that the volume was applied to the real device; the empty
    // list of the second shows that the device was never touched.
    EXPECT_EQ(m_Journal.music, c.music) << c.settings;
    EXPECT_EQ(m_Application->IsSoundDisabled(), c.nullMusic);
    // The application goes before the databases, and both go before the next Make, so the second
    // case starts from nothing.
    m_Application.reset();
    DestroyGameDatabases();
  }
}

TEST_F(TorApplicationTest, TheChecksumWalksTheLoadedFoldersTheMapAndTheProgram)
{
  // The files come in pairs, one that the game reads as data and one close to it that must not
  // count: another extension, a folder of another name, a .svn folder or a level too deep.
  Put("common/a.txt", "abc");
  Put("common/defines.lua", "abc");
  Put("common/countries/x.txt", "\xFF");
  Put("common/other/y.txt", "abc");
  Put("events/e.txt", "abc");
  // An empty file has the checksum 0 but still gets its line in the log.
  Put("missions/m.txt", "");
  Put("units/u.txt", "abc");
  Put("units/u.lua", "\xFF");
  Put("units/models/um.txt", "abc");
  Put("script/ai.lua", "abc");
  Put("script/notes.txt", "abc");
  // 129 is the smallest number of 0xFF bytes that does this: 129 * 255 = 32895 passes 32767 and
  // sets the top bit of the upper half, while 128 bytes give 32640. The result is negative as an
  // int32_t.
  Put("script/country/c.lua", std::string(129, '\xFF'));
  Put("script/other/o.lua", "abc");
  Put("technologies/t.txt", "abc");
  Put("decisions/d.txt", "abc");
  Put("history/countries/hc.txt", "abc");
  Put("history/Provinces/1.txt", "abc");
  Put("history/Provinces/region/2.txt", "\xFF");
  Put("history/Provinces/.svn/3.txt", "abc");
  Put("history/Provinces/region/.svn/4.txt", "abc");
  Put("history/wars/w.txt", "abc");
  Put("history/wars/old/w2.txt", "abc");
  Put("map/default.map", "\xFF");

  CTorApplication& application = Make();
  application.CreateChecksum();
  // 129 bytes 0xFF: the sum's top bit is set.
  constexpr int32_t HIGH = -2139119521;
  // The order is part of the check, folder after folder as they are walked. Paths are logged in
  // lower case, so "history/Provinces" comes out as "history/provinces". The two cache entries
  // appear although the test writes no such files, with the stamp's number and with 0, and the
  // program file closes the list.
  const std::string walked = Lines({{"common/a.txt", ABC},
                                    {"common/countries/x.txt", FF},
                                    {"events/e.txt", ABC},
                                    {"missions/m.txt", 0},
                                    {"units/u.txt", ABC},
                                    {"units/models/um.txt", ABC},
                                    {"script/ai.lua", ABC},
                                    {"script/country/c.lua", HIGH},
                                    {"technologies/t.txt", ABC},
                                    {"decisions/d.txt", ABC},
                                    {"history/countries/hc.txt", ABC},
                                    {"history/provinces/1.txt", ABC},
                                    {"history/provinces/region/2.txt", FF},
                                    {"history/wars/w.txt", ABC},
                                    {"map/default.map", FF},
                                    {"map/cache/time", STAMP},
                                    {"map/cache/adjacencies.bin", 0},
                                    {"program.bin", ABC}});
  const CVersion& version = application.GetBuildVersion();
  // The data number is the plain sum of the lines above: eleven files with "abc", three with 0xFF,
  // the long one and the stamp. It comes to 2419047630, which is more than an int32_t can hold and
  // turns into -1875919666. The sum is made unsigned because a signed overflow would be undefined.
  EXPECT_EQ(version.GetData(), static_cast<int32_t>(11u * ABC + 3u * FF + static_cast<uint32_t>(HIGH) +
                                                   static_cast<uint32_t>(STAMP)));
  const std::string log = Written("logs/checksum.log");
  // After the files comes one more quoted line with the version's text, which already contains the
  // finished checksum.
  EXPECT_EQ(log, walked + "\"" + version.ToString().GetString() + "\"\r\n");
  const std::vector<std::string> setup = Logged(LOG_SETUP);
  // Exactly two lines are expected, so the access to the first one below is in range.
  ASSERT_EQ(setup.size(), 2u);
  EXPECT_EQ(Logged(LOG_TIMING).size(), 1u);
  EXPECT_EQ(setup[0], "Checksum is " + version.ToString().GetString() + "    " + std::to_string(version.GetData()));

  // The log starts afresh; the same data gives the same log.
  Make().CreateChecksum();
  EXPECT_EQ(Written("logs/checksum.log"), log);
}

TEST_F(TorApplicationTest, TheChecksumChangesExactlyWhenAFileTheGameReadsAsDataChanges)
{
  const std::vector<std::string> files = {
      "common/a.txt",          "common/countries/x.txt", "events/e.txt",        "missions/m.txt",
      "units/u.txt",           "units/models/um.txt",    "script/ai.lua",       "script/country/c.lua",
      "technologies/t.txt",    "decisions/d.txt",        "history/countries/hc.txt", "history/diplomacy/d.txt",
      "history/provinces/region/2.txt", "history/wars/w.txt", "history/leaders/l.txt", "history/units/u.txt",
      "map/default.map",       "map/cache/time",         "map/cache/adjacencies.bin"};
  // Files next to the counted ones which must leave the number alone. provincecache.bin lies in
  // the same cache folder as two files that do count.
  const std::vector<std::string> others = {
      "common/defines.lua", "common/other/y.txt",       "units/u.lua",         "script/notes.txt",
      "script/other/o.lua", "history/provinces/.svn/3.txt", "history/wars/old/w.txt", "gfx/g.txt",
      "map/cache/provincecache.bin"};
  // Makes a new application for each measurement, so the number is worked out afresh and nothing
  // of an earlier walk is added to it.
  auto checksum = [this] {
    CTorApplication& application = Make();
    application.CreateChecksum();
    return application.GetBuildVersion().GetData();
  };
  for (const std::string& file : files)
    Put(file, "abc");
  for (const std::string& file : others)
    Put(file, "abc");
  const int32_t before = checksum();

  // The flag says whether a change in the group has to change the number; both groups then go
  // through the same loop.
  const std::pair<const std::vector<std::string>*, bool> groups[] = {{&files, true}, {&others, false}};
  for (const auto& [group, counts] : groups)
    for (const std::string& file : *group)
    {
      SCOPED_TRACE(file);
      // The new text is as long as the old one, so only the content can make the difference: "abd"
      // gives 295 * 65536 + 587 = 19333707, where "abc" gives 19268170.
      Put(file, "abd");
      EXPECT_EQ(checksum() != before, counts);
      // The file is put back before the next one is changed. Each comparison with the first number
      // thus concerns a single file.
      Put(file, "abc");
    }
  // If a file had not been restored, or a walk left something behind, the last number would differ
  // from the first.
  EXPECT_EQ(checksum(), before);
}

TEST_F(TorApplicationTest, AModsFoldersCountWholeBesideOrInsteadOfTheGames)
{
  // The game's own files lie beside the mod's in each folder, so the log shows whether they were
  // dropped or kept.
  Put("common/a.txt", "abc");
  Put("common/countries/x.txt", "abc");
  Put("events/e.txt", "abc");
  Put("history/countries/hc.txt", "abc");
  Put("mod/m.mod", "");
  Put("mod/m/common/extra.lua", "\xFF");
  Put("mod/m/common/countries/mine.txt", "abc");
  Put("mod/m/events/me.txt", "\xFF");
  Put("mod/m/history/countries/mine.txt", "abc");
  Put("mod/m/history/countries/deep/notes", "abc");
  Put("mod/m/history/provinces/1.txt", "abc");
  Put("mod/m/history/provinces/region/2.txt", "abc");
  // The province folders are the exception in the mod's tree: a file there that is no text file is
  // not counted, whereas "notes" without an extension is counted under countries.
  Put("mod/m/history/provinces/region/2.bak", "abc");
  Put("mod/m/map/default.map", "abc");
  // "replace" puts the mod's folder in the place of the game's, "extend" adds it after the game's.
  ASSERT_TRUE(DirectorySettingsTestAccess::LoadMod(
      *GetDirectorySettings(), "m", {{"replace", "common"}, {"extend", "events"}, {"replace", "history"}, {"extend", "map"}}));
  CTorApplication& application = Make();
  application.CreateChecksum();
  // With common and history replaced, the game's files there are gone; with events extended, both
  // files count. mine.txt of the countries appears twice, once when the mod's common folder is
  // taken whole and once when its countries folder is walked on its own. The game has no
  // default.map here, so its entry is 0, and the mod's map folder brings its own three entries.
  const std::string expected = Lines({{"mod/m/common/extra.lua", FF},
                                      {"mod/m/common/countries/mine.txt", ABC},
                                      {"mod/m/common/countries/mine.txt", ABC},
                                      {"events/e.txt", ABC},
                                      {"mod/m/events/me.txt", FF},
                                      {"mod/m/history/countries/mine.txt", ABC},
                                      {"mod/m/history/countries/deep/notes", ABC},
                                      {"mod/m/history/provinces/1.txt", ABC},
                                      {"mod/m/history/provinces/region/2.txt", ABC},
                                      {"map/default.map", 0},
                                      {"map/cache/time", STAMP},
                                      {"map/cache/adjacencies.bin", 0},
                                      {"mod/m/map/default.map", ABC},
                                      {"mod/m/map/cache/time", STAMP},
                                      {"mod/m/map/cache/adjacencies.bin", 0},
                                      {"program.bin", ABC}}) +
                               "\"" + application.GetBuildVersion().ToString().GetString() + "\"\r\n";
  EXPECT_EQ(Written("logs/checksum.log"), expected);
}

TEST_F(TorApplicationTest, TheGameSessionRunsWithTheRandomModeOffAndTheLobbysWithItOn)
{
  SRegisteredCommands registered;
  std::vector<std::pair<std::string, bool>> runs;
  // Notes the session a command ran in together with the random mode at that moment, which is the
  // only point where the mode of each pass can be seen.
  CRecordingCommand::s_OnExecute = [&runs](const CRecordingCommand& command)
  { runs.emplace_back(command.GetSourceName().GetString(), GetRandomModeFlag()); };

  CTorApplication& application = Make();
  CSession* session = application.GetSession();
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->GetName().GetString(), "InitialSession");
  EXPECT_EQ(session->GetAddressText().GetString(), "NoAdress");
  EXPECT_EQ(session->GetKind(), SESSION_KIND_LOCAL);
  EXPECT_EQ(session->GetConfiguration().GetPort(), 666);
  EXPECT_EQ(session->GetConnectionLimit(), 32);
  EXPECT_TRUE(session->GetVersion().GetName().IsEmpty());
  EXPECT_EQ(application.GetSecondSession(), nullptr);

  // Every local session of the process gets the command: each runs it in its own pass.
  CSession lobby("Lobby", "", SESSION_KIND_LOCAL, 0, 0, 0, 0, CVersion());
  // The second session is a local variable, so the application may use it but must not delete it.
  application.SetSecondSession(&lobby);
  // Starts from off, so that the "on" found after the update must have been set by it.
  SetRandomModeFlag(false);
  ASSERT_TRUE(session->PostCommand(std::make_unique<CRecordingCommand>(7)));
  application.UpdateSessions();
  // The command was posted once and to the first session, yet both run it, the game's session
  // first with the mode off and the lobby's after it with the mode on.
  EXPECT_EQ(runs, (std::vector<std::pair<std::string, bool>>{{"InitialSession", false}, {"Lobby", true}}));
  // The flag is not put back after the lobby's pass; the mode stays as the last session needed it.
  EXPECT_TRUE(GetRandomModeFlag());

  // The current session given again stays; another replaces it, and the first one's transport is gone.
  application.SetSession(session);
  // Giving the same session again must not delete it, or the pointer used from here on would
  // dangle.
  EXPECT_EQ(application.GetSession(), session);
  EXPECT_EQ(CLocalConnection::GetConnections().size(), 2u);
  // Allocated with new because the application takes over this session and deletes it when another
  // is set.
  auto* next = new CSession("Next", "", SESSION_KIND_LOCAL, 0, 0, 0, 0, CVersion());
  application.SetSession(next);
  EXPECT_EQ(application.GetSession(), next);
  // Still two connections, Next's and the lobby's: the one of the first session went as the new
  // one came.
  EXPECT_EQ(CLocalConnection::GetConnections().size(), 2u);

  // The screen controller standing for the front end pumps them once a frame.
  application.SetIdler(new CFrontEnd(nullptr, nullptr, &application, {}));
  // The first pass carries out the switch to the front end. The list is cleared afterwards, so
  // only the commands of the following pass are counted.
  ASSERT_TRUE(application.RunPass());
  runs.clear();
  ASSERT_TRUE(next->PostCommand(std::make_unique<CRecordingCommand>(8)));
  ASSERT_TRUE(application.RunPass());
  EXPECT_EQ(runs, (std::vector<std::pair<std::string, bool>>{{"Next", false}, {"Lobby", true}}));

  // Missing sessions are passed over; the lobby's session is the lobby's to delete.
  application.SetSecondSession(nullptr);
  application.SetSession(nullptr);
  runs.clear();
  application.UpdateSessions();
  EXPECT_TRUE(runs.empty());
  // The connection that is left belongs to the lobby, which is still alive on the stack; that of
  // the deleted session is gone.
  EXPECT_EQ(CLocalConnection::GetConnections().size(), 1u);
  // The flag belongs to the process and would otherwise still be on for the tests that follow.
  SetRandomModeFlag(false);
}

TEST_F(TorApplicationTest, TheDefinesAreReloadedByNameWhileTheApplicationLives)
{
  std::filesystem::create_directories(m_Root / "data" / "common");
  std::filesystem::copy_file(std::filesystem::path(KESTREL_DATA_DIR) / "common" / "defines.lua",
                             m_Root / "data" / "common" / "defines.lua");
  ASSERT_TRUE(LoadDefines());
  // Kept only to compare addresses. After the reload it must not be followed, since the defines
  // behind it have been replaced.
  const CDefines* first = GetDefines();
  Make();
  // The entry comes from the application's construction: LoadDefines alone, called before it, is
  // not what is counted here.
  EXPECT_EQ(ReloadRegistry::GetCount("defines"), 1);
  EXPECT_TRUE(ReloadChangedFile("defines"));
  ASSERT_NE(GetDefines(), nullptr);
  EXPECT_NE(GetDefines(), first);
  EXPECT_EQ(GetDefines()->GetStartDate(), CTorDate::FromText("1936.1.1.1"));

  // A script that fails keeps the defines, and the reload says so.
  Put("common/defines.lua", "defines = {");
  // Taken again because the reload above put other defines in place of the first.
  const CDefines* kept = GetDefines();
  EXPECT_FALSE(ReloadChangedFile("defines"));
  // The same address shows that the old defines are kept and not thrown away before the new script
  // has been read.
  EXPECT_EQ(GetDefines(), kept);

  m_Application.reset();
  // The entry has to go with the application, or a later reload would call into a deleted object.
  EXPECT_EQ(ReloadRegistry::GetCount("defines"), 0);
  // A name without an entry is no failure: there is nothing to reload, and the call reports
  // success.
  EXPECT_TRUE(ReloadChangedFile("defines"));
}

TEST_F(TorApplicationTest, ItsEndTakesTheWorldWithIt)
{
  CopySampleWorld();
  CTorApplication& application = Make();
  application.Init();
  ASSERT_NE(GetMap(), nullptr);
  ASSERT_NE(GetAnimationManager(), nullptr) << "made and installed by the start-up";
  // These counts are taken before the end, so the values found afterwards show that something was
  // really emptied.
  ASSERT_GT(CCountryDataBase::GetInstance()->GetCountryCount(), 1);
  ASSERT_GT(CStaticModifierTable::BUCKET_COUNT, 0u);
  ASSERT_GT(GetStaticModifiers()->GetCount(), 0);
  // The accessor hands out a reference, so a name can be assigned through it.
  application.GetVerifiedUser() = "ann";

  // The data number counts one up, the checksum log stays as written.
  const std::string log = Written("logs/checksum.log");
  const int32_t data = application.GetBuildVersion().GetData();
  application.IncrementDataChecksum();
  // Only the number held in the build version moves. No folder is walked again, which the
  // unchanged log confirms.
  EXPECT_EQ(application.GetBuildVersion().GetData(), data + 1);
  EXPECT_EQ(Written("logs/checksum.log"), log);

  m_Application.reset();
  EXPECT_EQ(GetMap(), nullptr);
  EXPECT_EQ(GetAnimationManager(), nullptr);
  EXPECT_EQ(CCurrentGameState::GetExisting(), nullptr);
  EXPECT_EQ(CCountryDataBase::GetInstance()->GetCountryCount(), 0);
  EXPECT_EQ(GetStaticModifiers()->GetCount(), 0);
  // The building database does not end at 0 like the countries and the modifiers; one entry
  // remains after clearing.
  EXPECT_EQ(CBuildingDataBase::GetInstance()->GetBuildingCount(), 1);
  // The end of the application empties this database but leaves the object itself, which the check
  // above has just used.
  CCountryDataBase::DestroyInstance();
}

TEST_F(TorApplicationTest, TheDescriptionFilesOfGameAndModAreReadAndTheirTypesLoaded)
{
  CopySampleWorldWithTexts();
  // The sample's own description file names its models.
  std::filesystem::copy(std::filesystem::path(KESTREL_DATA_DIR) / "gfx", m_Root / "data" / "gfx",
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
  // Three types for three questions: "shared" is defined again by the mod, "fromGame" by nobody
  // else, and "later" is marked for the game itself and must not be loaded by the start.
  Put("interface/base.gfx", "objectTypes = {\n\tspriteType = { name = \"shared\" }\n"
                            "\tspriteType = { name = \"fromGame\" }\n\tspriteType = { name = \"later\" loadType = \"INGAME\" }\n}\n");
  Put("mod/m.mod", "");
  // The second block holds a bare word where the reader expects something else. It stands after
  // the sprite types, which must still be read.
  Put("mod/m/interface/mod.gfx", "objectTypes = {\n\tspriteType = { name = \"shared\" loadType = \"FRONTEND\" }\n"
                                 "\tspriteType = { name = \"fromMod\" }\n}\nlightTypes = { oops }\n");
  ASSERT_TRUE(DirectorySettingsTestAccess::LoadMod(*GetDirectorySettings(), "m", {{"extend", "interface"}}));
  RecordingBackEnd backEnd;
  std::vector<std::string> calls;
  // Puts a maker of the test's own in front of Init. The graphics object is the real one, except
  // that each sprite type becomes a recording type that writes its loads into calls.
  SetTorGraphicsMaker(
      [&calls](HWND window, CGraphicsSettings& settings)
      {
        auto* graphics = new CTorGraphics(window, &settings);
        graphics->RegisterElement(KEYWORD_SPRITETYPE, [&calls] { return new CLoadRecordingType(&calls); });
        return graphics;
      });
  Make().Init();
  // The maker is taken back at once, since it refers to a local variable of this test and would
  // outlive it.
  SetTorGraphicsMaker({});

  CTorGraphics* graphics = GetTorGraphics();
  ASSERT_NE(graphics, nullptr);
  // The object types of the game's files and the mod's, with the sample's seven counter types, its smoke
  // emitter and its strike's mark, each with two particle types, the battle plans' three arrow types and three
  // map-info types, its four capital and building models, the provinces' fourteen icons and base models, the
  // units' thirteen arrow types, their three projection types and their generic figure, and the sample
  // interface's six widgets of the 3D kinds, and the ledger's pie chart.
  EXPECT_EQ(graphics->GetObjectTypes().GetCount(), 70);
  EXPECT_NE(dynamic_cast<CProjectionType*>(graphics->FindObjectType("selection_projection")), nullptr);
  EXPECT_NE(graphics->FindObjectType("Generic_Infantry_0"), nullptr);
  EXPECT_NE(dynamic_cast<CArrowType*>(graphics->FindObjectType("SupplyWarningArrow")), nullptr);
  EXPECT_NE(graphics->FindObjectType("capital"), nullptr);
  EXPECT_NE(graphics->FindObjectType("sample_smoke"), nullptr);
  EXPECT_NE(graphics->FindObjectType("nuclear_particle"), nullptr);
  EXPECT_NE(graphics->FindObjectType("division_counter"), nullptr);
  EXPECT_NE(graphics->FindObjectType("cube"), nullptr);
  EXPECT_NE(graphics->FindObjectType("MessageMapText"), nullptr);
  // The mod's files are listed after the game's: its "shared" is the one found.
  ASSERT_NE(graphics->FindObjectType("shared"), nullptr);
  // The game's definition gives no load type, so FRONTEND can only come from the mod's file.
  EXPECT_EQ(graphics->FindObjectType("shared")->GetLoadPhase(), CObjectType::LOAD_FRONTEND);
  // Sorted copies are compared, because the order of loading is not what is tested. "later" is
  // missing from the list as it belongs to another phase, and "shared" is there once although two
  // files define it.
  std::vector<std::string> loads(calls.begin(), calls.end());
  std::sort(loads.begin(), loads.end());
  // The sample's own interface sprites (the game font's text icons, the diplomacy screen's agreement icons, the
  // convoy rows' state icons, the event windows' picture frames and the counters' pictures of each sub-unit type
  // among them) are sprite types and load with the others (the popups' framed backgrounds are cornered tile types,
  // not among them).
  EXPECT_EQ(loads, (std::vector<std::string>{"load GFX_counter_infantry", "load GFX_diplomacy_icon_alliance",
                                             "load GFX_diplomacy_icon_allow_debt",
                                             "load GFX_diplomacy_icon_nonaggression", "load GFX_diplomacy_icon_war",
                                             "load GFX_diplomacy_military_access_them",
                                             "load GFX_diplomacy_military_access_us", "load GFX_escort_select",
                                             "load GFX_escort_select_red", "load GFX_event_no_image",
                                             "load GFX_listbox_background",
                                             "load GFX_map_counter_",
                                             "load GFX_map_counter_armor_brigade",
                                             "load GFX_map_counter_cag_fighter", "load GFX_map_counter_carrier",
                                             "load GFX_map_counter_destroyer", "load GFX_map_counter_fighter",
                                             "load GFX_map_counter_hq_brigade",
                                             "load GFX_map_counter_icbm_complex",
                                             "load GFX_map_counter_infantry_brigade",
                                             "load GFX_map_counter_militia_brigade",
                                             "load GFX_map_counter_mr_aa_complex",
                                             "load GFX_map_counter_transport_ship",
                                             "load GFX_map_counter_unknown", "load GFX_map_counter_v2_rocket",
                                             "load GFX_prov_event_no_image",
                                             "load GFX_sample_block",
                                             "load GFX_sample_icon", "load GFX_sample_portrait_frame", "load GFX_sample_strip",
                                             "load GFX_sample_window_bg", "load GFX_scrollbar_decrease",
                                             "load GFX_scrollbar_increase", "load GFX_scrollbar_slider",
                                             "load GFX_scrollbar_track",
                                             "load GFX_small_counter_armor_brigade",
                                             "load GFX_small_counter_cag_fighter",
                                             "load GFX_small_counter_carrier", "load GFX_small_counter_destroyer",
                                             "load GFX_small_counter_fighter",
                                             "load GFX_small_counter_hq_brigade",
                                             "load GFX_small_counter_icbm_complex",
                                             "load GFX_small_counter_infantry_brigade",
                                             "load GFX_small_counter_militia_brigade",
                                             "load GFX_small_counter_mr_aa_complex",
                                             "load GFX_small_counter_transport_ship",
                                             "load GFX_small_counter_unknown", "load GFX_small_counter_v2_rocket",
                                             "load GFX_tooltip_money",
                                             "load GFX_tooltip_strength", "load fromGame", "load fromMod",
                                             "load shared", "parts fromGame", "parts fromMod", "parts shared"}));
  EXPECT_TRUE(graphics->FindObjectType("cube")->IsLoaded());
  // The sample unit's type keeps its walk: the animation list made the clip before the files were read.
  const auto* unit = dynamic_cast<const CZorMeshType*>(graphics->FindObjectType("sample_unit"));
  ASSERT_NE(unit, nullptr);
  ASSERT_NE(GetAnimationManager(), nullptr);
  const CAnimationClip* walk = GetAnimationManager()->FindClip("sample_unit_walk");
  ASSERT_NE(walk, nullptr);
  EXPECT_EQ(walk->GetSampleCount(), 11);
  // The type finds its animation by the hash of the short name, and it must be the very clip the
  // manager holds under the long one, not a second copy.
  EXPECT_EQ(unit->FindAnimation(HashAnimationId("walk")), walk);
  EXPECT_TRUE(unit->IsLoaded());
  ASSERT_EQ(unit->GetLodLists().size(), 3u) << "two levels and the empty list of every level";
  EXPECT_TRUE(unit->GetLodLists()[0][0].IsDrawable());
  EXPECT_NE(unit->GetSkeleton(), nullptr);
  EXPECT_EQ(unit->GetCollisionIndices().size(), 36u);
  // Any line that mentions the unit would be a complaint about its files, so none may turn up in
  // any category.
  for (const SLoggedLine& line : m_Log.Lines())
    EXPECT_EQ(line.text.find("sample_unit"), std::string::npos) << line.text;
  // The sample's bitmap fonts are the game's own, with their glyphs.
  for (const char* name : {"ui_font", "title_font", "Loading_Font"})
  {
    const auto* font = dynamic_cast<CTorBitmapFont*>(graphics->FindFont(name));
    ASSERT_NE(font, nullptr) << name;
    EXPECT_GT(font->GetTextWidth("Kestrel", -1), 0) << name;
  }
  // The mod's broken file is reported and the start goes on.
  bool reported = false;
  // The word and the quoted path have to be in the same line of the error category; two separate
  // messages would not do.
  for (const SLoggedLine& line : m_Log.Lines())
    reported = reported || (line.category == LOG_KESTREL_ERROR &&
                            line.text.find("oops") != std::string::npos &&
                            line.text.find("\"mod/m/interface/mod.gfx\"") != std::string::npos);
  EXPECT_TRUE(reported);
  const std::vector<std::string> timing = Logged(LOG_TIMING);
  // Only the front of the line is compared, as the time that follows it differs from run to run.
  EXPECT_EQ(std::count_if(timing.begin(), timing.end(),
                          [](const std::string& line) { return line.rfind("Loading .gfx files <", 0) == 0; }),
            1);
  // Done while the back end and the call list are still in scope, because the graphics object and
  // its recording types refer to them until they are gone.
  DestroyTorGraphics();
}

TEST_F(TorApplicationTest, TheLayoutFilesOfGameAndModAreReadIntoTheGuiManagerInListingOrder)
{
  CopySampleWorldWithTexts();
  // Written before a.gui, yet expected after it below: the order of reading follows the names, not
  // the time of writing.
  Put("interface/b.gui", "guitypes = { windowType = { name = \"shared\" size = { x = 1 y = 1 } } }\n");
  Put("interface/a.gui", "guitypes = { windowType = { name = \"fromGame\" fullScreen = yes } }\n");
  Put("mod/m.mod", "");
  // The name is in capitals while the lookup further down uses small letters, so names must match
  // without regard to case. The last window is never closed, which is what the reader has to
  // report.
  Put("mod/m/interface/mod.gui", "guitypes = { windowType = { name = \"SHARED\" size = { x = 2 y = 2 } }\n"
                                 "\ttordialogtype = { name = \"dialog\" }\n\twindowType = { name = \"broken\" \n");
  ASSERT_TRUE(DirectorySettingsTestAccess::LoadMod(*GetDirectorySettings(), "m", {{"extend", "interface"}}));
  RecordingBackEnd backEnd;
  CTorApplication& application = Make();
  EXPECT_EQ(application.GetGui(), nullptr);
  application.Init();

  std::vector<std::string> loading;
  for (const std::string& line : Logged(LOG_SETUP))
    if (line.rfind("Loading GUI Definition File: ", 0) == 0)
      loading.push_back(line.substr(29));
  // The game's files come in alphabetical order and the mod's after them. A new layout file in the
  // sample data has to be added at its place here.
  EXPECT_EQ(loading, (std::vector<std::string>{"interface/a.gui", "interface/alerts.gui", "interface/b.gui",
                                               "interface/battleplans.gui",
                                               "interface/combat.gui",
                                               "interface/core.gui", "interface/countryviews.gui",
                                               "interface/dialogs.gui", "interface/ingame.gui", "interface/ledger.gui",
                                               "interface/lobby.gui",
                                               "interface/menubar.gui", "interface/messagepopups.gui",
                                               "interface/nudge.gui", "interface/oob.gui",
                                               "interface/options.gui", "interface/orders.gui",
                                               "interface/outliner.gui", "interface/provinceview.gui",
                                               "interface/sample.gui",
                                               "interface/temp_frontend.gui", "interface/tutorial.gui",
                                               "interface/unitpanel.gui", "interface/victory.gui",
                                               "mod/m/interface/mod.gui"}));
  CTorGui* gui = application.GetGui();
  ASSERT_NE(gui, nullptr);
  EXPECT_EQ(g_Gui, gui);
  ASSERT_NE(GetTorGraphics(), nullptr);
  EXPECT_EQ(gui->GetGraphics(), GetTorGraphics());
  // The mod's file is read last: its type of the name is the one found.
  const auto* shared = dynamic_cast<const CWindowType*>(gui->GetType("shared"));
  ASSERT_NE(shared, nullptr);
  // 2 by 2 is the size from the mod's file; the game's "shared" is 1 by 1.
  EXPECT_EQ(shared->GetSize(), CPoint<int32_t>(2, 2));
  EXPECT_NE(dynamic_cast<const CTorDialogGuiType*>(gui->GetType("dialog")), nullptr);
  // The types are resolved before the start goes on.
  CPoint<int32_t> screen;
  GetTorGraphics()->GetScreenSize(screen);
  ASSERT_NE(dynamic_cast<const CWindowType*>(gui->GetType("fromGame")), nullptr);
  // The file gives this window no size, only fullScreen. That it equals the screen shows that
  // resolving has already taken place, which needs the graphics object to be there first.
  EXPECT_EQ(dynamic_cast<const CWindowType*>(gui->GetType("fromGame"))->GetSize(), screen);
  // The mod's unclosed block is reported with its file, and the start goes on.
  bool reported = false;
  for (const SLoggedLine& line : m_Log.Lines())
    reported = reported || (line.category == LOG_KESTREL_ERROR &&
                            line.text.find("\"mod/m/interface/mod.gui\"") != std::string::npos);
  // Only category and path are checked, as the wording of the message is left to the reader.
  EXPECT_TRUE(reported);
  EXPECT_NE(GetMap(), nullptr);

  // The manager goes before the graphics object.
  application.DestroyGui();
  EXPECT_EQ(g_Gui, nullptr);
  DestroyTorGraphics();
}

TEST_F(TorApplicationTest, TheGraphicalMapIsMadeOnceOnTheGraphicsAndTheMap)
{
  CopySampleWorldWithTexts();
  RecordingBackEnd backEnd;
  CTorApplication& application = Make();
  application.Init();
  ASSERT_NE(GetTorGraphics(), nullptr);
  ASSERT_NE(GetMap(), nullptr);
  // Init makes the graphics and the logical map but not this one, which waits for a call of its
  // own.
  EXPECT_EQ(application.GetGraphicalMap(), nullptr);
  // Clears what Init logged, so the lines found below come from InitGraphicalMap alone.
  m_Log.Clear();
  application.InitGraphicalMap();
  CTorGraphicalMap* map = application.GetGraphicalMap();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(GetTorGraphicalMap(), map);
  EXPECT_EQ(map->GetMapWidth(), GetMap()->GetWidth());
  // Every screen controller answers with it.
  EXPECT_EQ(CBareIdler().GetGraphicalMap(), map);
  std::vector<std::string> timing;
  // Each line is cut just behind its "<", since the measured time follows there.
  for (const std::string& line : Logged(LOG_TIMING))
    if (line.find("Graphical Map") != std::string::npos)
      timing.push_back(line.substr(0, line.find('<') + 1));
  EXPECT_EQ(timing, (std::vector<std::string>{"Initialising Graphical Map <", "Cleaning up after Graphical Map <"}));

  // A second call keeps the map and says only that it was asked.
  m_Log.Clear();
  application.InitGraphicalMap();
  EXPECT_EQ(application.GetGraphicalMap(), map);
  // The kernel line is written before the check for an existing map, while the timing lines belong
  // to the building of it and stay away.
  EXPECT_EQ(Logged(LOG_KERNEL_RELEASE), (std::vector<std::string>{"initialise map"}));
  EXPECT_TRUE(Logged(LOG_TIMING).empty());
  m_Application.reset();
  // The application owns the map and has to clear the global pointer with it. It goes before the
  // graphics object the map was made on.
  EXPECT_EQ(GetTorGraphicalMap(), nullptr);
  EXPECT_EQ(CBareIdler().GetGraphicalMap(), nullptr);
  DestroyTorGraphics();
}

TEST_F(TorApplicationTest, TheStartShowsItsStepsOnTheLoadingScreenAndBuildsTheFlags)
{
  CopySampleWorldWithTexts();
  // The parent folder has to exist before the pictures can be copied below it.
  std::filesystem::create_directories(m_Root / "data" / "gfx");
  std::filesystem::copy(std::filesystem::path(KESTREL_DATA_DIR) / "gfx" / "loadingscreens",
                        m_Root / "data" / "gfx" / "loadingscreens");
  RecordingBackEnd backEnd;
  Make().Init();
  CTorGraphics* graphics = GetTorGraphics();
  ASSERT_NE(graphics, nullptr);
  std::vector<std::string> screens;
  // The prefix ends in two blanks and is 11 characters long, so the rest of the line is the text
  // shown on the screen.
  for (const std::string& line : Logged(LOG_KERNEL_RELEASE))
    if (line.rfind("Load text  ", 0) == 0)
      screens.push_back(line.substr(11));
  // One screen per step, in the order of the start. The databases appear in two parts because the
  // map is read between them.
  EXPECT_EQ(screens, (std::vector<std::string>{"Loading map sprites...", "Loading interface...",
                                               "Loading databases...", "Reading the map...",
                                               "Loading more databases...", "Loading history...", "Loading events...",
                                               "Loading sounds...", "Processing flags...", "Checking the files..."}));
  // Only the first screen moves on to the next picture.
  EXPECT_EQ(graphics->GetCurrentPicture(), 1);
  const auto [columns, rows] = graphics->GetFlagTextureMap().GetGridSize();
  // The grid is a full rectangle and may have cells to spare, hence "at least". One entry of the
  // country database needs no flag, which is why the count is lowered by one.
  EXPECT_GE(columns * rows, CCountryDataBase::GetInstance()->GetCountryCount() - 1) << "a cell per country";
  EXPECT_NE(graphics->GetFlagTextureMap().GetTexture(), nullptr);
  // The flag texture goes with the graphics object, again while the back end is in scope.
  DestroyTorGraphics();
}
