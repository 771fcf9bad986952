#include "files/discfile.h"

#include "core/exception.h"

DiscFile::DiscFile(const std::string& path, EMode mode) : m_Path(path)
{
  const char* modes[] = {"rb", "wb", "ab"};
  m_File = std::fopen(path.c_str(), modes[mode]);
  if (m_File == nullptr)
    throw CFileException(__LINE__, "discfile", "Could not open file: " + path);
}

DiscFile::~DiscFile()
{
  if (m_File != nullptr)
    std::fclose(m_File);
}

void DiscFile::Write(const void* data, size_t size)
{
  if (size != 0 && std::fwrite(data, 1, size, m_File) != size)
    throw CFileException(__LINE__, "discfile", "Could not write file: " + m_Path);
}

void DiscFile::Flush()
{
  if (std::fflush(m_File) != 0)
    throw CFileException(__LINE__, "discfile", "Could not flush file: " + m_Path);
}
