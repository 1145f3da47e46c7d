// Actions as Qt values, and the small mappings that travel with them.
#include "pdf/zopdfactionhelper.h"

#include "engine/fpdf_doc.h"
#include "engine_ext/fpdf_zoaction.h"
#include "pdf/zopdfenginestrings.h"
#include "pdf/zopdflibrary.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QSet>

namespace ZoPDFActionHelper {

namespace {

// Reads and writes PDF actions through the engine's C interface and hands the results out as Qt
// strings and lists, next to a few number and name mappings that need no engine. The string
// readers and the destination writer return early on a null handle and otherwise hold the engine
// mutex for the whole call. The walk over follow-up actions recurses without locking and relies on
// actionChain to hold the mutex and to supply an empty seen set. Numbers outside a mapping's range
// come back as -1 or as an empty string.
void collectChain(FPDF_ACTION p_action, QList<FPDF_ACTION> &p_chain, QSet<FPDF_ACTION> &p_seen, int p_depth)
{
    // The seen set stops cycles; the depth bound keeps a long honest chain from exhausting
    // the stack.
    if (!p_action || p_seen.contains(p_action) || p_depth > 1000)
        return;
    p_chain.append(p_action);
    p_seen.insert(p_action);
    const int count = FPDFAction_CountNextActions(p_action);
    for (int i = 0; i < count; ++i)
        collectChain(FPDFAction_GetNextAction(p_action, i), p_chain, p_seen, p_depth + 1);
}

} // namespace

void setDestination(FPDF_DOCUMENT p_document, FPDF_ACTION p_action, const ZoPDFDestination &p_destination)
{
    if (!p_document || !p_action)
        return;
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    int hasValue[4];
    float values[4];
    // The two arrays run side by side, a flag and a value for each parameter, with room for four;
    // the count tells the engine how many to use.
    const int count = p_destination.engineParameters(hasValue, values);
    FPDFAction_SetExplicitDest(p_document, p_action, p_destination.pageIndex(), p_destination.viewType(), count,
                               hasValue, values);
}

QString actionTypeName(int p_rawType, bool p_longForm, bool p_empty)
{
    // Both tables are indexed by the raw type and must keep the same order and length, 19 entries
    // each. The macro only marks the texts for translation; the lookup in the current language
    // happens at each call.
    static const char *const longNames[] = {
        nullptr,
        QT_TRANSLATE_NOOP("ZoPDFActionHelper", "Go to this document's destination"),
        QT_TRANSLATE_NOOP("ZoPDFActionHelper", "Go to another document's destination"),
        QT_TRANSLATE_NOOP("ZoPDFActionHelper", "Go to embedded document destination"),
        QT_TRANSLATE_NOOP("ZoPDFActionHelper", "Launch/open file"),
        QT_TRANSLATE_NOOP("ZoPDFActionHelper", "Read article thread"),
        QT_TRANSLATE_NOOP("ZoPDFActionHelper", "Open web URI"),
        QT_TRANSLATE_NOOP("ZoPDFActionHelper", "Play sound"),
        QT_TRANSLATE_NOOP("ZoPDFActionHelper", "Play/stop/pause/resume movie"),
        QT_TRANSLATE_NOOP("ZoPDFActionHelper", "Show/hide annotations"),
        QT_TRANSLATE_NOOP("ZoPDFActionHelper", "Perform named application action"),
        QT_TRANSLATE_NOOP("ZoPDFActionHelper", "Send form data to URL"),
        QT_TRANSLATE_NOOP("ZoPDFActionHelper", "Reset form fields to defaults"),
        QT_TRANSLATE_NOOP("ZoPDFActionHelper", "Import form field values from file"),
        QT_TRANSLATE_NOOP("ZoPDFActionHelper", "Execute javascript"),
        QT_TRANSLATE_NOOP("ZoPDFActionHelper", "Set state of optional content groups"),
        QT_TRANSLATE_NOOP("ZoPDFActionHelper", "Control multimedia content playing"),
        QT_TRANSLATE_NOOP("ZoPDFActionHelper", "Control document transition drawing during actions"),
        QT_TRANSLATE_NOOP("ZoPDFActionHelper", "Set current view of 3D annotation"),
    };
    static const char *const shortNames[] = {
        nullptr,
        QT_TRANSLATE_NOOP("ZoPDFActionHelper", "Goto"),
        QT_TRANSLATE_NOOP("ZoPDFActionHelper", "Goto remote"),
        QT_TRANSLATE_NOOP("ZoPDFActionHelper", "Goto embedded"),
        QT_TRANSLATE_NOOP("ZoPDFActionHelper", "Launch"),
        QT_TRANSLATE_NOOP("ZoPDFActionHelper", "Thread"),
        QT_TRANSLATE_NOOP("ZoPDFActionHelper", "URI"),
        QT_TRANSLATE_NOOP("ZoPDFActionHelper", "Sound"),
        QT_TRANSLATE_NOOP("ZoPDFActionHelper", "Movie"),
        QT_TRANSLATE_NOOP("ZoPDFActionHelper", "Show/hide"),
        QT_TRANSLATE_NOOP("ZoPDFActionHelper", "Named "),
        QT_TRANSLATE_NOOP("ZoPDFActionHelper", "Submit form"),
        QT_TRANSLATE_NOOP("ZoPDFActionHelper", "Reset form"),
        QT_TRANSLATE_NOOP("ZoPDFActionHelper", "Import data"),
        QT_TRANSLATE_NOOP("ZoPDFActionHelper", "Javascript"),
        QT_TRANSLATE_NOOP("ZoPDFActionHelper", "Set OCG state"),
        QT_TRANSLATE_NOOP("ZoPDFActionHelper", "Rendition"),
        QT_TRANSLATE_NOOP("ZoPDFActionHelper", "Transition"),
        QT_TRANSLATE_NOOP("ZoPDFActionHelper", "Goto 3D View"),
    };
    // 18 is the last index of both tables, so any other number would read outside them.
    if (p_rawType < 0 || p_rawType > 18)
        return QString();
    // Type 0 has no table text. Here p_empty chooses between "empty" and "unknown"; for the other
    // types it is ignored. Returning here also keeps the null entries at index 0 away from
    // translate().
    if (p_rawType == 0) {
        if (p_empty)
            return p_longForm ? QCoreApplication::translate("ZoPDFActionHelper", "Empty action")
                              : QCoreApplication::translate("ZoPDFActionHelper", "Empty");
        return p_longForm ? QCoreApplication::translate("ZoPDFActionHelper", "Unknown action")
                          : QCoreApplication::translate("ZoPDFActionHelper", "Unknown");
    }
    // Type 6, for example, gives "Open web URI" in the long form and "URI" in the short one,
    // before translation.
    return QCoreApplication::translate("ZoPDFActionHelper",
                                       p_longForm ? longNames[p_rawType] : shortNames[p_rawType]);
}

QString filePath(FPDF_ACTION p_action)
{
    if (!p_action)
        return QString();
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    // File paths, URIs and named-action names are decoded as UTF-8, JavaScript and named
    // destinations as UTF-16LE. Each reader must keep the decoder that fits its engine call, or
    // the text comes out garbled.
    return ZoPDFEngineStrings::fromUtf8(ZoPDFEngineStrings::readBytes(
        [&](void *p_buffer, unsigned long p_length) { return FPDFAction_GetFilePath(p_action, p_buffer, p_length); }));
}

QString javaScript(FPDF_ACTION p_action)
{
    if (!p_action)
        return QString();
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    return ZoPDFEngineStrings::fromUtf16Le(ZoPDFEngineStrings::readBytes([&](void *p_buffer, unsigned long p_length) {
        return FPDFAction_GetJavaScript(p_action, p_buffer, p_length);
    }));
}

QString namedActionName(FPDF_ACTION p_action)
{
    if (!p_action)
        return QString();
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    return ZoPDFEngineStrings::fromUtf8(ZoPDFEngineStrings::readBytes([&](void *p_buffer, unsigned long p_length) {
        return FPDFAction_GetNamedActionName(p_action, p_buffer, p_length);
    }));
}

QString namedDestination(FPDF_ACTION p_action)
{
    if (!p_action)
        return QString();
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    return ZoPDFEngineStrings::fromUtf16Le(ZoPDFEngineStrings::readBytes(
        [&](void *p_buffer, unsigned long p_length) { return FPDFAction_GetNamedDest(p_action, p_buffer, p_length); }));
}

QString uri(FPDF_DOCUMENT p_document, FPDF_ACTION p_action)
{
    // The engine needs the document as well to read a URI, so either null handle gives an empty
    // string.
    if (!p_document || !p_action)
        return QString();
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    return ZoPDFEngineStrings::fromUtf8(ZoPDFEngineStrings::readBytes([&](void *p_buffer, unsigned long p_length) {
        return FPDFAction_GetURIPath(p_document, p_action, p_buffer, p_length);
    }));
}

void actionChain(FPDF_ACTION p_action, QList<FPDF_ACTION> &p_chain)
{
    // Cleared before anything else, so a null action leaves an empty list and not the result of an
    // earlier call.
    p_chain.clear();
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    QSet<FPDF_ACTION> seen;
    // An action A with follow-ups B and C, where B leads on to D, gives the order A, B, D, C.
    collectChain(p_action, p_chain, seen, 0);
}

} // namespace ZoPDFActionHelper

int annotationStateFromEngine(int p_engineState)
{
    // The engine's numbers lie two above the review states: 2 becomes 0 and 9 becomes 7, while 1
    // or 10 gives -1.
    return (p_engineState >= 2 && p_engineState <= 9) ? p_engineState - 2 : -1;
}

int annotationStateToEngine(int p_state)
{
    // The inverse shift: 0 becomes 2 and 7 becomes 9. A state outside 0..7 gives -1, which callers
    // have to handle before passing it to the engine.
    return (p_state >= 0 && p_state <= 7) ? p_state + 2 : -1;
}

int oppositeHandleIndex(int p_handle)
{
    // With eight handles the opposite one is four steps on, wrapping at 8: handle 1 gives 5, and
    // handle 6 gives 10 % 8 = 2.
    return (p_handle >= 0 && p_handle <= 7) ? (p_handle + 4) % 8 : -1;
}

int oppositeHandleIndexOfGrip(int p_grip)
{
    // Grip 9 is treated as handle 7 and gives 3, grip 10 as handle 0 and gives 4. Grips 0..7 go
    // through unchanged, and grip 8 fails the range check and gives -1.
    if (p_grip == 9)
        return oppositeHandleIndex(7);
    if (p_grip == 10)
        return oppositeHandleIndex(0);
    return oppositeHandleIndex(p_grip);
}

QString documentInfoKey(int p_index)
{
    // These are entry names of the PDF information dictionary, so they are matched literally and
    // never translated. A key's position in the list is its index.
    static const char *const keys[] = {"Title",   "Author",   "Subject",      "Keywords",
                                       "Creator", "Producer", "CreationDate", "ModDate"};
    return (p_index >= 0 && p_index < 8) ? QString::fromLatin1(keys[p_index]) : QString();
}
