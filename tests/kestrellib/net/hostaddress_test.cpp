/*
 * Checks that addresses resolve and print correctly for the loopback, for empty text and for this
 * machine itself.
 */
#include "net/hostaddress.h"

#include <gtest/gtest.h>

#include <enet/enet.h>

TEST(HostAddressTest, AddressesReadAndPrintAsDottedText)
{
  // ENet supplies the expected number, so the cases need not assume a byte order.
  ENetAddress loopback{};
  ASSERT_EQ(enet_address_set_host_ip(&loopback, "127.0.0.1"), 0);
  const struct
  {
    const char* text;
    bool resolves;
    uint32_t address;
  } cases[] = {
      {"127.0.0.1", true, loopback.host},
      {"localhost", true, loopback.host},
      {"", false, 0},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.text);
    uint32_t address = 0;
    EXPECT_EQ(ResolveAddress(c.text, address), c.resolves);
    if (c.resolves)
    {
      EXPECT_EQ(address, c.address);
      EXPECT_EQ(AddressToText(address), "127.0.0.1");
    }
  }
  EXPECT_EQ(AddressToText(0), "0.0.0.0");
  // This machine has a name; when it resolves, its text reads back as an address.
  EXPECT_FALSE(GetLocalHostName().IsEmpty());
  uint32_t own = 0;
  // Skipped where the machine's address text is empty, so the test does not depend on the local
  // name resolving.
  if (!GetLocalHostAddressText().IsEmpty())
  {
    EXPECT_TRUE(ResolveAddress(GetLocalHostAddressText(), own));
  }
}
