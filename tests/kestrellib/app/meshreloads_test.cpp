/*
 * Checks that a changed mesh file is read again into the mesh type that uses it. The test writes a
 * one-level file, loads the types, registers them through CMeshTypeReloads, then writes three
 * levels and reloads by file name.
 */
#include "app/meshreloads.h"

#include "kestrellib/scene/meshfixture.h"
#include "scene/assetnode.h"
#include "scene/zormeshtype.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

namespace
{
class MeshTypeReloadsTest : public MeshFixture
{
protected:
  // A mesh file of the given number of one-triangle meshes, each its own level.
  void WriteMesh(int32_t levels)
  {
    CAssetNode root;
    CAssetNode* object = root.AddChild("object");
    for (int32_t level = 0; level < levels; ++level)
    {
      CAssetNode* group = object->AddChild("group");
      group->AddInts("lod", 1, &level);
      CAssetNode* mesh = group->AddChild("mesh");
      const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
      const int32_t triangle[3] = {0, 1, 2};
      mesh->AddFloats("p", 9, positions);
      mesh->AddInts("tri", 3, triangle);
    }
    ASSERT_TRUE(root.WriteFile("gfx/models/unit.zor", true));
  }
};
} // namespace

TEST_F(MeshTypeReloadsTest, AReloadOfTheMeshFileReadsItAgain)
{
  ASSERT_TRUE(VirtualFileSystem::SetWriteFolder(CString(m_Folder.string()), false));
  ASSERT_NO_FATAL_FAILURE(WriteMesh(1));
  // The cube under meshType is declared so that it can be left out of the count: two types, one
  // registration.
  m_Graphics->ReadFile(*MakeReader("objectTypes = { zormesh = { name = \"unit\" file = \"gfx/models/unit.zor\" } "
                                   "meshType = { name = \"cube\" } }"));
  m_Graphics->LoadAllObjectTypes();
  auto* unit = dynamic_cast<CZorMeshType*>(m_Graphics->FindObjectType("unit"));
  ASSERT_NE(unit, nullptr);
  // There is one list more than the file has levels: 2 for one level, 4 for three.
  ASSERT_EQ(unit->GetLodLists().size(), 2u);
  {
    CMeshTypeReloads reloads(*m_Graphics);
    EXPECT_EQ(reloads.GetCount(), 1) << "mesh asset types only";
    EXPECT_EQ(ReloadRegistry::GetCount("gfx/models/unit.zor"), 1);
    ASSERT_NO_FATAL_FAILURE(WriteMesh(3));
    EXPECT_TRUE(ReloadChangedFile("gfx/models/unit.zor"));
    // The pointer was taken before the reload, so the type is refilled in place, not replaced.
    EXPECT_EQ(unit->GetLodLists().size(), 4u);
  }
  EXPECT_EQ(ReloadRegistry::GetCount("gfx/models/unit.zor"), 0);
}
