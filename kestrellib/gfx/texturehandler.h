// TextureHandler: the registry of textures loaded from image files. Callers ask for a file by name and get
// a small handle, the slot index (0 to 9999; -1 is no texture); each file is loaded once, its references are
// counted, and the texture goes when the last holder lets go. A name whose file failed to load stays
// registered without a texture, so it is not tried again. A ".dds" file beside a requested ".tga" file is
// loaded instead. Textures live in the managed pool, so they outlive a device reset.
#pragma once

#include "core/string.h"
#include "gfx/device.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

class TextureHandler
{
public:
  static constexpr int32_t SLOT_COUNT = 10000;
  // Files of this size or more are not loaded.
  static constexpr uint32_t READ_BUFFER_SIZE = 16 * 1024 * 1024;

  struct TextureEntry
  {
    // Null when the slot is free or its file did not load.
    IDirect3DBaseTexture9* texture = nullptr;
    CString name;
    uint32_t width = 0;
    uint32_t height = 0;
    // 0: a free slot.
    int32_t references = 0;
  };

  TextureHandler();
  TextureHandler(const TextureHandler&) = delete;
  TextureHandler& operator=(const TextureHandler&) = delete;
  // Releases every texture.
  virtual ~TextureHandler();

  // The device of all later loads; not owned.
  void SetDevice(IDirect3DDevice9* device) { m_Device = device; }

  // The slot of the name with one more reference; an unregistered name is loaded (LoadFile) and registered
  // with one reference even when the load failed. -1 (with an error line) when every slot is taken.
  int32_t Find(const CString& name, bool logIfMissing = true, bool cube = false);
  // Loads the file into a new texture that the caller owns, without registering it: a cube texture with
  // `cube`, a volume texture when the name holds "-VOLUME", else a 2D one. Sizes are the file's (0 when nothing
  // loaded); either may be null. Null when the file is missing, too large or cannot be made into a texture.
  IDirect3DBaseTexture9* LoadFile(const CString& name, uint32_t* width, uint32_t* height, bool logIfMissing, bool cube);
  // Registers a texture the caller made, with one reference; the handler owns it from then on. -1 (with an
  // error line, the texture released) when every slot is taken.
  int32_t AddTexture(const CString& name, IDirect3DBaseTexture9* texture, uint32_t width, uint32_t height);

  // Drops one reference; at 0 the texture is released and the name forgotten.
  void Release(int32_t index);
  // The same for the slot of a name; an unregistered name changes nothing.
  void ReleaseByName(const CString& name);
  // Releases every texture and forgets every name, at the graphics object's end; the slots keep their names,
  // sizes and references.
  void ReleaseAll();

  // Null for -1 and for indices outside the slots.
  IDirect3DBaseTexture9* GetTexture(int32_t index) const;
  // The texture of a registered name; no reference is added and nothing is loaded.
  IDirect3DBaseTexture9* FindLoaded(const CString& name) const;
  // -1 when the name is not registered.
  int32_t GetIndex(const CString& name) const;
  // (0, 0) for indices outside the slots and for unregistered names.
  void GetTextureSize(int32_t index, uint32_t& width, uint32_t& height) const;
  void GetTextureSizeByName(const CString& name, uint32_t& width, uint32_t& height) const;
  // Empty for indices outside the slots.
  CString GetTextureName(int32_t index) const;
  int32_t GetTextureCount() const { return m_TextureCount; }
  // Width × height × 4 summed over the registered slots, whatever their format and levels.
  int64_t GetMemoryTotal() const { return m_MemoryTotal; }
  // References of a slot; 0 for a free slot and for indices outside the slots.
  int32_t GetReferenceCount(int32_t index) const;

  // Loads a registered slot's file again into the slot (a 2D texture, or a cube one with `cube`); its size and
  // references stay. False for a free slot and when the load fails, which leaves the slot registered
  // without a texture.
  bool LoadTexture(int32_t index, bool cube);
  // Reloads the slot of the name, also found written with "\" for "/"; false when neither is registered.
  bool ReloadByName(const CString& name);

  // Logs what the handler holds as one line on "Application debug".
  void WriteReport() const;

  // Whether the texel under the point has alpha 0 in a texture whose width holds frameCount frames side by
  // side; frame counts from 1 (0 counts as 1, above the count as the last). The frames divide the image's
  // size as registered (the file's, not the padded level's). Points outside the frame answer true; textures
  // that are not 2D, and formats without alpha, false.
  bool IsTransparentAt(int32_t x, int32_t y, IDirect3DBaseTexture9* texture, uint16_t frame, uint16_t frameCount) const;

private:
  // A free slot, searched from the rotating start; -1 when all are taken.
  int32_t FindFreeSlot();
  void Register(int32_t index, const CString& name, IDirect3DBaseTexture9* texture, uint32_t width, uint32_t height);
  bool IsSlot(int32_t index) const { return index >= 0 && index < SLOT_COUNT; }
  // Reads the file whole into the read buffer; its size, or -1 when it is too large or unreadable.
  int64_t ReadIntoBuffer(const CString& path);
  // The slot's texture becomes `texture` (null: none), kept in the slot of each texture.
  void SetSlotTexture(int32_t index, IDirect3DBaseTexture9* texture);

  std::unique_ptr<TextureEntry[]> m_Slots;
  // Byte-wise, case-sensitive.
  std::map<std::string, int32_t> m_Names;
  // The slot that holds each texture, for IsTransparentAt's frame widths.
  std::unordered_map<const IDirect3DBaseTexture9*, int32_t> m_SlotOfTexture;
  IDirect3DDevice9* m_Device = nullptr;
  int32_t m_TextureCount = 0;
  // Kept in 64 bits: two textures of 16,384 × 16,384 already pass 2^31.
  int64_t m_MemoryTotal = 0;
  std::unique_ptr<uint8_t[]> m_ReadBuffer;
  // Where the next free-slot search starts.
  int32_t m_SearchStart = 0;
};
