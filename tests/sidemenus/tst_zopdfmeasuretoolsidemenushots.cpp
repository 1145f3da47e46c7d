// The measure panel on a real X server at the screen's density: with the area tool active
// the right menu shows the panel under "Tool menu", its result rows and the conversion
// inputs drawn whole inside the panel, the published area's text inked in its field; the
// left panels' tool bar icons at the screen's density.
#include "app/zoapplication.h"
#include "interaction/tools/zopdfmeasuretool.h"
#include "sidemenus/zopdfmeasuretoolsidemenu.h"
#include "sidemenus/zopdfpagegraphicitem.h"
#include "sidemenus/zopdfpagessidemenu.h"
#include "sidemenus/zopdfpagesscene.h"
#include "sidemenus/zopdfpagesview.h"
#include "sidemenus/zopdfpagethumbnailgraphicitem.h"
#include "sidemenus/zopdfsidemenucreator.h"
#include "tests/support/zotestmain.h"
#include "tests/support/zotestscreen.h"
#include "tests/view/viewtesthelpers.h"
#include "widgets/sidemenu/zosidemenu.h"
#include "widgets/sidemenu/zosidemenutab.h"

#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolBar>
#include <QtTest>

#include <functional>
#include <memory>

using namespace ZoViewTest;
using ZoTest::globalRect;

namespace {

class PublishingTool : public ZoPDFMeasureTool
{
public:
    using ZoPDFMeasureTool::ZoPDFMeasureTool;
    void publishResults(const ZoPDFMeasureResults &p_results) { storeResults(p_results); }
};

int darkPixels(const QImage &p_screen, const QRect &p_rect)
{
    int dark = 0;
    for (int y = p_rect.top(); y <= p_rect.bottom(); ++y) {
        for (int x = p_rect.left(); x <= p_rect.right(); ++x)
            dark += qGray(p_screen.pixel(x, y)) < 110 ? 1 : 0;
    }
    return dark;
}

// A document view of p_pages marked pages, shown at one place on the screen. The
// caller checks `exposed` before it goes on.
struct ShownView
{
    explicit ShownView(int p_pages, const std::function<void(ZoPDFDocumentView &)> &p_beforeShow = {})
    {
        const QString path = dir.filePath(QStringLiteral("pages.pdf"));
        if (!ZoTest::writeFile(path, markedPagesPdf(p_pages)))
            return;
        view = std::make_unique<ZoPDFDocumentView>(nullptr, new ZoPDFDocument(path, QString(), nullptr), &root);
        if (p_beforeShow)
            p_beforeShow(*view);
        view->setGeometry(40, 40, 1200, 900);
        view->show();
        exposed = QTest::qWaitForWindowExposed(view.get());
    }

    QTemporaryDir dir;
    ZoCommandManager root{nullptr};
    std::unique_ptr<ZoPDFDocumentView> view;
    bool exposed = false;
};

// The two screens these tests run on: one of about 96 dpi (1), and one of 192 (2).
int screenFactor(const QWidget &p_widget)
{
    return p_widget.logicalDpiY() >= 192 ? 2 : 1;
}

} // namespace

class TstZoPDFMeasureToolSideMenuShots : public QObject
{
    Q_OBJECT

private:
    ZoPdfTest::EngineScope engine;

private slots:
    void initTestCase()
    {
        QVERIFY(engine.started);
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "runs under Xvfb");
        QVERIFY(ZoApplication::instance()->initialize(nullptr));
        ZoPDFSideMenuCreator::install();
    }

    void panelDrawnWhole()
    {
        auto *area = new PublishingTool(ZoPDFMeasureTool::Area);
        bool added = false;
        ShownView window(1, [&](ZoPDFDocumentView &p_view) {
            added = p_view.toolManager()->addTool(new ZoPDFTool(ZoPDFTool::HandTool))
                    && p_view.toolManager()->addTool(area);
        });
        QVERIFY(added);
        QVERIFY(window.exposed);
        ZoPDFDocumentView &view = *window.view;
        view.toolManager()->setActiveTool(ZoPDFMeasureTool::AreaTool);
        ZoPDFMeasureResults results;
        results.width = 2.54;
        results.height = 10.0;
        results.area = 25.4;
        area->publishResults(results);

        ZoSideMenu *menu = view.rightSideMenu();
        QCOMPARE(menu->currentTab(), menu->tab(QStringLiteral("tool")));
        auto *stack = qobject_cast<QStackedWidget *>(menu->tab(QStringLiteral("tool"))->contentWidget());
        auto *panel = qobject_cast<ZoPDFMeasureToolSideMenu *>(stack->currentWidget());
        QVERIFY(panel);
        QTRY_VERIFY(panel->isVisible());

        // Every shown field and input lies inside the panel's tab, none cut at its edges.
        const auto tab = [menu] { return globalRect(menu->tab(QStringLiteral("tool"))); };
        const QStringList shown{"resultWidthLineEdit",
                                "resultHeightLineEdit",
                                "resultAreaLineEdit",
                                "scaleConvertFromValueDoubleSpinBox",
                                "scaleConvertToValueDoubleSpinBox",
                                "scaleConvertFromUnitComboBox",
                                "scaleConvertToUnitComboBox"};
        for (const QString &name : shown) {
            auto *widget = panel->findChild<QWidget *>(name);
            QVERIFY2(widget && widget->isVisible(), qPrintable(name));
            // The other panels are made once the first page shows, one per turn of the
            // event loop; the menu may lay its tabs out again meanwhile.
            QTRY_VERIFY2_WITH_TIMEOUT(tab().contains(globalRect(widget))
                                          && widget->width() >= widget->minimumSizeHint().width(),
                                      qPrintable(name), 20000);
        }
        QTest::qWait(200);
        const QImage screen = ZoTest::grabScreen();
        ZoTest::saveShot(screen, QStringLiteral("measure_panel_%1dpi.png").arg(view.logicalDpiY()));
        // The area's text is drawn in its field.
        auto *areaField = panel->findChild<QLineEdit *>(QStringLiteral("resultAreaLineEdit"));
        QCOMPARE(areaField->text(), QStringLiteral("25,4000 cm²"));
        QVERIFY(darkPixels(screen, globalRect(areaField).adjusted(2, 2, -2, -2)) > 20);
    }

    // The pages, bookmarks and links panels' tool bars draw their icons at the screen's
    // density, as the rest of the program does: twice as large at 192 dpi as at 96.
    void panelToolBarIconsFollowTheScreensDensity()
    {
        ShownView shown(1);
        QVERIFY(shown.exposed);
        ZoPDFDocumentView &view = *shown.view;
        // The panels come once the first page is on the screen.
        QTRY_VERIFY_WITH_TIMEOUT(view.leftSideMenu()->findChildren<QToolBar *>().size() >= 3, 20000);
        const QList<QToolBar *> bars = view.leftSideMenu()->findChildren<QToolBar *>();
        const int side = 24 * screenFactor(view);
        for (const QToolBar *bar : bars)
            QCOMPARE(bar->iconSize(), QSize(side, side));
    }

    // The pages panel's cells, and the thumbnails drawn in them, grow with the screen's
    // density too.
    void thumbnailsFollowTheScreensDensity()
    {
        ShownView shown(3);
        QVERIFY(shown.exposed);
        ZoPDFDocumentView &view = *shown.view;
        ZoPDFPagesSideMenu *pages = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((pages = view.leftSideMenu()->findChild<ZoPDFPagesSideMenu *>())
                                     && pages->pagesView() && pages->pagesView()->pagesScene()
                                     && !pages->pagesView()->pagesScene()->cells().isEmpty(),
                                 20000);
        const int side = screenFactor(view) * ZoPDFPagesSideMenu::cellSide(pages->sizeLevel());
        ZoPDFPageGraphicItem *first = pages->pagesView()->pagesScene()->cells().first();
        QCOMPARE(first->rect().width(), qreal(side));
        QTRY_VERIFY_WITH_TIMEOUT(!first->thumbnail()->image().isNull(), 20000);
        // The page is taller than wide: its thumbnail fills most of the cell's height.
        QVERIFY2(first->thumbnail()->image().height() > side / 2,
                 qPrintable(QString::number(first->thumbnail()->image().height())));
        const QImage screen = ZoTest::grabScreen();
        ZoTest::saveShot(screen, QStringLiteral("pages_panel_%1dpi.png").arg(view.logicalDpiY()));
    }
};

ZO_TEST_MAIN(TstZoPDFMeasureToolSideMenuShots)

#include "tst_zopdfmeasuretoolsidemenushots.moc"
