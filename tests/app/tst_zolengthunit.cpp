// Length units: the fixed conversion, the parser of typed lengths and the unit names.
#include "app/zolengthunit.h"

#include <QtTest>

#include <cmath>

// Checks conversion, parsing and naming of lengths, which share one numbering: a unit is its
// position in lengthUnitNames(), from 0 for "m" to 5 for "pica", and -1 stands for no unit. The
// tests write these numbers out, so reordering the units breaks the data rows, the metre table and
// the name lists together.
class TstZoLengthUnit : public QObject
{
    Q_OBJECT

private slots:
    void convertLength_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<double>("expected");

        QTest::newRow("points to inches exactly") << 72.0 << 4 << 3 << 1.0;
        QTest::newRow("inch to millimetres") << 1.0 << 3 << 2 << 25.4;
        // An inch is 25.4 mm or 72 pt, so 2.5 / 25.4 * 72 gives 7.0866.
        QTest::newRow("millimetres to points") << 2.5 << 2 << 4 << 7.086614173228347;
        QTest::newRow("picas to points") << 2.0 << 5 << 4 << 24.0;
        QTest::newRow("metre to centimetres") << 1.5 << 0 << 1 << 150.0;
        QTest::newRow("negative value") << -3.0 << 3 << 4 << -216.0;
    }
    void convertLength()
    {
        QFETCH(double, value);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(double, expected);
        // The leading "::" is required, because the slot of the same name hides the global
        // function. QCOMPARE on doubles allows a tiny relative difference.
        QCOMPARE(::convertLength(value, from, to), expected);
    }

    void conversionTableIsConsistent()
    {
        // Indexed by unit number, so it needs one entry for each of the ZoLengthUnitCount units,
        // in the same order. A point is 1/72 inch and a pica 1/6 inch.
        const double lengthInMetres[] = {1.0, 0.01, 0.001, 0.0254, 0.0254 / 72.0, 0.0254 / 6.0};
        for (int from = 0; from < ZoLengthUnitCount; ++from) {
            // A unit converted to itself is the value unchanged, bit for bit.
            QCOMPARE(::convertLength(1.2345678901234, from, from), 1.2345678901234);
            for (int to = 0; to < ZoLengthUnitCount; ++to) {
                const double expected = lengthInMetres[from] / lengthInMetres[to];
                // The error is relative because the factors differ widely: metre to point is about
                // 2835, point to metre about 0.00035.
                QVERIFY2(std::abs(::convertLength(1.0, from, to) / expected - 1.0) < 1e-12,
                         qPrintable(QStringLiteral("%1 -> %2").arg(from).arg(to)));
                QVERIFY(std::abs(::convertLength(::convertLength(3.7, from, to), to, from) - 3.7) < 1e-12);
            }
        }
    }

    void outOfRangeUnitsStayInsideTheTable()
    {
        // An unknown unit on either side returns the value unconverted. The valid numbers are 0 to
        // 5, so 6 is the first one past the end.
        QCOMPARE(::convertLength(5.0, -1, 4), 5.0);
        QCOMPARE(::convertLength(5.0, 2, 6), 5.0);
        QCOMPARE(::lengthUnitName(-1), QString());
        QCOMPARE(::lengthUnitName(6), QString());
        QCOMPARE(::distanceUnitName(10), QString());
        QCOMPARE(::lengthUnitToDistanceUnit(-1), -1);
    }

    void parseLength_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("unit");

        QTest::newRow("comma decimal") << "2,5 mm" << 2.5 << 2;
        QTest::newRow("point decimal no blank") << "2.5mm" << 2.5 << 2;
        QTest::newRow("capitals and blanks") << "  10 CM  " << 10.0 << 1;
        QTest::newRow("points in capitals") << "12 PT" << 12.0 << 4;
        QTest::newRow("pica") << "1 pica" << 1.0 << 5;
        QTest::newRow("metres") << "5 m" << 5.0 << 0;
        QTest::newRow("centimetres beat metres") << "5 cm" << 5.0 << 1;
        QTest::newRow("millimetres beat metres") << "5 mm" << 5.0 << 2;
        QTest::newRow("inches") << "8.5in" << 8.5 << 3;
        QTest::newRow("negative") << "-3 pt" << -3.0 << 4;
        // The blank splits the number itself; blanks around the text or before the unit are
        // accepted.
        QTest::newRow("blank inside number part") << "3 ,5 mm" << 0.0 << -1;
        QTest::newRow("no unit") << "12" << 0.0 << -1;
        QTest::newRow("unit alone") << "mm" << 0.0 << -1;
        QTest::newRow("not a number") << "abc mm" << 0.0 << -1;
        QTest::newRow("grouping is not allowed") << "1,000.5 mm" << 0.0 << -1;
        // The text also ends in "m", but what precedes that is "12 k", which is not a number.
        QTest::newRow("unknown unit") << "12 km" << 0.0 << -1;
        QTest::newRow("unit inside text") << "12 mm wide" << 0.0 << -1;
        QTest::newRow("empty") << "" << 0.0 << -1;
        // Qt's own number conversion accepts "inf" and "nan", so the parser has to refuse them
        // separately.
        QTest::newRow("infinity") << "inf mm" << 0.0 << -1;
        QTest::newRow("not a number word") << "nan pt" << 0.0 << -1;
    }
    void parseLength()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(int, unit);
        const ZoParsedLength parsed = ::parseLength(text);
        // Text that cannot be parsed gives unit -1 together with value 0.0, so both fields are
        // compared in every row.
        QCOMPARE(parsed.unit, unit);
        QCOMPARE(parsed.value, value);
    }

    void unitNames()
    {
        QCOMPARE(::lengthUnitNames(), QStringList({"m", "cm", "mm", "in", "pt", "pica"}));
        // Distances have ten units, and the extra ones shift the numbers: "in" is 3 as a length
        // but 7 as a distance. A length unit must therefore go through lengthUnitToDistanceUnit
        // before its number is used as a distance unit.
        QCOMPARE(::distanceUnitNames(), QStringList({"km", "m", "cm", "mm", "mi", "yd", "ft", "in", "pt", "pica"}));
        for (int unit = 0; unit < ZoLengthUnitCount; ++unit) {
            QCOMPARE(::lengthUnitName(unit), ::lengthUnitNames().at(unit));
            // Each length unit has the distance unit of the same name.
            QCOMPARE(::distanceUnitName(::lengthUnitToDistanceUnit(unit)), ::lengthUnitName(unit));
            // What is written with a unit's name parses back to that unit.
            const ZoParsedLength parsed = ::parseLength(QStringLiteral("1,25 ") + ::lengthUnitName(unit));
            QCOMPARE(parsed.unit, unit);
            QCOMPARE(parsed.value, 1.25);
        }
    }
};

QTEST_GUILESS_MAIN(TstZoLengthUnit)
#include "tst_zolengthunit.moc"
