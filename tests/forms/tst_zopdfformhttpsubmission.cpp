// Form data posted to a server of the test's own on 127.0.0.1: what arrives, what the user
// is told, and what is never sent.
#include "app/zosettingvalue.h"
#include "forms/zopdfformhttpsubmission.h"
#include "tests/forms/zotestboxrecorder.h"
#include "tests/view/viewtesthelpers.h"

#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace ZoViewTest;

namespace {

// Runs ZoPDFFormHttpSubmission::submit against a server in the same process and compares what that
// server received with the message boxes that were shown. A table row supplies address, data,
// canned response and the answer to the question; the test fills in the port, submits, then checks
// titles, texts and the number of connections. Server and test share one thread, so a request is
// read only while an event loop turns. The setting under this key outlives a single test and is
// therefore reset after each one.
const QString askKey = QStringLiteral("security/ask_before_submit_form_data_to_url");

// Takes whole requests (headers and a Content-Length body) and answers each with the
// canned response; an empty response leaves the request unanswered.
class LocalHttpServer : public QTcpServer
{
public:
    explicit LocalHttpServer(const QByteArray &p_response) : response(p_response)
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One signal may find several connections queued, so the loop drains them all.
            while (QTcpSocket *socket = nextPendingConnection()) {
                ++connections;
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { take(socket); });
            }
        });
        // Port 0 lets the system pick a free port, which the tests then read from serverPort(). A
        // failed listen shows only through isListening().
        listen(QHostAddress::LocalHost, 0);
    }

    // Counted when the connection is accepted, before any byte is read, so 0 means that nobody
    // even connected.
    int connections = 0;
    QByteArray method;
    QByteArray contentType;
    QByteArray body;
    // Stays true after the first whole request; a later one on the same server overwrites method,
    // contentType and body.
    bool requestComplete = false;

private:
    // Runs at every readyRead and may see only a piece of the request, so it returns early until
    // headers and body are complete. The buffer belongs to the server and not to the socket, which
    // requires requests to come one after another.
    void take(QTcpSocket *p_socket)
    {
        buffer += p_socket->readAll();
        const int end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        // Without a Content-Length header this stays 0, and the request counts as complete at the
        // blank line.
        int length = 0;
        for (const QByteArray &line : lines) {
            const QByteArray lower = line.trimmed().toLower();
            if (lower.startsWith("content-length:"))
                length = lower.mid(15).trimmed().toInt();
            // The name is matched in the lowered copy, but the value is cut from the original
            // line, so its case reaches the comparison unchanged. 13 is the length of
            // "content-type:".
            if (lower.startsWith("content-type:"))
                contentType = line.trimmed().mid(13).trimmed();
        }
        // The 4 is the blank line's "\r\n\r\n". With the header end at index 100 and a
        // Content-Length of 20, the request is whole at 124 bytes.
        if (buffer.size() < end + 4 + length)
            return;
        method = lines.first().split(' ').first();
        body = buffer.mid(end + 4, length);
        requestComplete = true;
        // Emptied so that the next request starts at index 0; the early returns above must leave
        // the buffer alone, since they wait for the rest.
        buffer.clear();
        if (!response.isEmpty()) {
            p_socket->write(response);
            // Qt closes the socket only after the pending response has been written out.
            p_socket->disconnectFromHost();
        }
    }

    QByteArray response;
    QByteArray buffer;
};

} // namespace

class TstZoPDFFormHttpSubmission : public QObject
{
    Q_OBJECT

private:
    ZoPdfTest::EngineScope engine;

private slots:
    void initTestCase()
    {
        QVERIFY(engine.started);
        // Straight to the test's server, whatever proxy the machine names.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    }

    // Qt Test calls this after every test function and every data row, so an "Always allow" stored
    // by one cannot remove the question from the next.
    void cleanup() { zoSetFallbackSettingValue(askKey, QVariant()); }

    void outcomes_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("response");
        // An int, because the column holds message box buttons as well as the recorder's own
        // ReturnKey.
        QTest::addColumn<int>("questionAnswer");
        QTest::addColumn<bool>("cancelWaiting");
        QTest::addColumn<bool>("arrives");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("lastText");

        const QString local = QStringLiteral("http://127.0.0.1:%1/submit");
        // The field value holds a zero byte and bytes that are not valid UTF-8. A detour through a
        // C string would cut the data short and one through text would change it, and the
        // comparison of the body would show either.
        static const char fdfBytes[] =
            "%FDF-1.2\n1 0 obj<</FDF<</Fields[<</T(a)/V(\xe4\x00\xff)>>]>>>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n";
        // The length is given explicitly because the constructor would otherwise stop at the zero
        // byte; the 1 taken off is the literal's own terminator.
        const QByteArray fdf(fdfBytes, sizeof(fdfBytes) - 1);
        const QByteArray ok = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        const QByteArray found =
            "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:9/elsewhere\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        const QByteArray missing = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        // The waiting box of a quick answer may come and go unseen: the titles leave it out.
        const QStringList sent = {"Warning", "Information"};
        const QStringList failed = {"Warning", "Error"};
        const QStringList refused = {"Warning", "Error"};
        const int allow = ZoMessageBoxAllow;

        QTest::newRow("posted and acknowledged") << local << fdf << ok << allow << false << true << sent
                                                 << "Document form data successfully sent.";
        QTest::newRow("a redirection is a failure, not followed")
            << local << fdf << found << allow << false << true << failed << "302";
        QTest::newRow("not found") << local << fdf << missing << allow << false << true << failed << "Not Found";
        QTest::newRow("Cancel while waiting aborts without a message")
            << local << fdf << QByteArray() << allow << true << true << QStringList{"Warning"}
            << QString();
        QTest::newRow("ftp sends nothing") << QStringLiteral("ftp://127.0.0.1:%1/submit") << fdf << ok << allow << false
                                           << false << refused << "Only http and https";
        QTest::newRow("file sends nothing") << QStringLiteral("file:///tmp/form%1") << fdf << ok << allow << false
                                            << false << refused << "Only http and https";
        QTest::newRow("empty address") << QString() << fdf << ok << allow << false << false << refused
                                       << "Empty destination url.";
        QTest::newRow("no data") << local << QByteArray() << ok << allow << false << false << refused
                                 << "No data to send.";
        // The cast matters: Qt Test checks each value streamed into a row against the column's
        // declared type, here int.
        QTest::newRow("No sends nothing and says nothing")
            << local << fdf << ok << int(ZoMessageBoxNo) << false << false << QStringList{"Warning"} << QString();
        QTest::newRow("Return in the question answers No")
            << local << fdf << ok << int(ZoTestBoxRecorder::ReturnKey) << false << false << QStringList{"Warning"}
            << QString();
    }

    void outcomes()
    {
        QFETCH(QString, url);
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, response);
        QFETCH(int, questionAnswer);
        QFETCH(bool, cancelWaiting);
        QFETCH(bool, arrives);
        QFETCH(QStringList, titles);
        QFETCH(QString, lastText);
        ViewFixture fixture(1);
        QVERIFY(fixture.isLoaded());
        LocalHttpServer server(response);
        QVERIFY(server.isListening());
        // Only addresses with a marker get the port; the empty one has to stay empty. The file
        // address takes the number as part of its name.
        if (url.contains(QLatin1String("%1")))
            url = url.arg(server.serverPort());
        QHash<QString, int> answers{{"Warning", questionAnswer}, {"Information", ZoMessageBoxOk},
                                    {"Error", ZoMessageBoxOk}};
        ZoTestBoxRecorder boxes(answers);
        // The waiting box is cancelled once the request has arrived and waits for its answer.
        QTimer cancelWhenArrived;
        cancelWhenArrived.setInterval(10);
        connect(&cancelWhenArrived, &QTimer::timeout, &server, [&server] {
            if (!server.requestComplete)
                return;
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<ZoMessageBox *>(widget);
                // Until a visible box carries the zoTestSeen property nothing is clicked, and the
                // timer tries again 10 ms later.
                if (box && box->isVisible() && box->property("zoTestSeen").toBool()
                    && box->windowTitle() == QLatin1String("Please wait"))
                    box->button(ZoMessageBoxCancel)->click();
            }
        });
        if (cancelWaiting)
            cancelWhenArrived.start();
        ZoPDFFormHttpSubmission::submit(fixture.documentView.get(), data, url);
        QStringList seen = boxes.titles();
        seen.removeAll(QStringLiteral("Please wait"));
        QCOMPARE(seen, titles);
        QVERIFY(boxes.shown.first().text.contains(url));
        if (!lastText.isEmpty())
            QVERIFY2(boxes.shown.last().text.contains(lastText), qPrintable(boxes.shown.last().text));
        if (cancelWaiting) {
            // Cancelled only once seen: the box that waits in the engine's callback keeps
            // every other window from input.
            QCOMPARE(boxes.titles().last(), QStringLiteral("Please wait"));
            QVERIFY(boxes.shown.last().applicationModal);
        }
        if (arrives) {
            // A row that cancels passes at once, as its click already required a complete request.
            // For the others the macro keeps the event loop turning until the server has read
            // everything.
            QTRY_VERIFY(server.requestComplete || cancelWaiting);
            if (server.requestComplete) {
                QCOMPARE(server.method, QByteArray("POST"));
                QCOMPARE(server.body, data);
                QCOMPARE(server.contentType, QByteArray("application/vnd.fdf"));
            }
        }
        QCOMPARE(server.connections, arrives ? 1 : 0);
    }

    // "Always allow" stops the question: the next submission goes without one.
    void alwaysAllowStopsAsking()
    {
        ViewFixture fixture(1);
        QVERIFY(fixture.isLoaded());
        LocalHttpServer server("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
        ZoTestBoxRecorder boxes({{"Warning", ZoMessageBoxAlwaysAllow}, {"Information", ZoMessageBoxOk}});
        ZoPDFFormHttpSubmission::submit(fixture.documentView.get(), "a=1", url);
        QCOMPARE(zoSettingValue(askKey).toBool(), false);
        ZoPDFFormHttpSubmission::submit(fixture.documentView.get(), "a=2", url);
        QStringList seen = boxes.titles();
        seen.removeAll(QStringLiteral("Please wait"));
        QCOMPARE(seen, QStringList({"Warning", "Information", "Information"}));
        QCOMPARE(server.body, QByteArray("a=2"));
        QCOMPARE(server.contentType, QByteArray("application/x-www-form-urlencoded"));
    }

    // Without a view there is neither a question nor a connection, although address and data would
    // do.
    void noViewSendsNothing()
    {
        LocalHttpServer server("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
        ZoTestBoxRecorder boxes({{"Warning", ZoMessageBoxAllow}});
        ZoPDFFormHttpSubmission::submit(nullptr, "a=1", QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort()));
        QVERIFY(boxes.shown.isEmpty());
        QCOMPARE(server.connections, 0);
    }

    // Text and count belong to the caller and carry the state from call to call. The first five
    // errors get a line each, and the sixth and seventh share one line of dots.
    void sevenErrorsListFiveAndAnEllipsis()
    {
        QString text;
        int count = 0;
        for (int i = 1; i <= 7; ++i)
            ZoPDFFormHttpSubmission::collectError(&text, &count, QStringLiteral("error %1").arg(i));
        QCOMPARE(text, QStringLiteral("error 1\nerror 2\nerror 3\nerror 4\nerror 5\n...\n"));
    }

    void contentTypes_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("type");
        QTest::newRow("FDF") << QByteArray("%FDF-1.2\n") << "application/vnd.fdf";
        QTest::newRow("PDF") << QByteArray("%PDF-1.7\n") << "application/pdf";
        QTest::newRow("XFDF") << QByteArray("<?xml version=\"1.0\"?>\n<xfdf xmlns=\"x\">") << "application/vnd.adobe.xfdf";
        // The FDF mark stands inside a value here, so only a match at the start of the data may
        // decide the type.
        QTest::newRow("fields") << QByteArray("name=a&b=%FDF") << "application/x-www-form-urlencoded";
    }

    void contentTypes()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, type);
        QCOMPARE(ZoPDFFormHttpSubmission::contentTypeOf(data), type);
    }
};

QTEST_MAIN(TstZoPDFFormHttpSubmission)
#include "tst_zopdfformhttpsubmission.moc"
