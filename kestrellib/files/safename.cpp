/*
 * Refuses names that could lead out of a folder, a path being checked part by part.
 */
#include "files/safename.h"

bool IsSafeFileName(const CString& name)
{
  if (name.IsEmpty() || name.Find("..") >= 0)
    return false;
  for (const char c : name.GetStdString())
  {
    // As a signed char a byte from 0x80 up would be negative and fail the test for control
    // characters.
    const unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F || c == '/' || c == '\\' || c == ':')
      return false;
  }
  return !(name == ".");
}

bool IsSafeRelativePath(const CString& path)
{
  CString slashed = path;
  slashed.ReplaceAll("\\", "/");
  const std::string& text = slashed.GetStdString();
  size_t start = 0;
  while (true)
  {
    const size_t end = text.find('/', start);
    // "a\b" checks "a" and "b"; "a/" fails on its empty last part.
    if (!IsSafeFileName(CString(text.substr(start, end == std::string::npos ? std::string::npos : end - start))))
      return false;
    if (end == std::string::npos)
      return true;
    start = end + 1;
  }
}
