// Every web address the program opens or fetches: a default set and the sets that replace
// it for a user-interface language. There is no other source of addresses, and the opener
// here is the only way one leaves the program.
#pragma once

#include "dialogs/zoweblinkset.h"

#include <QMap>
#include <QString>

class QUrl;

class ZoWebLinks
{
public:
    static ZoWebLinks *instance();

    // The set whose language code equals ZoApplication::currentLanguageCode exactly,
    // else the default set. Ask each time: the language may change.
    ZoWebLinkSet linksForCurrentLanguage() const;
    // The same for a given code; "" and unknown codes give the default set.
    ZoWebLinkSet linksForLanguage(const QString &p_languageCode) const;

    // True when p_address is one of the addresses of any set.
    bool isKnownAddress(const QString &p_address) const;

    // Hands p_address to the desktop's browser when it is one of the table's addresses
    // and an http or https address; false for anything else, which is never opened.
    // Link labels call this with the activated anchor instead of opening it themselves,
    // so that an anchor that is not ours opens nothing.
    static bool openWebAddress(const QString &p_address);
    // Whether the desktop may be given p_url at all: a valid http or https address with
    // a host.
    static bool isWebAddress(const QUrl &p_url);
    // An advert's link: adverts come from the feed of the table's own address, so their
    // links need not be in the table, but only a web address (isWebAddress, read in
    // tolerant mode) is handed on; false for anything else, which is never opened.
    static bool openAdvertLink(const QString &p_link);

    const ZoWebLinkSet defaultLinks;
    const QMap<QString, ZoWebLinkSet> languageLinks;

private:
    ZoWebLinks();
};
