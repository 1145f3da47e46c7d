// The decision before an action: a decision the document view remembers, then the kind's
// setting, then the question; and, with this check installed in the view, what a
// remembered "allow" of launches still does not reach.
#include "forms/zopdfactionsecuritycheckwidget.h"
#include "tests/view/viewtesthelpers.h"
#include "view/zopdfactionsecuritygate.h"
#include "widgets/messagebox/zomessagebox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <functional>

using namespace ZoViewTest;

namespace {

// Answers the next question box with a button flag (0 closes it by its title bar's way:
// close()), keeping its text; counts the boxes.
class QuestionAnswerer : public QObject
{
public:
    explicit QuestionAnswerer(int p_button) : button(p_button)
    {
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, [this] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<ZoMessageBox *>(widget);
                if (!box || !box->isVisible())
                    continue;
                texts << box->textLabel()->text();
                if (button && box->button(button))
                    box->button(button)->click();
                else
                    box->close();
            }
        });
        timer.start();
    }

    QStringList texts;

private:
    int button;
    QTimer timer;
};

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
    ZoPdfTest::EngineScope engine;

private slots:
    void initTestCase() { QVERIFY(engine.started); }

    void decisions_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("remembered");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<bool>("asked");
        QTest::newRow("go-to allowed by its default setting") << 1 << 0 << 0 << true << false;
        QTest::newRow("remembered deny beats the go-to setting") << 1 << 2 << 0 << false << false;
        QTest::newRow("remembered allow") << 3 << 1 << 0 << true << false;
        QTest::newRow("remembered other value denies") << 3 << 7 << 0 << false << false;
        QTest::newRow("asked, allowed") << 3 << 0 << int(ZoMessageBoxAllow) << true << true;
        QTest::newRow("asked, cancelled") << 4 << 0 << int(ZoMessageBoxCancel) << false << true;
        QTest::newRow("asked, closed") << 5 << 0 << 0 << false << true;
        QTest::newRow("kind 0") << 0 << 1 << 0 << false << false;
        QTest::newRow("kind 7") << 7 << 1 << 0 << false << false;
    }

    void decisions()
    {
        QFETCH(int, kind);
        QFETCH(int, remembered);
        QFETCH(int, answer);
        QFETCH(bool, allowed);
        QFETCH(bool, asked);
        ViewFixture fixture(1);
        QVERIFY(fixture.isLoaded());
        fixture.documentView->setRememberedActionDecision(kind, remembered);
        QuestionAnswerer answerer(answer);
        const QString target = QStringLiteral("<b>http://example.com/</b>");
        QCOMPARE(ZoPDFActionSecurityCheckWidget::checkAction(fixture.view, kind, target, fixture.documentView.get()),
                 allowed);
        QCOMPARE(answerer.texts.size(), asked ? 1 : 0);
        if (asked) {
            QVERIFY(answerer.texts.first().contains(ZoPDFActionSecurityCheckWidget::actionText(kind, target)));
            QVERIFY(answerer.texts.first().contains(target));
        }
    }

    // The URI question names the address exactly as given, markup and all.
    void theQuestionShowsTheTargetAsPlainText()
    {
        QCOMPARE(ZoPDFActionSecurityCheckWidget::actionText(3, QStringLiteral("<i>x</i>")),
                 QStringLiteral("This action will open the following website in your browser:\n\n<i>x</i>"));
        QuestionAnswerer answerer(ZoMessageBoxCancel);
        ZoPDFActionSecurityCheckWidget::checkAction(nullptr, 3, QStringLiteral("<i>x</i>"), nullptr);
        QCOMPARE(answerer.texts.size(), 1);
    }

    // Launching allowed for the document (as "always allow" would have it): an executable
    // is refused without a question; with launching denied a file: address opens nothing.
    void rememberedDecisionsDoNotReachPrograms()
    {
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
            QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            QFile plain(text);
            QVERIFY(plain.open(QIODevice::WriteOnly));
            plain.write("words\n");
        }
        QuestionAnswerer answerer(ZoMessageBoxAllow);
        QString error;

        fixture.documentView->setRememberedActionDecision(ZoPDFActionSecurityGate::Launch, 1);
        QVERIFY(!fixture.view->executeLaunchAction(program, nullptr, &error));
        QVERIFY(urls.opened.isEmpty());
        QVERIFY(fixture.view->executeLaunchAction(text, nullptr, &error));
        QCOMPARE(urls.opened, QList<QUrl>({QUrl::fromLocalFile(text)}));

        urls.opened.clear();
        fixture.documentView->setRememberedActionDecision(ZoPDFActionSecurityGate::Launch, 2);
        QVERIFY(fixture.view->executeUriAction(QUrl::fromLocalFile(text).toString(), nullptr, &error));
        QVERIFY(urls.opened.isEmpty());
        QVERIFY(answerer.texts.isEmpty());

        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        ZoPDFActionSecurityGate::setCheckFunction(nullptr);
    }
};

QTEST_MAIN(TstZoPDFActionSecurityCheckWidget)
#include "tst_zopdfactionsecuritycheckwidget.moc"
