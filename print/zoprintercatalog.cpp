// The printers a print run can go to.
#include "print/zoprintercatalog.h"

#include "print/zopdfprintpagelayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>
#include <QPageLayout>
#include <QPrinterInfo>

#include <atomic>

namespace {

// Guards the list behind addedPrinters(). QMutex is not recursive, so code holding it must not
// call printers(), printer() or defaultPrinter(), which lock it themselves.
QMutex addedLock;
// Atomic because the lookups read it without taking addedLock.
std::atomic_bool systemPrintersShown{true};

// Hands out the list itself, not a copy, so callers hold addedLock for as long as they use the
// reference. The list is built on first use, which keeps it independent of the order in which
// static objects are set up.
QList<ZoPrinterEntry> &addedPrinters()
{
    static QList<ZoPrinterEntry> list;
    return list;
}

// libcups is loaded when a system printer takes its first job, so that the program runs
// (and prints to files) where CUPS is not installed. The two entries are CUPS's stable
// C interface.
struct CupsOption
{
    // Plain char pointers that own nothing: the text they point to has to outlive the call that
    // receives the options.
    char *name;
    char *value;
};
using CupsPrintFile = int (*)(const char *, const char *, const char *, int, CupsOption *);
using CupsLastErrorString = const char *(*)();

// A spool title: no control characters, at most 255 bytes, never empty.
QByteArray spoolTitle(const QString &p_title)
{
    // Control and format characters become spaces first, so that simplified() can then fold them
    // with their neighbours and trim the ends. A title of nothing but line breaks ends up empty
    // and gets the fallback name.
    QString title;
    for (const QChar c : p_title)
        title.append(c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ? QChar(' ') : c);
    title = title.simplified();
    if (title.isEmpty())
        title = QStringLiteral("Document");
    QByteArray bytes = title.toUtf8();
    // The limit counts UTF-8 bytes while the title is cut by characters, so the text is encoded
    // again after each cut. 200 times "é" is 400 bytes and shrinks to 127 characters, 254 bytes.
    while (bytes.size() > 255) {
        title.chop(1);
        bytes = title.toUtf8();
    }
    return bytes;
}

// Queues the PDF with the paper, resolution and colour mode read back from p_printer. p_error must
// not be null here; submit() sees to that.
bool submitToCups(const QString &p_queue, const QString &p_pdfPath, const QString &p_title, const QPrinter &p_printer,
                  QString *p_error)
{
    // The 2 is the library's major version, which picks libcups.so.2 on Linux. resolve() loads the
    // library on demand and gives null when the library or the symbol is missing.
    QLibrary cups(QStringLiteral("cups"), 2);
    auto printFile = reinterpret_cast<CupsPrintFile>(cups.resolve("cupsPrintFile"));
    auto lastError = reinterpret_cast<CupsLastErrorString>(cups.resolve("cupsLastErrorString"));
    // Only the print function is required; without the error function the failure message just
    // lacks its reason.
    if (!printFile) {
        *p_error = QObject::tr("The printing system (CUPS) is not available.");
        return false;
    }
    // The byte arrays are named variables because the options point into them until the call
    // returns. A printer set to A4, 300 dpi and grey sends "A4", "300dpi" and "monochrome".
    QByteArray media = p_printer.pageLayout().pageSize().key().toUtf8();
    QByteArray resolution = QByteArray::number(p_printer.resolution()) + "dpi";
    QByteArray colour = p_printer.colorMode() == QPrinter::GrayScale ? "monochrome" : "color";
    QByteArray mediaName = "media", resolutionName = "Resolution", colourName = "print-color-mode";
    CupsOption options[] = {{mediaName.data(), media.data()},
                            {resolutionName.data(), resolution.data()},
                            {colourName.data(), colour.data()}};
    // The 3 is the number of entries in options and must change with them. CUPS returns the job
    // number, or 0 when it took no job.
    const int job = printFile(p_queue.toUtf8().constData(), QFile::encodeName(p_pdfPath).constData(),
                              spoolTitle(p_title).constData(), 3, options);
    if (job <= 0) {
        const QString reason = lastError ? QString::fromUtf8(lastError()) : QString();
        *p_error = QObject::tr("The printer \"%1\" did not take the job: %2").arg(p_queue, reason);
        return false;
    }
    return true;
}

} // namespace

// The entry's defaults are applied after the printer is created, so they replace what QPrinter
// starts with. copyPrinter() builds on this result.
QSharedPointer<QPrinter> ZoPrinterEntry::makePrinter() const
{
    if (isNull())
        return QSharedPointer<QPrinter>();
    QSharedPointer<QPrinter> printer;
    if (kind == KindSystem) {
        printer = QSharedPointer<QPrinter>::create(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
    } else {
        printer = QSharedPointer<QPrinter>::create(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        // Never written to (the print run paints a file of its own); it tells which
        // PDF-file printer this is.
        printer->setOutputFileName(outputPath);
    }
    // 0 means the entry names no resolution; the printer then keeps the one it was created with.
    if (defaultResolution > 0)
        printer->setResolution(defaultResolution);
    printer->setColorMode(defaultColorMode);
    // setPaperSize() turns full-page mode on itself; without a valid default paper that has to be
    // done here.
    if (defaultPaperSize.isValid())
        setPaperSize(printer.data(), defaultPaperSize);
    else
        printer->setFullPage(true);
    return printer;
}

// Starts from this entry's defaults and takes over each choice separately, so one that this
// printer lacks does not lose the others. With the entry from pdfFilePrinter(), choices of Letter
// at 1200 dpi give Letter at the default 150 dpi.
QSharedPointer<QPrinter> ZoPrinterEntry::copyPrinter(const QPrinter &p_choices) const
{
    QSharedPointer<QPrinter> printer = makePrinter();
    if (!printer)
        return printer;
    const QPageSize paper = p_choices.pageLayout().pageSize();
    // Papers are compared by size rather than by name, and the printer gets this entry's own
    // matching size object.
    for (const QPageSize &size : paperSizes)
        if (size.isValid() && size.isEquivalentTo(paper)) {
            setPaperSize(printer.data(), size);
            break;
        }
    if (resolutions.contains(p_choices.resolution()))
        printer->setResolution(p_choices.resolution());
    if (colorModes.contains(p_choices.colorMode()))
        printer->setColorMode(p_choices.colorMode());
    return printer;
}

void ZoPrinterEntry::setPaperSize(QPrinter *p_printer, const QPageSize &p_size) const
{
    if (!p_printer || !p_size.isValid())
        return;
    // A system printer knows its least margins for each paper; a PDF-file printer has the
    // entry's. The layout's mode comes after it: setting a layout resets the mode.
    if (kind == KindSystem)
        p_printer->setPageSize(p_size);
    else
        p_printer->setPageLayout(
            QPageLayout(p_size, QPageLayout::Portrait, QMarginsF(), QPageLayout::Point, minimumMarginsPts));
    p_printer->setFullPage(true);
    // Zero margins lie below what many printers allow and are accepted because full-page mode is
    // already on; in standard mode the layout would hold them to the printer's minimum.
    p_printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

QString ZoPrinterEntry::spoolFolder() const
{
    if (kind == KindPdfFile)
        return QFileInfo(outputPath).absolutePath();
    return QDir::tempPath();
}

bool ZoPrinterEntry::submit(const QString &p_pdfPath, const QString &p_title, const QPrinter &p_printer,
                            QString *p_error) const
{
    // Lets the code below write a reason without testing for null when the caller passed no
    // p_error.
    QString ignored;
    QString *error = p_error ? p_error : &ignored;
    switch (kind) {
    case KindPdfFile:
        // QFile::rename() does not overwrite an existing file, so the previous output has to be
        // removed first.
        if (QFile::exists(outputPath) && !QFile::remove(outputPath)) {
            *error = QObject::tr("The file \"%1\" cannot be replaced.").arg(outputPath);
            return false;
        }
        if (!QFile::rename(p_pdfPath, outputPath)) {
            *error = QObject::tr("The file \"%1\" cannot be written.").arg(outputPath);
            return false;
        }
        return true;
    case KindSystem:
        return submitToCups(name, p_pdfPath, p_title, p_printer, error);
    case KindNone:
        break;
    }
    *error = QObject::tr("No printer was chosen.");
    return false;
}

QList<ZoPrinterEntry> ZoPrinterCatalog::printers()
{
    QList<ZoPrinterEntry> list;
    {
        // The lock covers only the copying; the system's printers are queried after it is
        // released.
        const QMutexLocker locker(&addedLock);
        list = addedPrinters();
    }
    if (!systemPrintersShown)
        return list;
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters())
        list.append(fromPrinterInfo(info));
    return list;
}

QStringList ZoPrinterCatalog::printerNames()
{
    QStringList names;
    for (const ZoPrinterEntry &entry : printers())
        names.append(entry.name);
    return names;
}

// Added printers are searched first, so one of them hides a system printer of the same name.
ZoPrinterEntry ZoPrinterCatalog::printer(const QString &p_name)
{
    {
        const QMutexLocker locker(&addedLock);
        for (const ZoPrinterEntry &entry : addedPrinters())
            if (entry.name == p_name)
                return entry;
    }
    if (!systemPrintersShown || p_name.isEmpty())
        return ZoPrinterEntry();
    return fromPrinterInfo(QPrinterInfo::printerInfo(p_name));
}

// If several added printers are marked default, the earliest in the list wins.
ZoPrinterEntry ZoPrinterCatalog::defaultPrinter()
{
    {
        const QMutexLocker locker(&addedLock);
        for (const ZoPrinterEntry &entry : addedPrinters())
            if (entry.isDefault)
                return entry;
    }
    if (!systemPrintersShown)
        return ZoPrinterEntry();
    return fromPrinterInfo(QPrinterInfo::defaultPrinter());
}

ZoPrinterEntry ZoPrinterCatalog::entryFor(const QPrinter &p_printer)
{
    // System printers are recognised by name, PDF-file printers by their output file, as
    // makePrinter() set it.
    if (p_printer.outputFormat() == QPrinter::NativeFormat) {
        const ZoPrinterEntry entry = printer(p_printer.printerName());
        // The name may now belong to an added PDF-file printer, which is not where this native
        // printer prints, so that counts as no match.
        return entry.kind == ZoPrinterEntry::KindSystem ? entry : ZoPrinterEntry();
    }
    // Taken only after the branch above, since printer() locks the same mutex.
    const QMutexLocker locker(&addedLock);
    for (const ZoPrinterEntry &entry : addedPrinters())
        if (entry.outputPath == p_printer.outputFileName())
            return entry;
    return ZoPrinterEntry();
}

void ZoPrinterCatalog::setSystemPrintersShown(bool p_shown)
{
    systemPrintersShown = p_shown;
}

ZoPrinterEntry ZoPrinterCatalog::fromPrinterInfo(const QPrinterInfo &p_info)
{
    ZoPrinterEntry entry;
    if (p_info.isNull())
        return entry;
    entry.kind = ZoPrinterEntry::KindSystem;
    entry.name = p_info.printerName();
    entry.description = p_info.description().isEmpty() ? entry.name : p_info.description();
    entry.isDefault = p_info.isDefault();
    entry.paperSizes = p_info.supportedPageSizes();
    entry.defaultPaperSize = p_info.defaultPageSize();
    entry.resolutions = p_info.supportedResolutions();
    const QList<QPrinter::ColorMode> modes = p_info.supportedColorModes();
    entry.colorModes = modes;
    entry.defaultColorMode = p_info.defaultColorMode();
    // The printer info does not tell the resolution in use or the margins, so a temporary printer
    // is made to read them from.
    const QPrinter printer(p_info, QPrinter::HighResolution);
    entry.defaultResolution = printer.resolution();
    const QPageLayout layout = printer.pageLayout();
    const QMarginsF least = layout.minimumMargins();
    // The layout reports margins in its own unit, which need not be points, while the entry keeps
    // points.
    const auto points = [&layout](double p_value) {
        return pageLayoutUnitToLength(p_value, layout.units(), ZoLengthUnitPoint);
    };
    entry.minimumMarginsPts =
        QMarginsF(points(least.left()), points(least.top()), points(least.right()), points(least.bottom()));
    return entry;
}

// Only builds the entry: it is not in the list until addPdfFilePrinter() gets it, and isDefault
// stays false unless the caller sets it.
ZoPrinterEntry ZoPrinterCatalog::pdfFilePrinter(const QString &p_name, const QString &p_outputPath)
{
    ZoPrinterEntry entry;
    entry.kind = ZoPrinterEntry::KindPdfFile;
    entry.name = p_name;
    entry.description = p_name;
    entry.outputPath = p_outputPath;
    entry.paperSizes = {QPageSize(QPageSize::A4), QPageSize(QPageSize::Letter)};
    entry.defaultPaperSize = QPageSize(QPageSize::A4);
    entry.resolutions = {72, 150, 300, 600};
    entry.defaultResolution = 150;
    entry.colorModes = {QPrinter::Color, QPrinter::GrayScale};
    entry.defaultColorMode = QPrinter::Color;
    return entry;
}

// Replacing in place keeps the printer's position, which decides between several defaults, and
// keeps names unique in the list.
void ZoPrinterCatalog::addPdfFilePrinter(const ZoPrinterEntry &p_entry)
{
    const QMutexLocker locker(&addedLock);
    QList<ZoPrinterEntry> &list = addedPrinters();
    for (ZoPrinterEntry &entry : list)
        if (entry.name == p_entry.name) {
            entry = p_entry;
            return;
        }
    list.append(p_entry);
}

void ZoPrinterCatalog::removePdfFilePrinter(const QString &p_name)
{
    const QMutexLocker locker(&addedLock);
    QList<ZoPrinterEntry> &list = addedPrinters();
    // Runs backwards so that removing an entry does not shift those still to be checked.
    for (int i = list.size() - 1; i >= 0; --i)
        if (list.at(i).name == p_name)
            list.removeAt(i);
}
