// A message popup in a running game on the sample world: the change of a law opens its player's popup filled
// from the sample's texts in the game's own window, the popup's button closes it, and a type that pauses holds
// the game until the player resumes it.
#include "messages/messagehandler.h"

#include "commands/controlcommands.h"
#include "commands/countrycommands.h"
#include "country/country.h"
#include "gfx/graphicssettings.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/textbox.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "politics/minister.h"
#include "scene/graphics.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "source/state/headlessfixture.h"
#include "support/politicsgroups.h"
#include "support/recordingbackend.h"
#include "support/recordinglog.h"
#include "support/sampleinterface.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The popup windows, their sprites and the fonts, in a graphics object on a recording device: the headless
// game has no GUI of its own.
class CPopupGui
{
public:
  CPopupGui() : m_Graphics(nullptr, &m_Settings)
  {
    LoadSampleInterface(m_Graphics);
    for (const char* file : {"interface/messagepopups.gfx", "interface/fonts.gfx"})
    {
      ScriptReader reader(new TextLexer(file), ScriptReader::FALLBACK_FILE_NAME, true);
      m_Graphics.ReadFile(reader);
    }
    m_Graphics.LoadAllObjectTypes();
    m_Gui = std::make_unique<CGui>(&m_Graphics);
    m_Gui->ReadLayoutFile("interface/messagepopups.gui");
    m_Gui->ResolveAllTypes();
    Update();
  }
  void Update()
  {
    CList<CInputEvent> none;
    m_Gui->Update(nullptr, nullptr, none);
  }

private:
  RecordingBackEnd m_BackEnd;
  CGraphicsSettings m_Settings{1024, 768};
  CGraphics m_Graphics;
  std::unique_ptr<CGui> m_Gui;
};

std::vector<std::string> LinesNaming(const RecordingLog& log, const std::vector<std::string>& words)
{
  std::vector<std::string> found;
  for (const std::string& line : log.TrimmedTexts())
    for (const std::string& word : words)
      if (line.find(word) != std::string::npos)
        found.push_back(line);
  return found;
}

class MessagePopupGameTest : public HeadlessTest
{
};
} // namespace

TEST_F(MessagePopupGameTest, TheLawChangesPopupOpensFilledClosesWithItsButtonAndAPausingOneHoldsTheGame)
{
  for (const bool pause : {false, true})
  {
    CHeadlessGame& game = Start();
    ASSERT_TRUE(game.IsLoaded());
    // The sample world's press law: free press, then state press.
    const CPoliticsGroup* press = FindPoliticsGroup(POLITICS_LAWS, CString("press_law"));
    ASSERT_NE(press, nullptr);
    game.RecordPlayers({{"Ann", game.GetSession().GetMachineId(), "LKL"}});
    CPopupGui gui;
    RecordingLog log({LOG_ERROR});
    CMessageHandler::Get().ReadMessageTypes(MakeReader(std::string("LAW_APPOINTED = { popup = yes pausepopup = ") +
                                                       (pause ? "yes" : "no") + " }"));
    game.GetSession().PostCommand(std::make_unique<CChangeLawCommand>(
        CCountryDataBase::GetInstance()->GetCountryByTag("LKL"), press->GetChoices()[1], press));
    // A pausing popup stops the day short.
    EXPECT_EQ(game.AdvanceDays(1), !pause) << pause;
    CInGameIdler& idler = game.GetIdler();
    EXPECT_EQ(idler.IsPaused(), pause);

    // The law's popups, beside those of the computer countries' event picks.
    const auto lawPopups = [&idler]
    {
      std::vector<CMessageDialog<CMessageHandler>*> popups;
      for (const std::unique_ptr<CUpdateable>& updateable : idler.GetUpdateables())
        if (auto* popup = dynamic_cast<CMessageDialog<CMessageHandler>*>(updateable.get());
            popup != nullptr && popup->GetWindow() != nullptr &&
            popup->GetWindow()->GetTextBox("Line1")->GetText().GetStdString().find("We now follow") != std::string::npos)
          popups.push_back(popup);
      return popups;
    };
    ASSERT_EQ(lawPopups().size(), 1u) << pause;
    auto* dialog = lawPopups()[0];
    EXPECT_EQ(dialog->GetWindowTemplate(), CString("DefaultPopup"));
    CFixedWindow* window = dialog->GetWindow();
    ASSERT_NE(window, nullptr);
    const std::string line1 = window->GetTextBox("Line1")->GetText().GetStdString();
    EXPECT_EQ(line1.rfind("\xA7" "CWe now follow ", 0), 0u) << line1;
    EXPECT_EQ(window->GetTextBox("Line2")->GetText(), CString("\xA7" "C\xA7" "W")) << "\"*\" is an empty line";
    const std::string header = window->GetTextBox("Header")->GetText().GetStdString();
    EXPECT_GT(header.size(), 4u) << header;
    EXPECT_EQ(header.find("NO_TEXT"), std::string::npos) << header;
    EXPECT_EQ(window->GetButton("CenterOK")->GetText(), CString("OK"));
    EXPECT_TRUE(window->GetButton("CenterOK")->IsVisible());

    window->GetButton("CenterOK")->Notify([](CButtonObserver* observer) { observer->OnClick(); });
    EXPECT_FALSE(dialog->IsOpen());
    game.RunFrame(0.0f);
    gui.Update();
    EXPECT_TRUE(lawPopups().empty()) << "the controller lets the closed popup go";

    if (pause)
    {
      // Closing the popup resumes nothing; the player does.
      EXPECT_FALSE(game.AdvanceHours(1));
      EXPECT_TRUE(idler.IsPaused());
      game.GetSession().PostCommand(std::make_unique<CPauseGame>(CString("Ann"), false, false));
      game.RunFrame(0.0f);
      EXPECT_FALSE(idler.IsPaused());
    }
    EXPECT_TRUE(game.AdvanceDays(1)) << pause;
    EXPECT_EQ(LinesNaming(log, {"Failed to find", "has no element"}), std::vector<std::string>()) << pause;
    m_Game.reset();
  }
  CMessageHandler::DestroyInstance();
  DestroyPoliticsDatabases();
}
