// Generated benchmark documents, written by the test suites' PDF builder.
#include "bench/zobenchdocument.h"

#include "tests/support/zotestpdfbuilder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <unistd.h>

// Puts a PDF into a temporary file for as long as the object lives, so that a benchmark can open
// it by path. One constructor builds the pages in memory from a function called with each page
// index, another takes finished bytes, and the third writes the objects straight to disk. Each
// obtains its file from create(), which fixes filePath, and the destructor deletes that path. A
// failure to create or write ends the process, so a constructed document is complete. The two page
// functions derive their content from the page index alone, which makes runs repeatable.
ZoBenchDocument::ZoBenchDocument(const char *p_name, int p_pageCount, PageContent p_content, int p_pagesPerNode)
{
    ZoTestPdfBuilder builder;
    const int font =
        builder.addObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    const QByteArray entries =
        "/MediaBox [0 0 612 792] /Resources << /Font << /F1 " + ZoTestPdfBuilder::ref(font) + " >> >>";
    int node = 0;
    for (int page = 0; page < p_pageCount; ++page) {
        // Zero or less leaves node at 0 for all pages, and testing it first keeps the remainder
        // from dividing by zero. With 100 per node, pages 0, 100, 200 and so on each open a new
        // node.
        if (p_pagesPerNode > 0 && page % p_pagesPerNode == 0)
            node = builder.addPageTreeNode();
        builder.addPage(entries, QByteArray::fromStdString(p_content(page)), node);
    }
    write(p_name, builder.build());
}

ZoBenchDocument::ZoBenchDocument(const char *p_name, const QByteArray &p_bytes)
{
    write(p_name, p_bytes);
}

// Never returns null, so callers write without a check and must close the file themselves. An
// unset or empty TMPDIR falls back to /tmp.
FILE *ZoBenchDocument::create(const char *p_name)
{
    const char *folder = std::getenv("TMPDIR");
    const std::string suffix = ".pdf";
    filePath = std::string(folder && *folder ? folder : "/tmp") + "/" + p_name + "_XXXXXX" + suffix;
    // mkstemps replaces the six X in place, so filePath then holds the real name; the suffix
    // length tells it to leave ".pdf" alone.
    const int descriptor = mkstemps(&filePath[0], static_cast<int>(suffix.size()));
    FILE *file = descriptor >= 0 ? fdopen(descriptor, "wb") : nullptr;
    if (!file) {
        if (descriptor >= 0)
            close(descriptor);
        std::fprintf(stderr, "cannot write the generated document %s\n", filePath.c_str());
        std::abort();
    }
    return file;
}

void ZoBenchDocument::write(const char *p_name, const QByteArray &p_bytes)
{
    FILE *file = create(p_name);
    const bool written = std::fwrite(p_bytes.constData(), 1, static_cast<size_t>(p_bytes.size()), file) ==
                         static_cast<size_t>(p_bytes.size());
    // fclose comes first so that it runs even after a short write; buffered data may fail to reach
    // the disk only here.
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "cannot write the generated document %s\n", filePath.c_str());
        std::abort();
    }
}

// All pages share one content stream and one resource object, so a page costs only its small
// dictionary and the text is never held whole in memory.
ZoBenchDocument::ZoBenchDocument(const char *p_name, int p_pageCount, const char *p_sharedContent)
{
    constexpr int pagesPerNode = 50;
    // Rounds up: 120 pages give 3 nodes, objects 6 to 8, then pages 9 to 128, and objectCount is
    // 129 because number 0 counts too.
    const int nodeCount = (p_pageCount + pagesPerNode - 1) / pagesPerNode;
    // Objects: 1 catalog, 2 root, 3 font, 4 resources, 5 content, then nodes, then pages.
    const int firstNode = 6;
    const int firstPage = firstNode + nodeCount;
    const int objectCount = firstPage + p_pageCount;
    std::vector<long long> offsets(static_cast<size_t>(objectCount), 0);
    FILE *file = create(p_name);
    long long at = 0;
    auto put = [&](const std::string &p_text) {
        at += static_cast<long long>(std::fwrite(p_text.data(), 1, p_text.size(), file));
    };
    auto object = [&](int p_number, const std::string &p_body) {
        // Must be taken before put() moves the position on, as the cross-reference table needs the
        // byte where the object starts.
        offsets[static_cast<size_t>(p_number)] = at;
        put(std::to_string(p_number) + " 0 obj\n" + p_body + "\nendobj\n");
    };
    auto kids = [](int p_first, int p_count) {
        std::string text;
        for (int i = 0; i < p_count; ++i)
            text += (i ? " " : "") + std::to_string(p_first + i) + " 0 R";
        return text;
    };
    put("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
    object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    object(2, "<< /Type /Pages /Kids [" + kids(firstNode, nodeCount) + "] /Count " + std::to_string(p_pageCount) + " >>");
    object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    object(4, "<< /Font << /F1 3 0 R >> >>");
    const std::string content = p_sharedContent;
    object(5, "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    for (int node = 0; node < nodeCount; ++node) {
        const int first = node * pagesPerNode;
        // The last node may be short: with 120 pages, node 2 starts at page 100 and holds 20.
        const int count = std::min(pagesPerNode, p_pageCount - first);
        object(firstNode + node, "<< /Type /Pages /Parent 2 0 R /Kids [" + kids(firstPage + first, count) +
                                     "] /Count " + std::to_string(count) + " >>");
    }
    for (int page = 0; page < p_pageCount; ++page) {
        object(firstPage + page, "<< /Type /Page /Parent " + std::to_string(firstNode + page / pagesPerNode) +
                                     " 0 R /MediaBox [0 0 612 792] /Resources 4 0 R /Contents 5 0 R >>");
    }
    const long long table = at;
    put("xref\n0 " + std::to_string(objectCount) + "\n0000000000 65535 f \n");
    char entry[32];
    for (int number = 1; number < objectCount; ++number) {
        // Each entry has to be exactly 20 bytes, the space before the newline included, because
        // readers find entries by multiplying.
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", offsets[static_cast<size_t>(number)]);
        put(entry);
    }
    put("trailer\n<< /Size " + std::to_string(objectCount) + " /Root 1 0 R >>\nstartxref\n" + std::to_string(table) +
        "\n%%EOF\n");
    if (std::ferror(file) || std::fclose(file) != 0) {
        std::fprintf(stderr, "cannot write the generated document %s\n", filePath.c_str());
        std::abort();
    }
}

ZoBenchDocument::~ZoBenchDocument()
{
    unlink(filePath.c_str());
}

std::string ZoBenchDocument::textAndDrawingPage(int p_page)
{
    std::string content = "BT /F1 9 Tf 11 TL 54 740 Td\n";
    char line[200];
    for (int row = 0; row < 40; ++row) {
        // The ' operator moves down by the 11-point leading before it shows the string, so the
        // first baseline is 729, not 740.
        std::snprintf(line, sizeof line,
                      "(Page %d, line %d: the quick brown fox jumps over the lazy dog; 0123456789 %d) '\n", p_page + 1,
                      row + 1, (p_page * 31 + row * 17) % 997);
        content += line;
    }
    content += "ET\n0.5 w\n";
    for (int shape = 0; shape < 60; ++shape) {
        const double x = 60 + (shape % 10) * 50;
        const double y = 60 + (shape / 10) * 45;
        // Each divisor is one less than its modulus, which keeps the colour components between 0
        // and 1; shape 23 strokes with 1, 0.75, 0.333.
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

std::string ZoBenchDocument::wordsPage(int p_page)
{
    static const char *const vocabulary[] = {"lorem", "ipsum", "dolor", "sit", "amet", "consectetur", "adipiscing",
                                             "elit", "sed", "do", "eiusmod", "tempor", "incididunt", "ut", "labore",
                                             "et", "dolore", "magna", "aliqua", "quartz", "enim", "ad", "minim",
                                             "veniam", "quis", "nostrud"};
    constexpr int vocabularySize = sizeof(vocabulary) / sizeof(vocabulary[0]);
    constexpr int linesPerPage = 55;
    constexpr int wordsPerLine = 12;

    std::string content = "BT /F1 10 Tf 12 TL 56 780 Td\n";
    // Unsigned arithmetic wraps without undefined behaviour, and page 0 starts from seed 1.
    unsigned seed = static_cast<unsigned>(p_page) * 2654435761u + 1;
    for (int line = 0; line < linesPerPage; ++line) {
        content += "[";
        for (int word = 0; word < wordsPerLine; ++word) {
            seed = seed * 1103515245u + 12345u;
            content += "(";
            // The high bits are used since the low bits of such a generator repeat quickly. On
            // page 0 the first step gives 1103527590, shifted 16838, modulo 26 is 16: "dolore".
            content += vocabulary[(seed >> 16) % vocabularySize];
            // Words are parted by a shift, not a space character: -250 thousandths at 10 points is
            // a 2.5-point gap.
            content += word + 1 < wordsPerLine ? ") -250 " : ")";
        }
        content += "] TJ T*\n";
    }
    content += "ET\n";
    return content;
}
