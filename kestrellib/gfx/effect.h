// Effects: shaders with their techniques, passes and named parameters, shaped like the D3DX 9 effect
// interface the drawing code is written against. The files are our own (gfx/effectparser.h describes
// them); the device's back end builds the programs. Handles are the effect's own pointers, and wherever a
// handle is taken a parameter's or technique's name serves as well.
//
// An effect holds its parameters' values. BeginPass applies the pass's device states, sets the textures
// the effect was given on their samplers' stages and hands every value to the pass's program;
// CommitChanges hands on what changed since. A sampler whose texture the effect was never given reads the
// device's texture of its stage. Begin without D3DXFX_DONOTSAVESTATE remembers the device states and
// textures that the passes may change, and End puts back those they did change.
#pragma once

#include "gfx/device.h"

// A parameter or technique of an effect, or its name.
using D3DXHANDLE = const char*;

enum D3DXINCLUDE_TYPE : DWORD
{
  D3DXINC_LOCAL = 0,
  D3DXINC_SYSTEM = 1,
};

struct D3DXMACRO
{
  const char* Name = nullptr;
  const char* Definition = nullptr;
};

enum : DWORD
{
  D3DXFX_DONOTSAVESTATE = 0x1,
  D3DXFX_DONOTSAVESHADERSTATE = 0x2,
  D3DXFX_DONOTSAVESAMPLERSTATE = 0x4,
};

enum D3DXPARAMETER_CLASS : DWORD
{
  D3DXPC_SCALAR = 0,
  D3DXPC_VECTOR = 1,
  D3DXPC_MATRIX_ROWS = 2,
  D3DXPC_MATRIX_COLUMNS = 3,
  D3DXPC_OBJECT = 4,
  D3DXPC_STRUCT = 5,
};

enum D3DXPARAMETER_TYPE : DWORD
{
  D3DXPT_VOID = 0,
  D3DXPT_BOOL = 1,
  D3DXPT_INT = 2,
  D3DXPT_FLOAT = 3,
  D3DXPT_STRING = 4,
  D3DXPT_TEXTURE = 5,
  D3DXPT_TEXTURE1D = 6,
  D3DXPT_TEXTURE2D = 7,
};

struct D3DXPARAMETER_DESC
{
  const char* Name = nullptr;
  const char* Semantic = nullptr;
  D3DXPARAMETER_CLASS Class = D3DXPC_SCALAR;
  D3DXPARAMETER_TYPE Type = D3DXPT_VOID;
  UINT Rows = 0;
  UINT Columns = 0;
  // The array size; 0 for a parameter that is no array.
  UINT Elements = 0;
  UINT Annotations = 0;
  UINT StructMembers = 0;
  DWORD Flags = 0;
  UINT Bytes = 0;
};

struct D3DXTECHNIQUE_DESC
{
  const char* Name = nullptr;
  UINT Passes = 0;
  UINT Annotations = 0;
};

struct D3DXEFFECT_DESC
{
  const char* Creator = nullptr;
  UINT Parameters = 0;
  UINT Techniques = 0;
  UINT Functions = 0;
};

// A block of bytes: a compiler's messages (a text with its terminating zero).
class ID3DXBuffer : public IUnknown
{
public:
  virtual void* GetBufferPointer() = 0;
  virtual DWORD GetBufferSize() = 0;
};

HRESULT D3DXCreateBuffer(DWORD size, ID3DXBuffer** buffer);

// Reads the files an effect includes: Open hands out the bytes of the file named as written, Close takes
// them back. Not reference counted: the caller keeps it alive while the effect compiles.
class ID3DXInclude
{
public:
  virtual HRESULT Open(D3DXINCLUDE_TYPE type, const char* fileName, const void* parentData, const void** data,
                       UINT* bytes) = 0;
  virtual HRESULT Close(const void* data) = 0;

protected:
  ~ID3DXInclude() = default;
};

// Effects made with a pool hold it. Our effect files declare no shared parameters, so it shares nothing.
class ID3DXEffectPool : public IUnknown
{
};

HRESULT D3DXCreateEffectPool(ID3DXEffectPool** pool);

class ID3DXEffect : public IUnknown
{
public:
  virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
  // The pool the effect was made with, or null.
  virtual HRESULT GetPool(ID3DXEffectPool** pool) = 0;
  virtual HRESULT GetDesc(D3DXEFFECT_DESC* desc) = 0;
  virtual HRESULT GetParameterDesc(D3DXHANDLE parameter, D3DXPARAMETER_DESC* desc) = 0;
  virtual HRESULT GetTechniqueDesc(D3DXHANDLE technique, D3DXTECHNIQUE_DESC* desc) = 0;

  // Null when there is none. Parameters are top-level only: a parent other than null finds nothing.
  virtual D3DXHANDLE GetParameter(D3DXHANDLE parent, UINT index) = 0;
  virtual D3DXHANDLE GetParameterByName(D3DXHANDLE parent, const char* name) = 0;
  virtual D3DXHANDLE GetTechnique(UINT index) = 0;
  virtual D3DXHANDLE GetTechniqueByName(const char* name) = 0;

  // Values convert between float, int and bool parameters. A single value goes to the first component;
  // arrays fill the components of the elements one after the other; vectors fill the first element's
  // components; matrices the first element's rows and columns. D3DERR_INVALIDCALL for an unknown handle,
  // a kind of value the parameter cannot take, or more values than it holds.
  virtual HRESULT SetValue(D3DXHANDLE parameter, const void* data, UINT bytes) = 0;
  virtual HRESULT GetValue(D3DXHANDLE parameter, void* data, UINT bytes) = 0;
  virtual HRESULT SetBool(D3DXHANDLE parameter, BOOL value) = 0;
  virtual HRESULT GetBool(D3DXHANDLE parameter, BOOL* value) = 0;
  virtual HRESULT SetBoolArray(D3DXHANDLE parameter, const BOOL* values, UINT count) = 0;
  virtual HRESULT SetInt(D3DXHANDLE parameter, int32_t value) = 0;
  virtual HRESULT GetInt(D3DXHANDLE parameter, int32_t* value) = 0;
  virtual HRESULT SetIntArray(D3DXHANDLE parameter, const int32_t* values, UINT count) = 0;
  virtual HRESULT SetFloat(D3DXHANDLE parameter, float value) = 0;
  virtual HRESULT GetFloat(D3DXHANDLE parameter, float* value) = 0;
  virtual HRESULT SetFloatArray(D3DXHANDLE parameter, const float* values, UINT count) = 0;
  virtual HRESULT GetFloatArray(D3DXHANDLE parameter, float* values, UINT count) = 0;
  virtual HRESULT SetVector(D3DXHANDLE parameter, const Vector4* vector) = 0;
  virtual HRESULT GetVector(D3DXHANDLE parameter, Vector4* vector) = 0;
  virtual HRESULT SetVectorArray(D3DXHANDLE parameter, const Vector4* vectors, UINT count) = 0;
  virtual HRESULT SetMatrix(D3DXHANDLE parameter, const Matrix4* matrix) = 0;
  virtual HRESULT GetMatrix(D3DXHANDLE parameter, Matrix4* matrix) = 0;
  virtual HRESULT SetMatrixArray(D3DXHANDLE parameter, const Matrix4* matrices, UINT count) = 0;
  // The effect holds a reference on the texture it is given (null clears it; the sampler then reads
  // nothing, not the device's stage).
  virtual HRESULT SetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9* texture) = 0;
  // With a reference for the caller; null when none was given.
  virtual HRESULT GetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9** texture) = 0;

  // The first technique is current after creation. Every technique of an effect that was made is valid.
  virtual HRESULT SetTechnique(D3DXHANDLE technique) = 0;
  virtual D3DXHANDLE GetCurrentTechnique() = 0;
  virtual HRESULT ValidateTechnique(D3DXHANDLE technique) = 0;
  // The technique after the one given (the first for null); null, with D3D_OK, after the last.
  virtual HRESULT FindNextValidTechnique(D3DXHANDLE technique, D3DXHANDLE* next) = 0;

  // Begins the current technique and answers its pass count.
  virtual HRESULT Begin(UINT* passes, DWORD flags) = 0;
  virtual HRESULT BeginPass(UINT pass) = 0;
  // Outside a pass there is nothing to hand on: D3D_OK.
  virtual HRESULT CommitChanges() = 0;
  virtual HRESULT EndPass() = 0;
  // Ends a pass still open first.
  virtual HRESULT End() = 0;

  // An effect holds nothing that a device reset loses.
  virtual HRESULT OnLostDevice() = 0;
  virtual HRESULT OnResetDevice() = 0;
};

// Compiles an effect file held in memory with the device's back end. The include handler reads what the
// file includes (null: the file may include nothing). On failure the effect is null and `errors` (when
// asked for) holds the text: "source(line): message" lines, or the GLSL compiler's log; the main file is
// called "memory".
HRESULT D3DXCreateEffect(IDirect3DDevice9* device, const void* data, UINT length, const D3DXMACRO* defines,
                         ID3DXInclude* include, DWORD flags, ID3DXEffectPool* pool, ID3DXEffect** effect,
                         ID3DXBuffer** errors);
// As D3DXCreateEffect, the main file called by the name given in error texts.
HRESULT CreateNamedEffect(IDirect3DDevice9* device, const void* data, UINT length, const char* sourceName,
                          const D3DXMACRO* defines, ID3DXInclude* include, DWORD flags, ID3DXEffectPool* pool,
                          ID3DXEffect** effect, ID3DXBuffer** errors);
// Compiles the file of the virtual file system; without an include handler, includes are read from the
// file's folder. D3DERR_NOTFOUND when the file cannot be read.
HRESULT D3DXCreateEffectFromFileA(IDirect3DDevice9* device, const char* path, const D3DXMACRO* defines,
                                  ID3DXInclude* include, DWORD flags, ID3DXEffectPool* pool, ID3DXEffect** effect,
                                  ID3DXBuffer** errors);
