// Opening a generated 1,000-page document and rendering its first page, and rendering pages
// 1-50, at 96 dpi through the document model (ZoPDFDocument, ZoPDFPage), beside `mutool draw`
// doing the same on the same file in the same run. The paired runs time both in turn in
// every iteration and report the model's time over mutool's as the counter "ratio"; the goal
// is at most 1.2. mutool's time per page is its run over pages 1-50 less its run over page 1,
// divided by 49, so that its start and the opening of the file drop out.
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdfpage.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int PageCount = 1000;
constexpr int RenderedPages = 50;
constexpr double Dpi = 96.0;

// A page of text lines and a drawing of curves, strokes and fills, different on every page.
std::string pageContent(int p_page)
{
    std::string content = "BT /F1 9 Tf 11 TL 54 740 Td\n";
    char line[200];
    for (int row = 0; row < 40; ++row) {
        std::snprintf(line, sizeof line,
                      "(Page %d, line %d: the quick brown fox jumps over the lazy dog; 0123456789 %d) '\n", p_page + 1,
                      row + 1, (p_page * 31 + row * 17) % 997);
        content += line;
    }
    content += "ET\n0.5 w\n";
    for (int shape = 0; shape < 60; ++shape) {
        const double x = 60 + (shape % 10) * 50;
        const double y = 60 + (shape / 10) * 45;
        std::snprintf(line, sizeof line, "%g %g %g RG %g %g %g rg\n", (shape % 3) / 2.0, (shape % 5) / 4.0,
                      (shape % 7) / 6.0, (shape % 4) / 3.0, 0.5, (p_page % 5) / 4.0);
        content += line;
        std::snprintf(line, sizeof line, "%g %g m %g %g %g %g %g %g c %g %g l h B\n", x, y, x + 10, y + 30, x + 30,
                      y - 10, x + 40, y + 20, x + 5, y + 35);
        content += line;
        std::snprintf(line, sizeof line, "%g %g 44 40 re S\n", x - 2, y - 2);
        content += line;
    }
    return content;
}

// The document as a writer of long documents lays it out: pages under intermediate nodes
// of at most 100 pages each.
std::string writeDocument()
{
    constexpr int PagesPerNode = 100;
    constexpr int NodeCount = (PageCount + PagesPerNode - 1) / PagesPerNode;
    // 1 catalog, 2 root, 3 font, 4.. nodes, then page and content pairs.
    const int firstPage = 4 + NodeCount;
    std::vector<std::string> objects;
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    std::string nodes;
    for (int node = 0; node < NodeCount; ++node)
        nodes += std::to_string(4 + node) + " 0 R ";
    objects.push_back("<< /Type /Pages /Kids [" + nodes + "] /Count " + std::to_string(PageCount) + " >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    for (int node = 0; node < NodeCount; ++node) {
        std::string kids;
        int count = 0;
        for (int page = node * PagesPerNode; page < PageCount && page < (node + 1) * PagesPerNode; ++page, ++count)
            kids += std::to_string(firstPage + 2 * page) + " 0 R ";
        objects.push_back("<< /Type /Pages /Parent 2 0 R /Kids [" + kids + "] /Count " + std::to_string(count) +
                          " >>");
    }
    for (int page = 0; page < PageCount; ++page) {
        const std::string content = pageContent(page);
        objects.push_back("<< /Type /Page /Parent " + std::to_string(4 + page / PagesPerNode) +
                          " 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> /Contents " +
                          std::to_string(firstPage + 2 * page + 1) + " 0 R >>");
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    }
    std::string file = "%PDF-1.7\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(file.size());
        file += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = file.size();
    file += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f\r\n";
    for (size_t offset : offsets) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n\r\n", offset);
        file += entry;
    }
    file += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
            std::to_string(xref) + "\n%%EOF\n";

    const char *folder = std::getenv("TMPDIR");
    std::string path = std::string(folder && *folder ? folder : "/tmp") + "/bench_pdf_render_XXXXXX";
    const int descriptor = mkstemp(&path[0]);
    if (descriptor < 0 || write(descriptor, file.data(), file.size()) != static_cast<ssize_t>(file.size()))
        std::abort();
    close(descriptor);
    return path;
}

// The generated document, removed when the program ends.
struct DocumentFile
{
    std::string path = writeDocument();
    ~DocumentFile() { unlink(path.c_str()); }
};

const std::string &documentPath()
{
    static const DocumentFile file;
    return file.path;
}

double seconds(Clock::time_point p_from, Clock::time_point p_to)
{
    return std::chrono::duration<double>(p_to - p_from).count();
}

// Pages p_first..p_last (1-based) drawn by mutool at 96 dpi with no output file: it renders
// and writes nothing. The seconds from start to exit, or a negative value on failure.
double runMutool(int p_first, int p_last)
{
    const std::string pages = p_first == p_last ? std::to_string(p_first)
                                                : std::to_string(p_first) + "-" + std::to_string(p_last);
    const std::string dpi = std::to_string(static_cast<int>(Dpi));
    std::vector<char *> arguments = {const_cast<char *>("mutool"), const_cast<char *>("draw"),
                                     const_cast<char *>("-q"), const_cast<char *>("-r"),
                                     const_cast<char *>(dpi.c_str()), const_cast<char *>(documentPath().c_str()),
                                     const_cast<char *>(pages.c_str()), nullptr};
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    int status = 0;
    if (posix_spawnp(&child, "mutool", nullptr, nullptr, arguments.data(), environ) != 0 ||
        waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    return seconds(start, Clock::now());
}

// Renders the page as a view does: annotations on, not printing, in colour, no form.
bool renderPage(ZoPDFDocument &p_document, int p_index)
{
    const QSharedPointer<ZoPDFPage> page = p_document.getPage(p_index, true).toStrongRef();
    if (!page)
        return false;
    const QImage image = page->render(Dpi / 72.0, 0, nullptr, true, false, false, nullptr, false);
    benchmark::DoNotOptimize(image.constBits());
    return !image.isNull();
}

// Opening the document and rendering page 1; seconds, or negative on failure.
double modelFirstPage()
{
    const Clock::time_point start = Clock::now();
    ZoPDFDocument document(QString::fromStdString(documentPath()), QString(), nullptr);
    if (document.loadStatus() != 0 || document.pageCount() != PageCount || !renderPage(document, 0))
        return -1.0;
    return seconds(start, Clock::now());
}

// Rendering pages 1-50 of an open document, each loaded on first use; seconds per page.
double modelPerPage()
{
    ZoPDFDocument document(QString::fromStdString(documentPath()), QString(), nullptr);
    if (document.loadStatus() != 0)
        return -1.0;
    const Clock::time_point start = Clock::now();
    for (int index = 0; index < RenderedPages; ++index) {
        if (!renderPage(document, index))
            return -1.0;
    }
    return seconds(start, Clock::now()) / RenderedPages;
}

double mutoolPerPage()
{
    const double first = runMutool(1, 1);
    const double all = runMutool(1, RenderedPages);
    if (first < 0 || all < 0)
        return -1.0;
    return (all - first) / (RenderedPages - 1);
}

// Runs the model's and mutool's measurement in turn every iteration; iteration time is the
// model's, "ratio" the model's total over mutool's, "mutool_ms" mutool's mean.
template <typename Model, typename Mutool>
void paired(benchmark::State &p_state, Model p_model, Mutool p_mutool)
{
    if (!ZoPDFLibrary::instance()->initialize()) {
        p_state.SkipWithError("the engine does not start");
        return;
    }
    double modelTotal = 0.0;
    double mutoolTotal = 0.0;
    for (auto _ : p_state) {
        const double model = p_model();
        const double mutool = p_mutool();
        if (model < 0 || mutool < 0) {
            p_state.SkipWithError(model < 0 ? "the document model failed" : "mutool draw failed");
            break;
        }
        modelTotal += model;
        mutoolTotal += mutool;
        p_state.SetIterationTime(model);
    }
    const double iterations = static_cast<double>(p_state.iterations());
    p_state.counters["ratio"] = mutoolTotal > 0 ? modelTotal / mutoolTotal : 0.0;
    p_state.counters["mutool_ms"] = iterations > 0 ? mutoolTotal / iterations * 1000.0 : 0.0;
    ZoPDFLibrary::instance()->shutdown();
}

void BM_FirstPage(benchmark::State &p_state)
{
    paired(p_state, modelFirstPage, [] { return runMutool(1, 1); });
}

void BM_PerPage(benchmark::State &p_state)
{
    paired(p_state, modelPerPage, mutoolPerPage);
}

} // namespace

// Fixed counts: each iteration also runs mutool, which the manual time leaves out, so a
// minimum time would run for minutes.
BENCHMARK(BM_FirstPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100)->Repetitions(3);
BENCHMARK(BM_PerPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15)->Repetitions(3);

BENCHMARK_MAIN();
