// The game-end screen on the sample world launched from the setup room (the player plays Eastgate): the country
// conquered province by province through the game's commands ends the game for its player, whose screen shows
// the figures as the game ended (the golden picture with a tooltip), plays the outcome's music, and leaves through
// "Exit" to the front end on a fresh world.
#include "screens/gameend/backendidler.h"

#include "app/systemsettings.h"
#include "commands/provincecommands.h"
#include "config/settings.h"
#include "frontend/frontend.h"
#include "frontend/multiplayermenu.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/packedposition.h"
#include "gui/textbox.h"
#include "ingame/selectcountrydialog.h"
#include "net/session.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "screens/ingamelobby/ingamelobby.h"
#include "screens/victory/victoryfigures.h"
#include "script/version.h"
#include "source/screens/screenfixture.h"
#include "support/freeport.h"
#include "support/goldenimage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// The sample's ideology groups and a third faction, "comintern", beside its allies.
void AddCominternToTheWorld(const std::filesystem::path& root)
{
  const std::filesystem::path file = root / "data" / "common" / "ideologies.txt";
  std::filesystem::create_directories(file.parent_path());
  std::ifstream in(std::filesystem::path(KESTREL_DATA_DIR) / "common" / "ideologies.txt", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  text += "comintern = {\n\tposition = { x = 0 y = 100 }\n\tfaction = { tag = comintern icon = 3 neutrality = 5 }\n"
          "\tleninist = { color = { 200 30 30 } }\n}\n";
  std::ofstream(file, std::ios::binary) << text;
}

std::vector<int32_t> OwnedBy(const CCountry& country)
{
  std::vector<int32_t> provinces;
  for (const int32_t province : country.GetOwnedProvinces())
    provinces.push_back(province);
  return provinces;
}

// The countries that own land, the player's aside.
int32_t OthersWithLand(const CCountry& player)
{
  int32_t count = 0;
  for (const CCountry* country : CCurrentGameState::GetInstance()->GetCountries())
    if (country != nullptr && country != &player && country->GetNumberOfOwnedProvinces() > 0)
      ++count;
  return count;
}

class BackEndTest : public SdlClickTest<InGameScreenTest>
{
protected:
  // Every province of the player's country conquered by Westmarch through the host's commands, then the frames
  // that run them; the dialog that offers another country is answered "scores", as a player who ends there.
  CBackEndIdler* LoseTheCountry(CInGameScreen& screen)
  {
    const std::vector<int32_t> provinces = OwnedBy(Player());
    EXPECT_FALSE(provinces.empty());
    for (const int32_t province : provinces)
      screen.GetSession()->PostCommand(std::make_unique<CConquerProvinceCommand>(province, Tag("WMA")));
    for (int32_t pass = 0; pass < 8; ++pass)
    {
      if (auto* ended = dynamic_cast<CBackEndIdler*>(m_Application->GetIdler()))
        return ended;
      if (auto* offer = FindOpenDialog<CSelectCountryPlayDialogDialogue>(screen))
      {
        ClickAt(CentreOf(*offer->GetWindow()->GetButton("DeclineButton")));
        continue;
      }
      Frame();
    }
    return dynamic_cast<CBackEndIdler*>(m_Application->GetIdler());
  }
};
} // namespace

TEST_F(BackEndTest, TheLostCountrysPlayerSeesTheGameAsItEndedAndExitsToAFreshWorld)
{
  CInGameScreen& screen = Launch();
  const CCountryTag eastgate = screen.GetPlayerTag();
  const int32_t owned = Player().GetNumberOfOwnedProvinces();
  const int32_t dataNumber = m_Application->GetBuildVersion().GetData();
  CBackEndIdler* ended = LoseTheCountry(screen);
  ASSERT_NE(ended, nullptr) << "the game goes on for a country without land";
  Frame();
  EXPECT_EQ(m_Application->GetBuildVersion().GetData(), dataNumber + 1);
  CFixedWindow* window = ended->GetWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsVisible());
  const CCountry& lost = *eastgate.GetCountry();
  EXPECT_EQ(Text(window, "country_name"), lost.GetName().GetString());
  EXPECT_EQ(Text(window, "provinces_value"), "0");
  EXPECT_EQ(Text(window, "provinces_rank"), "#" + std::to_string(1 + OthersWithLand(lost)));
  EXPECT_EQ(Text(window, "topname_1").empty(), false);
  ASSERT_FALSE(m_Journal.played.empty());
  EXPECT_EQ(m_Journal.played.back(), CBackEndIdler::ChooseMusic(eastgate));

  // The summary under the mouse, beside and below it.
  const CInstantTextBox* overall = window->GetInstantTextBox("overall_points_value");
  ASSERT_NE(overall, nullptr);
  const uint32_t at = overall->GetDrawnPosition();
  const CPoint<int32_t> mouse{PackedX(at) + 8, PackedY(at) + 6};
  Mouse().SetPosition(mouse);
  Frame();
  Frame();
  SToolTipText pointed;
  ended->GetMouseTooltip(pointed);
  EXPECT_EQ(pointed.title, GetVictoryTooltip(*window, eastgate, overall).title);
  EXPECT_NE(pointed.title.GetStdString().find(Text(window, "economy_points_rank")), std::string::npos);
  EXPECT_EQ(PackedX(static_cast<uint32_t>(pointed.number)), mouse.x + 40);
  EXPECT_EQ(PackedY(static_cast<uint32_t>(pointed.number)), mouse.y + 20);
  ASSERT_NE(ended->GetTooltipBox(), nullptr);
  EXPECT_TRUE(ended->GetTooltipBox()->IsVisible());
  ExpectGoldenImage("screens/game_end.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  const CButton* exit = window->GetButton(CBackEndIdler::EXIT_BUTTON);
  ASSERT_NE(exit, nullptr);
  ClickAt(CentreOf(*exit));
  Frame();
  EXPECT_NE(dynamic_cast<CFrontEnd*>(m_Application->GetIdler()), nullptr);
  EXPECT_EQ(eastgate.GetCountry()->GetNumberOfOwnedProvinces(), owned) << "the world is back at its start";
  EXPECT_EQ(m_Application->GetBuildVersion().GetData(), dataNumber + 1);
}

TEST_F(BackEndTest, APlayerChoosingAnotherCountryPlaysOnWithoutLand)
{
  CInGameScreen& screen = Launch();
  // The last province taken while the player chooses another country: no end yet.
  Player().SetSelectCountryPending(true);
  const std::vector<int32_t> provinces = OwnedBy(Player());
  for (const int32_t province : provinces)
    screen.GetSession()->PostCommand(std::make_unique<CConquerProvinceCommand>(province, Tag("WMA")));
  for (int32_t pass = 0; pass < 4; ++pass)
    Frame();
  EXPECT_EQ(Player().GetNumberOfOwnedProvinces(), 0);
  EXPECT_EQ(m_Application->GetIdler(), &screen);
}

namespace
{
class BackEndMusicTest : public InGameScreenTest
{
protected:
  void SetUp() override
  {
    InGameScreenTest::SetUp();
    AddCominternToTheWorld(m_Root);
  }
  static CFaction* Faction(const char* key)
  {
    return const_cast<CFaction*>(CIdeologyDataBase::GetInstance()->GetFactionByKey(CString(key)));
  }
};
} // namespace

TEST_F(BackEndMusicTest, TheOutcomeChoosesTheMusicAndNoVolumeMeansNone)
{
  Launch();
  CFaction* allies = Faction(CBackEndIdler::ALLIES);
  CFaction* comintern = Faction(CBackEndIdler::COMINTERN);
  ASSERT_TRUE(allies->IsValid());
  ASSERT_TRUE(comintern->IsValid());
  struct SCase
  {
    int32_t alliesPercent;
    int32_t cominternPercent;
    const char* playerFaction;
    const char* music;
  };
  const SCase cases[] = {
      {0, 0, CBackEndIdler::COMINTERN, CBackEndIdler::NEUTRAL_MUSIC},
      {20, 21, CBackEndIdler::COMINTERN, CBackEndIdler::COMINTERN_MUSIC},
      {30, 10, CBackEndIdler::ALLIES, CBackEndIdler::ALLIES_MUSIC},
      {10, 30, CBackEndIdler::ALLIES, CBackEndIdler::NEUTRAL_MUSIC},
      {30, 10, nullptr, CBackEndIdler::NEUTRAL_MUSIC},
  };
  // The stored progress that makes the share the whole percent given.
  const auto progressFor = [](const CFaction& faction, int32_t wanted)
  {
    CFaction& probe = const_cast<CFaction&>(faction);
    probe.SetStoredProgress(CFixedPoint(1000));
    const CFixedPoint per1000 = probe.GetProgressPercent();
    return CFixedPoint::FromRaw(static_cast<int32_t>(int64_t{1000000} * wanted * 1000 / per1000.GetRaw()));
  };
  CCountry& player = Player();
  for (const SCase& c : cases)
  {
    allies->SetStoredProgress(progressFor(*allies, c.alliesPercent));
    comintern->SetStoredProgress(progressFor(*comintern, c.cominternPercent));
    ASSERT_EQ(allies->GetProgressPercent().GetRounded(), c.alliesPercent);
    ASSERT_EQ(comintern->GetProgressPercent().GetRounded(), c.cominternPercent);
    if (player.HasFaction())
      player.GetFaction()->RemoveMember(player.GetCountryTag());
    player.SetFaction(c.playerFaction != nullptr ? Faction(c.playerFaction) : nullptr);
    if (c.playerFaction != nullptr)
      Faction(c.playerFaction)->AddMember(player.GetCountryTag());
    EXPECT_STREQ(CBackEndIdler::ChooseMusic(player.GetCountryTag()), c.music)
        << c.alliesPercent << " " << c.cominternPercent << " " << (c.playerFaction != nullptr ? c.playerFaction : "-");
  }

  // Without volume the screen is built and nothing plays.
  m_Settings.SetMasterVolume(0.0f);
  const size_t played = m_Journal.played.size();
  m_Application->SetIdler(new CBackEndIdler(GetTorGraphics(), m_Application->GetGui(), m_Application.get(), {}));
  Frame();
  auto* ended = dynamic_cast<CBackEndIdler*>(m_Application->GetIdler());
  ASSERT_NE(ended, nullptr);
  EXPECT_NE(ended->GetWindow(), nullptr);
  EXPECT_EQ(m_Journal.played.size(), played);
  // A second start makes no second view.
  CRenderView* view = ended->GetRenderView();
  ended->Start();
  EXPECT_EQ(ended->GetRenderView(), view);
}

namespace
{
using BackEndNetworkTest = NetworkScreenTest;
} // namespace

// The in-game lobby's back button ends the game for this machine alone: the network session gives way to a local
// one, and the game-end screen follows.
TEST_F(BackEndNetworkTest, LeavingTheLobbyOfAHostedGameEndsItHereOnALocalSession)
{
  GetSettings()->SetIngamePort(FreeUdpPort());
  const CSessionConfiguration host("LobbySession", "localhost", 1638, "Ann's game", 0,
                                   CMultiplayerMenuView::HOSTED_GAME_TYPE, SESSION_KIND_HOST, 1, CVersion());
  CInGameScreen& screen = LaunchNetworkGame(&host);
  ASSERT_NE(screen.GetIngameLobby(), nullptr);
  ASSERT_EQ(m_Application->GetSession()->GetKind(), SESSION_KIND_HOST);
  SClickAccess::Click(screen.GetIngameLobby()->GetWindow()->GetButton("back_button"));
  Frame();
  EXPECT_EQ(m_Application->GetSession()->GetName(), "InitialSession");
  EXPECT_EQ(m_Application->GetSession()->GetKind(), SESSION_KIND_LOCAL);
  EXPECT_NE(dynamic_cast<CBackEndIdler*>(m_Application->GetIdler()), nullptr);
}
