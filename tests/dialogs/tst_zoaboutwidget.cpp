// The about window on a real X server: what it says, the product link of the current
// language (opened through the desktop, the window staying open), and Esc and Close
// closing it.
#include "app/zoproductinfo.h"
#include "dialogs/zoaboutwidget.h"
#include "dialogs/zoweblinks.h"
#include "tests/dialogs/zotestweblinks.h"
#include "tests/support/zotestimage.h"
#include "tests/support/zotestmain.h"
#include "tests/support/zotestscreen.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The about window as the about command shows it.
ZoCustomTitlebarWindow *showAbout()
{
    auto *window = new ZoCustomTitlebarWindow(nullptr);
    window->setContentWidget(new ZoAboutWidget(nullptr));
    window->setWindowTitle(QStringLiteral("About"));
    window->setMaximizeButtonVisible(false);
    window->setIconMenuButtonVisible(false);
    window->setFullScreenButtonVisible(false);
    window->setResizable(false);
    window->setAttribute(Qt::WA_DeleteOnClose, true);
    window->show();
    centerOnScreen(window);
    QApplication::setActiveWindow(window);
    return window;
}

QLabel *label(const QWidget *p_window, const char *p_name)
{
    return p_window->findChild<QLabel *>(QLatin1String(p_name));
}

// The anchors of a label's text, by their link text.
QMap<QString, QString> anchors(const QLabel *p_label)
{
    QMap<QString, QString> found;
    static const QRegularExpression anchor(QStringLiteral("<a href=\"([^\"]*)\">([^<]*)</a>"));
    auto matches = anchor.globalMatch(p_label->text());
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        found.insert(match.captured(2), match.captured(1));
    }
    return found;
}

} // namespace

class TstZoAboutWidget : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(ZoWebLinkTest::chooseLanguage(QStringLiteral("en"))); }

    void texts()
    {
        QPointer<ZoCustomTitlebarWindow> window = showAbout();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(label(window, "appNameLabel")->text(), QStringLiteral("Paperlynx Viewer"));
        QCOMPARE(label(window, "versionLabel")->text(), QStringLiteral("Version 1.1.004 (64 Bit)"));
        QCOMPARE(label(window, "extraLabel")->text(),
                 QStringLiteral("Sole distributor: %1").arg(QLatin1String(ZoProductInfo::Distributor)));
        QCOMPARE(label(window, "copyrightLabel")->text(), ZoProductInfo::copyrightLine());
        const ZoWebLinkSet links = ZoWebLinks::instance()->defaultLinks;
        QCOMPARE(anchors(label(window, "websiteLabel")), (QMap<QString, QString>{{"Product", links.productSite},
                                                                                 {"Developer", links.developerSite},
                                                                                 {"Publisher", links.publisherSite}}));

        // Drawn: the program's icon (its orange lens) in the icon's place, the name's text.
        QTest::qWait(200);
        const QImage shot = ZoTest::grabScreen();
        ZoTest::saveShot(shot, QStringLiteral("about.png"));
        const QRect icon = ZoTest::globalRect(label(window, "iconLabel"));
        QVERIFY(!ZoTest::pixelBounds(
                     shot, [](QRgb p) { return qRed(p) > 230 && qGreen(p) > 100 && qGreen(p) < 150 && qBlue(p) < 60; },
                     icon)
                     .isEmpty());
        QVERIFY(!ZoTest::pixelBounds(
                     shot, [](QRgb p) { return qGray(p) < 100; }, ZoTest::globalRect(label(window, "appNameLabel")))
                     .isEmpty());
        window->close();
    }

    // The product website of the language chosen; the makers' sites are the same everywhere.
    void germanProductLink()
    {
        QVERIFY(ZoWebLinkTest::chooseLanguage(QStringLiteral("de")));
        QPointer<ZoCustomTitlebarWindow> window = showAbout();
        const ZoWebLinkSet german = ZoWebLinks::instance()->languageLinks.value("de");
        const ZoWebLinkSet base = ZoWebLinks::instance()->defaultLinks;
        const QMap<QString, QString> links = anchors(label(window, "websiteLabel"));
        QCOMPARE(links.value("Product"), german.productSite);
        QVERIFY(german.productSite != base.productSite);
        QCOMPARE(links.value("Developer"), base.developerSite);
        QCOMPARE(links.value("Publisher"), base.publisherSite);
        window->close();
    }

    // A click on "Product" gives the desktop the product website; the window stays.
    void linkOpensTheWebsite()
    {
        ZoWebLinkTest::UrlSpy spy;
        QPointer<ZoCustomTitlebarWindow> window = showAbout();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QLabel *websites = label(window, "websiteLabel");
        const QFontMetrics metrics(websites->font());
        const int x = metrics.horizontalAdvance(QStringLiteral("Websites:\u00a0\u00a0\u00a0")) +
                      metrics.horizontalAdvance(QStringLiteral("Product")) / 2;
        const QPoint at(x, websites->height() / 2);
        QTest::mouseMove(websites, at);
        QTest::mouseClick(websites, Qt::LeftButton, Qt::NoModifier, at);
        QTRY_COMPARE(spy.urls.size(), 1);
        QCOMPARE(spy.urls.first(), QUrl(ZoWebLinks::instance()->defaultLinks.productSite));
        QTest::qWait(100);
        QVERIFY(window && window->isVisible());
        window->close();
    }

    void closing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Esc") << true;
        QTest::newRow("Close") << false;
    }

    void closing()
    {
        QFETCH(bool, escape);
        QPointer<ZoCustomTitlebarWindow> window = showAbout();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // No window manager runs on the test's X server: the application is told.
        QApplication::setActiveWindow(window);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(window.data()));
        // The title bar has a close button of that name too.
        auto *close = window->contentWidget()->findChild<QPushButton *>(QStringLiteral("closeButton"));
        QVERIFY(close && close->isDefault());
        if (escape)
            QTest::keyClick(window, Qt::Key_Escape);
        else
            QTest::mouseClick(close, Qt::LeftButton);
        // Closed and, as the about command asks, deleted.
        QTRY_VERIFY(!window);
    }
};

ZO_TEST_MAIN(TstZoAboutWidget)
#include "tst_zoaboutwidget.moc"
