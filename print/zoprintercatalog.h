// The printers a print run can go to. A ZoPrinterEntry describes one printer as a value
// (paper, resolutions, colour modes, least margins) and makes the QPrinter the dialog and
// the preview lay pages out on. The print run always paints into a PDF file of its own;
// the entry then hands that file over: a system printer's queue takes it through CUPS, a
// PDF-file printer moves it to its file. PDF-file printers serve tests and have no
// QPrinterInfo, which is why the print run takes an entry rather than a QPrinterInfo.
#pragma once

#include <QList>
#include <QMarginsF>
#include <QPageSize>
#include <QPrinter>
#include <QSharedPointer>
#include <QString>

class QPrinterInfo;

class ZoPrinterEntry
{
public:
    enum Kind
    {
        KindNone,
        KindSystem,
        KindPdfFile
    };

    Kind kind = KindNone;
    QString name;
    // What the printer list shows.
    QString description;
    bool isDefault = false;
    QList<QPageSize> paperSizes;
    QPageSize defaultPaperSize;
    // Dots per inch.
    QList<int> resolutions;
    int defaultResolution = 0;
    QList<QPrinter::ColorMode> colorModes;
    QPrinter::ColorMode defaultColorMode = QPrinter::Color;
    // In points, on the paper held upright.
    QMarginsF minimumMarginsPts;
    // The file a PDF-file printer writes.
    QString outputPath;

    bool isNull() const { return kind == KindNone || name.isEmpty(); }

    // In full-page mode, with the default paper, resolution and colour mode; null for a
    // null entry.
    QSharedPointer<QPrinter> makePrinter() const;
    // A new printer for this entry with the paper, resolution and colour mode of
    // p_choices where this printer offers them: the dialog edits such a copy, so that a
    // cancelled dialog leaves the printer of the last print as it was.
    QSharedPointer<QPrinter> copyPrinter(const QPrinter &p_choices) const;
    // Puts the paper on the printer with this printer's least margins, in full-page mode.
    void setPaperSize(QPrinter *p_printer, const QPageSize &p_size) const;

    // Where the print run puts its PDF before handing it over: beside a PDF-file printer's
    // file, so that the hand-over is a rename; the temporary folder otherwise.
    QString spoolFolder() const;

    // Hands the finished PDF over, laid out for p_printer's paper, resolution and colour
    // mode. False with the reason in *p_error; the spool file is then left to the caller.
    bool submit(const QString &p_pdfPath, const QString &p_title, const QPrinter &p_printer, QString *p_error) const;
};

class ZoPrinterCatalog
{
public:
    // Added PDF-file printers first, then the system's printers.
    static QList<ZoPrinterEntry> printers();
    static QStringList printerNames();
    // A null entry when no printer has the name.
    static ZoPrinterEntry printer(const QString &p_name);
    static ZoPrinterEntry fromPrinterInfo(const QPrinterInfo &p_info);
    // The first added PDF-file printer marked default, else the system's default printer;
    // a null entry when there is neither.
    static ZoPrinterEntry defaultPrinter();
    // The entry a printer made by makePrinter or copyPrinter belongs to; a null entry when
    // that printer has gone away since.
    static ZoPrinterEntry entryFor(const QPrinter &p_printer);
    // Leaves the system's printers out of the list, so that tests see only the printers
    // they added, whatever the machine has.
    static void setSystemPrintersShown(bool p_shown);

    // A printer writing PDF files: A4 and Letter, 72 to 600 dpi, colour and grey.
    static ZoPrinterEntry pdfFilePrinter(const QString &p_name, const QString &p_outputPath);
    // Puts a PDF-file printer into the list for this process (replacing one of its name).
    static void addPdfFilePrinter(const ZoPrinterEntry &p_entry);
    static void removePdfFilePrinter(const QString &p_name);
};
