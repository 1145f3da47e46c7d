// Action wrappers: read from links of a generated file, edited, written the way the
// properties panels write them, saved and read back by mutool; chains that loop or run very
// deep; the submit flags and the script's byte-order mark.
#include "engine/testing/outline_testing.h"
#include "engine_ext/fpdf_zoaction.h"
#include "forms/actions/zopdfaction.h"
#include "forms/actions/zopdfformresetaction.h"
#include "forms/actions/zopdfformsubmitaction.h"
#include "forms/actions/zopdfgotoaction.h"
#include "forms/actions/zopdfjavascriptaction.h"
#include "forms/actions/zopdflaunchaction.h"
#include "forms/actions/zopdfnamedaction.h"
#include "forms/actions/zopdfremotegotoaction.h"
#include "forms/actions/zopdfunsupportedaction.h"
#include "forms/actions/zopdfuriaction.h"
#include "pdf/zopdfactionhelper.h"
#include "tests/forms/actionfixture.h"
#include "tests/pdf/pdftesthelpers.h"
#include "tests/support/zotestmain.h"

#include <QtTest>

using ZoActionTest::chainObjects;
using ZoActionTest::LinkDocument;
using ZoActionTest::withoutNext;

namespace {

// Returns a new action the caller owns. The tests hand it straight to appendNextAction, which
// takes it over. The cast holds because createEmpty builds the subclass that belongs to the kind
// it is given.
ZoPDFAction *named(const char *p_name)
{
    auto *action = static_cast<ZoPDFNamedAction *>(ZoPDFAction::createEmpty(ZoPDFAction::Named));
    action->setName(QString::fromLatin1(p_name));
    return action;
}

// The kinds of a wrapper's chain, depth first, as "kind(children)".
QString shape(const ZoPDFAction *p_action)
{
    // The number is the wrapper's own kind, not the engine's type: a URI action with one Named
    // follower gives "3(5)", although the engine type of a URI action is 6.
    QString text = QString::number(p_action->kind());
    // An action without followers ends the recursion and gets no parentheses, so "5" and "5(...)"
    // stay distinct.
    if (p_action->nextActionCount() == 0)
        return text;
    QStringList children;
    for (int i = 0; i < p_action->nextActionCount(); ++i)
        children << shape(p_action->nextAction(i));
    return text + "(" + children.join(',') + ")";
}

// Counts p_action itself and everything below it. p_depth is only ever raised, so the caller must
// set it to 0 first; levels start at 1, which makes a lone action one level deep.
int countActions(const ZoPDFAction *p_action, int *p_depth = nullptr, int p_level = 1)
{
    if (p_depth)
        *p_depth = std::max(*p_depth, p_level);
    int count = 1;
    for (int i = 0; i < p_action->nextActionCount(); ++i)
        count += countActions(p_action->nextAction(i), p_depth, p_level + 1);
    return count;
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Most tests follow one path: LinkDocument builds a file with one link per given
// action, read(i) wraps the action of link i, setters or chain calls change the wrapper, apply(i)
// writes it back and linkAction(i) returns the saved text. In that text /Type/Action marks an
// action written from wrapper data, since the source actions here lack the key and a copied one
// stays without it.
class TstZoPDFAction : public QObject
{
    Q_OBJECT

private slots:
    // kind is the wrapper's class and engineType the engine's own number; the two scales are
    // independent, so each row states both.
    void readsEveryKind_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("engineType");

        QTest::newRow("GoTo") << QByteArray("<< /S /GoTo /D [3 0 R /Fit] >>") << int(ZoPDFAction::Goto) << 1;
        QTest::newRow("GoToR") << QByteArray("<< /S /GoToR /F (other.pdf) /D [0 /Fit] >>")
                               << int(ZoPDFAction::RemoteGoto) << 2;
        QTest::newRow("URI") << QByteArray("<< /S /URI /URI (http://example.org/) >>") << int(ZoPDFAction::Uri) << 6;
        QTest::newRow("Launch") << QByteArray("<< /S /Launch /F (run.txt) >>") << int(ZoPDFAction::Launch) << 4;
        QTest::newRow("Named") << QByteArray("<< /S /Named /N /NextPage >>") << int(ZoPDFAction::Named) << 10;
        QTest::newRow("ResetForm") << QByteArray("<< /S /ResetForm >>") << int(ZoPDFAction::FormReset) << 12;
        QTest::newRow("SubmitForm") << QByteArray("<< /S /SubmitForm /F (http://x/) >>") << int(ZoPDFAction::FormSubmit)
                                    << 11;
        QTest::newRow("JavaScript") << QByteArray("<< /S /JavaScript /JS (1;) >>") << int(ZoPDFAction::JavaScript) << 14;
        // The engine knows this type and reports 9, yet no wrapper class edits it. It therefore
        // shares the kind Unsupported with the unknown type below, which reports 0, and only
        // engineType tells them apart.
        QTest::newRow("Hide is kept as it is") << QByteArray("<< /S /Hide /T (a) >>") << int(ZoPDFAction::Unsupported)
                                               << 9;
        QTest::newRow("unknown type") << QByteArray("<< /S /Frobnicate >>") << int(ZoPDFAction::Unsupported) << 0;
    }

    void readsEveryKind()
    {
        QFETCH(QByteArray, action);
        QFETCH(int, kind);
        QFETCH(int, engineType);

        LinkDocument document({action});
        QVERIFY(document.isLoaded());
        const std::unique_ptr<ZoPDFAction> wrapper = document.read(0);
        QVERIFY(wrapper);
        QCOMPARE(wrapper->kind(), kind);
        QCOMPARE(wrapper->engineType(), engineType);
        // A freshly read wrapper has to count as unchanged, because that state is what lets it be
        // written by copying instead of through the setters.
        QVERIFY(wrapper->isUnchanged());
        QCOMPARE(wrapper->nextActionCount(), 0);
        const std::unique_ptr<ZoPDFAction> copy(ZoPDFAction::clone(wrapper.get()));
        QCOMPARE(copy->kind(), kind);
        QCOMPARE(copy->engineType(), engineType);
        // The clone refers to the same engine action as its source and stays unchanged, so it can
        // still be written by copying.
        QCOMPARE(copy->engineAction(), wrapper->engineAction());
        QVERIFY(copy->isUnchanged());
    }

    void readsOwnData()
    {
        // The position in this list is the link index passed to read() below. The last entry has
        // no /D at all, which must give NoDestination and not a default destination.
        LinkDocument document({"<< /S /GoTo /D [3 0 R /XYZ 10 20 0] >>", "<< /S /GoTo /D (chapter) >>",
                               "<< /S /GoToR /F (other.pdf) /D [2 /FitH 30] >>", "<< /S /Launch /F (run.txt) >>",
                               "<< /S /URI /URI (http://example.org/a) >>", "<< /S /Named /N /LastPage >>",
                               "<< /S /GoTo >>"});
        QVERIFY(document.isLoaded());
        auto gotoAction = document.read(0);
        auto *explicitGoto = static_cast<ZoPDFGotoAction *>(gotoAction.get());
        QCOMPARE(explicitGoto->destinationKind(), int(ZoPDFGotoAction::ExplicitDestination));
        // 3 0 R is the first page, hence index 0. The zoom of 0 in the file means "keep the zoom"
        // in PDF, so the result equals a destination given only 10 and 20.
        QCOMPARE(explicitGoto->destination(), ZoPDFDestination(0, ZoPDFDestination::ViewXYZ, {10, 20}));
        auto namedGoto = document.read(1);
        QCOMPARE(static_cast<ZoPDFGotoAction *>(namedGoto.get())->destinationKind(),
                 int(ZoPDFGotoAction::NamedDestination));
        QCOMPARE(static_cast<ZoPDFGotoAction *>(namedGoto.get())->namedDestination(), QStringLiteral("chapter"));
        auto remote = document.read(2);
        auto *remoteGoto = static_cast<ZoPDFRemoteGotoAction *>(remote.get());
        QCOMPARE(remoteGoto->filePath(), QStringLiteral("other.pdf"));
        // A remote destination names its page by number, here 2, because the page object lives in
        // another file; it still counts as explicit.
        QCOMPARE(remoteGoto->destinationKind(), int(ZoPDFGotoAction::ExplicitDestination));
        auto launch = document.read(3);
        QCOMPARE(static_cast<ZoPDFLaunchAction *>(launch.get())->filePath(), QStringLiteral("run.txt"));
        auto uri = document.read(4);
        QCOMPARE(static_cast<ZoPDFUriAction *>(uri.get())->uri(), QStringLiteral("http://example.org/a"));
        auto namedAction = document.read(5);
        QCOMPARE(static_cast<ZoPDFNamedAction *>(namedAction.get())->name(), QStringLiteral("LastPage"));
        auto withoutDestination = document.read(6);
        QCOMPARE(static_cast<ZoPDFGotoAction *>(withoutDestination.get())->destinationKind(),
                 int(ZoPDFGotoAction::NoDestination));
    }

    void createEmptyDefaults()
    {
        // Kinds run without gaps from 0 to KindCount - 1, so a new kind is covered here as soon as
        // it is in the enum, and createEmpty must know it.
        for (int kind = 0; kind < ZoPDFAction::KindCount; ++kind) {
            const std::unique_ptr<ZoPDFAction> action(ZoPDFAction::createEmpty(kind));
            QVERIFY(action);
            QCOMPARE(action->kind(), kind);
            QVERIFY(!action->isBound());
            QVERIFY(!action->isUnchanged());
        }
        // Values just outside the range on both sides give null, as does cloning null, so callers
        // with an unchecked kind must test the result.
        QVERIFY(!ZoPDFAction::createEmpty(-1));
        QVERIFY(!ZoPDFAction::createEmpty(ZoPDFAction::KindCount));
        QVERIFY(!ZoPDFAction::clone(nullptr));
        const std::unique_ptr<ZoPDFAction> gotoAction(ZoPDFAction::createEmpty(ZoPDFAction::Goto));
        auto *gotoWrapper = static_cast<ZoPDFGotoAction *>(gotoAction.get());
        QCOMPARE(gotoWrapper->destinationKind(), int(ZoPDFGotoAction::ExplicitDestination));
        // The default is a valid destination on the first page with no coordinates. When written
        // it becomes [3 0 R/XYZ null null null], as chainRoundTrips shows.
        QCOMPARE(gotoWrapper->destination(), ZoPDFDestination(0, ZoPDFDestination::ViewXYZ, {}));
        // An unbound wrapper never counts as modified: it always writes its data.
        gotoWrapper->setNamedDestination(QStringLiteral("x"));
        QVERIFY(!gotoWrapper->isUnchanged());
        QVERIFY(!ZoPDFAction::create(nullptr, nullptr, nullptr));
    }

    void settersMarkOnlyChanges()
    {
        LinkDocument document({"<< /S /URI /URI (http://a/) >>", "<< /S /SubmitForm /F (http://s/) /Flags 37 >>"});
        auto uri = document.read(0);
        auto *uriWrapper = static_cast<ZoPDFUriAction *>(uri.get());
        // Setting the value already held must not mark the action as edited; otherwise a panel
        // that writes back all its fields would lose the keys that only copying keeps.
        uriWrapper->setUri(QStringLiteral("http://a/"));
        QVERIFY(uriWrapper->isUnchanged());
        uriWrapper->setUri(QStringLiteral("http://b/"));
        QVERIFY(!uriWrapper->isUnchanged());
        // The same fields with another by-name flag are another selection.
        auto submit = document.read(1);
        auto *submitWrapper = static_cast<ZoPDFFormSubmitAction *>(submit.get());
        submitWrapper->setFormat(submitWrapper->format());
        // The action has no /Fields and its flags 37 are odd, so bit 1 is set. That reads as
        // "exclude, with no field list", which is why this selection equals the one already held.
        ZoPDFFormFieldSelection all;
        all.setExclude(true);
        submitWrapper->setFieldSelection(all);
        QVERIFY(submitWrapper->isUnchanged());
        // Only a non-null handle value to compare is needed here, not a real field. This test
        // never applies the wrapper, so the handle is not written to the document.
        auto *field = reinterpret_cast<FPDF_ZOACROFORMFIELD>(&all);
        ZoPDFFormFieldSelection byName;
        byName.setHasFieldList(true);
        byName.addField(field, true);
        ZoPDFFormFieldSelection byReference = byName;
        // Assigning a default selection must drop the copied field list. If the by-name entry
        // survived, the two selections would differ by more than the flag compared below.
        byReference = ZoPDFFormFieldSelection();
        byReference.setHasFieldList(true);
        byReference.addField(field, false);
        QVERIFY(byName != byReference);
        submitWrapper->setFieldSelection(byName);
        QVERIFY(!submitWrapper->isUnchanged());
    }

    // What the properties panels write, saved and read back by mutool.
    void chainRoundTrips()
    {
        // The four links cover the forms of /Next: a single dictionary, an array of three beside
        // an extra key, an array of two, and none.
        LinkDocument document({"<< /S /URI /URI (http://one/) /Next << /S /Named /N /NextPage >> >>",
                               "<< /S /JavaScript /JS (app.alert\\(1\\)) /ZZ [1 (kept)] /Next [<< /S /Named /N /FirstPage >> "
                               "<< /S /Named /N /LastPage >> << /S /URI /URI (http://three/) >>] >>",
                               "<< /S /Named /N /PrevPage /Next [<< /S /Named /N /FirstPage >> << /S /Named /N /LastPage >>] >>",
                               "<< /S /Launch /F (a.txt) >>"});
        QVERIFY(document.isLoaded());

        // One follower written with two: Next becomes an array of two.
        auto first = document.read(0);
        QCOMPARE(shape(first.get()), QStringLiteral("3(5)"));
        // The wrapper owns the appended follower from here on. Only the chain changes, so the URI
        // action's own keys are still copied.
        first->appendNextAction(named("LastPage"));
        document.apply(0, *first);
        // Reordered: the third follower first; the own keys of the unchanged action stay as
        // they were, byte for byte.
        auto second = document.read(1);
        QCOMPARE(shape(second.get()), QStringLiteral("8(5,5,3)"));
        // Trace of the kinds: 5,5,3 becomes 5,3,5 with the first move and 3,5,5 with the second.
        // The indexes are looked up anew for each call because every move shifts them.
        QVERIFY(second->moveNextActionUp(second->nextAction(2)));
        QVERIFY(second->moveNextActionUp(second->nextAction(1)));
        // Moves past either end are refused with false and leave the order as it is.
        QVERIFY(!second->moveNextActionUp(second->nextAction(0)));
        QVERIFY(!second->moveNextActionDown(second->nextAction(2)));
        document.apply(1, *second);
        // A follower removed.
        auto third = document.read(2);
        ZoPDFAction *removed = third->nextAction(0);
        QVERIFY(third->removeNextAction(removed));
        // The second call returns false because the pointer is no longer among the followers.
        QVERIFY(!third->removeNextAction(removed));
        document.apply(2, *third);
        // An action without followers gets a chain of one new action.
        auto fourth = document.read(3);
        QCOMPARE(fourth->nextActionCount(), 0);
        fourth->appendNextAction(ZoPDFAction::createEmpty(ZoPDFAction::Goto));
        document.apply(3, *fourth);

        // The old follower is copied and has no /Type, while the appended one is written from its
        // data and has it.
        QCOMPARE(document.linkAction(0),
                 QByteArray("<</S/URI/URI(http://one/)/Next[<</S/Named/N/NextPage>><</Type/Action/S/Named/N/LastPage>>]>>"));
        // With /Next taken out of both sides, the saved action must equal the original /A, which
        // proves that /JS and the extra key /ZZ were not rebuilt.
        QCOMPARE(withoutNext(document.linkAction(1)),
                 withoutNext(document.originalObject(QByteArray::number(document.linkObject(1)) + "/A")));
        QCOMPARE(document.linkAction(1),
                 QByteArray("<</S/JavaScript/JS(app.alert\\(1\\))/ZZ[1(kept)]/Next[<</S/URI/URI(http://three/)>>"
                            "<</S/Named/N/FirstPage>><</S/Named/N/LastPage>>]>>"));
        // With one follower left, /Next falls back from an array to a plain dictionary.
        QCOMPARE(document.linkAction(2), QByteArray("<</S/Named/N/PrevPage/Next<</S/Named/N/LastPage>>>>"));
        // The Launch action itself is copied; only the new go-to carries /Type, and its page index
        // 0 comes out as 3 0 R.
        QCOMPARE(document.linkAction(3),
                 QByteArray("<</S/Launch/F(a.txt)/Next<</Type/Action/S/GoTo/D[3 0 R/XYZ null null null]>>>>"));
        QVERIFY(document.lastSavedPassesQpdf());
    }

    // An edited action is written through the setters; its followers that were not edited
    // are still copied.
    void editedActionKeepsUneditedFollowers()
    {
        LinkDocument document({"<< /S /URI /URI (http://one/) /Extra 1 /Next << /S /Hide /T (field) /H false >> >>"});
        auto action = document.read(0);
        static_cast<ZoPDFUriAction *>(action.get())->setUri(QStringLiteral("http://two/"));
        document.apply(0, *action);
        // The edited URI action loses /Extra, since the setters know nothing of that key, while
        // the unedited Hide follower keeps /T and /H. Editing one action thus does not force the
        // rest of its chain to be rewritten.
        QCOMPARE(document.linkAction(0), QByteArray("<</Type/Action/S/URI/URI(http://two/)/Next<</S/Hide/T(field)/H false>>>>"));
    }

    void loopsAndDeepChains_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("loop");
        QTest::addColumn<int>("actions");
        QTest::addColumn<int>("depth");

        // Reading stops before an action it has already visited, so three linked actions give
        // exactly three wrappers, each one level deeper than the last.
        QTest::newRow("loop of three") << 3 << true << 3 << 3;
        QTest::newRow("action following itself") << 1 << true << 1 << 1;
        // The limit counts levels of followers below the first action, hence the + 1. The chain
        // has one follower per level, so the number of actions equals the depth.
        QTest::newRow("100,000 deep") << 100'000 << false << ZoPDFAction::MaxChainDepth + 1
                                      << ZoPDFAction::MaxChainDepth + 1;
    }

    // Each action once, at most so many levels: a loop ends, a very deep chain is cut, and
    // both are written and saved without hanging or running out of stack.
    void loopsAndDeepChains()
    {
        QFETCH(int, length);
        QFETCH(bool, loop);
        QFETCH(int, actions);
        QFETCH(int, depth);

        // Link 4; the chain starts at object 5.
        LinkDocument document({"5 0 R"}, chainObjects(5, length, loop ? 5 : 0));
        QVERIFY(document.isLoaded());
        auto chain = document.read(0);
        QVERIFY(chain);
        // Must start at 0, because countActions keeps the larger of this value and the levels it
        // meets.
        int readDepth = 0;
        QCOMPARE(countActions(chain.get(), &readDepth), actions);
        QCOMPARE(readDepth, depth);
        document.apply(0, *chain);
        const QByteArray written = document.linkAction(0);
        QVERIFY(written.startsWith("<</S/URI/URI(http://chain/0)"));
        // Each action contributes "/URI(" once: in "/S/URI/URI(" the first /URI is followed by a
        // slash. The count therefore shows that the file holds as many actions as were read, with
        // no link back into a loop.
        QCOMPARE(written.count("/URI("), actions);
    }

    // Reading stops after so many actions however wide the chain.
    void wideChainsAreBounded()
    {
        QByteArray followers;
        // All followers sit on the second level, so the depth limit cannot stop them; only the
        // limit on the total does. 3000 has to stay large enough for the chain to exceed
        // MaxChainActions.
        for (int i = 0; i < 3000; ++i)
            followers += "<< /S /Named /N /NextPage >> ";
        LinkDocument document({"<< /S /URI /URI (http://wide/) /Next [" + followers + "] >>"});
        auto chain = document.read(0);
        // The total includes the first action, so one fewer than MaxChainActions followers are
        // read.
        QCOMPARE(countActions(chain.get()), ZoPDFAction::MaxChainActions);
    }

    void submitFlags()
    {
        LinkDocument document({"<< /S /SubmitForm /F (http://s/) /Flags 37 >>", "<< /S /SubmitForm /F (http://s/) /Flags 8 >>",
                               "<< /S /SubmitForm /F (http://s/) /Flags 8 >>"});
        // The submit actions are read with this form handle. It is freed only after the last
        // apply; the checks after that look at saved text alone.
        const FPDF_FORMHANDLE form = ZoEngineTesting_NewFormHandle(document.engine());
        auto xfdf = document.read(0, form);
        auto *xfdfSubmit = static_cast<ZoPDFFormSubmitAction *>(xfdf.get());
        // 37 is 0x25, that is 1 + 4 + 32.
        QCOMPARE(xfdfSubmit->flags(), 0x25);
        // XFDF is tested before HTML.
        QCOMPARE(xfdfSubmit->format(), int(ZoPDFFormSubmitAction::Xfdf));
        QVERIFY(!xfdfSubmit->hasOtherFlags());
        QCOMPARE(xfdfSubmit->url(), QStringLiteral("http://s/"));
        xfdfSubmit->setFormat(ZoPDFFormSubmitAction::Pdf);
        // Changing the format clears 4 and 32, sets 0x100 and leaves bit 1 alone: 0x25 becomes
        // 0x101, saved as 257.
        QCOMPARE(xfdfSubmit->flags(), 0x101);
        QVERIFY(!xfdfSubmit->isUnchanged());
        document.apply(0, *xfdfSubmit);

        // GetMethod survives while the action is not edited, and only then.
        auto kept = document.read(1, form);
        // The value 8 belongs to none of the settings the wrapper models, so it is reported here
        // instead of being dropped unnoticed.
        QVERIFY(static_cast<ZoPDFFormSubmitAction *>(kept.get())->hasOtherFlags());
        document.apply(1, *kept);
        auto edited = document.read(2, form);
        static_cast<ZoPDFFormSubmitAction *>(edited.get())->setUrl(QStringLiteral("http://t/"));
        document.apply(2, *edited);
        ZoEngineTesting_FreeFormHandle(form);

        QCOMPARE(document.linkAction(0), QByteArray("<</Type/Action/S/SubmitForm/F(http://s/)/Flags 257>>"));
        QCOMPARE(document.linkAction(1), QByteArray("<</S/SubmitForm/F(http://s/)/Flags 8>>"));
        // Changing the URL alone rewrites the whole action from the modelled settings, so Flags
        // goes from 8 to 0; the unedited twin above still has 8.
        QCOMPARE(document.linkAction(2), QByteArray("<</Type/Action/S/SubmitForm/F(http://t/)/Flags 0>>"));
    }

    // The script goes to the engine behind the byte-order mark FF FE and reads back without it.
    void javaScriptByteOrderMark()
    {
        LinkDocument document({"<< /S /JavaScript /JS (old) >>"});
        auto action = document.read(0);
        // The second escaped character does not fit a one-byte text string, so the script has to
        // be stored as UTF-16.
        const QString script = QStringLiteral("app.alert(\"\u00e9\u4e2d\");");
        static_cast<ZoPDFJavaScriptAction *>(action.get())->setScript(script);
        document.apply(0, *action);
        {
            // The helper is called directly on the engine's action here, so the test takes the
            // engine lock itself. The inner block releases it before the document is read again.
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            QCOMPARE(ZoPDFActionHelper::javaScript(document.action(0)), script);
        }
        auto again = document.read(0);
        QCOMPARE(static_cast<ZoPDFJavaScriptAction *>(again.get())->script(), script);
        // The stored text string is UTF-16BE with one byte-order mark.
        const QByteArray written = document.linkAction(0);
        // After the mark FEFF come 0061, 0070 and 0070, the letters "app". A second mark would
        // stand before 0061 and make the match fail.
        QVERIFY2(written.contains("/JS<FEFF006100700070"), written.constData());
    }

    // An unedited unsupported action is carried over by copying; one created empty writes
    // nothing of its own but its chain.
    void unsupportedActions()
    {
        LinkDocument document({"<< /S /Hide /T (a) /H true >>"});
        auto hide = document.read(0);
        QCOMPARE(hide->engineType(), 9);
        // The clone is applied instead of the original, which shows that it carries enough to copy
        // an action whose keys no wrapper class understands.
        auto copy = std::unique_ptr<ZoPDFAction>(ZoPDFAction::clone(hide.get()));
        QCOMPARE(copy->engineType(), 9);
        document.apply(0, *copy);
        QCOMPARE(document.linkAction(0), QByteArray("<</S/Hide/T(a)/H true>>"));
    }

    // A go-to whose explicit destination is not valid is written without D.
    void gotoWithoutValidDestination()
    {
        LinkDocument document({"<< /S /URI /URI (http://a/) >>"});
        std::unique_ptr<ZoPDFAction> action(ZoPDFAction::createEmpty(ZoPDFAction::Goto));
        // createEmpty gives a go-to a valid destination, so it has to be replaced by a
        // default-constructed, invalid one to reach this case.
        static_cast<ZoPDFGotoAction *>(action.get())->setDestination(ZoPDFDestination());
        document.apply(0, *action);
        QCOMPARE(document.linkAction(0), QByteArray("<</Type/Action/S/GoTo>>"));
    }

    // A wrapper still bound to an action that an edit replaced copies nothing: it must not
    // read what the document no longer holds.
    void replacedActionCopiesNothing()
    {
        LinkDocument document({"<< /S /URI /URI (http://old/) /Extra (x) /Next << /S /Named /N /NextPage >> >>"});
        auto old = document.read(0);
        // The clone remains bound to the follower of the first action, so after the replacement
        // below both it and the old chain refer to actions the document has dropped.
        std::unique_ptr<ZoPDFAction> kept(ZoPDFAction::clone(old->nextAction(0)));
        std::unique_ptr<ZoPDFAction> replacement(ZoPDFAction::createEmpty(ZoPDFAction::Named));
        static_cast<ZoPDFNamedAction *>(replacement.get())->setName(QStringLiteral("FirstPage"));
        document.apply(0, *replacement);
        old->appendNextAction(kept.release());
        // The old wrapper now has two followers, and all three wrappers count as unchanged, so
        // each would normally be copied.
        document.apply(0, *old);
        // The chain keeps its shape; no action of it copies anything.
        QCOMPARE(document.linkAction(0), QByteArray("<</Type/Action/Next[<</Type/Action>><</Type/Action>>]>>"));
        QVERIFY(document.lastSavedPassesQpdf());
    }

    void assignAcrossKinds()
    {
        LinkDocument document({"<< /S /URI /URI (http://a/) /Next << /S /Named /N /NextPage >> >>"});
        auto uri = document.read(0);
        std::unique_ptr<ZoPDFAction> launch(ZoPDFAction::createEmpty(ZoPDFAction::Launch));
        static_cast<ZoPDFLaunchAction *>(launch.get())->setFilePath(QStringLiteral("x"));
        // Assigning from another kind takes over the binding and the chain but not the fields. The
        // path set before is cleared, because the source has none to give.
        launch->assign(uri.get());
        QCOMPARE(launch->engineAction(), uri->engineAction());
        QCOMPARE(static_cast<ZoPDFLaunchAction *>(launch.get())->filePath(), QString());
        QCOMPARE(launch->nextActionCount(), 1);
        // The follower is a separate copy, so each wrapper owns its own chain and editing or
        // deleting one leaves the other alone.
        QVERIFY(launch->nextAction(0) != uri->nextAction(0));
        // Assigning null resets the wrapper to the unbound state and drops its followers.
        launch->assign(nullptr);
        QVERIFY(!launch->isBound());
        QCOMPARE(launch->nextActionCount(), 0);
    }
};

ZO_TEST_MAIN_WITH(TstZoPDFAction, ZoPdfTest::EngineScope)

#include "tst_zopdfaction.moc"
