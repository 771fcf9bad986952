/*
 * Keeps a fixed array of reference-counted texture slots and fills them by name. Find returns the
 * slot a name already has, or takes a free one, loads the file through the shared read buffer and
 * registers the result; Release empties a slot when its last reference goes. Two maps go with the
 * slots: m_Names leads from a name to its index, and m_SlotOfTexture, kept in step by
 * SetSlotTexture, from a texture back to its slot. LoadTexture and ReloadByName replace a slot's
 * texture under the same index.
 */
#include "gfx/texturehandler.h"

#include "core/exception.h"
#include "core/log.h"
#include "files/virtualfilesystem.h"
#include "gfx/pixelformat.h"
#include "gfx/texturefile.h"
#include "system/systeminterface.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace
{
// The name with "\" made "/", and its ".tga" (the first) made ".dds".
void MakePaths(const CString& name, CString& path, CString& ddsPath)
{
  // "gfx\a.tga" gives "gfx/a.tga" and "gfx/a.dds". Without ".tga" in the name ddsPath stays empty,
  // which callers take as no alternative to look for.
  path = name;
  path.ReplaceAll("\\", "/");
  ddsPath = CString();
  const int at = path.Find(".tga");
  if (at >= 0)
  {
    ddsPath = path;
    ddsPath.replace(static_cast<size_t>(at), 4, ".dds");
  }
}

void LogMissing(const CString& path)
{
  KLOG(LOG_KESTREL_ERROR) << "Couldn't find texture file: " << path << "." << std::endl;
  KLOG(LOG_APPLICATION_DEBUG) << "Couldn't find texture: " << path << std::endl;
}

void LogFailure(const CString& path, HRESULT result)
{
  KLOG(LOG_KESTREL_ERROR) << "D3DXCreateTextureFromFileEx failed for file: " << path
                          << " with error: " << DXGetErrorDescription(result) << std::endl;
  KLOG(LOG_APPLICATION_DEBUG) << "Failed to load texture: " << path << std::endl;
}

// The texture of a file in memory, with the parameters every load of the handler uses.
HRESULT CreateTexture(IDirect3DDevice9* device, const uint8_t* data, UINT size, bool cube, bool volume,
                      D3DXIMAGE_INFO& info, IDirect3DBaseTexture9*& texture)
{
  HRESULT result;
  // cube wins if both flags are set. The loaders write a typed pointer, so each branch has its own
  // local, still null after a failure.
  if (cube)
  {
    IDirect3DCubeTexture9* made = nullptr;
    result = D3DXCreateCubeTextureFromFileInMemoryEx(device, data, size, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                                     D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_DEFAULT, 0, &info, nullptr,
                                                     &made);
    texture = made;
  }
  else if (volume)
  {
    IDirect3DVolumeTexture9* made = nullptr;
    result = D3DXCreateVolumeTextureFromFileInMemoryEx(device, data, size, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT,
                                                       D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                                       D3DX_FILTER_NONE, D3DX_DEFAULT, 0, &info, nullptr, &made);
    texture = made;
  }
  else
  {
    IDirect3DTexture9* made = nullptr;
    // Default sides are padded to powers of two while info keeps the file's size: a 100 × 60 image
    // lies in a 128 × 64 texture. The managed pool allows IsTransparentAt to lock it later.
    result = D3DXCreateTextureFromFileInMemoryEx(device, data, size, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_FROM_FILE, 0,
                                                 D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_DEFAULT, 0,
                                                 &info, nullptr, &made);
    texture = made;
  }
  return result;
}

// Counts 4 bytes a pixel whatever the format, without the smaller levels. Register adds this and
// Release subtracts it, so an entry's size must not change in between.
int64_t MemoryOf(uint32_t width, uint32_t height) { return static_cast<int64_t>(width) * height * 4; }
} // namespace

TextureHandler::TextureHandler() : m_Slots(new TextureEntry[SLOT_COUNT]), m_ReadBuffer(new uint8_t[READ_BUFFER_SIZE]) {}

TextureHandler::~TextureHandler()
{
  for (int32_t index = 0; index < SLOT_COUNT; ++index)
    if (m_Slots[index].texture != nullptr)
      m_Slots[index].texture->Release();
}

int32_t TextureHandler::FindFreeSlot()
{
  int32_t position = m_SearchStart >= SLOT_COUNT ? 0 : m_SearchStart;
  for (int32_t examined = 0; examined < SLOT_COUNT; ++examined)
  {
    if (m_Slots[position].references == 0)
    {
      // The next search starts past this slot, so a freed index comes back late: with 0 to 4 given
      // out and 2 released, 5 is tried first. The slot is not taken until Register sets its count.
      m_SearchStart = position + 1;
      return position;
    }
    position = (position + 1) % SLOT_COUNT;
  }
  m_SearchStart = position;
  return -1;
}

void TextureHandler::Register(int32_t index, const CString& name, IDirect3DBaseTexture9* texture, uint32_t width,
                              uint32_t height)
{
  TextureEntry& entry = m_Slots[index];
  // The slot takes over the caller's reference. The texture may be null: a file that failed to
  // load still gets a slot and a name.
  SetSlotTexture(index, texture);
  entry.name = name;
  entry.width = width;
  entry.height = height;
  entry.references = 1;
  ++m_TextureCount;
  m_MemoryTotal += MemoryOf(width, height);
  // If an older slot has the same name, the name now leads to this one.
  m_Names[name.GetStdString()] = index;
}

int32_t TextureHandler::Find(const CString& name, bool logIfMissing, bool cube)
{
  const auto found = m_Names.find(name.GetStdString());
  if (found != m_Names.end())
  {
    // Counts one reference, to be given back by one Release; cube and logIfMissing have no effect
    // on a name already registered.
    ++m_Slots[found->second].references;
    return found->second;
  }
  // The slot is taken first, so a full registry loads nothing it would have to throw away.
  const int32_t index = FindFreeSlot();
  if (index < 0)
  {
    KLOG(LOG_KESTREL_ERROR) << "Every texture slot is taken; texture not registered: " << name << std::endl;
    return -1;
  }
  uint32_t width = 0, height = 0;
  IDirect3DBaseTexture9* texture = LoadFile(name, &width, &height, logIfMissing, cube);
  Register(index, name, texture, width, height);
  return index;
}

int64_t TextureHandler::ReadIntoBuffer(const CString& path)
{
  try
  {
    VirtualFile file(path, FileStream::TYPE_BINARY, false);
    const int32_t length = file.GetLength();
    // The sign is tested first, as the cast would make a negative length huge. An empty file is
    // not refused here; the texture loader turns down its size of 0.
    if (length < 0 || static_cast<uint32_t>(length) >= READ_BUFFER_SIZE)
      return -1;
    // Overwrites the last file read, so a texture must be made from the buffer before the next
    // read.
    file.Read(m_ReadBuffer.get(), length);
    return length;
  }
  catch (const CException&)
  {
    // The file layer has logged why.
    return -1;
  }
}

IDirect3DBaseTexture9* TextureHandler::LoadFile(const CString& name, uint32_t* width, uint32_t* height,
                                                bool logIfMissing, bool cube)
{
  if (width != nullptr)
    *width = 0;
  if (height != nullptr)
    *height = 0;
  CString path, ddsPath;
  MakePaths(name, path, ddsPath);
  // An existing ".dds" is preferred to the ".tga", and later log messages then name it.
  if (!ddsPath.IsEmpty() && VirtualFileSystem::Exists(ddsPath))
    path = ddsPath;
  if (path.IsEmpty() || !VirtualFileSystem::Exists(path))
  {
    if (logIfMissing)
      LogMissing(path);
    return nullptr;
  }
  const int64_t size = ReadIntoBuffer(path);
  if (size < 0)
    return nullptr;
  D3DXIMAGE_INFO info;
  IDirect3DBaseTexture9* texture = nullptr;
  const HRESULT result = CreateTexture(m_Device, m_ReadBuffer.get(), static_cast<UINT>(size), cube,
                                       name.Find("-VOLUME") >= 0, info, texture);
  if (FAILED(result))
  {
    LogFailure(path, result);
    return nullptr;
  }
  if (width != nullptr)
    *width = info.Width;
  if (height != nullptr)
    *height = info.Height;
  return texture;
}

int32_t TextureHandler::AddTexture(const CString& name, IDirect3DBaseTexture9* texture, uint32_t width, uint32_t height)
{
  // Unlike Find, this does not look the name up: a name in use gets a second slot.
  const int32_t index = FindFreeSlot();
  if (index < 0)
  {
    KLOG(LOG_KESTREL_ERROR) << "Every texture slot is taken; texture not registered: " << name << std::endl;
    // Ownership passes even on failure, so the caller must not release the texture itself.
    if (texture != nullptr)
      texture->Release();
    return -1;
  }
  Register(index, name, texture, width, height);
  return index;
}

void TextureHandler::Release(int32_t index)
{
  if (!IsSlot(index) || m_Slots[index].references <= 0)
    return;
  TextureEntry& entry = m_Slots[index];
  if (--entry.references > 0)
    return;
  --m_TextureCount;
  // Needs the entry's size, and the look-up below its name, so both are cleared last.
  m_MemoryTotal -= MemoryOf(entry.width, entry.height);
  SetSlotTexture(index, nullptr);
  // A name registered again since (AddTexture) belongs to the newer slot.
  const auto found = m_Names.find(entry.name.GetStdString());
  if (found != m_Names.end() && found->second == index)
    m_Names.erase(found);
  entry.name = CString();
  entry.width = entry.height = 0;
}

void TextureHandler::ReleaseByName(const CString& name)
{
  const auto found = m_Names.find(name.GetStdString());
  if (found != m_Names.end())
    Release(found->second);
}

void TextureHandler::ReleaseAll()
{
  for (int32_t index = 0; index < SLOT_COUNT; ++index)
    SetSlotTexture(index, nullptr);
  // With the names gone, the next Find of one loads its file again.
  m_Names.clear();
  m_TextureCount = 0;
}

IDirect3DBaseTexture9* TextureHandler::GetTexture(int32_t index) const
{
  // The pointer is borrowed: no reference is added, so it holds only while the slot keeps the
  // texture.
  return IsSlot(index) ? m_Slots[index].texture : nullptr;
}

IDirect3DBaseTexture9* TextureHandler::FindLoaded(const CString& name) const { return GetTexture(GetIndex(name)); }

int32_t TextureHandler::GetIndex(const CString& name) const
{
  const auto found = m_Names.find(name.GetStdString());
  return found != m_Names.end() ? found->second : -1;
}

void TextureHandler::GetTextureSize(int32_t index, uint32_t& width, uint32_t& height) const
{
  width = IsSlot(index) ? m_Slots[index].width : 0;
  height = IsSlot(index) ? m_Slots[index].height : 0;
}

void TextureHandler::GetTextureSizeByName(const CString& name, uint32_t& width, uint32_t& height) const
{
  GetTextureSize(GetIndex(name), width, height);
}

CString TextureHandler::GetTextureName(int32_t index) const { return IsSlot(index) ? m_Slots[index].name : CString(); }

int32_t TextureHandler::GetReferenceCount(int32_t index) const { return IsSlot(index) ? m_Slots[index].references : 0; }

bool TextureHandler::LoadTexture(int32_t index, bool cube)
{
  if (!IsSlot(index) || m_Slots[index].references <= 0)
    return false;
  TextureEntry& entry = m_Slots[index];
  // The old texture goes first, so a failure below leaves the slot registered but empty, and
  // pointers taken from it earlier must not be used.
  SetSlotTexture(index, nullptr);
  // "\" becomes "/" before the ".dds" look-up on the disc, where "\" separates nothing.
  CString path, ddsPath;
  MakePaths(entry.name, path, ddsPath);
  // Asks the system interface, where LoadFile asks the virtual file system; the chosen path must
  // still exist in the latter.
  if (!ddsPath.IsEmpty() && GetSystem()->FileExists(ddsPath))
    path = ddsPath;
  if (path.IsEmpty() || !VirtualFileSystem::Exists(path))
  {
    LogMissing(path);
    return false;
  }
  const int64_t size = ReadIntoBuffer(path);
  if (size < 0)
    return false;
  D3DXIMAGE_INFO info;
  IDirect3DBaseTexture9* texture = nullptr;
  const HRESULT result =
      CreateTexture(m_Device, m_ReadBuffer.get(), static_cast<UINT>(size), cube, false, info, texture);
  if (FAILED(result))
  {
    LogFailure(path, result);
    return false;
  }
  SetSlotTexture(index, texture);
  return true;
}

bool TextureHandler::ReloadByName(const CString& name)
{
  int32_t index = GetIndex(name);
  // Names are keyed as registered, so "gfx/a.tga" is tried again as "gfx\a.tga".
  if (index < 0)
  {
    CString backslashed = name;
    backslashed.ReplaceAll("/", "\\");
    index = GetIndex(backslashed);
  }
  return index >= 0 && LoadTexture(index, false);
}

void TextureHandler::WriteReport() const
{
  std::ostringstream text;
  text << "Texture manager info:\n--------------------\n\nNumber of textures: " << m_TextureCount << "\n\nTextures:\n";
  for (int32_t index = 0; index < SLOT_COUNT; ++index)
  {
    const TextureEntry& entry = m_Slots[index];
    if (entry.references <= 0)
      continue;
    if (entry.texture != nullptr)
      text << entry.name << " (" << entry.references << ")  [" << entry.width << "x" << entry.height << "]\n";
    else
      text << " *** ERROR *** " << entry.name << " (" << entry.references << ")  This texture wasn't loaded!\n";
  }
  text << "\nMemory (not very accurate): " << m_MemoryTotal;
  KLOG(LOG_APPLICATION_DEBUG) << text.str() << std::endl;
}

void TextureHandler::SetSlotTexture(int32_t index, IDirect3DBaseTexture9* texture)
{
  IDirect3DBaseTexture9*& held = m_Slots[index].texture;
  if (held != nullptr)
  {
    // Erased before the release, since a later texture could be given the same address and be
    // taken for this slot's.
    m_SlotOfTexture.erase(held);
    held->Release();
  }
  held = texture;
  if (texture != nullptr)
    m_SlotOfTexture[texture] = index;
}

bool TextureHandler::IsTransparentAt(int32_t x, int32_t y, IDirect3DBaseTexture9* texture, uint16_t frame,
                                     uint16_t frameCount) const
{
  // Where the texel cannot be examined the answer is false, that is, not transparent; the same
  // goes for the failures below.
  if (texture == nullptr || texture->GetType() != D3DRTYPE_TEXTURE)
    return false;
  auto* texture2D = static_cast<IDirect3DTexture9*>(texture);
  D3DSURFACE_DESC desc;
  if (FAILED(texture2D->GetLevelDesc(0, &desc)))
    return false;
  // At least 1, for the division and for clamp's bounds. Frames count from 1, and 0 is taken as
  // the first.
  const uint32_t frames = std::max<uint32_t>(frameCount, 1);
  const uint32_t current = std::clamp<uint32_t>(frame, 1, frames);
  // A texture padded to powers of two holds its frames in the image's size, not the level's; the padding is
  // never drawn.
  uint32_t width = desc.Width, height = desc.Height;
  const auto slot = m_SlotOfTexture.find(texture);
  if (slot != m_SlotOfTexture.end())
  {
    const TextureEntry& entry = m_Slots[slot->second];
    // The registered size is used only if it fits the level: a 100 × 60 image of 2 frames in a 128
    // × 64 texture has frames 50 wide, not 64.
    if (entry.width > 0 && entry.width <= desc.Width && entry.height > 0 && entry.height <= desc.Height)
    {
      width = entry.width;
      height = entry.height;
    }
  }
  const int64_t frameWidth = width / frames;
  if (x < 0 || y < 0 || x >= frameWidth || static_cast<uint32_t>(y) >= height)
    return true;
  // Multiplying before dividing spreads the remainder: 11 pixels in 3 frames make frames 3 wide,
  // and frame 3 starts at 22 / 3 = 7, not at 6.
  const uint32_t column = (current - 1) * width / frames + static_cast<uint32_t>(x);
  const uint32_t row = static_cast<uint32_t>(y);

  const bool blocks = desc.Format == D3DFMT_DXT1 || desc.Format == D3DFMT_DXT3 || desc.Format == D3DFMT_DXT5;
  if (!blocks && desc.Format != D3DFMT_A8R8G8B8 && desc.Format != D3DFMT_A8B8G8R8)
    return false;
  D3DLOCKED_RECT locked;
  if (FAILED(texture2D->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
    return false;
  const auto* bits = static_cast<const uint8_t*>(locked.pBits);
  uint32_t alpha;
  // Pitch spans a row of blocks in the DXT formats and a row of texels in the other two, which
  // both keep alpha in a texel's fourth byte.
  if (blocks)
  {
    // The texel's 4 × 4 block, decoded (a DXT3 block's alpha is its texel's nibble).
    const uint8_t* block = bits + static_cast<size_t>(row / 4) * static_cast<size_t>(locked.Pitch) +
                           static_cast<size_t>(column / 4) * DescribeTextureFormat(desc.Format).blockBytes;
    // Column 55, row 9 lies in block 13 of block row 2, as texel 1 * 4 + 3 = 7.
    alpha = DecodeDXT(desc.Format, block, 4, 4)[(row % 4) * 4 + column % 4] >> 24;
  }
  else
    alpha = bits[static_cast<size_t>(row) * static_cast<size_t>(locked.Pitch) + static_cast<size_t>(column) * 4 + 3];
  texture2D->UnlockRect(0);
  return alpha == 0;
}
