// The asset folder index: animated mesh declarations of a folder and its textures by name.
#include "scene/assetfolderindex.h"

#include "kestrellib/scene/meshfixture.h"
#include "scene/animatedtype.h"

#include <gtest/gtest.h>

namespace
{
// Adds nothing to MeshFixture, which supplies the temporary folder, the graphics object and the
// log; it only gives these tests a suite of their own.
class AssetFolderIndexTest : public MeshFixture
{
};

TEST_F(AssetFolderIndexTest, EveryMeshOfAFolderBecomesAnAnimatedType)
{
  // latin_walk is written before latin_fire, yet the declarations below are expected in order of
  // name. The notes file has another extension and must give no type.
  Put("gfx/avatars/latin_walk.zora", "speed = 5 frame = { noOfTriangles = 0 }");
  Put("gfx/avatars/latin_fire.zora", "speed = 5");
  Put("gfx/avatars/notes.txt", "");
  CAssetFolderIndex index;
  index.ScanAnimatedMeshes("gfx/avatars", *m_Graphics);
  for (const char* name : {"latin_fire", "latin_walk"})
  {
    SCOPED_TRACE(name);
    auto* type = dynamic_cast<CAnimatedType*>(m_Graphics->FindObjectType(name));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetXFile(), CString("gfx/avatars/") + name + ".zora");
  }
  EXPECT_EQ(m_Graphics->FindObjectType("notes"), nullptr);
  EXPECT_EQ(index.GetDeclarations(),
            "\nobjectTypes = {\n\nanimatedType ={ \n\nname = \"latin_fire\"\nxfile = \"gfx/avatars/latin_fire.zora\"\n}\n"
            "\nanimatedType ={ \n\nname = \"latin_walk\"\nxfile = \"gfx/avatars/latin_walk.zora\"\n}\n\n}\n");
  // The scan must not leave a complaint about an unexpected token in the log.
  for (const std::string& text : m_Log.Texts())
    EXPECT_EQ(text.find("Unexpected"), std::string::npos) << text;
}

TEST_F(AssetFolderIndexTest, TexturesAreFoundByTheirNameInAnyCase)
{
  Put("gfx/flags/Rifle.dds", "");
  Put("gfx/flags/cannon.dds", "");
  Put("gfx/flags/cannon.tga", "");
  struct Case
  {
    const char* folder;
    const char* name;
    const char* path;
  };
  // The second case ends its folder in a slash, which must not be doubled in the path. Cannon
  // exists as .dds and as .tga, and the .dds is answered. A name without a file gives an empty
  // path.
  const Case cases[] = {
      {"gfx/flags", "RIFLE", "gfx/flags/Rifle.dds"},
      {"gfx/flags/", "rifle", "gfx/flags/Rifle.dds"},
      {"gfx/flags", "Cannon", "gfx/flags/cannon.dds"},
      {"gfx/flags", "mortar", ""},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.folder << " " << c.name);
    // A fresh index for each case, so that nothing scanned for an earlier one can answer.
    CAssetFolderIndex index;
    index.ScanTextures(c.folder, 7);
    EXPECT_EQ(index.FindTexturePath(c.name), c.path);
    EXPECT_EQ(index.GetWord(), 7u);
  }
  // The index handed out is the null one: it learns nothing.
  CAssetFolderIndex& shared = GetAssetFolderIndex();
  // The folder holds Rifle.dds, so an index that did scan would find it.
  shared.ScanTextures("gfx/flags", 1);
  EXPECT_EQ(shared.FindTexturePath("rifle"), "");
  EXPECT_EQ(&GetAssetFolderIndex(), &shared);
}
} // namespace
