/*
 * Creates effects from source text and runs them on a device of the layer. The creation functions
 * end in CreateNamedEffect, which parses the text, puts the caller's defines before the code,
 * takes a back end from the device and wraps both in a CEffect. The setters of CEffect turn values
 * into 32-bit words, kept per parameter and marked as changed; BeginPass and CommitChanges hand
 * them to the back end and bind the textures. A draw runs through Begin, BeginPass, EndPass and
 * End, and End puts back what Begin saved. Setters and pass calls are also reported to the back
 * end while it records, refused ones included.
 */
#include "gfx/effect.h"

#include "core/byteblob.h"
#include "core/exception.h"
#include "files/virtualfilesystem.h"
#include "gfx/devicebase.h"
#include "gfx/effectbackend.h"
#include "gfx/effecthandler.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <unordered_map>

namespace
{
// A block of bytes whose size is fixed at construction, so the pointer it hands out stays good as
// long as the buffer lives. The bytes start as zeros; for size 0 the pointer may be null.
class CBuffer final : public TRefCounted<ID3DXBuffer>
{
public:
  explicit CBuffer(DWORD size) : m_Bytes(size) {}
  void* GetBufferPointer() override { return m_Bytes.data(); }
  DWORD GetBufferSize() override { return static_cast<DWORD>(m_Bytes.size()); }

private:
  std::vector<uint8_t> m_Bytes;
};

// Holds nothing but its reference count: an effect keeps a reference to the pool it was created
// with and returns it from GetPool.
class CEffectPool final : public TRefCounted<ID3DXEffectPool>
{
};

// Hands a text to the caller as a new buffer, which the caller releases. A null buffer means that
// the caller wants no text.
void GiveText(const std::string& text, ID3DXBuffer** buffer)
{
  if (buffer == nullptr)
    return;
  *buffer = new CBuffer(static_cast<DWORD>(text.size() + 1));
  // The terminating zero is copied too, so the buffer can be read as a C string and its size is
  // one more than the length: "abc" gives 4 bytes.
  std::memcpy((*buffer)->GetBufferPointer(), text.c_str(), text.size() + 1);
}

// With is_transparent here and std::equal_to<> in the map, find accepts a string_view, so looking
// up a name builds no std::string.
struct SNameHash
{
  using is_transparent = void;
  // A stored std::string converts to a view of the same characters, so keys and looked-up names
  // hash alike.
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// %g keeps six significant digits and drops trailing zeros: 1.0f gives "1", 0.5f "0.5" and
// 1234567.0f "1.23457e+06". The text is for reading and does not give back the exact value.
std::string Number(float value)
{
  char text[32];
  std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
  return text;
}

// Values as the record shows them: "(1 2 3)", matrices "(row; row; ...)".
std::string Numbers(const float* values, size_t count, size_t row = 0)
{
  std::string text = "(";
  for (size_t i = 0; i < count; ++i)
  {
    // A separator stands before each value but the first. Row 0 means no rows and is tested before
    // the division, which it would break. With row 4, eight values become "(1 2 3 4; 5 6 7 8)".
    if (i > 0)
      text += row != 0 && i % row == 0 ? "; " : " ";
    text += Number(values[i]);
  }
  return text + ")";
}

// Takes the place of the values in the record of a refused call: a count of 20 shows as "count
// 20".
std::string Refused(UINT count) { return "count " + std::to_string(count); }

// An integer beyond 24 bits may round on the way: 16777217 becomes 16777216.
template <class T> float AsFloat(T value)
{
  if constexpr (std::is_same_v<T, float>)
    return value;
  else
    return static_cast<float>(value);
}

// A value of the caller's kind as a word of the parameter's kind.
template <class T> uint32_t ToWord(EEffectBaseType base, T value)
{
  // The parameter decides the form, not the caller's type: 1 given to a Float parameter is stored
  // as the bits of 1.0f, 0x3F800000; 2.7f given to an Int parameter is cut to 2; 0.5f given to a
  // Bool parameter is stored as 1.
  switch (base)
  {
  case EEffectBaseType::Float:
    return std::bit_cast<uint32_t>(AsFloat(value));
  case EEffectBaseType::Int:
    // Goes through int32_t because casting a negative float straight to an unsigned type is
    // undefined; -1.0f becomes 0xFFFFFFFF.
    return static_cast<uint32_t>(static_cast<int32_t>(value));
  default:
    return value != 0 ? 1u : 0u;
  }
}

// The way back from ToWord. Int and Bool words are both read as signed integers, so 0xFFFFFFFF
// comes back as -1; a Float word read as an integer loses its fraction.
template <class T> T FromWord(EEffectBaseType base, uint32_t word)
{
  switch (base)
  {
  case EEffectBaseType::Float:
    return static_cast<T>(std::bit_cast<float>(word));
  default:
    return static_cast<T>(static_cast<int32_t>(word));
  }
}

// One effect with its values and its place in the Begin and pass sequence. Values run parallel to
// the parameters of the source, index by index. A pass can be open only between Begin and End, and
// the technique cannot change in that time. The source stays as it is after construction, so names
// handed out in descriptions stay valid while the effect lives.
class CEffect final : public TRefCounted<ID3DXEffect>
{
public:
  // Takes over the source and the back end, and adds a reference of its own to the device and to
  // the pool, if there is one. The body has to read m_Source, as the argument has been moved from.
  CEffect(CDeviceBase* device, ID3DXEffectPool* pool, SEffectSource source, std::unique_ptr<CEffectBackEnd> backEnd)
      : m_Device(device), m_Pool(pool), m_Source(std::move(source)), m_BackEnd(std::move(backEnd))
  {
    m_Device->AddRef();
    if (m_Pool != nullptr)
      m_Pool->AddRef();
    // A handle is the address of one byte in this block. With 3 parameters and 2 techniques, bytes
    // 0 to 2 stand for the parameters and 3 and 4 for the techniques; the extra byte ends the last
    // handle's empty name.
    const size_t handles = m_Source.parameters.size() + m_Source.techniques.size();
    // Zeroed, so that a stray handle of another effect reads as an empty name.
    m_Handles = std::make_unique<char[]>(handles + 1);
    for (size_t i = 0; i < m_Source.parameters.size(); ++i)
    {
      const SEffectParameter& parameter = m_Source.parameters[i];
      // Of two parameters with the same name the map keeps the first; the other can still be
      // reached by its handle.
      m_ParameterNames.emplace(parameter.name, i);
      SEffectValue value;
      // The setters write into these words in place and never resize them, so the initial value
      // must already hold as many words as the parameter's Words().
      value.words = parameter.initial;
      m_Values.push_back(std::move(value));
    }
    // Numbers the passes across techniques: with 2 passes in the first technique and 3 in the
    // second, the first passes are 0 and 2, and pass 1 of the second technique is number 3.
    size_t first = 0;
    for (const SEffectTechnique& technique : m_Source.techniques)
    {
      m_FirstPass.push_back(first);
      first += technique.passes.size();
    }
  }

  // Gives back what the effect holds, with the device last. If End was never called, an open pass
  // is closed in the back end, but the saved states and textures are only dropped, not put back on
  // the device.
  ~CEffect() override
  {
    if (m_Pass >= 0)
      m_BackEnd->EndPass();
    for (SSavedTexture& saved : m_SavedTextures)
      if (saved.texture != nullptr)
        saved.texture->Release();
    // Destroyed by hand because a member would otherwise go after this body, when the device that
    // made the back end may already be gone.
    m_BackEnd.reset();
    for (SEffectValue& value : m_Values)
      if (value.texture != nullptr)
        value.texture->Release();
    if (m_Pool != nullptr)
      m_Pool->Release();
    m_Device->Release();
  }

  // Kept out of the constructor so that a failure can return its text; the creator then releases
  // the effect.
  bool Build(std::string& error)
  {
    if (!m_BackEnd->Build(m_Source, error))
      return false;
    // Whatever the back end wrote on success is dropped, so a text left here means failure.
    error.clear();
    return true;
  }

  // The caller gets a reference of its own and has to release it.
  HRESULT GetDevice(IDirect3DDevice9** device) override
  {
    if (device == nullptr)
      return D3DERR_INVALIDCALL;
    m_Device->AddRef();
    *device = m_Device;
    return D3D_OK;
  }

  // An effect without a pool answers D3D_OK with a null pool.
  HRESULT GetPool(ID3DXEffectPool** pool) override
  {
    if (pool == nullptr)
      return D3DERR_INVALIDCALL;
    *pool = m_Pool;
    if (m_Pool != nullptr)
      m_Pool->AddRef();
    return D3D_OK;
  }

  HRESULT GetDesc(D3DXEFFECT_DESC* desc) override
  {
    if (desc == nullptr)
      return D3DERR_INVALIDCALL;
    *desc = D3DXEFFECT_DESC{"Kestrel", static_cast<UINT>(m_Source.parameters.size()),
                            static_cast<UINT>(m_Source.techniques.size()), static_cast<UINT>(m_Source.PassCount() * 2)};
    return D3D_OK;
  }

  HRESULT GetParameterDesc(D3DXHANDLE handle, D3DXPARAMETER_DESC* desc) override
  {
    const int index = FindParameter(handle);
    if (index < 0 || desc == nullptr)
      return D3DERR_INVALIDCALL;
    const SEffectParameter& parameter = m_Source.parameters[static_cast<size_t>(index)];
    *desc = D3DXPARAMETER_DESC{};
    // Points into the effect's own source: the caller must not free it or use it after the effect
    // is gone.
    desc->Name = parameter.name.c_str();
    desc->Rows = parameter.rows;
    desc->Columns = parameter.columns;
    desc->Elements = parameter.elements;
    desc->Bytes = parameter.Words() * 4;
    switch (parameter.base)
    {
    case EEffectBaseType::Texture:
      desc->Class = D3DXPC_OBJECT;
      desc->Type = D3DXPT_TEXTURE2D;
      // A texture reports the size of a pointer instead of its words, and returns here so that the
      // class below does not replace D3DXPC_OBJECT.
      desc->Bytes = sizeof(void*);
      return D3D_OK;
    case EEffectBaseType::Float:
      desc->Type = D3DXPT_FLOAT;
      break;
    case EEffectBaseType::Int:
      desc->Type = D3DXPT_INT;
      break;
    case EEffectBaseType::Bool:
      desc->Type = D3DXPT_BOOL;
      break;
    }
    // Rows are tested first: 4x4 is a matrix, 1x4 a vector, 1x1 a scalar. An array has the class
    // of its elements.
    desc->Class = parameter.rows > 1 ? D3DXPC_MATRIX_ROWS : parameter.columns > 1 ? D3DXPC_VECTOR : D3DXPC_SCALAR;
    return D3D_OK;
  }

  HRESULT GetTechniqueDesc(D3DXHANDLE handle, D3DXTECHNIQUE_DESC* desc) override
  {
    const int index = FindTechnique(handle);
    if (index < 0 || desc == nullptr)
      return D3DERR_INVALIDCALL;
    const SEffectTechnique& technique = m_Source.techniques[static_cast<size_t>(index)];
    *desc = D3DXTECHNIQUE_DESC{technique.name.c_str(), static_cast<UINT>(technique.passes.size()), 0};
    return D3D_OK;
  }

  // Parameters are reached from the top level only, so any parent gives null.
  D3DXHANDLE GetParameter(D3DXHANDLE parent, UINT index) override
  {
    return parent == nullptr && index < m_Source.parameters.size() ? ParameterHandle(index) : nullptr;
  }

  D3DXHANDLE GetParameterByName(D3DXHANDLE parent, const char* name) override
  {
    if (parent != nullptr || name == nullptr)
      return nullptr;
    const auto found = m_ParameterNames.find(std::string_view(name));
    return found != m_ParameterNames.end() ? ParameterHandle(found->second) : nullptr;
  }

  D3DXHANDLE GetTechnique(UINT index) override
  {
    return index < m_Source.techniques.size() ? TechniqueHandle(index) : nullptr;
  }

  D3DXHANDLE GetTechniqueByName(const char* name) override
  {
    // A name passes as a handle, since FindTechnique takes a pointer that is none of the effect's
    // handles as a name.
    const int index = name != nullptr ? FindTechnique(name) : -1;
    return index >= 0 ? TechniqueHandle(static_cast<size_t>(index)) : nullptr;
  }

  // Copies raw words without conversion, so the data must already have the parameter's kind; an
  // int written to a Float parameter would be read as float bits.
  HRESULT SetValue(D3DXHANDLE handle, const void* data, UINT bytes) override
  {
    const int index = FindParameter(handle);
    HRESULT result = D3DERR_INVALIDCALL;
    // Accepts whole words up to the parameter's size. For a float4, 8 bytes set the first two
    // components and leave the others, while 6 or 20 bytes are refused.
    if (index >= 0 && data != nullptr && bytes % 4 == 0 && bytes > 0 && bytes / 4 <= Parameter(index).Words())
    {
      std::memcpy(m_Values[static_cast<size_t>(index)].words.data(), data, bytes);
      m_Values[static_cast<size_t>(index)].changed = true;
      result = D3D_OK;
    }
    // The kind of the data is unknown here, so the record shows its size and not its values.
    if (m_BackEnd->IsRecording())
      Record("SetValue", handle, index, std::to_string(bytes) + " bytes", result);
    return result;
  }

  HRESULT GetValue(D3DXHANDLE handle, void* data, UINT bytes) override
  {
    const int index = FindParameter(handle);
    if (index < 0 || data == nullptr || bytes % 4 != 0 || bytes == 0 || bytes / 4 > Parameter(index).Words())
      return D3DERR_INVALIDCALL;
    std::memcpy(data, m_Values[static_cast<size_t>(index)].words.data(), bytes);
    return D3D_OK;
  }

  HRESULT SetBool(D3DXHANDLE handle, BOOL value) override { return SetNumbers("SetBool", handle, &value, 1); }
  HRESULT GetBool(D3DXHANDLE handle, BOOL* value) override
  {
    if (value == nullptr)
      return D3DERR_INVALIDCALL;
    // Read as a float and not as an integer, because 0.5 in a Float parameter would be cut to 0
    // and come out as FALSE.
    float number = 0.0f;
    const HRESULT result = GetNumbers(handle, &number, 1);
    if (result == D3D_OK)
      *value = number != 0.0f ? TRUE : FALSE;
    return result;
  }
  HRESULT SetBoolArray(D3DXHANDLE handle, const BOOL* values, UINT count) override
  {
    return SetNumbers("SetBoolArray", handle, values, count);
  }
  HRESULT SetInt(D3DXHANDLE handle, int32_t value) override { return SetNumbers("SetInt", handle, &value, 1); }
  HRESULT GetInt(D3DXHANDLE handle, int32_t* value) override { return GetNumbers(handle, value, 1); }
  HRESULT SetIntArray(D3DXHANDLE handle, const int32_t* values, UINT count) override
  {
    return SetNumbers("SetIntArray", handle, values, count);
  }
  HRESULT SetFloat(D3DXHANDLE handle, float value) override { return SetNumbers("SetFloat", handle, &value, 1); }
  HRESULT GetFloat(D3DXHANDLE handle, float* value) override { return GetNumbers(handle, value, 1); }
  HRESULT SetFloatArray(D3DXHANDLE handle, const float* values, UINT count) override
  {
    return SetNumbers("SetFloatArray", handle, values, count);
  }
  HRESULT GetFloatArray(D3DXHANDLE handle, float* values, UINT count) override
  {
    return GetNumbers(handle, values, count);
  }

  HRESULT SetVector(D3DXHANDLE handle, const Vector4* vector) override
  {
    return SetVectorArrayNamed("SetVector", handle, vector, 1);
  }
  HRESULT GetVector(D3DXHANDLE handle, Vector4* vector) override
  {
    const int index = FindParameter(handle);
    if (index < 0 || vector == nullptr || !IsNumeric(index) || Parameter(index).rows != 1)
      return D3DERR_INVALIDCALL;
    // Components the parameter lacks stay 0: a float3 holding (1 2 3) gives (1 2 3 0). Of an
    // array, the first element is read.
    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const SEffectParameter& parameter = Parameter(index);
    for (uint32_t c = 0; c < parameter.columns && c < 4; ++c)
      values[c] = FromWord<float>(parameter.base, m_Values[static_cast<size_t>(index)].words[c]);
    *vector = Vector4{values[0], values[1], values[2], values[3]};
    return D3D_OK;
  }
  HRESULT SetVectorArray(D3DXHANDLE handle, const Vector4* vectors, UINT count) override
  {
    return SetVectorArrayNamed("SetVectorArray", handle, vectors, count);
  }

  HRESULT SetMatrix(D3DXHANDLE handle, const Matrix4* matrix) override
  {
    return SetMatrixArrayNamed("SetMatrix", handle, matrix, 1);
  }
  HRESULT GetMatrix(D3DXHANDLE handle, Matrix4* matrix) override
  {
    const int index = FindParameter(handle);
    if (index < 0 || matrix == nullptr || !IsNumeric(index) || Parameter(index).rows < 2)
      return D3DERR_INVALIDCALL;
    const SEffectParameter& parameter = Parameter(index);
    // A parameter smaller than 4x4 leaves the rest of the identity in place, so a 4x3 matrix comes
    // back with the last column 0 0 0 1.
    matrix->SetIdentity();
    for (uint32_t r = 0; r < parameter.rows; ++r)
      for (uint32_t c = 0; c < parameter.columns; ++c)
        matrix->m[r][c] =
            FromWord<float>(parameter.base, m_Values[static_cast<size_t>(index)].words[r * parameter.columns + c]);
    return D3D_OK;
  }
  HRESULT SetMatrixArray(D3DXHANDLE handle, const Matrix4* matrices, UINT count) override
  {
    return SetMatrixArrayNamed("SetMatrixArray", handle, matrices, count);
  }

  HRESULT SetTexture(D3DXHANDLE handle, IDirect3DBaseTexture9* texture) override
  {
    const int index = FindParameter(handle);
    HRESULT result = D3DERR_INVALIDCALL;
    // A cross-cast to the layer's side of the texture. One from elsewhere has no such side and
    // gives null, and one of another device fails the owner test; both are refused. A null texture
    // is allowed.
    const CResourceLink* link = texture != nullptr ? dynamic_cast<const CResourceLink*>(texture) : nullptr;
    if (index >= 0 && Parameter(index).base == EEffectBaseType::Texture &&
        (texture == nullptr || (link != nullptr && link->GetOwner() == m_Device)))
    {
      SEffectValue& value = m_Values[static_cast<size_t>(index)];
      // The new reference comes before the old one is released: if the same texture is set again
      // and the effect holds its last reference, the other order would destroy it.
      if (texture != nullptr)
        texture->AddRef();
      if (value.texture != nullptr)
        value.texture->Release();
      value.texture = texture;
      // Tells a null that was set, which empties the stage, from a texture never set, which leaves
      // the stage alone.
      value.textureSet = true;
      value.changed = true;
      result = D3D_OK;
    }
    if (m_BackEnd->IsRecording())
      Record("SetTexture", handle, index, m_BackEnd->NameOf(texture), result);
    return result;
  }

  // A texture never set gives D3D_OK and null; otherwise the caller gets a reference to release.
  HRESULT GetTexture(D3DXHANDLE handle, IDirect3DBaseTexture9** texture) override
  {
    const int index = FindParameter(handle);
    if (index < 0 || texture == nullptr || Parameter(index).base != EEffectBaseType::Texture)
      return D3DERR_INVALIDCALL;
    *texture = m_Values[static_cast<size_t>(index)].texture;
    if (*texture != nullptr)
      (*texture)->AddRef();
    return D3D_OK;
  }

  HRESULT SetTechnique(D3DXHANDLE handle) override
  {
    const int index = FindTechnique(handle);
    // Refused between Begin and End, because Begin gathered the states of the current technique
    // and BeginPass counts its passes from it.
    const HRESULT result = index < 0 || m_InBegin ? D3DERR_INVALIDCALL : D3D_OK;
    if (m_BackEnd->IsRecording())
      m_BackEnd->Record("SetTechnique",
                        index >= 0 ? m_Source.techniques[static_cast<size_t>(index)].name : HandleText(handle), {},
                        result);
    if (result == D3D_OK)
      m_Technique = static_cast<size_t>(index);
    return result;
  }

  D3DXHANDLE GetCurrentTechnique() override { return TechniqueHandle(m_Technique); }

  // An effect is handed out only after Build succeeded for its whole source, so it is enough that
  // the technique exists.
  HRESULT ValidateTechnique(D3DXHANDLE handle) override
  {
    return FindTechnique(handle) >= 0 ? D3D_OK : D3DERR_INVALIDCALL;
  }

  // Null starts the walk and the last technique ends it with D3D_OK and null. With two techniques,
  // null gives the first, the first gives the second and the second gives null.
  HRESULT FindNextValidTechnique(D3DXHANDLE handle, D3DXHANDLE* next) override
  {
    if (next == nullptr)
      return D3DERR_INVALIDCALL;
    *next = nullptr;
    size_t candidate = 0;
    if (handle != nullptr)
    {
      const int index = FindTechnique(handle);
      if (index < 0)
        return D3DERR_INVALIDCALL;
      candidate = static_cast<size_t>(index) + 1;
    }
    if (candidate < m_Source.techniques.size())
      *next = TechniqueHandle(candidate);
    return D3D_OK;
  }

  // Opens the technique and saves what its passes may change, before any of them does. A second
  // Begin without End is refused.
  HRESULT Begin(UINT* passes, DWORD flags) override
  {
    const HRESULT result = m_InBegin ? D3DERR_INVALIDCALL : D3D_OK;
    const SEffectTechnique& technique = m_Source.techniques[m_Technique];
    if (m_BackEnd->IsRecording())
    {
      char text[16];
      std::snprintf(text, sizeof(text), "0x%X", static_cast<unsigned>(flags));
      m_BackEnd->Record("Begin", text, result == D3D_OK ? std::to_string(technique.passes.size()) : std::string(),
                        result);
    }
    if (result != D3D_OK)
      return result;
    m_InBegin = true;
    if (passes != nullptr)
      *passes = static_cast<UINT>(technique.passes.size());
    // With this flag nothing is saved, textures included, so End has nothing to put back.
    if ((flags & D3DXFX_DONOTSAVESTATE) != 0)
      return D3D_OK;
    // A state set by several passes is saved once. The list is complete before the first pass
    // runs, so it holds the caller's values and not those of an earlier pass.
    for (const SEffectPass& pass : technique.passes)
      for (const auto& [state, value] : pass.states)
        if (std::none_of(m_SavedStates.begin(), m_SavedStates.end(),
                         [state](const SSavedState& saved) { return saved.state == state; }))
        {
          DWORD current = 0;
          m_Device->GetRenderState(state, &current);
          // Starts as not applied: End restores a state only if a pass that ran has set it.
          m_SavedStates.push_back({state, current, false});
        }
    if ((flags & D3DXFX_DONOTSAVESAMPLERSTATE) == 0)
      for (const SEffectParameter& parameter : m_Source.parameters)
        if (parameter.samplerUnit >= 0)
        {
          SSavedTexture saved{static_cast<DWORD>(parameter.samplerUnit), nullptr, false};
          // GetTexture adds a reference to what it returns; End or the destructor releases it.
          m_Device->GetTexture(saved.unit, &saved.texture);
          m_SavedTextures.push_back(saved);
        }
    return D3D_OK;
  }

  HRESULT BeginPass(UINT pass) override
  {
    const SEffectTechnique& technique = m_Source.techniques[m_Technique];
    // Needs an open Begin, no open pass and a pass number below the technique's count: with 2
    // passes, 0 and 1 are accepted.
    const HRESULT result = !m_InBegin || m_Pass >= 0 || pass >= technique.passes.size() ? D3DERR_INVALIDCALL : D3D_OK;
    if (m_BackEnd->IsRecording())
      m_BackEnd->Record("BeginPass", std::to_string(pass), {}, result);
    if (result != D3D_OK)
      return result;
    m_Pass = static_cast<int>(pass);
    for (const auto& [state, value] : technique.passes[pass].states)
    {
      m_Device->SetRenderState(state, value);
      for (SSavedState& saved : m_SavedStates)
        if (saved.state == state)
          saved.applied = true;
    }
    // Binds all textures set so far, changed or not, as the stages may hold something else since
    // the last pass.
    BindTextures(true);
    // The back end counts passes over all techniques, so the technique's first pass is added.
    m_BackEnd->BeginPass(m_FirstPass[m_Technique] + pass, m_Values);
    // Cleared after both uses above, so that CommitChanges binds just the textures set from here
    // on.
    for (SEffectValue& value : m_Values)
      value.changed = false;
    return D3D_OK;
  }

  HRESULT CommitChanges() override
  {
    if (m_BackEnd->IsRecording())
      m_BackEnd->Record("CommitChanges", {}, {}, D3D_OK);
    // Outside a pass this is no error: the values keep their marks and go out with the next
    // BeginPass.
    if (m_Pass < 0)
      return D3D_OK;
    BindTextures(false);
    m_BackEnd->Commit(m_Values);
    for (SEffectValue& value : m_Values)
      value.changed = false;
    return D3D_OK;
  }

  // Closes the pass in the back end alone; render states and textures stay on the device until
  // End.
  HRESULT EndPass() override
  {
    const HRESULT result = m_Pass < 0 ? D3DERR_INVALIDCALL : D3D_OK;
    if (m_BackEnd->IsRecording())
      m_BackEnd->Record("EndPass", {}, {}, result);
    if (result != D3D_OK)
      return result;
    m_BackEnd->EndPass();
    m_Pass = -1;
    return D3D_OK;
  }

  HRESULT End() override
  {
    const HRESULT result = m_InBegin ? D3D_OK : D3DERR_INVALIDCALL;
    if (m_BackEnd->IsRecording())
      m_BackEnd->Record("End", {}, {}, result);
    if (result != D3D_OK)
      return result;
    // A pass left open is closed here, so End without EndPass still succeeds.
    if (m_Pass >= 0)
    {
      m_BackEnd->EndPass();
      m_Pass = -1;
    }
    for (const SSavedState& saved : m_SavedStates)
      if (saved.applied)
        m_Device->SetRenderState(saved.state, saved.value);
    for (SSavedTexture& saved : m_SavedTextures)
    {
      // Put back before the release, so the saved reference keeps the texture alive until the
      // device has it. A null one empties a stage that was empty at Begin.
      if (saved.applied)
        m_Device->SetTexture(saved.unit, saved.texture);
      if (saved.texture != nullptr)
        saved.texture->Release();
    }
    // Emptied so that the next Begin saves afresh and the destructor does not release the textures
    // a second time.
    m_SavedStates.clear();
    m_SavedTextures.clear();
    m_InBegin = false;
    return D3D_OK;
  }

  HRESULT OnLostDevice() override
  {
    if (m_BackEnd->IsRecording())
      m_BackEnd->Record("OnLostDevice", {}, {}, D3D_OK);
    return D3D_OK;
  }

  HRESULT OnResetDevice() override
  {
    if (m_BackEnd->IsRecording())
      m_BackEnd->Record("OnResetDevice", {}, {}, D3D_OK);
    return D3D_OK;
  }

private:
  struct SSavedState
  {
    D3DRENDERSTATETYPE state;
    DWORD value;
    bool applied;
  };
  struct SSavedTexture
  {
    DWORD unit;
    // A reference owned by this entry, or null for an empty stage.
    IDirect3DBaseTexture9* texture;
    bool applied;
  };

  D3DXHANDLE ParameterHandle(size_t index) const { return m_Handles.get() + index; }
  D3DXHANDLE TechniqueHandle(size_t index) const { return m_Handles.get() + m_Source.parameters.size() + index; }

  // The handle's position among the effect's own (parameters first, then techniques), or -1 for a pointer
  // that is none of them: a name.
  ptrdiff_t OwnHandle(D3DXHANDLE handle) const
  {
    // Compared as integers because a name may point anywhere, and ordering pointers of unrelated
    // objects has no specified result. With 5 handles, offsets 0 to 4 are own ones; the extra byte
    // at 5 counts as a name.
    const auto at = reinterpret_cast<uintptr_t>(handle);
    const auto first = reinterpret_cast<uintptr_t>(m_Handles.get());
    const size_t count = m_Source.parameters.size() + m_Source.techniques.size();
    return at >= first && at < first + count ? static_cast<ptrdiff_t>(at - first) : -1;
  }

  // Resolves a handle or a name to an index, or -1. A handle of a technique fails at once and is
  // never looked up as a name.
  int FindParameter(D3DXHANDLE handle) const
  {
    if (handle == nullptr)
      return -1;
    const ptrdiff_t own = OwnHandle(handle);
    if (own >= 0)
      return own < static_cast<ptrdiff_t>(m_Source.parameters.size()) ? static_cast<int>(own) : -1;
    const auto found = m_ParameterNames.find(std::string_view(handle));
    return found != m_ParameterNames.end() ? static_cast<int>(found->second) : -1;
  }

  // The counterpart for techniques: with 3 parameters, offset 4 is technique 1. Names are compared
  // exactly, and the first match wins.
  int FindTechnique(D3DXHANDLE handle) const
  {
    if (handle == nullptr)
      return -1;
    const ptrdiff_t own = OwnHandle(handle);
    const auto parameters = static_cast<ptrdiff_t>(m_Source.parameters.size());
    if (own >= 0)
      return own >= parameters ? static_cast<int>(own - parameters) : -1;
    for (size_t i = 0; i < m_Source.techniques.size(); ++i)
      if (m_Source.techniques[i].name == handle)
        return static_cast<int>(i);
    return -1;
  }

  // The handle as the record shows it: its name.
  std::string HandleText(D3DXHANDLE handle) const
  {
    if (handle == nullptr)
      return "null";
    const ptrdiff_t own = OwnHandle(handle);
    // Not a handle of this effect, so the pointer itself is the name, known or not.
    if (own < 0)
      return handle;
    const auto parameters = static_cast<ptrdiff_t>(m_Source.parameters.size());
    return own < parameters ? m_Source.parameters[static_cast<size_t>(own)].name
                            : m_Source.techniques[static_cast<size_t>(own - parameters)].name;
  }

  // Does not check the index: callers must have ruled out the -1 of FindParameter first.
  const SEffectParameter& Parameter(int index) const { return m_Source.parameters[static_cast<size_t>(index)]; }
  bool IsNumeric(int index) const { return Parameter(index).base != EEffectBaseType::Texture; }

  void Record(const char* call, D3DXHANDLE handle, int index, const std::string& values, HRESULT result)
  {
    // A resolved parameter appears under its own name, so setting by handle or by name reads the
    // same, as in "tint, 0.5".
    m_BackEnd->Record(call, (index >= 0 ? Parameter(index).name : HandleText(handle)) + ", " + values, {}, result);
  }

  template <class T> HRESULT SetNumbers(const char* call, D3DXHANDLE handle, const T* values, UINT count)
  {
    // Checks and converts, then marks the value as changed. A count below the parameter's size
    // sets the first words and leaves the others.
    const int index = FindParameter(handle);
    HRESULT result = D3DERR_INVALIDCALL;
    if (index >= 0 && values != nullptr && IsNumeric(index) && count > 0 && count <= Parameter(index).Words())
    {
      SEffectValue& value = m_Values[static_cast<size_t>(index)];
      for (UINT i = 0; i < count; ++i)
        value.words[i] = ToWord(Parameter(index).base, values[i]);
      value.changed = true;
      result = D3D_OK;
    }
    // Counting needs just the call and its result, so the texts of the values are not built; hence
    // this test comes before IsRecording.
    if (m_BackEnd->IsCounting())
      m_BackEnd->Record(call, {}, {}, result);
    else if (m_BackEnd->IsRecording())
    {
      // The values of a refused call are not read: the count may run beyond them.
      std::vector<float> shown;
      for (UINT i = 0; result == D3D_OK && i < count; ++i)
        shown.push_back(AsFloat(values[i]));
      // A single value stands bare, as "0.5", and several in brackets, as "(0.5 1)".
      Record(call, handle, index,
             result != D3D_OK ? Refused(count) : count == 1 ? Number(shown[0]) : Numbers(shown.data(), shown.size()),
             result);
    }
    return result;
  }

  template <class T> HRESULT GetNumbers(D3DXHANDLE handle, T* values, UINT count) const
  {
    const int index = FindParameter(handle);
    // The same limits as for setting; a refused read leaves the caller's values untouched.
    if (index < 0 || values == nullptr || !IsNumeric(index) || count == 0 || count > Parameter(index).Words())
      return D3DERR_INVALIDCALL;
    for (UINT i = 0; i < count; ++i)
      values[i] = FromWord<T>(Parameter(index).base, m_Values[static_cast<size_t>(index)].words[i]);
    return D3D_OK;
  }

  HRESULT SetVectorArrayNamed(const char* call, D3DXHANDLE handle, const Vector4* vectors, UINT count)
  {
    const int index = FindParameter(handle);
    HRESULT result = D3DERR_INVALIDCALL;
    // For single-row parameters. One that is no array may have 0 elements, and std::max still lets
    // one vector through.
    if (index >= 0 && vectors != nullptr && IsNumeric(index) && Parameter(index).rows == 1 && count > 0 &&
        count <= std::max(1u, Parameter(index).elements))
    {
      const SEffectParameter& parameter = Parameter(index);
      SEffectValue& value = m_Values[static_cast<size_t>(index)];
      for (UINT e = 0; e < count; ++e)
      {
        const float parts[4] = {vectors[e].x, vectors[e].y, vectors[e].z, vectors[e].w};
        // Elements lie packed by the parameter's columns: in a float3 array, element 2 starts at
        // word 6 and w is dropped.
        for (uint32_t c = 0; c < parameter.columns && c < 4; ++c)
          value.words[e * parameter.columns + c] = ToWord(parameter.base, parts[c]);
      }
      value.changed = true;
      result = D3D_OK;
    }
    if (m_BackEnd->IsCounting())
      m_BackEnd->Record(call, {}, {}, result);
    else if (m_BackEnd->IsRecording())
    {
      // Shows all four components the caller gave, also those a narrower parameter does not store.
      std::vector<float> shown;
      for (UINT e = 0; result == D3D_OK && e < count; ++e)
        shown.insert(shown.end(), {vectors[e].x, vectors[e].y, vectors[e].z, vectors[e].w});
      Record(call, handle, index, result != D3D_OK ? Refused(count) : Numbers(shown.data(), shown.size(), 4), result);
    }
    return result;
  }

  HRESULT SetMatrixArrayNamed(const char* call, D3DXHANDLE handle, const Matrix4* matrices, UINT count)
  {
    const int index = FindParameter(handle);
    HRESULT result = D3DERR_INVALIDCALL;
    // Takes parameters with more than one row, the reverse of the vector setter, with the same
    // limit on the count.
    if (index >= 0 && matrices != nullptr && IsNumeric(index) && Parameter(index).rows > 1 && count > 0 &&
        count <= std::max(1u, Parameter(index).elements))
    {
      const SEffectParameter& parameter = Parameter(index);
      SEffectValue& value = m_Values[static_cast<size_t>(index)];
      const uint32_t size = parameter.Components();
      for (UINT e = 0; e < count; ++e)
        for (uint32_t r = 0; r < parameter.rows; ++r)
          for (uint32_t c = 0; c < parameter.columns; ++c)
            value.words[e * size + r * parameter.columns + c] = ToWord(parameter.base, matrices[e].m[r][c]);
      value.changed = true;
      result = D3D_OK;
    }
    if (m_BackEnd->IsCounting())
      m_BackEnd->Record(call, {}, {}, result);
    else if (m_BackEnd->IsRecording())
    {
      std::vector<float> shown;
      // The sixteen floats of m lie in a row, so two pointers span the matrix; the record shows it
      // whole even where the parameter is smaller.
      for (UINT e = 0; result == D3D_OK && e < count; ++e)
        shown.insert(shown.end(), &matrices[e].m[0][0], &matrices[e].m[0][0] + 16);
      Record(call, handle, index, result != D3D_OK ? Refused(count) : Numbers(shown.data(), shown.size(), 4), result);
    }
    return result;
  }

  // The textures the effect was given go to their samplers' stages: all of them, or those given since.
  void BindTextures(bool all)
  {
    for (size_t i = 0; i < m_Source.parameters.size(); ++i)
    {
      const SEffectParameter& parameter = m_Source.parameters[i];
      const SEffectValue& value = m_Values[i];
      // Skips parameters without a sampler, those never given a texture and, after BeginPass,
      // those unchanged since.
      if (parameter.samplerUnit < 0 || !value.textureSet || (!all && !value.changed))
        continue;
      const auto unit = static_cast<DWORD>(parameter.samplerUnit);
      m_Device->SetTexture(unit, value.texture);
      // Marks the stage for End, which leaves stages alone that the effect never touched.
      for (SSavedTexture& saved : m_SavedTextures)
        if (saved.unit == unit)
          saved.applied = true;
    }
  }

  CDeviceBase* m_Device;
  // Null when the effect was created without a pool.
  ID3DXEffectPool* m_Pool;
  SEffectSource m_Source;
  std::unique_ptr<CEffectBackEnd> m_BackEnd;
  std::unique_ptr<char[]> m_Handles;
  std::unordered_map<std::string, size_t, SNameHash, std::equal_to<>> m_ParameterNames;
  std::vector<SEffectValue> m_Values;
  // Per technique, the number of its first pass among all passes.
  std::vector<size_t> m_FirstPass;
  // The first technique is current until SetTechnique picks another.
  size_t m_Technique = 0;
  bool m_InBegin = false;
  // Number of the open pass within its technique, or -1 when none is open.
  int m_Pass = -1;
  std::vector<SSavedState> m_SavedStates;
  std::vector<SSavedTexture> m_SavedTextures;
};

// The define lines of the macros, or false when a name is no identifier or a text holds a line end.
bool DefineLines(const D3DXMACRO* defines, std::string& lines)
{
  // The list ends at an entry with a null name, and a null list is an empty one. The pair LIGHTS
  // and 4 becomes the line "#define LIGHTS 4".
  for (const D3DXMACRO* macro = defines; macro != nullptr && macro->Name != nullptr; ++macro)
  {
    const std::string_view name(macro->Name);
    const std::string_view definition(macro->Definition != nullptr ? macro->Definition : "");
    // A name with brackets, such as F(x), is refused as well. A line end in the definition would
    // end the directive and turn the rest into code. The cast is needed because isdigit is
    // undefined for negative char values.
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])) != 0 ||
        name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") !=
            std::string_view::npos ||
        definition.find_first_of("\r\n") != std::string_view::npos)
      return false;
    lines += "#define " + std::string(name) + " " + std::string(definition) + "\n";
  }
  return true;
}
} // namespace

HRESULT D3DXCreateBuffer(DWORD size, ID3DXBuffer** buffer)
{
  if (buffer == nullptr)
    return D3DERR_INVALIDCALL;
  *buffer = new CBuffer(size);
  return D3D_OK;
}

HRESULT D3DXCreateEffectPool(ID3DXEffectPool** pool)
{
  if (pool == nullptr)
    return D3DERR_INVALIDCALL;
  *pool = new CEffectPool;
  return D3D_OK;
}

HRESULT CreateNamedEffect(IDirect3DDevice9* device, const void* data, UINT length, const char* sourceName,
                          const D3DXMACRO* defines, ID3DXInclude* include, DWORD flags, ID3DXEffectPool* pool,
                          ID3DXEffect** effect, ID3DXBuffer** errors)
{
  // Both outputs are cleared before anything can fail, so the caller never reads a stale pointer.
  // An invalid call leaves no error text.
  if (errors != nullptr)
    *errors = nullptr;
  if (effect == nullptr)
    return D3DERR_INVALIDCALL;
  *effect = nullptr;
  // Gives null for a null device as well as for one from outside the layer.
  auto* base = dynamic_cast<CDeviceBase*>(device);
  std::string defineLines;
  if (base == nullptr || (data == nullptr && length > 0) || !DefineLines(defines, defineLines))
    return D3DERR_INVALIDCALL;
  EffectIncludeReader reader;
  if (include != nullptr)
    reader = [include](const std::string& name, bool system, std::string& bytes) {
      const void* included = nullptr;
      UINT size = 0;
      if (FAILED(include->Open(system ? D3DXINC_SYSTEM : D3DXINC_LOCAL, name.c_str(), nullptr, &included, &size)))
        return false;
      // Copied before Close, after which the bytes belong to the include handler again.
      bytes.assign(static_cast<const char*>(included), size);
      include->Close(included);
      return true;
    };
  SEffectSource source;
  std::string error;
  // Null data with length 0 passes the check above and is parsed as an empty text.
  const std::string_view text(static_cast<const char*>(data), data != nullptr ? length : 0);
  if (!ParseEffect(text, sourceName != nullptr ? sourceName : "memory", reader, source, error))
  {
    GiveText(error, errors);
    return E_FAIL;
  }
  // In front of the code, so that the defines hold for all of it.
  source.code = defineLines + source.code;
  std::unique_ptr<CEffectBackEnd> backEnd = base->CreateEffectBackEnd();
  if (backEnd == nullptr)
  {
    GiveText("The device builds no effects.", errors);
    return D3DERR_NOTAVAILABLE;
  }
  auto* made = new CEffect(base, pool, std::move(source), std::move(backEnd));
  if (!made->Build(error))
  {
    // Drops the sole reference, and the destructor then gives back the device, the pool and the
    // back end. The text is a local of this function and outlives it.
    made->Release();
    GiveText(error, errors);
    return E_FAIL;
  }
  *effect = made;
  return D3D_OK;
}

HRESULT D3DXCreateEffect(IDirect3DDevice9* device, const void* data, UINT length, const D3DXMACRO* defines,
                         ID3DXInclude* include, DWORD flags, ID3DXEffectPool* pool, ID3DXEffect** effect,
                         ID3DXBuffer** errors)
{
  return CreateNamedEffect(device, data, length, "memory", defines, include, flags, pool, effect, errors);
}

HRESULT D3DXCreateEffectFromFileA(IDirect3DDevice9* device, const char* path, const D3DXMACRO* defines,
                                  ID3DXInclude* include, DWORD flags, ID3DXEffectPool* pool, ID3DXEffect** effect,
                                  ID3DXBuffer** errors)
{
  // Cleared here too, because the returns below come before CreateNamedEffect is reached.
  if (errors != nullptr)
    *errors = nullptr;
  if (effect != nullptr)
    *effect = nullptr;
  if (path == nullptr || effect == nullptr)
    return D3DERR_INVALIDCALL;
  // The lookup uses forward slashes, while messages show the path as the caller wrote it.
  CString normal(path);
  normal.ReplaceAll("\\", "/");
  CByteBlob bytes;
  if (!VirtualFileSystem::Exists(normal))
  {
    GiveText(std::string(path) + ": cannot open the file", errors);
    return D3DERR_NOTFOUND;
  }
  // A failing read throws, and callers of this function expect a result code, so the exception
  // ends here as D3DERR_NOTFOUND.
  try
  {
    VirtualFile file(normal, FileStream::TYPE_BINARY, false);
    file.ReadAll(bytes);
  }
  catch (const CFileException&)
  {
    GiveText(std::string(path) + ": cannot read the file", errors);
    return D3DERR_NOTFOUND;
  }
  // The second argument is the length of the folder part with its slash: 9 for "fx/water/sea.fx".
  // The handler serves when the caller brings no include of its own, and it lives until the effect
  // is made.
  EffectIncludeHandler folderIncludes(normal, normal.ReverseFind('/') + 1);
  return CreateNamedEffect(device, bytes.GetData(), bytes.GetSize(), path, defines,
                           include != nullptr ? include : &folderIncludes, flags, pool, effect, errors);
}
