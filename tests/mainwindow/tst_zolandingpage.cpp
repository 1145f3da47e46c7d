// The start page over the empty document area of a shown main window, on a real X server:
// where it stands and what it draws, folding the recent files (remembered across a
// restart), the recent-file buttons from the stored list, what a click on one does when
// the file fails or its password is not given, and where the first steps' links lead.
#include "app/commands/zocommandids.h"
#include "app/zoapplication.h"
#include "app/zosettings.h"
#include "app/zousagecounters.h"
#include "dialogs/zolandingpagewidget.h"
#include "dialogs/zoweblinks.h"
#include "mainwindow/zomainmenu.h"
#include "pdf/zopdflibrary.h"
#include "tests/dialogs/zotestweblinks.h"
#include "tests/forms/zotestboxrecorder.h"
#include "tests/mainwindow/mainwidgethelpers.h"
#include "tests/support/zotestimage.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/support/zotestscreen.h"
#include "tests/support/zotestsupport.h"
#include "widgets/messagebox/zomessageinputbox.h"
#include "widgets/misc/zomenu.h"
#include "widgets/misc/zoorientablepushbutton.h"
#include "widgets/misc/zouiscale.h"
#include "widgets/ribbon/zoribbonmainbutton.h"
#include "widgets/ribbon/zoribbonmainmenubutton.h"
#include "widgets/ribbon/zoribbonmenu.h"

#include <QFileDialog>
#include <QLabel>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using ZoTest::globalRect;

// Drives the landing page of a live main window with real clicks and link signals, then checks
// geometry, stored settings, screen pixels and the recent-file list. The init() slot puts
// settings, language and recent files into a known state before a test; the test seeds its own
// files, opens the window through showMain() and finds child widgets by object name; cleanup()
// closes the window. Seeding has to come before showMain(), because the tests read the page as it
// stands after start-up. Boxes, menus and dialogs that may hold up the call that opens them are
// answered by timers or recorders set up beforehand. Settings and recent files belong to the one
// application object made in main(), so they outlive a window, which is what the restart check
// relies on.
const QString removeQuestion =
    QStringLiteral("Open recently used file failed.\nDo you want to remove the entry from list?");

ZoSettings *settings()
{
    return ZoApplication::instance()->settings();
}

// Compares channel by channel with the tolerance included, and ignores alpha. With a tolerance of
// 12 around (255, 150, 50), green may run from 138 to 162 and blue from 38 to 62.
bool near(QRgb p_pixel, const QColor &p_colour, int p_tolerance)
{
    return qAbs(qRed(p_pixel) - p_colour.red()) <= p_tolerance &&
           qAbs(qGreen(p_pixel) - p_colour.green()) <= p_tolerance &&
           qAbs(qBlue(p_pixel) - p_colour.blue()) <= p_tolerance;
}

// The recent-file buttons the page shows, top to bottom.
QList<QToolButton *> recentButtons(const ZoLandingPageWidget *p_page)
{
    QList<QToolButton *> buttons;
    auto *container = p_page->findChild<QWidget *>(QStringLiteral("lastFilesContainerWidget"));
    // Asks isHidden() rather than isVisible(), so a button counts as shown unless it was itself
    // hidden, even while a parent is not on screen.
    for (QToolButton *button : container->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly))
        if (!button->isHidden())
            buttons.append(button);
    // The order of findChildren() follows the object tree, not the layout, so the buttons are
    // sorted by their y position to match what the user sees.
    std::sort(buttons.begin(), buttons.end(), [](QToolButton *a, QToolButton *b) { return a->y() < b->y(); });
    return buttons;
}

// What a rich tool tip shows.
QString shownToolTip(const QString &p_toolTip)
{
    // Plain text is returned untouched. Rich text is laid out by a document and read back, so
    // escaped characters in a path compare equal to the path itself.
    if (!Qt::mightBeRichText(p_toolTip))
        return p_toolTip;
    QTextDocument document;
    document.setHtml(p_toolTip);
    return document.toPlainText();
}

// Cancels every password question while it lives and counts them.
class PasswordCanceller : public QObject
{
public:
    // Polls every 10 ms instead of waiting for a signal, since the box may run its own event loop
    // while the test's click has not yet returned.
    PasswordCanceller()
    {
        connect(&timer, &QTimer::timeout, this, [this] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *input = qobject_cast<ZoMessageInputBox *>(widget))
                    if (input->isVisible() && !input->property("zoTestSeen").toBool()) {
                        // Marked before the click, so that a box still visible at a later tick is
                        // neither counted nor clicked a second time.
                        input->setProperty("zoTestSeen", true);
                        ++asked;
                        QTest::mouseClick(input->cancelButton(), Qt::LeftButton);
                    }
        });
        timer.start(10);
    }
    int asked = 0;

private:
    QTimer timer;
};

} // namespace

class TstZoLandingPage : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<ZoCustomTitlebarWindow> window;
    // Stays null until showMain() has run; cleanup() uses that to tell whether there is a window
    // to close.
    ZoMainWidget *mainWidget = nullptr;

    ZoLandingPageWidget *page() const { return mainWidget->landingPage(); }
    // In the coordinates of the splitter's parent. The tests compare it directly with
    // page()->geometry(), which works only while both rectangles share one coordinate system.
    QRect area() const { return mainWidget->documentGroupSplitter()->geometry(); }

    // A null rectangle means the primary screen's available area less 10 pixels on each side. The
    // restart test passes its own rectangle to get a window narrower than the page.
    void showMain(const QRect &p_geometry = QRect())
    {
        mainWidget = ZoMainWidgetTest::showMainWidget(window);
        QVERIFY(mainWidget);
        window->setGeometry(p_geometry.isNull()
                                ? QGuiApplication::primaryScreen()->availableGeometry().adjusted(10, 10, -10, -10)
                                : p_geometry);
        QTRY_VERIFY(page()->isVisible());
        // The first show's placing runs from the event loop.
        QTest::qWait(100);
    }

    // Writes a one-page file of 200 by 200 units filled with blue into the temporary folder.
    // Returns its path, or an empty string if writing failed.
    QString pdf(const QString &p_name)
    {
        const QString path = dir.filePath(p_name);
        ZoTestPdfBuilder builder;
        builder.addPage("/MediaBox [0 0 200 200]", "0 0 1 rg 0 0 200 200 re f");
        return ZoTest::writeFile(path, builder.build()) ? path : QString();
    }

    // Runs p_action while the application menu is open and reads it, then closes the menu.
    bool whileMenuOpen(const std::function<void()> &p_action, const std::function<void(ZoMenu *)> &p_look)
    {
        ZoMenu *popup = mainWidget->ribbon()->mainButton()->popup();
        bool looked = false;
        // Queued before p_action runs, because the action may not return until the menu closes;
        // the callback then runs in the menu's own event loop. If the menu does not become
        // visible, QTRY_VERIFY leaves the callback early and looked stays false, which is what the
        // caller checks.
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(popup->isVisible());
            p_look(popup);
            looked = true;
            popup->close();
        });
        p_action();
        return looked;
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void init()
    {
        // The expected box text is English, so the language must be set before a window is built.
        // A test that wants another one switches again before showMain().
        QVERIFY(ZoWebLinkTest::chooseLanguage(QStringLiteral("en")));
        settings()->setValue(QStringLiteral("landing_page/last_files_visible"), true);
        // Stored as true on purpose: the false that startPageOverTheDocumentArea() reads later
        // then has to come from the start itself.
        settings()->setValue(QStringLiteral("landing_page/extras_visible"), true);
        ZoApplication::instance()->clearRecentFiles();
        // Not a start that opens the advert window over the page.
        writeUsageCounter(settings(), startCountCounterKey, 4);
    }

    // QtTest runs this after a failed test as well, so a check that returns early does not leave
    // its window open for the next test.
    void cleanup()
    {
        if (mainWidget)
            ZoMainWidgetTest::closeMainWidget(window, mainWidget);
    }

    // First start: the recent files shown, the extras not, 750 pixels wide (at 96 dpi),
    // centred over the document area; the title gradient and the first steps drawn.
    void startPageOverTheDocumentArea()
    {
        showMain();
        QCOMPARE(page()->width(), uiScaled(750, page()));
        const QRect placed = page()->geometry();
        // Both widths are halved separately, and the comparison is exact. For an area of 1000 and
        // a page of 751 this gives 500 - 375 = 125, whereas halving the difference would give 124.
        QCOMPARE(placed.left(), area().left() + area().width() / 2 - placed.width() / 2);
        // A page taller than the area starts at the area's top instead of above it: with top 100,
        // height 400 and a page of 600, 100 + 200 - 300 = 0 is raised to 100.
        QCOMPARE(placed.top(), qMax(area().top(), area().top() + area().height() / 2 - placed.height() / 2));
        QVERIFY(!page()->lastFilesUnfoldButton()->isVisible());
        QVERIFY(!page()->extrasUnfoldButton()->isVisible());
        QVERIFY(!page()->findChild<QWidget *>(QStringLiteral("extrasWidget"))->isVisible());
        QCOMPARE(settings()->value(QStringLiteral("landing_page/extras_visible")).toBool(), false);

        // The checks below read the real screen, so the window needs time to be painted there
        // before the grab.
        QTest::qWait(300);
        const QImage shot = ZoTest::grabScreen();
        ZoTest::saveShot(shot, QStringLiteral("landing_page_%1dpi.png").arg(page()->logicalDpiY()));
        // Global coordinates are used directly as pixel positions in the shot, here and in the
        // checks below.
        const QRect title = globalRect(page()->findChild<QWidget *>(QStringLiteral("titleWidget")));
        // The gradient: orange at its top-left corner, lighter towards the bottom right.
        const QRgb topLeft = shot.pixel(title.left() + 1, title.top() + 1);
        // QRect::right() and bottom() already name the last pixel inside, so subtracting one
        // mirrors the one-pixel inset at the top left. The tolerance takes up the little the
        // gradient has moved by then.
        const QRgb bottomRight = shot.pixel(title.right() - 1, title.bottom() - 1);
        QVERIFY(near(topLeft, QColor(255, 150, 50), 12));
        QVERIFY(near(bottomRight, QColor(255, 180, 100), 12));
        // The product name in its pale yellow on the gradient.
        QVERIFY(ZoTest::pixelBounds(
                    shot, [](QRgb p) { return near(p, QColor(0xff, 0xee, 0xbb), 16); },
                    globalRect(page()->findChild<QLabel *>(QStringLiteral("appTitleLabel"))))
                    .width() > uiScaled(150, page()));
        // The first steps: the pale gradient, each step's text and icon drawn on it.
        const QRect steps = globalRect(page()->findChild<QWidget *>(QStringLiteral("firstStepsWidget")));
        QVERIFY(near(shot.pixel(steps.left() + 1, steps.top() + 1), QColor(240, 240, 240), 8));
        for (int step = 1; step <= 4; ++step) {
            const auto *text = page()->findChild<QLabel *>(QStringLiteral("firstStep%1Label").arg(step));
            const auto *icon = page()->findChild<QLabel *>(QStringLiteral("step%1IconLabel").arg(step));
            // Any pixel darker than 110 proves that text was drawn, since the background is around
            // 240.
            QVERIFY2(!ZoTest::pixelBounds(
                          shot, [](QRgb p) { return qGray(p) < 110; }, globalRect(text))
                          .isEmpty(),
                     qPrintable(text->objectName()));
            // Icons may be paler than text, so the limit is 200, still below the background. The
            // width condition keeps a few stray pixels from passing as an icon.
            QVERIFY2(ZoTest::pixelBounds(
                         shot, [](QRgb p) { return qGray(p) < 200; }, globalRect(icon))
                             .width() > uiScaled(20, page()),
                     qPrintable(icon->objectName()));
        }
    }

    // Folding the recent files: 550 pixels, centred again, the turned button at the page's
    // left; after a restart still folded, 30 pixels clear of the area's left edge.
    void foldingIsRemembered()
    {
        showMain();
        QTest::mouseClick(page()->findChild<QToolButton *>(QStringLiteral("lastFilesFoldButton")), Qt::LeftButton);
        // Retried rather than compared once, because the new width may only arrive through the
        // event loop.
        QTRY_COMPARE(page()->width(), uiScaled(550, page()));
        QCOMPARE(settings()->value(QStringLiteral("landing_page/last_files_visible")).toBool(), false);
        QRect placed = page()->geometry();
        // The 30 pixels kept free at the left are exactly the width of the unfold button, which
        // stands there beside the page. On a wide area the centred position is larger and wins.
        QCOMPARE(placed.left(),
                 qMax(area().left() + uiScaled(30, page()), area().left() + area().width() / 2 - placed.width() / 2));
        ZoOrientablePushButton *unfold = page()->lastFilesUnfoldButton();
        QVERIFY(unfold->isVisible());
        QCOMPARE(unfold->orientation(), int(ZoOrientablePushButton::CounterClockwise));
        QCOMPARE(unfold->geometry(), QRect(placed.left() - uiScaled(30, page()), placed.top(), uiScaled(30, page()),
                                           uiScaled(100, page())));
        QTest::qWait(200);
        ZoTest::saveShot(ZoTest::grabScreen(), QStringLiteral("landing_page_folded.png"));

        // A restart, in a window narrower than the page.
        ZoMainWidgetTest::closeMainWidget(window, mainWidget);
        // Settings are not reset between the two windows, so the second one starts from what the
        // fold stored.
        showMain(QRect(20, 20, uiScaled(500, nullptr), uiScaled(500, nullptr)));
        QTRY_COMPARE(page()->width(), uiScaled(550, page()));
        QVERIFY(page()->findChild<QWidget *>(QStringLiteral("lastFilesWidget"))->isHidden());
        // Centring would put a 550 page in an area of at most 500 at 250 - 275 = -25 from the left
        // edge, so the 30-pixel clearance decides. The unfold button then lies flush with the
        // area's edge.
        QCOMPARE(page()->x(), area().left() + uiScaled(30, page()));
        QVERIFY(page()->lastFilesUnfoldButton()->isVisible());
        QCOMPARE(page()->lastFilesUnfoldButton()->x(), area().left());

        QTest::mouseClick(page()->lastFilesUnfoldButton(), Qt::LeftButton);
        QTRY_COMPARE(page()->width(), uiScaled(750, page()));
        QVERIFY(!page()->lastFilesUnfoldButton()->isVisible());
        // Unfolded, no button needs room at the left, so the page that is too wide starts at the
        // area's edge itself, without the clearance.
        QCOMPARE(page()->x(), area().left());
        QCOMPARE(settings()->value(QStringLiteral("landing_page/last_files_visible")).toBool(), true);
    }

    // From twenty stored paths, one of them holding "|": fifteen buttons numbered 1 to 15,
    // each with its whole path; long names lose their start, never their extension; names
    // that look like markup show as they stand.
    void recentFilesFromTheStoredList()
    {
        QStringList paths;
        for (int i = 1; i <= 20; ++i)
            paths << QStringLiteral("/data/file%1.pdf").arg(i);
        // Indexes count from 0 and button numbers from 1, so paths[2] is checked below as button
        // 3, paths[4] as button 5, and so on.
        paths[2] = QStringLiteral("/data/left|right.pdf");
        paths[4] = QStringLiteral("/data/a rather long name of a file that cannot fit beside its number.pdf");
        paths[5] = QStringLiteral("/data/<b>bold & co.pdf");
        paths[6] = QStringLiteral("/data/no extension");
        // A newly added file goes to the front of the list, so adding from last to first leaves
        // the list in the order of paths.
        for (int i = paths.size() - 1; i >= 0; --i)
            ZoApplication::instance()->addRecentFile(paths.at(i));
        // Confirms that all twenty entries are stored unchanged, so the limit seen below is the
        // page's and not the list's.
        QCOMPARE(ZoApplication::instance()->recentFiles(), paths);

        showMain();
        const QList<QToolButton *> buttons = recentButtons(page());
        QCOMPARE(buttons.size(), ZoLandingPageWidget::MaxRecentFileButtons);
        for (int i = 0; i < buttons.size(); ++i) {
            QToolButton *button = buttons.at(i);
            QVERIFY(button->text().startsWith(QStringLiteral("%1. ").arg(i + 1)));
            // The whole path is kept in a property, because the button's text may be shortened and
            // escaped and cannot be turned back into a path.
            QCOMPARE(button->property("filepath").toString(), paths.at(i));
            QCOMPARE(shownToolTip(button->toolTip()), paths.at(i));
            QVERIFY(button->isVisible());
        }
        QCOMPARE(buttons.at(2)->text(), QStringLiteral("3. left|right.pdf"));
        const QString elided = buttons.at(4)->text();
        QVERIFY2(elided.startsWith(QStringLiteral("5. ...")) && elided.endsWith(QStringLiteral("its number.pdf")),
                 qPrintable(elided));
        // mid(3) cuts off "5. ", so only the name with its leading dots is measured against the
        // 135 pixels. This works because the number has a single digit.
        QVERIFY(QFontMetrics(QToolButton().font()).horizontalAdvance(elided.mid(3)) <= uiScaled(135, page()));
        // "&" would mark a shortcut letter on a button.
        QCOMPARE(buttons.at(5)->text(), QStringLiteral("6. <b>bold && co.pdf"));
        QCOMPARE(buttons.at(6)->text(), QStringLiteral("7. no extension"));
        // No button of one overlaps the next: the page grows with the list.
        for (int i = 1; i < buttons.size(); ++i)
            QVERIFY(buttons.at(i)->y() >= buttons.at(i - 1)->geometry().bottom());
        // The buttons sit in a nested container, so the corner is taken through global coordinates
        // to reach the page's own. The last button lies lowest, so its corner shows whether the
        // page grew enough.
        QVERIFY(page()->rect().contains(
            page()->mapFromGlobal(buttons.last()->mapToGlobal(buttons.last()->rect().bottomRight()))));
        QTest::qWait(200);
        ZoTest::saveShot(ZoTest::grabScreen(), QStringLiteral("landing_page_recent.png"));
    }

    // The answer is what a box gets if one appears, asked tells whether the removal question must
    // appear, and kept whether the entry stays in the list.
    void clickingARecentFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("kept");
        QTest::newRow("missing, Yes removes it") << "missing" << int(ZoMessageBoxYes) << true << false;
        QTest::newRow("missing, No keeps it") << "missing" << int(ZoMessageBoxNo) << true << true;
        // The answer is Yes although no question is expected: were it asked after all, the entry
        // would be removed and the kept check would fail too.
        QTest::newRow("password cancelled: nothing asked") << "encrypted" << int(ZoMessageBoxYes) << false << true;
    }

    void clickingARecentFile()
    {
        QFETCH(QString, kind);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, kept);
        // Nothing creates this file, so opening it must fail. The encrypted row replaces the path
        // with a file that exists but needs a password.
        QString path = dir.filePath(QStringLiteral("gone.pdf"));
        if (kind == QLatin1String("encrypted")) {
            const QString plain = pdf(QStringLiteral("plain.pdf"));
            path = dir.filePath(QStringLiteral("locked.pdf"));
            QFile::remove(path);
            // Needs the qpdf program on the machine. Exit code 0 is required, so a file that qpdf
            // only wrote with warnings fails the test here and not later at the click.
            QCOMPARE(
                ZoTest::runProgram(QStringLiteral("qpdf"), {"--encrypt", "secret", "owner", "256", "--", plain, path}),
                0);
        }
        const QString other = pdf(QStringLiteral("other.pdf"));
        ZoApplication::instance()->addRecentFile(other);
        // Added last, so it heads the list and buttons.first() is the entry under test; the other
        // file must survive untouched.
        ZoApplication::instance()->addRecentFile(path);
        showMain();
        QList<QToolButton *> buttons = recentButtons(page());
        QCOMPARE(buttons.size(), 2);

        // Both helpers must be in place before the click, since the click may open a modal box and
        // return only once that box is answered.
        ZoTestBoxRecorder boxes({{QString(), answer}, {QStringLiteral("Error"), ZoMessageBoxOk}});
        PasswordCanceller passwords;
        QTest::mouseClick(buttons.first(), Qt::LeftButton);
        QTRY_VERIFY(!boxes.shown.isEmpty() || passwords.asked > 0);
        // The wait above ends at the first box or password question. This pause gives a further
        // one, such as an unwanted removal question after the cancel, time to appear.
        QTest::qWait(200);
        bool question = false;
        // Looks through all recorded boxes by text, because an error box may be shown besides the
        // question.
        for (const ZoTestBoxRecorder::Shown &box : boxes.shown)
            question = question || box.text == removeQuestion;
        QCOMPARE(question, asked);
        // Exactly one question for the encrypted file: a cancel must not lead to a second attempt.
        QCOMPARE(passwords.asked, kind == QLatin1String("encrypted") ? 1 : 0);
        QCOMPARE(ZoApplication::instance()->recentFiles().contains(path), kept);
        QVERIFY(ZoApplication::instance()->recentFiles().contains(other));
        QCOMPARE(mainWidget->tabCount(), 0);
        // Fetched again, because the buttons read before the click need not match the list after
        // an entry was removed.
        buttons = recentButtons(page());
        QCOMPARE(buttons.size(), kept ? 2 : 1);
        QCOMPARE(buttons.last()->property("filepath").toString(), other);
    }

    // Step 4's "website" opens the questions page of the current language; the page's own
    // link its product site; "File" and "Recently" open the application menu.
    void linksOfTheFirstSteps()
    {
        // Overrides the English set by init() and has to come before showMain(), so that the page
        // is built in German.
        QVERIFY(ZoWebLinkTest::chooseLanguage(QStringLiteral("de")));
        const ZoWebLinkSet german = ZoWebLinks::instance()->languageLinks.value("de");
        ZoApplication::instance()->addRecentFile(pdf(QStringLiteral("recent.pdf")));
        showMain();
        // Found by object name, since the visible texts change with the language.
        auto *step4 = page()->findChild<QLabel *>(QStringLiteral("firstStep4Label"));
        auto *step1 = page()->findChild<QLabel *>(QStringLiteral("firstStep1Label"));
        auto *step3 = page()->findChild<QLabel *>(QStringLiteral("firstStep3Label"));
        auto *website = page()->findChild<QLabel *>(QStringLiteral("websiteLabel"));
        {
            ZoWebLinkTest::UrlSpy spy;
            // Emits the label's signal by name, which spares finding the link's position within
            // translated text. The result is true only if such a signal exists, so a misspelt name
            // fails too.
            QVERIFY(QMetaObject::invokeMethod(step4, "linkActivated", Q_ARG(QString, QStringLiteral("help-website"))));
            QVERIFY(QMetaObject::invokeMethod(website, "linkActivated", Q_ARG(QString, german.productSite)));
            // Ids a label does not hold, and addresses not in the table, do nothing.
            QVERIFY(QMetaObject::invokeMethod(step4, "linkActivated", Q_ARG(QString, QStringLiteral("open-file"))));
            QVERIFY(QMetaObject::invokeMethod(website, "linkActivated",
                                              Q_ARG(QString, QStringLiteral("https://elsewhere.example/"))));
            // Compares the whole list in order: the first two activations give one address apiece,
            // and the two refused ones must add nothing.
            QCOMPARE(spy.urls, QList<QUrl>({QUrl(german.faqPage), QUrl(german.productSite)}));
        }
        QVERIFY(website->text().contains(german.productSite));

        QVERIFY(whileMenuOpen(
            [&] {
                QMetaObject::invokeMethod(step1, "linkActivated", Q_ARG(QString, QStringLiteral("open-file-menu")));
            },
            [](ZoMenu *) {}));
        ZoMainMenu *menu = mainWidget->mainMenu();
        // whileMenuOpen() reports true even if a check inside p_look gave up early, since that
        // only leaves the inner callback. This flag, set after the check, shows that it passed.
        bool recentShown = false;
        QVERIFY(whileMenuOpen(
            [&] {
                QMetaObject::invokeMethod(step3, "linkActivated",
                                          Q_ARG(QString, QStringLiteral("open-file-recently-menu")));
            },
            [&](ZoMenu *) {
                const auto firstEntryShown = [menu] {
                    // The first entry in the menu's right pane is recognised by the prefix "1. ".
                    // The file added at the start of the test makes sure there is one.
                    for (auto *entry : menu->rightPaneWidget()->findChildren<ZoRibbonMainMenuButton *>())
                        if (entry->isVisible() && entry->text().startsWith(QLatin1String("1. ")))
                            return true;
                    return false;
                };
                QTRY_VERIFY(firstEntryShown());
                recentShown = true;
            }));
        QVERIFY(recentShown);

        // "Open" and the open button ask for files.
        int dialogs = 0;
        QTimer rejecter;
        // Rejects file dialogs from a timer, because the call that opens one does not come back
        // until the dialog is closed.
        connect(&rejecter, &QTimer::timeout, this, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<QFileDialog *>(widget))
                    if (dialog->isVisible()) {
                        ++dialogs;
                        dialog->reject();
                    }
        });
        rejecter.start(20);
        QMetaObject::invokeMethod(step1, "linkActivated", Q_ARG(QString, QStringLiteral("open-file")));
        // Compared without waiting: the timer can fire only while an event loop runs inside the
        // call, so the dialog has been counted by the time it returns.
        QCOMPARE(dialogs, 1);
        QTest::mouseClick(page()->findChild<QToolButton *>(QStringLiteral("openFileButton")), Qt::LeftButton);
        // The count runs on, so 2 means exactly one more dialog from the button.
        QCOMPARE(dialogs, 2);
    }
};

// Written out in place of a QtTest main macro because the tests need the program's own application
// object. The engine is set before initialize(), and a failed start returns 1 without running a
// test. The result of qExec(), 0 when nothing failed, is held back so that shutdown() runs before
// the program returns it.
int main(int argc, char *argv[])
{
    ZoApplication app(argc, argv);
    app.setEngine(ZoPDFLibrary::instance());
    if (!app.initialize(nullptr))
        return 1;
    TstZoLandingPage test;
    const int result = QTest::qExec(&test, argc, argv);
    app.shutdown();
    return result;
}

#include "tst_zolandingpage.moc"
