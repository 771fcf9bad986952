// CShaderMaterial: what the renderer draws for one subset of a mesh: its textures (registry indices, -1 for
// none) and the high-ambient colour it hands its effect. So far what the graphical objects ask of it.
#pragma once

#include <cstdint>

class CShaderMaterial
{
public:
  static constexpr int32_t TEXTURE_SLOTS = 4;

  // A8R8G8B8.
  void SetHighAmbient(uint32_t colour) { m_HighAmbient = colour; }
  uint32_t GetHighAmbient() const { return m_HighAmbient; }
  // The texture of slot 0, by which the scene renderer groups the parts it draws.
  int32_t GetTextureIndex() const { return m_Textures[0]; }
  // A slot outside 0 to 3 is ignored.
  void SetTextureIndex(int32_t slot, int32_t index)
  {
    if (slot >= 0 && slot < TEXTURE_SLOTS)
      m_Textures[slot] = index;
  }

private:
  uint32_t m_HighAmbient = 0;
  int32_t m_Textures[TEXTURE_SLOTS] = {-1, -1, -1, -1};
};
