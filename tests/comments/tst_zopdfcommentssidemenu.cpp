// The comments panel in a real document view: the six groupings with their titles and
// order, marking and review states moving rows between groups, stepping and folding, the
// view following the current comment and the page's selection followed without echo,
// replies and review states written to the file, deletion with everything that hangs on a
// comment, Up and Down left to the rest of the window, tooltips that show names as text,
// the row layout, and the rows as drawn beside a document.
#include "app/zoapplication.h"
#include "app/zodocument.h"
#include "comments/zopdfcommentitemdelegate.h"
#include "comments/zopdfcommentssidemenu.h"
#include "comments/zopdfcommenttreewidgetwithvariablerowheight.h"
#include "engine_ext/fpdf_zoannot.h"
#include "interaction/zopdfannotationinteractable.h"
#include "interaction/zopdfinteractioncreator.h"
#include "pdf/zoannotationreportextrainfos.h"
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdflibrary.h"
#include "tests/interaction/linkstesthelpers.h"
#include "tests/support/zotestmain.h"
#include "view/zopdfinteractionfactory.h"
#include "view/zopdfsidemenufactory.h"
#include "widgets/messagebox/zomessageinputbox.h"
#include "widgets/misc/zomenu.h"
#include "widgets/sidemenu/zosidemenu.h"

#include <QAction>
#include <QApplication>
#include <QMutexLocker>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

using namespace ZoViewTest;

namespace {

// initTestCase installs this name as the current user, and the fixture's state notes spell it out
// as "/T (tester)". The two must stay equal: with another value, the Accepted state on A and the
// None state on B would count as somebody else's, and the "state" grouping would come out
// differently.
const QString User = QStringLiteral("tester");

// Three pages. Page 1: a note A ("bob", 5 Jan) with a pop-up, a reply R by "carol" and a
// reply RR to that reply, review states Accepted by the user and Rejected by "other"; a
// circle B ("Alice", 3 Jan) on which the user set None; a highlight C without author and
// with an unreadable date; a link; an annotation of an unknown subtype. Page 3: a square D
// ("alice", 3 Jan, marked) and a note E by "<b>x</b>" (10 Feb) with a state of that
// author's. Page 2 has nothing.
QByteArray commentsPdf()
{
    ZoTestPdfBuilder builder;
    const QByteArray content = "1 0 0 rg 20 340 40 40 re f";
    // Object numbers are reserved before any body is written because the objects refer to each
    // other in both directions: A names its pop-up and the pop-up names A, and the pages list
    // annotations that are set further down.
    const int a = builder.reserveObject();
    const int popup = builder.reserveObject();
    const int reply = builder.reserveObject();
    const int replyToReply = builder.reserveObject();
    const int accepted = builder.reserveObject();
    const int rejected = builder.reserveObject();
    const int b = builder.reserveObject();
    const int none = builder.reserveObject();
    const int c = builder.reserveObject();
    const int link = builder.reserveObject();
    const int unknown = builder.reserveObject();
    const int d = builder.reserveObject();
    const int marking = builder.reserveObject();
    const int e = builder.reserveObject();
    const int eState = builder.reserveObject();
    const auto refs = [](const QList<int> &p_objects) {
        QByteArray list;
        for (int object : p_objects)
            list += ZoTestPdfBuilder::ref(object) + ' ';
        return list;
    };
    // The order of this list gives each annotation its entry index on the page: A is 0, the two
    // state notes of A are 4 and 5, B is 6, its state note 7, C 8, the link 9 and the unknown one
    // 10. Inserting anything before the end shifts the enum Entry below and the literal 9 used for
    // the link.
    builder.addPage("/MediaBox [0 0 300 400] /Annots [" +
                        refs({a, popup, reply, replyToReply, accepted, rejected, b, none, c, link, unknown}) + ']',
                    content);
    builder.addPage("/MediaBox [0 0 300 400]", content);
    builder.addPage("/MediaBox [0 0 300 400] /Annots [" + refs({d, marking, e, eState}) + ']', content);
    builder.setObject(a, "<< /Type /Annot /Subtype /Text /Rect [20 340 40 360] /T (bob) /Subj (Note) "
                         "/Contents (first comment) /M (D:20240105120000Z) /CreationDate (D:20240104080000Z) "
                         "/Popup " + ZoTestPdfBuilder::ref(popup) + " >>");
    builder.setObject(popup, "<< /Type /Annot /Subtype /Popup /Rect [60 300 200 380] /Parent " +
                                 ZoTestPdfBuilder::ref(a) + " >>");
    // /IRT names the annotation that is answered, and /RT /R makes it a reply. RR points at R and
    // not at A, which is what gives the tree its second level of replies.
    builder.setObject(reply, "<< /Type /Annot /Subtype /Text /Rect [0 0 0 0] /T (carol) /Contents (an answer) "
                             "/M (D:20240106120000Z) /IRT " + ZoTestPdfBuilder::ref(a) + " /RT /R >>");
    builder.setObject(replyToReply, "<< /Type /Annot /Subtype /Text /Rect [0 0 0 0] /T (bob) /Contents (thanks) "
                                    "/M (D:20240107120000Z) /IRT " + ZoTestPdfBuilder::ref(reply) + " /RT /R >>");
    // A review state or a marking is itself a text annotation that answers its target through
    // /IRT, so it takes up an entry index although the panel shows no row for it. The target may
    // be on the same page only because each caller lists both in the same /Annots array.
    const auto stateNote = [&](int p_object, int p_target, const char *p_author, const char *p_state,
                               const char *p_model, const char *p_date) {
        builder.setObject(p_object, QByteArray("<< /Type /Annot /Subtype /Text /Rect [0 0 0 0] /F 30 /T (") +
                                        p_author + ") /State (" + p_state + ") /StateModel (" + p_model +
                                        ") /M (" + p_date + ") /IRT " + ZoTestPdfBuilder::ref(p_target) + " >>");
    };
    stateNote(accepted, a, "tester", "Accepted", "Review", "D:20240108120000Z");
    stateNote(rejected, a, "other", "Rejected", "Review", "D:20240109120000Z");
    builder.setObject(b, "<< /Type /Annot /Subtype /Circle /Rect [100 300 140 340] /T (Alice) /Subj (Circle) "
                         "/M (D:20240103090000Z) >>");
    stateNote(none, b, "tester", "None", "Review", "D:20240108130000Z");
    // C has no /T, so it falls under "(none)" by author, and its /M is no date, so it falls under
    // "(remaining)" by date. The "<i>" in the date also serves the tooltip test, where it must
    // survive as text.
    builder.setObject(c, "<< /Type /Annot /Subtype /Highlight /Rect [20 100 120 120] "
                         "/QuadPoints [20 120 120 120 20 100 120 100] /M (<i>soon) >>");
    builder.setObject(link, "<< /Type /Annot /Subtype /Link /Rect [200 200 240 240] >>");
    builder.setObject(unknown, "<< /Type /Annot /Subtype /Whatever /Rect [200 100 240 140] >>");
    // D shares the day of B but not the hour (15:00 against 09:00), so the two must meet in one
    // date group. Its author differs from B's in case alone, so the two must stay apart by author.
    builder.setObject(d, "<< /Type /Annot /Subtype /Square /Rect [100 100 140 140] /T (alice) "
                         "/M (D:20240103150000Z) >>");
    stateNote(marking, d, "tester", "Marked", "Marked", "D:20240104120000Z");
    builder.setObject(e, "<< /Type /Annot /Subtype /Text /Rect [200 40 220 60] /T (<b>x</b>) /Contents (last) "
                         "/M (D:20240210120000Z) >>");
    // The state on E comes from E's own author, not from User. It shows up in the tooltips of E,
    // yet by state E still belongs to "(remaining)".
    stateNote(eState, e, "<b>x</b>", "Accepted", "Review", "D:20240211120000Z");
    return builder.build();
}

// Entry indexes of the fixture's annotations on their pages.
enum Entry
{
    // The gaps are the state notes (4, 5, 7) and the link (9). D and E count from 0 again because
    // they are on the third page, so D has the same value as A: an entry means something only
    // together with its page, 0 for A to Unknown and 2 for D and E.
    A = 0,
    Popup = 1,
    Reply = 2,
    ReplyToReply = 3,
    B = 6,
    C = 8,
    Unknown = 10,
    D = 0,
    E = 2
};

// A document view on the fixture file with its comments panel open beside the page, plus a
// recorder of the change reports. Tests drive the panel through its actions or send reports
// through the view, then read the tree, the recorder, the page's selection or a saved copy. Each
// test must check isReady() first, as panel is null when none was found.
struct PanelFixture
{
    PanelFixture() : view(commentsPdf(), QSize(700, 600))
    {
        // The recorder takes the place of the view's comment pop-up manager, which lets the tests
        // see the reports the view hands out.
        popups = new ZoLinksTest::ReportRecorder;
        view.documentView->setCommentPopupManager(popups);
        ZoSideMenu *menu = view.documentView->leftSideMenu();
        panel = qobject_cast<ZoPDFCommentsSideMenu *>(menu->findChild<ZoPDFCommentsSideMenu *>());
        if (!panel)
            return;
        // The view's own left menu beside the page, with the comments tab open: the view's
        // reports reach the panel as they do in the program.
        auto *row = new QHBoxLayout;
        // The page widget leaves the view's layout before it goes into the new row, so that it is
        // managed in one place only. The stretch of 1 gives it the width that the menu does not
        // need. The cast below relies on the view's layout being a QVBoxLayout.
        view.documentView->layout()->removeWidget(view.view);
        row->addWidget(menu);
        row->addWidget(view.view, 1);
        static_cast<QVBoxLayout *>(view.documentView->layout())->addLayout(row);
        menu->setMinimumWidth(300);
        menu->show();
        // The panel stays unfilled until it is shown, so the tab has to be opened here. The zero
        // wait afterwards lets pending events run before a test asks isFilled().
        menu->setTabChecked(QStringLiteral("comments"), true);
        QTest::qWait(0);
    }

    bool isReady() const { return view.isLoaded() && panel && panel->isFilled(); }
    FPDF_DOCUMENT engineDocument() const { return view.documentView->pdfDocument()->engineDocument(); }
    QTreeWidget *tree() const { return panel->tree(); }
    // The engine is called under its mutex, which is released when this returns. item() therefore
    // calls into the panel without holding the lock.
    FPDF_ZOANNOTATION annotation(int p_page, int p_entry) const
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        return FPDFZoAnnot_Get(engineDocument(), p_page, p_entry);
    }
    // Gives null when the annotation has no row, which the tests use to show that the pop-up is
    // left out. Moving a row or filling the tree again may replace items, so look a row up afresh
    // after such a change instead of keeping the pointer.
    QTreeWidgetItem *item(int p_page, int p_entry) const
    {
        return panel->findItem(annotation(p_page, p_entry), p_page, nullptr, true);
    }
    // "Title: n" for each group, n its direct comment rows.
    QStringList groups() const
    {
        QStringList list;
        for (int i = 0; i < tree()->topLevelItemCount(); ++i) {
            QTreeWidgetItem *group = tree()->topLevelItem(i);
            list << QStringLiteral("%1: %2").arg(group->text(0)).arg(group->childCount());
        }
        return list;
    }
    // Climbs to the top-level row, so it works for replies at any depth: RR leads over R and A to
    // the group of A. A null item gives an empty title.
    QString groupOf(QTreeWidgetItem *p_item) const
    {
        while (p_item && p_item->parent())
            p_item = p_item->parent();
        return p_item ? p_item->text(0) : QString();
    }
    // Sends a report that names the interaction manager as its source, as if the change had been
    // made on the page. Without an annotation the report carries no entity; that form serves for
    // ReloadAll.
    void report(int p_kind, FPDF_ZOANNOTATION p_annotation, int p_page)
    {
        ZoPDFChangeReport report(ZoPDFChangeReportSource(ZoPDFChangeReportSource::InteractionManager, 0), p_kind,
                                 ZoPDFChangeReport::Annotations, {}, nullptr);
        if (p_annotation)
            report.addEntity(new ZoFPDFZoAnnotationReportEntity(p_annotation, p_page));
        view.documentView->dispatchChangeReport(report);
    }
    // The recorder also sees reports that come from elsewhere, including those of report() above.
    // Keeping only the side menu's own makes an empty list mean that the panel sent nothing back.
    QList<ZoLinksTest::SeenReport> fromPanel() const
    {
        QList<ZoLinksTest::SeenReport> list;
        for (const ZoLinksTest::SeenReport &seen : popups->reports) {
            if (seen.sourceKind == ZoPDFChangeReportSource::SideMenuPanel)
                list << seen;
        }
        return list;
    }
    // An empty path means that saving returned something other than 0; callers check for it before
    // they read the file.
    QString save(const char *p_name) const
    {
        const QString path = view.dir.filePath(QLatin1String(p_name));
        return view.documentView->pdfDocument()->saveAs(path, 0, nullptr, true) == 0 ? path : QString();
    }

    ViewFixture view;
    ZoPDFCommentsSideMenu *panel = nullptr;
    ZoLinksTest::ReportRecorder *popups = nullptr;
};

// Needs the mutool program on the path. If it cannot be started or takes longer than 60 seconds,
// the result is empty, the same as for a run without output, so callers have to check that
// something came back before they conclude that a text is absent.
QByteArray mutool(const QStringList &p_arguments)
{
    QProcess process;
    process.start(QStringLiteral("mutool"), p_arguments);
    if (!process.waitForFinished(60000))
        return QByteArray();
    return process.readAllStandardOutput();
}

// Every object of the saved file, as mutool prints them.
QByteArray allObjects(const QString &p_path)
{
    QByteArray text;
    const QByteArray trailer = mutool({QStringLiteral("show"), p_path, QStringLiteral("trailer")});
    // /Size is one more than the highest object number, and object 0 is never a real object, so
    // the loop runs from 1 to size - 1. With /Size 20 it prints objects 1 to 19. If the trailer
    // has no match, the number becomes 0 and the result stays empty.
    const int size = QRegularExpression(QStringLiteral("/Size (\\d+)")).match(QString::fromLatin1(trailer)).captured(1).toInt();
    for (int i = 1; i < size; ++i)
        text += mutool({QStringLiteral("show"), p_path, QString::number(i)}) + '\n';
    return text;
}

// Null covers three cases alike: no manager, nothing current, or something current that is not an
// annotation.
FPDF_ZOANNOTATION selectedOnThePage(ZoPDFInteractionManager *p_manager)
{
    auto *object = p_manager ? dynamic_cast<ZoPDFAnnotationInteractable *>(p_manager->current().data()) : nullptr;
    return object ? object->annotation() : nullptr;
}

// Reads a tooltip the way a user sees it. An author written as "&lt;b&gt;x&lt;/b&gt;" comes back
// as "<b>x</b>", while an unescaped "<b>x</b>" would be taken as markup and leave only "x".
QString plainText(const QString &p_html)
{
    QTextDocument document;
    document.setHtml(p_html);
    return document.toPlainText();
}

// Answers the next input box with p_text (OK), or cancels it for a null text.
void answerInputBox(const QString &p_text)
{
    // Must be called before the action that opens the box: trigger() returns only after the box
    // has closed, so the answer has to come from a timer that fires while the box is open. The
    // timer keeps polling until it finds a visible box, so start it only when one will follow.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, p_text] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<ZoMessageInputBox *>(widget);
            if (!box || !box->isVisible())
                continue;
            // The timer stops before the click so that no further tick can answer a second time.
            // It is deleted later, not at once, because this lambda belongs to it and is still
            // running.
            timer->stop();
            timer->deleteLater();
            // Null and empty differ here: QString() cancels, while an empty but non-null string
            // would be entered and confirmed with OK.
            if (p_text.isNull()) {
                box->cancelButton()->click();
            } else {
                box->plainTextEdit()->setPlainText(p_text);
                box->okButton()->click();
            }
            return;
        }
    });
    timer->start();
}

// Chooses the entry of the next pop-up menu as a click would: triggers it, then the menu
// closes.
void chooseInNextMenu(int p_index)
{
    // Works like answerInputBox(): call it before the action that opens the menu, as the menu
    // holds up trigger() until it closes. The index counts the menu's actions and must be in
    // range.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, p_index] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        menu->actions().at(p_index)->trigger();
        menu->close();
    });
    timer->start();
}

} // namespace

// QtTest runs the private slots in the order of their declaration and calls a slot ending in _data
// first to supply the rows for its test. Each test builds its own view and document, so changes do
// not carry over; only the engine, the factories and the author's name are shared.
class TstZoPDFCommentsSideMenu : public QObject
{
    Q_OBJECT

private:
    // As a member, the engine starts before initTestCase() and stays until after
    // cleanupTestCase(), so it outlives the documents of every test.
    ZoPdfTest::EngineScope engine;

private slots:
    void initTestCase()
    {
        QVERIFY(engine.started);
        QVERIFY(ZoApplication::instance()->initialize(nullptr));
        // Replaces the source of the user's name with a fixed one, so that new replies and states,
        // and the question which states are the user's own, do not depend on the machine.
        ZoPDFAnnotationHelper::setAuthorNameSource([] { return User; });
        // This has to be in place before the first view is made, since the view's side menu gets
        // its panels from this factory. Kinds for which the comments panel's create() returns null
        // get an empty panel instead.
        ZoPDFSideMenuFactory::setCreator([](int p_kind, QWidget *p_parent, ZoPDFDocumentView *p_view) {
            if (ZoPDFSideMenu *panel = ZoPDFCommentsSideMenu::create(p_kind, p_parent, p_view))
                return panel;
            return ZoPDFSideMenuFactory::createEmpty(p_kind, p_parent, p_view);
        });
        ZoPDFInteractionCreator::install();
    }

    void cleanupTestCase()
    {
        ZoPDFInteractionFactory::setCreator({});
        ZoPDFSideMenuFactory::setCreator({});
        ZoPDFAnnotationHelper::setAuthorNameSource({});
    }

    // Each number counts the rows directly under a group, so replies are left out: RR is by "bob"
    // too, yet "bob" has only A. The six rows are A, B, C and the unknown one on page 1 and D and
    // E on page 3, and the numbers add up to 6 in each grouping but "type", where they give 5.
    void grouping_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("groups");
        QTest::newRow("page") << int(ZoPDFCommentsSideMenu::ByPage)
                              << QStringList{"Page 1: 4", "Page 3: 2"};
        // The unknown subtype has no type name and stays out of this grouping only.
        QTest::newRow("type") << int(ZoPDFCommentsSideMenu::ByType)
                              << QStringList{"Circle: 1", "Highlighted text: 1", "Square: 1", "Text: 2"};
        // The expected order is that of the character codes, with "(" before "<", then capitals,
        // then small letters. This puts "Alice" and "alice" in separate groups. The two rows under
        // "(none)" are C and the unknown one, which have no /T.
        QTest::newRow("author") << int(ZoPDFCommentsSideMenu::ByAuthor)
                                << QStringList{"(none): 2", "<b>x</b>: 1", "Alice: 1", "alice: 1", "bob: 1"};
        // Days ascend and the rows without a readable date come last. The 6th and 7th of January
        // have no group although R and RR were changed then, since replies follow the comment they
        // answer.
        QTest::newRow("date") << int(ZoPDFCommentsSideMenu::ByDate)
                              << QStringList{"03.01.2024: 2", "05.01.2024: 1", "10.02.2024: 1", "(remaining): 2"};
        // Another user's state on E does not count.
        QTest::newRow("state") << int(ZoPDFCommentsSideMenu::ByState)
                               << QStringList{"None: 1", "Accepted: 1", "(remaining): 4"};
        // Only D carries a Marked note; the other five rows count as unmarked without any note of
        // their own.
        QTest::newRow("marking") << int(ZoPDFCommentsSideMenu::ByMarking) << QStringList{"Marked: 1", "Unmarked: 5"};
    }

    void grouping()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, groups);
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        fixture.panel->setGrouping(mode);
        QCOMPARE(fixture.groups(), groups);
        // Replies hang under what they answer, at any depth; state notes, the pop-up and the
        // link are no rows.
        QTreeWidgetItem *a = fixture.item(0, A);
        QVERIFY(a);
        QCOMPARE(a->childCount(), 1);
        QCOMPARE(a->child(0), fixture.item(0, Reply));
        QCOMPARE(a->child(0)->childCount(), 1);
        QCOMPARE(a->child(0)->child(0), fixture.item(0, ReplyToReply));
        // Group rows are headings: they cannot be selected, whatever the grouping.
        QVERIFY(!(fixture.tree()->topLevelItem(0)->flags() & Qt::ItemIsSelectable));
        QVERIFY(!fixture.item(0, Popup));
        QCOMPARE(bool(fixture.item(0, Unknown)), mode != ZoPDFCommentsSideMenu::ByType);
    }

    void rowsCarryTextsAndStateCounts()
    {
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        QTreeWidgetItem *a = fixture.item(0, A);
        QCOMPARE(a->data(0, ZoPDFCommentItemDelegate::AuthorRole).toString(), QStringLiteral("bob"));
        QCOMPARE(a->data(0, ZoPDFCommentItemDelegate::SubjectRole).toString(), QStringLiteral("Note"));
        QCOMPARE(a->data(0, ZoPDFCommentItemDelegate::TypeRole).toString(), QStringLiteral("Text"));
        QCOMPARE(a->data(0, ZoPDFCommentItemDelegate::ModifiedRole).toString(), QStringLiteral("05.01.2024 12:00:00"));
        QCOMPARE(a->data(0, ZoPDFCommentItemDelegate::CreatedRole).toString(), QStringLiteral("04.01.2024 08:00:00"));
        QCOMPARE(a->data(0, ZoPDFCommentItemDelegate::ContentsRole).toString(), QStringLiteral("first comment"));
        // Accepted by the user, rejected by another: one each.
        QCOMPARE(a->data(0, ZoPDFCommentItemDelegate::StateCountRole + 0).toInt(), 1);
        // The counts sit in consecutive roles: offset 0 is Accepted, 1 is Rejected and 2 is
        // Completed. Unlike the grouping by state, they include the states set by other users.
        QCOMPARE(a->data(0, ZoPDFCommentItemDelegate::StateCountRole + 1).toInt(), 1);
        QCOMPARE(a->data(0, ZoPDFCommentItemDelegate::StateCountRole + 2).toInt(), 0);
        // The tooltip is HTML, so it is turned into plain text before the quoted state name is
        // looked for; the quotes may be written as entities there.
        QVERIFY(plainText(a->data(0, ZoPDFCommentItemDelegate::HistoryToolTipRole).toString())
                    .contains(QStringLiteral("set to \"rejected\"")));
        // An unreadable date stays as written.
        QCOMPARE(fixture.item(0, C)->data(0, ZoPDFCommentItemDelegate::ModifiedRole).toString(),
                 QStringLiteral("<i>soon"));
    }

    // Texts from the file go into the tooltips as text.
    void tooltipsShowNamesAsWritten_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("shown");
        // Pages count from 0, so 2 is the third page. The name of E's author reaches both state
        // tooltips because that author also set the state on E.
        QTest::newRow("state authors") << 2 << int(E) << int(ZoPDFCommentItemDelegate::StateAuthorsToolTipRole)
                                       << QStringLiteral("<b>x</b>");
        QTest::newRow("history") << 2 << int(E) << int(ZoPDFCommentItemDelegate::HistoryToolTipRole)
                                 << QStringLiteral("<b>x</b>");
        QTest::newRow("raw date") << 0 << int(C) << int(ZoPDFCommentItemDelegate::DatesToolTipRole)
                                  << QStringLiteral("<i>soon");
    }

    void tooltipsShowNamesAsWritten()
    {
        QFETCH(int, page);
        QFETCH(int, entry);
        QFETCH(int, role);
        QFETCH(QString, shown);
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        const QString tip = fixture.item(page, entry)->data(0, role).toString();
        QVERIFY2(plainText(tip).contains(shown), qPrintable(tip));
    }

    // After marking, a review state or an edit, a row belongs in another group at once.
    void changedRowsMoveToTheirNewGroup_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("marked") << int(ZoPDFCommentsSideMenu::ByMarking) << "mark" << "Unmarked" << "Marked";
        QTest::newRow("state") << int(ZoPDFCommentsSideMenu::ByState) << "state" << "(remaining)" << "Completed";
        QTest::newRow("edited") << int(ZoPDFCommentsSideMenu::ByDate) << "edit" << "10.02.2024" << "01.03.2024";
    }

    void changedRowsMoveToTheirNewGroup()
    {
        QFETCH(int, mode);
        QFETCH(QString, change);
        QFETCH(QString, from);
        QFETCH(QString, to);
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        fixture.panel->setGrouping(mode);
        FPDF_ZOANNOTATION e = fixture.annotation(2, E);
        // The row is made current first because the marking and state actions work on the current
        // comment.
        fixture.tree()->setCurrentItem(fixture.item(2, E));
        QCOMPARE(fixture.groupOf(fixture.item(2, E)), from);
        if (change == "mark") {
            fixture.panel->markedAction()->trigger();
            QVERIFY(fixture.view.documentView->document()->isModified());
        } else if (change == "state") {
            fixture.panel->statusMenu()->actions().at(3)->trigger();
        } else {
            // The edit is made past the panel, straight on the annotation, and then announced with
            // a Modified report as the page would send it. It is this report that makes the panel
            // read the date again and move the row.
            QVERIFY(ZoPDFAnnotationHelper::setModificationDate(e, QDateTime(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC)));
            ZoPDFChangeReport report(ZoPDFChangeReportSource(ZoPDFChangeReportSource::InteractionManager, 0),
                                     ZoPDFChangeReport::Modified, ZoPDFChangeReport::Annotations,
                                     {new ZoFPDFZoAnnotationReportEntity(e, 2)},
                                     new ZoAnnotationReportExtraInfos(ZoAnnotationReportExtraInfos::TextChanged));
            fixture.view.documentView->dispatchChangeReport(report);
        }
        // The row is looked up again because the move may have replaced it. It must also have
        // stayed current, so that a user can go on working on the same comment.
        QTreeWidgetItem *moved = fixture.item(2, E);
        QVERIFY(moved);
        QCOMPARE(fixture.groupOf(moved), to);
        QCOMPARE(fixture.tree()->currentItem(), moved);
        // The same groups a fresh fill gives.
        const QStringList groups = fixture.groups();
        fixture.report(ZoPDFChangeReport::ReloadAll, nullptr, -1);
        QCOMPARE(fixture.groups(), groups);
    }

    void groupingMenuRebuildsOnlyOnAChange()
    {
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        // The address of the first group row shows whether the tree was filled again: it stays the
        // same when the grouping already in use is chosen. The enum values double as positions in
        // the menu.
        QTreeWidgetItem *first = fixture.tree()->topLevelItem(0);
        chooseInNextMenu(ZoPDFCommentsSideMenu::ByPage);
        fixture.panel->groupByAction()->trigger();
        QCOMPARE(fixture.tree()->topLevelItem(0), first);
        chooseInNextMenu(ZoPDFCommentsSideMenu::ByAuthor);
        fixture.panel->groupByAction()->trigger();
        QCOMPARE(fixture.panel->grouping(), int(ZoPDFCommentsSideMenu::ByAuthor));
        QCOMPARE(fixture.tree()->topLevelItem(0)->text(0), QStringLiteral("(none)"));
    }

    void nextAndPreviousSkipFoldedGroups()
    {
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        // Page 1 in listing order: A, its reply, the reply's reply, B, C, the unknown one.
        fixture.tree()->setCurrentItem(fixture.item(0, A));
        // A is the first comment, and the group row above it does not count as a target, so there
        // is nothing to step back to.
        QVERIFY(!fixture.panel->previousAction()->isEnabled());
        fixture.panel->nextAction()->trigger();
        QCOMPARE(fixture.tree()->currentItem(), fixture.item(0, Reply));
        // Folding A hides R and RR, so the next comment is now B instead of R.
        fixture.item(0, A)->setExpanded(false);
        fixture.tree()->setCurrentItem(fixture.item(0, A));
        fixture.panel->nextAction()->trigger();
        QCOMPARE(fixture.tree()->currentItem(), fixture.item(0, B));
        // The last comment of page 1 steps over the group row into page 3, unless folded.
        fixture.tree()->setCurrentItem(fixture.item(0, Unknown));
        fixture.panel->nextAction()->trigger();
        QCOMPARE(fixture.tree()->currentItem(), fixture.item(2, D));
        fixture.panel->previousAction()->trigger();
        QCOMPARE(fixture.tree()->currentItem(), fixture.item(0, Unknown));
        fixture.tree()->topLevelItem(1)->setExpanded(false);
        // The current row is already the unknown one, and setting it again would emit no change.
        // The detour over C gives the panel a real change of the current row, after which the
        // folded page 3 leaves nothing to step to.
        fixture.tree()->setCurrentItem(fixture.item(0, C));
        fixture.tree()->setCurrentItem(fixture.item(0, Unknown));
        QVERIFY(!fixture.panel->nextAction()->isEnabled());
        fixture.panel->nextAction()->trigger();
        QCOMPARE(fixture.tree()->currentItem(), fixture.item(0, Unknown));
        // A group row: nothing to act on.
        fixture.tree()->setCurrentItem(fixture.tree()->topLevelItem(0));
        for (QAction *action : {fixture.panel->nextAction(), fixture.panel->previousAction(),
                                fixture.panel->markedAction(), fixture.panel->statusAction(),
                                fixture.panel->replyAction(), fixture.panel->deleteAction()})
            QVERIFY(!action->isEnabled());
    }

    void currentCommentIsShownAndSelectedOnThePage()
    {
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        ZoPDFDocumentSingleView *view = fixture.view.view;
        // With single pages the page number changes only when the view really turns to another
        // page, so it shows that the view followed the current comment from page 1 to page 3.
        view->setViewMode(0);
        QVERIFY(!view->isContinuousViewMode());
        QCOMPARE(view->actualPageNr(), 0);
        // Clears what opening the panel has reported, so that the count below covers only the
        // change of the current row.
        fixture.popups->reports.clear();
        FPDF_ZOANNOTATION e = fixture.annotation(2, E);
        fixture.tree()->setCurrentItem(fixture.item(2, E));
        QTRY_COMPARE(view->actualPageNr(), 2);
        const QList<ZoLinksTest::SeenReport> sent = fixture.fromPanel();
        // Exactly one report may go out. The interaction manager learns from it what to select on
        // the page, and its own answer must not make the panel send another.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().kind, int(ZoPDFChangeReport::SelectionChanged));
        QCOMPARE(sent.first().annotations.value(0).first, e);
        ZoPDFInteractionManager *manager = ZoLinksTest::managerOf(fixture.view);
        QVERIFY(manager);
        QCOMPARE(selectedOnThePage(manager), e);
        // A group row: the page's selection is let go.
        fixture.tree()->setCurrentItem(fixture.tree()->topLevelItem(0));
        QVERIFY(!selectedOnThePage(manager));
    }

    void selectionOnThePageIsFollowedWithoutEcho()
    {
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        const QPointF before = fixture.view.view->scrollOffset();
        fixture.popups->reports.clear();
        // A reply at depth two becomes current; nothing goes back, the view stays.
        fixture.report(ZoPDFChangeReport::SelectionChanged, fixture.annotation(0, ReplyToReply), 0);
        // The comment is two replies deep, so the search for its row has to go down through the
        // tree and not stop at the direct children of a group.
        QCOMPARE(fixture.tree()->currentItem(), fixture.item(0, ReplyToReply));
        QVERIFY(fixture.fromPanel().isEmpty());
        QCOMPARE(fixture.view.view->scrollOffset(), before);
        QVERIFY(fixture.panel->replyAction()->isEnabled());
        // A link is no row: nothing current.
        fixture.report(ZoPDFChangeReport::SelectionChanged, fixture.annotation(0, 9), 0);
        QVERIFY(!fixture.tree()->currentItem());
        QVERIFY(fixture.fromPanel().isEmpty());
    }

    void replyAndReviewStateAreWritten()
    {
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        // This pointer is used to the end of the test, so adding a reply or a state must update
        // the row of B in place and not replace it.
        QTreeWidgetItem *b = fixture.item(0, B);
        fixture.tree()->setCurrentItem(b);
        fixture.popups->reports.clear();
        // Cancelled: nothing happens.
        answerInputBox(QString());
        fixture.panel->replyAction()->trigger();
        QCOMPARE(b->childCount(), 0);
        QVERIFY(fixture.fromPanel().isEmpty());
        answerInputBox(QStringLiteral("agreed"));
        fixture.panel->replyAction()->trigger();
        QCOMPARE(b->childCount(), 1);
        QCOMPARE(b->child(0)->data(0, ZoPDFCommentItemDelegate::ContentsRole).toString(), QStringLiteral("agreed"));
        // B stays current after the reply, which matters for the next step: the state set below
        // has to go to B and not to the new reply.
        QCOMPARE(fixture.tree()->currentItem(), b);
        QCOMPARE(fixture.fromPanel().size(), 1);
        QCOMPARE(fixture.fromPanel().first().kind, int(ZoPDFChangeReport::Created));

        // Completed (index 3) by the user: the row counts it.
        fixture.panel->statusMenu()->actions().at(3)->trigger();
        // The menu has one entry ahead of the counted states, so menu index 3 goes with count
        // offset 2. The second report follows from the state being a new annotation as well; the
        // list was not cleared after the reply.
        QCOMPARE(b->data(0, ZoPDFCommentItemDelegate::StateCountRole + 2).toInt(), 1);
        QCOMPARE(fixture.fromPanel().size(), 2);
        // The check marks are brought up to date when the menu is about to open. Emitting the
        // signal does this without showing the menu, which would wait for a choice.
        emit fixture.panel->statusMenu()->aboutToShow();
        QVERIFY(fixture.panel->statusMenu()->actions().at(3)->isChecked());
        QVERIFY(!fixture.panel->statusMenu()->actions().at(0)->isChecked());

        const QString path = fixture.save("answered.pdf");
        QVERIFY(!path.isEmpty());
        const QByteArray objects = allObjects(path);
        QVERIFY(objects.contains("(agreed)"));
        // The keys of a dictionary may be written in either order, and the space between /RT and
        // /R may be left out, so the pattern allows for each form. "[^>]*" keeps both keys within
        // one dictionary.
        const QRegularExpression reply(QStringLiteral("/IRT \\d+ 0 R[^>]*/RT ?/R|/RT ?/R[^>]*/IRT \\d+ 0 R"));
        QVERIFY2(QString::fromLatin1(objects).contains(reply), objects.constData());
        // No state in the fixture is Completed, so this text can only come from the state set
        // above.
        QVERIFY(objects.contains("/State (Completed)"));
        QVERIFY(objects.contains("/StateModel (Review)"));
    }

    void deleteReportsFirstAndTakesEverythingAlong()
    {
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        FPDF_ZOANNOTATION a = fixture.annotation(0, A);
        // Making A current also selects it on the page, which sets up the case that matters: the
        // interaction manager holds the annotation that is about to be deleted.
        fixture.tree()->setCurrentItem(fixture.item(0, A));
        ZoPDFInteractionManager *manager = ZoLinksTest::managerOf(fixture.view);
        QCOMPARE(selectedOnThePage(manager), a);
        fixture.popups->reports.clear();
        fixture.panel->deleteAction()->trigger();
        // The row goes with its replies: B, C and the unknown one stay, without children.
        QTreeWidgetItem *page1 = fixture.tree()->topLevelItem(0);
        QCOMPARE(page1->childCount(), 3);
        for (int i = 0; i < page1->childCount(); ++i)
            QCOMPARE(page1->child(i)->childCount(), 0);
        bool reported = false;
        for (const ZoLinksTest::SeenReport &seen : fixture.fromPanel()) {
            if (seen.kind == ZoPDFChangeReport::Deleted) {
                reported = true;
                QCOMPARE(seen.annotations.value(0).first, a);
                // The recorder notes whether the annotation could still be read when the report
                // arrived. The report must therefore go out before the engine removes the
                // annotation, as its receivers may still need to look at it.
                QCOMPARE(seen.readable.value(0), true);
            }
        }
        QVERIFY(reported);
        // The interaction manager let the deleted comment go.
        QVERIFY(selectedOnThePage(manager) != a);
        QVERIFY(fixture.view.documentView->document()->isModified());
        {
            // A takes five others along: its pop-up, R, RR and the two state notes. That makes six
            // of the eleven entries and leaves 5. The engine is asked directly here, so its mutex
            // is needed.
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            // Of eleven entries: the link, the unknown one, B with its state, C remain.
            QCOMPARE(FPDFZoAnnot_Count(fixture.engineDocument(), 0), 5);
        }
        const QString path = fixture.save("deleted.pdf");
        QVERIFY(!path.isEmpty());
        const QByteArray annots = mutool({QStringLiteral("show"), path, QStringLiteral("trailer/Root/Pages/Kids/1/Annots")});
        QVERIFY2(!annots.isEmpty(), annots.constData());
        const QByteArray objects = allObjects(path);
        // Each of these texts occurs only on what hangs on A. "(Accepted)" is left out on purpose
        // of the list, since the state note of E on page 3 keeps it in the file.
        for (const char *gone : {"(first comment)", "(an answer)", "(thanks)", "/Popup", "(Rejected)", "(other)"})
            QVERIFY2(!objects.contains(gone), gone);
        // B must still be there. This also shows that the dump has content, without which the
        // checks for absent texts would pass on an empty result.
        QVERIFY(objects.contains("/Circle"));
    }

    void arrowKeysStayWithTheRestOfTheWindow()
    {
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        // A text field in the view's window stands for the caret of a form field or of the
        // page's text.
        auto *field = new QPlainTextEdit(fixture.view.documentView.get());
        field->setPlainText(QStringLiteral("one\ntwo\nthree"));
        fixture.view.documentView->layout()->addWidget(field);
        field->show();
        // A widget has the keyboard focus only in the active window, so the window is activated
        // and waited for before any key is sent.
        fixture.view.documentView->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fixture.view.documentView.get()));
        QTreeWidgetItem *a = fixture.item(0, A);
        fixture.tree()->setCurrentItem(a);
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        // If the panel's steps were shortcuts for the whole window, Down would be taken from the
        // field and move the current comment. So the caret has to go from block 0 to 1 and back
        // while the tree stays on A.
        QTest::keyClick(field, Qt::Key_Down);
        QCOMPARE(field->textCursor().blockNumber(), 1);
        QTest::keyClick(field, Qt::Key_Up);
        QCOMPARE(field->textCursor().blockNumber(), 0);
        QCOMPARE(fixture.tree()->currentItem(), a);
        // The page view scrolls on Down.
        fixture.view.view->setFocus();
        QTRY_VERIFY(fixture.view.view->hasFocus());
        const double before = fixture.view.view->scrollOffset().y();
        QTest::keyClick(fixture.view.view, Qt::Key_Down);
        QTRY_VERIFY(fixture.view.view->scrollOffset().y() > before);
        QCOMPARE(fixture.tree()->currentItem(), a);
        // Inside the panel they step through the comments.
        fixture.tree()->setFocus();
        QTRY_VERIFY(fixture.tree()->hasFocus());
        QTest::keyClick(fixture.tree(), Qt::Key_Down);
        QTRY_COMPARE(fixture.tree()->currentItem(), fixture.item(0, Reply));
    }

    void reportsBeforeTheFirstShowAreIgnored()
    {
        // Uses the plain view without PanelFixture, because that one opens the comments tab and so
        // fills the panel.
        ViewFixture view(commentsPdf(), QSize(400, 300));
        QVERIFY(view.isLoaded());
        auto *panel = view.documentView->leftSideMenu()->findChild<ZoPDFCommentsSideMenu *>();
        QVERIFY(panel);
        QVERIFY(!panel->isFilled());
        FPDF_ZOANNOTATION a = nullptr;
        {
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            a = FPDFZoAnnot_Get(view.documentView->pdfDocument()->engineDocument(), 0, A);
        }
        ZoPDFChangeReport report(ZoPDFChangeReportSource(ZoPDFChangeReportSource::InteractionManager, 0),
                                 ZoPDFChangeReport::SelectionChanged, ZoPDFChangeReport::Annotations,
                                 {new ZoFPDFZoAnnotationReportEntity(a, 0)}, nullptr);
        // The panel must neither fill itself nor look for a row on account of this report; it
        // reads the document when it is first shown.
        view.documentView->dispatchChangeReport(report);
        QVERIFY(!panel->isFilled());
        QCOMPARE(panel->tree()->topLevelItemCount(), 0);
    }

    // The row layout at a given width and depth, with the six state counts.
    void rowLayout_data()
    {
        // At depth 2 the indentation takes 20 pixels: 400 gives 380 and 120 gives 100. At depth 30
        // much more than 50 would go from 150, so the 100 expected there is the least width a row
        // gets. The date is expected at 380 but not at 100.
        QTest::addColumn<int>("rowWidth");
        QTest::addColumn<int>("depth");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<bool>("history");
        QTest::addColumn<bool>("dateShown");
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("shownStates");
        QTest::addColumn<bool>("overflow");
        QTest::newRow("wide") << 400 << 2 << QList<int>{2, 1, 0, 0, 0, 0} << true << true << 380 << QList<int>{0, 1}
                              << false;
        QTest::newRow("narrow") << 120 << 2 << QList<int>{0, 0, 0, 0, 0, 0} << false << false << 100 << QList<int>{}
                                << false;
        QTest::newRow("deep") << 150 << 30 << QList<int>{0, 0, 0, 0, 0, 0} << false << false << 100 << QList<int>{}
                              << false;
        // How many cells fit depends on the font; they are the first ones, and "..." follows.
        QTest::newRow("crowded") << 120 << 2 << QList<int>{1, 1, 1, 1, 1, 1} << true << false << 100
                                 << QList<int>{} << true;
    }

    void rowLayout()
    {
        QFETCH(int, rowWidth);
        QFETCH(int, depth);
        QFETCH(QList<int>, counts);
        QFETCH(bool, history);
        QFETCH(bool, dateShown);
        QFETCH(int, width);
        QFETCH(QList<int>, shownStates);
        QFETCH(bool, overflow);
        QStandardItemModel model;
        QStandardItem *at = model.invisibleRootItem();
        // Builds a chain of rows, each the child of the one before, and leaves "at" on the
        // innermost. Depth 2 is thus a comment directly under its group.
        for (int level = 0; level < depth; ++level) {
            auto *child = new QStandardItem(QStringLiteral("row"));
            at->appendRow(child);
            at = child;
        }
        at->setData(QStringLiteral("bob"), ZoPDFCommentItemDelegate::AuthorRole);
        at->setData(QStringLiteral("a long text that wraps over several lines of the row ").repeated(6),
                    ZoPDFCommentItemDelegate::ContentsRole);
        for (int i = 0; i < counts.size(); ++i)
            at->setData(counts.at(i), ZoPDFCommentItemDelegate::StateCountRole + i);
        // An empty history text stands for a comment without states, and the layout then has no
        // history cell.
        at->setData(history ? QStringLiteral("<h4>State history</h4>") : QString(),
                    ZoPDFCommentItemDelegate::HistoryToolTipRole);
        ZoPDFCommentItemDelegate delegate;
        delegate.setRowWidth(rowWidth);
        QStyleOptionViewItem option;
        // The offset of 5 and 40 shows whether the layout starts from the row's own position; for
        // the wide row the mark box ends at 5 + 380 = 385. The height of 10 is far too small, so
        // the layout has to work out its own.
        option.rect = QRect(5, 40, rowWidth, 10);
        const ZoPDFCommentRowLayout layout = delegate.layoutRow(option, at->index());
        QCOMPARE(layout.whole.width(), width);
        QCOMPARE(!layout.date.isEmpty(), dateShown);
        QCOMPARE(layout.markBox.right(), 5 + width);
        QCOMPARE(!layout.history.isEmpty(), history);
        QList<int> shown;
        for (int i = 0; i < ZoPDFCommentRowLayout::StateCount; ++i) {
            if (!layout.stateIcon[i].isEmpty())
                shown << i;
        }
        QCOMPARE(!layout.overflow.isEmpty(), overflow);
        if (overflow) {
            QVERIFY(!shown.isEmpty() && shown.size() < ZoPDFCommentRowLayout::StateCount);
            // The list ascends, so when its last entry equals its size less one, it is 0, 1, 2 and
            // so on without a gap: the cells shown are the first ones.
            QCOMPARE(shown.last(), shown.size() - 1);
            // QRect::right() is the last pixel inside the rectangle, so one more is the first
            // pixel after it. The "..." cell joins the last count without a gap.
            QCOMPARE(layout.overflow.left(), layout.stateCount[shown.last()].right() + 1);
        } else {
            QCOMPARE(shown, shownStates);
        }
        // The contents wrap: the row is taller than its four one-line blocks.
        QVERIFY(layout.whole.height() > 4 * layout.author.height());
        // The size asked of the view must be the one the layout uses, or the wrapped contents
        // would be cut off or leave empty space below.
        QCOMPARE(delegate.sizeHint(option, at->index()), layout.whole.size());
    }

    void markBoxTogglesOnReleaseOnly()
    {
        QStandardItemModel model;
        auto *group = new QStandardItem(QStringLiteral("group"));
        auto *row = new QStandardItem(QStringLiteral("row"));
        model.appendRow(group);
        group->appendRow(row);
        // The row starts out marked, so the toggle has to report false, the new state and not the
        // old one.
        row->setData(true, ZoPDFCommentItemDelegate::MarkedRole);
        ZoPDFCommentItemDelegate delegate;
        delegate.setRowWidth(300);
        QSignalSpy marked(&delegate, &ZoPDFCommentItemDelegate::sMarkedChanged);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 300, 60);
        const QPoint inBox = delegate.layoutRow(option, row->index()).markBox.center();
        QMouseEvent press(QEvent::MouseButtonPress, inBox, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        delegate.editorEvent(&press, &model, option, row->index());
        QCOMPARE(marked.count(), 0);
        // The release uses the right button, which toggles as well: what counts is the release
        // inside the box, not which button it was.
        QMouseEvent release(QEvent::MouseButtonRelease, inBox, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QVERIFY(delegate.editorEvent(&release, &model, option, row->index()));
        QCOMPARE(marked.count(), 1);
        QCOMPARE(marked.first().at(1).toBool(), false);
        // A move sets the tooltip of the part under the mouse; off the date it is empty.
        row->setData(QStringLiteral("dates"), ZoPDFCommentItemDelegate::DatesToolTipRole);
        // The date's rectangle is taken from the same layout the delegate uses for finding the
        // part under the mouse, so the test does not depend on the font.
        const QRect date = delegate.layoutRow(option, row->index()).date;
        QMouseEvent overDate(QEvent::MouseMove, date.center(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        delegate.editorEvent(&overDate, &model, option, row->index());
        QCOMPARE(row->data(Qt::ToolTipRole).toString(), QStringLiteral("dates"));
        // The point lies inside the row of 300 by 60 but off the date. The tooltip has to be
        // cleared there, or the dates would keep showing over other parts of the row.
        QMouseEvent elsewhere(QEvent::MouseMove, QPoint(2, 50), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        delegate.editorEvent(&elsewhere, &model, option, row->index());
        QCOMPARE(row->data(Qt::ToolTipRole).toString(), QString());
    }

    // Under the window system: the panel beside the document, its rows drawn in their colours.
    void rowsAreDrawnBesideTheDocument()
    {
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        QVERIFY(fixture.panel->isVisible());
        // The widths settle only after the layout has run, so this waits. The positions taken
        // below would be wrong if the viewport were still to change.
        QTRY_VERIFY(fixture.tree()->viewport()->width() > 200);
        QTreeWidgetItem *a = fixture.item(0, A);
        const QRect row = fixture.tree()->visualItemRect(a);
        QVERIFY(row.height() > 3 * QFontMetrics(fixture.panel->itemDelegate()->rowFont()).lineSpacing());
        const QImage image = fixture.tree()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Counts the matching pixels of an area. The area is cut to the image first, since a row
        // can reach past the visible part of the tree and pixelColor() needs a valid position.
        const auto count = [&image](const QRect &p_area, const std::function<bool(const QColor &)> &p_match) {
            int found = 0;
            for (int y = std::max(p_area.top(), 0); y <= std::min(p_area.bottom(), image.height() - 1); ++y) {
                for (int x = std::max(p_area.left(), 0); x <= std::min(p_area.right(), image.width() - 1); ++x)
                    found += p_match(image.pixelColor(x, y)) ? 1 : 0;
            }
            return found;
        };
        // Text is drawn with smoothed edges, so few pixels have the exact colour. Each channel may
        // be off by up to 39: for (48, 96, 255) a pixel of (70, 120, 240) still counts. For the
        // same reason the checks ask for more than five pixels and not for a fixed number.
        const auto near = [](const QColor &p_want) {
            return [p_want](const QColor &p_colour) {
                return std::abs(p_colour.red() - p_want.red()) < 40 && std::abs(p_colour.green() - p_want.green()) < 40 &&
                       std::abs(p_colour.blue() - p_want.blue()) < 40;
            };
        };
        // The author in blue at the top left, the date in orange at the top right, the
        // contents in dark text below.
        const QRect top(row.left(), row.top(), row.width() / 2, row.height() / 4);
        QVERIFY(count(top, near(QColor(48, 96, 255))) > 5);
        const QRect topRight(row.left() + row.width() / 2, row.top(), row.width() / 2, row.height() / 2);
        QVERIFY(count(topRight, near(QColor(255, 128, 64))) > 5);
        const QRect lower(row.left(), row.top() + row.height() / 2, row.width(), row.height() / 2);
        // value() is the largest of the three channels, so below 80 all of them are dark. The blue
        // of the author, with a channel of 255, cannot be taken for contents.
        QVERIFY(count(lower, [](const QColor &p_colour) { return p_colour.value() < 80; }) > 5);
        // The group row is tinted over its width.
        const QRect groupRow = fixture.tree()->visualItemRect(fixture.tree()->topLevelItem(0));
        // The sample is taken near the right edge, away from the title, to show that the tint
        // covers the whole width and does not end behind the text.
        const QColor tint = image.pixelColor(groupRow.right() - 2, groupRow.center().y());
        QVERIFY(tint.blue() > tint.red() + 10);
        // Beside the document: the red mark of page 1 is still drawn.
        QVERIFY(fixture.view.view->isVisible());
        // Both positions are mapped into the document view, as they can be compared only in the
        // coordinates of a common ancestor.
        QVERIFY(fixture.panel->mapTo(fixture.view.documentView.get(), QPoint(0, 0)).x() <
                fixture.view.view->mapTo(fixture.view.documentView.get(), QPoint(0, 0)).x());
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so its moc output
// has to be included here, after the class.
ZO_TEST_MAIN(TstZoPDFCommentsSideMenu)
#include "tst_zopdfcommentssidemenu.moc"
