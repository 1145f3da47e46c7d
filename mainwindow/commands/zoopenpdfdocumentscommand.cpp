// Opens PDF documents.
#include "mainwindow/commands/zoopenpdfdocumentscommand.h"

ZoOpenPDFDocumentsCommand::ZoOpenPDFDocumentsCommand(ZoCommandContext *p_context, bool p_withDialog)
    : ZoCommand(100 + (p_withDialog ? 1 : 0), p_context), dialog(p_withDialog)
{
}

ZoOpenPDFDocumentsCommand::~ZoOpenPDFDocumentsCommand() = default;

int ZoOpenPDFDocumentsCommand::execute()
{
    auto *args = argumentsAs<Arguments>();
    if (arguments() && !args)
        return ResultWrongArguments;
    if (args)
        requested += args->filePaths;
    return ResultNothingDone;
}
