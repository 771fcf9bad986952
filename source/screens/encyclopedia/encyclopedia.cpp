/*
 * Joins two program-wide settings, the site's address and the function that opens an address,
 * whenever a page is asked for.
 */
#include "screens/encyclopedia/encyclopedia.h"

#include "core/log.h"

#include <utility>

namespace
{
// A static inside the function exists from its first use, so the address can be set even while
// other globals are still being initialised.
CString& Address()
{
  static CString address;
  return address;
}

std::function<void(const CString&)>& Opener()
{
  static std::function<void(const CString&)> opener;
  return opener;
}
} // namespace

const CString& GetEncyclopediaAddress() { return Address(); }

void SetEncyclopediaAddress(const CString& address) { Address() = address; }

void SetAddressOpener(std::function<void(const CString& address)> opener) { Opener() = std::move(opener); }

void OpenEncyclopediaPage(const CString& pageKey, const CString&)
{
  if (pageKey.IsEmpty())
    return;
  const CString address = GetEncyclopediaAddress() + pageKey;
  KLOG(LOG_KERNEL_RELEASE) << "Opening the encyclopedia page " << address << std::endl;
  if (Opener())
    Opener()(address);
}
