// The decision before an action: a decision the document view remembers, then the kind's
// setting, then the question; and, with this check installed in the view, what a
// remembered "allow" of launches still does not reach.
#include "app/zosettingvalue.h"
#include "forms/zopdfactionsecuritycheckwidget.h"
#include "forms/zopdfjavascriptsecuritycheckwidget.h"
#include "tests/view/viewtesthelpers.h"
#include "view/zopdfactionsecuritygate.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <algorithm>

using namespace ZoViewTest;

namespace {

// The order matters: kind k is looked up at index k - 1, so kind 4 reads "security/launch_action"
// at index 3. A reordered list would store a row's value under the wrong kind and shuffle the
// digits that storedDigits() returns.
const QStringList kindKeys = {QStringLiteral("security/goto_action"),   QStringLiteral("security/remote_goto_action"),
                              QStringLiteral("security/uri_action"),    QStringLiteral("security/launch_action"),
                              QStringLiteral("security/named_action"),  QStringLiteral("security/reset_form_action")};
const QString javaScriptKey = QStringLiteral("security/javascript");

// Back to the key table's defaults, with p_kind's key (or JavaScript's, for kind 0) at
// p_stored when that is not -1.
void resetSettings(int p_kind, int p_stored)
{
    // The settings outlive a data row, so the seven keys are cleared before one is set; a row that
    // denies all kinds forever would otherwise leave six 2s for the next one.
    for (const QString &key : kindKeys + QStringList{javaScriptKey})
        zoSetFallbackSettingValue(key, QVariant());
    // -1 stands for "nothing stored" because 0 is a real value, the one that asks. p_kind has to
    // lie within 0 to 6, as at() accepts no index past the list.
    if (p_stored != -1)
        zoSetFallbackSettingValue(p_kind ? kindKeys.at(p_kind - 1) : javaScriptKey, p_stored);
}

// The stored decisions of kinds 1 to 6 as digits between blanks.
QString storedDigits()
{
    QStringList digits;
    for (const QString &key : kindKeys)
        digits << QString::number(zoSettingValue(key).toInt());
    return digits.join(QLatin1Char(' '));
}

// The decisions the view holds, in the same digit form as storedDigits(), so that a row can state
// both places side by side. 0 means nothing is remembered, 1 allow, 2 deny.
QString rememberedDigits(ZoPDFDocumentView *p_view)
{
    QStringList digits;
    for (int kind = 1; kind <= 6; ++kind)
        digits << QString::number(p_view->rememberedActionDecision(kind));
    return digits.join(QLatin1Char(' '));
}

// Answers the next security question the way a user would: "allow" or "deny" choose the
// radio button, the remembering and (for actions) "for all", then press OK; "return" and
// "esc" press those keys on the question as it opened; "cancel" presses Cancel and "close"
// closes the window by its title bar, both after choosing allow, forever and for all.
class QuestionAnswerer : public QObject
{
public:
    // p_remember is an index of the remembering combo box: 0 for this once, 1 until the document
    // closes, 2 forever. The object has to exist before the check is called, because the check
    // returns only with a decision and the timer has to answer while it waits.
    QuestionAnswerer(const QString &p_answer, int p_remember, bool p_forAll)
        : answer(p_answer), remember(p_remember), forAll(p_forAll)
    {
        timer.setInterval(10);
        // The question does not exist yet when the answerer is made, so the timer looks for it
        // repeatedly. It goes on running after an answer, which is how a second question gets
        // answered and counted too.
        connect(&timer, &QTimer::timeout, this, [this] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *window = qobject_cast<ZoCustomTitlebarWindow *>(widget);
                // The OK button inside the content tells a question apart from other windows of
                // the same class.
                if (window && window->isVisible() && window->contentWidget()
                    && window->contentWidget()->findChild<QPushButton *>(QStringLiteral("okButton")))
                    answerQuestion(window);
            }
        });
        timer.start();
    }

    // What each question showed when it opened.
    QStringList descriptions;
    QStringList titles;
    int asked = 0;
    bool allowPreselected = false;
    bool forAllOffered = false;
    bool windowModal = false;

private:
    void answerQuestion(ZoCustomTitlebarWindow *p_window)
    {
        QWidget *content = p_window->contentWidget();
        const bool keyAnswer = answer == QLatin1String("return") || answer == QLatin1String("esc");
        // The mark on the window keeps a question that is still open at the next tick from being
        // counted twice. After that first visit only the key answers act again, since their first
        // press may have come too early.
        if (p_window->property("zoTestSeen").toBool()) {
            // A key reaches the buttons' shortcuts once the window has become active.
            if (keyAnswer)
                pressKey(p_window);
            return;
        }
        p_window->setProperty("zoTestSeen", true);
        ++asked;
        titles << p_window->windowTitle();
        if (auto *label = content->findChild<QLabel *>(QStringLiteral("actionDescriptionLabel")))
            descriptions << label->text();
        auto *allow = content->findChild<QRadioButton *>(QStringLiteral("allowRadioButton"));
        auto *deny = content->findChild<QRadioButton *>(QStringLiteral("notAllowRadioButton"));
        auto *combo = content->findChild<QComboBox *>(QStringLiteral("rememberComboBox"));
        auto *all = content->findChild<QCheckBox *>(QStringLiteral("forAllCheckBox"));
        // Also true when neither button is checked, so a test that expects false demands that
        // "deny" is checked and "allow" is not.
        allowPreselected = allow->isChecked() || !deny->isChecked();
        // Read before the combo box is touched, because choosing to remember is what enables the
        // box. The null test covers a question that has no such box.
        forAllOffered = all && all->isEnabled();
        // Despite its name the flag records application modality; a window with Qt::WindowModal
        // would give false.
        windowModal = p_window->windowModality() == Qt::ApplicationModal;
        // The key answers leave the controls alone, so Return is tried against the choices the
        // question opened with.
        if (keyAnswer) {
            pressKey(p_window);
            return;
        }
        // "cancel" and "close" click allow as well. If either of them let the chosen values
        // through, the action would be allowed and the row would fail.
        const bool allowing = answer != QLatin1String("deny");
        (allowing ? allow : deny)->click();
        const bool refusing = answer == QLatin1String("cancel") || answer == QLatin1String("close");
        // A refusal selects "forever" whatever the row says, so a leak would show up in the stored
        // digits. The row "Cancel refuses, remembers nothing" has 0 in its column, yet index 2 is
        // chosen here.
        combo->setCurrentIndex(refusing ? 2 : remember);
        // Follows the combo box, as it must for a user: the box is enabled only while the decision
        // is remembered.
        if (all)
            all->setChecked(refusing || forAll);
        if (answer == QLatin1String("close"))
            p_window->close();
        else
            content->findChild<QPushButton *>(refusing ? QStringLiteral("cancelButton") : QStringLiteral("okButton"))
                ->click();
    }

    void pressKey(ZoCustomTitlebarWindow *p_window)
    {
        // Shortcuts work only in the active window, and activation may take effect later than this
        // call. A press that comes to nothing is repeated at the next tick through the branch for
        // windows already seen.
        QApplication::setActiveWindow(p_window);
        QTest::keyClick(p_window->contentWidget(),
                        answer == QLatin1String("return") ? Qt::Key_Return : Qt::Key_Escape);
    }

    QString answer;
    int remember;
    bool forAll;
    QTimer timer;
};

// Stands in for the desktop and records what it would have opened. QDesktopServices calls its
// handler by slot name, so open() has to stay a slot taking one QUrl.
class UrlSpy : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl &p_url) { opened << p_url; }
};

} // namespace

class TstZoPDFActionSecurityCheckWidget : public QObject
{
    Q_OBJECT

private:
    // A member, so that the engine stays up for the whole run. When initTestCase() finds that it
    // did not start, QtTest runs none of the test functions.
    ZoPdfTest::EngineScope engine;

private slots:
    void initTestCase() { QVERIFY(engine.started); }

    void decisions_data()
    {
        // In "remembered" 0 means none, and in "stored" -1 leaves the default in place. The two
        // "After" columns show where a decision was written: in the view, in the settings or in
        // neither.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("remembered");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("remember");
        QTest::addColumn<bool>("forAll");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("rememberedAfter");
        QTest::addColumn<QString>("storedAfter");
        // Kinds 1 to 6 as digits between blanks; the defaults store 1 for go-to and 0 (ask) for the others.
        const QString none = QStringLiteral("0 0 0 0 0 0");
        const QString defaults = QStringLiteral("1 0 0 0 0 0");
        // An answerer also runs for the rows that expect no question, so an unexpected one is
        // answered and fails the count instead of blocking the run.
        QTest::newRow("go-to allowed by its default setting")
            << 1 << 0 << -1 << QString() << 0 << false << true << false << none << defaults;
        // The two sources disagree on purpose, here and in the next row, so the result tells which
        // one was followed: remembered 2 against stored 1 denies, remembered 1 against stored 2
        // allows.
        QTest::newRow("remembered deny beats a stored allow")
            << 3 << 2 << 1 << QString() << 0 << false << false << false << "0 0 2 0 0 0" << "1 0 1 0 0 0";
        QTest::newRow("remembered allow beats a stored deny")
            << 3 << 1 << 2 << QString() << 0 << false << true << false << "0 0 1 0 0 0" << "1 0 2 0 0 0";
        // Only 0 counts as "nothing remembered". The 7 is neither allow nor deny, and it must
        // refuse rather than fall through to the stored allow.
        QTest::newRow("remembered unknown value denies")
            << 3 << 7 << 1 << QString() << 0 << false << false << false << "0 0 7 0 0 0" << "1 0 1 0 0 0";
        QTest::newRow("stored deny") << 4 << 0 << 2 << QString() << 0 << false << false << false << none << "1 0 0 2 0 0";
        // The same rule for the settings: 5 is not 0, so nothing is asked, and it is not 1, so
        // nothing is allowed.
        QTest::newRow("stored unknown value denies")
            << 4 << 0 << 5 << QString() << 0 << false << false << false << none << "1 0 0 5 0 0";
        QTest::newRow("asked, allowed once") << 3 << 0 << -1 << "allow" << 0 << false << true << true << none << defaults;
        QTest::newRow("asked, denied once") << 3 << 0 << -1 << "deny" << 0 << false << false << true << none << defaults;
        QTest::newRow("Return with the defaults refuses")
            << 3 << 0 << -1 << "return" << 0 << false << false << true << none << defaults;
        QTest::newRow("Esc refuses, remembers nothing")
            << 4 << 0 << -1 << "esc" << 0 << false << false << true << none << defaults;
        QTest::newRow("Cancel refuses, remembers nothing")
            << 4 << 0 << -1 << "cancel" << 0 << false << false << true << none << defaults;
        QTest::newRow("title-bar close refuses, remembers nothing")
            << 5 << 0 << -1 << "close" << 0 << false << false << true << none << defaults;
        // "Until closed" is written to the view alone, at the fourth digit for kind 4; the next
        // row's "forever" is written to the settings alone and leaves the view at zeros.
        QTest::newRow("allow launches until closed")
            << 4 << 0 << -1 << "allow" << 1 << false << true << true << "0 0 0 1 0 0" << defaults;
        QTest::newRow("allow launches forever")
            << 4 << 0 << -1 << "allow" << 2 << false << true << true << none << "1 0 0 1 0 0";
        // Asked about kind 3 only, the answer reaches all six kinds, go-to included. Its stored 1
        // stays as it is here, because the decision lives in the view.
        QTest::newRow("deny all kinds until closed")
            << 3 << 0 << -1 << "deny" << 1 << true << false << true << "2 2 2 2 2 2" << defaults;
        // Here the stored 1 of go-to is overwritten too, so "1 0 0 0 0 0" becomes "2 2 2 2 2 2".
        QTest::newRow("deny all kinds forever")
            << 6 << 0 << -1 << "deny" << 2 << true << false << true << none << "2 2 2 2 2 2";
        // 0 and 7 lie just outside the valid kinds 1 to 6. The waiting answerer would say allow,
        // so the refusal has to come before any question.
        QTest::newRow("kind 0 refused unasked") << 0 << 0 << -1 << "allow" << 0 << false << false << false << none
                                                 << defaults;
        QTest::newRow("kind 7 refused unasked") << 7 << 0 << -1 << "allow" << 0 << false << false << false << none
                                                 << defaults;
    }

    void decisions()
    {
        QFETCH(int, kind);
        QFETCH(int, remembered);
        QFETCH(int, stored);
        QFETCH(QString, answer);
        QFETCH(int, remember);
        QFETCH(bool, forAll);
        QFETCH(bool, allowed);
        QFETCH(bool, asked);
        QFETCH(QString, rememberedAfter);
        QFETCH(QString, storedAfter);
        ViewFixture fixture(1);
        QVERIFY(fixture.isLoaded());
        // A kind outside 1 to 6 has no key of its own: 7 would index past the list and 0 would
        // select JavaScript's key. Such rows only get the defaults.
        resetSettings(kind >= 1 && kind <= 6 ? kind : 1, kind >= 1 && kind <= 6 ? stored : -1);
        if (remembered)
            fixture.documentView->setRememberedActionDecision(kind, remembered);
        QuestionAnswerer answerer(answer, remember, forAll);
        const QString target = QStringLiteral("<b>http://example.com/</b>");
        QCOMPARE(ZoPDFActionSecurityCheckWidget::checkAction(fixture.view, kind, target, fixture.documentView.get()),
                 allowed);
        QCOMPARE(answerer.asked, asked ? 1 : 0);
        QCOMPARE(rememberedDigits(fixture.documentView.get()), rememberedAfter);
        QCOMPARE(storedDigits(), storedAfter);
        if (asked) {
            // Comparing whole lists also fails when a second question was shown or when one came
            // without its description.
            QCOMPARE(answerer.titles, QStringList{QStringLiteral("Warning")});
            // This ties the label to actionText() for the same kind and target; the wording itself
            // is checked in theQuestionAsItOpens().
            QCOMPARE(answerer.descriptions, QStringList{ZoPDFActionSecurityCheckWidget::actionText(kind, target)});
            QVERIFY(!answerer.allowPreselected);
            QVERIFY(!answerer.forAllOffered);
            QVERIFY(answerer.windowModal);
        }
        // No question window is left behind.
        const auto noQuestionWindow = [] {
            const QWidgetList windows = QApplication::topLevelWidgets();
            return std::none_of(windows.cbegin(), windows.cend(),
                                [](QWidget *p_widget) { return qobject_cast<ZoCustomTitlebarWindow *>(p_widget); });
        };
        // Retried while events are processed, since a window that is deleted through the event
        // loop may still be listed right after the check returns.
        QTRY_VERIFY(noQuestionWindow());
        // A failed comparison returns before this line, which is why decisions() and javaScript()
        // also reset the settings at their start.
        resetSettings(1, -1);
    }

    // Remembering for the document without a document view has nowhere to go: the next
    // check asks again.
    void rememberingWithoutAViewAsksAgain()
    {
        // Kind 3 has the default 0, so it is asked about; kind 1 would be allowed by its default
        // and prove nothing.
        resetSettings(3, -1);
        QuestionAnswerer answerer(QStringLiteral("allow"), 1, true);
        QVERIFY(ZoPDFActionSecurityCheckWidget::checkAction(nullptr, 3, QStringLiteral("x"), nullptr));
        QVERIFY(ZoPDFActionSecurityCheckWidget::checkAction(nullptr, 3, QStringLiteral("x"), nullptr));
        QCOMPARE(answerer.asked, 2);
        // The decision without a home must not end up in the permanent settings instead, although
        // "for all" was chosen.
        QCOMPARE(storedDigits(), QStringLiteral("1 0 0 0 0 0"));
    }

    // The URI question names the address exactly as given, markup and all; "for all kinds"
    // is offered only while the decision is remembered.
    void theQuestionAsItOpens()
    {
        // The question is built directly and never shown. Enabled states, texts and the combo
        // box's signals work without a visible window.
        ZoPDFActionSecurityCheckWidget question(nullptr, 3, QStringLiteral("<i>x</i>"));
        auto *label = question.findChild<QLabel *>(QStringLiteral("actionDescriptionLabel"));
        QCOMPARE(label->text(),
                 QStringLiteral("This action will open the following website in your browser:\n\n<i>x</i>"));
        // With plain text the label shows the tags as characters. Rich text would render them and
        // hide part of the address from the reader.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        auto *combo = question.findChild<QComboBox *>(QStringLiteral("rememberComboBox"));
        auto *all = question.findChild<QCheckBox *>(QStringLiteral("forAllCheckBox"));
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->itemText(1), QStringLiteral("Rember decision until document is closed"));
        QVERIFY(!all->isEnabled());
        combo->setCurrentIndex(2);
        QVERIFY(all->isEnabled());
        // The box is ticked before going back to index 0, because it must be cleared as well as
        // disabled. Otherwise a tick the user can no longer change would stay in place.
        all->setChecked(true);
        combo->setCurrentIndex(0);
        QVERIFY(!all->isEnabled());
        QVERIFY(!all->isChecked());
        // An unknown kind yields an empty description. The temporary widget lives until the end of
        // the full expression, so the label is still valid when its text is read.
        QVERIFY(ZoPDFActionSecurityCheckWidget(nullptr, 9, QStringLiteral("t"))
                    .findChild<QLabel *>(QStringLiteral("actionDescriptionLabel"))
                    ->text()
                    .isEmpty());
    }

    void javaScript_data()
    {
        // The same scheme as in decisions_data(), without a kind and without "for all"; the two
        // results are single numbers since there is one script decision.
        QTest::addColumn<int>("remembered");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("remember");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("rememberedAfter");
        QTest::addColumn<int>("storedAfter");
        QTest::newRow("remembered deny beats a stored allow") << 2 << 1 << QString() << 0 << false << false << 2 << 1;
        QTest::newRow("stored allow") << 0 << 1 << QString() << 0 << true << false << 0 << 1;
        QTest::newRow("stored unknown value denies") << 0 << 4 << QString() << 0 << false << false << 0 << 4;
        QTest::newRow("Return with the defaults refuses") << 0 << -1 << "return" << 0 << false << true << 0 << 0;
        QTest::newRow("title-bar close refuses") << 0 << -1 << "close" << 0 << false << true << 0 << 0;
        QTest::newRow("allow until closed") << 0 << -1 << "allow" << 1 << true << true << 1 << 0;
        QTest::newRow("deny forever") << 0 << -1 << "deny" << 2 << false << true << 0 << 2;
    }

    void javaScript()
    {
        QFETCH(int, remembered);
        QFETCH(int, stored);
        QFETCH(QString, answer);
        QFETCH(int, remember);
        QFETCH(bool, allowed);
        QFETCH(bool, asked);
        QFETCH(int, rememberedAfter);
        QFETCH(int, storedAfter);
        ViewFixture fixture(1);
        QVERIFY(fixture.isLoaded());
        // Kind 0 makes resetSettings() store the value under JavaScript's key.
        resetSettings(0, stored);
        fixture.documentView->setRememberedJavaScriptDecision(remembered);
        QuestionAnswerer answerer(answer, remember, false);
        QCOMPARE(ZoPDFJavaScriptSecurityCheckWidget::checkJavaScript(fixture.view, fixture.documentView.get()),
                 allowed);
        QCOMPARE(answerer.asked, asked ? 1 : 0);
        QCOMPARE(fixture.documentView->rememberedJavaScriptDecision(), rememberedAfter);
        QCOMPARE(zoSettingValue(javaScriptKey).toInt(), storedAfter);
        // The script question never writes the actions' settings.
        QCOMPARE(storedDigits(), QStringLiteral("1 0 0 0 0 0"));
        if (asked) {
            QVERIFY(!answerer.allowPreselected);
            QVERIFY(!answerer.forAllOffered);
        }
        resetSettings(0, -1);
    }

    // Launching allowed for the document (as "always allow" would have it): an executable
    // is refused without a question; with launching denied a file: address opens nothing.
    void rememberedDecisionsDoNotReachPrograms()
    {
        // The check function is shared by the whole process, so it is taken out again at the end
        // of the test, as is the URL handler.
        ZoPDFActionSecurityGate::setCheckFunction(&ZoPDFActionSecurityCheckWidget::checkAction);
        UrlSpy urls;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &urls, "open");
        ViewFixture fixture(1);
        QVERIFY(fixture.isLoaded());
        const QString program = fixture.dir.filePath(QStringLiteral("program"));
        const QString text = fixture.dir.filePath(QStringLiteral("text.txt"));
        {
            QFile file(program);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\ntouch launched\n");
            file.close();
            // The execute permission and the "#!" line make this file a program; text.txt has
            // neither.
            QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            QFile plain(text);
            QVERIFY(plain.open(QIODevice::WriteOnly));
            plain.write("words\n");
        }
        // A question would be answered with allow and let the launch through, so the final count
        // of 0 covers all three steps below.
        QuestionAnswerer answerer(QStringLiteral("allow"), 0, false);
        QString error;

        fixture.documentView->setRememberedActionDecision(ZoPDFActionSecurityGate::Launch, 1);
        QVERIFY(!fixture.view->executeLaunchAction(program, nullptr, &error));
        QVERIFY(urls.opened.isEmpty());
        // The text file passes under the same remembered decision. That shows the refusal before
        // it came from the file and not from the setup.
        QVERIFY(fixture.view->executeLaunchAction(text, nullptr, &error));
        QCOMPARE(urls.opened, QList<QUrl>({QUrl::fromLocalFile(text)}));

        urls.opened.clear();
        fixture.documentView->setRememberedActionDecision(ZoPDFActionSecurityGate::Launch, 2);
        // The address arrives as a URI action, yet the remembered launch decision, 2, governs it.
        // The call returns true all the same, so the empty list is what proves that nothing was
        // opened.
        QVERIFY(fixture.view->executeUriAction(QUrl::fromLocalFile(text).toString(), nullptr, &error));
        QVERIFY(urls.opened.isEmpty());
        QCOMPARE(answerer.asked, 0);

        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        ZoPDFActionSecurityGate::setCheckFunction(nullptr);
    }
};

// The moc include has to follow because the Q_OBJECT classes are defined in this source file and
// not in a header.
QTEST_MAIN(TstZoPDFActionSecurityCheckWidget)
#include "tst_zopdfactionsecuritycheckwidget.moc"
