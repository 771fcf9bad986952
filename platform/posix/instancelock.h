// The test for a second running instance of the program: an advisory lock on a file in the user's write
// folder, held for the life of the process. A second instance finds the lock taken and goes on.
#pragma once

#include "core/string.h"

class CInstanceLock
{
public:
  // Creates the file when it is missing and tries to lock it; path is a real path (Windows-1252).
  explicit CInstanceLock(const CString& path);
  // Gives the lock up.
  ~CInstanceLock();
  CInstanceLock(const CInstanceLock&) = delete;
  CInstanceLock& operator=(const CInstanceLock&) = delete;

  // False when another process holds the lock. A file that cannot be opened or locked for another
  // reason counts as no other instance.
  bool IsFirstInstance() const { return m_First; }

private:
  int m_File = -1;
  bool m_First = true;
};
