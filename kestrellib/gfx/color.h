// CColor: a red, green, blue and alpha quadruple of floats (0 to 1), read from and written to the data
// language as a brace block of three or four numbers. Its keyword field (the persistent base's, "none" at the
// start) is copied with it. Also the battle-arrow palette, the one list of colours the engine keeps.
#pragma once

#include "script/persistent.h"

#include <cstdint>
#include <vector>

// The four components handed around as plain values (device colours, effect constants).
struct ColorValues
{
  float red = 0.0f;
  float green = 0.0f;
  float blue = 0.0f;
  float alpha = 0.0f;
};

class CColor : public CPersistent
{
public:
  // Opaque white.
  CColor() = default;
  CColor(float red, float green, float blue, float alpha);
  explicit CColor(const ColorValues& values);
  // Lighter (factor above 1: each of red, green and blue moves to 1 − (1 − c) / factor) or darker (below 1:
  // c × factor); factor 1 copies. Alpha is kept.
  CColor(const CColor& colour, float factor);
  CColor(const CColor&) = default;
  CColor& operator=(const CColor&) = default;

  void Set(float red, float green, float blue, float alpha);
  // From a packed A8R8G8B8 value, each byte / 255.
  void SetArgb(uint32_t argb);

  float GetRed() const { return m_Red; }
  float GetGreen() const { return m_Green; }
  float GetBlue() const { return m_Blue; }
  float GetAlpha() const { return m_Alpha; }
  ColorValues GetComponents() const { return {m_Red, m_Green, m_Blue, m_Alpha}; }
  // All four components above 0.999.
  bool IsOpaqueWhite() const { return m_OpaqueWhite; }
  // Every component above -1: a colour filled with -1 stands for one not given.
  bool IsValid() const;
  // Packed A8R8G8B8, each component × 255 truncated; a component outside 0 to 1 counts as its nearer end, so
  // it cannot spill into its neighbours' bytes.
  uint32_t ToArgb() const;
  // Each component c of width w bits as (2^w − 1) × c truncated, blue in the lowest bits, then green, red and
  // alpha. Components are clamped to 0 to 1 as in ToArgb, so none spills into the next channel.
  uint32_t Pack(int32_t blueBits, int32_t greenBits, int32_t redBits, int32_t alphaBits) const;
  // The value the map keeps per province beside ToArgb's: the same packing.
  uint32_t GetPacked() const { return ToArgb(); }

  // Red, green and blue times k, capped at 1; alpha as it was.
  CColor Scale(float k) const;
  // from + (to − from) × fraction per component, the fraction clamped to 0 to 1.
  static CColor Lerp(const CColor& from, const CColor& to, float fraction);
  // A hue drawn by a generator of its own (seeded with the seed when it is positive, unseeded otherwise) at
  // full saturation and value, each of red, green and blue capped at 0.99; alpha is kept.
  void SetRandomHue(int32_t seed);

  // The block of the current member: red, green and blue, then alpha when a fourth number follows
  // (1 otherwise). A number above 1 is on the 0-255 scale. A token that is no number is reported as
  // malformed and leaves its component as it was.
  void ReadFile(ScriptReader& reader) override;
  // " { r g b [a ]}" and a line end, each component as c × 255 truncated; alpha only when it is not 1.
  void Write(ScriptWriter& writer) const override;

private:
  void UpdateFlag();

  float m_Red = 1.0f;
  float m_Green = 1.0f;
  float m_Blue = 1.0f;
  float m_Alpha = 1.0f;
  bool m_OpaqueWhite = true;
};

// Hue (0 to 1, one turn), value and saturation to red, green and blue, by the six sectors of the hue.
void HsvToRgb(double hue, double value, double saturation, double& red, double& green, double& blue);

// The battle arrows' colours by arrow group, filled from the battle-plan settings.
class ArrowColorList
{
public:
  static void Clear() { Colors().clear(); }
  static void Add(const CColor& colour) { Colors().push_back(colour); }
  static int32_t GetCount() { return static_cast<int32_t>(Colors().size()); }
  // The colour at a position below the count; DefaultArrowColor elsewhere.
  static const CColor& Get(int32_t position);

private:
  static std::vector<CColor>& Colors();
};

// Opaque magenta, for arrow groups beyond the list.
extern const CColor DefaultArrowColor;
