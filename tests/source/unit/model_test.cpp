/*
 * Checks the lists of historical models that a country keeps for its unit types, on a small world
 * of invented types, four technologies and three countries. The fixture builds the type and
 * technology databases before the country table, and the tests then take a list by country and
 * type and edit its models directly or let LoadModels and LoadSlots fill them. The loaders get
 * their files from memory, through an opener that answers by path. Logged lines are compared as
 * whole vectors, so their wording, number and order all count.
 */
#include "unit/model.h"

#include "config/defines.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "politics/faction.h"
#include "support/countingassertdialog.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/recordinglog.h"
#include "support/logsettings.h"
#include "support/scopedtexts.h"
#include "support/scriptio.h"
#include "support/unittypes.h"
#include "technology/technology.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Unit types of every kind; guns change the destroyer and the infantry and need nothing, sonar needs guns, hulls
// need guns but have levels and change no model.
class HistoricalModelTest : public ::testing::Test
{
protected:
  // The order matters: technologies name unit types in their blocks, and the default levels that
  // the tests find in the countries' models come from both databases, so the country table is made
  // last.
  void SetUp() override
  {
    // A fatal assertion in SetUp ends it here and keeps the test's body from running, but TearDown
    // still runs.
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    // The flags steer the tests: is_cag and iscomplex change the number of default models,
    // weapon_category = wing makes a component count as a wing slot, and a complex's ammo_store is
    // the number of the store that its ammunition goes to.
    LoadUnitTypes({"infantry_brigade = { type = land } destroyer = { type = naval } fighter = { type = air }\n"
                   "cag_fighter = { type = air is_cag = yes } missile = { type = air iscomplex = yes }\n"
                   "mr_aa_complex = { iscomplex = yes weapon_category = wing ammo_store = 1 }\n"
                   "gun_complex = { iscomplex = yes ammo_store = 2 }"});
    CTechnologyDataBase& database = *CTechnologyDataBase::GetInstance();
    database.ReadTopObject(MakeReader("folders = { f1 }", false, "technology.txt"));
    CArray<CString> paths;
    paths.push_back("technologies/0.txt");
    // One path is enough, since the opener returns all four technologies for whatever path it is
    // given and uses the path only as the reader's name.
    database.Load(paths, [](const CString& path)
    {
      return MakeReader("guns = { destroyer = { sea_attack = 1 } infantry_brigade = { soft_attack = 1 } }\n"
                        "sonar = { allow = { guns = 1 } destroyer = { sub_detection = 1 } }\n"
                        "hulls = { allow = { guns = 1 } max_level = 3 change = no destroyer = { hull = 1 } }\n"
                        "radar = { fighter = { air_detection = 1 } }",
                        false, path.GetCharPtr());
    });
    MakeCountryTable({"AAA", "BBB", "CCC"});
  }
  void TearDown() override
  {
    // The faction of the display name test is a local variable and already gone when this runs, so
    // the countries drop their pointers to it before they are reset.
    for (const char* letters : {"AAA", "BBB", "CCC"})
      Country(letters).SetFaction(nullptr);
    ResetEveryCountryAndDestroyGameState();
    CCountryDataBase::DestroyInstance();
    CTechnologyDataBase::DestroyInstance();
    DestroySubUnitDataBase();
    DestroyDefines();
    VirtualFileSystem::Shutdown();
  }

  static CCountry& Country(const char* letters) { return *CCountryTag::Find(letters).GetCountry(); }
  static const CSubUnitDefinition& Type(const char* key) { return *GetSubUnitDataBase()->GetSubUnit(key); }
  static const CTechnology& Technology(const char* key) { return *CTechnologyDataBase::GetInstance()->GetTechnology(key); }
  // Both dereferences need a loaded type: GetUnitTypeModels returns null for an index outside the
  // table. The list is the country's own, so changes made through the reference are seen by later
  // calls within the same test.
  static CHistoricalModelList& Models(const char* letters, const char* type)
  {
    return *Country(letters).GetUnitTypeModels(Type(type).GetIndex());
  }
  using Files = std::vector<std::pair<std::string, std::string>>;
  static CArray<CString> Paths(const Files& files)
  {
    CArray<CString> paths;
    for (const auto& file : files)
      paths.push_back(CString(file.first.c_str()));
    return paths;
  }
  // Opens the file of that path among the files given.
  static CSubUnitDataBase::FileOpener Opener(const Files& files)
  {
    // Captures the files by value, so the opener stays usable whatever becomes of the caller's
    // vector.
    return [files](const CString& path)
    {
      for (const auto& [name, text] : files)
        if (name == path.GetCharPtr())
          return MakeReader(text, false, name.c_str());
      // A path that is not among the files reads as an empty file, not as a null reader.
      return MakeReader("", false, path.GetCharPtr());
    };
  }
  // The model's levels in its entries' order.
  static std::vector<int32_t> Levels(const CHistoricalModel& model)
  {
    // The technologies themselves are dropped and repeated entries are kept, so a result such as
    // {2, 1, 3, 1} also proves the order of entries and that guns was added twice.
    std::vector<int32_t> levels;
    for (const STechnologyLevel& entry : model.GetTechnologyLevels())
      levels.push_back(entry.level);
    return levels;
  }
};

// The kind decides the count: the carrier fighter and the missile are air types yet get 3 models,
// as the destroyer does, while the plain fighter gets 4. The complex has no type line and gets 5.
TEST_F(HistoricalModelTest, EveryCountryHasDefaultModelsOfEachTypeAsManyAsItsKindIsGiven)
{
  // The sample defines: 5 in general, 4 air, 5 land, 3 navy.
  const std::pair<const char*, int32_t> counts[] = {{"infantry_brigade", 5}, {"destroyer", 3}, {"fighter", 4},
                                                    {"cag_fighter", 3},      {"missile", 3},   {"mr_aa_complex", 5}};
  for (const auto& [type, count] : counts)
    EXPECT_EQ(Models("BBB", type).GetCount(), count) << type;
  const CCountry& country = Country("AAA");
  // Index 0 does have a list, but its unit type is not valid; it stands for none of the types
  // loaded.
  ASSERT_NE(country.GetUnitTypeModels(0), nullptr);
  EXPECT_FALSE(country.GetUnitTypeModels(0)->GetUnitType().IsValid());
  {
    // A type outside the table is reported, never read.
    ResetAssertSites();
    CountingAssertDialog dialog;
    SetAssertDialog(&dialog);
    EXPECT_EQ(country.GetUnitTypeModels(GetSubUnitDataBase()->GetCount()), nullptr);
    // The sites are reset between the two calls so that the second report is counted as well:
    // index GetCount() is one past the end, -1 one before the start, and the dialog must hold 2
    // texts.
    ResetAssertSites();
    EXPECT_EQ(country.GetUnitTypeModels(-1), nullptr);
    // The dialog lives only in this block, so it must be unregistered before the block ends.
    SetAssertDialog(nullptr);
    EXPECT_EQ(dialog.texts.size(), 2u);
  }
  // Guns need nothing, sonar a condition, hulls a condition but have levels.
  const CHistoricalModelList& destroyers = Models("AAA", "destroyer");
  // The entries run guns, sonar, hulls. Guns and hulls take the model's index as their level and
  // sonar stays at 0, so model 2 has {2, 0, 2}. Radar changes only the fighter and has no entry
  // here, while hulls has one in spite of change = no.
  EXPECT_EQ(Levels(*destroyers.GetModel(0)), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(Levels(*destroyers.GetModel(2)), (std::vector<int32_t>{2, 0, 2}));
  EXPECT_EQ(destroyers.GetModel(2)->GetTechnologyLevels()[1].technology, &Technology("sonar"));
  EXPECT_EQ(destroyers.GetModel(2)->GetIndex(), 2);
  // Three models have the indices 0 to 2, so 3 is the first one past the end.
  EXPECT_EQ(destroyers.GetModel(3), nullptr);
  EXPECT_EQ(destroyers.GetModel(-1), nullptr);
}

// Reads one block into a model that stands in no list. Technology levels are appended in file
// order, size and page keys go to their own fields, and whatever remains is logged without ending
// the read: hulls, the last entry, still arrives.
TEST_F(HistoricalModelTest, AModelBlockTakesTheTechnologiesOfItsTypeAndLogsTheOthers)
{
  RecordingLog log({LOG_TECHNOLOGY});
  // The index is zero-based but shown as a numeral one higher, hence the (II) in the message
  // below. The unit type has to be set before the read, because technologies are checked against
  // it.
  CHistoricalModel model(CCountryTag::Find("AAA"), 1);
  model.SetUnitType(Type("destroyer"));
  model.ReadFile(*MakeReader("guns = 2 sonar = 1 guns = 3 radar = 1 hullmaxslots = 4 hullmaxsize = 7 modelsize = 2 "
                             "carrier_size = 5 wikipage = \"Tribal class\" weight = 3 hulls = 1"));
  EXPECT_EQ(Levels(model), (std::vector<int32_t>{2, 1, 3, 1}));
  EXPECT_EQ(model.GetHullMaxSlots(), 4);
  EXPECT_EQ(model.GetHullMaxSize(), 7);
  EXPECT_EQ(model.GetModelSize(), 2);
  EXPECT_EQ(model.GetCarrierSize(), 5);
  EXPECT_EQ(model.GetWikiPage(), "Tribal class");
  // The two failures differ: radar is a known technology that does not change the destroyer, while
  // weight is no technology at all.
  EXPECT_EQ(log.TrimmedTexts(LOG_TECHNOLOGY),
            (std::vector<std::string>{"radar is not a valid tech for AAA - destroyer - destroyer (II)",
                                      "Unknown technology type'weight' for AAA -destroyer"}));
  model.Clear();
  EXPECT_TRUE(model.GetTechnologyLevels().empty());
}

// Compares lists of technology levels with the models of one type. The best model has the smallest
// sum of absolute level differences, and the exact one may not differ in any technology that
// changes models.
TEST_F(HistoricalModelTest, TheExactModelMatchesEveryChangingLevelAndTheBestTheNearestFirst)
{
  CHistoricalModelList& destroyers = Models("AAA", "destroyer");
  const CTechnology& guns = Technology("guns");
  const CTechnology& sonar = Technology("sonar");
  const CTechnology& hulls = Technology("hulls");
  // Levels of guns and sonar for models 0 to 2. Measured against guns 2 and sonar 1, the
  // differences are 1 + 0, 0 + 1 and 1 + 0, so all three tie at 1 and the order of the list
  // decides for model 0.
  const int32_t levels[][2] = {{1, 1}, {2, 2}, {3, 1}};
  for (int32_t index = 0; index < 3; ++index)
  {
    CHistoricalModel& model = *destroyers.GetModel(index);
    model.Clear();
    model.AddTechnologyLevel(guns, levels[index][0]);
    model.AddTechnologyLevel(sonar, levels[index][1]);
    model.AddTechnologyLevel(hulls, 1);
  }
  // Two off by one each way: the first of the equal sums.
  EXPECT_EQ(destroyers.FindBestModel({{&guns, 2}, {&sonar, 1}, {&hulls, 3}}), destroyers.GetModel(0));
  // The same request has no exact model: (1, 1), (2, 2) and (3, 1) each miss (2, 1) by one level.
  EXPECT_EQ(destroyers.FindExactModel({{&guns, 2}, {&sonar, 1}, {&hulls, 3}}), nullptr);
  // Hulls change no model: their level does not count.
  EXPECT_EQ(destroyers.FindExactModel({{&guns, 2}, {&sonar, 2}, {&hulls, 3}}), destroyers.GetModel(1));
  // The sums are 2 + 0, 1 + 1 and 0 + 0, so model 2 wins. With signed differences model 1 would
  // come to 1 - 1 = 0 and be taken first.
  EXPECT_EQ(destroyers.FindBestModel({{&guns, 3}, {&sonar, 1}}), destroyers.GetModel(2));
  EXPECT_EQ(destroyers.FindExactModel({}), destroyers.GetModel(0)) << "no entries match the first";
  // A model naming guns twice subtracts twice.
  destroyers.GetModel(0)->Clear();
  destroyers.GetModel(0)->AddTechnologyLevel(guns, 5);
  destroyers.GetModel(0)->AddTechnologyLevel(guns, 5);
  // Sonar is asked for at 9, but model 0 no longer has an entry for it; a technology missing from
  // the model does not spoil the match.
  EXPECT_EQ(destroyers.FindExactModel({{&guns, 5}, {&sonar, 9}}), destroyers.GetModel(0));
  RecordingLog log({LOG_TECHNOLOGY});
  // Model 0 now has guns twice and neither sonar nor hulls, and the repeated entry does not make
  // up for them. Models 1 and 2 still have all three technologies and give no line.
  destroyers.CheckTechnologies();
  EXPECT_EQ(log.TrimmedTexts(LOG_TECHNOLOGY),
            std::vector<std::string>{"Not all technologies for AAA #0 - destroyer are defined."});
}

// Follows slots from their text into a model and back to text, then copies the whole model. The
// component's type answers the questions about wings and stores; the slot itself holds level,
// position and amount.
TEST_F(HistoricalModelTest, SlotsWriteTheirLineAndCopiesTakeTheirOwnSlotsButOnlyTwoStores)
{
  CHistoricalModel& model = *Models("AAA", "destroyer").GetModel(1);
  for (const char* block : {"id = mr_aa_complex level = 2 x = 10 y = 20 ammo_store = 40",
                            "id = empty level = 0 x = 1 y = 2", "id = gun_complex level = 1 x = 3 y = 4",
                            "id = nothing_known"})
  {
    // The slot is given its owner when made, is read, and then passes into the model's ownership;
    // the local pointer is empty after the move.
    auto slot = std::make_unique<CSlotData>(&model);
    slot->ReadFile(*MakeReader(block));
    model.AddSlot(std::move(slot));
  }
  // The written line ends in a carriage return and a line feed, and ammo_store appears only for a
  // slot that has an amount, as the next line shows.
  EXPECT_EQ(model.GetSlots()[0]->ToText(), "slotdata = { id = mr_aa_complex level = 2 x = 10 y = 20 ammo_store = 40}\r\n");
  EXPECT_EQ(model.GetSlots()[1]->ToText(), "slotdata = { id = empty level = 0 x = 1 y = 2}\r\n");
  EXPECT_EQ(model.GetSlots()[3]->GetComponent(), nullptr) << "an unknown component leaves the slot empty";
  // Only mr_aa_complex has the wing category. The two slots without a component must be passed
  // over here and in the searches below.
  EXPECT_EQ(model.CountWingSlots(), 1);
  // The search goes by the store number in the component's type, 2 for gun_complex, and not by the
  // amount in the slot's ammo_store, such as the 40 above.
  EXPECT_EQ(model.FindSlotComponentByAmmoStore(2), &Type("gun_complex"));
  EXPECT_EQ(model.FindSlotComponentByAmmoStore(0), nullptr);
  // Also writes one below and one above the stores 0 to 2. Stores 0 and 2 must still hold their
  // own values afterwards, 10 + 0 and 10 + 2.
  for (int32_t store = -1; store <= 3; ++store)
    model.SetAmmunition(store, CFixedPoint(10 + store));
  EXPECT_EQ(model.GetAmmunition(0), CFixedPoint(10));
  EXPECT_EQ(model.GetAmmunition(2), CFixedPoint(12));

  // The copy keeps the country and index it was made with and takes over type, levels and slots.
  CHistoricalModel copy(CCountryTag::Find("BBB"), 4);
  copy.CopyFrom(model);
  EXPECT_EQ(copy.GetIndex(), 4);
  EXPECT_EQ(copy.GetCountry(), CCountryTag::Find("BBB"));
  EXPECT_EQ(&copy.GetUnitType(), &Type("destroyer"));
  EXPECT_EQ(copy.GetTechnologyLevels(), model.GetTechnologyLevels());
  ASSERT_EQ(copy.GetSlots().size(), 4u);
  EXPECT_EQ(copy.GetSlots()[0]->ToText(), model.GetSlots()[0]->ToText());
  // The slots are new objects and their owner is left null, so code that puts copied slots to use
  // in a model has to set the owner itself.
  EXPECT_EQ(copy.GetSlots()[0]->GetOwner(), nullptr);
  EXPECT_NE(copy.GetSlots()[0].get(), model.GetSlots()[0].get());
  EXPECT_EQ(copy.GetAmmunition(0), CFixedPoint()) << "stores 1 and 2 only";
  EXPECT_EQ(copy.GetAmmunition(1), CFixedPoint(11));
}

// Tries the texts in the order country, faction leader, type, and falls back to the type's name
// with a numeral. The keys are built from the country's letters, the type's key and the zero-based
// index, as in BBB_destroyer_1.
TEST_F(HistoricalModelTest, DisplayNamesTakeTheCountrysTextThenItsFactionLeadersThenTheTypesThenANumeral)
{
  const ScopedTexts texts("destroyer;Destroyer;\nAAA_destroyer_1;Tribal class;\nBBB_destroyer_2;Leader class;\n"
                          "CCC_destroyer_0;Own class;\ndestroyer_0;Generic class;\n");
  CFaction faction(CString("allies"));
  // BBB is added first and its texts serve the other members, so the order of these calls matters.
  faction.AddMember(CCountryTag::Find("BBB"));
  faction.AddMember(CCountryTag::Find("CCC"));
  faction.AddMember(CCountryTag::Find("AAA"));
  for (const char* letters : {"AAA", "BBB", "CCC"})
    Country(letters).SetFaction(&faction);
  EXPECT_EQ(Models("AAA", "destroyer").GetModel(1)->GetDisplayName(), "Tribal class");
  // There is no CCC_destroyer_2, so the leader's BBB_destroyer_2 is used.
  EXPECT_EQ(Models("CCC", "destroyer").GetModel(2)->GetDisplayName(), "Leader class");
  EXPECT_EQ(Models("AAA", "destroyer").GetModel(2)->GetDisplayName(), "Leader class");
  // Both CCC_destroyer_0 and destroyer_0 exist here, and the country's own text comes first.
  EXPECT_EQ(Models("CCC", "destroyer").GetModel(0)->GetDisplayName(), "Own class");
  EXPECT_EQ(Models("BBB", "destroyer").GetModel(0)->GetDisplayName(), "Generic class");
  // AAA has a text for index 1, but AAA does not lead the faction, so BBB ends at the numeral:
  // index 1 gives II.
  EXPECT_EQ(Models("BBB", "destroyer").GetModel(1)->GetDisplayName(), "Destroyer (II)");
  EXPECT_EQ(Models("BBB", "destroyer").GetModel(1)->GetNameKey(), "BBB_destroyer_1");
  CHistoricalModel ninth(CCountryTag::Find("BBB"), 8);
  ninth.SetUnitType(Type("destroyer"));
  EXPECT_EQ(ninth.GetDisplayName(), "Destroyer (IX)");
}

// Loads a country's own file, a file for letters that no country has, and the generic ZZZ file. A
// country with its own file takes nothing from the generic one, even for models its file does not
// name.
TEST_F(HistoricalModelTest, ModelFilesRefillAndAppendACountrysModelsAndGenericOnesReachTheCountriesWithoutAFile)
{
  // AAA starts with 3 destroyer models. Entry 0 refills an existing model, 3 equals the count and
  // is appended, and 5 is refused because the next free index is then 4. The last two lines lack
  // an index and a known type.
  const Files files = {
      {"units/models/AAA_models.txt",
       "destroyer.0 = { guns = 4 hullmaxslots = 2 }\ndestroyer.3 = { guns = 7 }\ndestroyer.5 = { guns = 1 }\n"
       "bogus = { guns = 1 }\nnothing.1 = { guns = 1 }\n"},
      {"units/models/xyz_models.txt", "destroyer.0 = { guns = 8 }"},
      {"units/models/ZZZ_models.txt", "destroyer.1 = { guns = 9 sonar = 3 radar = 1 hullmaxsize = 5 }"},
  };
  RecordingLog log({LOG_ERROR, LOG_TECHNOLOGY});
  GetSubUnitDataBase()->LoadModels(Paths(files), Opener(files));
  const CHistoricalModelList& own = Models("AAA", "destroyer");
  ASSERT_EQ(own.GetCount(), 4);
  // A refill drops the default entries first; otherwise the three zeros would still be there
  // beside the 4.
  EXPECT_EQ(Levels(*own.GetModel(0)), std::vector<int32_t>{4});
  EXPECT_EQ(own.GetModel(0)->GetHullMaxSlots(), 2);
  EXPECT_EQ(own.GetModel(3)->GetIndex(), 3);
  EXPECT_EQ(Levels(*own.GetModel(3)), std::vector<int32_t>{7});
  EXPECT_EQ(Levels(*own.GetModel(1)), (std::vector<int32_t>{1, 0, 1})) << "the generic file passes it over";
  for (const char* letters : {"BBB", "CCC"})
  {
    const CHistoricalModelList& list = Models(letters, "destroyer");
    EXPECT_EQ(list.GetCount(), 3) << letters;
    EXPECT_EQ(Levels(*list.GetModel(1)), (std::vector<int32_t>{9, 3, 1})) << letters;
    EXPECT_EQ(list.GetModel(1)->GetHullMaxSize(), 5) << letters;
    EXPECT_EQ(Levels(*list.GetModel(0)), (std::vector<int32_t>{0, 0, 0})) << "no other model; not xyz's" << letters;
  }
  const std::vector<std::string> lines = log.TrimmedTexts(LOG_ERROR);
  // Each bad statement gives one line and reading goes on behind it. The file for xyz gives none.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "error in model order in model file units/models/AAA_models.txt : destroyer5 != 4",
                       "broken statement in model file units/models/AAA_models.txt : bogus",
                       "unknown unit type in model file units/models/AAA_models.txt : nothing"}));
  // The radar line comes once and names the null country as ---, although two countries receive
  // the generic model. The check for missing technologies logs after it and finds models 0 and 3
  // of AAA, which have guns alone.
  EXPECT_EQ(log.TrimmedTexts(LOG_TECHNOLOGY),
            (std::vector<std::string>{"radar is not a valid tech for --- - destroyer - destroyer (II)",
                                      "Not all technologies for AAA #0 - destroyer are defined.",
                                      "Not all technologies for AAA #3 - destroyer are defined."}));
}

// Loading slots does two things: the slot goes into the model named by the statement, and its
// ammunition goes to another model of the same country, the one of the component's type whose
// index is the slot's level.
TEST_F(HistoricalModelTest, SlotFilesFitComponentsIntoTheirModelsAndStoreAmmunitionInTheComponentsModels)
{
  // The lower-case aaa in the path still finds the country AAA. Levels 7 and 9 lie beyond the
  // models of gun_complex, and destroyer.9 names a model that does not exist, which gives no line
  // in either log below.
  const Files files = {
      {"units/slots/aaa_slots.txt",
       "destroyer.0 = { slotdata = { id = mr_aa_complex level = 0 x = 1 y = 2 ammo_store = 40 }\n"
       "  slotdata = { id = empty level = 0 x = 3 y = 4 } }\n"
       "destroyer.1 = { slotdata = { id = gun_complex level = 7 ammo_store = 3 } }\n"
       "destroyer.9 = { slotdata = { id = mr_aa_complex level = 0 ammo_store = 99 } }\n"
       "nothing.0 = { }\n"},
      {"units/slots/XYZ_slots.txt", "destroyer.0 = { slotdata = { id = empty } }"},
      {"units/slots/ZZZ_slots.txt",
       "destroyer.2 = { slotdata = { id = gun_complex level = 1 x = 7 ammo_store = 5 } }\n"
       "destroyer.1 = { slotdata = { id = gun_complex level = 9 } }\nbogus.1 = { }\n"},
  };
  const ScopedLogSettings settings("debug_log = yes");
  RecordingLog log({LOG_ERROR, LOG_VAK_DEBUG});
  GetSubUnitDataBase()->LoadSlots(Paths(files), Opener(files));

  const CHistoricalModelList& own = Models("AAA", "destroyer");
  const CHistoricalModel& first = *own.GetModel(0);
  ASSERT_EQ(first.GetSlots().size(), 2u) << "the empty slot is kept; not xyz's";
  EXPECT_EQ(first.GetSlots()[0]->ToText(), "slotdata = { id = mr_aa_complex level = 0 x = 1 y = 2 ammo_store = 40}\r\n");
  EXPECT_EQ(first.GetSlots()[0]->GetOwner(), &first);
  EXPECT_EQ(first.GetSlots()[1]->GetComponent(), nullptr);
  // Slot level 0 picks model 0 of mr_aa_complex and that type's ammo_store picks store 1, which
  // receives the slot's 40.
  EXPECT_EQ(Models("AAA", "mr_aa_complex").GetModel(0)->GetAmmunition(1), CFixedPoint(40)) << "not 99: no model 9";
  EXPECT_EQ(own.GetModel(1)->GetSlots().size(), 1u) << "kept without a model of its component";
  EXPECT_TRUE(own.GetModel(2)->GetSlots().empty()) << "AAA has a slot file";
  // The 5 of the generic file must not reach AAA, which has a slot file of its own.
  EXPECT_EQ(Models("AAA", "gun_complex").GetModel(1)->GetAmmunition(2), CFixedPoint());
  for (const char* letters : {"BBB", "CCC"})
  {
    const CHistoricalModelList& list = Models(letters, "destroyer");
    EXPECT_TRUE(list.GetModel(0)->GetSlots().empty()) << letters;
    ASSERT_EQ(list.GetModel(2)->GetSlots().size(), 1u) << letters;
    // Each country has a slot of its own whose owner is that country's model, not the model of
    // another country.
    EXPECT_EQ(list.GetModel(2)->GetSlots()[0]->GetOwner(), list.GetModel(2)) << letters;
    EXPECT_EQ(list.GetModel(2)->GetSlots()[0]->GetX(), 7) << letters;
    EXPECT_EQ(list.GetModel(1)->GetSlots().size(), 1u) << letters;
    // The amount 5 goes to store 2, the number given by gun_complex, in model 1 as the slot's
    // level says.
    EXPECT_EQ(Models(letters, "gun_complex").GetModel(1)->GetAmmunition(2), CFixedPoint(5)) << letters;
  }
  // An unknown type gives two lines, one for its name and one for the closing brace of its block.
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR),
            (std::vector<std::string>{
                "Invalid weapon complex: gun_complex / 7",
                "unknown unit type in model file units/slots/aaa_slots.txt : nothing",
                "unknown unit type in model file units/slots/aaa_slots.txt : }",
                // Once for each country without a slot file: the null country, BBB and CCC.
                "Generic slots: Invalid weapon complex: gun_complex / 9",
                "Generic slots: Invalid weapon complex: gun_complex / 9",
                "Generic slots: Invalid weapon complex: gun_complex / 9",
                "Generic slots: unknown unit type in model file units/slots/ZZZ_slots.txt : bogus",
                "Generic slots: unknown unit type in model file units/slots/ZZZ_slots.txt : }"}));
  // Only the empty slot of AAA is noted; the one in the XYZ file is never added, as no country has
  // those letters.
  EXPECT_EQ(log.TrimmedTexts(LOG_VAK_DEBUG), std::vector<std::string>{"slot added AAA destroyer bad/empty slot"});
}
} // namespace
