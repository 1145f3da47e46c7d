// The advert placements on a real X server: the side-menu strip folded and unfolded, what
// its pixels show for an opaque and a transparent advert, tool tips from the feed kept as
// text, clicks (only a left click on a web address reaches the desktop), the banner's
// visibility rules and placement, and the advert window with its two buttons.
#include "dialogs/zoadvertising.h"
#include "dialogs/zolandingpageadwidget.h"
#include "dialogs/zosidemenuadwidget.h"
#include "dialogs/zosplashadwindow.h"
#include "dialogs/zoweblinks.h"
#include "tests/dialogs/zotestweblinks.h"
#include "tests/support/zotestmain.h"
#include "tests/support/zotestscreen.h"
#include "widgets/misc/zouiscale.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

bool near(QRgb p_pixel, const QColor &p_colour, int p_tolerance = 8)
{
    return qAbs(qRed(p_pixel) - p_colour.red()) <= p_tolerance &&
           qAbs(qGreen(p_pixel) - p_colour.green()) <= p_tolerance &&
           qAbs(qBlue(p_pixel) - p_colour.blue()) <= p_tolerance;
}

// An advert of its own: a banner with a green block on the left quarter and the rest
// transparent, an icon the same, so the background shows around the images.
ZoAdvertising::ResolvedAd makeAd(const QColor &p_background, const QString &p_link, const QString &p_tooltip)
{
    ZoAdvertising::ResolvedAd ad;
    ad.bannerKey = QStringLiteral("http://127.0.0.1/b.png");
    ad.iconKey = QStringLiteral("http://127.0.0.1/i.png");
    ad.link = p_link;
    ad.backgroundColor = p_background;
    ad.tooltips.insert(QStringLiteral("en"), p_tooltip);
    QImage banner(ZoAdvertising::bannerSize, QImage::Format_ARGB32);
    banner.fill(Qt::transparent);
    QImage icon(ZoAdvertising::iconSize, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 40; ++x)
            banner.setPixel(x, y, qRgb(0, 160, 0));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 10; ++x)
            icon.setPixel(x, y, qRgb(0, 160, 0));
    ad.banner = QPixmap::fromImage(banner);
    ad.icon = QPixmap::fromImage(icon);
    return ad;
}

} // namespace

class TstZoAdPlacements : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> window;
    ZoSidemenuAdWidget *strip = nullptr;

    ZoAdvertising *scheduler() const
    {
        return qobject_cast<ZoAdvertising *>(ZoApplication::instance()->advertising());
    }

    // A grey window with the strip at its top, as the right side menu holds it.
    void showStrip(bool p_folded)
    {
        window = std::make_unique<QWidget>();
        window->setStyleSheet(QStringLiteral("QWidget#host{background: #808080;}"));
        window->setObjectName(QStringLiteral("host"));
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        strip = new ZoSidemenuAdWidget(window.get());
        strip->activate();
        strip->setFolded(p_folded);
        layout->addWidget(strip);
        layout->addStretch();
        window->setGeometry(100, 100, uiScaled(250, nullptr), uiScaled(200, nullptr));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    QImage shotOf(const QWidget *p_widget)
    {
        QTest::qWait(150);
        return ZoTest::grabScreen().copy(ZoTest::globalRect(p_widget));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(ZoWebLinkTest::chooseLanguage(QStringLiteral("en")));
        ZoApplication::instance()->setAdvertisingFactory([]() -> QObject * {
            auto *ads = new ZoAdvertising;
            // The test places the adverts itself.
            ads->loopTimer()->stop();
            return ads;
        });
        QVERIFY(scheduler());
    }

    void cleanup()
    {
        window.reset();
        strip = nullptr;
    }

    void cleanupTestCase() { delete ZoApplication::instance()->advertising(); }

    // Before the first advert the strip stays hidden whatever is asked; the first advert
    // shows it with the background around the banner.
    void stripShowsTheAdvertUnfolded()
    {
        showStrip(false);
        strip->setVisible(true);
        QVERIFY(strip->isHidden());
        emit scheduler()->sPlaceAd(makeAd(QColor(250, 220, 196), QStringLiteral("https://www.paperlynx.example"),
                                          QStringLiteral("Upgrade")));
        QVERIFY(strip->isVisible());
        QCOMPARE(strip->height(), uiScaled(60, strip));
        QVERIFY(strip->bannerLabel()->isVisible());
        QVERIFY(!strip->iconLabel()->isVisible());
        const QImage shot = shotOf(strip);
        ZoTest::saveShot(shot, QStringLiteral("advert_strip_%1dpi.png").arg(strip->logicalDpiY()));
        const int scale = qRound(uiScale(strip));
        QVERIFY(near(shot.pixel(10 * scale, 30 * scale), QColor(0, 160, 0)));
        QVERIFY(near(shot.pixel(100 * scale, 30 * scale), QColor(250, 220, 196)));
        // Beside the banner, the strip's own background.
        QVERIFY(near(shot.pixel(shot.width() - 3, 30 * scale), QColor(250, 220, 196)));
        QCOMPARE(strip->cursor().shape(), Qt::PointingHandCursor);
    }

    // Folding: 30 pixels high, the icon, a transparent background; unfolding restores the
    // banner, the advert's background and the height of 60.
    void foldingShowsTheIcon()
    {
        showStrip(false);
        emit scheduler()->sPlaceAd(makeAd(QColor(250, 220, 196), QString(), QString()));
        strip->setFolded(true);
        QTRY_COMPARE(strip->height(), uiScaled(30, strip));
        QVERIFY(strip->iconLabel()->isVisible());
        QVERIFY(!strip->bannerLabel()->isVisible());
        QImage shot = shotOf(strip);
        const int scale = qRound(uiScale(strip));
        QVERIFY(near(shot.pixel(5 * scale, 15 * scale), QColor(0, 160, 0)));
        QVERIFY(near(shot.pixel(20 * scale, 15 * scale), QColor(250, 220, 196)));
        // Right of the icon the window shows through.
        QVERIFY(near(shot.pixel(shot.width() - 3, 15 * scale), QColor(0x80, 0x80, 0x80)));
        QCOMPARE(strip->cursor().shape(), Qt::ArrowCursor);

        strip->setFolded(false);
        QTRY_COMPARE(strip->height(), uiScaled(60, strip));
        shot = shotOf(strip);
        QVERIFY(near(shot.pixel(shot.width() - 3, 30 * scale), QColor(250, 220, 196)));
    }

    // A transparent advert background stays transparent: the window shows through, never
    // black.
    void transparentBackgroundIsNotBlack()
    {
        showStrip(false);
        emit scheduler()->sPlaceAd(makeAd(QColor(Qt::transparent), QString(), QString()));
        const QImage shot = shotOf(strip);
        const int scale = qRound(uiScale(strip));
        QVERIFY(near(shot.pixel(100 * scale, 30 * scale), QColor(0x80, 0x80, 0x80)));
        QVERIFY(near(shot.pixel(shot.width() - 3, 30 * scale), QColor(0x80, 0x80, 0x80)));
        QVERIFY(!strip->styleSheet().contains(QLatin1String("#000000")));
    }

    // Tool tips from the feed are shown as they stand, never as markup.
    void toolTipsAreText()
    {
        showStrip(false);
        const QString tip = QStringLiteral("<img src=\"http://127.0.0.1/track.png\"><b>Buy</b>");
        emit scheduler()->sPlaceAd(makeAd(QColor(250, 220, 196), QString(), tip));
        for (const QWidget *widget : {static_cast<QWidget *>(strip), static_cast<QWidget *>(strip->bannerLabel()),
                                      static_cast<QWidget *>(strip->iconLabel())}) {
            QVERIFY(Qt::mightBeRichText(widget->toolTip()));
            QTextDocument shown;
            shown.setHtml(widget->toolTip());
            QCOMPARE(shown.toPlainText(), tip);
        }
    }

    // Only a left click on an advert with a web address reaches the desktop.
    void clicks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https, left") << "https://www.paperlynx.example/pro" << int(Qt::LeftButton) << true;
        QTest::newRow("http, left") << "http://www.paperlynx.example/pro" << int(Qt::LeftButton) << true;
        QTest::newRow("https, right") << "https://www.paperlynx.example/pro" << int(Qt::RightButton) << false;
        QTest::newRow("file") << "file:///etc/passwd" << int(Qt::LeftButton) << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << int(Qt::LeftButton) << false;
        QTest::newRow("no link") << "" << int(Qt::LeftButton) << false;
    }
    void clicks()
    {
        QFETCH(QString, link);
        QFETCH(int, button);
        QFETCH(bool, opened);
        ZoWebLinkTest::UrlSpy spy;
        int otherSchemes = 0;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "countOther");
        QDesktopServices::setUrlHandler(QStringLiteral("javascript"), this, "countOther");
        showStrip(false);
        ZoLandingPageAdWidget banner(window.get());
        banner.activate();
        banner.setVisible(true);
        emit scheduler()->sPlaceAd(makeAd(QColor(250, 220, 196), link, QString()));
        QTRY_VERIFY(banner.isVisible());
        QTest::mouseClick(strip, Qt::MouseButton(button), {}, QPoint(20, 20));
        QTest::mouseClick(&banner, Qt::MouseButton(button), {}, QPoint(20, 20));
        otherSchemes = otherOpened;
        otherOpened = 0;
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("javascript"));
        QCOMPARE(otherSchemes, 0);
        const QList<QUrl> expected = opened ? QList<QUrl>{QUrl(link), QUrl(link)} : QList<QUrl>();
        QCOMPARE(spy.urls, expected);
    }

    // The banner: hidden until its first advert, shown then if wanted, and the last wish
    // wins; the advert current before activation shows at once.
    void bannerVisibility()
    {
        window = std::make_unique<QWidget>();
        window->resize(400, 300);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        emit scheduler()->sPlaceAd(ZoAdvertising::ResolvedAd());
        auto *banner = new ZoLandingPageAdWidget(window.get());
        banner->activate();
        QCOMPARE(banner->size(), uiScaled(ZoAdvertising::bannerSize, banner));
        banner->setVisible(false);
        emit scheduler()->sPlaceAd(makeAd(QColor(250, 220, 196), QString(), QString()));
        QVERIFY(banner->isHidden());
        banner->setVisible(true);
        QVERIFY(banner->isVisible());
        auto *later = new ZoLandingPageAdWidget(window.get());
        // The scheduler's current advert is the one its loop placed, none here.
        later->activate();
        later->setVisible(true);
        QVERIFY(later->isHidden());
    }

    void placeTopRight_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("placed");
        QTest::newRow("wide area") << QRect(10, 20, 500, 300) << QPoint(10 + 500 - 160, 20);
        QTest::newRow("narrower than the widget") << QRect(10, 20, 100, 300) << QPoint(10, 20);
        QTest::newRow("empty area changes nothing") << QRect(10, 20, 0, 300) << QPoint(3, 4);
        QTest::newRow("null area changes nothing") << QRect() << QPoint(3, 4);
    }
    void placeTopRight()
    {
        QFETCH(QRect, area);
        QFETCH(QPoint, placed);
        QWidget widget;
        widget.setGeometry(3, 4, 160, 60);
        placeAdWidgetTopRight(&widget, area);
        QCOMPARE(widget.geometry(), QRect(placed, QSize(160, 60)));
    }

    // The advert window: one at a time, centred on its screen, the advert drawn; "Buy
    // now" hands the purchase address to the desktop and closes, "May be later" closes.
    void advertWindow_data()
    {
        QTest::addColumn<bool>("buy");
        QTest::newRow("buy now") << true;
        QTest::newRow("may be later") << false;
    }
    void advertWindow()
    {
        QFETCH(bool, buy);
        ZoWebLinkTest::UrlSpy spy;
        showSplashAdWindow();
        showSplashAdWindow();
        QList<ZoSplashAdWindow *> windows;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *advert = qobject_cast<ZoSplashAdWindow *>(widget))
                windows.append(advert);
        QCOMPARE(windows.size(), 1);
        QPointer<ZoSplashAdWindow> advert = windows.first();
        QVERIFY(QTest::qWaitForWindowExposed(advert));
        const QRect available = advert->screen()->availableGeometry();
        QTRY_COMPARE(advert->frameGeometry().center().x() / 4, available.center().x() / 4);
        QCOMPARE(advert->laterButton()->text(), QStringLiteral("May be later"));
        QCOMPARE(advert->buyButton()->text(), QStringLiteral("Buy now"));

        QTest::qWait(200);
        const QImage shot = ZoTest::grabScreen();
        ZoTest::saveShot(shot, QStringLiteral("advert_window_%1dpi.png").arg(advert->logicalDpiY()));
        const QRect placed = ZoTest::globalRect(advert);
        const int scale = qRound(uiScale(advert));
        // The picture's orange tile with its white letter, and the orange window below it.
        QVERIFY(near(shot.pixel(placed.left() + 70 * scale, placed.top() + 120 * scale), QColor(212, 90, 12), 12));
        QVERIFY(near(shot.pixel(placed.left() + 5, placed.bottom() - 5), QColor(0xD4, 0x5A, 0x0C), 12));

        QTest::mouseClick(buy ? advert->buyButton() : advert->laterButton(), Qt::LeftButton);
        QTRY_VERIFY(advert.isNull());
        const QList<QUrl> expected =
            buy ? QList<QUrl>{QUrl(ZoWebLinks::instance()->linksForCurrentLanguage().purchaseLink)} : QList<QUrl>();
        QCOMPARE(spy.urls, expected);
    }

public slots:
    void countOther(const QUrl &) { ++otherOpened; }

private:
    int otherOpened = 0;
};

ZO_TEST_MAIN(TstZoAdPlacements)

#include "tst_zoadplacements.moc"
