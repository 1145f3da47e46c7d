// The advert scheduler.
#include "dialogs/zoadvertising.h"

#include "app/zoapplication.h"
#include "app/zolanguageentry.h"
#include "dialogs/zoweblinks.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

// Runs the adverts from a one-second timer: onLoop closes a finished download, places or switches
// the advert when it is due and starts the next download. A download fills pendingFeed, first with
// the entries parsed from the JSON, then with the images requested for them. A copy becomes
// activeFeed only once no reply is pending, so the adverts that chooseAd draws from do not change
// halfway through a download. The two properties named here travel on each reply and tell the
// finished handler what the body is and under which key an image belongs.
const char *const requestKindProperty = "req";
const char *const requestUrlProperty = "url";
const QString feedKind = QStringLiteral("json");
const QString bannerKind = QStringLiteral("img-banner");
const QString iconKind = QStringLiteral("img-icon");

// A repeat is drawn again; a hundred thousand and one repeats in a row give up.
constexpr int maxDraws = 100 * 1000 + 1;

// Since pixmap identity counts too, an unchanged advert from a newly downloaded feed differs from
// the one showing and may be placed again right after it.
bool sameImages(const ZoAdvertising::ResolvedAd &p_a, const ZoAdvertising::ResolvedAd &p_b)
{
    // The very stored images: a copy shares its cache key, an image decoded anew does not.
    return p_a.bannerKey == p_b.bannerKey && p_a.iconKey == p_b.iconKey &&
           p_a.banner.cacheKey() == p_b.banner.cacheKey() && p_a.icon.cacheKey() == p_b.icon.cacheKey();
}

// A missing value or one that is not a number gives the default. Numbers below 1 are raised to 1,
// so 0.5 and -5 both give 1 second while 90 stays 90.
double intervalFrom(const QJsonValue &p_value, double p_default)
{
    if (!p_value.isDouble())
        return p_default;
    const double value = p_value.toDouble();
    return value > 1 ? value : 1;
}

} // namespace

const QSize ZoAdvertising::bannerSize(160, 60);
const QSize ZoAdvertising::iconSize(30, 30);

// A default-constructed advert is empty, which is how chooseAd reports that it found nothing to
// show.
bool ZoAdvertising::ResolvedAd::isEmpty() const
{
    return bannerKey.isNull() || iconKey.isNull() || banner.isNull() || icon.isNull();
}

QString ZoAdvertising::ResolvedAd::tooltip(const QString &p_languageCode) const
{
    return tooltips.value(p_languageCode);
}

QList<ZoAdvertising::ResolvedAd> ZoAdvertising::Feed::readyAds() const
{
    QList<ResolvedAd> ready;
    for (const std::unique_ptr<AdEntry> &entry : ads) {
        if (entry->bannerKey.isNull() || entry->iconKey.isNull())
            continue;
        // A key whose image was refused or failed to download yields a null pixmap, so that advert
        // is left out while the rest of the feed stays usable.
        const QPixmap banner = images.value(entry->bannerKey);
        const QPixmap icon = images.value(entry->iconKey);
        if (banner.isNull() || icon.isNull())
            continue;
        ResolvedAd ad;
        // Assigns just the AdEntry part of the advert; the two images are added separately.
        static_cast<AdEntry &>(ad) = *entry;
        ad.banner = banner;
        ad.icon = icon;
        ready.append(ad);
    }
    return ready;
}

// The entries are owned by unique_ptr and have to be cloned one by one. The image map and its
// pixmaps are implicitly shared, so no pixels are copied.
std::unique_ptr<ZoAdvertising::Feed> ZoAdvertising::Feed::copy() const
{
    auto feed = std::make_unique<Feed>();
    for (const std::unique_ptr<AdEntry> &entry : ads)
        feed->ads.push_back(std::make_unique<AdEntry>(*entry));
    feed->images = images;
    feed->switchIntervalSec = switchIntervalSec;
    feed->downloadIntervalSec = downloadIntervalSec;
    return feed;
}

ZoAdvertising::ZoAdvertising() : QObject(nullptr), random(QRandomGenerator::securelySeeded())
{
    // Needed for the advert to travel as a signal argument through queued connections.
    qRegisterMetaType<ZoAdvertising::ResolvedAd>();

    // The clock function outlives this constructor and std::function needs a copyable callable,
    // hence the shared pointer. Being monotonic, it keeps the intervals right when the system time
    // is changed.
    auto monotonic = std::make_shared<QElapsedTimer>();
    monotonic->start();
    clock = [monotonic]() { return monotonic->elapsed(); };

    loop = new QTimer(this);
    loop->setInterval(1000);
    connect(loop, &QTimer::timeout, this, &ZoAdvertising::onLoop);
    loop->start();
}

ZoAdvertising::~ZoAdvertising() = default;

void ZoAdvertising::setClockForTest(std::function<qint64()> p_clock)
{
    clock = std::move(p_clock);
}

qint64 ZoAdvertising::now() const
{
    return clock();
}

void ZoAdvertising::onLoop()
{
    bool pending = isAnyReplyPending();

    // The image requests are sent while the feed reply is being handled, so the feed and its
    // images end as one cycle.
    if (feedRequested && !pending && pendingFeed) {
        if (!pendingFeed->readyAds().isEmpty()) {
            activeFeed = pendingFeed->copy();
            emptyCycles = 0;
        } else {
            ++emptyCycles;
            // Counts empty cycles in a row, as a feed with adverts resets the count. With no feed
            // address, the first tick opens a cycle and each later one closes it and opens
            // another, so the built-in adverts come with the eleventh tick. A feed already active
            // stays in use however many cycles fail.
            if (!activeFeed && emptyCycles >= 10)
                useFallbackFeed();
        }
        pendingFeed.reset();
        feedRequested = false;
        pending = false;
    }

    if (activeFeed) {
        // Nothing has been placed yet, so the first advert appears in the same tick that makes a
        // feed active, without waiting for a switch interval.
        if (current.isEmpty()) {
            const ResolvedAd ad = chooseAd(false, current);
            if (!ad.isEmpty())
                placeAd(ad);
        } else if (switchStart >= 0 && now() - switchStart > qint64(activeFeed->switchIntervalSec * 1000)) {
            // If nothing can be chosen, switchStart stays as it is and the next tick tries again.
            const ResolvedAd ad = chooseAd(true, current);
            if (!ad.isEmpty())
                placeAd(ad);
        }
        // The interval runs from the start of the last download, not from its end. If no request
        // was ever sent, downloadStart is still -1 and the built-in adverts run on without further
        // attempts.
        if (!feedRequested && !pending && downloadStart >= 0 &&
            now() - downloadStart > qint64(activeFeed->downloadIntervalSec * 1000))
            startFeedDownload();
    } else if (!feedRequested && !pending) {
        startFeedDownload();
    }
}

void ZoAdvertising::placeAd(const ResolvedAd &p_ad)
{
    // Set before the signal, so that a slot reading currentAd already sees the new advert. Only
    // the announced copy carries the show time.
    current = p_ad;
    switchStart = now();
    ResolvedAd announced = p_ad;
    announced.lastShown = QTime::currentTime();
    emit sPlaceAd(announced);
}

QString ZoAdvertising::feedUrl() const
{
    // Tests for null, not for empty: an empty but non-null override still wins, and
    // startFeedDownload then sends nothing.
    if (!feedUrlOverride.isNull())
        return feedUrlOverride;
    return ZoWebLinks::instance()->linksForCurrentLanguage().advertFeedUrl;
}

void ZoAdvertising::startFeedDownload()
{
    // Both members are set before any early return, because onLoop closes a cycle only when it
    // finds both. Without an address the next tick then counts an empty cycle.
    feedRequested = true;
    pendingFeed = std::make_unique<Feed>();
    const QString address = feedUrl();
    if (address.isEmpty())
        return;
    // An address that is not a web address is never asked for; the cycle ends empty.
    if (sendRequest(address, feedKind))
        downloadStart = now();
}

bool ZoAdvertising::sendRequest(const QString &p_url, const QString &p_kind)
{
    const QUrl url(p_url, QUrl::TolerantMode);
    if (!ZoWebLinks::isWebAddress(url))
        return false;
    QNetworkRequest request(url);
    // Redirects are not followed: one could lead the download to another scheme or host.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = network()->get(request);
    ++requestsSent;
    reply->setProperty(requestKindProperty, p_kind);
    // The address is kept as the string that was passed in, not as the parsed URL, because for
    // images it must equal the entry's key.
    reply->setProperty(requestUrlProperty, p_url);
    // A body over its cap is cut off as it arrives, so a large or endless one never sits in
    // memory; the aborted reply finishes with an error and is dropped.
    const qint64 cap = p_kind == feedKind ? maxFeedBytes : maxImageBytes;
    // The total is -1 while the length is unknown, so the received count is checked as well. With
    // the reply as context object, the connection ends when the reply is destroyed.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, cap](qint64 p_received, qint64 p_total) {
        if (p_received > cap || p_total > cap)
            reply->abort();
    });
    return true;
}

QNetworkAccessManager *ZoAdvertising::network()
{
    // Made with the first request, not with the scheduler: a network manager loads the
    // network bearer plugins, which talk to the system bus, and the shipped feed address is
    // empty, so most runs never need one.
    if (!netManager) {
        netManager = new QNetworkAccessManager(this);
        connect(netManager, &QNetworkAccessManager::finished, this, &ZoAdvertising::onNetManagerRequestFinished);
    }
    return netManager;
}

bool ZoAdvertising::isAnyReplyPending() const
{
    if (!netManager)
        return false;
    // Qt makes replies children of their manager. Finished ones may still be among them until
    // their deferred deletion, so each is asked for its state.
    const QList<QNetworkReply *> replies = netManager->findChildren<QNetworkReply *>();
    for (const QNetworkReply *reply : replies) {
        if (!reply->isFinished())
            return true;
    }
    return false;
}

void ZoAdvertising::onNetManagerRequestFinished(QNetworkReply *p_reply)
{
    if (!p_reply)
        return;
    const QString kind = p_reply->property(requestKindProperty).toString();
    const qint64 cap = kind == feedKind ? maxFeedBytes : maxImageBytes;
    // A reply that fails here is dropped and its image simply stays missing. A redirect arrives
    // without an error, so its body still has to pass the JSON or image checks below.
    if (p_reply->error() == QNetworkReply::NoError && feedRequested && pendingFeed &&
        p_reply->bytesAvailable() <= cap) {
        // Asks for one byte more than the cap, so that a body of exactly 65536 bytes passes for a
        // feed and a longer one is recognised.
        const QByteArray body = p_reply->read(cap + 1);
        if (body.size() <= cap) {
            if (kind == feedKind)
                parseFeed(body);
            else if (kind == bannerKind)
                storeImage(p_reply, body, bannerSize);
            else if (kind == iconKind)
                storeImage(p_reply, body, iconSize);
        }
    }
    // The reply is still in use by the signal being handled, so it must not be deleted at once.
    p_reply->deleteLater();
}

void ZoAdvertising::storeImage(QNetworkReply *p_reply, const QByteArray &p_body, const QSize &p_size)
{
    // The header is read before anything is decoded: only PNG and JPEG of exactly the
    // placement's size, so no other decoder sees feed data and no small file unpacks to a
    // huge image.
    QBuffer buffer;
    buffer.setData(p_body);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (format != "png" && format != "jpeg" && format != "jpg")
        return;
    if (reader.size() != p_size)
        return;
    QImage image;
    // The size is compared again on the decoded image, so what is stored has the placement's size
    // whatever the header announced.
    if (!reader.read(&image) || image.isNull() || image.size() != p_size)
        return;
    // Stored under the requested address, the same string as the entry's bannerKey or iconKey,
    // which is how readyAds finds it.
    pendingFeed->images.insert(p_reply->property(requestUrlProperty).toString(), QPixmap::fromImage(image));
}

void ZoAdvertising::parseFeed(const QByteArray &p_body)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(p_body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return;
    const QString address = feedUrl();
    const int slash = address.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return;
    // Image paths are appended as plain text to the feed's folder, slash included: a feed at
    // /ads/feed.json and the path img/a.png give /ads/img/a.png.
    const QString base = address.left(slash + 1);
    const QJsonObject root = document.object();

    pendingFeed->switchIntervalSec = intervalFrom(root.value(QLatin1String("ad_switch_interval_sec")), 60);
    pendingFeed->downloadIntervalSec = intervalFrom(root.value(QLatin1String("download_interval_sec")), 180);

    QStringList languageCodes;
    if (const ZoApplication *app = ZoApplication::instance()) {
        for (const ZoLanguageEntry *language : app->languages())
            languageCodes.append(language->code);
    }

    const QJsonArray ads = root.value(QLatin1String("ads")).toArray();
    int taken = 0;
    for (const QJsonValue &value : ads) {
        if (taken >= maxAdsPerFeed)
            break;
        if (!value.isObject())
            continue;
        const QJsonObject element = value.toObject();
        const QJsonValue bannerPath = element.value(QLatin1String("img_banner"));
        const QJsonValue iconPath = element.value(QLatin1String("img_icon"));
        if (!bannerPath.isString() || !iconPath.isString() || bannerPath.toString().isEmpty() ||
            iconPath.toString().isEmpty())
            continue;
        // Elements skipped above do not use up the limit, but duplicates do, so one feed causes at
        // most 20 x 2 = 40 image requests.
        ++taken;

        auto entry = std::make_unique<AdEntry>();
        entry->bannerKey = base + bannerPath.toString();
        entry->iconKey = base + iconPath.toString();
        entry->link = element.value(QLatin1String("link_url")).toString();
        const QColor color(element.value(QLatin1String("bg_color")).toString());
        // A missing or unreadable colour becomes transparent.
        entry->backgroundColor = color.isValid() ? color : QColor(Qt::transparent);
        for (const QString &code : qAsConst(languageCodes)) {
            const QJsonValue tip = element.value(QStringLiteral("tooltip_") + code);
            if (tip.isString())
                entry->tooltips.insert(code, tip.toString());
        }

        // Copied because the entry is moved into the feed before its images are requested.
        const QString bannerKey = entry->bannerKey;
        const QString iconKey = entry->iconKey;
        // An element naming the same two images replaces the earlier entry in its position, so the
        // later link, colour and tool tips win.
        auto same = std::find_if(pendingFeed->ads.begin(), pendingFeed->ads.end(),
                                 [&](const std::unique_ptr<AdEntry> &p_other) {
                                     return p_other->bannerKey == bannerKey && p_other->iconKey == iconKey;
                                 });
        if (same != pendingFeed->ads.end())
            *same = std::move(entry);
        else
            pendingFeed->ads.push_back(std::move(entry));
        // The result can be ignored: without its image the entry is passed over by readyAds.
        sendRequest(bannerKey, bannerKind);
        sendRequest(iconKey, iconKind);
    }
}

void ZoAdvertising::useFallbackFeed()
{
    auto feed = std::make_unique<Feed>();
    // The built-in adverts lead to the product site, which the web links keep with https.
    const QString link = ZoWebLinks::instance()->linksForCurrentLanguage().productSite;
    for (int i = 1; i <= 2; ++i) {
        auto entry = std::make_unique<AdEntry>();
        entry->bannerKey = QStringLiteral("__fallback_banner%1").arg(i);
        entry->iconKey = QStringLiteral("__fallback_icon%1").arg(i);
        entry->link = link;
        entry->backgroundColor = QColor(250, 220, 196);
        entry->tooltips.insert(QStringLiteral("en"), QStringLiteral("To upgrade to Paperlynx PRO, click here. *"));
        entry->tooltips.insert(QStringLiteral("de"), QStringLiteral("Zum Upgrade auf Paperlynx PRO, hier klicken. *"));
        // The images come from the program's resources and go in directly, without a request or
        // the checks of storeImage.
        feed->images.insert(entry->bannerKey, QPixmap(QStringLiteral(":img/advert/banner%1.jpg").arg(i)));
        feed->images.insert(entry->iconKey, QPixmap(QStringLiteral(":img/advert/icon%1.jpg").arg(i)));
        feed->ads.push_back(std::move(entry));
    }
    // Takes effect without passing through pendingFeed, with the default intervals of 60 and 180
    // seconds. A downloaded feed that yields adverts replaces it later.
    activeFeed = std::move(feed);
}

ZoAdvertising::ResolvedAd ZoAdvertising::chooseAd(bool p_repeatCheck, const ResolvedAd &p_previous)
{
    QList<ResolvedAd> candidates = activeFeed ? activeFeed->readyAds() : QList<ResolvedAd>();
    if (candidates.isEmpty())
        return ResolvedAd();
    // A lone advert is returned even if it is the one showing; under the repeat check below, every
    // draw would be rejected.
    if (candidates.size() == 1)
        return candidates.first();

    // Least recently shown first. Show times are never recorded, so every candidate is
    // never shown and all of them stay.
    const bool anyNeverShown = std::any_of(candidates.cbegin(), candidates.cend(),
                                           [](const ResolvedAd &p_ad) { return p_ad.lastShown.isNull(); });
    if (anyNeverShown) {
        candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                        [](const ResolvedAd &p_ad) { return !p_ad.lastShown.isNull(); }),
                         candidates.end());
    } else {
        QTime earliest = QTime::currentTime();
        for (const ResolvedAd &ad : qAsConst(candidates))
            earliest = qMin(earliest, ad.lastShown);
        candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                        [earliest](const ResolvedAd &p_ad) { return p_ad.lastShown > earliest; }),
                         candidates.end());
    }
    if (candidates.isEmpty())
        return ResolvedAd();
    if (candidates.size() == 1)
        return candidates.first();

    const bool check = p_repeatCheck && !p_previous.isEmpty();
    for (int draw = 0; draw < maxDraws; ++draw) {
        // Scales a 32-bit random number to an index from 0 to size - 1: with 4 candidates, 2^31
        // gives 4 * 2^31 >> 32 = 2. The product needs 64 bits.
        const int index = int((quint64(candidates.size()) * random.generate()) >> 32);
        const ResolvedAd &drawn = candidates.at(index);
        if (!check || !sameImages(drawn, p_previous))
            return drawn;
    }
    // Reached when every draw repeated the previous advert; onLoop then keeps the current one and
    // tries again at the next tick.
    return ResolvedAd();
}
