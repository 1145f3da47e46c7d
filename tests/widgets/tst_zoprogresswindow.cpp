// The progress window on a real X server: placed against its parent as asked (centred,
// at a corner), in the program's title-bar window when it has a window of its own, as a
// screenshot shows it; and windows shown as the program shows them, without OpenGL.
#include "app/zoapplication.h"
#include "app/zopdfgeneralprogressreporter.h"
#include "tests/support/zotestimage.h"
#include "tests/support/zotestmain.h"
#include "tests/support/zotestscreen.h"
#include "widgets/window/zocustomtitlebarwindow.h"
#include "widgets/window/zoprogresswindowfactory.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QtTest>

namespace {

const QRgb parentColour = qRgb(0x20, 0x60, 0xc0);

// The bounding box of the pixels inside p_area that are not the parent's colour: what
// is drawn over the parent.
QRect drawnOver(const QImage &p_image, const QRect &p_area)
{
    return ZoTest::pixelBounds(
        p_image, [](QRgb p_pixel) { return (p_pixel & 0xffffff) != (parentColour & 0xffffff); }, p_area);
}

} // namespace

class TstZoProgressWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ZoPDFGeneralProgressReporter::setWindowFactory(&factory); }
    void cleanupTestCase() { ZoPDFGeneralProgressReporter::setWindowFactory(nullptr); }

    void placedOverParent_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("ownWindow");

        QTest::newRow("centred in a window of its own") << 0x84 << true;
        QTest::newRow("centred, frameless") << 0x84 << false;
        QTest::newRow("top left, frameless") << 0x21 << false;
        QTest::newRow("bottom right in a window of its own") << 0x42 << true;
    }

    void placedOverParent()
    {
        QFETCH(int, alignment);
        QFETCH(bool, ownWindow);

        QWidget parent;
        QPalette palette = parent.palette();
        palette.setColor(QPalette::Window, QColor(parentColour));
        parent.setPalette(palette);
        parent.setAutoFillBackground(true);
        parent.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        parent.setGeometry(150, 100, 640, 480);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        const QRect parentArea = parent.geometry();

        ZoPDFGeneralProgressReporter reporter(&parent, QStringLiteral("Opening files ..."), 4, 0.0, alignment,
                                              ownWindow, QStringLiteral("Please wait"));
        reporter.setValue(1);
        QWidget *window = reporter.progressWindow();
        QVERIFY(window->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *titled = qobject_cast<ZoCustomTitlebarWindow *>(window);
        QCOMPARE(titled != nullptr, ownWindow);
        if (titled) {
            QCOMPARE(titled->windowTitle(), QStringLiteral("Please wait"));
            QVERIFY(!titled->isResizable());
            QVERIFY(!titled->canClose());
            QVERIFY(!titled->canMinimize());
            QVERIFY(!titled->canMaximize());
        }
        QCOMPARE(window->width(), ZoPDFGeneralProgressReporter::windowWidth);
        QVERIFY(window->height() >= ZoPDFGeneralProgressReporter::windowHeight);

        // Where the window is meant to be against the parent.
        const QRect geometry = window->frameGeometry();
        QVERIFY(parentArea.contains(geometry));
        const int left = geometry.left() - parentArea.left(), right = parentArea.right() - geometry.right();
        const int top = geometry.top() - parentArea.top(), bottom = parentArea.bottom() - geometry.bottom();
        if (alignment & Qt::AlignHCenter)
            QVERIFY2(qAbs(left - right) <= 1, qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
        if (alignment & Qt::AlignVCenter)
            QVERIFY2(qAbs(top - bottom) <= 1, qPrintable(QStringLiteral("%1 %2").arg(top).arg(bottom)));
        if (alignment & Qt::AlignLeft)
            QCOMPARE(left, 0);
        if (alignment & Qt::AlignTop)
            QCOMPARE(top, 0);
        if (alignment & Qt::AlignRight)
            QCOMPARE(right, 0);
        if (alignment & Qt::AlignBottom)
            QCOMPARE(bottom, 0);

        // And where the screen shows it: everything drawn over the parent is the window.
        QRect drawn;
        QImage shot;
        for (int attempt = 0; attempt < 50 && drawn != geometry; ++attempt) {
            QTest::qWait(50);
            shot = ZoTest::grabScreen();
            drawn = drawnOver(shot, parentArea);
        }
        ZoTest::saveShot(shot, QStringLiteral("progress-%1-%2.png").arg(alignment, 0, 16).arg(ownWindow));
        QCOMPARE(drawn, geometry);
    }

    // Window tests run as the program does, without Qt's OpenGL integration: it would load
    // Mesa's libraries, whose leaks on unloading a sanitizer build reports as the test's.
    void windowsShownWithoutOpenGL()
    {
        QWidget window;
        window.resize(100, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY(!mapped.isEmpty());
        QVERIFY2(!mapped.contains("xcbglintegrations"), "Qt's OpenGL integration is loaded");
    }

private:
    ZoProgressWindowFactory factory;
};

// The application object gives the windows the program's style sheets.
ZO_TEST_MAIN(TstZoProgressWindow)

#include "tst_zoprogresswindow.moc"
