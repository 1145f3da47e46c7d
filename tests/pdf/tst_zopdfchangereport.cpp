// Change reports: which entities they keep, that they delete what they own exactly once,
// and the flag test.
#include "pdf/zoannotationreportextrainfos.h"
#include "pdf/zofpdfzoannotationreportentity.h"
#include "pdf/zopdfchangereport.h"

#include <QtTest>

namespace {

// Counts its deletions, so that a double delete or a leak shows.
class CountedEntity : public ZoFPDFZoAnnotationReportEntity
{
public:
    // The null handle and page index 2 go to the base and play no part in the counting. The
    // counter is borrowed: it must outlive the entity, because the destructor writes through the
    // pointer.
    explicit CountedEntity(int *p_deletions) : ZoFPDFZoAnnotationReportEntity(nullptr, 2), deletions(p_deletions) {}
    ~CountedEntity() override { ++*deletions; }

private:
    int *deletions;
};

class CountedExtra : public ZoAnnotationReportExtraInfos
{
public:
    explicit CountedExtra(int *p_deletions)
        : ZoAnnotationReportExtraInfos(ZoAnnotationReportExtraInfos::AppearanceChanged), deletions(p_deletions)
    {
    }
    ~CountedExtra() override { ++*deletions; }

private:
    int *deletions;
};

} // namespace

// Tests that count deletions keep the report in an inner block, so that its destructor has run
// before the counter, declared outside, is compared for the last time.
class TstZoPDFChangeReport : public QObject
{
    Q_OBJECT

private slots:
    void nullAndRepeatedEntitiesAreLeftOut()
    {
        int deletions = 0;
        auto *a = new CountedEntity(&deletions);
        auto *b = new CountedEntity(&deletions);
        {
            // The list names a twice and holds a null. The report keeps a and b, in the order of
            // their first appearance, and from here on owns both.
            ZoPDFChangeReport report(ZoPDFChangeReportSource(ZoPDFChangeReportSource::Tool, 7),
                                     ZoPDFChangeReport::Created, ZoPDFChangeReport::Annotations,
                                     {a, nullptr, a, b}, nullptr);
            QCOMPARE(report.entities(), (QList<ZoReportEntity *>{a, b}));
            QCOMPARE(report.source().kind(), int(ZoPDFChangeReportSource::Tool));
            QCOMPARE(report.source().id(), 7);
            // Adding later goes through the same filter as the constructor: a is already held, so
            // the size stays 2.
            report.addEntity(a);
            report.addEntity(nullptr);
            QCOMPARE(report.entities().size(), 2);
            // Leaving out a repeat must not delete it, since the pointer in the list is the same
            // object.
            QCOMPARE(deletions, 0);
        }
        // The report was handed a three times in all, yet a and b are deleted once each, which
        // makes 2.
        QCOMPARE(deletions, 2);
    }

    void distinctEntitiesNamingOneAnnotationAreBothKept()
    {
        ZoPDFChangeReport report(ZoPDFChangeReportSource(ZoPDFChangeReportSource::InteractionManager, -1), 0, 0, {},
                                 nullptr);
        // Both entities have the same null handle and page index -1. Repeats are told by object,
        // not by content, so both stay and both belong to the report.
        report.addEntity(new ZoFPDFZoAnnotationReportEntity(nullptr, -1));
        report.addEntity(new ZoFPDFZoAnnotationReportEntity(nullptr, -1));
        QCOMPARE(report.entities().size(), 2);
        auto *entity = dynamic_cast<ZoPageAssociatedReportEntity *>(report.entities().first());
        QVERIFY(entity);
        QCOMPARE(entity->pageIndex(), -1);
    }

    void testFlag_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("expected");
        QTest::newRow("zero mask, zero flags") << 0 << 0 << true;
        // A bare (flags & mask) == mask would be true here, as 0 == 0. A zero mask matches only
        // when the flags are zero too.
        QTest::newRow("zero mask, some flags") << int(ZoPDFChangeReport::Annotations) << 0 << false;
        // One shared bit is not enough: all bits of the mask must be set.
        QTest::newRow("one of two bits") << int(ZoPDFChangeReport::Annotations)
                                         << (ZoPDFChangeReport::Annotations | ZoPDFChangeReport::FormFields) << false;
        QTest::newRow("both bits") << (ZoPDFChangeReport::Annotations | ZoPDFChangeReport::FormFields)
                                   << (ZoPDFChangeReport::Annotations | ZoPDFChangeReport::FormFields) << true;
        QTest::newRow("subset") << (ZoPDFChangeReport::Annotations | ZoPDFChangeReport::FormFields)
                                << int(ZoPDFChangeReport::FormFields) << true;
    }

    void testFlag()
    {
        QFETCH(int, flags);
        QFETCH(int, mask);
        QFETCH(bool, expected);
        // Both numeric arguments are 0, so the flags tested come from addFlags() alone.
        ZoPDFChangeReport report(ZoPDFChangeReportSource(ZoPDFChangeReportSource::FormLayer, -1), 0, 0, {}, nullptr);
        report.addFlags(flags);
        QCOMPARE(report.testFlag(mask), expected);
    }

    void replacedExtraInformationIsDeleted()
    {
        int deletions = 0;
        {
            ZoPDFChangeReport report(ZoPDFChangeReportSource(ZoPDFChangeReportSource::CommentPopupManager, -1), 0, 0,
                                     {}, new CountedExtra(&deletions));
            QVERIFY(report.hasExtraInfos());
            auto *second = new CountedExtra(&deletions);
            report.setExtraInfos(second);
            // The first object is deleted at once on replacement, not when the report goes.
            QCOMPARE(deletions, 1);
            // Setting the object already held must change nothing. Deleting the old one first
            // would leave the report with a dangling pointer.
            report.setExtraInfos(second);
            QCOMPARE(deletions, 1);
            auto *extra = dynamic_cast<ZoAnnotationReportExtraInfos *>(report.extraInfos());
            QVERIFY(extra);
            QCOMPARE(extra->changedAspects(), int(ZoAnnotationReportExtraInfos::AppearanceChanged));
            report.setExtraInfos(nullptr);
            QCOMPARE(deletions, 2);
            QVERIFY(!report.hasExtraInfos());
            // This third object is left to the destructor of the report, which brings the count
            // from 2 to 3.
            report.setExtraInfos(new CountedExtra(&deletions));
        }
        QCOMPARE(deletions, 3);
    }
};

QTEST_GUILESS_MAIN(TstZoPDFChangeReport)
#include "tst_zopdfchangereport.moc"
