// The program's web addresses.
#include "dialogs/zoweblinks.h"

#include <QLocale>

ZoWebLinks *ZoWebLinks::instance()
{
    static ZoWebLinks links;
    return &links;
}

ZoWebLinks::ZoWebLinks()
{
    const QString site = QStringLiteral("https://paperlynx.example.org");
    ZoWebLinkSet english;
    english.language = QStringLiteral("en");
    for (const char *page : {"/", "/download", "/faq", "/contact", "/privacy", "/editions", "/news"})
        english.links.append(site + QLatin1String(page));
    ZoWebLinkSet german = english;
    german.language = QStringLiteral("de");
    for (QString &link : german.links)
        link.replace(site, site + QStringLiteral("/de"));
    sets = {english, german};
}

ZoWebLinkSet ZoWebLinks::linksForCurrentLanguage() const
{
    const QString language = QLocale().name().left(2);
    for (const ZoWebLinkSet &set : sets)
        if (set.language == language)
            return set;
    return sets.first();
}
