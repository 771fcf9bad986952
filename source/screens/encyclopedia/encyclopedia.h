// The online encyclopedia's site on this machine, and its articles handed to the desktop's web browser.
#pragma once

#include "core/string.h"

#include <functional>

// The scheme and host, without a trailing "/"; the page keys of the data are paths on it. Empty until set.
const CString& GetEncyclopediaAddress();
void SetEncyclopediaAddress(const CString& address);
// What hands an address to the browser; the program sets the platform's. Without one the address is only logged.
void SetAddressOpener(std::function<void(const CString& address)> opener);
// The article of the page key in the browser, the address logged first; nothing for an empty key. The title is not
// used.
void OpenEncyclopediaPage(const CString& pageKey, const CString& title);
