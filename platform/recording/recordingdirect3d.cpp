/*
 * Answers Direct3D 9 calls without drawing anything and writes them, with their results, as text
 * lines into one CCallRecord. The Direct3D object replies from a table of adapters and creates
 * devices, and the devices create numbered buffers, textures and surfaces that report to the same
 * record. The storage and device base classes keep the state and judge many of the calls, and the
 * code here adds the text. Queues in the script owned by the Direct3D object can force the result
 * of chosen calls, one entry per call. While the record is counting, calls raise its counter and
 * no text is kept.
 */
#include "recording/recordingdirect3d.h"

#include "gfx/devicenames.h"
#include "gfx/texturestorage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace
{
// A resource of the record: its number names it in lines.
class CNumbered
{
public:
  // The number is fixed here for the life of the resource, so its creation line and later lines
  // that bind or lock it use the same "#n".
  explicit CNumbered(int number) : m_Number(number) {}
  virtual ~CNumbered() = default;
  int GetNumber() const { return m_Number; }

private:
  int m_Number;
};

// Upper-case digits without padding: 31 gives "0x1F" and 0 gives "0x0". The longest text, "0x"
// with eight digits and the terminator, takes 11 of the 16 characters.
std::string Hex(DWORD value)
{
  char text[16];
  std::snprintf(text, sizeof(text), "0x%X", static_cast<unsigned>(value));
  return text;
}

// "%g" keeps six significant digits and drops trailing zeros: 1.0 gives "1", one third gives
// "0.333333" and a million gives "1e+06". Two values that differ only beyond the sixth digit
// therefore read the same in the record.
std::string Float(float value)
{
  char text[32];
  std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
  return text;
}

// Red, green, blue, alpha, so opaque red reads "(1 0 0 1)".
std::string Colour(const D3DCOLORVALUE& c)
{
  return "(" + Float(c.r) + " " + Float(c.g) + " " + Float(c.b) + " " + Float(c.a) + ")";
}

std::string Vector(const D3DVECTOR& v) { return "(" + Float(v.x) + " " + Float(v.y) + " " + Float(v.z) + ")"; }

// Plain success adds nothing, so a line without an arrow means D3D_OK. Any other code is spelled
// out, including success codes other than D3D_OK, because the test is for equality and not
// SUCCEEDED.
std::string Result(HRESULT result) { return result == D3D_OK ? std::string() : std::string(" -> ") + DXGetErrorString(result); }

// The call text is already built when this runs. Callers that want to save that work while
// counting have to test IsCounting before they get here.
std::string Line(const std::string& call, HRESULT result) { return call + Result(result); }

// The recorded resources inherit both from a Direct3D interface and from CNumbered, so the
// dynamic_cast crosses from one base to the other and needs run-time type information. The pointer
// must still be alive, since the cast reads the object. Results are "null", "#5" for resource
// number 5, or "foreign" for an object that carries no number.
std::string Name(const IUnknown* resource)
{
  if (resource == nullptr)
    return "null";
  const CNumbered* numbered = dynamic_cast<const CNumbered*>(resource);
  return numbered != nullptr ? "#" + std::to_string(numbered->GetNumber()) : "foreign";
}

// Prints the fields just as they stand. CreateDevice and Reset call it before they fill in zero
// sizes, so a line can read "{0x0 ..." where the caller left the size open.
std::string PresentParameters(const D3DPRESENT_PARAMETERS& p)
{
  std::ostringstream text;
  text << "{" << p.BackBufferWidth << "x" << p.BackBufferHeight << " " << FormatName(p.BackBufferFormat) << " count "
       << p.BackBufferCount << ", samples " << p.MultiSampleType << " quality " << p.MultiSampleQuality
       << ", swap " << p.SwapEffect << ", " << (p.Windowed != 0 ? "windowed" : "full screen") << ", depth "
       << (p.EnableAutoDepthStencil != 0 ? FormatName(p.AutoDepthStencilFormat) : std::string("none")) << ", flags "
       << Hex(p.Flags) << ", refresh " << p.FullScreen_RefreshRateInHz << ", interval "
       << Hex(p.PresentationInterval) << "}";
  return text.str();
}

// The storage base holds the bytes and the lock state, and this layer only reports. The number is
// taken from the device during construction, so a creation that is refused earlier uses none up.
// m_Record is a plain reference and does not keep the record alive: a buffer may be locked or
// unlocked only while somebody still owns the record.
class CRecordingVertexBuffer : public CVertexBufferStorage, public CNumbered
{
public:
  CRecordingVertexBuffer(CRecordingDevice* device, const D3DVERTEXBUFFER_DESC& desc)
      : CVertexBufferStorage(device, desc), CNumbered(device->NextResourceNumber()), m_Record(device->GetRecord())
  {
  }
  // The storage does the lock first, because the line has to carry the real result.
  HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override
  {
    const HRESULT result = CVertexBufferStorage::Lock(offset, size, data, flags);
    // While counting, the strings are never built. The empty Add still raises the counter, so the
    // count is the same in both modes.
    if (!m_Record.IsCounting())
      m_Record.Add(Line("Lock(#" + std::to_string(GetNumber()) + ", " + std::to_string(offset) + ", " +
                            std::to_string(size) + ", " + Hex(flags) + ")",
                        result));
    else
      m_Record.Add({});
    return result;
  }
  // Follows the pattern of many methods below: do the work, add either an empty string or the full
  // line, and hand the base's result back unchanged.
  HRESULT Unlock() override
  {
    const HRESULT result = CVertexBufferStorage::Unlock();
    m_Record.Add(m_Record.IsCounting() ? std::string() : Line("Unlock(#" + std::to_string(GetNumber()) + ")", result));
    return result;
  }

private:
  CCallRecord& m_Record;
};

// The counterpart of the vertex buffer. Both write "Lock(#n, ...", so only the creation line with
// the same number tells which kind of buffer was locked.
class CRecordingIndexBuffer : public CIndexBufferStorage, public CNumbered
{
public:
  CRecordingIndexBuffer(CRecordingDevice* device, const D3DINDEXBUFFER_DESC& desc)
      : CIndexBufferStorage(device, desc), CNumbered(device->NextResourceNumber()), m_Record(device->GetRecord())
  {
  }
  HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override
  {
    const HRESULT result = CIndexBufferStorage::Lock(offset, size, data, flags);
    m_Record.Add(m_Record.IsCounting() ? std::string()
                                       : Line("Lock(#" + std::to_string(GetNumber()) + ", " + std::to_string(offset) +
                                                  ", " + std::to_string(size) + ", " + Hex(flags) + ")",
                                              result));
    return result;
  }
  HRESULT Unlock() override
  {
    const HRESULT result = CIndexBufferStorage::Unlock();
    m_Record.Add(m_Record.IsCounting() ? std::string() : Line("Unlock(#" + std::to_string(GetNumber()) + ")", result));
    return result;
  }

private:
  CCallRecord& m_Record;
};

// A declaration has no lock calls, so it needs no access to the record. The number is there for
// Name, which SetVertexDeclaration uses to tell one declaration from another.
class CRecordingVertexDeclaration : public CVertexDeclarationStorage, public CNumbered
{
public:
  CRecordingVertexDeclaration(CRecordingDevice* device, const D3DVERTEXELEMENT9* elements, UINT count)
      : CVertexDeclarationStorage(device, elements, count), CNumbered(device->NextResourceNumber())
  {
  }
};

// A null rectangle means the whole level and reads "all". Otherwise the four numbers are edges,
// not a size: "(16 0 64 32)" is an area 48 wide and 32 high.
std::string LockedArea(const RECT* rect)
{
  return rect == nullptr ? std::string("all")
                         : "(" + std::to_string(rect->left) + " " + std::to_string(rect->top) + " " +
                               std::to_string(rect->right) + " " + std::to_string(rect->bottom) + ")";
}

// Besides the record it keeps a reference to the script, since its locks can be made to fail. The
// script belongs to the Direct3D object, so all the textures draw from one lockTexture queue, in
// the order in which they are locked.
class CRecordingTexture : public CTextureStorage, public CNumbered
{
public:
  CRecordingTexture(CRecordingDevice* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                    D3DPOOL pool)
      : CTextureStorage(device, width, height, levels, usage, format, pool), CNumbered(device->NextResourceNumber()),
        m_Record(device->GetRecord()), m_Script(device->GetScript())
  {
  }
  // A scripted failure takes the place of the real lock, while a scripted success only lets the
  // real lock go ahead, and that one can still fail for its own reasons. With a queue of one
  // failure and one D3D_OK, the first lock fails, the second is decided by the storage, and so are
  // the later ones once the queue is empty.
  HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override
  {
    HRESULT result = D3D_OK;
    if (!m_Script.lockTexture.empty())
    {
      // The entry is used up whether or not the storage is reached afterwards.
      result = m_Script.lockTexture.front();
      m_Script.lockTexture.pop_front();
    }
    // After a scripted failure the storage is not called, so *locked is left as the caller passed
    // it and the level does not become locked.
    if (SUCCEEDED(result))
      result = CTextureStorage::LockRect(level, locked, rect, flags);
    // Stays empty while counting, which is what Add expects in that mode.
    std::string call;
    if (!m_Record.IsCounting())
    {
      call = Line("LockRect(#" + std::to_string(GetNumber()) + ", " + std::to_string(level) + ", " + LockedArea(rect) +
                      ", " + Hex(flags) + ")",
                  result);
    }
    m_Record.Add(std::move(call));
    return result;
  }
  // The script is not consulted for unlocking; the storage alone decides the result.
  HRESULT UnlockRect(UINT level) override
  {
    const HRESULT result = CTextureStorage::UnlockRect(level);
    m_Record.Add(m_Record.IsCounting()
                     ? std::string()
                     : Line("UnlockRect(#" + std::to_string(GetNumber()) + ", " + std::to_string(level) + ")", result));
    return result;
  }

private:
  CCallRecord& m_Record;
  SRecordingScript& m_Script;
};

// Differs from the flat texture in that a lock names a face as well as a level, and that the
// script has no say in it.
class CRecordingCubeTexture : public CCubeTextureStorage, public CNumbered
{
public:
  CRecordingCubeTexture(CRecordingDevice* device, UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format,
                        D3DPOOL pool)
      : CCubeTextureStorage(device, edgeLength, levels, usage, format, pool), CNumbered(device->NextResourceNumber()),
        m_Record(device->GetRecord())
  {
  }
  // The face is written as its enumeration number, so "face 0" is D3DCUBEMAP_FACE_POSITIVE_X.
  // Without it, locks of the same level on different faces would give equal lines.
  HRESULT LockRect(D3DCUBEMAP_FACES face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override
  {
    const HRESULT result = CCubeTextureStorage::LockRect(face, level, locked, rect, flags);
    m_Record.Add(m_Record.IsCounting() ? std::string()
                                       : Line("LockRect(#" + std::to_string(GetNumber()) + ", face " +
                                                  std::to_string(face) + ", " + std::to_string(level) + ", " +
                                                  LockedArea(rect) + ", " + Hex(flags) + ")",
                                              result));
    return result;
  }
  HRESULT UnlockRect(D3DCUBEMAP_FACES face, UINT level) override
  {
    const HRESULT result = CCubeTextureStorage::UnlockRect(face, level);
    m_Record.Add(m_Record.IsCounting() ? std::string()
                                       : Line("UnlockRect(#" + std::to_string(GetNumber()) + ", face " +
                                                  std::to_string(face) + ", " + std::to_string(level) + ")",
                                              result));
    return result;
  }

private:
  CCallRecord& m_Record;
};

// Locks boxes instead of rectangles and, like the cube texture, takes no scripted results.
class CRecordingVolumeTexture : public CVolumeTextureStorage, public CNumbered
{
public:
  CRecordingVolumeTexture(CRecordingDevice* device, UINT width, UINT height, UINT depth, UINT levels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool)
      : CVolumeTextureStorage(device, width, height, depth, levels, usage, format, pool),
        CNumbered(device->NextResourceNumber()), m_Record(device->GetRecord())
  {
  }
  // The box is written as its near corner and then its far corner: left, top, front, right,
  // bottom, back. This is not the order of the fields in D3DBOX, where right and bottom come
  // before front. A null box means the whole level and reads "all".
  HRESULT LockBox(UINT level, D3DLOCKED_BOX* locked, const D3DBOX* box, DWORD flags) override
  {
    const HRESULT result = CVolumeTextureStorage::LockBox(level, locked, box, flags);
    std::string call;
    if (!m_Record.IsCounting())
    {
      // The text is put together in steps because the box part has two forms. Line is applied
      // last, so that the result follows the closing bracket.
      call = "LockBox(#" + std::to_string(GetNumber()) + ", " + std::to_string(level) + ", ";
      call += box == nullptr ? std::string("all")
                             : "(" + std::to_string(box->Left) + " " + std::to_string(box->Top) + " " +
                                   std::to_string(box->Front) + " " + std::to_string(box->Right) + " " +
                                   std::to_string(box->Bottom) + " " + std::to_string(box->Back) + ")";
      call = Line(call + ", " + Hex(flags) + ")", result);
    }
    m_Record.Add(std::move(call));
    return result;
  }
  HRESULT UnlockBox(UINT level) override
  {
    const HRESULT result = CVolumeTextureStorage::UnlockBox(level);
    m_Record.Add(m_Record.IsCounting()
                     ? std::string()
                     : Line("UnlockBox(#" + std::to_string(GetNumber()) + ", " + std::to_string(level) + ")", result));
    return result;
  }

private:
  CCallRecord& m_Record;
};

// The recording device has no pixels: its back buffer reads as transparent black.
class CRecordingSurface : public CSurfaceStorage, public CNumbered
{
public:
  // The description is the caller's; the device fills it from its present parameters for the back
  // buffer and for the depth surface.
  CRecordingSurface(CRecordingDevice* device, const D3DSURFACE_DESC& desc)
      : CSurfaceStorage(device, desc), CNumbered(device->NextResourceNumber())
  {
  }

protected:
  // Reports success and leaves the vector untouched, so the pixels read are whatever the caller
  // filled it with beforehand.
  bool ReadPixels(std::vector<uint32_t>&) override { return true; }
};
} // namespace

// Gives code outside the unnamed namespace the same naming as the lines, so that a resource at
// hand can be matched with its "#n" in the text.
std::string RecordedName(const IUnknown* resource) { return Name(resource); }

// The counter goes up in both modes, but the line is kept only outside counting mode. Three calls
// while counting raise the count by 3 and leave the text as it was. An empty string added outside
// counting mode would be stored as a blank line, so callers pass one only after checking
// IsCounting.
void CCallRecord::Add(std::string line)
{
  ++m_Count;
  if (!m_Counting)
    m_Lines.push_back(std::move(line));
}

// Every line ends with a newline, the last one too, and an empty record gives an empty text.
std::string CCallRecord::GetText() const
{
  std::string text;
  for (const std::string& line : m_Lines)
    text += line + "\n";
  return text;
}

// Lines and counter go together, so that they keep describing the same stretch of calls. The
// counting mode is not changed, and resource numbering does not start again.
void CCallRecord::Clear()
{
  m_Lines.clear();
  m_Count = 0;
}

// Builds a ready table entry for one adapter. Callers can change the returned copy before handing
// it to CRecordingDirect3D, for example to drop a format or lower a limit.
SRecordedAdapter CRecordingDirect3D::MakeAdapter(const char* description)
{
  SRecordedAdapter adapter;
  // snprintf cuts a description that is too long for the field and always ends it with a zero.
  std::snprintf(adapter.identifier.Description, sizeof(adapter.identifier.Description), "%s", description);
  std::snprintf(adapter.identifier.Driver, sizeof(adapter.identifier.Driver), "recording");
  std::snprintf(adapter.identifier.DeviceName, sizeof(adapter.identifier.DeviceName), "recording");
  // Both modes have the same format, so asking for the modes of any other format finds none.
  adapter.modes = {{1024, 768, 60, D3DFMT_X8R8G8B8}, {1280, 1024, 60, D3DFMT_X8R8G8B8}};
  // Also used by CreateDevice and Reset to fill in a back buffer size of 0, so such a request ends
  // up as 1280 by 1024 on this adapter.
  adapter.currentMode = {1280, 1024, 60, D3DFMT_X8R8G8B8};
  D3DCAPS9& caps = adapter.caps;
  caps.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
  caps.TextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MINFANISOTROPIC |
                           D3DPTFILTERCAPS_MIPFPOINT | D3DPTFILTERCAPS_MIPFLINEAR | D3DPTFILTERCAPS_MAGFPOINT |
                           D3DPTFILTERCAPS_MAGFLINEAR | D3DPTFILTERCAPS_MAGFANISOTROPIC;
  caps.MaxTextureWidth = caps.MaxTextureHeight = 16384;
  caps.MaxAnisotropy = 16;
  caps.MaxTextureBlendStages = caps.MaxSimultaneousTextures = 4;
  // Taken from the shared constant, so the advertised limit follows it when it changes.
  caps.MaxActiveLights = MAX_ACTIVE_LIGHTS;
  caps.MaxPointSize = 64.0f;
  // A highest index of 0xFFFFFF lies above 0xFFFF, which is how a Direct3D 9 program sees that
  // 32-bit indices are supported.
  caps.MaxPrimitiveCount = caps.MaxVertexIndex = 0xFFFFFF;
  caps.MaxStreams = 2;
  // Shader model 3.0 for both stages. The caps are only what is reported; nothing here executes a
  // shader.
  caps.VertexShaderVersion = D3DVS_VERSION(3, 0);
  caps.PixelShaderVersion = D3DPS_VERSION(3, 0);
  caps.NumSimultaneousRTs = 1;
  // Pairs of a sample type and its number of quality levels. One level means that quality 0 is the
  // only one on offer. CheckDeviceMultiSampleType refuses any type that is not in this list.
  adapter.multiSamples = {{D3DMULTISAMPLE_2_SAMPLES, 1}, {D3DMULTISAMPLE_4_SAMPLES, 1}};
  // The complete list for CheckDeviceFormat: a format missing here is answered with
  // D3DERR_NOTAVAILABLE, whatever it was to be used for.
  adapter.textureFormats = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A8B8G8R8,
                            D3DFMT_DXT1,     D3DFMT_DXT3,     D3DFMT_DXT5};
  return adapter;
}

// An adapter's number is its position in the vector, so the order of the entries matters to
// callers. The record is shared and is passed on to each device created.
CRecordingDirect3D::CRecordingDirect3D(std::shared_ptr<CCallRecord> record, std::vector<SRecordedAdapter> adapters)
    : m_Record(std::move(record)), m_Adapters(std::move(adapters))
{
}

// These adapter queries build their text even while counting, and Add then drops it. That costs a
// little time but leaves the count correct.
UINT CRecordingDirect3D::GetAdapterCount()
{
  m_Record->Add("GetAdapterCount() = " + std::to_string(m_Adapters.size()));
  return static_cast<UINT>(m_Adapters.size());
}

// The output is written only on success; with an unknown adapter or a null pointer it stays
// untouched. The flags do not influence the answer and appear only in the line.
HRESULT CRecordingDirect3D::GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier)
{
  const HRESULT result = adapter < m_Adapters.size() && identifier != nullptr ? D3D_OK : D3DERR_INVALIDCALL;
  if (result == D3D_OK)
    *identifier = m_Adapters[adapter].identifier;
  m_Record->Add(Line("GetAdapterIdentifier(" + std::to_string(adapter) + ", " + Hex(flags) + ")", result));
  return result;
}

// Keeps the order of the table, because GetAdapterModeCount and EnumAdapterModes both rely on it:
// an index below the count must lead to the same mode each time. For an adapter from MakeAdapter
// and D3DFMT_X8R8G8B8, index 0 is 1024x768 and index 1 is 1280x1024. An unknown adapter gives an
// empty list. It writes no line, so the public methods add exactly one each.
std::vector<D3DDISPLAYMODE> CRecordingDirect3D::ModesOf(UINT adapter, D3DFORMAT format) const
{
  std::vector<D3DDISPLAYMODE> modes;
  if (adapter < m_Adapters.size())
    for (const D3DDISPLAYMODE& mode : m_Adapters[adapter].modes)
      if (mode.Format == format)
        modes.push_back(mode);
  return modes;
}

// An unknown adapter is not an error here; the answer is simply 0.
UINT CRecordingDirect3D::GetAdapterModeCount(UINT adapter, D3DFORMAT format)
{
  const UINT count = static_cast<UINT>(ModesOf(adapter, format).size());
  m_Record->Add("GetAdapterModeCount(" + std::to_string(adapter) + ", " + FormatName(format) +
                ") = " + std::to_string(count));
  return count;
}

// The index counts only modes of the asked format, not all modes of the adapter. With an unknown
// adapter the list is empty, so every index is refused by the same test.
HRESULT CRecordingDirect3D::EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* displayMode)
{
  const std::vector<D3DDISPLAYMODE> modes = ModesOf(adapter, format);
  const HRESULT result = mode < modes.size() && displayMode != nullptr ? D3D_OK : D3DERR_INVALIDCALL;
  if (result == D3D_OK)
    *displayMode = modes[mode];
  m_Record->Add(Line("EnumAdapterModes(" + std::to_string(adapter) + ", " + FormatName(format) + ", " +
                         std::to_string(mode) + ")",
                     result));
  return result;
}

// Reports the fixed current mode of the table. Creating a full-screen device does not change it.
HRESULT CRecordingDirect3D::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode)
{
  const HRESULT result = adapter < m_Adapters.size() && mode != nullptr ? D3D_OK : D3DERR_INVALIDCALL;
  if (result == D3D_OK)
    *mode = m_Adapters[adapter].currentMode;
  m_Record->Add(Line("GetAdapterDisplayMode(" + std::to_string(adapter) + ")", result));
  return result;
}

// Only the adapter and checkFormat decide the answer. Device type, adapter format, usage and
// resource type go into the line, so a caller's question can be read back there.
HRESULT CRecordingDirect3D::CheckDeviceFormat(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat,
                                              DWORD usage, D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat)
{
  // An unknown adapter keeps this value, which sets a bad call apart from a format that is merely
  // not offered.
  HRESULT result = D3DERR_INVALIDCALL;
  if (adapter < m_Adapters.size())
  {
    const std::vector<D3DFORMAT>& formats = m_Adapters[adapter].textureFormats;
    result = std::find(formats.begin(), formats.end(), checkFormat) != formats.end() ? D3D_OK : D3DERR_NOTAVAILABLE;
  }
  m_Record->Add(Line("CheckDeviceFormat(" + std::to_string(adapter) + ", " + DeviceTypeName(deviceType) + ", " +
                         FormatName(adapterFormat) + ", " + Hex(usage) + ", " + std::to_string(resourceType) + ", " +
                         FormatName(checkFormat) + ")",
                     result));
  return result;
}

// The level count is written only when the type is found, and a null qualityLevels is allowed. For
// four samples on an adapter from MakeAdapter the result is D3D_OK with 1 level.
HRESULT CRecordingDirect3D::CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT surfaceFormat,
                                                       BOOL windowed, D3DMULTISAMPLE_TYPE type, DWORD* qualityLevels)
{
  HRESULT result = D3DERR_INVALIDCALL;
  if (adapter < m_Adapters.size())
  {
    result = D3DERR_NOTAVAILABLE;
    // The loop does not stop at a match, so if a type were listed twice, the level count of the
    // last entry would be the one returned.
    for (const auto& [offered, levels] : m_Adapters[adapter].multiSamples)
      if (offered == type)
      {
        result = D3D_OK;
        if (qualityLevels != nullptr)
          *qualityLevels = levels;
      }
  }
  m_Record->Add(Line("CheckDeviceMultiSampleType(" + std::to_string(adapter) + ", " + DeviceTypeName(deviceType) +
                         ", " + FormatName(surfaceFormat) + ", " + std::to_string(windowed) + ", " +
                         std::to_string(type) + ")",
                     result));
  return result;
}

// The output starts as a copy of the table entry, so callers may alter it freely.
HRESULT CRecordingDirect3D::GetDeviceCaps(UINT adapter, D3DDEVTYPE deviceType, D3DCAPS9* caps)
{
  const HRESULT result = adapter < m_Adapters.size() && caps != nullptr ? D3D_OK : D3DERR_INVALIDCALL;
  if (result == D3D_OK)
  {
    *caps = m_Adapters[adapter].caps;
    // The table entry does not depend on the question, so the adapter number and device type are
    // set to those that were asked for.
    caps->AdapterOrdinal = adapter;
    caps->DeviceType = deviceType;
  }
  m_Record->Add(Line("GetDeviceCaps(" + std::to_string(adapter) + ", " + DeviceTypeName(deviceType) + ")", result));
  return result;
}

// The steps are in a fixed order: check the arguments, take a scripted result, write the line,
// then fill in the open parameters and create the device. The focus window is not used.
HRESULT CRecordingDirect3D::CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow, DWORD behaviourFlags,
                                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device)
{
  HRESULT result = D3D_OK;
  // Bad arguments are refused before the script is looked at, so such a call does not use up an
  // entry meant for a proper one.
  if (adapter >= m_Adapters.size() || parameters == nullptr || device == nullptr)
    result = D3DERR_INVALIDCALL;
  else if (!m_Script.createDevice.empty())
  {
    result = m_Script.createDevice.front();
    m_Script.createDevice.pop_front();
  }
  // Written before the zero fields are replaced, so the line shows the caller's request and not
  // the resolved sizes. A null parameter block reads "null".
  m_Record->Add(Line("CreateDevice(" + std::to_string(adapter) + ", " + DeviceTypeName(deviceType) + ", " +
                         Hex(behaviourFlags) + ", " +
                         (parameters != nullptr ? PresentParameters(*parameters) : std::string("null")) + ")",
                     result));
  // Anything but D3D_OK counts as failure, so even another success code put into the script yields
  // no device.
  if (result != D3D_OK)
  {
    // A caller that looks only at the pointer then finds null instead of a stale value. The test
    // is needed because a null device pointer is one of the ways to get here.
    if (device != nullptr)
      *device = nullptr;
    return result;
  }
  // A windowed back buffer of size 0 takes the window's, which the recording back end reads as the mode's.
  const D3DDISPLAYMODE& mode = m_Adapters[adapter].currentMode;
  // The values are filled in through the caller's own structure, so after success the caller can
  // read the real size, format and count there. Each field is resolved by itself: 800x0 becomes
  // 800x1024 when the current mode is 1280x1024.
  if (parameters->BackBufferWidth == 0)
    parameters->BackBufferWidth = mode.Width;
  if (parameters->BackBufferHeight == 0)
    parameters->BackBufferHeight = mode.Height;
  if (parameters->BackBufferFormat == D3DFMT_UNKNOWN)
    parameters->BackBufferFormat = mode.Format;
  if (parameters->BackBufferCount == 0)
    parameters->BackBufferCount = 1;
  *device = new CRecordingDevice(this, adapter, deviceType, *parameters, m_Record);
  return D3D_OK;
}

// The base class receives the same object, but only this typed pointer leads to the script and the
// adapter table. Both are looked up at the time of each call, so results queued later also reach a
// device that already exists.
CRecordingDevice::CRecordingDevice(CRecordingDirect3D* direct3d, UINT adapter, D3DDEVTYPE deviceType,
                                   const D3DPRESENT_PARAMETERS& parameters, std::shared_ptr<CCallRecord> record)
    : CDeviceBase(direct3d, adapter, deviceType, parameters), m_Record(std::move(record)), m_RecordingDirect3D(direct3d)
{
}

// The release line comes before the resources are orphaned. Resources that outlive the device hold
// only references to the record, so its other owners must keep it alive for as long as they are
// used.
CRecordingDevice::~CRecordingDevice()
{
  m_Record->Add("Release(device)");
  OrphanResources();
}

// Works from any state, so a device that was ready for a reset can be thrown back to lost. The
// state steers TestCooperativeLevel, Reset and Present.
void CRecordingDevice::SimulateLoss() { m_Loss = ELoss::Lost; }

// Moves only a lost device on. A healthy device is left alone, since marking it resettable would
// make it report a loss that never happened. The full cycle is None, Lost, Resettable and, after a
// successful Reset, None again.
void CRecordingDevice::AllowReset()
{
  if (m_Loss == ELoss::Lost)
    m_Loss = ELoss::Resettable;
}

// Lost means that the caller has to wait, and D3DERR_DEVICENOTRESET that Reset may now be tried.
// Asking does not change the state.
HRESULT CRecordingDevice::TestCooperativeLevel()
{
  const HRESULT result = m_Loss == ELoss::None ? D3D_OK
                         : m_Loss == ELoss::Lost ? D3DERR_DEVICELOST
                                                 : D3DERR_DEVICENOTRESET;
  m_Record->Add(Line("TestCooperativeLevel()", result));
  return result;
}

// Refused while the device is still lost or while default-pool resources exist, which Direct3D 9
// requires to be released first. Refusals of this kind do not use up a scripted result.
HRESULT CRecordingDevice::Reset(D3DPRESENT_PARAMETERS* parameters)
{
  HRESULT result = D3D_OK;
  if (parameters == nullptr || m_Loss == ELoss::Lost || HasDefaultPoolResources())
    result = D3DERR_INVALIDCALL;
  else if (!m_RecordingDirect3D->GetScript().reset.empty())
  {
    result = m_RecordingDirect3D->GetScript().reset.front();
    m_RecordingDirect3D->GetScript().reset.pop_front();
  }
  // As in CreateDevice, the parameters are recorded before open sizes are resolved.
  m_Record->Add(Line("Reset(" + (parameters != nullptr ? PresentParameters(*parameters) : std::string("null")) + ")",
                     result));
  if (result != D3D_OK)
  {
    // A failed reset leaves even a healthy device unusable until a later one succeeds, so
    // TestCooperativeLevel then answers D3DERR_DEVICENOTRESET. A device that was lost stays lost.
    if (m_Loss == ELoss::None)
      m_Loss = ELoss::Resettable;
    return result;
  }
  // Stands in for the window size when a back buffer dimension is left open.
  const D3DDISPLAYMODE mode = m_RecordingDirect3D->GetAdapters()[m_Adapter].currentMode;
  // Has to come before ResetState, which takes the parameters as the device's new ones. The
  // structure is the caller's, who therefore sees the resolved size as well.
  ResolveBackBufferSize(*parameters, mode.Width, mode.Height);
  ResetState(*parameters);
  m_Loss = ELoss::None;
  return D3D_OK;
}

// An open scene is reported first, even on a lost device. Both loss states give D3DERR_DEVICELOST;
// only TestCooperativeLevel tells them apart. The arguments are ignored and left out of the line.
HRESULT CRecordingDevice::Present(const RECT* source, const RECT* destination, HWND window, const void* dirtyRegion)
{
  const HRESULT result = m_InScene ? D3DERR_INVALIDCALL : m_Loss != ELoss::None ? D3DERR_DEVICELOST : D3D_OK;
  m_Record->Add(Line("Present()", result));
  return result;
}

// Only buffer 0 of swap chain 0 exists here. Every successful call makes a new surface with its
// own number, so two calls give two names for the same back buffer. On failure *surface is not
// written.
HRESULT CRecordingDevice::GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type,
                                        IDirect3DSurface9** surface)
{
  HRESULT result = swapChain == 0 && index == 0 && surface != nullptr ? D3D_OK : D3DERR_INVALIDCALL;
  // Stays 0 when nothing is made, so a failed call reads "= #0" followed by the error. The
  // creation methods below use the same form.
  int number = 0;
  if (result == D3D_OK)
  {
    // Size, format and sample type come from the present parameters in force, so after a Reset
    // with another size a new call describes the new one.
    auto* made = new CRecordingSurface(this, D3DSURFACE_DESC{m_Parameters.BackBufferFormat, D3DRTYPE_SURFACE,
                                                             D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT,
                                                             m_Parameters.MultiSampleType, 0,
                                                             m_Parameters.BackBufferWidth,
                                                             m_Parameters.BackBufferHeight});
    number = made->GetNumber();
    *surface = made;
  }
  m_Record->Add(Line("GetBackBuffer(" + std::to_string(swapChain) + ", " + std::to_string(index) + ") = #" +
                         std::to_string(number),
                     result));
  return result;
}

// There is a surface only if the device was set up with an automatic depth buffer. Otherwise, and
// for a null pointer too, the answer is D3DERR_NOTFOUND. In contrast to GetBackBuffer, the output
// is set to null on failure.
HRESULT CRecordingDevice::GetDepthStencilSurface(IDirect3DSurface9** surface)
{
  HRESULT result = surface != nullptr && m_Parameters.EnableAutoDepthStencil != 0 ? D3D_OK : D3DERR_NOTFOUND;
  int number = 0;
  if (result == D3D_OK)
  {
    auto* made = new CRecordingSurface(this, D3DSURFACE_DESC{m_Parameters.AutoDepthStencilFormat, D3DRTYPE_SURFACE,
                                                             D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT,
                                                             m_Parameters.MultiSampleType, 0,
                                                             m_Parameters.BackBufferWidth,
                                                             m_Parameters.BackBufferHeight});
    number = made->GetNumber();
    *surface = made;
  }
  else if (surface != nullptr)
    *surface = nullptr;
  m_Record->Add(Line("GetDepthStencilSurface() = #" + std::to_string(number), result));
  return result;
}

// Checking and creation are left to the base class. The line gives no number for the surface.
HRESULT CRecordingDevice::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                                      IDirect3DSurface9** surface, HANDLE* shared)
{
  const HRESULT result = CDeviceBase::CreateOffscreenPlainSurface(width, height, format, pool, surface, shared);
  m_Record->Add(Line("CreateOffscreenPlainSurface(" + std::to_string(width) + ", " + std::to_string(height) + ", " +
                         FormatName(format) + ", " + PoolName(pool) + ")",
                     result));
  return result;
}

HRESULT CRecordingDevice::GetFrontBufferData(UINT swapChain, IDirect3DSurface9* surface)
{
  const HRESULT result = CDeviceBase::GetFrontBufferData(swapChain, surface);
  m_Record->Add(Line("GetFrontBufferData(" + std::to_string(swapChain) + ")", result));
  return result;
}

// The line gives the size of the source, not its name, so a copy from the back buffer reads the
// same each time even though every GetBackBuffer call hands out a new number.
HRESULT CRecordingDevice::GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* surface)
{
  const HRESULT result = CDeviceBase::GetRenderTargetData(renderTarget, surface);
  D3DSURFACE_DESC desc{};
  // With no target, or with one that cannot describe itself, the description is cleared and the
  // line reads "0x0".
  if (renderTarget == nullptr || renderTarget->GetDesc(&desc) != D3D_OK)
    desc = D3DSURFACE_DESC{};
  m_Record->Add(Line("GetRenderTargetData(" + std::to_string(desc.Width) + "x" + std::to_string(desc.Height) + ")",
                     result));
  return result;
}

// On success every pixel is 0xFF000000, opaque black, one value per back buffer pixel. A scripted
// failure leaves the vector as it was. No line is written here.
HRESULT CRecordingDevice::ReadFrontBuffer(std::vector<uint32_t>& pixels)
{
  const HRESULT result = NextScripted(m_RecordingDirect3D->GetScript().getFrontBufferData);
  if (result == D3D_OK)
    pixels.assign(static_cast<size_t>(m_Parameters.BackBufferWidth) * m_Parameters.BackBufferHeight, 0xFF000000u);
  return result;
}

// Only the red channel is sampled, at its start, middle and end, which keeps the line short and
// still tells common ramps apart. A straight ramp with entry i equal to 257 * i reads "red 0 32896
// 65535". Changes in green or blue alone do not show.
void CRecordingDevice::SetGammaRamp(UINT swapChain, DWORD flags, const D3DGAMMARAMP* ramp)
{
  std::string call = "SetGammaRamp(" + std::to_string(swapChain) + ", " + Hex(flags);
  // With a null ramp the line simply ends after the flags.
  if (ramp != nullptr && !m_Record->IsCounting())
    call += ", red " + std::to_string(ramp->red[0]) + " " + std::to_string(ramp->red[128]) + " " +
            std::to_string(ramp->red[255]);
  m_Record->Add(call + ")");
  CDeviceBase::SetGammaRamp(swapChain, flags, ramp);
}

// There is one script for each Direct3D object. Devices and their textures reach the same queues
// through this method.
SRecordingScript& CRecordingDevice::GetScript() { return m_RecordingDirect3D->GetScript(); }

// The storage class checks size, format and pool before anything is built, so the constructor only
// sees accepted values. The level count is recorded as asked for, and 0 stands for the full chain
// in Direct3D 9. The shared handle is ignored, and on failure *texture is not written.
HRESULT CRecordingDevice::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                        D3DPOOL pool, IDirect3DTexture9** texture, HANDLE* shared)
{
  HRESULT result = texture != nullptr ? CTextureStorage::CheckTexture(width, height, format, pool) : D3DERR_INVALIDCALL;
  int number = 0;
  if (result == D3D_OK)
  {
    auto* made = new CRecordingTexture(this, width, height, levels, usage, format, pool);
    number = made->GetNumber();
    *texture = made;
  }
  m_Record->Add(Line("CreateTexture(" + std::to_string(width) + ", " + std::to_string(height) + ", " +
                         std::to_string(levels) + ", " + Hex(usage) + ", " + FormatName(format) + ", " +
                         PoolName(pool) + ") = #" + std::to_string(number),
                     result));
  return result;
}

// The same course as CreateTexture, with the checks for cubes. A face has a single edge length, so
// the line shows one size.
HRESULT CRecordingDevice::CreateCubeTexture(UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format,
                                            D3DPOOL pool, IDirect3DCubeTexture9** texture, HANDLE* shared)
{
  HRESULT result =
      texture != nullptr ? CCubeTextureStorage::CheckCubeTexture(edgeLength, format, pool) : D3DERR_INVALIDCALL;
  int number = 0;
  if (result == D3D_OK)
  {
    auto* made = new CRecordingCubeTexture(this, edgeLength, levels, usage, format, pool);
    number = made->GetNumber();
    *texture = made;
  }
  m_Record->Add(Line("CreateCubeTexture(" + std::to_string(edgeLength) + ", " + std::to_string(levels) + ", " +
                         Hex(usage) + ", " + FormatName(format) + ", " + PoolName(pool) + ") = #" +
                         std::to_string(number),
                     result));
  return result;
}

HRESULT CRecordingDevice::CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels, DWORD usage,
                                              D3DFORMAT format, D3DPOOL pool, IDirect3DVolumeTexture9** texture,
                                              HANDLE* shared)
{
  // A null output pointer is refused without running the check. Creating textures of any of the
  // three kinds takes no scripted result; the script acts on the locks of flat textures instead.
  HRESULT result = texture != nullptr ? CVolumeTextureStorage::CheckVolumeTexture(width, height, depth, format, pool)
                                      : D3DERR_INVALIDCALL;
  int number = 0;
  if (result == D3D_OK)
  {
    auto* made = new CRecordingVolumeTexture(this, width, height, depth, levels, usage, format, pool);
    number = made->GetNumber();
    *texture = made;
  }
  m_Record->Add(Line("CreateVolumeTexture(" + std::to_string(width) + ", " + std::to_string(height) + ", " +
                         std::to_string(depth) + ", " + std::to_string(levels) + ", " + Hex(usage) + ", " +
                         FormatName(format) + ", " + PoolName(pool) + ") = #" + std::to_string(number),
                     result));
  return result;
}

// Takes one result per call, first in, first out, and an empty queue means success. With D3D_OK
// followed by D3DERR_OUTOFVIDEOMEMORY queued, the first creation works, the second fails and all
// later ones work again.
HRESULT CRecordingDevice::NextScripted(std::deque<HRESULT>& queue)
{
  if (queue.empty())
    return D3D_OK;
  const HRESULT result = queue.front();
  queue.pop_front();
  return result;
}

// Bad arguments are refused first, so only a valid request takes an entry from the queue. A length
// of 0 is refused.
HRESULT CRecordingDevice::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                             IDirect3DVertexBuffer9** buffer, HANDLE* shared)
{
  HRESULT result = buffer != nullptr && length > 0 ? D3D_OK : D3DERR_INVALIDCALL;
  if (result == D3D_OK)
    result = NextScripted(m_RecordingDirect3D->GetScript().createVertexBuffer);
  int number = 0;
  if (result == D3D_OK)
  {
    auto* made = new CRecordingVertexBuffer(
        this, D3DVERTEXBUFFER_DESC{D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage, pool, length, fvf});
    number = made->GetNumber();
    *buffer = made;
  }
  m_Record->Add(Line("CreateVertexBuffer(" + std::to_string(length) + ", " + Hex(usage) + ", " + Hex(fvf) + ", " +
                         PoolName(pool) + ") = #" + std::to_string(number),
                     result));
  return result;
}

// In addition to the vertex buffer's checks, the format must have an index size. IndexSize gives 0
// for formats that cannot hold indices.
HRESULT CRecordingDevice::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                            IDirect3DIndexBuffer9** buffer, HANDLE* shared)
{
  HRESULT result = buffer != nullptr && length > 0 && IndexSize(format) != 0 ? D3D_OK : D3DERR_INVALIDCALL;
  if (result == D3D_OK)
    result = NextScripted(m_RecordingDirect3D->GetScript().createIndexBuffer);
  int number = 0;
  if (result == D3D_OK)
  {
    auto* made = new CRecordingIndexBuffer(
        this, D3DINDEXBUFFER_DESC{format, D3DRTYPE_INDEXBUFFER, usage, pool, length});
    number = made->GetNumber();
    *buffer = made;
  }
  m_Record->Add(Line("CreateIndexBuffer(" + std::to_string(length) + ", " + Hex(usage) + ", " + FormatName(format) +
                         ", " + PoolName(pool) + ") = #" + std::to_string(number),
                     result));
  return result;
}

HRESULT CRecordingDevice::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                                  IDirect3DVertexDeclaration9** declaration)
{
  // Counted before anything else because validity, the constructor and the line all need it. A
  // negative count marks a list that cannot be used.
  const int32_t count = CVertexDeclarationStorage::CountElements(elements);
  HRESULT result = declaration != nullptr && count >= 0 ? D3D_OK : D3DERR_INVALIDCALL;
  if (result == D3D_OK && m_RecordingDirect3D != nullptr)
    result = NextScripted(m_RecordingDirect3D->GetScript().createVertexDeclaration);
  int number = 0;
  if (result == D3D_OK)
  {
    auto* made = new CRecordingVertexDeclaration(this, elements, static_cast<UINT>(count));
    number = made->GetNumber();
    *declaration = made;
  }
  // A refused list is written as "0 elements" instead of its negative count.
  m_Record->Add(Line("CreateVertexDeclaration(" + std::to_string(std::max(count, 0)) + " elements) = #" +
                         std::to_string(number),
                     result));
  return result;
}

// A second begin without an end fails but leaves the scene open, so one EndScene is still enough
// to close it.
HRESULT CRecordingDevice::BeginScene()
{
  const HRESULT result = m_InScene ? D3DERR_INVALIDCALL : D3D_OK;
  m_InScene = true;
  m_Record->Add(Line("BeginScene()", result));
  return result;
}

// Fails when no scene is open. The flag is false afterwards in either case, which is what Present
// needs to go through.
HRESULT CRecordingDevice::EndScene()
{
  const HRESULT result = m_InScene ? D3D_OK : D3DERR_INVALIDCALL;
  m_InScene = false;
  m_Record->Add(Line("EndScene()", result));
  return result;
}

// The count and the pointer have to agree: 0 with null clears everything, 2 with an array is
// accepted, while 0 with an array or 2 with null is refused. No pixels are touched. The line shows
// the number of rectangles but not their edges, and the colour in hex, so opaque black is
// 0xFF000000.
HRESULT CRecordingDevice::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil)
{
  const HRESULT result = (count != 0) == (rects != nullptr) ? D3D_OK : D3DERR_INVALIDCALL;
  if (m_Record->IsCounting())
    m_Record->Add({});
  else
    m_Record->Add(Line("Clear(" + std::to_string(count) + ", " + Hex(flags) + ", " + Hex(color) + ", " + Float(z) +
                           ", " + std::to_string(stencil) + ")",
                       result));
  return result;
}

// The base class stores the matrix and decides the result; afterwards the full content is written.
HRESULT CRecordingDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix)
{
  const HRESULT result = CDeviceBase::SetTransform(state, matrix);
  if (m_Record->IsCounting())
    m_Record->Add({});
  else
  {
    std::string call = "SetTransform(" + TransformName(state) + ", ";
    if (matrix == nullptr)
      call += "null";
    else
      for (int r = 0; r < 4; ++r)
      {
        // Rows are separated by "; " and values by a space, so the identity matrix reads "(1 0 0
        // 0; 0 1 0 0; 0 0 1 0; 0 0 0 1)".
        call += r == 0 ? "(" : "; ";
        for (int c = 0; c < 4; ++c)
          call += (c == 0 ? "" : " ") + Float(matrix->m[r][c]);
      }
    // With a matrix two brackets are open, its own and that of the call; with null only the
    // call's.
    m_Record->Add(Line(call + (matrix != nullptr ? "))" : ")"), result));
  }
  return result;
}

// Null goes to the base class like any other value, so the line shows its verdict. The test for
// null here only protects the reading of the fields.
HRESULT CRecordingDevice::SetViewport(const D3DVIEWPORT9* viewport)
{
  const HRESULT result = CDeviceBase::SetViewport(viewport);
  if (m_Record->IsCounting())
    m_Record->Add({});
  else if (viewport == nullptr)
    m_Record->Add(Line("SetViewport(null)", result));
  else
    m_Record->Add(Line("SetViewport(" + std::to_string(viewport->X) + ", " + std::to_string(viewport->Y) + ", " +
                           std::to_string(viewport->Width) + ", " + std::to_string(viewport->Height) + ", " +
                           Float(viewport->MinZ) + ", " + Float(viewport->MaxZ) + ")",
                       result));
  return result;
}

// All four colours and the power are written out, so two materials can be compared from their
// lines alone, within the six digits Float keeps.
HRESULT CRecordingDevice::SetMaterial(const D3DMATERIAL9* material)
{
  const HRESULT result = CDeviceBase::SetMaterial(material);
  if (m_Record->IsCounting())
    m_Record->Add({});
  else if (material == nullptr)
    m_Record->Add(Line("SetMaterial(null)", result));
  else
    m_Record->Add(Line("SetMaterial(diffuse " + Colour(material->Diffuse) + ", ambient " + Colour(material->Ambient) +
                           ", specular " + Colour(material->Specular) + ", emissive " + Colour(material->Emissive) +
                           ", power " + Float(material->Power) + ")",
                       result));
  return result;
}

// The type is written as its number: 1 is a point light, 2 a spot light and 3 a directional one.
// Every field is written whatever the type, so a directional light also shows a position and a
// cone that have no effect on it. The cone gives the inner angle, the outer angle and the falloff,
// with the angles in radians.
HRESULT CRecordingDevice::SetLight(DWORD index, const D3DLIGHT9* light)
{
  const HRESULT result = CDeviceBase::SetLight(index, light);
  if (m_Record->IsCounting())
    m_Record->Add({});
  else if (light == nullptr)
    m_Record->Add(Line("SetLight(" + std::to_string(index) + ", null)", result));
  else
    m_Record->Add(Line("SetLight(" + std::to_string(index) + ", type " + std::to_string(light->Type) + ", diffuse " +
                           Colour(light->Diffuse) + ", specular " + Colour(light->Specular) + ", ambient " +
                           Colour(light->Ambient) + ", position " + Vector(light->Position) + ", direction " +
                           Vector(light->Direction) + ", range " + Float(light->Range) + ", attenuation " +
                           Float(light->Attenuation0) + " " + Float(light->Attenuation1) + " " +
                           Float(light->Attenuation2) + ", cone " + Float(light->Theta) + " " + Float(light->Phi) +
                           " " + Float(light->Falloff) + ")",
                       result));
  return result;
}

// The switch is written as a number, 1 for TRUE and 0 for FALSE.
HRESULT CRecordingDevice::LightEnable(DWORD index, BOOL enable)
{
  const HRESULT result = CDeviceBase::LightEnable(index, enable);
  m_Record->Add(m_Record->IsCounting()
                    ? std::string()
                    : Line("LightEnable(" + std::to_string(index) + ", " + std::to_string(enable) + ")", result));
  return result;
}

// The value is written in decimal whatever it means. States that carry a float, such as
// D3DRS_FOGSTART, show its bit pattern: 1.0 appears as 1065353216. Setting a state to the value it
// already has gives a line too.
HRESULT CRecordingDevice::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
  const HRESULT result = CDeviceBase::SetRenderState(state, value);
  m_Record->Add(m_Record->IsCounting()
                    ? std::string()
                    : Line("SetRenderState(" + RenderStateName(state) + ", " + std::to_string(value) + ")", result));
  return result;
}

// Operations and arguments appear as plain numbers; D3DTOP_MODULATE, for instance, reads 4.
HRESULT CRecordingDevice::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
  const HRESULT result = CDeviceBase::SetTextureStageState(stage, type, value);
  m_Record->Add(m_Record->IsCounting() ? std::string()
                                       : Line("SetTextureStageState(" + std::to_string(stage) + ", " +
                                                  TextureStageStateName(type) + ", " + std::to_string(value) + ")",
                                              result));
  return result;
}

// Filters are plain numbers as well, with D3DTEXF_LINEAR as 2, and a mip level bias is the bit
// pattern of a float, so -1.0 reads 3212836864.
HRESULT CRecordingDevice::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value)
{
  const HRESULT result = CDeviceBase::SetSamplerState(sampler, type, value);
  m_Record->Add(m_Record->IsCounting() ? std::string()
                                       : Line("SetSamplerState(" + std::to_string(sampler) + ", " +
                                                  SamplerStateName(type) + ", " + std::to_string(value) + ")",
                                              result));
  return result;
}

// Writes the edges and not a size, unlike SetViewport: "10, 20, 110, 70" is an area of 100 by 50.
HRESULT CRecordingDevice::SetScissorRect(const RECT* rect)
{
  const HRESULT result = CDeviceBase::SetScissorRect(rect);
  m_Record->Add(m_Record->IsCounting() ? std::string()
                : rect == nullptr      ? Line("SetScissorRect(null)", result)
                                       : Line("SetScissorRect(" + std::to_string(rect->left) + ", " +
                                                  std::to_string(rect->top) + ", " + std::to_string(rect->right) +
                                                  ", " + std::to_string(rect->bottom) + ")",
                                              result));
  return result;
}

// A target can be a surface made by the device or one level of a texture. A level is named through
// its texture, for example "level 0 of #7", because that is the number known from the creation
// line.
HRESULT CRecordingDevice::SetRenderTarget(DWORD index, IDirect3DSurface9* surface)
{
  const HRESULT result = CDeviceBase::SetRenderTarget(index, surface);
  // A texture's level is named after its texture.
  const auto* level = dynamic_cast<const CTextureLevelSurface*>(surface);
  // If the surface is null, the cast gives null as well and Name turns it into "null".
  const std::string target = level != nullptr ? "level " + std::to_string(level->GetLevel()) + " of " +
                                                    Name(static_cast<const IUnknown*>(level->GetTexture()))
                                              : Name(surface);
  m_Record->Add(m_Record->IsCounting() ? std::string()
                                       : Line("SetRenderTarget(" + std::to_string(index) + ", " + target + ")", result));
  return result;
}

// "null" in the line means that the depth buffer was taken away.
HRESULT CRecordingDevice::SetDepthStencilSurface(IDirect3DSurface9* surface)
{
  const HRESULT result = CDeviceBase::SetDepthStencilSurface(surface);
  m_Record->Add(m_Record->IsCounting() ? std::string() : Line("SetDepthStencilSurface(" + Name(surface) + ")", result));
  return result;
}

// The base texture pointer may be a flat, cube or volume texture. Name treats them alike, so the
// kind has to be looked up in the creation line.
HRESULT CRecordingDevice::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture)
{
  const HRESULT result = CDeviceBase::SetTexture(stage, texture);
  m_Record->Add(m_Record->IsCounting()
                    ? std::string()
                    : Line("SetTexture(" + std::to_string(stage) + ", " + Name(texture) + ")", result));
  return result;
}

// Written in hex because the value is a set of flags: position and diffuse colour, 0x2 and 0x40,
// read 0x42.
HRESULT CRecordingDevice::SetFVF(DWORD fvf)
{
  const HRESULT result = CDeviceBase::SetFVF(fvf);
  m_Record->Add(m_Record->IsCounting() ? std::string() : Line("SetFVF(" + Hex(fvf) + ")", result));
  return result;
}

// Offset and stride are in bytes. The line shows them even when the buffer is null.
HRESULT CRecordingDevice::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride)
{
  const HRESULT result = CDeviceBase::SetStreamSource(stream, buffer, offset, stride);
  m_Record->Add(m_Record->IsCounting() ? std::string()
                                       : Line("SetStreamSource(" + std::to_string(stream) + ", " + Name(buffer) +
                                                  ", " + std::to_string(offset) + ", " + std::to_string(stride) + ")",
                                              result));
  return result;
}

// The setting packs two flag bits on top of a number, so it is taken apart for the line.
HRESULT CRecordingDevice::SetStreamSourceFreq(UINT stream, UINT setting)
{
  const HRESULT result = CDeviceBase::SetStreamSourceFreq(stream, setting);
  // Leaves early, so that the text is not put together while counting.
  if (m_Record->IsCounting())
  {
    m_Record->Add(std::string());
    return result;
  }
  std::string value;
  if ((setting & D3DSTREAMSOURCE_INDEXEDDATA) != 0)
    value += "INDEXEDDATA | ";
  if ((setting & D3DSTREAMSOURCE_INSTANCEDATA) != 0)
    value += "INSTANCEDATA | ";
  // What remains after the flags are masked off is the instance count or the step. A setting of
  // 100 instances reads "INDEXEDDATA | 100" and its per-instance stream "INSTANCEDATA | 1".
  value += std::to_string(setting & ~(D3DSTREAMSOURCE_INDEXEDDATA | D3DSTREAMSOURCE_INSTANCEDATA));
  m_Record->Add(Line("SetStreamSourceFreq(" + std::to_string(stream) + ", " + value + ")", result));
  return result;
}

// The index format is not part of the line; it is found in the creation line of the same number.
HRESULT CRecordingDevice::SetIndices(IDirect3DIndexBuffer9* buffer)
{
  const HRESULT result = CDeviceBase::SetIndices(buffer);
  m_Record->Add(m_Record->IsCounting() ? std::string() : Line("SetIndices(" + Name(buffer) + ")", result));
  return result;
}

// A declaration that was not made by this device type reads "foreign", and a null one reads
// "null".
HRESULT CRecordingDevice::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration)
{
  const HRESULT result = CDeviceBase::SetVertexDeclaration(declaration);
  m_Record->Add(m_Record->IsCounting() ? std::string()
                                       : Line("SetVertexDeclaration(" + Name(declaration) + ")", result));
  return result;
}

// Nothing is drawn. The call is only checked against the state kept by the base class and then
// recorded. The vertex range is not compared with the size of the buffer.
HRESULT CRecordingDevice::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount)
{
  HRESULT result = CheckDraw(type, primitiveCount);
  // An error from CheckDraw is kept; the test for a bound stream runs only when that check has
  // passed.
  if (result == D3D_OK && GetStream() == nullptr)
    result = D3DERR_INVALIDCALL;
  m_Record->Add(m_Record->IsCounting() ? std::string()
                                       : Line("DrawPrimitive(" + PrimitiveTypeName(type) + ", " +
                                                  std::to_string(startVertex) + ", " + std::to_string(primitiveCount) +
                                                  ")",
                                              result));
  return result;
}

// Needs both a vertex stream and an index buffer. baseVertex is signed, so the line can show a
// negative number there. The ranges are written down but not checked against the buffers.
HRESULT CRecordingDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int32_t baseVertex, UINT minIndex,
                                               UINT vertexCount, UINT startIndex, UINT primitiveCount)
{
  HRESULT result = CheckDraw(type, primitiveCount);
  if (result == D3D_OK && (GetStream() == nullptr || GetIndexBuffer() == nullptr))
    result = D3DERR_INVALIDCALL;
  m_Record->Add(m_Record->IsCounting()
                    ? std::string()
                    : Line("DrawIndexedPrimitive(" + PrimitiveTypeName(type) + ", " + std::to_string(baseVertex) +
                               ", " + std::to_string(minIndex) + ", " + std::to_string(vertexCount) + ", " +
                               std::to_string(startIndex) + ", " + std::to_string(primitiveCount) + ")",
                           result));
  return result;
}

// The vertices come from the caller's memory, so no stream is required, only a pointer. The data
// is not read, and the line shows just the primitive count and the stride.
HRESULT CRecordingDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride)
{
  HRESULT result = CheckDraw(type, primitiveCount);
  if (result == D3D_OK && vertices == nullptr)
    result = D3DERR_INVALIDCALL;
  m_Record->Add(m_Record->IsCounting() ? std::string()
                                       : Line("DrawPrimitiveUP(" + PrimitiveTypeName(type) + ", " +
                                                  std::to_string(primitiveCount) + ", " + std::to_string(stride) + ")",
                                              result));
  return result;
}

// Both arrays come from the caller, and the index format has to be a real one, because no index
// buffer is there to supply it. The arrays are not read, so indices outside the given vertex range
// go unnoticed.
HRESULT CRecordingDevice::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount,
                                                 UINT primitiveCount, const void* indices, D3DFORMAT indexFormat,
                                                 const void* vertices, UINT stride)
{
  HRESULT result = CheckDraw(type, primitiveCount);
  if (result == D3D_OK && (vertices == nullptr || indices == nullptr || IndexSize(indexFormat) == 0))
    result = D3DERR_INVALIDCALL;
  m_Record->Add(m_Record->IsCounting() ? std::string()
                                       : Line("DrawIndexedPrimitiveUP(" + PrimitiveTypeName(type) + ", " +
                                                  std::to_string(minIndex) + ", " + std::to_string(vertexCount) +
                                                  ", " + std::to_string(primitiveCount) + ", " +
                                                  FormatName(indexFormat) + ", " + std::to_string(stride) + ")",
                                              result));
  return result;
}
