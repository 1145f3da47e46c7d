// PDF date strings: what parses to which date-time (local, UTC or with an offset) and what
// fails, and what date-times format to.
#include "pdf/zopdfdate.h"

#include <QtTest>

#include <ctime>

namespace {

// Central European time, written as a rule so that no time-zone database is needed: one hour
// ahead of UTC in winter, two in summer.
const char TestTimeZone[] = "CET-1CEST,M3.5.0,M10.5.0/3";

} // namespace

// The data rows fix the accepted syntax in both directions, and the round trip ties them together.
// Rows on local time hold only under the zone that initTestCase() sets.
class TstZoPDFDate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The zone has to be in place before the first conversion of local time. tzset() makes the
        // C library read the variable again. Without it the offsets +01'00' and +02'00' expected
        // below would depend on the machine.
        qputenv("TZ", TestTimeZone);
        tzset();
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // For valid dates: the moment as ISO text and its zone: "local", "utc" or the offset
        // in seconds.
        QTest::addColumn<QString>("moment");
        QTest::addColumn<QString>("zone");

        // Missing time fields count as zero, and a date without a zone mark is local time.
        QTest::newRow("date only") << "D:20240131" << true << "2024-01-31T00:00:00" << "local";
        QTest::newRow("lower-case prefix") << "d:20240131" << true << "2024-01-31T00:00:00" << "local";
        QTest::newRow("Z") << "D:20240131235959Z" << true << "2024-01-31T23:59:59" << "utc";
        QTest::newRow("Z with zeros") << "D:20240131235959Z00'00'" << true << "2024-01-31T23:59:59" << "utc";
        // 2 * 3600 + 30 * 60 = 9000 seconds.
        QTest::newRow("plus with minutes") << "D:20240131235959+02'30'" << true << "2024-01-31T23:59:59" << "9000";
        QTest::newRow("minus without closing apostrophe") << "D:20240131235959-05'00" << true
                                                          << "2024-01-31T23:59:59" << "-18000";
        QTest::newRow("hours only") << "D:20240131120000+01" << true << "2024-01-31T12:00:00" << "3600";
        // Offset minutes need two digits. The lone 5 is ignored, which leaves 1 * 3600.
        QTest::newRow("one minute digit") << "D:20240131120000+01'5" << true << "2024-01-31T12:00:00" << "3600";
        // A lone hour digit gives no offset, but the sign has been seen, so the result is UTC and
        // not local time.
        QTest::newRow("one hour digit") << "D:20240131120000+1" << true << "2024-01-31T12:00:00" << "utc";
        QTest::newRow("sign then Z") << "D:20240131120000-Z" << true << "2024-01-31T12:00:00" << "utc";
        // Offset hours have no upper limit of 23: 99 * 3600 = 356400. Offset minutes are checked,
        // as the row with 75 shows.
        QTest::newRow("large offset hours") << "D:20240131120000+99'00'" << true << "2024-01-31T12:00:00" << "356400";
        QTest::newRow("year only, no prefix") << "2024" << true << "2024-01-01T00:00:00" << "local";
        // After month 01 the single 5 cannot be a day, so the day falls back to 1.
        QTest::newRow("lone digit after the month") << "D:2024015" << true << "2024-01-01T00:00:00" << "local";
        QTest::newRow("up to the hour") << "D:2024013112" << true << "2024-01-31T12:00:00" << "local";
        QTest::newRow("trailing text") << "D:20240131120000 GMT" << true << "2024-01-31T12:00:00" << "local";
        // A dash right after the year is read as an offset sign.
        QTest::newRow("dashed date") << "D:2024-01-31" << true << "2024-01-01T00:00:00" << "-3600";
        QTest::newRow("three year digits") << "D:202" << false << "" << "";
        QTest::newRow("letter O in the year") << "D:2O24" << false << "" << "";
        // A complete field that is out of range fails the whole string. Only missing or incomplete
        // fields fall back to a default.
        QTest::newRow("month 13") << "D:202413" << false << "" << "";
        QTest::newRow("month 00") << "D:202400" << false << "" << "";
        // The day is checked against the calendar: 2024 is a leap year, but February still ends on
        // the 29th.
        QTest::newRow("30 February") << "D:20240230" << false << "" << "";
        QTest::newRow("31 April") << "D:20240431" << false << "" << "";
        QTest::newRow("hour 24") << "D:2024013124" << false << "" << "";
        QTest::newRow("second 60") << "D:20240131235960" << false << "" << "";
        QTest::newRow("offset minutes 75") << "D:20240131235959+01'75'" << false << "" << "";
        // QDate has no year 0, so four digits alone do not make a valid year.
        QTest::newRow("year 0000") << "D:00000101" << false << "" << "";
        QTest::newRow("empty") << "" << false << "" << "";
        QTest::newRow("prefix only") << "D:" << false << "" << "";
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, moment);
        QFETCH(QString, zone);

        // The result starts out valid, so the check on failure proves that the parser resets it
        // rather than leaving it untouched.
        QDateTime result = QDateTime::currentDateTime();
        QCOMPARE(parsePdfDate(text, &result), valid);
        if (!valid) {
            QVERIFY(!result.isValid());
            return;
        }
        // This compares the clock time in the date's own zone. The zone is checked apart from it
        // below, as the text holds no offset.
        QCOMPARE(result.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")), moment);
        if (zone == QLatin1String("local")) {
            QCOMPARE(result.timeSpec(), Qt::LocalTime);
        } else if (zone == QLatin1String("utc")) {
            QCOMPARE(result.timeSpec(), Qt::UTC);
        } else {
            QCOMPARE(result.timeSpec(), Qt::OffsetFromUTC);
            QCOMPARE(result.offsetFromUtc(), zone.toInt());
        }
    }

    void format_data()
    {
        QTest::addColumn<QDateTime>("dateTime");
        QTest::addColumn<bool>("withOffset");
        QTest::addColumn<QString>("text");

        const QDate january(2024, 1, 31);
        const QTime noon(12, 0, 0);
        QTest::newRow("local") << QDateTime(january, noon, Qt::LocalTime) << false << "D:20240131120000";
        QTest::newRow("local with its offset") << QDateTime(january, noon, Qt::LocalTime) << true
                                               << "D:20240131120000+01'00'";
        QTest::newRow("local in summer") << QDateTime(QDate(2024, 7, 1), QTime(8, 30, 5), Qt::LocalTime) << true
                                         << "D:20240701083005+02'00'";
        // The flag matters for local time only; other kinds of date-time carry their zone even
        // when it is false.
        QTest::newRow("UTC always has its offset") << QDateTime(january, noon, Qt::UTC) << false
                                                   << "D:20240131120000Z00'00'";
        // -19800 = -(5 * 3600 + 30 * 60). The sign stands once, in front of the hours.
        QTest::newRow("negative offset") << QDateTime(january, noon, Qt::OffsetFromUTC, -19800) << false
                                         << "D:20240131120000-05'30'";
        // 2745 = 45 * 60 + 45, and the odd 45 seconds are cut off, not rounded up.
        QTest::newRow("seconds of the offset dropped") << QDateTime(january, noon, Qt::OffsetFromUTC, 2745) << false
                                                       << "D:20240131120000+00'45'";
        // 90 seconds are cut to one minute. The hours are 0 and cannot carry the sign, so it has
        // to come from the whole offset.
        QTest::newRow("under a minute behind") << QDateTime(january, noon, Qt::OffsetFromUTC, -90) << false
                                               << "D:20240131120000-00'01'";
        QTest::newRow("milliseconds dropped") << QDateTime(january, QTime(1, 2, 3, 999), Qt::UTC) << false
                                              << "D:20240131010203Z00'00'";
    }

    void format()
    {
        QFETCH(QDateTime, dateTime);
        QFETCH(bool, withOffset);
        QFETCH(QString, text);

        QCOMPARE(formatPdfDate(dateTime, withOffset), text);
    }

    void formatNothing()
    {
        QVERIFY(formatPdfDate(QDateTime(), true).isNull());
        // A negative year does not fit the four year digits, so a valid date-time can give a null
        // string too.
        QVERIFY(formatPdfDate(QDateTime(QDate(-5, 3, 1), QTime(0, 0), Qt::UTC), false).isNull());
    }

    // What is written with its offset reads back as the same moment.
    void roundTrip()
    {
        // The first moment is the last second before the change to summer time, so it must be
        // written with +01'00'. The last is 2^31 seconds after the epoch, one more than a signed
        // 32-bit count holds.
        const QDateTime moments[] = {QDateTime(QDate(2023, 3, 26), QTime(1, 59, 59), Qt::LocalTime),
                                     QDateTime(QDate(1999, 12, 31), QTime(23, 0), Qt::OffsetFromUTC, 5 * 3600 + 45 * 60),
                                     QDateTime(QDate(2038, 1, 19), QTime(3, 14, 8), Qt::UTC)};
        for (const QDateTime &moment : moments) {
            QDateTime read;
            QVERIFY(parsePdfDate(formatPdfDate(moment, true), &read));
            // Moments are compared, not date-times: the local one comes back with a fixed offset
            // instead of as local time.
            QCOMPARE(read.toMSecsSinceEpoch(), moment.toMSecsSinceEpoch());
        }
    }
};

QTEST_GUILESS_MAIN(TstZoPDFDate)
#include "tst_zopdfdate.moc"
