// Units' avatars on the recording back end: the figure a unit falls back to, the counters an avatar gets from its
// culture or the generic types, an avatar without a figure type, the counters' texts and arrows, and the numbers
// a unit's counter shows.
#include "graphics/wenavatar.h"

#include "graphics/counter.h"
#include "graphics/unitavatar.h"
#include "log/logcategories.h"
#include "scene/scene.h"
#include "source/graphics/samplemap.h"
#include "support/logsettings.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace
{
// Figures of one country's actor, one culture's cavalry and the generic cavalry, and a culture with its own far
// counter but not its own close counter.
constexpr const char* EXTRA_TYPES = R"(objectTypes = {
  zormesh = { name = "EGT_cav_0_actor" file = "gfx/models/sample_unit.zor" }
  zormesh = { name = "Westling_Cavalry_0" file = "gfx/models/sample_unit.zor" }
  zormesh = { name = "Generic_Cavalry_0" file = "gfx/models/sample_unit.zor" }
  CounterType = { name = "westling_counter" scale = 3.0 textureFile = "gfx/interface/counter_background.tga" }
}
)";

class WenAvatarTest : public SampleMapTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(SampleMapTest::SetUp());
    std::filesystem::create_directories(m_Root / "pictures" / "interface");
    std::ofstream(m_Root / "pictures" / "interface" / "avatar_test.gfx") << EXTRA_TYPES;
    for (const char* file : {"interface/fonts.gfx", "interface/counters.gfx", "interface/units.gfx",
                             "interface/avatar_test.gfx"})
    {
      ScriptReader reader(new TextLexer(file), ScriptReader::FALLBACK_FILE_NAME, true);
      m_Graphics->ReadFile(reader);
    }
    m_Graphics->LoadAllObjectTypes();
  }
  void TearDown() override
  {
    m_Avatars.clear();
    CCounterObject::ClearQueue();
    SampleMapTest::TearDown();
  }
  CWenAvatar& MakeAvatar(const char* figure, const char* culture = "Generic")
  {
    m_Avatars.push_back(std::make_unique<CWenAvatar>(figure, culture, m_Graphics.get(), &m_ModelLayer,
                                                     &m_CounterLayer, 0.0f));
    return *m_Avatars.back();
  }
  static std::string TypeOf(const CCounterObject* counter)
  {
    return counter != nullptr && counter->GetCounterType() != nullptr ? counter->GetCounterType()->GetName().GetCharPtr()
                                                                      : "none";
  }
  // A sub-unit of a type of its own read from the text.
  std::unique_ptr<CSubUnit> MakeSubUnit(const char* key, const std::string& text)
  {
    m_Types.push_back(std::make_unique<CSubUnitDefinition>(key, static_cast<int32_t>(m_Types.size()) + 1));
    m_Types.back()->ReadFile(*MakeReader(text));
    return CreateSubUnit(*m_Types.back());
  }

  CScene m_ModelLayer;
  CScene m_CounterLayer;
  std::vector<std::unique_ptr<CSubUnitDefinition>> m_Types;
  std::vector<std::unique_ptr<CWenAvatar>> m_Avatars;
};
} // namespace

// The country's actor, the culture's sprite, the generic sprite, and last the generic infantry with its debug line.
TEST_F(WenAvatarTest, AUnitsFigureFallsBackThroughItsCandidatesToTheGenericInfantry)
{
  std::unique_ptr<CSubUnit> eastern = MakeSubUnit("cav", "sprite = Cavalry");
  eastern->SetOwnerTag(CCountryTag("EGT", 1));
  std::unique_ptr<CSubUnit> western = MakeSubUnit("cav", "sprite = Cavalry");
  western->SetOwnerTag(CCountryTag("WMA", 2));
  struct SCase
  {
    const char* culture;
    const char* sprite;
    const CSubUnit* first;
    const char* figure;
  } const cases[] = {
      {"Westling", "Cavalry", eastern.get(), "EGT_cav_0_actor"},
      {"Westling", "Cavalry", western.get(), "Westling_Cavalry_0"},
      {"Westling", "Cavalry", nullptr, "Westling_Cavalry_0"},
      {"Eastling", "Cavalry", nullptr, "Generic_Cavalry_0"},
      {"Eastling", "Tank", western.get(), "Generic_Infantry_0"},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(std::string(c.culture) + " " + c.sprite);
    RecordingLog log;
    EXPECT_EQ(std::string(unitavatar::ChooseFigure(*m_Graphics, c.culture, c.sprite, c.first).GetCharPtr()), c.figure);
    EXPECT_TRUE(log.Texts(LOG_VAK_DEBUG).empty()) << "the missing figure is told only with the debug log";
  }
  const ScopedLogSettings settings("debug_log = yes");
  RecordingLog log;
  EXPECT_EQ(unitavatar::ChooseFigure(*m_Graphics, "Eastling", "Tank", nullptr), CString("Generic_Infantry_0"));
  EXPECT_EQ(log.TrimmedTexts(LOG_VAK_DEBUG), std::vector<std::string>{"Missing avatar graphics for type: Tank"});

  // A unit whose figure no type has gets the generic infantry and is made with it.
  CArmy division(CCountryTag("WMA", 2));
  division.AddSubUnit(MakeSubUnit("tank", "sprite = Tank combat_width = 1"));
  std::unique_ptr<CWenAvatar> avatar =
      unitavatar::CreateAvatar(m_Graphics.get(), division, &m_ModelLayer, &m_CounterLayer, true);
  ASSERT_NE(avatar->GetModel(), nullptr);
  EXPECT_EQ(avatar->GetModel()->GetType(), m_Graphics->FindObjectType("Generic_Infantry_0"));
  EXPECT_TRUE(avatar->IsAlwaysCounters());
}

// The culture's own counter where its type exists, the generic close counter where not; a figure no type has
// leaves the avatar empty, unpickable, and animated "successfully".
TEST_F(WenAvatarTest, TheCountersComeFromTheCultureOrTheGenericTypesAndAnAvatarWithoutFigureIsEmpty)
{
  struct SCase
  {
    const char* figure;
    const char* culture;
    const char* counter;
    const char* close;
  } const cases[] = {
      {"Generic_Infantry_0", "Westling", "westling_counter", "unit_counter_close"},
      {"Generic_Infantry_0", "Eastling", "unit_counter", "unit_counter_close"},
      {"no_such_figure", "Westling", "none", "none"},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(std::string(c.figure) + " " + c.culture);
    CWenAvatar& avatar = MakeAvatar(c.figure, c.culture);
    EXPECT_EQ(TypeOf(avatar.GetCounter()), c.counter);
    EXPECT_EQ(TypeOf(avatar.GetCloseCounter()), c.close);
    const bool empty = avatar.GetModel() == nullptr;
    EXPECT_EQ(empty, std::string(c.figure) == "no_such_figure");
    // Made hidden, the children with it; shown together.
    for (C3dObject* child : {static_cast<C3dObject*>(avatar.GetModel()), static_cast<C3dObject*>(avatar.GetCounter()),
                             static_cast<C3dObject*>(avatar.GetCloseCounter())})
      if (child != nullptr)
      {
        EXPECT_EQ(child->GetParent(), &avatar);
        EXPECT_FALSE(child->IsVisible());
      }
    avatar.Show();
    for (C3dObject* child : {static_cast<C3dObject*>(avatar.GetModel()), static_cast<C3dObject*>(avatar.GetCounter()),
                             static_cast<C3dObject*>(avatar.GetCloseCounter())})
      if (child != nullptr)
        EXPECT_TRUE(child->IsVisible());
    EXPECT_TRUE(m_ModelLayer.GetObjects().empty()) << "the figure is the avatar's child, not the layer's";
    EXPECT_TRUE(m_CounterLayer.GetObjects().empty());
    if (empty)
    {
      EXPECT_TRUE(avatar.PlayAnimation("move", false));
      const Matrix4 view = Matrix4::Identity();
      EXPECT_EQ(avatar.PickDistance(0.0f, 0.0f, &view, 0.0f, 0.0f, 1.0f, nullptr, false), -1.0f);
      avatar.SetPickByCounter(true);
      EXPECT_EQ(avatar.PickDistance(0.0f, 0.0f, &view, 0.0f, 0.0f, 1.0f, nullptr, false), -1.0f);
    }
    else
      EXPECT_FALSE(avatar.PlayAnimation("attack", false)) << "the generic figure has no attack";
  }
}

// The numbers on both counters, "?" for an unknown one; the close counter's label cut from nine characters on;
// the direction arrows touched only when their value changes.
TEST_F(WenAvatarTest, TheAvatarWritesNumbersAndLabelOnItsCountersAndTouchesTheArrowsOnlyOnAChange)
{
  CWenAvatar& avatar = MakeAvatar("Generic_Infantry_0");
  ASSERT_NE(avatar.GetCounter(), nullptr);
  ASSERT_NE(avatar.GetCloseCounter(), nullptr);
  avatar.SetCombatValues(-1, 3);
  EXPECT_EQ(avatar.GetCounter()->GetText1(), CString("? - 3"));
  EXPECT_EQ(avatar.GetCloseCounter()->GetText1(), CString("? - 3"));
  for (const auto& [name, shown] : {std::pair{"Eighth A", "Eighth A"}, std::pair{"Ninth Army", "Ninth Ar"},
                                    std::pair{"", ""}})
  {
    avatar.SetCounterLabel(name);
    EXPECT_EQ(avatar.GetCloseCounter()->GetText2(), CString(shown)) << name;
    EXPECT_EQ(avatar.GetCloseCounter()->GetText1(), CString("? - 3")) << "the numbers stay";
  }
  EXPECT_EQ(avatar.GetCounter()->GetText2(), CString()) << "the far counter has no label";

  avatar.ShowDirectionArrows(true);
  EXPECT_TRUE(avatar.GetCounter()->IsArrowShown());
  EXPECT_TRUE(avatar.GetCloseCounter()->IsArrowShown());
  avatar.GetCounter()->SetArrowShown(false);
  avatar.ShowDirectionArrows(true);
  EXPECT_FALSE(avatar.GetCounter()->IsArrowShown()) << "the same value again touches nothing";
  avatar.ShowDirectionArrows(false);
  EXPECT_FALSE(avatar.GetCloseCounter()->IsArrowShown());

  avatar.SetSelectionLook(3);
  avatar.SetCounterState(2);
  avatar.SetHighlight(true);
  for (const CCounterObject* counter : {avatar.GetCounter(), avatar.GetCloseCounter()})
  {
    EXPECT_EQ(counter->GetSelection(), 3);
    EXPECT_EQ(counter->GetState(), 2);
    EXPECT_TRUE(counter->IsHighlighted());
  }
}

// The counter numbers: a class's stats over its divisor, a half to the even neighbour, at most 9; unknown below
// style 7. The picture key is the first sub-unit's type from style 3 on.
TEST_F(WenAvatarTest, TheCounterNumbersAreTheClassStatsRoundedAndCapped)
{
  struct SCase
  {
    CUnit::EKind kind;
    const char* stats;
    int32_t style;
    int32_t attack;
    int32_t defence;
  } const cases[] = {
      {CUnit::KIND_DIVISION, "soft_attack = 40 hard_attack = 20 toughness = 8 defensiveness = 16", 10, 9, 2},
      {CUnit::KIND_DIVISION, "soft_attack = 27 toughness = 200", 7, 4, 9},
      {CUnit::KIND_ARMY, "soft_attack = 30 hard_attack = 3", 10, 6, 0},
      {CUnit::KIND_DIVISION, "soft_attack = 27", 6, -1, -1},
      {CUnit::KIND_NAVY, "sea_attack = 112.5 sea_defence = 60", 10, 4, 2},
      {CUnit::KIND_AIR, "air_attack = 35 air_defence = 96", 10, 4, 9},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.stats);
    std::unique_ptr<CUnit> unit;
    const CCountryTag owner("WMA", 2);
    if (c.kind == CUnit::KIND_NAVY)
      unit = std::make_unique<CNavy>(owner);
    else if (c.kind == CUnit::KIND_AIR)
      unit = std::make_unique<CAir>(owner);
    else
      unit = std::make_unique<CArmy>(owner, c.kind);
    unit->AddSubUnit(MakeSubUnit("brigade", std::string("combat_width = 1 ") + c.stats));
    EXPECT_EQ(unitavatar::GetCounterAttackValue(*unit, c.style), c.attack);
    EXPECT_EQ(unitavatar::GetCounterDefenceValue(*unit, c.style), c.defence);
  }
  CArmy division(CCountryTag("WMA", 2));
  EXPECT_EQ(unitavatar::GetCounterSubUnitKey(division, 10), CString("unknown"));
  EXPECT_EQ(unitavatar::GetAvatarSprite(division), CString("Infantry"));
  EXPECT_EQ(unitavatar::GetGraphicalCultureName(division), CString("Generic"));
  division.AddSubUnit(MakeSubUnit("cav", "sprite = Cavalry combat_width = 1"));
  EXPECT_EQ(unitavatar::GetCounterSubUnitKey(division, 3), CString("cav"));
  EXPECT_EQ(unitavatar::GetCounterSubUnitKey(division, 2), CString("unknown"));
  EXPECT_EQ(unitavatar::GetAvatarSprite(division), CString("Cavalry"));
  EXPECT_STREQ(unitavatar::GetDefaultSprite(CNavy(CCountryTag("WMA", 2))), "Destroyer");
  EXPECT_STREQ(unitavatar::GetDefaultSprite(CAir(CCountryTag("WMA", 2))), "Fighter");
}
