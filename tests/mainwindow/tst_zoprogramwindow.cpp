// The real program on a real X server: its main window is frameless, titled
// "Paperlynx Viewer", of the configured size relative to the screen and centred, as a
// screenshot shows it.
#include "app/zosettings.h"
#include "app/zousagecounters.h"
#include "tests/support/zotestimage.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/support/zotestscreen.h"
#include "tests/support/zotestsupport.h"
#include "widgets/misc/zouiscale.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <QtTest>

#include <csignal>

namespace {

// Every field of `xwininfo -name` as text, keyed by its label; empty while no such
// window exists.
QMap<QString, QString> windowInfo(const QString &p_name)
{
    QByteArray output;
    QMap<QString, QString> info;
    if (ZoTest::runProgram(QStringLiteral("xwininfo"), {QStringLiteral("-name"), p_name}, &output, 10000) != 0)
        return info;
    for (const QByteArray &line : output.split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        const int colon = text.indexOf(QLatin1Char(':'));
        if (colon > 0)
            info.insert(text.left(colon), text.mid(colon + 1).trimmed());
    }
    return info;
}

// The bounding box of the pixels in the frame colour: the window's frame and title bar
// are drawn in it, the X server's background never is.
QRect frameColourBounds(const QImage &p_image)
{
    const QRgb frame = qRgb(0xd0, 0xd0, 0xd0);
    return ZoTest::pixelBounds(p_image, [frame](QRgb p_pixel) { return (p_pixel & 0xffffff) == (frame & 0xffffff); });
}

// The settings of a normal (not maximised) window, with p_values, in the data folder below
// p_home. Not a start that opens the advert window over the main window.
bool seedSettings(const QTemporaryDir &p_home, const QVariantMap &p_values = QVariantMap())
{
    const QString folder = p_home.filePath(QStringLiteral("share/PaperlynxViewer"));
    if (!QDir().mkpath(folder))
        return false;
    ZoSettings seed(folder + QStringLiteral("/settings.json"));
    seed.setValue(QStringLiteral("window/maximized"), false);
    for (auto value = p_values.cbegin(); value != p_values.cend(); ++value)
        seed.setValue(value.key(), value.value());
    writeUsageCounter(&seed, startCountCounterKey, 4);
    return true;
}

// The program with its home and data folder in p_home.
void startProgram(QProcess &p_program, const QTemporaryDir &p_home, const QStringList &p_arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), p_home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), p_home.filePath(QStringLiteral("share")));
    p_program.setProcessEnvironment(env);
    p_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p_program.start(QStringLiteral(ZO_PROGRAM_PATH), p_arguments);
}

// windowInfo of the window titled p_title once it is viewable, or of its last state after
// 30 s.
QMap<QString, QString> waitUntilViewable(const QString &p_title)
{
    QMap<QString, QString> info;
    QElapsedTimer timer;
    timer.start();
    while (info.value(QStringLiteral("Map State")) != QLatin1String("IsViewable") && timer.elapsed() < 30000) {
        QThread::msleep(50);
        info = windowInfo(p_title);
    }
    return info;
}

} // namespace

class TstZoProgramWindow : public QObject
{
    Q_OBJECT

private slots:
    void mainWindowOnScreen()
    {
        QTemporaryDir dir;
        const double relWidth = 0.5, relHeight = 0.4;
        QVERIFY(seedSettings(dir, {{QStringLiteral("window/rel_width"), relWidth},
                                   {QStringLiteral("window/rel_height"), relHeight}}));

        QProcess program;
        startProgram(program, dir, QStringList());
        QVERIFY(program.waitForStarted(30000));

        const QMap<QString, QString> info = waitUntilViewable(QStringLiteral("Paperlynx Viewer"));
        QCOMPARE(info.value(QStringLiteral("Map State")), QStringLiteral("IsViewable"));

        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QSize size(int(area.width() * relWidth), int(area.height() * relHeight));
        const QRect reported(info.value(QStringLiteral("Absolute upper-left X")).toInt(),
                             info.value(QStringLiteral("Absolute upper-left Y")).toInt(),
                             info.value(QStringLiteral("Width")).toInt(), info.value(QStringLiteral("Height")).toInt());
        QCOMPARE(reported.size(), size);
        // Centred, give or take the halving of odd sizes.
        QVERIFY(qAbs(reported.left() - area.left() - (area.right() - reported.right())) <= 2);
        QVERIFY(qAbs(reported.top() - area.top() - (area.bottom() - reported.bottom())) <= 2);

        // Frameless: the window asks the window manager for no decorations (the Motif
        // hints' flags hold the decorations bit, and the decorations field is 0).
        // xwininfo's first line: "xwininfo: Window id: 0x... "title"".
        const QString windowId = info.value(QStringLiteral("xwininfo")).section(' ', 2, 2);
        QVERIFY(windowId.startsWith(QLatin1String("0x")));
        QByteArray hints;
        QCOMPARE(ZoTest::runProgram(QStringLiteral("xprop"), {QStringLiteral("-id"), windowId, QStringLiteral("_MOTIF_WM_HINTS")},
                                    &hints, 10000),
                 0);
        const QStringList fields = QString::fromUtf8(hints).section('=', 1).split(',');
        QCOMPARE(fields.size(), 5);
        QVERIFY(fields.at(0).trimmed().toUInt(nullptr, 16) & 2);
        QCOMPARE(fields.at(2).trimmed().toUInt(nullptr, 16), 0u);

        // What is on the screen: the window's frame and title bar where it says it is.
        QRect drawn;
        QElapsedTimer timer;
        timer.start();
        while (drawn != reported && timer.elapsed() < 10000) {
            QThread::msleep(100);
            const QImage shot = ZoTest::grabScreen();
            drawn = frameColourBounds(shot);
            if (!qEnvironmentVariableIsEmpty("ZO_SCREENSHOT"))
                shot.save(qEnvironmentVariable("ZO_SCREENSHOT"));
        }
        QCOMPARE(drawn, reported);

        program.terminate();
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    void fileFromCommandLineShowsItsFirstPageAndLaterStartsOpenTabs()
    {
        QTemporaryDir dir;
        QVERIFY(seedSettings(dir));
        // The first page is green all over, the second red: only green may show.
        ZoTestPdfBuilder builder;
        builder.addPage("/MediaBox [0 0 300 400]", "0 1 0 rg 0 0 300 400 re f");
        builder.addPage("/MediaBox [0 0 300 400]", "1 0 0 rg 0 0 300 400 re f");
        const QString path = dir.filePath(QStringLiteral("book.pdf"));
        QVERIFY(ZoTest::writeFile(path, builder.build()));

        QProcess program;
        startProgram(program, dir, {path});
        QVERIFY(program.waitForStarted(30000));

        const QMap<QString, QString> info = waitUntilViewable(QStringLiteral("book.pdf - Paperlynx Viewer"));
        QCOMPARE(info.value(QStringLiteral("Map State")), QStringLiteral("IsViewable"));
        const QRect reported(info.value(QStringLiteral("Absolute upper-left X")).toInt(),
                             info.value(QStringLiteral("Absolute upper-left Y")).toInt(),
                             info.value(QStringLiteral("Width")).toInt(), info.value(QStringLiteral("Height")).toInt());

        // The page's green inside the window, as a block of a page's proportions.
        QRect green;
        QRect red;
        QElapsedTimer timer;
        timer.start();
        while (green.height() < 100 && timer.elapsed() < 20000) {
            QThread::msleep(100);
            const QImage shot = ZoTest::grabScreen();
            green = ZoTest::pixelBounds(shot, [](QRgb p_pixel) {
                return qGreen(p_pixel) > 220 && qRed(p_pixel) < 40 && qBlue(p_pixel) < 40;
            });
            red = ZoTest::pixelBounds(shot, [](QRgb p_pixel) {
                return qRed(p_pixel) > 220 && qGreen(p_pixel) < 40 && qBlue(p_pixel) < 40;
            });
            if (!qEnvironmentVariableIsEmpty("ZO_SCREENSHOT"))
                shot.save(qEnvironmentVariable("ZO_SCREENSHOT"));
        }
        QVERIFY2(green.height() >= 100, "the first page is not painted");
        QVERIFY(reported.contains(green));
        // The second page shows only as its small thumbnail in the pages panel, never as a
        // page of the view.
        QVERIFY2(red.height() < green.height() / 2, qPrintable(QStringLiteral("red %1 px tall, green %2 px")
                                                                   .arg(red.height())
                                                                   .arg(green.height())));

        // A second start hands its file over and ends; the running window opens it as its
        // current tab.
        const QString second = dir.filePath(QStringLiteral("second.pdf"));
        QVERIFY(ZoTest::writeFile(second, builder.build()));
        QProcess later;
        startProgram(later, dir, {second});
        QVERIFY(later.waitForFinished(60000));
        // A start that handed its files over ends with -1, as a shell sees it.
        QCOMPARE(later.exitCode(), 255);
        timer.restart();
        while (windowInfo(QStringLiteral("second.pdf - Paperlynx Viewer")).isEmpty() && timer.elapsed() < 30000)
            QThread::msleep(100);
        QVERIFY2(!windowInfo(QStringLiteral("second.pdf - Paperlynx Viewer")).isEmpty(),
                 "the handed-over file is not the window's current tab");
        QCOMPARE(program.state(), QProcess::Running);

        program.terminate();
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 0);
    }

    // The program's widget kit follows the screen's density as its text does: on a
    // 192-dpi screen the ribbon's tab row, the orange application-menu button first in it,
    // is twice as high as at 96 dpi.
    void ribbonAtTheScreensScale()
    {
        QTemporaryDir dir;
        QVERIFY(seedSettings(dir));
        QProcess program;
        startProgram(program, dir, QStringList());
        QVERIFY(program.waitForStarted(30000));
        const QMap<QString, QString> info = waitUntilViewable(QStringLiteral("Paperlynx Viewer"));
        QCOMPARE(info.value(QStringLiteral("Map State")), QStringLiteral("IsViewable"));
        const QRect reported(info.value(QStringLiteral("Absolute upper-left X")).toInt(),
                             info.value(QStringLiteral("Absolute upper-left Y")).toInt(),
                             info.value(QStringLiteral("Width")).toInt(), info.value(QStringLiteral("Height")).toInt());

        QWidget probe;
        // The tab row, under the frame and the title bar (whose icons hold orange too).
        const QRect top(reported.left(), reported.top() + uiScaled(28, &probe), reported.width(),
                        uiScaled(40, &probe));
        const QColor orange(0xff, 0x7a, 0x16);
        QRect button;
        QElapsedTimer timer;
        timer.start();
        while (button.height() < uiScaled(18, &probe) && timer.elapsed() < 20000) {
            QThread::msleep(100);
            const QImage shot = ZoTest::grabScreen();
            button = ZoTest::pixelBounds(
                shot,
                [orange](QRgb p_pixel) {
                    return qAbs(qRed(p_pixel) - orange.red()) < 8 && qAbs(qGreen(p_pixel) - orange.green()) < 8
                           && qAbs(qBlue(p_pixel) - orange.blue()) < 8;
                },
                top);
            ZoTest::saveShot(shot, QStringLiteral("program_%1dpi.png").arg(probe.logicalDpiY()));
        }
        QVERIFY2(button.height() >= uiScaled(18, &probe) && button.height() <= uiScaled(24, &probe),
                 qPrintable(QStringLiteral("%1 pixels high").arg(button.height())));
        QVERIFY(button.width() > button.height());
        // The program draws without Qt's OpenGL integration, as its window tests do.
        QFile maps(QStringLiteral("/proc/%1/maps").arg(program.processId()));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY(mapped.contains("libQt5Gui"));
        QVERIFY(!mapped.contains("xcbglintegrations"));

        program.terminate();
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 0);
    }
};

QTEST_MAIN(TstZoProgramWindow)
#include "tst_zoprogramwindow.moc"
