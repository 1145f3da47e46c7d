// The interaction manager's side of a document view: nothing to select without one.
#include "view/zopdfinteractionmanagerinterface.h"

ZoPDFInteractionManagerInterface::ZoPDFInteractionManagerInterface(QObject *p_parent) : QObject(p_parent) {}

ZoPDFInteractionManagerInterface::~ZoPDFInteractionManagerInterface() = default;

void ZoPDFInteractionManagerInterface::activateSingleView(ZoPDFDocumentSingleView *) {}

void ZoPDFInteractionManagerInterface::deactivateSingleView(ZoPDFDocumentSingleView *) {}

void ZoPDFInteractionManagerInterface::clearSelection() {}

void ZoPDFInteractionManagerInterface::onChangeReport(const ZoPDFChangeReport &) {}
