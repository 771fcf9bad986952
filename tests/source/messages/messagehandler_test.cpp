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

  const CMessageHandler::MessageQueue& handled = handler.GetHandledMessages();
  ASSERT_EQ(handled.size(), 2u);
  EXPECT_EQ(*handled[0].FindTextVariable("NAME"), CString("one"));
  EXPECT_EQ(handled[0].GetFirstCountry().GetIndex(), 3);
  EXPECT_EQ(*handled[1].FindTextVariable("NAME"), CString("two"));
  EXPECT_EQ(handled[1].FindTextVariable("OTHER"), nullptr);
  EXPECT_TRUE(handled[1].GetFirstCountry().IsNull());
  EXPECT_EQ(handled[1].GetType(), type);
}

TEST_F(MessageHandlerTest, AFullQueueDropsItsOldestMessageAndAMessageNamesItsProvinceById)
{
  CMessageHandler& handler = CMessageHandler::Get();
  const CMessageType* type = &handler.AddMessageType("TRIGMOD");
  const int32_t extra = 3;
  for (int32_t i = 0; i < static_cast<int32_t>(CMessageHandler::MAX_HANDLED_MESSAGES) + extra; ++i)
    handler.HandleMessage(CMessage(type, {{"NAME", CString(i)}}, CCountryTag(), CCountryTag(), i));

  const CMessageHandler::MessageQueue& handled = handler.GetHandledMessages();
  ASSERT_EQ(handled.size(), CMessageHandler::MAX_HANDLED_MESSAGES);
  EXPECT_EQ(*handled.front().FindTextVariable("NAME"), CString(extra)) << "the three oldest went";
  EXPECT_EQ(handled.front().GetProvinceId(), extra);
  EXPECT_EQ(handled.back().GetProvinceId(), static_cast<int32_t>(CMessageHandler::MAX_HANDLED_MESSAGES) + extra - 1);
  EXPECT_EQ(CMessage(type, {}, CCountryTag(), CCountryTag()).GetProvinceId(), 0) << "none";
}
} // namespace
