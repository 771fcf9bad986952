// The whole of a mesh file of the virtual file system, for the mesh loaders that read a file by its path.
#pragma once

#include "gfx/devicetypes.h"

class CByteBlob;

// Back slashes of the path read as forward ones. D3DERR_INVALIDCALL without a path, D3DERR_NOTFOUND when the file
// is absent or cannot be read, else D3D_OK with the file's bytes.
HRESULT ReadMeshFile(const char* path, CByteBlob& bytes);
