/*
 * Checks lookups that need no device against tables of expected values. One test pairs result
 * codes with their numbers, names and descriptions. The other feeds vertex format codes to the
 * layout functions and compares byte offsets, where -1 stands for a field the format lacks, and
 * ends with vertex counts per primitive type.
 */
#include "gfx/device.h"
#include "gfx/vertexblend.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
TEST(DeviceTest, ResultCodesHaveNamesAndDescriptions)
{
  struct SCase
  {
    HRESULT result;
    uint32_t value;
    const char* name;
  };
  const SCase cases[] = {{D3DERR_DEVICELOST, 0x88760868, "D3DERR_DEVICELOST"},
                         {D3DERR_DEVICENOTRESET, 0x88760869, "D3DERR_DEVICENOTRESET"},
                         {D3DERR_INVALIDCALL, 0x8876086C, "D3DERR_INVALIDCALL"},
                         {D3DERR_NOTAVAILABLE, 0x8876086A, "D3DERR_NOTAVAILABLE"},
                         {D3DERR_OUTOFVIDEOMEMORY, 0x8876017C, "D3DERR_OUTOFVIDEOMEMORY"},
                         {E_OUTOFMEMORY, 0x8007000E, "E_OUTOFMEMORY"},
                         {D3D_OK, 0, "D3D_OK"}};
  for (const SCase& c : cases)
  {
    EXPECT_EQ(static_cast<uint32_t>(c.result), c.value);
    EXPECT_STREQ(DXGetErrorString(c.result), c.name);
    EXPECT_GT(std::strlen(DXGetErrorDescription(c.result)), 10u);
  }
  // A code without an entry gets a fixed name, while its description spells out the number in hex.
  EXPECT_STREQ(DXGetErrorString(MakeResult(0x80001234)), "Unknown");
  EXPECT_STREQ(DXGetErrorDescription(MakeResult(0x80001234)), "Unknown result code 0x80001234.");
}

TEST(DeviceTest, VertexFormats)
{
  struct SCase
  {
    DWORD fvf;
    UINT stride;
    int32_t normal, diffuse, texture;
  };
  // Fields are packed as position, normal, diffuse, texture. For 0x152 the position and the normal
  // take 12 bytes each, the colour 4 at offset 24 and the coordinates 8 at offset 28, giving 36.
  const SCase cases[] = {{0x002, 12, -1, -1, -1}, {0x012, 24, 12, -1, -1}, {0x042, 16, -1, 12, -1},
                         {0x052, 28, 12, 24, -1}, {0x102, 20, -1, -1, 12}, {0x112, 32, 12, -1, 24},
                         {0x142, 24, -1, 12, 16}, {0x152, 36, 12, 24, 28}};
  for (const SCase& c : cases)
  {
    const SVertexLayout layout = DescribeVertexFormat(c.fvf);
    EXPECT_TRUE(layout.supported) << std::hex << c.fvf;
    EXPECT_EQ(layout.stride, c.stride) << std::hex << c.fvf;
    EXPECT_EQ(layout.position, 0);
    EXPECT_EQ(layout.normal, c.normal) << std::hex << c.fvf;
    EXPECT_EQ(layout.diffuse, c.diffuse) << std::hex << c.fvf;
    EXPECT_EQ(layout.texture[0], c.texture) << std::hex << c.fvf;
  }
  // Blended positions: the betas follow the position, the last one four index bytes when asked for.
  struct SBlendCase
  {
    DWORD fvf;
    UINT stride;
    int32_t normal, texture;
    UINT weights;
    int32_t indices;
  };
  // With LASTBETA_UBYTE4 the last beta holds indices and is no weight: XYZB4 has three weights
  // from 12 and the indices at 24, so the normal starts at 28. Plain XYZ has no beta, so the flag
  // changes nothing there.
  const SBlendCase blended[] = {
      {D3DFVF_XYZB1 | D3DFVF_NORMAL, 28, 16, -1, 1, -1},
      {D3DFVF_XYZB4 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL | D3DFVF_TEX1, 48, 28, 40, 3, 24},
      {D3DFVF_XYZB1 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_TEX1, 24, -1, 16, 0, 12},
      {D3DFVF_XYZB5 | D3DFVF_LASTBETA_UBYTE4, 32, -1, -1, 4, 28},
      {D3DFVF_XYZ | D3DFVF_LASTBETA_UBYTE4, 12, -1, -1, 0, -1},
  };
  for (const SBlendCase& c : blended)
  {
    const SVertexLayout layout = DescribeVertexFormat(c.fvf);
    const SBlendLayout blend = DescribeBlendLayout(c.fvf);
    EXPECT_TRUE(layout.supported) << std::hex << c.fvf;
    EXPECT_EQ(layout.stride, c.stride) << std::hex << c.fvf;
    EXPECT_EQ(layout.normal, c.normal) << std::hex << c.fvf;
    EXPECT_EQ(layout.texture[0], c.texture) << std::hex << c.fvf;
    EXPECT_EQ(blend.weights, c.weights) << std::hex << c.fvf;
    // XYZB1 with index bytes has a beta but no weight, so the offset is -1 there too.
    EXPECT_EQ(blend.weightOffset, c.weights > 0 ? 12 : -1) << std::hex << c.fvf;
    EXPECT_EQ(blend.indexOffset, c.indices) << std::hex << c.fvf;
  }
  EXPECT_FALSE(DescribeVertexFormat(D3DFVF_XYZRHW | D3DFVF_DIFFUSE).supported) << "pre-transformed";
  // A strip of n triangles takes n + 2 vertices, a list of n lines takes 2n.
  EXPECT_EQ(VertexCountOf(D3DPT_TRIANGLESTRIP, 2), 4u);
  EXPECT_EQ(VertexCountOf(D3DPT_LINELIST, 3), 6u);
}

} // namespace
