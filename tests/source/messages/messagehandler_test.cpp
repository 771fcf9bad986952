#include "messages/messagehandler.h"

#include "log/logcategories.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

namespace
{
class MessageHandlerTest : public testing::Test
{
protected:
  void TearDown() override { CMessageHandler::DestroyInstance(); }
};

TEST_F(MessageHandlerTest, AnUnknownNameIsLoggedEachTimeAndGivesTheNullType)
{
  RecordingLog log({LOG_ERROR});
  CMessageHandler& handler = CMessageHandler::Get();
  CMessageType& known = handler.AddMessageType("TRIGMOD");

  EXPECT_EQ(handler.FindMessageType("TRIGMOD"), &known);
  EXPECT_EQ(handler.FindMessageType("trigmod"), &CMessageHandler::GetNullMessageType());
  EXPECT_EQ(handler.FindMessageType("trigmod"), &CMessageHandler::GetNullMessageType());
  EXPECT_EQ(CMessageHandler::GetNullMessageType().GetName(), CString("NULL_MESSAGE"));
  EXPECT_EQ(log.TrimmedTexts(), (std::vector<std::string>{"Failed to find message type: trigmod",
                                                            "Failed to find message type: trigmod"}));
  // Adding a known name again keeps the type the raisers already hold.
  EXPECT_EQ(&handler.AddMessageType("TRIGMOD"), &known);
}

TEST_F(MessageHandlerTest, MessagesAreKeptInOrderOnlyWhileTheHandlerIsOn)
{
  CMessageHandler& handler = CMessageHandler::Get();
  const CMessageType* type = &handler.AddMessageType("TRIGMOD");
  const CCountryTag first("GER", 3);

  handler.HandleMessage(CMessage(type, {{"NAME", "one"}}, first, CCountryTag()));
  handler.Disable();
  handler.HandleMessage(CMessage(type, {{"NAME", "dropped"}}, first, CCountryTag()));
  handler.Enable();
  handler.HandleMessage(CMessage(type, {{"NAME", "two"}, {"NAME", "shadowed"}}, CCountryTag(), first));

  const std::vector<CMessage>& handled = handler.GetHandledMessages();
  ASSERT_EQ(handled.size(), 2u);
  EXPECT_EQ(*handled[0].FindTextVariable("NAME"), CString("one"));
  EXPECT_EQ(handled[0].GetFirstCountry().GetIndex(), 3);
  EXPECT_EQ(*handled[1].FindTextVariable("NAME"), CString("two"));
  EXPECT_EQ(handled[1].FindTextVariable("OTHER"), nullptr);
  EXPECT_TRUE(handled[1].GetFirstCountry().IsNull());
  EXPECT_EQ(handled[1].GetType(), type);
}
} // namespace
