/*
 * Holds, combines and shows a unit type's relative changes. Values are read from script by key;
 * Add followed by Divide averages several sets, so attacks of 0.100 and 0.200 give 0.150, and
 * BuildText turns the result into coloured text.
 */
#include "unit/unitadjuster.h"

#include "core/log.h"
#include "log/logcategories.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "text/localisedtext.h"

namespace
{
// One line of the text; bad is whether the value hurts the unit.
void AppendLine(CString& text, const char* nameKey, CFixedPoint shown, bool bad)
{
  // Unchanged values leave no trace, not even a separator, so an adjuster without changes adds
  // nothing to the text.
  if (shown == 0)
    return;
  if (!text.IsEmpty())
    text += ", ";
  text += GetText(TEXT_TAG, nameKey).ToString(GetDisplayGrammar()) + " ";
  text += bad ? "\xA7R" : "\xA7G";
  // Only the plus has to be written; a negative number brings its own sign.
  if (shown > 0)
    text += "+";
  text += CString(shown, 1) + "%\xA7W";
}
} // namespace

void CUnitAdjuster::Add(const CUnitAdjuster& other)
{
  m_Attack += other.m_Attack;
  m_Defence += other.m_Defence;
  m_Movement += other.m_Movement;
  m_Attrition += other.m_Attrition;
}

void CUnitAdjuster::Scale(CFixedPoint factor)
{
  m_Attack *= factor;
  m_Defence *= factor;
  m_Movement *= factor;
  m_Attrition *= factor;
}

void CUnitAdjuster::Divide(CFixedPoint divisor)
{
  m_Attack /= divisor;
  m_Defence /= divisor;
  m_Movement /= divisor;
  m_Attrition /= divisor;
}

void CUnitAdjuster::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_ATTACK: reader.ReadFixedPoint(m_Attack); return;
  case KEYWORD_DEFENCE: reader.ReadFixedPoint(m_Defence); return;
  case KEYWORD_MOVEMENT: reader.ReadFixedPoint(m_Movement); return;
  case KEYWORD_ATTRITION: reader.ReadFixedPoint(m_Attrition); return;
  default:
    // A block value is passed whole by the reader; a plain value went with the key.
    KLOG(LOG_ERROR) << "unknown key '" << reader.GetKeyToken().GetText() << "' in file " << reader.GetFileName()
                    << std::endl;
    return;
  }
}

void CUnitAdjuster::BuildText(CString& text) const
{
  // Attack of 0.100 is shown as +10.0%.
  AppendLine(text, "UA_ATTACK", m_Attack * 100, m_Attack < 0);
  AppendLine(text, "UA_DEFENCE", m_Defence * 100, m_Defence < 0);
  AppendLine(text, "UA_MOVEMENT", m_Movement * 100, m_Movement < 0);
  // Attrition is already in percent, so it is not multiplied, and its colour test is reversed
  // because more attrition hurts.
  AppendLine(text, "UA_ATTRITION", m_Attrition, m_Attrition > 0);
}
