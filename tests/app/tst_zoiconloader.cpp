// Icon families from PNG files named with size, mode and state, the SVG fallback, and the
// file-name suffixes that make up a family.
#include "app/zoiconloader.h"

#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QtTest>

// Checks how icon files are grouped by name and turned into one QIcon. A table-driven test feeds
// single suffixes to parseIconFileSuffix, and the other tests call loadIcon on compiled-in
// resources or on a temporary folder. They then look at the result through two helpers: the widths
// the icon reports, and the colour at the centre of a rendered pixmap, which tells which source
// image was used. The two metatype declarations let QIcon::Mode and QIcon::State serve as columns
// of the test table.
Q_DECLARE_METATYPE(QIcon::Mode)
Q_DECLARE_METATYPE(QIcon::State)

namespace {

// The centre is taken from the image actually returned, as QIcon may deliver a smaller pixmap than
// asked for. Masking with 0xffffff drops the alpha byte, so opaque red 0xffff0000 compares equal
// to 0xff0000. A null image gives 0, the same as black, so expected colours must not be black.
QRgb centreColour(const QIcon &p_icon, int p_size, QIcon::Mode p_mode, QIcon::State p_state)
{
    const QImage image = p_icon.pixmap(QSize(p_size, p_size), p_mode, p_state).toImage();
    return image.isNull() ? 0 : image.pixel(image.width() / 2, image.height() / 2) & 0xffffff;
}

// Sorted so that the comparisons do not depend on the order in which the icon lists its sizes.
// Heights are dropped and duplicates are kept.
QList<int> widths(const QList<QSize> &p_sizes)
{
    QList<int> result;
    for (const QSize &size : p_sizes)
        result.append(size.width());
    std::sort(result.begin(), result.end());
    return result;
}

} // namespace

class TstZoIconLoader : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this first and then calls parseIconFileSuffix once per row. Column names and
    // types must match the QFETCH lines there.
    void parseIconFileSuffix_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QIcon::Mode>("mode");
        QTest::addColumn<QIcon::State>("state");

        // An accepted suffix that names no size yields -1 for both width and height; a missing
        // mode means Normal and a missing state means Off.
        QTest::newRow("plain") << ".png" << true << -1 << -1 << QIcon::Normal << QIcon::Off;
        QTest::newRow("plain capitals") << ".PNG" << true << -1 << -1 << QIcon::Normal << QIcon::Off;
        QTest::newRow("size") << "_24x48.png" << true << 24 << 48 << QIcon::Normal << QIcon::Off;
        QTest::newRow("size and disabled") << "_16x16_d.png" << true << 16 << 16 << QIcon::Disabled << QIcon::Off;
        // The letter gives the mode and the digit after it the state: a1 is Active and On, S0 is
        // Selected and Off. Letter case matters neither here nor in the extension.
        QTest::newRow("size, active, on") << "_16x16_a1.Png" << true << 16 << 16 << QIcon::Active << QIcon::On;
        QTest::newRow("size, selected, off") << "_8x8_S0.png" << true << 8 << 8 << QIcon::Selected << QIcon::Off;
        QTest::newRow("mode and state only") << "_n1.png" << true << -1 << -1 << QIcon::Normal << QIcon::On;
        QTest::newRow("mode only") << "_D.png" << true << -1 << -1 << QIcon::Disabled << QIcon::Off;
        // Rejected rows expect 0, 0, Normal and Off, the values the test sets before the call, so
        // a refused name must not leave a half-parsed size or mode behind.
        QTest::newRow("digits then mode letter") << "_16x16d.png" << false << 0 << 0 << QIcon::Normal << QIcon::Off;
        QTest::newRow("word after underscore") << "_menu.png" << false << 0 << 0 << QIcon::Normal << QIcon::Off;
        QTest::newRow("characters after png") << "_16x16.png.bak" << false << 0 << 0 << QIcon::Normal
                                              << QIcon::Off;
        QTest::newRow("empty width") << "_x16.png" << false << 0 << 0 << QIcon::Normal << QIcon::Off;
        QTest::newRow("empty height") << "_16x.png" << false << 0 << 0 << QIcon::Normal << QIcon::Off;
        // Unlike the mode letter and the extension, the x between width and height must be lower
        // case.
        QTest::newRow("capital X") << "_16X16.png" << false << 0 << 0 << QIcon::Normal << QIcon::Off;
        QTest::newRow("state 2") << "_n2.png" << false << 0 << 0 << QIcon::Normal << QIcon::Off;
        QTest::newRow("unknown mode") << "_x.png" << false << 0 << 0 << QIcon::Normal << QIcon::Off;
        QTest::newRow("svg") << ".svg" << false << 0 << 0 << QIcon::Normal << QIcon::Off;
        QTest::newRow("other name") << "tip_16x16.png" << false << 0 << 0 << QIcon::Normal << QIcon::Off;
        // 99999999999 does not fit a 32-bit int, whose largest value is 2147483647, so the name is
        // refused rather than wrapped to some other size.
        QTest::newRow("size too large") << "_99999999999x1.png" << false << 0 << 0 << QIcon::Normal << QIcon::Off;
    }
    void parseIconFileSuffix()
    {
        QFETCH(QString, suffix);
        QFETCH(bool, ok);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QIcon::Mode, mode);
        QFETCH(QIcon::State, state);

        const QString prefix = QStringLiteral(":img/menu/tool");
        int gotWidth = 0, gotHeight = 0;
        QIcon::Mode gotMode = QIcon::Normal;
        QIcon::State gotState = QIcon::Off;
        QCOMPARE(::parseIconFileSuffix(prefix, prefix + suffix, gotWidth, gotHeight, gotMode, gotState), ok);
        QCOMPARE(gotWidth, width);
        QCOMPARE(gotHeight, height);
        QCOMPARE(gotMode, mode);
        QCOMPARE(gotState, state);
        // The same suffix after a different folder must be refused, even in rows where it is
        // valid. This comes last because the outputs are not compared again afterwards.
        QVERIFY(!::parseIconFileSuffix(prefix, QStringLiteral(":img/other/tool") + suffix, gotWidth, gotHeight,
                                       gotMode, gotState));
    }

    // The expected warning has to be registered before loadIcon runs; QtTest also fails the test
    // if the message never comes.
    void familyFromResources()
    {
        // tool_24x24.png holds a 20 x 20 image: it is reported and still used.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral(
                                             "^Warning: Icon size does not match filename ending\\. Loaded icon size: "
                                             "20x20  File ending size: 24x24  File: :/?testicons/tool_24x24\\.png$")));
        const QIcon icon = ::loadIcon(QStringLiteral(":testicons/tool.svg"));
        QVERIFY(!icon.isNull());

        // Sizes: 16 (tool_16x16), 20 (the mislabelled one), 32 (upper-case extension);
        // tool_menu, tool_16x16d and tooltip_16x16 do not belong to the family.
        QCOMPARE(widths(icon.availableSizes(QIcon::Normal, QIcon::Off)), QList<int>({16, 20, 32}));
        QCOMPARE(widths(icon.availableSizes(QIcon::Disabled, QIcon::Off)), QList<int>({16}));
        QCOMPARE(widths(icon.availableSizes(QIcon::Normal, QIcon::On)), QList<int>({16}));

        // Each size, mode and state checked here has its own colour, so an image filed under the
        // wrong one shows up.
        QCOMPARE(centreColour(icon, 16, QIcon::Normal, QIcon::Off), QRgb(0xff0000));
        QCOMPARE(centreColour(icon, 32, QIcon::Normal, QIcon::Off), QRgb(0x00ff00));
        QCOMPARE(centreColour(icon, 16, QIcon::Disabled, QIcon::Off), QRgb(0x808080));
        QCOMPARE(centreColour(icon, 16, QIcon::Normal, QIcon::On), QRgb(0x0000ff));
    }

    void plainPngWithoutSize()
    {
        // The name has neither extension nor size, so the 8 checked below comes from the image
        // itself.
        const QIcon icon = ::loadIcon(QStringLiteral(":testicons/plain"));
        QCOMPARE(widths(icon.availableSizes()), QList<int>({8}));
        QCOMPARE(centreColour(icon, 8, QIcon::Normal, QIcon::Off), QRgb(0x00ffff));
    }

    void svgFallback()
    {
        const QIcon icon = ::loadIcon(QStringLiteral(":testicons/vector.svg"));
        QVERIFY(!icon.isNull());
        // Magenta marks the drawing in all three lookups of this test.
        QCOMPARE(centreColour(icon, 16, QIcon::Normal, QIcon::Off), QRgb(0xff00ff));
        // The extension given is ignored: the family is found by its base name.
        QCOMPARE(centreColour(::loadIcon(QStringLiteral(":testicons/vector.png")), 16, QIcon::Normal, QIcon::Off),
                 QRgb(0xff00ff));
        // A name of one PNG size without such a file finds the drawing without the size.
        QCOMPARE(centreColour(::loadIcon(QStringLiteral(":testicons/vector_24x24.png")), 16, QIcon::Normal,
                              QIcon::Off),
                 QRgb(0xff00ff));
    }

    void emptyAndMissing()
    {
        QVERIFY(::loadIcon(QString()).isNull());
        QVERIFY(::loadIcon(QStringLiteral("")).isNull());
        // Only the pixmap is checked for a missing file, which leaves open whether the icon itself
        // is null.
        QVERIFY(::loadIcon(QStringLiteral(":testicons/missing")).pixmap(16, 16).isNull());
    }

    void familyFromDiskFolder()
    {
        // Declared before the icon, so the folder and its files are deleted only after the icon is
        // gone.
        QTemporaryDir dir;
        QImage image(12, 12, QImage::Format_RGB32);
        image.fill(QColor(10, 20, 30));
        QVERIFY(image.save(dir.filePath(QStringLiteral("pen_12x12.png"))));
        image.fill(QColor(40, 50, 60));
        QVERIFY(image.save(dir.filePath(QStringLiteral("pen_12x12_s.png"))));
        // A link to a family member is not followed.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("pen_12x12.png")), dir.filePath(QStringLiteral("pen_24x24.png"))));

        const QIcon icon = ::loadIcon(dir.filePath(QStringLiteral("pen")));
        QCOMPARE(widths(icon.availableSizes(QIcon::Normal)), QList<int>({12}));
        // 40, 50, 60 is 0x28, 0x32, 0x3c, the fill of the _s file; 10, 20, 30 is 0x0a, 0x14, 0x1e,
        // that of the plain one.
        QCOMPARE(centreColour(icon, 12, QIcon::Selected, QIcon::Off), QRgb(0x28323c));
        QCOMPARE(centreColour(icon, 12, QIcon::Normal, QIcon::Off), QRgb(0x0a141e));
    }
};

// QPixmap needs a GUI application object, which this macro creates before running the tests when
// Qt Gui is linked in.
QTEST_MAIN(TstZoIconLoader)
#include "tst_zoiconloader.moc"
