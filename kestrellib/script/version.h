// CVersion: the record that names a build (a name, two numbers and a minimum value) and the data checksum
// that characterises an installation: each file's 32-bit checksum is logged to "logs/checksum.log" and added
// to the record's data number.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"
#include "script/persistent.h"

#include <cstdint>

// The log every checksum walk appends to, in the write folder.
inline constexpr const char* CHECKSUM_LOG = "logs/checksum.log";

// The checksum of a whole file of the virtual file system; 0 for an empty path or a file that does not
// exist. A file that exists but cannot be opened throws CFileException.
int32_t FileChecksum(const CString& path);

class CVersion : public CPersistent
{
public:
  explicit CVersion(const CString& name = CString());

  // The numbers and the name; the minimum value does not count. Names compare byte for byte.
  bool operator==(const CVersion& other) const;

  // The name followed by four letters derived from the two numbers: "name (ABCD)".
  CString ToString() const;
  int32_t GetData() const { return m_Data; }
  void SetData(int32_t data) { m_Data = data; }
  int32_t GetExecutable() const { return m_Executable; }
  void SetExecutable(int32_t executable) { m_Executable = executable; }
  CFixedPoint GetMinValue() const { return m_MinValue; }
  void SetMinValue(CFixedPoint value) { m_MinValue = value; }
  const CString& GetName() const { return m_Name; }
  void SetName(const CString& name) { m_Name = name; }

  // "executable", "data", "name", then "minValue" only when it is above 0.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  // Checksums the files of the folder whose names end with the extension (every file when it is null),
  // one log line each, in listing order; with recurse, then each sub-folder the same way, depth first.
  // ".", ".." and ".svn" are passed over, as files and as folders.
  void ChecksumDataTree(const CString& folder, const char* extension, bool recurse);
  // Every file of the folder.
  void ChecksumFolder(CString folder, bool recurse);
  // One file, logged (0 when it is missing) and added.
  CVersion& AddFileChecksum(const CString& path);
  // The same, a missing file counting as `missing`.
  CVersion& AddFileChecksum(const CString& path, int32_t missing);
  // The files a pattern such as "folder/*.*" finds on the real disc, added without log lines. Folders are
  // searched with the pattern "*.*" when recurse is set; "." , ".." and ".svn" in any letter case are not.
  void ChecksumDiscPattern(const CString& pattern, bool recurse);

private:
  void Add(int32_t checksum);

  CFixedPoint m_MinValue;
  int32_t m_Executable = 0;
  int32_t m_Data = 0;
  CString m_Name;
};
