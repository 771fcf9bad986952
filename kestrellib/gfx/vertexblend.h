// Vertex blending: vertices that carry blend weights (and a byte of matrix indices each) moved by a palette of
// world matrices, D3DTS_WORLDMATRIX(0) being the world matrix itself. D3DRS_VERTEXBLEND names how many weights a
// vertex stores (the last weight makes up the rest to 1); with D3DRS_INDEXEDVERTEXBLENDENABLE the vertex's index
// bytes pick the palette entries, else entries 0, 1, ... are used in order. The device's caps give the number of
// weights (MaxVertexBlendMatrices) and the highest index (MaxVertexBlendMatrixIndex) it blends; 0 for none.
// Kept beside the device interface, which most of the program includes, so that interface stays as it is.
#pragma once

#include "gfx/device.h"

// Positions followed by 1 to 5 floats ("betas"); with D3DFVF_LASTBETA_UBYTE4 the last one holds four index bytes.
constexpr DWORD D3DFVF_XYZB1 = 0x006;
constexpr DWORD D3DFVF_XYZB2 = 0x008;
constexpr DWORD D3DFVF_XYZB3 = 0x00A;
constexpr DWORD D3DFVF_XYZB4 = 0x00C;
constexpr DWORD D3DFVF_XYZB5 = 0x00E;
constexpr DWORD D3DFVF_LASTBETA_UBYTE4 = 0x1000;

constexpr D3DRENDERSTATETYPE D3DRS_INDEXEDVERTEXBLENDENABLE = static_cast<D3DRENDERSTATETYPE>(167);

enum : DWORD
{
  D3DVBF_DISABLE = 0,
  D3DVBF_1WEIGHTS = 1,
  D3DVBF_2WEIGHTS = 2,
  D3DVBF_3WEIGHTS = 3,
  // One matrix of weight 1: useful with indices only.
  D3DVBF_0WEIGHTS = 256,
};

// The palette every device of the layer keeps: matrices 0 to 31.
constexpr UINT MAX_WORLD_MATRICES = 32;
// The matrices one vertex blends on the OpenGL back end (three weights stored, the fourth the rest).
constexpr UINT MAX_VERTEX_INFLUENCES = 4;

constexpr D3DTRANSFORMSTATETYPE D3DTS_WORLDMATRIX(UINT index)
{
  return static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_WORLD + index);
}

// The blend part of a vertex format: the betas after the position, how many of them are weights and the byte
// offset of the index bytes (-1 without them).
struct SBlendLayout
{
  UINT betas = 0;
  UINT weights = 0;
  int32_t weightOffset = -1;
  int32_t indexOffset = -1;
};
SBlendLayout DescribeBlendLayout(DWORD fvf);
