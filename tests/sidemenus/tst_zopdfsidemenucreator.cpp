// The side menus' panel creator in a document view: every tab gets the panel of its kind,
// the comments tab stays empty until the comments layer hands its maker over, and then its
// panel hears the view's change reports except its own.
#include "app/zoapplication.h"
#include "pdf/zopdfchangereport.h"
#include "sidemenus/zopdfmeasuretoolsidemenu.h"
#include "sidemenus/zopdfsidemenucreator.h"
#include "tests/support/zotestmain.h"
#include "tests/view/viewtesthelpers.h"
#include "view/zopdfpropertiessidemenu.h"
#include "view/zopdftoolsidemenu.h"
#include "widgets/sidemenu/zosidemenu.h"
#include "widgets/sidemenu/zosidemenutab.h"

#include <QStackedWidget>
#include <QtTest>

using namespace ZoViewTest;

namespace {

// Builds a document view over a generated two-page PDF and checks which panel each side menu tab
// holds, identifying panels by their kind. The creator is installed once before the tests, and
// each test then makes its own fixture, whose view is inspected through its left and right menus.
// The comments test registers a maker for a panel that does nothing with a change report but count
// it, then sends reports through the view and watches that count. The registered maker is shared
// by all tests, so it is reset after each one.
class CommentsPanel : public ZoPDFSideMenu
{
public:
    using ZoPDFSideMenu::ZoPDFSideMenu;
    void onChangeReport(const ZoPDFChangeReport &) override { ++reports; }
    int reports = 0;
};

struct CreatorFixture
{
    CreatorFixture()
    {
        const QString path = dir.filePath(QStringLiteral("fixture.pdf"));
        ZoTest::writeFile(path, markedPagesPdf(2));
        view = std::make_unique<ZoPDFDocumentView>(nullptr, new ZoPDFDocument(path, QString(), nullptr), &root);
    }

    // The tab must exist, as its pointer is used unchecked; a tab without a panel gives null.
    QWidget *content(bool p_right, const char *p_tab) const
    {
        ZoSideMenu *menu = p_right ? view->rightSideMenu() : view->leftSideMenu();
        return menu->tab(QLatin1String(p_tab))->contentWidget();
    }

    // Looks in the right menu only. Content that is not a stack gives an empty list, so a caller's
    // size check fails before it indexes.
    QList<QWidget *> stackPages(const char *p_tab) const
    {
        QList<QWidget *> pages;
        if (auto *stack = qobject_cast<QStackedWidget *>(content(true, p_tab))) {
            for (int i = 0; i < stack->count(); ++i)
                pages << stack->widget(i);
        }
        return pages;
    }

    // Members are destroyed in reverse order: the view goes first, while the command manager it
    // was given and the directory of its file still exist.
    QTemporaryDir dir;
    ZoCommandManager root{nullptr};
    std::unique_ptr<ZoPDFDocumentView> view;
};

// Gives -1 for null as well as for a widget that is no side menu panel, so a missing panel shows
// up as a failed comparison.
int kindOf(QWidget *p_widget)
{
    auto *panel = qobject_cast<ZoPDFSideMenu *>(p_widget);
    return panel ? panel->kind() : -1;
}

} // namespace

class TstZoPDFSideMenuCreator : public QObject
{
    Q_OBJECT

private:
    // As a member it lives as long as the test object, which the main macro makes after the
    // application.
    ZoPdfTest::EngineScope engine;

private slots:
    void initTestCase()
    {
        QVERIFY(engine.started);
        QVERIFY(ZoApplication::instance()->initialize(nullptr));
        ZoPDFSideMenuCreator::install();
    }

    // Runs after each test, failed or not. The maker set below captures a local variable by
    // reference and must not outlive that test.
    void cleanup() { ZoPDFSideMenuCreator::setCommentsPanelCreator({}); }

    void everyTabGetsItsKind()
    {
        CreatorFixture fixture;
        QCOMPARE(kindOf(fixture.content(false, "pages")), int(ZoPDFSideMenu::Pages));
        QCOMPARE(kindOf(fixture.content(false, "bookmarks")), int(ZoPDFSideMenu::Bookmarks));
        QCOMPARE(kindOf(fixture.content(false, "links")), int(ZoPDFSideMenu::Links));
        QCOMPARE(kindOf(fixture.content(true, "quick")), int(ZoPDFSideMenu::QuickAccess));
        // No comments layer yet: the tab is there, empty.
        QVERIFY(fixture.view->leftSideMenu()->tab(QStringLiteral("comments")));
        QVERIFY(!fixture.content(false, "comments"));

        const QList<QWidget *> tools = fixture.stackPages("tool");
        QCOMPARE(tools.size(), 1);
        auto *measure = qobject_cast<ZoPDFMeasureToolSideMenu *>(tools.first());
        QVERIFY(measure);
        QCOMPARE(measure->kind(), int(ZoPDFSideMenu::Measure));
        for (int id : {4, 5, 6})
            QVERIFY(measure->handlesTool(id));
        QVERIFY(!measure->handlesTool(0));

        const QList<QWidget *> properties = fixture.stackPages("props");
        QCOMPARE(properties.size(), 2);
        auto *bookmark = qobject_cast<ZoPDFPropertiesSideMenu *>(properties[0]);
        auto *link = qobject_cast<ZoPDFPropertiesSideMenu *>(properties[1]);
        QVERIFY(bookmark && link);
        QCOMPARE(bookmark->kind(), int(ZoPDFSideMenu::BookmarkProperties));
        QVERIFY(bookmark->handlesPropertiesKind(ZoPDFProperties::BookmarkKind));
        QCOMPARE(link->kind(), int(ZoPDFSideMenu::LinkProperties));
        QVERIFY(link->handlesPropertiesKind(ZoPDFProperties::LinkKind));
        for (QWidget *panel : fixture.stackPages("props") + tools)
            QCOMPARE(qobject_cast<ZoPDFSideMenu *>(panel)->documentView(), fixture.view.get());
    }

    void commentsLayerFillsItsTab()
    {
        CommentsPanel *made = nullptr;
        // Set before the fixture builds its view, so the maker is in place whenever the tab is
        // filled.
        ZoPDFSideMenuCreator::setCommentsPanelCreator(
            [&made](int p_kind, QWidget *p_parent, ZoPDFDocumentView *p_view) {
                return made = new CommentsPanel(p_parent, p_view, p_kind);
            });
        CreatorFixture fixture;
        QWidget *content = fixture.content(false, "comments");
        QVERIFY(made);
        QCOMPARE(content, made);
        QCOMPARE(made->kind(), int(ZoPDFSideMenu::Comments));

        // Sends a report that names the given panel kind as its source.
        const auto report = [&fixture](int p_panel) {
            fixture.view->dispatchChangeReport(
                ZoPDFChangeReport(ZoPDFChangeReportSource(ZoPDFChangeReportSource::SideMenuPanel, p_panel),
                                  ZoPDFChangeReport::Modified, 0, {}, nullptr));
        };
        report(ZoPDFSideMenu::Links);
        QCOMPARE(made->reports, 1);
        // Same path, but the source is now the panel's own kind, so the count has to stay at 1.
        report(ZoPDFSideMenu::Comments);
        QCOMPARE(made->reports, 1);
    }
};

ZO_TEST_MAIN(TstZoPDFSideMenuCreator)

#include "tst_zopdfsidemenucreator.moc"
