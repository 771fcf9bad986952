/*
 * Holds an flock lock through an open descriptor, which the destructor closes; a lock held
 * elsewhere clears m_First, and other failures leave it set.
 */
#include "posix/instancelock.h"

#include "core/codepage.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

CInstanceLock::CInstanceLock(const CString& path)
{
  // O_CLOEXEC keeps a program started through exec from inheriting the descriptor and with it the
  // lock.
  m_File = open(Cp1252ToUtf8(path.GetStdString()).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (m_File < 0)
    return;
  int result = 0;
  do
    result = flock(m_File, LOCK_EX | LOCK_NB);
  while (result != 0 && errno == EINTR);
  if (result != 0 && errno == EWOULDBLOCK)
    m_First = false;
}

CInstanceLock::~CInstanceLock()
{
  if (m_File >= 0)
    close(m_File);
}
