// The message, input and choice boxes answered as a user answers them: which flag or text
// each answer returns, the keys that answer, the "Do not show again" flag, links that are
// never opened, the engine's suspension while a box waits (also nested), and a box whose
// parent goes away under it or ends.
#include "pdf/zopdflibrary.h"
#include "widgets/messagebox/zomessagebox.h"
#include "widgets/messagebox/zomessageboxes.h"
#include "widgets/messagebox/zomessagechoicebox.h"
#include "widgets/messagebox/zomessageinputbox.h"
#include "widgets/window/zocustomtitlebar.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// The open box of a class, once it is shown.
template <typename Box>
Box *openBox()
{
    // topLevelWidgets() also lists hidden widgets, so a box already answered but not yet deleted
    // is passed over. With two visible boxes of one class the first found would win, so the nested
    // test uses two different classes.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<Box *>(widget);
        if (box && box->isVisible())
            return box;
    }
    return nullptr;
}

// Runs p_answer on the box as soon as it is open, as a user would answer it.
template <typename Box>
void answer(std::function<void(Box *)> p_answer)
{
    // The exec functions block until the box is answered, so answer() has to be called before
    // them. It returns at once, and the timer fires later inside the event loop of the wait. It
    // polls until a box of the class appears, so a timer whose box never opened would answer the
    // next box of that class.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, p_answer] {
        if (Box *box = openBox<Box>()) {
            // Stopped before p_answer runs, because p_answer may itself run an event loop, and
            // another tick there would answer the box a second time. deleteLater() rather than
            // delete: this lambda belongs to the timer's connection and is still running.
            timer->stop();
            timer->deleteLater();
            // p_answer may destroy the box, for example by deleting its parent. The guard then
            // turns null and the check below does not touch a dead object.
            QPointer<Box> guard(box);
            p_answer(box);
            // A failed check leaves the box open: closed here, the wait ends.
            if (guard && guard->isVisible() && !guard->isHidden())
                QTimer::singleShot(2000, guard.data(), [guard] {
                    // The answer has two seconds to take effect before the box is closed. The box
                    // is also the context object of the singleShot, so nothing fires if it is
                    // deleted earlier.
                    if (guard && guard->isVisible())
                        guard->close();
                });
        }
    });
    timer->start();
}

// Needs a ZoCustomTitlebar below p_box and in it a push button named "closeButton"; both lookups
// are used without a null check.
void closeByTitleBar(QWidget *p_box)
{
    auto *bar = p_box->findChild<ZoCustomTitlebar *>();
    QTest::mouseClick(bar->findChild<QPushButton *>(QStringLiteral("closeButton")), Qt::LeftButton);
}

// The state is read from ZoPDFLibrary::instance(), not from a box, so a suspension left behind by
// one test would show up in the next. That is why tests check for false after their boxes are
// gone.
bool renderingSuspended()
{
    return ZoPDFLibrary::instance()->isRenderingSuspended();
}

bool scriptsSuspended()
{
    return ZoPDFLibrary::instance()->isScriptPumpSuspended();
}

} // namespace

// Qt Test runs each private slot as a test and calls a slot once per row of its "_data" partner.
// The waiting tests share one pattern: arm answer() with a lambda, call the blocking exec
// function, then compare what it returned. A QVERIFY or QCOMPARE that fails inside such a lambda
// leaves only the lambda, so the exec call still needs the fallback in answer() to return.
class TstZoMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void scriptedAnswers_data()
    {
        // The buttons are a sum of flags. For example 14 is 2 + 4 + 8 for Cancel, Yes and No, 56
        // is 8 + 16 + 32 for No, Allow and Always allow, and 66 is 2 + 64 for Cancel and Retry.
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("action"); // a button flag, "close", "return", "escape", "menu"
        QTest::addColumn<int>("result");

        QTest::newRow("OK") << int(ZoMessageBoxOk) << "1" << int(ZoMessageBoxOk);
        QTest::newRow("Yes, No, Cancel: No") << 14 << "8" << int(ZoMessageBoxNo);
        QTest::newRow("Yes, No, Cancel: Cancel") << 14 << "2" << int(ZoMessageBoxCancel);
        QTest::newRow("No, Allow, Always allow: Always allow") << 56 << "32" << int(ZoMessageBoxAlwaysAllow);
        QTest::newRow("Retry, Cancel: Retry") << 66 << "64" << int(ZoMessageBoxRetry);
        // Closing without a button returns 0, which is no button's flag, so a caller can tell it
        // from a click. It is the same with no buttons at all and through the system menu.
        QTest::newRow("Yes, No: title bar close") << 12 << "close" << 0;
        QTest::newRow("no buttons: title bar close") << 0 << "close" << 0;
        QTest::newRow("Yes, No: system menu close") << 12 << "menu" << 0;
        QTest::newRow("Yes, No, Cancel: Return is Yes") << 14 << "return" << int(ZoMessageBoxYes);
        // Allow and Always allow are both default buttons: Return must still answer.
        QTest::newRow("No, Allow, Always allow: Return is Allow") << 56 << "return" << int(ZoMessageBoxAllow);
        // Escape prefers Cancel. Without a Cancel button, as in the next row, it falls to No.
        QTest::newRow("Yes, No, Cancel: Escape is Cancel") << 14 << "escape" << int(ZoMessageBoxCancel);
        QTest::newRow("Yes, No: Escape is No") << 12 << "escape" << int(ZoMessageBoxNo);
    }

    void scriptedAnswers()
    {
        QFETCH(int, buttons);
        QFETCH(QString, action);
        QFETCH(int, result);
        answer<ZoMessageBox>([action](ZoMessageBox *p_box) {
            // toInt() fails on the words, so one column holds both kinds of action: "8" clicks the
            // button with flag 8, while "close" or "escape" goes on to the branches below.
            bool isFlag = false;
            const int flag = action.toInt(&isFlag);
            if (isFlag)
                QTest::mouseClick(p_box->button(flag), Qt::LeftButton);
            else if (action == "close")
                closeByTitleBar(p_box);
            else if (action == "menu")
                p_box->executeSystemCommand(ZoSystemMenuWindowInterface::SystemClose);
            else {
                // Keys reach the box's shortcuts once it is the active window.
                QVERIFY(QTest::qWaitForWindowActive(p_box));
                QTest::keyClick(p_box, action == "return" ? Qt::Key_Return : Qt::Key_Escape);
            }
        });
        QCOMPARE(execMessageBox(nullptr, QStringLiteral("Question"), QStringLiteral("Go on?"), buttons,
                                ZoMessageBoxQuestion),
                 result);
        // The box is released once the answer is in.
        QTRY_VERIFY(!openBox<ZoMessageBox>());
    }

    void buttonsInTheirOrder()
    {
        // 127 is 1 + 2 + 4 + 8 + 16 + 32 + 64, so all seven buttons are present. The search starts
        // at contentWidget() to keep the title bar's buttons out of the list.
        ZoMessageBox box(nullptr, "t", "x", 127, ZoMessageBoxNoIcon);
        QStringList texts;
        for (const QPushButton *button : box.contentWidget()->findChildren<QPushButton *>())
            texts << button->text();
        // The order is not that of the flag values: No (8) and Cancel (2) come last, after Retry
        // (64).
        QCOMPARE(texts, QStringList({"OK", "Yes", "Allow", "Always allow", "Retry", "No", "Cancel"}));
        // Only one of them is the default and answers Return.
        int defaults = 0, returns = 0;
        for (const QPushButton *button : box.contentWidget()->findChildren<QPushButton *>()) {
            defaults += button->isDefault();
            // Qt treats a key sequence shared by two enabled shortcuts as ambiguous and clicks
            // neither button, so exactly one button may carry Return even where several could be
            // the default.
            returns += button->shortcut() == QKeySequence(Qt::Key_Return);
        }
        QCOMPARE(defaults, 1);
        QCOMPARE(returns, 1);
        QVERIFY(box.button(ZoMessageBoxOk)->isDefault());
        // The title bar offers only closing.
        QVERIFY(!box.canMaximize());
        QVERIFY(!box.canMinimize());
        QVERIFY(!box.canFullScreen());
        QVERIFY(!box.isResizable());
        QCOMPARE(box.windowModality(), Qt::ApplicationModal);
    }

    void iconAndTextArea_data()
    {
        QTest::addColumn<int>("icon");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("scrollable");
        QTest::addColumn<bool>("hasIconLabel");
        QTest::addColumn<bool>("iconShown");
        QTest::addColumn<int>("width");
        // A size of 0 by 0 asks for no particular size and gives the width of 300.
        QTest::newRow("no icon, default width") << 0 << QSize(0, 0) << false << false << false << 300;
        QTest::newRow("error icon") << int(ZoMessageBoxError) << QSize(0, 0) << false << true << true << 300;
        // An icon value without a picture still gets its label, only with a null pixmap. Without
        // an icon (0) there is no label at all.
        QTest::newRow("unknown icon leaves an empty place") << 9 << QSize(0, 0) << false << true << false << 300;
        QTest::newRow("scroll area 500 wide") << 1 << QSize(500, 0) << true << true << true << 500;
        // A height above 0 becomes the upper limit of the text area; the width is fixed at the 400
        // asked for.
        QTest::newRow("text 400 by 80") << 1 << QSize(400, 80) << false << true << true << 400;
    }

    void iconAndTextArea()
    {
        QFETCH(int, icon);
        QFETCH(QSize, size);
        QFETCH(bool, scrollable);
        QFETCH(bool, hasIconLabel);
        QFETCH(bool, iconShown);
        QFETCH(int, width);
        // Sixty lines are far more than the scroll area shows at once, so its vertical scroll bar
        // has to appear.
        const QString longText = QStringLiteral("A line of an error list.\n").repeated(60);
        ZoMessageBox box(nullptr, "t", longText, ZoMessageBoxOk, icon, size, scrollable);
        const auto *iconLabel = box.findChild<QLabel *>(QStringLiteral("iconLabel"));
        QCOMPARE(iconLabel != nullptr, hasIconLabel);
        if (iconLabel) {
            QCOMPARE(!iconLabel->pixmap(Qt::ReturnByValue).isNull(), iconShown);
            // The hint stays 64 by 64 even when the pixmap is null, which keeps the icon's place
            // free in the layout.
            QCOMPARE(iconLabel->sizeHint(), QSize(64, 64));
        }
        auto *scroll = box.findChild<QScrollArea *>();
        QCOMPARE(scroll != nullptr, scrollable);
        // The width is set on the outermost text widget: the scroll area if there is one,
        // otherwise the label itself. Equal minimum and maximum make it a fixed width.
        const QWidget *area = scroll ? static_cast<QWidget *>(scroll) : box.textLabel();
        QCOMPARE(area->minimumWidth(), width);
        QCOMPARE(area->maximumWidth(), width);
        if (size.height() > 0)
            QCOMPARE(area->maximumHeight(), size.height());
        if (scroll) {
            // The scroll bar's visibility is settled only when the box is shown and laid out, so
            // this part needs a real window.
            box.show();
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            QTRY_VERIFY(scroll->verticalScrollBar()->isVisible());
            // QScrollArea::setWidget() moves its widget under the viewport, so this parent proves
            // that the label is what scrolls.
            QCOMPARE(box.textLabel()->parentWidget(), scroll->viewport());
        }
    }

    void doNotShowAgain_data()
    {
        QTest::addColumn<bool>("initial");
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<bool>("expected");
        // The check box starts unchecked even when the flag is true, and an untouched box must not
        // write that back: true stays true.
        QTest::newRow("untouched keeps true") << true << "" << true;
        QTest::newRow("untouched keeps false") << false << "" << false;
        QTest::newRow("checked") << false << "c" << true;
        // Each "c" is one click. Two clicks check and uncheck the box, so a flag that began as
        // true ends as false: the clicks are written to it, not just a final "checked".
        QTest::newRow("checked and unchecked") << true << "cc" << false;
    }

    void doNotShowAgain()
    {
        QFETCH(bool, initial);
        QFETCH(QString, clicks);
        QFETCH(bool, expected);
        bool flag = initial;
        answer<ZoMessageBox>([clicks](ZoMessageBox *p_box) {
            QCheckBox *check = p_box->doNotShowAgainCheckBox();
            QVERIFY(check && !check->isChecked());
            QCOMPARE(check->text(), QStringLiteral("Do not show again"));
            for (int i = 0; i < clicks.size(); ++i)
                check->click();
            QTest::mouseClick(p_box->button(ZoMessageBoxOk), Qt::LeftButton);
        });
        // The plain pointer to the local flag stays valid because this call does not return before
        // the box is answered.
        QCOMPARE(execMessageBox(nullptr, "Note", "Text", ZoMessageBoxOk, ZoMessageBoxInformation, QSize(0, 0),
                                false, Qt::PlainText, -1, true, &flag),
                 int(ZoMessageBoxOk));
        QCOMPARE(flag, expected);
        QTRY_VERIFY(!openBox<ZoMessageBox>());
    }

    void shownBoxSharesItsFlag()
    {
        // showMessageBox() returns while the box is still open, so the flag is passed as a
        // shared_ptr instead of a pointer to a local variable.
        auto flag = std::make_shared<bool>(false);
        QPointer<ZoMessageBox> box = showMessageBox(nullptr, "Sending", "Please wait", 0, ZoMessageBoxInformation,
                                                    QSize(0, 0), false, Qt::PlainText, -1, true, flag);
        QVERIFY(box && box->isVisible());
        // A property that was never set reads as an invalid QVariant, for which isNull() is true.
        QVERIFY(box->doNotShowAgainCheckBox()->property("result-ptr").isNull());
        QSignalSpy changes(box.data(), &ZoMessageBox::sDoNotShowAgainChanged);
        box->doNotShowAgainCheckBox()->click();
        QVERIFY(*flag);
        QCOMPARE(changes.size(), 1);
        // Nothing suspended: the caller's work goes on while the notice shows.
        QVERIFY(!renderingSuspended());
        // Closing and releasing are separate steps for a box shown without waiting, and the caller
        // does both. QTRY_VERIFY runs the event loop in which the deferred delete happens and the
        // QPointer turns null.
        box->close();
        box->deleteLater();
        QTRY_VERIFY(!box);
        QVERIFY(*flag);
    }

    void linksAreNeverOpened()
    {
        ZoMessageBox box(nullptr, "t", "<a href=\"file:///etc/passwd\">a link</a>", ZoMessageBoxOk,
                         ZoMessageBoxNoIcon);
        // With openExternalLinks off, QLabel reports a clicked link through linkActivated instead
        // of opening it.
        QVERIFY(!box.textLabel()->openExternalLinks());
        QSignalSpy links(&box, &ZoMessageBox::sLinkActivated);
        // Emitting the label's signal stands in for a click on the link. The box must pass it on
        // as its own sLinkActivated, once.
        emit box.textLabel()->linkActivated(QStringLiteral("file:///etc/passwd"));
        QCOMPARE(links.size(), 1);
        // Plain text shows markup as it stands.
        ZoMessageBox plain(nullptr, "t", "<b>not bold</b>", ZoMessageBoxOk, ZoMessageBoxNoIcon, QSize(0, 0), false,
                           Qt::PlainText);
        QCOMPARE(plain.textLabel()->textFormat(), Qt::PlainText);
    }

    // While a box waits no page renders and no script runs; a box opened from inside the
    // wait keeps both suspended until the outer one is answered too.
    void suspendedWhileWaitingNested()
    {
        QVERIFY(!renderingSuspended());
        QVERIFY(!scriptsSuspended());
        QList<bool> seen;
        int innerResult = -1;
        // The locals are captured by reference here and in the lambdas inside. That holds because
        // execMessageBox() below keeps this function waiting until the outer box is answered.
        answer<ZoMessageBox>([&](ZoMessageBox *p_outer) {
            // The first of three readings: outer box waiting, inner box waiting, and inner box
            // answered with the outer still waiting. The third fails if the end of the inner wait
            // lifts the suspension of the outer one.
            seen << (renderingSuspended() && scriptsSuspended());
            // The inner question, asked while the outer one waits.
            QTimer::singleShot(0, [&, p_outer] {
                // By now the outer answer has returned and the two-second fallback in answer() is
                // running for the outer box, so the inner exchange has to be over before that.
                // p_outer is captured by value because the parameter it comes from no longer
                // exists.
                answer<ZoMessageInputBox>([&](ZoMessageInputBox *p_inner) {
                    seen << (renderingSuspended() && scriptsSuspended());
                    p_inner->lineEdit()->setText(QStringLiteral("secret"));
                    QTest::mouseClick(p_inner->okButton(), Qt::LeftButton);
                });
                const ZoInputBoxResult inner = execInputBox(p_outer, "Password", "Enter it", QString(), false, -1, -1,
                                                            Qt::PlainText, true);
                // "secret" gives 6. A 0 would mean the inner box was cancelled, and the initial -1
                // that it was never answered.
                innerResult = inner.cancelled ? 0 : inner.text.size();
                seen << (renderingSuspended() && scriptsSuspended());
                QTest::mouseClick(p_outer->button(ZoMessageBoxYes), Qt::LeftButton);
            });
        });
        QCOMPARE(execMessageBox(nullptr, "Outer", "Outer question", 12, ZoMessageBoxQuestion), int(ZoMessageBoxYes));
        QCOMPARE(seen, QList<bool>({true, true, true}));
        QCOMPARE(innerResult, 6);
        QVERIFY(!renderingSuspended());
        QVERIFY(!scriptsSuspended());
    }

    void parentGoneWhileWaiting()
    {
        // Created with new because the answer deletes it during the wait. The parent pointer must
        // not be used after the exec call.
        auto *parent = new ZoCustomTitlebarWindow;
        parent->show();
        // The box goes down with its parent in the middle of the wait. The exec function must
        // still return, with 0 as for a closed box, and lift the suspension.
        answer<ZoMessageBox>([parent](ZoMessageBox *) { delete parent; });
        QCOMPARE(execMessageBox(parent, "t", "x", ZoMessageBoxOk, ZoMessageBoxNoIcon), 0);
        QVERIFY(!renderingSuspended());
    }

    // The box asked over a window goes when that window ends, answered as by its close
    // button; a minimized window has not ended, and its box still waits for the user.
    void boxGoesWithItsWindow_data()
    {
        QTest::addColumn<QString>("box"); // message, input, choice
        QTest::addColumn<QString>("end"); // close, hide, minimize
        QTest::addColumn<bool>("stays");
        QTest::newRow("message box, window closed") << "message" << "close" << false;
        QTest::newRow("message box, window hidden") << "message" << "hide" << false;
        QTest::newRow("message box, window minimized") << "message" << "minimize" << true;
        QTest::newRow("input box, window closed") << "input" << "close" << false;
        QTest::newRow("choice box, window closed") << "choice" << "close" << false;
    }

    void boxGoesWithItsWindow()
    {
        QFETCH(QString, box);
        QFETCH(QString, end);
        QFETCH(bool, stays);
        ZoCustomTitlebarWindow owner;
        owner.resize(300, 200);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        bool stillOpen = false;
        // Taking a QWidget pointer lets the same lambda serve the three box classes, since a
        // pointer to each of them converts to it.
        auto endOwner = [&](QWidget *p_box) {
            if (end == "close")
                owner.close();
            else if (end == "hide")
                owner.hide();
            else
                owner.showCustomMinimized();
            // From here on "box" is the widget and hides the QString of the same name that holds
            // the row's kind of box.
            QPointer<QWidget> box(p_box);
            // Delivers events already posted when the window ended, so that stillOpen is not read
            // before a box that closes through such an event has done so.
            QCoreApplication::sendPostedEvents();
            stillOpen = box && box->isVisible();
            // The user answers a box that stayed; one that went gives the answer it gave.
            if (stillOpen) {
                // Only a message box is answered here, because the one row in which the box stays
                // uses that kind. Another kind that stayed open would be left to the fallback in
                // answer().
                if (auto *message = qobject_cast<ZoMessageBox *>(box.data()))
                    message->button(ZoMessageBoxOk)->click();
            }
        };
        if (box == "message") {
            answer<ZoMessageBox>(endOwner);
            QCOMPARE(execMessageBox(&owner, "t", "x", ZoMessageBoxOk, ZoMessageBoxError),
                     stays ? int(ZoMessageBoxOk) : 0);
        } else if (box == "input") {
            answer<ZoMessageInputBox>(endOwner);
            const ZoInputBoxResult result = execInputBox(&owner, "Input", "Enter:", QStringLiteral("start"));
            QVERIFY(result.cancelled);
            // The initial text "start" is not handed back: a cancelled box returns an empty text.
            QCOMPARE(result.text, QString());
        } else {
            answer<ZoMessageChoiceBox>(endOwner);
            // Index 1 is chosen from the beginning, and closing the window still counts as
            // cancelled rather than as that choice.
            const ZoChoiceBoxResult result = execChoiceBox(&owner, "Choose", "Which?", {"a", "b"}, true, 1);
            QVERIFY(result.cancelled);
        }
        QCOMPARE(stillOpen, stays);
        QVERIFY(!openBox<ZoMessageBox>() && !openBox<ZoMessageInputBox>() && !openBox<ZoMessageChoiceBox>());
        QVERIFY(!renderingSuspended());
    }

    // A box shown without waiting goes with its window too; its caller still releases it.
    void shownBoxGoesWithItsWindow()
    {
        ZoCustomTitlebarWindow owner;
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QPointer<ZoMessageBox> box = showMessageBox(&owner, "t", "x", ZoMessageBoxOk, ZoMessageBoxWarning);
        QVERIFY(box->isVisible());
        owner.close();
        // The QPointer is read directly here, so the box must still exist after its window closed;
        // hiding it may take a turn of the event loop.
        QTRY_VERIFY(!box->isVisible());
        QCOMPARE(box->result(), 0);
        // Deleted before owner leaves its scope, while the box is still the caller's to release.
        delete box;
    }

    void inputBox_data()
    {
        QTest::addColumn<bool>("multiLine");
        QTest::addColumn<bool>("password");
        QTest::addColumn<bool>("passwordSwitch");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("action"); // ok, cancel, close
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("text");
        QTest::newRow("one line, OK") << false << false << false << -1 << "abc" << "ok" << false << "abc";
        QTest::newRow("one line, empty OK") << false << false << false << -1 << "" << "ok" << false << "";
        // Eight characters typed against a limit of 5 leave the first five, "abcde".
        QTest::newRow("one line, limit 5") << false << false << false << 5 << "abcdefgh" << "ok" << false << "abcde";
        // QPlainTextEdit has no length limit of its own, so the box has to cut the text. Fifteen
        // characters set at once come back as the first ten.
        QTest::newRow("several lines, limit 10") << true << false << false << 10 << "123456789012345" << "ok" << false
                                                 << "1234567890";
        // What was typed is dropped on cancelling: "abc" comes back as an empty text.
        QTest::newRow("cancelled") << false << false << false << -1 << "abc" << "cancel" << true << "";
        QTest::newRow("closed by the title bar") << true << false << false << -1 << "typed" << "close" << true << "";
        QTest::newRow("password") << false << true << false << -1 << "pw" << "ok" << false << "pw";
        QTest::newRow("password with switch") << false << true << true << -1 << "pw" << "ok" << false << "pw";
        // A field of several lines has no hidden mode, so both password flags have no effect and
        // there is no switch.
        QTest::newRow("several lines ignore the password") << true << true << true << -1 << "a" << "ok" << false << "a";
    }

    void inputBox()
    {
        QFETCH(bool, multiLine);
        QFETCH(bool, password);
        QFETCH(bool, passwordSwitch);
        QFETCH(int, maxLength);
        QFETCH(QString, typed);
        QFETCH(QString, action);
        QFETCH(bool, cancelled);
        QFETCH(QString, text);
        answer<ZoMessageInputBox>([=](ZoMessageInputBox *p_box) {
            QCOMPARE(p_box->plainTextEdit() != nullptr, multiLine);
            QCOMPARE(p_box->lineEdit() != nullptr, !multiLine);
            if (p_box->lineEdit()) {
                QCOMPARE(p_box->lineEdit()->echoMode(), password ? QLineEdit::Password : QLineEdit::Normal);
                QCOMPARE(p_box->lineEdit()->text(), QStringLiteral("start"));
                // The initial text is removed first, otherwise the typed keys would be added to
                // "start" and the expected results would not match.
                p_box->lineEdit()->clear();
                QTest::keyClicks(p_box->lineEdit(), typed);
            } else {
                // Pasted at once, as a paste arrives.
                p_box->plainTextEdit()->setPlainText(typed);
            }
            // The switch needs three things together: a password, the request for a switch, and a
            // single line.
            QCOMPARE(p_box->passwordSwitch() != nullptr, password && passwordSwitch && !multiLine);
            if (p_box->passwordSwitch()) {
                // The first click shows the password and the second hides it again, so both
                // directions are tested.
                p_box->passwordSwitch()->click();
                QCOMPARE(p_box->lineEdit()->echoMode(), QLineEdit::Normal);
                p_box->passwordSwitch()->click();
                QCOMPARE(p_box->lineEdit()->echoMode(), QLineEdit::Password);
            }
            if (action == "ok")
                QTest::mouseClick(p_box->okButton(), Qt::LeftButton);
            else if (action == "cancel")
                QTest::mouseClick(p_box->cancelButton(), Qt::LeftButton);
            else
                closeByTitleBar(p_box);
        });
        const ZoInputBoxResult result = execInputBox(nullptr, "Input", "Enter:", QStringLiteral("start"), multiLine, 2,
                                                     maxLength, Qt::PlainText, password, passwordSwitch);
        QCOMPARE(result.cancelled, cancelled);
        QCOMPARE(result.text, text);
    }

    void choiceBox_data()
    {
        QTest::addColumn<bool>("listMode");
        QTest::addColumn<int>("initial");
        QTest::addColumn<int>("pick");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("chosen");
        // An initial or pick of -1 means none. The "initial kept" row picks nothing and returns
        // its initial 1.
        QTest::newRow("list, pick 2") << true << -1 << 2 << false << 2;
        QTest::newRow("list, initial kept") << true << 1 << -1 << false << 1;
        QTest::newRow("radio, pick 0") << false << -1 << 0 << false << 0;
        QTest::newRow("radio, initial changed") << false << 2 << 1 << false << 1;
        // Row 2 is picked before cancelling, yet the index returned is -1, neither the pick nor
        // the initial 1.
        QTest::newRow("cancelled") << true << 1 << 2 << true << -1;
    }

    void choiceBox()
    {
        QFETCH(bool, listMode);
        QFETCH(int, initial);
        QFETCH(int, pick);
        QFETCH(bool, cancel);
        QFETCH(int, chosen);
        answer<ZoMessageChoiceBox>([=](ZoMessageChoiceBox *p_box) {
            // OK is enabled only once something is chosen, so a box opened without an initial
            // choice cannot be accepted empty.
            QCOMPARE(p_box->okButton()->isEnabled(), initial >= 0);
            if (pick >= 0) {
                // List rows and radio buttons are both addressed by option index. For radio
                // buttons this relies on findChildren() returning them in the order of the
                // options.
                if (listMode)
                    p_box->findChild<QListWidget *>()->setCurrentRow(pick);
                else
                    p_box->findChildren<QRadioButton *>().at(pick)->click();
                QVERIFY(p_box->okButton()->isEnabled());
            }
            // The option starts unchecked and is clicked once in every row, so it comes back as
            // true after OK. After Cancel it must come back as false although it was checked.
            p_box->optionCheckBox()->click();
            QTest::mouseClick(cancel ? p_box->findChild<QPushButton *>(QStringLiteral("cancelButton"))
                                     : p_box->okButton(),
                              Qt::LeftButton);
        });
        const ZoChoiceBoxResult result =
            execChoiceBox(nullptr, "Choose", "Which one?", {"first", "second", "third"}, listMode, initial, "Remember");
        QCOMPARE(result.cancelled, cancel);
        QCOMPARE(result.chosenIndex, chosen);
        QCOMPARE(result.optionChecked, !cancel);
    }
};

// Supplies main() with a QApplication, which the widgets need. The class with Q_OBJECT is declared
// in this source file, so its moc output has to be included after it.
QTEST_MAIN(TstZoMessageBox)
#include "tst_zomessagebox.moc"
