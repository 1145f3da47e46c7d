// Printing through CUPS to a CUPS-PDF queue that the test adds with lpadmin: the catalog
// lists the queue with its paper sizes and resolutions, three pages arrive as a three-page
// PDF, a cancel during the run sends no job, and a queue that refuses jobs ends the run in
// an error that names it. Where CUPS, CUPS-PDF, root's rights or a running scheduler are
// missing, the whole suite is skipped, saying which.
#include "app/zoapplication.h"
#include "pdf/zopdfdocument.h"
#include "print/zopdfprintjob.h"
#include "print/zopdfprintsettings.h"
#include "print/zopdfprintsettingswidget.h"
#include "print/zoprintercatalog.h"
#include "tests/pdf/pdftesthelpers.h"
#include "tests/print/zotestprinting.h"
#include "tests/support/zotestmain.h"
#include "view/zopdfdocumentview.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

#include <pwd.h>
#include <unistd.h>

namespace {

const QString cupsPdfModel = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");

QString administrationTool(const QString &p_name)
{
    const QString found = QStandardPaths::findExecutable(p_name);
    return found.isEmpty()
               ? QStandardPaths::findExecutable(p_name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
               : found;
}

// Where CUPS-PDF puts the files of this user: its configuration's Out, ${HOME}/PDF unless
// it says otherwise.
QString cupsPdfOutputFolder()
{
    QString out = QStringLiteral("${HOME}/PDF");
    QFile config(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (config.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : config.readAll().split('\n')) {
            const QString text = QString::fromUtf8(line).trimmed();
            if (text.startsWith(QStringLiteral("Out ")))
                out = text.mid(4).trimmed();
        }
    }
    const passwd *user = getpwuid(getuid());
    if (user) {
        out.replace(QStringLiteral("${HOME}"), QString::fromLocal8Bit(user->pw_dir));
        out.replace(QStringLiteral("${USER}"), QString::fromLocal8Bit(user->pw_name));
    }
    return out;
}

} // namespace

class TstZoCupsPrinting : public QObject
{
    Q_OBJECT

private:
    ZoPdfTest::EngineScope engine;
    ZoCommandManager root{nullptr};
    QString queue;
    QString lpadmin;
    QString outputFolder;
    QString token;

    // A new document of blank pages whose title names the run, so that its CUPS-PDF file
    // can be told from any other.
    std::unique_ptr<ZoPDFDocumentView> titledView(const QString &p_what, int p_pages)
    {
        auto *document = new ZoPDFDocument(token + p_what, 595, 842, p_pages);
        return std::make_unique<ZoPDFDocumentView>(nullptr, document, &root);
    }

    QStringList outputsOf(const QString &p_what) const
    {
        return QDir(outputFolder).entryList({QStringLiteral("*") + token + p_what + QStringLiteral("*")}, QDir::Files);
    }

    int jobCount() const
    {
        QByteArray output;
        if (ZoTest::runProgram(QStringLiteral("lpstat"),
                               {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), queue},
                               &output) != 0)
            return -1;
        return output.count('\n');
    }

    ZoPrinterEntry entry() const
    {
        ZoPrinterEntry found = ZoPrinterCatalog::printer(queue);
        // The run is quick at the queue's lowest resolution; what it prints is the same.
        found.defaultResolution = 150;
        return found;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(engine.started);
        QVERIFY(ZoApplication::instance()->initialize(nullptr));
        lpadmin = administrationTool(QStringLiteral("lpadmin"));
        if (lpadmin.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("lpstat")).isEmpty())
            QSKIP("CUPS's tools are not installed");
        if (!QFileInfo::exists(cupsPdfModel))
            QSKIP("CUPS-PDF is not installed");
        if (!ZoTest::runsAsRoot())
            QSKIP("adding a queue needs root's rights");
        QByteArray output;
        ZoTest::runProgram(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &output, 10000);
        if (!output.contains("scheduler is running"))
            QSKIP("no CUPS scheduler runs here");
        token = QStringLiteral("zotest%1").arg(QCoreApplication::applicationPid());
        queue = QStringLiteral("ZoTestCupsPdf%1").arg(QCoreApplication::applicationPid());
        if (ZoTest::runProgram(lpadmin, {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
                                         QStringLiteral("cups-pdf:/"), QStringLiteral("-P"), cupsPdfModel}) != 0) {
            queue.clear();
            QSKIP("the scheduler did not take a CUPS-PDF queue");
        }
        QTRY_VERIFY_WITH_TIMEOUT(!ZoPrinterCatalog::printer(queue).isNull(), 30000);
        outputFolder = cupsPdfOutputFolder();
    }

    void cleanupTestCase()
    {
        if (!queue.isEmpty())
            ZoTest::runProgram(lpadmin, {QStringLiteral("-x"), queue});
        // Skipped before the run had its folder and token: there is nothing of ours to remove,
        // and an empty folder would be the working folder, an empty token every file in it.
        if (outputFolder.isEmpty() || token.isEmpty())
            return;
        for (const QString &name : QDir(outputFolder).entryList({QStringLiteral("*") + token + QStringLiteral("*")}))
            QFile::remove(QDir(outputFolder).filePath(name));
    }

    // The queue's entry, and the dialog's lists for it, hold its paper sizes and its
    // resolutions from 150 to 2400 DPI.
    void queueListsItsPapersAndResolutions()
    {
        const ZoPrinterEntry found = ZoPrinterCatalog::printer(queue);
        QCOMPARE(found.kind, ZoPrinterEntry::KindSystem);
        QCOMPARE(found.resolutions, (QList<int>{150, 300, 600, 1200, 2400}));
        QList<QPageSize::PageSizeId> ids;
        for (const QPageSize &size : found.paperSizes)
            ids << size.id();
        QVERIFY(ids.contains(QPageSize::A4));
        QVERIFY(ids.contains(QPageSize::Letter));
        QVERIFY(ids.contains(QPageSize::A3));

        ZoPDFPrintSettingsWidget dialog(nullptr, nullptr);
        auto *printers = dialog.findChild<QComboBox *>(QStringLiteral("printerComboBox"));
        const int row = printers->findData(queue);
        QVERIFY(row >= 0);
        printers->setCurrentIndex(row);
        QCOMPARE(dialog.printerEntry().name, queue);
        auto *resolutions = dialog.findChild<QComboBox *>(QStringLiteral("resolutionComboBox"));
        QStringList shown;
        for (int i = 0; i < resolutions->count(); ++i)
            shown << resolutions->itemText(i);
        QCOMPARE(shown, (QStringList{QStringLiteral("150 DPI"), QStringLiteral("300 DPI"), QStringLiteral("600 DPI"),
                                     QStringLiteral("1200 DPI"), QStringLiteral("2400 DPI")}));
        auto *papers = dialog.findChild<QComboBox *>(QStringLiteral("paperSizeComboBox"));
        QCOMPARE(papers->count(), found.paperSizes.size());
        QVERIFY(papers->currentText().endsWith(QStringLiteral("[Default]")));
    }

    void threePagesArriveAsOnePdf()
    {
        auto view = titledView(QStringLiteral("three"), 3);
        const ZoPrinterEntry printer = entry();
        const ZoTestPrinting::Run run =
            ZoTestPrinting::print(printer.makePrinter(), printer, ZoPDFPrintSettings(), view.get());
        QCOMPARE(run.state, int(ZoPDFPrintJobDone));
        QTRY_COMPARE_WITH_TIMEOUT(outputsOf(QStringLiteral("three")).size(), 1, 60000);
        const QString file = QDir(outputFolder).filePath(outputsOf(QStringLiteral("three")).first());
        QTRY_COMPARE_WITH_TIMEOUT(ZoTest::pdfinfoPageCount(file), 3, 30000);
    }

    // Cancelled during the run: no job reaches the queue, so no file can come of it.
    void cancelSendsNoJob()
    {
        auto view = titledView(QStringLiteral("cancelled"), 40);
        const ZoPrinterEntry printer = entry();
        const int jobs = jobCount();
        QVERIFY(jobs >= 0);
        const ZoTestPrinting::Run run = ZoTestPrinting::print(printer.makePrinter(), printer, ZoPDFPrintSettings(),
                                                              view.get(), [](ZoPDFPrintJob &p_job) { p_job.cancel(); });
        QCOMPARE(run.state, int(ZoPDFPrintJobCancelled));
        QCOMPARE(jobCount(), jobs);
        QTest::qWait(2000);
        QVERIFY(outputsOf(QStringLiteral("cancelled")).isEmpty());
    }

    // A queue that takes no jobs ends the run in an error that names it.
    void refusingQueueEndsInAnError()
    {
        const QString reject = administrationTool(QStringLiteral("cupsreject"));
        const QString accept = administrationTool(QStringLiteral("cupsaccept"));
        QVERIFY(!reject.isEmpty() && !accept.isEmpty());
        QCOMPARE(ZoTest::runProgram(reject, {queue}), 0);
        auto view = titledView(QStringLiteral("refused"), 1);
        const ZoPrinterEntry printer = entry();
        const ZoTestPrinting::Run run =
            ZoTestPrinting::print(printer.makePrinter(), printer, ZoPDFPrintSettings(), view.get());
        ZoTest::runProgram(accept, {queue});
        QCOMPARE(run.state, int(ZoPDFPrintJobError));
        QVERIFY2(run.error.contains(queue), qPrintable(run.error));
    }
};

ZO_TEST_MAIN(TstZoCupsPrinting)

#include "tst_zocupsprinting.moc"
