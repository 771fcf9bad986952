/*
 * Runs effects compiled from source text against a recording device and checks what a caller can
 * observe: return codes, parameter values, device states, reference counts and the recorded calls.
 * The fixture creates a device and one effect from a shared source for each test, then empties the
 * record, so that a test starts from a clean list of calls. Drawing goes through SetTechnique,
 * Begin, BeginPass, EndPass and End, and the tests cover both that order and departures from it.
 * Reference counts tie the objects together: an effect keeps its device, its pool and its textures
 * alive.
 */
#include "gfx/effect.h"

#include "files/virtualfilesystem.h"
#include "recording/recordingdirect3d.h"
#include "support/golden.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The tests rely on the order and the counts here: nine uniforms, so parameter indices run from 0
// to 8, and three techniques with one, two and one passes. Adding or moving a declaration changes
// the expected indices, counts and the first technique.
const char* const EFFECT = "uniform float Scale = 2.0;\n"
                           "uniform int Count = 3;\n"
                           "uniform bool Enabled;\n"
                           "uniform vec3 Direction = vec3(1.0, 2.0, 3.0);\n"
                           "uniform vec4 Colors[2];\n"
                           "uniform mat3 Rotation;\n"
                           "uniform mat4 Bones[3];\n"
                           "uniform sampler2D tex0;\n"
                           "uniform sampler2D tex1;\n"
                           "vec4 VS() { return vec4(Scale); }\n"
                           "vec4 PS() { return texture(tex0, vec2(0.0)) * texture(tex1, vec2(0.0)); }\n"
                           "technique plain { pass { vertex = VS; pixel = PS; } }\n"
                           "technique blended\n{\n"
                           "  pass first { vertex = VS; pixel = PS; AlphaBlendEnable = true; SrcBlend = SrcAlpha; }\n"
                           "  pass second { vertex = VS; pixel = PS; DestBlend = One; CullMode = None; }\n"
                           "}\n"
                           "technique last { pass { vertex = VS; pixel = PS; ZWriteEnable = false; } }\n";

D3DPRESENT_PARAMETERS Parameters()
{
  D3DPRESENT_PARAMETERS parameters;
  parameters.BackBufferWidth = 320;
  parameters.BackBufferHeight = 240;
  parameters.BackBufferFormat = D3DFMT_A8R8G8B8;
  parameters.Windowed = TRUE;
  parameters.EnableAutoDepthStencil = TRUE;
  parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
  return parameters;
}

// Owns one reference each to the Direct3D object, the device and the effect. A test that releases
// one of them early must set the member to null, or TearDown releases it a second time.
class EffectTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_Record = std::make_shared<CCallRecord>();
    m_Direct3D = new CRecordingDirect3D(m_Record);
    D3DPRESENT_PARAMETERS parameters = Parameters();
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(m_Direct3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &parameters, &device), D3D_OK);
    m_Device = device;
    std::string error;
    m_Effect = Create(EFFECT, &error);
    ASSERT_NE(m_Effect, nullptr) << error;
    // Creating the device and the effect may leave lines of its own, which would otherwise stand
    // before those of the test.
    m_Record->Clear();
  }
  // SetUp stops at its first failed assertion, so the device or the effect may still be null here.
  // The Direct3D object is made before any assertion and needs no check.
  void TearDown() override
  {
    if (m_Effect != nullptr)
      m_Effect->Release();
    if (m_Device != nullptr)
      m_Device->Release();
    m_Direct3D->Release();
  }

  // Compiles text held in memory and hands the caller the reference to release, or null on
  // failure. The error text is copied out before its buffer is released, and errorText stays
  // untouched when no buffer comes back.
  ID3DXEffect* Create(const std::string& text, std::string* errorText = nullptr)
  {
    ID3DXEffect* effect = nullptr;
    ID3DXBuffer* errors = nullptr;
    const HRESULT result = D3DXCreateEffect(m_Device, text.data(), static_cast<UINT>(text.size()), nullptr, nullptr,
                                            0, nullptr, &effect, &errors);
    // Success and a non-null effect must go together, which is checked here for every text passed
    // through this helper.
    EXPECT_EQ(SUCCEEDED(result), effect != nullptr);
    if (errors != nullptr)
    {
      if (errorText != nullptr)
        *errorText = static_cast<const char*>(errors->GetBufferPointer());
      errors->Release();
    }
    return effect;
  }

  IDirect3DTexture9* MakeTexture()
  {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(m_Device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    return texture;
  }

  DWORD RenderState(D3DRENDERSTATETYPE state)
  {
    DWORD value = 0;
    m_Device->GetRenderState(state, &value);
    return value;
  }

  // GetTexture adds a reference, which is given back at once. The returned pointer is therefore
  // good for comparing, not for keeping: it owns nothing.
  IDirect3DBaseTexture9* StageTexture(DWORD stage)
  {
    IDirect3DBaseTexture9* texture = nullptr;
    m_Device->GetTexture(stage, &texture);
    if (texture != nullptr)
      texture->Release();
    return texture;
  }

  std::shared_ptr<CCallRecord> m_Record;
  CRecordingDirect3D* m_Direct3D = nullptr;
  IDirect3DDevice9* m_Device = nullptr;
  ID3DXEffect* m_Effect = nullptr;
};

TEST_F(EffectTest, PassesAreRecordedInTheOrderOfTheCallsWithTheDeviceStatesTheyChange)
{
  // Loading by file name goes through the virtual file system, so it has to be up for the
  // creation. It is shut down right afterwards, and the calls that follow work without it.
  ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
  const CString fixtures(KESTREL_FIXTURES_DIR);
  VirtualFileSystem::SetSearchPath(&fixtures, 1, nullptr, false, false);
  ID3DXEffect* effect = nullptr;
  ASSERT_EQ(D3DXCreateEffectFromFileA(m_Device, "gfx/FX/colours.fx", nullptr, nullptr, 0, nullptr, &effect, nullptr),
            D3D_OK);
  VirtualFileSystem::Shutdown();
  IDirect3DTexture9* texture = MakeTexture();
  m_Device->BeginScene();
  effect->SetTechnique("blend");
  const Vector4 colour{1.0f, 0.5f, 0.25f, 0.5f};
  effect->SetVector("Color", &colour);
  effect->SetTexture("tex0", texture);
  UINT passes = 0;
  effect->Begin(&passes, 0);
  effect->BeginPass(0);
  // The value changes while the pass is open, so CommitChanges has to come before the draw for the
  // quad to use it.
  effect->SetFloat("Brightness", 0.75f);
  effect->CommitChanges();
  // Each row is x, y, z, u, v: five floats or 20 bytes, which matches the 12 bytes of XYZ plus the
  // 8 of TEX1 in the format set below.
  const float quad[4][5] = {{0, 0, 0, 0, 0}, {4, 0, 0, 1, 0}, {0, 4, 0, 0, 1}, {4, 4, 0, 1, 1}};
  m_Device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
  m_Device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(quad[0]));
  effect->EndPass();
  effect->End();
  // End has already closed the effect, so this pass is out of order. Its result is not looked at;
  // what the record holds afterwards is settled by the golden text.
  effect->BeginPass(0);
  m_Device->EndScene();
  effect->OnLostDevice();
  effect->OnResetDevice();
  effect->Release();
  texture->Release();
  ExpectGolden("gfx/effect/recorded_pass.txt", m_Record->GetText());
}

TEST_F(EffectTest, ParametersAndTechniquesAreFoundByHandleOrByName)
{
  const D3DXHANDLE scale = m_Effect->GetParameterByName(nullptr, "Scale");
  ASSERT_NE(scale, nullptr);
  EXPECT_EQ(m_Effect->GetParameterByName(nullptr, "Scale"), scale);
  EXPECT_EQ(m_Effect->GetParameter(nullptr, 0), scale);
  // Names are matched with their case, so "scale" is not "Scale".
  EXPECT_EQ(m_Effect->GetParameterByName(nullptr, "scale"), nullptr);
  EXPECT_EQ(m_Effect->GetParameterByName(nullptr, "Missing"), nullptr);
  // The first argument names a parent to search in. Scale has no members, so nothing is found
  // below it, not even itself.
  EXPECT_EQ(m_Effect->GetParameterByName(scale, "Scale"), nullptr);
  EXPECT_EQ(m_Effect->GetParameter(nullptr, 9), nullptr);
  // A technique's handle is no parameter's, and the other way round.
  const D3DXHANDLE blended = m_Effect->GetTechniqueByName("blended");
  ASSERT_NE(blended, nullptr);
  EXPECT_EQ(m_Effect->GetTechnique(1), blended);
  EXPECT_EQ(m_Effect->SetFloat(blended, 1.0f), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_Effect->SetTechnique(scale), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_Effect->GetTechniqueByName("Scale"), nullptr);

  // Written through the handle and read back through the name, to show that both reach the same
  // value.
  EXPECT_EQ(m_Effect->SetFloat(scale, 4.0f), D3D_OK);
  float value = 0.0f;
  EXPECT_EQ(m_Effect->GetFloat("Scale", &value), D3D_OK);
  EXPECT_EQ(value, 4.0f);

  D3DXEFFECT_DESC effect;
  ASSERT_EQ(m_Effect->GetDesc(&effect), D3D_OK);
  EXPECT_EQ(effect.Parameters, 9u);
  EXPECT_EQ(effect.Techniques, 3u);
  D3DXTECHNIQUE_DESC technique;
  ASSERT_EQ(m_Effect->GetTechniqueDesc("blended", &technique), D3D_OK);
  EXPECT_STREQ(technique.Name, "blended");
  EXPECT_EQ(technique.Passes, 2u);

  struct SCase
  {
    const char* name;
    D3DXPARAMETER_CLASS parameterClass;
    D3DXPARAMETER_TYPE type;
    UINT rows, columns, elements, bytes;
  };
  // Bytes are rows times columns times 4, times the elements for an array: Bones gives 4 * 4 * 4 *
  // 3 = 192. Elements is 0, not 1, for a parameter that is no array. A sampler is reported as a
  // texture object the size of a pointer.
  const SCase cases[] = {
      {"Scale", D3DXPC_SCALAR, D3DXPT_FLOAT, 1, 1, 0, 4},      {"Count", D3DXPC_SCALAR, D3DXPT_INT, 1, 1, 0, 4},
      {"Enabled", D3DXPC_SCALAR, D3DXPT_BOOL, 1, 1, 0, 4},     {"Direction", D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 3, 0, 12},
      {"Colors", D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 4, 2, 32},    {"Rotation", D3DXPC_MATRIX_ROWS, D3DXPT_FLOAT, 3, 3, 0, 36},
      {"Bones", D3DXPC_MATRIX_ROWS, D3DXPT_FLOAT, 4, 4, 3, 192}, {"tex1", D3DXPC_OBJECT, D3DXPT_TEXTURE2D, 1, 1, 0, sizeof(void*)},
  };
  for (const SCase& c : cases)
  {
    D3DXPARAMETER_DESC desc;
    ASSERT_EQ(m_Effect->GetParameterDesc(c.name, &desc), D3D_OK) << c.name;
    EXPECT_STREQ(desc.Name, c.name);
    EXPECT_EQ(desc.Class, c.parameterClass) << c.name;
    EXPECT_EQ(desc.Type, c.type) << c.name;
    EXPECT_EQ(desc.Rows, c.rows) << c.name;
    EXPECT_EQ(desc.Columns, c.columns) << c.name;
    EXPECT_EQ(desc.Elements, c.elements) << c.name;
    EXPECT_EQ(desc.Bytes, c.bytes) << c.name;
  }
}

TEST_F(EffectTest, ValuesConvertBetweenKindsAndStayInsideTheirParameters)
{
  // The initial values of the file.
  float scale = 0.0f;
  int32_t count = 0;
  m_Effect->GetFloat("Scale", &scale);
  m_Effect->GetInt("Count", &count);
  EXPECT_EQ(scale, 2.0f);
  EXPECT_EQ(count, 3);
  Vector4 direction;
  ASSERT_EQ(m_Effect->GetVector("Direction", &direction), D3D_OK);
  EXPECT_EQ(direction.x, 1.0f);
  EXPECT_EQ(direction.z, 3.0f);
  // Direction has three components, and the missing fourth is read as 0.
  EXPECT_EQ(direction.w, 0.0f);

  // Across kinds.
  EXPECT_EQ(m_Effect->SetFloat("Count", 7.9f), D3D_OK);
  m_Effect->GetInt("Count", &count);
  EXPECT_EQ(count, 7);
  EXPECT_EQ(m_Effect->SetInt("Scale", -2), D3D_OK);
  m_Effect->GetFloat("Scale", &scale);
  EXPECT_EQ(scale, -2.0f);
  // A bool is set by any value other than zero. Going through an int first would turn 0.5 into 0
  // and give FALSE.
  EXPECT_EQ(m_Effect->SetFloat("Enabled", 0.5f), D3D_OK);
  BOOL enabled = FALSE;
  m_Effect->GetBool("Enabled", &enabled);
  EXPECT_EQ(enabled, TRUE);

  // Vectors and matrices fill their first element; arrays run on through the elements.
  const Vector4 vectors[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
  // Colors is read back as a flat run of floats, four to a vector, so index 4 is the x of the
  // second vector.
  EXPECT_EQ(m_Effect->SetVectorArray("Colors", vectors, 2), D3D_OK);
  float colours[8];
  ASSERT_EQ(m_Effect->GetFloatArray("Colors", colours, 8), D3D_OK);
  EXPECT_EQ(colours[4], 5.0f);
  EXPECT_EQ(colours[7], 8.0f);
  Matrix4 matrix;
  // Each cell holds r * 4 + c, so a value read back tells which cell it came from.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      matrix.m[r][c] = static_cast<float>(r * 4 + c);
  // A mat3 takes the upper left 3 by 3 cells and stores them without the fourth column. Index 3 is
  // therefore row 1, column 0, with the value 4, and index 8 is row 2, column 2, with the value
  // 10.
  EXPECT_EQ(m_Effect->SetMatrix("Rotation", &matrix), D3D_OK);
  float rotation[9];
  m_Effect->GetFloatArray("Rotation", rotation, 9);
  EXPECT_EQ(rotation[1], 1.0f);
  EXPECT_EQ(rotation[3], 4.0f);
  EXPECT_EQ(rotation[8], 10.0f);
  const Matrix4 bones[3] = {matrix, matrix, matrix};
  EXPECT_EQ(m_Effect->SetMatrixArray("Bones", bones, 3), D3D_OK);
  Matrix4 read;
  // Reading a single matrix from an array gives its first element, here with row 3, column 2 equal
  // to 14.
  ASSERT_EQ(m_Effect->GetMatrix("Bones", &read), D3D_OK);
  EXPECT_EQ(read.m[3][2], 14.0f);

  // Refused, the value kept.
  const float many[17] = {};
  struct SRefusal
  {
    const char* what;
    HRESULT result;
  };
  // The calls run while the array is being filled, in the order written, and the loop below just
  // looks at the results. Some counts go past the source arrays as well, such as three vectors out
  // of two, so a refusal has to come before the values are read.
  const SRefusal refusals[] = {
      {"more floats than the parameter holds", m_Effect->SetFloatArray("Direction", many, 4)},
      {"more vectors than elements", m_Effect->SetVectorArray("Colors", vectors, 3)},
      {"a vector for a matrix", m_Effect->SetVector("Rotation", &vectors[0])},
      {"a matrix for a vector", m_Effect->SetMatrix("Direction", &matrix)},
      {"more matrices than elements", m_Effect->SetMatrixArray("Bones", bones, 4)},
      {"a number for a texture", m_Effect->SetFloat("tex0", 1.0f)},
      {"a texture for a number", m_Effect->SetTexture("Scale", nullptr)},
      {"bytes beyond the parameter", m_Effect->SetValue("Scale", many, 8)},
      {"an unknown name", m_Effect->SetFloat("Missing", 1.0f)},
      {"no handle", m_Effect->SetFloat(nullptr, 1.0f)},
      {"no values", m_Effect->SetFloatArray("Direction", nullptr, 1)},
  };
  for (const SRefusal& refusal : refusals)
    EXPECT_EQ(refusal.result, D3DERR_INVALIDCALL) << refusal.what;
  // The refused writes carried zeros. Direction still has its initial 1 and Scale the -2 set
  // above, so nothing was written, not even in part.
  ASSERT_EQ(m_Effect->GetVector("Direction", &direction), D3D_OK);
  EXPECT_EQ(direction.x, 1.0f);
  m_Effect->GetFloat("Scale", &scale);
  EXPECT_EQ(scale, -2.0f);
}

TEST_F(EffectTest, EveryTechniqueIsValidAndTheNextValidOneFollowsTheFileOrder)
{
  // A new effect starts with the first technique of the file as its current one.
  EXPECT_EQ(m_Effect->GetCurrentTechnique(), m_Effect->GetTechniqueByName("plain"));
  D3DXHANDLE next = nullptr;
  std::vector<std::string> found;
  // A null technique asks for the first one, and each answer is the start of the next search. The
  // end of the list is reported as success with a null handle, so the loop stops on the handle and
  // not on the result.
  for (D3DXHANDLE technique = nullptr;;)
  {
    ASSERT_EQ(m_Effect->FindNextValidTechnique(technique, &next), D3D_OK);
    if (next == nullptr)
      break;
    D3DXTECHNIQUE_DESC desc;
    m_Effect->GetTechniqueDesc(next, &desc);
    found.push_back(desc.Name);
    EXPECT_EQ(m_Effect->ValidateTechnique(next), D3D_OK);
    technique = next;
  }
  EXPECT_EQ(found, (std::vector<std::string>{"plain", "blended", "last"}));
  EXPECT_EQ(m_Effect->FindNextValidTechnique("blended", &next), D3D_OK);
  EXPECT_EQ(next, m_Effect->GetTechniqueByName("last"));
  EXPECT_EQ(m_Effect->FindNextValidTechnique("missing", &next), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_Effect->ValidateTechnique("missing"), D3DERR_INVALIDCALL);

  // A refused SetTechnique leaves the current technique as it was.
  EXPECT_EQ(m_Effect->SetTechnique("missing"), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_Effect->GetCurrentTechnique(), m_Effect->GetTechniqueByName("plain"));
  UINT passes = 0;
  ASSERT_EQ(m_Effect->Begin(&passes, 0), D3D_OK);
  EXPECT_EQ(passes, 1u);
  // The technique is locked between Begin and End, and the same call succeeds once End has run.
  EXPECT_EQ(m_Effect->SetTechnique("blended"), D3DERR_INVALIDCALL);
  m_Effect->End();
  ASSERT_EQ(m_Effect->SetTechnique("blended"), D3D_OK);
  ASSERT_EQ(m_Effect->Begin(&passes, 0), D3D_OK);
  EXPECT_EQ(passes, 2u);
  m_Effect->End();
}

TEST_F(EffectTest, PassesOpenAndCloseInOrder)
{
  UINT passes = 0;
  struct SStep
  {
    const char* what;
    HRESULT result;
    HRESULT expected;
  };
  // The entries are one sequence of calls made in the order written, each depending on the state
  // the earlier ones left, so they cannot be reordered. The current technique is "plain" with a
  // single pass, which puts pass 1 out of range. End also closes a pass still open, which is why
  // the EndPass after it is refused.
  const SStep steps[] = {
      {"a pass before Begin", m_Effect->BeginPass(0), D3DERR_INVALIDCALL},
      {"End before Begin", m_Effect->End(), D3DERR_INVALIDCALL},
      {"changes outside a pass", m_Effect->CommitChanges(), D3D_OK},
      {"Begin", m_Effect->Begin(&passes, 0), D3D_OK},
      {"Begin again", m_Effect->Begin(&passes, 0), D3DERR_INVALIDCALL},
      {"EndPass outside a pass", m_Effect->EndPass(), D3DERR_INVALIDCALL},
      {"a pass beyond the count", m_Effect->BeginPass(1), D3DERR_INVALIDCALL},
      {"pass 0", m_Effect->BeginPass(0), D3D_OK},
      {"a pass inside a pass", m_Effect->BeginPass(0), D3DERR_INVALIDCALL},
      {"End with the pass open", m_Effect->End(), D3D_OK},
      {"EndPass after End", m_Effect->EndPass(), D3DERR_INVALIDCALL},
  };
  for (const SStep& step : steps)
    EXPECT_EQ(step.result, step.expected) << step.what;
}

TEST_F(EffectTest, EndPutsBackTheStatesAndTexturesThePassesChangedUnlessToldNotToSave)
{
  IDirect3DTexture9* device0 = MakeTexture();
  IDirect3DTexture9* effect1 = MakeTexture();
  // These values differ from what the pass sets, so restoring them can be told apart from leaving
  // the pass's states in place.
  m_Device->SetTexture(0, device0);
  m_Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  // The effect holds a reference on what it is given.
  ASSERT_EQ(m_Effect->SetTexture("tex1", effect1), D3D_OK);
  // The count of 3 is the test's own reference, the effect's and the one just added.
  EXPECT_EQ(effect1->AddRef(), 3u);
  effect1->Release();

  m_Effect->SetTechnique("blended");
  UINT passes = 0;
  m_Effect->Begin(&passes, 0);
  // A pass can be opened without the ones before it. Pass 0 never ran, so its AlphaBlendEnable is
  // not expected on the device after End.
  m_Effect->BeginPass(1);
  EXPECT_EQ(RenderState(D3DRS_DESTBLEND), static_cast<DWORD>(D3DBLEND_ONE));
  EXPECT_EQ(RenderState(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_NONE));
  // The effect's own texture goes to its sampler's stage; a sampler it was given nothing for reads the
  // device's stage.
  EXPECT_EQ(StageTexture(0), device0);
  EXPECT_EQ(StageTexture(1), effect1);
  m_Effect->EndPass();
  m_Effect->End();
  EXPECT_EQ(RenderState(D3DRS_DESTBLEND), static_cast<DWORD>(D3DBLEND_INVSRCALPHA));
  EXPECT_EQ(RenderState(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_CCW));
  EXPECT_EQ(RenderState(D3DRS_ALPHABLENDENABLE), static_cast<DWORD>(FALSE));
  EXPECT_EQ(StageTexture(1), nullptr);

  // With this flag End leaves the device as the pass set it: blending stays on and the effect's
  // texture stays in stage 1.
  m_Effect->Begin(&passes, D3DXFX_DONOTSAVESTATE);
  m_Effect->BeginPass(0);
  m_Effect->End();
  EXPECT_EQ(RenderState(D3DRS_ALPHABLENDENABLE), static_cast<DWORD>(TRUE));
  EXPECT_EQ(StageTexture(1), effect1);

  // The stage and the effect both let go of the texture first, so that the test's reference is the
  // last one and Release returns 0.
  m_Device->SetTexture(0, nullptr);
  m_Device->SetTexture(1, nullptr);
  ASSERT_EQ(m_Effect->SetTexture("tex1", nullptr), D3D_OK);
  EXPECT_EQ(effect1->Release(), 0u);
  device0->Release();
}

TEST_F(EffectTest, CreationFailsWithTheErrorTextAndNoEffect)
{
  std::string error;
  // Text compiled from memory appears as "memory" in messages, followed by the line. The
  // incomplete pass stands on the third line of the text.
  EXPECT_EQ(Create("uniform float a;\nvec4 VS() { return vec4(a); }\ntechnique t { pass { vertex = VS; } }\n", &error),
            nullptr);
  EXPECT_EQ(error, "memory(3): pass 0 of technique t names no pixel function");
  EXPECT_EQ(Create("#include \"common.fxh\"\n", &error), nullptr);
  EXPECT_EQ(error, "memory(1): cannot open include file \"common.fxh\"");

  ID3DXEffect* effect = nullptr;
  // A macro list ends with a pair of nulls. The space makes the first name invalid, and creation
  // is refused although the source itself is good.
  const D3DXMACRO defines[] = {{"BAD NAME", "1"}, {nullptr, nullptr}};
  EXPECT_EQ(D3DXCreateEffect(m_Device, EFFECT, static_cast<UINT>(std::strlen(EFFECT)), defines, nullptr, 0, nullptr,
                             &effect, nullptr),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(D3DXCreateEffect(nullptr, EFFECT, static_cast<UINT>(std::strlen(EFFECT)), nullptr, nullptr, 0, nullptr,
                             &effect, nullptr),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(effect, nullptr);
  // A file that cannot be found has a result of its own, apart from the D3DERR_INVALIDCALL of bad
  // arguments.
  EXPECT_EQ(D3DXCreateEffectFromFileA(m_Device, "gfx/FX/none.fx", nullptr, nullptr, 0, nullptr, &effect, nullptr),
            D3DERR_NOTFOUND);
}

TEST_F(EffectTest, AnEffectHoldsItsDeviceAndItsPool)
{
  ID3DXEffectPool* pool = nullptr;
  ASSERT_EQ(D3DXCreateEffectPool(&pool), D3D_OK);
  ID3DXEffect* pooled = nullptr;
  ASSERT_EQ(D3DXCreateEffect(m_Device, EFFECT, static_cast<UINT>(std::strlen(EFFECT)), nullptr, nullptr, 0, pool,
                             &pooled, nullptr),
            D3D_OK);
  // One reference is left, the effect's, so the pool pointer stays valid for the comparison below.
  EXPECT_EQ(pool->Release(), 1u);
  ID3DXEffectPool* held = nullptr;
  ASSERT_EQ(pooled->GetPool(&held), D3D_OK);
  EXPECT_EQ(held, pool);
  // GetPool hands out a reference of its own, which the caller has to give back.
  held->Release();
  // Starts out non-null, so the check passes only if GetPool writes null for an effect without a
  // pool.
  ID3DXEffectPool* none = pool;
  m_Effect->GetPool(&none);
  EXPECT_EQ(none, nullptr);

  m_Record->Clear();
  // The test's reference goes first, yet nothing is recorded while either effect still holds the
  // device. The pooled effect is the last holder, and its release brings the single line expected
  // below.
  m_Device->Release();
  m_Effect->Release();
  m_Effect = nullptr;
  EXPECT_TRUE(m_Record->GetLines().empty());
  // The last effect lets the device go.
  pooled->Release();
  EXPECT_EQ(m_Record->GetText(), "Release(device)\n");
  m_Device = nullptr;
}
} // namespace
