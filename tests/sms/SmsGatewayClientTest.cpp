/*
 * Runs the gateway client against a local server that plays the gateway and checks both the exact
 * request the client builds and the reply it reports. The fixture builds the server first and
 * points both gateway addresses at it; each test starts one request and then waits in finish() for
 * the finished signal before reading the server's record. The tests cover percent-encoding of
 * credit-query values, the XML body of the other gateway's credit query, bulk bodies passed on
 * byte for byte, an HTTP error status, a time-out, a refused connection, and the rule of one
 * request at a time with cancel.
 */
#include "SmsGatewayClient.h"

#include "CoreAppEnvironment.h"
#include "GatewayTestServer.h"
#include "Iso88599.h"
#include "Utf8Text.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

// Every request goes to the local server that plays the gateway.
class SmsGatewayClientTest : public ::testing::Test {
protected:
    // server is declared before client, so it is already built when its baseUrl() is read in the
    // client's initializer.
    SmsGatewayClientTest() : client(endpointsAt(server.baseUrl(), 10000)) {}

    // Only the two gateway addresses and the time-out are set; signUp keeps its default.
    static SmsEndpoints endpointsAt(const QString& base, int timeoutMs) {
        SmsEndpoints e;
        e.netGsm = base;
        e.mutlucell = base;
        e.timeoutMs = timeoutMs;
        return e;
    }

    SmsGatewayReply finish() {
        // The spy is attached after the request was started, so finish() relies on finished
        // arriving later, when spy.wait runs the event loop.
        QSignalSpy spy(&client, &SmsGatewayClient::finished);
        EXPECT_TRUE(spy.wait(15000));
        EXPECT_FALSE(client.isBusy());
        // On a missed signal a default reply is returned, so the field checks fail instead of
        // reading from an empty spy; first().first() is the first argument of the first emission.
        return spy.isEmpty() ? SmsGatewayReply{} : spy.first().first().value<SmsGatewayReply>();
    }

    GatewayTestServer server;
    SmsGatewayClient client;
};

TEST_F(SmsGatewayClientTest, NetGsmCreditQueryIsAGetWithEncodedValues) {
    server.setResponse(200, "00<BR>1250");
    // Both values carry URL-reserved characters (&, =, +, space, #, %) and a non-ASCII letter; in
    // the expected target each reserved character is percent-escaped, and the letter becomes a
    // single %XX escape, so it is encoded in a one-byte character set before escaping.
    ASSERT_TRUE(client.queryCredit(SmsGateway::NetGsm, u("okul&x=1"), u("a+b c#ş%")));
    const SmsGatewayReply r = finish();
    EXPECT_EQ(r.response, u("00<BR>1250"));
    EXPECT_EQ(r.failure, QString());
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.lastRequest().method, QByteArray("GET"));
    EXPECT_EQ(server.lastRequest().target,
              QByteArray("/get_kredi.asp?usercode=okul%26x%3D1&password=a%2Bb%20c%23%FE%25&tip=1"));
}

TEST_F(SmsGatewayClientTest, MutlucellCreditQueryPostsItsDocument) {
    server.setResponse(200, "$1250");
    // The double quote in the user name must come out as &quot; inside the XML attribute, and the
    // non-ASCII letter of the password as one byte, matching the iso-8859-9 declaration.
    ASSERT_TRUE(client.queryCredit(SmsGateway::Mutlucell, u("ok\"ul"), u("şifre")));
    EXPECT_EQ(finish().response, u("$1250"));
    const auto req = server.lastRequest();
    EXPECT_EQ(req.method, QByteArray("POST"));
    EXPECT_EQ(req.target, QByteArray("/smsgw-ws/gtcrdtex"));
    // The content type is form-urlencoded even though the body is an XML document.
    EXPECT_EQ(req.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    EXPECT_EQ(req.body, QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-9\"?><smskredi "
                                   "ka=\"ok&quot;ul\" pwd=\"\xFEifre\" />"));
}

TEST_F(SmsGatewayClientTest, BulkDocumentsGoToEachGatewaysPathUnchanged) {
    // The body holds characters that are special in XML and in URLs, including a bare ]]>, so the
    // byte-for-byte comparison at 185 shows that sendBulk neither escapes nor re-encodes what it
    // is given.
    const QByteArray body = Iso88599::encode(u("<doc>Öğrenci & ]]> +%</doc>"));
    struct Case {
        SmsGateway g;
        const char* path;
    } cases[] = {{SmsGateway::NetGsm, "/xmlbulkhttppost.asp"},
                 {SmsGateway::Mutlucell, "/smsgw-ws/sndblkex"}};
    // A single canned answer serves both cases.
    server.setResponse(200, "00 1234");
    for (const Case& c : cases) {
        // The second case starts only after finish() has seen the client go idle; while busy,
        // sendBulk would return false.
        ASSERT_TRUE(client.sendBulk(c.g, body));
        EXPECT_EQ(finish().response, u("00 1234"));
        const auto req = server.lastRequest();
        EXPECT_EQ(req.method, QByteArray("POST"));
        EXPECT_EQ(req.target, QByteArray(c.path));
        EXPECT_EQ(req.body, body);
        EXPECT_EQ(req.headers.value("content-type"),
                  QByteArray("application/x-www-form-urlencoded"));
    }
}

TEST_F(SmsGatewayClientTest, AnHttpErrorStatusGivesAnEmptyAnswer) {
    // The body of the 500 answer is dropped: the reply's response is empty and only the status is
    // reported.
    server.setResponse(500, "sunucu hatası");
    ASSERT_TRUE(client.sendBulk(SmsGateway::NetGsm, "x"));
    const SmsGatewayReply r = finish();
    EXPECT_EQ(r.response, QString());
    EXPECT_EQ(r.failure, u("HTTP 500"));
    EXPECT_EQ(r.kind, SmsGatewayReply::Failure::HttpStatus);
    EXPECT_EQ(r.httpStatus, 500);
}

TEST_F(SmsGatewayClientTest, ASilentGatewayTimesOut) {
    // A 300 ms time-out against a silent server; finish() waits up to 15 s, so the time-out ends
    // the request first.
    client.setEndpoints(endpointsAt(server.baseUrl(), 300));
    server.setSilent(true);
    ASSERT_TRUE(client.queryCredit(SmsGateway::Mutlucell, u("a"), u("b")));
    const SmsGatewayReply r = finish();
    EXPECT_EQ(r.response, QString());
    EXPECT_EQ(r.failure, u("zaman aşımı"));
    EXPECT_EQ(r.kind, SmsGatewayReply::Failure::TimedOut);
    EXPECT_FALSE(r.cancelled);
    // The request had a connection: the gateway may have acted on it.
    EXPECT_TRUE(r.delivered);
}

// A free port is found by listening on port 0 and letting the server close at the end of the
// block, so a connection to that port is refused.
TEST_F(SmsGatewayClientTest, NoGatewayListeningGivesAnEmptyAnswer) {
    quint16 port = 0;
    {
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
        port = closed.serverPort();
    }
    client.setEndpoints(endpointsAt(QStringLiteral("http://127.0.0.1:%1").arg(port), 5000));
    ASSERT_TRUE(client.sendBulk(SmsGateway::Mutlucell, "x"));
    const SmsGatewayReply r = finish();
    EXPECT_EQ(r.response, QString());
    EXPECT_EQ(r.kind, SmsGatewayReply::Failure::Refused);
    EXPECT_FALSE(r.delivered);
}

TEST_F(SmsGatewayClientTest, OneRequestAtATimeAndCancel) {
    server.setSilent(true);
    QSignalSpy busy(&client, &SmsGatewayClient::busyChanged);
    ASSERT_TRUE(client.sendBulk(SmsGateway::NetGsm, "bir"));
    // While the first request runs, further calls return false and nothing is queued: the server
    // records only "bir".
    EXPECT_FALSE(client.sendBulk(SmsGateway::NetGsm, "iki"));
    EXPECT_FALSE(client.queryCredit(SmsGateway::NetGsm, u("a"), u("b")));
    // Waiting until the server holds the request makes cancel hit a connected request, which is
    // why the reply reports delivered.
    ASSERT_TRUE(server.waitForRequests(1));
    QSignalSpy finished(&client, &SmsGatewayClient::finished);
    client.cancel();
    // finished may already have been emitted inside cancel(), so the count is checked before
    // waiting.
    ASSERT_TRUE(finished.count() == 1 || finished.wait(5000));
    const auto r = finished.first().first().value<SmsGatewayReply>();
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.kind, SmsGatewayReply::Failure::Cancelled);
    EXPECT_TRUE(r.delivered); // it had a connection: the gateway may have it
    EXPECT_EQ(r.response, QString());
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.lastRequest().body, QByteArray("bir"));
    // busyChanged fires once when the request starts and once when it ends; the two refused calls
    // emit nothing.
    EXPECT_EQ(busy.count(), 2);
}

} // namespace
