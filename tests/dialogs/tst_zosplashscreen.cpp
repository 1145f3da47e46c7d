// The splash screen on a real X server: its picture with the product texts where the
// artwork leaves room for them, the loading line the start-up updates, a click that
// leaves it up, and a website line that opens nothing.
#include "dialogs/zosplashscreen.h"
#include "dialogs/zosplashwidget.h"
#include "dialogs/zoweblinks.h"
#include "tests/dialogs/zotestweblinks.h"
#include "tests/support/zotestimage.h"
#include "tests/support/zotestmain.h"
#include "tests/support/zotestscreen.h"
#include "widgets/misc/zouiscale.h"

#include <QLabel>
#include <QtTest>

namespace {

bool near(QRgb p_pixel, QRgb p_colour, int p_tolerance)
{
    return qAbs(qRed(p_pixel) - qRed(p_colour)) <= p_tolerance &&
           qAbs(qGreen(p_pixel) - qGreen(p_colour)) <= p_tolerance &&
           qAbs(qBlue(p_pixel) - qBlue(p_colour)) <= p_tolerance;
}

QRect scaled(const QRect &p_rect, double p_scale)
{
    return QRect(qRound(p_rect.x() * p_scale), qRound(p_rect.y() * p_scale), qRound(p_rect.width() * p_scale),
                 qRound(p_rect.height() * p_scale));
}

} // namespace

class TstZoSplashScreen : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(ZoWebLinkTest::chooseLanguage(QStringLiteral("en"))); }

    void picture()
    {
        ZoSplashScreen splash;
        splash.showSplash();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        const double scale = uiScale(&splash);
        QCOMPARE(splash.size(), scaled(QRect(0, 0, 550, 385), scale).size());
        // An opaque window; its pixmap is the picture's artwork, shared, not a copy.
        QVERIFY(!splash.testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(splash.pixmap().cacheKey(), splash.splashWidget()->artwork().cacheKey());
        QCOMPARE(splash.pixmap().size(), splash.size());
        QCOMPARE(splash.loadingInfo(), QStringLiteral("Loading ..."));
        QTest::qWait(100);
        const QRect placed = ZoTest::globalRect(&splash);
        QImage before = ZoTest::grabScreen().copy(placed);
        ZoTest::saveShot(before, QStringLiteral("splash.png"));

        // The title's orange in the light band, the version's darker orange below it.
        const QRect band = scaled(QRect(0, 130, 550, 70), scale);
        const QRect title = ZoTest::pixelBounds(
            before, [](QRgb p) { return near(p, qRgb(0xf2, 0x89, 0x43), 40); }, scaled(QRect(0, 130, 550, 50), scale));
        QVERIFY(title.width() > 100 * scale);
        QVERIFY(band.contains(title));
        QVERIFY(!ZoTest::pixelBounds(
                     before, [](QRgb p) { return near(p, qRgb(0xce, 0x61, 0x35), 40); },
                     scaled(QRect(0, 180, 550, 20), scale))
                     .isEmpty());
        // The band is light where no letter is.
        QVERIFY(qGray(before.pixel(band.right() - 5, band.center().y())) > 230);
        // The loading line: dark blue letters on the darker strip along the bottom.
        const QRect strip = scaled(QRect(0, 354, 550, 31), scale);
        const QRgb stripColour = before.pixel(strip.right() - 5, strip.center().y());
        QVERIFY(qBlue(stripColour) > qRed(stripColour) && qGray(stripColour) < 235);
        const auto blueText = [](QRgb p) { return near(p, qRgb(0x2b, 0x40, 0x87), 50); };
        const QRect loading = ZoTest::pixelBounds(before, blueText, strip);
        QVERIFY(!loading.isEmpty());
        // The website line on the right, in the same blue.
        QVERIFY(!ZoTest::pixelBounds(before, blueText, scaled(QRect(350, 320, 200, 31), scale)).isEmpty());

        // What the start-up says while the libraries load shows at once, without an event loop.
        splash.showLoadingInfo(QStringLiteral("Loading libraries ..."));
        QCOMPARE(splash.loadingInfo(), QStringLiteral("Loading libraries ..."));
        const QImage after = ZoTest::grabScreen().copy(placed);
        ZoTest::saveShot(after, QStringLiteral("splash_libraries.png"));
        QVERIFY(ZoTest::pixelBounds(after, blueText, strip).width() > loading.width());
    }

    // QSplashScreen hides at a click; this one stays until the start-up closes it.
    void clickLeavesItUp()
    {
        ZoSplashScreen splash;
        splash.showSplash();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        QTest::mouseClick(&splash, Qt::LeftButton, Qt::NoModifier, splash.rect().center());
        QTest::qWait(200);
        QVERIFY(splash.isVisible());
    }

    void websiteLineOpensNothing()
    {
        QVERIFY(ZoWebLinkTest::chooseLanguage(QStringLiteral("de")));
        ZoWebLinkTest::UrlSpy spy;
        ZoSplashScreen splash;
        splash.showSplash();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        QLabel *website = splash.splashWidget()->websiteLabel();
        // The German product website, shown as a link.
        QVERIFY(website->text().contains(
            QStringLiteral("href=\"%1\"").arg(ZoWebLinks::instance()->languageLinks.value("de").productSite)));
        QVERIFY(website->text().contains(QStringLiteral(">Product website</a>")));
        QCOMPARE(website->textInteractionFlags(), Qt::NoTextInteraction);
        // A click where the link is drawn.
        const QPoint at =
            website->geometry().topLeft() +
            QPoint(website->width() - website->fontMetrics().horizontalAdvance("website") / 2 - website->indent(),
                   website->height() / 2);
        QTest::mouseClick(&splash, Qt::LeftButton, Qt::NoModifier, at);
        QTest::qWait(200);
        QVERIFY(spy.urls.isEmpty());
        QVERIFY(splash.isVisible());
    }
};

ZO_TEST_MAIN(TstZoSplashScreen)
#include "tst_zosplashscreen.moc"
