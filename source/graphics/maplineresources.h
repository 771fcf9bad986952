#pragma once

#include <cstdint>

class CGraphics;
class ID3DXEffect;
struct D3DVERTEXELEMENT9;
struct IDirect3DVertexDeclaration9;

// What a line drawn over the map (a front, a chain of command) makes on the device: its vertex declaration, its
// effect and its texture, found in the data folder. The declaration held is released first; without a device
// nothing changes. A declaration that cannot be made is one Error line naming declarationName: the lines are then
// not drawn, and the game goes on.
void MakeMapLineResources(CGraphics& graphics, const D3DVERTEXELEMENT9* elements, const char* declarationName,
                          const char* effectFile, const char* effectPool, const char* textureFile,
                          IDirect3DVertexDeclaration9*& declaration, ID3DXEffect*& effect, int32_t& texture);
