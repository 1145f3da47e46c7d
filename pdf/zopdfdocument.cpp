// Opening, closing and saving a document, its page table and its page geometry.
#include "pdf/zopdfdocument.h"

#include "app/zoapplication.h"
#include "app/zofilepath.h"
#include "app/zofilesystem.h"
#include "app/zoprogressreportinterface.h"
#include "app/zotextutils.h"
#include "engine/fpdf_doc.h"
#include "engine/fpdf_formfill.h"
#include "engine/fpdf_save.h"
#include "engine_ext/fpdf_zopages.h"
#include "engine_ext/fpdf_zosource.h"
#include "pdf/zopdfactionhelper.h"
#include "pdf/zopdfannotationtextsearch.h"
#include "pdf/zopdfdocumentformfieldinterface.h"
#include "pdf/zopdfdocumenttextsearch.h"
#include "pdf/zopdfenginelocker.h"
#include "pdf/zopdffilewriter.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdfmemwriter.h"
#include "pdf/zopdfpage.h"
#include "pdf/zopdfpagetext.h"
#include "pdf/zopdftextcache.h"
#include "pdf/zowholefileread.h"
#include "pdf/zoworkingcopy.h"

#include <QClipboard>
#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

// Read-write, append, existing only: opens without changing or creating anything.
constexpr QIODevice::OpenMode ProbeWriteMode = QIODevice::ReadWrite | QIODevice::Append | QIODevice::ExistingOnly;

QRecursiveMutex *engineLock()
{
    return ZoPDFLibrary::instance()->engineMutex();
}

// How long the copying thread waits for the engine lock at a time, in milliseconds, before
// it looks whether it is told to stop.
constexpr int CopyLockWait = 20;

// Page geometry read at load, in pages: what the first screens need. A longer document
// shows its first page without waiting for the rest, which is read afterwards in slices
// short enough for the window to stay responsive; meanwhile the pages not read yet are
// assumed to be like the last page read. A book that keeps its pages in object streams
// makes the engine parse nearly every object of the file for all its sizes: a third of a
// second and tens of megabytes for a 2,400-page manual, which the first page need not wait for.
constexpr int GeometryReadAtLoad = 32;
// The background read begins once a view showed a page of the document: it holds the engine
// lock in its slices, which the first page's render waits for, and takes the window's time
// while the window is still being built. A document no view shows begins after this delay.
constexpr int GeometryReadLatestMs = 3000;
// Pages per engine call in the background: a page of a simple tree costs microseconds, one
// in an object stream far more, so each slice starts small and doubles while calls are cheap.
constexpr int GeometryChunkMinPages = 16;
constexpr int GeometryChunkMaxPages = 4096;
constexpr qint64 GeometrySliceMs = 15;

ZoPDFPageGeometry geometryFromRecord(const ZOPDF_PAGEGEOMETRY &p_record)
{
    ZoPDFPageGeometry entry;
    if (p_record.valid) {
        entry.size = QSizeF(p_record.width, p_record.height);
        entry.rotation = p_record.rotation;
        entry.box = ZoPDFPageGeometry::boxFromEdges(p_record.left, p_record.top, p_record.right, p_record.bottom);
    }
    return entry;
}

// Every document alive, for finding one by its engine handle; guarded by the engine lock.
QList<ZoPDFDocument *> &liveDocuments()
{
    static QList<ZoPDFDocument *> documents;
    return documents;
}

// The load status for a path at which nothing was found.
int statusForMissingFile(ZoFileProblem p_problem)
{
    switch (p_problem) {
    case ZoFileProblem::NoPermission:
        return ZoPDFDocument::LoadNoPermission;
    case ZoFileProblem::UnusableName:
        return ZoPDFDocument::LoadUnusableName;
    case ZoFileProblem::LinkLoop:
        return ZoPDFDocument::LoadNotNormalFile;
    case ZoFileProblem::Other:
        return ZoPDFDocument::LoadFileError;
    default:
        return ZoPDFDocument::LoadFileNotFound;
    }
}

int statusFromEngineError(unsigned long p_error)
{
    switch (p_error) {
    case FPDF_ERR_FILE:
        return ZoPDFDocument::LoadFileError;
    case FPDF_ERR_FORMAT:
        return ZoPDFDocument::LoadInvalidFormat;
    case FPDF_ERR_PASSWORD:
        return ZoPDFDocument::LoadWrongPassword;
    case FPDF_ERR_SECURITY:
        return ZoPDFDocument::LoadUnsupportedSecurity;
    default:
        return ZoPDFDocument::LoadUnknownError;
    }
}

} // namespace

bool isBackupFileName(const QString &p_path)
{
    QString folder, baseName, extension;
    splitFilePath(p_path, folder, baseName, extension);
    if (extension.compare(QLatin1String("bak"), Qt::CaseInsensitive) != 0 || baseName.size() < 5)
        return false;
    const int n = baseName.size();
    for (int i = n - 3; i < n; ++i) {
        if (baseName.at(i) < QLatin1Char('0') || baseName.at(i) > QLatin1Char('9'))
            return false;
    }
    return baseName.at(n - 4) == QLatin1Char('.');
}

ZoPDFDocument::ZoPDFDocument(const QString &p_path, const QString &p_password,
                             ZoPDFDocumentFormFieldInterface *p_formField)
    : pathOpened(p_path), pathCurrent(p_path), pageTextCache(new ZoPDFTextCache),
      formFieldEnvironment(p_formField), documentPassword(p_password)
{
    QMutexLocker locker(engineLock());
    liveDocuments().append(this);
    load(p_path, p_password);
}

ZoPDFDocument::ZoPDFDocument(const QString &p_title, double p_pageWidth, double p_pageHeight, int p_pageCount)
    : pageTextCache(new ZoPDFTextCache)
{
    QMutexLocker locker(engineLock());
    liveDocuments().append(this);
    documentTitle = p_title.trimmed().isEmpty() ? tr("Unnamed") : p_title;
    mode = LoadModeNew;
    document = FPDF_CreateNewDocument();
    if (!document) {
        status = LoadUnknownError;
        return;
    }
    status = LoadOk;
    // The pages are all alike, so each goes in front: the engine finds the first page of
    // its page tree at once, while finding the place after the last one walks every page
    // already there, which made ten thousand pages cost a hundred million steps.
    const int count = std::max(p_pageCount, 1);
    for (int i = 0; i < count; ++i)
        insertNewPage(0, p_pageWidth, p_pageHeight);
    setModified(true);
}

ZoPDFDocument::~ZoPDFDocument()
{
    // Before the engine lock: the copying thread may be waiting for it to move the engine
    // onto the copy, and the engine document must outlive that thread.
    if (workingCopy)
        workingCopy->stop();
    fileRead.reset();
    {
        QMutexLocker locker(engineLock());
        liveDocuments().removeOne(this);
    }
    // The threads that loaded pages have stopped by now; their announcements come before
    // the pages' close announcements.
    deliverPageLoads();
    QList<int> loaded;
    {
        QMutexLocker locker(engineLock());
        for (const QSharedPointer<ZoPDFPage> &page : qAsConst(pages)) {
            if (page)
                loaded << page->index();
        }
    }
    for (const int index : qAsConst(loaded))
        emit sBeforePageClose(index);

    QMutexLocker locker(engineLock());
    pages.clear();
    pageTotal = 0;
    // The form layer reads the document, so it goes before the engine closes it.
    formFieldEnvironment.reset();
    if (document)
        FPDF_CloseDocument(document);
    document = nullptr;
    if (mode == LoadModeWorkingCopy && workingCopy) {
        workingCopy->remove();
        workingCopy.reset();
        pathWorkingCopy.clear();
    }
    closeLockFile();
    status = LoadUnloaded;
}

void ZoPDFDocument::load(const QString &p_path, const QString &p_password)
{
    // A link is followed, as everywhere on this system: what counts is the file it leads to.
    const ZoFileProblem problem = findFileProblem(p_path);
    if (problem != ZoFileProblem::None) {
        status = statusForMissingFile(problem);
        return;
    }
    const QFileInfo info(p_path);
    if (!info.isFile() || info.isShortcut()) {
        status = LoadNotNormalFile;
        return;
    }
    if (!info.isReadable()) {
        status = LoadNotReadable;
        return;
    }

    // Copies a killed run left behind would otherwise outlive the file, and keep its
    // content where the user does not expect it.
    if (!isBackupFileName(p_path))
        ZoWorkingCopy::removeStale(p_path);
    chooseLoadMode(p_path);
    // Neither a junk file nor a huge sparse one is worth a copy or a read into memory.
    if (!ZoWorkingCopy::beginsLikePdf(p_path)) {
        status = LoadInvalidFormat;
        return;
    }
    // A document read into memory is opened on its file all the same: its first page needs a
    // small part of the file, and reading all of it first costs the first page tens of
    // milliseconds and megabytes. The file is taken into memory once the page is shown.
    const QByteArray password = p_password.toUtf8();
    document = FPDF_LoadDocument(QFile::encodeName(p_path).constData(), password.constData());
    if (!document) {
        status = statusFromEngineError(FPDF_GetLastError());
        return;
    }
    memoryPending = mode == LoadModeMemory;
    // Without a copy (no free name, no room) the file is read in place.
    if (mode == LoadModeWorkingCopy && !startWorkingCopy(p_path)) {
        mode = LoadModeInPlace;
        protectReason = ProtectedNoWorkingCopyName;
    }
    if (mode == LoadModeMemory || mode == LoadModeWorkingCopy)
        openLockFile(pathCurrent);

    status = LoadOk;
    if (!FPDF_DocumentHasValidCrossReferenceTable(document))
        qDebug("Document has invalid cross reference table.");
    // The page table exists before the form layer binds, so that it finds the pages.
    permissionBits = static_cast<int>(FPDF_GetDocPermissions(document));
    pageTotal = std::max(FPDF_GetPageCount(document), 0);
    if (formFieldEnvironment)
        formFieldEnvironment->setDocument(this);
    firstPageShown = false;
    if (pageTotal <= GeometryReadAtLoad || isFullXfa()) {
        pageGeometries();
    } else {
        geometries.clear();
        geometryRead = 0;
        geometryStale = false;
        geometryCursor.reset(new ZOPDF_PAGETREECURSOR());
        readGeometryChunk(GeometryReadAtLoad);
    }
    if (memoryPending || !arePageGeometriesRead())
        QTimer::singleShot(GeometryReadLatestMs, this, &ZoPDFDocument::pageShown);
}

void ZoPDFDocument::startFileRead()
{
    QMutexLocker locker(engineLock());
    if (!memoryPending || fileRead || status != LoadOk)
        return;
    fileRead = newFileRead();
    // The bytes are taken on the document's thread, where the load mode changes.
    fileRead->start([this] {
        QMetaObject::invokeMethod(this, &ZoPDFDocument::takeFileIntoMemory, Qt::QueuedConnection);
    });
}

std::unique_ptr<ZoWholeFileRead> ZoPDFDocument::newFileRead()
{
    // Through the descriptor the engine reads, so that the bytes are of the very file it
    // opened, whatever now has its name; never more than a document read into memory may have.
    const long long size = FPDF_ZoGetSourceFileSize(document);
    return std::make_unique<ZoWholeFileRead>(FPDF_ZoOpenSourceDescriptor(document),
                                             size < WorkingCopyThreshold ? size : 0);
}

void ZoPDFDocument::takeFileIntoMemory()
{
    QMutexLocker locker(engineLock());
    if (!memoryPending)
        return;
    memoryPending = false;
    if (status != LoadOk || !document) {
        fileRead.reset();
        return;
    }
    if (!fileRead)
        fileRead = newFileRead();
    // The reading thread needs no lock: waiting for it here holds nobody up for longer than
    // the read of a file below the working-copy size.
    const QByteArray bytes = fileRead->bytes();
    const bool taken = !bytes.isEmpty() && FPDF_ZoReadSourceFromMemory(document, bytes.constData(),
                                                                       static_cast<size_t>(bytes.size()),
                                                                       fileRead->descriptor()) == 1;
    fileRead.reset();
    if (taken) {
        fileBytes = bytes;
        return;
    }
    // The file changed since it was opened, or could not be read: the engine goes on reading
    // the file, as when no working copy can be taken.
    mode = LoadModeInPlace;
    protectReason = ProtectedNoWorkingCopyName;
}

void ZoPDFDocument::chooseLoadMode(const QString &p_path)
{
    const ZoFileProblem writeProblem = writeFileProblem(p_path);
    if (writeProblem != ZoFileProblem::None) {
        mode = LoadModeInPlace;
        protectReason = ProtectedNotWritable;
        writeNotPermitted = writeProblem == ZoFileProblem::NoPermission;
    } else if (isBackupFileName(p_path)) {
        mode = LoadModeInPlace;
        protectReason = ProtectedIsWorkingCopy;
    } else if (QFileInfo(p_path).size() < WorkingCopyThreshold) {
        mode = LoadModeMemory;
    } else {
        mode = LoadModeWorkingCopy;
    }
}

bool ZoPDFDocument::startWorkingCopy(const QString &p_path)
{
    auto copy = std::make_unique<ZoWorkingCopy>();
    if (copy->reserve(p_path) != ZoWorkingCopy::Made)
        return false;
    workingCopy = std::move(copy);
    pathWorkingCopy = workingCopy->path();
    // The engine reads the file itself until the copy is whole: a book of gigabytes takes
    // seconds to copy, and its first page need not wait for them. The destructor stops the
    // thread before the engine document goes.
    ZoWorkingCopy *copying = workingCopy.get();
    const QByteArray copyName = QFile::encodeName(pathWorkingCopy);
    const FPDF_DOCUMENT engineDocument = document;
    workingCopy->copyInBackground(
        [copying, copyName, engineDocument](int p_copiedFrom) {
            // The lock may be held long, also by the thread that waits for this one to stop.
            while (!copying->isStopping()) {
                if (!engineLock()->tryLock(CopyLockWait))
                    continue;
                const bool taken = FPDF_ZoReadSourceFromCopy(engineDocument, copyName.constData(), p_copiedFrom) == 1;
                engineLock()->unlock();
                return taken;
            }
            return false;
        },
        [this] { QMetaObject::invokeMethod(this, &ZoPDFDocument::dropWorkingCopy, Qt::QueuedConnection); });
    return true;
}

void ZoPDFDocument::dropWorkingCopy()
{
    QMutexLocker locker(engineLock());
    if (mode != LoadModeWorkingCopy || !workingCopy)
        return;
    // The copy failed, or the file changed while it was copied: the engine goes on reading
    // the file, as when no copy could be made at all.
    workingCopy->remove();
    workingCopy.reset();
    pathWorkingCopy.clear();
    mode = LoadModeInPlace;
    protectReason = ProtectedNoWorkingCopyName;
}

bool ZoPDFDocument::openLockFile(const QString &p_path)
{
    closeLockFile();
    lockFile = std::make_unique<QFile>(p_path);
    return lockFile->open(ProbeWriteMode);
}

void ZoPDFDocument::closeLockFile()
{
    if (!lockFile)
        return;
    if (lockFile->isOpen())
        lockFile->close();
    lockFile.reset();
}

QString ZoPDFDocument::currentPathOf(FPDF_DOCUMENT p_document)
{
    if (!p_document)
        return QString();
    QMutexLocker locker(engineLock());
    for (const ZoPDFDocument *document : qAsConst(liveDocuments())) {
        if (document->document == p_document)
            return document->pathCurrent;
    }
    return QString();
}

QString ZoPDFDocument::loadStatusText(int p_status)
{
    switch (p_status) {
    case LoadNotLoaded:
        return tr("Document not loaded yet");
    case LoadUnloaded:
        return tr("Document is unloaded");
    case LoadOk:
        return tr("Document successfully loaded");
    case LoadFileNotFound:
        return tr("File not found");
    case LoadNotNormalFile:
        return tr("Not a normal file");
    case LoadNotReadable:
        return tr("File not readable");
    case LoadUsedByOtherProcess:
        return tr("File is used by another process");
    case LoadFileError:
        return tr("File could not be opened.");
    case LoadInvalidFormat:
        return tr("Invalid file format");
    case LoadWrongPassword:
        return tr("Password wrong");
    case LoadUnsupportedSecurity:
        return tr("Unsupported security scheme");
    case LoadUnknownError:
        return tr("Unknown error");
    case LoadNoPermission:
        return tr("No permission to open the file");
    case LoadUnusableName:
        return tr("The file name is too long or not valid on this system");
    default:
        return QString();
    }
}

bool ZoPDFDocument::isWriteProtected() const
{
    return status == LoadOk && mode == LoadModeInPlace && pathCurrent == pathOpened;
}

bool ZoPDFDocument::usesFile(const QString &p_path) const
{
    if (status != LoadOk || mode == LoadModeNew || pathCurrent.isEmpty() || p_path.isEmpty())
        return false;
    if (mode == LoadModeWorkingCopy && !pathWorkingCopy.isEmpty() && isSameFile(p_path, pathWorkingCopy))
        return true;
    return isSameFile(p_path, pathCurrent);
}

int ZoPDFDocument::pageCount() const
{
    QMutexLocker locker(engineLock());
    return pageTotal;
}

QWeakPointer<ZoPDFPage> ZoPDFDocument::getPage(int p_index, bool p_load)
{
    // Whoever uses a page on the document's thread first hears of the pages loaded elsewhere.
    deliverPageLoads();
    bool created = false;
    QSharedPointer<ZoPDFPage> page;
    {
        // A render thread being stopped gives the wait up and gets no page.
        ZoPDFEngineLocker locker(engineLock());
        if (!locker.isLocked())
            return QWeakPointer<ZoPDFPage>();
        page = pageLocked(p_index, p_load, &created);
    }
    if (created)
        announcePageLoaded(page, p_index);
    return page.toWeakRef();
}

void ZoPDFDocument::announcePageLoaded(const QSharedPointer<ZoPDFPage> &p_page, int p_index)
{
    if (QThread::currentThread() == thread()) {
        deliverPageLoads();
        emit sAfterPageLoaded(p_index);
        return;
    }
    // Waiting here for the document's thread could deadlock with it (it may be waiting for
    // this thread to finish); a queued call keeps the order instead: it reaches the
    // document's thread before anything this thread queues after returning the page.
    {
        QMutexLocker locker(&pendingLoadsMutex);
        pendingLoads.append(p_page.toWeakRef());
        loadsPending = true;
    }
    QMetaObject::invokeMethod(this, [this] { deliverPageLoads(); }, Qt::QueuedConnection);
}

void ZoPDFDocument::deliverPageLoads()
{
    if (!loadsPending || QThread::currentThread() != thread())
        return;
    QVector<QWeakPointer<ZoPDFPage>> loaded;
    {
        QMutexLocker locker(&pendingLoadsMutex);
        loaded.swap(pendingLoads);
        loadsPending = false;
    }
    for (const QWeakPointer<ZoPDFPage> &weak : qAsConst(loaded)) {
        int index = -1;
        {
            // Pages inserted since may have moved it to another slot.
            QMutexLocker locker(engineLock());
            if (const QSharedPointer<ZoPDFPage> page = weak.toStrongRef())
                index = page->index();
        }
        if (index >= 0)
            emit sAfterPageLoaded(index);
    }
}

QSharedPointer<ZoPDFPage> ZoPDFDocument::pageLocked(int p_index, bool p_load, bool *p_created)
{
    *p_created = false;
    if (status != LoadOk || p_index < 0 || p_index >= pageTotal)
        return QSharedPointer<ZoPDFPage>();
    QSharedPointer<ZoPDFPage> loaded = pages.value(p_index);
    if (!loaded && p_load) {
        auto *page = new ZoPDFPage(this, p_index, -1.0, -1.0, false);
        // A render thread may load the page; it lives on with the document on its thread.
        page->moveToThread(thread());
        loaded = QSharedPointer<ZoPDFPage>(page);
        if (p_index >= pages.size())
            pages.resize(p_index + 1);
        pages[p_index] = loaded;
        *p_created = true;
    }
    return loaded;
}

int ZoPDFDocument::pageIndexOf(FPDF_PAGE p_page) const
{
    QMutexLocker locker(engineLock());
    if (status != LoadOk || !p_page)
        return -1;
    for (int i = 0; i < pages.size(); ++i) {
        if (pages.at(i) && pages.at(i)->enginePage() == p_page)
            return i;
    }
    return -1;
}

bool ZoPDFDocument::allPagesLoaded() const
{
    QMutexLocker locker(engineLock());
    return pages.size() == pageTotal &&
           std::all_of(pages.cbegin(), pages.cend(), [](const QSharedPointer<ZoPDFPage> &p_page) {
               return !p_page.isNull();
           });
}

bool ZoPDFDocument::insertNewPage(int p_index, double p_width, double p_height)
{
    {
        QMutexLocker locker(engineLock());
        if (status != LoadOk || p_index < 0 || p_index > pageTotal)
            return false;
        if (p_index > pages.size())
            pages.resize(p_index);
        pages.insert(p_index, QSharedPointer<ZoPDFPage>(new ZoPDFPage(this, p_index, p_width, p_height, true)));
        for (int i = p_index + 1; i < pages.size(); ++i) {
            if (pages.at(i))
                pages.at(i)->setIndex(i);
        }
        ++pageTotal;
        geometryStale = true;
    }
    emit sAfterPageLoaded(p_index);
    return true;
}

bool ZoPDFDocument::isFullXfa() const
{
    return FPDF_GetFormType(document) == FORMTYPE_XFA_FULL;
}

bool ZoPDFDocument::readPageValue(int p_index, const std::function<void(const ZoPDFPage *)> &p_fromPage,
                                  const std::function<bool()> &p_fromEngine)
{
    QMutexLocker locker(engineLock());
    bool created = false;
    QSharedPointer<ZoPDFPage> page;
    bool ok = false;
    if (status == LoadOk && p_index >= 0 && p_index < pageTotal) {
        if (isFullXfa()) {
            page = pageLocked(p_index, true, &created);
            if (page) {
                p_fromPage(page.data());
                ok = true;
            }
        } else {
            ok = p_fromEngine();
        }
    }
    locker.unlock();
    if (created)
        announcePageLoaded(page, p_index);
    return ok;
}

bool ZoPDFDocument::pageSize(int p_index, double *p_width, double *p_height)
{
    double width = 0.0, height = 0.0;
    const bool ok = readPageValue(
        p_index,
        [&](const ZoPDFPage *p_page) {
            width = p_page->width();
            height = p_page->height();
        },
        [&] { return FPDF_GetPageSizeByIndex(document, p_index, &width, &height) != 0; });
    if (!ok)
        width = height = 0.0;
    if (p_width)
        *p_width = width;
    if (p_height)
        *p_height = height;
    return ok;
}

bool ZoPDFDocument::pageRotation(int p_index, int *p_rotation)
{
    int rotation = 0;
    const bool ok = readPageValue(
        p_index, [&](const ZoPDFPage *p_page) { rotation = p_page->rotation(); },
        [&] { return FPDF_GetPageRotationByIndex(document, p_index, &rotation) != 0; });
    if (!ok)
        rotation = 0;
    if (p_rotation)
        *p_rotation = rotation;
    return ok;
}

bool ZoPDFDocument::pageBox(int p_index, double *p_left, double *p_top, double *p_right, double *p_bottom)
{
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    const bool ok = readPageValue(
        p_index,
        [&](const ZoPDFPage *p_page) {
            const QRectF box = p_page->box();
            left = box.left();
            top = box.top();
            right = box.right();
            bottom = box.bottom();
        },
        [&] { return FPDF_GetPageBoundingBoxByIndex(document, p_index, &left, &top, &right, &bottom) != 0; });
    if (!ok)
        left = top = right = bottom = 0.0;
    if (p_left)
        *p_left = left;
    if (p_top)
        *p_top = top;
    if (p_right)
        *p_right = right;
    if (p_bottom)
        *p_bottom = bottom;
    return ok;
}

bool ZoPDFDocument::readPageGeometries(ZoPDFPageGeometryTable *p_table)
{
    QMutexLocker locker(engineLock());
    if (!p_table || status != LoadOk || isFullXfa())
        return false;
    const int count = pageTotal;
    // The engine writes every record; a long document's would otherwise be cleared twice.
    std::unique_ptr<ZOPDF_PAGEGEOMETRY[]> records(new ZOPDF_PAGEGEOMETRY[std::max(count, 1)]);
    const int filled = count > 0 ? FPDF_ZoGetPageGeometries(document, 0, count, records.get()) : 0;
    if (filled < 0)
        return false;
    p_table->clear();
    for (int i = 0; i < filled; ++i)
        p_table->append(geometryFromRecord(records[i]));
    p_table->append(ZoPDFPageGeometry(), count - filled);
    return true;
}

ZoPDFPageGeometryTable ZoPDFDocument::pageGeometries()
{
    QMutexLocker locker(engineLock());
    if (geometryStale) {
        loadPageGeometries(geometries, this);
        geometryStale = false;
        geometryRead = geometries.size();
    }
    return geometries;
}

bool ZoPDFDocument::arePageGeometriesRead()
{
    QMutexLocker locker(engineLock());
    return geometryStale || geometryRead >= pageTotal;
}

void ZoPDFDocument::readGeometryChunk(int p_pages)
{
    const int count = pageTotal;
    const int first = geometryRead;
    const int wanted = std::min(p_pages, count - first);
    if (wanted <= 0)
        return;
    std::unique_ptr<ZOPDF_PAGEGEOMETRY[]> records(new ZOPDF_PAGEGEOMETRY[wanted]);
    // Reading on from where the last chunk stopped passes no subtree twice. A tree the
    // cursor cannot follow is read by index instead, the rest at once: a read from an index
    // passes every subtree before it, which for every chunk would cost the square.
    int filled = geometryCursor ? FPDF_ZoGetPageGeometriesAt(document, geometryCursor.get(), wanted, records.get()) : -1;
    if (filled < 0) {
        geometryCursor.reset();
        if (wanted < count - first) {
            readGeometryChunk(count - first);
            return;
        }
        filled = std::max(FPDF_ZoGetPageGeometries(document, first, wanted, records.get()), 0);
    }
    const bool assumedBefore = first > 0;
    const ZoPDFPageGeometry assumed = assumedBefore ? geometries.at(first - 1) : ZoPDFPageGeometry();
    geometries.truncate(first);
    for (int i = 0; i < wanted; ++i) {
        const ZoPDFPageGeometry entry = i < filled ? geometryFromRecord(records[i]) : ZoPDFPageGeometry();
        if (assumedBefore && !entry.sameAs(assumed))
            geometryDiffers = true;
        geometries.append(entry);
    }
    geometryRead = first + wanted;
    if (geometryRead < count)
        geometries.append(geometries.last(), count - geometryRead);
}

void ZoPDFDocument::pageShown()
{
    if (firstPageShown)
        return;
    firstPageShown = true;
    if (memoryPending)
        QTimer::singleShot(0, this, &ZoPDFDocument::startFileRead);
    QTimer::singleShot(0, this, &ZoPDFDocument::readMorePageGeometries);
}

QByteArray ZoPDFDocument::memoryBytes()
{
    takeFileIntoMemory();
    QMutexLocker locker(engineLock());
    return fileBytes;
}

void ZoPDFDocument::readMorePageGeometries()
{
    bool done = false;
    bool changed = false;
    {
        QMutexLocker locker(engineLock());
        // A stale table is read whole by the next pageGeometries().
        if (status != LoadOk || geometryStale)
            return;
        QElapsedTimer slice;
        slice.start();
        int chunkPages = GeometryChunkMinPages;
        while (geometryRead < pageTotal && slice.elapsed() < GeometrySliceMs) {
            const qint64 before = slice.nsecsElapsed();
            readGeometryChunk(chunkPages);
            if ((slice.nsecsElapsed() - before) * 4 < GeometrySliceMs * 1000000)
                chunkPages = std::min(chunkPages * 2, GeometryChunkMaxPages);
        }
        done = geometryRead >= pageTotal;
        changed = done && geometryDiffers;
    }
    if (!done)
        QTimer::singleShot(0, this, &ZoPDFDocument::readMorePageGeometries);
    else if (changed)
        emit sPageGeometriesChanged();
}

void ZoPDFDocument::beforeSave()
{
    emit sBeforeSave();
}

void ZoPDFDocument::afterSave()
{
    emit sAfterSave();
}

void ZoPDFDocument::beforePrint()
{
    emit sBeforePrint();
}

void ZoPDFDocument::afterPrint()
{
    emit sAfterPrint();
}

int ZoPDFDocument::saveAs(const QString &p_path, int p_flags, ZoProgressReportInterface *p_progress, bool p_asCopy)
{
    // The save may replace the file, which the engine must then no longer read; a file that
    // changed since it was opened makes the document write-protected first.
    takeFileIntoMemory();
    QMutexLocker locker(engineLock());
    if (status != LoadOk)
        return SaveNotLoaded;
    if (p_path.isEmpty())
        return SaveInvalidPath;
    const bool targetIsCurrent = isSameFile(p_path, pathCurrent);
    if (targetIsCurrent && mode == LoadModeInPlace && pathOpened == pathCurrent) {
        if (protectReason != ProtectedNotWritable)
            return SaveWriteProtected;
        return writeNotPermitted ? SaveWriteProtectedNoPermission : SaveWriteProtectedInUse;
    }
    if (isBackupFileName(p_path))
        return SaveWorkingCopyName;
    if (!QFileInfo::exists(p_path)) {
        // A name the system cannot take would only fail once the whole document is written.
        if (findFileProblem(p_path) == ZoFileProblem::UnusableName)
            return SaveUnusableName;
    } else {
        switch (writeFileProblem(p_path)) {
        case ZoFileProblem::None:
            break;
        case ZoFileProblem::NoPermission:
            return SaveNoPermission;
        case ZoFileProblem::UnusableName:
            return SaveUnusableName;
        default:
            return SaveTargetInUse;
        }
    }

    bool saved = false;
    {
        ZoPDFFileWriter writer(p_path);
        if (!writer.isOpen()) {
            // The new file is made beside the file the target's links lead to.
            const QString written = finalLinkTarget(p_path);
            switch (createFileProblem(written.isEmpty() ? p_path : written)) {
            case ZoFileProblem::NoPermission:
                return SaveNoPermission;
            case ZoFileProblem::UnusableName:
                return SaveUnusableName;
            default:
                return SaveIoError;
            }
        }
        // The target is replaced only after the engine wrote the whole document and the
        // bytes reached the disk; a document read in place keeps its descriptor on the old
        // file, whose data lives on until that is closed.
        saved = FPDF_SaveAsCopy(document, &writer, static_cast<FPDF_DWORD>(p_flags)) == 1 && writer.commit();
    }
    if (p_progress)
        p_progress->increaseValue(1);
    if (!saved)
        return SaveEngineFailed;

    if (!p_asCopy) {
        pathCurrent = p_path;
        if (ZoApplication *application = ZoApplication::instance())
            application->addRecentFile(pathCurrent);
    }
    // The lock file must hold the new file, not the one the rename replaced.
    if (!p_asCopy || targetIsCurrent)
        openLockFile(pathCurrent);
    if (!p_asCopy)
        setModified(false);
    return SaveOk;
}

int ZoPDFDocument::save(int p_flags, ZoProgressReportInterface *p_progress)
{
    return saveAs(pathCurrent, p_flags, p_progress, false);
}

bool ZoPDFDocument::saveToMemory(QByteArray *p_data)
{
    QMutexLocker locker(engineLock());
    if (p_data)
        p_data->clear();
    if (status != LoadOk)
        return false;
    ZoPDFMemWriter writer;
    if (FPDF_SaveAsCopy(document, &writer, 0) != 1)
        return false;
    const QByteArray data = writer.data();
    if (data.isEmpty())
        return false;
    if (p_data)
        *p_data = data;
    return true;
}

QString ZoPDFDocument::saveResultText(int p_result, const QString &p_detail)
{
    QString text;
    switch (p_result) {
    case SaveOk:
        text = tr("Internal error. (S)");
        break;
    case SaveNotLoaded:
        text = tr("Internal error. (FNSL)");
        break;
    case SaveIoError:
        text = tr("IO Error.");
        break;
    case SaveWriteProtected:
        text = tr("File is write protected. Try saving the file with another filename.");
        break;
    case SaveWriteProtectedInUse:
        text = tr("File is write protected because it is used by another process. Try saving the file with another "
                  "filename.");
        break;
    case SaveEngineFailed:
        text = tr("Failed to write file.");
        break;
    case SaveInvalidPath:
        text = tr("Invalid file path for saving.");
        break;
    case SaveTargetInUse:
        text = tr("File cannot be written because it is used by another process.");
        break;
    case SaveWorkingCopyName:
        text = tr("Saving a backup file is not allowed.");
        break;
    case SaveSecurityFailed:
        text = tr("Failed to apply security settings (password protection and permission).");
        break;
    case SaveReduceSizeFailed:
        text = tr("Failed to reduce file size.");
        break;
    case SaveSecurityAndReduceSizeFailed:
        text = tr("Failed to apply security settings (password protection and permission).") + QLatin1Char('\n') +
               tr("Failed to reduce file size.");
        break;
    case SaveNoPermission:
        text = tr("File cannot be written because you have no permission to write there.");
        break;
    case SaveWriteProtectedNoPermission:
        text = tr("File is write protected because you have no permission to change it. Try saving the file with "
                  "another filename.");
        break;
    case SaveUnusableName:
        text = tr("The file name is too long or not valid on this system.");
        break;
    default:
        return QString();
    }
    return text + QStringLiteral("\n\n") + p_detail;
}

// ---------------------------------------------------------------------------------------
// Text of the whole document
// ---------------------------------------------------------------------------------------

QVector<QSharedPointer<ZoPDFPage>> ZoPDFDocument::loadedPages() const
{
    QMutexLocker locker(engineLock());
    QVector<QSharedPointer<ZoPDFPage>> loaded;
    if (status != LoadOk)
        return loaded;
    for (const QSharedPointer<ZoPDFPage> &page : pages) {
        if (page)
            loaded.append(page);
    }
    return loaded;
}

void ZoPDFDocument::clearTextSelection()
{
    for (const QSharedPointer<ZoPDFPage> &page : loadedPages())
        page->clearTextSelection();
}

void ZoPDFDocument::selectAllText()
{
    if (status != LoadOk)
        return;
    const int count = pageCount();
    for (int i = 0; i < count; ++i) {
        if (const QSharedPointer<ZoPDFPage> page = getPage(i, true).toStrongRef())
            page->selectAllText();
    }
}

void ZoPDFDocument::copySelectedText()
{
    if (status != LoadOk)
        return;
    QByteArray utf16;
    bool first = true;
    for (const QSharedPointer<ZoPDFPage> &page : loadedPages()) {
        ZoPDFPageText *text = page->heldText();
        if (!text || text->selectionLines().isEmpty())
            continue;
        // Between two pages' text only: a copied word pastes without a line break after it.
        if (!first) {
            const ushort lineFeed = 10;
            utf16.append(reinterpret_cast<const char *>(&lineFeed), sizeof lineFeed);
        }
        first = false;
        text->selectedText(utf16);
    }
    const QString text = QString::fromUtf16(reinterpret_cast<const ushort *>(utf16.constData()), utf16.size() / 2);
    // Without a GUI application there is no clipboard to write to.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

int ZoPDFDocument::pageCharCount(int p_index)
{
    if (status != LoadOk || p_index < 0 || p_index >= pageCount())
        return 0;
    const QSharedPointer<ZoPDFPage> page = getPage(p_index, true).toStrongRef();
    return page ? page->charCount() : 0;
}

int ZoPDFDocument::nextPageWithText(int p_index)
{
    const int count = pageCount();
    if (status != LoadOk || p_index < 0 || p_index >= count)
        return -1;
    for (int i = p_index + 1; i < count; ++i) {
        const QSharedPointer<ZoPDFPage> page = getPage(i, true).toStrongRef();
        if (page && page->hasText())
            return i;
    }
    return -1;
}

int ZoPDFDocument::previousPageWithText(int p_index)
{
    if (status != LoadOk || p_index < 0 || p_index >= pageCount())
        return -1;
    for (int i = p_index - 1; i >= 0; --i) {
        const QSharedPointer<ZoPDFPage> page = getPage(i, true).toStrongRef();
        if (page && page->hasText())
            return i;
    }
    return -1;
}

void ZoPDFDocument::createAnnotationsFromSelection(int p_kind, QList<QPair<FPDF_ZOANNOTATION, int>> &p_out,
                                                   const QColor &p_color)
{
    if (p_kind < ZoPDFPageText::SelectionHighlight || p_kind > ZoPDFPageText::SelectionLink)
        return;
    for (const QSharedPointer<ZoPDFPage> &page : loadedPages()) {
        if (ZoPDFPageText *text = page->heldText())
            text->createAnnotationsFromSelection(p_kind, p_out, p_color);
    }
}

int ZoPDFDocument::blackenSelectedText(QString *p_keptText)
{
    if (p_keptText)
        p_keptText->clear();
    if (status != LoadOk)
        return BlackenFailed;
    bool failed = false;
    bool changed = false;
    QString kept;
    for (const QSharedPointer<ZoPDFPage> &page : loadedPages()) {
        ZoPDFPageText *text = page->heldText();
        const bool selected = text && !text->selectionLines().isEmpty();
        QString keptOnPage;
        const bool done = page->blackenSelectedText(&keptOnPage);
        failed = failed || !done;
        changed = changed || (selected && done);
        if (!keptOnPage.isEmpty())
            kept += kept.isEmpty() ? keptOnPage : QLatin1Char('\n') + keptOnPage;
    }
    // Nothing selected, nothing changed: the document stays as it was.
    if (changed)
        setModified(true);
    if (p_keptText)
        *p_keptText = kept;
    if (failed)
        return BlackenFailed;
    return kept.isEmpty() ? BlackenDone : BlackenTextKept;
}

QString ZoPDFDocument::blackenResultText(int p_result)
{
    switch (p_result) {
    case BlackenDone:
        return QString();
    case BlackenTextKept:
        return tr("Some of the text under the black boxes could not be removed and is still in the document.");
    default:
        return tr("The selected text could not be blackened.");
    }
}

void ZoPDFDocument::showSearchHit(int p_page, int p_first, int p_last)
{
    if (status != LoadOk)
        return;
    clearSearchHits();
    if (p_page < 0 || p_page >= pageCount())
        return;
    const QSharedPointer<ZoPDFPage> page = getPage(p_page, true).toStrongRef();
    if (page && page->text())
        page->text()->setSearchHit(p_first, p_last);
}

void ZoPDFDocument::clearSearchHits()
{
    for (const QSharedPointer<ZoPDFPage> &page : loadedPages()) {
        if (ZoPDFPageText *text = page->heldText())
            text->clearSearchHit();
    }
}

QRectF ZoPDFDocument::searchHitRect(int p_page, int *p_hitPage)
{
    if (p_hitPage)
        *p_hitPage = -1;
    const QVector<QSharedPointer<ZoPDFPage>> loaded = loadedPages();
    for (const QSharedPointer<ZoPDFPage> &page : loaded) {
        if (page->index() == p_page && page->heldText() && page->heldText()->hasSearchHit()) {
            if (p_hitPage)
                *p_hitPage = p_page;
            return page->heldText()->searchHitBounds();
        }
    }
    for (const QSharedPointer<ZoPDFPage> &page : loaded) {
        if (page->heldText() && page->heldText()->hasSearchHit()) {
            if (p_hitPage)
                *p_hitPage = page->index();
            return page->heldText()->searchHitBounds();
        }
    }
    return QRectF();
}

bool ZoPDFDocument::searchHitRect(QRectF &p_rect, int &p_hitPage)
{
    p_rect = searchHitRect(-1, &p_hitPage);
    return p_hitPage >= 0;
}

QString ZoPDFDocument::metaText(int p_index)
{
    QMutexLocker locker(engineLock());
    if (status != LoadOk || !document)
        return QString();
    const QByteArray key = documentInfoKey(p_index).toLatin1();
    const unsigned long needed = FPDF_GetMetaText(document, key.constData(), nullptr, 0);
    if (needed == 0)
        return QString();
    QByteArray buffer(static_cast<int>(needed), '\0');
    FPDF_GetMetaText(document, key.constData(), buffer.data(), needed);
    return stripTrailingNulls(
        QString::fromUtf16(reinterpret_cast<const ushort *>(buffer.constData()), buffer.size() / 2));
}

bool ZoPDFDocument::findDocumentText(ZoPDFDocumentTextSearchState &p_state, bool p_wholeWords, bool p_matchCase,
                                     bool p_forward, bool p_showProgress, QWidget *p_parent)
{
    if (status != LoadOk)
        return false;
    ZoPDFDocumentTextSearch search(this);
    return search.findNext(p_state, p_wholeWords, p_matchCase, p_forward, p_showProgress, p_parent);
}

bool ZoPDFDocument::findAnnotationText(ZoPDFAnnotationTextSearchState &p_state, bool p_wholeWords, bool p_matchCase,
                                       bool p_forward, bool p_showProgress, QWidget *p_parent)
{
    if (status != LoadOk)
        return false;
    ZoPDFAnnotationTextSearch search(this);
    return search.findNext(p_state, p_wholeWords, p_matchCase, p_forward, p_showProgress, p_parent);
}

void ZoPDFDocument::setDocumentTextSearchState(const ZoPDFDocumentTextSearchState &p_state)
{
    if (!textSearchLocked)
        textSearchState = p_state;
}

void ZoPDFDocument::setAnnotationTextSearchState(const ZoPDFAnnotationTextSearchState &p_state)
{
    if (!commentSearchLocked)
        commentSearchState = p_state;
}

void ZoPDFDocument::resetDocumentTextSearch()
{
    textSearchState = ZoPDFDocumentTextSearchState();
}

void ZoPDFDocument::resetAnnotationTextSearch()
{
    commentSearchState = ZoPDFAnnotationTextSearchState();
}
