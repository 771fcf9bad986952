// DiscFile: a file on the real disc, by a path relative to the current folder.
#pragma once

#include "files/filestream.h"

#include <cstdio>
#include <string>

class DiscFile : public FileStream
{
public:
  enum EMode
  {
    READ,
    WRITE,
    APPEND,
  };

  DiscFile(const std::string& path, EMode mode);
  DiscFile(const DiscFile&) = delete;
  DiscFile& operator=(const DiscFile&) = delete;
  ~DiscFile() override;

  void Write(const void* data, size_t size) override;
  void Flush() override;

private:
  std::string m_Path;
  std::FILE* m_File;
};
