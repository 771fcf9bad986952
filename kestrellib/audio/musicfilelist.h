// CMusicFileList: the music files the music device plays in turn: a folder, the file names in the order the
// music configuration gives them, and the index of the track that plays now.
#pragma once

#include "core/string.h"
#include "script/persistent.h"

#include <cstdint>
#include <vector>

class CMusicFileList : public CPersistent
{
public:
  CMusicFileList() = default;
  // The same folder and names; the copy starts at the first track.
  CMusicFileList(const CMusicFileList& other);
  // Takes the keyword, names and folder of the other list and starts again at the first track.
  CMusicFileList& operator=(const CMusicFileList& other);

  // "dir" replaces the folder, "file" appends a name.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  // The next track, back to the first after the last.
  int32_t NextIndex();
  void ResetIndex() { m_Index = 0; }
  // -1 on an empty list, so that the next NextIndex gives 0.
  void SetLastIndex() { m_Index = static_cast<int32_t>(m_Files.size()) - 1; }
  // The folder and the name joined as they stand (no separator is added); empty outside the list.
  CString GetTrackPath(int32_t index) const;

  int32_t GetIndex() const { return m_Index; }
  int32_t GetCount() const { return static_cast<int32_t>(m_Files.size()); }

private:
  std::vector<CString> m_Files;
  CString m_Folder;
  int32_t m_Index = 0;
};

// The list the music device plays from, alive for the whole process.
CMusicFileList& GetMusicFileList();
