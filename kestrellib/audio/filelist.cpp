/*
 * Fills a music list from script members and turns positions in it into full file names or opened
 * disc files. Names keep the order they were added in, and the position wraps round within them.
 * Looking up a name or opening a file takes an explicit position and does not move the stored one.
 */
#include "audio/filelist.h"

#include "core/exception.h"
#include "files/discfile.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

#include <string>

CFileList::CFileList(const CFileList& other) : CPersistent(other), m_Files(other.m_Files), m_Folder(other.m_Folder) {}

CFileList& CFileList::operator=(const CFileList& other)
{
  // Assigning a list to itself must not rewind it, so the position survives here.
  if (this != &other)
  {
    m_Files = other.m_Files;
    m_Folder = other.m_Folder;
    m_Position = 0;
  }
  return *this;
}

void CFileList::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key != KEYWORD_DIR && key != KEYWORD_FILE)
  {
    CPersistent::ReadMember(reader, key);
    return;
  }
  CString text;
  if (!reader.ReadString(text))
    return;
  if (key == KEYWORD_DIR)
    m_Folder = text;
  else
    AddFile(text);
}

CString CFileList::GetFileName(int32_t position) const
{
  if (position < 0 || position >= GetCount())
    return CString();
  return m_Folder + m_Files[static_cast<size_t>(position)];
}

std::unique_ptr<DiscFile> CFileList::GetFile(int32_t position) const
{
  if (position < 0 || position >= GetCount())
    throw CFileException(__LINE__, __FILE__, "Failed to read musicfile " + std::to_string(position));
  return std::make_unique<DiscFile>(GetFileName(position), FileStream::TYPE_BINARY, false);
}

int32_t CFileList::NextPosition()
{
  // An empty list gives 0, which GetFileName answers with an empty name.
  ++m_Position;
  if (m_Position >= GetCount())
    m_Position = 0;
  return m_Position;
}
