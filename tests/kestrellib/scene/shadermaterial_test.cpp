/*
 * Checks how a shader material finds its textures, fills an effect's parameters, tints a draw and
 * follows a reloaded effect. Materials are built from a cube mesh and the mesh effect that SetUp
 * loads, and they hold counted references in the texture handler, which the tests read to see what
 * was taken and given back. Draw calls are judged by the recorded device and effect calls, both by
 * number and by order, so the record is cleared before each draw.
 */
#include "scene/shadermaterial.h"

#include "gfx/color.h"
#include "gfx/effecthandler.h"
#include "gfx/texturehandler.h"
#include "kestrellib/scene/meshfixture.h"
#include "scene/renderstate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class ShaderMaterialTest : public MeshFixture
{
protected:
  void SetUp() override
  {
    MeshFixture::SetUp();
    ASSERT_EQ(D3DXLoadMeshFromXA("gfx/models/cube.x", D3DXMESH_MANAGED, Device(), nullptr, nullptr, nullptr, nullptr,
                                 &m_Mesh),
              D3D_OK);
    // The handle keeps naming the effect after a reload, while the pointer fetched from it may
    // then be out of date. Both are kept so that tests can compare them.
    m_EffectHandle = m_Graphics->GetEffectHandler().Find("gfx/FX/mesh.fx", "mesh", Device());
    m_Effect = m_Graphics->GetEffectHandler().GetEffect(m_EffectHandle);
    ASSERT_NE(m_Effect, nullptr);
  }
  void TearDown() override
  {
    // The mesh was made on the fixture's device, so it is released before the base class tears
    // down. It is still null if loading failed.
    if (m_Mesh != nullptr)
      m_Mesh->Release();
    MeshFixture::TearDown();
  }

  // D3DXMATERIAL wants a writable char pointer, hence the cast; the text is a literal and must not
  // be written to. Null stands for a material without a texture.
  static D3DXMATERIAL Material(const char* texture)
  {
    D3DXMATERIAL material;
    material.MatD3D.Diffuse = {0.5f, 0.25f, 1.0f, 1.0f};
    material.pTextureFilename = const_cast<char*>(texture);
    return material;
  }
  // The registered name of a slot's texture; "-" for an empty slot.
  std::string Slot(const CShaderMaterial& material, int32_t slot) const
  {
    const int32_t index = material.GetTextureIndex(slot);
    return index < 0 ? "-" : Textures().GetTextureName(index).GetStdString();
  }
  // The standard parameters the effect was given, in order, from the record.
  std::vector<std::string> ParametersSet() const
  {
    // A name counts only as a whole argument, with a comma and space before it and a comma or
    // bracket after it, so a longer name with the same start does not match. The "#" in
    // "SetTexture(#" keeps out the device's own calls, which start with a stage number.
    std::vector<std::string> names;
    for (const std::string& line : m_BackEnd.record->GetLines())
      for (const char* call : {"SetVector(", "SetFloat(", "SetMatrix(", "SetTexture(#"})
        if (line.rfind(call, 0) == 0)
          for (int32_t p = 0; p < CShaderMaterial::PARAMETER_COUNT; ++p)
          {
            const std::string name = CShaderMaterial::GetParameterName(p);
            if (line.find(", " + name + ",") != std::string::npos || line.find(", " + name + ")") != std::string::npos)
              names.push_back(name);
          }
    return names;
  }

  ID3DXMesh* m_Mesh = nullptr;
  int32_t m_EffectHandle = 0;
  ID3DXEffect* m_Effect = nullptr;
};
} // namespace

TEST_F(ShaderMaterialTest, TheNormalMappedFormFindsTheTextureAndItsNormalMap)
{
  // The file exists but holds no image. The slot is still expected to carry its name, so finding
  // the file is what counts here, not decoding it.
  Put("x.tga", std::string("not a picture"));
  struct SCase
  {
    const char* texture;
    const char* folder;
    std::string tex0;
    std::string tex1;
  };
  // The name is tried as it stands before the folder is put in front, so the wrong folder in the
  // first case does no harm. For the normal map the ending "_diff.tga" gives way to "normal.tga":
  // cube_diff.tga leads to cubenormal.tga.
  const SCase cases[] = {
      {"gfx/models/cube_diff.tga", "elsewhere/", "gfx/models/cube_diff.tga", "gfx/models/cubenormal.tga"},
      {"cube_diff.tga", "gfx/models/", "gfx/models/cube_diff.tga", "gfx/models/cubenormal.tga"},
      {"cube_diff.tga", "", "-", "-"},
      // Too short for a normal map's name: only the texture.
      {"x.tga", "gfx/models/", "x.tga", "-"},
      {nullptr, "gfx/models/", "-", "-"},
  };
  for (const SCase& c : cases)
  {
    CShaderMaterial material(m_Mesh, 0, Material(c.texture), &Textures(), m_Effect, m_EffectHandle, c.folder);
    EXPECT_EQ(Slot(material, 0), c.tex0) << (c.texture ? c.texture : "none");
    EXPECT_EQ(Slot(material, 1), c.tex1) << (c.texture ? c.texture : "none");
    EXPECT_EQ(material.GetEffectHandle(), m_EffectHandle);
    EXPECT_NE(material.GetTechnique(), nullptr);
    EXPECT_NE(material.GetParameter(CShaderMaterial::BLEND_COLOR), nullptr);
    // A parameter the effect does not declare has a null handle, and Draw leaves it out, as the
    // list of set parameters in a later test shows.
    EXPECT_EQ(material.GetParameter(CShaderMaterial::CAMERA_POSITION), nullptr);
  }
  // Each material gave its references back.
  EXPECT_EQ(Textures().GetIndex("gfx/models/cube_diff.tga"), -1);
}

TEST_F(ShaderMaterialTest, TheListFormTakesFourNamesByThemselvesWithTheFolderOrAlreadyLoaded)
{
  // Five names for four slots: the fifth is not used. The missing third leaves its slot empty
  // without moving the fourth forward.
  const std::vector<CString> names = {"cube_diff.tga", "cubenormal.tga", "missing.tga", "cube_diff.tga",
                                      "cubenormal.tga"};
  // Ids are handed out one after another, so no other material may be created between this
  // temporary and byFolder.
  const int32_t ids = CShaderMaterial().GetId();
  {
    CShaderMaterial byFolder(m_Mesh, Material(nullptr), &Textures(), m_Effect, m_EffectHandle, names, "gfx/models/");
    EXPECT_EQ(byFolder.GetId(), ids + 1);
    EXPECT_EQ(Slot(byFolder, 0), "gfx/models/cube_diff.tga");
    EXPECT_EQ(Slot(byFolder, 1), "gfx/models/cubenormal.tga");
    EXPECT_EQ(Slot(byFolder, 2), "-");
    EXPECT_EQ(Slot(byFolder, 3), "gfx/models/cube_diff.tga");
    EXPECT_EQ(byFolder.GetAttributeId(), 0);
    // Slots 0 and 3 name the same texture, and each slot takes a reference of its own.
    EXPECT_EQ(Textures().GetReferenceCount(byFolder.GetTextureIndex(0)), 2);
  }
  {
    const std::vector<CString> ownPaths = {"gfx/models/cubenormal.tga", "nothing.tga"};
    CShaderMaterial byPath(m_Mesh, Material(nullptr), &Textures(), nullptr, 0, ownPaths, "gfx/models/");
    EXPECT_EQ(Slot(byPath, 0), "gfx/models/cubenormal.tga");
    EXPECT_EQ(Slot(byPath, 1), "-");
  }
  // Without a folder only what is registered is taken, with a reference of the material's own.
  const int32_t held = Textures().Find("cube_diff.tga", false);
  {
    CShaderMaterial loaded(m_Mesh, Material(nullptr), &Textures(), nullptr, 0, names, "");
    EXPECT_EQ(loaded.GetTextureIndex(0), held);
    EXPECT_EQ(Slot(loaded, 1), "-");
    // One reference is the test's own from Find, and two belong to slots 0 and 3. When the
    // material dies only the first is left.
    EXPECT_EQ(Textures().GetReferenceCount(held), 3);
  }
  EXPECT_EQ(Textures().GetReferenceCount(held), 1);
}

TEST_F(ShaderMaterialTest, DrawFillsTheDeclaredParametersInOrderAndTintsThroughTheBlendStates)
{
  CShaderMaterial material(m_Mesh, 0, Material("cube_diff.tga"), &Textures(), m_Effect, m_EffectHandle,
                           "gfx/models/");
  SRenderStateBlock state;
  state.lightDirection = {0.0f, -1.0f, 0.0f};
  material.ApplyTechnique();

  m_BackEnd.record->Clear();
  material.Draw(state, m_Graphics.get(), CColor(), false);
  EXPECT_EQ(ParametersSet(), (std::vector<std::string>{"LightDirection", "LightColor", "LightAmbient", "BlendColor",
                                                       "WorldMatrix", "WorldViewProjectionMatrix", "tex0", "tex1"}));
  // The cube has four vertices and two triangles on each of its six faces: 24 and 12.
  EXPECT_EQ(Calls("DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 24, 0, 12)"), 1u) << m_BackEnd.record->GetText();
  EXPECT_EQ(Calls("SetRenderState(D3DRS_TEXTUREFACTOR"), 0u) << "white draws untinted";

  m_BackEnd.record->Clear();
  material.Draw(state, m_Graphics.get(), CColor(1.0f, 0.0f, 0.0f, 1.0f), true);
  const std::vector<std::string>& lines = m_BackEnd.record->GetLines();
  // Gives the position of the first line with that start, or the number of lines if there is none.
  const auto at = [&lines](const std::string& start)
  {
    return std::find_if(lines.begin(), lines.end(), [&start](const std::string& line)
                        { return line.rfind(start, 0) == 0; }) - lines.begin();
  };
  // Red with full alpha packs to 0xFFFF0000, which is 4294901760. The other number is 0xFFFFFFFF,
  // opaque white, which puts the factor back so that later draws are not tinted.
  EXPECT_EQ(Calls("SetRenderState(D3DRS_TEXTUREFACTOR, 4294901760"), 1u) << m_BackEnd.record->GetText();
  EXPECT_EQ(Calls("SetRenderState(D3DRS_TEXTUREFACTOR, 4294967295"), 1u);
  EXPECT_LT(at("BeginPass("), at("SetRenderState(D3DRS_TEXTUREFACTOR, 4294901760"));
  EXPECT_LT(at("SetRenderState(D3DRS_TEXTUREFACTOR, 4294901760"), at("DrawIndexedPrimitive("));
  EXPECT_LT(at("End("), at("SetRenderState(D3DRS_TEXTUREFACTOR, 4294967295"));

  // Without an effect: the tint around the subset, nothing else.
  CShaderMaterial plain(m_Mesh, 0, Material("cube_diff.tga"), &Textures(), "gfx/models/");
  m_BackEnd.record->Clear();
  plain.Draw(state, m_Graphics.get(), CColor(1.0f, 0.0f, 0.0f, 1.0f), true);
  EXPECT_TRUE(ParametersSet().empty());
  EXPECT_EQ(Calls("SetRenderState(D3DRS_TEXTUREFACTOR, 4294901760"), 1u);
  EXPECT_LT(at("SetRenderState(D3DRS_TEXTUREFACTOR, 4294901760"), at("DrawIndexedPrimitive("));
  EXPECT_LT(at("DrawIndexedPrimitive("), at("SetRenderState(D3DRS_TEXTUREFACTOR, 4294967295"));

  // Fixed function: the four slots on the four stages.
  m_BackEnd.record->Clear();
  plain.DrawFixedFunction(Device());
  EXPECT_EQ(Calls("SetTexture("), 4u);
  // This material was built without an effect and has no normal map in slot 1. The empty slot is
  // still sent as null, which removes a texture that an earlier draw left on that stage.
  EXPECT_EQ(Calls("SetTexture(1, null)"), 1u) << m_BackEnd.record->GetText();
}

TEST(PackNormalColor, EachComponentIsScaledAndTruncated)
{
  struct SCase
  {
    Vector3 normal;
    float alpha;
    uint32_t packed;
  };
  // A component n becomes n × 127 + 128, cut to a whole number: 0.5 gives 191.5 and so 0xBF, -1
  // gives 1, and 0 gives 0x80. Alpha is scaled by 255, so 0.5 gives 127.5 and so 0x7F. The bytes
  // run alpha, x, y, z from the top; rounding instead of cutting would change the last two cases.
  const SCase cases[] = {
      {{0.0f, 0.0f, 1.0f}, 1.0f, 0xFF8080FF},
      {{1.0f, 0.0f, -1.0f}, 0.5f, 0x7FFF8001},
      {{0.5f, -0.5f, 0.0f}, 0.0f, 0x00BF4080},
  };
  for (const SCase& c : cases)
  {
    EXPECT_EQ(PackNormalColor(c.normal, c.alpha), c.packed) << std::hex << c.packed;
  }
}

TEST_F(ShaderMaterialTest, TechniquesAreChosenByNameOrTheFirstAndARecompiledEffectIsTaken)
{
  CShaderMaterial material(m_Mesh, 0, Material(nullptr), &Textures(), m_Effect, m_EffectHandle, "");
  m_BackEnd.record->Clear();
  // An unknown name falls back to the effect's first technique, which is "lit" here, so both calls
  // must record the same one.
  material.SelectTechnique("missing");
  material.SelectTechnique("lit");
  EXPECT_EQ(Calls("SetTechnique("), 2u);
  for (const std::string& line : m_BackEnd.record->GetLines())
    if (line.rfind("SetTechnique(", 0) == 0)
    {
      EXPECT_NE(line.find(", lit)"), std::string::npos) << line;
    }

  // Nothing was reloaded yet, so the material keeps the effect it has.
  material.RefreshEffect(m_Graphics->GetEffectHandler());
  EXPECT_EQ(material.GetEffect(), m_Effect);
  ASSERT_TRUE(m_Graphics->GetEffectHandler().Reload("mesh", Device()));
  ID3DXEffect* fresh = m_Graphics->GetEffectHandler().GetEffect(m_EffectHandle);
  // The next check means something only if the reload made a new object. From here on m_Effect
  // serves for comparison only.
  ASSERT_NE(fresh, m_Effect);
  material.RefreshEffect(m_Graphics->GetEffectHandler());
  EXPECT_EQ(material.GetEffect(), fresh);
  // Parameter and technique handles belong to one effect object, so taking over the new effect
  // means looking them up again; the old handles must not be used with it.
  EXPECT_EQ(material.GetParameter(CShaderMaterial::BLEND_COLOR), fresh->GetParameterByName(nullptr, "BlendColor"));
  EXPECT_NE(material.GetTechnique(), nullptr);
}
