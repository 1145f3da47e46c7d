// The installed creator of tools, formatting and managers.
#include "view/zopdfinteractionfactory.h"

namespace {

// Holds a single process-wide set of callbacks and sends each create call through it. Whatever is
// installed at the moment of the call decides the result, so objects made earlier are unaffected
// by a later change.
ZoPDFInteractionFactory::Creator &installedCreator()
{
    // Constructed on first use, so installing from another file's static initialiser does not
    // depend on initialisation order.
    static ZoPDFInteractionFactory::Creator creator;
    return creator;
}

} // namespace

void ZoPDFInteractionFactory::setCreator(const Creator &p_creator)
{
    // The whole set is replaced, not merged: a part left empty here drops the one installed
    // before.
    installedCreator() = p_creator;
}

const ZoPDFInteractionFactory::Creator &ZoPDFInteractionFactory::creator()
{
    return installedCreator();
}

QList<ZoPDFTool *> ZoPDFInteractionFactory::createTools(ZoPDFDocumentView *p_documentView)
{
    const Creator &made = creator();
    // Calling an empty std::function throws std::bad_function_call, hence the test first.
    return made.tools ? made.tools(p_documentView) : QList<ZoPDFTool *>();
}

ZoPDFToolFormatting *ZoPDFInteractionFactory::createCommentToolFormatting(ZoPDFDocumentView *p_documentView)
{
    const Creator &made = creator();
    return made.commentToolFormatting ? made.commentToolFormatting(p_documentView) : nullptr;
}

ZoPDFInteractionManagerInterface *ZoPDFInteractionFactory::createInteractionManager(ZoPDFDocumentView *p_documentView)
{
    const Creator &made = creator();
    return made.interactionManager ? made.interactionManager(p_documentView) : nullptr;
}

ZoPDFCommentPopupManagerInterface *ZoPDFInteractionFactory::createCommentPopupManager(ZoPDFDocumentView *p_documentView)
{
    const Creator &made = creator();
    return made.commentPopupManager ? made.commentPopupManager(p_documentView) : nullptr;
}
