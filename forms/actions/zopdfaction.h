// The editable form of a document's action with the actions that follow it (its `Next`
// chain, a tree): read from the engine, edited in memory, written into a new action. A
// wrapper read from an action and left unedited writes by copying that action's keys, so
// whatever the program does not edit survives unchanged.
#pragma once

#include "engine/fpdf_view.h"

#include <memory>
#include <vector>

class ZoPDFAction
{
public:
    enum Kind
    {
        Unsupported = 0,
        Goto = 1,
        RemoteGoto = 2,
        Uri = 3,
        Launch = 4,
        Named = 5,
        FormReset = 6,
        FormSubmit = 7,
        JavaScript = 8,
        KindCount = 9
    };

    // A file may chain more than this, or chain its actions into a cycle: reading takes each
    // action once, at most this many in all and this many levels deep.
    static constexpr int MaxChainActions = 1000;
    static constexpr int MaxChainDepth = 64;

    virtual ~ZoPDFAction();
    ZoPDFAction(const ZoPDFAction &) = delete;
    ZoPDFAction &operator=(const ZoPDFAction &) = delete;

    // A new wrapper read from the action, with its chain; null for a null document or action.
    // The form handle resolves the fields of form actions. The caller holds the engine lock.
    static ZoPDFAction *create(FPDF_DOCUMENT p_document, FPDF_FORMHANDLE p_form, FPDF_ACTION p_action);
    // A new unbound wrapper of the kind with its defaults; null outside 0..8.
    static ZoPDFAction *createEmpty(int p_kind);
    // A new wrapper bound as p_action is, with its data and a chain of clones; null for null.
    static ZoPDFAction *clone(const ZoPDFAction *p_action);

    // Takes over the other's binding, modified mark, data (when it is of the same class;
    // else the defaults) and, as clones, its chain. Null clears the binding and the chain.
    virtual void assign(const ZoPDFAction *p_other);
    // The engine's raw action type (0..18).
    virtual int engineType() const = 0;
    virtual int kind() const = 0;
    // Writes this action and its chain into p_target, an action the caller has just made
    // for it. Every action an unchanged wrapper of the tree is bound to must still be in the
    // document. The caller holds the engine lock.
    virtual void writeTo(FPDF_DOCUMENT p_document, FPDF_ACTION p_target) const;

    bool isBound() const { return document && action; }
    bool isUnchanged() const { return isBound() && !modified; }
    // Only a bound wrapper can be modified: an unbound one always writes its data.
    void markModified();
    // Copies the keys (but `Next`) of the bound action into p_target when this wrapper is
    // unchanged; nothing otherwise, and nothing when the bound action left the document.
    void copyContentTo(FPDF_DOCUMENT p_document, FPDF_ACTION p_target) const;

    FPDF_DOCUMENT engineDocument() const { return document; }
    FPDF_ACTION engineAction() const { return action; }

    void clearNextActions();
    int nextActionCount() const { return static_cast<int>(nextActions.size()); }
    // Null outside 0..count-1.
    ZoPDFAction *nextAction(int p_index) const;
    // Takes ownership; null and a wrapper already in the list are ignored.
    void appendNextAction(ZoPDFAction *p_action);
    // False, changing nothing, when the wrapper is absent or already first (last).
    bool moveNextActionUp(ZoPDFAction *p_action);
    bool moveNextActionDown(ZoPDFAction *p_action);
    // Takes the wrapper out and deletes it; false when it is absent.
    bool removeNextAction(ZoPDFAction *p_action);

protected:
    // Unbound.
    ZoPDFAction() = default;
    ZoPDFAction(FPDF_DOCUMENT p_document, FPDF_FORMHANDLE p_form, FPDF_ACTION p_action);

    // Writes the own data through the engine's setters (each empties the target first).
    virtual void writeContent(FPDF_DOCUMENT p_document, FPDF_ACTION p_target) const = 0;

    FPDF_FORMHANDLE formHandle() const { return form; }

private:
    struct ReadState;
    static ZoPDFAction *read(FPDF_DOCUMENT p_document, FPDF_FORMHANDLE p_form, FPDF_ACTION p_action,
                             ReadState &p_state, int p_depth);
    static ZoPDFAction *createOfKind(int p_kind, FPDF_DOCUMENT p_document, FPDF_FORMHANDLE p_form,
                                     FPDF_ACTION p_action);

    std::vector<std::unique_ptr<ZoPDFAction>> nextActions;
    FPDF_DOCUMENT document = nullptr;
    FPDF_FORMHANDLE form = nullptr;
    FPDF_ACTION action = nullptr;
    bool modified = false;
};
