// The message and input boxes on a real X server, looked at: the title in the title bar,
// the icon, the text and the buttons where the layout puts them, nothing clipped and
// nothing overlapping, at the screen density the server was started with.
#include "app/zoapplication.h"
#include "tests/support/zotestimage.h"
#include "tests/support/zotestmain.h"
#include "tests/support/zotestscreen.h"
#include "widgets/messagebox/zomessagebox.h"
#include "widgets/messagebox/zomessageboxes.h"
#include "widgets/messagebox/zomessageinputbox.h"
#include "widgets/misc/zouiscale.h"
#include "widgets/window/zocustomtitlebar.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

namespace {

using ZoTest::globalRect;
using ZoTest::grabScreen;
using ZoTest::saveShot;

bool isDark(QRgb p_pixel)
{
    return qGray(p_pixel) < 128;
}

// Every visible widget of the box shows its whole content: at least its minimum size (a
// wrapping label its height for its width), inside its parent, not over a sibling.
void checkNothingClipped(const QWidget *p_box)
{
    const QList<QWidget *> widgets = p_box->findChildren<QWidget *>();
    for (const QWidget *widget : widgets) {
        if (!widget->isVisible() || widget->inherits("QScrollBar") || widget->objectName() == "qt_scrollarea_viewport")
            continue;
        const QString name = QStringLiteral("%1 %2").arg(widget->metaObject()->className(), widget->objectName());
        const QSize need = widget->minimumSizeHint();
        if (const auto *label = qobject_cast<const QLabel *>(widget); label && label->wordWrap()) {
            QVERIFY2(widget->height() >= label->heightForWidth(widget->width()), qPrintable(name));
        } else if (need.isValid()) {
            QVERIFY2(widget->width() >= need.width() && widget->height() >= need.height(),
                     qPrintable(name + QStringLiteral(" %1x%2 < %3x%4")
                                           .arg(widget->width()).arg(widget->height())
                                           .arg(need.width()).arg(need.height())));
        }
        if (const auto *button = qobject_cast<const QPushButton *>(widget); button && !button->text().isEmpty()) {
            const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
            QVERIFY2(button->width() >= textWidth + button->iconSize().width(), qPrintable(name));
        }
        const QWidget *parent = widget->parentWidget();
        if (parent && parent != p_box->parentWidget())
            QVERIFY2(parent->rect().contains(widget->geometry()), qPrintable(name));
        if (!parent || widget->isWindow())
            continue;
        for (const QWidget *sibling : parent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (sibling != widget && sibling->isVisible() && !sibling->isWindow())
                QVERIFY2(!sibling->geometry().intersects(widget->geometry()),
                         qPrintable(name + QStringLiteral(" overlaps ") + sibling->objectName()));
        }
    }
}

} // namespace

class TstZoMessageBoxShots : public QObject
{
    Q_OBJECT

private slots:
    void messageBox()
    {
        QImage shot;
        QString scale;
        answerWhenShown<ZoMessageBox>([&](ZoMessageBox *p_box) {
            scale = QString::number(qRound(uiScale(p_box) * 100));
            checkNothingClipped(p_box);
            shot = grabScreen();
            const QRect box = globalRect(p_box);
            // The box lies wholly on the screen, centred.
            QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(box));

            // The title text is drawn inside the title label, dark on the light bar.
            const QWidget *title = p_box->titleBar()->findChild<QWidget *>(QStringLiteral("titleLabel"));
            const QRect titleText = ZoTest::pixelBounds(shot, isDark, globalRect(title));
            QVERIFY(!titleText.isEmpty());
            QVERIFY(globalRect(title).contains(titleText));
            // Only the close button beside it.
            QStringList barButtons;
            for (const QPushButton *button : p_box->titleBar()->findChildren<QPushButton *>()) {
                if (button->isVisible())
                    barButtons << button->objectName();
            }
            QCOMPARE(barButtons, QStringList({QStringLiteral("closeButton")}));

            // The warning icon's orange fills the icon's place.
            const QWidget *icon = p_box->findChild<QWidget *>(QStringLiteral("iconLabel"));
            const QRect orange = ZoTest::pixelBounds(
                shot, [](QRgb p) { return qRed(p) > 200 && qGreen(p) > 80 && qGreen(p) < 150 && qBlue(p) < 60; });
            QVERIFY(!orange.isEmpty());
            QVERIFY(globalRect(icon).contains(orange));
            QVERIFY(orange.width() >= globalRect(icon).width() * 3 / 4);

            // The text is drawn right of the icon, inside its label.
            const QRect textArea = globalRect(p_box->textLabel());
            QVERIFY(textArea.left() > globalRect(icon).right());
            const QRect text = ZoTest::pixelBounds(shot, isDark, textArea);
            QVERIFY(!text.isEmpty());

            // Buttons: below the text and the check box, right-aligned, left to right in
            // their order, each with its text drawn inside it.
            const QList<int> order = {ZoMessageBoxYes, ZoMessageBoxNo, ZoMessageBoxCancel};
            int lastRight = -1;
            for (int flag : order) {
                const QRect button = globalRect(p_box->button(flag));
                QVERIFY(button.top() > globalRect(p_box->doNotShowAgainCheckBox()).bottom());
                QVERIFY(button.left() > lastRight);
                lastRight = button.right();
                QVERIFY(!ZoTest::pixelBounds(shot, isDark, button.adjusted(2, 2, -2, -2)).isEmpty());
            }
            const QRect content = globalRect(p_box->contentWidget());
            QVERIFY(content.right() - lastRight <= uiScaled(5, p_box) + 1);
            QVERIFY(globalRect(p_box->doNotShowAgainCheckBox()).top() > text.bottom());
            QTest::mouseClick(p_box->button(ZoMessageBoxNo), Qt::LeftButton);
        });
        const int result = execMessageBox(
            nullptr, QStringLiteral("Warning"),
            QStringLiteral("The document \"report.pdf\" has been changed. Do you want to save the changes before "
                           "closing it?"),
            ZoMessageBoxYes | ZoMessageBoxNo | ZoMessageBoxCancel, ZoMessageBoxWarning, QSize(0, 0), false,
            Qt::PlainText, -1, true, nullptr);
        QCOMPARE(result, int(ZoMessageBoxNo));
        QVERIFY(!shot.isNull());
        saveShot(shot, QStringLiteral("messagebox-%1.png").arg(scale));
    }

    void inputBox()
    {
        QImage shot;
        QString scale;
        answerWhenShown<ZoMessageInputBox>([&](ZoMessageInputBox *p_box) {
            scale = QString::number(qRound(uiScale(p_box) * 100));
            QTest::keyClicks(p_box->lineEdit(), QStringLiteral("secret"));
            QTest::qWait(200);
            checkNothingClipped(p_box);
            shot = grabScreen();
            // Six hidden characters drawn from the field's left: a row of dots wider than
            // the text cursor alone.
            const QRect field = globalRect(p_box->lineEdit());
            const QRect dots = ZoTest::pixelBounds(shot, isDark, field.adjusted(3, 3, -3, -3));
            QVERIFY(dots.width() >= uiScaled(20, p_box));
            QVERIFY(dots.left() - field.left() <= uiScaled(10, p_box));
            QVERIFY(globalRect(p_box->passwordSwitch()).left() > field.right());
            QVERIFY(globalRect(p_box->okButton()).top() > field.bottom());
            QVERIFY(globalRect(p_box->cancelButton()).left() > globalRect(p_box->okButton()).right());
            QTest::mouseClick(p_box->okButton(), Qt::LeftButton);
        });
        const ZoInputBoxResult result =
            execInputBox(nullptr, QStringLiteral("Password"), QStringLiteral("The document is protected. Password:"),
                         QString(), false, -1, -1, Qt::PlainText, true, true);
        QCOMPARE(result.text, QStringLiteral("secret"));
        saveShot(shot, QStringLiteral("inputbox-%1.png").arg(scale));
    }

    // A box waiting over a window leaves the screen when that window is closed: where it
    // stood, the screen no longer shows it.
    void boxLeavesTheScreenWithItsWindow()
    {
        ZoCustomTitlebarWindow owner;
        owner.setWindowTitle(QStringLiteral("Owner"));
        owner.resize(700, 500);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QImage before, after;
        QRect place;
        bool closed = false;
        answerWhenShown<ZoMessageBox>([&](ZoMessageBox *p_box) {
            before = grabScreen();
            place = globalRect(p_box);
            QVERIFY(!ZoTest::pixelBounds(before, isDark, globalRect(p_box->textLabel())).isEmpty());
            QPointer<ZoMessageBox> box(p_box);
            owner.close();
            QTRY_VERIFY_WITH_TIMEOUT(!box || !box->isVisible(), 10000);
            closed = true;
            // The X server has taken both windows away once a grab shows the box's place
            // changed nearly all over.
            auto unchanged = [&] {
                after = grabScreen();
                int same = 0;
                for (int y = place.top(); y <= place.bottom(); ++y)
                    for (int x = place.left(); x <= place.right(); ++x)
                        same += before.pixel(x, y) == after.pixel(x, y) ? 1 : 0;
                return same * 10 > place.width() * place.height();
            };
            QTRY_VERIFY_WITH_TIMEOUT(!unchanged(), 10000);
        });
        QCOMPARE(execMessageBox(&owner, QStringLiteral("Error"), QStringLiteral("The file could not be opened."),
                                ZoMessageBoxOk, ZoMessageBoxError),
                 0);
        QVERIFY(closed);
        saveShot(before, QStringLiteral("messagebox-over-window.png"));
        saveShot(after, QStringLiteral("messagebox-after-window-closed.png"));
    }

private:
    // Runs p_look on the box once it is shown and painted.
    template <typename Box>
    void answerWhenShown(std::function<void(Box *)> p_look)
    {
        auto *timer = new QTimer(this);
        timer->setInterval(50);
        connect(timer, &QTimer::timeout, this, [timer, p_look] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<Box *>(widget);
                if (box && box->isVisible() && QTest::qWaitForWindowExposed(box)) {
                    timer->stop();
                    timer->deleteLater();
                    QTest::qWait(200);
                    QPointer<Box> guard(box);
                    p_look(box);
                    // A failed check leaves the box open: closed here, the wait ends.
                    if (guard && guard->isVisible())
                        guard->close();
                    return;
                }
            }
        });
        timer->start();
    }
};

// The application object gives the boxes the program's style sheets.
ZO_TEST_MAIN(TstZoMessageBoxShots)

#include "tst_zomessageboxshots.moc"
