// The field selection chooser: the form's fields as a tree (radio widgets by their on-state
// names and export values), checks and reference boxes summed up to their groups, selections
// shown and read back, the saved field lists, and the chooser as a dialog.
#include "engine/testing/outline_testing.h"
#include "forms/actions/zopdfformsubmitaction.h"
#include "forms/editors/zopdfacroformfieldselectionwidget.h"
#include "interaction/zopdfitemhandles.h"
#include "tests/forms/formfixture.h"
#include "tests/pdf/pdftesthelpers.h"
#include "tests/support/zotestmain.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using ZoActionTest::FormDocument;

namespace {

using Chooser = ZoPDFAcroFormFieldSelectionWidget;

std::unique_ptr<Chooser> embeddedChooser(const FormDocument &p_form)
{
    return std::make_unique<Chooser>(nullptr, p_form.document.engine(), p_form.document.document->pageCount(),
                                     QString(), QString(), QString(), true, true, true);
}

QTreeWidget *tree(const Chooser &p_chooser)
{
    return p_chooser.findChild<QTreeWidget *>();
}

QTreeWidgetItem *root(const Chooser &p_chooser)
{
    return tree(p_chooser)->topLevelItem(0);
}

// The group item of the field shown as p_name.
QTreeWidgetItem *group(const Chooser &p_chooser, const QString &p_name)
{
    QTreeWidgetItem *form = root(p_chooser);
    for (int i = 0; i < form->childCount(); ++i) {
        if (form->child(i)->text(0) == p_name)
            return form->child(i);
    }
    return nullptr;
}

QCheckBox *referenceBox(const Chooser &p_chooser, QTreeWidgetItem *p_item)
{
    return qobject_cast<QCheckBox *>(tree(p_chooser)->itemWidget(p_item, 1));
}

QRadioButton *radio(const Chooser &p_chooser, int p_index)
{
    return p_chooser.findChildren<QRadioButton *>().value(p_index);
}

FPDF_ZOACROFORMFIELD handleOf(QTreeWidgetItem *p_item)
{
    return variantToHandle<FPDF_ZOACROFORMFIELD>(p_item->data(0, ZoPDFItemHandles::HandleRole));
}

// (handle, by name) pairs of a selection, in order.
QList<QPair<FPDF_ZOACROFORMFIELD, bool>> fieldsOf(const ZoPDFFormFieldSelection &p_selection)
{
    QList<QPair<FPDF_ZOACROFORMFIELD, bool>> result;
    for (int i = 0; i < p_selection.fieldCount(); ++i)
        result.append({p_selection.field(i), p_selection.isByName(i)});
    return result;
}

} // namespace

class TstZoPDFAcroFormFieldSelectionWidget : public QObject
{
    Q_OBJECT

private slots:
    // Fields in the order first met, under their last name part; check boxes, radio groups
    // and fields of several widgets list their widgets; each item keeps its widget and page.
    void treeOfFields()
    {
        FormDocument form;
        auto chooser = embeddedChooser(form);
        QCOMPARE(tree(*chooser)->topLevelItemCount(), 1);
        QTreeWidgetItem *formItem = root(*chooser);
        QCOMPARE(formItem->text(0), QStringLiteral("Form"));
        QStringList groups;
        for (int i = 0; i < formItem->childCount(); ++i)
            groups << formItem->child(i)->text(0);
        QCOMPARE(groups, QStringList({"name", "agree", "choice", "notes", "size"}));

        QTreeWidgetItem *name = group(*chooser, "name");
        QCOMPARE(name->toolTip(0), QStringLiteral("Full name: person.name"));
        QCOMPARE(name->childCount(), 2);
        QCOMPARE(handleOf(name->child(1)), form.widget(14));
        QCOMPARE(name->child(1)->data(0, ZoPDFItemHandles::PageIndexRole).toInt(), 1);
        QCOMPARE(name->child(0)->text(0), QStringLiteral("name"));

        QTreeWidgetItem *choice = group(*chooser, "choice");
        QVERIFY(choice->toolTip(0).isEmpty());
        QCOMPARE(handleOf(choice), form.widget(9));
        QStringList entries;
        for (int i = 0; i < choice->childCount(); ++i)
            entries << choice->child(i)->text(0);
        QCOMPARE(entries, QStringList({"A (one)", "B (two)", "C (three)"}));
        QCOMPARE(choice->child(2)->toolTip(0), QStringLiteral("C (three)"));

        QCOMPARE(group(*chooser, "agree")->childCount(), 1);
        QCOMPARE(group(*chooser, "agree")->child(0)->text(0), QStringLiteral("Yes"));
        QCOMPARE(group(*chooser, "notes")->childCount(), 0);
        QCOMPARE(group(*chooser, "size")->childCount(), 0);
        // Until a field list is chosen the tree is read-only; every item starts by reference.
        QVERIFY(!tree(*chooser)->isEnabled());
        QVERIFY(radio(*chooser, 0)->isChecked());
        QVERIFY(referenceBox(*chooser, choice->child(1))->isChecked());
        QVERIFY(referenceBox(*chooser, formItem)->isChecked());
    }

    void withoutFields_data()
    {
        QTest::addColumn<bool>("withDocument");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<int>("items");
        QTest::newRow("no document") << false << 2 << 0;
        QTest::newRow("no pages") << true << 0 << 1;
    }
    void withoutFields()
    {
        QFETCH(bool, withDocument);
        QFETCH(int, pageCount);
        QFETCH(int, items);
        FormDocument form;
        Chooser chooser(nullptr, withDocument ? form.document.engine() : nullptr, pageCount);
        QCOMPARE(tree(chooser)->topLevelItemCount(), items);
        QCOMPARE(chooser.selection().hasFieldList(), false);
    }

    // A check goes down to every entry and is summed up to the group and the form.
    void checksSumUp()
    {
        FormDocument form;
        auto chooser = embeddedChooser(form);
        QSignalSpy changed(chooser.get(), &Chooser::sChanged);
        QTreeWidgetItem *choice = group(*chooser, "choice");

        choice->child(1)->setCheckState(0, Qt::Checked);
        QCOMPARE(choice->checkState(0), Qt::PartiallyChecked);
        QCOMPARE(root(*chooser)->checkState(0), Qt::PartiallyChecked);
        QCOMPARE(changed.count(), 1);

        choice->setCheckState(0, Qt::Checked);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(choice->child(i)->checkState(0), Qt::Checked);
        QCOMPARE(root(*chooser)->checkState(0), Qt::PartiallyChecked);

        root(*chooser)->setCheckState(0, Qt::Checked);
        QCOMPARE(group(*chooser, "name")->child(1)->checkState(0), Qt::Checked);
        group(*chooser, "notes")->setCheckState(0, Qt::Unchecked);
        QCOMPARE(root(*chooser)->checkState(0), Qt::PartiallyChecked);
        QCOMPARE(changed.count(), 4);
    }

    // The reference boxes follow the same rule: a group's box sets its entries', an entry's
    // box makes the group's partly checked.
    void referenceBoxesSumUp()
    {
        FormDocument form;
        auto chooser = embeddedChooser(form);
        radio(*chooser, 1)->click();
        QSignalSpy changed(chooser.get(), &Chooser::sChanged);
        QTreeWidgetItem *choice = group(*chooser, "choice");

        referenceBox(*chooser, choice)->click();
        for (int i = 0; i < 3; ++i)
            QVERIFY(!referenceBox(*chooser, choice->child(i))->isChecked());
        QCOMPARE(referenceBox(*chooser, root(*chooser))->checkState(), Qt::PartiallyChecked);

        referenceBox(*chooser, choice->child(0))->click();
        QCOMPARE(referenceBox(*chooser, choice)->checkState(), Qt::PartiallyChecked);
        // A click on a partly checked box checks it, never leaves it partly checked.
        referenceBox(*chooser, choice)->click();
        QCOMPARE(referenceBox(*chooser, choice)->checkState(), Qt::Checked);
        QCOMPARE(referenceBox(*chooser, choice->child(2))->checkState(), Qt::Checked);
        QCOMPARE(referenceBox(*chooser, root(*chooser))->checkState(), Qt::Checked);
        QCOMPARE(changed.count(), 3);
    }

    void radioButtons()
    {
        FormDocument form;
        auto chooser = embeddedChooser(form);
        QSignalSpy changed(chooser.get(), &Chooser::sChanged);
        group(*chooser, "notes")->setCheckState(0, Qt::Checked);
        radio(*chooser, 2)->click();
        QVERIFY(tree(*chooser)->isEnabled());
        ZoPDFFormFieldSelection chosen = chooser->selection();
        QVERIFY(chosen.hasFieldList());
        QVERIFY(chosen.exclude());
        QCOMPARE(fieldsOf(chosen), (QList<QPair<FPDF_ZOACROFORMFIELD, bool>>{{form.widget(12), false}}));
        // All fields, whatever stays checked.
        radio(*chooser, 0)->click();
        QVERIFY(!tree(*chooser)->isEnabled());
        QVERIFY(!chooser->selection().hasFieldList());
        QCOMPARE(changed.count(), 3);
    }

    // setSelection shows a selection without announcing it, and selection gives it back:
    // by name and by reference, included or excluded.
    void selectionRoundTrip_data()
    {
        QTest::addColumn<bool>("exclude");
        QTest::addColumn<QList<int>>("objects");
        QTest::addColumn<QList<bool>>("byName");
        QTest::newRow("by reference") << false << QList<int>{7, 12} << QList<bool>{false, false};
        QTest::newRow("by name, excluded") << true << QList<int>{7, 12} << QList<bool>{true, true};
        QTest::newRow("radio entries mixed") << false << QList<int>{9, 10, 16} << QList<bool>{true, false, true};
        QTest::newRow("second widget of a field") << true << QList<int>{14} << QList<bool>{false};
    }
    void selectionRoundTrip()
    {
        QFETCH(bool, exclude);
        QFETCH(QList<int>, objects);
        QFETCH(QList<bool>, byName);
        FormDocument form;
        auto chooser = embeddedChooser(form);
        QSignalSpy changed(chooser.get(), &Chooser::sChanged);
        ZoPDFFormFieldSelection given;
        given.setHasFieldList(true);
        given.setExclude(exclude);
        for (int i = 0; i < objects.size(); ++i)
            given.addField(form.widget(objects.at(i)), byName.at(i));
        chooser->setSelection(given);
        QVERIFY(tree(*chooser)->isEnabled());
        QVERIFY(radio(*chooser, exclude ? 2 : 1)->isChecked());
        QVERIFY(chooser->selection() == given);
        QCOMPARE(changed.count(), 0);
    }

    // Checking the group of a radio field lists the entries' widgets, not the group's first
    // widget twice; a widget the tree lacks is dropped; all fields clears the tree.
    void selectionEdges()
    {
        FormDocument form;
        auto chooser = embeddedChooser(form);
        radio(*chooser, 1)->click();
        group(*chooser, "choice")->setCheckState(0, Qt::Checked);
        QCOMPARE(fieldsOf(chooser->selection()),
                 (QList<QPair<FPDF_ZOACROFORMFIELD, bool>>{
                     {form.widget(9), false}, {form.widget(10), false}, {form.widget(11), false}}));

        ZoPDFFormFieldSelection unknown;
        unknown.setHasFieldList(true);
        unknown.addField(form.widget(13), true);
        unknown.addField(form.widget(12), true);
        chooser->setSelection(unknown);
        QCOMPARE(fieldsOf(chooser->selection()), (QList<QPair<FPDF_ZOACROFORMFIELD, bool>>{{form.widget(12), true}}));

        chooser->setSelection(ZoPDFFormFieldSelection());
        QVERIFY(radio(*chooser, 0)->isChecked());
        QVERIFY(!tree(*chooser)->isEnabled());
        QCOMPARE(group(*chooser, "notes")->checkState(0), Qt::Unchecked);
        QVERIFY(referenceBox(*chooser, group(*chooser, "notes"))->isChecked());
    }

    // The chosen fields written into a submit action: by reference as the fields'
    // dictionaries (with their names), a radio group once; by name as full names.
    void savedFieldsAreFieldDictionaries()
    {
        FormDocument form("<< /S /SubmitForm /F (http://s/) /Flags 4 >>");
        auto chooser = embeddedChooser(form);
        radio(*chooser, 1)->click();
        group(*chooser, "choice")->setCheckState(0, Qt::Checked);
        group(*chooser, "name")->setCheckState(0, Qt::Checked);
        referenceBox(*chooser, group(*chooser, "name"))->click();
        group(*chooser, "agree")->setCheckState(0, Qt::Checked);

        const FPDF_FORMHANDLE handle = ZoEngineTesting_NewFormHandle(form.document.engine());
        auto read = form.document.read(0, handle);
        auto *submit = static_cast<ZoPDFFormSubmitAction *>(read.get());
        submit->setFieldSelection(chooser->selection());
        form.document.apply(0, *submit);
        ZoEngineTesting_FreeFormHandle(handle);
        // The two widgets of "person.name" name their field once.
        QCOMPARE(form.document.linkAction(0),
                 QByteArray("<</Type/Action/S/SubmitForm/F(http://s/)/Flags 4/Fields[(person.name)7 0 R 8 0 R]>>"));
        for (const char *field : {"7", "8"})
            QVERIFY(form.document.savedObject(field + QByteArray("/T")).startsWith("("));
        QVERIFY(form.document.lastSavedPassesQpdf());
    }

    // As a dialog: at least 350 x 500 until shown, OK and Cancel close the window around it.
    void dialog_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("OK") << "okButton" << false;
        QTest::newRow("Cancel") << "cancelButton" << true;
    }
    void dialog()
    {
        QFETCH(QString, button);
        QFETCH(bool, cancelled);
        FormDocument form;
        ZoCustomTitlebarWindow window;
        auto *chooser = new Chooser(&window, form.document.engine(), 2, QString(), QString(), QString(), false, false,
                                    false, QStringLiteral("Fields named by reference are kept."));
        window.setContentWidget(chooser);
        QCOMPARE(chooser->minimumSize(), QSize(350, 500));
        QVERIFY(chooser->findChildren<QLabel *>().size() >= 2);
        QVERIFY(tree(*chooser)->isColumnHidden(1));
        window.show();
        QTRY_COMPARE(chooser->minimumSize(), QSize(0, 0));
        QVERIFY(chooser->isCancelled());
        chooser->findChild<QPushButton *>(button)->click();
        QCOMPARE(chooser->isCancelled(), cancelled);
        QTRY_VERIFY(!window.isVisible());
    }
};

ZO_TEST_MAIN_WITH(TstZoPDFAcroFormFieldSelectionWidget, ZoPdfTest::EngineScope)

#include "tst_zopdfacroformfieldselectionwidget.moc"
