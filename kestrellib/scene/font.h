// CFont: a font the graphics object keeps by name in its font tables. Drawing comes with the bitmap and
// TrueType fonts; until they measure their glyphs, a font measures every byte alike.
#pragma once

#include "core/string.h"
#include "script/persistent.h"

#include <cstdint>

class CFont : public CPersistent
{
public:
  explicit CFont(const CString& name = CString()) : m_Name(name) {}

  const CString& GetName() const { return m_Name; }
  void SetName(const CString& name) { m_Name = name; }

  // The colour code: this byte ("\xA7") and the letter after it select a colour and take no width.
  static constexpr char COLOUR_CODE = '\xA7';
  // The width in pixels of the text's widest line; a negative length measures up to the terminating zero.
  virtual int32_t GetTextWidth(const char* text, int32_t length) const;
  void SetByteWidth(int32_t width) { m_ByteWidth = width; }

  // Told by the graphics object around a device reset: a font drawn through the device gives up its
  // device state and takes it again.
  virtual void OnLostDevice() {}
  virtual void OnResetDevice() {}

private:
  CString m_Name;
  int32_t m_ByteWidth = 8;
};
