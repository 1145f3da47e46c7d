// Links in a shown view on a real X server: a click on a GoTo link shows the target page, a
// click on a web link reaches the system's URL handler only once the question was answered
// "allow", and Alt+click selects the link, painted as a blue area, instead of following it.
#include "interaction/zopdfinteractioncreator.h"
#include "interaction/zopdfinteractionmanager.h"
#include "tests/interaction/linkstesthelpers.h"
#include "tests/support/zotestmain.h"
#include "view/zopdfactionsecuritygate.h"
#include "view/zopdfinteractionfactory.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QtTest>

using namespace ZoViewTest;
using namespace ZoLinksTest;

namespace {

// Page 0 (blank) has a GoTo link to page 1 and a web link; page 1 has the red mark.
const QRectF GoToRect(QPointF(20.0, 340.0), QPointF(120.0, 380.0));
const QRectF UriRect(QPointF(20.0, 280.0), QPointF(120.0, 320.0));
const QString TargetUrl = QStringLiteral("https://example.org/paperlynx-target");

QByteArray windowLinksPdf()
{
    ZoTestPdfBuilder builder;
    const int goTo = builder.addObject("null");
    const int uri = builder.addObject("null");
    builder.addPage("/MediaBox [0 0 300 400] /Annots [" + ZoTestPdfBuilder::ref(goTo) + ' '
                    + ZoTestPdfBuilder::ref(uri) + ']');
    const int second = builder.addPage("/MediaBox [0 0 300 400]", "1 0 0 rg 20 340 40 40 re f");
    builder.setObject(goTo, "<< /Type /Annot /Subtype /Link " + rectEntry(GoToRect) + " /Border [0 0 0] /A << /S /GoTo /D ["
                                + ZoTestPdfBuilder::ref(second) + " /XYZ 0 400 0] >> >>");
    builder.setObject(uri, "<< /Type /Annot /Subtype /Link " + rectEntry(UriRect)
                               + " /Border [0 0 0] /A << /S /URI /URI (" + TargetUrl.toLatin1() + ") >> >>");
    return builder.build();
}

// The system's handler of web addresses, replaced for the test.
class UrlSpy : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void handle(const QUrl &p_url) { urls << p_url; }
};

UrlSpy *urlSpy = nullptr;
bool allowActions = true;
// Per question: its kind and whether the URL handler had been reached before it.
QList<QPair<int, bool>> questions;

bool answerQuestion(QWidget *, int p_kind, const QString &, ZoPDFDocumentView *)
{
    questions << qMakePair(p_kind, !urlSpy->urls.isEmpty());
    return allowActions;
}

void click(ZoPDFDocumentSingleView *p_view, const QPointF &p_pagePoint, Qt::KeyboardModifiers p_modifiers)
{
    QTest::mouseClick(p_view, Qt::LeftButton, p_modifiers, toView(p_view, p_pagePoint).toPoint());
}

} // namespace

class TstZoPDFLinksWindow : public QObject
{
    Q_OBJECT

private:
    ZoPdfTest::EngineScope engine;
    UrlSpy spy;

private slots:
    void initTestCase()
    {
        QVERIFY(engine.started);
        QVERIFY2(QApplication::platformName() == QLatin1String("xcb"), "runs under Xvfb");
        ZoPDFInteractionCreator::install();
        ZoPDFActionSecurityGate::setCheckFunction(&answerQuestion);
        urlSpy = &spy;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &spy, "handle");
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        ZoPDFActionSecurityGate::setCheckFunction(nullptr);
        ZoPDFInteractionFactory::setCreator({});
    }

    void goToLinkShowsTheTargetPage()
    {
        ViewFixture fixture(windowLinksPdf(), QSize(400, 500));
        QVERIFY(fixture.isLoaded());
        allowActions = true;
        questions.clear();
        // Page 1's mark is not on screen before the click.
        QVERIFY(ZoTest::pixelBounds(fixture.grab(), [](QRgb p) { return isRed(QColor(p)); }).isNull());
        click(fixture.view, GoToRect.center(), Qt::NoModifier);
        QTRY_COMPARE_WITH_TIMEOUT(fixture.view->actualPageNr(), 1, 5000);
        QCOMPARE(questions.size(), 1);
        QCOMPARE(questions.first().first, int(ZoPDFActionSecurityGate::GoTo));
        // The target's mark where the layout puts page 1's upper-left corner region.
        const QPointF markCentre = toView(fixture.view, QPointF(40.0, 360.0), 1);
        QTRY_VERIFY_WITH_TIMEOUT(isRed(fixture.grab().pixelColor(markCentre.toPoint())), 5000);
        QVERIFY(!managerOf(fixture)->current());
    }

    void webLinkReachesTheHandlerOnlyWhenAllowed_data()
    {
        QTest::addColumn<bool>("allow");
        QTest::newRow("allowed") << true;
        QTest::newRow("denied") << false;
    }

    void webLinkReachesTheHandlerOnlyWhenAllowed()
    {
        QFETCH(bool, allow);
        ViewFixture fixture(windowLinksPdf(), QSize(400, 500));
        QVERIFY(fixture.isLoaded());
        allowActions = allow;
        questions.clear();
        spy.urls.clear();
        click(fixture.view, UriRect.center(), Qt::NoModifier);
        QTRY_COMPARE_WITH_TIMEOUT(questions.size(), 1, 5000);
        QCOMPARE(questions.first().first, int(ZoPDFActionSecurityGate::Uri));
        // Asked before the handler was reached.
        QCOMPARE(questions.first().second, false);
        if (allow) {
            QTRY_COMPARE_WITH_TIMEOUT(spy.urls, QList<QUrl>{QUrl(TargetUrl)}, 5000);
        } else {
            QTest::qWait(100);
            QVERIFY(spy.urls.isEmpty());
        }
    }

    void altClickSelectsInstead()
    {
        ViewFixture fixture(windowLinksPdf(), QSize(400, 500));
        QVERIFY(fixture.isLoaded());
        questions.clear();
        spy.urls.clear();
        const QPoint centre = toView(fixture.view, UriRect.center()).toPoint();
        QVERIFY(isWhite(fixture.grab().pixelColor(centre)));
        click(fixture.view, UriRect.center(), Qt::AltModifier);
        ZoPDFInteractionManager *manager = managerOf(fixture);
        QVERIFY(manager->current());
        QCOMPARE(manager->current()->boundingRect(), UriRect);
        // The selected link's area is tinted blue, and nothing was followed.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const QColor c = fixture.grab().pixelColor(centre);
                return c.blue() > 240 && c.red() < 210 && c.red() > 140;
            }(),
            5000);
        QTest::qWait(100);
        QVERIFY(questions.isEmpty());
        QVERIFY(spy.urls.isEmpty());
        QCOMPARE(fixture.view->actualPageNr(), 0);
    }
};

ZO_TEST_MAIN(TstZoPDFLinksWindow)
#include "tst_zopdflinkswindow.moc"
