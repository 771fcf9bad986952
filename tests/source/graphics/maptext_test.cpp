// The messages' floating texts on the graphical map: the "MessageMapText" type's block given the text, over
// the province's map object.
#include "graphics/maptext.h"

#include "graphics/provincegraphics.h"
#include "graphics/torgraphicalmap.h"
#include "ingame/ingameidler.h"
#include "scene/animatedmaptext.h"
#include "scene/animatedmaptexttype.h"
#include "scene/scene.h"
#include "state/currentgamestate.h"
#include "source/graphics/samplemap.h"
#include "script/lexer.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

namespace
{
class MapTextTest : public SampleMapTest
{
protected:
  void TearDown() override
  {
    CTorIdler::SetGraphicalMap(nullptr);
    if (CCurrentGameState* state = CCurrentGameState::GetExisting())
      state->SetInGameIdler(nullptr);
    SampleMapTest::TearDown();
  }
};
} // namespace

TEST_F(MapTextTest, AMessagesTextIsMadeOfTheTypesBlockOverTheProvincesObject)
{
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  CTorGraphicalMap graphical(m_Graphics.get(), map);
  CInGameIdler idler(nullptr, nullptr, m_Graphics.get());
  CCurrentGameState::GetInstance()->SetInGameIdler(&idler);
  CTorIdler::SetGraphicalMap(&graphical);

  EXPECT_EQ(ShowMessageMapText(2, "Lyon taken"), CMessageHandler::MAP_TEXT_NO_TEXT_TYPE);
  auto reader = MakeReader("objectTypes = { animatedmaptext = { name = \"MessageMapText\" speed = 0.5\n"
                           "textblock = { font = \"AnimatedMapText\" text = \"unused\" format = centre } } }");
  m_Graphics->ReadFile(*reader);
  const auto* type = dynamic_cast<CAnimatedMapTextType*>(m_Graphics->FindObjectType("MessageMapText"));
  ASSERT_NE(type, nullptr);

  for (int32_t id : {0, map->GetProvinceCount() + 1})
    EXPECT_EQ(ShowMessageMapText(id, "x"), CMessageHandler::MAP_TEXT_NO_MAP_OBJECT) << id;
  EXPECT_TRUE(graphical.GetMapTexts().empty());

  EXPECT_EQ(ShowMessageMapText(2, "Lyon taken"), CMessageHandler::MAP_TEXT_SHOWN);
  ASSERT_EQ(graphical.GetMapTexts().size(), 1u);
  const CTorGraphicalMap::SMapText& text = graphical.GetMapTexts()[0];
  EXPECT_EQ(text.object, graphical.GetProvinceObject(2));
  EXPECT_EQ(text.type, type);
  EXPECT_FALSE(text.waiting) << "a message's text starts at once";
  EXPECT_EQ(text.block.GetText(), "Lyon taken");
  EXPECT_EQ(text.block.GetFont(), "AnimatedMapText");
  EXPECT_EQ(text.block.GetFormat(), CTextBlock::FORMAT_CENTRE);
  EXPECT_EQ(type->GetTextBlock().GetText(), "unused") << "the type keeps its own block";
  // The province's entry runs the text at once.
  CProvinceGraphics* entry = graphical.GetProvinceObject(2);
  EXPECT_EQ(entry->GetActiveTextCount(), 1u);
  EXPECT_EQ(entry->GetQueuedTextCount(), 0u);

  // Without a graphical map nothing is shown.
  CTorIdler::SetGraphicalMap(nullptr);
  EXPECT_EQ(ShowMessageMapText(2, "x"), CMessageHandler::MAP_TEXT_NO_MAP_OBJECT);
  EXPECT_EQ(graphical.GetMapTexts().size(), 1u);
}

// The sample world's data: its map text type, and a map text for every type shown on the map.
TEST_F(MapTextTest, TheSampleWorldHasTheTextTypeAndAMapTextForEveryTypeShownOnTheMap)
{
  ScriptReader gfx(new TextLexer("interface/maptexts.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
  m_Graphics->ReadFile(gfx);
  const auto* type = dynamic_cast<CAnimatedMapTextType*>(m_Graphics->FindObjectType("MessageMapText"));
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->GetTextBlock().GetFont(), "AnimatedMapText");

  CMessageHandler& handler = CMessageHandler::Get();
  handler.ReadMessageTypes(std::make_unique<ScriptReader>(new TextLexer("interface/messagetypes.txt"),
                                                          ScriptReader::FALLBACK_FILE_NAME, true));
  int32_t shown = 0;
  for (const CMessageType* messageType : handler.GetMessageTypes())
  {
    if (!messageType->IsOnMap())
      continue;
    ++shown;
    EXPECT_TRUE(GetTextDatabase()->HasKey(messageType->GetName() + "_MAP")) << messageType->GetName();
  }
  EXPECT_GT(shown, 0);
  CMessageHandler::DestroyInstance();
}

// Queued texts start one after another, each when the one before it is half-way; a finished text leaves its layer.
TEST_F(MapTextTest, QueuedTextsStartOneAfterAnotherAndFinishedOnesLeaveTheLayer)
{
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  CTorGraphicalMap graphical(m_Graphics.get(), map);
  auto reader = MakeReader("objectTypes = { animatedmaptext = { name = \"MessageMapText\" speed = 0.25 } }");
  m_Graphics->ReadFile(*reader);
  const auto* type = dynamic_cast<CAnimatedMapTextType*>(m_Graphics->FindObjectType("MessageMapText"));
  ASSERT_NE(type, nullptr);
  CProvinceGraphics* entry = graphical.GetProvinceObject(2);
  ASSERT_NE(entry, nullptr);
  CTextBlock block;
  block.SetText("first");
  auto* first = static_cast<CAnimatedMapText*>(entry->CreateMapText(&graphical, type, true, block));
  block.SetText("second");
  auto* second = static_cast<CAnimatedMapText*>(entry->CreateMapText(&graphical, type, true, block));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  const size_t inLayer = graphical.GetLayer(19).GetObjects().size();
  EXPECT_FALSE(first->IsVisible());
  EXPECT_FALSE(second->IsVisible());
  // Each update advances by the speed index + 1 = 1: at speed 0.25 over a course of 2, half a unit of progress.
  ASSERT_EQ(CCurrentGameState::GetInstance()->GetSpeed(), 0);
  struct SStep
  {
    size_t queued, active;
    bool secondShown;
    float firstProgress;
  };
  // The first joins the running texts half-way (and runs on in the same update); the second starts then.
  const SStep steps[] = {{2, 0, false, 0.5f}, {1, 1, false, 1.5f}, {1, 1, true, 2.0f}};
  for (const SStep& step : steps)
  {
    entry->UpdateMapTexts(&graphical);
    EXPECT_TRUE(first->IsVisible());
    EXPECT_EQ(entry->GetQueuedTextCount(), step.queued);
    EXPECT_EQ(entry->GetActiveTextCount(), step.active);
    EXPECT_EQ(second->IsVisible(), step.secondShown);
    EXPECT_FLOAT_EQ(first->GetProgress(), step.firstProgress);
  }
  // The fourth update ends the first: it leaves the list and the layer; the second runs.
  entry->UpdateMapTexts(&graphical);
  EXPECT_EQ(entry->GetQueuedTextCount(), 0u);
  EXPECT_EQ(entry->GetActiveTextCount(), 1u);
  EXPECT_EQ(graphical.GetLayer(19).GetObjects().size(), inLayer - 1);
}
