// Flare and gun-smoke types: their textures, the point buffer and the point sprites drawn in texture groups.
#include "scene/flaretype.h"

#include "gfx/device.h"
#include "kestrellib/scene/meshfixture.h"
#include "scene/flareeffect.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Tests get their type by having m_Graphics read a one-line script, so the raw pointers they hold
// point into the graphics' object type table and are good only while the type stays there.
class FlareTypeTest : public MeshFixture
{
protected:
  // Wraps block in an object type named flash, lets the graphics read it, then looks the type up
  // by that name and loads it. A missing type or one of another class gives null. EXPECT_NE does
  // not stop the test, so callers assert on the result before using it.
  CFlareType* ReadType(const std::string& block, const char* keyword = "flareType")
  {
    // The file name given here turns up in the error text that the test of twenty-five textures
    // compares in full.
    auto reader = MakeReader(std::string("objectTypes = { ") + keyword + " = { name = \"flash\" " + block + " } }",
                             false, "interface/test.gfx");
    m_Graphics->ReadFile(*reader);
    auto* type = dynamic_cast<CFlareType*>(m_Graphics->FindObjectType("flash"));
    EXPECT_NE(type, nullptr);
    if (type != nullptr)
      type->Load(m_Graphics.get());
    return type;
  }
  // Three different files, so that the recorded texture names tell which slot was set.
  CFlareType* ThreeTextures()
  {
    return ReadType(R"(textureFile = { "gfx/interface/sample_block.tga" "gfx/interface/sample_strip.tga"
                       "gfx/interface/sample_icon.tga" } nr = 4)");
  }
  // The x position of a record is its index, which lets a test recognise a record again in the
  // locked buffer: record 7 has x = 7.
  static std::vector<FlareParticle> Records(size_t count, float size = 1.5f)
  {
    std::vector<FlareParticle> records(count);
    for (size_t i = 0; i < count; ++i)
    {
      records[i].position[0] = static_cast<float>(i);
      records[i].size = size;
    }
    return records;
  }
  // Keeps the texture changes of stage 0 and the point draws together in one list, since the test
  // checks how they alternate.
  std::vector<std::string> Drawn() const
  {
    return m_BackEnd.LinesStartingWith({"SetTexture(0", "DrawPrimitive(D3DPT_POINTLIST"});
  }
};

TEST_F(FlareTypeTest, RecordsAreDrawnInEqualGroupsThatCycleThroughTheTextures)
{
  CFlareType* type = ThreeTextures();
  ASSERT_NE(type, nullptr);
  ASSERT_EQ(type->GetTextureCount(), 3);
  for (int32_t slot = 0; slot < 3; ++slot)
    ASSERT_NE(type->GetTexture(slot), nullptr);
  const std::vector<FlareParticle> records = Records(10);
  type->FillVertexBuffer(records);
  struct Case
  {
    // Shifts the texture that the first group gets: group g takes slot (g + offset) % 3, so offset
    // 5 gives 2, 0, 1.
    uint32_t offset;
    int32_t slots[3];
  };
  // Ten records over three textures: groups of three, the tenth left out.
  const Case cases[] = {{0, {0, 1, 2}}, {1, {1, 2, 0}}, {5, {2, 0, 1}}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.offset);
    m_BackEnd.record->Clear();
    type->DrawPoints(Device(), records, c.offset);
    std::vector<std::string> expected;
    for (int32_t group = 0; group < 3; ++group)
    {
      // A group is a texture change followed by its draw. Group 2 starts at record 6 and takes
      // three, which ends at record 8.
      expected.push_back("SetTexture(0, " + RecordedName(type->GetTexture(c.slots[group])) + ")");
      expected.push_back("DrawPrimitive(D3DPT_POINTLIST, " + std::to_string(group * 3) + ", 3)");
    }
    const std::vector<std::string> drawn = Drawn();
    // More lines may follow the six expected ones, and rfind with position 0 tests only for a
    // prefix, so further arguments in a recorded line do not matter.
    ASSERT_GE(drawn.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
      EXPECT_EQ(drawn[i].rfind(expected[i], 0), 0u) << drawn[i] << " is not " << expected[i];
  }
}

TEST_F(FlareTypeTest, DrawingSetsPointSpritesAndPutsTheBlendStatesBack)
{
  CFlareType* type = ThreeTextures();
  ASSERT_NE(type, nullptr);
  DWORD before = 0;
  // A source-alpha destination blend differs from both values that drawing sets, 2 and 4, so a
  // missing restore would show.
  Device()->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_SRCALPHA);
  Device()->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  type->FillVertexBuffer(Records(3));
  for (bool inverse : {false, true})
  {
    SCOPED_TRACE(inverse);
    type->SetInverseColorBlending(inverse);
    m_BackEnd.record->Clear();
    type->DrawPoints(Device(), Records(3), 0);
    const std::vector<std::string> states = m_BackEnd.LinesStartingWith({"SetRenderState(D3DRS_DESTBLEND"});
    // Two changes for one draw: the first sets the blend for the points, the second puts the
    // caller's value back.
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0], inverse ? "SetRenderState(D3DRS_DESTBLEND, 4)" : "SetRenderState(D3DRS_DESTBLEND, 2)");
    EXPECT_EQ(Calls("SetRenderState(D3DRS_POINTSPRITEENABLE"), 2u);
    Device()->GetRenderState(D3DRS_DESTBLEND, &before);
    EXPECT_EQ(before, static_cast<DWORD>(D3DBLEND_SRCALPHA));
    Device()->GetRenderState(D3DRS_ZWRITEENABLE, &before);
    EXPECT_EQ(before, static_cast<DWORD>(TRUE));
  }
  // Without records the point size is 3 and nothing is drawn.
  type->FillVertexBuffer({});
  m_BackEnd.record->Clear();
  type->DrawPoints(Device(), {}, 0);
  EXPECT_EQ(Calls("DrawPrimitive("), 0u);
  const float three = 3.0f;
  DWORD bits = 0;
  // Direct3D takes a float render state as the bits of the float in a DWORD, so 3.0f is compared
  // as 0x40400000 and not as the integer 3.
  std::memcpy(&bits, &three, sizeof bits);
  Device()->GetRenderState(D3DRS_POINTSIZE, &before);
  EXPECT_EQ(before, bits);
}

TEST_F(FlareTypeTest, TheBufferGrowsForMoreRecordsAndIsKeptForFewer)
{
  CFlareType* type = ThreeTextures();
  ASSERT_NE(type, nullptr);
  struct Case
  {
    size_t records;
    int32_t capacity;
    // Counts creations since the record was cleared before the loop, so it is a running total over
    // the steps.
    size_t created;
  };
  // Five records create the first buffer, three fit into it, eight need a second one, and eight
  // again fit exactly.
  const Case steps[] = {{5, 5, 1}, {3, 5, 1}, {8, 8, 2}, {8, 8, 2}};
  m_BackEnd.record->Clear();
  for (const Case& step : steps)
  {
    SCOPED_TRACE(step.records);
    type->FillVertexBuffer(Records(step.records));
    EXPECT_EQ(type->GetRecordCount(), static_cast<int32_t>(step.records));
    EXPECT_EQ(type->GetCapacity(), step.capacity);
    EXPECT_EQ(Calls("CreateVertexBuffer("), step.created);
  }
  void* data = nullptr;
  ASSERT_EQ(type->GetVertexBuffer()->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
  // Positions lie three floats apart, so float 21 is the x of record 7, which Records set to 7. It
  // also shows that the last fill reached the end of the grown buffer.
  EXPECT_EQ(static_cast<const float*>(data)[3 * 7], 7.0f) << "the eighth position";
  type->GetVertexBuffer()->Unlock();

  // Around a reset the buffer goes and the textures are loaded again.
  m_Graphics->ResetDevice({1280, 1024}, 0, false);
  EXPECT_EQ(type->GetVertexBuffer(), nullptr);
  EXPECT_NE(type->GetTexture(0), nullptr);
}

TEST_F(FlareTypeTest, ReadingKeepsTwentyFiveTexturesAndEitherKeywordMakesTheType)
{
  std::string names;
  // Two names more than the 25 slots. The same file is repeated because names are counted, not
  // different textures.
  for (int i = 0; i < 27; ++i)
    names += " \"gfx/interface/sample_icon.tga\"";
  CFlareType* type = ReadType("textureFile = {" + names + " }", "gunSmoke");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->GetTextureCount(), CFlareType::TEXTURE_SLOTS);
  const std::vector<std::string> errors = m_Log.TrimmedTexts(LOG_KESTREL_ERROR);
  ASSERT_EQ(errors.size(), 1u) << "the names past the slots are reported once";
  EXPECT_EQ(errors[0], "The flare type flash names 2 textures past its 25, which are left out, in interface/test.gfx # 1");

  // No textures: nothing drawn, no division.
  m_Graphics->GetObjectTypes().DeleteAll();
  // The next ReadType uses the name flash again, so the table is emptied first. The pointer in
  // type must not be used after this.
  m_Graphics->GetObjectTypes().Clear();
  CFlareType* bare = ReadType("");
  ASSERT_NE(bare, nullptr);
  bare->FillVertexBuffer(Records(4));
  m_BackEnd.record->Clear();
  bare->DrawPoints(Device(), Records(4), 0);
  EXPECT_EQ(Calls("DrawPrimitive("), 0u);
}

TEST_F(FlareTypeTest, TheTypesOwnRecordsMoveAtMostAHundredAndComeBackFromAfar)
{
  CFlareType* type = ThreeTextures();
  ASSERT_NE(type, nullptr);
  // A reference to the type's own records, so velocities set here are used by Render and the moved
  // positions can be read back through it.
  std::vector<FlareParticle>& own = type->GetOwnRecords();
  own[0].velocity[0] = 60.0f;
  own[1].velocity[1] = 1.0f;
  // An object's fill of 150 records: the type moves its own hundred only.
  type->FillVertexBuffer(Records(150));
  // One call adds the velocity once, although the float passed is 0: record 0 goes from 0 to 60.
  // The second call would take it to 120, past the limit of 100, so it returns to 0, while record
  // 1 goes on from 1 to 2.
  type->Render(m_Graphics.get(), Device(), nullptr, 0.0f, 0, 0);
  EXPECT_EQ(own[0].position[0], 60.0f);
  EXPECT_EQ(own[1].position[1], 1.0f);
  EXPECT_EQ(own[0].size, 0.01f);
  type->Render(m_Graphics.get(), Device(), nullptr, 0.0f, 0, 0);
  EXPECT_EQ(own[0].position[0], 0.0f) << "beyond 100 units from the origin";
  EXPECT_EQ(own[1].position[1], 2.0f);
}
} // namespace
