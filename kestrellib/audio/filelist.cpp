#include "audio/filelist.h"

#include "core/exception.h"
#include "files/discfile.h"

#include <string>

CFileList::CFileList(const CFileList& other) : m_Files(other.m_Files), m_Folder(other.m_Folder) {}

CFileList& CFileList::operator=(const CFileList& other)
{
  if (this != &other)
  {
    m_Files = other.m_Files;
    m_Folder = other.m_Folder;
    m_Position = 0;
  }
  return *this;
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
  ++m_Position;
  if (m_Position >= GetCount())
    m_Position = 0;
  return m_Position;
}
