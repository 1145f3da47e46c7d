// Reads the text of the pages a document-wide search is about to walk, on idle cores, while
// the walk goes on: each worker parses its own instance of the document's bytes (engine text
// readers) and hands back compact page text (ZoPDFTextCache's form) in the walk's order.
// The walk takes the pages one by one; workers stay a bounded number of pages ahead of it.
// Made and used on the document's thread. Stopping stops the workers' reads at once; they
// then close their readers in the background, and the process waits for them at its end.
#pragma once

#include "engine/fpdf_view.h"
#include "engine_ext/fpdf_zotextreader.h"

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QVector>

#include <memory>

class ZoPDFTextPrefetch
{
public:
    enum Outcome
    {
        // The text is in the output.
        TextReady = 0,
        // A worker could not read the page (damaged, or the file is no longer the document's):
        // the walk reads it itself.
        TextFailed = 1,
        // Not read yet; ask again.
        TextPending = 2
    };

    // Workers for the pages in p_pages (the walk's order; each page once). Opens the readers
    // under the engine lock; without any (the document changed since it was opened, it has
    // no source to read again, or p_workers < 1) nothing runs.
    // p_memory: the bytes of a document loaded into memory, kept until the workers are gone.
    ZoPDFTextPrefetch(FPDF_DOCUMENT p_document, const QByteArray &p_password, const QByteArray &p_memory,
                      const QVector<int> &p_pages, int p_workers);
    ~ZoPDFTextPrefetch();
    ZoPDFTextPrefetch(const ZoPDFTextPrefetch &) = delete;
    ZoPDFTextPrefetch &operator=(const ZoPDFTextPrefetch &) = delete;

    bool isRunning() const { return started > 0; }
    bool covers(int p_page) const { return positions.contains(p_page); }
    // The walk has reached p_page: waits up to p_waitMs for its text. Pages before it in the
    // walk's order are dropped, and the workers may go on up to the window past it.
    Outcome take(int p_page, int p_waitMs, QByteArray *p_text);
    // Stops the workers, the pages being read included; returns at once.
    void stop();
    // After stop: the pages read that the walk did not take, with their texts.
    QVector<QPair<int, QByteArray>> takeUnused();

    // The cores a search could use besides the document's thread: those this process may run
    // on, less one, at most 8.
    static int idleCores();
    // The workers searches use: the idle cores, or the number set below.
    static int workerCount();
    // Sets the number of workers searches use from now on (0: none, the walk reads every
    // page itself; at most 8), whatever the machine; -1 goes back to the idle cores.
    static void setWorkerCount(int p_count);

private:
    // What the workers share with the walk; it lives until the last worker is done.
    struct Shared;
    static void work(std::shared_ptr<Shared> p_shared, int p_worker);

    std::shared_ptr<Shared> shared;
    QHash<int, int> positions;
    int started = 0;
};
