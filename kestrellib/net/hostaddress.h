// Addresses of the network transports: this machine's name and address, and the texts of IPv4 addresses.
// Addresses are 32-bit in network byte order, as ENet keeps them.
#pragma once

#include "core/string.h"

#include <cstdint>

// This machine's host name as the operating system gives it (at most 255 characters), read once per process.
const CString& GetLocalHostName();
// The dotted text of the first IPv4 address the host name resolves to, read once per process; empty when the
// name does not resolve.
const CString& GetLocalHostAddressText();
// The dotted text of an address.
CString AddressToText(uint32_t address);
// A host name (its first IPv4 address) or, failing that, a dotted address; false when it is neither.
bool ResolveAddress(const CString& text, uint32_t& address);
