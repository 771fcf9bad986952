// CFileList: a folder and the music files in it, with the position of the file played last. In the data
// language a block of "dir" and any number of "file" members.
#pragma once

#include "core/array.h"
#include "core/string.h"
#include "script/persistent.h"

#include <cstdint>
#include <memory>

class DiscFile;

class CFileList : public CPersistent
{
public:
  CFileList() = default;
  // A copy takes the folder and the files; its position starts at 0.
  CFileList(const CFileList& other);
  CFileList& operator=(const CFileList& other);
  ~CFileList() override = default;

  // "dir" sets the folder, each "file" appends a name; other keys are skipped and reported.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  void SetFolder(const CString& folder) { m_Folder = folder; }
  void AddFile(const CString& file) { m_Files.push_back(file); }

  // The folder followed directly by the name at the position (no separator is put between them); empty
  // outside the list.
  CString GetFileName(int32_t position) const;
  // Opens folder + name at the position as a disc file for reading. Outside the list: CFileException
  // "Failed to read musicfile " + position.
  std::unique_ptr<DiscFile> GetFile(int32_t position) const;
  bool IsEmpty() const { return m_Files.empty(); }
  // Moves to the next file, back to 0 after the last, and answers the new position.
  int32_t NextPosition();

  int32_t GetPosition() const { return m_Position; }
  int32_t GetCount() const { return static_cast<int32_t>(m_Files.size()); }
  const CString& GetFolder() const { return m_Folder; }

private:
  CArray<CString> m_Files;
  CString m_Folder;
  int32_t m_Position = 0;
};
