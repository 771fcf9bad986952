/*
 * Reads the four script members of a floating text's type and passes other keys on to
 * C3dObjectType.
 */
#include "scene/animatedmaptexttype.h"

#include "core/log.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

void CAnimatedMapTextType::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_SPEED:
    reader.ReadFloat(m_Speed);
    break;
  case KEYWORD_TEXTBLOCK:
  {
    // Comparing the count before and after shows whether this block had errors, whatever went
    // wrong earlier in the file.
    const int32_t errors = reader.GetTotalErrorCount();
    reader.ReadObject(m_TextBlock);
    if (reader.GetTotalErrorCount() != errors)
      KLOG(LOG_KESTREL_ERROR) << "Error reading textblock in file " << reader.GetFileName() << std::endl;
    break;
  }
  case KEYWORD_POSITION:
    reader.ReadVector3(m_Position);
    break;
  case KEYWORD_SCALE:
    reader.ReadFloat(m_Scale);
    break;
  default:
    C3dObjectType::ReadMember(reader, key);
    break;
  }
}
