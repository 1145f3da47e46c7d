// The Comment tab's "style" category in the main window with a document open, on a real X
// server: its items drawn and showing the view's comment formatting, a stroke colour picked
// from the open colour menu reaching the formatting and tinting the button, the opacity
// popup, the dash-pattern menu with its samples and the note-icon menu drawn open.
#include "app/commands/zocommandids.h"
#include "app/commands/zocommandmanager.h"
#include "app/zoapplication.h"
#include "app/zodocument.h"
#include "mainwindow/zomainwidget.h"
#include "tests/pdf/pdftesthelpers.h"
#include "tests/support/zotestimage.h"
#include "tests/support/zotestmain.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/support/zotestscreen.h"
#include "tests/support/zotestsupport.h"
#include "view/commands/zoopenpdfdocumentsarguments.h"
#include "tests/view/zotestkeptformatting.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdftoolmanager.h"
#include "widgets/misc/zolineedit.h"
#include "widgets/misc/zouiscale.h"
#include "widgets/misc/zoslider.h"
#include "widgets/ribbon/zocolorpickmenu.h"
#include "widgets/ribbon/zocolorpickmenucustomribbontoolbutton.h"
#include "widgets/ribbon/zocommenticonpickmenuribbontoolbutton.h"
#include "widgets/ribbon/zocommentpopuptextformatcustomribbonitem.h"
#include "widgets/ribbon/zocommentlineendingstylepickmenuribbontoolbutton.h"
#include "widgets/ribbon/zocommentstrokedashpatternpickmenuribbontoolbutton.h"
#include "widgets/ribbon/zocommentstrokewidthcustomribbonitem.h"
#include "widgets/ribbon/zoopacitypickmenu.h"
#include "widgets/ribbon/zoopacitypickmenucustomribbontoolbutton.h"
#include "widgets/ribbon/zoribboncategory.h"
#include "widgets/ribbon/zoribboncategorycontent.h"
#include "widgets/ribbon/zoribbonmenu.h"
#include "widgets/ribbon/zoribbontab.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using ZoTest::globalRect;
using ZoTest::grabScreen;
using ZoTest::saveShot;

constexpr ZoCommandId OpenCommand = ZoCommandIds::OpenDocuments;

// Pixels within a few steps of p_color per channel, as the screen shows an icon's fill.
int pixelsOf(const QImage &p_image, const QRect &p_rect, const QColor &p_color)
{
    int count = 0;
    // Clipping keeps pixelColor inside the image. A widget partly off the screen is counted by its
    // visible part, and one wholly outside gives an empty rectangle, so the loops do not run and
    // the result is 0.
    const QRect area = p_rect.intersected(p_image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = p_image.pixelColor(x, y);
            // The conditional binds more loosely than the && chain, so a pixel adds 1 when all
            // three channels are near and 0 otherwise. For Qt::red that means red from 247 to 255
            // with green and blue from 0 to 8.
            count += qAbs(pixel.red() - p_color.red()) <= 8 && qAbs(pixel.green() - p_color.green()) <= 8 &&
                             qAbs(pixel.blue() - p_color.blue()) <= 8
                         ? 1
                         : 0;
        }
    return count;
}

// Dark enough to be a line, a letter or a groove, not the light background.
int markPixels(const QImage &p_image, const QRect &p_rect)
{
    // The limit is on brightness, not on colour: qGray weighs the channels 11, 16 and 5 out of 32,
    // so pure red comes to 87 and pure blue to 39, and both count as marks. A light grey of 170 or
    // more does not.
    int count = 0;
    const QRect area = p_rect.intersected(p_image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += qGray(p_image.pixel(x, y)) < 170 ? 1 : 0;
    return count;
}

// Runs p_step once p_menu shows, from inside the menu's own event loop.
void whenShown(QMenu *p_menu, std::function<void()> p_step, int p_tries = 500)
{
    // Call this before the click that opens the menu: the click does not return while the menu
    // runs its event loop, but timers still fire there. Steps that capture a test's locals by
    // reference must run before that test function returns.
    QTimer::singleShot(20, [p_menu, p_step, p_tries]() {
        if (!p_menu->isVisible()) {
            // A single shot fires once, so each miss arms a new timer with one try fewer. The
            // default of 500 gives 501 looks 20 ms apart, about ten seconds, after which p_step is
            // dropped and the flags it would have set keep their initial values.
            if (p_tries > 0)
                whenShown(p_menu, p_step, p_tries - 1);
            else
                p_menu->close();
            return;
        }
        p_step();
    });
}

} // namespace

class TstZoStyleItemShots : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Declared after dir, so it is destroyed before the temporary directory that holds the open
    // PDF, even if cleanupTestCase did not reset it.
    std::unique_ptr<ZoCustomTitlebarWindow> window;
    ZoMainWidget *mainWidget = nullptr;
    // Set as the view's comment formatting in initTestCase. The tests read its fields directly to
    // see what a ribbon command really changed, apart from what the button shows.
    ZoViewTest::KeptFormatting *formatting = nullptr;

    // Writes an A4 page (595 x 842 points) with a blue square of 200 points into the temporary
    // directory and returns its path. The style commands need an open document to act on, whatever
    // the page shows.
    QString onePage()
    {
        const QString path = dir.filePath(QStringLiteral("one page.pdf"));
        ZoTestPdfBuilder builder;
        builder.addPage("/MediaBox [0 0 595 842]", "0 0 1 rg 100 100 200 200 re f");
        ZoTest::writeFile(path, builder.build());
        return path;
    }

    // Looked up anew at each call. The tab is dereferenced unchecked, so the ribbon must already
    // have its "comment" tab; the category itself may be null, which initTestCase tests for.
    ZoRibbonCategory *styleCategory() const
    {
        return mainWidget->ribbon()->tab(QStringLiteral("comment"))->category(QStringLiteral("style"));
    }

    template <class Item>
    Item *styleItem(int p_index) const
    {
        // Gives null when the widget at that position is of another class, so a non-null result
        // also proves the order of the items. The index must be within the list, because at() does
        // not accept one past its end.
        return qobject_cast<Item *>(styleCategory()->content()->itemList().at(p_index)->widget());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(ZoApplication::instance()->initialize(nullptr));
        window = std::make_unique<ZoCustomTitlebarWindow>(nullptr);
        mainWidget = new ZoMainWidget(nullptr);
        window->setContentWidget(mainWidget);
        // As wide as a common screen at the screen's density, so that the whole Comment tab fits.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // The smaller of the wanted and the available size is taken, so the window does not
        // outgrow the screen: where 1024 pixels are available, a wanted width of 1280 becomes
        // 1024. The pixel checks read the screen, and parts beyond its edge would not be counted.
        window->resize(qMin(uiScaled(1280, window.get()), area.width()), qMin(uiScaled(760, window.get()), area.height()));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        ZoOpenPDFDocumentsArguments arguments;
        arguments.filePaths = QStringList{onePage()};
        QCOMPARE(mainWidget->commandManager()->executeCommand(OpenCommand, &arguments), 0);
        QTRY_VERIFY(mainWidget->activePDFDocumentView());

        // What a comment tool would publish: every colour type allowed for the stroke, a
        // fill that may be none, opacity and width that apply.
        ZoPDFDocumentView *view = mainWidget->activePDFDocumentView();
        formatting = new ZoViewTest::KeptFormatting;
        // The object is registered while still unfilled. That is harmless to the order here
        // because updateCommentFormattingActions below is called after the last field is set; a
        // field changed after that call would need another one to reach the buttons.
        view->toolManager()->setToolFormatting(ZoPDFToolManager::CommentFormattingKey, formatting);
        formatting->strokeTypes = 7;
        formatting->stroke = {ZoPDFColorTypeGiven, Qt::red};
        formatting->fillTypes = 5;
        formatting->fill = {ZoPDFColorTypeNone, Qt::white};
        // Expected back as "60%" in the opacity field, just as the width of 0.3 is expected as
        // "0,3000 pt", the dashes {5, 5} as row 2 of the pattern list, and the start style 3 and
        // note icon 13 as the buttons' current values.
        formatting->opacity = 0.6;
        formatting->opacityAvailable = true;
        formatting->fillOpacityAvailable = true;
        formatting->width = 0.3;
        formatting->widthAvailable = true;
        formatting->dashes = {5, 5};
        formatting->dashesAvailable = true;
        formatting->startStyle = 3;
        formatting->startStyleAvailable = true;
        formatting->endStyleAvailable = true;
        formatting->noteIcon = 13;
        formatting->iconAvailable = true;
        view->updateCommentFormattingActions();

        // The tab has to be the active one, since the tests compare real screen pixels and click
        // on its widgets.
        mainWidget->ribbon()->activateTab(QStringLiteral("comment"));
        QTRY_VERIFY(styleCategory() && styleCategory()->isVisible());
    }

    void cleanupTestCase()
    {
        // Cleared before the window goes, so that the teardown meets a document without unsaved
        // changes although the tests ran formatting commands.
        mainWidget->activeDocumentView()->document()->setModified(false);
        window.reset();
    }

    void styleCategoryDrawn()
    {
        ZoRibbonCategory *category = styleCategory();
        QCOMPARE(category->caption()->text(), QStringLiteral("Style"));
        const QList<ZoRibbonItem *> items = category->content()->itemList();
        QCOMPARE(items.size(), 8);
        auto *stroke = styleItem<ZoColorPickMenuCustomRibbonToolButton>(0);
        auto *fill = styleItem<ZoColorPickMenuCustomRibbonToolButton>(1);
        auto *opacity = styleItem<ZoOpacityPickMenuCustomRibbonToolButton>(2);
        auto *width = styleItem<ZoCommentStrokeWidthCustomRibbonItem>(3);
        auto *dash = styleItem<ZoCommentStrokeDashPatternPickMenuRibbonToolButton>(4);
        auto *lineStart = styleItem<ZoCommentLineEndingStylePickMenuRibbonToolButton>(5);
        auto *lineEnd = styleItem<ZoCommentLineEndingStylePickMenuRibbonToolButton>(6);
        auto *icon = styleItem<ZoCommentIconPickMenuRibbonToolButton>(7);
        // Checks all eight casts at once: a missing or reordered item shows up here as a null
        // pointer, before anything is dereferenced.
        QVERIFY(stroke && fill && opacity && width && dash && lineStart && lineEnd && icon);
        QCOMPARE(dash->text(), QStringLiteral("Stroke style"));
        QCOMPARE(lineStart->text(), QStringLiteral("Line start"));
        QCOMPARE(lineEnd->text(), QStringLiteral("Line end"));
        QCOMPARE(icon->text(), QStringLiteral("Icon"));
        QTRY_VERIFY(dash->isEnabled() && lineStart->isEnabled() && lineEnd->isEnabled() && icon->isEnabled());
        QCOMPARE(dash->patternList()->currentRow(), 2);
        QCOMPARE(lineStart->currentStyle(), 3);
        QCOMPARE(icon->currentIndex(), 13);
        QCOMPARE(stroke->text(), QStringLiteral("Stroke color"));
        QCOMPARE(fill->text(), QStringLiteral("Fill color"));
        QCOMPARE(opacity->text(), QStringLiteral("Opacity"));
        // They show the view's formatting, and the commands behind them are enabled.
        QTRY_VERIFY(stroke->isEnabled() && fill->isEnabled() && opacity->isEnabled() && width->isEnabled());
        QLineEdit *widthField = width->widthBox()->lineEdit();
        QCOMPARE(widthField->text(), QStringLiteral("0,3000 pt"));
        // The widest entry stands whole in the field, beside its margins and the cursor.
        QVERIFY(widthField->fontMetrics().horizontalAdvance(QStringLiteral("12,5000 pt")) + 5 <= widthField->width());
        QCOMPARE(opacity->opacityMenu()->lineEdit()->text(), QStringLiteral("60%"));
        QVERIFY(fill->colorMenu()->isNoneChecked());
        QVERIFY(stroke->colorMenu()->automaticEntry()->isVisible());

        // An enabled state or a text can change before the widget is repainted. The wait lets the
        // drawing reach the screen before it is grabbed.
        QTest::qWait(300);
        const QImage screen = grabScreen();
        saveShot(screen, QStringLiteral("ribbon_comment_style.png"));
        QVERIFY(markPixels(screen, globalRect(category->caption())) > 15);
        for (ZoRibbonItem *item : items)
            QVERIFY2(markPixels(screen, globalRect(item->widget())) > 30, item->widget()->metaObject()->className());
        // The stroke button's bar shows the published red; the fill shows its "none" drawing.
        QVERIFY(pixelsOf(screen, globalRect(stroke), Qt::red) > 60);
        // The colour of the "none" drawing tested next, (218, 68, 83), does not disturb this zero:
        // its red channel is 37 away from Qt::red, well past the tolerance of 8.
        QCOMPARE(pixelsOf(screen, globalRect(fill), Qt::red), 0);
        QVERIFY(pixelsOf(screen, globalRect(fill), QColor(0xda, 0x44, 0x53)) > 5);

        // The text format of comment pop-ups stands beside it, expanded too.
        ZoRibbonCategory *textFormat =
            mainWidget->ribbon()->tab(QStringLiteral("comment"))->category(QStringLiteral("textformat"));
        QVERIFY(textFormat);
        // A collapsed category would not show its items in the ribbon, so this also confirms that
        // the window was made wide enough for both.
        QVERIFY(!category->isCollapsed() && !textFormat->isCollapsed());
        QCOMPARE(textFormat->caption()->text(), QStringLiteral("Text format"));
        const QList<ZoRibbonItem *> formatItems = textFormat->content()->itemList();
        QCOMPARE(formatItems.size(), 1);
        QVERIFY(dynamic_cast<ZoCommentPopupTextFormatCustomRibbonItem *>(formatItems.first()));
        QVERIFY(markPixels(screen, globalRect(textFormat->caption())) > 15);
        QVERIFY(markPixels(screen, globalRect(formatItems.first()->widget())) > 30);
    }

    void strokeColorPickedFromTheOpenMenu()
    {
        auto *stroke = styleItem<ZoColorPickMenuCustomRibbonToolButton>(0);
        ZoColorPickMenu *menu = stroke->colorMenu();
        // A blue of the grid: nothing else on the ribbon has it.
        QPushButton *cell = nullptr;
        QColor picked;
        // Both loop conditions test cell, so the search ends at the first match in row order and
        // picked belongs to that same button. Limits are used instead of an exact colour, so the
        // palette's blue may vary: (0, 0, 255) would match.
        for (int row = 0; row < ZoColorPickMenu::StandardRows && !cell; ++row)
            for (int column = 0; column < ZoColorPickMenu::Columns && !cell; ++column) {
                const QColor color = menu->standardColorButton(row, column)->property("color").value<QColor>();
                if (color.blue() > 200 && color.red() < 60 && color.green() < 60) {
                    cell = menu->standardColorButton(row, column);
                    picked = color;
                }
            }
        QVERIFY(cell);
        const QRect buttonRect = globalRect(stroke);
        // The baseline for the check after the pick: with no such blue on the button now, the blue
        // found there later can only have come with the new stroke colour.
        QCOMPARE(pixelsOf(grabScreen(), buttonRect, picked), 0);

        // The step records its findings here and the test verifies them after the click returns. A
        // QVERIFY inside the lambda would leave just the lambda, before the pick that closes the
        // menu, and the click would stay blocked.
        bool drawnOpen = false;
        whenShown(menu, [&]() {
            QTest::qWait(200);
            const QImage screen = grabScreen();
            saveShot(screen, QStringLiteral("ribbon_stroke_color_menu.png"));
            // The grid and the two entries the stroke allows are drawn.
            drawnOpen = pixelsOf(screen, globalRect(cell), picked) > 100 && menu->automaticEntry()->isVisible() &&
                        menu->noneEntry()->isVisible() && markPixels(screen, globalRect(menu)) > 200;
            // No close() follows, unlike in the other menu tests: picking a colour must close the
            // menu by itself, and the wait after the click on the button depends on it.
            QTest::mouseClick(cell, Qt::LeftButton);
        });
        QTest::mouseClick(stroke, Qt::LeftButton);
        QTRY_VERIFY(!menu->isVisible());
        QVERIFY(drawnOpen);

        // The command reached the view's comment formatting ...
        QCOMPARE(formatting->stroke.color, picked);
        QCOMPARE(formatting->stroke.type, int(ZoPDFColorTypeGiven));
        // ... and what it published came back into the button's icon.
        QTest::qWait(300);
        const QImage screen = grabScreen();
        saveShot(screen, QStringLiteral("ribbon_stroke_color_picked.png"));
        QVERIFY(pixelsOf(screen, buttonRect, picked) > 60);
        // The bar had more than 60 red pixels in styleCategoryDrawn, so a zero shows that the new
        // colour replaced the old one and was not just drawn beside it.
        QCOMPARE(pixelsOf(screen, buttonRect, Qt::red), 0);
    }

    void opacityPopupDrawnOpen()
    {
        auto *opacity = styleItem<ZoOpacityPickMenuCustomRibbonToolButton>(2);
        ZoOpacityPickMenu *menu = opacity->opacityMenu();
        bool drawnOpen = false;
        whenShown(menu, [&]() {
            QTest::qWait(200);
            const QImage screen = grabScreen();
            saveShot(screen, QStringLiteral("ribbon_opacity_menu.png"));
            // Minus, slider, plus and the percentage are all drawn, side by side.
            drawnOpen = markPixels(screen, globalRect(menu->minusButton())) > 10 &&
                        markPixels(screen, globalRect(menu->plusButton())) > 10 &&
                        markPixels(screen, globalRect(menu->slider())) > 10 &&
                        markPixels(screen, globalRect(menu->lineEdit())) > 10 &&
                        globalRect(menu->minusButton()).right() < globalRect(menu->slider()).left() &&
                        globalRect(menu->slider()).right() < globalRect(menu->plusButton()).left() &&
                        globalRect(menu->plusButton()).right() < globalRect(menu->lineEdit()).left();
            // Clicked while the menu is still open, as a user would do. close() then ends the
            // menu's event loop and lets the mouseClick below return.
            menu->plusButton()->click();
            menu->close();
        });
        QTest::mouseClick(opacity, Qt::LeftButton);
        QTRY_VERIFY(!menu->isVisible());
        QVERIFY(drawnOpen);
        QLineEdit *field = menu->lineEdit();
        QVERIFY(field->fontMetrics().horizontalAdvance(QStringLiteral("12,50%")) + 5 <= field->width());
        // The plus step ran the opacity command on the view's formatting.
        QVERIFY(qAbs(formatting->opacity - 0.65) < 1e-9);
        QCOMPARE(menu->lineEdit()->text(), QStringLiteral("65%"));
    }

    void dashMenuDrawnOpen()
    {
        auto *dash = styleItem<ZoCommentStrokeDashPatternPickMenuRibbonToolButton>(4);
        QMenu *menu = dash->patternMenu();
        QListWidget *list = dash->patternList();
        int samplesDrawn = 0;
        int dashRuns = 0;
        int solidRun = 0;
        whenShown(menu, [&]() {
            QTest::qWait(200);
            const QImage screen = grabScreen();
            saveShot(screen, QStringLiteral("ribbon_dash_menu.png"));
            for (int row = 0; row < list->count(); ++row) {
                const QRect rect = list->visualItemRect(list->item(row));
                // visualItemRect is relative to the list's viewport, not to the list with its
                // frame, so the viewport does the mapping. The global position then indexes the
                // screenshot directly.
                const QRect global(list->viewport()->mapToGlobal(rect.topLeft()), rect.size());
                samplesDrawn += markPixels(screen, global) > 50 ? 1 : 0;
            }
            // Along the middle of a sample, black runs: one for the solid line, and for
            // the 3 pt dashes several of about six pixels per 96 dpi.
            auto runs = [&](int p_row, int *p_longest) {
                const QRect rect = list->visualItemRect(list->item(p_row));
                const QPoint left = list->viewport()->mapToGlobal(QPoint(rect.left(), rect.center().y()));
                int count = 0;
                bool inside = false;
                int length = 0;
                for (int x = left.x(); x < left.x() + rect.width(); ++x) {
                    // Stricter than the 170 of markPixels: a half-covered, grey edge pixel of
                    // about 127 ends a run here, so smoothed edges do not join neighbouring
                    // dashes.
                    const bool dark = qGray(screen.pixel(x, left.y())) < 60;
                    length = dark ? length + 1 : 0;
                    if (p_longest)
                        *p_longest = qMax(*p_longest, length);
                    // A run is counted where light turns dark, which needs inside to hold the
                    // previous pixel's state; it is therefore updated afterwards. Dark, dark,
                    // light, dark, light, dark, dark gives 3 runs and a longest length of 2.
                    count += dark && !inside ? 1 : 0;
                    inside = dark;
                }
                return count;
            };
            dashRuns = runs(1, nullptr);
            runs(0, &solidRun);
            menu->close();
        });
        QTest::mouseClick(dash, Qt::LeftButton);
        QTRY_VERIFY(!menu->isVisible());
        // Every row with a drawn sample adds one, so a blank sample lowers the sum and fails the
        // test.
        QCOMPARE(samplesDrawn, 8);
        QVERIFY2(dashRuns >= 5, qPrintable(QString::number(dashRuns)));
        // Half the list's width is enough to tell an unbroken line from dashes and leaves room for
        // the margins around the sample.
        QVERIFY(solidRun >= list->width() / 2);
    }

    void noteIconMenuDrawnOpen()
    {
        auto *icon = styleItem<ZoCommentIconPickMenuRibbonToolButton>(7);
        QMenu *menu = icon->iconMenu();
        // The position in the menu is the icon's number: entry 13 is the published noteIcon and
        // must be checked, and triggering entry 7 in the step must store 7.
        QAction *star = menu->actions().at(13);
        bool drawnOpen = false;
        whenShown(menu, [&]() {
            QTest::qWait(200);
            const QImage screen = grabScreen();
            saveShot(screen, QStringLiteral("ribbon_note_icon_menu.png"));
            // The geometry is relative to the menu, so its corner is mapped to the screen before
            // the pixels are counted.
            const QRect rect = menu->actionGeometry(star);
            drawnOpen =
                star->isChecked() && markPixels(screen, QRect(menu->mapToGlobal(rect.topLeft()), rect.size())) > 30;
            // A pick runs the command on the view's formatting.
            menu->actions().at(7)->trigger();
            menu->close();
        });
        QTest::mouseClick(icon, Qt::LeftButton);
        QTRY_VERIFY(!menu->isVisible());
        QVERIFY(drawnOpen);
        // First the value stored by the command, then the button's index, which has to follow from
        // it. Both are polled, so the update may arrive after the menu has closed.
        QTRY_COMPARE(formatting->noteIcon, 7);
        QTRY_COMPARE(icon->currentIndex(), 7);
    }
};

// EngineScope initializes the PDF library in its constructor and shuts it down in its destructor.
// It has to span the whole suite, because the document opened in initTestCase stays open until
// cleanupTestCase.
ZO_TEST_MAIN_WITH(TstZoStyleItemShots, ZoPdfTest::EngineScope)

#include "tst_zostyleitemshots.moc"
