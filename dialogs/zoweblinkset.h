// The web addresses of the program by role, for one user-interface language.
#pragma once

#include <QString>

class ZoWebLinkSet
{
public:
    QString developerSite;
    QString publisherSite;
    QString faqPage;
    // Always the set's faqPage.
    QString helpPage;
    QString productSite;
    // Always the set's productSite.
    QString purchaseLink;
    // Empty in every set: no advert feed is fetched.
    QString advertFeedUrl;

    bool operator==(const ZoWebLinkSet &p_other) const;
    bool operator!=(const ZoWebLinkSet &p_other) const { return !(*this == p_other); }
};
