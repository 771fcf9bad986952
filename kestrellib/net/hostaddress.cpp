/*
 * Finds this machine's name and address and converts IPv4 addresses to and from text through ENet.
 * The address text is derived from the name, and each is filled under its own once flag, so
 * concurrent first callers wait for one lookup. A lookup that fails leaves its text empty and is
 * not repeated.
 */
#include "net/hostaddress.h"

#include "net/sessionconnection.h"

#include <enet/enet.h>

#include <array>
#include <mutex>

const CString& GetLocalHostName()
{
  static std::once_flag once;
  static CString name;
  std::call_once(once,
                 []
                 {
                   InitializeNetwork();
                   // gethostname comes with the socket layer that ENet includes on every platform it runs on.
                   std::array<char, 256> buffer{};
                   // The zeroed buffer withholds its last byte from the call, so a name cut at 255
                   // characters still ends in a null.
                   if (gethostname(buffer.data(), buffer.size() - 1) == 0)
                     name = CString(buffer.data());
                 });
  return name;
}

const CString& GetLocalHostAddressText()
{
  static std::once_flag once;
  static CString text;
  std::call_once(once,
                 []
                 {
                   uint32_t address = 0;
                   if (!GetLocalHostName().IsEmpty() && ResolveAddress(GetLocalHostName(), address))
                     text = AddressToText(address);
                 });
  return text;
}

CString AddressToText(uint32_t address)
{
  ENetAddress enetAddress{};
  enetAddress.host = address;
  std::array<char, 64> buffer{};
  if (enet_address_get_host_ip(&enetAddress, buffer.data(), buffer.size()) != 0)
    return CString();
  return CString(buffer.data());
}

bool ResolveAddress(const CString& text, uint32_t& address)
{
  if (text.IsEmpty() || !InitializeNetwork())
    return false;
  ENetAddress enetAddress{};
  // A name lookup that fails tries the text as a dotted address.
  if (enet_address_set_host(&enetAddress, text.GetCharPtr()) != 0)
    return false;
  // Written only on success: a failed lookup leaves the caller's value alone.
  address = enetAddress.host;
  return true;
}
