// The magnifier window on a real X server: the page point it is given sits in the middle of
// its view at four times the size, as an independent renderer draws the page.
#include "app/zoapplication.h"
#include "tests/support/zotestmain.h"
#include "tests/support/zotestscreen.h"
#include "tests/view/viewtesthelpers.h"
#include "view/zopdfdocumentmagnifyview.h"
#include "view/zopdfmagnifywindow.h"
#include "view/zopdfviewrenderer.h"
#include "widgets/window/zocustomtitlebar.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>

#include <algorithm>
#include <memory>

using namespace ZoViewTest;

namespace {

// The page as pdftoppm draws it at p_scale pixels per point.
QImage independentRender(const QString &p_pdf, int p_page, double p_scale, const QString &p_folder)
{
    const QString prefix = QDir(p_folder).filePath(QStringLiteral("page"));
    QProcess process;
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-f"),
                   QString::number(p_page + 1), QStringLiteral("-l"), QString::number(p_page + 1),
                   QStringLiteral("-r"), QString::number(72.0 * p_scale, 'f', 3), p_pdf, prefix});
    if (!process.waitForFinished(120'000) || process.exitCode() != 0)
        return QImage();
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

bool similar(QRgb p_a, QRgb p_b)
{
    return std::abs(qRed(p_a) - qRed(p_b)) < 48 && std::abs(qGreen(p_a) - qGreen(p_b)) < 48
           && std::abs(qBlue(p_a) - qBlue(p_b)) < 48;
}

} // namespace

class TstZoPDFMagnifyWindowWindow : public QObject
{
    Q_OBJECT

private:
    ZoPdfTest::EngineScope engine;

private slots:
    void initTestCase()
    {
        QVERIFY(engine.started);
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "runs under Xvfb");
        QVERIFY(ZoApplication::instance()->initialize(nullptr));
        // As the program draws: on the view's worker thread.
        setAsyncRendering(true);
    }

    void centrePointIsInTheMiddle_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("rotation"); // quarter turns clockwise
        QTest::addColumn<int>("mode");
        // Page-point offsets from the point (y down) that must show red, blue or white.
        QTest::addColumn<QList<QPointF>>("red");
        QTest::addColumn<QList<QPointF>>("blue");
        QTest::addColumn<QList<QPointF>>("white");
        // The red mark's top-left corner: red right and below it, white elsewhere around.
        QTest::newRow("corner of the red mark")
            << QPointF(20, 20) << 0 << 0 << 0 << QList<QPointF>{{2, 2}, {25, 2}, {2, 25}, {25, 25}}
            << QList<QPointF>{} << QList<QPointF>{{-2, -2}, {2, -2}, {-2, 2}, {-15, 25}, {25, -15}};
        // The blue mark's middle on the third page, pages in one continuous column.
        QTest::newRow("middle of the blue mark, continuous")
            << QPointF(260, 360) << 2 << 0 << 1 << QList<QPointF>{}
            << QList<QPointF>{{0, 0}, {-18, -18}, {18, 18}}
            << QList<QPointF>{{-23, 0}, {23, 0}, {0, -23}, {0, 23}};
        // Turned a quarter clockwise: the mark still lies right of and below the corner on
        // the page, which the screen shows to the left and below.
        QTest::newRow("corner of the red mark, turned")
            << QPointF(20, 20) << 1 << 1 << 0 << QList<QPointF>{{2, 2}, {25, 25}} << QList<QPointF>{}
            << QList<QPointF>{{-2, -2}, {2, -2}, {-2, 2}};
    }

    void centrePointIsInTheMiddle()
    {
        QFETCH(QPointF, point);
        QFETCH(int, page);
        QFETCH(int, rotation);
        QFETCH(int, mode);
        QFETCH(QList<QPointF>, red);
        QFETCH(QList<QPointF>, blue);
        QFETCH(QList<QPointF>, white);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pages.pdf"));
        QVERIFY(ZoTest::writeFile(path, markedPagesPdf(3)));
        ZoCommandManager root(nullptr);
        ZoPDFDocumentView documentView(nullptr, new ZoPDFDocument(path, QString(), nullptr), &root);
        documentView.resize(500, 400);
        documentView.move(700, 40);
        documentView.show();
        QVERIFY(QTest::qWaitForWindowExposed(&documentView));

        ZoPDFMagnifyWindow window;
        window.setGeometry(40, 40, 400, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ZoPDFDocumentMagnifyView *view = window.magnifyView();
        view->setDocumentView(&documentView);
        view->setCenter(point, page, rotation, mode);
        QTRY_VERIFY(view->renderer() && view->renderer()->isUpToDate());
        QCOMPARE(view->zoom(), 4.0);
        QCOMPARE(window.zoomComboBox()->lineEdit()->text(), QStringLiteral("400%"));
        const QRect viewRect = ZoTest::globalRect(view);
        const QPointF middle = QPointF(viewRect.topLeft()) + QPointF(view->width() / 2.0, view->height() / 2.0);
        // Pixels per page point; a page point offset turns with the view.
        const double scale = view->viewScale();
        QTransform turn;
        turn.rotate(rotation * 90);
        QImage screen;
        const auto colourAt = [&](const QPointF &p_offset) {
            const QPointF onScreen = middle + turn.map(p_offset) * scale;
            return screen.pixelColor(onScreen.toPoint());
        };
        const auto marksShown = [&] {
            return std::all_of(red.cbegin(), red.cend(), [&](const QPointF &p) { return isRed(colourAt(p)); })
                   && std::all_of(blue.cbegin(), blue.cend(), [&](const QPointF &p) { return isBlue(colourAt(p)); })
                   && std::all_of(white.cbegin(), white.cend(), [&](const QPointF &p) { return isWhite(colourAt(p)); });
        };
        // The X server shows the last paint some time after the view made it, later on a busy
        // machine: look until the marks show, or long enough to know that they do not.
        QElapsedTimer waited;
        waited.start();
        do {
            QTest::qWait(50);
            screen = ZoTest::grabScreen();
        } while (!marksShown() && waited.elapsed() < 10000);
        ZoTest::saveShot(screen, QStringLiteral("magnifier_%1.png").arg(QTest::currentDataTag()).replace(' ', '_'));
        for (const QPointF &offset : red)
            QVERIFY2(isRed(colourAt(offset)), qPrintable(QStringLiteral("red at %1,%2: %3")
                                                            .arg(offset.x())
                                                            .arg(offset.y())
                                                            .arg(colourAt(offset).name())));
        for (const QPointF &offset : blue)
            QVERIFY2(isBlue(colourAt(offset)), qPrintable(QStringLiteral("blue at %1,%2: %3")
                                                              .arg(offset.x())
                                                              .arg(offset.y())
                                                              .arg(colourAt(offset).name())));
        for (const QPointF &offset : white)
            QVERIFY2(isWhite(colourAt(offset)), qPrintable(QStringLiteral("white at %1,%2: %3")
                                                               .arg(offset.x())
                                                               .arg(offset.y())
                                                               .arg(colourAt(offset).name())));

        // The whole view against the page as pdftoppm draws it, placed so that the point is
        // in the middle; where the page does not reach, the view's background.
        QImage rendered = independentRender(path, page, scale, dir.path());
        QVERIFY(!rendered.isNull());
        rendered = rendered.transformed(turn);
        const QPointF pointOnTurnedPage = [&] {
            QTransform toTurned = QTransform().rotate(rotation * 90);
            const QRectF turnedBox = toTurned.mapRect(QRectF(0, 0, PageWidth * scale, PageHeight * scale));
            return toTurned.map(point * scale) - turnedBox.topLeft();
        }();
        QImage expected(view->viewSize(), QImage::Format_RGB32);
        expected.fill(QColor(Qt::gray));
        {
            QPainter painter(&expected);
            const QPointF middleInView(view->width() / 2.0, view->height() / 2.0);
            painter.drawImage((middleInView - pointOnTurnedPage).toPoint(), rendered);
        }
        const QImage shown = screen.copy(viewRect);
        int differing = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                differing += similar(shown.pixel(x, y), expected.pixel(x, y)) ? 0 : 1;
        ZoTest::saveShot(expected, QStringLiteral("magnifier_expected_%1.png").arg(QTest::currentDataTag()).replace(' ', '_'));
        // Edges of marks and page may fall a pixel apart between two renderers.
        QVERIFY2(differing < shown.width() * shown.height() / 50, qPrintable(QString::number(differing)));
    }

    void captionAndControlsAreDrawn()
    {
        ZoPDFMagnifyWindow window;
        window.setGeometry(40, 40, 300, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(100);
        const QImage screen = ZoTest::grabScreen();
        ZoTest::saveShot(screen, QStringLiteral("magnifier_empty.png"));
        // The caption's text: pixels that stand out from the title bar's own colour in its
        // left half (the close button sits at the right).
        const QRect bar = ZoTest::globalRect(window.titleBar());
        QHash<QRgb, int> colours;
        for (int y = bar.top(); y <= bar.bottom(); ++y)
            for (int x = bar.left(); x < bar.left() + bar.width() / 2; ++x)
                ++colours[screen.pixel(x, y)];
        QRgb background = 0;
        for (auto it = colours.cbegin(); it != colours.cend(); ++it)
            if (it.value() > colours.value(background))
                background = it.key();
        int text = 0;
        for (int y = bar.top(); y <= bar.bottom(); ++y)
            for (int x = bar.left(); x < bar.left() + bar.width() / 2; ++x)
                text += std::abs(qGray(screen.pixel(x, y)) - qGray(background)) > 80 ? 1 : 0;
        QVERIFY2(text > 20, qPrintable(QString::number(text)));
        // The view without a document: the plain background.
        const QRect viewRect = ZoTest::globalRect(window.magnifyView());
        QCOMPARE(screen.pixelColor(viewRect.center()), QColor(Qt::gray));
    }
};

ZO_TEST_MAIN(TstZoPDFMagnifyWindowWindow)

#include "tst_zopdfmagnifywindowwindow.moc"
