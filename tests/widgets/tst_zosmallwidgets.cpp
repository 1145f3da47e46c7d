// The small widgets of the kit, each with the behaviour it adds to its Qt class: label
// shortening, menu placement, the turned button, the stacked widget sized by its page,
// the scrolling tool strip, sibling walks, select-all on focus, the slider's jumps and
// notches, the scroll bar's handle position, and the action's context-menu flag.
#include "app/zoaction.h"
#include "widgets/misc/zoautotextshorteninglabel.h"
#include "widgets/misc/zolineedit.h"
#include "widgets/misc/zomenu.h"
#include "widgets/misc/zoorientablepushbutton.h"
#include "widgets/misc/zoscrollbar.h"
#include "widgets/misc/zoslider.h"
#include "widgets/misc/zostackedwidget.h"
#include "widgets/misc/zotoolbarscrollwidget.h"
#include "widgets/misc/zotreewidget.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

// Each test builds the widgets it needs inside its own slot and the class has no fields, so no
// test depends on what another left behind. A slot ending in _data fills a table for the slot of
// the same name, which then runs once per row. Results that depend on layout or focus are awaited
// with the QTRY macros, since they may arrive only after events are processed.
class TstZoSmallWidgets : public QObject
{
    Q_OBJECT

private slots:
    void labelShortens_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("shortened");
        QTest::newRow("fits") << "Report.pdf" << "" << 400 << false;
        // The text is 21 characters repeated four times. Fitting those 84 characters into 120
        // pixels would take less than 1.5 pixels for each, so it has to be cut whatever font the
        // platform picks.
        QTest::newRow("too long") << QString("A long document title").repeated(4) << "" << 120 << true;
        QTest::newRow("too long with suffix") << QString("A long document title").repeated(4) << " *" << 120 << true;
        QTest::newRow("empty") << "" << "" << 50 << false;
    }

    void labelShortens()
    {
        QFETCH(QString, text);
        QFETCH(QString, suffix);
        QFETCH(int, width);
        QFETCH(bool, shortened);
        ZoAutoTextShorteningLabel label(text);
        label.setSuffixText(suffix);
        label.resize(width, 20);
        QCOMPARE(label.isTextShortened(), shortened);
        const QString shown = label.shownText();
        if (shortened) {
            // The suffix follows the dots, so it stays readable however much of the text is cut
            // away.
            QVERIFY(shown.endsWith(QStringLiteral("...") + suffix));
            // Taking the three dots and the suffix off the end leaves the part that was kept,
            // which must be an unchanged beginning of the text. With the suffix " *" that removes
            // five characters.
            QVERIFY(text.startsWith(shown.left(shown.size() - 3 - suffix.size())));
            // The limit holds for the whole shown string, dots and suffix included, measured in
            // the label's own font.
            QVERIFY(label.fontMetrics().horizontalAdvance(shown) <= width);
        } else {
            QCOMPARE(shown, text + suffix);
        }
        // Drawn: the pixels of a label with text are not all the background.
        QImage image(label.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        // DrawChildren alone leaves out DrawWindowBackground, so the white fill is not painted
        // over by the widget's background and a pixel of another colour comes from what the label
        // itself draws.
        label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; ++y)
            for (int x = 0; x < image.width() && !drawn; ++x)
                drawn = image.pixel(x, y) != qRgb(255, 255, 255);
        // The row with an empty text has an empty suffix too, so there the image must stay
        // entirely white.
        QCOMPARE(drawn, !text.isEmpty());
    }

    void labelClicks()
    {
        ZoAutoTextShorteningLabel label(QStringLiteral("x"));
        QSignalSpy clicks(&label, &ZoAutoTextShorteningLabel::sClicked);
        QSignalSpy doubles(&label, &ZoAutoTextShorteningLabel::sDoubleClicked);
        QTest::mouseClick(&label, Qt::LeftButton);
        QTest::mouseClick(&label, Qt::RightButton);
        QTest::mouseDClick(&label, Qt::LeftButton);
        // Single clicks are checked against a lower bound only, while the double click must be
        // reported exactly once.
        QVERIFY(clicks.size() >= 1);
        QCOMPARE(doubles.size(), 1);
    }

    void menuPlacement_data()
    {
        QTest::addColumn<QRect>("button");
        QTest::addColumn<QPoint>("expected");
        // The menu is 200 by 300 on a screen of 1280 by 1024. Below the button it would start at
        // 100 + 30 = 130 and end at 430, which fits.
        QTest::newRow("room below and right") << QRect(100, 100, 40, 30) << QPoint(100, 130);
        // Below, the menu would reach 900 + 30 + 300 = 1230, past 1024, so its bottom goes to the
        // button's top: 900 - 300 = 600.
        QTest::newRow("at the bottom: above") << QRect(100, 900, 40, 30) << QPoint(100, 600);
        // Left-aligned, the menu would reach 1200 + 200 = 1400, past 1280, so the right edges meet
        // instead: 1200 + 40 - 200 = 1040.
        QTest::newRow("at the right: right-aligned") << QRect(1200, 100, 40, 30) << QPoint(1040, 130);
        QTest::newRow("bottom right corner") << QRect(1200, 900, 40, 30) << QPoint(1040, 600);
    }

    void menuPlacement()
    {
        QFETCH(QRect, button);
        QFETCH(QPoint, expected);
        QCOMPARE(ZoMenu::placement(button, QRect(0, 0, 1280, 1024), QSize(200, 300)), expected);
    }

    void turnedButtonSize()
    {
        const ZoOrientablePushButton normal(ZoOrientablePushButton::Normal, QStringLiteral("Open a document"));
        const ZoOrientablePushButton turned(ZoOrientablePushButton::Clockwise, QStringLiteral("Open a document"));
        const ZoOrientablePushButton back(ZoOrientablePushButton::CounterClockwise, QStringLiteral("Open a document"));
        QCOMPARE(turned.sizeHint(), normal.sizeHint().transposed());
        QCOMPARE(back.sizeHint(), normal.sizeHint().transposed());
        // The transposed comparison would also hold for a square hint. The long caption makes sure
        // that the turned button really is upright.
        QVERIFY(turned.sizeHint().height() > turned.sizeHint().width());
    }

    void stackedWidgetFollowsPage()
    {
        QWidget holder;
        auto *layout = new QHBoxLayout(&holder);
        auto *stack = new ZoStackedWidget;
        layout->addWidget(stack);
        // The stretch takes the width the stack gives up. Without it the stack would be the row's
        // only item and fill the holder on either page.
        layout->addStretch();
        auto *wide = new QWidget;
        wide->setMinimumSize(300, 50);
        auto *narrow = new QWidget;
        narrow->setMinimumSize(100, 200);
        stack->addWidget(wide);
        stack->addWidget(narrow);
        // The width follows the current page and the height does not, so the pages of 300 by 50
        // and 100 by 200 differ in a way that tells the two flags apart.
        stack->setSizeFollowsCurrentPage(true, false);
        holder.show();
        QTRY_VERIFY(stack->width() >= 300);
        stack->setCurrentIndex(1);
        QTRY_VERIFY(stack->width() < 300);
        // Back on the wide page: wide again, and still as high as the tallest page.
        stack->setCurrentIndex(0);
        QTRY_VERIFY(stack->width() >= 300);
        QVERIFY(stack->height() >= 200);
    }

    void toolbarStripArrows()
    {
        auto *row = new QWidget;
        auto *rowLayout = new QHBoxLayout(row);
        for (int i = 0; i < 20; ++i)
            rowLayout->addWidget(new QToolButton);
        row->setFixedSize(800, 30);
        ZoToolbarScrollWidget strip(nullptr, Qt::Horizontal, row, false, QString());
        strip.resize(1000, 30);
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        // The content fits: no arrows.
        QTRY_VERIFY(!strip.backArrow()->isVisible() && !strip.forwardArrow()->isVisible());
        // The spy is attached after the first layout has settled, so it records only what the
        // following resize to 300 causes.
        QSignalSpy sizes(&strip, &ZoToolbarScrollWidget::sSizeChanged);
        strip.resize(300, 30);
        QTRY_VERIFY(strip.forwardArrow()->isVisible());
        QVERIFY(!sizes.isEmpty());
        QVERIFY(!strip.backArrow()->isVisible());
        // At a width of 300 the arrow starts at 300 - 15 + 1 = 286 and, being 15 wide, ends one
        // pixel past the strip's edge. A change to the arrow's placement must keep this offset or
        // change it here as well.
        QCOMPARE(strip.forwardArrow()->geometry(), QRect(strip.width() - 15 + 1, 0, 15, strip.height()));
        QTest::mousePress(strip.forwardArrow(), Qt::LeftButton);
        QTest::mouseRelease(strip.forwardArrow(), Qt::LeftButton);
        // One press and release moves the content by 40 pixels. That is already away from the
        // start, so the back arrow has to appear.
        QCOMPARE(strip.scrollSlider()->value(), 40);
        QVERIFY(strip.backArrow()->isVisible());
        // Scrolled fully to the right: only the left arrow.
        strip.scrollSlider()->setValue(strip.scrollSlider()->maximum());
        QVERIFY(strip.backArrow()->isVisible());
        QVERIFY(!strip.forwardArrow()->isVisible());
    }

    void siblingWalks()
    {
        ZoTreeWidget tree;
        auto *first = new QTreeWidgetItem(&tree, {"first"});
        auto *second = new QTreeWidgetItem(&tree, {"second"});
        auto *childA = new QTreeWidgetItem(first, {"a"});
        auto *childB = new QTreeWidgetItem(first, {"b"});
        QCOMPARE(ZoTreeWidget::nextSiblingItem(first), second);
        QCOMPARE(ZoTreeWidget::nextSiblingItem(second), nullptr);
        QCOMPARE(ZoTreeWidget::previousSiblingItem(first), nullptr);
        QCOMPARE(ZoTreeWidget::previousSiblingItem(second), first);
        QCOMPARE(ZoTreeWidget::nextSiblingItem(childA), childB);
        // The last child has no next sibling even though its parent has one: the walk stays on its
        // level and does not go on to "second".
        QCOMPARE(ZoTreeWidget::nextSiblingItem(childB), nullptr);
        QCOMPARE(ZoTreeWidget::previousSiblingItem(childB), childA);
        QCOMPARE(ZoTreeWidget::nextSiblingItem(nullptr), nullptr);
        // This item belongs to neither a tree nor a parent item, so there is no list of siblings
        // to search and the answer is null.
        QTreeWidgetItem loose({"loose"});
        QCOMPARE(ZoTreeWidget::nextSiblingItem(&loose), nullptr);
    }

    void lineEditSelectsAllOnClick()
    {
        QWidget holder;
        auto *layout = new QHBoxLayout(&holder);
        auto *other = new QPushButton(QStringLiteral("other"));
        auto *edit = new ZoLineEdit;
        edit->setText(QStringLiteral("12,5 pt"));
        layout->addWidget(other);
        layout->addWidget(edit);
        holder.show();
        QVERIFY(QTest::qWaitForWindowActive(&holder));
        // The focus starts on the button, so that the click is what brings it to the edit. A plain
        // click would only place the cursor and select nothing.
        other->setFocus();
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, edit->height() / 2));
        QTRY_COMPARE(edit->selectedText(), QStringLiteral("12,5 pt"));
    }

    void sliderJumpsAndNotches()
    {
        ZoSlider slider(Qt::Horizontal);
        slider.setRange(0, 100);
        slider.resize(200, 20);
        slider.show();
        QVERIFY(QTest::qWaitForWindowExposed(&slider));
        QSignalSpy moves(&slider, &QSlider::sliderMoved);
        QTest::mouseClick(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(150, 10));
        // The range of 100 lies over 200 pixels, so pixel 150 stands for about 75. The tolerance
        // of 2 leaves room for the handle's width and the style's margins.
        QVERIFY(qAbs(slider.value() - 75) <= 2);
        QVERIFY(!moves.isEmpty());
        const int before = slider.value();
        // An angle delta of 120 is one notch of an ordinary wheel. It must move the value by
        // exactly 1, not by several steps as Qt's scroll-lines setting would.
        QWheelEvent notch(QPointF(10, 10), QPointF(slider.mapToGlobal(QPoint(10, 10))), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&slider, &notch);
        QCOMPARE(slider.value(), before + 1);
        QTest::keyClick(&slider, Qt::Key_PageUp);
        QCOMPARE(slider.value(), std::min(100, before + 1 + slider.pageStep()));
        // Key presses are reported through sliderMoved as well, which listeners can therefore use
        // for changes made without dragging.
        QCOMPARE(moves.last().at(0).toInt(), slider.value());
        slider.setJumpToClickPosition(false);
        slider.setValue(0);
        // With jumping on, pixel 190 would give about 95. With it off, the click moves the handle
        // from 0 by a page step at most, so the value stays in the lower half.
        QTest::mouseClick(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(190, 10));
        QVERIFY(slider.value() < 50);
    }

    void scrollBarReportsHandlePosition()
    {
        ZoScrollBar bar(Qt::Vertical);
        bar.setRange(0, 1000);
        bar.setPageStep(100);
        bar.resize(16, 400);
        bar.setReportMousePosition(true);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QSignalSpy changes(&bar, &ZoScrollBar::sMousePosRelToSliderChanged);
        // QTest's move carries no cursor: the bar reads the cursor, so place it there.
        QCursor::setPos(bar.mapToGlobal(QPoint(8, 30)));
        QMouseEvent move(QEvent::MouseMove, QPointF(8, 30), QPointF(bar.mapToGlobal(QPoint(8, 30))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&bar, &move);
        if (QCursor::pos() != bar.mapToGlobal(QPoint(8, 30)))
            QSKIP("The platform does not move the cursor.");
        QCOMPARE(changes.size(), 1);
        // The position is measured in handle lengths along the bar: a y from 0 to 1 means the
        // pointer lies on the handle, which is at the top because the value is 0.
        QVERIFY(bar.mousePosRelToSlider().y() >= 0.0 && bar.mousePosRelToSlider().y() <= 1.0);
        QVERIFY(bar.mousePosRelToSlider().x() > 0.0);
    }

    void actionFlagAndTooltip()
    {
        ZoAction action(QIcon(), QStringLiteral("Open"), nullptr);
        QVERIFY(action.isShownInContextMenu());
        action.setShownInContextMenu(false);
        QVERIFY(!action.isShownInContextMenu());
        action.setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
        ZoAction::applyTooltip(&action);
        QVERIFY(action.toolTip().contains(QStringLiteral("Open")));
        QVERIFY(action.toolTip().contains(QStringLiteral("Ctrl+O")));
        // A null action is accepted. There is no result to compare, so the test passes by the call
        // returning.
        ZoAction::applyTooltip(nullptr);
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so the moc output has to be included here,
// after the declaration.
QTEST_MAIN(TstZoSmallWidgets)
#include "tst_zosmallwidgets.moc"
