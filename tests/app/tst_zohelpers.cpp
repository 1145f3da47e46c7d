// Colour shades, mail recipients, file paths and the token readers of stamp information.
#include "app/zocolorhelpers.h"
#include "app/zocontenttokens.h"
#include "app/zofilepath.h"

#include <QtTest>

#include <cmath>

// Checks free helper functions from tables: a slot ending in _data fills named columns, and Qt
// Test runs the slot of the same name once per row, fetching the cells by those names. Column
// names and types must therefore match between the two. The token readers take a text and a
// position by reference, so their tables also fix where the position stands afterwards, on failure
// too. The last test relies on that by passing one position through several readers in turn.
class TstZoHelpers : public QObject
{
    Q_OBJECT

private slots:
    void adjustLightness_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("lightness");

        // The expected value is lightness times factor plus offset, here 0.4 * 1.0 + 0.2 = 0.6.
        QTest::newRow("lighter") << QColor::fromHslF(0.5, 0.6, 0.4) << 0.2 << 1.0 << 0.6;
        QTest::newRow("darker") << QColor::fromHslF(0.5, 0.6, 0.4) << -0.2 << 1.0 << 0.2;
        // 0.9 + 0.4 would be 1.3; the result stops at 1.0, as it stops at 0.0 in the next row.
        QTest::newRow("limited to white") << QColor::fromHslF(0.1, 0.5, 0.9) << 0.4 << 1.0 << 1.0;
        QTest::newRow("limited to black") << QColor::fromHslF(0.1, 0.5, 0.1) << -0.4 << 1.0 << 0.0;
        QTest::newRow("factor") << QColor::fromHslF(0.1, 0.5, 0.3) << 0.0 << 2.0 << 0.6;
        QTest::newRow("rgb input") << QColor(200, 40, 40) << -0.2 << 1.0 << QColor(200, 40, 40).lightnessF() - 0.2;
        // The expectation starts from the HSL lightness, not the HSV value: here the value is 200
        // / 255, about 0.78, while the lightness is about 0.48.
        QTest::newRow("hsv input") << QColor::fromHsv(120, 200, 200) << 0.2 << 1.0
                                   << QColor::fromHsv(120, 200, 200).lightnessF() + 0.2;
        // The input alpha of 50 matters: the test wants 255 for every row, so the helper returns
        // an opaque colour. Grey has saturation 0 and so skips the hue check.
        QTest::newRow("grey") << QColor(128, 128, 128, 50) << 0.2 << 1.0 << QColor(128, 128, 128).lightnessF() + 0.2;
    }
    void adjustLightness()
    {
        QFETCH(QColor, color);
        QFETCH(double, offset);
        QFETCH(double, factor);
        QFETCH(double, lightness);

        const QColor result = ::adjustLightness(color, offset, factor);
        // The colour model survives the change: an RGB or HSV input must come back as RGB or HSV,
        // though the lightness is an HSL quantity.
        QCOMPARE(result.spec(), color.spec());
        QCOMPARE(result.alpha(), 255);
        // QColor keeps integer components, so converting between models rounds; hence a tolerance
        // instead of an exact comparison.
        QVERIFY2(std::abs(result.lightnessF() - lightness) < 0.01, qPrintable(QString::number(result.lightnessF())));
        // Hue and saturation stay where the lightness leaves them defined.
        if (lightness > 0.02 && lightness < 0.98 && color.hslSaturation() > 0) {
            // Hue is in degrees and saturation runs from 0 to 255, so these limits allow only for
            // rounding.
            QVERIFY(std::abs(result.hslHue() - color.hslHue()) <= 2);
            QVERIFY(std::abs(result.hslSaturation() - color.hslSaturation()) <= 3);
        }
    }

    void perceivedBrightness_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<double>("expected");

        QTest::newRow("black") << QColor(Qt::black) << 0.0;
        QTest::newRow("white") << QColor(Qt::white) << 1.0;
        // A pure channel gives the square root of its weight, about 0.49 for red. The three
        // weights 0.241, 0.691 and 0.068 add up to 1, which is why white gives exactly 1.0.
        QTest::newRow("red") << QColor(Qt::red) << std::sqrt(0.241);
        QTest::newRow("green") << QColor(Qt::green) << std::sqrt(0.691);
        QTest::newRow("blue") << QColor(Qt::blue) << std::sqrt(0.068);
        // The same white held as HSV must give the same brightness, so the stored components can't
        // be taken for red, green and blue unconverted.
        QTest::newRow("hsv input") << QColor(Qt::white).toHsv() << 1.0;
    }
    void perceivedBrightness()
    {
        QFETCH(QColor, color);
        QFETCH(double, expected);
        QVERIFY(std::abs(::perceivedBrightness(color) - expected) < 1e-9);
    }

    void splitNameAndAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");

        QTest::newRow("name and address") << "  Jane Doe <jane@example.org> " << "Jane Doe" << "jane@example.org";
        // Without an opening bracket the whole trimmed text is the address and the name stays
        // empty.
        QTest::newRow("address only") << " jane@example.org " << "" << "jane@example.org";
        // A missing closing bracket is no error: the address then runs to the end of the text.
        QTest::newRow("no closing bracket") << "Jane <jane@example.org rest" << "Jane" << "jane@example.org rest";
        QTest::newRow("text after bracket ignored") << "Jane <a@b.c> (work)" << "Jane" << "a@b.c";
        QTest::newRow("empty") << "" << "" << "";
        // The first opening bracket ends the name; a second one is ordinary address text.
        QTest::newRow("second bracket kept") << "A <b<c> d" << "A" << "b<c";
    }
    void splitNameAndAddress()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QString, address);
        // Preset text shows that both results are overwritten, also when they end up empty.
        QString gotAddress = QStringLiteral("old"), gotName = QStringLiteral("old");
        ::splitNameAndAddress(text, gotAddress, gotName);
        QCOMPARE(gotName, name);
        QCOMPARE(gotAddress, address);
    }

    void splitFilePath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("baseName");
        QTest::addColumn<QString>("extension");

        QTest::newRow("two dots") << "C:/docs/report.final.pdf" << "C:/docs" << "report.final" << "pdf";
        QTest::newRow("backslashes") << "C:\\docs\\a.pdf" << "C:\\docs" << "a" << "pdf";
        // Both kinds of separator count on every platform, and the last one of either kind ends
        // the folder.
        QTest::newRow("mixed, backslash last") << "/home/u/x\\y.txt" << "/home/u/x" << "y" << "txt";
        QTest::newRow("mixed, slash last") << "C:\\a/b.txt" << "C:\\a" << "b" << "txt";
        QTest::newRow("no separator or dot") << "README" << "" << "README" << "";
        // Only a dot after the last separator starts an extension; this one belongs to the folder.
        QTest::newRow("dot in folder only") << "/a.b/file" << "/a.b" << "file" << "";
        // The leading dot counts as the extension dot, so the base name is empty.
        QTest::newRow("hidden file") << "/home/.bashrc" << "/home" << "" << "bashrc";
        QTest::newRow("trailing separator") << "/home/" << "/home" << "" << "";
        // The separator is not kept in the folder, so a file in the root gets an empty one.
        QTest::newRow("root file") << "/x.pdf" << "" << "x" << "pdf";
        QTest::newRow("resource") << ":img/menu/comment_polyline" << ":img/menu" << "comment_polyline" << "";
        QTest::newRow("empty") << "" << "" << "" << "";
    }
    void splitFilePath()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(QString, baseName);
        QFETCH(QString, extension);
        QString f = QStringLiteral("old"), b = QStringLiteral("old"), e = QStringLiteral("old");
        // Success is expected for every row, even for an empty path.
        QVERIFY(::splitFilePath(path, f, b, e));
        QCOMPARE(f, folder);
        QCOMPARE(b, baseName);
        QCOMPARE(e, extension);
    }

    void joinFilePath_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("baseName");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("expected");

        QTest::newRow("backslash folder") << "C:\\docs" << "a" << "pdf" << "C:\\docs\\a.pdf";
        QTest::newRow("slash folder") << "/home/u" << "a" << "pdf" << "/home/u/a.pdf";
        QTest::newRow("ends with separator") << "/home/u/" << "a" << "pdf" << "/home/u/a.pdf";
        QTest::newRow("ends with backslash") << "C:\\docs\\" << "a" << "pdf" << "C:\\docs\\a.pdf";
        // The last separator in the folder chooses the one to insert, so the slash wins over the
        // earlier backslash.
        QTest::newRow("mixed, last wins") << "C:\\x/y" << "a" << "b" << "C:\\x/y/a.b";
        // With nothing in the folder to copy, the platform's separator is used, so the expectation
        // is built from QDir::separator().
        QTest::newRow("no separator uses native") << "docs" << "a" << "pdf"
                                                  << "docs" + QString(QDir::separator()) + "a.pdf";
        QTest::newRow("empty folder") << "" << "a" << "pdf" << "a.pdf";
        // Without an extension no dot is added either.
        QTest::newRow("empty extension") << "/tmp" << "a" << "" << "/tmp/a";
    }
    void joinFilePath()
    {
        QFETCH(QString, folder);
        QFETCH(QString, baseName);
        QFETCH(QString, extension);
        QFETCH(QString, expected);
        QCOMPARE(::joinFilePath(folder, baseName, extension), expected);
    }

    void splitAndJoinRoundTrip()
    {
        // Splitting drops the separator before the file name and joining takes it from the folder
        // again. That works here because each folder still holds one of the same kind: "C:\a"
        // gives back the backslash.
        for (const QString &path : {QStringLiteral("C:/docs/report.final.pdf"), QStringLiteral("C:\\a\\b.c"),
                                    QStringLiteral("/x/y/z.tar.gz")}) {
            QString folder, baseName, extension;
            ::splitFilePath(path, folder, baseName, extension);
            QCOMPARE(::joinFilePath(folder, baseName, extension), path);
        }
    }

    void readContentOperator_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("end");

        QTest::newRow("word then blank") << "  cm 1" << 0 << true << "cm" << 4;
        QTest::newRow("word at the end") << "q" << 0 << true << "q" << 1;
        // Reading starts at the blank at index 7; DP takes 8 and 9, so the position ends at 10.
        QTest::newRow("from the middle") << "1 0 0 1 DP" << 7 << true << "DP" << 10;
        QTest::newRow("at the end") << "q" << 1 << false << "" << 1;
        // A start past the end fails and is left as it is, not pulled back to the length.
        QTest::newRow("beyond the end") << "q" << 5 << false << "" << 5;
        QTest::newRow("only blanks") << "   " << 0 << false << "" << 3;
        QTest::newRow("digit stops it") << " 12 cm" << 0 << false << "" << 1;
        // A digit makes the whole word invalid: the result is empty, yet the position has already
        // moved past the "d".
        QTest::newRow("letter then digit") << "d0 x" << 0 << false << "" << 1;
        QTest::newRow("slash is no letter") << "/Name" << 0 << false << "" << 0;
    }
    void readContentOperator()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(bool, ok);
        QFETCH(QString, word);
        QFETCH(int, end);
        int position = start;
        QString got = QStringLiteral("old");
        QCOMPARE(::readContentOperator(text, position, got), ok);
        QCOMPARE(got, word);
        QCOMPARE(position, end);
    }

    void readDictionaryDelimiter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("end");

        QTest::newRow("open") << "  << /A" << true << true << 4;
        QTest::newRow("close") << ">>" << false << true << 2;
        // On failure only the blanks are skipped; the position stays on the bracket, so another
        // reader can try from there.
        QTest::newRow("single bracket") << " <x" << true << false << 1;
        QTest::newRow("single bracket at end") << "<" << true << false << 0;
        QTest::newRow("wrong kind") << "<<" << false << false << 0;
        QTest::newRow("empty") << "" << true << false << 0;
    }
    void readDictionaryDelimiter()
    {
        QFETCH(QString, text);
        QFETCH(bool, open);
        QFETCH(bool, ok);
        QFETCH(int, end);
        int position = 0;
        QCOMPARE(::readDictionaryDelimiter(text, position, open), ok);
        QCOMPARE(position, end);
    }

    void readContentName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("end");

        QTest::newRow("name then blank") << "  /ZoStamp 12" << true << "ZoStamp" << 10;
        // The #20 escape is handed on undecoded.
        QTest::newRow("name to the end") << "/A#20b" << true << "A#20b" << 6;
        QTest::newRow("no slash") << "  Name" << false << "" << 2;
        // The slash is consumed before the name turns out empty, hence 1 and not 0.
        QTest::newRow("empty name") << "/ x" << false << "" << 1;
        QTest::newRow("empty text") << "" << false << "" << 0;
    }
    void readContentName()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QString, name);
        QFETCH(int, end);
        int position = 0;
        QString got = QStringLiteral("old");
        QCOMPARE(::readContentName(text, position, got), ok);
        QCOMPARE(got, name);
        QCOMPARE(position, end);
    }

    void readContentNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("end");

        QTest::newRow("stops before operator") << "  -12.5 cm" << true << -12.5 << 7;
        QTest::newRow("integer") << "42" << true << 42.0 << 2;
        QTest::newRow("plus dropped") << "+3" << true << 3.0 << 2;
        // A point may come first only after a sign; the bare ".5" below is rejected without
        // moving.
        QTest::newRow("sign then point") << "-.5 " << true << -0.5 << 3;
        QTest::newRow("plus then point") << "+.25" << true << 0.25 << 4;
        QTest::newRow("trailing point") << "5. q" << true << 5.0 << 2;
        QTest::newRow("stops at second point") << "1.2.3" << true << 1.2 << 3;
        // PDF numbers have no exponent form, so reading stops before the "e" and still succeeds
        // with 2.
        QTest::newRow("no exponent") << "2e5" << true << 2.0 << 1;
        QTest::newRow("stops at bracket") << "7>>" << true << 7.0 << 1;
        QTest::newRow("leading point rejected") << ".5" << false << 0.0 << 0;
        // No blank may follow the sign, and the sign stays consumed although the read fails.
        QTest::newRow("lone minus") << "- 1" << false << 0.0 << 1;
        QTest::newRow("lone plus") << "+" << false << 0.0 << 1;
        QTest::newRow("letter") << " q" << false << 0.0 << 1;
        QTest::newRow("empty") << "" << false << 0.0 << 0;
    }
    void readContentNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        QFETCH(int, end);
        int position = 0;
        // A value no row expects shows that a failed read sets the result to 0.
        double got = 99.0;
        QCOMPARE(::readContentNumber(text, position, got), ok);
        QCOMPARE(got, value);
        QCOMPARE(position, end);
    }

    void readStampInformation()
    {
        // The readers together walk a typical private stamp record.
        const QString text = QStringLiteral("<< /Rot 90.5 /Scale -.5 >> DP");
        int position = 0;
        QString name, op;
        double rotation = 0, scale = 0;
        QVERIFY(::readDictionaryDelimiter(text, position, true));
        QVERIFY(::readContentName(text, position, name));
        QCOMPARE(name, QStringLiteral("Rot"));
        QVERIFY(::readContentNumber(text, position, rotation));
        QCOMPARE(rotation, 90.5);
        QVERIFY(::readContentName(text, position, name));
        QCOMPARE(name, QStringLiteral("Scale"));
        QVERIFY(::readContentNumber(text, position, scale));
        QCOMPARE(scale, -0.5);
        // This failure marks the end of the entries. It skips the blank but leaves ">>" untouched,
        // so the next call can read the closing delimiter from the same position.
        QVERIFY(!::readContentName(text, position, name));
        QVERIFY(::readDictionaryDelimiter(text, position, false));
        QVERIFY(::readContentOperator(text, position, op));
        QCOMPARE(op, QStringLiteral("DP"));
        QCOMPARE(position, text.size());
        QVERIFY(!::readContentOperator(text, position, op));
    }
};

// No GUI application is needed: QColor is a plain value type and works without one.
QTEST_GUILESS_MAIN(TstZoHelpers)
#include "tst_zohelpers.moc"
