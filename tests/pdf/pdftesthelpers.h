// Fixtures of the document-model suites: small PDF files of known pages, files of an exact
// size, encrypted files made by qpdf, and the engine started for the whole suite.
#pragma once

#include "pdf/zopdflibrary.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/support/zotestsupport.h"

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <csignal>
#include <sys/resource.h>

namespace ZoPdfTest {

// One page per entry of the page dictionary (media box, rotation, ...), each with a small
// drawing so that renders are not blank.
inline QByteArray pagesPdf(const QList<QByteArray> &p_pageEntries)
{
    ZoTestPdfBuilder builder;
    for (const QByteArray &entries : p_pageEntries)
        builder.addPage(entries, "0 0 1 rg 10 10 50 50 re f");
    return builder.build();
}

// p_count letter-size pages.
inline QByteArray letterPagesPdf(int p_count)
{
    QList<QByteArray> pages;
    for (int i = 0; i < p_count; ++i)
        pages << QByteArray("/MediaBox [0 0 612 792]");
    return pagesPdf(pages);
}

// A valid PDF of p_pageCount letter pages, each with the blue square, whose file is exactly
// p_size bytes long: an object nothing refers to takes up the rest. Empty when p_size is
// too small.
inline QByteArray pdfOfExactSize(qint64 p_size, int p_pageCount)
{
    qint64 padding = 0;
    for (int attempt = 0; attempt < 4; ++attempt) {
        ZoTestPdfBuilder builder;
        for (int i = 0; i < p_pageCount; ++i)
            builder.addPage("/MediaBox [0 0 612 792]", "0 0 1 rg 10 10 50 50 re f");
        builder.addStream(QByteArray(), QByteArray(static_cast<int>(padding), 'x'));
        const QByteArray bytes = builder.build();
        if (bytes.size() == p_size)
            return bytes;
        padding += p_size - bytes.size();
        if (padding < 0)
            return QByteArray();
    }
    return QByteArray();
}

// p_plain encrypted by qpdf with the user password (256-bit AES); empty on failure.
inline bool encryptWithQpdf(const QString &p_plain, const QString &p_target, const QString &p_userPassword)
{
    return ZoTest::runProgram(QStringLiteral("qpdf"),
                              {QStringLiteral("--encrypt"), p_userPassword, QStringLiteral("owner-secret"),
                               QStringLiteral("256"), QStringLiteral("--"), p_plain, p_target}) == 0;
}

using ZoTest::pdfinfoPageCount;

// The page sizes pdfinfo reads ("612 x 792 pts" per page); empty when it cannot.
inline QStringList pdfinfoPageSizes(const QString &p_path, int p_pageCount)
{
    QByteArray output;
    if (ZoTest::runProgram(QStringLiteral("pdfinfo"),
                           {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                            QString::number(p_pageCount), p_path},
                           &output) != 0)
        return QStringList();
    QStringList sizes;
    for (const QByteArray &line : output.split('\n')) {
        if (line.startsWith("Page ") && line.contains(" size:")) {
            QByteArray size = line.mid(line.indexOf("size:") + 5).trimmed();
            // "612 x 792 pts (letter)": the paper name is pdfinfo's guess, not the file's.
            const int paren = size.indexOf(" (");
            sizes << QString::fromLatin1(paren >= 0 ? size.left(paren) : size);
        }
    }
    return sizes;
}

// Whether the page shows the blue square of these fixtures at its place on a letter page.
inline bool showsBlueSquare(const QImage &p_letterPageAtScaleOne)
{
    if (p_letterPageAtScaleOne.size() != QSize(612, 792))
        return false;
    const QColor colour = p_letterPageAtScaleOne.pixelColor(35, 757);
    return colour.blue() > 240 && colour.red() < 16 && colour.green() < 16;
}

// Makes every write of this process beyond p_bytes into a file fail, until destroyed.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t p_bytes)
    {
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limited = previous;
        limited.rlim_cur = p_bytes;
        active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool active = false;

private:
    rlimit previous{};
    void (*previousHandler)(int) = nullptr;
};

// The bytes this process has handed to write calls so far (the kernel's count).
inline qint64 bytesWrittenByProcess()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

// Starts the engine for a suite and stops it at the end.
struct EngineScope
{
    EngineScope() { started = ZoPDFLibrary::instance()->initialize(); }
    ~EngineScope() { ZoPDFLibrary::instance()->shutdown(); }
    bool started = false;
};

} // namespace ZoPdfTest
