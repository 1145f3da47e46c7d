// The editable form of an action and its chain.
#include "forms/actions/zopdfaction.h"

#include "engine_ext/fpdf_zoaction.h"
#include "forms/actions/zopdfformresetaction.h"
#include "forms/actions/zopdfformsubmitaction.h"
#include "forms/actions/zopdfgotoaction.h"
#include "forms/actions/zopdfjavascriptaction.h"
#include "forms/actions/zopdflaunchaction.h"
#include "forms/actions/zopdfnamedaction.h"
#include "forms/actions/zopdfremotegotoaction.h"
#include "forms/actions/zopdfuriaction.h"
#include "forms/actions/zopdfunsupportedaction.h"
#include "pdf/zopdflibrary.h"

#include <QMutexLocker>
#include <QSet>

#include <algorithm>
#include <utility>

// One instance is passed by reference through the whole recursion of read, so the duplicate check
// and the action limit cover the entire tree, not one branch.
struct ZoPDFAction::ReadState
{
    QSet<FPDF_ACTION> seen;
    int count = 0;
};

ZoPDFAction::ZoPDFAction(FPDF_DOCUMENT p_document, FPDF_FORMHANDLE p_form, FPDF_ACTION p_action)
    : document(p_document), form(p_form), action(p_action)
{}

ZoPDFAction::~ZoPDFAction() = default;

// Takes the engine lock once for the whole read, as read itself does not lock. The caller owns the
// returned action, which in turn owns its chain; the result is null when the root's kind is
// unknown.
ZoPDFAction *ZoPDFAction::create(FPDF_DOCUMENT p_document, FPDF_FORMHANDLE p_form, FPDF_ACTION p_action)
{
    if (!p_document || !p_action)
        return nullptr;
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    ReadState state;
    return read(p_document, p_form, p_action, state, 0);
}

ZoPDFAction *ZoPDFAction::read(FPDF_DOCUMENT p_document, FPDF_FORMHANDLE p_form, FPDF_ACTION p_action,
                               ReadState &p_state, int p_depth)
{
    // Each action once: a chain that leads back to an action already read (a cycle, or two
    // entries naming one action) is cut there.
    if (p_state.seen.contains(p_action) || p_state.count >= MaxChainActions)
        return nullptr;
    // Recorded before the wrapper is made and before the children are read, so a descendant that
    // points back here is already refused. An action of unknown kind uses up a place too.
    p_state.seen.insert(p_action);
    ++p_state.count;
    ZoPDFAction *wrapper =
        createOfKind(static_cast<int>(FPDFAction_GetType(p_action)), p_document, p_form, p_action);
    // An action at depth MaxChainDepth is still returned, but without its next actions. An unknown
    // kind ends its branch, since there is no wrapper to hang children on.
    if (!wrapper || p_depth >= MaxChainDepth)
        return wrapper;
    const int count = FPDFAction_CountNextActions(p_action);
    // The total is tested again on each pass because the nested read raises it. If the limit were
    // 3, a root with four childless next actions would keep only the first two.
    for (int i = 0; i < count && p_state.count < MaxChainActions; ++i) {
        FPDF_ACTION next = FPDFAction_GetNextAction(p_action, i);
        if (next)
            wrapper->appendNextAction(read(p_document, p_form, next, p_state, p_depth + 1));
    }
    return wrapper;
}

// The engine's type number is compared directly with this class's kinds, so the two numberings
// must agree.
ZoPDFAction *ZoPDFAction::createOfKind(int p_kind, FPDF_DOCUMENT p_document, FPDF_FORMHANDLE p_form,
                                       FPDF_ACTION p_action)
{
    switch (p_kind) {
    case Unsupported:
        return new ZoPDFUnsupportedAction(p_document, p_form, p_action);
    case Goto:
        return new ZoPDFGotoAction(p_document, p_form, p_action);
    case RemoteGoto:
        return new ZoPDFRemoteGotoAction(p_document, p_form, p_action);
    case Uri:
        return new ZoPDFUriAction(p_document, p_form, p_action);
    case Launch:
        return new ZoPDFLaunchAction(p_document, p_form, p_action);
    case Named:
        return new ZoPDFNamedAction(p_document, p_form, p_action);
    case FormReset:
        return new ZoPDFFormResetAction(p_document, p_form, p_action);
    case FormSubmit:
        return new ZoPDFFormSubmitAction(p_document, p_form, p_action);
    case JavaScript:
        return new ZoPDFJavaScriptAction(p_document, p_form, p_action);
    default:
        return nullptr;
    }
}

// Must cover the same kinds as createOfKind: clone gets null for a kind missing here, and that
// action is then left out of the copy together with its chain.
ZoPDFAction *ZoPDFAction::createEmpty(int p_kind)
{
    switch (p_kind) {
    case Unsupported:
        return new ZoPDFUnsupportedAction();
    case Goto:
        return new ZoPDFGotoAction();
    case RemoteGoto:
        return new ZoPDFRemoteGotoAction();
    case Uri:
        return new ZoPDFUriAction();
    case Launch:
        return new ZoPDFLaunchAction();
    case Named:
        return new ZoPDFNamedAction();
    case FormReset:
        return new ZoPDFFormResetAction();
    case FormSubmit:
        return new ZoPDFFormSubmitAction();
    case JavaScript:
        return new ZoPDFJavaScriptAction();
    default:
        return nullptr;
    }
}

// A deep copy: assign calls back into clone for each next action, so the copy owns a separate
// chain, while the engine handles inside are shared with the source.
ZoPDFAction *ZoPDFAction::clone(const ZoPDFAction *p_action)
{
    if (!p_action)
        return nullptr;
    ZoPDFAction *copy = createEmpty(p_action->kind());
    if (copy)
        copy->assign(p_action);
    return copy;
}

void ZoPDFAction::assign(const ZoPDFAction *p_other)
{
    if (p_other == this)
        return;
    // The old chain is destroyed before anything is copied, so p_other must not be part of it.
    // Assigning null resets the handles and the modified flag as well.
    nextActions.clear();
    if (!p_other) {
        document = nullptr;
        form = nullptr;
        action = nullptr;
        modified = false;
        return;
    }
    document = p_other->document;
    form = p_other->form;
    action = p_other->action;
    modified = p_other->modified;
    for (const std::unique_ptr<ZoPDFAction> &next : p_other->nextActions)
        appendNextAction(clone(next.get()));
}

// Only a bound action records the change; for one that is not bound the call does nothing.
void ZoPDFAction::markModified()
{
    if (isBound())
        modified = true;
}

void ZoPDFAction::copyContentTo(FPDF_DOCUMENT p_document, FPDF_ACTION p_target) const
{
    // Does nothing for a changed action, whose engine original no longer matches it; writeTo sends
    // those through writeContent instead.
    if (!isUnchanged() || !p_document || !p_target)
        return;
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    FPDFAction_CopyContent(p_target, action);
}

void ZoPDFAction::writeTo(FPDF_DOCUMENT p_document, FPDF_ACTION p_target) const
{
    if (!p_document || !p_target)
        return;
    // The mutex has to be recursive: copyContentTo and the nested writeTo calls lock it again on
    // the same thread while it is held here.
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    if (isUnchanged())
        copyContentTo(p_document, p_target);
    else
        writeContent(p_document, p_target);
    // The setters and the copy emptied the target, its old `Next` included.
    for (const std::unique_ptr<ZoPDFAction> &next : nextActions) {
        // Each next action gets a new entry in the target, which is then filled by the same
        // method, so the chain is written depth first. An entry that cannot be appended is skipped
        // with everything below it, and the following ones are still tried.
        const int index = FPDFAction_AppendNextAction(p_target);
        if (index < 0)
            continue;
        if (FPDF_ACTION child = FPDFAction_GetNextAction(p_target, index))
            next->writeTo(p_document, child);
    }
}

void ZoPDFAction::clearNextActions()
{
    nextActions.clear();
}

// The returned pointer stays owned by the list and is valid only until that entry is removed or
// the list is cleared. An index out of range gives null.
ZoPDFAction *ZoPDFAction::nextAction(int p_index) const
{
    return p_index >= 0 && p_index < nextActionCount() ? nextActions[static_cast<size_t>(p_index)].get() : nullptr;
}

namespace {

// Compares addresses, not contents, so an equal copy of an entry is not found. A null p_action
// gives -1, as appendNextAction keeps nulls out of the list.
template <typename List>
int indexIn(const List &p_list, const ZoPDFAction *p_action)
{
    const auto found = std::find_if(p_list.begin(), p_list.end(),
                                    [&](const std::unique_ptr<ZoPDFAction> &p_entry) { return p_entry.get() == p_action; });
    return found == p_list.end() ? -1 : static_cast<int>(found - p_list.begin());
}

} // namespace

// Takes ownership of p_action. A pointer already in this list is ignored, because two unique_ptr
// entries for one object would delete it twice; null is ignored too, so callers can pass the
// result of read or clone unchecked.
void ZoPDFAction::appendNextAction(ZoPDFAction *p_action)
{
    if (!p_action || indexIn(nextActions, p_action) >= 0)
        return;
    nextActions.emplace_back(p_action);
}

bool ZoPDFAction::moveNextActionUp(ZoPDFAction *p_action)
{
    const int index = indexIn(nextActions, p_action);
    // Covers both refusals: -1 for an action not in the list and 0 for the first entry, which has
    // nothing above it.
    if (index < 1)
        return false;
    std::swap(nextActions[static_cast<size_t>(index)], nextActions[static_cast<size_t>(index - 1)]);
    return true;
}

bool ZoPDFAction::moveNextActionDown(ZoPDFAction *p_action)
{
    const int index = indexIn(nextActions, p_action);
    // The last entry cannot move down: of three entries, index 2 is refused and index 1 changes
    // places with it.
    if (index < 0 || index >= nextActionCount() - 1)
        return false;
    std::swap(nextActions[static_cast<size_t>(index)], nextActions[static_cast<size_t>(index + 1)]);
    return true;
}

bool ZoPDFAction::removeNextAction(ZoPDFAction *p_action)
{
    const int index = indexIn(nextActions, p_action);
    if (index < 0)
        return false;
    // Erasing the entry also deletes the action with its own chain, so p_action must not be used
    // after a true result.
    nextActions.erase(nextActions.begin() + index);
    return true;
}
