/*
 * Loads governments from script text and checks what each block becomes: term, elections,
 * permitted ideologies, seats and modifier values, and then the texts shown for them. A key in a
 * block that is no setting, ideology or seat is taken as a modifier, which is why the ideologies,
 * positions and modifier definitions are set up before any government is read. The databases are
 * single shared instances, filled for each test and destroyed after it. Names and titles come from
 * a small text table with gaps that exercise the fallbacks.
 */
#include "politics/governmentdatabase.h"

#include "core/byteblob.h"
#include "log/logcategories.h"
#include "modifier/modifierdefinition.h"
#include "politics/governmentposition.h"
#include "politics/minister.h"
#include "support/ideologies.h"
#include "support/politicsgroups.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "text/localisedtext.h"
#include "text/textdatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class GovernmentDatabaseTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    CModifierDefinition::DestroyAll();
    CModifierDefinition::CreateAll();
    // The table has no entry for "crown", "republic_ruler_vassal" or "republic_ruler_female".
    // Adding one would change the results of the tests on names and titles.
    const std::string table = "#CODE;ENGLISH;\nrepublic;Republic;\nrepublic_vassal;Protectorate;\n"
                              "republic_ruler;President;\nrepublic_ruler_female_vassal;Governess;\n"
                              "TERM_DURATION;Term of $YEARS$ months;\nTERM_FOR_LIFE;For life;\n"
                              "ELECTIONS_SUSPENDED;Suspended;\nELECTIONS_SUSPENDED_DESC;No elections;\n"
                              "NEXT_ELECTION;Next election;\n";
    CreateTextDatabase(CByteBlob(table.data(), static_cast<uint32_t>(table.size())), 1);
    SetDisplayGrammar(STextGrammar{1, 0, 0, 0});
    LoadIdeologies("left = { reds = { } greens = { } }\nright = { blues = { } }\n");
    CGovernmentPositionDataBase::GetInstance()->Load(
        MakeReader("ruler = { }\nenvoy = { }\nguard = { }\n", false, "government_positions.txt"));
  }
  // The governments go first, before the positions and ideologies they refer to. The empty text
  // table at the end keeps these words out of later tests.
  void TearDown() override
  {
    CGovernmentDatabase::DestroyInstance();
    CGovernmentPositionDataBase::DestroyInstance();
    DestroyPoliticsDatabases();
    CIdeologyDataBase::DestroyInstance();
    CModifierDefinition::DestroyAll();
    CreateTextDatabase(CByteBlob(), 1);
  }

  // Fills the shared instance, which lasts until TearDown, so each test loads its text once and
  // may hold references to the governments found in it.
  static CGovernmentDatabase& Governments(const std::string& text)
  {
    CGovernmentDatabase& governments = *CGovernmentDatabase::GetInstance();
    governments.Load(MakeReader(text, false, "governments.txt"));
    return governments;
  }
  static const CIdeology* Ideology(const char* key) { return CIdeologyDataBase::GetInstance()->GetIdeology(key); }
  static const CGovernmentPosition* Position(const char* key)
  {
    return CGovernmentPositionDataBase::GetInstance()->GetGovernmentPosition(key);
  }
};

TEST_F(GovernmentDatabaseTest, AGovernmentReadsItsTermElectionsIdeologiesAndSeatsAndTheRestAsModifierValues)
{
  // The log has to be recording before the load, since both the error and the list of governments
  // are written while the text is read.
  RecordingLog log({LOG_ERROR, LOG_SETUP});
  const CGovernmentDatabase& governments =
      Governments("republic = { duration = 48 election = yes reds = yes greens = no purples = yes envoy = yes }\n"
                  "crown = { valid_for_new_country = no blues = yes industrial_efficiency = 0.1 }\n"
                  "republic = { }\n");
  // Three blocks and the null government at index 0 make four. A repeated key does not replace the
  // earlier block: the two republics stand at 1 and 3.
  ASSERT_EQ(governments.GetGovernments().size(), 4u);
  EXPECT_EQ(governments.GetGovernmentByIndex(0), CNullGovernment::GetInstance());
  EXPECT_FALSE(CNullGovernment::GetInstance()->IsValid());
  EXPECT_TRUE(CNullGovernment::GetInstance()->IsValidForNewCountry());
  EXPECT_EQ(governments.GetGovernment("republic"), governments.GetGovernmentByIndex(3)) << "the later of one key";
  EXPECT_EQ(governments.GetGovernment("nothing"), nullptr);

  // Taken by index, because a search by key now finds the later, empty republic.
  const CGovernment& republic = *governments.GetGovernmentByIndex(1);
  EXPECT_EQ(republic.GetTermDuration(), 48);
  EXPECT_TRUE(republic.AllowsElections());
  EXPECT_TRUE(republic.IsValidForNewCountry());
  EXPECT_TRUE(republic.AllowsIdeology(Ideology("reds")));
  EXPECT_FALSE(republic.AllowsIdeology(Ideology("greens"))) << "no allows nothing";
  EXPECT_FALSE(republic.AllowsIdeology(Ideology("blues")));
  EXPECT_TRUE(republic.HasPosition(Position("envoy")));
  EXPECT_FALSE(republic.HasPosition(Position("ruler")));
  EXPECT_FALSE(republic.HasPosition(Position("guard")));

  const CGovernment& crown = *governments.GetGovernment("crown");
  EXPECT_EQ(crown.GetTermDuration(), 0);
  EXPECT_FALSE(crown.AllowsElections());
  EXPECT_FALSE(crown.IsValidForNewCountry());
  EXPECT_FALSE(crown.HasPosition(Position("ruler"))) << "a government naming no seat has none";
  // Fixed-point values count in thousandths, so 0.1 is raw 100.
  EXPECT_EQ(crown.GetValueFlexible(MODIFIER_INDUSTRIAL_EFFICIENCY), CFixedPoint::FromRaw(100));

  const std::vector<std::string> errors = log.TrimmedTexts(LOG_ERROR);
  // The single error is for "purples"; the repeated key "republic" is not reported.
  ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
  EXPECT_NE(errors[0].find("unknown modifier 'purples'"), std::string::npos) << "an ideology of no one: " << errors[0];
  std::vector<std::string> dump;
  // Other setup lines may be logged as well, so only those that begin with the label are compared.
  // Finding the label at position 0 is the test for a prefix.
  for (const std::string& line : log.TrimmedTexts(LOG_SETUP))
    if (line.rfind("Government #", 0) == 0)
      dump.push_back(line);
  EXPECT_EQ(dump, (std::vector<std::string>{"Government #0 tag = nogovernment name = nogovernment",
                                            "Government #1 tag = republic name = Republic",
                                            "Government #2 tag = crown name = crown",
                                            "Government #3 tag = republic name = Republic"}));

  // A country naming the key takes the later republic, of no term.
  const CGovernment* choice = governments.GetGovernment("republic");
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(choice->GetIndex(), 3);
  EXPECT_FALSE(choice->AllowsElections());
  EXPECT_TRUE(crown.AllowsIdeology(Ideology("blues")));
  EXPECT_FALSE(crown.AllowsIdeology(Ideology("reds")));
}

TEST_F(GovernmentDatabaseTest, TheTextsShowTheTermTheNextElectionAndTheVassalAndFemaleForms)
{
  const CGovernmentDatabase& governments =
      Governments("republic = { duration = 48 election = yes }\nsenate = { duration = 48 }\ncrown = { }\n");
  const CGovernment& republic = *governments.GetGovernment("republic");
  const CTorDate last = CTorDate::FromText("1936.3.1.0");
  // 48 months after 1 March 1936 is 1 March 1940. The test looks at the day and the year and
  // leaves the month's name open.
  const std::string next = republic.GetElectionText(last, false).GetCharPtr();
  EXPECT_EQ(next.rfind("Next election: ", 0), 0u) << next;
  EXPECT_NE(next.find(" 1, 1940"), std::string::npos) << next;
  EXPECT_EQ(republic.GetElectionText(last, true), CString("Suspended"));
  EXPECT_EQ(republic.GetTooltip(last, false), CString("Term of 48 months\n") + CString(next.c_str()));
  // The senate has a term but no elections, so the tooltip gives the reason where the date would
  // stand, while the election text alone says only that they are suspended.
  EXPECT_EQ(governments.GetGovernment("senate")->GetTooltip(last, false), CString("Term of 48 months\nNo elections"));
  EXPECT_EQ(governments.GetGovernment("senate")->GetElectionText(last, false), CString("Suspended"));
  // A duration of 0 means no term at all, and here the line break stays with nothing after it.
  EXPECT_EQ(governments.GetGovernment("crown")->GetTooltip(last, false), CString("For life\n"));

  EXPECT_EQ(republic.GetLocalisedName(false), CString("Republic"));
  EXPECT_EQ(republic.GetLocalisedName(true), CString("Protectorate"));
  EXPECT_EQ(governments.GetGovernment("crown")->GetLocalisedName(true), CString("crown")) << "no vassal form";
  // The first argument asks for the female form, the second for the vassal form. A missing vassal
  // title falls back to the plain one, but a missing female title does not fall back to
  // "President": its own key is shown.
  EXPECT_EQ(republic.GetRulerTitle(false, false), CString("President"));
  EXPECT_EQ(republic.GetRulerTitle(false, true), CString("President")) << "no vassal form of the title";
  EXPECT_EQ(republic.GetRulerTitle(true, true), CString("Governess"));
  EXPECT_EQ(republic.GetRulerTitle(true, false), CString("republic_ruler_female"));
}
} // namespace
