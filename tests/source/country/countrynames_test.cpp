/*
 * Checks how a country names its units, sub-units and models. A name is sought first in the type's
 * own list, where the kind of unit allows one, and otherwise built from a numbered text whose
 * number rises until the result is not in use. Asking for a name does not reserve it, so the tests
 * call AddUsedUnitName between requests to play the part of a unit that bears it. The names in use
 * belong to the country, whereas the position in each list is kept by a counter per sub-unit type,
 * which is saved and loaded. Model names instead go through text keys from the most specific to a
 * general fallback.
 */
#include "country/country.h"
#include "country/modelnames.h"
#include "country/subunitnames.h"

#include "map/theatre.h"
#include "technology/technology.h"
#include "politics/rebelfaction.h"
#include "source/combat/combatworld.h"
#include "support/recordinglog.h"
#include "support/scopedtexts.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The names record read as a block of its own.
struct NamesBlock : CPersistent
{
  // The names get the first look at every key, and only a key they refuse goes on to the base
  // class.
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    if (!names.ReadMember(reader, key))
      CPersistent::ReadMember(reader, key);
  }
  CUnitNames names;
};

// The battle world's countries and types with texts for the numbered names; AAA's infantry and destroyers have
// lists of their own names.
class UnitNamesTest : public CombatWorldTest
{
protected:
  void SetUp() override
  {
    CombatWorldTest::SetUp();
    // List positions count from 0, so Iron, Steel and Oak are 0, 1 and 2; the counter checks below
    // rely on this order.
    Aaa().ReadFile(*MakeReader("unit_names = { infantry_brigade = { \"Iron\" \"Steel\" \"Oak\" } "
                               "destroyer = { \"Swift\" \"Keen\" } }",
                               false, "AAA.txt"));
  }
  static CCountry& Aaa() { return Country("AAA"); }
  static const CSubUnitDefinition* Type(const char* key) { return GetSubUnitDataBase()->GetSubUnit(key); }

  // Only the number 1 has a text of its own, so $NUM$$ORDER$ gives "One" + "st" = "Onest" for 1
  // but "2" + "nd" = "2nd" for 2. That odd spelling shows whether a name went through the number's
  // text or took the plain digit.
  ScopedTexts m_Texts{"ARMY_NAME;$NUM$$ORDER$ Army;\nDIVISION_NAME;$NUM$$ORDER$ $TYPE$ Division;\n"
                      "NAVY_NAME;$NUM$$ORDER$ Fleet;\nTHEATRE_NAME;$NUM$$ORDER$ Theatre;\n"
                      "NAMED_THEATHRE;Theatre of $PROV$;\nREGIMENT_NAME;$NUM$$ORDER$ $HOME$ $TYPE$;\n"
                      "SUBUNIT_NAME;$TYPE$ $NUM$;\ninfantry_brigade_short;Inf;\ndestroyer_short;DD;\n"
                      "ST;st;\nND;nd;\nRD;rd;\nTH;th;\n1;One;\nPROV3;Amberton;\nPROV5;Millbrook;\nPROV7;Corby;\n"};
};

TEST_F(UnitNamesTest, OnlyElevenToThirteenTakeTheirOwnSuffix)
{
  struct SCase
  {
    int32_t number;
    const char* suffix;
  };
  // The exception is for the whole numbers 11 to 13, not for the last two digits: 11 takes TH,
  // while 111 goes by its final 1 and takes ST.
  for (const SCase& c : {SCase{1, "ST"}, SCase{2, "ND"}, SCase{3, "RD"}, SCase{4, "TH"}, SCase{10, "TH"},
                         SCase{11, "TH"}, SCase{12, "TH"}, SCase{13, "TH"}, SCase{21, "ST"}, SCase{22, "ND"},
                         SCase{111, "ST"}, SCase{112, "ND"}, SCase{113, "RD"}})
    EXPECT_EQ(CCountry::GetOrdinalSuffixKey(c.number), CString(c.suffix)) << c.number;
}

TEST_F(UnitNamesTest, NumberedUnitNamesTakeTheFirstFreeNumberOfTheirKind)
{
  // The number's own text where there is one.
  EXPECT_EQ(Aaa().GetUnitName(Type("infantry_brigade"), CUnit::KIND_ARMY, nullptr), CString("Onest Army"));
  // Without this the next request would give "Onest Army" again, since a name is taken only once
  // it is added.
  Aaa().AddUsedUnitName("Onest Army");
  EXPECT_EQ(Aaa().GetUnitName(Type("infantry_brigade"), CUnit::KIND_ARMY, nullptr), CString("2nd Army"));
  Aaa().AddUsedUnitName("2nd Army");
  EXPECT_EQ(Aaa().GetUnitName(Type("infantry_brigade"), CUnit::KIND_ARMY, nullptr), CString("3rd Army"));
  // Freedom is judged by the complete name, so the armies holding numbers 1 and 2 do not keep the
  // first fleet from number 1.
  EXPECT_EQ(Aaa().GetUnitName(Type("destroyer"), CUnit::KIND_NAVY, nullptr), CString("Onest Fleet"))
      << "a navy takes no predefined name";
  EXPECT_EQ(Country("BBB").GetUnitName(Type("infantry_brigade"), CUnit::KIND_DIVISION, nullptr),
            CString("Onest Inf Division"))
      << "a country without a list of its own";
  EXPECT_EQ(Country("BBB").GetUnitName(Type("infantry_brigade"), 7, nullptr), CString("Onest Inf Division"))
      << "another kind is named as a division";
}

TEST_F(UnitNamesTest, AResetCountryHoldsNoNameInUse)
{
  // A name that an order of units holds from the order on (a construction adds it so): a load's reset lets it
  // go as it lets the units' names go, so the loaded game names its units as the game that saved it did.
  Aaa().AddUsedUnitName("Iron");
  Aaa().Reset();
  EXPECT_FALSE(Aaa().IsUnitNameUsed("Iron"));
  EXPECT_EQ(Aaa().GetUsedUnitNameCount(), 0);
}

TEST_F(UnitNamesTest, DivisionsTakeTheirListsNamesFromTheCounterOnWhichStaysOnTheNameGiven)
{
  Aaa().AddUsedUnitName("Iron");
  Aaa().AddUsedUnitName("Steel");
  // The search starts at counter 0, passes Iron and Steel as in use and stops at Oak, leaving the
  // counter at 2.
  EXPECT_EQ(Aaa().GetUnitName(Type("infantry_brigade"), CUnit::KIND_DIVISION, nullptr), CString("Oak"));
  EXPECT_EQ(Aaa().GetUnitNames().GetCounter(Type("infantry_brigade")->GetIndex()), 2);
  // The counter rests on the name given and not behind it; otherwise this second request would
  // skip Oak although no unit took it.
  EXPECT_EQ(Aaa().GetUnitName(Type("infantry_brigade"), CUnit::KIND_DIVISION, nullptr), CString("Oak"))
      << "not yet borne";
  Aaa().AddUsedUnitName("Oak");
  Aaa().RemoveUsedUnitName("Iron");
  // With Oak taken at position 2 the search goes on at 0, where Iron has just been freed, and the
  // counter follows it there.
  EXPECT_EQ(Aaa().GetUnitName(Type("infantry_brigade"), CUnit::KIND_DIVISION, nullptr), CString("Iron"))
      << "wrapping round";
  EXPECT_EQ(Aaa().GetUnitNames().GetCounter(Type("infantry_brigade")->GetIndex()), 0);
  Aaa().AddUsedUnitName("Iron");
  // Iron, Steel and Oak are all taken, so a full round finds nothing and the division falls back
  // to the numbered text.
  EXPECT_EQ(Aaa().GetUnitName(Type("infantry_brigade"), CUnit::KIND_DIVISION, nullptr),
            CString("Onest Inf Division"))
      << "every name of the list in use";
}

TEST_F(UnitNamesTest, ANameAddedTwiceAndRemovedOnceIsFree)
{
  Aaa().AddUsedUnitName("Iron");
  Aaa().AddUsedUnitName("Iron");
  EXPECT_TRUE(Aaa().IsUnitNameUsed("Iron"));
  // Names in use are not counted per bearer: two additions make one entry, and the first removal
  // frees the name even if a second unit still bears it.
  Aaa().RemoveUsedUnitName("Iron");
  EXPECT_FALSE(Aaa().IsUnitNameUsed("Iron"));
}

TEST_F(UnitNamesTest, ATheatreIsNamedAfterTheFirstOfItsMostValuableProvinces)
{
  CTheatre theatre(Tag("AAA"));
  theatre.AssignNewId();
  // Provinces 5 and 7 tie at 7 points, and 5 wins as the earlier one; province 3 with its 5 points
  // is there to be passed over.
  for (const auto& [id, points] : {std::pair{3, 5}, std::pair{5, 7}, std::pair{7, 7}})
  {
    Province(id)->SetPoints(points);
    theatre.AddProvince(Province(id));
  }
  // The province handed in only leads to its theatre. The name comes from province 5, Millbrook,
  // not from province 3.
  EXPECT_EQ(Aaa().GetUnitName(Type("infantry_brigade"), CUnit::KIND_THEATRE, Province(3)),
            CString("Theatre of Millbrook"));
  Aaa().AddUsedUnitName("Theatre of Millbrook");
  // The name after a province stands in for number 1, so once it is taken the numbering goes on at
  // 2 and "Onest Theatre" is not tried.
  EXPECT_EQ(Aaa().GetUnitName(Type("infantry_brigade"), CUnit::KIND_THEATRE, Province(3)), CString("2nd Theatre"));
  EXPECT_EQ(Aaa().GetUnitName(Type("infantry_brigade"), CUnit::KIND_THEATRE, Province(1)), CString("Onest Theatre"))
      << "a province in no theatre";
  // The provinces belong to the world and outlive this local theatre, so they leave it before it
  // is destroyed.
  for (const int32_t id : {3, 5, 7})
    theatre.RemoveProvince(Province(id));
}

TEST_F(UnitNamesTest, SubUnitsAreNumberedByTheirHomeAndShipsTakeTheListFirst)
{
  EXPECT_EQ(Aaa().GetSubUnitName(Type("infantry_brigade"), Province(3)), CString("1st Amberton Inf"))
      << "a land type takes no predefined name; its number is plain";
  Aaa().AddUsedUnitName("1st Amberton Inf");
  EXPECT_EQ(Aaa().GetSubUnitName(Type("infantry_brigade"), Province(3)), CString("2nd Amberton Inf"));
  // A name from the list needs no home province, so null will do here.
  EXPECT_EQ(Aaa().GetSubUnitName(Type("destroyer"), nullptr), CString("Swift"));
  Aaa().AddUsedUnitName("Swift");
  Aaa().AddUsedUnitName("Keen");
  // With both listed names taken a ship falls back to SUBUNIT_NAME, which puts a plain number
  // after the type, where a land type uses REGIMENT_NAME with home and ordinal.
  EXPECT_EQ(Aaa().GetSubUnitName(Type("destroyer"), nullptr), CString("DD 1"));
}

TEST_F(UnitNamesTest, ARebelFactionsSubUnitNeedsANameFreeOnlyAmongItsFactionsSubUnits)
{
  CRebelFaction faction;
  CUnit& rising = Army(3, "AAA");
  rising.GetSubUnits().front()->SetName(CString("1st Amberton Inf"));
  faction.AddUnit(&rising);
  Aaa().AddUsedUnitName("2nd Amberton Inf");
  const CRebelFaction empty;
  struct SCase
  {
    const CRebelFaction* rebels;
    const char* type;
    const char* name;
  };
  // The faction's sub-unit bears the 1st, so the faction gets the 2nd although the country has
  // that in use. The empty faction starts at the 1st, and without a faction both names count as
  // taken, which leaves the 3rd. Ships of rebels still draw on the country's list.
  for (const SCase& c : {SCase{&faction, "infantry_brigade", "2nd Amberton Inf"},
                         SCase{&empty, "infantry_brigade", "1st Amberton Inf"},
                         SCase{nullptr, "infantry_brigade", "3rd Amberton Inf"},
                         SCase{&faction, "destroyer", "Swift"}})
    EXPECT_EQ(GetSubUnitName(Aaa(), Type(c.type), Province(3), c.rebels), CString(c.name))
        << c.type << (c.rebels == nullptr ? " for the country" : c.rebels == &faction ? " for the faction" : "");
  // The faction is a local while the army belongs to the world, so the two are parted before the
  // faction goes.
  faction.RemoveUnit(&rising);
}

TEST_F(UnitNamesTest, TextsWithoutANumberEndTheSearch)
{
  // A key without a text stands for itself, so every number yields the same "ARMY_NAME". The
  // search has to notice that and return the name although it is in use, or it would never end.
  const ScopedTexts none("");
  Aaa().AddUsedUnitName("ARMY_NAME");
  EXPECT_EQ(Aaa().GetUnitName(Type("infantry_brigade"), CUnit::KIND_ARMY, nullptr), CString("ARMY_NAME"));
  Aaa().AddUsedUnitName("REGIMENT_NAME");
  EXPECT_EQ(Aaa().GetSubUnitName(Type("infantry_brigade"), nullptr), CString("REGIMENT_NAME"));
}

TEST_F(UnitNamesTest, TheCountersGoWithTheCountryAndAListLongerThanTheTypesIsReported)
{
  Aaa().AddUsedUnitName("Iron");
  // Called for its effect on the counter alone: Iron at 0 is taken, so the counter moves to 1, a
  // value that differs from a fresh counter's 0.
  Aaa().GetUnitName(Type("infantry_brigade"), CUnit::KIND_DIVISION, nullptr);
  const int32_t infantry = Type("infantry_brigade")->GetIndex();
  ASSERT_EQ(Aaa().GetUnitNames().GetCounter(infantry), 1);
  for (const bool binary : {false, true})
  {
    MemoryWriter out(binary);
    Aaa().GetUnitNames().Write(out.Writer());
    NamesBlock read;
    read.ReadFile(*MakeReader(out.Bytes(), binary, "save.txt"));
    EXPECT_EQ(read.names.GetCounter(infantry), 1) << binary;
  }

  RecordingLog log({LOG_KESTREL_ERROR});
  std::string counters;
  // The <= is deliberate: it writes one counter more than there are types.
  for (int32_t type = 0; type <= GetSubUnitDataBase()->GetCount(); ++type)
    counters += " 1";
  // The same key that held lists of names by type in the country file here holds plain numbers,
  // read as the counters in the order of the types.
  Country("BBB").ReadFile(*MakeReader("unit_names = {" + counters + " }", false, "save.txt"));
  EXPECT_EQ(Country("BBB").GetUnitNames().GetCounter(infantry), 1);
  // The surplus counter costs one report and no more; those before it are still taken, and the
  // report names the file and the line.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].text.find("save.txt"), std::string::npos) << log.Lines()[0].text;
  EXPECT_NE(log.Lines()[0].text.find("line"), std::string::npos) << log.Lines()[0].text;
}
} // namespace

TEST_F(UnitNamesTest, AModelTakesTheCountrysTextThenTheTypesThenAFallbackByTheTypesFlags)
{
  const ScopedTexts texts{"AAA_rifle_2;Aaa Carbine;\nrifle_0;Musket;\nrifle_1;Pattern One;\nrifle_2;Carbine;\n"
                          "MODEL_TAG;New Model;\nDefault;Standard;\nNO;None;\nrifle;Rifles;\n"};
  const CCountry& aaa = Aaa();
  const CCountry& bbb = Country("BBB");
  // Every type gets the same name and number, so the cases differ only in the members read and the
  // technology added.
  const auto makeType = [](const char* members)
  {
    auto type = std::make_unique<CSubUnitDefinition>(CString("rifle"), 1);
    type->ReadFile(*MakeReader(members));
    return type;
  };
  const std::unique_ptr<CSubUnitDefinition> named = makeType("model_key = rifle model_names = yes");
  const std::unique_ptr<CSubUnitDefinition> plain = makeType("model_key = rifle");
  const std::unique_ptr<CSubUnitDefinition> researched = makeType("model_key = rifle model_names = yes");
  const CTechnology technology(CString("rifle_research"), 1);
  researched->AddTechnology(&technology);
  const std::unique_ptr<CSubUnitDefinition> keyless = makeType("model_names = yes");
  const std::unique_ptr<CSubUnitDefinition> bare = makeType("");

  // Name and label agree while a text is found: rifle_2 is "Aaa Carbine" for AAA and "Carbine" for
  // BBB. Without one, the name of a model above 0 is MODEL_TAG, and that of model 0 is Default if
  // the type has model_names, else NO. The label falls back to the type's name, followed by the
  // model's number only with model_names: "Rifles: 3" against "Rifles".
  const struct
  {
    const CCountry& country;
    const CSubUnitDefinition& type;
    int32_t model;
    const char* name;
    const char* label;
  } cases[] = {
      {aaa, *named, 2, "Aaa Carbine", "Aaa Carbine"},
      {bbb, *named, 2, "Carbine", "Carbine"},
      {aaa, *named, 1, "Pattern One", "Pattern One"},
      {aaa, *named, 0, "Musket", "Musket"},
      {aaa, *named, 3, "New Model", "Rifles: 3"},
      {aaa, *plain, 3, "New Model", "Rifles"},
      // A type that technologies bring has no model 0 yet, whatever its texts; the label still reads them.
      {aaa, *researched, 0, "None", "Musket"},
      {aaa, *researched, 1, "Pattern One", "Pattern One"},
      // Without a model key the keys are "_0" and "AAA__0", which have no texts.
      {aaa, *keyless, 0, "Standard", "Rifles: 0"},
      {aaa, *bare, 0, "None", "Rifles"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(std::string(c.country.GetCountryTag().GetTag()) + " " + c.type.GetModelKey().GetCharPtr() + " " +
                 std::to_string(c.model));
    EXPECT_EQ(GetModelName(c.country, c.type, c.model), CString(c.name));
    EXPECT_EQ(GetModelLabel(c.country, c.type, c.model), CString(c.label));
  }
}
