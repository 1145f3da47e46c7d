// Pages rendered on several threads at once through the document model, while the GUI
// thread loads pages and asks for the page count: every image is the one a lone render
// gives. Run under ThreadSanitizer (a ZO_SANITIZE=thread build) it shows the engine's
// shared state is touched only under its locks.
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdfpage.h"
#include "tests/pdf/pdftesthelpers.h"
#include "tests/support/zotestdrawings.h"
#include "tests/support/zotestsupport.h"

#include <QAtomicInt>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int PageCount = 12;
constexpr int RenderThreads = 4;
constexpr int Rounds = 2;
// Large enough that renders go out in bands over the pool.
constexpr double Scale = 1.75;

QImage renderPage(ZoPDFDocument &p_document, int p_index, int p_rotation)
{
    const QSharedPointer<ZoPDFPage> page = p_document.getPage(p_index, true).toStrongRef();
    return page ? page->render(Scale, p_rotation, nullptr, true, false, false, nullptr, false) : QImage();
}

} // namespace

class TstZoPDFRenderThreads : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    std::unique_ptr<ZoPdfTest::EngineScope> engine;
    QString path;

private slots:
    void initTestCase()
    {
        engine = std::make_unique<ZoPdfTest::EngineScope>();
        QVERIFY(engine->started);
        path = dir.filePath(QStringLiteral("heavy.pdf"));
        QVERIFY(ZoTest::writeFile(path, ZoTestDrawings::heavyDocument(PageCount, 2500)));
    }

    void cleanupTestCase() { engine.reset(); }

    void threadsRenderWhileTheGuiLoadsPages()
    {
        // What each page looks like, rendered alone in a document of its own.
        QVector<QImage> expected;
        {
            ZoPDFDocument reference(path, QString(), nullptr);
            QCOMPARE(reference.loadStatus(), int(ZoPDFDocument::LoadOk));
            for (int i = 0; i < PageCount; ++i) {
                expected.append(renderPage(reference, i, i % 4));
                QVERIFY(!expected.last().isNull());
            }
        }

        ZoPDFDocument document(path, QString(), nullptr);
        QCOMPARE(document.loadStatus(), int(ZoPDFDocument::LoadOk));
        QVector<QVector<int>> wrong(RenderThreads);
        QAtomicInt running(RenderThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < RenderThreads; ++t) {
            threads.emplace_back([&, t] {
                for (int round = 0; round < Rounds; ++round) {
                    for (int i = t; i < PageCount; i += RenderThreads) {
                        if (renderPage(document, i, i % 4) != expected.at(i))
                            wrong[t].append(i);
                    }
                }
                running.fetchAndSubOrdered(1);
            });
        }
        // The GUI thread meanwhile loads pages and reads what every view asks for.
        int loads = 0;
        while (running.loadAcquire() > 0) {
            for (int i = PageCount - 1; i >= 0; --i) {
                const QSharedPointer<ZoPDFPage> page = document.getPage(i, true).toStrongRef();
                QVERIFY(page && page->width() > 0);
                QCOMPARE(document.pageCount(), PageCount);
                double width = 0, height = 0;
                QVERIFY(document.pageSize(i, &width, &height));
                ++loads;
            }
            QCoreApplication::processEvents();
        }
        for (std::thread &thread : threads)
            thread.join();
        QVERIFY(loads > 0);
        for (int t = 0; t < RenderThreads; ++t)
            QVERIFY2(wrong.at(t).isEmpty(), qPrintable(QStringLiteral("thread %1 drew wrong pixels").arg(t)));
    }
};

QTEST_MAIN(TstZoPDFRenderThreads)
#include "tst_zopdfrenderthreads.moc"
