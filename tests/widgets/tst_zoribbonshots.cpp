// The ribbon on a real X server, looked at: the orange application-menu button and the
// tab buttons in the row, the checked tab merged with the page, the group captions (grey
// for folded groups), the separators between the groups and the folded groups' buttons.
#include "app/zoapplication.h"
#include "tests/support/zotestscreen.h"
#include "widgets/ribbon/zoribboncategory.h"
#include "widgets/ribbon/zoribboncategorycontent.h"
#include "widgets/ribbon/zoribbonmainbutton.h"
#include "widgets/ribbon/zoribbonmenu.h"
#include "widgets/ribbon/zoribbontab.h"
#include "widgets/ribbon/zoribbontabbutton.h"
#include "widgets/ribbon/zoribbontoolbutton.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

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

bool near(const QColor &p_color, const QColor &p_target, int p_tolerance = 12)
{
    return qAbs(p_color.red() - p_target.red()) <= p_tolerance && qAbs(p_color.green() - p_target.green()) <= p_tolerance
           && qAbs(p_color.blue() - p_target.blue()) <= p_tolerance;
}

bool isText(const QColor &p_color)
{
    return qGray(p_color.rgb()) < 140;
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

        window.resize(400, 200);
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
        QVERIFY(countPixels(shot, mainRect, [](QColor c) { return near(c, QColor(0xff, 0x7a, 0x16)); })
                > mainRect.width() * mainRect.height() / 2);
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
            // Separator: a one-pixel line in the separator colour right of the group.
            const QRect groupRect = globalRect(group);
            const QRect line(groupRect.right() - 2, groupRect.top() + 10, 1, groupRect.height() - 20);
            QVERIFY2(countPixels(shot, line, [](QColor c) { return near(c, QColor(0xd0, 0xd0, 0xd0), 6); })
                         == line.height(),
                     qPrintable(name));
            const QRect beside(groupRect.right() - 4, groupRect.top() + 10, 1, groupRect.height() - 20);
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
};

int main(int argc, char *argv[])
{
    ZoApplication app(argc, argv);
    TstZoRibbonShots test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zoribbonshots.moc"
