// The program's web addresses.
#include "dialogs/zoweblinks.h"

#include "app/zoapplication.h"
#include "app/zoproductinfo.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

// Builds the address table once, a default set plus sets keyed by language code, and answers
// lookups from it. The two openers differ in what they demand: openWebAddress() wants an address
// found in the table, openAdvertLink() takes one from outside it. Both then pass through
// isWebAddress() before the desktop gets the link.
ZoWebLinkSet defaultSet()
{
    ZoWebLinkSet set;
    set.developerSite = QString::fromLatin1(ZoProductInfo::DeveloperSite);
    set.publisherSite = QString::fromLatin1(ZoProductInfo::PublisherSite);
    set.productSite = QString::fromLatin1(ZoProductInfo::ProductSite);
    set.faqPage = set.productSite + QLatin1String(ZoProductInfo::FaqPath);
    set.helpPage = set.faqPage;
    set.purchaseLink = set.productSite;
    return set;
}

QMap<QString, ZoWebLinkSet> languageSets()
{
    // Starting from the default set carries over the links not replaced below. The FAQ, help and
    // purchase links are copied strings that do not follow productSite, so they are set again.
    ZoWebLinkSet german = defaultSet();
    german.productSite = QString::fromLatin1(ZoProductInfo::ProductSiteGerman);
    german.faqPage = german.productSite + QLatin1String(ZoProductInfo::FaqPath);
    german.helpPage = german.faqPage;
    german.purchaseLink = german.productSite;
    return {{QStringLiteral("de"), german}};
}

} // namespace

ZoWebLinks *ZoWebLinks::instance()
{
    static ZoWebLinks links;
    return &links;
}

ZoWebLinks::ZoWebLinks() : defaultLinks(defaultSet()), languageLinks(languageSets())
{
}

ZoWebLinkSet ZoWebLinks::linksForCurrentLanguage() const
{
    const ZoApplication *app = ZoApplication::instance();
    // Without an application the empty code selects the default set.
    return linksForLanguage(app ? app->currentLanguageCode() : QString());
}

ZoWebLinkSet ZoWebLinks::linksForLanguage(const QString &p_languageCode) const
{
    // The match is exact: "de" finds the German set, while "DE" or "de_AT" gets the default.
    return languageLinks.value(p_languageCode, defaultLinks);
}

bool ZoWebLinks::isKnownAddress(const QString &p_address) const
{
    // An empty address would equal any link left empty in a set.
    if (p_address.isEmpty())
        return false;
    QList<ZoWebLinkSet> sets = languageLinks.values();
    // The default set is not in the map, so it is added for the search.
    sets.prepend(defaultLinks);
    for (const ZoWebLinkSet &set : qAsConst(sets)) {
        for (const QString *known : {&set.developerSite, &set.publisherSite, &set.faqPage, &set.helpPage,
                                     &set.productSite, &set.purchaseLink, &set.advertFeedUrl})
            if (*known == p_address)
                return true;
    }
    return false;
}

bool ZoWebLinks::openWebAddress(const QString &p_address)
{
    if (!instance()->isKnownAddress(p_address))
        return false;
    const QUrl url(p_address, QUrl::StrictMode);
    if (!isWebAddress(url))
        return false;
    // A browser that does not start is not worth a message.
    QDesktopServices::openUrl(url);
    // True means the address was handed over, not that a browser opened.
    return true;
}

bool ZoWebLinks::openAdvertLink(const QString &p_link)
{
    // Tolerant parsing encodes a stray space in the path, which strict parsing would reject.
    const QUrl url(p_link, QUrl::TolerantMode);
    if (!isWebAddress(url))
        return false;
    QDesktopServices::openUrl(url);
    return true;
}

bool ZoWebLinks::isWebAddress(const QUrl &p_url)
{
    const QString scheme = p_url.scheme().toLower();
    // The host test refuses text such as https:page, which has a scheme but names no server.
    return p_url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http")) &&
           !p_url.host().isEmpty();
}
