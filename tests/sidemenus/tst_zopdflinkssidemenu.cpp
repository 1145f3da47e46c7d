// The links panel of a real document view: groups by page in page order, built on first
// show (or by a selection report naming a link), kept in step through creation, deletion,
// selection and reload reports without echoing them, following and deleting links, Up and
// Down only inside the panel, the current link selected on the page and Alt+click on the
// page making a link current; then the link properties panel's Apply (destinations and
// action chains), Revert and release.
#include "app/zoapplication.h"
#include "app/zodocument.h"
#include "engine_ext/fpdf_zoannot.h"
#include "engine_ext/fpdf_zobookmark.h"
#include "engine_ext/fpdf_zodest.h"
#include "forms/actions/zopdfaction.h"
#include "forms/editors/zopdfdestinationeditwidget.h"
#include "interaction/zopdfinteractable.h"
#include "interaction/zopdfinteractionmanager.h"
#include "interaction/tools/zopdflinkrecttool.h"
#include "interaction/zopdfinteractioncreator.h"
#include "interaction/zopdfitemhandles.h"
#include "pdf/zofpdfzoannotationreportentity.h"
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdfchangereport.h"
#include "pdf/zopdflibrary.h"
#include "sidemenus/zopdflinkpropertiessidemenu.h"
#include "sidemenus/zopdflinkssidemenu.h"
#include "sidemenus/zopdfsidemenucreator.h"
#include "tests/sidemenus/actiontreeinput.h"
#include "tests/support/zotestmain.h"
#include "tests/support/zotestscreen.h"
#include "tests/view/viewtesthelpers.h"
#include "view/zopdfactionsecuritygate.h"
#include "view/zopdfinteractionfactory.h"
#include "view/zopdftoolmanager.h"
#include "widgets/messagebox/zomessagebox.h"
#include "widgets/misc/zostackedwidget.h"
#include "widgets/sidemenu/zosidemenu.h"
#include "widgets/misc/zotreewidget.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QMutexLocker>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace ZoViewTest;

namespace {

// The count reaches two digits on purpose of the order test: as text "Page 10" sorts before "Page
// 2", so a tree sorted by label would fail groupsFollowThePageOrder. Index 9, the last page, must
// exist for the second group.
constexpr int PageCount = 10;
// The web link on page 2 (index 1), on white paper.
const QRectF UriLinkRect(QPointF(100.0, 340.0), QPointF(140.0, 380.0));

// Links on pages 2 and 10 (indexes 1 and 9): a destination, a URI and a JavaScript action on
// page 2; a named destination and a square comment on page 10.
QByteArray linksPdf()
{
    // Object numbers are reserved before anything is written because the references run both ways:
    // page 2 names its links in /Annots, while the destination link names pages[5], which is known
    // only after the loop. Each link body is therefore set after the pages.
    ZoTestPdfBuilder builder;
    // Each page has a red square under the rectangle of the destination link and a blue one under
    // that of the named link. The web link's rectangle, 100 to 140 by 340 to 380, stays unpainted,
    // and currentLinkIsSelectedOnThePage needs that for its tint and white checks.
    const QByteArray content = "1 0 0 rg 20 340 40 40 re f 0 0 1 rg 240 20 40 40 re f";
    const int destination = builder.reserveObject();
    const int uri = builder.reserveObject();
    const int script = builder.reserveObject();
    const int named = builder.reserveObject();
    const int square = builder.reserveObject();
    QList<int> pages;
    for (int i = 0; i < PageCount; ++i) {
        QByteArray entries = "/MediaBox [0 0 300 400]";
        // The order in /Annots fixes the entry numbers the tests use: 0 is the destination, 1 the
        // URI and 2 the script. As all three are links, annotation(1, n) and item(0, n) mean the
        // same link here.
        if (i == 1)
            entries += " /Annots [" + ZoTestPdfBuilder::ref(destination) + ' ' + ZoTestPdfBuilder::ref(uri) + ' ' +
                       ZoTestPdfBuilder::ref(script) + ']';
        // The square comes first, so entry numbers and tree rows differ on this page: the named
        // link is annotation(9, 1) but item(1, 0), and annotation(9, 0) is a comment that has no
        // row at all.
        if (i == 9)
            entries += " /Annots [" + ZoTestPdfBuilder::ref(square) + ' ' + ZoTestPdfBuilder::ref(named) + ']';
        pages << builder.addPage(entries, content);
    }
    // pages[5] is the sixth page, so following this link must end at page index 5, which
    // activatingAUriLinkAsksFirst checks.
    builder.setObject(destination, "<< /Type /Annot /Subtype /Link /Rect [20 340 60 380] /Dest [" +
                                       ZoTestPdfBuilder::ref(pages[5]) + " /XYZ 0 400 null] >>");
    builder.setObject(
        uri, "<< /Type /Annot /Subtype /Link /Rect [100 340 140 380] /A << /S /URI /URI (http://example.com/link) >> >>");
    builder.setObject(
        script, "<< /Type /Annot /Subtype /Link /Rect [100 100 140 140] /A << /S /JavaScript /JS (var a = 1;) >> >>");
    builder.setObject(named, "<< /Type /Annot /Subtype /Link /Rect [240 20 280 60] /Dest (chapter) >>");
    builder.setObject(square, "<< /Type /Annot /Subtype /Square /Rect [100 100 140 140] >>");
    // The name here must match the /Dest string of the named link. It resolves to pages[3], the
    // fourth page.
    builder.setCatalogEntries("/Names << /Dests << /Names [(chapter) [" + ZoTestPdfBuilder::ref(pages[3]) +
                              " /Fit]] >> >>");
    return builder.build();
}

// A copy of what the tests need from one report, since the report itself is handed over by
// reference and, when PanelFixture::report() sends it, is a local that is gone after the dispatch.
// The annotations are plain handles, kept for comparison only.
struct Received
{
    int sourceKind;
    int sourceId;
    int changeKind;
    QList<FPDF_ZOANNOTATION> annotations;
};

// Stands in for the comments panel: hears every report the view hands the panels.
class ReportRecorder : public ZoPDFSideMenu
{
    Q_OBJECT

public:
    // Passing Comments as the panel's kind gives the recorder the place of the comments panel;
    // initTestCase() registers it through the comments panel creator, and the fixture finds it
    // again by its class.
    ReportRecorder(QWidget *p_parent, ZoPDFDocumentView *p_view) : ZoPDFSideMenu(p_parent, p_view, Comments) {}

    void onChangeReport(const ZoPDFChangeReport &p_report) override
    {
        Received received{p_report.source().kind(), p_report.source().id(), p_report.changeKind(), {}};
        for (const ZoReportEntity *entity : p_report.entities()) {
            // Entities of other kinds are passed over, so an empty annotation list means that the
            // report named no annotation, not necessarily that it had no entities.
            if (auto *annotation = dynamic_cast<const ZoFPDFZoAnnotationReportEntity *>(entity))
                received.annotations << annotation->annotation();
        }
        reports << received;
    }

    // Both the source kind and the id have to match: the kind alone would let in reports sent by
    // other side panels, and the interaction manager's reports carry a different kind.
    QList<Received> fromLinksPanel() const
    {
        QList<Received> list;
        for (const Received &report : reports) {
            if (report.sourceKind == ZoPDFChangeReportSource::SideMenuPanel && report.sourceId == Links)
                list << report;
        }
        return list;
    }

    // Grows with each report until a test clears it. Tests clear it just before the step they
    // measure, so that reports from setting the scene are not counted.
    QList<Received> reports;
};

// Answers message boxes while the test itself is stuck in the call that opened them. The timer
// fires from whatever event loop the box runs, so the object must be created before the step that
// may ask and must live until that step has returned.
class BoxAnswerer : public QObject
{
public:
    explicit BoxAnswerer(int p_button) : button(p_button)
    {
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, [this] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<ZoMessageBox *>(widget);
                // A result other than 0 is taken to mean that the box has been answered, so a box
                // still visible on the next tick is not pressed or recorded a second time.
                if (box && box->isVisible() && box->result() == 0) {
                    // Falls back to OK when the box lacks the wanted button, for instance a plain
                    // notice met while waiting to press Yes. With neither button present the box
                    // is left alone and looked at again 10 ms later.
                    QPushButton *pressed = box->button(button) ? box->button(button) : box->button(ZoMessageBoxOk);
                    if (!pressed)
                        continue;
                    // The text is read before the click, because the click ends the box and its
                    // label may not be there afterwards.
                    texts << box->textLabel()->text();
                    pressed->click();
                }
            }
        });
        timer.start();
    }

    // One entry for each box pressed, in order. An empty list after a step is how the tests show
    // that nothing was asked.
    QStringList texts;

private:
    const int button;
    QTimer timer;
};

// Points at the test object's list of questions. It is a global because the security gate takes a
// plain function, which has no object to keep state in. answerYes() follows it without a null
// check, so it has to be set before the gate gets that function.
QStringList *asked = nullptr;
// Grants each request and notes its target. The length of the list at the moment a URL is opened
// then shows whether the question came first.
bool answerYes(QWidget *, int, const QString &p_target, ZoPDFDocumentView *)
{
    *asked << p_target;
    return true;
}

// Receives the URLs that would otherwise go to the desktop. QDesktopServices calls the handler by
// its slot name, "open", so renaming the slot means changing the registration in initTestCase() as
// well; the compiler will not notice a mismatch.
class UrlSpy : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;
    // Runs parallel to opened: entry i is the number of questions already asked when URL i
    // arrived. For the first URL of a test 1 means asked, then opened, while 0 would mean opened
    // without asking.
    QList<int> askedBefore;

public slots:
    void open(const QUrl &p_url)
    {
        opened << p_url;
        askedBefore << (asked ? asked->size() : 0);
    }
};

// One real document view with its panels, built afresh by each test so that edits to the document
// do not carry over. With p_show false the links panel is found but not shown, which is the state
// reportsBeforeTheFirstShow() needs.
struct PanelFixture
{
    explicit PanelFixture(bool p_show = true) : view(linksPdf(), QSize(420, 700))
    {
        // The three panels are looked up among the view's children and may come back null, as when
        // the side menu creators have not been installed. Tests therefore check isReady() before
        // using the other helpers, which follow these pointers unchecked.
        panel = view.documentView->findChild<ZoPDFLinksSideMenu *>();
        recorder = view.documentView->findChild<ReportRecorder *>();
        properties = view.documentView->findChild<ZoPDFLinkPropertiesSideMenu *>();
        if (panel && p_show) {
            // The view's own left menu below the page, with the links tab open: the view's
            // reports reach the panel as they do in the program.
            ZoSideMenu *menu = view.documentView->leftSideMenu();
            view.documentView->layout()->addWidget(menu);
            menu->setMinimumHeight(280);
            menu->show();
            // Checking the tab makes the panel visible for the first time, and that first show is
            // what fills its tree. The zero wait after it lets events already queued run before
            // the test looks.
            menu->setTabChecked(QStringLiteral("links"), true);
            QTest::qWait(0);
        }
    }

    bool isReady() const { return view.isLoaded() && panel && recorder && properties; }
    FPDF_DOCUMENT engineDocument() const { return view.documentView->pdfDocument()->engineDocument(); }
    ZoDocument *document() const { return view.documentView->document(); }
    ZoTreeWidget *tree() const { return panel->tree(); }
    // Group and child are positions in the tree, not page or entry numbers. A group that does not
    // exist gives a null item and a crash here, so tests compare the group texts first where the
    // number of groups is in question.
    QTreeWidgetItem *item(int p_group, int p_child) const { return tree()->topLevelItem(p_group)->child(p_child); }
    static FPDF_ZOANNOTATION annotationOf(const QTreeWidgetItem *p_item)
    {
        return variantToHandle<FPDF_ZOANNOTATION>(p_item->data(0, ZoPDFItemHandles::HandleRole));
    }
    // p_page counts from 0 and p_entry counts all annotations of the page, comments included. The
    // engine mutex is held for the call alone; the handle returned is used after it has been
    // released.
    FPDF_ZOANNOTATION annotation(int p_page, int p_entry) const
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        return FPDFZoAnnot_Get(engineDocument(), p_page, p_entry);
    }
    // Plays the interaction manager announcing a change. Only the announcement is made: a Deleted
    // report sent this way leaves the annotation in the document. With a null annotation the
    // report has no entities and p_page is not used, as for ReloadAll.
    void report(int p_changeKind, FPDF_ZOANNOTATION p_annotation, int p_page)
    {
        ZoPDFChangeReport report(ZoPDFChangeReportSource(ZoPDFChangeReportSource::InteractionManager, 0), p_changeKind,
                                 ZoPDFChangeReport::Annotations, {}, nullptr);
        if (p_annotation)
            report.addEntity(new ZoFPDFZoAnnotationReportEntity(p_annotation, p_page));
        view.documentView->dispatchChangeReport(report);
    }
    QStringList topLevelTexts() const
    {
        QStringList texts;
        for (int i = 0; i < tree()->topLevelItemCount(); ++i)
            texts << tree()->topLevelItem(i)->text(0);
        return texts;
    }
    QComboBox *linkType() const { return properties->findChild<QComboBox *>(QStringLiteral("linkTypeComboBox")); }
    ZoStackedWidget *stack() const { return properties->findChild<ZoStackedWidget *>(QStringLiteral("linkStackedWidget")); }
    QPushButton *button(const char *p_name) const { return properties->findChild<QPushButton *>(QLatin1String(p_name)); }
    // The panel's own destination editor (the action editor holds another one).
    ZoPDFDestinationEditWidget *destEditor() const
    {
        return stack()->widget(1)->findChild<ZoPDFDestinationEditWidget *>();
    }
    ZoPDFActionTreeEditWidget *actionEditor() const { return properties->findChild<ZoPDFActionTreeEditWidget *>(); }
    QTreeWidget *actionTree() const { return ZoActionTreeInput::tree(actionEditor()); }
    bool newAction(int p_kind) const { return ZoActionTreeInput::chooseNewAction(actionEditor(), p_kind); }
    // Saves a copy under the name in the fixture's folder; its path, empty when saving failed.
    QString saveCopy(const QString &p_name) const
    {
        const QString path = view.dir.filePath(p_name);
        return view.documentView->pdfDocument()->saveAs(path, 0, nullptr, true) == 0 ? path : QString();
    }
    QPointF toView(const QPointF &p_pagePoint, int p_page) const
    {
        return view.view->mapPoint(p_pagePoint, ZoPDFDocSingleViewTransformGraph::SpacePDFUserSpace,
                                   ZoPDFDocSingleViewTransformGraph::SpaceViewPixels, &p_page, false);
    }
    QRectF toView(const QRectF &p_pageRect, int p_page) const
    {
        // PDF user space has y growing upwards and the view has it growing downwards, so the
        // mapped corners come out swapped: page y 380 lies above page y 340 on screen. Without
        // normalized() the height would be negative and contains() could not be relied on.
        return QRectF(toView(p_pageRect.topLeft(), p_page), toView(p_pageRect.bottomRight(), p_page)).normalized();
    }
    // Null when the view's manager is of another class, so the caller checks the result before
    // asking for the current object.
    ZoPDFInteractionManager *manager() const
    {
        return dynamic_cast<ZoPDFInteractionManager *>(view.documentView->interactionManager());
    }

    // Holds the view that the panel pointers below lead into; they are good only as long as this
    // member is.
    ViewFixture view;
    ZoPDFLinksSideMenu *panel = nullptr;
    ReportRecorder *recorder = nullptr;
    ZoPDFLinkPropertiesSideMenu *properties = nullptr;
};

// An empty result means that mutool could not be started or did not finish within 60 seconds. The
// exit code is not looked at, so callers check the text for what they expect.
QByteArray mutoolShow(const QString &p_path, const QString &p_what)
{
    QProcess mutool;
    mutool.start(QStringLiteral("mutool"), {QStringLiteral("show"), p_path, p_what});
    if (!mutool.waitForFinished(60000))
        return QByteArray();
    return mutool.readAllStandardOutput();
}

// Link p_child on page 2 of the saved file, or the entry at p_key below it, as mutool shows it.
QByteArray savedLink(const QString &p_path, int p_child, const QString &p_key = QString())
{
    // mutool counts array entries from 1, p_child from 0. Child 1 with the key "A" gives
    // trailer/Root/Pages/Kids/2/Annots/2/A, the action of the web link. The path takes the pages
    // to be direct kids of the root node.
    QString at = QStringLiteral("trailer/Root/Pages/Kids/2/Annots/%1").arg(p_child + 1);
    if (!p_key.isEmpty())
        at += QLatin1Char('/') + p_key;
    return mutoolShow(p_path, at);
}

// True only for a run that ended normally within a minute with exit code 0. qpdf uses a non-zero
// code for warnings too, so a file it can read but complains about counts as a failure.
bool qpdfFindsSound(const QString &p_path)
{
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), p_path});
    return qpdf.waitForFinished(60000) && qpdf.exitStatus() == QProcess::NormalExit && qpdf.exitCode() == 0;
}

} // namespace

// Each test builds its own PanelFixture; what they share is the list of questions and the URL spy,
// both emptied by init(). The engine scope is the first member, so it is constructed before the
// others and destroyed after them.
class TstZoPDFLinksSideMenu : public QObject
{
    Q_OBJECT

private:
    ZoPdfTest::EngineScope engine;
    QStringList questions;
    UrlSpy urls;

private slots:
    void initTestCase()
    {
        QVERIFY(engine.started);
        QVERIFY(ZoApplication::instance()->initialize(nullptr));
        // The creators must be installed before the first PanelFixture, since the view it opens
        // gets its panels and its interaction manager through them.
        ZoPDFSideMenuCreator::install();
        ZoPDFInteractionCreator::install();
        ZoPDFSideMenuCreator::setCommentsPanelCreator([](int, QWidget *p_parent, ZoPDFDocumentView *p_view) {
            return static_cast<ZoPDFSideMenu *>(new ReportRecorder(p_parent, p_view));
        });
        // Set before the check function goes in, because answerYes() writes through this pointer.
        asked = &questions;
        ZoPDFActionSecurityGate::setCheckFunction(&answerYes);
        // Diverts these schemes to the spy; without a handler, following the web link would start
        // the browser of the machine running the test.
        for (const char *scheme : {"http", "https", "file", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &urls, "open");
    }

    void cleanupTestCase()
    {
        // The creators, the check function and the URL handlers are process-wide. The handlers
        // refer to a member of this object, so they have to be withdrawn before it is destroyed.
        ZoPDFInteractionFactory::setCreator({});
        ZoPDFSideMenuCreator::setCommentsPanelCreator(nullptr);
        ZoPDFActionSecurityGate::setCheckFunction(nullptr);
        for (const char *scheme : {"http", "https", "file", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    // Qt Test calls this before each test function and again before each data row, so rows do not
    // see one another's questions or URLs.
    void init()
    {
        questions.clear();
        urls.opened.clear();
        urls.askedBefore.clear();
    }

    void groupsFollowThePageOrder()
    {
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        QVERIFY(fixture.panel->isBuilt());
        QCOMPARE(fixture.topLevelTexts(), QStringList({QStringLiteral("Page 2"), QStringLiteral("Page 10")}));
        QCOMPARE(fixture.tree()->topLevelItem(0)->childCount(), 3);
        QCOMPARE(fixture.item(0, 0)->text(0), QStringLiteral("Link [Destination]"));
        QCOMPARE(fixture.item(0, 1)->text(0), QStringLiteral("Link [Action]"));
        QCOMPARE(fixture.item(0, 2)->text(0), QStringLiteral("Link [Action]"));
        // The square comment is no link.
        QCOMPARE(fixture.tree()->topLevelItem(1)->childCount(), 1);
        QCOMPARE(fixture.item(1, 0)->text(0), QStringLiteral("Link [Named dest.]"));
        // A group row cannot be selected, yet it can still be made the current item, which
        // currentLinkScrollsTheViewAndIsReported() uses.
        QVERIFY(!(fixture.tree()->topLevelItem(0)->flags() & Qt::ItemIsSelectable));
        QVERIFY(fixture.tree()->topLevelItem(1)->isExpanded());
    }

    void createdLinkGetsACollapsedGroupBetween()
    {
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        FPDF_ZOANNOTATION created = nullptr;
        {
            // The engine call changes the document without telling the panel; only the report that
            // follows does. The block ends before report(), so the panels' handlers do not run
            // with the engine mutex held by the test.
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            created = FPDFZoAnnot_Create(fixture.engineDocument(), 4, 2);
        }
        QVERIFY(created);
        fixture.report(ZoPDFChangeReport::Created, created, 4);
        // Page index 4 reads "Page 5" and has to land between the two groups already there, not at
        // the end.
        QCOMPARE(fixture.topLevelTexts(),
                 QStringList({QStringLiteral("Page 2"), QStringLiteral("Page 5"), QStringLiteral("Page 10")}));
        QTreeWidgetItem *group = fixture.tree()->topLevelItem(1);
        QCOMPARE(group->childCount(), 1);
        QCOMPARE(group->child(0)->text(0), QStringLiteral("Link [None]"));
        QCOMPARE(PanelFixture::annotationOf(group->child(0)), created);
        // A second link on the same page joins the group.
        FPDF_ZOANNOTATION second = nullptr;
        {
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            second = FPDFZoAnnot_Create(fixture.engineDocument(), 4, 2);
        }
        fixture.report(ZoPDFChangeReport::Created, second, 4);
        QCOMPARE(fixture.tree()->topLevelItemCount(), 3);
        // The group pointer taken before the second report is used again, so the panel has to
        // extend the existing group rather than replace it with a new one.
        QCOMPARE(group->childCount(), 2);
    }

    // The link tool announces its new link and then selects it: the panel lists it under its
    // page and makes it current.
    void linkDrawnWithTheLinkToolIsListed()
    {
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        fixture.view.view->setViewMode(1);
        fixture.view.view->goToPage(2, 4, true, false, false);
        QTRY_COMPARE(fixture.view.view->actualPageNr(), 4);
        fixture.view.documentView->toolManager()->setActiveTool(ZoPDFLinkRectTool::ToolId);
        const QPointF from(150, 120);
        const QPointF to(250, 200);
        // The drag is given in view pixels, so this makes sure that it starts on page index 4; on
        // another page the link would end up in a different group.
        QCOMPARE(fixture.view.view->pageAt(from), 4);
        // Press at (150, 120), a move through the midpoint (200, 160), a move to the end and a
        // release there. sendEvent() delivers each one before it returns, so the tree can be
        // checked right after the loop.
        for (const auto &step : {std::make_pair(QEvent::MouseButtonPress, from),
                                 std::make_pair(QEvent::MouseMove, (from + to) / 2.0),
                                 std::make_pair(QEvent::MouseMove, to),
                                 std::make_pair(QEvent::MouseButtonRelease, to)}) {
            // Follows Qt's convention for mouse events: a move names no causing button but has the
            // left one held, and a release names the left button with none held any more. A tool
            // that looks at the held buttons would otherwise not see a drag.
            QMouseEvent event(step.first, step.second, fixture.view.view->mapToGlobal(step.second.toPoint()),
                              step.first == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                              step.first == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(fixture.view.view, &event);
        }
        QCOMPARE(fixture.topLevelTexts(),
                 QStringList({QStringLiteral("Page 2"), QStringLiteral("Page 5"), QStringLiteral("Page 10")}));
        QTreeWidgetItem *group = fixture.tree()->topLevelItem(1);
        QCOMPARE(group->childCount(), 1);
        QCOMPARE(group->child(0)->text(0), QStringLiteral("Link [None]"));
        QCOMPARE(fixture.tree()->currentItem(), group->child(0));
    }

    void reportsBeforeTheFirstShow()
    {
        PanelFixture fixture(false);
        QVERIFY(fixture.isReady());
        QVERIFY(!fixture.panel->isBuilt());
        // Deletion and creation are reported for a link that stays in the file. Neither may fill
        // the tree, and when it is filled later it is read from the document, so the count of two
        // groups at the end also shows that nothing was added twice.
        fixture.report(ZoPDFChangeReport::Deleted, fixture.annotation(1, 0), 1);
        fixture.report(ZoPDFChangeReport::Created, fixture.annotation(1, 0), 1);
        QVERIFY(!fixture.panel->isBuilt());
        // A comment selected on the page builds nothing.
        fixture.report(ZoPDFChangeReport::SelectionChanged, fixture.annotation(9, 0), 9);
        QVERIFY(!fixture.panel->isBuilt());
        // A link selected on the page fills the tree and becomes current.
        fixture.report(ZoPDFChangeReport::SelectionChanged, fixture.annotation(9, 1), 9);
        QVERIFY(fixture.panel->isBuilt());
        QCOMPARE(fixture.tree()->currentItem(), fixture.item(1, 0));
        QCOMPARE(fixture.tree()->topLevelItemCount(), 2);
    }

    void currentLinkScrollsTheViewAndIsReported()
    {
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        QCOMPARE(fixture.view.view->actualPageNr(), 0);
        fixture.recorder->reports.clear();
        // The view starts at page index 0 and this link is on index 9, so the page can only change
        // because the current item did. The report is looked at after the scrolling has settled,
        // and there must be exactly one.
        fixture.tree()->setCurrentItem(fixture.item(1, 0));
        QTRY_COMPARE(fixture.view.view->actualPageNr(), 9);
        QList<Received> sent = fixture.recorder->fromLinksPanel();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().changeKind, int(ZoPDFChangeReport::SelectionChanged));
        QCOMPARE(sent.first().annotations, QList<FPDF_ZOANNOTATION>({fixture.annotation(9, 1)}));
        QVERIFY(fixture.properties->boundLinkProperties());
        QVERIFY(fixture.panel->deleteAction()->isEnabled());
        // The link is the last row, so there is nothing to go on to, while the three links on page
        // 2 are still above it.
        QVERIFY(!fixture.panel->nextAction()->isEnabled());
        QVERIFY(fixture.panel->previousAction()->isEnabled());

        // A group: nothing to act on, nothing bound, a report without entities.
        fixture.recorder->reports.clear();
        fixture.tree()->setCurrentItem(fixture.tree()->topLevelItem(0));
        sent = fixture.recorder->fromLinksPanel();
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent.first().annotations.isEmpty());
        QVERIFY(!fixture.properties->boundLinkProperties());
        for (QAction *action : {fixture.panel->deleteAction(), fixture.panel->activateAction(),
                                fixture.panel->propertiesAction(), fixture.panel->nextAction(),
                                fixture.panel->previousAction()})
            QVERIFY(!action->isEnabled());
    }

    // On the page the link becomes the current object: a frame of the current-object blue
    // around a blue-tinted area. Both go when a group is made current, or the link deleted.
    void currentLinkIsSelectedOnThePage_data()
    {
        QTest::addColumn<bool>("deleteTheLink");
        QTest::newRow("group made current") << false;
        QTest::newRow("link deleted") << true;
    }

    void currentLinkIsSelectedOnThePage()
    {
        QFETCH(bool, deleteTheLink);
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        // Starting on page index 9 puts the web link's page out of sight, so the later check that
        // the link is visible proves that the panel scrolled to it.
        fixture.view.view->goToPage(2, 9, true, false, false);
        QTRY_COMPARE(fixture.view.view->actualPageNr(), 9);
        fixture.tree()->setCurrentItem(fixture.item(0, 1));
        ZoPDFInteractionManager *manager = fixture.manager();
        QVERIFY(manager && manager->current());
        QCOMPARE(manager->current()->boundingRect(), UriLinkRect);

        // Worked out only after the item was made current: the mapping depends on the scroll
        // position, and a rectangle computed earlier would point at the wrong pixels.
        const QRectF shown = fixture.toView(UriLinkRect, 1);
        QVERIFY2(QRectF(fixture.view.view->rect()).contains(shown), "the link is scrolled into view");
        const QPoint centre = shown.center().toPoint();
        // The range for red tells the tint from its neighbours: white paper has red 255 and is too
        // bright, and the frame, with red below 100, is too dark.
        const auto isTinted = [](const QColor &p_color) {
            return p_color.blue() > 240 && p_color.red() > 140 && p_color.red() < 210;
        };
        // The frame: current-object blue within two pixels of the middles of its sides (the
        // link was scrolled just into view, so its top or bottom may lie on the view's edge).
        const auto framed = [&](const QImage &p_image) {
            const QPointF middles[] = {QPointF(shown.left(), shown.center().y()),
                                       QPointF(shown.right(), shown.center().y())};
            for (const QPointF &middle : middles) {
                bool found = false;
                for (int dx = -2; dx <= 2 && !found; ++dx) {
                    for (int dy = -2; dy <= 2 && !found; ++dy) {
                        const QColor c = p_image.pixelColor(middle.toPoint() + QPoint(dx, dy));
                        found = c.red() < 100 && c.green() < 150 && c.blue() > 200;
                    }
                }
                if (!found)
                    return false;
            }
            return true;
        };
        // The view is grabbed anew on each try for up to ten seconds, because the drawing may lag
        // behind the selection.
        QTRY_VERIFY_WITH_TIMEOUT(isTinted(fixture.view.grab().pixelColor(centre)) && framed(fixture.view.grab()),
                                 10000);
        if (!qEnvironmentVariableIsEmpty("ZO_SCREENSHOT_DIR")) {
            // The X server shows the repaint a moment after the widget has made it.
            QTest::qWait(300);
            ZoTest::saveShot(ZoTest::grabWindow(fixture.view.documentView.get()), QStringLiteral("links-selected.png"));
        }

        if (deleteTheLink)
            fixture.panel->deleteAction()->trigger();
        else
            fixture.tree()->setCurrentItem(fixture.tree()->topLevelItem(0));
        // Deleting may make another link current, so a current object is allowed as long as it is
        // not the web link.
        QVERIFY(!manager->current() || manager->current()->boundingRect() != UriLinkRect);
        // Exact white can be asked for because the page content paints nothing under this link.
        // Once the tint has gone the frame is checked without waiting.
        QTRY_VERIFY_WITH_TIMEOUT(fixture.view.grab().pixelColor(centre) == QColor(Qt::white), 10000);
        QVERIFY(!framed(fixture.view.grab()));
    }

    // Alt+click selects a link instead of following it; the panel follows the selection
    // without sending one back.
    void altClickOnALinkMakesItsItemCurrent()
    {
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        // Makes a different link current first, so that the click has a change to bring about.
        // This scrolls to page index 9, which is why the view is sent back to index 1, and the
        // reports of both steps are cleared before the click.
        fixture.tree()->setCurrentItem(fixture.item(1, 0));
        fixture.view.view->goToPage(2, 1, true, false, false);
        QTRY_COMPARE(fixture.view.view->actualPageNr(), 1);
        fixture.recorder->reports.clear();
        const QPoint centre = fixture.toView(UriLinkRect.center(), 1).toPoint();
        QVERIFY(fixture.view.view->rect().contains(centre));
        QTest::mouseClick(fixture.view.view, Qt::LeftButton, Qt::AltModifier, centre);
        QTRY_COMPARE(fixture.tree()->currentItem(), fixture.item(0, 1));
        QVERIFY(fixture.properties->boundLinkProperties());
        QCOMPARE(fixture.properties->boundLinkProperties()->annotation(), fixture.annotation(1, 1));
        // Absence cannot be waited for, so a late echo gets 100 ms to arrive before the recorder
        // is read.
        QTest::qWait(100);
        QVERIFY(fixture.recorder->fromLinksPanel().isEmpty());
        // The interaction manager's own report is the one the others heard.
        QCOMPARE(fixture.recorder->reports.size(), 1);
        QCOMPARE(fixture.recorder->reports.first().sourceKind, int(ZoPDFChangeReportSource::InteractionManager));
        QCOMPARE(fixture.manager()->current()->boundingRect(), UriLinkRect);
        // Selected, not followed.
        QVERIFY(questions.isEmpty());
        QVERIFY(urls.opened.isEmpty());
        QCOMPARE(fixture.view.view->actualPageNr(), 1);
    }

    void selectionReportsAreNotEchoed()
    {
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        fixture.recorder->reports.clear();
        fixture.report(ZoPDFChangeReport::SelectionChanged, fixture.annotation(1, 1), 1);
        QCOMPARE(fixture.tree()->currentItem(), fixture.item(0, 1));
        QVERIFY(fixture.recorder->fromLinksPanel().isEmpty());
        QVERIFY(fixture.properties->boundLinkProperties());
        QCOMPARE(fixture.properties->boundLinkProperties()->annotation(), fixture.annotation(1, 1));
        // The same link again changes nothing.
        fixture.report(ZoPDFChangeReport::SelectionChanged, fixture.annotation(1, 1), 1);
        QCOMPARE(fixture.tree()->currentItem(), fixture.item(0, 1));
        // A comment selected on the page empties the current item and the properties tab.
        fixture.report(ZoPDFChangeReport::SelectionChanged, fixture.annotation(9, 0), 9);
        QVERIFY(!fixture.tree()->currentItem());
        QVERIFY(!fixture.properties->boundLinkProperties());
        QVERIFY(fixture.recorder->fromLinksPanel().isEmpty());
    }

    void nextSkipsFoldedGroups()
    {
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        fixture.tree()->setCurrentItem(fixture.item(0, 2));
        QVERIFY(fixture.panel->nextAction()->isEnabled());
        // From the last link of page 2 the step leads to the link on page 10, passing over the
        // group row in between; going back passes over it in the same way.
        fixture.panel->nextAction()->trigger();
        QCOMPARE(fixture.tree()->currentItem(), fixture.item(1, 0));
        fixture.panel->previousAction()->trigger();
        QCOMPARE(fixture.tree()->currentItem(), fixture.item(0, 2));
        fixture.tree()->topLevelItem(1)->setExpanded(false);
        // Leaving the link and returning gives a change of the current item after the folding, and
        // the state of the action is read only then. With the group folded no visible link
        // follows.
        fixture.tree()->setCurrentItem(fixture.item(0, 1));
        fixture.tree()->setCurrentItem(fixture.item(0, 2));
        QVERIFY(!fixture.panel->nextAction()->isEnabled());
        // QAction ignores trigger() while it is disabled, so the current item must stay where it
        // is.
        fixture.panel->nextAction()->trigger();
        QCOMPARE(fixture.tree()->currentItem(), fixture.item(0, 2));
    }

    void arrowKeysStayWithThePageView()
    {
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        // Key focus needs an active window, so the test waits for that before it sets focus on the
        // page view and later on the tree.
        fixture.view.documentView->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fixture.view.documentView.get()));
        fixture.tree()->setCurrentItem(fixture.item(0, 0));
        fixture.view.view->setFocus();
        QTRY_VERIFY(fixture.view.view->hasFocus());
        // The same key is pressed twice with the focus in different places: on the page it must
        // scroll and leave the current link alone, in the tree it must move to the next link and
        // so shows that the key works there.
        const double before = fixture.view.view->scrollOffset().y();
        QTest::keyClick(fixture.view.view, Qt::Key_Down);
        QTRY_VERIFY(fixture.view.view->scrollOffset().y() > before);
        QCOMPARE(fixture.tree()->currentItem(), fixture.item(0, 0));
        fixture.tree()->setFocus();
        QTRY_VERIFY(fixture.tree()->hasFocus());
        QTest::keyClick(fixture.tree(), Qt::Key_Down);
        QTRY_COMPARE(fixture.tree()->currentItem(), fixture.item(0, 1));
    }

    void activatingAUriLinkAsksFirst()
    {
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        fixture.tree()->setCurrentItem(fixture.item(0, 1));
        fixture.panel->activateAction()->trigger();
        // Waits because the URL may be opened after trigger() has returned. The spy then shows one
        // question on record at the moment of opening.
        QTRY_COMPARE(urls.opened.size(), 1);
        QCOMPARE(urls.opened.first(), QUrl(QStringLiteral("http://example.com/link")));
        QCOMPARE(urls.askedBefore.first(), 1);
        QVERIFY(questions.first().contains(QStringLiteral("example.com/link")));
        // A destination link shows its page.
        fixture.tree()->setCurrentItem(fixture.item(0, 0));
        fixture.panel->activateAction()->trigger();
        QTRY_COMPARE(fixture.view.view->actualPageNr(), 5);
    }

    void deleteKeepsTheGroupAndLeavesTheFile()
    {
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        // Fetched before the deletion, when entry 1 is still the named link. Afterwards the handle
        // serves only to be compared with those in the reports.
        FPDF_ZOANNOTATION named = fixture.annotation(9, 1);
        fixture.tree()->setCurrentItem(fixture.item(1, 0));
        fixture.recorder->reports.clear();
        fixture.panel->deleteAction()->trigger();
        QCOMPARE(fixture.topLevelTexts(), QStringList({QStringLiteral("Page 2"), QStringLiteral("Page 10")}));
        QCOMPARE(fixture.tree()->topLevelItem(1)->childCount(), 0);
        bool deletionSent = false;
        // Deleting also changes the current item, so selection reports may be mixed in; one
        // Deleted report naming the link among them is enough.
        for (const Received &report : fixture.recorder->fromLinksPanel())
            deletionSent |= report.changeKind == ZoPDFChangeReport::Deleted && report.annotations.contains(named);
        QVERIFY(deletionSent);
        QVERIFY(fixture.document()->isModified());
        {
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            // Of the square and the link only the square is left on the page.
            QCOMPARE(FPDFZoAnnot_Count(fixture.engineDocument(), 9), 1);
        }
        const QString path = fixture.view.dir.filePath(QStringLiteral("deleted.pdf"));
        QCOMPARE(fixture.view.documentView->pdfDocument()->saveAs(path, 0, nullptr, true), 0);
        const QByteArray annots = mutoolShow(path, QStringLiteral("trailer/Root/Pages/Kids/10/Annots"));
        QVERIFY2(!annots.isEmpty(), annots.constData());
        const QByteArray first = mutoolShow(path, QStringLiteral("trailer/Root/Pages/Kids/10/Annots/1"));
        QVERIFY2(first.contains("/Square"), first.constData());
        // mutool's paths count from 1; past the end of the array it shows null.
        QCOMPARE(mutoolShow(path, QStringLiteral("trailer/Root/Pages/Kids/10/Annots/2")).trimmed(), QByteArray("null"));
    }

    void reloadRebuilds()
    {
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        fixture.tree()->setCurrentItem(fixture.item(1, 0));
        fixture.panel->deleteAction()->trigger();
        QCOMPARE(fixture.tree()->topLevelItem(1)->childCount(), 0);
        // A deletion leaves the emptied group in place, whereas a reload reads the document again.
        // Page 10 now holds only the square, so its group must go.
        fixture.report(ZoPDFChangeReport::ReloadAll, nullptr, -1);
        QCOMPARE(fixture.topLevelTexts(), QStringList({QStringLiteral("Page 2")}));
    }

    void propertiesShowTheTarget()
    {
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        fixture.tree()->setCurrentItem(fixture.item(0, 2));
        QCOMPARE(fixture.linkType()->currentIndex(), int(ZOPDF_TARGET_ACTION));
        // The stack has fewer pages than there are link types, so its index is not that of the
        // combo box: None shows page 0, a named destination page 1 and an action page 2.
        QCOMPARE(fixture.stack()->currentIndex(), 2);
        // The JavaScript action in its tree, on the page shown.
        QVERIFY(fixture.stack()->currentWidget()->isAncestorOf(fixture.actionTree()));
        QCOMPARE(fixture.actionTree()->topLevelItemCount(), 1);
        QVERIFY(fixture.actionEditor()->action());
        QCOMPARE(fixture.actionEditor()->action()->kind(), int(ZoPDFAction::JavaScript));
        // Filling the editors from the link sets off the same widgets that a user edits, and this
        // must not count as a change.
        QVERIFY(!fixture.button("applyButton")->isEnabled());
        fixture.tree()->setCurrentItem(fixture.item(1, 0));
        QCOMPARE(fixture.linkType()->currentIndex(), int(ZOPDF_TARGET_NAMED_DEST));
        QCOMPARE(fixture.stack()->currentIndex(), 1);
        ZoPDFDestinationEditWidget *editor = fixture.destEditor();
        QCOMPARE(editor->namedDestination(), QStringLiteral("chapter"));
        QVERIFY(!fixture.button("applyButton")->isEnabled());
    }

    void noneAppliedLeavesNeitherDestNorAction_data()
    {
        QTest::addColumn<int>("child");
        QTest::addColumn<bool>("deleteInTheTree");
        QTest::newRow("destination") << 0 << false;
        QTest::newRow("JavaScript action") << 2 << false;
        QTest::newRow("action deleted in its tree") << 2 << true;
    }

    void noneAppliedLeavesNeitherDestNorAction()
    {
        QFETCH(int, child);
        QFETCH(bool, deleteInTheTree);
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        fixture.tree()->setCurrentItem(fixture.item(0, child));
        // Two ways to end up without a target. Deleting the action in its tree leaves the combo
        // box on Action with nothing behind it, and Apply has to treat that as None; only after
        // applying does the combo box show None.
        if (deleteInTheTree) {
            fixture.actionTree()->setCurrentItem(fixture.actionTree()->topLevelItem(0));
            fixture.actionEditor()->findChild<QToolButton *>(QStringLiteral("deleteActionButton"))->click();
            QVERIFY(!fixture.actionEditor()->action());
            QCOMPARE(fixture.linkType()->currentIndex(), int(ZOPDF_TARGET_ACTION));
        } else {
            fixture.linkType()->setCurrentIndex(ZOPDF_TARGET_NONE);
            QCOMPARE(fixture.stack()->currentIndex(), 0);
        }
        QTRY_VERIFY(fixture.button("applyButton")->isEnabled());
        fixture.button("applyButton")->click();
        QVERIFY(!fixture.button("applyButton")->isEnabled());
        QVERIFY(fixture.document()->isModified());
        QCOMPARE(fixture.item(0, child)->text(0), QStringLiteral("Link [None]"));
        QCOMPARE(fixture.linkType()->currentIndex(), int(ZOPDF_TARGET_NONE));
        const QString path = fixture.saveCopy(QStringLiteral("none.pdf"));
        QVERIFY(!path.isEmpty());
        const QByteArray link = savedLink(path, child);
        QVERIFY2(link.contains("/Link"), link.constData());
        // The space after "/A" keeps the test from matching other keys that start with the same
        // letter, such as /Annot in the link's own /Type.
        QVERIFY2(!link.contains("/Dest") && !link.contains("/A "), link.constData());
    }

    // An action chain applied over an action, or in place of a destination: the saved link
    // holds the new chain, no destination and no trace of the old action set aside.
    void actionChainApplied_data()
    {
        QTest::addColumn<int>("child");
        QTest::addColumn<QByteArray>("rootKind");
        QTest::newRow("follower for the web link's action") << 1 << QByteArray("/URI");
        QTest::newRow("action in place of a destination") << 0 << QByteArray("/JavaScript");
    }

    void actionChainApplied()
    {
        QFETCH(int, child);
        QFETCH(QByteArray, rootKind);
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        fixture.tree()->setCurrentItem(fixture.item(0, child));
        // For the web link this changes nothing, as it already has an action; for the destination
        // link it switches to an empty action editor.
        fixture.linkType()->setCurrentIndex(ZOPDF_TARGET_ACTION);
        QCOMPARE(fixture.stack()->currentIndex(), 2);
        // Has to be read before the new action is added, since afterwards both rows have an
        // action. It decides where the new one goes: below the existing URI action, or at the root
        // when there was none.
        const bool follower = fixture.actionEditor()->action();
        QVERIFY(fixture.newAction(ZoPDFAction::JavaScript));
        QTRY_VERIFY(fixture.button("applyButton")->isEnabled());
        fixture.button("applyButton")->click();
        QVERIFY(!fixture.button("applyButton")->isEnabled());
        QVERIFY(fixture.document()->isModified());
        QCOMPARE(fixture.item(0, child)->text(0), QStringLiteral("Link [Action]"));
        // Bound again: the editor shows what was written.
        QCOMPARE(fixture.actionTree()->topLevelItemCount(), 1);
        QCOMPARE(fixture.actionTree()->topLevelItem(0)->childCount(), follower ? 1 : 0);

        const QString path = fixture.saveCopy(QStringLiteral("action.pdf"));
        QVERIFY(!path.isEmpty());
        const QByteArray link = savedLink(path, child);
        QVERIFY2(link.contains("/Link") && !link.contains("/Dest"), link.constData());
        QVERIFY2(!link.contains("ZO_PDF_BKP_A"), link.constData());
        const QByteArray action = savedLink(path, child, QStringLiteral("A"));
        // The new JavaScript action must not displace the web link's own: /URI stays at the root
        // with its address and the script appears under /Next. In the other row the script itself
        // is the root.
        QVERIFY2(action.contains("/S " + rootKind), action.constData());
        if (follower) {
            QVERIFY2(action.contains("http://example.com/link"), action.constData());
            const QByteArray next = savedLink(path, child, QStringLiteral("A/Next"));
            QVERIFY2(next.contains("/S /JavaScript"), next.constData());
        }
        QVERIFY(qpdfFindsSound(path));
    }

    void revertAsksNothing()
    {
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        fixture.tree()->setCurrentItem(fixture.item(0, 0));
        fixture.linkType()->setCurrentIndex(ZOPDF_TARGET_NONE);
        // Here to catch a question that should not come: a box would be pressed and recorded, so
        // the test would fail instead of hanging.
        BoxAnswerer answerer(ZoMessageBoxYes);
        fixture.button("revertButton")->click();
        QVERIFY(answerer.texts.isEmpty());
        QCOMPARE(fixture.linkType()->currentIndex(), int(ZOPDF_TARGET_EXPLICIT_DEST));
        QVERIFY(!fixture.button("applyButton")->isEnabled());
        QVERIFY(!fixture.button("revertButton")->isEnabled());
        QVERIFY(!fixture.document()->isModified());
    }

    void pendingEditsAskOnceOnAnotherLink_data()
    {
        QTest::addColumn<bool>("inTheActionTree");
        QTest::newRow("link type changed") << false;
        QTest::newRow("action added to the chain") << true;
    }

    void pendingEditsAskOnceOnAnotherLink()
    {
        QFETCH(bool, inTheActionTree);
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        // The script link has an action tree to add to, the destination link does not; both differ
        // from item(0, 1), which is selected next to provoke the question.
        const int child = inTheActionTree ? 2 : 0;
        fixture.tree()->setCurrentItem(fixture.item(0, child));
        if (inTheActionTree)
            QVERIFY(fixture.newAction(ZoPDFAction::Uri));
        else
            fixture.linkType()->setCurrentIndex(ZOPDF_TARGET_NONE);
        QTRY_VERIFY(fixture.button("applyButton")->isEnabled());
        BoxAnswerer answerer(ZoMessageBoxNo);
        // The question is asked inside this call, so the answerer has pressed No by the time it
        // returns. The count must be exactly one, however many changes of selection the switch
        // sets off.
        fixture.tree()->setCurrentItem(fixture.item(0, 1));
        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY(answerer.texts.first().contains(QStringLiteral("Do you want to apply the changes now?")));
        QVERIFY(!fixture.document()->isModified());
        // Going back shows that No threw the edits away: the link type is the one in the file, and
        // the action chain no longer has the added URI action.
        fixture.tree()->setCurrentItem(fixture.item(0, child));
        QCOMPARE(fixture.linkType()->currentIndex(),
                 int(inTheActionTree ? ZOPDF_TARGET_ACTION : ZOPDF_TARGET_EXPLICIT_DEST));
        if (inTheActionTree)
            QCOMPARE(fixture.actionTree()->topLevelItem(0)->childCount(), 0);
    }

    // The link goes elsewhere (the interaction manager's Delete) while its edits are pending:
    // nothing asks, nothing is written into it.
    void deletedElsewhereDropsPendingEdits()
    {
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        // The handle stays usable after the report below, because report() only announces the
        // deletion and the annotation remains in the document. That lets the end of the test read
        // the link's target.
        FPDF_ZOANNOTATION target = fixture.annotation(1, 0);
        fixture.tree()->setCurrentItem(fixture.item(0, 0));
        fixture.linkType()->setCurrentIndex(ZOPDF_TARGET_NONE);
        QVERIFY(fixture.button("applyButton")->isEnabled());
        BoxAnswerer answerer(ZoMessageBoxYes);
        fixture.report(ZoPDFChangeReport::Deleted, target, 1);
        QVERIFY(answerer.texts.isEmpty());
        // The panel now shows whichever link became current, clean.
        QVERIFY(!fixture.properties->boundLinkProperties() ||
                fixture.properties->boundLinkProperties()->annotation() != target);
        QVERIFY(!fixture.button("applyButton")->isEnabled());
        // Three links less the one reported as deleted.
        QCOMPARE(fixture.tree()->topLevelItem(0)->childCount(), 2);
        // The link still leads where it led: the pending "None" was never applied.
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        QCOMPARE(FPDFLink_GetDestType(FPDFZoAnnot_GetLink(target)), int(ZOPDF_TARGET_EXPLICIT_DEST));
    }

    void unsoundTargetsAreRefused()
    {
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        fixture.tree()->setCurrentItem(fixture.item(0, 0));
        fixture.linkType()->setCurrentIndex(ZOPDF_TARGET_NAMED_DEST);
        ZoPDFDestinationEditWidget *editor = fixture.destEditor();
        // A named destination without a name is the unsound target here. Apply must refuse it with
        // a message and leave both the document and the row's text as they were.
        editor->setNamedDestination(QString());
        BoxAnswerer answerer(ZoMessageBoxOk);
        fixture.button("applyButton")->click();
        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY(answerer.texts.first().contains(QStringLiteral("must not be empty")));
        QVERIFY(!fixture.document()->isModified());
        QCOMPARE(fixture.item(0, 0)->text(0), QStringLiteral("Link [Destination]"));
        // The refused edits stay pending; dropped here so that closing the view asks nothing.
        QVERIFY(fixture.button("applyButton")->isEnabled());
        fixture.button("revertButton")->click();
    }
};

ZO_TEST_MAIN_WITH(TstZoPDFLinksSideMenu, ZoTest::NoScope)
#include "tst_zopdflinkssidemenu.moc"
