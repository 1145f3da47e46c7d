// Engine start and stop, the engine lock, the suspension counters, the script pump and the
// unsupported-feature signal.
#include "pdf/zopdflibrary.h"

#include "engine/fpdf_ext.h"
#include "engine/fpdf_view.h"
#include "engine_ext/fpdf_zoannotap.h"
#include "engine_ext/fpdf_zopages.h"

#include <QMutexLocker>

#include <thread>

namespace {

void onUnsupportedFeature(UNSUPPORT_INFO *, int p_type)
{
    ZoPDFLibrary::instance()->reportUnsupportedFeature(p_type);
}

// The engine keeps a pointer to the record for as long as it is installed.
UNSUPPORT_INFO unsupportedFeatureHandler = {1, &onUnsupportedFeature};

// Returns the value before lowering.
int lowerToZero(QAtomicInt &p_counter)
{
    int value = p_counter.loadAcquire();
    while (!p_counter.testAndSetOrdered(value, value > 1 ? value - 1 : 0))
        value = p_counter.loadAcquire();
    return value;
}

} // namespace

ZoPDFLibrary *ZoPDFLibrary::instance()
{
    static ZoPDFLibrary library;
    return &library;
}

ZoPDFLibrary::ZoPDFLibrary()
{
    pumpTimer.setInterval(0);
    pumpTimer.setSingleShot(false);
    connect(&pumpTimer, &QTimer::timeout, this, &ZoPDFLibrary::onPumpTimer);
}

ZoPDFLibrary::~ZoPDFLibrary()
{
    pumpTimer.stop();
    delete mutex;
}

bool ZoPDFLibrary::initialize()
{
    if (!mutex)
        mutex = new QRecursiveMutex;
    QMutexLocker locker(mutex);

    FPDF_LIBRARY_CONFIG config = {};
    config.version = 3;
    config.m_pUserFontPaths = nullptr;
    config.m_pIsolate = nullptr;
    config.m_v8EmbedderSlot = 0;
    config.m_pPlatform = nullptr;
    FPDF_InitLibraryWithConfig(&config);

    // The engine's start has no result of its own; a document it can make shows that it
    // runs.
    FPDF_DOCUMENT probe = FPDF_CreateNewDocument();
    if (!probe) {
        FPDF_DestroyLibrary();
        locker.unlock();
        delete mutex;
        mutex = nullptr;
        return false;
    }
    FPDF_CloseDocument(probe);

    FSDK_SetUnSpObjProcessHandler(&unsupportedFeatureHandler);
    // Comments without an appearance get the program's own before their page is drawn.
    FPDF_ZoInstallAppearanceGeneration();
    engineRunning = true;
    updatePumpTimer();
    return true;
}

void ZoPDFLibrary::shutdown()
{
    {
        QMutexLocker locker(mutex);
        if (engineRunning) {
            FSDK_SetUnSpObjProcessHandler(nullptr);
            FPDF_DestroyLibrary();
        }
        engineRunning = false;
        updatePumpTimer();
    }
    delete mutex;
    mutex = nullptr;
}

void ZoPDFLibrary::suspendRendering()
{
    renderSuspension.fetchAndAddOrdered(1);
}

void ZoPDFLibrary::resumeRendering()
{
    // Views drew blank pages while suspended and must draw them again now.
    if (lowerToZero(renderSuspension) == 1)
        emit sRenderingResumed();
}

void ZoPDFLibrary::suspendScriptPump()
{
    scriptSuspension.fetchAndAddOrdered(1);
}

void ZoPDFLibrary::resumeScriptPump()
{
    if (lowerToZero(scriptSuspension) == 1)
        wakeScriptPump();
}

void ZoPDFLibrary::setScriptTaskRunner(std::function<bool()> p_runner)
{
    scriptTaskRunner = std::move(p_runner);
    updatePumpTimer();
}

void ZoPDFLibrary::wakeScriptPump()
{
    // Direct on the GUI thread, where timer scripts are queued; queued from any other, as the
    // timer belongs to the GUI thread.
    QMetaObject::invokeMethod(this, [this]() { updatePumpTimer(); });
}

void ZoPDFLibrary::updatePumpTimer()
{
    if (engineRunning && scriptTaskRunner) {
        pumpTimer.setInterval(0);
        pumpTimer.start();
    } else {
        pumpTimer.stop();
    }
}

void ZoPDFLibrary::onPumpTimer()
{
    if (pumpScriptMessageLoop() > 0)
        pumpTimer.setInterval(0);
    else if (pumpBlocked)
        pumpTimer.setInterval(IdlePumpIntervalMs);
    else
        pumpTimer.stop();
}

int ZoPDFLibrary::pumpScriptMessageLoop()
{
    pumpBlocked = false;
    if (!scriptTaskRunner || !mutex)
        return 0;
    // The GUI thread must not wait here for a render or print thread inside the engine:
    // the next tick tries again.
    pumpBlocked = isScriptPumpSuspended() || !mutex->tryLock();
    if (pumpBlocked)
        return 0;
    int ran = 0;
    while (ran < MaxScriptTasksPerTick && scriptTaskRunner())
        ++ran;
    mutex->unlock();
    return ran;
}

QString ZoPDFLibrary::unsupportedFeatureText(int p_featureType, bool *p_isKnownFeature)
{
    const char *text = nullptr;
    switch (p_featureType) {
    case FPDF_UNSP_DOC_XFAFORM:
        text = QT_TR_NOOP("XFA form");
        break;
    case FPDF_UNSP_DOC_PORTABLECOLLECTION:
        text = QT_TR_NOOP("Portfolios packages / Portable collection");
        break;
    case FPDF_UNSP_DOC_ATTACHMENT:
        text = QT_TR_NOOP("Document attachment");
        break;
    case FPDF_UNSP_DOC_SECURITY:
        text = QT_TR_NOOP("Rights management / Security");
        break;
    case FPDF_UNSP_DOC_SHAREDREVIEW:
        text = QT_TR_NOOP("Shared review");
        break;
    case FPDF_UNSP_DOC_SHAREDFORM_ACROBAT:
        text = QT_TR_NOOP("Shared form (Acrobat)");
        break;
    case FPDF_UNSP_DOC_SHAREDFORM_FILESYSTEM:
        text = QT_TR_NOOP("Shared form (Filesystem)");
        break;
    case FPDF_UNSP_DOC_SHAREDFORM_EMAIL:
        text = QT_TR_NOOP("Shared form (Email)");
        break;
    case FPDF_UNSP_ANNOT_3DANNOT:
        text = QT_TR_NOOP("3D annotation");
        break;
    case FPDF_UNSP_ANNOT_MOVIE:
        text = QT_TR_NOOP("Movie annotation");
        break;
    case FPDF_UNSP_ANNOT_SOUND:
        text = QT_TR_NOOP("Sound annotation");
        break;
    case FPDF_UNSP_ANNOT_SCREEN_MEDIA:
        text = QT_TR_NOOP("Screen media annotation");
        break;
    case FPDF_UNSP_ANNOT_SCREEN_RICHMEDIA:
        text = QT_TR_NOOP("Screen rich media annotation");
        break;
    case FPDF_UNSP_ANNOT_ATTACHMENT:
        text = QT_TR_NOOP("Annotation attachment");
        break;
    case FPDF_UNSP_ANNOT_SIG:
        text = QT_TR_NOOP("Digital signature annotation");
        break;
    default:
        break;
    }
    if (p_isKnownFeature)
        *p_isKnownFeature = text != nullptr;
    return tr(text ? text : QT_TR_NOOP("Unknown"));
}

void ZoPDFLibrary::reportUnsupportedFeature(int p_featureType)
{
    bool known = false;
    const QString description = unsupportedFeatureText(p_featureType, &known);
    emit sUnsupportedFeatureReported(p_featureType, description, known);
}

bool ZoPDFLibrary::isEngineLockHeldByCurrentThread() const
{
    QRecursiveMutex *lock = mutex;
    if (!lock)
        return false;
    // This thread's own try succeeds when the lock is free or already its own; a helper's
    // try right after succeeds only when it is free. A third thread that takes the lock in
    // between can only make the helper fail, so a few rounds settle it.
    for (int round = 0; round < 3; ++round) {
        if (!lock->tryLock())
            return false;
        lock->unlock();
        bool freeElsewhere = false;
        std::thread probe([lock, &freeElsewhere] {
            if (lock->tryLock()) {
                lock->unlock();
                freeElsewhere = true;
            }
        });
        probe.join();
        if (freeElsewhere)
            return false;
    }
    return true;
}
