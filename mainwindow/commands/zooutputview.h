// The step saving and printing share before they write a document out: which view's
// document it is, and no selection marks of that view in what is written.
#pragma once

class ZoMainWidget;
class ZoPDFDocumentView;
class ZoPDFDocumentViewArguments;

namespace ZoOutputView {

// The view whose document goes out: the one p_given names when p_fromArguments (none
// given: null), else the main widget's active view. Its selections are cleared and it
// repaints, so that no selection mark reaches the output. Null when that view holds no
// document.
ZoPDFDocumentView *prepare(ZoMainWidget *p_mainWidget, bool p_fromArguments, const ZoPDFDocumentViewArguments *p_given);

} // namespace ZoOutputView
