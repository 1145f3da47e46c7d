// The installed check of actions.
#include "view/zopdfactionsecuritygate.h"

namespace {

// One pointer for the whole program, shared by all views and not guarded by a lock.
ZoPDFActionSecurityGate::CheckFunction installed = nullptr;

} // namespace

void ZoPDFActionSecurityGate::setCheckFunction(CheckFunction p_function)
{
    installed = p_function;
}

ZoPDFActionSecurityGate::CheckFunction ZoPDFActionSecurityGate::checkFunction()
{
    return installed;
}

bool ZoPDFActionSecurityGate::check(QWidget *p_parent, int p_kind, const QString &p_target,
                                    ZoPDFDocumentView *p_documentView)
{
    // The pointer is tested first, so a null function is not called and the answer is false.
    return installed && installed(p_parent, p_kind, p_target, p_documentView);
}
