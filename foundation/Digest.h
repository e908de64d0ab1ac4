#pragma once

#include <QByteArray>

#include <vector>

// The 16 raw bytes of the MD5 digest; things named by it use toHex().
QByteArray md5(const QByteArray& bytes);
// md5 of each message, several at once on one core where it can (DigestLanes.cpp).
std::vector<QByteArray> md5Each(const std::vector<const QByteArray*>& messages);

// DES (ECB) of one 8-byte block: the first 8 bytes of data under the first 8 bytes of key,
// used as they are (no parity or weak-key checks). Missing bytes of either count as zero.
QByteArray desBlock(const QByteArray& data, const QByteArray& key, bool encrypt);
// desBlock over every 8-byte block of data, the last one padded with zero bytes; the result
// is data's length rounded up to a multiple of 8 (deciphering keeps the padding).
QByteArray desEcb(const QByteArray& data, const QByteArray& key, bool encrypt);

// Deciphers an enciphered shader pack under the program's own key.
QByteArray decodeShaderPack(const QByteArray& bytes);
