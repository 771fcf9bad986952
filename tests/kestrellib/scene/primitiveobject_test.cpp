// Primitive types read from their blocks (the number lists, a malformed number, a list too short) and the
// primitive object they make: its fixed triangle, its own effect and the ocean bump texture, given back when it goes.
#include "scene/primitiveobject.h"

#include "gfx/texturehandler.h"
#include "kestrellib/scene/meshfixture.h"
#include "scene/strip.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Both tests read their types from script text through ReadType, so they go through the reader's
// own number parsing rather than setting fields by hand.
class PrimitiveObjectTest : public MeshFixture
{
protected:
  // Wraps the block in a primitiveType of the given name, has m_Graphics read it, then looks the
  // type up by that name. The result is null when no type of that name is found or it is of
  // another class, so callers assert on it before use.
  CPrimitiveType* ReadType(const std::string& name, const std::string& block)
  {
    auto reader = MakeReader("objectTypes = { primitiveType = { name = \"" + name + "\" " + block + " } }", false,
                             "interface/test.gfx");
    m_Graphics->ReadFile(*reader);
    return dynamic_cast<CPrimitiveType*>(m_Graphics->FindObjectType(CString(name.c_str())));
  }
  // Counts the log lines that contain the part, whatever their level. The count runs over the
  // whole log so far, so a test that wants the lines of one step takes the count before it and
  // compares the difference.
  size_t Errors(const std::string& part) const
  {
    size_t count = 0;
    for (const SLoggedLine& line : m_Log.Lines())
      if (line.text.find(part) != std::string::npos)
        ++count;
    return count;
  }
};
} // namespace

TEST_F(PrimitiveObjectTest, TheListsReadTheirNumbersAMalformedOneAsZeroAndAShortListRefusesTheType)
{
  // The position is given four numbers on purpose: the list keeps what it is given and is not cut
  // to three.
  const CPrimitiveType* plain = ReadType("plain", "textureFile = \"gfx/interface/sample_block.tga\" size = { 2 3.5 } "
                                                  "position = { 1 -2 0.25 9 }");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetTextureFile(), CString("gfx/interface/sample_block.tga"));
  EXPECT_EQ(plain->GetSize(), (std::vector<float>{2.0f, 3.5f}));
  EXPECT_EQ(plain->GetPosition(), (std::vector<float>{1.0f, -2.0f, 0.25f, 9.0f}));
  EXPECT_FALSE(plain->IsRefused());

  const CPrimitiveType* malformed = ReadType("malformed", "size = { 2 wide 4 } position = { 1 2 3 }");
  ASSERT_NE(malformed, nullptr);
  // The word becomes 0 and keeps its place, so the 4 after it stays the third number instead of
  // moving up to second.
  EXPECT_EQ(malformed->GetSize(), (std::vector<float>{2.0f, 0.0f, 4.0f}));
  EXPECT_GE(Errors("Malformed"), 1u);

  // Taken before the two short types are read, so that the difference of 2 below belongs to them.
  const size_t before = Errors("needs two numbers of size");
  CPrimitiveType* shortSize = ReadType("short_size", "size = { 2 } position = { 1 2 3 }");
  CPrimitiveType* noPosition = ReadType("no_position", "size = { 2 2 } position = { }");
  ASSERT_NE(shortSize, nullptr);
  ASSERT_NE(noPosition, nullptr);
  EXPECT_TRUE(noPosition->GetPosition().empty());
  EXPECT_TRUE(shortSize->IsRefused());
  EXPECT_TRUE(noPosition->IsRefused());
  EXPECT_EQ(Errors("needs two numbers of size"), before + 2) << "one Error line each";
  // A refused type can still be found by its name; the refusal shows when an instance is asked
  // for, which gives null.
  EXPECT_EQ(shortSize->CreateInstance(), nullptr);
  EXPECT_EQ(noPosition->CreateInstance(), nullptr);
}

TEST_F(PrimitiveObjectTest, AnObjectIsOneTriangleAtItsHeightWithItsOwnEffectAndGivesTheBumpTextureBack)
{
  CPrimitiveType* type = ReadType("water_sheet", "textureFile = \"gfx/interface/sample_block.tga\" size = { 8 6 } "
                                                 "position = { 10 20 0.5 }");
  ASSERT_NE(type, nullptr);
  type->Load(m_Graphics.get());
  std::unique_ptr<CPrimitiveObject> first(dynamic_cast<CPrimitiveObject*>(type->CreateInstance()));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetTextureName(), CString("gfx/interface/sample_block.tga"));
  // The height is the third number of the position, and the width below is the first number of the
  // size.
  EXPECT_FLOAT_EQ(first->GetZ(), 0.5f);
  EXPECT_FLOAT_EQ(first->GetWidth(), 8.0f);
  EXPECT_EQ(first->PickDistance(0, 0, nullptr, 0, -1, 0, nullptr, false), -1.0f) << "never picked";
  // Setting a time has no effect on a primitive object: 5 goes in and 0 is read back.
  first->SetTime(5.0f);
  EXPECT_EQ(first->GetTime(), 0.0f);
  ASSERT_NE(first->GetRecord(), nullptr);
  EXPECT_EQ(first->GetRecord()->GetVertexCount(), 3);

  const int32_t bump = first->GetBumpTexture();
  ASSERT_GE(bump, 0);
  // One reference after one object: loading the type has taken none of its own, so the count
  // follows the objects.
  EXPECT_EQ(Textures().GetReferenceCount(bump), 1);
  std::unique_ptr<CPrimitiveObject> second(dynamic_cast<CPrimitiveObject*>(type->CreateInstance()));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetBumpTexture(), bump) << "one registry entry";
  EXPECT_EQ(Textures().GetReferenceCount(bump), 2);
  EXPECT_NE(first->GetEffect(), nullptr);
  EXPECT_NE(first->GetEffect(), second->GetEffect()) << "each its own effect";
  // The objects go one at a time to show that each gives back one reference: 2, then 1 while the
  // first still uses the texture, then none.
  second.reset();
  EXPECT_EQ(Textures().GetReferenceCount(bump), 1);
  first.reset();
  EXPECT_LE(Textures().GetReferenceCount(bump), 0);
}
