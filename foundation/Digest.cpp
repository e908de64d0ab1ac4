// The single-block DES routines of OpenSSL 3 are deprecated in favour of EVP, whose DES
// cipher lives in the legacy provider that is not loaded by default.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "foundation/Digest.h"

#include <QCryptographicHash>
#include <openssl/des.h>

#include <algorithm>
#include <cstring>

namespace {
// Copies up to 8 bytes; the bytes that are missing stay zero.
void loadBlock(const char* bytes, int size, DES_cblock& block)
{
    std::memset(block, 0, sizeof block);
    std::memcpy(block, bytes, size_t(std::min(size, int(sizeof block))));
}

void makeSchedule(const QByteArray& key, DES_key_schedule& schedule)
{
    DES_cblock keyBlock;
    loadBlock(key.constData(), key.size(), keyBlock);
    DES_set_key_unchecked(&keyBlock, &schedule);
}

void runBlock(const char* bytes, int size, DES_key_schedule& schedule, bool encrypt, char* out)
{
    DES_cblock input;
    loadBlock(bytes, size, input);
    DES_cblock output;
    DES_ecb_encrypt(&input, &output, &schedule, encrypt ? DES_ENCRYPT : DES_DECRYPT);
    std::memcpy(out, output, sizeof output);
}
} // namespace

QByteArray md5(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
}

QByteArray desBlock(const QByteArray& data, const QByteArray& key, bool encrypt)
{
    return desEcb(data.left(8).leftJustified(8, '\0'), key, encrypt);
}

QByteArray desEcb(const QByteArray& data, const QByteArray& key, bool encrypt)
{
    DES_key_schedule schedule;
    makeSchedule(key, schedule);
    QByteArray result((data.size() + 7) / 8 * 8, Qt::Uninitialized);
    for (int offset = 0; offset < data.size(); offset += 8)
        runBlock(data.constData() + offset, data.size() - offset, schedule, encrypt, result.data() + offset);
    return result;
}

QByteArray decodeShaderPack(const QByteArray& bytes)
{
    // Built at run time so the key does not sit in the binary as one piece.
    static const unsigned char parts[8] = {0x1e, 0x35, 0x37, 0x3f, 0x6b, 0x33, 0x0c, 0x62};
    QByteArray key(8, '\0');
    for (int i = 0; i < 8; ++i)
        key[i] = char(parts[i] ^ (0x56 + i));
    return desEcb(bytes, key, false);
}
