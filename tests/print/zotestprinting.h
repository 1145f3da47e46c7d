// What the printing tests share: colour-coded fixtures, a print run awaited to its end, and
// printed pages read back with pdftoppm and pdfinfo.
#pragma once

#include "print/zopdfprintjob.h"
#include "print/zopdfprintsettings.h"
#include "print/zoprintercatalog.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/support/zotestsupport.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPrinter>
#include <QRegularExpression>
#include <QSizeF>
#include <QStringList>
#include <QtTest>

#include <functional>

namespace ZoTestPrinting {

inline QByteArray fill(const QColor &p_colour, double p_width, double p_height)
{
    return QByteArray::number(p_colour.redF()) + " " + QByteArray::number(p_colour.greenF()) + " " +
           QByteArray::number(p_colour.blueF()) + " rg 0 0 " + QByteArray::number(p_width) + " " +
           QByteArray::number(p_height) + " re f";
}

// One page per colour, each filled with it; A4 unless a size is given.
inline QByteArray colouredPagesPdf(const QList<QColor> &p_colours, const QList<QSizeF> &p_sizes = {})
{
    ZoTestPdfBuilder builder;
    for (int i = 0; i < p_colours.size(); ++i) {
        const QSizeF size = p_sizes.value(i, QSizeF(595, 842));
        builder.addPage("/MediaBox [0 0 " + QByteArray::number(size.width()) + " " + QByteArray::number(size.height()) +
                            "]",
                        fill(p_colours.at(i), size.width(), size.height()));
    }
    return builder.build();
}

// A printed page as pdftoppm draws it at p_dpi; a null image when it cannot.
inline QImage printedImage(const QString &p_pdf, int p_page, int p_dpi)
{
    const QString prefix = p_pdf + QStringLiteral(".p%1-%2").arg(p_page).arg(p_dpi);
    QByteArray output;
    if (ZoTest::runProgram(QStringLiteral("pdftoppm"),
                           {QStringLiteral("-f"), QString::number(p_page), QStringLiteral("-l"),
                            QString::number(p_page), QStringLiteral("-r"), QString::number(p_dpi),
                            QStringLiteral("-singlefile"), QStringLiteral("-png"), p_pdf, prefix},
                           &output) != 0)
        return QImage();
    return QImage(prefix + QStringLiteral(".png"));
}

// The colour in the middle of a printed page.
inline QColor printedColour(const QString &p_pdf, int p_page)
{
    const QImage image = printedImage(p_pdf, p_page, 20);
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

// pdfinfo's page sizes, "595 x 842" per page.
inline QStringList printedSizes(const QString &p_pdf)
{
    QByteArray output;
    if (ZoTest::runProgram(
            QStringLiteral("pdfinfo"),
            {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("999"), p_pdf},
            &output) != 0)
        return {};
    QStringList sizes;
    const QRegularExpression size(QStringLiteral("Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts"));
    for (auto it = size.globalMatch(QString::fromUtf8(output)); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        sizes << QString::number(qRound(match.captured(1).toDouble())) + QStringLiteral(" x ") +
                     QString::number(qRound(match.captured(2).toDouble()));
    }
    return sizes;
}

struct Run
{
    int state = -1;
    int done = -1;
    int total = -1;
    int started = 0;
    int progress = 0;
    QString error;
};

// Prints and waits for the end of the run; p_during runs at the first progress report.
inline Run print(const QSharedPointer<QPrinter> &p_printer, const ZoPrinterEntry &p_entry,
                 const ZoPDFPrintSettings &p_settings, ZoPDFDocumentView *p_view,
                 const std::function<void(ZoPDFPrintJob &)> &p_during = {})
{
    Run run;
    ZoPDFPrintJob job(p_printer, p_entry, p_settings, p_view);
    QObject::connect(&job, &ZoPDFPrintJob::sJobStarted, [&run](int, int, int) { ++run.started; });
    QObject::connect(&job, &ZoPDFPrintJob::sJobProgress, [&](int, int, int) {
        if (++run.progress == 1 && p_during)
            p_during(job);
    });
    QObject::connect(&job, &ZoPDFPrintJob::sJobDone, [&run](int p_state, int p_done, int p_total) {
        run.state = p_state;
        run.done = p_done;
        run.total = p_total;
    });
    job.start();
    if (!QTest::qWaitFor([&run]() { return run.state >= 0; }, 2 * 60 * 1000))
        return run;
    run.error = job.errorText();
    return run;
}

} // namespace ZoTestPrinting
