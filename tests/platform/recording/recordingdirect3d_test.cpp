/*
 * Checks the recording Direct3D 9 object and its device, which take the place of a driver: they
 * judge arguments, keep states and resources, and write calls as lines into a shared record. The
 * fixture makes the record and the Direct3D object, and a test makes its device with CreateDevice.
 * Failures come from queues in the Direct3D object's script, used up one answer per call, and from
 * simulated losses of the device. Some tests compare return values and states, others the record's
 * text, and the last ones save surfaces as image files and read them back.
 */
#include "recording/recordingdirect3d.h"

#include "gfx/devicenames.h"
#include "gfx/texturefile.h"
#include "files/virtualfilesystem.h"
#include "gfx/imagefile.h"
#include "support/golden.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <memory>
#include <vector>

namespace
{
// The 640 × 480 back buffer is what the viewport and front buffer tests below reckon with, so a
// change of size here changes their numbers too.
D3DPRESENT_PARAMETERS WindowedParameters()
{
  D3DPRESENT_PARAMETERS parameters;
  parameters.BackBufferWidth = 640;
  parameters.BackBufferHeight = 480;
  parameters.BackBufferFormat = D3DFMT_A8R8G8B8;
  parameters.BackBufferCount = 1;
  parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  parameters.Windowed = TRUE;
  parameters.EnableAutoDepthStencil = TRUE;
  parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
  parameters.Flags = D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL;
  parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  return parameters;
}

class RecordingDeviceTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The record is shared and not owned by one object: the test reads it, the Direct3D object
    // writes to it, and one test puts a second Direct3D object on it.
    m_Record = std::make_shared<CCallRecord>();
    m_Direct3D = new CRecordingDirect3D(m_Record);
  }
  void TearDown() override
  {
    // A test that stops before its device is made leaves this null. The device goes before the
    // Direct3D object that made it.
    if (m_Device != nullptr)
      m_Device->Release();
    m_Direct3D->Release();
  }
  // Takes the parameters by value, since the call gets their address and a device may write sizes
  // back into them, as Reset does further down. A test that needs what was written back has to
  // call the Direct3D object itself.
  CRecordingDevice* CreateDevice(D3DPRESENT_PARAMETERS parameters = WindowedParameters())
  {
    IDirect3DDevice9* device = nullptr;
    EXPECT_EQ(m_Direct3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters,
                                       &device),
              D3D_OK);
    // The cast down holds because this Direct3D object makes recording devices.
    m_Device = static_cast<CRecordingDevice*>(device);
    return m_Device;
  }

  std::shared_ptr<CCallRecord> m_Record;
  CRecordingDirect3D* m_Direct3D = nullptr;
  CRecordingDevice* m_Device = nullptr;
};

TEST_F(RecordingDeviceTest, AFrameIsRecordedAsItsGoldenText)
{
  CRecordingDevice* device = CreateDevice();
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
  D3DLOCKED_RECT locked;
  // Locked and unlocked without a write: this test is about the calls, not the pixels.
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  texture->UnlockRect(0);
  device->BeginScene();
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  Matrix4 projection;
  // Left 0, right 640, bottom 480 and top 0 put the origin at the top left, with one unit per
  // pixel.
  D3DXMatrixOrthoOffCenterLH(&projection, 0.0f, 640.0f, 480.0f, 0.0f, 0.0f, 1.0f);
  device->SetTransform(D3DTS_PROJECTION, &projection);
  device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  device->SetRenderState(D3DRS_ALPHAREF, 8);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  device->SetTexture(0, texture);
  device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
  // Five floats are one vertex: x, y, z, u and v, as the vertex format set above says. The stride
  // is thus 20 bytes, and four vertices make a strip of two triangles.
  const float quad[4][5] = {{0, 0, 0, 0, 0}, {4, 0, 0, 1, 0}, {0, 4, 0, 0, 1}, {4, 4, 0, 1, 1}};
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(quad[0]));
  device->SetTexture(0, nullptr);
  device->EndScene();
  device->Present(nullptr, nullptr, nullptr, nullptr);
  texture->Release();
  // The record was not cleared after the device was made, so what its creation wrote belongs to
  // the golden text too. A change in the order or wording of the lines needs a new golden file.
  ExpectGolden("gfx/device/recorded_frame.txt", m_Record->GetText());
}

TEST_F(RecordingDeviceTest, StatesReadBackWithTheInterfacesDefaults)
{
  CRecordingDevice* device = CreateDevice();
  struct SCase
  {
    D3DRENDERSTATETYPE state;
    DWORD value;
  };
  // In Direct3D 9 the depth test starts on only where the device has an automatic depth buffer, as
  // the fixture's parameters ask for; without one the first entry would differ.
  const SCase defaults[] = {{D3DRS_ZENABLE, D3DZB_TRUE},     {D3DRS_CULLMODE, D3DCULL_CCW},
                            {D3DRS_LIGHTING, TRUE},          {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
                            {D3DRS_SRCBLEND, D3DBLEND_ONE},  {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF},
                            {D3DRS_ZFUNC, D3DCMP_LESSEQUAL}, {D3DRS_COLORWRITEENABLE, 0xF}};
  for (const SCase& c : defaults)
  {
    DWORD value = 0;
    ASSERT_EQ(device->GetRenderState(c.state, &value), D3D_OK);
    EXPECT_EQ(value, c.value) << c.state;
  }
  DWORD value = 0;
  // Only stage 0 starts with an operation; the stages after it are disabled until they are set.
  device->GetTextureStageState(1, D3DTSS_COLOROP, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DTOP_DISABLE));
  // A stage starts with the coordinate set of its own number, hence 2 for stage 2.
  device->GetTextureStageState(2, D3DTSS_TEXCOORDINDEX, &value);
  EXPECT_EQ(value, 2u);
  device->GetSamplerState(3, D3DSAMP_ADDRESSU, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DTADDRESS_WRAP));
  D3DVIEWPORT9 viewport;
  // Nothing has set a viewport yet, so it covers the whole back buffer.
  device->GetViewport(&viewport);
  EXPECT_EQ(viewport.Width, 640u);
  EXPECT_EQ(viewport.Height, 480u);

  // What is set reads back; arguments out of range are refused.
  D3DMATERIAL9 material;
  material.Diffuse = {0.5f, 0.25f, 1.0f, 1.0f};
  material.Power = 8.0f;
  device->SetMaterial(&material);
  D3DMATERIAL9 readMaterial;
  device->GetMaterial(&readMaterial);
  EXPECT_EQ(readMaterial, material);
  Matrix4 world;
  D3DXMatrixTranslation(&world, 1, 2, 3);
  device->SetTransform(D3DTS_WORLD, &world);
  Matrix4 readWorld;
  device->GetTransform(D3DTS_WORLD, &readWorld);
  EXPECT_EQ(readWorld, world);
  // Both limits here are counts, so the count itself is the first index refused.
  EXPECT_EQ(device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(RENDER_STATE_COUNT), 1), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->SetTextureStageState(MAX_TEXTURE_STAGES, D3DTSS_COLOROP, 1), D3DERR_INVALIDCALL);
  // The left edge at 600 and a width of 100 reach 700, past the 640 of the back buffer.
  const D3DVIEWPORT9 outside{600, 0, 100, 100, 0.0f, 1.0f};
  EXPECT_EQ(device->SetViewport(&outside), D3DERR_INVALIDCALL) << "past the back buffer's right edge";

  // Lights: a light enabled before it was set is a white directional one; a ninth at once is refused.
  BOOL enabled = TRUE;
  // A light that was neither set nor enabled is unknown, so asking for it is an error and not
  // simply "off".
  EXPECT_EQ(device->GetLightEnable(0, &enabled), D3DERR_INVALIDCALL);
  for (DWORD index = 0; index < MAX_ACTIVE_LIGHTS; ++index)
    EXPECT_EQ(device->LightEnable(index * 3, TRUE), D3D_OK);
  EXPECT_EQ(device->LightEnable(100, TRUE), D3DERR_INVALIDCALL);
  D3DLIGHT9 light;
  // Light 3 exists only because the loop enabled it; no SetLight gave it these values.
  ASSERT_EQ(device->GetLight(3, &light), D3D_OK);
  EXPECT_EQ(light.Type, D3DLIGHT_DIRECTIONAL);
  EXPECT_EQ(light.Direction, (D3DVECTOR{0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(light.Diffuse.r, 1.0f);
}

TEST_F(RecordingDeviceTest, LocksKeepTheStoredBytes)
{
  CRecordingDevice* device = CreateDevice();
  // A DXT3 level keeps its blocks: explicit alpha first, then the colour half.
  IDirect3DTexture9* texture = nullptr;
  // A level count of 0 asks for the whole chain: 8 × 4, 4 × 2, 2 × 1 and 1 × 1.
  ASSERT_EQ(device->CreateTexture(8, 4, 0, 0, D3DFMT_DXT3, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
  EXPECT_EQ(texture->GetLevelCount(), 4u) << "8 × 4 down to 1 × 1";
  D3DLOCKED_RECT locked;
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  EXPECT_EQ(locked.Pitch, 32) << "two blocks of 16 bytes";
  uint8_t blocks[32];
  // The highest value is 31 * 7 = 217, which fits a byte, so all 32 bytes differ and a block in
  // the wrong place shows.
  for (int i = 0; i < 32; ++i)
    blocks[i] = static_cast<uint8_t>(i * 7);
  std::memcpy(locked.pBits, blocks, sizeof(blocks));
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL) << "a level is locked once";
  ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
  // Texels 4 to 8 across are the second block. The pointer handed out is that of the rectangle,
  // not of the level, so it has to show byte 16 onwards.
  const RECT secondBlock{4, 0, 8, 4};
  ASSERT_EQ(texture->LockRect(0, &locked, &secondBlock, D3DLOCK_READONLY), D3D_OK);
  EXPECT_EQ(std::memcmp(locked.pBits, blocks + 16, 16), 0) << "the second block, stored as written";
  texture->UnlockRect(0);
  const RECT unaligned{2, 0, 4, 4};
  EXPECT_EQ(texture->LockRect(0, &locked, &unaligned, 0), D3DERR_INVALIDCALL) << "DXT rectangles are whole blocks";
  D3DSURFACE_DESC desc;
  // The smallest level is 1 × 1 by its description, although its format stores whole 4 × 4 blocks.
  texture->GetLevelDesc(3, &desc);
  EXPECT_EQ(desc.Width, 1u);
  EXPECT_EQ(desc.Format, D3DFMT_DXT3);
  texture->Release();

  // Buffers: 16- and 32-bit indices, nested locks, a range past the end refused.
  IDirect3DIndexBuffer9* indices = nullptr;
  // The length is in bytes: 12 hold three 32-bit indices.
  ASSERT_EQ(device->CreateIndexBuffer(12, D3DUSAGE_WRITEONLY, D3DFMT_INDEX32, D3DPOOL_MANAGED, &indices, nullptr),
            D3D_OK);
  void* data = nullptr;
  // Offset and size are bytes too: 4 and 8 cover the second and third index, so the 9 lands at
  // index 2.
  ASSERT_EQ(indices->Lock(4, 8, &data, 0), D3D_OK);
  const uint32_t written[2] = {7, 9};
  std::memcpy(data, written, sizeof(written));
  indices->Unlock();
  // A size of 0 locks the whole buffer.
  ASSERT_EQ(indices->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
  EXPECT_EQ(static_cast<uint32_t*>(data)[2], 9u);
  indices->Unlock();
  // 8 + 8 is 16, past the 12 bytes. The refused lock does not count as one, so the Unlock after it
  // has nothing to close.
  EXPECT_EQ(indices->Lock(8, 8, &data, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(indices->Unlock(), D3DERR_INVALIDCALL) << "nothing locked";
  indices->Release();
  // Only the two index formats are taken, whatever the length.
  EXPECT_EQ(device->CreateIndexBuffer(12, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &indices, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(RecordingDeviceTest, ScriptedFailuresAndTheLostDevice)
{
  // Creation fails as scripted, then succeeds.
  m_Direct3D->GetScript().createDevice = {D3DERR_NOTAVAILABLE};
  D3DPRESENT_PARAMETERS parameters = WindowedParameters();
  // A mark that is not null and never followed: the failed call has to overwrite it with null.
  IDirect3DDevice9* failed = reinterpret_cast<IDirect3DDevice9*>(1);
  EXPECT_EQ(m_Direct3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters,
                                     &failed),
            D3DERR_NOTAVAILABLE);
  EXPECT_EQ(failed, nullptr);
  CRecordingDevice* device = CreateDevice();

  // Lost: Present and the cooperative level report it until a reset is allowed.
  device->SimulateLoss();
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  // The order a caller goes through: lost, then waiting for a reset, then working again. Reset is
  // refused in the first of these and allowed in the second.
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(device->Reset(&parameters), D3DERR_INVALIDCALL) << "not while the device is lost";
  device->AllowReset();
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);

  // A default-pool resource still alive makes the reset fail; the back buffer counts too.
  IDirect3DSurface9* backBuffer = nullptr;
  // The answer carries a reference, and that alone makes the reset fail until it is released.
  ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
  EXPECT_EQ(device->Reset(&parameters), D3DERR_INVALIDCALL);
  backBuffer->Release();
  // Held until the end of the test: the resets below succeed with it alive, as managed resources
  // do not stand in their way.
  IDirect3DTexture9* managed = nullptr;
  device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &managed, nullptr);

  // A scripted failure, then success; the device is as new afterwards.
  m_Direct3D->GetScript().reset = {D3DERR_DEVICELOST};
  // Turned off so that the state read after the reset can tell the default, TRUE, from a value
  // that was kept.
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  EXPECT_EQ(device->Reset(&parameters), D3DERR_DEVICELOST);
  // The failed reset leaves the device waiting for the next one and not lost again, so the caller
  // may simply try once more.
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  parameters.BackBufferWidth = 0;
  EXPECT_EQ(device->Reset(&parameters), D3D_OK);
  // The width chosen is written back into the caller's parameters, so the later resets with the
  // same structure ask for 1280 and no longer for 0.
  EXPECT_EQ(parameters.BackBufferWidth, 1280u) << "a size of 0 takes the window's";
  EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
  DWORD lighting = FALSE;
  device->GetRenderState(D3DRS_LIGHTING, &lighting);
  EXPECT_EQ(lighting, static_cast<DWORD>(TRUE));
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

  // A reset that fails on a device in use leaves it waiting for one, as a driver does.
  IDirect3DVertexBuffer9* dynamic = nullptr;
  // Unlike the managed texture, a buffer in the default pool has to go before a reset.
  device->CreateVertexBuffer(64, D3DUSAGE_DYNAMIC, D3DFVF_XYZ, D3DPOOL_DEFAULT, &dynamic, nullptr);
  EXPECT_EQ(device->Reset(&parameters), D3DERR_INVALIDCALL);
  // The device worked before this call, so it is the refused reset itself that stops it: Present
  // fails until a reset succeeds, which needs the buffer released first.
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  dynamic->Release();
  EXPECT_EQ(device->Reset(&parameters), D3D_OK);

  // A loss that ends by itself needs no reset.
  device->SimulateLoss();
  // Goes straight from lost to working, past the state that waits for a reset.
  device->EndLoss();
  EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  managed->Release();
}

TEST_F(RecordingDeviceTest, BindingsAndLifetimes)
{
  CRecordingDevice* device = CreateDevice();
  IDirect3DTexture9* texture = nullptr;
  device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
  device->SetTexture(0, texture);
  IDirect3DBaseTexture9* bound = nullptr;
  device->GetTexture(0, &bound);
  EXPECT_EQ(bound, texture);
  // GetTexture added a reference. Kept, it would hold the texture alive past the Release below,
  // and the unbinding could not be seen.
  bound->Release();
  // A texture that goes is unbound; the device does not keep it alive.
  texture->Release();
  device->GetTexture(0, &bound);
  EXPECT_EQ(bound, nullptr);

  // A resource of another device cannot be bound.
  CRecordingDirect3D* other = new CRecordingDirect3D(m_Record);
  D3DPRESENT_PARAMETERS parameters = WindowedParameters();
  IDirect3DDevice9* otherDevice = nullptr;
  other->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, &otherDevice);
  IDirect3DVertexBuffer9* foreign = nullptr;
  otherDevice->CreateVertexBuffer(64, 0, D3DFVF_XYZ, D3DPOOL_MANAGED, &foreign, nullptr);
  EXPECT_EQ(device->SetStreamSource(0, foreign, 0, 12), D3DERR_INVALIDCALL);

  // A resource that outlives its device keeps its bytes but answers no device.
  otherDevice->Release();
  IDirect3DDevice9* owner = nullptr;
  // The buffer still lives by its own reference, but the device it belonged to is gone; locking it
  // works all the same.
  EXPECT_EQ(foreign->GetDevice(&owner), D3DERR_INVALIDCALL);
  void* data = nullptr;
  EXPECT_EQ(foreign->Lock(0, 0, &data, 0), D3D_OK);
  foreign->Unlock();
  foreign->Release();
  other->Release();

  // Draws need a scene.
  const float triangle[3][3] = {};
  EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, 12), D3DERR_INVALIDCALL);
  device->BeginScene();
  // The vertices come with the call, three floats or 12 bytes each, so this draw needs a scene but
  // no stream.
  EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, 12), D3D_OK);
  // The one SetStreamSource of this test was refused, so stream 0 is still empty.
  EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL) << "no stream";
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL) << "inside the scene";
  device->EndScene();
}

TEST_F(RecordingDeviceTest, TwoVertexStreamsAreBoundApartAndLetGoWhenTheirBufferGoes)
{
  CRecordingDevice* device = CreateDevice();
  IDirect3DVertexBuffer9* first = nullptr;
  IDirect3DVertexBuffer9* second = nullptr;
  device->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &first, nullptr);
  device->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &second, nullptr);
  // The two bindings differ in buffer, offset and stride, so values kept in the wrong stream would
  // show.
  EXPECT_EQ(device->SetStreamSource(0, first, 0, 32), D3D_OK);
  EXPECT_EQ(device->SetStreamSource(1, second, 4, 16), D3D_OK);
  // There are two streams, 0 and 1; the number 2 is the first refused.
  EXPECT_EQ(device->SetStreamSource(2, second, 0, 16), D3DERR_INVALIDCALL);
  IDirect3DVertexBuffer9* bound = nullptr;
  UINT offset = 0;
  UINT stride = 0;
  ASSERT_EQ(device->GetStreamSource(1, &bound, &offset, &stride), D3D_OK);
  EXPECT_EQ(bound, second);
  EXPECT_EQ(offset, 4u);
  EXPECT_EQ(stride, 16u);
  // Each buffer read back carries a reference. It has to be given back, or the Release of second
  // below would not be its last and stream 1 would stay bound.
  bound->Release();
  ASSERT_EQ(device->GetStreamSource(0, &bound, &offset, &stride), D3D_OK);
  EXPECT_EQ(bound, first);
  EXPECT_EQ(stride, 32u);
  bound->Release();
  second->Release();
  // The query itself still succeeds; a stream whose buffer went answers null.
  ASSERT_EQ(device->GetStreamSource(1, &bound, &offset, &stride), D3D_OK);
  EXPECT_EQ(bound, nullptr);
  first->Release();
}

// Instanced drawing: which frequencies a stream takes, how the record names them, and that a reset puts both
// streams back to plain drawing.
TEST_F(RecordingDeviceTest, StreamFrequenciesAreCheckedRecordedAndResetToPlainDrawing)
{
  CRecordingDevice* device = CreateDevice();
  // The instancing calls sit in an interface of their own, which this device has; a null device is
  // answered with null.
  EXPECT_EQ(DeviceInstancing(device), static_cast<IDirect3DDevice9Instancing*>(device));
  EXPECT_EQ(DeviceInstancing(nullptr), nullptr);
  struct SCase
  {
    UINT stream;
    UINT setting;
    HRESULT result;
    const char* line;
  };
  // Stream 0 takes indexed data with a count above 0, stream 1 instance data or the plain setting
  // 1. The cases run on one device in this order, and the checks after the loop rest on the last
  // setting taken: 5 instances on stream 0, plain on stream 1.
  const SCase cases[] = {
      {0, D3DSTREAMSOURCE_INDEXEDDATA | 5, D3D_OK, "SetStreamSourceFreq(0, INDEXEDDATA | 5)"},
      {1, D3DSTREAMSOURCE_INSTANCEDATA | 1, D3D_OK, "SetStreamSourceFreq(1, INSTANCEDATA | 1)"},
      {1, 1, D3D_OK, "SetStreamSourceFreq(1, 1)"},
      {0, D3DSTREAMSOURCE_INSTANCEDATA | 1, D3DERR_INVALIDCALL, "SetStreamSourceFreq(0, INSTANCEDATA | 1) -> D3DERR_INVALIDCALL"},
      {0, D3DSTREAMSOURCE_INDEXEDDATA, D3DERR_INVALIDCALL, "SetStreamSourceFreq(0, INDEXEDDATA | 0) -> D3DERR_INVALIDCALL"},
      {1, 0, D3DERR_INVALIDCALL, "SetStreamSourceFreq(1, 0) -> D3DERR_INVALIDCALL"},
      {1, 3, D3DERR_INVALIDCALL, "SetStreamSourceFreq(1, 3) -> D3DERR_INVALIDCALL"},
      {1, D3DSTREAMSOURCE_INDEXEDDATA | D3DSTREAMSOURCE_INSTANCEDATA | 1, D3DERR_INVALIDCALL,
       "SetStreamSourceFreq(1, INDEXEDDATA | INSTANCEDATA | 1) -> D3DERR_INVALIDCALL"},
      {2, 1, D3DERR_INVALIDCALL, "SetStreamSourceFreq(2, 1) -> D3DERR_INVALIDCALL"},
  };
  for (const SCase& c : cases)
  {
    // Cleared for each case, so that the one line left is this call's. Refused calls are recorded
    // too, with their result.
    m_Record->Clear();
    EXPECT_EQ(device->SetStreamSourceFreq(c.stream, c.setting), c.result) << c.line;
    ASSERT_EQ(m_Record->GetLines().size(), 1u);
    EXPECT_EQ(m_Record->GetLines()[0], c.line);
  }
  // A refused setting leaves the last one taken.
  UINT setting = 0;
  ASSERT_EQ(device->GetStreamSourceFreq(0, &setting), D3D_OK);
  EXPECT_EQ(setting, D3DSTREAMSOURCE_INDEXEDDATA | 5);
  // The count is the low part of stream 0's setting, the divider that of stream 1's. A divider of
  // 0 stands for no instance data, so it cannot be mistaken for one step per instance.
  EXPECT_EQ(device->GetInstanceCount(), 5u);
  EXPECT_EQ(device->GetInstanceDivider(), 0u) << "stream 1 was set back to per vertex";
  device->SetStreamSourceFreq(1, D3DSTREAMSOURCE_INSTANCEDATA | 2);
  EXPECT_EQ(device->GetInstanceDivider(), 2u);
  EXPECT_EQ(device->GetStreamSourceFreq(2, &setting), D3DERR_INVALIDCALL);

  D3DPRESENT_PARAMETERS parameters = WindowedParameters();
  // Both streams hold instancing settings at this point, so the 1 read from each afterwards can
  // only come from the reset.
  ASSERT_EQ(device->Reset(&parameters), D3D_OK);
  for (UINT stream : {0u, 1u})
  {
    ASSERT_EQ(device->GetStreamSourceFreq(stream, &setting), D3D_OK);
    EXPECT_EQ(setting, 1u) << stream;
  }
  EXPECT_EQ(device->GetInstanceCount(), 1u);
  EXPECT_EQ(device->GetInstanceDivider(), 0u);
}

TEST_F(RecordingDeviceTest, CountingModeCountsWithoutText)
{
  CRecordingDevice* device = CreateDevice();
  m_Record->Clear();
  m_Record->SetCounting(true);
  device->BeginScene();
  // The first value, 0, is the state's default already and is counted like the others: calls that
  // change nothing are not dropped.
  for (int i = 0; i < 10; ++i)
    device->SetRenderState(D3DRS_ALPHAREF, static_cast<DWORD>(i));
  device->EndScene();
  // One BeginScene, ten states and one EndScene.
  EXPECT_EQ(m_Record->GetCount(), 12u);
  EXPECT_TRUE(m_Record->GetLines().empty());
}

TEST(DeviceTest, TheInstalledFactoryMakesTheDirect3DObject)
{
  // The factory is shared by the whole program, so this holds only while no other test leaves one
  // installed.
  EXPECT_EQ(Direct3DCreate9(D3D_SDK_VERSION), nullptr) << "nothing installed";
  auto record = std::make_shared<CCallRecord>();
  // The lambda holds its own share of the record, which thus lives as long as the factory is
  // installed.
  SetDirect3DFactory([record](UINT) { return new CRecordingDirect3D(record); });
  IDirect3D9* direct3d = Direct3DCreate9(D3D_SDK_VERSION);
  ASSERT_NE(direct3d, nullptr);
  EXPECT_EQ(direct3d->GetAdapterCount(), 1u);
  direct3d->Release();
  // An empty factory takes the installed one away, and its share of the record with it, so later
  // tests start without one.
  SetDirect3DFactory({});
}
} // namespace

TEST_F(RecordingDeviceTest, VertexDeclarationsAreMadeSetAndHeldAndBufferFailuresScripted)
{
  CRecordingDevice* device = CreateDevice();
  m_Record->Clear();
  // A position of three floats takes 12 bytes, so the colour starts at offset 12. The closing mark
  // is an element of its own.
  const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
                                        {0, 12, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
                                        D3DDECL_END()};
  IDirect3DVertexDeclaration9* declaration = nullptr;
  ASSERT_EQ(device->CreateVertexDeclaration(elements, &declaration), D3D_OK);
  UINT count = 0;
  // With no array to fill, the call only answers the count, which includes the closing mark: 2 +
  // 1.
  ASSERT_EQ(declaration->GetDeclaration(nullptr, &count), D3D_OK);
  EXPECT_EQ(count, 3u);
  D3DVERTEXELEMENT9 read[3];
  declaration->GetDeclaration(read, &count);
  EXPECT_EQ(read[1].Offset, 12);
  EXPECT_EQ(read[2].Stream, D3DDECL_END_STREAM);
  EXPECT_EQ(device->SetVertexDeclaration(declaration), D3D_OK);
  // The device holds it while it is set.
  declaration->Release();
  IDirect3DVertexDeclaration9* current = nullptr;
  ASSERT_EQ(device->GetVertexDeclaration(&current), D3D_OK);
  // The pointer may still be used after the test's own Release only because the device holds the
  // declaration.
  EXPECT_EQ(current, declaration);
  current->Release();
  // Drops the device's reference, the last one; the pointer must not be used from here on.
  device->SetVertexDeclaration(nullptr);

  // Without an end within the longest declaration nothing is made.
  std::vector<D3DVERTEXELEMENT9> endless(MAXD3DDECLLENGTH + 1, elements[0]);
  IDirect3DVertexDeclaration9* none = nullptr;
  // The list is one longer than the longest declaration and has no closing mark, so the search for
  // one has to stop at the limit instead of running past the array.
  EXPECT_EQ(device->CreateVertexDeclaration(endless.data(), &none), D3DERR_INVALIDCALL);
  EXPECT_EQ(none, nullptr);

  m_Direct3D->GetScript().createVertexBuffer = {D3DERR_OUTOFVIDEOMEMORY};
  m_Direct3D->GetScript().createIndexBuffer = {E_OUTOFMEMORY};
  IDirect3DVertexBuffer9* vertices = nullptr;
  IDirect3DIndexBuffer9* indices = nullptr;
  // The queued answer comes back although the arguments are good, and the pointer has to stay
  // null.
  EXPECT_EQ(device->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &vertices, nullptr), D3DERR_OUTOFVIDEOMEMORY);
  EXPECT_EQ(device->CreateIndexBuffer(64, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices, nullptr), E_OUTOFMEMORY);
  EXPECT_EQ(vertices, nullptr);
  EXPECT_EQ(indices, nullptr);
  // The queues are used up: the next creations succeed.
  ASSERT_EQ(device->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &vertices, nullptr), D3D_OK);
  vertices->Release();
  // Objects are numbered as they are made. A failed creation prints #0 and uses up no number, so
  // the buffer after three failures is #2. The element count leaves out the closing mark, and the
  // calls that only read leave no line.
  EXPECT_EQ(m_Record->GetText(),
            "CreateVertexDeclaration(2 elements) = #1\nSetVertexDeclaration(#1)\nSetVertexDeclaration(null)\n"
            "CreateVertexDeclaration(0 elements) = #0 -> D3DERR_INVALIDCALL\n"
            "CreateVertexBuffer(64, 0x0, 0x0, D3DPOOL_MANAGED) = #0 -> D3DERR_OUTOFVIDEOMEMORY\n"
            "CreateIndexBuffer(64, 0x0, D3DFMT_INDEX16, D3DPOOL_MANAGED) = #0 -> E_OUTOFMEMORY\n"
            "CreateVertexBuffer(64, 0x0, 0x0, D3DPOOL_MANAGED) = #2\n");
}

TEST_F(RecordingDeviceTest, OffscreenSurfacesTakeTheFrontBufferOnlyWhereItFits)
{
  CRecordingDevice* device = CreateDevice();
  struct SCase
  {
    UINT width;
    UINT height;
    D3DFORMAT format;
    D3DPOOL pool;
    HRESULT made;
    HRESULT copied;
  };
  // Where a surface is not made, the last column is never looked at. The picture is 640 × 480: a
  // larger surface takes it, one that is a single texel too narrow does not.
  const SCase cases[] = {
      {640, 480, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, D3D_OK, D3D_OK},
      {800, 600, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, D3D_OK, D3D_OK},
      {639, 480, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, D3D_OK, D3DERR_INVALIDCALL},
      {640, 480, D3DFMT_R5G6B5, D3DPOOL_SCRATCH, D3DERR_INVALIDCALL, D3D_OK},
      {640, 480, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3DERR_INVALIDCALL, D3D_OK},
      {0, 480, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, D3DERR_INVALIDCALL, D3D_OK},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + FormatName(c.format));
    IDirect3DSurface9* surface = nullptr;
    ASSERT_EQ(device->CreateOffscreenPlainSurface(c.width, c.height, c.format, c.pool, &surface, nullptr), c.made);
    if (c.made != D3D_OK)
      continue;
    EXPECT_EQ(device->GetFrontBufferData(0, surface), c.copied);
    if (c.copied == D3D_OK)
    {
      // The picture at the top-left corner; the rest as it was.
      D3DLOCKED_RECT locked;
      ASSERT_EQ(surface->LockRect(&locked, nullptr, 0), D3D_OK);
      const auto* pixels = static_cast<const uint32_t*>(locked.pBits);
      EXPECT_EQ(pixels[0], 0xFF000000u);
      // On the 800 wide surface texel 799 lies right of the picture and is still 0; on the 640
      // wide one texel 639 is the picture's last in the row, opaque black.
      EXPECT_EQ(pixels[c.width - 1], c.width > 640 ? 0u : 0xFF000000u);
      // A locked surface takes no copy.
      EXPECT_EQ(device->GetFrontBufferData(0, surface), D3DERR_INVALIDCALL);
      surface->UnlockRect();
    }
    surface->Release();
  }
  // Only off-screen surfaces take it; a scripted failure is answered.
  IDirect3DSurface9* backBuffer = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
  // The size and format would fit; it is the kind of surface that is refused.
  EXPECT_EQ(device->GetFrontBufferData(0, backBuffer), D3DERR_INVALIDCALL);
  backBuffer->Release();
  m_Direct3D->GetScript().getFrontBufferData = {D3DERR_DEVICELOST};
  IDirect3DSurface9* surface = nullptr;
  ASSERT_EQ(device->CreateOffscreenPlainSurface(640, 480, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &surface, nullptr),
            D3D_OK);
  EXPECT_EQ(device->GetFrontBufferData(0, surface), D3DERR_DEVICELOST);
  // The first argument is the swap chain, and the device has only number 0. The scripted failure
  // was used up by the call before.
  EXPECT_EQ(device->GetFrontBufferData(1, surface), D3DERR_INVALIDCALL);
  surface->Release();
}

TEST_F(RecordingDeviceTest, ASurfaceIsSavedOnlyWholeAsPngFromAnUnlockedSurface)
{
  CRecordingDevice* device = CreateDevice();
  IDirect3DSurface9* surface = nullptr;
  ASSERT_EQ(device->CreateOffscreenPlainSurface(4, 4, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &surface, nullptr), D3D_OK);
  const RECT part{0, 0, 2, 2};
  // All four saves in this test are refused, so it needs no write folder, unlike the next test.
  EXPECT_EQ(D3DXSaveSurfaceToFileA("shot.bmp", D3DXIFF_BMP, surface, nullptr, nullptr), D3DERR_NOTAVAILABLE);
  EXPECT_EQ(D3DXSaveSurfaceToFileA("shot.png", D3DXIFF_PNG, surface, nullptr, &part), D3DERR_INVALIDCALL);
  EXPECT_EQ(D3DXSaveSurfaceToFileA(nullptr, D3DXIFF_PNG, surface, nullptr, nullptr), D3DERR_INVALIDCALL);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(surface->LockRect(&locked, nullptr, 0), D3D_OK);
  // The same call as a whole save, refused only because the lock is still open.
  EXPECT_EQ(D3DXSaveSurfaceToFileA("shot.png", D3DXIFF_PNG, surface, nullptr, nullptr), D3DERR_INVALIDCALL);
  surface->UnlockRect();
  surface->Release();
}

TEST_F(RecordingDeviceTest, ASurfaceOrATexturesFirstLevelIsSavedAsATgaThatReadsBackTheSame)
{
  const std::filesystem::path folder =
      std::filesystem::path(testing::TempDir()) / ("recording_tga_" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
  // The saving calls get bare file names, which land in this write folder; the test then reads
  // them from disk by itself.
  ASSERT_TRUE(VirtualFileSystem::SetWriteFolder(CString(folder.string()), true));
  // The alpha bytes differ and one is 0, so alpha that is lost, forced or mixed up between texels
  // shows.
  const uint32_t written[6] = {0x80102030, 0xFF405060, 0x00708090, 0x11A0B0C0, 0x22D0E0F0, 0x33010203};
  // Reads the file with a plain stream and hands the bytes to ReadTGA, whose success is the
  // answer; the error text is dropped.
  const auto readBack = [&folder](const char* name, SImageFile& image)
  {
    std::ifstream file(folder / name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string error;
    return ReadTGA(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image, error);
  };
  const auto fill = [&written](D3DLOCKED_RECT& locked)
  {
    // Goes row by row because the pitch may be more than the 12 bytes that three texels take.
    for (int y = 0; y < 2; ++y)
      std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, written + y * 3, 12);
  };

  CRecordingDevice* device = CreateDevice();
  IDirect3DSurface9* surface = nullptr;
  ASSERT_EQ(device->CreateOffscreenPlainSurface(3, 2, D3DFMT_X8R8G8B8, D3DPOOL_SCRATCH, &surface, nullptr), D3D_OK);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(surface->LockRect(&locked, nullptr, 0), D3D_OK);
  fill(locked);
  surface->UnlockRect();
  EXPECT_EQ(D3DXSaveSurfaceToFileA("surface.tga", D3DXIFF_TGA, surface, nullptr, nullptr), D3D_OK);
  surface->Release();
  SImageFile image;
  ASSERT_TRUE(readBack("surface.tga", image));
  EXPECT_EQ(image.format, D3DFMT_A8R8G8B8);
  // 3 × 2 texels of 4 bytes, with no padding between the rows.
  ASSERT_EQ(image.GetSurface(0, 0).size(), 24u);
  for (int i = 0; i < 6; ++i)
  {
    uint32_t pixel;
    std::memcpy(&pixel, image.GetSurface(0, 0).data() + i * 4, 4);
    // The format has no alpha, so the stored byte is not kept: 0x80102030 comes back as
    // 0xFF102030.
    EXPECT_EQ(pixel, written[i] | 0xFF000000u) << "an X8R8G8B8 surface is written opaque, texel " << i;
  }

  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(device->CreateTexture(3, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  fill(locked);
  texture->UnlockRect(0);
  EXPECT_EQ(D3DXSaveTextureToFileA("texture.tga", D3DXIFF_TGA, texture, nullptr), D3D_OK);
  // The same texture in another file format: the format is refused, not the texture.
  EXPECT_EQ(D3DXSaveTextureToFileA("texture.dds", D3DXIFF_DDS, texture, nullptr), D3DERR_NOTAVAILABLE);
  texture->Release();
  ASSERT_TRUE(readBack("texture.tga", image));
  ASSERT_EQ(image.width, 3u);
  ASSERT_EQ(image.height, 2u);
  // The same six texels as before, but this format has alpha, so all 24 bytes have to match, the 0
  // alpha included.
  EXPECT_EQ(std::memcmp(image.GetSurface(0, 0).data(), written, 24), 0) << "alpha kept";

  ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_DXT3, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
  // A compressed texture is not unpacked for saving, even into a file format that is otherwise
  // taken.
  EXPECT_EQ(D3DXSaveTextureToFileA("dxt.tga", D3DXIFF_TGA, texture, nullptr), D3DERR_INVALIDCALL);
  texture->Release();
  // The file system is shared by the program, so it is closed before its write folder is removed
  // and other tests run.
  VirtualFileSystem::Shutdown();
  std::filesystem::remove_all(folder);
}
