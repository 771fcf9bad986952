/*
 * Loads a short script text into a definition database and checks the numbering, both lookups and
 * the log lines. The null object given at construction takes index 0 and the blocks follow in file
 * order, so three blocks fill indexes 1 to 3. The whole check runs twice on one database, because
 * a load has to replace what the load before it left.
 */
#include "config/scriptdatabase.h"

#include "log/logcategories.h"
#include "script/persistent.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// A definition family as small as the pattern allows: a key, an index and a number read from its block.
class CSample : public CPersistent
{
public:
  CSample(const CString& key, int32_t index) : m_Key(key), m_Index(index) {}
  const CString& GetKey() const { return m_Key; }
  int32_t GetIndex() const { return m_Index; }
  int32_t GetValue() const { return m_Value; }
  // The keyword is ignored, so whatever member a block holds is read as the number.
  void ReadMember(ScriptReader& reader, int32_t) override { reader.ReadInt(m_Value); }

private:
  CString m_Key;
  int32_t m_Index;
  int32_t m_Value = 0;
};

TEST(ScriptDataBaseTest, LoadNumbersTheDefinitionsAfterTheNullObjectAndFindsTheLastOfAKey)
{
  CSample none("nosample", 0);
  // The database hands out the address of none itself, so none is declared first and outlives it.
  TScriptDataBase<CSample> samples(&none);
  RecordingLog log({LOG_SETUP});
  for (int pass = 0; pass < 2; ++pass)
  {
    log.Clear();
    samples.Load(MakeReader("first = { v = 1 }\nsecond = { v = 2 }\nfirst = { v = 3 }\n"),
                 [](const CString& key, int32_t index) { return std::make_unique<CSample>(key, index); }, "Sample",
                 [](const CSample& sample) { return CString(" value = ") + CString(sample.GetValue()); });
    ASSERT_EQ(samples.GetCount(), 4) << "a second load replaces the first";
    EXPECT_EQ(samples.GetByIndex(0), &none);
    // Indexes outside 0 to 3 give a null pointer, not the null object.
    EXPECT_EQ(samples.GetByIndex(4), nullptr);
    EXPECT_EQ(samples.GetByIndex(-1), nullptr);
    EXPECT_EQ(samples.Find("first"), samples.GetByIndex(3));
    EXPECT_EQ(samples.Find("first")->GetValue(), 3);
    EXPECT_EQ(samples.Find("nosample"), &none);
    // Case counts in a key, so First misses the stored first.
    EXPECT_EQ(samples.Find("First"), nullptr);
    EXPECT_EQ(samples.Find(""), nullptr);
    for (int32_t index = 0; index < samples.GetCount(); ++index)
      EXPECT_EQ(samples.GetByIndex(index)->GetIndex(), index);
    EXPECT_EQ(log.TrimmedTexts(LOG_SETUP),
              (std::vector<std::string>{"Sample #0 tag = nosample value = 0", "Sample #1 tag = first value = 1",
                                        "Sample #2 tag = second value = 2", "Sample #3 tag = first value = 3"}));
  }
}
} // namespace
