// The ribbon on a real X server, looked at: the orange application-menu button and the
// tab buttons in the row, the checked tab merged with the page, the group captions (grey
// for folded groups), the separators between the groups and the folded groups' buttons;
// large buttons' captions and the page numbers whole, all at the screen's scale.
#include "app/commands/zocommandmanager.h"
#include "app/zoapplication.h"
#include "tests/support/zotestcompare.h"
#include "tests/support/zotestimage.h"
#include "tests/support/zotestmain.h"
#include "tests/support/zotestscreen.h"
#include "widgets/misc/zouiscale.h"
#include "widgets/ribbon/zopagenrcustomribbonitem.h"
#include "widgets/ribbon/zoribboncategory.h"
#include "widgets/ribbon/zoribboncategorycontent.h"
#include "widgets/ribbon/zoribbonmainbutton.h"
#include "widgets/ribbon/zoribbonmenu.h"
#include "widgets/ribbon/zoribbontab.h"
#include "widgets/ribbon/zoribbontabbutton.h"
#include "widgets/ribbon/zoribbontoolbutton.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

using ZoTest::near;

using ZoTest::globalRect;
using ZoTest::grabScreen;
using ZoTest::saveShot;

// A plain square placeholder; the real icons come with the ribbon's content.
QIcon placeholderIcon(const QColor &p_color)
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setBrush(p_color);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(6, 6, 36, 36), 6, 6);
    return QIcon(pixmap);
}

int countPixels(const QImage &p_image, const QRect &p_rect, const std::function<bool(QColor)> &p_test)
{
    int count = 0;
    const QRect area = p_rect.intersected(p_image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += p_test(QColor(p_image.pixel(x, y))) ? 1 : 0;
    return count;
}

bool isText(const QColor &p_color)
{
    return qGray(p_color.rgb()) < 140;
}

// An icon that scales as the icon theme's SVGs do: a square of p_color, 36 of 48 units wide.
QIcon squareIcon(const QTemporaryDir &p_dir, const QColor &p_color)
{
    const QString path = p_dir.filePath(p_color.name().mid(1) + QStringLiteral(".svg"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QIcon();
    file.write(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"48\" "
                              "viewBox=\"0 0 48 48\"><rect x=\"6\" y=\"6\" width=\"36\" height=\"36\" "
                              "fill=\"%1\"/></svg>")
                   .arg(p_color.name())
                   .toUtf8());
    file.close();
    return QIcon(path);
}

// How wide the ink of p_text is when drawn whole in p_font: what a widget that shows
// p_text uncut shows.
int inkWidth(const QString &p_text, const QFont &p_font)
{
    QImage image(QFontMetrics(p_font).horizontalAdvance(p_text) + 40, QFontMetrics(p_font).height() + 10,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(p_font);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.drawText(image.rect(), Qt::AlignCenter, p_text);
    painter.end();
    return ZoTest::pixelBounds(image, [](QRgb p_pixel) { return qGray(p_pixel) < 140; }).width();
}

// The ink of the text inside p_rect of p_shot.
QRect textInk(const QImage &p_shot, const QRect &p_rect)
{
    return ZoTest::pixelBounds(p_shot, [](QRgb p_pixel) { return qGray(p_pixel) < 140; }, p_rect);
}

} // namespace

class TstZoRibbonShots : public QObject
{
    Q_OBJECT

private slots:
    void twoTabsWithFoldedGroups()
    {
        QWidget window;
        window.setStyleSheet(QStringLiteral("QWidget#window { background: #e8e8e8; }"));
        window.setObjectName(QStringLiteral("window"));
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *ribbon = new ZoRibbonMenu(&window);
        layout->addWidget(ribbon);
        layout->addStretch(1);
        QVERIFY(ribbon->addMainButton(QStringLiteral("File")));
        QVERIFY(ribbon->addTab(QStringLiteral("home"), QStringLiteral("Home")));
        QVERIFY(ribbon->addTab(QStringLiteral("comment"), QStringLiteral("Comment")));
        const QList<QColor> colors = {QColor(40, 120, 200), QColor(60, 160, 80), QColor(200, 80, 60)};
        ZoRibbonTab *home = ribbon->tab(QStringLiteral("home"));
        for (int group = 0; group < 3; ++group) {
            const QString name = QStringLiteral("g%1").arg(group);
            QVERIFY(home->addCategory(name, QStringLiteral("Group %1").arg(group + 1)));
            ZoRibbonCategoryContent *content = home->category(name)->content();
            for (int index = 0; index < 15; ++index) {
                auto *button = new ZoRibbonToolButton(content, 7);
                button->setText(QStringLiteral("Item %1").arg(index + 1));
                button->setIcon(placeholderIcon(colors[group]));
                content->addItem(button);
            }
        }
        ZoRibbonTab *comment = ribbon->tab(QStringLiteral("comment"));
        comment->addCategory(QStringLiteral("notes"), QStringLiteral("Notes"));

        window.resize(uiScaled(QSize(400, 200), &window));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ribbon->activateTab(QStringLiteral("home"));
        QTRY_VERIFY(home->isVisible());
        QTest::qWait(300);

        // At this width the page cannot hold all groups: some fold, from the right.
        ZoRibbonCategory *first = home->category(QStringLiteral("g0"));
        ZoRibbonCategory *last = home->category(QStringLiteral("g2"));
        QVERIFY(last->isCollapsed());
        QVERIFY(!first->isCollapsed());
        QVERIFY(home->width() <= ribbon->pageArea()->width());

        const QImage shot = grabScreen();
        saveShot(shot, QStringLiteral("ribbon.png"));

        // The application-menu button is orange with light text.
        ZoRibbonMainButton *mainButton = ribbon->mainButton();
        const QRect mainRect = globalRect(mainButton);
        QVERIFY(countPixels(shot, mainRect, [](QColor c) { return near(c, QColor(0xff, 0x7a, 0x16), 12); }) >
                mainRect.width() * mainRect.height() / 2);
        QVERIFY(countPixels(shot, mainRect, [](QColor c) { return qGray(c.rgb()) > 200; }) > 5);

        // The tab buttons carry their text beside the main button, in one row.
        QWidget *homeButton = home->tabButton;
        QWidget *commentButton = comment->tabButton;
        QCOMPARE(globalRect(homeButton).top(), mainRect.top());
        QVERIFY(globalRect(homeButton).left() >= mainRect.right());
        QVERIFY(globalRect(commentButton).left() >= globalRect(homeButton).right());
        QVERIFY(countPixels(shot, globalRect(homeButton).adjusted(2, 2, -2, -2), isText) > 5);
        QVERIFY(countPixels(shot, globalRect(commentButton).adjusted(2, 2, -2, -2), isText) > 5);
        // The checked tab's frame is drawn on top; the other tab has none.
        const QRect homeRect = globalRect(homeButton);
        QVERIFY(countPixels(shot, QRect(homeRect.left() + 4, homeRect.top(), homeRect.width() - 8, 1),
                            [](QColor c) { return near(c, QColor(0xb0, 0xb0, 0xb0), 20); })
                > homeRect.width() / 2);
        const QRect commentRect = globalRect(commentButton);
        QCOMPARE(countPixels(shot, QRect(commentRect.left() + 4, commentRect.top(), commentRect.width() - 8, 1),
                             [](QColor c) { return near(c, QColor(0xb0, 0xb0, 0xb0), 20); }),
                 0);
        // The close-document button sits at the right end of the row.
        QVERIFY(globalRect(ribbon->closeButton()).left() > globalRect(commentButton).right());

        for (ZoRibbonCategory *group : home->categories()) {
            const QString name = group->objectName();
            // Caption: its grey background and text; grey text for a folded group.
            const QRect caption = globalRect(group->caption());
            QVERIFY2(caption.top() > globalRect(homeButton).bottom(), qPrintable(name));
            QVERIFY2(countPixels(shot, caption, [](QColor c) { return near(c, QColor(0xF0, 0xF0, 0xF0), 4); })
                         > caption.width() * caption.height() / 2,
                     qPrintable(name));
            const int dark = countPixels(shot, caption, [](QColor c) { return qGray(c.rgb()) < 110; });
            const int greyText = countPixels(shot, caption, [](QColor c) { return qGray(c.rgb()) < 200; });
            QVERIFY2(greyText > 5, qPrintable(name));
            if (group->isCollapsed()) {
                QVERIFY2(dark == 0, qPrintable(name));
                // The folded group's button shows its caption text and sits above it.
                const QRect drop = globalRect(group->dropDown());
                QVERIFY2(group->dropDown()->isVisible(), qPrintable(name));
                QVERIFY2(drop.bottom() < caption.top(), qPrintable(name));
                QVERIFY2(countPixels(shot, drop, isText) > 5, qPrintable(name));
            } else {
                QVERIFY2(dark > 5, qPrintable(name));
            }
            // Separator: a one-pixel line (at 96 dpi) in the separator colour right of the group.
            const QRect groupRect = globalRect(group);
            const int top = groupRect.top() + uiScaled(10, group);
            const int height = groupRect.height() - uiScaled(20, group);
            const QRect line(groupRect.right() - uiScaled(2, group), top, 1, height);
            QVERIFY2(countPixels(shot, line, [](QColor c) { return near(c, QColor(0xd0, 0xd0, 0xd0), 6); })
                         == line.height(),
                     qPrintable(name));
            const QRect beside(groupRect.right() - uiScaled(4, group), top, 1, height);
            QVERIFY2(countPixels(shot, beside, [](QColor c) { return near(c, QColor(0xd0, 0xd0, 0xd0), 6); }) == 0,
                     qPrintable(name));
        }

        // The expanded first group shows its items' placeholder icons.
        const QRect firstContent = globalRect(first->content());
        QVERIFY(countPixels(shot, firstContent, [](QColor c) { return near(c, QColor(40, 120, 200), 30); }) > 50);

        // The other tab replaces the page; clicking it again leaves only the tab row.
        ribbon->activateTab(QStringLiteral("comment"));
        QTRY_VERIFY(comment->isVisible());
        QVERIFY(!home->isVisible());
        ribbon->activateTab(QStringLiteral("comment"));
        QTRY_VERIFY(!ribbon->pageArea()->isVisible());
    }

    // Large buttons take the width their caption needs, on two lines under the icon where
    // a word break helps; the page-number item widens for the page count's digits. At
    // 192 dpi everything is twice as large as at 96.
    void captionsAndPageNumbersWhole()
    {
        QTemporaryDir dir;
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *ribbon = new ZoRibbonMenu(&window);
        layout->addWidget(ribbon);
        layout->addStretch(1);
        QVERIFY(ribbon->addTab(QStringLiteral("view"), QStringLiteral("View")));
        ZoRibbonTab *tab = ribbon->tab(QStringLiteral("view"));
        QVERIFY(tab->addCategory(QStringLiteral("buttons"), QStringLiteral("Buttons")));
        QVERIFY(tab->addCategory(QStringLiteral("goto"), QStringLiteral("Go to")));
        const QColor blue(40, 120, 200);
        const QIcon icon = squareIcon(dir, blue);
        const QStringList captions{"Rotate view", "Add bookmark", "Save snapshot", "Highlight fields", "Original size"};
        QList<ZoRibbonToolButton *> buttons;
        for (const QString &caption : captions) {
            auto *button = new ZoRibbonToolButton(nullptr, ZoRibbonItem::Large);
            button->setText(caption);
            button->setIcon(icon);
            tab->category(QStringLiteral("buttons"))->content()->addItem(button);
            buttons.append(button);
        }
        // A split button: its menu arrow takes room beside the caption.
        auto *menu = new QMenu(buttons.first());
        menu->addAction(QStringLiteral("Rotate right"));
        buttons.first()->setMenu(menu);
        buttons.first()->setPopupMode(QToolButton::MenuButtonPopup);
        ZoCommandManager manager(nullptr);
        auto *pages = new ZoPageNrCustomRibbonItem(nullptr, &manager, true);
        tab->category(QStringLiteral("goto"))->content()->addItem(pages);

        window.resize(QGuiApplication::primaryScreen()->availableGeometry().width(), uiScaled(200, &window));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ribbon->activateTab(QStringLiteral("view"));
        QTRY_VERIFY(tab->isVisible());
        for (ZoRibbonCategory *group : tab->categories())
            QVERIFY2(!group->isCollapsed(), qPrintable(group->objectName()));

        const QString scale = QString::number(qRound(uiScale(&window) * 100));
        // The page area, the captions' band and the buttons at the screen's scale.
        QCOMPARE(ribbon->pageArea()->height(), uiScaled(100, &window));
        QTest::qWait(300);
        QImage shot = grabScreen();
        saveShot(shot, QStringLiteral("ribbon_captions_%1.png").arg(scale));
        // The caption band (its last line lies under the page area's bottom line), read
        // at the group's left end, where no text is.
        const QRect groupRect = globalRect(tab->category(QStringLiteral("buttons")));
        const QRect band = ZoTest::pixelBounds(
            shot, [](QRgb p_pixel) { return (p_pixel & 0xffffff) == 0xf0f0f0; },
            QRect(groupRect.left(), groupRect.top(), uiScaled(3, &window), groupRect.height()));
        QVERIFY2(band.height() >= uiScaled(15, &window) && band.height() <= uiScaled(16, &window),
                 qPrintable(QString::number(band.height())));
        for (ZoRibbonToolButton *button : buttons) {
            const QString caption = button->text();
            const QRect rect = globalRect(button);
            QCOMPARE(button->height(), uiScaled(78, &window));
            QVERIFY2(button->width() >= uiScaled(78, &window), qPrintable(caption));
            // The icon: 36 of its 48 units, scaled with the screen.
            const QRect square = ZoTest::pixelBounds(
                shot, [blue](QRgb p_pixel) { return near(QColor(p_pixel), blue, 30); }, rect);
            QVERIFY2(qAbs(square.width() - uiScaled(36, &window)) <= 1, qPrintable(caption));
            QVERIFY2(qAbs(square.height() - uiScaled(36, &window)) <= 1, qPrintable(caption));
            // The caption under it, whole: every word drawn, inside the button.
            const QStringList lines = button->captionLines();
            QCOMPARE(lines.join(QLatin1Char(' ')), caption);
            const QRect captionArea(rect.left(), square.bottom() + 1, rect.width(), rect.bottom() - square.bottom());
            const QRect ink = textInk(shot, captionArea);
            int widest = 0;
            for (const QString &line : lines)
                widest = qMax(widest, inkWidth(line, button->font()));
            QVERIFY2(qAbs(ink.width() - widest) <= 1, qPrintable(caption + ": " + QString::number(ink.width())));
            QVERIFY2(ink.left() > rect.left() && ink.right() < rect.right() && ink.bottom() <= rect.bottom(),
                     qPrintable(caption));
            // Each of these is wider than the button's base width on one line.
            QCOMPARE(lines.size(), 2);
            QVERIFY2(ink.height() > button->fontMetrics().height() * (lines.size() - 1), qPrintable(caption));
        }

        // The page number and the count, whole for a long book and for a very long one.
        const struct
        {
            int pageCount;
            const char *number;
            const char *count;
        } books[] = {{2415, "2415", "2415"}, {999999, "999999", "999999"}, {12, "12", "12"}};
        for (const auto &book : books) {
            pages->onJumpToPageXCommandActionCustomDataApplied(
                QVariantHash{{QStringLiteral("page_nr"), book.pageCount - 1},
                             {QStringLiteral("page_count"), book.pageCount}});
            QCOMPARE(pages->pageNumberField()->text(), QString::fromLatin1(book.number));
            QCOMPARE(pages->pageCountField()->text(), QString::fromLatin1(book.count));
            QTest::qWait(300);
            shot = grabScreen();
            saveShot(shot, QStringLiteral("ribbon_pages_%1_%2.png").arg(book.pageCount).arg(scale));
            for (QWidget *field : {static_cast<QWidget *>(pages->pageNumberField()),
                                   static_cast<QWidget *>(pages->pageCountField())}) {
                const QRect rect = globalRect(field);
                const QRect ink = textInk(shot, rect);
                const QString what = QStringLiteral("%1 in %2: %3 wide")
                                         .arg(QLatin1String(book.number), QLatin1String(field->metaObject()->className()))
                                         .arg(ink.width());
                QVERIFY2(qAbs(ink.width() - inkWidth(QString::fromLatin1(book.number), field->font())) <= 1,
                         qPrintable(what));
                QVERIFY2(ink.left() > rect.left() + 1 && ink.right() < rect.right() - 1, book.number);
            }
        }
    }
};

ZO_TEST_MAIN(TstZoRibbonShots)

#include "tst_zoribbonshots.moc"
