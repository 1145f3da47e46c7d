// The program's web addresses for the current language: seven links, the third of which
// is the page of frequently asked questions.
#pragma once

#include <QString>
#include <QStringList>

class ZoWebLinkSet
{
public:
    QString language;
    QStringList links;

    // The frequently-asked-questions page; empty when the set has fewer links.
    QString faqLink() const { return links.value(2); }
};

class ZoWebLinks
{
public:
    static ZoWebLinks *instance();

    ZoWebLinkSet linksForCurrentLanguage() const;

private:
    ZoWebLinks();
    QList<ZoWebLinkSet> sets;
};
