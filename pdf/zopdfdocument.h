// One PDF file loaded into the engine: how it is opened (in memory, through a working copy
// or in place), its load status, its pages (loaded on first use and kept until it closes),
// page geometry without loading pages, and saving. Every engine call is made under the
// engine library's lock.
#pragma once

#include "app/zodocument.h"
#include "engine/fpdf_view.h"
#include "engine_ext/fpdf_zopages.h"
#include "pdf/zopdfannotationtextsearchstate.h"
#include "pdf/zopdfdocumenttextsearchstate.h"
#include "pdf/zopdfpagegeometry.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QRectF>
#include <QSharedPointer>
#include <QString>
#include <QVector>
#include <QWeakPointer>

#include <atomic>
#include <functional>
#include <memory>

class QFile;
class QWidget;
class ZoPDFDocumentFormFieldInterface;
class ZoPDFPage;
class ZoPDFTextCache;
class ZoProgressReportInterface;
class ZoWholeFileRead;
class ZoWorkingCopy;

class ZoPDFDocument : public ZoDocument
{
    Q_OBJECT

public:
    enum LoadMode
    {
        LoadModeNone = 0,
        LoadModeNew = 1,
        LoadModeInPlace = 2,
        LoadModeMemory = 3,
        LoadModeWorkingCopy = 4
    };

    // Why a document opened in place is write-protected.
    enum WriteProtectReason
    {
        NotWriteProtected = 0,
        ProtectedNotWritable = 1,
        ProtectedIsWorkingCopy = 2,
        ProtectedNoWorkingCopyName = 3
    };

    enum LoadStatus
    {
        LoadUnloaded = -1,
        LoadNotLoaded = -2,
        LoadOk = 0,
        LoadFileNotFound = 1,
        LoadNotNormalFile = 2,
        LoadNotReadable = 3,
        LoadUsedByOtherProcess = 4,
        LoadFileError = 5,
        LoadInvalidFormat = 6,
        LoadWrongPassword = 7,
        LoadUnsupportedSecurity = 8,
        LoadUnknownError = 9,
        // A folder on the way, or the file, may not be read by this user.
        LoadNoPermission = 20,
        // The name is too long for the system or not valid in the file-name encoding.
        LoadUnusableName = 21
    };

    enum SaveResult
    {
        SaveOk = 0,
        SaveNotLoaded = 1,
        SaveIoError = 2,
        SaveWriteProtected = 3,
        SaveWriteProtectedInUse = 4,
        SaveEngineFailed = 5,
        SaveInvalidPath = 6,
        SaveTargetInUse = 7,
        SaveWorkingCopyName = 8,
        SaveSecurityFailed = 9,
        SaveReduceSizeFailed = 10,
        SaveSecurityAndReduceSizeFailed = 11,
        // The target, or its folder, may not be written by this user.
        SaveNoPermission = 20,
        // The current file of a document write-protected because this user may not write it.
        SaveWriteProtectedNoPermission = 21,
        // The target's name is too long for the system or not valid in its encoding.
        SaveUnusableName = 22
    };

    // How blackening went: done, done but some text under the boxes stays in the file, or
    // failed on some page.
    enum BlackenResult
    {
        BlackenDone = 0,
        BlackenTextKept = 1,
        BlackenFailed = 2
    };

    // From this size on a file is parsed from a working copy instead of from memory.
    static constexpr qint64 WorkingCopyThreshold = 0xA00000;

    // Opens the file; the outcome is loadStatus. Takes ownership of p_formField whatever
    // the outcome and binds it after a successful load.
    ZoPDFDocument(const QString &p_path, const QString &p_password, ZoPDFDocumentFormFieldInterface *p_formField);
    // A new document of max(p_pageCount, 1) blank pages, marked modified. A blank title
    // becomes "Unnamed".
    ZoPDFDocument(const QString &p_title, double p_pageWidth, double p_pageHeight, int p_pageCount);
    ~ZoPDFDocument() override;

    int loadStatus() const { return status; }
    static QString loadStatusText(int p_status);

    int loadMode() const { return mode; }
    int writeProtectReason() const { return protectReason; }
    // Loaded in place and still at the path it was opened from.
    bool isWriteProtected() const;
    // Whether p_path names the file this document lives in or the working copy it reads:
    // the same file, however it is spelled or linked to, or, for a file that is gone, the
    // same path.
    bool usesFile(const QString &p_path) const;

    QString title() const { return documentTitle; }
    ZoPDFDocumentFormFieldInterface *formField() const { return formFieldEnvironment.get(); }
    // Empty when the document was opened without one.
    QString password() const { return documentPassword; }
    FPDF_DOCUMENT engineDocument() const { return document; }
    QString openedPath() const { return pathOpened; }
    QString currentPath() const { return pathCurrent; }
    // The current path of the open document whose engine handle this is; empty when none
    // has it (or it has no file yet).
    static QString currentPathOf(FPDF_DOCUMENT p_document);
    QString workingCopyPath() const { return pathWorkingCopy; }
    // The bytes a document loaded into memory is parsed from (shared, not copied); empty for
    // the other load modes. Holding the copy keeps them for whoever reads them meanwhile. A
    // document whose file is not in memory yet takes it there first; when that fails (the
    // file changed since it was opened), the document reads its file in place from then on.
    QByteArray memoryBytes();
    // The engine's permission bits; -4 (everything) until a document is loaded.
    int permissions() const { return permissionBits; }

    int pageCount() const;
    // The page at the index, loaded first when p_load is set and its slot is still empty.
    // Null when the document is not loaded, the index is out of range, or the slot is empty
    // and p_load is false. Promote it for as long as the page is in use: only the document
    // holds pages strongly.
    QWeakPointer<ZoPDFPage> getPage(int p_index, bool p_load);
    // The index of the loaded page that wraps the engine page; -1 when there is none.
    int pageIndexOf(FPDF_PAGE p_page) const;
    bool allPagesLoaded() const;
    // A blank page at p_index (0..pageCount); later loaded pages are renumbered.
    bool insertNewPage(int p_index, double p_width, double p_height);

    // Page geometry from the page dictionaries, without loading the page. False (outputs
    // 0) when not loaded or the index is out of range.
    bool pageSize(int p_index, double *p_width, double *p_height);
    bool pageRotation(int p_index, int *p_rotation);
    bool pageBox(int p_index, double *p_left, double *p_top, double *p_right, double *p_bottom);
    // One entry per page; rebuilt first when pages were inserted since the last call. A copy:
    // the table itself is guarded by the engine lock. A long document's table is read in
    // the background after the load: until then, the pages not read yet have the entry of
    // the last page read, and sPageGeometriesChanged tells when reading found otherwise.
    ZoPDFPageGeometryTable pageGeometries();
    // Whether every entry of pageGeometries() was read from its page.
    bool arePageGeometriesRead();
    // A view put a page of this document on the screen: what waits for the first page may
    // begin: reading the file into memory (load mode 3) and the background read of the page
    // geometry. Without a view they begin after a few seconds.
    void pageShown();
    // Fills the table with what the three queries above give for every page, read in one
    // pass over the document's page tree. False, leaving the table alone, when not loaded
    // or for a full XFA form, whose pages must be loaded to know their geometry.
    bool readPageGeometries(ZoPDFPageGeometryTable *p_table);

    // Announces, with sAfterPageLoaded, the pages other threads loaded and this thread has
    // not announced yet. Only on the document's thread; getPage there calls it first, and
    // the loading thread asks for it with a queued call.
    void deliverPageLoads();

    // Emit the matching signals; the save and print commands call them around their work.
    void beforeSave();
    void afterSave();
    void beforePrint();
    void afterPrint();

    // Writes the document to p_path (a result code, see saveResultText). The target is
    // replaced only by a complete new file: a failed save leaves it as it was. Unless
    // p_asCopy, a successful save makes p_path the document's file and clears the modified
    // flag.
    int saveAs(const QString &p_path, int p_flags, ZoProgressReportInterface *p_progress, bool p_asCopy);
    // saveAs to the current path; a new document has none and gets SaveInvalidPath.
    int save(int p_flags, ZoProgressReportInterface *p_progress);
    static QString saveResultText(int p_result, const QString &p_detail);
    // The complete file in memory, for sending it; false when the engine could not write it.
    bool saveToMemory(QByteArray *p_data);

    // ---- Text of the whole document. Operations on the selection, the search hit and
    // blackening touch only pages that are loaded; select all, the page-with-text scans,
    // the character count and showing a hit load pages. All do nothing unless loaded.
    void clearTextSelection();
    void selectAllText();
    // The selected text of every loaded page onto the clipboard, one line feed between pages.
    void copySelectedText();
    int pageCharCount(int p_index);
    // The nearest page after (before) p_index that has text; -1 when there is none.
    int nextPageWithText(int p_index);
    int previousPageWithText(int p_index);
    // Kinds as ZoPDFPageText::SelectionAnnotationKind; one comment per page with a selection.
    void createAnnotationsFromSelection(int p_kind, QList<QPair<FPDF_ZOANNOTATION, int>> &p_out,
                                        const QColor &p_color);
    // Blackens the selection on every loaded page (see ZoPDFPage::blackenSelectedText);
    // p_keptText receives the text that stays under the boxes. The document counts as
    // modified only when some page's content changed.
    int blackenSelectedText(QString *p_keptText = nullptr);
    static QString blackenResultText(int p_result);
    void showSearchHit(int p_page, int p_first, int p_last);
    void clearSearchHits();
    // The bounds of the search hit on p_page, else of the first loaded page that has one,
    // with its page in *p_hitPage; a null rectangle and -1 when there is none.
    QRectF searchHitRect(int p_page, int *p_hitPage);
    // The same for the first loaded page with a hit; false when there is none.
    bool searchHitRect(QRectF &p_rect, int &p_hitPage);
    // The information entry by index: Title, Author, Subject, Keywords, Creator, Producer,
    // CreationDate, ModDate; empty for others and for missing entries.
    QString metaText(int p_index);

    // The page text the document-wide searches read, kept between two searches; only on the
    // document's thread.
    ZoPDFTextCache *textCache() const { return pageTextCache.get(); }

    bool findDocumentText(ZoPDFDocumentTextSearchState &p_state, bool p_wholeWords, bool p_matchCase, bool p_forward,
                          bool p_showProgress, QWidget *p_parent);
    bool findAnnotationText(ZoPDFAnnotationTextSearchState &p_state, bool p_wholeWords, bool p_matchCase,
                            bool p_forward, bool p_showProgress, QWidget *p_parent);
    // The searches' states kept between two searches of the same query. Storing does
    // nothing while that kind's lock is set (the search command sets it while it moves the
    // view to a hit, since moving the view resets the states); resetting always works.
    const ZoPDFDocumentTextSearchState &documentTextSearchState() const { return textSearchState; }
    const ZoPDFAnnotationTextSearchState &annotationTextSearchState() const { return commentSearchState; }
    void setDocumentTextSearchState(const ZoPDFDocumentTextSearchState &p_state);
    void setAnnotationTextSearchState(const ZoPDFAnnotationTextSearchState &p_state);
    void resetDocumentTextSearch();
    void resetAnnotationTextSearch();
    void lockDocumentTextSearchState() { textSearchLocked = true; }
    void unlockDocumentTextSearchState() { textSearchLocked = false; }
    void lockAnnotationTextSearchState() { commentSearchLocked = true; }
    void unlockAnnotationTextSearchState() { commentSearchLocked = false; }

signals:
    // The document's signals are emitted after it released the engine lock, so that a slot
    // may wait for a thread that needs the lock.
    // Always on the document's thread. For a page another thread loaded it comes through a
    // call that thread queued before getPage returned to it, so it is handled before
    // anything that thread queues later (its rendered image), and before the next getPage
    // on the document's thread returns; the loading thread never waits for it.
    void sAfterPageLoaded(int p_pageNr);
    // The background read of a long document's page geometry is done and found pages
    // unlike what the table assumed for them: layouts made from the table are out of date.
    void sPageGeometriesChanged();
    void sBeforePageClose(int p_pageNr);
    void sBeforeSave();
    void sAfterSave();
    void sBeforePrint();
    void sAfterPrint();

private:
    void load(const QString &p_path, const QString &p_password);
    void chooseLoadMode(const QString &p_path);
    // Under the engine lock, with the document loaded from p_path: takes a working copy's
    // name and copies the file there in the background; false when no copy can be made.
    bool startWorkingCopy(const QString &p_path);
    // Load mode 3 opens the engine document on the file: this begins reading the file whole
    // on a thread of its own, once the first page is shown.
    void startFileRead();
    // A read, not started yet, of the file the engine reads.
    std::unique_ptr<ZoWholeFileRead> newFileRead();
    // Moves the engine onto the bytes read (read here first when no read was started), once.
    // A file that changed since it was opened, or cannot be read, is read in place from then
    // on, write-protected, as when a working copy cannot be taken.
    void takeFileIntoMemory();
    // The working copy failed: the document reads its file in place from now on.
    void dropWorkingCopy();
    bool openLockFile(const QString &p_path);
    void closeLockFile();
    bool isFullXfa() const;
    // Under the engine lock: the geometry of up to p_pages more pages into the table.
    void readGeometryChunk(int p_pages);
    // One slice of the background read; schedules the next.
    void readMorePageGeometries();
    // getPage without the signal, for callers that hold the engine lock: *p_created tells
    // whether the page was loaded now, so that the caller emits sAfterPageLoaded once it
    // released the lock.
    QSharedPointer<ZoPDFPage> pageLocked(int p_index, bool p_load, bool *p_created);
    // The pages loaded now, in page order; a copy, so that callers need no lock to walk it.
    QVector<QSharedPointer<ZoPDFPage>> loadedPages() const;
    // Emits sAfterPageLoaded for a page created now, on the document's thread: at once when
    // called there, else queued (see deliverPageLoads). Without the engine lock held.
    void announcePageLoaded(const QSharedPointer<ZoPDFPage> &p_page, int p_index);
    // What pageSize, pageRotation and pageBox share: under the engine lock, p_fromPage reads
    // the loaded page of a full XFA form (whose pages the engine knows only once loaded; a
    // page loaded now is announced after the lock), else p_fromEngine asks the engine by
    // index. False for a document not loaded, an index off it or a failed read.
    bool readPageValue(int p_index, const std::function<void(const ZoPDFPage *)> &p_fromPage,
                       const std::function<bool()> &p_fromEngine);

    FPDF_DOCUMENT document = nullptr;
    int permissionBits = -4;
    QString documentTitle;
    int mode = LoadModeNone;
    int protectReason = NotWriteProtected;
    QString pathOpened;
    QString pathCurrent;
    QString pathWorkingCopy;
    std::unique_ptr<ZoWorkingCopy> workingCopy;
    // With write-protect reason 1: the file may not be written by this user (rather than
    // being held by another program).
    bool writeNotPermitted = false;
    QByteArray fileBytes;
    std::unique_ptr<QFile> lockFile;
    int status = LoadNotLoaded;
    // A slot per page up to the last page loaded so far, of pageTotal: a long book loads a
    // few of its first pages, and a slot for each of its pages would cost the book's length
    // before its first page is shown.
    QVector<QSharedPointer<ZoPDFPage>> pages;
    int pageTotal = 0;
    bool geometryStale = true;
    ZoPDFPageGeometryTable geometries;
    // Entries from 0 up to here were read; the rest are assumed.
    int geometryRead = 0;
    // Whether pageShown (or its fallback timer) came since the load.
    bool firstPageShown = false;
    // Load mode 3 reads the file until takeFileIntoMemory.
    bool memoryPending = false;
    std::unique_ptr<ZoWholeFileRead> fileRead;
    // An entry read in the background differed from the one assumed for it.
    bool geometryDiffers = false;
    // Where the background read goes on in the page tree; null once it reads by index.
    std::unique_ptr<ZOPDF_PAGETREECURSOR> geometryCursor;
    ZoPDFDocumentTextSearchState textSearchState;
    bool textSearchLocked = false;
    std::unique_ptr<ZoPDFTextCache> pageTextCache;
    ZoPDFAnnotationTextSearchState commentSearchState;
    bool commentSearchLocked = false;
    std::unique_ptr<ZoPDFDocumentFormFieldInterface> formFieldEnvironment;
    QString documentPassword;
    // Pages other threads loaded, in load order, until the document's thread announces them.
    QMutex pendingLoadsMutex;
    QVector<QWeakPointer<ZoPDFPage>> pendingLoads;
    std::atomic<bool> loadsPending{false};
};

// Whether the path names a working copy: a file name of the form name.NNN.bak (any case).
bool isBackupFileName(const QString &p_path);
