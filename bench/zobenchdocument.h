// The generated documents the benchmarks read: letter-size pages with one Helvetica font and
// a content stream of the benchmark's choice, in a temporary file that goes with the object.
#pragma once

#include <QByteArray>

#include <cstdio>

#include <string>

class ZoBenchDocument
{
public:
    // The content stream of page p_page (0-based).
    using PageContent = std::string (*)(int p_page);

    // Writes the document to a new file in TMPDIR (or /tmp) whose name starts with p_name.
    // With p_pagesPerNode above 0 the pages hang under intermediate nodes of that many pages
    // each, as writers of long documents lay them out; with 0 all hang under the root. Ends
    // the program when the file cannot be written: no measurement means anything without it.
    ZoBenchDocument(const char *p_name, int p_pageCount, PageContent p_content, int p_pagesPerNode = 0);
    // A book of p_pageCount letter-size pages that all draw one shared content stream, in
    // nodes of 50 pages under the root, written straight to the file: the tests' builder
    // keeps the whole file in memory and is slow beyond some ten thousand pages, and the
    // benchmarks of long documents ask for a million.
    ZoBenchDocument(const char *p_name, int p_pageCount, const char *p_sharedContent);
    // Writes the given file, for documents built elsewhere (ZoTestDrawings).
    ZoBenchDocument(const char *p_name, const QByteArray &p_bytes);
    ~ZoBenchDocument();
    ZoBenchDocument(const ZoBenchDocument &) = delete;
    ZoBenchDocument &operator=(const ZoBenchDocument &) = delete;

    const std::string &path() const { return filePath; }

    // Forty lines of text and sixty curves, strokes and fills, different on every page: what
    // the rendering benchmarks draw.
    static std::string textAndDrawingPage(int p_page);

    // Fifty-five lines of twelve words each in TJ arrays with kerning, the words drawn from a
    // small vocabulary by a seed of the page, so that searches and cuts meet split text
    // objects. wordsPageRareWord() appears about once in every other line.
    static std::string wordsPage(int p_page);
    static const char *wordsPageRareWord() { return "quartz"; }

private:
    void write(const char *p_name, const QByteArray &p_bytes);
    // Creates the file; ends the program when it cannot.
    FILE *create(const char *p_name);

    std::string filePath;
};
