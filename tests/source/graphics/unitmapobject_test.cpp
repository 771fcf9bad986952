// The units' map objects on the recording back end: what a unit's counters show for the counter style the player
// has of it, when the avatar is built again, the selection looks down a chain of command, and the kind's counter
// that a world without figures shows instead.
#include "graphics/unitmapobject.h"

#include "config/maprenderingoptions.h"
#include "config/settings.h"
#include "country/country.h"
#include "graphics/counter.h"
#include "graphics/unitcounters.h"
#include "graphics/wenavatar.h"
#include "source/graphics/samplemap.h"
#include "state/idcounters.h"
#include "support/scriptio.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class UnitMapObjectTest : public SampleMapTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(SampleMapTest::SetUp());
    ReadTypes({"interface/fonts.gfx", "interface/counters.gfx", "interface/units.gfx"});
    CCountryDataBase& countries = *CCountryDataBase::GetInstance();
    m_Player = countries.AddCountry("EGT")->GetCountryTag();
    m_Foreign = countries.AddCountry("WMA")->GetCountryTag();
    m_Counters = std::make_unique<CUnitCounters>(m_Graphics.get());
  }
  void TearDown() override
  {
    GetSettings()->GetMapRenderingOptions().SetShowUnitNames(false);
    m_Counters.reset();
    m_Units.clear();
    CCounterObject::ClearQueue();
    SampleMapTest::TearDown();
  }
  void ReadTypes(std::initializer_list<const char*> files)
  {
    for (const char* file : files)
    {
      ScriptReader reader(new TextLexer(file), ScriptReader::FALLBACK_FILE_NAME, true);
      m_Graphics->ReadFile(reader);
    }
    m_Graphics->LoadAllObjectTypes();
  }
  const CSubUnitDefinition& Type(const char* key, const std::string& text)
  {
    m_Types.push_back(std::make_unique<CSubUnitDefinition>(key, static_cast<int32_t>(m_Types.size()) + 1));
    m_Types.back()->ReadFile(*MakeReader(text));
    return *m_Types.back();
  }
  CUnit& Unit(const CCountryTag& owner, CUnit::EKind kind = CUnit::KIND_DIVISION)
  {
    m_Units.push_back(std::make_unique<CArmy>(owner));
    CUnit& unit = *m_Units.back();
    unit.SetUnitKind(kind);
    unit.RegisterId(NewUnitId());
    return unit;
  }
  // The frame's update of a unit standing alone in a province the player sees at the level.
  void Update(const CUnit& unit, int32_t provinceLevel)
  {
    m_Counters->BeginFrame();
    m_Counters->UpdateCounter(unit, 0.1f, false, 0, true, m_Player, true, provinceLevel);
    m_Counters->EndFrame();
  }
  static std::string Text1(const CCounterObject* counter)
  {
    return counter != nullptr ? counter->GetText1().GetCharPtr() : "none";
  }
  static std::string Text2(const CCounterObject* counter)
  {
    return counter != nullptr ? counter->GetText2().GetCharPtr() : "none";
  }

  CCountryTag m_Player;
  CCountryTag m_Foreign;
  std::unique_ptr<CUnitCounters> m_Counters;
  std::vector<std::unique_ptr<CSubUnitDefinition>> m_Types;
  std::vector<std::unique_ptr<CUnit>> m_Units;
};
} // namespace

// A foreign division seen at the province's intelligence level: the picture's key from style 3, the label from 5,
// the numbers from 7; the player's own unit is seen fully, and with the names option its name is the label.
TEST_F(UnitMapObjectTest, TheCountersShowWhatTheCounterStyleLetsThePlayerSee)
{
  const CSubUnitDefinition& infantry =
      Type("infantry_brigade", "sprite = Infantry soft_attack = 30 hard_attack = 6 defensiveness = 40");
  struct SCase
  {
    bool own;
    int32_t level;
    bool names;
    const char* picture;
    const char* numbers;
    const char* label;
  } const cases[] = {
      {false, 2, false, "GFX_map_counter_unknown", "? - ?", "???"},
      {false, 4, false, "GFX_map_counter_infantry_brigade", "? - ?", "???"},
      {false, 6, true, "GFX_map_counter_infantry_brigade", "? - ?", "Westling"},
      {false, 6, false, "GFX_map_counter_infantry_brigade", "? - ?", ""},
      {false, 8, false, "GFX_map_counter_infantry_brigade", "6 - 2", ""},
      {true, 0, true, "GFX_map_counter_infantry_brigade", "6 - 2", "Eastgate"},
  };
  CCounterPictures pictures(m_Graphics.get());
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(std::to_string(c.level) + (c.own ? " own" : " foreign"));
    GetSettings()->GetMapRenderingOptions().SetShowUnitNames(c.names);
    CUnit& unit = Unit(c.own ? m_Player : m_Foreign);
    unit.SetName(c.own ? "Eastgater Division" : "Westling");
    unit.AddSubUnit(CreateSubUnit(infantry));
    Update(unit, c.level);
    const CCounterObject* counter = m_Counters->GetCounter(unit);
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(m_Counters->GetMapObject(unit)->GetAvatar(), nullptr);
    EXPECT_EQ(counter, m_Counters->GetMapObject(unit)->GetCloseCounter()) << "the avatar's close counter stands";
    EXPECT_EQ(m_Counters->GetDisplayLevel(unit), c.own ? CUnitCounters::FULL_DISPLAY_LEVEL : c.level);
    EXPECT_EQ(counter->GetCounterTexture(), pictures.GetTexture(c.picture));
    EXPECT_NE(counter->GetCounterTexture(), -1);
    EXPECT_EQ(Text1(counter), c.numbers);
    EXPECT_EQ(Text2(counter), c.label) << "a label of nine characters or more is cut to eight";
    EXPECT_EQ(counter->GetLevel(), 0) << "a division of one sub-unit shows no size marks";
  }
}

// The avatar is built again when what it was built from changes (here a second sub-unit and a new owner), and only
// then; the far counter gets the small picture and stays hidden beside the close counter, and the figure shows and
// hides with the close counter.
TEST_F(UnitMapObjectTest, TheAvatarIsBuiltAgainOnlyWhenTheUnitChangesAndItsFigureFollowsItsCounter)
{
  const CSubUnitDefinition& infantry = Type("infantry_brigade", "sprite = Infantry");
  CUnit& unit = Unit(m_Player);
  unit.AddSubUnit(CreateSubUnit(infantry));
  Update(unit, 0);
  const CUnitMapObject* object = m_Counters->GetMapObject(unit);
  const CWenAvatar* first = object->GetAvatar();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->GetModel(), nullptr);
  ASSERT_NE(first->GetFarCounter(), nullptr);
  CCounterPictures pictures(m_Graphics.get());
  EXPECT_EQ(first->GetFarCounter()->GetCounterTexture(), pictures.GetTexture("GFX_small_counter_infantry_brigade"));
  EXPECT_FALSE(first->GetFarCounter()->IsVisible());
  EXPECT_TRUE(first->GetModel()->IsVisible());
  EXPECT_EQ(first->GetCloseCounter()->GetCountryColour().ToArgb(), m_Player.GetCountry()->GetColor().ToArgb());

  m_Counters->GetCounter(unit)->Hide();
  Update(unit, 0);
  EXPECT_EQ(object->GetAvatar(), first) << "nothing changed: the same avatar";
  EXPECT_FALSE(first->GetModel()->IsVisible()) << "the figure goes with its counter";

  unit.AddSubUnit(CreateSubUnit(infantry));
  Update(unit, 0);
  ASSERT_NE(object->GetAvatar(), nullptr);
  EXPECT_EQ(object->GetCloseCounter()->GetLevel(), 1) << "rebuilt: two sub-units show one size mark";
  EXPECT_TRUE(object->GetAvatar()->GetModel()->IsVisible());

  unit.SetOwner(m_Foreign);
  Update(unit, 4);
  EXPECT_EQ(object->GetCounterStyle(), 4);
  EXPECT_EQ(Text2(object->GetCloseCounter()), "???");
  EXPECT_EQ(object->GetCloseCounter()->GetCountryColour().ToArgb(), m_Foreign.GetCountry()->GetColor().ToArgb());
}

// Selecting a theatre gives it the selected look and every unit below it the look of a selected superior, also a
// unit first seen while the theatre is selected; a look set on a counter stays until the selection changes.
TEST_F(UnitMapObjectTest, ASelectedUnitsSubordinatesShowTheSuperiorsLook)
{
  CUnit& theatre = Unit(m_Player, CUnit::KIND_THEATRE);
  CUnit& army = Unit(m_Player, CUnit::KIND_ARMY);
  CUnit& division = Unit(m_Player);
  army.SetParent(&theatre);
  division.SetParent(&army);
  const auto looks = [&]
  {
    std::vector<int32_t> result;
    for (const CUnit* unit : {&theatre, &army, &division})
      result.push_back(m_Counters->GetCounter(*unit)->GetSelection());
    return result;
  };
  const auto frame = [&]
  {
    m_Counters->BeginFrame();
    for (const CUnit* unit : {&theatre, &army, &division})
      m_Counters->UpdateCounter(*unit, 0.1f, false, 0, true, m_Player, true, 0);
    m_Counters->EndFrame();
  };
  frame();
  EXPECT_EQ(looks(), (std::vector<int32_t>{0, 0, 0}));
  theatre.SetSelected(true);
  frame();
  EXPECT_EQ(looks(), (std::vector<int32_t>{1, 3, 3}));
  army.SetSelected(true);
  m_Counters->GetCounter(theatre)->SetSelected(CCounterObject::SELECTION_COLOUR1);
  frame();
  EXPECT_EQ(looks(), (std::vector<int32_t>{2, 1, 3}));
  theatre.SetSelected(false);
  army.SetSelected(false);
  frame();
  EXPECT_EQ(looks(), (std::vector<int32_t>{0, 0, 0}));
  division.SetParent(nullptr);
  army.SetParent(nullptr);
}

// Without the avatars' figures a unit shows the counter of its kind's type, filled as the close counter would be.
TEST_F(UnitMapObjectTest, AWorldWithoutFiguresShowsTheKindsCounterFilledAlike)
{
  m_Graphics = std::make_unique<CTorGraphics>(nullptr, &m_Settings);
  ReadTypes({"interface/fonts.gfx", "interface/counters.gfx"});
  m_Counters = std::make_unique<CUnitCounters>(m_Graphics.get());
  CUnit& unit = Unit(m_Foreign);
  unit.SetName("Westling Guards");
  GetSettings()->GetMapRenderingOptions().SetShowUnitNames(true);
  Update(unit, 6);
  const CCounterObject* counter = m_Counters->GetCounter(unit);
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(m_Counters->GetMapObject(unit)->GetAvatar()->GetModel(), nullptr);
  EXPECT_EQ(counter->GetCounterType()->GetName(), CString("division_counter"));
  EXPECT_EQ(Text1(counter), "? - ?");
  EXPECT_EQ(Text2(counter), "Westling");
}
