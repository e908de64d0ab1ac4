#include "platform/MacAddress.h"

#include <gtest/gtest.h>
#include <net/if_arp.h>

namespace {
NetworkAdapter adapter(int type, std::vector<std::uint8_t> address)
{
    return NetworkAdapter{type, std::move(address)};
}
} // namespace

TEST(EthernetAddressText, OnlyEthernetAdaptersInListOrder)
{
    const NetworkAdapter first = adapter(ARPHRD_ETHER, {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0xef});
    const NetworkAdapter second = adapter(ARPHRD_ETHER, {0xaa, 0x0b, 0x00, 0x01, 0xfe, 0x10});
    const NetworkAdapter loopback = adapter(ARPHRD_LOOPBACK, {0, 0, 0, 0, 0, 0});
    const NetworkAdapter wireless = adapter(ARPHRD_IEEE80211, {1, 2, 3, 4, 5, 6});
    const struct {
        const char* why;
        std::vector<NetworkAdapter> adapters;
        std::string text;
    } cases[] = {
        {"no adapter at all", {}, ""},
        {"loopback and wireless contribute nothing", {loopback, wireless}, ""},
        {"one adapter: bytes joined by dashes, none after the last", {first}, "00-1a-2b-3c-4d-ef"},
        {"two adapters follow each other without separator", {first, loopback, second},
         "00-1a-2b-3c-4d-efaa-0b-00-01-fe-10"},
        {"an address of another length keeps its length", {adapter(ARPHRD_ETHER, {0xff, 0x01})}, "ff-01"},
        {"an Ethernet entry without address adds nothing", {adapter(ARPHRD_ETHER, {}), first},
         "00-1a-2b-3c-4d-ef"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ethernetAddressText(c.adapters), c.text) << c.why;
}

TEST(ListNetworkAdapters, MachineListGivesTextOfWholeAddresses)
{
    // Whatever adapters this machine has, its text is made of 6-byte groups.
    const std::string text = getMacAddressString();
    EXPECT_EQ(text.size() % 17, 0u) << text;
    for (const NetworkAdapter& a : listNetworkAdapters())
        EXPECT_LE(a.address.size(), 8u);
}
