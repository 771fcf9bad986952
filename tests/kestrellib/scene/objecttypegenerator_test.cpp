/*
 * Checks the inactive generator, which finds nothing but still files each name it is asked for, in
 * lower case. One instance serves the whole process until it is released, and the next request
 * makes a new one.
 */
#include "scene/objecttypegenerator.h"

#include <gtest/gtest.h>

TEST(ObjectTypeGeneratorTest, NamesOfEitherCaseShareOneEmptyEntryOfTheProcessWideGenerator)
{
  CObjectTypeGenerator* generator = GetObjectTypeGenerator();
  ASSERT_NE(dynamic_cast<CNullObjectTypeGenerator*>(generator), nullptr) << "the inactive variant";
  EXPECT_EQ(GetObjectTypeGenerator(), generator);
  generator->GenerateMeshTypes("tank", "gfx/models/tank.zor");
  generator->GenerateAnimatedMeshTypes("tank", "gfx/models/tank.zor");
  EXPECT_EQ(generator->Lookup("Foo"), "");
  EXPECT_EQ(generator->Lookup("foo"), "");
  // Only the ASCII letters fold: a cp1252 capital stays as it is.
  EXPECT_EQ(generator->Lookup("\xC9TAT"), "");
  // Three lookups leave two keys. They are sorted by byte, so 0xC9 comes after "foo".
  ASSERT_EQ(generator->GetNameTable().size(), 2u);
  EXPECT_EQ(generator->GetNameTable().begin()->first, "foo");
  EXPECT_EQ(generator->GetNameTable().rbegin()->first, "\xC9tat");

  ReleaseObjectTypeGenerator();
  // A second release finds no generator and must do nothing.
  ReleaseObjectTypeGenerator();
  EXPECT_TRUE(GetObjectTypeGenerator()->GetNameTable().empty()) << "a new generator after the release";
  ReleaseObjectTypeGenerator();
}
