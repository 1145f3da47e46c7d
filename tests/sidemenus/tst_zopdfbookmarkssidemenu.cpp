// The bookmarks panel beside a real single view: the outline filled once (also from cyclic
// outlines), drawn in its colours and styles, followed by a click (actions behind their
// security question), stepped through with Up and Down only inside the panel, and edited in
// place (new, delete, rename, open state, drag and drop) straight into the file; then the
// bookmark properties panel's Apply (action chains included), Revert and question on release.
#include "app/zoapplication.h"
#include "app/zodocument.h"
#include "engine/fpdf_doc.h"
#include "engine_ext/fpdf_zobookmark.h"
#include "forms/actions/zopdfaction.h"
#include "forms/editors/zopdfdestinationeditwidget.h"
#include "interaction/zopdfbookmarkproperties.h"
#include "pdf/zopdfbookmarkhelper.h"
#include "pdf/zopdflibrary.h"
#include "sidemenus/zopdfbookmarkpropertiessidemenu.h"
#include "sidemenus/zopdfbookmarksitemmodel.h"
#include "sidemenus/zopdfbookmarkssidemenu.h"
#include "sidemenus/zopdfsidemenucreator.h"
#include "tests/sidemenus/actiontreeinput.h"
#include "tests/sidemenus/outlinefixture.h"
#include "tests/support/zotestmain.h"
#include "tests/view/viewtesthelpers.h"
#include "view/zopdfactionsecuritygate.h"
#include "widgets/messagebox/zomessagebox.h"
#include "widgets/misc/zocolorpickbutton.h"
#include "widgets/misc/zostackedwidget.h"
#include "widgets/misc/zotreeview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItem>
#include <QTimer>
#include <QtTest>

using namespace ZoViewTest;
using ZoOutlineTest::Item;
using ZoOutlineTest::outlinePdf;

namespace {

// Alpha (A1, A2), Beta in bold red, Gamma with the same text as Beta and a URI action, and
// Delta leading to a page the document lacks.
QList<Item> standardOutline()
{
    // Tests name items by their row path in the tree, not by their place in this list. A1 and A2
    // have parent 0, so the six entries give four top-level rows: Alpha is {0}, A1 {0, 0}, A2 {0,
    // 1}, the red WWWW {1}, the plain WWWW {2} and Delta {3}, though Delta is entry 5 here.
    return {
        {QStringLiteral("Alpha"), -1, "/Dest [%P0 /XYZ 0 400 null]"},
        {QStringLiteral("A1"), 0, "/Dest [%P1 /XYZ 0 400 null]"},
        {QStringLiteral("A2"), 0, "/Dest [%P2 /XYZ 0 400 null]"},
        {QStringLiteral("WWWW"), -1, "/C [1 0 0] /F 2 /Dest [%P2 /XYZ 0 400 null]"},
        {QStringLiteral("WWWW"), -1, "/A << /S /URI /URI (http://example.com/outline) >>"},
        {QStringLiteral("Delta"), -1, "/Dest [7 /XYZ 0 400 null]"},
    };
}

// Answers every message box that shows while it lives with one button and keeps the texts.
class BoxAnswerer : public QObject
{
public:
    // Must exist before the click or selection that raises the box. The tests compare the texts
    // straight after that call, so the answer has to come from this timer while the call is still
    // running.
    explicit BoxAnswerer(int p_button) : button(p_button)
    {
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, [this] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<ZoMessageBox *>(widget);
                // A visible box that already has a result was answered on an earlier tick; passing
                // over it keeps its text from being listed twice.
                if (box && box->isVisible() && box->result() == 0) {
                    // Falls back to OK when the box lacks the wanted button. With neither, the box
                    // is left alone and looked at again on the next tick.
                    QPushButton *pressed = box->button(button) ? box->button(button) : box->button(ZoMessageBoxOk);
                    if (!pressed)
                        continue;
                    // Read before the click, since the click may close the box.
                    texts << box->textLabel()->text();
                    pressed->click();
                }
            }
        });
        timer.start();
    }

    // One entry per answered box, so the size is the number of questions the user would have seen.
    QStringList texts;

private:
    const int button;
    QTimer timer;
};

// What the security question was asked about and how it is to be answered. The default answer is
// No, so a test that expects an address to open has to say Yes itself.
struct Questions
{
    QStringList asked;
    bool answer = false;
};
// askTheTable is a free function and has no test object to reach, so it finds its table through
// this pointer. initTestCase points it at the test's member.
Questions *questions = nullptr;

// Takes the place of the security question: notes the target and returns the prepared answer
// without showing anything. It uses the table unchecked, so the pointer must be set before this
// function is installed.
bool askTheTable(QWidget *, int, const QString &p_target, ZoPDFDocumentView *)
{
    questions->asked << p_target;
    return questions->answer;
}

// Receives the addresses handed to QDesktopServices in place of the desktop's own programs. The
// handler is called by the slot name "open", so the slot and Q_OBJECT have to stay as they are.
class UrlSpy : public QObject
{
    Q_OBJECT

public:
    // Runs in step with askedBefore: entry n of one belongs to entry n of the other.
    QList<QUrl> opened;
    // What had been asked when each address arrived.
    QList<int> askedBefore;

public slots:
    void open(const QUrl &p_url)
    {
        opened << p_url;
        // A 1 for the first address means that the question had already been put when the address
        // arrived; a 0 would mean it was opened unasked.
        askedBefore << (questions ? questions->asked.size() : 0);
    }
};

// The engine's outline as "title(children)" in order, with "-" before a closed item.
QString outlineText(FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_parent = nullptr)
{
    // Each nested call locks again while the outer levels still hold the lock, so this relies on
    // the engine mutex letting one thread take it repeatedly.
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    QStringList parts;
    // Counted per level: at most 100 siblings are read, so a Next chain that leads back ends
    // instead of running on for ever.
    int guard = 0;
    // A null parent asks for the top-level items, which is how the outermost call starts.
    for (FPDF_BOOKMARK item = FPDFBookmark_GetFirstChild(p_document, p_parent); item && guard < 100;
         item = FPDFBookmark_GetNextSibling(p_document, item), ++guard) {
        // The mark comes before the title, so a closed Alpha with two children reads
        // "-Alpha(A1,A2)" and an open one "Alpha(A1,A2)".
        QString part = (FPDFBookmark_IsOpen(item) ? QString() : QStringLiteral("-")) + ZoPDFBookmarkHelper::title(item);
        const QString children = outlineText(p_document, item);
        if (!children.isEmpty())
            part += QLatin1Char('(') + children + QLatin1Char(')');
        parts << part;
    }
    return parts.join(QLatin1Char(','));
}

// The properties panel's editors, found by their object names.
struct PropertiesForm
{
    // An editor that is not found under its name stays null here. The stacked widget must exist,
    // since its page 1 is searched at once for the destination editor.
    explicit PropertiesForm(QWidget *p_panel)
        : labelLineEdit(p_panel->findChild<QLineEdit *>(QStringLiteral("labelLineEdit"))),
          colorButton(p_panel->findChild<ZoColorPickButton *>(QStringLiteral("colorButton"))),
          styleComboBox(p_panel->findChild<QComboBox *>(QStringLiteral("styleComboBox"))),
          linkTypeComboBox(p_panel->findChild<QComboBox *>(QStringLiteral("linkTypeComboBox"))),
          linkStackedWidget(p_panel->findChild<ZoStackedWidget *>(QStringLiteral("linkStackedWidget"))),
          // The panel's own destination editor, not the one inside the action editor.
          destEditWidget(linkStackedWidget->widget(1)->findChild<ZoPDFDestinationEditWidget *>()),
          actionTreeEditWidget(p_panel->findChild<ZoPDFActionTreeEditWidget *>(QStringLiteral("actionTreeEditWidget"))),
          applyButton(p_panel->findChild<QPushButton *>(QStringLiteral("applyButton"))),
          revertButton(p_panel->findChild<QPushButton *>(QStringLiteral("revertButton")))
    {
    }

    QLineEdit *labelLineEdit;
    ZoColorPickButton *colorButton;
    QComboBox *styleComboBox;
    QComboBox *linkTypeComboBox;
    // Has to stay declared above destEditWidget: members are initialised in the order of their
    // declaration, and that one is looked up through this pointer.
    ZoStackedWidget *linkStackedWidget;
    ZoPDFDestinationEditWidget *destEditWidget;
    ZoPDFActionTreeEditWidget *actionTreeEditWidget;
    QPushButton *applyButton;
    QPushButton *revertButton;
};

// The tree's items in the same form, without the open marks.
QString modelText(const QStandardItemModel *p_model, const QModelIndex &p_parent = QModelIndex())
{
    // Joins siblings with commas and puts children in brackets, just as outlineText does, so that
    // the two strings can be compared directly once the "-" marks are taken out.
    QStringList parts;
    for (int row = 0; row < p_model->rowCount(p_parent); ++row) {
        const QModelIndex index = p_model->index(row, 0, p_parent);
        QString part = index.data().toString();
        const QString children = modelText(p_model, index);
        if (!children.isEmpty())
            part += QLatin1Char('(') + children + QLatin1Char(')');
        parts << part;
    }
    return parts.join(QLatin1Char(','));
}

// A document view with the bookmarks panel docked in it, as most tests here need it. Check isReady
// before anything else: the helpers below use the panel, the model and the document without checks
// of their own.
struct PanelFixture
{
    explicit PanelFixture(const QList<Item> &p_items = standardOutline())
        : view(outlinePdf(p_items), QSize(420, 640))
    {
        // Created without a parent; adding it to the layout makes it a child of the document view,
        // which then deletes it. The fixture therefore keeps a plain pointer.
        panel = new ZoPDFBookmarksSideMenu(nullptr, view.documentView.get());
        view.documentView->layout()->addWidget(panel);
        panel->setMinimumHeight(300);
        // Qt shows a widget added to a visible layout only from the event loop, and the panel
        // fills itself when it is first shown. Without this turn of the loop the tree would still
        // be empty.
        QTest::qWait(0);
        // Stays null when the document view holds no such panel, which isReady then reports.
        properties = view.documentView->findChild<ZoPDFBookmarkPropertiesSideMenu *>();
    }

    bool isReady() const { return view.isLoaded() && panel->isFilled() && properties; }
    FPDF_DOCUMENT engineDocument() const { return view.documentView->pdfDocument()->engineDocument(); }
    ZoDocument *document() const { return view.documentView->document(); }
    QStandardItemModel *model() const { return panel->model(); }
    // Walks down from the root one row at a time: {0, 1} goes to Alpha and then to A2, and an
    // empty path gives the invalid index that stands for the root. The path must exist, because an
    // invalid step would be taken as the root by the step after it.
    QModelIndex index(const QList<int> &p_rows) const
    {
        QModelIndex at;
        for (int row : p_rows)
            at = model()->index(row, 0, at);
        return at;
    }
    // Clears first and then adds each path in the given order, so the selection changes more than
    // once per call. The order matters to tests that depend on which item was selected last. The
    // view's current item is not moved.
    void select(const QList<QList<int>> &p_paths)
    {
        QItemSelectionModel *selection = panel->treeView()->selectionModel();
        selection->clearSelection();
        for (const QList<int> &path : p_paths)
            selection->select(index(path), QItemSelectionModel::Select);
    }
    // In viewport coordinates, as treeImage and the simulated clicks use them.
    QRect itemRect(const QModelIndex &p_index) const { return panel->treeView()->visualRect(p_index); }
    QImage treeImage() const
    {
        // Grabs the viewport and not the whole tree widget, so that a rectangle from itemRect can
        // be used on the image without an offset.
        return panel->treeView()->viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }

    // Declared before the two panel pointers, and owner of what they point to.
    ViewFixture view;
    ZoPDFBookmarksSideMenu *panel = nullptr;
    ZoPDFBookmarkPropertiesSideMenu *properties = nullptr;
};

// Columns, within the rectangle, that hold ink of the given kind.
int inkColumns(const QImage &p_image, const QRect &p_rect, const std::function<bool(QColor)> &p_ink)
{
    // Counts columns rather than pixels, which measures how wide a text runs and not how heavy its
    // strokes are. The rectangle must lie inside the image.
    int columns = 0;
    // QRect::right() and bottom() are the last column and row inside the rectangle, hence "<=": a
    // rectangle at 20 with width 5 covers 20 to 24.
    for (int x = p_rect.left(); x <= p_rect.right(); ++x) {
        for (int y = p_rect.top(); y <= p_rect.bottom(); ++y) {
            if (p_ink(p_image.pixelColor(x, y))) {
                ++columns;
                // One inked pixel is enough; going on would count the same column again.
                break;
            }
        }
    }
    return columns;
}

bool isInkRed(const QColor &p_colour)
{
    // The limits leave room for the softened edges of drawn letters, whose pixels are blends of
    // red and the background.
    return p_colour.red() > 150 && p_colour.green() < 90 && p_colour.blue() < 90;
}

bool isInkDark(const QColor &p_colour)
{
    // Grey below 110 of 255. Pure red comes to 255 * 11 / 32, about 87, and so counts as dark too;
    // tell red from black with isInkRed.
    return qGray(p_colour.rgb()) < 110;
}

QString mutoolOutline(const QString &p_path)
{
    QProcess mutool;
    mutool.start(QStringLiteral("mutool"), {QStringLiteral("show"), p_path, QStringLiteral("outline")});
    // False as well when mutool cannot be started. The empty result then fails the caller's checks
    // on the text.
    if (!mutool.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(mutool.readAllStandardOutput());
}

// Prints one object of a saved file. The object is named by its number or by a path from the
// trailer, such as trailer/Root/Outlines/Last, which follows references on its way.
QByteArray mutoolObject(const QString &p_path, const QString &p_object)
{
    QProcess mutool;
    mutool.start(QStringLiteral("mutool"), {QStringLiteral("show"), p_path, p_object});
    if (!mutool.waitForFinished(60000))
        return QByteArray();
    return mutool.readAllStandardOutput();
}

} // namespace

// Each test builds its own document and panel, changes them through the user's controls or the
// panel's handlers, and then compares the tree, the engine's outline and, for some, the saved file
// read by other tools. Only the engine, the question table and the address spy are shared, and the
// last two are emptied before each test.
class TstZoPDFBookmarksSideMenu : public QObject
{
    Q_OBJECT

private:
    // The first member, so the engine is up before the others are made and goes down after them.
    ZoPdfTest::EngineScope engine;
    Questions table;
    UrlSpy urls;

private slots:
    void initTestCase()
    {
        QVERIFY(engine.started);
        QVERIFY(ZoApplication::instance()->initialize(nullptr));
        ZoPDFSideMenuCreator::install();
        // Set before the check function is installed, because askTheTable uses the pointer without
        // a check.
        questions = &table;
        ZoPDFActionSecurityGate::setCheckFunction(&askTheTable);
        // With these schemes sent to the spy, no test starts a browser or a mail program, even
        // where an address is opened by mistake.
        for (const char *scheme : {"http", "https", "file", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &urls, "open");
    }

    void cleanupTestCase()
    {
        ZoPDFActionSecurityGate::setCheckFunction(nullptr);
        // Taken back while the spy still exists, since QDesktopServices keeps a pointer to it.
        for (const char *scheme : {"http", "https", "file", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    // Qt Test calls this before each test function and before each of its data rows.
    void init()
    {
        // Assigned in place, so that the global pointer to the table stays good.
        table = Questions();
        urls.opened.clear();
        urls.askedBefore.clear();
    }

    void treeShowsTheOutlineOnFirstShow()
    {
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        // Six items less the two that belong under Alpha.
        QCOMPARE(fixture.model()->rowCount(), 4);
        QCOMPARE(fixture.index({0}).data().toString(), QStringLiteral("Alpha"));
        QCOMPARE(fixture.index({0, 1}).data().toString(), QStringLiteral("A2"));
        QCOMPARE(fixture.index({0}).data(Qt::ToolTipRole).toString(), QStringLiteral("Alpha"));
        QVERIFY(fixture.panel->treeView()->isExpanded(fixture.index({0})));
        // Filling sets texts and expands items, the same changes that count as edits when a user
        // makes them. They must not be written back during the fill.
        QVERIFY(!fixture.document()->isModified());
        // A panel never shown stays empty.
        ZoPDFBookmarksSideMenu hidden(nullptr, fixture.view.documentView.get());
        QCOMPARE(hidden.model()->rowCount(), 0);
        QVERIFY(!hidden.isFilled());
    }

    // Damaged outlines whose chains lead back: the fill places each item once and ends.
    void cyclicOutlineFillEnds_data()
    {
        // The items of one row as "number:body" entries separated by "|", taken apart again in the
        // test. No body may contain a "|".
        QTest::addColumn<QByteArray>("objects");
        QTest::addColumn<int>("topLevelRows");
        // Objects 10..12 are items; 9 is the root.
        QTest::newRow("Next back to the first") << QByteArray("10:<< /Title (A) /Parent 9 0 R /Next 11 0 R >>|"
                                                              "11:<< /Title (B) /Parent 9 0 R /Next 10 0 R >>")
                                                << 2;
        // B names A as its first child, but A is already placed above it, so the tree is A(B) with
        // one top-level row.
        QTest::newRow("First back to an ancestor")
            << QByteArray("10:<< /Title (A) /Parent 9 0 R /First 11 0 R /Last 11 0 R /Count 1 >>|"
                          "11:<< /Title (B) /Parent 10 0 R /First 10 0 R /Last 10 0 R /Count 1 >>")
            << 1;
        // C's Next leads up to A, which is already in the tree, so A keeps the two children B and
        // C and stays the only top-level row.
        QTest::newRow("child's Next back to its parent")
            << QByteArray("10:<< /Title (A) /Parent 9 0 R /First 11 0 R /Last 12 0 R /Count 2 >>|"
                          "11:<< /Title (B) /Parent 10 0 R /Next 12 0 R >>|"
                          "12:<< /Title (C) /Parent 10 0 R /Next 10 0 R >>")
            << 1;
    }

    void cyclicOutlineFillEnds()
    {
        QFETCH(QByteArray, objects);
        QFETCH(int, topLevelRows);
        ZoTestPdfBuilder builder;
        builder.addPage();
        // The rows refer to objects 9 to 12 by number, so these numbers must be taken before any
        // body is set. The loop counts on 3 being the first number free after the page.
        for (int n = 3; n < 13; ++n)
            builder.reserveObject();
        builder.setObject(9, "<< /Type /Outlines /First 10 0 R /Last 10 0 R /Count 3 >>");
        for (const QByteArray &entry : objects.split('|')) {
            const int colon = entry.indexOf(':');
            builder.setObject(entry.left(colon).toInt(), entry.mid(colon + 1));
        }
        // Gives the reserved objects 3 to 8, which nothing refers to, a body of their own.
        for (int n = 3; n < 13; ++n) {
            if (n != 9 && n < 10)
                builder.setObject(n, "null");
        }
        // Only the third row brings an object 12; for the others it is filled here.
        if (!objects.contains("12:"))
            builder.setObject(12, "null");
        builder.setCatalogEntries("/Outlines 9 0 R");
        ViewFixture view(builder.build(), QSize(300, 300));
        QVERIFY(view.isLoaded());
        ZoPDFBookmarksSideMenu panel(nullptr, view.documentView.get());
        // Showing is what makes the panel fill; a fill that followed the cycle would never come
        // back from here.
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(panel.isFilled());
        QCOMPARE(panel.model()->rowCount(), topLevelRows);
        // Steps through the whole tree in its visible order. There are at most three items, so
        // reaching ten means that the walk goes round in circles, and the test fails instead of
        // hanging.
        int items = 0;
        for (QModelIndex at = panel.model()->index(0, 0); at.isValid(); at = panel.nextIndex(at)) {
            // Expanded before the next step, because nextIndex passes over the children of a
            // collapsed item.
            panel.treeView()->expand(at);
            QVERIFY(++items < 10);
        }
    }

    void redBoldItemIsDrawnRedAndBold()
    {
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        const QImage image = fixture.treeImage();
        const QRect bold = fixture.itemRect(fixture.index({1}));
        const QRect plain = fixture.itemRect(fixture.index({2}));
        // The threshold of 10 columns asks for real text in red, not a stray pixel. The plain item
        // with the same title must have none at all.
        const int redColumns = inkColumns(image, bold, isInkRed);
        QVERIFY2(redColumns > 10, qPrintable(QString::number(redColumns)));
        QCOMPARE(inkColumns(image, plain, isInkRed), 0);
        // Both rectangles lose the same 20 pixels on the left, so the two widths stay comparable.
        // Each text is measured by its own colour: dark for the plain item, red for the bold one.
        const int plainColumns = inkColumns(image, plain.adjusted(20, 0, 0, 0), isInkDark);
        // The same text in bold takes more room than in the plain font.
        QVERIFY2(inkColumns(image, bold.adjusted(20, 0, 0, 0), isInkRed) > plainColumns,
                 qPrintable(QStringLiteral("%1 vs %2").arg(redColumns).arg(plainColumns)));
        QVERIFY(fixture.model()->data(fixture.index({1}), Qt::FontRole).value<QFont>().bold());
    }

    void oneClickShowsTheBookmarksPage()
    {
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        // The view starts on the first page, so arriving at page index 2 can only come from the
        // click.
        QCOMPARE(fixture.view.view->actualPageNr(), 0);
        const QModelIndex a2 = fixture.index({0, 1});
        // Sent to the viewport, which receives a tree's mouse events and whose coordinates
        // itemRect uses.
        QTest::mouseClick(fixture.panel->treeView()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          fixture.itemRect(a2).center());
        QTRY_COMPARE(fixture.view.view->actualPageNr(), 2);
        // The red mark sits 20 points below the top of the page, which is now the view's top.
        const auto redNearTheTop = [&fixture] {
            // The mark spans 340 to 380 on a page 400 high, so it lies 20 to 60 points below the
            // page's top. The 120 pixel rows leave room for the zoom, and a view that stopped
            // further up or down the page would miss it.
            const QImage shown = fixture.view.grab();
            for (int y = 0; y < 120; ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    if (isRed(shown.pixelColor(x, y)))
                        return true;
                }
            }
            return false;
        };
        // Tried repeatedly, since the page may be drawn some time after the view has moved.
        QTRY_VERIFY(redNearTheTop());
    }

    void uriBookmarkAsksFirst_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }

    void uriBookmarkAsksFirst()
    {
        QFETCH(bool, answer);
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        table.answer = answer;
        // Calls the activation handler directly, so this test does not depend on where the item is
        // drawn.
        fixture.panel->onViewItemActivated(fixture.index({2}));
        QTRY_COMPARE(table.asked.size(), 1);
        QVERIFY(table.asked.first().contains(QStringLiteral("example.com/outline")));
        if (!answer) {
            // That something does not happen cannot be waited for, so the event loop gets 100 ms
            // in which a wrong opening would show up.
            QTest::qWait(100);
            QVERIFY(urls.opened.isEmpty());
            return;
        }
        QTRY_COMPARE(urls.opened.size(), 1);
        QCOMPARE(urls.opened.first(), QUrl(QStringLiteral("http://example.com/outline")));
        QCOMPARE(urls.askedBefore.first(), 1);
    }

    void arrowKeysStayWithThePageView()
    {
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        fixture.view.documentView->activateWindow();
        // Key focus needs an active window; without it the hasFocus checks below would fail.
        QVERIFY(QTest::qWaitForWindowActive(fixture.view.documentView.get()));
        fixture.view.view->setFocus();
        QTRY_VERIFY(fixture.view.view->hasFocus());
        // Gives the panel an item it could step on from, so that the check after the key press
        // means something.
        fixture.select({{0}});
        const double before = fixture.view.view->scrollOffset().y();
        QTest::keyClick(fixture.view.view, Qt::Key_Down);
        QTRY_VERIFY(fixture.view.view->scrollOffset().y() > before);
        // The selection stays where it was: the panel did not take the key.
        QVERIFY(fixture.panel->treeView()->selectionModel()->isSelected(fixture.index({0})));

        // Inside the panel the keys step through the bookmarks and follow them.
        fixture.panel->treeView()->setFocus();
        QTRY_VERIFY(fixture.panel->treeView()->hasFocus());
        QTest::keyClick(fixture.panel->treeView(), Qt::Key_Down);
        // Alpha is expanded, so the item below it is its first child A1, whose destination is page
        // index 1.
        QTRY_VERIFY(fixture.panel->treeView()->selectionModel()->isSelected(fixture.index({0, 0})));
        QTRY_COMPARE(fixture.view.view->actualPageNr(), 1);
        QTest::keyClick(fixture.panel->treeView(), Qt::Key_Up);
        QTRY_VERIFY(fixture.panel->treeView()->selectionModel()->isSelected(fixture.index({0})));
    }

    void previousAndNextFollowTheVisibleOrder()
    {
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        ZoPDFBookmarksSideMenu *panel = fixture.panel;
        fixture.select({{0}});
        // Alpha is the first item, so there is nothing to step back to; Delta below is the
        // opposite end.
        QVERIFY(!panel->previousAction()->isEnabled());
        QVERIFY(panel->nextAction()->isEnabled());
        QCOMPARE(panel->nextIndex(fixture.index({0})), fixture.index({0, 0}));
        // From the last child the order climbs out of Alpha to the next top-level item, and
        // previousIndex takes the same way back.
        QCOMPARE(panel->nextIndex(fixture.index({0, 1})), fixture.index({1}));
        QCOMPARE(panel->previousIndex(fixture.index({1})), fixture.index({0, 1}));
        // With A1 and A2 hidden, Alpha and the red WWWW become neighbours in both directions.
        panel->treeView()->collapse(fixture.index({0}));
        QCOMPARE(panel->nextIndex(fixture.index({0})), fixture.index({1}));
        QCOMPARE(panel->previousIndex(fixture.index({1})), fixture.index({0}));
        fixture.select({{3}});
        QVERIFY(!panel->nextAction()->isEnabled());
        QVERIFY(panel->previousAction()->isEnabled());
        // Stepping and renaming need a single selected item, while deleting takes several.
        fixture.select({{1}, {2}});
        QVERIFY(!panel->nextAction()->isEnabled());
        QVERIFY(!panel->renameAction()->isEnabled());
        QVERIFY(panel->deleteAction()->isEnabled());
    }

    void newLandsAfterTheLastSelected_data()
    {
        QTest::addColumn<QList<QList<int>>>("selected");
        QTest::addColumn<QString>("outline");
        QTest::newRow("nothing selected") << QList<QList<int>>()
                                          << QStringLiteral("Alpha(A1,A2),WWWW,WWWW,Delta,Untitled");
        // "Last" means selected last, not lowest in the tree: {1} lies further down, but A1 is
        // added to the selection after it, so the new item goes in behind A1 and under the same
        // parent.
        QTest::newRow("B and A1") << QList<QList<int>>{{1}, {0, 0}}
                                  << QStringLiteral("Alpha(A1,Untitled,A2),WWWW,WWWW,Delta");
        QTest::newRow("last top-level") << QList<QList<int>>{{3}}
                                        << QStringLiteral("Alpha(A1,A2),WWWW,WWWW,Delta,Untitled");
    }

    void newLandsAfterTheLastSelected()
    {
        QFETCH(QList<QList<int>>, selected);
        QFETCH(QString, outline);
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        // The page is counted from 1 here and from 0 in the destination, so page 2 must come back
        // as pageIndex 1 below.
        fixture.view.view->goToPage(2, 1, true, false, false);
        fixture.select(selected);
        fixture.panel->newAction()->trigger();
        QCOMPARE(outlineText(fixture.engineDocument()), outline);
        QVERIFY(fixture.document()->isModified());
        // The new item opens for renaming at once and is the only one selected, whatever was
        // selected before.
        QVERIFY(fixture.panel->treeView()->isEditing());
        const QModelIndexList current = fixture.panel->treeView()->selectionModel()->selectedIndexes();
        QCOMPARE(current.size(), 1);
        QCOMPARE(current.first().data().toString(), QStringLiteral("Untitled"));
        // Read from the engine through the item's bookmark handle, so this checks what was stored
        // and not what the tree shows.
        const ZoPDFDestination destination = ZoPDFBookmarkHelper::destination(
            fixture.engineDocument(), ZoPDFBookmarksSideMenu::bookmarkOfIndex(current.first()));
        QVERIFY(destination.isValid());
        QCOMPARE(destination.pageIndex(), 1);
        QCOMPARE(destination.viewType(), int(ZoPDFDestination::ViewXYZ));
    }

    void createFromViewFillsFirst()
    {
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        // A second panel on the same document that is never shown and so starts out empty.
        ZoPDFBookmarksSideMenu panel(nullptr, fixture.view.documentView.get());
        panel.createFromView();
        QVERIFY(panel.isFilled());
        // The four items of the file and the new one. Without the fill before it, the new item
        // would stand alone in the tree.
        QCOMPARE(panel.model()->rowCount(), 5);
        QCOMPARE(panel.model()->index(4, 0).data().toString(), QStringLiteral("Untitled"));
    }

    void rename_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("modified");
        QTest::newRow("new title") << QStringLiteral("Chapter") << QStringLiteral("Chapter") << true;
        // An empty title is refused and the old one comes back; typing the same title again is no
        // change. Neither may mark the document as modified.
        QTest::newRow("empty") << QString() << QStringLiteral("Delta") << false;
        QTest::newRow("same") << QStringLiteral("Delta") << QStringLiteral("Delta") << false;
    }

    void rename()
    {
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(bool, modified);
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        QStandardItem *item = fixture.model()->itemFromIndex(fixture.index({3}));
        // Changes the model's item directly, as the end of an edit in the tree would.
        item->setText(text);
        QCOMPARE(item->text(), title);
        QCOMPARE(item->toolTip(), title);
        // Tree, tool tip and engine must agree afterwards, also where the new text was refused.
        QCOMPARE(ZoPDFBookmarkHelper::title(ZoPDFBookmarksSideMenu::bookmarkOfItem(item)), title);
        QCOMPARE(fixture.document()->isModified(), modified);
    }

    void openStateIsWrittenBack()
    {
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        // A refill expands items again, which must not be taken for the user opening them.
        fixture.panel->refresh();
        QVERIFY(!fixture.document()->isModified());
        fixture.panel->treeView()->collapse(fixture.index({0}));
        // The collapse is in the engine at once, without a save or any further step.
        QCOMPARE(outlineText(fixture.engineDocument()), QStringLiteral("-Alpha(A1,A2),WWWW,WWWW,Delta"));
        QVERIFY(fixture.document()->isModified());
        fixture.panel->unfoldAllAction()->trigger();
        QCOMPARE(outlineText(fixture.engineDocument()), QStringLiteral("Alpha(A1,A2),WWWW,WWWW,Delta"));
        // A closed item in the file opens closed.
        QList<Item> items = standardOutline();
        // Makes the fixture write Alpha's Count as -2 instead of 2.
        items[0].open = false;
        PanelFixture closed(items);
        QVERIFY(closed.isReady());
        QVERIFY(!closed.panel->treeView()->isExpanded(closed.index({0})));
    }

    void deleteRemovesChildrenFirst()
    {
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        // Alpha is selected together with its own child A2. Deleting Alpha first would take A2
        // along and leave the panel holding an item that is gone. A1 is not selected but goes with
        // its parent, so only the red WWWW and Delta remain.
        fixture.select({{0}, {0, 1}, {2}});
        fixture.panel->deleteAction()->trigger();
        QCOMPARE(outlineText(fixture.engineDocument()), QStringLiteral("WWWW,Delta"));
        QCOMPARE(fixture.model()->rowCount(), 2);
        QVERIFY(fixture.document()->isModified());
    }

    // An item without Parent cannot be unlinked: the tree keeps it, the file is unchanged.
    void deleteRefusedLeavesTheDocumentUnmodified()
    {
        QList<Item> items = standardOutline();
        // Entry 5 of the list is Delta, which is row 3 of the tree.
        items[5].parentLink = false;
        PanelFixture fixture(items);
        QVERIFY(fixture.isReady());
        fixture.select({{3}});
        fixture.panel->deleteAction()->trigger();
        QVERIFY(!fixture.document()->isModified());
        QCOMPARE(fixture.model()->rowCount(), 4);
        QCOMPARE(outlineText(fixture.engineDocument()), QStringLiteral("Alpha(A1,A2),WWWW,WWWW,Delta"));
    }

    void dragMovesOnlyTheTopMostItems_data()
    {
        QTest::addColumn<QList<QList<int>>>("dragged");
        // Row and parent have the meaning of dropMimeData: a row of 0 or more inserts before that
        // row, -1 with a parent drops onto that item, and -1 without one appends at the top level.
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<int>>("parent");
        QTest::addColumn<QString>("outline");
        // A1 is dragged along with Alpha but does not move on its own: it stays inside Alpha
        // instead of ending up beside it.
        QTest::newRow("child with its parent to the end")
            << QList<QList<int>>{{0}, {0, 0}} << -1 << QList<int>() << QStringLiteral("WWWW,WWWW,Delta,Alpha(A1,A2)");
        QTest::newRow("onto an item") << QList<QList<int>>{{3}} << -1 << QList<int>{1}
                                      << QStringLiteral("Alpha(A1,A2),WWWW(Delta),WWWW");
        // The target row is itself being dragged, so the place has to be kept while the item there
        // is taken out. Both items end where they began.
        QTest::newRow("above one of the dragged") << QList<QList<int>>{{2}, {3}} << 2 << QList<int>()
                                                  << QStringLiteral("Alpha(A1,A2),WWWW,WWWW,Delta");
        QTest::newRow("between two") << QList<QList<int>>{{0, 1}} << 2 << QList<int>()
                                     << QStringLiteral("Alpha(A1),WWWW,A2,WWWW,Delta");
        // The two WWWW share a title, so the expected text reads the same whichever of them comes
        // first.
        QTest::newRow("at the top onto a dragged one") << QList<QList<int>>{{0}, {2}} << 0 << QList<int>()
                                                       << QStringLiteral("Alpha(A1,A2),WWWW,WWWW,Delta");
        QTest::newRow("to the top") << QList<QList<int>>{{3}} << 0 << QList<int>()
                                    << QStringLiteral("Delta,Alpha(A1,A2),WWWW,WWWW");
    }

    void dragMovesOnlyTheTopMostItems()
    {
        QFETCH(QList<QList<int>>, dragged);
        QFETCH(int, row);
        QFETCH(QList<int>, parent);
        QFETCH(QString, outline);
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        fixture.select(dragged);
        QModelIndexList indexes;
        for (const QList<int> &path : dragged)
            indexes << fixture.index(path);
        // mimeData hands its result over to the caller, so it is deleted here.
        std::unique_ptr<QMimeData> data(fixture.model()->mimeData(indexes));
        // A drop in two steps: the model takes the data, then the panel's handler runs. The
        // engine's outline is compared only after the second step.
        fixture.model()->dropMimeData(data.get(), Qt::MoveAction, row, 0, fixture.index(parent));
        fixture.panel->onViewPostDropEvent(nullptr);
        QCOMPARE(outlineText(fixture.engineDocument()), outline);
        // Expected for each row, also for those whose outline reads the same after the drop.
        QVERIFY(fixture.document()->isModified());
        // The tree is the engine's outline again.
        QCOMPARE(modelText(fixture.model()), QString(outline).remove(QLatin1Char('-')));
    }

    void editsReachTheSavedFile()
    {
        QList<Item> items = standardOutline();
        // Leaves out Delta and its missing page, so that five items with two children under Alpha
        // remain.
        items.removeLast();
        PanelFixture fixture(items);
        QVERIFY(fixture.isReady());
        fixture.select({{1}, {0, 0}});
        fixture.panel->newAction()->trigger();
        // The new item is still open for renaming; resetting the view ends that before the text is
        // set through the model.
        fixture.panel->treeView()->reset();
        // The new item went in behind A1, which makes it row 1 under Alpha.
        fixture.model()->itemFromIndex(fixture.index({0, 1}))->setText(QStringLiteral("Inserted"));
        fixture.select({{0}, {0, 0}});
        std::unique_ptr<QMimeData> data(fixture.model()->mimeData({fixture.index({0}), fixture.index({0, 0})}));
        fixture.model()->dropMimeData(data.get(), Qt::MoveAction, -1, 0, QModelIndex());
        fixture.panel->onViewPostDropEvent(nullptr);
        // After the move to the end Alpha is row 2, behind the two WWWW.
        fixture.panel->treeView()->collapse(fixture.index({2}));
        QCOMPARE(outlineText(fixture.engineDocument()),
                 QStringLiteral("WWWW,WWWW,-Alpha(A1,Inserted,A2)"));

        const QString path = fixture.view.dir.filePath(QStringLiteral("saved.pdf"));
        // A result of 0 means that the file was written.
        QCOMPARE(fixture.view.documentView->pdfDocument()->saveAs(path, 0, nullptr, true), 0);
        const QString shown = mutoolOutline(path);
        // mutool marks leaves with "|", closed items with "+" (they can be opened) and gives each target.
        const QStringList lines = shown.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Two WWWW, Alpha and its three children. Children of a closed item are listed as well.
        QVERIFY2(lines.size() == 6, qPrintable(shown));
        QVERIFY2(lines[0].contains(QStringLiteral("\"WWWW\"")), qPrintable(shown));
        QVERIFY2(lines[2].startsWith(QLatin1Char('+')) && lines[2].contains(QStringLiteral("\"Alpha\"")),
                 qPrintable(shown));
        // mutool counts pages from 1: A1 leads to page index 1 and is shown as page 2. The
        // inserted item, made while the view was on the first page, is shown as page 1.
        QVERIFY2(lines[3].contains(QStringLiteral("\"A1\"")) && lines[3].contains(QStringLiteral("#page=2")),
                 qPrintable(shown));
        QVERIFY2(lines[4].contains(QStringLiteral("\"Inserted\"")) && lines[4].contains(QStringLiteral("#page=1")),
                 qPrintable(shown));
        QVERIFY2(lines[5].contains(QStringLiteral("\"A2\"")), qPrintable(shown));
        // Count: negative for the closed item (its three children hidden); the root counts the
        // items shown, the closed item's children left out.
        const QByteArray alpha = mutoolObject(path, QStringLiteral("trailer/Root/Outlines/Last"));
        QVERIFY2(alpha.contains("/Count -3"), alpha.constData());
        const QByteArray root = mutoolObject(path, QStringLiteral("trailer/Root/Outlines"));
        // The fixture gave the root a Count of 5, one for each item, so a 3 here shows that the
        // edits counted anew.
        QVERIFY2(root.contains("/Count 3"), root.constData());
    }

    void propertiesBindTheSelectedBookmark()
    {
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        fixture.select({{1}});
        ZoPDFBookmarkPropertiesSideMenu *properties = fixture.properties;
        QVERIFY(properties->boundBookmarkProperties());
        QCOMPARE(properties->boundBookmarkProperties()->bookmark(),
                 ZoPDFBookmarksSideMenu::bookmarkOfIndex(fixture.index({1})));
        PropertiesForm formObject(properties);
        PropertiesForm *form = &formObject;
        QCOMPARE(form->labelLineEdit->text(), QStringLiteral("WWWW"));
        // The values come from the fixture's entries: /C [1 0 0] is pure red, and /F 2 is the bold
        // flag.
        QCOMPARE(form->colorButton->color(), QColor(Qt::red));
        // The style list follows the PDF flag values: 1 is italic, 2 bold and 3 both.
        QCOMPARE(form->styleComboBox->currentIndex(), 2);
        QCOMPARE(form->linkTypeComboBox->currentIndex(), int(ZOPDF_TARGET_EXPLICIT_DEST));
        QCOMPARE(form->linkStackedWidget->currentIndex(), 1);
        // Loading the values into the editors must not count as an edit.
        QVERIFY(!form->applyButton->isEnabled());
        // The panel edits one bookmark at a time; with two selected it lets go of the one it had.
        fixture.select({{0}, {1}});
        QVERIFY(!properties->boundBookmarkProperties());
    }

    void appliedPropertiesReachTheFile()
    {
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        fixture.select({{3}});
        PropertiesForm formObject(fixture.properties);
        PropertiesForm *form = &formObject;
        form->labelLineEdit->setText(QStringLiteral("Renamed"));
        form->colorButton->setColor(QColor(0, 0, 255));
        form->styleComboBox->setCurrentIndex(3);
        form->linkTypeComboBox->setCurrentIndex(ZOPDF_TARGET_EXPLICIT_DEST);
        // Delta's own destination names a page index the document does not have, so a page that
        // exists is set before applying.
        form->destEditWidget->setDestination(ZoPDFDestination(1, ZoPDFDestination::ViewFit, {}));
        QVERIFY(form->applyButton->isEnabled());
        form->applyButton->click();
        QVERIFY(!form->applyButton->isEnabled());
        QVERIFY(fixture.document()->isModified());
        QCOMPARE(fixture.index({3}).data().toString(), QStringLiteral("Renamed"));
        // Style 3 includes italic, and the tree takes it up without being filled again.
        QVERIFY(fixture.model()->data(fixture.index({3}), Qt::FontRole).value<QFont>().italic());

        const QString path = fixture.view.dir.filePath(QStringLiteral("properties.pdf"));
        QCOMPARE(fixture.view.documentView->pdfDocument()->saveAs(path, 0, nullptr, true), 0);
        const QString shown = mutoolOutline(path);
        // Page index 1 is written as page 2, after a tab that follows the title.
        QVERIFY2(shown.contains(QStringLiteral("\"Renamed\"\t#page=2")), qPrintable(shown));
        const QByteArray trailer = mutoolObject(path, QStringLiteral("trailer"));
        QVERIFY(!trailer.isEmpty());
        bool found = false;
        // The object numbers of the saved file are not known here, so they are tried in turn until
        // one holds the new title.
        for (int n = 1; n < 40 && !found; ++n) {
            const QByteArray object = mutoolObject(path, QString::number(n));
            if (object.contains("Renamed")) {
                found = true;
                QVERIFY2(object.contains("/C [ 0 0 1 ]") || object.contains("/C [0 0 1]"), object.constData());
                QVERIFY2(object.contains("/F 3"), object.constData());
                QVERIFY2(object.contains("/Fit"), object.constData());
            }
        }
        QVERIFY(found);
    }

    // An action chain applied over the bookmark's action, or in place of its destination, is
    // its new action; the old one, set aside while the new one is written, leaves no key.
    void actionChainAppliedLeavesNoBackup_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QByteArray>("rootKind");
        // The web bookmark already has an action, so the new one is chained to it as Next and the
        // URI action stays at the root. The red WWWW has only a destination, so there the new
        // JavaScript action becomes the root.
        QTest::newRow("follower for the web bookmark's action") << 2 << QByteArray("/URI");
        QTest::newRow("action in place of a destination") << 1 << QByteArray("/JavaScript");
    }

    void actionChainAppliedLeavesNoBackup()
    {
        QFETCH(int, row);
        QFETCH(QByteArray, rootKind);
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        fixture.select({{row}});
        PropertiesForm formObject(fixture.properties);
        PropertiesForm *form = &formObject;
        form->linkTypeComboBox->setCurrentIndex(ZOPDF_TARGET_ACTION);
        QCOMPARE(form->linkStackedWidget->currentIndex(), 2);
        // Tells whether the editor already holds an action to attach the new one to, which is so
        // only for row 2.
        const bool follower = form->actionTreeEditWidget->action();
        QCOMPARE(follower, row == 2);
        QVERIFY(ZoActionTreeInput::chooseNewAction(form->actionTreeEditWidget, ZoPDFAction::JavaScript));
        QTRY_VERIFY(form->applyButton->isEnabled());
        form->applyButton->click();
        QVERIFY(!form->applyButton->isEnabled());
        QVERIFY(fixture.document()->isModified());
        QCOMPARE(form->linkTypeComboBox->currentIndex(), int(ZOPDF_TARGET_ACTION));
        // After Apply the tree shows what was written: the follower as a child of the root action,
        // or a root action on its own.
        QCOMPARE(ZoActionTreeInput::tree(form->actionTreeEditWidget)->topLevelItem(0)->childCount(), follower ? 1 : 0);

        const QString path = fixture.view.dir.filePath(QStringLiteral("action.pdf"));
        QCOMPARE(fixture.view.documentView->pdfDocument()->saveAs(path, 0, nullptr, true), 0);
        // Walks the saved outline: First is Alpha, its Next is the red WWWW (row 1), and one more
        // Next is the plain WWWW (row 2).
        const QString item =
            QStringLiteral("trailer/Root/Outlines/First/Next") + (row == 2 ? QStringLiteral("/Next") : QString());
        const QByteArray shown = mutoolObject(path, item);
        // The title makes sure that the path led to the right item. The old destination must be
        // gone, since the action has taken its place.
        QVERIFY2(shown.contains("WWWW") && !shown.contains("/Dest"), shown.constData());
        QVERIFY2(!shown.contains("ZO_PDF_BKP_A"), shown.constData());
        const QByteArray action = mutoolObject(path, item + QStringLiteral("/A"));
        QVERIFY2(action.contains("/S " + rootKind), action.constData());
        if (follower) {
            QVERIFY2(action.contains("http://example.com/outline"), action.constData());
            const QByteArray next = mutoolObject(path, item + QStringLiteral("/A/Next"));
            QVERIFY2(next.contains("/S /JavaScript"), next.constData());
        }
        // Checks the structure of the whole file. qpdf exits with 0 only when it has neither
        // errors nor warnings to report.
        QProcess qpdf;
        qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
        QVERIFY(qpdf.waitForFinished(60000));
        QCOMPARE(qpdf.exitCode(), 0);
    }

    // Nothing is written when the editors do not make a sound bookmark, and the user is told.
    void unsoundPropertiesAreRefused_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("linkType");
        QTest::addColumn<QString>("message");
        // The destination is left as Delta has it, at page index 7 of a document with three pages.
        // The changed label alone is what makes Apply available.
        QTest::newRow("page the document lacks") << QStringLiteral("Changed") << int(ZOPDF_TARGET_EXPLICIT_DEST)
                                                 << QStringLiteral("The page destination is not valid.");
        QTest::newRow("empty name") << QStringLiteral("Changed") << int(ZOPDF_TARGET_NAMED_DEST)
                                    << QStringLiteral("must not be empty");
        QTest::newRow("empty label") << QString() << int(ZOPDF_TARGET_NONE) << QStringLiteral("label");
    }

    void unsoundPropertiesAreRefused()
    {
        QFETCH(QString, label);
        QFETCH(int, linkType);
        QFETCH(QString, message);
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        fixture.select({{3}});
        PropertiesForm formObject(fixture.properties);
        PropertiesForm *form = &formObject;
        form->labelLineEdit->setText(label);
        form->linkTypeComboBox->setCurrentIndex(linkType);
        if (linkType == ZOPDF_TARGET_NAMED_DEST)
            form->destEditWidget->setNamedDestination(QString());
        // Stands ready before the click, because the message is raised from within it.
        BoxAnswerer answerer(ZoMessageBoxOk);
        form->applyButton->click();
        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY2(answerer.texts.first().contains(message), qPrintable(answerer.texts.first()));
        QVERIFY(!fixture.document()->isModified());
        QCOMPARE(outlineText(fixture.engineDocument()), QStringLiteral("Alpha(A1,A2),WWWW,WWWW,Delta"));
        // Asks the engine for the target type as well: the outline text shows only titles and
        // nesting, so it would not reveal a changed link.
        FPDF_BOOKMARK delta = ZoPDFBookmarksSideMenu::bookmarkOfIndex(fixture.index({3}));
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        QCOMPARE(FPDFBookmark_GetTargetType(delta), int(ZOPDF_TARGET_EXPLICIT_DEST));
        // The edits stay for the user to mend; dropped here so that closing the view asks nothing.
        QVERIFY(form->applyButton->isEnabled());
        // Dropping the edits also disables Apply, which is how the panel shows that nothing is
        // pending.
        form->revertButton->click();
    }

    void pendingEditsAskOnceOnRelease_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("title");
        QTest::newRow("No drops the edits") << int(ZoMessageBoxNo) << QStringLiteral("WWWW");
        QTest::newRow("Yes applies them") << int(ZoMessageBoxYes) << QStringLiteral("Pending");
    }

    void pendingEditsAskOnceOnRelease()
    {
        QFETCH(int, answer);
        QFETCH(QString, title);
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        fixture.select({{1}});
        PropertiesForm formObject(fixture.properties);
        PropertiesForm *form = &formObject;
        form->labelLineEdit->setText(QStringLiteral("Pending"));
        BoxAnswerer answerer(answer);
        // Moving the selection releases the bookmark being edited. The helper clears and then
        // selects, two changes in all, and still only one question may be asked.
        fixture.select({{3}});
        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY(answerer.texts.first().startsWith(
            QStringLiteral("A bookmark has been modified, but the changes were not applied yet.")));
        // Row 1 is the bookmark that was left: Yes writes the pending title to it, No keeps the
        // old one.
        QCOMPARE(ZoPDFBookmarkHelper::title(ZoPDFBookmarksSideMenu::bookmarkOfIndex(fixture.index({1}))), title);
        QCOMPARE(fixture.document()->isModified(), answer == ZoMessageBoxYes);
        // Whatever the answer, the panel then shows the newly selected bookmark.
        QCOMPARE(form->labelLineEdit->text(), QStringLiteral("Delta"));
    }

    void revertRestoresTheEngineValues()
    {
        PanelFixture fixture;
        QVERIFY(fixture.isReady());
        fixture.select({{1}});
        PropertiesForm formObject(fixture.properties);
        PropertiesForm *form = &formObject;
        // Goes through two link types and another style, so that Revert has both the type and the
        // page of the stack to bring back.
        form->linkTypeComboBox->setCurrentIndex(ZOPDF_TARGET_ACTION);
        QCOMPARE(form->linkStackedWidget->currentIndex(), 2);
        form->linkTypeComboBox->setCurrentIndex(ZOPDF_TARGET_NONE);
        form->styleComboBox->setCurrentIndex(0);
        // Only watches here: it would answer any box that came up, and its empty list shows that
        // Revert asks nothing.
        BoxAnswerer answerer(ZoMessageBoxYes);
        form->revertButton->click();
        QVERIFY(answerer.texts.isEmpty());
        // The values of the red WWWW as the file has them: a page destination on page 1 of the
        // stack, and bold.
        QCOMPARE(form->linkTypeComboBox->currentIndex(), int(ZOPDF_TARGET_EXPLICIT_DEST));
        QCOMPARE(form->linkStackedWidget->currentIndex(), 1);
        QCOMPARE(form->styleComboBox->currentIndex(), 2);
        QVERIFY(!form->applyButton->isEnabled());
        QVERIFY(!form->revertButton->isEnabled());
        QVERIFY(!fixture.document()->isModified());
    }
};

ZO_TEST_MAIN_WITH(TstZoPDFBookmarksSideMenu, ZoTest::NoScope)
#include "tst_zopdfbookmarkssidemenu.moc"
