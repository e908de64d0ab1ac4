#include "platform/MacAddress.h"

#include <cstdio>
#include <ifaddrs.h>
#include <net/if_arp.h>
#include <netpacket/packet.h>
#include <sys/socket.h>

std::vector<NetworkAdapter> listNetworkAdapters()
{
    std::vector<NetworkAdapter> adapters;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return adapters;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET)
            continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        NetworkAdapter adapter;
        adapter.hardwareType = link->sll_hatype;
        const int length = link->sll_halen < sizeof link->sll_addr ? link->sll_halen : sizeof link->sll_addr;
        adapter.address.assign(link->sll_addr, link->sll_addr + length);
        adapters.push_back(std::move(adapter));
    }
    freeifaddrs(list);
    return adapters;
}

std::string ethernetAddressText(const std::vector<NetworkAdapter>& adapters)
{
    std::string text;
    for (const NetworkAdapter& adapter : adapters) {
        if (adapter.hardwareType != ARPHRD_ETHER)
            continue;
        for (std::size_t i = 0; i < adapter.address.size(); ++i) {
            char digits[3];
            std::snprintf(digits, sizeof digits, "%02x", adapter.address[i]);
            if (i > 0)
                text += '-';
            text += digits;
        }
    }
    return text;
}

std::string getMacAddressString()
{
    return ethernetAddressText(listNetworkAdapters());
}
