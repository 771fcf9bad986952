/*
 * Runs the language choice through reading and writing: each keyword must give its index and come
 * back as the same keyword, and a bad value must leave the language as it was.
 */
#include "gui/languagesetting.h"

#include "script/keywords.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

TEST(LanguageSetting, KeywordsMapToIndexesBothWays)
{
  const struct
  {
    const char* keyword;
    int32_t language;
  } languages[] = {{"l_english", 1}, {"l_french", 2},  {"l_german", 3},     {"l_polish", 4}, {"l_spanish", 5},
                   {"l_italian", 6}, {"l_swedish", 7}, {"l_czech", 8},      {"l_hungarian", 9},
                   {"l_dutch", 10},  {"l_portugese", 11}, {"l_russian", 12}, {"l_finnish", 13}};
  for (const auto& entry : languages)
  {
    CLanguageSetting setting;
    auto reader = MakeReader(std::string("language = ") + entry.keyword + "\nhas_set_language = yes\n");
    setting.ReadFile(*reader);
    EXPECT_EQ(setting.GetLanguage(), entry.language) << entry.keyword;
    EXPECT_TRUE(setting.HasSetLanguage());

    MemoryWriter out(false);
    setting.WriteMembers(out.Writer());
    // The output has no blanks around the equals sign, though the input had them.
    EXPECT_EQ(out.Bytes(), std::string("language=") + entry.keyword + "\nhas_set_language=yes\n");
  }
}

TEST(LanguageSetting, OtherValuesAreMalformedAndKeepTheLanguage)
{
  CLanguageSetting setting;
  auto reader = MakeReader("language = klingon\n");
  // ReadMember expects the reader to stand on the key already, so the test moves it there by hand.
  reader->NextToken();
  setting.ReadMember(*reader, reader->GetKeyToken().GetType());
  EXPECT_EQ(setting.GetLanguage(), CLanguageSetting::ENGLISH);
  EXPECT_EQ(reader->GetErrorText(), CString("Malformed token: klingon, near line: 1\n"));
  // 14 and 0 lie just outside the range of 1 to 13 and are refused.
  EXPECT_FALSE(setting.SetLanguage(14));
  EXPECT_FALSE(setting.SetLanguage(0));
  EXPECT_EQ(CLanguageSetting::GetTokenOfLanguage(13), KEYWORD_L_FINNISH);
}

TEST(LanguageSetting, AnUnsetChoiceIsNotWritten)
{
  CLanguageSetting setting;
  MemoryWriter out(false);
  setting.WriteMembers(out.Writer());
  // The language is written even when it is the default; the flag's line is left out altogether
  // instead of being written as "no".
  EXPECT_EQ(out.Bytes(), "language=l_english\n");
}
