// CContinent: a named group of provinces of the map's continent file; the continent "lake" holds the
// map's lakes, and the screens that list continents leave it out.
#pragma once

#include "core/list.h"
#include "core/string.h"
#include "gfx/color.h"
#include "script/persistent.h"

#include <cstdint>

class CContinent : public CPersistent
{
public:
  // The name is the localised text of the key; white.
  explicit CContinent(const CString& key);

  // The block's bare tokens, each read as a decimal integer, appended to the provinces in order.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  virtual CString GetName() const { return m_Name; }
  virtual CString GetTag() const { return m_Key; }
  // The key is not "lake" (exact comparison).
  bool IsNotLake() const { return m_Key != "lake"; }
  const CList<int32_t>& GetProvinces() const { return m_Provinces; }
  CColor GetColor() const { return m_Colour; }
  void SetColor(const CColor& colour) { m_Colour = colour; }

protected:
  CList<int32_t> m_Provinces;

private:
  CString m_Key;
  CString m_Name;
  CColor m_Colour;
};
