// The web addresses: the set of each language, that every address is one the desktop can
// open, and that only the table's http and https addresses ever leave the program.
#include "dialogs/zoweblinks.h"
#include "tests/dialogs/zotestweblinks.h"
#include "tests/support/zotestmain.h"

#include <QtTest>

// Runs data-driven checks on the address table: a slot ending in _data fills rows, and Qt Test
// runs the slot of the same name once for each of them. The table itself is read through the
// shared ZoWebLinks instance, so expected values come from the table instead of being typed again.
// Language tests switch the application's current language, which is global state and stays
// switched afterwards. Tests of opening put a UrlSpy in front of the desktop and compare what it
// received with the returned result.
class TstZoWebLinks : public QObject
{
    Q_OBJECT

private slots:
    void setsByLanguage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("german");
        QTest::newRow("de") << "de" << true;
        // Exact, case-sensitive codes: no prefix matching, no case folding.
        QTest::newRow("en") << "en" << false;
        QTest::newRow("none chosen") << "" << false;
        QTest::newRow("de_DE") << "de_DE" << false;
        QTest::newRow("DE") << "DE" << false;
    }

    void setsByLanguage()
    {
        QFETCH(QString, code);
        QFETCH(bool, german);
        const ZoWebLinks *links = ZoWebLinks::instance();
        const ZoWebLinkSet set = links->linksForLanguage(code);
        const ZoWebLinkSet &base = links->defaultLinks;
        // Works in both directions: "de" must differ from the default set, while "en", an empty
        // code, "de_DE" and "DE" must give exactly the default set.
        QCOMPARE(set == base, !german);
        QCOMPARE(set.developerSite, base.developerSite);
        QCOMPARE(set.publisherSite, base.publisherSite);
        // Help and questions share one page, and buying leads to the product site, in both sets.
        // Giving one of them its own address in the table means changing these lines too.
        QCOMPARE(set.helpPage, set.faqPage);
        QCOMPARE(set.purchaseLink, set.productSite);
        QVERIFY(set.advertFeedUrl.isEmpty());
        QCOMPARE(set.faqPage, set.productSite + QStringLiteral("/faq"));
        if (german) {
            QVERIFY(set.productSite != base.productSite);
            QVERIFY(set.faqPage != base.faqPage);
        }
    }

    // Stored without a scheme, an address is a relative path to QUrl and the desktop opens
    // nothing; every address is a whole https address.
    void everyAddressIsAWebAddress()
    {
        const ZoWebLinks *links = ZoWebLinks::instance();
        QList<ZoWebLinkSet> sets = links->languageLinks.values();
        sets.prepend(links->defaultLinks);
        // Pins the list of languages, so adding one to the table fails here until setsByLanguage
        // has rows for it.
        QCOMPARE(links->languageLinks.keys(), QStringList({"de"}));
        for (const ZoWebLinkSet &set : sets) {
            // The advert feed is left out because it is empty, as setsByLanguage requires, and an
            // empty address has neither scheme nor host.
            for (const QString &address :
                 {set.developerSite, set.publisherSite, set.faqPage, set.helpPage, set.productSite, set.purchaseLink}) {
                const QUrl url(address);
                QVERIFY2(url.scheme() == QLatin1String("https") && !url.host().isEmpty() && !url.isRelative(),
                         qPrintable(address));
                QVERIFY(ZoWebLinks::isWebAddress(url));
            }
        }
    }

    void currentLanguageDecides()
    {
        // The language must be chosen before the links are read, since linksForCurrentLanguage
        // takes no argument and depends on the application's state.
        QVERIFY(ZoWebLinkTest::chooseLanguage(QStringLiteral("de")));
        QCOMPARE(ZoWebLinks::instance()->linksForCurrentLanguage(), ZoWebLinks::instance()->languageLinks.value("de"));
        QVERIFY(ZoWebLinkTest::chooseLanguage(QStringLiteral("en")));
        QCOMPARE(ZoWebLinks::instance()->linksForCurrentLanguage(), ZoWebLinks::instance()->defaultLinks);
    }

    void onlyTheTablesWebAddressesOpen_data()
    {
        const ZoWebLinkSet base = ZoWebLinks::instance()->defaultLinks;
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        QTest::newRow("product site") << base.productSite << true;
        QTest::newRow("questions page") << base.faqPage << true;
        QTest::newRow("German product site") << ZoWebLinks::instance()->languageLinks.value("de").productSite << true;
        QTest::newRow("another site") << "https://elsewhere.example/" << false;
        // Begins with a table address but is not one itself, so comparing only the beginning of
        // the address would wrongly let it through.
        QTest::newRow("the table's site with another path") << base.productSite + "/../x" << false;
        QTest::newRow("a file") << "file:///etc/passwd" << false;
        QTest::newRow("a host name without scheme") << QUrl(base.productSite).host() << false;
        QTest::newRow("empty (the advert feed)") << "" << false;
    }

    void onlyTheTablesWebAddressesOpen()
    {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        // Must exist before the call below: its constructor registers the http and https handlers,
        // and its destructor removes them at the end of each row.
        ZoWebLinkTest::UrlSpy spy;
        QCOMPARE(ZoWebLinks::openWebAddress(address), opens);
        QCOMPARE(spy.urls.size(), opens ? 1 : 0);
        // A refused address leaves the list empty, and first() needs at least one element.
        if (opens)
            QCOMPARE(spy.urls.first(), QUrl(address));
    }

    void webAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("web");
        QTest::newRow("https") << "https://a.example/x" << true;
        QTest::newRow("http") << "http://a.example" << true;
        // QUrl turns the scheme into lower case while parsing, so this row compares as https.
        QTest::newRow("upper-case scheme") << "HTTPS://a.example" << true;
        QTest::newRow("no host") << "https:///x" << false;
        QTest::newRow("file") << "file:///tmp/a.pdf" << false;
        QTest::newRow("mail") << "mailto:a@a.example" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        // Without a scheme QUrl takes the whole text, "a.example" included, as a path, so there is
        // no host either.
        QTest::newRow("relative") << "a.example/faq" << false;
    }

    void webAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, web);
        QCOMPARE(ZoWebLinks::isWebAddress(QUrl(address)), web);
    }
};

ZO_TEST_MAIN(TstZoWebLinks)
#include "tst_zoweblinks.moc"
