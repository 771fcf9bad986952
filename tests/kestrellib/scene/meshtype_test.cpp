/*
 * Checks mesh types made from .x files: their materials, texture slots, bounds, picking, heights,
 * culling and failed loads. Most tests read a description into the graphics object, load its types
 * and then look at the type itself, the texture handler's reference counts, the log and the
 * recorded device calls. Loading fills a type's mesh and part list and unloading empties them, so
 * some tests load a second time to see that nothing is left over or handed out twice.
 */
#include "scene/meshtype.h"

#include "core/log.h"
#include "gfx/effecthandler.h"
#include "gfx/texturehandler.h"
#include "kestrellib/scene/meshfixture.h"
#include "scene/renderview.h"
#include "scene/shadermaterial.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
std::string ReadData(const char* name)
{
  // Binary mode keeps the bytes as they are, which the damaged files rely on when they cut the
  // text by byte counts. A file that cannot be opened gives an empty string.
  std::ifstream file(std::string(KESTREL_DATA_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class MeshTypeTest : public MeshFixture
{
protected:
  // The description text read into the graphics object, its types loaded.
  void ReadAndLoad(const std::string& text, const char* file = "interface/test.gfx")
  {
    // The file name given here is the one that log messages about the text carry.
    auto reader = MakeReader(text, false, file);
    // Reading creates the types; only the loading after it opens their mesh files.
    m_Graphics->ReadFile(*reader);
    m_Graphics->LoadAllObjectTypes();
  }
  // Null for an unknown name as well as for a type of another class, so the tests assert before
  // they use it.
  CMeshType* Type(const char* name) const { return dynamic_cast<CMeshType*>(m_Graphics->FindObjectType(name)); }
  std::vector<CShaderMaterial*> Materials(CMeshType& type) const
  {
    std::vector<CShaderMaterial*> materials;
    for (CShaderMaterial* material : *type.GetParts())
      materials.push_back(material);
    return materials;
  }
  std::string Slot(const CShaderMaterial& material, int32_t slot) const
  {
    const int32_t index = material.GetTextureIndex(slot);
    // A negative index means that the slot holds no texture.
    return index < 0 ? "-" : Textures().GetTextureName(index).GetStdString();
  }
  // The types' bounds carry w = 0, so whole vectors can be compared.
  static Vector4 Point(float x, float y, float z) { return {x, y, z, 0.0f}; }
};
} // namespace

TEST_F(MeshTypeTest, TheSampleCubesLoadWithTheirMaterialsBoundsAndScale)
{
  ReadAndLoad(ReadData("interface/core.gfx"), "interface/core.gfx");
  CMeshType* cube = Type("cube");
  CMeshType* plain = Type("cube_plain");
  ASSERT_NE(cube, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(cube->GetKeyword(), KEYWORD_MESHTYPE);

  struct SCase
  {
    CMeshType* type;
    float size;
    bool effect;
  };
  // size is half the cube's edge, after the type's scale. The sphere reaches the corners, so its
  // radius is size times the root of 3: about 1.73 for the first cube and 3.46 for the second.
  for (const SCase& c : {SCase{cube, 1.0f, true}, SCase{plain, 2.0f, false}})
  {
    ASSERT_NE(c.type->GetMesh(), nullptr);
    // Six sides of two triangles each.
    EXPECT_EQ(c.type->GetMesh()->GetNumFaces(), 12u);
    const std::vector<CShaderMaterial*> materials = Materials(*c.type);
    ASSERT_EQ(materials.size(), 1u);
    EXPECT_EQ(materials[0]->GetAttributeId(), 0);
    EXPECT_EQ(materials[0]->GetEffect() != nullptr, c.effect);
    EXPECT_EQ(Slot(*materials[0], 0), "gfx/models/cube_diff.tga");
    EXPECT_EQ(Slot(*materials[0], 1), c.effect ? "gfx/models/cubenormal.tga" : "-");
    Vector4 low, high;
    c.type->GetBoundsMin(low);
    c.type->GetBoundsMax(high);
    EXPECT_EQ(low, Point(-c.size, -c.size, -c.size));
    EXPECT_EQ(high, Point(c.size, c.size, c.size));
    EXPECT_EQ(c.type->GetBoundingSphereCentre(), Point(0, 0, 0));
    EXPECT_FLOAT_EQ(c.type->GetBoundingSphereRadius(), c.size * std::sqrt(3.0f));
  }
  // No "effect" key: the effect goes by its file's name.
  EXPECT_EQ(cube->GetEffectName().GetStdString(), "gfx/FX/mesh.fx");
  EXPECT_NE(m_Graphics->GetEffectHandler().FindLoaded("gfx/FX/mesh.fx"), nullptr);

  // The materials went to the graphics object's parts once; a new load hands out its new ones.
  EXPECT_EQ(m_Graphics->GetMeshPartTypes().GetSize(), 2);
  CPartList parts;
  // AddParts gives only parts that were not handed out before. Loading all types already took this
  // one, so the list stays empty until the type is loaded anew.
  cube->AddParts(parts);
  EXPECT_EQ(parts.GetSize(), 0);
  cube->Unload(m_Graphics.get());
  EXPECT_EQ(cube->GetMesh(), nullptr);
  // After unloading the list is empty, not null.
  EXPECT_TRUE(cube->GetParts()->IsEmpty());
  cube->Load(m_Graphics.get());
  cube->AddParts(parts);
  EXPECT_EQ(parts.GetSize(), 1);
  for (const SLoggedLine& line : m_Log.Lines())
  {
    EXPECT_NE(line.category, LOG_KESTREL_ERROR) << line.text;
  }
}

TEST_F(MeshTypeTest, EveryFileMaterialGetsAMaterialAndTheTextureKeysFillTheirSlots)
{
  ReadAndLoad("objectTypes = { meshType = {\n name = \"four\"\n xFile = \"gfx/models/fourmaterials.x\"\n"
              " textureFile = \"gfx/models/cube_diff.tga\"\n textureFile = \"gfx/models/cubenormal.tga\"\n"
              " textureFile = \"a\"\n textureFile = \"b\"\n textureFile = \"fifth\"\n"
              " effect = \"\"\n effectFile = \"gfx/FX/mesh.fx\" } }\n");
  CMeshType* four = Type("four");
  ASSERT_NE(four, nullptr);
  // A type keeps four texture files. The fifth key is refused and logged with the name of the
  // description file.
  EXPECT_EQ(four->GetTextureFiles().size(), 4u);
  bool malformed = false;
  for (const SLoggedLine& line : m_Log.Lines())
    malformed = malformed || (line.text.find("Malformed") != std::string::npos &&
                              line.text.find("interface/test.gfx") != std::string::npos);
  EXPECT_TRUE(malformed);

  const std::vector<CShaderMaterial*> materials = Materials(*four);
  ASSERT_EQ(materials.size(), 4u);
  for (int32_t i = 0; i < 4; ++i)
  {
    EXPECT_EQ(materials[i]->GetAttributeId(), i);
    EXPECT_EQ(Slot(*materials[i], 0), "gfx/models/cube_diff.tga") << i;
    EXPECT_EQ(Slot(*materials[i], 1), "gfx/models/cubenormal.tga") << i;
    EXPECT_NE(materials[i]->GetEffect(), nullptr);
  }
  // The colour comes from the .x file, which shows that the materials keep the file's order.
  EXPECT_EQ(materials[1]->GetMaterial().Diffuse, (D3DCOLORVALUE{0, 1, 0, 1}));
  EXPECT_EQ(four->GetEffectName().GetStdString(), "gfx/FX/mesh.fx");
  // The type's list and every material hold a reference each.
  EXPECT_EQ(Textures().GetReferenceCount(Textures().GetIndex("gfx/models/cube_diff.tga")), 5);
  // Unloading gives back all five references, so the handler drops the texture and its name no
  // longer has an index.
  four->Unload(m_Graphics.get());
  EXPECT_EQ(Textures().GetIndex("gfx/models/cube_diff.tga"), -1);

  // Picking and heights need the mesh, so it is loaded again.
  four->Load(m_Graphics.get());
  struct SPick
  {
    Vector3 origin;
    Vector3 direction;
    float distance;
  };
  // The distance counts in lengths of the direction vector: 5 units down is 5.0 with length 1 and
  // 2.5 with length 2. A miss gives -1.
  for (const SPick& pick : {SPick{{1, 5, 0.5f}, {0, -1, 0}, 5.0f}, SPick{{1, 5, 0.5f}, {0, -2, 0}, 2.5f},
                            SPick{{10, 5, 10}, {0, -1, 0}, -1.0f}})
  {
    EXPECT_FLOAT_EQ(four->PickDistance(pick.origin, pick.direction, nullptr, false), pick.distance);
  }
  // The height is the y of the vertex nearest in x and z, without interpolation. It therefore
  // answers far outside the mesh too: (-50, -50) gives 0 and not -1.
  struct SHeight
  {
    float x, z, y;
  };
  // (3, 0) lies as near to (2, 0, 0) as to (4, 3, 0): the later vertex wins.
  for (const SHeight& h : {SHeight{2, 2, 1}, SHeight{4.1f, 0.2f, 3}, SHeight{3, 0, 3}, SHeight{-50, -50, 0}})
  {
    EXPECT_EQ(four->GetHeightAt(h.x, h.z), h.y) << h.x << " " << h.z;
  }
}

TEST_F(MeshTypeTest, AFileThatCannotBeLoadedIsLoggedAndTheTypeDrawsNothing)
{
  const std::string cube = ReadData("gfx/models/cube.x");
  // The mesh is left open after its three vertices; each case adds its own face list and the
  // closing brace.
  const std::string triangle = "xof 0302txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;;\n";
  struct SCase
  {
    const char* what;
    std::string text;
    const char* error;
  };
  // The header of an .x file is 16 bytes long, so substr(16) swaps it and keeps the rest. The
  // other cases break one count each: index 3 where only 0 to 2 exist, two faces announced but one
  // given, material 3 in a list of one.
  const SCase cases[] = {
      {"truncated", cube.substr(0, cube.size() / 2), "D3DXERR_INVALIDDATA"},
      {"binary header", "xof 0302bin 0032" + cube.substr(16), "D3DXERR_INVALIDDATA"},
      {"an index past the vertices", triangle + " 1; 3;0,1,3;; }\n", "D3DXERR_INVALIDDATA"},
      {"fewer faces than announced", triangle + " 2; 3;0,1,2;; }\n", "D3DXERR_INVALIDDATA"},
      {"a material index past the list",
       triangle + " 1; 3;0,1,2;; MeshMaterialList { 1; 1; 3;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }\n",
       "D3DXERR_INVALIDDATA"},
      {"missing", "", "D3DERR_NOTFOUND"},
  };
  for (const SCase& c : cases)
  {
    const std::string name = std::string("damaged/") + c.what + ".x";
    // The missing case writes no file, so it fails at opening and not at parsing.
    if (!c.text.empty())
      Put(name, c.text);
    m_Log.Clear();
    // This type is made directly and loaded alone, so the single log line can only come from it.
    CMeshType type(&m_Graphics->GetEffectHandler());
    auto reader = MakeReader("xFile = \"" + name + "\"");
    type.ReadFile(*reader);
    type.Load(m_Graphics.get());
    const std::vector<SLoggedLine> lines = m_Log.Lines();
    ASSERT_EQ(lines.size(), 1u) << c.what;
    EXPECT_EQ(lines[0].category, LOG_KESTREL_ERROR);
    EXPECT_EQ(lines[0].file, "meshtype");
    EXPECT_EQ(lines[0].text, "Error opeing file: " + name + " [" + c.error + "]\n") << c.what;
    // A failed load has to leave a type that can still be asked, drawn and unloaded: no mesh, an
    // empty part list, -1 for picks and heights, and no draw call.
    EXPECT_EQ(type.GetMesh(), nullptr) << c.what;
    EXPECT_TRUE(type.GetParts()->IsEmpty()) << c.what;
    EXPECT_EQ(type.PickDistance({0, 0, -5}, {0, 0, 1}, nullptr, false), -1.0f);
    EXPECT_EQ(type.GetHeightAt(0, 0), -1.0f);
    m_BackEnd.record->Clear();
    const Matrix4 world;
    type.Render(m_Graphics.get(), Device(), &world, 0.0f, 0, 0);
    EXPECT_EQ(Calls("DrawIndexedPrimitive"), 0u) << c.what;
    type.Unload(m_Graphics.get());
  }
}

TEST_F(MeshTypeTest, CullingTestsTheSphereThenTheBox)
{
  ReadAndLoad(ReadData("interface/core.gfx"), "interface/core.gfx");
  CMeshType& cube = *Type("cube");
  // Ten units before the origin looking along z: the near plane at z = −9, the far one at 90; at z = 0 the
  // right edge lies at x = 10 tan(pi / 8).
  CRenderView view({0, 0, -10}, {0, 0, 0}, {0, 1, 0}, false, 3.14159265f / 4.0f, 1.0f, 1.0f, 100.0f, true,
                   0, 64u << 16 | 64u);
  // About 4.14. The box of half size 0.1 spans 5.04 to 5.24 in the first edge case and stays out,
  // though the sphere of radius 1.73 reaches in. In the second it begins at 4.09 and is in view.
  const float edge = 10.0f * std::tan(3.14159265f / 8.0f);
  struct SCase
  {
    const char* what;
    Vector3 position;
    float scale;
    bool inView;
  };
  const SCase cases[] = {
      {"at the origin", {0, 0, 0}, 1.0f, true},
      {"behind the near plane", {0, 0, -12}, 1.0f, false},
      {"beyond the far plane", {0, 0, 95}, 1.0f, false},
      {"straddling the near plane", {0, 0, -9.5f}, 1.0f, true},
      // The sphere keeps its radius under the world's scale: it reaches in, the small box stays out.
      {"a small box beside the right edge", {edge + 1.0f, 0, 0}, 0.1f, false},
      {"a small box on the right edge", {edge + 0.05f, 0, 0}, 0.1f, true},
  };
  for (const SCase& c : cases)
  {
    Matrix4 world;
    world.InitDiagonal(c.scale);
    // w has to stay 1: with the scale in this entry as well, the division by w would cancel it.
    world.m[3][3] = 1.0f;
    world.SetTranslation(c.position);
    EXPECT_EQ(cube.IsInFrustum(&world, &view), c.inView) << c.what;
  }

  // Render culls against the device's transforms.
  const Matrix4 near;
  Matrix4 behind;
  behind.SetTranslation({0, 0, -12});
  // Render is given no view, so both transforms must be on the device before the call.
  Device()->SetTransform(D3DTS_VIEW, &view.GetCamera().GetViewMatrix());
  Device()->SetTransform(D3DTS_PROJECTION, &view.GetCamera().GetProjectionMatrix());
  using SDraw = std::pair<const Matrix4*, size_t>;
  for (const auto& [world, draws] : {SDraw{&near, 1}, SDraw{&behind, 0}})
  {
    // Cleared for each pass so that the counts belong to one Render. A culled mesh must not even
    // set its texture.
    m_BackEnd.record->Clear();
    cube.Render(m_Graphics.get(), Device(), world, 0.0f, 0, 0);
    EXPECT_EQ(Calls("DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 24, 0, 12)"), draws);
    EXPECT_EQ(Calls("SetTexture(0, #"), draws);
  }
}

// The slash stays on the folder so that a file name can be appended directly. Backslashes come out
// as forward slashes, and a path without either has an empty folder.
TEST(MeshTypeFolder, TheFolderPartEndsWithTheLastSlash)
{
  struct SCase
  {
    const char* path;
    const char* folder;
  };
  const SCase cases[] = {
      {"gfx/models/cube.x", "gfx/models/"},
      {"gfx\\models\\cube.x", "gfx/models/"},
      {"cube.x", ""},
      {"/cube.x", "/"},
      {"", ""},
  };
  for (const SCase& c : cases)
  {
    EXPECT_EQ(CMeshType::GetFolderPart(c.path).GetStdString(), c.folder) << c.path;
  }
}
