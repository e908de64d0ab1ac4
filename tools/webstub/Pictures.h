#pragma once

#include <string>

// PNG bytes of a QR code (libqrencode) that holds text; empty when the text cannot be coded.
std::string qrCodePng(const std::string& text);
// PNG bytes of the stand-in's advertising picture.
std::string adImagePng();
