#include "script/wholestring.h"

#include "script/keywords.h"
#include "script/scripttoken.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>

// A text a player types is kept whole in both forms; one the quoted form holds is written as WriteMember writes
// it, so ordinary names keep their bytes.
TEST(WholeString, ReadsBackWhateverItHoldsAndLeavesOrdinaryNamesAsTheyWere)
{
  const struct
  {
    const char* what;
    CString value;
    bool plain;
  } cases[] = {
      {"a plain name", CString("Iron Guard"), true},
      {"an empty name", CString(), true},
      {"253 characters", CString(std::string(253, 'y')), true},
      {"254 characters", CString(std::string(254, 'y')), false},
      {"10,000 characters", CString(std::string(10000, 'x')), false},
      {"a double quote", CString("The \"Iron\" Guard"), false},
      {"a line break", CString("one\r\ntwo"), false},
      {"a zero byte", CString("a\0b", 3), false},
  };
  for (const auto& c : cases)
    for (const bool binary : {false, true})
    {
      SCOPED_TRACE(std::string(c.what) + (binary ? ", binary" : ", text"));
      MemoryWriter whole(binary);
      WriteWholeString(whole.Writer(), KEYWORD_NAME, c.value);
      whole.Writer().WriteMember(KEYWORD_A, 1);
      EXPECT_TRUE(whole.Writer().HasNoErrors()) << whole.Writer().GetErrorText();
      MemoryWriter plain(binary);
      plain.Writer().WriteMember(KEYWORD_NAME, c.value);
      plain.Writer().WriteMember(KEYWORD_A, 1);
      EXPECT_EQ(whole.Bytes() == plain.Bytes(), c.plain);

      auto reader = MakeReader(whole.Bytes(), binary);
      ASSERT_TRUE(reader->NextToken());
      CString read("unchanged");
      EXPECT_TRUE(ReadWholeString(*reader, read));
      EXPECT_EQ(read, c.value);
      // The member after it is read where it stands.
      ASSERT_TRUE(reader->NextToken());
      int32_t a = 0;
      EXPECT_TRUE(reader->GetKeyToken().IsType(KEYWORD_A));
      EXPECT_TRUE(reader->ReadInt(a));
      EXPECT_EQ(a, 1);
      EXPECT_TRUE(reader->HasNoErrors()) << reader->GetErrorText();
    }
}

// A block that is no Base64 text is reported and leaves the name as it was; the members after it still read.
TEST(WholeString, ABlockOfBadTextIsMalformed)
{
  auto reader = MakeReader("name = { \"not base64!\" }\na = 1\n");
  ASSERT_TRUE(reader->NextToken());
  CString read("unchanged");
  EXPECT_FALSE(ReadWholeString(*reader, read));
  EXPECT_EQ(read, CString("unchanged"));
  EXPECT_FALSE(reader->HasNoErrors());
  ASSERT_TRUE(reader->NextToken());
  EXPECT_TRUE(reader->GetKeyToken().IsType(KEYWORD_A));
}
