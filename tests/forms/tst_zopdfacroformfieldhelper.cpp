// Form-field functions: widgets by page, fields grouped by full name, the widget under a
// point, state names and export values; field selections, and the field lists of form
// actions written through the action wrappers and read back by mutool.
#include "engine/testing/form_testing.h"
#include "engine/testing/outline_testing.h"
#include "forms/actions/zopdfformresetaction.h"
#include "forms/actions/zopdfformsubmitaction.h"
#include "forms/zopdfacroformfieldhelper.h"
#include "forms/zopdfformfieldselection.h"
#include "tests/forms/actionfixture.h"
#include "tests/forms/formfixture.h"
#include "tests/pdf/pdftesthelpers.h"
#include "tests/support/zotestmain.h"

#include <QtTest>

using ZoActionTest::LinkDocument;

using ZoActionTest::FormDocument;

// Checks the form-field helper, the field selection and the submit action's field list against a
// small form whose objects are known by number. Most tests build a fresh FormDocument and use
// widget(n) to turn an object number into the handle that the helper should return; lists are
// flattened into strings so that one comparison covers content and order. The selection test needs
// no document and works on made-up handles. The last test joins the parts: a selection goes
// through the action wrapper into the document, is read back by a new wrapper, and is then looked
// up in a saved copy.
class TstZoPDFAcroFormFieldHelper : public QObject
{
    Q_OBJECT

private:
    // The fixture's first page lists link 4 and the widgets; the second page is added by
    // listing it in the page tree.
    static int pageCount(const FormDocument &p_form) { return p_form.document.document->pageCount(); }

private slots:
    void fieldsByFullName()
    {
        FormDocument form;
        QVERIFY(form.document.isLoaded());
        QCOMPARE(pageCount(form), 2);
        const QList<ZoPDFFormWidgetInfo> widgets = ZoPDFAcroFormFieldHelper::widgets(form.document.engine(), 2);
        QStringList listed;
        for (const ZoPDFFormWidgetInfo &info : widgets)
            listed << ZoPDFAcroFormFieldHelper::fullName(info.widget) + "@" + QString::number(info.pageIndex);
        // Widgets come page by page in the order of each page's Annots array, six and then two.
        // Link 4 heads the first array but is no widget, so it is left out.
        QCOMPARE(listed, QStringList({"person.name@0", "agree@0", "choice@0", "choice@0", "choice@0", "notes@0",
                                      "person.name@1", "size@1"}));

        const QList<ZoPDFFormFieldInfo> fields = ZoPDFAcroFormFieldHelper::fieldsByFullName(form.document.engine(), 2);
        QStringList grouped;
        for (const ZoPDFFormFieldInfo &field : fields)
            grouped << field.fullName + "|" + field.name + "|" + QString::number(field.widgets.size()) + "|" +
                           QString::number(field.pageIndex);
        // The eight widgets fall into five fields, in the order first met: 2 + 1 + 3 + 1 + 1. The
        // page is that of the field's first widget, so "person.name" has page 0 although its
        // second widget is on page 1. Only "size" has no widget on page 0, which is why a page
        // count of one leaves four fields.
        QCOMPARE(grouped, QStringList({"person.name|name|2|0", "agree|agree|1|0", "choice|choice|3|0", "notes|notes|1|0",
                                       "size|size|1|1"}));
        QCOMPARE(fields.at(0).widgets.at(1).widget, form.widget(14));
        QCOMPARE(fields.at(0).widgets.at(1).pageIndex, 1);
        // Pages beyond the count are not asked; no document gives nothing.
        QCOMPARE(ZoPDFAcroFormFieldHelper::fieldsByFullName(form.document.engine(), 1).size(), 4);
        QVERIFY(ZoPDFAcroFormFieldHelper::fieldsByFullName(nullptr, 2).isEmpty());
    }

    void widgetAt_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("widget");

        QTest::newRow("inside") << 0 << QPointF(20, 610) << 7;
        // The top right corner of [10 600 30 620]: the edges belong to the widget.
        QTest::newRow("on the edge") << 0 << QPointF(30, 620) << 7;
        // Both [10 700 110 720] and [100 720 200 600] hold this point; object 5 stands before
        // object 12 in the page's Annots.
        QTest::newRow("overlap: the first in page order") << 0 << QPointF(105, 715) << 5;
        // The rectangle [100 720 200 600] has its larger y first, so it must be put in order
        // before the test or no point would ever lie inside.
        QTest::newRow("a rectangle stored upside down") << 0 << QPointF(150, 650) << 12;
        QTest::newRow("nothing there") << 0 << QPointF(300, 300) << 0;
        QTest::newRow("second page") << 1 << QPointF(50, 610) << 16;
        // The point would hit widget 7 on page 0, so it is the page index that makes this empty.
        QTest::newRow("negative page") << -1 << QPointF(20, 610) << 0;
    }

    void widgetAt()
    {
        QFETCH(int, page);
        QFETCH(QPointF, point);
        QFETCH(int, widget);

        FormDocument form;
        // Object number 0 in a row stands for no widget and is compared as a null handle.
        QCOMPARE(ZoPDFAcroFormFieldHelper::widgetAt(form.document.engine(), page, point),
                 widget ? form.widget(widget) : nullptr);
        QVERIFY(!ZoPDFAcroFormFieldHelper::widgetAt(nullptr, 0, point));
    }

    void names()
    {
        FormDocument form;
        FPDF_DOCUMENT engine = form.document.engine();
        // Widget 9 lists A before Off and widget 10 lists Off before B; the name found must be the
        // one that is not Off, wherever it stands.
        QCOMPARE(ZoPDFAcroFormFieldHelper::stateName(engine, form.widget(9), false), QStringLiteral("A"));
        QCOMPARE(ZoPDFAcroFormFieldHelper::stateName(engine, form.widget(10), false), QStringLiteral("B"));
        // The export value comes from the group's Opt array by the widget's place among the kids:
        // 10 is the second kid, so it gets the second entry, "two".
        QCOMPARE(ZoPDFAcroFormFieldHelper::stateName(engine, form.widget(10), true), QStringLiteral("two"));
        QCOMPARE(ZoPDFAcroFormFieldHelper::stateName(engine, form.widget(7), false), QStringLiteral("Yes"));
        // The check box has no Opt, so its export value is empty and does not fall back to the
        // state name "Yes".
        QCOMPARE(ZoPDFAcroFormFieldHelper::stateName(engine, form.widget(7), true), QString());
        QCOMPARE(ZoPDFAcroFormFieldHelper::stateName(nullptr, form.widget(7), false), QString());
        QVERIFY(ZoPDFAcroFormFieldHelper::hasExportValues(form.widget(11)));
        QVERIFY(!ZoPDFAcroFormFieldHelper::hasExportValues(form.widget(7)));
        // Widgets 11 and 5 have no T of their own, so the name is taken from the parent. For 5
        // that is "name" of object 15, without the "person" above it.
        QCOMPARE(ZoPDFAcroFormFieldHelper::partialName(form.widget(11)), QStringLiteral("choice"));
        QCOMPARE(ZoPDFAcroFormFieldHelper::partialName(form.widget(5)), QStringLiteral("name"));
        QCOMPARE(ZoPDFAcroFormFieldHelper::partialName(nullptr), QString());
        // Widget 9 has neither FT nor Ff, so its type has to come from group 8; widget 16 carries
        // both itself.
        QCOMPARE(ZoPDFAcroFormFieldHelper::fieldType(form.widget(9)), 3);
        QCOMPARE(ZoPDFAcroFormFieldHelper::fieldType(form.widget(16)), 4);
    }

    void selectionEquality()
    {
        // These addresses point to nothing. The selection may store and compare handles but must
        // not follow them, or this test would crash.
        auto *a = reinterpret_cast<FPDF_ZOACROFORMFIELD>(quintptr(0x10));
        auto *b = reinterpret_cast<FPDF_ZOACROFORMFIELD>(quintptr(0x20));
        ZoPDFFormFieldSelection all;
        // Without a field list the selection means all fields, so a leftover exclude flag and
        // leftover fields must not make two such selections differ.
        ZoPDFFormFieldSelection allWithLeftovers;
        allWithLeftovers.setExclude(true);
        allWithLeftovers.addField(a, true);
        QVERIFY(all == allWithLeftovers);

        ZoPDFFormFieldSelection listed;
        listed.setHasFieldList(true);
        QVERIFY(listed.addField(a, true));
        // A field is listed once. The second add is refused although its flag differs, and the
        // first flag stays, as the next check shows.
        QVERIFY(!listed.addField(a, false));
        QVERIFY(listed.isFieldByName(a));
        QVERIFY(listed.addField(b, false));
        QCOMPARE(listed.fieldCount(), 2);
        QVERIFY(!listed.isByName(1));
        // Index 2 is past the two fields; it answers false instead of reading beyond the list.
        QVERIFY(!listed.isByName(2));
        QVERIFY(!listed.isFieldByName(nullptr));
        QVERIFY(listed != all);

        // Same fields in the same order as in listed; only the flag of b differs.
        ZoPDFFormFieldSelection otherFlag;
        otherFlag.setHasFieldList(true);
        otherFlag.addField(a, true);
        otherFlag.addField(b, true);
        QVERIFY(listed != otherFlag);
        // Same fields with the same flags, but order counts too.
        ZoPDFFormFieldSelection otherOrder;
        otherOrder.setHasFieldList(true);
        otherOrder.addField(b, false);
        otherOrder.addField(a, true);
        QVERIFY(listed != otherOrder);
        ZoPDFFormFieldSelection same = listed;
        QVERIFY(listed == same);
        // With a field list present the exclude flag does count, unlike in the first comparison.
        same.setExclude(true);
        QVERIFY(listed != same);
    }

    // A radio group chosen by reference is written as the group's field dictionary (with its
    // `T`), once, and reads back as its first widget; by name it is written as its full name.
    void formActionFieldLists()
    {
        // One entry is a name and one a reference. The name reads back as the field's first
        // widget, 5, marked as by name; the reference reads back as widget 10 itself.
        FormDocument form("<< /S /SubmitForm /F (http://s/) /Flags 4 /Fields [(person.name) 10 0 R] >>");
        const FPDF_FORMHANDLE handle = ZoEngineTesting_NewFormHandle(form.document.engine());
        auto read = form.document.read(0, handle);
        auto *submit = static_cast<ZoPDFFormSubmitAction *>(read.get());
        ZoPDFFormFieldSelection selection = submit->fieldSelection();
        QVERIFY(selection.hasFieldList());
        QCOMPARE(selection.fieldCount(), 2);
        QCOMPARE(selection.field(0), form.widget(5));
        QVERIFY(selection.isByName(0));
        QCOMPARE(selection.field(1), form.widget(10));
        QVERIFY(!selection.isByName(1));

        // Four fields are added but three entries are written. Widgets 11 and 9 share group 8,
        // which is written once, at the place of the first of them; 7 is field and widget in one
        // and stands for itself; 14 is written as its full name.
        ZoPDFFormFieldSelection edited;
        edited.setHasFieldList(true);
        edited.setExclude(true);
        edited.addField(form.widget(11), false);
        edited.addField(form.widget(9), false);
        edited.addField(form.widget(7), false);
        edited.addField(form.widget(14), true);
        submit->setFieldSelection(edited);
        form.document.apply(0, *submit);
        // A new wrapper is made from the document, so the checks below see what was written and
        // not the edited object.
        auto again = form.document.read(0, handle);
        const ZoPDFFormFieldSelection back = static_cast<ZoPDFFormSubmitAction *>(again.get())->fieldSelection();
        QVERIFY(back.exclude());
        QCOMPARE(back.fieldCount(), 3);
        // What comes back is the group's first kid, 9, although 11 was added first; in the same
        // way the name given through widget 14 comes back as widget 5.
        QCOMPARE(back.field(0), form.widget(9));
        QCOMPARE(back.field(1), form.widget(7));
        QCOMPARE(back.field(2), form.widget(5));
        // Freed only after the last wrapper that was read with it has been used.
        ZoEngineTesting_FreeFormHandle(handle);

        // Setting exclude turns Flags from 4 into 5 and leaves the rest of the value as it was.
        QCOMPARE(form.document.linkAction(0),
                 QByteArray("<</Type/Action/S/SubmitForm/F(http://s/)/Flags 5/Fields[8 0 R 7 0 R(person.name)]>>"));
        // Both referenced objects must carry a T, which mutool prints as a string starting with a
        // bracket. A radio widget such as 9 has none, so a reference to it would fail here.
        for (const char *field : {"8", "7"})
            QVERIFY(form.document.savedObject(field + QByteArray("/T")).startsWith("("));
        // Checks the copy made by the latest savedObject call, so it has to come after at least
        // one of them.
        QVERIFY(form.document.lastSavedPassesQpdf());
    }
};

ZO_TEST_MAIN_WITH(TstZoPDFAcroFormFieldHelper, ZoPdfTest::EngineScope)

#include "tst_zopdfacroformfieldhelper.moc"
