/*
 * Turns password digests into Argon2id strings for storage and checks digests against them, using
 * libsodium, which Initialize must have set up first.
 */
#include "passwordhashing.h"

#include <sodium.h>

#include <cstring>

// sodium_init answers 1 when it has already run, so a repeated call succeeds too.
bool CArgon2PasswordHasher::Initialize() { return sodium_init() >= 0; }

CString CArgon2PasswordHasher::Hash(const CString& digest)
{
  char stored[crypto_pwhash_STRBYTES] = {};
  // The string written carries its own salt and cost settings, so Verify needs nothing else. A
  // failure, such as too little memory, gives an empty string.
  if (crypto_pwhash_str_alg(stored, digest.GetCharPtr(), static_cast<unsigned long long>(digest.GetLength()),
                            PASSWORD_HASH_PASSES, PASSWORD_HASH_MEMORY, crypto_pwhash_ALG_ARGON2ID13) != 0)
    return CString();
  CString result(stored);
  sodium_memzero(stored, sizeof stored);
  return result;
}

bool CArgon2PasswordHasher::IsStoredForm(const CString& stored) const
{
  static const char* const PREFIX = crypto_pwhash_argon2id_STRPREFIX;
  // Strictly shorter, so that Verify's zeroed buffer keeps a closing zero after the copy.
  return stored.GetLength() < static_cast<int>(crypto_pwhash_STRBYTES) &&
         std::strncmp(stored.GetCharPtr(), PREFIX, std::strlen(PREFIX)) == 0;
}

bool CArgon2PasswordHasher::Verify(const CString& stored, const CString& digest)
{
  if (!IsStoredForm(stored))
    return false;
  // The library compares in constant time; its string buffer must be of its own size.
  char buffer[crypto_pwhash_STRBYTES] = {};
  std::memcpy(buffer, stored.GetCharPtr(), static_cast<size_t>(stored.GetLength()));
  return crypto_pwhash_str_verify(buffer, digest.GetCharPtr(), static_cast<unsigned long long>(digest.GetLength())) == 0;
}
