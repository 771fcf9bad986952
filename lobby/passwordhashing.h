// The lobby server's stored credentials: Argon2id strings made by libsodium over the client's password digest.
// Where the accounts once held the plain password or its MD5 digest (salted, for other games), they now hold only
// this string; rows of those older forms are refused at the login, never migrated.
#pragma once

#include "lobby/passwordhasher.h"

// Chosen once: one verification stays in the tens of milliseconds on the server's one thread.
inline constexpr unsigned long long PASSWORD_HASH_PASSES = 2;
inline constexpr size_t PASSWORD_HASH_MEMORY = size_t(19) * 1024 * 1024;

class CArgon2PasswordHasher : public CPasswordHasher
{
public:
  // False when libsodium cannot start; nothing else of this class may run then.
  static bool Initialize();
  CString Hash(const CString& digest) override;
  bool Verify(const CString& stored, const CString& digest) override;
  bool IsStoredForm(const CString& stored) const override;
};
