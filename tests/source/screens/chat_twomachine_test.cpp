// The in-game chat on two machines: a line the client's player sends to everybody shows on both, a line sent to
// nobody shows on the sender's machine alone, a blank line is not sent, and a line in the host's name sent from
// the client is refused on both.
#include "commands/chatmessage.h"
#include "gui/chatmessage.h"
#include "net/session.h"
#include "screens/chat/ingamechat.h"
#include "source/state/headlessfixture.h"
#include "state/currentgamestate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
std::string Shown(const CInGameChat& chat)
{
  std::string text;
  for (const CString& line : chat.GetShownMessages())
    text += line.GetStdString() + "|";
  return text;
}
} // namespace

TEST_F(TwoMachineTest, AChatLineReachesItsRecipientsOnlyAndNobodySpeaksInAnothersName)
{
  constexpr int32_t DAYS = 4;
  const auto play = [](bool host)
  {
    return [host](CHeadlessGame& game, SMachineReport& report)
    {
      CInGameChat chat(game.GetIdler(), game.GetGameState().GetChatBuffer());
      PlayRecordedDays(game, report, DAYS, [&](int32_t day)
      {
        report.notes["day " + std::to_string(day)] = Shown(chat);
        if (host)
          return;
        if (day == 1)
        {
          report.notes["blank sent"] = chat.SendChatMessage(CString(" \t\n")) ? "yes" : "no";
          report.notes["sent"] = chat.SendChatMessage(CString("Hello from the client")) ? "yes" : "no";
        }
        if (day == 2)
        {
          chat.SelectChatTargetNone();
          chat.SendChatMessage(CString("To nobody"));
          chat.SelectChatTargetAll();
        }
        if (day == 3)
        {
          const CCountryTag lkl = game.GetIdler().GetPlayerTag();
          game.GetSession().PostCommand(std::make_unique<CChatMessageCommand>(
              std::make_unique<CCountryChatMessage>(lkl.GetIndex(), lkl.GetName(), CString("Forged"), CString("Host"),
                                                    std::vector<CString>{}, true),
              &game.GetGameState().GetChatBuffer(), CString()));
        }
      });
      report.notes["end"] = Shown(chat);
    };
  };
  const SRun run = RunTwoMachines(play(true), play(false));
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  EXPECT_EQ(Note(run.client, "blank sent"), "no");
  EXPECT_EQ(Note(run.client, "sent"), "yes");
  EXPECT_EQ(Note(run.host, "end"), "Hello from the client|");
  EXPECT_EQ(Note(run.client, "end"), "Hello from the client|To nobody|");
  EXPECT_EQ(Note(run.host, "day 2"), "Hello from the client|") << "the line reached the host by the next day";
}
