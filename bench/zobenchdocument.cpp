// Generated benchmark documents, written by the test suites' PDF builder.
#include "bench/zobenchdocument.h"

#include "tests/support/zotestpdfbuilder.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

ZoBenchDocument::ZoBenchDocument(const char *p_name, int p_pageCount, PageContent p_content, int p_pagesPerNode)
{
    ZoTestPdfBuilder builder;
    const int font =
        builder.addObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    const QByteArray entries =
        "/MediaBox [0 0 612 792] /Resources << /Font << /F1 " + ZoTestPdfBuilder::ref(font) + " >> >>";
    int node = 0;
    for (int page = 0; page < p_pageCount; ++page) {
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

void ZoBenchDocument::write(const char *p_name, const QByteArray &p_bytes)
{
    const char *folder = std::getenv("TMPDIR");
    const std::string suffix = ".pdf";
    filePath = std::string(folder && *folder ? folder : "/tmp") + "/" + p_name + "_XXXXXX" + suffix;
    const int descriptor = mkstemps(&filePath[0], static_cast<int>(suffix.size()));
    FILE *file = descriptor >= 0 ? fdopen(descriptor, "wb") : nullptr;
    const bool written = file && std::fwrite(p_bytes.constData(), 1, static_cast<size_t>(p_bytes.size()), file) ==
                                     static_cast<size_t>(p_bytes.size());
    if (file)
        std::fclose(file);
    else if (descriptor >= 0)
        close(descriptor);
    if (!written) {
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
    unsigned seed = static_cast<unsigned>(p_page) * 2654435761u + 1;
    for (int line = 0; line < linesPerPage; ++line) {
        content += "[";
        for (int word = 0; word < wordsPerLine; ++word) {
            seed = seed * 1103515245u + 12345u;
            content += "(";
            content += vocabulary[(seed >> 16) % vocabularySize];
            content += word + 1 < wordsPerLine ? ") -250 " : ")";
        }
        content += "] TJ T*\n";
    }
    content += "ET\n";
    return content;
}
