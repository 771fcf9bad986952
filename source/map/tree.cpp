/*
 * Reads a tree kind's density and texture from script; every other key goes to the base class.
 */
#include "map/tree.h"

#include "core/fixedpoint.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

void CTree::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_TREE_DENSITY:
  {
    CFixedPoint density;
    // Raw values count thousandths: 0.25 arrives as 250. A failed read keeps the old density.
    if (reader.ReadFixedPoint(density))
      m_Density = static_cast<float>(density.GetRaw()) / 1000.0f;
    break;
  }
  case KEYWORD_TEXTURE:
    reader.ReadString(m_Texture);
    break;
  default:
    CPersistent::ReadMember(reader, key);
    break;
  }
}
