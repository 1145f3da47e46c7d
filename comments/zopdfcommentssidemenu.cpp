// The "comments" panel: grouping, stepping, marking, review states, replies and deletion.
#include "comments/zopdfcommentssidemenu.h"

#include "app/zoiconloader.h"
#include "app/zotooltip.h"
#include "comments/zopdfcommenttreewidgetwithvariablerowheight.h"
#include "interaction/zopdfitemhandles.h"
#include "pdf/zoannotationreportextrainfos.h"
#include "pdf/zofpdfzoannotationreportentity.h"
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdfchangereport.h"
#include "pdf/zopdfdate.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "view/zopdfdocsingleviewtransformgraph.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"
#include "widgets/messagebox/zomessageboxes.h"
#include "widgets/misc/zomenu.h"
#include "widgets/misc/zouiscale.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QKeySequence>
#include <QMenu>
#include <QMutexLocker>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

static_assert(ZoPDFCommentItemDelegate::AnnotationRole == ZoPDFItemHandles::HandleRole,
              "comment rows keep their annotation where every panel keeps its handles");

namespace {

// The largest possible key puts the "(remaining)" group behind every real date or state when
// rebuildTree and groupItemFor order groups by ascending key.
constexpr qint64 RemainingKey = std::numeric_limits<qint64>::max();
// Subtypes in the engine's numbering that the panel never lists.
constexpr int Link = 2;
constexpr int Caret = 14;
constexpr int Popup = 16;
constexpr int FileAttachment = 17;
constexpr int Widget = 20;
constexpr int XfaWidget = 27;
// Review states as the panel counts them: 0 None .. 6 Future, 7 any other.
constexpr int CustomState = 7;

// The mutex has to be recursive: rebuildTree holds it over the whole listing while isListed,
// readPage, groupOf and updateItemData, which it calls, lock it again on the same thread. A plain
// mutex would deadlock there.
QRecursiveMutex *engineMutex()
{
    return ZoPDFLibrary::instance()->engineMutex();
}

// A date that cannot be parsed is shown exactly as the file has it, so a malformed entry stays
// visible in the row instead of turning into an empty field.
QString rowDate(const QString &p_text)
{
    QDateTime date;
    if (parsePdfDate(p_text, &date))
        return date.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    return p_text;
}

// The numbers are those kept in perAuthorState. A number outside 0 to 7 gives an empty string, and
// groupOf would leave a comment with an empty group title out of the tree, so it checks the range
// before it calls this.
QString reviewStateName(int p_state)
{
    switch (p_state) {
    case 0:
        return ZoPDFCommentsSideMenu::tr("None");
    case 1:
        return ZoPDFCommentsSideMenu::tr("Accepted");
    case 2:
        return ZoPDFCommentsSideMenu::tr("Rejected");
    case 3:
        return ZoPDFCommentsSideMenu::tr("Completed");
    case 4:
        return ZoPDFCommentsSideMenu::tr("Cancelled");
    case 5:
        return ZoPDFCommentsSideMenu::tr("Deferred");
    case 6:
        return ZoPDFCommentsSideMenu::tr("Future");
    case 7:
        return ZoPDFCommentsSideMenu::tr("Custom");
    default:
        return QString();
    }
}

QString inParentheses(const QString &p_word)
{
    return QLatin1Char('(') + p_word + QLatin1Char(')');
}

// These modes sort their groups by the number groupOf puts in p_key; the modes in titleOrdered
// sort by the group's text. A new grouping mode must be added to one of the two, or its groups
// stay in the order in which they were first met.
bool keyOrdered(int p_mode)
{
    return p_mode == ZoPDFCommentsSideMenu::ByPage || p_mode == ZoPDFCommentsSideMenu::ByDate ||
           p_mode == ZoPDFCommentsSideMenu::ByState || p_mode == ZoPDFCommentsSideMenu::ByMarking;
}

bool titleOrdered(int p_mode)
{
    return p_mode == ZoPDFCommentsSideMenu::ByType || p_mode == ZoPDFCommentsSideMenu::ByAuthor;
}

} // namespace

ZoPDFCommentsSideMenu::ZoPDFCommentsSideMenu(QWidget *p_parent, ZoPDFDocumentView *p_documentView)
    : ZoPDFSideMenu(p_parent, p_documentView, Comments),
      treeWidget(new ZoPDFCommentTreeWidgetWithVariableRowHeight(this)), bar(new QToolBar(this)),
      reviewStateMenu(new ZoMenu(this))
{
    // The icon may be null for an action that appears only as menu text. The tooltip is made here
    // only when a what's-this text is passed; the three actions with shortcuts pass an empty one
    // and get theirs further down.
    const auto makeAction = [this](const QString &p_text, const char *p_icon, const QString &p_whatsThis) {
        auto *action = new QAction(p_icon ? loadIcon(QLatin1String(p_icon)) : QIcon(), p_text, this);
        action->setIconVisibleInMenu(false);
        if (!p_whatsThis.isEmpty()) {
            action->setWhatsThis(p_whatsThis);
            applyActionTooltip(action);
        }
        return action;
    };
    actionFoldAll = makeAction(tr("Fold all"), ":img/misc/fold_all.svg", tr("Collapse all comments."));
    actionUnfoldAll = makeAction(tr("Unfold all"), ":img/misc/unfold_all.svg", tr("Expand all comments."));
    actionPrevious = makeAction(tr("Previous"), ":img/misc/prev.svg", QString());
    actionNext = makeAction(tr("Next"), ":img/misc/next.svg", QString());
    actionGroupBy = makeAction(tr("Group by"), ":img/misc/group_by.svg", tr("Select a criteria to group comments."));
    actionMarked = makeAction(tr("Marked"), nullptr, QString());
    actionStatus = makeAction(tr("Status"), nullptr, QString());
    actionReply = makeAction(tr("Reply"), nullptr, QString());
    actionDelete = makeAction(tr("Delete"), ":img/misc/delete.svg", QString());
    actionPrevious->setShortcut(QKeySequence(QKeySequence::MoveToPreviousLine));
    actionNext->setShortcut(QKeySequence(QKeySequence::MoveToNextLine));
    // Up and Down belong to the caret, the form fields and the page view everywhere else in
    // the window; only inside the panel do they step through the comments.
    actionPrevious->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    actionNext->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Delete has the narrowest context: it fires only while a widget that holds the action has the
    // focus itself, not when the focus is in one of that widget's children.
    actionDelete->setShortcut(QKeySequence(QKeySequence::Delete));
    actionDelete->setShortcutContext(Qt::WidgetShortcut);
    // The tooltips show the shortcuts, so they are made once the shortcuts are set.
    actionPrevious->setWhatsThis(tr("Select previous comment."));
    actionNext->setWhatsThis(tr("Select next comment."));
    actionDelete->setWhatsThis(tr("Delete selected comment."));
    for (QAction *action : {actionPrevious, actionNext, actionDelete})
        applyActionTooltip(action);
    // The action's data is the only place where the current grouping is kept; grouping() reads it
    // back and setGrouping() replaces it.
    actionGroupBy->setData(ByPage);
    actionMarked->setCheckable(true);
    for (QAction *action : {actionPrevious, actionNext, actionMarked, actionReply, actionDelete})
        action->setEnabled(false);
    // Nothing to set a state on before a comment is current.
    actionStatus->setEnabled(false);

    // Each action carries its position as the review state, from 0 for None to 6 for Future. That
    // number goes unchanged to setReviewState and is compared with the stored state when the menu
    // opens, so the order of the names must not change.
    int state = 0;
    for (const char *name : {"None", "Accepted", "Rejected", "Completed", "Cancelled", "Deferred", "Future"}) {
        QAction *action = reviewStateMenu->addAction(tr(name));
        action->setCheckable(true);
        action->setData(state++);
    }
    actionStatus->setMenu(reviewStateMenu);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    bar->setIconSize(uiScaled(QSize(24, 24), bar));
    bar->addActions({actionDelete, actionPrevious, actionNext, actionUnfoldAll, actionFoldAll, actionGroupBy});
    layout->addWidget(bar);
    layout->addWidget(treeWidget);

    // With this policy the tree's own action list is its context menu, so the order in the
    // addActions call below is the order the user sees.
    treeWidget->setContextMenuPolicy(Qt::ActionsContextMenu);
    const auto separator = [this] {
        auto *action = new QAction(this);
        action->setSeparator(true);
        return action;
    };
    treeWidget->addActions({actionReply, actionDelete, separator(), actionMarked, actionStatus, separator(),
                            actionPrevious, actionNext, separator(), actionFoldAll, actionUnfoldAll, separator()});
    // A shortcut works only through widgets that hold the action. Adding the two to the panel as
    // well lets Up and Down step while the focus is on any child of the panel, not just on the
    // tree.
    addActions({actionPrevious, actionNext});

    treeWidget->setDragEnabled(false);
    treeWidget->setAcceptDrops(false);
    treeWidget->setDropIndicatorShown(false);
    treeWidget->setDragDropMode(QAbstractItemView::NoDragDrop);
    treeWidget->setHeaderHidden(true);
    treeWidget->setStyleSheet(loadScaledStyleSheet(QStringLiteral(":style/treewidget.qss"), treeWidget));
    // Comment rows differ in height with their contents. With uniform heights the view would
    // measure one row and use that height for all of them.
    treeWidget->setUniformRowHeights(false);
    treeWidget->setIndentation(10);
    treeWidget->setMouseTracking(true);
    // This is the same step as the tree's indentation set above; change both together.
    delegate.setIndentStep(10);
    // The view does not take ownership of a delegate. This one is a member of the panel, which is
    // why the destructor has to take it out of the tree again.
    treeWidget->setItemDelegate(&delegate);

    // The central path for selection: clicks, Next, Previous and rows changed by code all arrive
    // in onCurrentItemChanged. The applyingSelection flag tells it whether the change should be
    // passed on to the document view.
    connect(treeWidget, &QTreeWidget::currentItemChanged, this, &ZoPDFCommentsSideMenu::onCurrentItemChanged);
    connect(&delegate, &ZoPDFCommentItemDelegate::sMarkedChanged, this,
            &ZoPDFCommentsSideMenu::onItemDelegateMarkedChanged);
    connect(actionFoldAll, &QAction::triggered, this, &ZoPDFCommentsSideMenu::onActionFoldAllTriggered);
    connect(actionUnfoldAll, &QAction::triggered, this, &ZoPDFCommentsSideMenu::onActionUnfoldAllTriggered);
    connect(actionNext, &QAction::triggered, this, &ZoPDFCommentsSideMenu::onActionNextTriggered);
    connect(actionPrevious, &QAction::triggered, this, &ZoPDFCommentsSideMenu::onActionPrevTriggered);
    connect(actionGroupBy, &QAction::triggered, this, &ZoPDFCommentsSideMenu::onActionGroupByTriggered);
    connect(actionMarked, &QAction::triggered, this, &ZoPDFCommentsSideMenu::onActionMarkedStateTriggered);
    connect(reviewStateMenu, &QMenu::aboutToShow, this, &ZoPDFCommentsSideMenu::onActionReviewStateMenuAboutToShow);
    connect(reviewStateMenu, &QMenu::triggered, this, &ZoPDFCommentsSideMenu::onActionReviewStateSubActionTriggered);
    connect(actionReply, &QAction::triggered, this, &ZoPDFCommentsSideMenu::onActionRespondTriggered);
    connect(actionDelete, &QAction::triggered, this, &ZoPDFCommentsSideMenu::onActionDeleteTriggered);
}

ZoPDFCommentsSideMenu::~ZoPDFCommentsSideMenu()
{
    // The tree outlives the delegate (a member, the tree a child) and clears its items on
    // the way out; neither may reach the panel or the view any more.
    treeWidget->blockSignals(true);
    treeWidget->setItemDelegate(nullptr);
}

ZoPDFSideMenu *ZoPDFCommentsSideMenu::create(int p_kind, QWidget *p_parent, ZoPDFDocumentView *p_documentView)
{
    return p_kind == Comments ? new ZoPDFCommentsSideMenu(p_parent, p_documentView) : nullptr;
}

// Looked up anew on each call and not kept, because the view or its document can go while the
// panel lives. The result is null in that case, and callers have to check for it before they touch
// the engine.
FPDF_DOCUMENT ZoPDFCommentsSideMenu::engineDocument() const
{
    ZoPDFDocumentView *view = documentView();
    ZoPDFDocument *document = view ? view->pdfDocument() : nullptr;
    return document ? document->engineDocument() : nullptr;
}

int ZoPDFCommentsSideMenu::grouping() const
{
    return actionGroupBy->data().toInt();
}

// The new mode is stored first because rebuildTree reads it through grouping(). Choosing the mode
// already in use does nothing, which keeps the current row and the folded state of the tree.
void ZoPDFCommentsSideMenu::setGrouping(int p_mode)
{
    const int previous = grouping();
    actionGroupBy->setData(p_mode);
    if (p_mode != previous)
        rebuildTree();
}

// Group headings are told from comments only by the missing ItemIsSelectable flag, which is
// removed wherever a group row is made. A null item counts as no comment, so callers can pass
// currentItem() unchecked.
bool ZoPDFCommentsSideMenu::isCommentItem(const QTreeWidgetItem *p_item)
{
    return p_item && (p_item->flags() & Qt::ItemIsSelectable);
}

// Meant for comment rows. A group row keeps its sort key under the same role, so call
// isCommentItem first wherever the row could be a heading.
FPDF_ZOANNOTATION ZoPDFCommentsSideMenu::annotationOf(const QTreeWidgetItem *p_item)
{
    return p_item ? variantToHandle<FPDF_ZOANNOTATION>(p_item->data(0, ZoPDFCommentItemDelegate::AnnotationRole))
                  : nullptr;
}

// A null item gives -1. A group row stores no page, so the empty value reads as 0, which is also
// the number of the first page; the result means something for comment rows only.
int ZoPDFCommentsSideMenu::pageOf(const QTreeWidgetItem *p_item)
{
    return p_item ? p_item->data(0, ZoPDFCommentItemDelegate::PageRole).toInt() : -1;
}

QString ZoPDFCommentsSideMenu::annotationTypeName(int p_subtype)
{
    static const char *const names[] = {"Text",
                                        "Link",
                                        "Free text",
                                        "Line",
                                        "Square",
                                        "Circle",
                                        "Polygon",
                                        "Poly line",
                                        "Highlighted text",
                                        "Underlined text",
                                        "Zig-zag underlined text",
                                        "Striked out text",
                                        "Stamp",
                                        "Caret",
                                        "Ink",
                                        "Popup",
                                        "File attachment",
                                        "Sound",
                                        "Movie",
                                        "Widget",
                                        "Screen",
                                        "Printer mark",
                                        "Trap net",
                                        "Watermark",
                                        "3D",
                                        "Rich media",
                                        "XFA widget"};
    // The engine's subtypes start at 1 and the table at 0: subtype 14 reads names[13], "Caret".
    // With 27 names the last valid subtype is 27; 0 or 28 gives an empty name, and grouping by
    // type then leaves the comment out.
    if (p_subtype < 1 || p_subtype > XfaWidget)
        return QString();
    return tr(names[p_subtype - 1]);
}

// ---- Listing and grouping

bool ZoPDFCommentsSideMenu::isListed(FPDF_ZOANNOTATION p_annotation) const
{
    // Decides which annotations get a row of their own directly below a group. Replies are refused
    // here because addReplyItems hangs them below the comment they answer; listing them too would
    // show them twice.
    QMutexLocker locker(engineMutex());
    const int subtype = FPDFZoAnnot_GetSubtype(p_annotation);
    const bool comment = FPDFZoAnnot_IsCommentSubtype(subtype);
    if (comment && FPDFZoAnnot_IsReply(p_annotation))
        return false;
    // A mark or review state is stored as an annotation of its own, of subtype 1 like an ordinary
    // note. It shows up in the counts and tooltips of the comment it belongs to and must not
    // become a row.
    if (subtype == 1 && FPDFZoAnnot_IsStateAnnot(p_annotation))
        return false;
    if (comment && FPDFZoAnnot_IsGroupMember(p_annotation))
        return false;
    // A pop-up with a parent only displays that parent's text, so the parent's row already covers
    // it. One without a parent has no other row and is listed itself.
    if (subtype == Popup)
        return !FPDFZoAnnot_HasParent(p_annotation);
    return subtype != Link && subtype != Caret && subtype != FileAttachment && subtype != Widget &&
           subtype != XfaWidget;
}

// The counterpart of isListed for rows below other rows. State annotations are left out here too,
// since otherwise each mark or review state set on a comment would appear as a reply to it.
bool ZoPDFCommentsSideMenu::isShownReply(FPDF_ZOANNOTATION p_annotation) const
{
    QMutexLocker locker(engineMutex());
    return FPDFZoAnnot_IsCommentSubtype(FPDFZoAnnot_GetSubtype(p_annotation)) && FPDFZoAnnot_IsReply(p_annotation) &&
           !FPDFZoAnnot_IsStateAnnot(p_annotation);
}

// Collects in one pass over the page what its rows need: the replies by the annotation they
// answer, and the state histories. Without this index each comment would have to search the whole
// page again. The page number is set even when there is no document, so the index always tells
// which page it stands for.
void ZoPDFCommentsSideMenu::readPage(PageIndex &p_index, int p_page) const
{
    p_index.page = p_page;
    p_index.replies.clear();
    FPDF_DOCUMENT document = engineDocument();
    if (!document)
        return;
    QMutexLocker locker(engineMutex());
    const int count = FPDFZoAnnot_Count(document, p_page);
    for (int i = 0; i < count; ++i) {
        FPDF_ZOANNOTATION entry = FPDFZoAnnot_Get(document, p_page, i);
        if (entry && isShownReply(entry)) {
            if (FPDF_ZOANNOTATION target = FPDFZoAnnot_GetInReplyTo(entry))
                p_index.replies[target].append(entry);
        }
    }
    ZoPDFAnnotationHelper::collectPageStateHistories(p_index.histories, document, p_page);
}

// Works out the heading a comment belongs under and the key that orders this heading. The caller
// presets p_key, and the type and author modes leave it alone because they sort by title. A title
// that stays empty means the comment is not to be shown in this mode.
void ZoPDFCommentsSideMenu::groupOf(FPDF_ZOANNOTATION p_annotation, int p_page, int p_mode, const QString &p_userName,
                                    const ZoPDFAnnotationStateHistory *p_history, QString &p_title,
                                    qint64 &p_key) const
{
    ZoPDFAnnotationStateHistory ownHistory;
    // The history is collected only when a mode asks for it, which only the state and marking
    // modes do. Grouping by page, type, author or date does not pay for it, even when the caller
    // passes no history.
    const auto history = [&]() -> const ZoPDFAnnotationStateHistory & {
        if (p_history)
            return *p_history;
        ZoPDFAnnotationHelper::collectStateHistory(ownHistory, engineDocument(), p_annotation, p_page);
        return ownHistory;
    };
    switch (p_mode) {
    case ByPage:
        p_title = QStringLiteral("%1 %2").arg(tr("Page")).arg(p_page + 1);
        p_key = p_page;
        break;
    case ByType: {
        QMutexLocker locker(engineMutex());
        p_title = annotationTypeName(FPDFZoAnnot_GetSubtype(p_annotation));
        break;
    }
    case ByAuthor:
        p_title = ZoPDFAnnotationHelper::author(p_annotation);
        if (p_title.isEmpty())
            p_title = inParentheses(tr("none"));
        break;
    case ByDate: {
        QDateTime date;
        // The title names the day but the key is the exact time in milliseconds. Comments of one
        // day share a group through the title, and the group keeps the key of the comment that
        // opened it.
        if (parsePdfDate(ZoPDFAnnotationHelper::modificationDate(p_annotation), &date)) {
            p_title = date.date().toString(QStringLiteral("dd.MM.yyyy"));
            p_key = date.toMSecsSinceEpoch();
        } else {
            p_title = inParentheses(tr("remaining"));
            p_key = RemainingKey;
        }
        break;
    }
    case ByState: {
        const ZoPDFAnnotationStateHistory &states = history();
        // Grouping by state looks only at the state the current user has set, not at those of
        // other authors. If colleagues accepted a comment and this user set nothing, it goes under
        // "(remaining)".
        const auto found = states.perAuthorState.constFind(p_userName);
        if (found != states.perAuthorState.constEnd() && *found >= 0 && *found <= CustomState) {
            p_key = *found;
            p_title = reviewStateName(*found);
        } else {
            p_title = inParentheses(tr("remaining"));
            p_key = RemainingKey;
        }
        break;
    }
    case ByMarking:
        if (history().marked) {
            p_title = tr("Marked");
            p_key = 0;
        } else {
            p_title = tr("Unmarked");
            p_key = 1;
        }
        break;
    default:
        break;
    }
}

// Builds the whole tree from the document: it walks the pages, reads each page's index once, puts
// each listed comment under its group, and then sorts the groups and adds them. Rows are deleted
// and made anew, so no item pointer from before the call may be used afterwards.
void ZoPDFCommentsSideMenu::rebuildTree()
{
    treeWidget->clear();
    ZoPDFDocumentView *view = documentView();
    ZoPDFDocument *document = view ? view->pdfDocument() : nullptr;
    FPDF_DOCUMENT engine = engineDocument();
    if (!engine)
        return;
    const int mode = grouping();
    const QString user = ZoPDFAnnotationHelper::authorName();
    struct Group
    {
        QString title;
        qint64 key;
        QTreeWidgetItem *item;
    };
    std::vector<Group> groups;
    // Maps a title to a position in groups. A position stays right while the vector grows, where a
    // pointer to an element would not; it is no longer valid after the sort below, and nothing
    // uses it from there on.
    QHash<QString, size_t> groupByTitle;
    {
        QMutexLocker locker(engineMutex());
        const int pages = document->pageCount();
        PageIndex index;
        // Serves all comments for which the page index has no history. Passing null instead would
        // make groupOf collect the history from the document again for each of them.
        const ZoPDFAnnotationStateHistory noHistory = [] {
            ZoPDFAnnotationStateHistory empty;
            empty.reset();
            return empty;
        }();
        for (int page = 0; page < pages; ++page) {
            const int count = FPDFZoAnnot_Count(engine, page);
            if (count <= 0)
                continue;
            readPage(index, page);
            for (int i = 0; i < count; ++i) {
                FPDF_ZOANNOTATION annotation = FPDFZoAnnot_Get(engine, page, i);
                if (!annotation || !isListed(annotation))
                    continue;
                const auto found = index.histories.constFind(annotation);
                const ZoPDFAnnotationStateHistory *history =
                    found != index.histories.constEnd() ? &found.value() : &noHistory;
                QString title;
                qint64 key = -1;
                groupOf(annotation, page, mode, user, history, title, key);
                // An empty title, for instance from a subtype without a name when grouping by
                // type, leaves out the comment together with its replies.
                if (title.isEmpty())
                    continue;
                auto at = groupByTitle.constFind(title);
                if (at == groupByTitle.constEnd()) {
                    auto *item = new QTreeWidgetItem(QStringList(title));
                    // Taking the flag away is what marks the row as a heading: isCommentItem,
                    // stepping and all the actions rely on it.
                    item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
                    item->setData(0, ZoPDFCommentItemDelegate::AnnotationRole, QVariant::fromValue<qint64>(key));
                    groups.push_back({title, key, item});
                    at = groupByTitle.insert(title, groups.size() - 1);
                }
                if (QTreeWidgetItem *item = createCommentItem(annotation, page, groups[*at].item, &index))
                    addReplyItems(item, &index);
            }
        }
    }
    if (keyOrdered(mode)) {
        // The sort is stable, so groups with equal keys keep the order in which their first
        // comments were met in the document.
        std::stable_sort(groups.begin(), groups.end(),
                         [](const Group &p_a, const Group &p_b) { return p_a.key < p_b.key; });
    } else if (titleOrdered(mode)) {
        std::stable_sort(groups.begin(), groups.end(),
                         [](const Group &p_a, const Group &p_b) { return p_a.title < p_b.title; });
    }
    QList<QTreeWidgetItem *> items;
    items.reserve(static_cast<int>(groups.size()));
    for (const Group &group : groups)
        items << group.item;
    // The groups join the tree whole: one insertion instead of one per comment.
    treeWidget->addTopLevelItems(items);
    treeWidget->expandAll();
    ZoPDFCommentTreeWidgetWithVariableRowHeight::relayoutRows(treeWidget);
}

// Returns the group with this title or makes one in the place a rebuild would give it, in front of
// the first group that sorts after it. With page keys 0, 2 and 5, a new key 3 is inserted at index
// 2. If no group sorts after it, the new one goes to the end.
QTreeWidgetItem *ZoPDFCommentsSideMenu::groupItemFor(const QString &p_title, qint64 p_key)
{
    const int mode = grouping();
    int insertAt = treeWidget->topLevelItemCount();
    for (int i = 0; i < treeWidget->topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = treeWidget->topLevelItem(i);
        if (top->text(0) == p_title)
            return top;
        // The first fitting place is kept while the loop goes on, because a group with the same
        // title may still follow and must be reused instead of doubled.
        if (insertAt == treeWidget->topLevelItemCount()) {
            if ((keyOrdered(mode) && top->data(0, ZoPDFCommentItemDelegate::AnnotationRole).toLongLong() > p_key) ||
                (titleOrdered(mode) && top->text(0) > p_title))
                insertAt = i;
        }
    }
    auto *group = new QTreeWidgetItem(QStringList(p_title));
    group->setFlags(group->flags() & ~Qt::ItemIsSelectable);
    group->setData(0, ZoPDFCommentItemDelegate::AnnotationRole, QVariant::fromValue<qint64>(p_key));
    treeWidget->insertTopLevelItem(insertAt, group);
    return group;
}

// Adds one row to a tree that is already built, together with its replies. A listed comment finds
// its own group and ignores p_parent; a reply needs p_parent and is dropped without it. The result
// is null when nothing was added. Callers lay out the rows afterwards, so that several insertions
// need only one layout.
QTreeWidgetItem *ZoPDFCommentsSideMenu::insertCommentItem(FPDF_ZOANNOTATION p_annotation, int p_page,
                                                          QTreeWidgetItem *p_parent)
{
    if (!p_annotation || !engineDocument())
        return nullptr;
    QMutexLocker locker(engineMutex());
    QTreeWidgetItem *item = nullptr;
    if (isListed(p_annotation)) {
        QString title;
        qint64 key = -1;
        // The null history makes groupOf read the states afresh; no page index exists for a single
        // insertion.
        groupOf(p_annotation, p_page, grouping(), ZoPDFAnnotationHelper::authorName(), nullptr, title, key);
        if (title.isEmpty())
            return nullptr;
        item = createCommentItem(p_annotation, p_page, groupItemFor(title, key), nullptr);
    } else if (p_parent && isShownReply(p_annotation)) {
        item = createCommentItem(p_annotation, p_page, p_parent, nullptr);
    }
    if (item)
        addReplyItems(item, nullptr);
    return item;
}

QTreeWidgetItem *ZoPDFCommentsSideMenu::createCommentItem(FPDF_ZOANNOTATION p_annotation, int p_page,
                                                          QTreeWidgetItem *p_parent, const PageIndex *p_index)
{
    if (!p_parent)
        return nullptr;
    auto *item = new QTreeWidgetItem;
    // Annotation and page must be set before updateItemData, which reads both back from the item
    // to know what to fetch.
    item->setData(0, ZoPDFCommentItemDelegate::AnnotationRole, ZoPDFItemHandles::handleToVariant(p_annotation));
    item->setData(0, ZoPDFCommentItemDelegate::PageRole, p_page);
    // The index holds one page only. For another page, or without an index, updateItemData
    // collects the history of this one comment from the document.
    if (p_index && p_index->page == p_page) {
        const auto found = p_index->histories.constFind(p_annotation);
        ZoPDFAnnotationStateHistory empty;
        empty.reset();
        updateItemData(item, true, found != p_index->histories.constEnd() ? &found.value() : &empty);
    } else {
        updateItemData(item, true);
    }
    p_parent->addChild(item);
    // This takes effect only when the parent is already in the tree. During a rebuild the groups
    // are still detached, so the expandAll at the end of rebuildTree opens the rows instead.
    item->setExpanded(true);
    return item;
}

// Rebuilds everything below a comment row from the reply index. The old children go first, so a
// second call does not double them. Without an index for the right page it reads one of its own.
void ZoPDFCommentsSideMenu::addReplyItems(QTreeWidgetItem *p_item, const PageIndex *p_index)
{
    deleteChildTreeItems(p_item);
    const int page = pageOf(p_item);
    PageIndex own;
    if (!p_index || p_index->page != page) {
        readPage(own, page);
        p_index = &own;
    }
    // Without recursion, each reply once: a damaged file may chain replies into a loop or
    // very deep.
    QSet<FPDF_ZOANNOTATION> placed{annotationOf(p_item)};
    QList<QTreeWidgetItem *> pending{p_item};
    while (!pending.isEmpty()) {
        QTreeWidgetItem *at = pending.takeLast();
        const QList<FPDF_ZOANNOTATION> replies = p_index->replies.value(annotationOf(at));
        for (FPDF_ZOANNOTATION reply : replies) {
            // If B answers A and a damaged file also has A answering B, the walk starts with A
            // placed, adds B, and skips A when it comes to B's replies. The loop ends there.
            if (placed.contains(reply))
                continue;
            placed.insert(reply);
            pending << createCommentItem(reply, page, at, p_index);
        }
    }
}

void ZoPDFCommentsSideMenu::deleteChildTreeItems(QTreeWidgetItem *p_item)
{
    if (!p_item)
        return;
    // Runs backwards so that taking a child out does not shift the positions still to come. The
    // item itself stays; freeing it is up to the caller.
    for (int i = p_item->childCount() - 1; i >= 0; --i) {
        QTreeWidgetItem *child = p_item->child(i);
        deleteChildTreeItems(child);
        delete p_item->takeChild(i);
    }
}

// ---- Rows

void ZoPDFCommentsSideMenu::updateItemData(QTreeWidgetItem *p_item, bool p_withStates,
                                           const ZoPDFAnnotationStateHistory *p_history)
{
    if (!p_item)
        return;
    FPDF_ZOANNOTATION annotation = annotationOf(p_item);
    const int page = pageOf(p_item);
    QMutexLocker locker(engineMutex());
    const int subtype = FPDFZoAnnot_GetSubtype(annotation);
    // Author, subject and creation date are read only from comment subtypes. Any other annotation
    // shows an empty author and subject, and its modification date stands in for the creation
    // date.
    const bool comment = ZoPDFAnnotationHelper::isComment(annotation);
    using Delegate = ZoPDFCommentItemDelegate;
    p_item->setData(0, Delegate::AuthorRole, comment ? ZoPDFAnnotationHelper::author(annotation) : QString());
    p_item->setData(0, Delegate::SubjectRole, comment ? ZoPDFAnnotationHelper::subject(annotation) : QString());
    p_item->setData(0, Delegate::TypeRole, annotationTypeName(subtype));
    const QString modified = rowDate(ZoPDFAnnotationHelper::modificationDate(annotation));
    const QString created = comment ? rowDate(ZoPDFAnnotationHelper::creationDate(annotation)) : modified;
    p_item->setData(0, Delegate::ModifiedRole, modified);
    p_item->setData(0, Delegate::CreatedRole, created);
    p_item->setData(0, Delegate::ContentsRole, ZoPDFAnnotationHelper::contents(annotation));
    // Without states, the mark, the counts and their tooltips keep their former values. A change
    // of text or appearance uses this, as it does not alter them and collecting the history again
    // would be wasted work.
    if (p_withStates) {
        ZoPDFAnnotationStateHistory ownHistory;
        if (!p_history) {
            ZoPDFAnnotationHelper::collectStateHistory(ownHistory, engineDocument(), annotation, page);
            p_history = &ownHistory;
        }
        p_item->setData(0, Delegate::MarkedRole, p_history->marked != 0);
        for (int i = 0; i < ZoPDFCommentRowLayout::StateCount; ++i) {
            // State 0, None, has no counter, so the slot i holds state i + 1: slot 0 is Accepted
            // and slot 5 is Future. Each of the two base roles therefore takes up six consecutive
            // role numbers, which no other role may use.
            p_item->setData(0, Delegate::StateCountRole + i, p_history->authorsByState.value(i + 1).size());
            p_item->setData(0, Delegate::StateAuthorsToolTipRole + i, stateAuthorsToolTip(*p_history, i + 1));
        }
        p_item->setData(0, Delegate::HistoryToolTipRole, stateHistoryToolTip(*p_history, 20));
    }
    p_item->setData(0, Delegate::DatesToolTipRole, datesToolTip(modified, created));
}

// Texts from the file (names, dates, state texts) go into these tooltips as text: a name
// like "<b>x</b>" must show as written, not as markup.
QString ZoPDFCommentsSideMenu::datesToolTip(const QString &p_lastModified, const QString &p_created)
{
    const QString row = QStringLiteral("<tr><td>%1:</td><td style=\"text-align:right\">%2</td></tr>");
    return QStringLiteral("<table width=\"250\">") + row.arg(tr("Created"), p_created.toHtmlEscaped()) +
           row.arg(tr("Last modified"), p_lastModified.toHtmlEscaped()) + QStringLiteral("</table>");
}

// Gives an empty text, and so no tooltip, when nobody has set the state or when it lies outside 0
// to 6; the custom state 7 has no title in the table.
QString ZoPDFCommentsSideMenu::stateAuthorsToolTip(const ZoPDFAnnotationStateHistory &p_history, int p_state)
{
    static const char *const titles[] = {"Set to \"none\" by",      "Set to \"accepted\" by", "Set to \"rejected\" by",
                                         "Set to \"completed\" by", "Set to \"cancelled\" by", "Set to \"deferred\" by",
                                         "Set to \"future\" by"};
    const QSet<QString> users = p_history.authorsByState.value(p_state);
    if (users.isEmpty() || p_state < 0 || p_state >= CustomState)
        return QString();
    QStringList names = users.values();
    // A QSet has no fixed order, so without sorting the names could change places from one run to
    // the next.
    std::sort(names.begin(), names.end());
    for (QString &name : names)
        name = name.toHtmlEscaped();
    return QStringLiteral("<h4>") + tr(titles[p_state]) + QStringLiteral(":</h4>") + names.join(QStringLiteral(", "));
}

// Shows the last p_maxEntries entries of the history; a negative limit shows all. With 25 entries
// and a limit of 20, the table starts with a row of dots and goes on from index 5.
QString ZoPDFCommentsSideMenu::stateHistoryToolTip(const ZoPDFAnnotationStateHistory &p_history, int p_maxEntries)
{
    if (p_history.states.isEmpty())
        return QString();
    QString text = QStringLiteral("<h4>") + tr("State history") + QStringLiteral(":</h4><table width=\"350\">");
    int first = 0;
    if (p_maxEntries >= 0 && p_history.states.size() > p_maxEntries) {
        text += QStringLiteral("<tr><td></td><td style=\"text-align=center\">...</td><td></td></tr>");
        first = p_history.states.size() - p_maxEntries;
    }
    const QString row = QStringLiteral("<tr><td>[%1]</td><td style=\"text-align:right\"><font "
                                       "style=\"color:#3060ff;\">%2</font>:</td><td>%3</td></tr>");
    QMutexLocker locker(engineMutex());
    for (int i = first; i < p_history.states.size(); ++i) {
        FPDF_ZOANNOTATION note = p_history.states.at(i);
        const int state = FPDFZoAnnot_GetState(note);
        // Notes without a readable state or state model give no row. They still count toward the
        // limit above, so the table can be shorter than p_maxEntries.
        if (state == -1 || FPDFZoAnnot_GetStateModel(note) == -1)
            continue;
        QString action;
        switch (state) {
        case FPDFZOANNOT_STATE_UNMARKED:
            action = tr("marking removed");
            break;
        case FPDFZOANNOT_STATE_MARKED:
            action = tr("marking set");
            break;
        case FPDFZOANNOT_STATE_NONE:
            action = tr("set to \"none\"");
            break;
        case FPDFZOANNOT_STATE_ACCEPTED:
            action = tr("set to \"accepted\"");
            break;
        case FPDFZOANNOT_STATE_REJECTED:
            action = tr("set to \"rejected\"");
            break;
        case FPDFZOANNOT_STATE_COMPLETED:
            action = tr("set to \"completed\"");
            break;
        case FPDFZOANNOT_STATE_CANCELLED:
            action = tr("set to \"cancelled\"");
            break;
        case FPDFZOANNOT_STATE_DEFERRED:
            action = tr("set to \"deferred\"");
            break;
        case FPDFZOANNOT_STATE_FUTURE:
            action = tr("set to \"future\"");
            break;
        default:
            // A state outside the known ones is shown with its own text from the file, which is
            // why only this branch has to escape it.
            action = tr("set to \"%1\"").arg(ZoPDFAnnotationHelper::stateText(note).toHtmlEscaped());
            break;
        }
        const QString dateText = ZoPDFAnnotationHelper::modificationDate(note);
        QDateTime date;
        const QString shownDate =
            parsePdfDate(dateText, &date) ? date.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) : dateText;
        // The three texts are filled in by one arg call, which replaces all markers in a single
        // pass. In chained calls, an author name containing "%3" would be taken for a marker.
        text += row.arg(shownDate.toHtmlEscaped(), ZoPDFAnnotationHelper::author(note).toHtmlEscaped(), action);
    }
    return text + QStringLiteral("</table>");
}

// Moves a comment whose change puts it under another heading, for example after marking it while
// the tree is grouped by marking. The row is moved and not recreated, so the caller's pointer
// stays valid. Only rows directly below a group move; a reply has a grandparent and stays with its
// comment.
void ZoPDFCommentsSideMenu::regroup(QTreeWidgetItem *p_item)
{
    if (!isCommentItem(p_item) || !p_item->parent() || p_item->parent()->parent())
        return;
    QTreeWidgetItem *oldGroup = p_item->parent();
    QString title;
    qint64 key = -1;
    groupOf(annotationOf(p_item), pageOf(p_item), grouping(), ZoPDFAnnotationHelper::authorName(), nullptr, title,
            key);
    if (title.isEmpty() || title == oldGroup->text(0))
        return;
    // Taking a row out of the tree loses its current state and the expansion of everything below
    // it. Both are noted first and put back after the row is in its new place.
    const bool wasCurrent = treeWidget->currentItem() == p_item;
    QList<QTreeWidgetItem *> expanded;
    QList<QTreeWidgetItem *> walk{p_item};
    while (!walk.isEmpty()) {
        QTreeWidgetItem *at = walk.takeLast();
        if (at->isExpanded())
            expanded << at;
        for (int i = 0; i < at->childCount(); ++i)
            walk << at->child(i);
    }
    // While the row is out, the tree makes some other row current. The flag keeps these passing
    // changes from scrolling the document view and from being reported as selections. The old
    // value is restored, not false, because a caller may have set the flag itself.
    const bool was = applyingSelection;
    applyingSelection = true;
    oldGroup->takeChild(oldGroup->indexOfChild(p_item));
    // The group a rebuild would leave out goes, as the rebuild would have it.
    if (oldGroup->childCount() == 0)
        delete oldGroup;
    QTreeWidgetItem *group = groupItemFor(title, key);
    // Within the group the rows keep the listing order: by page, then by place on the page.
    const int page = pageOf(p_item);
    QHash<FPDF_ZOANNOTATION, int> order;
    {
        QMutexLocker locker(engineMutex());
        FPDF_DOCUMENT document = engineDocument();
        const int count = FPDFZoAnnot_Count(document, page);
        for (int i = 0; i < count; ++i)
            order.insert(FPDFZoAnnot_Get(document, page, i), i);
    }
    // Only the positions on the comment's own page are needed, since rows of other pages are
    // ordered by page number alone. In a group with page 1 at places 0 and 4 and then page 3, a
    // comment from page 1 at place 2 is inserted at index 1.
    const int place = order.value(annotationOf(p_item), -1);
    int insertAt = group->childCount();
    for (int i = 0; i < group->childCount(); ++i) {
        QTreeWidgetItem *child = group->child(i);
        if (pageOf(child) > page || (pageOf(child) == page && order.value(annotationOf(child), -1) > place)) {
            insertAt = i;
            break;
        }
    }
    group->insertChild(insertAt, p_item);
    group->setExpanded(true);
    for (QTreeWidgetItem *at : qAsConst(expanded))
        at->setExpanded(true);
    if (wasCurrent)
        treeWidget->setCurrentItem(p_item);
    applyingSelection = was;
    if (wasCurrent) {
        // Done once the flag has its old value back: this does the part held back above, showing
        // the comment in the view and reporting it as selected. If the flag was already set on
        // entry, only the actions are updated.
        onCurrentItemChanged(p_item, nullptr);
        treeWidget->scrollToItem(p_item, QAbstractItemView::EnsureVisible);
    }
}

// ---- Finding and walking

QTreeWidgetItem *ZoPDFCommentsSideMenu::findItem(FPDF_ZOANNOTATION p_annotation, int p_page,
                                                 QTreeWidgetItem *p_parent, bool p_recursive) const
{
    // Searches the rows below p_parent or, without one, below every group. The headings themselves
    // are never compared, as their role holds a sort key and not an annotation. Handles are only
    // compared and not followed, so asking for an annotation that no longer exists is allowed.
    if (!p_annotation)
        return nullptr;
    if (p_parent)
        return findChildItem(p_annotation, p_page, p_parent, p_recursive);
    for (int i = 0; i < treeWidget->topLevelItemCount(); ++i) {
        if (QTreeWidgetItem *found = findChildItem(p_annotation, p_page, treeWidget->topLevelItem(i), p_recursive))
            return found;
    }
    return nullptr;
}

QTreeWidgetItem *ZoPDFCommentsSideMenu::findChildItem(FPDF_ZOANNOTATION p_annotation, int p_page,
                                                      QTreeWidgetItem *p_item, bool p_recursive) const
{
    if (!p_item)
        return nullptr;
    for (int i = 0; i < p_item->childCount(); ++i) {
        QTreeWidgetItem *child = p_item->child(i);
        if (annotationOf(child) == p_annotation && pageOf(child) == p_page)
            return child;
        if (p_recursive) {
            if (QTreeWidgetItem *found = findChildItem(p_annotation, p_page, child, true))
                return found;
        }
    }
    return nullptr;
}

// Steps down the tree as the user sees it: into the first child of an open row, otherwise to the
// next sibling of the row or of its nearest ancestor that has one. Headings are passed over, and
// so are the comments inside a folded group. Null means the end is reached.
QTreeWidgetItem *ZoPDFCommentsSideMenu::nextCommentItem(QTreeWidgetItem *p_item) const
{
    QTreeWidgetItem *at = p_item;
    while (at) {
        if (at->isExpanded() && at->childCount() > 0) {
            at = at->child(0);
        } else {
            QTreeWidgetItem *next = nullptr;
            for (QTreeWidgetItem *up = at; up && !next; up = up->parent())
                next = ZoTreeWidget::nextSiblingItem(up);
            at = next;
        }
        if (isCommentItem(at))
            return at;
    }
    return nullptr;
}

// The mirror image of nextCommentItem: the row above is the deepest last open descendant of the
// previous sibling or, without a sibling, the parent. From the first comment of a group the walk
// meets the heading and goes on to the end of the group before it.
QTreeWidgetItem *ZoPDFCommentsSideMenu::previousCommentItem(QTreeWidgetItem *p_item) const
{
    QTreeWidgetItem *at = p_item;
    while (at) {
        if (QTreeWidgetItem *previous = ZoTreeWidget::previousSiblingItem(at)) {
            at = previous;
            while (at->isExpanded() && at->childCount() > 0)
                at = at->child(at->childCount() - 1);
        } else {
            at = at->parent();
        }
        if (isCommentItem(at))
            return at;
    }
    return nullptr;
}

// ---- Slots

void ZoPDFCommentsSideMenu::showEvent(QShowEvent *p_event)
{
    ZoPDFSideMenu::showEvent(p_event);
    // The tree is first built when the panel is shown, so a panel that stays hidden does not cost
    // a walk over all pages. Until filled is set, onChangeReport ignores every report; the first
    // build reads the current state of the document anyway.
    if (isVisible() && !filled) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        rebuildTree();
        filled = true;
        QApplication::restoreOverrideCursor();
    }
}

void ZoPDFCommentsSideMenu::sendReport(int p_changeKind, FPDF_ZOANNOTATION p_annotation, int p_page)
{
    ZoPDFDocumentView *view = documentView();
    if (!view)
        return;
    ZoPDFChangeReport report(ZoPDFChangeReportSource(ZoPDFChangeReportSource::SideMenuPanel, Comments), p_changeKind,
                             ZoPDFChangeReport::Annotations, {}, nullptr);
    // A report without an entity is meaningful: sent as a selection change, it says that no
    // comment is selected any more.
    if (p_annotation)
        report.addEntity(new ZoFPDFZoAnnotationReportEntity(p_annotation, p_page));
    view->dispatchChangeReport(report);
}

// Does two jobs. The actions are always brought in line with the new row, also when code changed
// the selection. Moving the document view and sending the report happen only when
// applyingSelection is off; otherwise a selection coming from the view would be sent straight back
// to it.
void ZoPDFCommentsSideMenu::onCurrentItemChanged(QTreeWidgetItem *p_current, QTreeWidgetItem *)
{
    const bool comment = isCommentItem(p_current);
    actionNext->setEnabled(comment && nextCommentItem(p_current));
    actionPrevious->setEnabled(comment && previousCommentItem(p_current));
    for (QAction *action : {actionMarked, actionStatus, actionReply, actionDelete})
        action->setEnabled(comment);
    actionMarked->setChecked(comment && p_current->data(0, ZoPDFCommentItemDelegate::MarkedRole).toBool());
    if (applyingSelection)
        return;

    FPDF_ZOANNOTATION annotation = comment ? annotationOf(p_current) : nullptr;
    const int page = comment ? pageOf(p_current) : -1;
    ZoPDFDocumentView *view = documentView();
    ZoPDFDocumentSingleView *singleView = view ? view->activeSingleView() : nullptr;
    if (annotation && singleView) {
        FS_RECTF rect{};
        bool read = false;
        {
            QMutexLocker locker(engineMutex());
            read = FPDFZoAnnot_GetRect(annotation, &rect);
        }
        // In PDF user space y grows upward, so top is usually larger than bottom and the height
        // comes out negative. With top 700 and bottom 650 it is -50, and normalizing gives a
        // rectangle from 650 with height 50. An empty rectangle is not valid and skips the
        // scrolling, but not the report.
        const QRectF pageRect =
            QRectF(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top).normalized();
        if (read && pageRect.isValid()) {
            int pageIndex = page;
            const QPointF a =
                singleView->mapPoint(pageRect.topLeft(), ZoPDFDocSingleViewTransformGraph::SpacePDFUserSpace,
                                     ZoPDFDocSingleViewTransformGraph::SpaceLayoutPixels, &pageIndex);
            const QPointF b =
                singleView->mapPoint(pageRect.bottomRight(), ZoPDFDocSingleViewTransformGraph::SpacePDFUserSpace,
                                     ZoPDFDocSingleViewTransformGraph::SpaceLayoutPixels, &pageIndex);
            // The mapping to layout pixels can swap the corners again, for example where y changes
            // direction, so the result is normalized a second time.
            const QRectF layoutRect = QRectF(a, b).normalized();
            if (layoutRect.isValid()) {
                // Outside continuous mode the comment's page may not be the one on display, so the
                // view has to change to it before the rectangle can be scrolled into sight.
                if (!singleView->isContinuousViewMode() && singleView->actualPageNr() != page)
                    singleView->goToPage(2, page, false, true, false);
                singleView->ensureVisible(layoutRect);
            }
        }
    }
    if (view)
        sendReport(ZoPDFChangeReport::SelectionChanged, annotation, page);
}

// The common path for the row's mark box and for the Marked action. The mark is written to the
// document first and the row is then read back from there, so the row shows what was stored. An
// invalid index or a heading changes nothing.
void ZoPDFCommentsSideMenu::onItemDelegateMarkedChanged(QModelIndex p_index, bool p_marked)
{
    QTreeWidgetItem *item = p_index.isValid() ? treeWidget->itemOf(p_index) : nullptr;
    FPDF_DOCUMENT document = engineDocument();
    if (!isCommentItem(item) || !document)
        return;
    ZoPDFAnnotationHelper::setMarked(document, annotationOf(item), pageOf(item), p_marked);
    updateItemData(item, true);
    ZoPDFCommentTreeWidgetWithVariableRowHeight::relayoutRows(treeWidget);
    // setChecked emits toggled but not triggered, so this does not run the slot again through
    // onActionMarkedStateTriggered.
    actionMarked->setChecked(p_marked);
    if (ZoDocument *owner = documentView() ? documentView()->document() : nullptr)
        owner->setModified(true);
    // Comes last because it may move the row to another group; the item itself survives the move.
    regroup(item);
}

void ZoPDFCommentsSideMenu::onActionMarkedStateTriggered(bool p_checked)
{
    onItemDelegateMarkedChanged(treeWidget->currentIndex(), p_checked);
}

void ZoPDFCommentsSideMenu::onActionFoldAllTriggered()
{
    treeWidget->collapseAll();
}

void ZoPDFCommentsSideMenu::onActionUnfoldAllTriggered()
{
    treeWidget->expandAll();
    ZoPDFCommentTreeWidgetWithVariableRowHeight::relayoutRows(treeWidget);
}

void ZoPDFCommentsSideMenu::onActionNextTriggered()
{
    QTreeWidgetItem *current = treeWidget->currentItem();
    if (QTreeWidgetItem *target = current ? nextCommentItem(current) : nullptr) {
        // Making the row current is enough to move the document view and report the selection,
        // since onCurrentItemChanged does both.
        treeWidget->setCurrentItem(target);
        treeWidget->scrollToItem(target, QAbstractItemView::EnsureVisible);
    }
}

void ZoPDFCommentsSideMenu::onActionPrevTriggered()
{
    QTreeWidgetItem *current = treeWidget->currentItem();
    if (QTreeWidgetItem *target = current ? previousCommentItem(current) : nullptr) {
        treeWidget->setCurrentItem(target);
        treeWidget->scrollToItem(target, QAbstractItemView::EnsureVisible);
    }
}

void ZoPDFCommentsSideMenu::onActionGroupByTriggered()
{
    QWidget *button = bar->widgetForAction(actionGroupBy);
    if (!button)
        return;
    QMenu menu;
    // The position in the list is the mode handed to setGrouping, so the names must stay in the
    // order of the panel's grouping constants.
    int mode = 0;
    for (const char *name : {"Page", "Type", "Author", "Date", "State", "Marking"}) {
        QAction *action = menu.addAction(tr(name));
        action->setCheckable(true);
        action->setChecked(mode == grouping());
        action->setData(mode++);
    }
    const QMetaObject::Connection connection =
        connect(&menu, &QMenu::triggered, this, &ZoPDFCommentsSideMenu::onActionGroupBySubActionTriggered);
    menu.exec(button->mapToGlobal(QPoint(0, button->height())));
    disconnect(connection);
}

void ZoPDFCommentsSideMenu::onActionGroupBySubActionTriggered(QAction *p_action)
{
    if (p_action)
        setGrouping(p_action->data().toInt());
}

void ZoPDFCommentsSideMenu::onActionReviewStateMenuAboutToShow()
{
    QTreeWidgetItem *current = treeWidget->currentItem();
    if (!isCommentItem(current))
        return;
    ZoPDFAnnotationStateHistory history;
    ZoPDFAnnotationHelper::collectStateHistory(history, engineDocument(), annotationOf(current), pageOf(current));
    // A user who has set no state counts as 0, so None is checked. With the custom state 7 no
    // entry matches and none is checked.
    const int state = history.perAuthorState.value(ZoPDFAnnotationHelper::authorName(), 0);
    for (QAction *action : reviewStateMenu->actions())
        action->setChecked(action->data().toInt() == state);
}

void ZoPDFCommentsSideMenu::onActionReviewStateSubActionTriggered(QAction *p_action)
{
    QTreeWidgetItem *current = treeWidget->currentItem();
    FPDF_DOCUMENT document = engineDocument();
    if (!p_action || !isCommentItem(current) || !document)
        return;
    FPDF_ZOANNOTATION annotation = annotationOf(current);
    const int page = pageOf(current);
    // The state becomes an annotation of its own, and it is this note that is reported as created.
    // If none comes back, the row is still refreshed but no report goes out.
    FPDF_ZOANNOTATION note =
        ZoPDFAnnotationHelper::setReviewState(document, annotation, page, p_action->data().toInt());
    updateItemData(current, true);
    ZoPDFCommentTreeWidgetWithVariableRowHeight::relayoutRows(treeWidget);
    regroup(current);
    if (note)
        sendReport(ZoPDFChangeReport::Created, note, page);
}

void ZoPDFCommentsSideMenu::onActionRespondTriggered()
{
    QTreeWidgetItem *current = treeWidget->currentItem();
    if (!isCommentItem(current) || !engineDocument())
        return;
    FPDF_ZOANNOTATION annotation = annotationOf(current);
    const int page = pageOf(current);
    const QPointer<ZoPDFCommentsSideMenu> self(this);
    const ZoInputBoxResult answer =
        execInputBox(window(), tr("Input a response"), QString(), QString(), true, 5, 2000, Qt::AutoText, false);
    // The box ran a local event loop: the panel, its document or the comment (deleted from
    // the page meanwhile) may be gone, and a reply to a removed comment would write into
    // freed memory.
    if (!self || answer.cancelled || answer.text.isEmpty())
        return;
    FPDF_DOCUMENT document = engineDocument();
    // The row is looked up again because the tree may have been rebuilt while the box was open,
    // which would leave the old item pointer dangling. A missing row also means that the comment
    // is gone and no reply may be written.
    current = findItem(annotation, page, nullptr, true);
    if (!document || !current)
        return;
    FPDF_ZOANNOTATION reply = nullptr;
    {
        QMutexLocker locker(engineMutex());
        reply = ZoPDFAnnotationHelper::createReply(document, annotation, page, answer.text);
        // The target is read back from the reply and not assumed to be the chosen comment. If it
        // is another one, its row is searched below the current row; if none is found, the reply
        // is still kept and reported, only without a row.
        FPDF_ZOANNOTATION target = reply ? FPDFZoAnnot_GetInReplyTo(reply) : nullptr;
        if (!reply || !target)
            return;
        QTreeWidgetItem *parent =
            target == annotation ? current : findChildItem(target, page, current, true);
        if (parent) {
            if (QTreeWidgetItem *item = insertCommentItem(reply, page, parent)) {
                ZoPDFCommentTreeWidgetWithVariableRowHeight::relayoutRows(treeWidget);
                treeWidget->scrollToItem(item, QAbstractItemView::EnsureVisible);
            }
        }
        // Writing a reply also counts as a change to the comment it answers. The engine lock is
        // held from creating the reply to this point, and the report goes out after it is
        // released.
        ZoPDFAnnotationHelper::setModificationDate(target, QDateTime::currentDateTime());
    }
    sendReport(ZoPDFChangeReport::Created, reply, page);
}

// Frees the row and everything below it, so the pointer passed in is dead afterwards. The row is
// detached first, from its parent or, if it has none, from the top level.
void ZoPDFCommentsSideMenu::removeItem(QTreeWidgetItem *p_item)
{
    deleteChildTreeItems(p_item);
    if (QTreeWidgetItem *parent = p_item->parent())
        parent->removeChild(p_item);
    else
        treeWidget->takeTopLevelItem(treeWidget->indexOfTopLevelItem(p_item));
    delete p_item;
}

void ZoPDFCommentsSideMenu::onActionDeleteTriggered()
{
    QTreeWidgetItem *current = treeWidget->currentItem();
    FPDF_DOCUMENT document = engineDocument();
    if (!isCommentItem(current) || !document)
        return;
    // Annotation and page are copied out before removeItem frees the row they are stored in; the
    // report and the deletion further down still need them.
    FPDF_ZOANNOTATION annotation = annotationOf(current);
    const int page = pageOf(current);
    removeItem(current);
    if (ZoPDFDocumentView *view = documentView()) {
        view->requestRepaint(true, true);
        sendReport(ZoPDFChangeReport::Deleted, annotation, page);
    }
    // Only now: the report's receivers still read the comment and what hangs on it.
    ZoPDFAnnotationHelper::deleteAnnotation(document, annotation, page, true);
}

void ZoPDFCommentsSideMenu::onChangeReport(const ZoPDFChangeReport &p_report)
{
    if (!filled ||
        !(p_report.flags() & (ZoPDFChangeReport::Annotations | ZoPDFChangeReport::AnnotationsAlternative)) ||
        !engineDocument())
        return;
    // A report may carry entities of other kinds; only the annotations among them concern the
    // rows.
    QList<const ZoFPDFZoAnnotationReportEntity *> entities;
    for (const ZoReportEntity *entity : p_report.entities()) {
        if (auto *annotation = dynamic_cast<const ZoFPDFZoAnnotationReportEntity *>(entity))
            entities << annotation;
    }
    switch (p_report.changeKind()) {
    case ZoPDFChangeReport::Created: {
        QTreeWidgetItem *last = nullptr;
        for (const ZoFPDFZoAnnotationReportEntity *entity : qAsConst(entities)) {
            // Replies and state notes are not listed, so a report about them adds no row here.
            // That is why insertCommentItem can be called without a parent.
            if (entity->annotation() && isListed(entity->annotation())) {
                if (QTreeWidgetItem *item = insertCommentItem(entity->annotation(), entity->pageIndex(), nullptr))
                    last = item;
            }
        }
        if (!entities.isEmpty())
            ZoPDFCommentTreeWidgetWithVariableRowHeight::relayoutRows(treeWidget);
        if (last)
            treeWidget->scrollToItem(last, QAbstractItemView::EnsureVisible);
        break;
    }
    case ZoPDFChangeReport::Modified: {
        auto *extra = dynamic_cast<const ZoAnnotationReportExtraInfos *>(p_report.extraInfos());
        // Only a change of text or appearance alters what a row shows here; for any other aspect
        // the rows and their layout are left alone.
        if (!extra || !(extra->changedAspects() &
                        (ZoAnnotationReportExtraInfos::TextChanged | ZoAnnotationReportExtraInfos::AppearanceChanged)))
            return;
        for (const ZoFPDFZoAnnotationReportEntity *entity : qAsConst(entities)) {
            if (QTreeWidgetItem *item = findItem(entity->annotation(), entity->pageIndex(), nullptr, true)) {
                updateItemData(item, false);
                // New text can bring a new modification date or author, and with it another group.
                regroup(item);
            }
        }
        ZoPDFCommentTreeWidgetWithVariableRowHeight::relayoutRows(treeWidget);
        break;
    }
    case ZoPDFChangeReport::SelectionChanged: {
        // The selection was made elsewhere, so the panel only follows it: with the flag set,
        // onCurrentItemChanged updates the actions without scrolling the view or sending a report
        // back. Only the first entity is used, as the tree has one current row. If it has no row,
        // nothing is current.
        applyingSelection = true;
        treeWidget->setCurrentItem(nullptr);
        const ZoReportEntity *first = p_report.entities().isEmpty() ? nullptr : p_report.entities().first();
        if (auto *entity = dynamic_cast<const ZoFPDFZoAnnotationReportEntity *>(first)) {
            treeWidget->setCurrentItem(findItem(entity->annotation(), entity->pageIndex(), nullptr, true));
        }
        applyingSelection = false;
        break;
    }
    case ZoPDFChangeReport::Deleted: {
        const bool was = applyingSelection;
        // Removing the current row makes the tree choose another one. The flag keeps this choice
        // from being reported as a selection by the user.
        applyingSelection = true;
        for (const ZoFPDFZoAnnotationReportEntity *entity : qAsConst(entities)) {
            if (QTreeWidgetItem *item = findItem(entity->annotation(), entity->pageIndex(), nullptr, true))
                removeItem(item);
        }
        applyingSelection = was;
        break;
    }
    case ZoPDFChangeReport::ReloadAll:
        rebuildTree();
        break;
    default:
        break;
    }
}
