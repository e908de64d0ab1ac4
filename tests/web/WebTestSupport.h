#pragma once

#include "support/WebStandIn.h"

#include "web/HttpTransport.h"
#include "web/WebHost.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <gtest/gtest.h>

// A stand-in web service for each test, with the program's requests pointed at it and
// time-outs short enough that a test that waits on a silent server ends quickly.
class StandInTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(standIn.start()) << standIn.error().toStdString();
        setWebHost(standIn.host());
        setHttpTimeouts({2, 2});
    }
    void TearDown() override { setHttpTimeouts(HttpTimeouts()); }

    WebStandIn standIn;
};

// What one httpGet handed its handler.
struct GetReply {
    int calls = 0;
    QByteArray body;
    bool isError = false;
};

inline GetReply get(const QString& path, bool absoluteUrl = false)
{
    GetReply reply;
    httpGet(path, [&reply](QByteArray body, bool isError) {
        ++reply.calls;
        reply.body = body;
        reply.isError = isError;
    }, absoluteUrl);
    return reply;
}

inline QString sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// A loopback port that nothing listens on: bound once by the system's choice, then freed.
int refusedPort();
