// Joining channels and chatting on the lobby server, on both engines, through the clients' own requests after
// their logins: the joins and lines reach the members, a wrong channel password is told to the joiner alone, a
// request that names another user's id or carries the stored string instead of the digest does nothing.
#include "lobbyclients.h"

#include "lobby/channelcommands.h"
#include "lobby/logincommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;

class ChannelCommandsTest : public LobbyClientsTest
{
protected:
  // "ann" logged in from A and "bob" from B; the channels "main" and "locked" (password "door").
  void SetUp() override
  {
    LobbyClientsTest::SetUp();
    if (HasFatalFailure())
      return;
    MakeApplication("channellist = { channel = { name = \"main\" } channel = { name = \"locked\" password = "
                    "\"door\" } }");
    const char* names[] = {"ann", "bob"};
    for (int i = 0; i < 2; ++i)
    {
      Send(m_Clients[i], CRegisterUser(names[i], "pw"));
      Send(m_Clients[i], CRequestLogin(names[i], "pw"));
    }
    Replies();
    m_Ann = m_Application->FindUser("ann")->GetId();
    m_Bob = m_Application->FindUser("bob")->GetId();
  }
  std::unique_ptr<CCommand> Raw(const std::string& text) { return ReadCommand(*MakeReader(text)); }

  int32_t m_Ann = 0;
  int32_t m_Bob = 0;
};
} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, ChannelCommandsTest, ::testing::ValuesIn(LOBBY_ENGINES));

TEST_P(ChannelCommandsTest, MembersJoinAndHearEachOthersLinesAndAWrongPasswordIsToldToTheJoinerAlone)
{
  const CString chatLine = "\xA7Y" "bob" "\xA7W" ": hello";
  struct SStep
  {
    int client;
    std::unique_ptr<CCommand> request;
    Lines replies;
  };
  SStep steps[] = {
      {0, std::make_unique<CJoinChannel>("main", "", m_Ann, CHandlerReference{}, "ann", "pw"),
       {"A: change joined ann main", "A: list main [ann]"}},
      {1, std::make_unique<CJoinChannel>("main", "", m_Bob, CHandlerReference{}, "bob", "pw"),
       {"A: change joined bob main", "B: change joined bob main", "B: list main [ann, bob]"}},
      {1, std::make_unique<CChannelMessage>("hello", m_Bob, "bob", "pw"),
       {"A: chat " + chatLine.GetString(), "B: chat " + chatLine.GetString()}},
      {1, std::make_unique<CJoinChannel>("locked", "wrong", m_Bob, CHandlerReference{}, "bob", "pw"),
       {"B: notice Bad password, very bad."}},
      // Another user's id, with the sender's own credentials: nothing.
      {1, std::make_unique<CJoinChannel>("locked", "door", m_Ann, CHandlerReference{}, "bob", "pw"), {}},
      {1, std::make_unique<CChannelMessage>("as ann", m_Ann, "bob", "pw"), {}},
      {1, std::make_unique<CJoinChannel>("nowhere", "", m_Bob, CHandlerReference{}, "bob", "pw"), {}},
      {1, Raw("logout = { verifieduser = \"bob\" verifiedpass = \"" + MakePasswordDigest("pw").GetString() +
              "\" name = \"ann\" }"),
       {}},
  };
  for (SStep& step : steps)
  {
    Send(m_Clients[step.client], *step.request);
    EXPECT_EQ(Replies(), step.replies) << GetTokenName(step.request->GetType()).GetString();
  }
  EXPECT_EQ(m_Application->FindChannel("main")->GetMembers().size(), 2u);
  EXPECT_NE(m_Application->FindUser("ann"), nullptr);
}

TEST_P(ChannelCommandsTest, ALineWithTheSessionsDigestPassesAndOneWithTheStoredStringIsNotConnected)
{
  Send(m_Clients[0], CJoinChannel("main", "", m_Ann, CHandlerReference{}, "ann", "pw"));
  Replies();
  const std::string stored = Cell("SELECT password FROM users WHERE username = 'ann'");
  const auto line = [&](const std::string& pass)
  {
    return Raw("message = { verifieduser = \"ann\" verifiedpass = \"" + pass + "\" chattext = \"hi\" user = " +
               std::to_string(m_Ann) + " }");
  };
  Send(m_Clients[0], *line(stored));
  EXPECT_EQ(Replies(), Lines{"A: notconnected"});
  Send(m_Clients[0], *line(MakePasswordDigest("pw").GetString()));
  EXPECT_EQ(Replies(), Lines{"A: chat \xA7Y" "ann" "\xA7W" ": hi"});
}
