// The advert scheduler behind the start page banner and the side-menu strip. One per
// application, created by the application on first request. It fetches a feed (JSON with
// images beside it) from the web links' feed address, falls back to two built-in adverts
// when no feed yields one, and announces a randomly chosen advert at every switch.
//
// The feed is outside input: only http and https addresses are fetched, bodies are capped,
// a feed gives at most maxAdsPerFeed adverts and its images must be PNG or JPEG of exactly
// the banner or icon size before they are decoded.
#pragma once

#include <QColor>
#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QRandomGenerator>
#include <QString>
#include <QTime>

#include <functional>
#include <memory>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

class ZoAdvertising : public QObject
{
    Q_OBJECT

public:
    class AdEntry
    {
    public:
        QString bannerKey;
        QString iconKey;
        QString link;
        QColor backgroundColor;
        // Language code to text.
        QMap<QString, QString> tooltips;
        // Null: never shown. Nothing records show times, so every entry stays never shown.
        QTime lastShown;
    };

    class ResolvedAd : public AdEntry
    {
    public:
        QPixmap banner;
        QPixmap icon;

        bool isEmpty() const;
        // The tool tip for p_languageCode; "" when the advert has none for it.
        QString tooltip(const QString &p_languageCode) const;
    };

    class Feed
    {
    public:
        std::vector<std::unique_ptr<AdEntry>> ads;
        // Image key (its absolute address, or a fixed key for the built-in adverts) to image.
        QMap<QString, QPixmap> images;
        double switchIntervalSec = 60;
        double downloadIntervalSec = 180;

        // Entries with both images present and not null, in feed order.
        QList<ResolvedAd> readyAds() const;
        std::unique_ptr<Feed> copy() const;
    };

    static constexpr int maxAdsPerFeed = 20;
    static constexpr qint64 maxFeedBytes = 64 * 1024;
    static constexpr qint64 maxImageBytes = 256 * 1024;
    static const QSize bannerSize; // 160 x 60
    static const QSize iconSize;   // 30 x 30

    ZoAdvertising();
    ~ZoAdvertising() override;

    // The advert placed last; a placement made later shows it at once.
    const ResolvedAd &currentAd() const { return current; }

    // For tests only: a feed address in place of the web links' one (a null string goes
    // back to them), a clock in milliseconds in place of the monotonic one, and the loop
    // timer, so that ticks can be injected with onLoop.
    void setFeedUrlForTest(const QString &p_url) { feedUrlOverride = p_url; }
    void setClockForTest(std::function<qint64()> p_clock);
    QTimer *loopTimer() const { return loop; }
    // Requests sent over the network since creation.
    int requestCount() const { return requestsSent; }
    // Null until the first request is sent.
    QNetworkAccessManager *networkManager() const { return netManager; }

signals:
    void sPlaceAd(ZoAdvertising::ResolvedAd p_ad);

public slots:
    void onLoop();
    void onNetManagerRequestFinished(QNetworkReply *p_reply);

private:
    void startFeedDownload();
    void parseFeed(const QByteArray &p_body);
    void useFallbackFeed();
    ResolvedAd chooseAd(bool p_repeatCheck, const ResolvedAd &p_previous);
    bool isAnyReplyPending() const;
    void placeAd(const ResolvedAd &p_ad);
    QString feedUrl() const;
    // Sends a GET for p_url with the reply properties "req" and "url"; false (nothing
    // sent) unless it is an http or https address.
    bool sendRequest(const QString &p_url, const QString &p_kind);
    QNetworkAccessManager *network();
    void storeImage(QNetworkReply *p_reply, const QByteArray &p_body, const QSize &p_size);
    qint64 now() const;

    QNetworkAccessManager *netManager = nullptr;
    bool feedRequested = false;
    std::unique_ptr<Feed> pendingFeed;
    std::unique_ptr<Feed> activeFeed;
    int emptyCycles = 0;
    QTimer *loop = nullptr;
    ResolvedAd current;
    // Start times on the clock; -1 while not started.
    qint64 switchStart = -1;
    qint64 downloadStart = -1;
    QRandomGenerator random;

    QString feedUrlOverride;
    std::function<qint64()> clock;
    int requestsSent = 0;
};

Q_DECLARE_METATYPE(ZoAdvertising::ResolvedAd)
