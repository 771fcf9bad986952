// The keep-alive on the lobby server, on both engines: a user whose client sends one every ten seconds stays logged
// in past the idle limit, one that sends none is logged out, and one with a wrong digest is answered "notconnected"
// and logged out as well.
#include "lobbyclients.h"

#include "lobby/keepalive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;

class KeepAliveTest : public LobbyClientsTest
{
};
} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, KeepAliveTest, ::testing::ValuesIn(LOBBY_ENGINES));

TEST_P(KeepAliveTest, OnlyAUserWhoseClientKeepsItAliveStaysPastTheIdleLimit)
{
  CMetaserverApplication& application = MakeApplication();
  const char* names[] = {"ann", "bob", "cy"};
  for (int i = 0; i < 3; ++i)
    application.AddUser(std::make_unique<CMetaserverUser>(names[i], MakePasswordDigest("pw"), i + 1,
                                                          m_Clients[i].address, m_Clients[i].port));
  const SPasswordDigest digest{MakePasswordDigest("pw")};
  testing::internal::CaptureStdout();
  for (int second = 10; second <= 350; second += 10)
  {
    m_System.now = second;
    Send(m_Clients[0], CKeepAlive("ann", digest));
    Send(m_Clients[2], CKeepAlive("cy", SPasswordDigest{MakePasswordDigest("other")}));
    application.Idle();
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "User bob logged out.\nUser cy logged out.\n");
  EXPECT_NE(application.FindUser("ann"), nullptr);
  EXPECT_LE(application.FindUser("ann")->GetIdleSeconds(), 10);
  EXPECT_EQ(application.FindUser("bob"), nullptr);
  EXPECT_EQ(application.FindUser("cy"), nullptr);
  const Lines replies = Replies();
  ASSERT_FALSE(replies.empty());
  for (const std::string& reply : replies)
    EXPECT_EQ(reply, "C: notconnected") << "a keep-alive is answered only when its digest is wrong";
}
