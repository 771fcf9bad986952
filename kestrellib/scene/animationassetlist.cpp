/*
 * Fills a temporary entry from each "animation" block through the entry's own ReadMember, then
 * passes its file and name to the bound AnimationHandler.
 */
#include "scene/animationassetlist.h"

#include "files/virtualfilesystem.h"
#include "scene/animationhandler.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

void CAnimationAssetEntry::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_FILE:
    reader.ReadString(m_File);
    break;
  case KEYWORD_NAME:
    reader.ReadString(m_Name);
    break;
  default:
    CPersistent::ReadMember(reader, key);
    break;
  }
}

void CAnimationAssetList::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key != KEYWORD_ANIMATION)
  {
    CPersistent::ReadMember(reader, key);
    return;
  }
  CAnimationAssetEntry entry;
  entry.ReadFile(reader);
  // LoadAnimation's result is dropped, so a file that yields no clip does not stop the list.
  if (m_Animations != nullptr && !entry.GetFile().IsEmpty() && VirtualFileSystem::Exists(entry.GetFile()))
    m_Animations->LoadAnimation(entry.GetFile(), entry.GetName());
}
