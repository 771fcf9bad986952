// What a window asks of a shield it shows without knowing the flag atlas: the flag of a country (by tag index)
// or of an organisation (by id), or a picture of the texture handler shown whole.
#pragma once

#include <cstdint>

class IFlagShield
{
public:
  virtual void SetFlag(int32_t index, bool organisation) = 0;
  virtual void SetTexture(int32_t textureIndex) = 0;

protected:
  ~IFlagShield() = default;
};
