// CColor: a red, green, blue and alpha quadruple of floats (0 to 1), read from the data language as a
// brace block of three or four numbers. Its keyword field (the persistent base's, "none" at the start) is
// copied with it. So far what the map's definitions and the graphical objects ask of it.
#pragma once

#include "script/persistent.h"

class CColor : public CPersistent
{
public:
  // Opaque white.
  CColor() = default;
  CColor(float red, float green, float blue, float alpha);

  void Set(float red, float green, float blue, float alpha);

  float GetRed() const { return m_Red; }
  float GetGreen() const { return m_Green; }
  float GetBlue() const { return m_Blue; }
  float GetAlpha() const { return m_Alpha; }
  // All four components above 0.999.
  bool IsOpaqueWhite() const { return m_OpaqueWhite; }
  // Packed A8R8G8B8, each component × 255 truncated; a component outside 0 to 1 counts as its nearer end, so
  // it cannot spill into its neighbours' bytes.
  uint32_t ToArgb() const;

  // The block of the current member: red, green and blue, then alpha when a fourth number follows
  // (1 otherwise). A number above 1 is on the 0-255 scale. A token that is no number is reported as
  // malformed and leaves its component as it was.
  void ReadFile(ScriptReader& reader) override;

private:
  void UpdateFlag();

  float m_Red = 1.0f;
  float m_Green = 1.0f;
  float m_Blue = 1.0f;
  float m_Alpha = 1.0f;
  bool m_OpaqueWhite = true;
};
