/*
 * Collects a folder and track names from script members, joins them into paths and steps an index
 * round the tracks. One process-wide list is built on first use.
 */
#include "audio/musicfilelist.h"

#include "script/keywords.h"
#include "script/scriptreader.h"

CMusicFileList::CMusicFileList(const CMusicFileList& other)
    : CPersistent(other), m_Files(other.m_Files), m_Folder(other.m_Folder)
{
}

CMusicFileList& CMusicFileList::operator=(const CMusicFileList& other)
{
  CPersistent::operator=(other);
  m_Files = other.m_Files;
  m_Folder = other.m_Folder;
  m_Index = 0;
  return *this;
}

void CMusicFileList::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_DIR)
    reader.ReadString(m_Folder);
  else if (key == KEYWORD_FILE)
  {
    CString name;
    if (reader.ReadString(name))
      m_Files.push_back(name);
  }
  else
    CPersistent::ReadMember(reader, key);
}

int32_t CMusicFileList::NextIndex()
{
  // With three names the index runs 0, 1, 2, 0. From -1 it goes to 0, and an empty list stays at
  // 0.
  m_Index = m_Index + 1 >= GetCount() ? 0 : m_Index + 1;
  return m_Index;
}

CString CMusicFileList::GetTrackPath(int32_t index) const
{
  if (index < 0 || index >= GetCount())
    return CString();
  return m_Folder + m_Files[static_cast<size_t>(index)];
}

CMusicFileList& GetMusicFileList()
{
  static CMusicFileList list;
  return list;
}
