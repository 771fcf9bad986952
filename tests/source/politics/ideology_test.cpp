/*
 * Loads small ideology scripts from strings and checks the resulting database: its numbering, its
 * look-ups, the factions read out of groups and the names shown for parties. The database is a
 * singleton and the modifier definitions are global, so the fixture resets both around a test.
 * LoadIdeologies fills the database and returns a reference to it; pointers fetched from it are
 * good until the instance is destroyed. Loading has side effects that are tested too: a dump in
 * the setup log, reports in the error log and new modifier definitions for factions.
 */
#include "politics/ideology.h"

#include "core/byteblob.h"
#include "log/logcategories.h"
#include "modifier/modifierdefinition.h"
#include "support/golden.h"
#include "support/ideologies.h"
#include "support/recordinglog.h"
#include "text/localisedtext.h"
#include "text/textdatabase.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class IdeologyTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Loading factions adds definitions, so leftovers from an earlier test would shift counts and
    // indices. The list is emptied and rebuilt before a script is read.
    CModifierDefinition::DestroyAll();
    CModifierDefinition::CreateAll();
    CIdeologyDataBase::DestroyInstance();
  }
  void TearDown() override
  {
    // Ideologies and factions keep values by modifier definition index, so the database goes
    // before the definitions it refers to.
    CIdeologyDataBase::DestroyInstance();
    CModifierDefinition::DestroyAll();
    // An empty text table replaces the one the party name test installs, so its names do not reach
    // later tests.
    CreateTextDatabase(CByteBlob(), 1);
  }
};

TEST_F(IdeologyTest, AnEmptyFileLeavesTheNullIdeologyAndTheNullGroup)
{
  const CIdeologyDataBase& ideologies = LoadIdeologies("");
  ASSERT_EQ(ideologies.GetIdeologyCount(), 1);
  // Asserted rather than expected, because element 0 is read just below.
  ASSERT_EQ(ideologies.GetIdeologyGroups().size(), 1U);
  const CIdeology* none = ideologies.GetIdeologyByIndex(0);
  const CIdeologyGroup* noGroup = ideologies.GetIdeologyGroups()[0];
  EXPECT_EQ(none, CNullIdeology::GetInstance());
  EXPECT_FALSE(none->IsValid());
  EXPECT_EQ(none->GetKey(), CString("noIdeology"));
  EXPECT_EQ(noGroup, CNullIdeologyGroup::GetInstance());
  EXPECT_FALSE(noGroup->IsValid());
  EXPECT_EQ(noGroup->GetName(), CString()) << "the null group has no name";
  EXPECT_EQ(ideologies.GetAlliesGroup(), noGroup);
  EXPECT_EQ(ideologies.GetCominternGroup(), noGroup);

  EXPECT_EQ(ideologies.GetIdeology("noIdeology"), none);
  EXPECT_EQ(ideologies.GetIdeologyGroup("noIdeologygroup"), noGroup);
  // A miss gives nullptr and not the null object, so a caller can tell an unknown key from an
  // explicit noIdeology. An index one past the end behaves the same way.
  EXPECT_EQ(ideologies.GetIdeology(""), nullptr);
  EXPECT_EQ(ideologies.GetIdeology("nothing"), nullptr);
  EXPECT_EQ(ideologies.GetIdeologyGroup("nothing"), nullptr);
  EXPECT_EQ(ideologies.GetIdeologyByIndex(1), nullptr);
  EXPECT_EQ(noGroup->GetFaction(), CNullFaction::GetInstance());
  EXPECT_EQ(ideologies.GetFactionByKey("NO_FACTION"), CNullFaction::GetInstance());
}

TEST_F(IdeologyTest, IdeologiesAreNumberedAcrossGroupsAndDumpedOneLineEach)
{
  // Recording has to start before the load, which is what writes the dump lines.
  RecordingLog log({LOG_SETUP});
  const CIdeologyDataBase& ideologies =
      LoadIdeologies("A = { a1 = { } a2 = { wikipage = \"Page\" } position = { x = 3 y = -2 } }\n"
                     "B = { b1 = { color = { 10 20 30 } } }\n");
  // The null ideology takes 0 and the count runs on from group to group, so b1 gets 3 although it
  // is the first in B.
  ASSERT_EQ(ideologies.GetIdeologyCount(), 4);
  const char* const keys[] = {"noIdeology", "a1", "a2", "b1"};
  for (int32_t index = 0; index < 4; ++index)
  {
    const CIdeology* ideology = ideologies.GetIdeologyByIndex(index);
    EXPECT_EQ(ideology->GetKey(), CString(keys[index]));
    EXPECT_EQ(ideology->GetIndex(), index);
    EXPECT_EQ(ideologies.GetIdeology(keys[index]), ideology);
  }
  const CIdeologyGroup& a = *ideologies.GetIdeologyGroup("A");
  const CIdeologyGroup& b = *ideologies.GetIdeologyGroup("B");
  // Groups have a numbering of their own, with the null group at 0.
  EXPECT_EQ(a.GetIndex(), 1);
  EXPECT_EQ(b.GetIndex(), 2);
  std::string members;
  for (const CIdeology* ideology : a)
    members += std::string(ideology->GetKey().GetCharPtr()) + ";";
  EXPECT_EQ(members, "a1;a2;");
  EXPECT_EQ(ideologies.GetIdeology("b1")->GetGroup(), &b);
  EXPECT_EQ(a.GetPosition(), CPoint<CFixedPoint>(CFixedPoint(3), CFixedPoint(-2)));
  EXPECT_EQ(ideologies.GetIdeology("a2")->GetWikiPage(), CString("Page"));
  // 10, 20 and 30 are 0A, 14 and 1E in hex, under a full alpha of FF.
  EXPECT_EQ(ideologies.GetIdeology("b1")->GetColor().ToArgb(), 0xFF0A141EU);

  std::string dump;
  for (const std::string& line : log.Texts(LOG_SETUP))
    dump += line;
  ExpectGolden("politics/ideologies_dump.txt", dump);
}

TEST_F(IdeologyTest, RepeatedKeysKeepTheirIndicesAndTheLookUpsChooseAsDocumented)
{
  // Groups become 1 allies, 2 Allies, 3 comintern and 4 allies again; the two ideologies called
  // same become 1 and 2. The look-ups differ on duplicates: an ideology key finds the later entry,
  // a group key the first.
  const CIdeologyDataBase& ideologies = LoadIdeologies("allies = { same = { } }\n"
                                                      "Allies = { }\n"
                                                      "comintern = { }\n"
                                                      "allies = { same = { } }\n");
  ASSERT_EQ(ideologies.GetIdeologyCount(), 3) << "both ideologies of one key are indexed";
  EXPECT_EQ(ideologies.GetIdeology("same"), ideologies.GetIdeologyByIndex(2)) << "the later one is found";
  const std::vector<CIdeologyGroup*>& groups = ideologies.GetIdeologyGroups();
  ASSERT_EQ(groups.size(), 5U);
  EXPECT_EQ(ideologies.GetIdeologyGroup("allies"), groups[1]) << "the first group of the key";
  EXPECT_EQ(ideologies.GetAlliesGroup(), groups[4]) << "a later allies group takes the place";
  EXPECT_EQ(ideologies.GetCominternGroup(), groups[3]);
  EXPECT_EQ(ideologies.GetIdeologyGroup("Allies"), groups[2]) << "\"Allies\" is a group, but not the allies group";
}

TEST_F(IdeologyTest, FactionsReadTheirBlockAndRegisterTheirSusceptibilityKey)
{
  RecordingLog log({LOG_ERROR});
  const int32_t before = CModifierDefinition::GetCount();
  // The order of the blocks matters. Reading G registers suseptibility_f1, so early, read before
  // it, cannot use the key, while late can.
  const CIdeologyDataBase& ideologies =
      LoadIdeologies("early = { e1 = { suseptibility_f1 = 2 } }\n"
                     "G = { faction = { tag = f1 icon = 4 neutrality = -3 progress = 1.5 rule = { x = 1 } } }\n"
                     "late = { l1 = { suseptibility_f1 = 2 } }\n"
                     "H = { faction = { tag = f2 neutrality = 7 influence = \"sway\" } }\n");
  // One new definition for f1 and one for f2; nothing else in the script adds any.
  ASSERT_EQ(CModifierDefinition::GetCount(), before + 2);
  CFaction* f1 = ideologies.GetIdeologyGroup("G")->GetFaction();
  CFaction* f2 = ideologies.GetFactionByKey("f2");
  ASSERT_TRUE(f1->IsValid());
  EXPECT_EQ(ideologies.GetFactionByKey("f1"), f1);
  EXPECT_EQ(f2, ideologies.GetIdeologyGroup("H")->GetFaction());
  EXPECT_EQ(f1->GetTag(), CString("f1"));
  EXPECT_EQ(f1->GetIdeologyGroup(), ideologies.GetIdeologyGroup("G"));
  EXPECT_EQ(f1->GetIcon(), 4);
  EXPECT_EQ(f1->GetNeutralityForWarBonus(), CFixedPoint()) << "a negative neutrality reads as 0";
  EXPECT_EQ(f2->GetNeutralityForWarBonus(), CFixedPoint(7));
  // Fixed point values count in thousandths, so 1.5 is raw 1500.
  EXPECT_EQ(f1->GetStoredProgress(), CFixedPoint::FromRaw(1500));
  EXPECT_EQ(f2->GetInfluence(), CString("sway"));
  // Unlike the ideology and group look-ups, a faction miss gives the null faction and not nullptr.
  EXPECT_EQ(ideologies.GetFactionByKey("f3"), CNullFaction::GetInstance());

  const CModifierDefinition* key = CModifierDefinition::Get(f1->GetSusceptibilityModifierIndex());
  EXPECT_EQ(key->GetNameKey(), CString("suseptibility_f1"));
  EXPECT_EQ(f2->GetSusceptibilityModifierIndex(), f1->GetSusceptibilityModifierIndex() + 1);
  EXPECT_EQ(ideologies.GetIdeology("e1")->GetValueFlexible(static_cast<ModifierType>(key->GetIndex())), CFixedPoint())
      << "the key did not exist yet";
  EXPECT_EQ(ideologies.GetIdeology("l1")->GetValueFlexible(static_cast<ModifierType>(key->GetIndex())), CFixedPoint(2));
  int32_t reported = 0;
  // The comparison adds 1 for a line that mentions the key and 0 otherwise; unrelated errors do
  // not disturb the count.
  for (const std::string& line : log.Texts(LOG_ERROR))
    reported += line.find("suseptibility_f1") != std::string::npos;
  EXPECT_EQ(reported, 1) << "only the block before the faction's group";

  // f1 is read before f2 adds its definition, yet its modifier must end with a slot for that one
  // too. The null group's faction is held to the same size.
  for (const CIdeologyGroup* group : ideologies.GetIdeologyGroups())
    EXPECT_EQ(group->GetFaction()->GetFactionModifier().GetSlotCount(), CModifierDefinition::GetCount())
        << group->GetKey().GetCharPtr();
}

TEST_F(IdeologyTest, APartyTakesTheCountrysOwnNameWhenOneIsLocalised)
{
  // A country's own party name is found under the ideology key, an underscore and the country tag,
  // as in a1_AAA. There is no a1_BBB row, so BBB falls back to the plain ideology name.
  const std::string table = "a1;Reformers;\na1_AAA;Union of Reform;\nA;Reform bloc;\na1_desc;About reform;\n";
  CreateTextDatabase(CByteBlob(table.data(), static_cast<uint32_t>(table.size())), 1);
  SetDisplayGrammar(STextGrammar{1, 0, 0, 0});
  const CIdeology& a1 = *LoadIdeologies("A = { a1 = { } }").GetIdeology("a1");
  const CCountryTag aaa("AAA", 1);
  const CCountryTag bbb("BBB", 2);
  EXPECT_EQ(a1.GetLocalisedName(), CString("Reformers"));
  EXPECT_EQ(a1.GetPartyName(aaa), CString("Union of Reform"));
  EXPECT_EQ(a1.GetPartyNameWithIdeology(aaa), CString("Union of Reform (Reformers)"));
  EXPECT_EQ(a1.GetPartyName(bbb), CString("Reformers"));
  EXPECT_EQ(a1.GetPartyNameWithIdeology(bbb), CString("Reformers")) << "no brackets";
  EXPECT_EQ(a1.GetDescription(), CString("About reform"));
  EXPECT_EQ(a1.GetGroup()->GetName(), CString("Reform bloc"));
}
} // namespace
