/*
 * Looks up the installed back end, names result codes, and turns Direct3D's packed vertex format
 * codes into byte offsets. The factory lives in one process-wide slot that SetDirect3DFactory
 * fills and Direct3DCreate9 calls, so a back end must be installed before the first Direct3D
 * object is asked for. DescribeVertexFormat walks the elements in their fixed order and relies on
 * DescribeBlendLayout for the floats that follow the position. The remaining helpers are plain
 * mappings that answer 0 for a type or format they do not know.
 */
#include "gfx/device.h"
#include "gfx/vertexblend.h"

#include <cstdio>
#include <utility>

namespace
{
Direct3DFactory& InstalledFactory()
{
  // Built on the first call, so another file's static initialiser can install a factory without
  // depending on initialisation order. Access to the slot itself takes no lock.
  static Direct3DFactory factory;
  return factory;
}

struct SResultText
{
  HRESULT result;
  const char* name;
  const char* description;
};

// Our own words for the codes the device layer answers.
constexpr SResultText RESULT_TEXTS[] = {
    {D3D_OK, "D3D_OK", "The call succeeded."},
    {S_FALSE, "S_FALSE", "The call succeeded with nothing to do."},
    {E_FAIL, "E_FAIL", "The call failed for a reason it cannot name."},
    {E_NOTIMPL, "E_NOTIMPL", "The call is not implemented."},
    {E_INVALIDARG, "E_INVALIDARG", "An argument is invalid."},
    {E_OUTOFMEMORY, "E_OUTOFMEMORY", "There is not enough memory for the call."},
    {D3DERR_WRONGTEXTUREFORMAT, "D3DERR_WRONGTEXTUREFORMAT", "The texture's pixel format cannot be used here."},
    {D3DERR_UNSUPPORTEDCOLOROPERATION, "D3DERR_UNSUPPORTEDCOLOROPERATION",
     "The device does not support a colour operation that is set."},
    {D3DERR_UNSUPPORTEDTEXTUREFILTER, "D3DERR_UNSUPPORTEDTEXTUREFILTER",
     "The device does not support a texture filter that is set."},
    {D3DERR_DRIVERINTERNALERROR, "D3DERR_DRIVERINTERNALERROR", "The graphics driver failed inside."},
    {D3DERR_NOTFOUND, "D3DERR_NOTFOUND", "The item asked for does not exist."},
    {D3DERR_MOREDATA, "D3DERR_MOREDATA", "There is more data than the buffer given can hold."},
    {D3DERR_DEVICELOST, "D3DERR_DEVICELOST", "The device is lost and cannot be reset yet."},
    {D3DERR_DEVICENOTRESET, "D3DERR_DEVICENOTRESET", "The device was lost and can be reset now."},
    {D3DERR_NOTAVAILABLE, "D3DERR_NOTAVAILABLE", "The device does not offer what was asked for."},
    {D3DERR_OUTOFVIDEOMEMORY, "D3DERR_OUTOFVIDEOMEMORY", "There is not enough video memory for the call."},
    {D3DERR_INVALIDDEVICE, "D3DERR_INVALIDDEVICE", "The device type asked for does not exist."},
    {D3DERR_INVALIDCALL, "D3DERR_INVALIDCALL", "The call is invalid: an argument or the device's state is wrong."},
    {D3DERR_WASSTILLDRAWING, "D3DERR_WASSTILLDRAWING", "The resource is still being drawn from."},
    {D3DXERR_INVALIDDATA, "D3DXERR_INVALIDDATA", "The data is invalid."},
};

const SResultText* FindResult(HRESULT result)
{
  for (const SResultText& text : RESULT_TEXTS)
    if (text.result == result)
      return &text;
  return nullptr;
}
} // namespace

IDirect3D9* Direct3DCreate9(UINT sdkVersion)
{
  const Direct3DFactory& factory = InstalledFactory();
  // Calling an empty std::function throws, so the test turns "nothing installed" into a null
  // result.
  return factory ? factory(sdkVersion) : nullptr;
}

void SetDirect3DFactory(Direct3DFactory factory) { InstalledFactory() = std::move(factory); }

bool HasDirect3DFactory() { return static_cast<bool>(InstalledFactory()); }

const char* DXGetErrorString(HRESULT result)
{
  const SResultText* text = FindResult(result);
  return text != nullptr ? text->name : "Unknown";
}

const char* DXGetErrorDescription(HRESULT result)
{
  if (const SResultText* text = FindResult(result))
    return text->description;
  // The text outlives the call, but the next unknown code described on the same thread overwrites
  // it. Other threads have their own buffer.
  thread_local char unknown[64];
  std::snprintf(unknown, sizeof(unknown), "Unknown result code 0x%08X.", static_cast<unsigned>(result));
  return unknown;
}

// Each element present takes the running offset and moves it on. Position, normal, diffuse and one
// texture set give 0, 12, 24 and 28, with a stride of 36.
SVertexLayout DescribeVertexFormat(DWORD fvf)
{
  SVertexLayout layout;
  UINT offset = 0;
  const DWORD position = fvf & D3DFVF_POSITION_MASK;
  const SBlendLayout blend = DescribeBlendLayout(fvf);
  layout.supported = position == D3DFVF_XYZ || blend.betas > 0;
  if (position == D3DFVF_XYZ || blend.betas > 0)
  {
    layout.position = 0;
    offset = 12 + 4 * blend.betas;
  }
  else if (position == D3DFVF_XYZRHW)
    offset = 16;
  if ((fvf & D3DFVF_NORMAL) != 0)
  {
    layout.normal = static_cast<int32_t>(offset);
    offset += 12;
  }
  if ((fvf & D3DFVF_PSIZE) != 0)
  {
    // Point size is not drawn, yet its 4 bytes still count, or every later offset and the stride
    // would be wrong.
    layout.supported = false;
    offset += 4;
  }
  if ((fvf & D3DFVF_DIFFUSE) != 0)
  {
    layout.diffuse = static_cast<int32_t>(offset);
    offset += 4;
  }
  if ((fvf & D3DFVF_SPECULAR) != 0)
  {
    layout.specular = static_cast<int32_t>(offset);
    offset += 4;
  }
  layout.textureSets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
  if (layout.textureSets > 8)
    layout.supported = false;
  // The count field can hold more than 8, so the second bound keeps the writes inside the offsets
  // array.
  for (UINT set = 0; set < layout.textureSets && set < 8; ++set)
  {
    // The size bits above the count: 0 means two coordinates, the only size drawn.
    if (((fvf >> (16 + 2 * set)) & 3) != 0)
      layout.supported = false;
    layout.texture[set] = static_cast<int32_t>(offset);
    offset += 8;
  }
  layout.stride = offset;
  return layout;
}

SBlendLayout DescribeBlendLayout(DWORD fvf)
{
  SBlendLayout layout;
  const DWORD position = fvf & D3DFVF_POSITION_MASK;
  if (position < D3DFVF_XYZB1 || position > D3DFVF_XYZB5)
    return layout;
  // The blended position codes lie 2 apart. D3DFVF_XYZB3 gives 3 betas; if the last one holds
  // indices, 2 weights start at 12 and the indices sit at 12 + 4 * 2 = 20.
  layout.betas = (position - D3DFVF_XYZB1) / 2 + 1;
  const bool indices = (fvf & D3DFVF_LASTBETA_UBYTE4) != 0;
  layout.weights = layout.betas - (indices ? 1 : 0);
  if (layout.weights > 0)
    layout.weightOffset = 12;
  if (indices)
    layout.indexOffset = static_cast<int32_t>(12 + 4 * layout.weights);
  return layout;
}

UINT IndexSize(D3DFORMAT format)
{
  switch (format)
  {
  case D3DFMT_INDEX16:
    return 2;
  case D3DFMT_INDEX32:
    return 4;
  default:
    return 0;
  }
}

// Lists use separate vertices, while strips and fans share them: 4 triangles need 12 vertices as a
// list but 6 as a strip. CheckDraw in the device base also uses the 0 for an unknown type as its
// validity test.
UINT VertexCountOf(D3DPRIMITIVETYPE type, UINT primitiveCount)
{
  switch (type)
  {
  case D3DPT_POINTLIST:
    return primitiveCount;
  case D3DPT_LINELIST:
    return primitiveCount * 2;
  case D3DPT_LINESTRIP:
    return primitiveCount + 1;
  case D3DPT_TRIANGLELIST:
    return primitiveCount * 3;
  case D3DPT_TRIANGLESTRIP:
  case D3DPT_TRIANGLEFAN:
    return primitiveCount + 2;
  }
  return 0;
}
