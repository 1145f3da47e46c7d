// One print run of a document view's document on a printer. Stand-in until the printing
// subsystem renders pages: it prints nothing and reports at once that it is done.
#pragma once

#include "print/zopdfprintsettings.h"

#include "view/zopdfdocumentview.h"

#include <QObject>
#include <QPointer>
#include <QPrinterInfo>
#include <QSharedPointer>

class QPrinter;
class ZoPDFDocumentView;

class ZoPDFPrintJob : public QObject
{
    Q_OBJECT

public:
    ZoPDFPrintJob(const QSharedPointer<QPrinter> &p_printer, const QPrinterInfo &p_printerInfo,
                  const ZoPDFPrintSettings &p_settings, ZoPDFDocumentView *p_documentView);
    // Stops the run, waiting for it to end; never abandons it half way.
    ~ZoPDFPrintJob() override;

    void start();
    bool isStarted() const { return started; }
    bool isFinished() const { return finished; }

    const ZoPDFPrintSettings &settings() const { return printSettings; }
    QSharedPointer<QPrinter> printer() const { return outputPrinter; }
    ZoPDFDocumentView *documentView() const { return view; }

signals:
    void sProgress(int p_done, int p_total);
    void sFinished(bool p_ok);

private:
    QSharedPointer<QPrinter> outputPrinter;
    QPrinterInfo info;
    ZoPDFPrintSettings printSettings;
    QPointer<ZoPDFDocumentView> view;
    bool started = false;
    bool finished = false;
};
