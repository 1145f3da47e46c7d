// The adverts in a shown main window on a real X server: the start page banner at the
// top-right of the empty document area once the scheduler placed the built-in advert,
// hidden while a document is open; the folded strip of the right side menu showing the
// banner beside itself under the real pointer; the advert window at the first show of
// the tenth starts only.
#include "app/commands/zocommandids.h"
#include "app/zoapplication.h"
#include "app/zosettings.h"
#include "app/zousagecounters.h"
#include "dialogs/zoadvertising.h"
#include "dialogs/zolandingpageadwidget.h"
#include "dialogs/zosidemenuadwidget.h"
#include "dialogs/zosplashadwindow.h"
#include "mainwindow/zodocumentgroupview.h"
#include "pdf/zopdflibrary.h"
#include "sidemenus/zopdfsidemenucreator.h"
#include "tests/mainwindow/mainwidgethelpers.h"
#include "tests/support/zotestimage.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/support/zotestscreen.h"
#include "tests/support/zotestsupport.h"
#include "view/commands/zoopenpdfdocumentsarguments.h"
#include "view/zopdfdocumentview.h"
#include "widgets/misc/zouiscale.h"
#include "widgets/sidemenu/zosidemenu.h"

#include <QLabel>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

bool near(QRgb p_pixel, const QColor &p_colour, int p_tolerance = 8)
{
    return qAbs(qRed(p_pixel) - p_colour.red()) <= p_tolerance &&
           qAbs(qGreen(p_pixel) - p_colour.green()) <= p_tolerance &&
           qAbs(qBlue(p_pixel) - p_colour.blue()) <= p_tolerance;
}

ZoSettings *settings()
{
    return ZoApplication::instance()->settings();
}

QList<ZoSplashAdWindow *> advertWindows()
{
    QList<ZoSplashAdWindow *> found;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<ZoSplashAdWindow *>(widget))
            found.append(window);
    return found;
}

} // namespace

class TstZoAdverts : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<ZoCustomTitlebarWindow> window;
    ZoMainWidget *mainWidget = nullptr;

    ZoAdvertising *scheduler() const
    {
        return qobject_cast<ZoAdvertising *>(ZoApplication::instance()->advertising());
    }
    ZoLandingPageAdWidget *banner() const { return mainWidget->landingPageAdWidget(); }
    QRect area() const { return mainWidget->documentGroupSplitter()->geometry(); }

    void showMain()
    {
        mainWidget = ZoMainWidgetTest::showMainWidget(window);
        QVERIFY(mainWidget);
        window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry().adjusted(10, 10, -10, -10));
        QTRY_VERIFY(banner()->isActivated());
    }

    // The scheduler's eleventh tick places the first built-in advert.
    void tickUntilPlaced()
    {
        if (!scheduler()->currentAd().isEmpty())
            return;
        for (int tick = 0; tick < 11; ++tick)
            scheduler()->onLoop();
        QVERIFY(!scheduler()->currentAd().isEmpty());
    }

    bool openDocument()
    {
        const QString path = dir.filePath(QStringLiteral("page.pdf"));
        ZoTestPdfBuilder builder;
        builder.addPage("/MediaBox [0 0 300 400]", "0 0 1 rg 20 340 40 40 re f");
        if (!ZoTest::writeFile(path, builder.build()))
            return false;
        ZoOpenPDFDocumentsArguments arguments;
        arguments.filePaths = QStringList{path};
        mainWidget->commandManager()->executeCommand(ZoCommandIds::OpenDocuments, &arguments);
        return mainWidget->tabCount() == 1;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        ZoPDFSideMenuCreator::install();
        ZoSidemenuAdWidget::install();
        ZoApplication::instance()->setAdvertWindowOpener(&showSplashAdWindow);
        ZoApplication::instance()->setAdvertisingFactory([]() -> QObject * {
            auto *ads = new ZoAdvertising;
            // Ticks come from the test, not from 11 s of waiting.
            ads->loopTimer()->stop();
            return ads;
        });
    }

    void init() { writeUsageCounter(settings(), startCountCounterKey, 4); }

    void cleanup()
    {
        for (ZoSplashAdWindow *advert : advertWindows())
            delete advert;
        if (mainWidget)
            ZoMainWidgetTest::closeMainWidget(window, mainWidget);
    }

    // Hidden at first show, shown at the top-right of the document area with the first
    // advert, hidden while a document is open and back when it is closed.
    void bannerOnTheStartPage()
    {
        showMain();
        QVERIFY(banner()->isHidden());
        tickUntilPlaced();
        QTRY_VERIFY(banner()->isVisible());
        QCOMPARE(scheduler()->requestCount(), 0);
        QCOMPARE(banner()->geometry(),
                 QRect(area().right() + 1 - banner()->width(), area().top(), banner()->width(), banner()->height()));

        QTest::qWait(300);
        const QImage shot = ZoTest::grabScreen();
        ZoTest::saveShot(shot, QStringLiteral("advert_start_page_%1dpi.png").arg(banner()->logicalDpiY()));
        const QRect placed = ZoTest::globalRect(banner());
        // The built-in banner's background at its corners, its orange mark on the left.
        QVERIFY(near(shot.pixel(placed.left() + 1, placed.top() + 1), QColor(250, 220, 196)));
        QVERIFY(near(shot.pixel(placed.right() - 1, placed.bottom() - 1), QColor(250, 220, 196)));
        QVERIFY(!ZoTest::pixelBounds(
                     shot, [](QRgb p) { return near(p, QColor(212, 90, 12), 30); },
                     placed.adjusted(0, 0, -placed.width() / 2, 0))
                     .isEmpty());

        QVERIFY(openDocument());
        QTRY_VERIFY(banner()->isHidden());
        mainWidget->primaryDocumentGroup()->currentDocumentView()->document()->setModified(false);
        mainWidget->commandManager()->executeCommand(ZoCommandIds::CloseCurrentTab);
        QTRY_COMPARE(mainWidget->tabCount(), 0);
        QTRY_VERIFY(banner()->isVisible());
    }

    // The strip of the folded right side menu is the 30-pixel icon; the real pointer over
    // it shows the banner left of it, flush with its top; leaving hides it.
    void hoveringTheFoldedStrip()
    {
        showMain();
        tickUntilPlaced();
        QVERIFY(openDocument());
        auto *view = qobject_cast<ZoPDFDocumentView *>(mainWidget->primaryDocumentGroup()->currentDocumentView());
        QVERIFY(view);
        ZoSideMenu *menu = view->rightSideMenu();
        if (!menu->isFolded())
            menu->foldButton()->click();
        auto *strip = qobject_cast<ZoSidemenuAdWidget *>(menu->strip());
        QVERIFY(strip);
        QTRY_VERIFY(strip->isVisible());
        QVERIFY(strip->isFolded());
        QTRY_COMPARE(strip->height(), uiScaled(30, strip));
        QVERIFY(strip->iconLabel()->isVisible());
        QVERIFY(banner()->isHidden());

        QCursor::setPos(strip->mapToGlobal(strip->rect().center()));
        QTRY_VERIFY(banner()->isVisible());
        const QPoint corner = mainWidget->mapFromGlobal(strip->mapToGlobal(QPoint(0, 0)));
        QCOMPARE(banner()->geometry().top(), corner.y());
        QCOMPARE(banner()->geometry().right(), corner.x());
        QTest::qWait(200);
        ZoTest::saveShot(ZoTest::grabScreen(), QStringLiteral("advert_strip_hover_%1dpi.png").arg(strip->logicalDpiY()));

        QCursor::setPos(mainWidget->mapToGlobal(area().center()));
        QTRY_VERIFY(banner()->isHidden());

        // Unfolded, the strip is the 60-pixel banner and hovering shows nothing beside it.
        menu->unfoldButton()->click();
        QTRY_COMPARE(strip->height(), uiScaled(60, strip));
        QVERIFY(strip->bannerLabel()->isVisible());
        QCursor::setPos(strip->mapToGlobal(strip->rect().center()));
        QTest::qWait(200);
        QVERIFY(banner()->isHidden());
    }

    // The advert window opens at the first show of the first, eleventh, twenty-first...
    // start, and only one at a time.
    void advertWindowAtStartCounts_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("opens");
        for (int count : {0, 2, 4, 10, 12})
            QTest::addRow("start %d", count) << count << false;
        for (int count : {1, 11, 21})
            QTest::addRow("start %d", count) << count << true;
    }
    void advertWindowAtStartCounts()
    {
        QFETCH(int, count);
        QFETCH(bool, opens);
        writeUsageCounter(settings(), startCountCounterKey, count);
        QCOMPARE(ZoApplication::instance()->startCount(), count);
        showMain();
        QTest::qWait(100);
        QCOMPARE(advertWindows().size(), opens ? 1 : 0);
        showSplashAdWindow();
        QCOMPARE(advertWindows().size(), 1);
    }
};

int main(int argc, char *argv[])
{
    ZoApplication app(argc, argv);
    app.setEngine(ZoPDFLibrary::instance());
    if (!app.initialize(nullptr))
        return 1;
    TstZoAdverts test;
    const int result = QTest::qExec(&test, argc, argv);
    app.shutdown();
    return result;
}

#include "tst_zoadverts.moc"
