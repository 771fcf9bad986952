/*
 * Fills the two terrain records from script blocks and answers the text and tree-density questions
 * asked of them. The reader hands ReadMember one keyword at a time and the keyword picks the
 * member to fill; both classes pass a keyword they do not know to CPersistent, CTerrain after
 * logging an error. A graphical entry looks its terrain type up in the map while it is being read,
 * so the map must exist and hold that type by then.
 */
#include "map/terrain.h"

#include "core/log.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "map/map_local.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "text/localisedtext.h"

namespace
{
const CFixedPoint MINIMUM_MOVEMENT_COST = CFixedPoint::FromRaw(10);

// COLOUR_SIGN and the letter after it form one code, so the pair must stay together. The second
// code comes before the line break, so the value's colour does not run on into the next label.
void AppendTooltipLine(CString& text, const char* key, CFixedPoint value)
{
  text += GetText(TEXT_TAG, key).ToString(GetDisplayGrammar());
  text += COLOUR_SIGN;
  text += 'Y';
  text += CString(value, 2);
  text += COLOUR_SIGN;
  text += "W\n";
}
} // namespace

CTerrain::CTerrain(const CString& key, int32_t index) : m_Index(index), m_Key(key)
{
  // At most one kind, tested in this order.
  if (key == "plains")
    m_Plains = true;
  else if (key == "mountain")
    m_Mountain = true;
  else if (key == "urban")
    m_Urban = true;
  else if (key == "desert")
    m_Desert = true;
  else if (key == "arctic")
    m_Arctic = true;
}

void CTerrain::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_COLOR:
    reader.ReadObject(m_Colour);
    break;
  case KEYWORD_MOVEMENT_COST:
  {
    CFixedPoint cost;
    // A cost that cannot be read leaves the member as it was and skips the check below.
    if (!reader.ReadFixedPoint(cost))
      break;
    // Zero and negative costs are caught here as well, so a cost stored from a script is always
    // positive.
    if (cost <= MINIMUM_MOVEMENT_COST)
    {
      cost = MINIMUM_MOVEMENT_COST;
      KLOG(LOG_ERROR) << "WARNING: Terrain with movement_cost < 0.01 " << std::endl;
    }
    m_MovementCost = cost;
    break;
  }
  case KEYWORD_IS_WATER:
    reader.ReadBool(m_Water);
    break;
  case KEYWORD_DEFENCE:
  // Both spellings fill the same member: when a block holds the two, the one read last stands. The
  // attack pair below works the same way.
  case KEYWORD_DEFENDER:
    reader.ReadFixedPoint(m_Defence);
    break;
  case KEYWORD_ATTACK:
  case KEYWORD_ATTACKER:
    reader.ReadFixedPoint(m_Attack);
    break;
  case KEYWORD_INLAND_SEA:
    reader.ReadBool(m_InlandSea);
    break;
  case KEYWORD_TEMPERATURE:
    reader.ReadFixedPoint(m_Temperature);
    break;
  case KEYWORD_ATTRITION:
    reader.ReadFixedPoint(m_Attrition);
    break;
  case KEYWORD_HUMIDITY:
    reader.ReadFixedPoint(m_Humidity);
    break;
  case KEYWORD_PRECIPITATION:
    reader.ReadFixedPoint(m_Precipitation);
    break;
  default:
    KLOG(LOG_ERROR) << "unknown key '" << reader.GetKeyToken().GetText() << "' in file " << reader.GetFileName()
                    << std::endl;
    CPersistent::ReadMember(reader, key);
    break;
  }
}

CString CTerrain::GetName() const { return GetText(TEXT_TAG, m_Key).ToString(GetDisplayGrammar()); }

CString CTerrain::GetModifierTooltip() const
{
  CString text;
  AppendTooltipLine(text, "TERRAIN_MOVEMENT_COST", m_MovementCost);
  if (m_Attack.GetRaw() != 0)
    AppendTooltipLine(text, "TERRAIN_ATTACK", m_Attack);
  if (m_Defence.GetRaw() != 0)
    AppendTooltipLine(text, "TERRAIN_DEFENCE", m_Defence);
  if (m_Attrition.GetRaw() != 0)
    AppendTooltipLine(text, "TERRAIN_ATTRITION", m_Attrition);
  return text;
}

CTerrainGraphical::CTerrainGraphical(const CString& key, int32_t index) : m_Index(index), m_Key(key) {}

void CTerrainGraphical::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_TYPE:
  {
    CString name;
    reader.ReadString(name);
    const CMap* map = GetMap();
    // The pointer is looked up once, here, and not again later. Without a map it is null, so users
    // of GetType must allow for that.
    m_Type = map != nullptr ? map->FindTerrainCategory(name) : nullptr;
    break;
  }
  case KEYWORD_COLOR:
    // The order of the numbers is kept because GetTreeDensity derives a density from an index's
    // position in this list.
    ReadBlockMembers(reader,
                     [this](ScriptReader& in, const ScriptToken&)
                     {
                       // The colour map has one slot per palette index: any other number would be written
                       // outside it.
                       int32_t index = 0;
                       if (!IsListElement(in))
                         in.ReportMalformed();
                       else if (in.ReadInt(index, 0, PALETTE_SIZE - 1))
                         m_Colours.push_back(index);
                     });
    break;
  case KEYWORD_ALTITUDE:
    reader.ReadFloat(m_Altitude);
    break;
  case KEYWORD_HAS_TEXTURE:
    reader.ReadBool(m_HasTexture);
    break;
  case KEYWORD_TREE:
    reader.ReadString(m_Tree);
    break;
  case KEYWORD_PRIORITY:
    // The texture slot follows the priority, but only after a successful read; otherwise it keeps
    // its starting value of -1.
    if (reader.ReadInt(m_Priority))
      m_TextureSlot = m_Priority;
    break;
  case KEYWORD_TREE_DENSITY:
    reader.ReadInt(m_TreeDensity);
    break;
  case KEYWORD_OBJECTS:
    ReadBlockMembers(reader,
                     [this](ScriptReader& in, const ScriptToken& token)
                     {
                       float value = 0.0f;
                       // The reverse of the colour list: here every entry needs a name and a plain
                       // number, so bare elements and nested blocks are refused. A repeated name
                       // gives a second entry and does not replace the first.
                       if (IsListElement(in) || in.HasUnreadBlock())
                       {
                         in.ReportMalformed();
                         return;
                       }
                       if (in.ReadFloat(value))
                         m_Objects.emplace_back(token.GetString(), value);
                     });
    break;
  default:
    CPersistent::ReadMember(reader, key);
    break;
  }
}

// With no density of its own and colours 7, 12, 30, index 7 gives 4, 12 gives 3 and 30 gives 2; a
// fifth or later colour gives 0. An index missing from the list gives 4, and a repeated one counts
// at its first position.
int32_t CTerrainGraphical::GetTreeDensity(int32_t paletteIndex) const
{
  if (m_TreeDensity >= 0)
    return m_TreeDensity;
  for (size_t position = 0; position < m_Colours.size(); ++position)
    if (m_Colours[position] == paletteIndex)
      return position >= 4 ? 0 : 4 - static_cast<int32_t>(position);
  return 4;
}
