// CPasswordHasher: how the lobby server turns a client's password digest into the string it stores, and checks a
// digest against a stored string. The server sets the one it uses at its start; the game sets none, so the
// commands that would need one refuse instead.
#pragma once

#include "core/string.h"

class CPasswordHasher
{
public:
  virtual ~CPasswordHasher() = default;
  // The stored form of the digest, with a random salt of its own; empty when hashing failed.
  virtual CString Hash(const CString& digest) = 0;
  // True when the stored string is of the hasher's own form and accepts the digest. Any other stored form
  // (plain text, a bare or salted MD5 digest, an empty value) is refused.
  virtual bool Verify(const CString& stored, const CString& digest) = 0;
  // True when the stored string is of the hasher's own form, whatever digest it was made from.
  virtual bool IsStoredForm(const CString& stored) const = 0;
};

// Not owned; null unsets it.
void SetPasswordHasher(CPasswordHasher* hasher);
// Null until the server sets one.
CPasswordHasher* GetPasswordHasher();

// 32 lower-case hexadecimal digits, the form clients send a password in.
bool IsPasswordDigest(const CString& text);
