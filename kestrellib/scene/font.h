// CFont: a font the graphics object keeps by name in its font tables. Drawing and measuring come with the
// bitmap and TrueType fonts.
#pragma once

#include "core/string.h"
#include "script/persistent.h"

class CFont : public CPersistent
{
public:
  explicit CFont(const CString& name = CString()) : m_Name(name) {}

  const CString& GetName() const { return m_Name; }
  void SetName(const CString& name) { m_Name = name; }

  // Told by the graphics object around a device reset: a font drawn through the device gives up its
  // device state and takes it again.
  virtual void OnLostDevice() {}
  virtual void OnResetDevice() {}

private:
  CString m_Name;
};
