/*
 * Keeps the hasher in use as a bare pointer, replaced without deleting the former one, and tests
 * text for digest form, refusing capital letters.
 */
#include "lobby/passwordhasher.h"

namespace
{
CPasswordHasher* s_Hasher = nullptr;
}

void SetPasswordHasher(CPasswordHasher* hasher) { s_Hasher = hasher; }

CPasswordHasher* GetPasswordHasher() { return s_Hasher; }

bool IsPasswordDigest(const CString& text)
{
  if (text.GetLength() != 32)
    return false;
  for (int i = 0; i < text.GetLength(); ++i)
  {
    const char c = text.GetCharPtr()[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
      return false;
  }
  return true;
}
