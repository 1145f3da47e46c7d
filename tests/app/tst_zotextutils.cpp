// Number formatting and number lists, line counting, trailing numbers, string fixes,
// shortening text to a pixel width and the scrambling of the usage counters.
#include "app/zotextutils.h"

#include <QFont>
#include <QFontMetrics>
#include <QtTest>

#include <cmath>
#include <limits>

// The slots carry the same names as the free functions they test, so calls are written with a
// leading "::"; without it the name would resolve to the slot itself. Most tests are table driven,
// with the rows in the "_data" slot of the same name.
class TstZoTextUtils : public QObject
{
    Q_OBJECT

private slots:
    void numberToText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<char>("format");
        QTest::addColumn<int>("precision");
        QTest::addColumn<QString>("expected");

        // Format 'h' writes a fixed number of decimals but drops the fraction when all of its
        // digits are zero: 2.5 stays "2.50", while 3.0 becomes "3" and not "3.00".
        QTest::newRow("fraction keeps its zeros") << 2.5 << 'h' << 2 << "2.50";
        QTest::newRow("integral drops the point") << 3.0 << 'h' << 2 << "3";
        QTest::newRow("six decimals integral") << 2.0 << 'h' << 6 << "2";
        QTest::newRow("six decimals fraction") << 1.5 << 'h' << 6 << "1.500000";
        // There is no decimal point here, so the zeros belong to the integer and must survive.
        QTest::newRow("precision 0 keeps integer zeros") << 100.0 << 'h' << 0 << "100";
        QTest::newRow("zero") << 0.0 << 'h' << 2 << "0";
        QTest::newRow("zero precision 0") << 0.0 << 'h' << 0 << "0";
        // At two decimals this is "-0.00"; dropping the zero fraction leaves the sign in place.
        QTest::newRow("tiny negative keeps its sign") << -0.0001 << 'h' << 2 << "-0";
        // The digits are judged after rounding: 11.999 becomes "12.00" at two decimals and then
        // "12".
        QTest::newRow("rounds up to integral") << 11.999 << 'h' << 2 << "12";
        // -12.25 is exact in binary, so this is a true tie, and it is expected to round away from
        // zero.
        QTest::newRow("negative fraction") << -12.25 << 'h' << 1 << "-12.3";
        QTest::newRow("four decimals") << 0.1 << 'h' << 4 << "0.1000";
        QTest::newRow("large integral") << 1e15 << 'h' << 3 << "1000000000000000";
        // The other formats are not shortened, so 'f' keeps the zeros that 'h' would drop.
        QTest::newRow("other format passes through") << 2.0 << 'f' << 2 << "2.00";
        QTest::newRow("general format") << 1234567.0 << 'g' << 3 << "1.23e+06";
        QTest::newRow("exponent format") << 0.5 << 'e' << 1 << "5.0e-01";
    }
    void numberToText()
    {
        QFETCH(double, value);
        QFETCH(char, format);
        QFETCH(int, precision);
        QFETCH(QString, expected);
        QCOMPARE(::numberToText(value, format, precision), expected);
    }

    void floatListToString_data()
    {
        QTest::addColumn<QVector<float>>("list");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<int>("precision");
        QTest::addColumn<QString>("expected");

        // The separator stands before every number, the first included, and each number follows
        // the 'h' rule: 3 loses its fraction, 1.5 is padded to six decimals.
        QTest::newRow("dash pattern") << QVector<float>{3.0f, 1.5f} << QChar('|') << 6 << "|3|1.500000";
        QTest::newRow("integral values") << QVector<float>{5.0f, 3.0f} << QChar('|') << 6 << "|5|3";
        // An empty list gives empty text, without a lone separator.
        QTest::newRow("empty list") << QVector<float>{} << QChar('|') << 6 << "";
        QTest::newRow("other separator") << QVector<float>{0.25f, -2.0f} << QChar(';') << 2 << ";0.25;-2";
    }
    void floatListToString()
    {
        QFETCH(QVector<float>, list);
        QFETCH(QChar, separator);
        QFETCH(int, precision);
        QFETCH(QString, expected);
        QCOMPARE(::floatListToString(list, separator, precision), expected);
    }

    void parseFloatList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QVector<double>>("expected");

        // Blank parts are skipped. They have to be, since floatListToString() writes a leading
        // separator that yields an empty first part.
        QTest::newRow("spaces and empty parts") << "  |4|2.5|  " << true << QVector<double>{4.0, 2.5};
        QTest::newRow("not a number") << "4|x" << false << QVector<double>{};
        // Text without any number is a success with an empty list, not a failure.
        QTest::newRow("empty text") << "" << true << QVector<double>{};
        QTest::newRow("blank text") << "   " << true << QVector<double>{};
        QTest::newRow("only separators") << "|||" << true << QVector<double>{};
        QTest::newRow("comma is not a decimal point") << "|1,5" << false << QVector<double>{};
        QTest::newRow("blanks inside parts") << "| 1 | 2 " << true << QVector<double>{1.0, 2.0};
        QTest::newRow("negative and exponent") << "|-1|2e1" << true << QVector<double>{-1.0, 20.0};
        // One bad part spoils the whole text: the 1 and 2 read before it must not be left in the
        // list.
        QTest::newRow("failure after good parts") << "|1|2|three" << false << QVector<double>{};
    }
    void parseFloatList()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QVector<double>, expected);

        // Starts with a stray value to prove that the list is replaced, not appended to, and that
        // it is emptied on failure too.
        QVector<float> floats{99.0f};
        QCOMPARE(::parseFloatList(text, floats, QLatin1Char('|')), ok);
        QCOMPARE(floats.size(), expected.size());
        // Widened to double for the comparison; all values in the rows are exact in float, so
        // nothing is lost.
        for (int i = 0; i < floats.size(); ++i)
            QCOMPARE(double(floats.at(i)), expected.at(i));

        QVector<double> doubles{99.0};
        QCOMPARE(::parseDoubleList(text, doubles, QLatin1Char('|')), ok);
        QCOMPARE(doubles, expected);
    }

    void floatListRoundTrip()
    {
        // Covers whole numbers, fractions, a negative value, 0.1, which binary cannot hold
        // exactly, and the empty list, which must come back empty with success.
        const QVector<float> lists[] = {{3.0f, 1.5f, 0.25f}, {}, {12.0f}, {0.1f, 100.0f, -4.5f}};
        for (const QVector<float> &list : lists) {
            QVector<float> back;
            QVERIFY(::parseFloatList(::floatListToString(list, QLatin1Char('|'), 6), back, QLatin1Char('|')));
            QCOMPARE(back.size(), list.size());
            // Six decimals are written, so a value can come back slightly off and is compared with
            // a tolerance.
            for (int i = 0; i < list.size(); ++i)
                QVERIFY(std::abs(back.at(i) - list.at(i)) < 1e-6f);
        }
    }

    void joinStrings()
    {
        QCOMPARE(::joinStrings({}, QStringLiteral(", ")), QString());
        QCOMPARE(::joinStrings({QStringLiteral("a")}, QStringLiteral(", ")), QStringLiteral("a"));
        // An empty item still takes its place, which shows as two separators in a row.
        QCOMPARE(::joinStrings({QStringLiteral("a"), QString(), QStringLiteral("c")}, QStringLiteral("|")),
                 QStringLiteral("a||c"));
    }

    void countLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");

        QTest::newRow("empty") << "" << 0;
        QTest::newRow("one line") << "abc" << 1;
        // A break ends its line and does not open another, so the count is the same with and
        // without it.
        QTest::newRow("one line with break") << "abc\n" << 1;
        QTest::newRow("empty line between") << "a\n\nb" << 3;
        // Each "\r\n" counts as one break; the carriage return adds no line.
        QTest::newRow("windows breaks") << "a\r\nb\r\n" << 2;
        // Empty text has no lines, but a single break already ends one empty line.
        QTest::newRow("only a break") << "\n" << 1;
        QTest::newRow("two breaks") << "\n\n" << 2;
    }
    void countLines()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(::countLines(text), expected);
    }

    void splitTrailingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("prefix");

        QTest::newRow("object name") << "unitRadioButton3" << true << 3 << "unitRadioButton";
        // A minus directly before the digits is taken as the sign and so is missing from the
        // prefix.
        QTest::newRow("minus belongs to number") << "page-3" << true << -3 << "page";
        // Without digits at the end neither output is written, so the values set by the test, 77
        // and "untouched", must still be there.
        QTest::newRow("no digits") << "abc" << false << 77 << "untouched";
        QTest::newRow("empty") << "" << false << 77 << "untouched";
        QTest::newRow("only digits with blanks") << "  12  " << true << 12 << "";
        QTest::newRow("digits inside are prefix") << "a1b22" << true << 22 << "a1b";
        // Here digits were found but do not fit an int: the result is false, yet the number is set
        // to 0 and the prefix is filled in. That differs from text without digits.
        QTest::newRow("too large for int") << "n99999999999" << false << 0 << "n";
        QTest::newRow("only a minus sign and digits") << "-7" << true << -7 << "";
        // Blanks after the digits are ignored, while the blank before them stays in the prefix.
        QTest::newRow("trailing blank after digits") << "row 10 " << true << 10 << "row ";
    }
    void splitTrailingNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, number);
        QFETCH(QString, prefix);

        // Recognisable start values, so that "left alone" can be told from "set to 0" or "set to
        // empty".
        int gotNumber = 77;
        QString gotPrefix = QStringLiteral("untouched");
        QCOMPARE(::splitTrailingNumber(text, gotNumber, &gotPrefix), ok);
        QCOMPARE(gotNumber, number);
        QCOMPARE(gotPrefix, prefix);

        // The prefix argument is optional; leaving it out must change neither the result nor the
        // number.
        int withoutPrefix = 77;
        QCOMPARE(::splitTrailingNumber(text, withoutPrefix), ok);
        QCOMPARE(withoutPrefix, number);
    }

    void removeWhitespace()
    {
        // Besides ASCII blanks the text holds a no-break space (00a0) and an em space (2003),
        // which must go as well.
        QCOMPARE(::removeWhitespace(QStringLiteral(" a b\tc\nd\r\u00a0e\u2003")), QStringLiteral("abcde"));
        QCOMPARE(::removeWhitespace(QString()), QString());
    }

    void stripTrailingNulls_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        // The length is given explicitly because fromUtf16() would otherwise stop at the first
        // null and lose what is being tested.
        QTest::newRow("two trailing") << QString::fromUtf16(u"ab\0\0", 4) << "ab";
        QTest::newRow("null in the middle stays") << QString::fromUtf16(u"a\0b\0", 4) << QString::fromUtf16(u"a\0b", 3);
        QTest::newRow("only nulls") << QString::fromUtf16(u"\0\0", 2) << "";
        QTest::newRow("none") << "abc" << "abc";
        QTest::newRow("empty") << "" << "";
    }
    void stripTrailingNulls()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(::stripTrailingNulls(text), expected);
        // Null in, null out. This needs isNull(), because comparing with an empty string would
        // accept either.
        QVERIFY(::stripTrailingNulls(QString()).isNull());
    }

    void elideTextFitsUnchanged_data()
    {
        QTest::addColumn<int>("mode");
        // The mode names the side that is cut: 0 drops the beginning, 1 drops the end. Any other
        // value is represented by 2.
        QTest::newRow("left") << 0;
        QTest::newRow("right") << 1;
        QTest::newRow("other") << 2;
    }
    void elideTextFitsUnchanged()
    {
        QFETCH(int, mode);
        const QFont font;
        const QFontMetrics metrics(font);
        const QString text = QStringLiteral("report.pdf"), suffix = QStringLiteral(" (2)");
        // Exactly the width of text plus suffix, the limit at which nothing may be cut yet.
        const int width = metrics.horizontalAdvance(text + suffix);
        QCOMPARE(::elideText(width, font, true, text, suffix, mode), text + suffix);
        QCOMPARE(::elideText(1000, font, true, text, QString(), mode), text);
        // With no room at all even the suffix is dropped, in contrast to a small positive width.
        QCOMPARE(::elideText(0, font, true, text, suffix, mode), QString());
        QCOMPARE(::elideText(-5, font, true, text, suffix, mode), QString());
        QCOMPARE(::elideText(100, font, true, QString(), QString(), mode), QString());
    }

    void elideTextShortens_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("ellipsis");
        QTest::addColumn<QString>("suffix");

        QTest::newRow("left with dots") << 0 << true << "";
        QTest::newRow("right with dots") << 1 << true << "";
        QTest::newRow("right with dots and suffix") << 1 << true << " pt";
        QTest::newRow("left without dots") << 0 << false << "";
        QTest::newRow("right without dots and suffix") << 1 << false << "%";
        QTest::newRow("other mode with dots") << 2 << true << "";
    }
    void elideTextShortens()
    {
        QFETCH(int, mode);
        QFETCH(bool, ellipsis);
        QFETCH(QString, suffix);

        const QFont font;
        // Measures with the font that is passed to elideText(), so the checks do not depend on
        // which default font the machine has.
        const QFontMetrics metrics(font);
        const QString text = QStringLiteral("/home/user/documents/a rather long file name.pdf");
        const QString dots = ellipsis ? QStringLiteral("...") : QString();
        // Half of the full width forces a cut but leaves room for some of the text beside dots and
        // suffix.
        const int width = metrics.horizontalAdvance(text) / 2;

        const QString result = ::elideText(width, font, ellipsis, text, suffix, mode);
        // The limit covers the whole result, dots and suffix included.
        QVERIFY2(metrics.horizontalAdvance(result) <= width, qPrintable(result));
        QVERIFY(result.endsWith(suffix));
        // Takes off the suffix, then the branches take off the dots, so what remains must be an
        // unbroken piece of the original text.
        QString core = result.left(result.size() - suffix.size());
        // With ellipsis off the dots are empty, so the endsWith() check holds and chop(0) does
        // nothing; one branch serves both kinds of row.
        if (mode == 1) {
            QVERIFY(core.endsWith(dots));
            core.chop(dots.size());
            QVERIFY(text.startsWith(core));
        } else if (mode == 0) {
            QVERIFY(core.startsWith(dots));
            core.remove(0, dots.size());
            QVERIFY(text.endsWith(core));
        } else {
            // Any other mode keeps the end of the text, like mode 0, but adds no dots even when
            // they are asked for.
            QVERIFY(!core.contains(QStringLiteral("...")));
            QVERIFY(text.endsWith(core));
        }
        // An empty piece would pass the startsWith() and endsWith() checks above, so it is ruled
        // out separately.
        QVERIFY(!core.isEmpty());
        QVERIFY(core.size() < text.size());
    }

    void elideTextSuffixAlwaysWhole()
    {
        const QFont font;
        // Three pixels cannot hold the suffix. The text goes completely, but dots and suffix stay
        // whole, so in this case the result is wider than the limit.
        const QString result = ::elideText(3, font, true, QStringLiteral("some text"), QStringLiteral("suffix"), 1);
        QCOMPARE(result, QStringLiteral("...suffix"));
    }

    void scrambleRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");

        QTest::newRow("counter") << "12345" << "intern/as";
        // The largest 64-bit counter, 19 digits long.
        QTest::newRow("large counter") << QString::number(std::numeric_limits<qint64>::max()) << "intern/art";
        QTest::newRow("empty text") << "" << "intern/as";
        // Text and key both hold characters beyond 16 bits, which QString stores as two units;
        // neither half may get lost on the way.
        QTest::newRow("unicode text and key") << QStringLiteral("Grüße \u4e16\u754c \U0001F600") << QStringLiteral("schlüssel\U0001F511");
        QTest::newRow("empty key") << "42" << "";
        // A key of 200 characters for a single one; the last row turns this round with 5000
        // characters and a one-letter key.
        QTest::newRow("key longer than data") << "1" << QString(200, QLatin1Char('k'));
        QTest::newRow("long text") << QString(5000, QLatin1Char('x')) << "k";
    }
    void scrambleRoundTrip()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        const QByteArray scrambled = ::scrambleText(text, key);
        // The same key has to be given to both directions, as scrambleDependsOnKey() shows with a
        // different one.
        QCOMPARE(::unscrambleText(scrambled, key), text);
        // Empty text is left out because every byte array contains the empty one, so the first
        // check would fail.
        if (!text.isEmpty()) {
            // The stored form must not be the readable value nor its plain Base64.
            QVERIFY(!scrambled.contains(text.toUtf8()));
            QVERIFY(scrambled != text.toUtf8().toBase64());
        }
    }

    void scrambleDependsOnKey()
    {
        const QString text = QStringLiteral("3600");
        const QByteArray first = ::scrambleText(text, QStringLiteral("intern/art"));
        const QByteArray second = ::scrambleText(text, QStringLiteral("intern/as"));
        QVERIFY(first != second);
        // Reading with another key reports no error here, it just gives a different text.
        QVERIFY(::unscrambleText(first, QStringLiteral("intern/as")) != text);
        // Deterministic: stored values written by one run are read by the next.
        QCOMPARE(::scrambleText(text, QStringLiteral("intern/art")), first);
    }
};

QTEST_MAIN(TstZoTextUtils)
#include "tst_zotextutils.moc"
