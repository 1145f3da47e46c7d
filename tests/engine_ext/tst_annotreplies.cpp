// How annotations link to each other: replies, group members, pop-ups and their parents,
// review-state notes with their state and model numbers; the pop-up's open flag and the note
// icon; links written as references; damaged files whose links loop.
#include "engine/fpdf_view.h"
#include "engine/testing/engine_testing.h"
#include "engine_ext/fpdf_zoannot.h"
#include "tests/engine_ext/annottesthelpers.h"

#include <QtTest>

#include <cstring>

using namespace ZoEngineTest;
using namespace ZoAnnotTest;

namespace {

// Checks how links between annotations are read, written and refused by the FPDFZoAnnot functions,
// using small PDFs built in memory. A test composes dictionaries as text, loads them, fetches
// handles by page and index, and compares returned handles, stored values and the unsaved-changes
// state with its expectations. Where a slot has a `_data` partner, the partner fills a table and
// the slot runs once per row. References written by hand, such as `3 0 R`, rely on the first
// annotation being object 3, so the order of the dictionaries matters. The tests share the
// initialised engine but no document.
QByteArray refTo(int p_number)
{
    return ZoTestPdfBuilder::ref(p_number);
}

} // namespace

// QtTest finds the tests through the private slots, so a new check needs a slot here and, if it
// takes rows, a second one with the same name plus `_data`.
class TstAnnotReplies : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this slot once ahead of the tests, because the engine has to be set up before a
    // document is loaded.
    void initTestCase() { FPDF_InitLibrary(); }
    // Runs after the last test. The documents are local variables of the test functions, so they
    // are destroyed before the engine shuts down.
    void cleanupTestCase() { FPDF_DestroyLibrary(); }

    // A reply needs a markup subtype, an `IRT` reference to a dictionary with `Type`, and `RT` as
    // the name R. A group member has the name Group there instead. A state note ignores `RT` but
    // must be a Text with `IRT` and with both state entries as strings.
    void relations_data()
    {
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<bool>("reply");
        QTest::addColumn<bool>("groupMember");
        QTest::addColumn<bool>("stateNote");

        // Object 3 is the target, an annotation; 4 a dictionary without `Type`.
        QTest::newRow("reply") << QByteArray("/Subtype /Text /IRT 3 0 R /RT /R") << true << false << false;
        QTest::newRow("reply of a Square") << QByteArray("/Subtype /Square /IRT 3 0 R /RT /R") << true << false
                                           << false;
        // A missing `RT` is not taken to mean a reply: all three answers are false for this
        // dictionary, which is also the starting point of stateNoteWithoutRt.
        QTest::newRow("IRT without RT is no reply") << QByteArray("/Subtype /Text /IRT 3 0 R") << false << false
                                                    << false;
        QTest::newRow("group member") << QByteArray("/Subtype /Text /IRT 3 0 R /RT /Group") << false << true << false;
        QTest::newRow("RT as a string") << QByteArray("/Subtype /Text /IRT 3 0 R /RT (R)") << false << false << false;
        QTest::newRow("Link is no markup") << QByteArray("/Subtype /Link /IRT 3 0 R /RT /R") << false << false
                                           << false;
        QTest::newRow("Popup is no markup") << QByteArray("/Subtype /Popup /IRT 3 0 R /RT /R") << false << false
                                            << false;
        // The target has the right `Type` and fails only because it is written inline; `IRT` must
        // be a reference.
        QTest::newRow("direct IRT") << QByteArray("/Subtype /Text /IRT << /Type /Annot >> /RT /R") << false << false
                                    << false;
        QTest::newRow("IRT target without Type") << QByteArray("/Subtype /Text /IRT 4 0 R /RT /R") << false << false
                                                 << false;
        // In PDF a reference to an object that does not exist reads as null, so this link counts
        // as absent.
        QTest::newRow("IRT to a missing object") << QByteArray("/Subtype /Text /IRT 40 0 R /RT /R") << false << false
                                                 << false;
        QTest::newRow("state note") << QByteArray("/Subtype /Text /IRT 3 0 R /State (Accepted) /StateModel (Review)")
                                    << false << false << true;
        // Reply and state note do not exclude each other. A caller that lists replies without
        // review states has to ask FPDFZoAnnot_IsStateAnnot as well as FPDFZoAnnot_IsReply.
        QTest::newRow("state note that also says RT R")
            << QByteArray("/Subtype /Text /IRT 3 0 R /RT /R /State (Accepted) /StateModel (Review)") << true << false
            << true;
        // The value type decides, as in the `RT` string row but the other way round: `RT` must be
        // a name, while `State` and `StateModel` must be strings.
        QTest::newRow("state as names")
            << QByteArray("/Subtype /Text /IRT 3 0 R /State /Accepted /StateModel /Review") << false << false << false;
        QTest::newRow("state without model") << QByteArray("/Subtype /Text /IRT 3 0 R /State (Accepted)") << false
                                             << false << false;
        QTest::newRow("state strings on a Square")
            << QByteArray("/Subtype /Square /IRT 3 0 R /State (Accepted) /StateModel (Review)") << false << false
            << false;
        QTest::newRow("state strings without IRT")
            << QByteArray("/Subtype /Text /State (Accepted) /StateModel (Review)") << false << false << false;
    }

    void relations()
    {
        QFETCH(QByteArray, entries);
        QFETCH(bool, reply);
        QFETCH(bool, groupMember);
        QFETCH(bool, stateNote);

        // The three dictionaries become objects 3, 4 and 5 at page indexes 0, 1 and 2. The row's
        // entries go into the last one, so its `IRT` can point at a valid target (3) or at one
        // without `Type` (4).
        MemoryDocument document = pageWithAnnotations(
            {"<< /Type /Annot /Subtype /Text >>", "<< /Subtype /Text >>", "<< /Type /Annot " + entries + " >>"});
        FPDF_ZOANNOTATION target = FPDFZoAnnot_Get(document.get(), 0, 0);
        FPDF_ZOANNOTATION annot = FPDFZoAnnot_Get(document.get(), 0, 2);
        QVERIFY(target && annot);

        QCOMPARE(bool(FPDFZoAnnot_IsReply(annot)), reply);
        // Handles are compared by address, so the getter must return the same handle that
        // FPDFZoAnnot_Get gave for the target. It must return null when the relation is of another
        // kind, even if `IRT` itself points to a valid annotation.
        QCOMPARE(FPDFZoAnnot_GetInReplyTo(annot), reply ? target : nullptr);
        QCOMPARE(bool(FPDFZoAnnot_IsGroupMember(annot)), groupMember);
        QCOMPARE(FPDFZoAnnot_GetGroupHead(annot), groupMember ? target : nullptr);
        QCOMPARE(bool(FPDFZoAnnot_IsStateAnnot(annot)), stateNote);
        QCOMPARE(FPDFZoAnnot_GetStateTarget(annot), stateNote ? target : nullptr);
    }

    // The first column picks the setter; the next two give the subtypes of the annotation that
    // holds the link and of its target. Each setter has its own rule for the pair.
    void writingLinks_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QByteArray>("subtype");
        QTest::addColumn<QByteArray>("targetSubtype");
        QTest::addColumn<bool>("written");

        QTest::newRow("reply from Text") << "InReplyTo" << QByteArray("Text") << QByteArray("Square") << true;
        // The markup rule applies to the annotation that replies, not to its target: a Popup may
        // be replied to, but the Popup row further down may not reply.
        QTest::newRow("reply from Ink to Popup") << "InReplyTo" << QByteArray("Ink") << QByteArray("Popup") << true;
        QTest::newRow("reply from Link") << "InReplyTo" << QByteArray("Link") << QByteArray("Text") << false;
        QTest::newRow("reply from Popup") << "InReplyTo" << QByteArray("Popup") << QByteArray("Text") << false;
        QTest::newRow("state target of Text") << "StateTarget" << QByteArray("Text") << QByteArray("Square") << true;
        QTest::newRow("state target of Square") << "StateTarget" << QByteArray("Square") << QByteArray("Text")
                                                << false;
        QTest::newRow("pop-up of Square") << "Popup" << QByteArray("Square") << QByteArray("Popup") << true;
        QTest::newRow("pop-up that is no Popup") << "Popup" << QByteArray("Square") << QByteArray("Text") << false;
        QTest::newRow("pop-up of Link") << "Popup" << QByteArray("Link") << QByteArray("Popup") << false;
        // `Parent` runs opposite to `Popup`: the holder must be a Popup, and a Link is refused as
        // the parent just as it is refused a pop-up of its own.
        QTest::newRow("parent of Popup") << "Parent" << QByteArray("Popup") << QByteArray("Highlight") << true;
        QTest::newRow("parent of Text") << "Parent" << QByteArray("Text") << QByteArray("Square") << false;
        QTest::newRow("parent that is a Link") << "Parent" << QByteArray("Popup") << QByteArray("Link") << false;
    }

    // Links are references; a reply gets `RT` R and a state note loses `RT`; a refused pair
    // changes nothing.
    void writingLinks()
    {
        QFETCH(QString, function);
        QFETCH(QByteArray, subtype);
        QFETCH(QByteArray, targetSubtype);
        QFETCH(bool, written);

        // The source starts with `RT` Group so that each setter's effect on the key shows:
        // replaced by R, removed, or left as it was.
        MemoryDocument document = pageWithAnnotations({"<< /Type /Annot /Subtype /" + subtype + " /RT /Group >>",
                                                       "<< /Type /Annot /Subtype /" + targetSubtype + " >>"});
        FPDF_DOCUMENT doc = document.get();
        FPDF_ZOANNOTATION annot = FPDFZoAnnot_Get(doc, 0, 0);
        FPDF_ZOANNOTATION target = FPDFZoAnnot_Get(doc, 0, 1);
        // The expected text is built from the target's real object number, so the comparison fails
        // if a setter stores a copy of the dictionary instead of a reference.
        const QByteArray reference = refTo(ZoEngineTesting_ObjectNumber(target));

        // This initial value serves the Popup branch, which sets no key of its own; the other
        // three branches replace it.
        QByteArray key = "Popup";
        FPDF_BOOL result = 0;
        if (function == "InReplyTo") {
            key = "IRT";
            result = FPDFZoAnnot_SetInReplyTo(doc, annot, target);
        } else if (function == "StateTarget") {
            key = "IRT";
            result = FPDFZoAnnot_SetStateTarget(doc, annot, target);
        } else if (function == "Popup") {
            result = FPDFZoAnnot_SetPopup(doc, annot, target);
        } else {
            key = "Parent";
            result = FPDFZoAnnot_SetParent(doc, annot, target);
        }
        QCOMPARE(bool(result), written);
        // The checks below hold only for an accepted pair. For a refused one it is enough that the
        // document reports no unsaved changes, which also covers the `RT` entry.
        if (!written) {
            QCOMPARE(ZoEngineTesting_HasUnsavedChanges(doc), 0);
            return;
        }
        QCOMPARE(value(annot, key.constData()), reference);
        // The stored reference is also followed back through the engine, so it must resolve to the
        // target's own handle and not just print correctly.
        QCOMPARE(FPDFZoAnnot_GetLinkedAnnot(annot, key.constData()), target);
        if (function == "InReplyTo")
            QCOMPARE(value(annot, "RT"), QByteArray("/R"));
        else if (function == "StateTarget")
            QVERIFY(!FPDFZoAnnot_HasKey(annot, "RT"));
        else
            QCOMPARE(value(annot, "RT"), QByteArray("/Group"));
        // The other side of a pop-up link is the caller's to write.
        QVERIFY(!FPDFZoAnnot_HasKey(target, "Parent"));
        QVERIFY(!FPDFZoAnnot_HasKey(target, "Popup"));
    }

    // A direct dictionary has no object number to refer to: the key goes away instead.
    void linkToDirectDictionary()
    {
        // The text annotation gets number 3 and the pop-up number 4, which the handwritten `/Popup
        // 4 0 R` depends on. The third `Annots` entry is written inline and so has no number.
        ZoTestPdfBuilder builder;
        const int text = builder.addObject("<< /Type /Annot /Subtype /Text /Popup 4 0 R >>");
        const int popup = builder.addObject("<< /Type /Annot /Subtype /Popup >>");
        builder.addPage("/Annots [" + refTo(text) + " " + refTo(popup) + " << /Type /Annot /Subtype /Popup >>]");
        MemoryDocument document = loadMemory(builder.build());
        FPDF_ZOANNOTATION annot = FPDFZoAnnot_Get(document.get(), 0, 0);
        FPDF_ZOANNOTATION direct = FPDFZoAnnot_Get(document.get(), 0, 2);
        QVERIFY(FPDFZoAnnot_HasPopup(annot));
        // Here a result of false does not mean that nothing changed: the valid link to object 4 is
        // gone afterwards. This differs from a pair refused for its subtypes, which leaves the
        // document as it was.
        QVERIFY(!FPDFZoAnnot_SetPopup(document.get(), annot, direct));
        QVERIFY(!FPDFZoAnnot_HasKey(annot, "Popup"));
        QVERIFY(!FPDFZoAnnot_SetPopup(nullptr, annot, direct));
    }

    // Reading checks less than writing. A target only has to be a dictionary with `Type`, while
    // the annotation holding the key must have a fitting subtype: markup for `Popup`, Popup for
    // `Parent`.
    void popupsAndParents_data()
    {
        QTest::addColumn<QByteArray>("annotEntries");
        QTest::addColumn<QByteArray>("popupEntries");
        QTest::addColumn<bool>("hasPopup");
        QTest::addColumn<bool>("hasParent");

        // Object 3 is the annotation, 4 the pop-up.
        QTest::newRow("linked both ways") << QByteArray("/Subtype /Text /Popup 4 0 R")
                                          << QByteArray("/Type /Annot /Subtype /Popup /Parent 3 0 R") << true << true;
        // The missing `Type` spoils the pop-up as a target but not as a holder, so its own
        // `Parent` is still followed.
        QTest::newRow("pop-up without Type") << QByteArray("/Subtype /Text /Popup 4 0 R")
                                             << QByteArray("/Subtype /Popup /Parent 3 0 R") << false << true;
        // Reading a parent asks only for an annotation, whatever its subtype.
        QTest::newRow("pop-up key on a Link") << QByteArray("/Subtype /Link /Popup 4 0 R")
                                              << QByteArray("/Type /Annot /Subtype /Popup /Parent 3 0 R") << false
                                              << true;
        // FPDFZoAnnot_GetPopup returns the Square although it is no Popup, so callers cannot rely
        // on the subtype of the result. FPDFZoAnnot_SetPopup would refuse the same kind of target.
        QTest::newRow("parent key on a Square") << QByteArray("/Subtype /Text /Popup 4 0 R")
                                                << QByteArray("/Type /Annot /Subtype /Square /Parent 3 0 R") << true
                                                << false;
        QTest::newRow("parent without Type") << QByteArray("/Subtype /Text")
                                             << QByteArray("/Type /Annot /Subtype /Popup /Parent 5 0 R") << false
                                             << false;
    }

    void popupsAndParents()
    {
        QFETCH(QByteArray, annotEntries);
        QFETCH(QByteArray, popupEntries);
        QFETCH(bool, hasPopup);
        QFETCH(bool, hasParent);

        // The last dictionary is object 5 and has no `Type`; it exists for the row whose `Parent`
        // is `5 0 R`.
        MemoryDocument document = pageWithAnnotations({"<< /Type /Annot " + annotEntries + " >>",
                                                       "<< " + popupEntries + " >>", "<< /Subtype /Text >>"});
        FPDF_ZOANNOTATION annot = FPDFZoAnnot_Get(document.get(), 0, 0);
        FPDF_ZOANNOTATION popup = FPDFZoAnnot_Get(document.get(), 0, 1);
        QCOMPARE(bool(FPDFZoAnnot_HasPopup(annot)), hasPopup);
        QCOMPARE(FPDFZoAnnot_GetPopup(annot), hasPopup ? popup : nullptr);
        QCOMPARE(bool(FPDFZoAnnot_HasParent(popup)), hasParent);
        QCOMPARE(FPDFZoAnnot_GetParent(popup), hasParent ? annot : nullptr);
    }

    void states_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("stateText");
        QTest::addColumn<QString>("modelText");
        QTest::addColumn<int>("model");

        // The position in this list is the state number, so the order must match the numbering
        // that FPDFZoAnnot_SetState uses.
        const char *const names[] = {"Unmarked", "Marked",    "None",     "Accepted", "Rejected",
                                     "Completed", "Cancelled", "Deferred", "Future"};
        // States 0 and 1 belong to the model Marked (0), states 2 to 8 to Review (1). For example,
        // state 4 gives the texts Rejected and Review and the model number 1.
        for (int state = 0; state <= 8; ++state)
            QTest::addRow("%d %s", state, names[state]) << state << QString(names[state])
                                                        << QString(state < 2 ? "Marked" : "Review") << (state < 2 ? 0 : 1);
    }

    // Every state is written as `State` and `StateModel` text strings and reads back as its
    // number.
    void states()
    {
        QFETCH(int, state);
        QFETCH(QString, stateText);
        QFETCH(QString, modelText);
        QFETCH(int, model);

        MemoryDocument document = pageWithAnnotations(
            {"<< /Type /Annot /Subtype /Square >>", "<< /Type /Annot /Subtype /Text /IRT 3 0 R >>"});
        FPDF_ZOANNOTATION note = FPDFZoAnnot_Get(document.get(), 0, 1);
        // One call writes both entries: the caller passes only the state number, and the model
        // follows from it.
        QVERIFY(FPDFZoAnnot_SetState(note, state));
        QCOMPARE(FPDFZoAnnot_GetValueType(note, "State"), FPDF_OBJECT_STRING);
        QCOMPARE(FPDFZoAnnot_GetValueType(note, "StateModel"), FPDF_OBJECT_STRING);
        QCOMPARE(value(note, "State"), "(" + stateText.toLatin1() + ")");
        QCOMPARE(value(note, "StateModel"), "(" + modelText.toLatin1() + ")");
        QCOMPARE(FPDFZoAnnot_GetState(note), state);
        QCOMPARE(FPDFZoAnnot_GetStateModel(note), model);
        QCOMPARE(readText(FPDFZoAnnot_GetStateText, note), stateText);
    }

    void stateArguments()
    {
        MemoryDocument document = pageWithAnnotations(
            {"<< /Type /Annot /Subtype /Square >>", "<< /Type /Annot /Subtype /Text /IRT 3 0 R >>"});
        FPDF_ZOANNOTATION square = FPDFZoAnnot_Get(document.get(), 0, 0);
        FPDF_ZOANNOTATION note = FPDFZoAnnot_Get(document.get(), 0, 1);
        // The settable range ends at 8. Number 9 does occur as a result, for an unknown Review
        // state, but it has no text that could be written, so a value that was read cannot be
        // passed back unchecked.
        QVERIFY(!FPDFZoAnnot_SetState(note, 9));
        QVERIFY(!FPDFZoAnnot_SetState(note, -1));
        QVERIFY(!FPDFZoAnnot_SetState(square, 3));
        QVERIFY(!FPDFZoAnnot_SetState(nullptr, 3));
        QCOMPARE(ZoEngineTesting_HasUnsavedChanges(document.get()), 0);
        // Without state entries both numbers are -1. Zero would be ambiguous, because it is the
        // number of the state Unmarked and of the model Marked.
        QCOMPARE(FPDFZoAnnot_GetState(note), -1);
        QCOMPARE(FPDFZoAnnot_GetStateModel(note), -1);
        // A missing state text has length 0, with no terminator counted, unlike the missing icon
        // name of a Text annotation in iconName.
        QCOMPARE(FPDFZoAnnot_GetStateText(note, nullptr, 0), 0ul);
    }

    // The model is matched first and the state is then looked up only among that model's names.
    // Both comparisons are case-sensitive.
    void readingStates_data()
    {
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<QByteArray>("state");
        QTest::addColumn<int>("modelNumber");
        QTest::addColumn<int>("stateNumber");

        QTest::newRow("Review Accepted") << QByteArray("(Review)") << QByteArray("(Accepted)") << 1 << 3;
        // An unknown state gives 9 under Review but -1 under Marked, so the state number alone
        // still tells whether the model was Review.
        QTest::newRow("Review, unknown state") << QByteArray("(Review)") << QByteArray("(Approved)") << 1 << 9;
        QTest::newRow("Review, state in another case") << QByteArray("(Review)") << QByteArray("(accepted)") << 1
                                                       << 9;
        // Marked is a valid state of the other model, yet it counts as unknown here because states
        // are not looked up across models.
        QTest::newRow("Review with a Marked state") << QByteArray("(Review)") << QByteArray("(Marked)") << 1 << 9;
        QTest::newRow("Marked Unmarked") << QByteArray("(Marked)") << QByteArray("(Unmarked)") << 0 << 0;
        QTest::newRow("Marked, unknown state") << QByteArray("(Marked)") << QByteArray("(Approved)") << 0 << -1;
        QTest::newRow("Marked with a Review state") << QByteArray("(Marked)") << QByteArray("(Accepted)") << 0 << -1;
        QTest::newRow("unknown model") << QByteArray("(Approval)") << QByteArray("(Accepted)") << -1 << -1;
        QTest::newRow("model in another case") << QByteArray("(review)") << QByteArray("(Accepted)") << -1 << -1;
        // The strings are decoded as text before they are compared, so the encoding chosen by the
        // program that wrote the file makes no difference.
        QTest::newRow("UTF-16 texts") << ZoTestPdfBuilder::textString(QStringLiteral("Review"))
                                      << ZoTestPdfBuilder::textString(QStringLiteral("Rejected")) << 1 << 4;
    }

    void readingStates()
    {
        QFETCH(QByteArray, model);
        QFETCH(QByteArray, state);
        QFETCH(int, modelNumber);
        QFETCH(int, stateNumber);

        MemoryDocument document = pageWithAnnotations(
            {"<< /Type /Annot /Subtype /Square >>",
             "<< /Type /Annot /Subtype /Text /IRT 3 0 R /State " + state + " /StateModel " + model + " >>"});
        FPDF_ZOANNOTATION note = FPDFZoAnnot_Get(document.get(), 0, 1);
        // This holds for the rows with unknown texts too: a state note is recognised by having the
        // strings, not by what they say. Callers must be ready for a state note whose numbers are
        // -1.
        QVERIFY(FPDFZoAnnot_IsStateAnnot(note));
        QCOMPARE(FPDFZoAnnot_GetStateModel(note), modelNumber);
        QCOMPARE(FPDFZoAnnot_GetState(note), stateNumber);
    }

    // A plain reply target without `RT` becomes a review-state note.
    void stateNoteWithoutRt()
    {
        MemoryDocument document = pageWithAnnotations(
            {"<< /Type /Annot /Subtype /Square >>", "<< /Type /Annot /Subtype /Text /IRT 3 0 R >>"});
        FPDF_ZOANNOTATION square = FPDFZoAnnot_Get(document.get(), 0, 0);
        FPDF_ZOANNOTATION note = FPDFZoAnnot_Get(document.get(), 0, 1);
        // `IRT` is already in place, but without `RT` or state strings it makes none of the three
        // relations.
        QVERIFY(!FPDFZoAnnot_IsReply(note));
        QVERIFY(!FPDFZoAnnot_IsGroupMember(note));
        QVERIFY(!FPDFZoAnnot_IsStateAnnot(note));
        // Setting the target alone would not be enough. It stores `IRT` and drops `RT`; the note
        // counts as a state note only once FPDFZoAnnot_SetState has added the two strings.
        QVERIFY(FPDFZoAnnot_SetStateTarget(document.get(), note, square));
        QVERIFY(FPDFZoAnnot_SetState(note, 3));
        QVERIFY(FPDFZoAnnot_IsStateAnnot(note));
        QCOMPARE(FPDFZoAnnot_GetStateTarget(note), square);
        QCOMPARE(FPDFZoAnnot_GetStateModel(note), 1);
        QCOMPARE(FPDFZoAnnot_GetState(note), 3);
        // The finished note must not turn up among the replies, which is why no `RT` R may be left
        // on it.
        QVERIFY(!FPDFZoAnnot_IsReply(note));
    }

    void openFlag_data()
    {
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<int>("open");
        QTest::addColumn<bool>("settable");

        QTest::newRow("Popup open") << QByteArray("/Subtype /Popup /Open true") << 1 << true;
        QTest::newRow("Popup closed") << QByteArray("/Subtype /Popup /Open false") << 0 << true;
        QTest::newRow("Popup without Open") << QByteArray("/Subtype /Popup") << 0 << true;
        // Only a boolean counts: the number 1 is not converted and reads as closed. Setting the
        // flag then replaces the number with a boolean.
        QTest::newRow("Popup with a number") << QByteArray("/Subtype /Popup /Open 1") << 0 << true;
        // `Open` on a Text annotation is ignored when read and refused when written, because these
        // functions deal with pop-ups only.
        QTest::newRow("Text with Open") << QByteArray("/Subtype /Text /Open true") << 0 << false;
    }

    void openFlag()
    {
        QFETCH(QByteArray, entries);
        QFETCH(int, open);
        QFETCH(bool, settable);

        MemoryDocument document = pageWithAnnotations({"<< /Type /Annot " + entries + " >>"});
        FPDF_ZOANNOTATION annot = FPDFZoAnnot_Get(document.get(), 0, 0);
        QCOMPARE(FPDFZoAnnot_GetOpen(annot), open);
        // Writing the opposite of what was read makes each accepted call a real change, even where
        // `Open` was missing: that row reads 0 and ends with true.
        QCOMPARE(bool(FPDFZoAnnot_SetOpen(annot, !open)), settable);
        if (settable) {
            QCOMPARE(value(annot, "Open"), QByteArray(open ? "false" : "true"));
            QCOMPARE(FPDFZoAnnot_GetOpen(annot), open ? 0 : 1);
        }
    }

    // The icon name comes with a 1-byte terminator, not the 2-byte one of Unicode text.
    void iconName()
    {
        MemoryDocument document = pageWithAnnotations({"<< /Type /Annot /Subtype /Text >>",
                                                       "<< /Type /Annot /Subtype /Text /Name /Comment >>",
                                                       "<< /Type /Annot /Subtype /Square /Name /Comment >>"});
        FPDF_ZOANNOTATION bare = FPDFZoAnnot_Get(document.get(), 0, 0);
        FPDF_ZOANNOTATION named = FPDFZoAnnot_Get(document.get(), 0, 1);
        FPDF_ZOANNOTATION square = FPDFZoAnnot_Get(document.get(), 0, 2);

        char buffer[16];
        // The filler shows which bytes a call wrote. It is renewed before the next group of calls,
        // since the first group leaves a terminator at the front.
        std::memset(buffer, 'x', sizeof(buffer));
        // A Text annotation without `Name` has an empty icon name, so the length is 1 for the
        // terminator. The Square below gives 0, which means that it has no icon name at all.
        QCOMPARE(FPDFZoAnnot_GetIconName(bare, nullptr, 0), 1ul);
        QCOMPARE(FPDFZoAnnot_GetIconName(bare, buffer, 1), 1ul);
        // The length is passed explicitly because the expected bytes contain a zero; the x after
        // it shows that a buffer of size 1 is not overrun.
        QCOMPARE(QByteArray(buffer, 2), QByteArray("\0x", 2));

        std::memset(buffer, 'x', sizeof(buffer));
        // Comment has 7 letters and needs 8 bytes with its terminator. A buffer of 7 is left
        // untouched instead of getting a cut-off name, and the result still tells the size needed.
        QCOMPARE(FPDFZoAnnot_GetIconName(named, buffer, 7), 8ul);
        QCOMPARE(buffer[0], 'x');
        QCOMPARE(FPDFZoAnnot_GetIconName(named, buffer, 8), 8ul);
        QCOMPARE(QByteArray(buffer, 9), QByteArray("Comment\0x", 9));
        QCOMPARE(FPDFZoAnnot_GetIconName(square, buffer, sizeof(buffer)), 0ul);

        QVERIFY(FPDFZoAnnot_SetIconName(bare, "Help"));
        QCOMPARE(value(bare, "Name"), QByteArray("/Help"));
        QVERIFY(!FPDFZoAnnot_SetIconName(square, "Help"));
        QVERIFY(!FPDFZoAnnot_SetIconName(bare, nullptr));
        // The refused call must not have replaced the name that the Square already carried.
        QCOMPARE(value(square, "Name"), QByteArray("/Comment"));
    }

    // Links of a damaged file that loop: every function follows one link and comes back.
    void loopingLinks()
    {
        ZoTestPdfBuilder builder;
        // The numbers are reserved before the bodies are written, because objects that refer to
        // each other or to themselves need numbers that are not assigned yet.
        const int first = builder.reserveObject();
        const int second = builder.reserveObject();
        const int popup = builder.reserveObject();
        const int self = builder.reserveObject();
        const int chainA = builder.reserveObject();
        const int chainB = builder.reserveObject();
        const int chained = builder.reserveObject();
        builder.setObject(first, "<< /Type /Annot /Subtype /Text /IRT " + refTo(second) + " /RT /R /Popup "
                                     + refTo(popup) + " >>");
        builder.setObject(second, "<< /Type /Annot /Subtype /Text /IRT " + refTo(first) + " /RT /R >>");
        builder.setObject(popup, "<< /Type /Annot /Subtype /Popup /Parent " + refTo(first) + " >>");
        builder.setObject(self, "<< /Type /Annot /Subtype /Text /IRT " + refTo(self) + " /RT /Group >>");
        // These two objects consist of nothing but a reference to each other, so following them
        // never reaches a dictionary. They are left out of `Annots` and are reached only through
        // the last annotation's `IRT`.
        builder.setObject(chainA, refTo(chainB));
        builder.setObject(chainB, refTo(chainA));
        builder.setObject(chained, "<< /Type /Annot /Subtype /Text /IRT " + refTo(chainA) + " /RT /R >>");
        builder.addPage("/Annots [" + refTo(first) + " " + refTo(second) + " " + refTo(popup) + " " + refTo(self) + " "
                        + refTo(chained) + "]");
        MemoryDocument document = loadMemory(builder.build());

        FPDF_ZOANNOTATION a = FPDFZoAnnot_Get(document.get(), 0, 0);
        FPDF_ZOANNOTATION b = FPDFZoAnnot_Get(document.get(), 0, 1);
        FPDF_ZOANNOTATION p = FPDFZoAnnot_Get(document.get(), 0, 2);
        FPDF_ZOANNOTATION s = FPDFZoAnnot_Get(document.get(), 0, 3);
        FPDF_ZOANNOTATION c = FPDFZoAnnot_Get(document.get(), 0, 4);
        QCOMPARE(FPDFZoAnnot_GetInReplyTo(a), b);
        QCOMPARE(FPDFZoAnnot_GetInReplyTo(b), a);
        // Each getter takes a single step, so going to the pop-up and back ends at the start. Code
        // that walks such links until they run out has to detect loops itself.
        QCOMPARE(FPDFZoAnnot_GetParent(FPDFZoAnnot_GetPopup(a)), a);
        QCOMPARE(FPDFZoAnnot_GetPopup(FPDFZoAnnot_GetParent(p)), p);
        QCOMPARE(FPDFZoAnnot_GetGroupHead(s), s);
        // A reference chain that never ends in a dictionary counts as no link, so the getter
        // returns null although `RT` says R.
        QVERIFY(!FPDFZoAnnot_GetInReplyTo(c));
        QVERIFY(!FPDFZoAnnot_HasLinkedAnnot(c, "IRT"));
    }
};

// Provides main() with a QCoreApplication, so the tests run without a display. The include after
// it is needed because a class with Q_OBJECT is defined in this .cpp file.
QTEST_GUILESS_MAIN(TstAnnotReplies)
#include "tst_annotreplies.moc"
