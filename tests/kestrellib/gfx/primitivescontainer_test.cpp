/*
 * Runs a container of vertex and index buffers against a Direct3D device that writes down its
 * calls, and compares those lines with what Direct3D 9 should be asked. The fixture opens a scene
 * and empties the record, so a test sees just its own calls. Reading the record through Calls also
 * empties it, which is why tests call it once before the step they check. Failures are scripted on
 * the recording object, and the log is captured to compare its text.
 */
#include "gfx/primitivescontainer.h"

#include "recording/recordingdirect3d.h"
#include "support/presentparameters.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class PrimitivesContainerTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_Direct3D = new CRecordingDirect3D(m_Record);
    ASSERT_EQ(CreatePlainDevice(m_Direct3D, &m_Device), D3D_OK);
    m_Device->BeginScene();
    // Drops the lines of the device's creation and of BeginScene, which would otherwise lead the
    // first list a test reads.
    m_Record->Clear();
  }
  void TearDown() override
  {
    m_Device->EndScene();
    m_Device->Release();
    m_Direct3D->Release();
  }

  // The lines of the calls made since the last look, without the ones that set state.
  std::vector<std::string> Calls(bool all = false)
  {
    std::vector<std::string> calls;
    // A match at position 0 means the line starts with the word, so a line that starts with Unlock
    // is not taken for a Lock.
    for (const std::string& line : m_Record->GetLines())
      if (all || line.rfind("Draw", 0) == 0 || line.rfind("Create", 0) == 0 || line.rfind("Test", 0) == 0 ||
          line.rfind("Lock", 0) == 0)
        calls.push_back(line);
    m_Record->Clear();
    return calls;
  }
  // Tells whether a buffer of the default pool is still alive; Direct3D 9 refuses to reset a
  // device while one is.
  bool HasDefaultPoolResources() const { return static_cast<CDeviceBase*>(m_Device)->HasDefaultPoolResources(); }

  std::shared_ptr<CCallRecord> m_Record = std::make_shared<CCallRecord>();
  CRecordingDirect3D* m_Direct3D = nullptr;
  IDirect3DDevice9* m_Device = nullptr;
};
} // namespace

// Zero stands for no answer: 0x80000001 would need 2^32, which 32 bits cannot hold, while
// 0x80000000 is itself a power and comes back unchanged.
TEST(NextPowerOfTwo, TheSmallestPowerNotBelowOrZeroBeyondThirtyTwoBits)
{
  const struct
  {
    uint32_t n;
    uint32_t power;
  } cases[] = {{0, 1},          {1, 1},          {2, 2},           {3, 4},          {1000, 1024},
               {1024, 1024},    {1025, 2048},    {0x80000000u, 0x80000000u},      {0x80000001u, 0},
               {0xFFFFFFFFu, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(NextPowerOfTwo(c.n), c.power) << c.n;
}

TEST_F(PrimitivesContainerTest, EachTypeDrawsItsTriangleCount)
{
  // A list has n / 3 triangles, so 7 vertices give 2 and the last vertex is left over; strips and
  // fans have n - 2. When there are indices, n is their count and not that of the vertices: 4
  // vertices with 9 indices draw 3 triangles. An unknown type, here 7, draws nothing however many
  // vertices there are.
  const struct
  {
    int32_t type;
    int32_t vertices;
    int32_t indices; // 0: none
    const char* draw; // null: no call
  } cases[] = {
      {CPrimitivesContainer::PRIMITIVE_LIST, 7, 0, "DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2)"},
      {CPrimitivesContainer::PRIMITIVE_STRIP, 5, 0, "DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 3)"},
      {CPrimitivesContainer::PRIMITIVE_FAN, 5, 0, "DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 3)"},
      {CPrimitivesContainer::PRIMITIVE_STRIP, 2, 0, nullptr},
      {CPrimitivesContainer::PRIMITIVE_STRIP, 1, 0, nullptr},
      {CPrimitivesContainer::PRIMITIVE_LIST, 2, 0, nullptr},
      {CPrimitivesContainer::PRIMITIVE_LIST, 4, 9, "DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 3)"},
      {CPrimitivesContainer::PRIMITIVE_STRIP, 4, 6, "DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 0, 4, 0, 4)"},
      // A fan of n indices has n - 2 triangles: one more would read past the indices.
      {CPrimitivesContainer::PRIMITIVE_FAN, 4, 6, "DrawIndexedPrimitive(D3DPT_TRIANGLEFAN, 0, 0, 4, 0, 4)"},
      {CPrimitivesContainer::PRIMITIVE_FAN, 4, 2, nullptr},
      {7, 9, 0, nullptr},
  };
  for (const auto& c : cases)
  {
    CPrimitivesContainer container(true, c.type);
    // The stride of 16 is a position of three floats and a colour of four bytes, the layout the
    // two FVF flags describe.
    ASSERT_TRUE(container.CreateVertices(m_Device, c.vertices, 16, D3DFVF_XYZ | D3DFVF_DIFFUSE));
    if (c.indices > 0)
    {
      ASSERT_TRUE(container.CreateIndices(m_Device, c.indices, true));
    }
    // Throws away the lines of the creations, so that calls[0] below is the first call made by
    // Draw.
    Calls();
    container.Draw(m_Device);
    const std::vector<std::string> calls = Calls(true);
    // With no triangle to draw, Draw must return before it sets any state, hence the look at all
    // lines and not just the draws.
    if (c.draw == nullptr)
    {
      EXPECT_TRUE(calls.empty()) << c.type << " " << c.vertices << " " << c.indices;
      continue;
    }
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), c.draw);
    EXPECT_EQ(calls[0], "SetFVF(0x42)");
    EXPECT_EQ(calls[1].rfind("SetStreamSource(0, #", 0), 0u) << calls[1];
  }
}

TEST_F(PrimitivesContainerTest, OnlyADynamicBufferWhoseContentsNeedNotStayIsDiscarded)
{
  // 0x208 is D3DUSAGE_DYNAMIC with D3DUSAGE_WRITEONLY, and 0x2000 is D3DLOCK_DISCARD. Discarding
  // loses what the buffer held, so a caller that writes part of it and relies on the rest has to
  // ask for the contents to be kept. The discard flag is valid for dynamic buffers only, so the
  // static one is locked without it.
  const struct
  {
    bool dynamic;
    bool keep;
    const char* usage;
    const char* flags;
  } cases[] = {{true, false, "0x208", "0x2000"}, {true, true, "0x208", "0x0"}, {false, false, "0x8", "0x0"}};
  for (const auto& c : cases)
  {
    CPrimitivesContainer container(false);
    ASSERT_TRUE(container.CreateVertices(m_Device, 3, 12, D3DFVF_XYZ, c.dynamic, c.keep));
    EXPECT_NE(container.LockVertices(), nullptr);
    container.UnlockVertices();
    const std::vector<std::string> calls = Calls();
    ASSERT_EQ(calls.size(), 2u);
    // The part from the equals sign on names the object made and is cut off; 36 is 3 vertices of
    // 12 bytes.
    EXPECT_EQ(calls[0].substr(0, calls[0].find(" = ")),
              std::string("CreateVertexBuffer(36, ") + c.usage + ", 0x2, D3DPOOL_DEFAULT)");
    // The flags are the last argument of the lock, so the text after the last comma is compared.
    EXPECT_EQ(calls[1].substr(calls[1].rfind(", ") + 2), std::string(c.flags) + ")");
  }
  // Before any creation there is nothing to lock: both locks return null, both unlocks do nothing,
  // and the device hears of none of it.
  CPrimitivesContainer empty;
  EXPECT_EQ(empty.LockVertices(), nullptr);
  EXPECT_EQ(empty.LockIndices(), nullptr);
  empty.UnlockVertices();
  empty.UnlockIndices();
  EXPECT_TRUE(Calls(true).empty());
}

TEST_F(PrimitivesContainerTest, AFailedCreationIsLoggedTestsTheDeviceAndLeavesNothingToDraw)
{
  RecordingLog log;
  m_Direct3D->GetScript().createVertexBuffer = {D3DERR_OUTOFVIDEOMEMORY};
  m_Direct3D->GetScript().createIndexBuffer = {E_OUTOFMEMORY};
  CPrimitivesContainer container(true, CPrimitivesContainer::PRIMITIVE_LIST);
  EXPECT_FALSE(container.CreateVertices(m_Device, 6, 16, D3DFVF_XYZ | D3DFVF_DIFFUSE, true));
  EXPECT_FALSE(container.CreateIndices(m_Device, 6, true));
  const std::vector<std::string> out = Calls();
  // One test of the device for each of the two failed creations.
  EXPECT_EQ(std::count(out.begin(), out.end(), "TestCooperativeLevel()"), 2);
  const std::string usage = std::to_string(D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC);
  const std::string memory = std::to_string(D3DERR_OUTOFVIDEOMEMORY);
  // The numbers are in decimal: 6 vertices, stride 16 and 66, which is the FVF 0x42. The dynamic
  // and shorts lines appear because these calls asked for a dynamic buffer and for short indices.
  EXPECT_EQ(log.TrimmedTexts(LOG_KESTREL_ERROR),
            (std::vector<std::string>{"Error create vertices " + memory + " " + usage + " 6 16 66", "managed",
                                      "dynamic" + memory + " " + usage, "HRESULT: " + std::to_string(E_OUTOFMEMORY),
                                      "Error create indices 6", "managed", "shorts"}));
  for (const SLoggedLine& line : log.Lines())
    EXPECT_EQ(line.file, "primitivescontainer");
  // The failed sizes must not be kept: a count of 6 without a buffer would make Draw ask for two
  // triangles from nothing.
  EXPECT_EQ(container.GetVertexCount(), 0);
  EXPECT_EQ(container.GetStride(), 0);
  EXPECT_EQ(container.GetPrimitiveCount(), 0);
  EXPECT_EQ(container.GetVertexBuffer(), nullptr);
  container.Draw(m_Device);
  EXPECT_TRUE(Calls(true).empty());

  // Counts and sizes no buffer can have never reach the device.
  log.Clear();
  // The last pair is refused for its product: 0x40000000 × 16 is 2^34, which would wrap to 0 in 32
  // bits.
  const std::vector<std::pair<int32_t, int32_t>> unusable = {{0, 16}, {-3, 16}, {3, 0}, {0x40000000, 16}};
  for (const auto& [count, stride] : unusable)
  {
    EXPECT_FALSE(container.CreateVertices(m_Device, count, stride, D3DFVF_XYZ));
    EXPECT_EQ(Calls(), std::vector<std::string>{"TestCooperativeLevel()"}) << count << " " << stride;
  }
  EXPECT_FALSE(container.CreateIndices(m_Device, -6, false));
  EXPECT_EQ(Calls(), std::vector<std::string>{"TestCooperativeLevel()"});
  // Each of the four vertex failures logs two lines, as none is dynamic, and the index failure
  // logs three, as it did not ask for shorts.
  EXPECT_EQ(log.TrimmedTexts(LOG_KESTREL_ERROR).size(), 4u * 2 + 3);
}

TEST_F(PrimitivesContainerTest, ANewBufferReplacesTheOldAndADeclarationIsHeldWhileUsed)
{
  {
    CPrimitivesContainer container(false);
    ASSERT_TRUE(container.CreateVertices(m_Device, 3, 12, D3DFVF_XYZ));
    // Creates over a live buffer. If the first one were not released here, the container would
    // lose its pointer and the check after Release would still find it in the default pool.
    ASSERT_TRUE(container.CreateVertices(m_Device, 6, 12, D3DFVF_XYZ));
    ASSERT_TRUE(container.CreateIndices(m_Device, 3, false));
    ASSERT_TRUE(container.CreateIndices(m_Device, 6, false));
    EXPECT_EQ(container.GetVertexCount(), 6);
    EXPECT_EQ(container.GetPrimitiveCount(), 2);
    container.Release();
    // Nothing of the default pool is left to make a reset fail.
    EXPECT_FALSE(HasDefaultPoolResources());
    EXPECT_EQ(container.GetFVF(), 0u);
    // A released container can be filled again; this time no Release follows, so the check after
    // the block shows that the destructor frees the buffer.
    ASSERT_TRUE(container.CreateVertices(m_Device, 3, 12, D3DFVF_XYZ));
  }
  EXPECT_FALSE(HasDefaultPoolResources());

  const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
                                        D3DDECL_END()};
  IDirect3DVertexDeclaration9* declaration = nullptr;
  ASSERT_EQ(m_Device->CreateVertexDeclaration(elements, &declaration), D3D_OK);
  CPrimitivesContainer container(true);
  ASSERT_TRUE(container.CreateVerticesWithDeclaration(declaration, m_Device, 3, 12, 0));
  // The container keeps the declaration alive after its maker lets it go.
  declaration->Release();
  Calls();
  container.Draw(m_Device);
  const std::vector<std::string> calls = Calls(true);
  // The declaration takes the place of the FVF, so there are three calls: declaration, stream
  // source and draw.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].rfind("SetVertexDeclaration(#", 0), 0u) << calls[0];
  EXPECT_EQ(calls[2], "DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1)");
  container.Release();
}

TEST_F(PrimitivesContainerTest, OtherContainersIndicesDrawOverTheseVertices)
{
  CPrimitivesContainer vertices(true);
  CPrimitivesContainer indices(true, CPrimitivesContainer::PRIMITIVE_LIST);
  ASSERT_TRUE(vertices.CreateVertices(m_Device, 10, 12, D3DFVF_XYZ));
  ASSERT_TRUE(indices.CreateIndices(m_Device, 12, true));
  Calls();
  // Starts at index 3 and uses 6 indices, so 2 triangles; the 10 in the recorded call is the
  // vertex count of the container drawn, not of the one that lends its indices.
  vertices.DrawIndexed(m_Device, 3, 6, indices);
  vertices.DrawWithIndicesOf(m_Device, indices);
  // Ranges outside the other's indices, and containers without indices, draw nothing.
  vertices.DrawIndexed(m_Device, 9, 6, indices);
  vertices.DrawIndexed(m_Device, -3, 6, indices);
  vertices.DrawIndexed(m_Device, 0, 2, indices);
  vertices.DrawIndexed(m_Device, 0, 6, vertices);
  vertices.DrawWithIndicesOf(m_Device, vertices);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 10, 3, 2)",
                                               "DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 10, 0, 4)"}));
}
