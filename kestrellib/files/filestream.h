// FileStream: the engine's abstract file. Failures throw CFileException.
#pragma once

#include <cstddef>
#include <string>

class FileStream
{
public:
  virtual ~FileStream() = default;

  virtual void Write(const void* data, size_t size) = 0;
  virtual void Flush() = 0;

  void WriteString(const std::string& text) { Write(text.data(), text.size()); }
};
