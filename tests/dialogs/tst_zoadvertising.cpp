// The advert scheduler with injected ticks and clock: the built-in adverts when there is no
// feed address (nothing sent), and feeds served by a local HTTP server on 127.0.0.1: the
// intervals, repeated entries, broken and refused images, capped bodies and addresses that
// are not web addresses.
#include "dialogs/zoadvertising.h"
#include "dialogs/zoweblinks.h"
#include "tests/dialogs/zotestweblinks.h"
#include "tests/support/zotestmain.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QPainter>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// A small HTTP/1.0 server: a fixed body per path, 404 for the rest, and the paths asked for.
class LocalHttpServer : public QObject
{
public:
    LocalHttpServer()
    {
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    bool listen() { return server.listen(QHostAddress::LocalHost); }
    QString url(const QString &p_path) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(server.serverPort()).arg(p_path);
    }

    QMap<QString, QByteArray> bodies;
    QStringList asked;

private:
    void answer(QTcpSocket *p_socket)
    {
        QByteArray &request = pendingRequests[p_socket];
        request += p_socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
        pendingRequests.remove(p_socket);
        const QString path = words.size() > 1 ? QString::fromLatin1(words.at(1)).mid(1) : QString();
        asked.append(path);
        QByteArray response;
        if (bodies.contains(path)) {
            const QByteArray &body = bodies.value(path);
            response = "HTTP/1.0 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
                       "\r\nConnection: close\r\n\r\n" + body;
        } else {
            response = "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        }
        p_socket->write(response);
        p_socket->disconnectFromHost();
    }

    QTcpServer server;
    QMap<QTcpSocket *, QByteArray> pendingRequests;
};

QByteArray imageBytes(const QSize &p_size, const QColor &p_colour, const char *p_format = "PNG")
{
    QImage image(p_size, QImage::Format_RGB32);
    image.fill(p_colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, p_format);
    return bytes;
}

QJsonObject adElement(const QString &p_banner, const QString &p_icon, const QString &p_link = QString())
{
    QJsonObject element{{"img_banner", p_banner}, {"img_icon", p_icon}, {"bg_color", "#306090"}};
    if (!p_link.isNull())
        element.insert(QStringLiteral("link_url"), p_link);
    return element;
}

QByteArray feedBody(const QJsonArray &p_ads, const QJsonObject &p_extra = QJsonObject())
{
    QJsonObject root = p_extra;
    root.insert(QStringLiteral("ads"), p_ads);
    return QJsonDocument(root).toJson();
}

} // namespace

class TstZoAdvertising : public QObject
{
    Q_OBJECT

    std::unique_ptr<ZoAdvertising> ads;
    std::unique_ptr<QSignalSpy> placed;
    std::unique_ptr<LocalHttpServer> server;
    qint64 clockMs = 0;

    // A scheduler whose loop only runs when the test ticks it, on the test's clock.
    void makeScheduler(const QString &p_feedUrl = QString())
    {
        ads = std::make_unique<ZoAdvertising>();
        ads->loopTimer()->stop();
        clockMs = 0;
        ads->setClockForTest([this] { return clockMs; });
        if (!p_feedUrl.isNull())
            ads->setFeedUrlForTest(p_feedUrl);
        placed = std::make_unique<QSignalSpy>(ads.get(), &ZoAdvertising::sPlaceAd);
    }

    ZoAdvertising::ResolvedAd lastPlaced() const
    {
        return placed->isEmpty() ? ZoAdvertising::ResolvedAd()
                                 : placed->last().at(0).value<ZoAdvertising::ResolvedAd>();
    }

    bool repliesPending() const
    {
        if (!ads->networkManager())
            return false;
        for (const QNetworkReply *reply : ads->networkManager()->findChildren<QNetworkReply *>())
            if (!reply->isFinished())
                return true;
        return false;
    }

    // One tick that starts a cycle, the replies awaited, and the tick that ends it.
    void runCycle()
    {
        ads->onLoop();
        QTRY_VERIFY_WITH_TIMEOUT(!repliesPending(), 20000);
        ads->onLoop();
    }

    // The cycle that ends without an advert starts the next one in the same tick, so the
    // feed may be asked for again: count the images only.
    int imagesAsked() const
    {
        return int(std::count_if(server->asked.cbegin(), server->asked.cend(),
                                 [](const QString &p_path) { return !p_path.endsWith(QLatin1String(".json")); }));
    }

    void serveStandardImages()
    {
        server->bodies.insert(QStringLiteral("b1.png"), imageBytes(QSize(160, 60), Qt::red));
        server->bodies.insert(QStringLiteral("i1.png"), imageBytes(QSize(30, 30), Qt::red));
        server->bodies.insert(QStringLiteral("b2.jpg"), imageBytes(QSize(160, 60), Qt::blue, "JPEG"));
        server->bodies.insert(QStringLiteral("i2.jpg"), imageBytes(QSize(30, 30), Qt::blue, "JPEG"));
    }

private slots:
    void initTestCase() { QVERIFY(ZoWebLinkTest::chooseLanguage(QStringLiteral("en"))); }

    void init()
    {
        server = std::make_unique<LocalHttpServer>();
        QVERIFY(server->listen());
    }

    void cleanup()
    {
        placed.reset();
        ads.reset();
        server.reset();
    }

    // The shipped address is empty: nothing is ever sent (no network manager is even made),
    // the eleventh tick places one of the built-in adverts, and the other follows after
    // more than 60 s, and so on.
    void emptyAddressShowsTheBuiltInAdverts()
    {
        QVERIFY(ZoWebLinks::instance()->linksForCurrentLanguage().advertFeedUrl.isEmpty());
        makeScheduler();
        for (int tick = 1; tick <= 10; ++tick)
            ads->onLoop();
        QCOMPARE(placed->count(), 0);
        ads->onLoop();
        QCOMPARE(placed->count(), 1);
        ZoAdvertising::ResolvedAd first = lastPlaced();
        QVERIFY(first.bannerKey.startsWith(QLatin1String("__fallback_banner")));
        QCOMPARE(first.banner.size(), ZoAdvertising::bannerSize);
        QCOMPARE(first.icon.size(), ZoAdvertising::iconSize);
        QCOMPARE(first.backgroundColor, QColor(250, 220, 196));
        QCOMPARE(first.link, ZoWebLinks::instance()->linksForCurrentLanguage().productSite);
        QVERIFY(first.link.startsWith(QLatin1String("https://")));
        QCOMPARE(first.tooltip(QStringLiteral("en")), QStringLiteral("To upgrade to Paperlynx PRO, click here. *"));
        QCOMPARE(first.tooltip(QStringLiteral("fr")), QString());

        for (int round = 0; round < 4; ++round) {
            clockMs += 60000;
            ads->onLoop();
            QCOMPARE(placed->count(), 1 + round);
            clockMs += 1;
            ads->onLoop();
            QCOMPARE(placed->count(), 2 + round);
            QVERIFY(lastPlaced().bannerKey != first.bannerKey);
            first = lastPlaced();
        }
        clockMs += 3600 * 1000;
        ads->onLoop();
        QCOMPARE(ads->requestCount(), 0);
        QCOMPARE(server->asked.size(), 0);
        QVERIFY(!ads->networkManager());
    }

    // Feed addresses that are not web addresses are never asked for.
    void onlyWebAddressesAreFetched_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("file") << QStringLiteral("file:///etc/ads/feed.json");
        QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/feed.json");
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)/feed.json");
        QTest::newRow("no host") << QStringLiteral("http:///feed.json");
    }
    void onlyWebAddressesAreFetched()
    {
        QFETCH(QString, address);
        makeScheduler(address);
        for (int tick = 0; tick < 11; ++tick)
            ads->onLoop();
        QCOMPARE(ads->requestCount(), 0);
        QVERIFY(!ads->networkManager());
        // The built-in adverts all the same.
        QCOMPARE(placed->count(), 1);
    }

    // Switch interval 0.5 s counts as 1 s; a download interval given as a string is ignored
    // (180 s).
    void feedIntervals()
    {
        serveStandardImages();
        server->bodies.insert(QStringLiteral("feed.json"),
                              feedBody({adElement("b1.png", "i1.png"), adElement("b2.jpg", "i2.jpg")},
                                       QJsonObject{{"ad_switch_interval_sec", 0.5}, {"download_interval_sec", "30"}}));
        makeScheduler(server->url(QStringLiteral("feed.json")));
        // The network manager comes with the first request, the first tick's.
        QVERIFY(!ads->networkManager());
        runCycle();
        QVERIFY(ads->networkManager());
        QCOMPARE(placed->count(), 1);
        QCOMPARE(server->asked.size(), 5);
        QVERIFY(lastPlaced().bannerKey.startsWith(server->url(QString())));
        QCOMPARE(lastPlaced().backgroundColor, QColor(0x30, 0x60, 0x90));

        clockMs = 1000;
        ads->onLoop();
        QCOMPARE(placed->count(), 1);
        clockMs = 1001;
        ads->onLoop();
        QCOMPARE(placed->count(), 2);

        clockMs = 179 * 1000;
        ads->onLoop();
        QCOMPARE(server->asked.size(), 5);
        clockMs = 180 * 1000 + 1;
        ads->onLoop();
        QTRY_VERIFY(server->asked.size() > 5);
        QCOMPARE(server->asked.at(5), QStringLiteral("feed.json"));
    }

    // Two elements with the same pair make one entry with the later fields; an element
    // whose image is missing or broken is left out, the others still count.
    void repeatedAndBrokenEntries()
    {
        serveStandardImages();
        server->bodies.insert(QStringLiteral("broken.png"), QByteArray("\x89PNG\r\n\x1a\nnot an image"));
        server->bodies.insert(QStringLiteral("feed.json"),
                              feedBody({adElement("b1.png", "i1.png", "https://first.example/"),
                                        adElement("broken.png", "i2.jpg", "https://broken.example/"),
                                        adElement("missing.png", "i2.jpg", "https://missing.example/"),
                                        adElement("b1.png", "i1.png", "https://second.example/")}));
        makeScheduler(server->url(QStringLiteral("feed.json")));
        runCycle();
        QCOMPARE(placed->count(), 1);
        QCOMPARE(lastPlaced().link, QStringLiteral("https://second.example/"));
        // The only ready advert comes again at each switch.
        clockMs = 60001;
        ads->onLoop();
        QCOMPARE(placed->count(), 2);
        QCOMPARE(lastPlaced().link, QStringLiteral("https://second.example/"));
    }

    // Images the scheduler refuses before decoding: too large a body, not PNG or JPEG, not
    // the placement's size. Each leaves its advert out, so the cycle is empty.
    void refusedImages_data()
    {
        QTest::addColumn<QByteArray>("banner");
        QByteArray oversized = imageBytes(QSize(160, 60), Qt::red);
        oversized.append(QByteArray(ZoAdvertising::maxImageBytes, '\0'));
        QTest::newRow("over 256 KB") << oversized;
        QTest::newRow("SVG") << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='160' height='60'>"
                                           "<rect width='160' height='60' fill='red'/></svg>");
        QTest::newRow("BMP") << imageBytes(QSize(160, 60), Qt::red, "BMP");
        QTest::newRow("large PNG") << imageBytes(QSize(4000, 4000), Qt::red);
        QTest::newRow("icon size as banner") << imageBytes(QSize(30, 30), Qt::red);
    }
    void refusedImages()
    {
        QFETCH(QByteArray, banner);
        server->bodies.insert(QStringLiteral("i1.png"), imageBytes(QSize(30, 30), Qt::red));
        server->bodies.insert(QStringLiteral("bad"), banner);
        server->bodies.insert(QStringLiteral("feed.json"), feedBody({adElement("bad", "i1.png")}));
        makeScheduler(server->url(QStringLiteral("feed.json")));
        runCycle();
        QCOMPARE(placed->count(), 0);
        QCOMPARE(imagesAsked(), 2);
    }

    // A feed body over 64 KB is dropped; at most 20 adverts are taken from one feed.
    void feedLimits()
    {
        serveStandardImages();
        QByteArray big = feedBody({adElement("b1.png", "i1.png")});
        big.append(QByteArray(ZoAdvertising::maxFeedBytes, ' '));
        server->bodies.insert(QStringLiteral("big.json"), big);
        makeScheduler(server->url(QStringLiteral("big.json")));
        runCycle();
        QCOMPARE(placed->count(), 0);
        QCOMPARE(imagesAsked(), 0);

        QJsonArray many;
        for (int i = 0; i < 25; ++i)
            many.append(adElement(QStringLiteral("b%1.png").arg(i), QStringLiteral("i%1.png").arg(i)));
        server->bodies.insert(QStringLiteral("many.json"), feedBody(many));
        server->asked.clear();
        makeScheduler(server->url(QStringLiteral("many.json")));
        runCycle();
        QCOMPARE(imagesAsked(), 2 * ZoAdvertising::maxAdsPerFeed);
        QVERIFY(!server->asked.contains(QStringLiteral("b20.png")));
    }

    // A feed that yields nothing ready for ten cycles brings the built-in adverts; one
    // that fails later leaves the active feed in place.
    void emptyCyclesBringTheBuiltIns()
    {
        server->bodies.insert(QStringLiteral("feed.json"), QByteArray("{\"ads\": []}"));
        makeScheduler(server->url(QStringLiteral("feed.json")));
        for (int cycle = 0; cycle < 9; ++cycle)
            runCycle();
        QCOMPARE(placed->count(), 0);
        runCycle();
        QCOMPARE(placed->count(), 1);
        QVERIFY(lastPlaced().bannerKey.startsWith(QLatin1String("__fallback_banner")));
    }
};

ZO_TEST_MAIN(TstZoAdvertising)

#include "tst_zoadvertising.moc"
