// Start to the first page on the screen, seen from outside: the program and the engine's own
// X11 viewer (`mupdf`) are started the same way with the same manual, and the screen is
// read every few milliseconds. The first page is on the screen from the first frame on
// which the page's marks, as the last frame shows them, stand dark and stay so. Counters:
// each one's median seconds, their ratio (the goal is at most 0.9), and each one's peak
// resident memory at that frame (the goal is at most 64 MB for the program).
// Run under one session bus, as on a desktop (without one, Qt's accessibility bridge waits for
// D-Bus to start a bus for each program):
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24" bench/bench_program_screen
// ZO_BENCH_MANUAL names another book; ZO_BENCH_PROGRAM another build of the program, for
// comparing two builds in one session.
#include "app/zosettings.h"
#include "app/zousagecounters.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// What the screen is read at: every fourth pixel each way.
constexpr int Step = 4;
// How long each start is watched, in milliseconds: well past the first page.
constexpr int WatchMs = 5000;

QString programPath()
{
    const QString given = qEnvironmentVariable("ZO_BENCH_PROGRAM");
    return given.isEmpty() ? QStringLiteral(ZO_PROGRAM_PATH) : given;
}

QString manualPath()
{
    const QString given = qEnvironmentVariable("ZO_BENCH_MANUAL");
    return given.isEmpty() ? QStringLiteral("/usr/share/doc/r-doc-pdf/manual/refman.pdf") : given;
}

// A home of a user who has started the program before: no first-start window.
bool seedHome(const QTemporaryDir &p_home)
{
    const QString folder = p_home.filePath(QStringLiteral("share/PaperlynxViewer"));
    if (!QDir().mkpath(folder))
        return false;
    ZoSettings seed(folder + QStringLiteral("/settings.json"));
    writeUsageCounter(&seed, QLatin1String(startCountCounterKey), 4);
    return true;
}

long peakKilobytesOf(qint64 p_pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(p_pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

struct Frame
{
    double seconds;
    long peakKilobytes;
    QImage image;
};

int grey(QRgb p_pixel)
{
    return qGray(p_pixel);
}

// Pages are drawn pure white; window chrome is often nearly so.
bool isPageWhite(QRgb p_pixel)
{
    return (p_pixel & 0xFFFFFF) == 0xFFFFFF;
}

// The page the last frame shows: its marks (dark pixels) and its blank (white) pixels.
struct PagePixels
{
    std::vector<QPoint> marks;
    std::vector<QPoint> blanks;
};

// Both viewers draw the page white on a grey background.
PagePixels pagePixels(const QImage &p_last)
{
    std::vector<int> runStart(p_last.height(), 0), runLength(p_last.height(), 0);
    for (int y = 0; y < p_last.height(); ++y) {
        int start = 0;
        for (int x = 0; x <= p_last.width(); ++x) {
            if (x < p_last.width() && isPageWhite(p_last.pixel(x, y)))
                continue;
            if (x - start > runLength[y]) {
                runLength[y] = x - start;
                runStart[y] = start;
            }
            start = x + 1;
        }
    }
    // The page: its blank rows are the longest white runs, and they start at its left edge;
    // the left edge is where most long runs start, and the page's rows are those rows.
    std::map<int, int> starts;
    for (int y = 0; y < p_last.height(); ++y) {
        if (runLength[y] * 5 >= p_last.width())
            ++starts[runStart[y]];
    }
    int left = -1, most = 0;
    for (const auto &start : starts) {
        if (start.second > most) {
            most = start.second;
            left = start.first;
        }
    }
    QRect page;
    for (int y = 0; y < p_last.height() && left >= 0; ++y) {
        if (runLength[y] * 5 >= p_last.width() && std::abs(runStart[y] - left) <= 1)
            page |= QRect(runStart[y], y, runLength[y], 1);
    }
    PagePixels pixels;
    for (int y = page.top(); page.isValid() && y <= page.bottom(); ++y) {
        for (int x = page.left(); x <= page.right(); ++x) {
            if (grey(p_last.pixel(x, y)) < 128)
                pixels.marks.emplace_back(x, y);
            else if (isPageWhite(p_last.pixel(x, y)))
                pixels.blanks.emplace_back(x, y);
        }
    }
    return pixels;
}

// Nine in ten of the points pass.
template<typename Test>
bool mostly(const QImage &p_frame, const std::vector<QPoint> &p_points, Test p_test)
{
    size_t passed = 0;
    for (const QPoint &point : p_points)
        passed += p_test(p_frame.pixel(point)) ? 1 : 0;
    return passed * 10 >= p_points.size() * 9;
}

// The first frame from which on the page stands as the last frame shows it: its marks dark
// and its blank white; -1 when none.
int firstPageFrame(const std::vector<Frame> &p_frames)
{
    if (p_frames.empty())
        return -1;
    const PagePixels page = pagePixels(p_frames.back().image);
    if (page.marks.size() < 20 || page.blanks.size() < 1000)
        return -1;
    int first = -1;
    for (int i = 0; i < int(p_frames.size()); ++i) {
        const QImage &frame = p_frames[i].image;
        if (mostly(frame, page.marks, [](QRgb p_pixel) { return grey(p_pixel) < 128; }) &&
            mostly(frame, page.blanks, isPageWhite)) {
            if (first < 0)
                first = i;
        } else {
            first = -1;
        }
    }
    return first;
}

// Starts the command and reads the screen until WatchMs have passed.
std::vector<Frame> watch(const QString &p_program, const QStringList &p_arguments, const QProcessEnvironment &p_env)
{
    std::vector<Frame> frames;
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return frames;
    QProcess process;
    process.setProcessEnvironment(p_env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(p_program, p_arguments);
    while (clock.elapsed() < WatchMs && process.state() != QProcess::NotRunning) {
        const double before = clock.nsecsElapsed() / 1e9;
        const QImage shot = screen->grabWindow(0).toImage();
        const double after = clock.nsecsElapsed() / 1e9;
        // Read after the picture, so that it holds whatever the picture shows.
        const long peak = peakKilobytesOf(process.processId());
        if (!shot.isNull()) {
            frames.push_back(Frame{(before + after) / 2.0, peak,
                                   shot.scaled(shot.width() / Step, shot.height() / Step, Qt::IgnoreAspectRatio,
                                               Qt::FastTransformation)});
        }
        QThread::msleep(2);
    }
    process.terminate();
    if (!process.waitForFinished(10000))
        process.kill();
    process.waitForFinished(10000);
    // The next start begins on an empty screen.
    QThread::msleep(300);
    return frames;
}

double median(std::vector<double> p_values)
{
    if (p_values.empty())
        return -1.0;
    std::sort(p_values.begin(), p_values.end());
    return p_values[p_values.size() / 2];
}

void BM_ManualOnScreen(benchmark::State &p_state)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        p_state.SkipWithError("no X server: run it under xvfb-run -a");
        return;
    }
    if (!QFileInfo::exists(manualPath()) || QStandardPaths::findExecutable(QStringLiteral("mupdf")).isEmpty()) {
        p_state.SkipWithError("needs the manual (r-doc-pdf) and the engine's viewer (mupdf)");
        return;
    }
    std::vector<double> ours, theirs;
    std::vector<double> oursKb, theirsKb;
    for (auto _ : p_state) {
        QTemporaryDir home;
        if (!home.isValid() || !seedHome(home)) {
            p_state.SkipWithError("no home folder for the program");
            return;
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("share")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        // A runtime folder of its own (the home, private as the program wants it): else the
        // start finds another running instance of the user's, a test's or one still closing
        // from the last start, hands its file over and ends without a window.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());

        const std::vector<Frame> program = watch(programPath(), {manualPath()}, environment);
        const std::vector<Frame> viewer = watch(QStringLiteral("mupdf"), {manualPath()}, environment);
        const int programAt = firstPageFrame(program);
        const int viewerAt = firstPageFrame(viewer);
        if (!qEnvironmentVariableIsEmpty("ZO_BENCH_SHOTS")) {
            const QString folder = qEnvironmentVariable("ZO_BENCH_SHOTS");
            if (programAt >= 0)
                program[programAt].image.save(folder + QStringLiteral("/program-first.png"));
            if (viewerAt >= 0)
                viewer[viewerAt].image.save(folder + QStringLiteral("/viewer-first.png"));
            if (!program.empty())
                program.back().image.save(folder + QStringLiteral("/program-last.png"));
            if (!viewer.empty())
                viewer.back().image.save(folder + QStringLiteral("/viewer-last.png"));
        }
        if (programAt < 0 || viewerAt < 0) {
            p_state.SkipWithError(programAt < 0 ? "the program's first page was never seen on the screen"
                                                : "the viewer's first page was never seen on the screen");
            return;
        }
        ours.push_back(program[programAt].seconds);
        theirs.push_back(viewer[viewerAt].seconds);
        oursKb.push_back(program[programAt].peakKilobytes);
        theirsKb.push_back(viewer[viewerAt].peakKilobytes);
        p_state.SetIterationTime(program[programAt].seconds);
    }
    const double programSeconds = median(ours);
    const double viewerSeconds = median(theirs);
    p_state.counters["program_s"] = programSeconds;
    p_state.counters["viewer_s"] = viewerSeconds;
    p_state.counters["ratio"] = viewerSeconds > 0 ? programSeconds / viewerSeconds : 0.0;
    p_state.counters["program_MB"] = median(oursKb) / 1024.0;
    p_state.counters["viewer_MB"] = median(theirsKb) / 1024.0;
}
BENCHMARK(BM_ManualOnScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
