// Printing at a printer's resolution: a generated document of 300 letter-size pages (text
// and drawings on every page) printed at 600 dpi through the print job to a PDF-file printer
// with letter paper, so that every page renders at the size mutool draws it; beside
// `mutool draw -c rgb -r 600` of the same pages (rendered, nothing written) in the same run.
// Counters: the job's seconds and mutool's, their ratio; the process's peak resident memory
// beside mutool's own peak, their ratio; and how far the resident memory grew from the
// tenth page to the last (a flat line is the goal). ZO_BENCH_PRINT_PAGES prints fewer pages.
#include "bench/zobenchdocument.h"
#include "bench/zobenchsupport.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "print/zopdfprintjob.h"
#include "print/zopdfprintsettings.h"
#include "print/zoprintercatalog.h"
#include "view/zopdfdocumentview.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QPrinter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Dpi = 600;

int pageCount()
{
    const char *given = std::getenv("ZO_BENCH_PRINT_PAGES");
    const int pages = given && *given ? std::atoi(given) : 300;
    return std::max(pages, 11);
}

const std::string &documentPath()
{
    static const ZoBenchDocument document("bench_print_job", pageCount(), ZoBenchDocument::textAndDrawingPage);
    return document.path();
}

struct Printed
{
    double seconds = -1.0;
    long residentAtTenKb = 0;
    long residentMaxAfterTenKb = 0;
};

Printed printDocument(const QString &p_outputPath)
{
    Printed printed;
    ZoCommandManager root(nullptr);
    ZoPDFDocumentView view(nullptr, new ZoPDFDocument(QString::fromStdString(documentPath()), QString(), nullptr),
                           &root);
    if (!view.pdfDocument() || view.pdfDocument()->pageCount() != pageCount())
        return printed;
    ZoPrinterEntry entry = ZoPrinterCatalog::pdfFilePrinter(QStringLiteral("bench"), p_outputPath);
    entry.defaultPaperSize = QPageSize(QPageSize::Letter);
    entry.defaultResolution = Dpi;
    ZoPDFPrintSettings settings;
    settings.setArea(ZoPDFPrintSettings::AreaEntirePaper);
    settings.setScaleMode(ZoPDFPrintSettings::ScaleNone);

    ZoPDFPrintJob job(entry.makePrinter(), entry, settings, &view);
    QEventLoop loop;
    int finalState = -1;
    QObject::connect(&job, &ZoPDFPrintJob::sJobProgress, &loop, [&printed](int, int p_done, int) {
        const long resident = ZoBench::residentKilobytes();
        if (p_done == 10)
            printed.residentAtTenKb = resident;
        if (p_done >= 10)
            printed.residentMaxAfterTenKb = std::max(printed.residentMaxAfterTenKb, resident);
    });
    QObject::connect(&job, &ZoPDFPrintJob::sJobDone, &loop, [&](int p_state, int, int) {
        finalState = p_state;
        loop.quit();
    });
    const Clock::time_point start = Clock::now();
    job.start();
    loop.exec();
    if (finalState == ZoPDFPrintJobDone)
        printed.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return printed;
}

void BM_PrintAt600Dpi(benchmark::State &p_state)
{
    if (!ZoPDFLibrary::instance()->initialize()) {
        p_state.SkipWithError("the engine does not start");
        return;
    }
    documentPath();
    const QString output = QString::fromStdString(documentPath()) + QStringLiteral(".printed.pdf");
    const std::vector<std::string> mutool = {"mutool",
                                             "draw",
                                             "-q",
                                             "-c",
                                             "rgb",
                                             "-r",
                                             std::to_string(Dpi),
                                             documentPath(),
                                             "1-" + std::to_string(pageCount())};
    double total = 0.0;
    double mutoolTotal = 0.0;
    long mutoolPeakKb = 0;
    long growthKb = 0;
    for (auto _ : p_state) {
        const Printed printed = printDocument(output);
        long peak = 0;
        const double reference = ZoBench::runProgramWithPeak(mutool, &peak);
        QFile::remove(output);
        if (printed.seconds < 0 || reference < 0) {
            p_state.SkipWithError(printed.seconds < 0 ? "the print job failed" : "mutool draw failed");
            break;
        }
        total += printed.seconds;
        mutoolTotal += reference;
        mutoolPeakKb = std::max(mutoolPeakKb, peak);
        growthKb = std::max(growthKb, printed.residentMaxAfterTenKb - printed.residentAtTenKb);
        p_state.SetIterationTime(printed.seconds);
    }
    const long peakKb = ZoBench::peakKilobytes();
    p_state.counters["pages"] = pageCount();
    p_state.counters["mutool_s"] = mutoolTotal / std::max<double>(1.0, static_cast<double>(p_state.iterations()));
    p_state.counters["ratio"] = mutoolTotal > 0 ? total / mutoolTotal : 0.0;
    p_state.counters["peak_MB"] = peakKb / 1024.0;
    p_state.counters["mutool_peak_MB"] = mutoolPeakKb / 1024.0;
    p_state.counters["peak_ratio"] = mutoolPeakKb > 0 ? static_cast<double>(peakKb) / mutoolPeakKb : 0.0;
    p_state.counters["growth_after_10_MB"] = growthKb / 1024.0;
    ZoPDFLibrary::instance()->shutdown();
}

} // namespace

// One run: each prints hundreds of pages at 600 dpi, minutes on a small machine.
BENCHMARK(BM_PrintAt600Dpi)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
