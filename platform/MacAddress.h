#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One network interface as the system lists it: its hardware type (ARPHRD_*) and address.
struct NetworkAdapter {
    int hardwareType = 0;
    std::vector<std::uint8_t> address;
};

// The interfaces in the system's order, from getifaddrs (its AF_PACKET entries); empty
// when the list cannot be read.
std::vector<NetworkAdapter> listNetworkAdapters();

// The hardware addresses of the Ethernet adapters only, each as lower-case two-digit hex
// bytes joined by "-", the adapters one directly after the other.
std::string ethernetAddressText(const std::vector<NetworkAdapter>& adapters);

// ethernetAddressText of this machine's adapters; the login sends it.
std::string getMacAddressString();
