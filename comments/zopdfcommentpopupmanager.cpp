// The pop-ups of a document view, their shared editor, commits and change reports.
#include "comments/zopdfcommentpopupmanager.h"

#include "app/commands/zocommanddatakeys.h"
#include "app/commands/zocommandids.h"
#include "app/commands/zocommandmanager.h"
#include "comments/zopdfcommentpopup.h"
#include "pdf/zoannotationreportextrainfos.h"
#include "pdf/zofpdfzoannotationreportentity.h"
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdfchangereport.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdfrichtextdocument.h"
#include "view/zopdfcursorlayers.h"
#include "view/zopdfdocsingleviewtransformgraph.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdfinteractionfactory.h"

#include <QMouseEvent>
#include <QMutexLocker>
#include <QPalette>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>

namespace {

using Graph = ZoPDFDocSingleViewTransformGraph;

// The result may be null when there is no library instance. QMutexLocker takes a null mutex and
// then locks nothing, so callers pass it on unchecked.
QRecursiveMutex *engineMutex()
{
    ZoPDFLibrary *library = ZoPDFLibrary::instance();
    return library ? library->engineMutex() : nullptr;
}

// popupsOfPage() returns a reference, so its empty answer needs a list that outlives the call.
const QList<ZoPDFCommentPopup *> &emptyList()
{
    static const QList<ZoPDFCommentPopup *> none;
    return none;
}

// The commands the editor's character format is shown in and set from.
const QList<ZoCommandId> &textFormatCommands()
{
    static const QList<ZoCommandId> ids{ZoCommandIds::CommentTextFont,     ZoCommandIds::CommentTextSize,
                                        ZoCommandIds::commentTextStyle(0), ZoCommandIds::commentTextStyle(1),
                                        ZoCommandIds::commentTextStyle(2), ZoCommandIds::commentTextStyle(3),
                                        ZoCommandIds::CommentTextColor};
    return ids;
}

} // namespace

// Builds one editor for all pop-ups. It starts hidden and without a parent; placeEditor() later
// makes it a child of the host view. The document view may be null, in which case there is no
// document to listen to.
ZoPDFCommentPopupManager::ZoPDFCommentPopupManager(ZoPDFDocumentView *p_documentView) : documentView(p_documentView)
{
    textEdit = new QTextEdit();
    // Markup from the file and pasted markup alike are laid out by a document that loads no
    // resource they name.
    textEdit->setDocument(new ZoPDFRichTextDocument(textEdit));
    textEdit->setFrameShape(QFrame::NoFrame);
    textEdit->hide();
    QPalette palette = textEdit->palette();
    palette.setColor(QPalette::Highlight, QColor(100, 150, 255));
    palette.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    textEdit->setPalette(palette);
    // The signal also fires when setCurrentPopup() loads a text, which is why the slot checks
    // settingText.
    connect(textEdit, &QTextEdit::textChanged, this, &ZoPDFCommentPopupManager::onPopupTextEditTextChanged);
    connect(textEdit, &QTextEdit::cursorPositionChanged, this,
            &ZoPDFCommentPopupManager::onPopupTextEditCursorPositionChanged);
    connect(textEdit, &QTextEdit::currentCharFormatChanged, this,
            &ZoPDFCommentPopupManager::onPopupTextEditCurrentCharFormatChanged);
    // Text still waiting out its pause is written before the document is saved, so the saved file
    // has the last edits.
    if (ZoPDFDocument *document = documentView ? documentView->pdfDocument() : nullptr)
        connect(document, &ZoPDFDocument::sBeforeSave, this, &ZoPDFCommentPopupManager::commitPendingText);
}

// Takes things down in order of use: first the current pop-up, whose pending text is read from the
// editor, then the editor, then the pop-ups.
ZoPDFCommentPopupManager::~ZoPDFCommentPopupManager()
{
    if (current)
        setCurrentPopup(nullptr);
    // As a child of the host the editor can be destroyed together with that view, so the pointer
    // may already be null here.
    if (textEdit) {
        // Disconnected first, so that nothing the editor emits while it goes reaches the slots of
        // a manager that is being destroyed.
        textEdit->disconnect(this);
        textEdit->hide();
        textEdit->setParent(nullptr);
        delete textEdit.data();
    }
    for (const QList<ZoPDFCommentPopup *> &list : qAsConst(popupsByPage))
        qDeleteAll(list);
    popupsByPage.clear();
    builtPages.clear();
}

// Reads the current set of creators, replaces the one for the pop-up manager and stores the set
// again, so the other entries stay as they were.
void ZoPDFCommentPopupManager::install()
{
    ZoPDFInteractionFactory::Creator creator = ZoPDFInteractionFactory::creator();
    creator.commentPopupManager = [](ZoPDFDocumentView *p_documentView) -> ZoPDFCommentPopupManagerInterface * {
        return new ZoPDFCommentPopupManager(p_documentView);
    };
    ZoPDFInteractionFactory::setCreator(creator);
}

// Pop-ups of a page are built when the page is first asked for. The reference points into
// popupsByPage, so code that runs handlers while walking the list takes a copy first.
const QList<ZoPDFCommentPopup *> &ZoPDFCommentPopupManager::popupsOfPage(int p_page)
{
    ZoPDFDocument *document = documentView ? documentView->pdfDocument() : nullptr;
    if (!document || p_page < 0 || p_page >= document->pageCount())
        return emptyList();
    if (!builtPages.contains(p_page)) {
        // Held until the block ends, so that reading the pairs and creating their pop-ups happen
        // under one lock. The mutex is recursive, so a caller may already hold it.
        QMutexLocker locker(engineMutex());
        FPDF_DOCUMENT engineDocument = document->engineDocument();
        if (!engineDocument)
            return emptyList();
        // Set only once there is an engine document: without one the page stays unbuilt and is
        // tried again on the next call. A page without pop-ups is marked too, and is not read
        // again.
        builtPages.insert(p_page);
        QList<ZoPDFAnnotationHelper::PopupPair> pairs;
        ZoPDFAnnotationHelper::popupPairs(engineDocument, p_page, pairs);
        QList<ZoPDFCommentPopup *> &list = popupsByPage[p_page];
        for (const ZoPDFAnnotationHelper::PopupPair &pair : qAsConst(pairs))
            list << createPopup(engineDocument, pair.first, pair.second, p_page);
    }
    const auto found = popupsByPage.constFind(p_page);
    return found == popupsByPage.constEnd() ? emptyList() : *found;
}

// Compares handles, not contents, and builds the page's list if that has not happened yet. Null
// means the page has no such pop-up or the handle was null.
ZoPDFCommentPopup *ZoPDFCommentPopupManager::findPopup(FPDF_ZOANNOTATION p_popup, int p_page)
{
    if (!p_popup)
        return nullptr;
    for (ZoPDFCommentPopup *popup : popupsOfPage(p_page)) {
        if (popup->popupAnnotation() == p_popup)
            return popup;
    }
    return nullptr;
}

// The caller has to put the result into popupsByPage, as the destructor deletes what it finds
// there. The connections are direct: a slot has finished, with any change of the current pop-up,
// before the emitting pop-up goes on.
ZoPDFCommentPopup *ZoPDFCommentPopupManager::createPopup(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_popup,
                                                         FPDF_ZOANNOTATION p_parent, int p_page)
{
    auto *popup = new ZoPDFCommentPopup(p_document, p_popup, p_parent, p_page);
    connect(popup, &ZoPDFCommentPopup::sRequestFocus, this, &ZoPDFCommentPopupManager::onPopupFocusRequested,
            Qt::DirectConnection);
    connect(popup, &ZoPDFCommentPopup::sRequiredCursorChanged, this,
            &ZoPDFCommentPopupManager::onPopupRequiredCursorChanged, Qt::DirectConnection);
    connect(popup, &ZoPDFCommentPopup::sTextChangedDelayed, this, &ZoPDFCommentPopupManager::onPopupTextChangedDelayed,
            Qt::DirectConnection);
    return popup;
}

// Expects a pop-up that is no longer in a page list nor current; deletedAnnotations() sees to
// both. Disconnecting first keeps signals sent during destruction away from the manager.
void ZoPDFCommentPopupManager::deletePopup(ZoPDFCommentPopup *p_popup)
{
    if (!p_popup)
        return;
    disconnect(p_popup, nullptr, this, nullptr);
    delete p_popup;
}

// Each view is connected once, however often it paints or gets mouse events; without the set
// onViewDestroyed() would run many times for one view.
void ZoPDFCommentPopupManager::watchView(ZoPDFDocumentSingleView *p_view)
{
    if (!p_view || watchedViews.contains(p_view))
        return;
    watchedViews.insert(p_view);
    connect(p_view, &QObject::destroyed, this, &ZoPDFCommentPopupManager::onViewDestroyed);
}

void ZoPDFCommentPopupManager::onViewDestroyed(QObject *p_view)
{
    // Forgetting the address also matters for later: a new view may be created at the same one and
    // must be connected again.
    watchedViews.remove(p_view);
    // Only the address is used: the view is half gone.
    for (const QList<ZoPDFCommentPopup *> &list : qAsConst(popupsByPage)) {
        for (ZoPDFCommentPopup *popup : list)
            popup->forgetView(p_view);
    }
}

// Makes the view the host, the one pane that carries the editor. Activating the present host again
// changes nothing.
void ZoPDFCommentPopupManager::onSingleViewActivated(ZoPDFDocumentSingleView *p_view)
{
    if (!p_view || p_view == host)
        return;
    host = p_view;
    watchView(p_view);
    placeEditor();
}

// A view that is no longer the host is ignored, so when pane B is activated before pane A is
// deactivated, B remains the host. With no host, placeEditor() hides the editor and takes it out
// of the view.
void ZoPDFCommentPopupManager::onSingleViewDeactivated(ZoPDFDocumentSingleView *p_view)
{
    if (!p_view || p_view != host)
        return;
    host = nullptr;
    placeEditor();
}

// Offers the event to the current pop-up first, then to the others page by page, until one accepts
// it. The event must arrive with its accepted flag cleared: Qt creates events accepted, and
// routing would then stop after the first pop-up asked.
template <typename Handler>
void ZoPDFCommentPopupManager::route(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event, Handler p_handler)
{
    watchView(p_view);
    // Copies: a handler may change the current pop-up.
    const QList<int> pages = p_view->visiblePages();
    // Kept apart from current, because a handler may make another pop-up current; the loop must
    // skip the one that was already asked, not the new one.
    ZoPDFCommentPopup *first = current;
    if (first && pages.contains(first->pageIndex())) {
        p_handler(first);
        if (p_event->isAccepted())
            return;
    }
    for (int page : pages) {
        const QList<ZoPDFCommentPopup *> list = popupsOfPage(page);
        // Backwards, since paintPopups() paints the list forwards: of two overlapping pop-ups the
        // later one lies on top and has to get the mouse first.
        for (int i = list.size() - 1; i >= 0; --i) {
            if (list.at(i) == first)
                continue;
            p_handler(list.at(i));
            if (p_event->isAccepted())
                return;
        }
    }
}

void ZoPDFCommentPopupManager::singleViewMouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_view || !p_event)
        return;
    route(p_view, p_event, [&](ZoPDFCommentPopup *p_popup) { p_popup->mouseMoveEvent(p_view, p_event); });
    // The pop-ups tell their cursors to the host; another pane shows its own.
    if (p_view != host)
        updatePopupCursor(p_view);
}

void ZoPDFCommentPopupManager::singleViewMousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_view || !p_event)
        return;
    route(p_view, p_event, [&](ZoPDFCommentPopup *p_popup) { p_popup->mousePressEvent(p_view, p_event); });
    // A left click that no pop-up took ends the editing; setCurrentPopup() commits what is
    // pending. Other buttons leave the current pop-up as it is.
    if (!p_event->isAccepted() && p_event->button() == Qt::LeftButton) {
        if (current)
            setCurrentPopup(nullptr);
        p_view->requestRepaint();
    }
}

void ZoPDFCommentPopupManager::singleViewMouseReleaseEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_view || !p_event)
        return;
    route(p_view, p_event, [&](ZoPDFCommentPopup *p_popup) { p_popup->mouseReleaseEvent(p_view, p_event); });
}

void ZoPDFCommentPopupManager::singleViewEnterEvent(ZoPDFDocumentSingleView *p_view, QEvent *)
{
    updatePopupCursor(p_view);
}

// Paints the other pop-ups in list order and the current one last, so it lies on top, matching the
// order in which route() asks them.
void ZoPDFCommentPopupManager::paintPopups(ZoPDFDocumentSingleView *p_view, QPainter *p_painter)
{
    if (!p_view || !p_painter)
        return;
    watchView(p_view);
    // Each view keeps its own geometry; only the host's paint decides where the editor goes.
    const bool isHost = p_view == host;
    // Cleared before each paint of the host and set again only if the current pop-up's page is
    // visible. Scrolling that page away thus hides the editor.
    if (isHost)
        currentPainted = false;
    const QList<int> pages = p_view->visiblePages();
    for (int page : pages) {
        const QList<ZoPDFCommentPopup *> list = popupsOfPage(page);
        for (ZoPDFCommentPopup *popup : list) {
            if (popup != current)
                popup->paint(p_view, p_painter);
        }
    }
    if (current && pages.contains(current->pageIndex())) {
        current->paint(p_view, p_painter);
        if (isHost)
            currentPainted = true;
    }
    // Comes after the painting, because the editor is placed by the geometry and by the
    // currentPainted flag that this paint has left.
    if (isHost)
        placeEditor();
}

// Moves the editor from one pop-up to another, or to none. The old text has to be committed before
// the new one is loaded, as both use the same editor. Passing false for p_commit drops pending
// text.
void ZoPDFCommentPopupManager::setCurrentPopup(ZoPDFCommentPopup *p_popup, bool p_commit)
{
    ZoPDFCommentPopup *old = current;
    if (old)
        old->setCurrent(false);
    if (p_popup)
        p_popup->setCurrent(true);
    current = p_popup;

    // The editor still holds the old pop-up's text.
    if (old && old->isTextTimerActive()) {
        old->stopTextTimer();
        if (p_commit)
            commit(old);
    }
    if (p_popup && textEdit) {
        // Loading the text fires textChanged; without this flag it would count as an edit, start
        // the new pop-up's timer and mark the document modified.
        settingText = true;
        bool rich = false;
        const QString text = p_popup->contents(&rich);
        if (rich)
            textEdit->setHtml(text);
        else
            textEdit->setPlainText(text);
        settingText = false;
        // Asks for the keyboard focus the next time the editor is shown, which may be now or, if
        // the pop-up has not been painted yet, after the host's next paint.
        focusPending = true;
        placeEditor();
    } else {
        placeEditor();
        // This branch is also reached with a pop-up but no editor; then the selection is still
        // reported below.
        if (!p_popup) {
            if (host) {
                if (old)
                    old->updateHighlight(host);
                host->requestRepaint();
            }
            return;
        }
    }
    // The comment is what gets reported as selected, so a pop-up without a comment parent sends no
    // report.
    if (documentView && p_popup->parentAnnotation()) {
        const ZoPDFChangeReport report(
            ZoPDFChangeReportSource(ZoPDFChangeReportSource::CommentPopupManager, -1),
            ZoPDFChangeReport::SelectionChanged, ZoPDFChangeReport::Annotations,
            {new ZoFPDFZoAnnotationReportEntity(p_popup->parentAnnotation(), p_popup->pageIndex())}, nullptr);
        documentView->dispatchChangeReport(report);
    }
    // Both pop-ups are updated, as the old one may lose its highlight while the new one gains it.
    if (host) {
        if (old)
            old->updateHighlight(host);
        if (current)
            current->updateHighlight(host);
        host->requestRepaint();
    }
}

// Writes whatever the editor holds now, so it may be called only while the editor still has the
// text of p_popup. Plain and rich text are taken from the same document and so agree.
void ZoPDFCommentPopupManager::commit(ZoPDFCommentPopup *p_popup)
{
    if (!p_popup || !textEdit)
        return;
    p_popup->writeText(textEdit->toPlainText(), ZoPDFRichTextDocument::pdfRichText(textEdit->document()));
    if (documentView) {
        // The comment and its Popup are both named, so that listeners find the change under either
        // handle. The PopupCommit extra info tells this change from other modifications.
        QList<ZoReportEntity *> entities;
        if (p_popup->parentAnnotation())
            entities << new ZoFPDFZoAnnotationReportEntity(p_popup->parentAnnotation(), p_popup->pageIndex());
        if (p_popup->popupAnnotation())
            entities << new ZoFPDFZoAnnotationReportEntity(p_popup->popupAnnotation(), p_popup->pageIndex());
        if (!entities.isEmpty()) {
            const ZoPDFChangeReport report(ZoPDFChangeReportSource(ZoPDFChangeReportSource::CommentPopupManager, -1),
                                           ZoPDFChangeReport::Modified, ZoPDFChangeReport::Annotations, entities,
                                           new ZoAnnotationReportExtraInfos(ZoAnnotationReportExtraInfos::PopupCommit));
            documentView->dispatchChangeReport(report);
        }
    }
    if (host)
        host->requestRepaint();
}

bool ZoPDFCommentPopupManager::isEditing() const
{
    // Asks isHidden() rather than isVisible(): the latter is also false when merely a parent
    // window is hidden, which does not end the editing.
    return current && currentPainted && textEdit && textEdit->parentWidget() && !textEdit->isHidden();
}

// Brings the editor's parent, position and visibility in line with the host, the current pop-up
// and the last paint. It can be called at any time, and is called after a change of any of these.
void ZoPDFCommentPopupManager::placeEditor()
{
    if (!textEdit)
        return;
    const bool wasShown = !textEdit->isHidden();
    // Changing a widget's parent hides it, so the editor is hidden explicitly here and shown again
    // below if it still has a place.
    if (textEdit->parentWidget() != host.data()) {
        textEdit->hide();
        textEdit->setParent(host.data());
    }
    if (host && current && currentPainted && current->isOpen()) {
        // Rounds outwards to whole pixels: a text area at (10.3, 20.6) of size 50.2 x 30.1 gives
        // (10, 20) with size 51 x 31.
        textEdit->setGeometry(current->rectangles(host).textArea().toAlignedRect());
        if (textEdit->isHidden()) {
            textEdit->show();
            // Focus is taken once for each newly chosen pop-up. When the page is scrolled away and
            // back, the editor reappears without taking the keyboard from another widget.
            if (focusPending) {
                textEdit->setFocus(Qt::OtherFocusReason);
                focusPending = false;
            }
        }
    } else if (!textEdit->isHidden()) {
        textEdit->hide();
    }
    // The format commands depend on whether the editor is shown, so they are refreshed when that
    // changes and not on every paint. While publishingFormat is set, applyCharFormat() refuses to
    // write a published value back into the text.
    if (wasShown != !textEdit->isHidden()) {
        updateTextFormatActions();
        publishingFormat = true;
        publishTextFormat();
        publishingFormat = false;
    }
}

void ZoPDFCommentPopupManager::updateTextFormatActions()
{
    if (!documentView)
        return;
    const bool editing = isEditing();
    ZoCommandManager *manager = documentView->commandManager();
    for (ZoCommandId id : textFormatCommands())
        manager->setCommandEnabled(id, editing);
}

// Shows the format at the text cursor in the commands. Family and size fall back in steps: the
// format's own value, then its resolved font, then Arial and 10 points.
void ZoPDFCommentPopupManager::publishTextFormat()
{
    if (!isEditing() || !documentView)
        return;
    const QTextCharFormat format = textEdit->currentCharFormat();
    QString family = format.fontFamily();
    if (family.isEmpty())
        family = format.font().family();
    if (family.isEmpty())
        family = QStringLiteral("Arial");
    double size = format.fontPointSize();
    // Written as a negated comparison to catch every unusable value: 0 when the format has no
    // size, and -1, which pointSizeF() gives for a font sized in pixels.
    if (!(size > 0.0))
        size = format.font().pointSizeF();
    if (!(size > 0.0))
        size = 10.0;
    ZoCommandManager *manager = documentView->commandManager();
    manager->setCommandCustomDataValue(ZoCommandIds::CommentTextFont, ZoCommandDataKeys::Font, family);
    manager->setCommandCustomDataValue(ZoCommandIds::CommentTextSize, ZoCommandDataKeys::Size, size);
    // Checked for exactly Bold, the weight setTextFontStyle() sets; a text of another heavy weight
    // shows as not bold.
    manager->setCommandChecked(ZoCommandIds::commentTextStyle(0), format.fontWeight() == QFont::Bold);
    manager->setCommandChecked(ZoCommandIds::commentTextStyle(1), format.fontItalic());
    manager->setCommandChecked(ZoCommandIds::commentTextStyle(2), format.fontUnderline());
    manager->setCommandChecked(ZoCommandIds::commentTextStyle(3), format.fontStrikeOut());
    QVariantHash color;
    color.insert(ZoCommandDataKeys::ColorPossibleTypes, int(ZoPDFColorTypeGiven));
    color.insert(ZoCommandDataKeys::ColorType, int(ZoPDFColorTypeGiven));
    color.insert(ZoCommandDataKeys::Color, format.foreground().color());
    manager->setCommandCustomData(ZoCommandIds::CommentTextColor, color);
}

// Merges only the properties set in p_format, leaving the rest of the text's format alone. With a
// selection it changes the selected text, otherwise what is typed next. Formatting a selection
// fires textChanged, so it is committed like typing.
void ZoPDFCommentPopupManager::applyCharFormat(const QTextCharFormat &p_format)
{
    if (publishingFormat || !current || !currentPainted || !textEdit)
        return;
    if (!textEdit->parentWidget() || textEdit->isHidden())
        return;
    // The merge makes the editor report a changed format; the flag keeps that from being published
    // to the commands while one of them is being applied.
    applyingFormat = true;
    textEdit->mergeCurrentCharFormat(p_format);
    applyingFormat = false;
}

void ZoPDFCommentPopupManager::setTextFontFamily(const QString &p_family)
{
    QTextCharFormat format;
    format.setFontFamily(p_family);
    // Both properties are set because a merge keeps what the new format lacks: a list of families
    // already on the text would otherwise remain beside the new name.
    format.setFontFamilies(QStringList{p_family});
    applyCharFormat(format);
}

void ZoPDFCommentPopupManager::setTextFontSize(double p_size)
{
    QTextCharFormat format;
    format.setFontPointSize(p_size);
    applyCharFormat(format);
}

// The numbers are those of commentTextStyle() in publishTextFormat(): 0 bold, 1 italic, 2
// underline, 3 strike-out. Any other number changes nothing.
void ZoPDFCommentPopupManager::setTextFontStyle(int p_style, bool p_on)
{
    QTextCharFormat format;
    switch (p_style) {
    case 0:
        format.setFontWeight(p_on ? QFont::Bold : QFont::Normal);
        break;
    case 1:
        format.setFontItalic(p_on);
        break;
    case 2:
        format.setFontUnderline(p_on);
        break;
    case 3:
        format.setFontStrikeOut(p_on);
        break;
    default:
        return;
    }
    applyCharFormat(format);
}

void ZoPDFCommentPopupManager::setTextColor(const QColor &p_color)
{
    QTextCharFormat format;
    format.setForeground(QBrush(p_color, Qt::SolidPattern));
    applyCharFormat(format);
}

// The current pop-up's cursor goes before the others, as it does in route(). A null view is
// accepted, since the host may be missing when a pop-up changes its cursor.
void ZoPDFCommentPopupManager::updatePopupCursor(ZoPDFDocumentSingleView *p_view)
{
    if (!p_view)
        return;
    const QList<int> pages = p_view->visiblePages();
    if (current && pages.contains(current->pageIndex()) && current->requiredCursor().kind() != ZoCursor::KindNone) {
        p_view->setCursorLayer(ZoPDFCursorLayers::PopupLayer, current->requiredCursor());
        return;
    }
    ZoCursor found;
    for (int page : pages) {
        const QList<ZoPDFCommentPopup *> list = popupsOfPage(page);
        for (int i = list.size() - 1; i >= 0; --i) {
            if (list.at(i)->requiredCursor().kind() != ZoCursor::KindNone) {
                found = list.at(i)->requiredCursor();
                break;
            }
        }
    }
    p_view->setCursorLayer(ZoPDFCursorLayers::PopupLayer, found);
}

void ZoPDFCommentPopupManager::onChangeReport(const ZoPDFChangeReport &p_report)
{
    if (!p_report.testFlag(ZoPDFChangeReport::Annotations))
        return;
    ZoPDFDocument *document = documentView ? documentView->pdfDocument() : nullptr;
    FPDF_DOCUMENT engineDocument = document ? document->engineDocument() : nullptr;
    if (!engineDocument)
        return;
    // True if the report names the pop-up itself or its comment, on the same page.
    const auto matches = [&p_report](const ZoPDFCommentPopup *p_popup) {
        for (const ZoReportEntity *entity : p_report.entities()) {
            const auto *annotation = dynamic_cast<const ZoFPDFZoAnnotationReportEntity *>(entity);
            if (annotation && annotation->annotation() && annotation->pageIndex() == p_popup->pageIndex() &&
                (annotation->annotation() == p_popup->popupAnnotation() ||
                 annotation->annotation() == p_popup->parentAnnotation()))
                return true;
        }
        return false;
    };

    switch (p_report.changeKind()) {
    case ZoPDFChangeReport::Created: {
        QMutexLocker locker(engineMutex());
        for (const ZoReportEntity *entity : p_report.entities()) {
            const auto *annotation = dynamic_cast<const ZoFPDFZoAnnotationReportEntity *>(entity);
            const int page = annotation ? annotation->pageIndex() : -1;
            // Pages not built yet are skipped: popupsOfPage() will read them whole, with the new
            // annotation, when they are first needed.
            if (!annotation || !annotation->annotation() || !builtPages.contains(page))
                continue;
            // A comment made with its pop-up may be reported alone.
            FPDF_ZOANNOTATION popup = annotation->annotation();
            if (FPDFZoAnnot_GetSubtype(popup) != FPDF_ANNOT_POPUP)
                popup = ZoPDFAnnotationHelper::popupOfAnnotation(engineDocument, page, popup);
            // A report may name the comment as well as its Popup; both lead to the same handle,
            // and the second one must not add the pop-up twice.
            if (!popup || findPopup(popup, page))
                continue;
            FPDF_ZOANNOTATION parent = ZoPDFAnnotationHelper::annotationOfPopup(engineDocument, page, popup);
            if (parent)
                popupsByPage[page] << createPopup(engineDocument, popup, parent, page);
        }
        break;
    }
    case ZoPDFChangeReport::Modified:
        for (const QList<ZoPDFCommentPopup *> &list : qAsConst(popupsByPage)) {
            for (ZoPDFCommentPopup *popup : list) {
                if (matches(popup))
                    popup->markDirty();
            }
        }
        if (host)
            host->requestRepaint();
        break;
    case ZoPDFChangeReport::SelectionChanged:
        if (host) {
            for (const QList<ZoPDFCommentPopup *> &list : qAsConst(popupsByPage)) {
                for (ZoPDFCommentPopup *popup : list)
                    popup->updateHighlight(host);
            }
            host->requestRepaint();
        }
        break;
    case ZoPDFChangeReport::Deleted:
        deletedAnnotations(p_report);
        break;
    default:
        break;
    }
}

void ZoPDFCommentPopupManager::deletedAnnotations(const ZoPDFChangeReport &p_report)
{
    ZoPDFDocument *document = documentView ? documentView->pdfDocument() : nullptr;
    FPDF_DOCUMENT engineDocument = document ? document->engineDocument() : nullptr;
    // The report comes before the deletion and names the comment only; its pop-up, its
    // replies and theirs go with it, wherever they lie.
    QSet<FPDF_ZOANNOTATION> gone;
    {
        QMutexLocker locker(engineMutex());
        for (const ZoReportEntity *entity : p_report.entities()) {
            const auto *annotation = dynamic_cast<const ZoFPDFZoAnnotationReportEntity *>(entity);
            if (!annotation || !annotation->annotation())
                continue;
            gone.insert(annotation->annotation());
            QSet<FPDF_ZOANNOTATION> related;
            if (engineDocument)
                ZoPDFAnnotationHelper::collectRelatedAnnotations(engineDocument, annotation->pageIndex(),
                                                                 annotation->annotation(), true, related);
            gone.unite(related);
        }
    }
    if (gone.isEmpty())
        return;
    // Pop-ups leave their lists first and are deleted afterwards, so that no list holds a deleted
    // one while setCurrentPopup() runs.
    QList<ZoPDFCommentPopup *> dropped;
    for (auto it = popupsByPage.begin(); it != popupsByPage.end(); ++it) {
        QList<ZoPDFCommentPopup *> &list = it.value();
        // Backwards, so that removing an entry does not shift those still to be looked at.
        for (int i = list.size() - 1; i >= 0; --i) {
            ZoPDFCommentPopup *popup = list.at(i);
            if (gone.contains(popup->popupAnnotation()) ||
                (popup->parentAnnotation() && gone.contains(popup->parentAnnotation()))) {
                dropped << popup;
                list.removeAt(i);
            }
        }
    }
    for (ZoPDFCommentPopup *popup : qAsConst(dropped)) {
        // Pending text of a comment that goes is dropped: written now, it would change the
        // comment in the middle of its deletion and announce a change of it.
        popup->stopTextTimer();
        // Must come before the deletion, as setCurrentPopup() still calls the old pop-up. Passing
        // false keeps the text from being committed.
        if (popup == current)
            setCurrentPopup(nullptr, false);
        deletePopup(popup);
    }
    if (host)
        host->requestRepaint();
}

// A closed pop-up becomes current only with p_open, which opens it first. One that is already
// current is left alone, keeping its text cursor.
void ZoPDFCommentPopupManager::activatePopup(FPDF_ZOANNOTATION p_popup, int p_page, bool p_open)
{
    ZoPDFCommentPopup *popup = findPopup(p_popup, p_page);
    if (!popup)
        return;
    if (p_open && !popup->isOpen())
        popup->setOpen(true);
    if (!popup->isOpen() || popup->isCurrent())
        return;
    setCurrentPopup(popup);
}

void ZoPDFCommentPopupManager::ensurePopupVisible(ZoPDFDocumentSingleView *p_view, FPDF_ZOANNOTATION p_popup,
                                                  int p_page)
{
    if (!p_view)
        return;
    ZoPDFCommentPopup *popup = findPopup(p_popup, p_page);
    if (!popup || !popup->isOpen())
        return;
    // Outside continuous mode the view has to show the pop-up's page before a position on it can
    // be worked out.
    if (!p_view->isContinuousViewMode() && p_view->actualPageNr() != p_page)
        p_view->goToPage(2, p_page, false, true, false);
    // The view may not have painted since the page change, so the rectangles of its last paint
    // could be missing or out of date.
    popup->updateGeometry(p_view);
    const QRectF body = popup->rectangles(p_view).body();
    if (!body.isValid())
        return;
    int page = p_page;
    const QPointF a = p_view->mapPoint(body.topLeft(), Graph::SpaceViewPixels, Graph::SpaceLayoutPixels, &page, false);
    const QPointF b =
        p_view->mapPoint(body.bottomRight(), Graph::SpaceViewPixels, Graph::SpaceLayoutPixels, &page, false);
    // Mapping can swap the corners, for instance in a rotated view: (80, 40) and (30, 90) become
    // the rectangle at (30, 40) of size 50 x 50.
    p_view->ensureVisible(QRectF(a, b).normalized());
}

void ZoPDFCommentPopupManager::selectText(int p_first, int p_last)
{
    if (!textEdit)
        return;
    // characterCount() includes the closing paragraph mark. "abc" counts 4, so end is 3, and a
    // call with 1 and 9 is clamped to 1 and 3 and selects "bc". An empty text gives 0.
    const int end = std::max(0, textEdit->document()->characterCount() - 1);
    QTextCursor cursor = textEdit->textCursor();
    cursor.setPosition(std::clamp(p_first, 0, end));
    cursor.setPosition(std::clamp(p_last, 0, end), QTextCursor::KeepAnchor);
    textEdit->setTextCursor(cursor);
}

void ZoPDFCommentPopupManager::onPopupFocusRequested(ZoPDFCommentPopup *p_popup)
{
    // Choosing the current pop-up again would reload the editor from the PDF and lose its text
    // cursor and selection.
    if (p_popup && p_popup != current)
        setCurrentPopup(p_popup);
}

void ZoPDFCommentPopupManager::onPopupRequiredCursorChanged(ZoCursor)
{
    // The cursor passed in is not used directly, as the current pop-up may have a say before the
    // sender; the choice is made afresh.
    updatePopupCursor(host);
}

void ZoPDFCommentPopupManager::onPopupTextEditTextChanged()
{
    // Skips changes made by loading a text, and changes while no pop-up owns the editor's content.
    if (settingText || !current)
        return;
    current->onTextEdited();
    // Text waiting for its commit is already a change of the document: closing it now must
    // ask whether to save, not drop the last keys unasked.
    if (ZoPDFDocument *document = documentView ? documentView->pdfDocument() : nullptr)
        document->setModified(true);
}

void ZoPDFCommentPopupManager::commitPendingText()
{
    // Looking at the current pop-up is enough: setCurrentPopup() stops the timer of the one it
    // leaves, so no other has text waiting.
    if (!current || !current->isTextTimerActive())
        return;
    current->stopTextTimer();
    commit(current);
}

void ZoPDFCommentPopupManager::onPopupTextChangedDelayed(ZoPDFCommentPopup *p_popup)
{
    // The sender's timer runs only while it is current, so the editor still holds its text.
    commit(p_popup);
}

void ZoPDFCommentPopupManager::onPopupTextEditCursorPositionChanged()
{
    if (applyingFormat)
        return;
    publishingFormat = true;
    publishTextFormat();
    publishingFormat = false;
}

void ZoPDFCommentPopupManager::onPopupTextEditCurrentCharFormatChanged(QTextCharFormat)
{
    // The format can change while the cursor stays put, as when bold is switched on without a
    // selection. The argument is not needed, because publishing reads the editor's current format.
    onPopupTextEditCursorPositionChanged();
}
