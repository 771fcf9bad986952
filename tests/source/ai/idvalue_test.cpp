// The military AI's score by unit id: a whole number held as fixed point, read back as written.
#include "ai/idvalue.h"

#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>

// Writes a score in text and binary and reads it back, then reads a hand-made text with a foreign
// member in it. The constructor takes a whole number and holds it in thousandths, so -42 becomes
// -42000 and is written as -42.000; the id is written before the value.
TEST(IDValueTest, AWholeNumberIsHeldAndWrittenAsFixedPointAndReadsBackInBothForms)
{
  const struct
  {
    CID id;
    int32_t whole;
    const char* written;
  } cases[] = {
      {CID(3, 17), 3, "value=3.000"},
      {CID(0, 0), 0, "value=0.000"},
      {CID(65535, 1), -42, "value=-42.000"},
  };
  for (const auto& c : cases)
  {
    const CIDValue value(c.id, c.whole);
    EXPECT_EQ(value.GetValue().GetRaw(), c.whole * 1000);
    const std::string text = WrittenMembers(value);
    EXPECT_NE(text.find(c.written), std::string::npos) << text;
    EXPECT_LT(text.find("id="), text.find("value=")) << text;
    for (const bool binary : {false, true})
    {
      MemoryWriter out(binary);
      value.WriteMembers(out.Writer());
      CIDValue back;
      back.ReadFile(*MakeReader(out.Bytes(), binary));
      EXPECT_EQ(back.GetId(), c.id) << text << (binary ? " binary" : " text");
      EXPECT_EQ(back.GetValue().GetRaw(), c.whole * 1000) << text << (binary ? " binary" : " text");
    }
  }
}

TEST(IDValueTest, AnUnknownMemberIsSkippedWholeAndTheRestIsRead)
{
  CIDValue value;
  // The reader must pass over the whole braced block of rank to reach value. Unlike the
  // constructor, reading keeps fractions: 1.250 becomes 1250.
  value.ReadFile(*MakeReader("id = { id = 5 type = 2 } rank = { 1 2 } value = 1.250"));
  EXPECT_EQ(value.GetId(), CID(2, 5));
  EXPECT_EQ(value.GetValue().GetRaw(), 1250);
}
