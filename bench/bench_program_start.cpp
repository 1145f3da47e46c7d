// Start to the first page on the screen, as a user sees it: the program started with a
// book of N pages until it reports its first page painted (ZO_REPORT_FIRST_PAGE), and its
// resident memory (`program_MB`) and peak resident memory (`program_peak_MB`) at that
// moment; beside mutool opening the same book and drawing its first page. The program shows
// its pages panel at start, so a long book measures the panel's cost as well.
// BM_StartToFirstPage/N: N pages of text and drawings of their own (200,000 pages make a
// file of gigabytes, which the program copies to its working copy while it shows the book).
// BM_StartToFirstPageSharedContent/N: N pages drawing one shared content stream (a million
// pages make 161 MB), the shape of the long books the goal of 4 times mutool's time and
// 350 MB is set for.
// Needs an X server: xvfb-run -a build/test/bench/bench_program_start
// The goals for 2,000 pages are 0.4 s and 80 MB.
#include "app/zosettings.h"
#include "app/zousagecounters.h"
#include "bench/zobenchdocument.h"
#include "bench/zobenchsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <cstdlib>
#include <string>

namespace {

const std::string &bookPath(int p_pageCount)
{
    static std::map<int, std::unique_ptr<ZoBenchDocument>> books;
    std::unique_ptr<ZoBenchDocument> &book = books[p_pageCount];
    if (!book)
        book.reset(new ZoBenchDocument("bench_program_start", p_pageCount, ZoBenchDocument::textAndDrawingPage, 50));
    return book->path();
}

const std::string &sharedContentBookPath(int p_pageCount)
{
    static std::map<int, std::unique_ptr<ZoBenchDocument>> books;
    std::unique_ptr<ZoBenchDocument> &book = books[p_pageCount];
    if (!book)
        book.reset(new ZoBenchDocument("bench_program_start_shared", p_pageCount,
                                       "BT /F1 24 Tf 72 700 Td (A page of a long book) Tj ET"));
    return book->path();
}

// A home of a user who has started the program before: no first-start window. With a
// runtime folder of its own, so that the program never hands its book over to an instance
// that another run on this machine (as this user) has open.
bool seedHome(const QTemporaryDir &p_home)
{
    const QString folder = p_home.filePath(QStringLiteral("share/PaperlynxViewer"));
    if (!QDir().mkpath(folder) || !QDir().mkpath(p_home.filePath(QStringLiteral("runtime"))) ||
        !QFile::setPermissions(p_home.filePath(QStringLiteral("runtime")),
                               QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    ZoSettings seed(folder + QStringLiteral("/settings.json"));
    writeUsageCounter(&seed, QLatin1String(startCountCounterKey), 4);
    return true;
}

// A memory line (VmRSS, VmHWM) of a running process's status in kilobytes, or -1.
long statusKilobytesOf(qint64 p_pid, const QByteArray &p_field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(p_pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(p_field + ':'))
            return line.mid(p_field.size() + 1).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Seconds from the program's start to its report of the first page on the screen, with its
// resident and peak resident memory then; negative when it never reports.
double startToFirstPage(const QTemporaryDir &p_home, const std::string &p_book, long *p_residentKilobytes,
                        long *p_peakKilobytes)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), p_home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), p_home.filePath(QStringLiteral("share")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), p_home.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("ZO_REPORT_FIRST_PAGE"), QStringLiteral("1"));
    program.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    program.start(QStringLiteral(ZO_PROGRAM_PATH), {QString::fromStdString(p_book)});
    double seconds = -1.0;
    QByteArray errors;
    while (seconds < 0 && timer.elapsed() < 60000 && program.state() != QProcess::NotRunning) {
        program.waitForReadyRead(20);
        errors += program.readAllStandardError();
        if (errors.contains("first page on screen\n")) {
            seconds = timer.nsecsElapsed() / 1e9;
            *p_residentKilobytes = statusKilobytesOf(program.processId(), "VmRSS");
            *p_peakKilobytes = statusKilobytesOf(program.processId(), "VmHWM");
        }
    }
    program.terminate();
    if (!program.waitForFinished(30000))
        program.kill();
    return seconds;
}

// The program beside mutool on p_book, into the state's counters.
void measureStart(benchmark::State &p_state, const std::string &p_book)
{
    const std::vector<std::string> mutool = {"mutool", "draw", "-q", "-r", "96", "-o", "/dev/null", p_book, "1"};
    double programSeconds = 0.0;
    double mutoolSeconds = 0.0;
    long programKilobytes = 0;
    long programPeakKilobytes = 0;
    long mutoolKilobytes = 0;
    for (auto _ : p_state) {
        p_state.PauseTiming();
        QTemporaryDir home;
        if (!home.isValid() || !seedHome(home)) {
            p_state.SkipWithError("no home folder for the program");
            return;
        }
        p_state.ResumeTiming();
        long kilobytes = 0;
        long peakKilobytes = 0;
        const double seconds = startToFirstPage(home, p_book, &kilobytes, &peakKilobytes);
        if (seconds < 0) {
            p_state.SkipWithError("the program never reported its first page");
            return;
        }
        long peak = 0;
        const double reference = ZoBench::runProgramWithPeak(mutool, &peak);
        if (reference < 0) {
            p_state.SkipWithError("mutool draw failed");
            return;
        }
        p_state.SetIterationTime(seconds);
        programSeconds += seconds;
        mutoolSeconds += reference;
        programKilobytes = std::max(programKilobytes, kilobytes);
        programPeakKilobytes = std::max(programPeakKilobytes, peakKilobytes);
        mutoolKilobytes = std::max(mutoolKilobytes, peak);
    }
    p_state.counters["mutool_s"] = mutoolSeconds / p_state.iterations();
    p_state.counters["ratio"] = programSeconds / mutoolSeconds;
    p_state.counters["program_MB"] = programKilobytes / 1024.0;
    p_state.counters["program_peak_MB"] = programPeakKilobytes / 1024.0;
    p_state.counters["mutool_MB"] = mutoolKilobytes / 1024.0;
}
bool haveDisplay(benchmark::State &p_state)
{
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        return true;
    p_state.SkipWithError("no X server: run it under xvfb-run -a");
    return false;
}

void BM_StartToFirstPage(benchmark::State &p_state)
{
    if (haveDisplay(p_state))
        measureStart(p_state, bookPath(static_cast<int>(p_state.range(0))));
}

void BM_StartToFirstPageSharedContent(benchmark::State &p_state)
{
    if (haveDisplay(p_state))
        measureStart(p_state, sharedContentBookPath(static_cast<int>(p_state.range(0))));
}

BENCHMARK(BM_StartToFirstPage)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
// A long book: the pages panel, shown at start, must not make it cost more than the model.
BENCHMARK(BM_StartToFirstPage)->Arg(200000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_StartToFirstPageSharedContent)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
