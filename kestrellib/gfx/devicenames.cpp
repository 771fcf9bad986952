/*
 * Turns values of the device interface into text by switching over the known enumerators and
 * returning the symbol of the one that matches. The switches have no default, so an unlisted value
 * drops out of its switch and is written as a decimal number at the end of the function; the
 * caller gets a readable text whatever it passes. The functions share no state and do not call one
 * another, so they can be used in any order. A new enumerator needs a case here, or it shows up as
 * digits.
 */
#include "gfx/devicenames.h"

#include "gfx/vertexblend.h"

// One case per enumerator of gfx/devicetypes.h.

std::string RenderStateName(D3DRENDERSTATETYPE value)
{
  // Without a default label, a compiler that checks switches over enumerations can warn about an
  // enumerator that has no case; a default could silence that. The cases return, so none falls
  // through into the next.
  switch (value)
  {
  case D3DRS_ZENABLE:
    return "D3DRS_ZENABLE";
  case D3DRS_FILLMODE:
    return "D3DRS_FILLMODE";
  case D3DRS_SHADEMODE:
    return "D3DRS_SHADEMODE";
  case D3DRS_ZWRITEENABLE:
    return "D3DRS_ZWRITEENABLE";
  case D3DRS_ALPHATESTENABLE:
    return "D3DRS_ALPHATESTENABLE";
  case D3DRS_LASTPIXEL:
    return "D3DRS_LASTPIXEL";
  case D3DRS_SRCBLEND:
    return "D3DRS_SRCBLEND";
  case D3DRS_DESTBLEND:
    return "D3DRS_DESTBLEND";
  case D3DRS_CULLMODE:
    return "D3DRS_CULLMODE";
  case D3DRS_ZFUNC:
    return "D3DRS_ZFUNC";
  case D3DRS_ALPHAREF:
    return "D3DRS_ALPHAREF";
  case D3DRS_ALPHAFUNC:
    return "D3DRS_ALPHAFUNC";
  case D3DRS_DITHERENABLE:
    return "D3DRS_DITHERENABLE";
  case D3DRS_ALPHABLENDENABLE:
    return "D3DRS_ALPHABLENDENABLE";
  case D3DRS_FOGENABLE:
    return "D3DRS_FOGENABLE";
  case D3DRS_SPECULARENABLE:
    return "D3DRS_SPECULARENABLE";
  case D3DRS_FOGCOLOR:
    return "D3DRS_FOGCOLOR";
  case D3DRS_FOGTABLEMODE:
    return "D3DRS_FOGTABLEMODE";
  case D3DRS_FOGSTART:
    return "D3DRS_FOGSTART";
  case D3DRS_FOGEND:
    return "D3DRS_FOGEND";
  case D3DRS_FOGDENSITY:
    return "D3DRS_FOGDENSITY";
  case D3DRS_RANGEFOGENABLE:
    return "D3DRS_RANGEFOGENABLE";
  case D3DRS_STENCILENABLE:
    return "D3DRS_STENCILENABLE";
  case D3DRS_STENCILFAIL:
    return "D3DRS_STENCILFAIL";
  case D3DRS_STENCILZFAIL:
    return "D3DRS_STENCILZFAIL";
  case D3DRS_STENCILPASS:
    return "D3DRS_STENCILPASS";
  case D3DRS_STENCILFUNC:
    return "D3DRS_STENCILFUNC";
  case D3DRS_STENCILREF:
    return "D3DRS_STENCILREF";
  case D3DRS_STENCILMASK:
    return "D3DRS_STENCILMASK";
  case D3DRS_STENCILWRITEMASK:
    return "D3DRS_STENCILWRITEMASK";
  case D3DRS_TEXTUREFACTOR:
    return "D3DRS_TEXTUREFACTOR";
  case D3DRS_WRAP0:
    return "D3DRS_WRAP0";
  case D3DRS_CLIPPING:
    return "D3DRS_CLIPPING";
  case D3DRS_LIGHTING:
    return "D3DRS_LIGHTING";
  case D3DRS_AMBIENT:
    return "D3DRS_AMBIENT";
  case D3DRS_FOGVERTEXMODE:
    return "D3DRS_FOGVERTEXMODE";
  case D3DRS_COLORVERTEX:
    return "D3DRS_COLORVERTEX";
  case D3DRS_LOCALVIEWER:
    return "D3DRS_LOCALVIEWER";
  case D3DRS_NORMALIZENORMALS:
    return "D3DRS_NORMALIZENORMALS";
  case D3DRS_DIFFUSEMATERIALSOURCE:
    return "D3DRS_DIFFUSEMATERIALSOURCE";
  case D3DRS_SPECULARMATERIALSOURCE:
    return "D3DRS_SPECULARMATERIALSOURCE";
  case D3DRS_AMBIENTMATERIALSOURCE:
    return "D3DRS_AMBIENTMATERIALSOURCE";
  case D3DRS_EMISSIVEMATERIALSOURCE:
    return "D3DRS_EMISSIVEMATERIALSOURCE";
  case D3DRS_VERTEXBLEND:
    return "D3DRS_VERTEXBLEND";
  case D3DRS_CLIPPLANEENABLE:
    return "D3DRS_CLIPPLANEENABLE";
  case D3DRS_POINTSIZE:
    return "D3DRS_POINTSIZE";
  case D3DRS_POINTSIZE_MIN:
    return "D3DRS_POINTSIZE_MIN";
  case D3DRS_POINTSPRITEENABLE:
    return "D3DRS_POINTSPRITEENABLE";
  case D3DRS_POINTSCALEENABLE:
    return "D3DRS_POINTSCALEENABLE";
  case D3DRS_POINTSCALE_A:
    return "D3DRS_POINTSCALE_A";
  case D3DRS_POINTSCALE_B:
    return "D3DRS_POINTSCALE_B";
  case D3DRS_POINTSCALE_C:
    return "D3DRS_POINTSCALE_C";
  case D3DRS_MULTISAMPLEANTIALIAS:
    return "D3DRS_MULTISAMPLEANTIALIAS";
  case D3DRS_MULTISAMPLEMASK:
    return "D3DRS_MULTISAMPLEMASK";
  case D3DRS_POINTSIZE_MAX:
    return "D3DRS_POINTSIZE_MAX";
  case D3DRS_COLORWRITEENABLE:
    return "D3DRS_COLORWRITEENABLE";
  case D3DRS_BLENDOP:
    return "D3DRS_BLENDOP";
  case D3DRS_SCISSORTESTENABLE:
    return "D3DRS_SCISSORTESTENABLE";
  case D3DRS_SLOPESCALEDEPTHBIAS:
    return "D3DRS_SLOPESCALEDEPTHBIAS";
  case D3DRS_ANTIALIASEDLINEENABLE:
    return "D3DRS_ANTIALIASEDLINEENABLE";
  case D3DRS_TWOSIDEDSTENCILMODE:
    return "D3DRS_TWOSIDEDSTENCILMODE";
  case D3DRS_BLENDFACTOR:
    return "D3DRS_BLENDFACTOR";
  case D3DRS_SRGBWRITEENABLE:
    return "D3DRS_SRGBWRITEENABLE";
  case D3DRS_DEPTHBIAS:
    return "D3DRS_DEPTHBIAS";
  case D3DRS_SEPARATEALPHABLENDENABLE:
    return "D3DRS_SEPARATEALPHABLENDENABLE";
  case D3DRS_SRCBLENDALPHA:
    return "D3DRS_SRCBLENDALPHA";
  case D3DRS_DESTBLENDALPHA:
    return "D3DRS_DESTBLENDALPHA";
  case D3DRS_BLENDOPALPHA:
    return "D3DRS_BLENDOPALPHA";
  }
  // Tested by an if because this state is no enumerator of gfx/devicetypes.h, which the cases
  // above follow; a case label from outside the enumeration draws a warning from some compilers.
  // The test has to stand before the number, or the state would be dumped as digits.
  if (value == D3DRS_INDEXEDVERTEXBLENDENABLE)
    return "D3DRS_INDEXEDVERTEXBLENDENABLE";
  // The cast picks an unsigned overload of std::to_string, so a value with its top bit set prints
  // as a large positive number: 0x80000000 gives "2147483648".
  return std::to_string(static_cast<DWORD>(value));
}

// Stage states and sampler states overlap in their numbers, so a value has to go to the function
// of its own family; the two parameter types keep them apart unless a caller casts.
std::string TextureStageStateName(D3DTEXTURESTAGESTATETYPE value)
{
  switch (value)
  {
  case D3DTSS_COLOROP:
    return "D3DTSS_COLOROP";
  case D3DTSS_COLORARG1:
    return "D3DTSS_COLORARG1";
  case D3DTSS_COLORARG2:
    return "D3DTSS_COLORARG2";
  case D3DTSS_ALPHAOP:
    return "D3DTSS_ALPHAOP";
  case D3DTSS_ALPHAARG1:
    return "D3DTSS_ALPHAARG1";
  case D3DTSS_ALPHAARG2:
    return "D3DTSS_ALPHAARG2";
  case D3DTSS_TEXCOORDINDEX:
    return "D3DTSS_TEXCOORDINDEX";
  case D3DTSS_TEXTURETRANSFORMFLAGS:
    return "D3DTSS_TEXTURETRANSFORMFLAGS";
  case D3DTSS_COLORARG0:
    return "D3DTSS_COLORARG0";
  case D3DTSS_ALPHAARG0:
    return "D3DTSS_ALPHAARG0";
  case D3DTSS_RESULTARG:
    return "D3DTSS_RESULTARG";
  case D3DTSS_CONSTANT:
    return "D3DTSS_CONSTANT";
  }
  // A stage state of Direct3D 9 that has no case above, such as D3DTSS_BUMPENVLSCALE, also ends
  // here and shows as its number.
  return std::to_string(static_cast<DWORD>(value));
}

std::string SamplerStateName(D3DSAMPLERSTATETYPE value)
{
  switch (value)
  {
  case D3DSAMP_ADDRESSU:
    return "D3DSAMP_ADDRESSU";
  case D3DSAMP_ADDRESSV:
    return "D3DSAMP_ADDRESSV";
  case D3DSAMP_ADDRESSW:
    return "D3DSAMP_ADDRESSW";
  case D3DSAMP_BORDERCOLOR:
    return "D3DSAMP_BORDERCOLOR";
  case D3DSAMP_MAGFILTER:
    return "D3DSAMP_MAGFILTER";
  case D3DSAMP_MINFILTER:
    return "D3DSAMP_MINFILTER";
  case D3DSAMP_MIPFILTER:
    return "D3DSAMP_MIPFILTER";
  case D3DSAMP_MIPMAPLODBIAS:
    return "D3DSAMP_MIPMAPLODBIAS";
  case D3DSAMP_MAXMIPLEVEL:
    return "D3DSAMP_MAXMIPLEVEL";
  case D3DSAMP_MAXANISOTROPY:
    return "D3DSAMP_MAXANISOTROPY";
  case D3DSAMP_SRGBTEXTURE:
    return "D3DSAMP_SRGBTEXTURE";
  }
  return std::to_string(static_cast<DWORD>(value));
}

// Works in three steps: fixed transforms by the switch, further world matrices by their index, the
// rest by number. The switch catches D3DTS_WORLD first, so it never appears as
// D3DTS_WORLDMATRIX(0).
std::string TransformName(D3DTRANSFORMSTATETYPE value)
{
  switch (value)
  {
  case D3DTS_VIEW:
    return "D3DTS_VIEW";
  case D3DTS_PROJECTION:
    return "D3DTS_PROJECTION";
  // Of the texture transforms, the first and the last have a case; one between them, say the value
  // D3DTS_TEXTURE0 + 1, comes out as its number.
  case D3DTS_TEXTURE0:
    return "D3DTS_TEXTURE0";
  case D3DTS_TEXTURE7:
    return "D3DTS_TEXTURE7";
  case D3DTS_WORLD:
    return "D3DTS_WORLD";
  }
  // World matrices follow D3DTS_WORLD one by one, so the distance is the index: D3DTS_WORLD + 3
  // gives "D3DTS_WORLDMATRIX(3)". The upper bound is exclusive: MAX_WORLD_MATRICES - 1 is the last
  // index named this way.
  if (value > D3DTS_WORLD && value < D3DTS_WORLDMATRIX(MAX_WORLD_MATRICES))
    return "D3DTS_WORLDMATRIX(" + std::to_string(value - D3DTS_WORLD) + ")";
  return std::to_string(static_cast<DWORD>(value));
}

std::string PrimitiveTypeName(D3DPRIMITIVETYPE value)
{
  switch (value)
  {
  case D3DPT_POINTLIST:
    return "D3DPT_POINTLIST";
  case D3DPT_LINELIST:
    return "D3DPT_LINELIST";
  case D3DPT_LINESTRIP:
    return "D3DPT_LINESTRIP";
  case D3DPT_TRIANGLELIST:
    return "D3DPT_TRIANGLELIST";
  case D3DPT_TRIANGLESTRIP:
    return "D3DPT_TRIANGLESTRIP";
  case D3DPT_TRIANGLEFAN:
    return "D3DPT_TRIANGLEFAN";
  }
  // Direct3D 9 numbers its primitive types from 1, so a type that was merely zeroed shows as "0".
  return std::to_string(static_cast<DWORD>(value));
}

std::string FormatName(D3DFORMAT value)
{
  switch (value)
  {
  case D3DFMT_UNKNOWN:
    return "D3DFMT_UNKNOWN";
  case D3DFMT_R8G8B8:
    return "D3DFMT_R8G8B8";
  case D3DFMT_A8R8G8B8:
    return "D3DFMT_A8R8G8B8";
  case D3DFMT_X8R8G8B8:
    return "D3DFMT_X8R8G8B8";
  case D3DFMT_R5G6B5:
    return "D3DFMT_R5G6B5";
  case D3DFMT_X1R5G5B5:
    return "D3DFMT_X1R5G5B5";
  case D3DFMT_A1R5G5B5:
    return "D3DFMT_A1R5G5B5";
  case D3DFMT_A4R4G4B4:
    return "D3DFMT_A4R4G4B4";
  case D3DFMT_A8:
    return "D3DFMT_A8";
  case D3DFMT_A2B10G10R10:
    return "D3DFMT_A2B10G10R10";
  case D3DFMT_A8B8G8R8:
    return "D3DFMT_A8B8G8R8";
  case D3DFMT_X8B8G8R8:
    return "D3DFMT_X8B8G8R8";
  case D3DFMT_A2R10G10B10:
    return "D3DFMT_A2R10G10B10";
  case D3DFMT_L8:
    return "D3DFMT_L8";
  case D3DFMT_D32:
    return "D3DFMT_D32";
  case D3DFMT_D24S8:
    return "D3DFMT_D24S8";
  case D3DFMT_D24X8:
    return "D3DFMT_D24X8";
  case D3DFMT_D16:
    return "D3DFMT_D16";
  // Buffers have formats too: this one belongs to vertex buffers and the next two to index
  // buffers, so buffer descriptions can be dumped through the same function as textures.
  case D3DFMT_VERTEXDATA:
    return "D3DFMT_VERTEXDATA";
  case D3DFMT_INDEX16:
    return "D3DFMT_INDEX16";
  case D3DFMT_INDEX32:
    return "D3DFMT_INDEX32";
  case D3DFMT_DXT1:
    return "D3DFMT_DXT1";
  case D3DFMT_DXT2:
    return "D3DFMT_DXT2";
  case D3DFMT_DXT3:
    return "D3DFMT_DXT3";
  case D3DFMT_DXT4:
    return "D3DFMT_DXT4";
  case D3DFMT_DXT5:
    return "D3DFMT_DXT5";
  }
  // A four-character code without a case, such as YUY2, is written as the decimal value of its
  // four bytes and not as its letters.
  return std::to_string(static_cast<DWORD>(value));
}

std::string PoolName(D3DPOOL value)
{
  switch (value)
  {
  // Direct3D 9 gives this pool the value 0, so a description that was merely zeroed also reads as
  // D3DPOOL_DEFAULT.
  case D3DPOOL_DEFAULT:
    return "D3DPOOL_DEFAULT";
  case D3DPOOL_MANAGED:
    return "D3DPOOL_MANAGED";
  case D3DPOOL_SYSTEMMEM:
    return "D3DPOOL_SYSTEMMEM";
  case D3DPOOL_SCRATCH:
    return "D3DPOOL_SCRATCH";
  }
  return std::to_string(static_cast<DWORD>(value));
}

std::string DeviceTypeName(D3DDEVTYPE value)
{
  switch (value)
  {
  case D3DDEVTYPE_HAL:
    return "D3DDEVTYPE_HAL";
  case D3DDEVTYPE_REF:
    return "D3DDEVTYPE_REF";
  case D3DDEVTYPE_SW:
    return "D3DDEVTYPE_SW";
  case D3DDEVTYPE_NULLREF:
    return "D3DDEVTYPE_NULLREF";
  }
  return std::to_string(static_cast<DWORD>(value));
}
