// The field selection chooser: the form's fields as a checkable tree.
#include "forms/editors/zopdfacroformfieldselectionwidget.h"

#include "app/zoiconloader.h"
#include "engine_ext/fpdf_zoform.h"
#include "forms/zopdfacroformfieldhelper.h"
#include "interaction/zopdfitemhandles.h"
#include "pdf/zopdflibrary.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMutexLocker>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Shows a document's form fields as a tree with two check boxes per item, one to choose the field
// and one to address it by reference, and translates between that tree and a field selection. The
// constructor builds the controls and fills the tree; setSelection and selection then work on the
// leaf items. A user's click is passed down to the items below, summed up again towards the root
// and announced with sChanged. While the code changes the tree itself, the updating flag keeps the
// itemChanged handler from taking that for a click.
const char *const ItemProperty = "item";

// The root item has no handle stored, since the role is set in addFieldItem, which does not make
// the root.
FPDF_ZOACROFORMFIELD itemWidget(const QTreeWidgetItem *p_item)
{
    return variantToHandle<FPDF_ZOACROFORMFIELD>(p_item->data(0, ZoPDFItemHandles::HandleRole));
}

// Gives -1 for an item without a page index, such as the root; a plain toInt() would give 0, which
// is a valid page.
int itemPageIndex(const QTreeWidgetItem *p_item)
{
    bool ok = false;
    const int page = p_item->data(0, ZoPDFItemHandles::PageIndexRole).toInt(&ok);
    return ok ? page : -1;
}

// Whether the item stands for a field the selection can name.
bool carriesField(const QTreeWidgetItem *p_item)
{
    // A group carries the handle of its first widget, and so does its first child. Leaving out
    // items with children keeps that widget from being added twice.
    return p_item->childCount() == 0 && itemWidget(p_item) && itemPageIndex(p_item) >= 0;
}

// Null if the item has no box in column 1, so callers check the result.
QCheckBox *referenceBox(const QTreeWidget *p_tree, QTreeWidgetItem *p_item)
{
    return qobject_cast<QCheckBox *>(p_tree->itemWidget(p_item, 1));
}

// The state an inner item shows for its children's states.
Qt::CheckState summary(int p_checked, bool p_anyChecked, int p_count)
{
    // With three children, three checked give checked and two give partly checked. A single child
    // that is itself partly checked counts as 0 in p_checked but sets p_anyChecked, which also
    // gives partly checked.
    if (p_count > 0 && p_checked == p_count)
        return Qt::Checked;
    return p_anyChecked ? Qt::PartiallyChecked : Qt::Unchecked;
}

// Sets the inner items from the bottom up and returns the state of p_item; a leaf's state is taken
// as it is. Setting a state emits itemChanged, so the caller must have updating set.
Qt::CheckState sumUpChecks(QTreeWidgetItem *p_item)
{
    const int count = p_item->childCount();
    if (count == 0)
        return p_item->checkState(0);
    int checked = 0;
    bool any = false;
    for (int i = 0; i < count; ++i) {
        const Qt::CheckState state = sumUpChecks(p_item->child(i));
        checked += state == Qt::Checked;
        any = any || state != Qt::Unchecked;
    }
    const Qt::CheckState state = summary(checked, any, count);
    p_item->setCheckState(0, state);
    return state;
}

void setReferenceState(QCheckBox *p_box, Qt::CheckState p_state)
{
    if (!p_box)
        return;
    // Only a summary may show "partly": a click on a box the user can reach must go
    // straight between checked and unchecked.
    p_box->setTristate(p_state == Qt::PartiallyChecked);
    p_box->setCheckState(p_state);
}

// The same sum for the reference boxes, which are widgets laid over column 1 and not item data. A
// leaf without a box counts as unchecked.
Qt::CheckState sumUpReferences(const QTreeWidget *p_tree, QTreeWidgetItem *p_item)
{
    const int count = p_item->childCount();
    if (count == 0) {
        const QCheckBox *box = referenceBox(p_tree, p_item);
        return box ? box->checkState() : Qt::Unchecked;
    }
    int checked = 0;
    bool any = false;
    for (int i = 0; i < count; ++i) {
        const Qt::CheckState state = sumUpReferences(p_tree, p_item->child(i));
        checked += state == Qt::Checked;
        any = any || state != Qt::Unchecked;
    }
    const Qt::CheckState state = summary(checked, any, count);
    // Setting a state in code does not emit clicked, so the box's click handler is not entered
    // again.
    setReferenceState(referenceBox(p_tree, p_item), state);
    return state;
}

// Recomputes every inner item in both columns. It must follow any change to the leaves, as nothing
// else keeps the summaries right.
void sumUp(QTreeWidget *p_tree)
{
    for (int i = 0; i < p_tree->topLevelItemCount(); ++i) {
        sumUpChecks(p_tree->topLevelItem(i));
        sumUpReferences(p_tree, p_tree->topLevelItem(i));
    }
}

// Visits the item first and then everything below it, so a visitor may still see inner items with
// an outdated summary.
template <typename Visit>
void forEachItem(QTreeWidgetItem *p_item, const Visit &p_visit)
{
    p_visit(p_item);
    for (int i = 0; i < p_item->childCount(); ++i)
        forEachItem(p_item->child(i), p_visit);
}

template <typename Visit>
void forEachItem(const QTreeWidget *p_tree, const Visit &p_visit)
{
    for (int i = 0; i < p_tree->topLevelItemCount(); ++i)
        forEachItem(p_tree->topLevelItem(i), p_visit);
}

QString referenceToolTip()
{
    return ZoPDFAcroFormFieldSelectionWidget::tr(
        "If checked, the correspondung field is addressed via reference,\nelse it is addressed by its name.");
}

QString orDefault(const QString &p_text, const QString &p_default)
{
    // Null and empty differ here: a null text takes the default, while an empty one is kept and
    // gives a button without a label.
    return p_text.isNull() ? p_default : p_text;
}

} // namespace

ZoPDFAcroFormFieldSelectionWidget::ZoPDFAcroFormFieldSelectionWidget(
    QWidget *p_parent, FPDF_DOCUMENT p_document, int p_pageCount, const QString &p_allFieldsText,
    const QString &p_selectedFieldsText, const QString &p_allButSelectedFieldsText, bool p_showReferenceColumn,
    bool p_showReferenceLegend, bool p_embedded, const QString &p_warningText)
    : QWidget(p_parent), embedded(p_embedded), document(p_document), pageCount(p_pageCount)
{
    formIcon = loadIcon(QStringLiteral(":img/sidemenu/acroform.svg"));
    // The order matters: typeIcon uses the engine's field type as the index, and there must be as
    // many names as places in fieldTypeIcons.
    static const char *const iconNames[] = {"unknown",  "pushbutton", "checkbox",  "radiobutton",
                                            "combobox", "listbox",    "textfield", "signature"};
    for (std::size_t type = 0; type < fieldTypeIcons.size(); ++type)
        fieldTypeIcons[type] =
            loadIcon(QStringLiteral(":img/sidemenu/acroform/%1.svg").arg(QLatin1String(iconNames[type])));

    auto *layout = new QVBoxLayout(this);
    if (embedded) {
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    } else {
        layout->setContentsMargins(8, 8, 8, 8);
        layout->setSpacing(5);
        setMinimumSize(350, 500);
    }

    allFieldsRadioButton = new QRadioButton(orDefault(p_allFieldsText, tr("Use all fields")), this);
    selectedFieldsRadioButton = new QRadioButton(orDefault(p_selectedFieldsText, tr("Use selected fields")), this);
    allButSelectedFieldsRadioButton =
        new QRadioButton(orDefault(p_allButSelectedFieldsText, tr("Use all but selected fields")), this);
    allFieldsRadioButton->setChecked(true);
    for (QRadioButton *button : {allFieldsRadioButton, selectedFieldsRadioButton, allButSelectedFieldsRadioButton})
        layout->addWidget(button);
    // The clicked signal comes from the user and not from setChecked(), so setSelection can switch
    // the buttons without announcing a change.
    connect(allFieldsRadioButton, &QRadioButton::clicked, this,
            &ZoPDFAcroFormFieldSelectionWidget::onSelectAllRadioButtonClicked);
    connect(selectedFieldsRadioButton, &QRadioButton::clicked, this,
            &ZoPDFAcroFormFieldSelectionWidget::onSelectIncludeRadioButtonClicked);
    connect(allButSelectedFieldsRadioButton, &QRadioButton::clicked, this,
            &ZoPDFAcroFormFieldSelectionWidget::onSelectExcludeRadioButtonClicked);

    treeWidget = new QTreeWidget(this);
    // Matches the preset option "all fields", for which the tree has no meaning. Later the click
    // handlers and setSelection keep this in step.
    treeWidget->setEnabled(false);
    treeWidget->setColumnCount(2);
    treeWidget->setHeaderLabels({tr("Field"), tr("R")});
    treeWidget->headerItem()->setToolTip(1, referenceToolTip());
    treeWidget->header()->setStretchLastSection(false);
    treeWidget->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    treeWidget->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // Hiding the column leaves its boxes in place and checked, so unless setSelection changes
    // them, selection() reports the checked fields by reference.
    treeWidget->setColumnHidden(1, !p_showReferenceColumn);
    layout->addWidget(treeWidget);
    // Connected before the tree is filled, which is why fillTree has to set updating.
    connect(treeWidget, &QTreeWidget::itemChanged, this, &ZoPDFAcroFormFieldSelectionWidget::onTreeWidgetItemChanged);

    if (p_showReferenceLegend) {
        const QString legend = tr("R = As reference (checked) or by name (unchecked)");
        auto *label = new QLabel(legend, this);
        label->setToolTip(legend);
        layout->addWidget(label);
    }

    if (!p_warningText.isEmpty()) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, p_showReferenceLegend ? 20 : 5, 0, 0);
        row->setSpacing(5);
        auto *icon = new QLabel(this);
        icon->setFixedSize(20, 20);
        icon->setPixmap(loadIcon(QStringLiteral(":img/messagebox/warning_16x16.png")).pixmap(16, 16));
        auto *text = new QLabel(p_warningText, this);
        text->setWordWrap(true);
        row->addWidget(icon);
        row->addWidget(text, 1);
        layout->addLayout(row);
    }

    if (!embedded) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 20, 0, 0);
        row->setSpacing(5);
        row->addStretch(1);
        auto *ok = new QPushButton(tr("OK"), this);
        ok->setObjectName(QStringLiteral("okButton"));
        ok->setDefault(true);
        ok->setShortcut(QKeySequence(Qt::Key_Return));
        ok->setIcon(loadIcon(QStringLiteral(":img/misc/checkbox_tick.svg")));
        ok->setIconSize(QSize(24, 24));
        auto *cancel = new QPushButton(tr("Cancel"), this);
        cancel->setObjectName(QStringLiteral("cancelButton"));
        cancel->setShortcut(QKeySequence::Cancel);
        cancel->setIcon(loadIcon(QStringLiteral(":img/misc/close.svg")));
        cancel->setIconSize(QSize(24, 24));
        row->addWidget(ok);
        row->addWidget(cancel);
        layout->addLayout(row);
        connect(ok, &QPushButton::clicked, this, &ZoPDFAcroFormFieldSelectionWidget::onOKButtonClicked);
        connect(cancel, &QPushButton::clicked, this, &ZoPDFAcroFormFieldSelectionWidget::onCancelButtonClicked);
    }

    fillTree();
}

ZoPDFAcroFormFieldSelectionWidget::~ZoPDFAcroFormFieldSelectionWidget() = default;

// Builds one root item with an item per field below it. Without a document the tree stays empty,
// and with no pages it holds the root alone.
void ZoPDFAcroFormFieldSelectionWidget::fillTree()
{
    updating = true;
    treeWidget->clear();
    if (!document) {
        updating = false;
        return;
    }
    // Held for the whole fill, since the field list, the types and the texts are all read from the
    // engine. widgetItemText and typeIcon do not lock by themselves and count on being called
    // under it.
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    auto *root = new QTreeWidgetItem(treeWidget, {tr("Form")});
    root->setToolTip(0, tr("Form"));
    root->setIcon(0, formIcon);
    addReferenceBox(root);
    if (pageCount > 0) {
        for (const ZoPDFFormFieldInfo &field : ZoPDFAcroFormFieldHelper::fieldsByFullName(document, pageCount)) {
            // Takes for granted that a field has at least one widget; an empty list has no first
            // element.
            const ZoPDFFormWidgetInfo &first = field.widgets.first();
            QTreeWidgetItem *group = addFieldItem(root, field.name, first.widget, first.pageIndex);
            if (field.name != field.fullName)
                group->setToolTip(0, tr("Full name: ") + field.fullName);
            const int firstType = ZoPDFAcroFormFieldHelper::fieldType(first.widget);
            // A field with one widget is a leaf itself, so a single text field gives one item.
            // Check boxes and radio buttons get child items even for one widget, because the child
            // shows the state name: a radio field with three widgets gives a group with three
            // leaves.
            if (field.widgets.size() < 2 && firstType != FPDF_FORMFIELD_CHECKBOX &&
                firstType != FPDF_FORMFIELD_RADIOBUTTON)
                continue;
            for (const ZoPDFFormWidgetInfo &info : field.widgets) {
                const QString text = widgetItemText(info.widget, info.pageIndex);
                addFieldItem(group, text, info.widget, info.pageIndex)->setToolTip(0, text);
            }
        }
    }
    treeWidget->expandAll();
    updating = false;
}

QTreeWidgetItem *ZoPDFAcroFormFieldSelectionWidget::addFieldItem(QTreeWidgetItem *p_parent, const QString &p_text,
                                                                 FPDF_ZOACROFORMFIELD p_widget, int p_pageIndex)
{
    // Giving the parent here puts the item into the tree at once, which addReferenceBox needs to
    // attach a widget to it.
    auto *item = new QTreeWidgetItem(p_parent, {p_text});
    item->setData(0, ZoPDFItemHandles::HandleRole, ZoPDFItemHandles::handleToVariant(p_widget));
    item->setData(0, ZoPDFItemHandles::PageIndexRole, p_pageIndex);
    item->setIcon(0, typeIcon(p_widget));
    addReferenceBox(item);
    return item;
}

void ZoPDFAcroFormFieldSelectionWidget::addReferenceBox(QTreeWidgetItem *p_item)
{
    // An unchecked state makes the item checkable.
    p_item->setCheckState(0, Qt::Unchecked);
    auto *box = new QCheckBox(treeWidget);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    box->setToolTip(referenceToolTip());
    // By reference is the default way to address a field; setSelection also falls back to it for
    // fields that are not selected.
    box->setChecked(true);
    // All boxes share one click slot, which finds its item through this pointer.
    box->setProperty(ItemProperty, QVariant::fromValue(static_cast<void *>(p_item)));
    connect(box, &QCheckBox::clicked, this,
            &ZoPDFAcroFormFieldSelectionWidget::onTreeWidgetItemByRefOrNameCheckBoxClicked);
    // The tree takes over the box. The item must already belong to the tree, or there is no cell
    // to put the box in.
    treeWidget->setItemWidget(p_item, 1, box);
    p_item->setToolTip(1, referenceToolTip());
}

// The widgets of a check box or radio field share the field's name, so they are told apart by
// their state name, followed by the export value if there is one: state "On" with export value "A"
// gives "On (A)". Other types show their partial name.
QString ZoPDFAcroFormFieldSelectionWidget::widgetItemText(FPDF_ZOACROFORMFIELD p_widget, int p_pageIndex) const
{
    if (!document || !p_widget || p_pageIndex < 0)
        return tr("Field");
    const int type = ZoPDFAcroFormFieldHelper::fieldType(p_widget);
    if (type != FPDF_FORMFIELD_CHECKBOX && type != FPDF_FORMFIELD_RADIOBUTTON)
        return ZoPDFAcroFormFieldHelper::partialName(p_widget);
    QString text = ZoPDFAcroFormFieldHelper::stateName(document, p_widget, false);
    if (ZoPDFAcroFormFieldHelper::hasExportValues(p_widget)) {
        const QString exportValue = ZoPDFAcroFormFieldHelper::stateName(document, p_widget, true);
        if (!exportValue.isEmpty())
            text += QStringLiteral(" (") + exportValue + QLatin1Char(')');
    }
    return text;
}

QIcon ZoPDFAcroFormFieldSelectionWidget::typeIcon(FPDF_ZOACROFORMFIELD p_widget) const
{
    const int type = ZoPDFAcroFormFieldHelper::fieldType(p_widget);
    // A type outside the table gets the first icon, the one for an unknown field.
    return type >= 0 && type < int(fieldTypeIcons.size()) ? fieldTypeIcons[std::size_t(type)] : fieldTypeIcons[0];
}

void ZoPDFAcroFormFieldSelectionWidget::setSelection(const ZoPDFFormFieldSelection &p_selection)
{
    // The states set below emit itemChanged; without the flag each one would spread to the
    // children and send sChanged.
    updating = true;
    if (!p_selection.hasFieldList())
        allFieldsRadioButton->setChecked(true);
    else if (p_selection.exclude())
        allButSelectedFieldsRadioButton->setChecked(true);
    else
        selectedFieldsRadioButton->setChecked(true);
    treeWidget->setEnabled(p_selection.hasFieldList());
    // Every item is written, not just the selected ones, so nothing of an earlier selection
    // remains. Groups are unchecked here and get their real state from sumUp below.
    forEachItem(treeWidget, [&](QTreeWidgetItem *p_item) {
        bool checked = false;
        bool byReference = true;
        if (p_selection.hasFieldList() && carriesField(p_item) && p_selection.containsField(itemWidget(p_item))) {
            checked = true;
            // The selection stores "by name" while the box shows "by reference", hence the
            // negation here and again in selection().
            byReference = !p_selection.isFieldByName(itemWidget(p_item));
        }
        p_item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
        setReferenceState(referenceBox(treeWidget, p_item), byReference ? Qt::Checked : Qt::Unchecked);
    });
    sumUp(treeWidget);
    updating = false;
}

// Builds the selection from the checked leaves. For "all fields" the result is returned untouched,
// even if leaves are still checked from before.
ZoPDFFormFieldSelection ZoPDFAcroFormFieldSelectionWidget::selection() const
{
    ZoPDFFormFieldSelection result;
    if (allFieldsRadioButton->isChecked())
        return result;
    result.setHasFieldList(true);
    result.setExclude(allButSelectedFieldsRadioButton->isChecked());
    forEachItem(treeWidget, [&](QTreeWidgetItem *p_item) {
        if (!carriesField(p_item) || p_item->checkState(0) != Qt::Checked)
            return;
        const QCheckBox *box = referenceBox(treeWidget, p_item);
        // The second argument means "by name"; an item without a box would be added by name.
        result.addField(itemWidget(p_item), !(box && box->isChecked()));
    });
    return result;
}

void ZoPDFAcroFormFieldSelectionWidget::showEvent(QShowEvent *p_event)
{
    QWidget::showEvent(p_event);
    // A widget can be shown many times, but the minimum size is to be lifted once.
    if (firstShown)
        return;
    firstShown = true;
    // The zero delay lets the first showing finish with the minimum size in force before
    // onFirstShown removes it.
    QTimer::singleShot(0, this, &ZoPDFAcroFormFieldSelectionWidget::onFirstShown);
}

void ZoPDFAcroFormFieldSelectionWidget::onFirstShown()
{
    // The minimum only gives the dialog its first size; the user may make it smaller.
    if (!embedded)
        setMinimumSize(0, 0);
}

void ZoPDFAcroFormFieldSelectionWidget::onSelectAllRadioButtonClicked(bool p_checked)
{
    if (!p_checked)
        return;
    // The check marks stay as they are, so switching back to one of the other options brings the
    // former choice back.
    treeWidget->setEnabled(false);
    emit sChanged();
}

// Does the same as the handler for excluding; which of the two applies is read from the radio
// buttons in selection().
void ZoPDFAcroFormFieldSelectionWidget::onSelectIncludeRadioButtonClicked(bool p_checked)
{
    if (!p_checked)
        return;
    treeWidget->setEnabled(true);
    emit sChanged();
}

void ZoPDFAcroFormFieldSelectionWidget::onSelectExcludeRadioButtonClicked(bool p_checked)
{
    if (!p_checked)
        return;
    treeWidget->setEnabled(true);
    emit sChanged();
}

// Spreads a click on a check mark to everything below the item and then sums up. Changes in column
// 1 are of no interest, as the reference boxes have a slot of their own.
void ZoPDFAcroFormFieldSelectionWidget::onTreeWidgetItemChanged(QTreeWidgetItem *p_item, int p_column)
{
    if (updating || !p_item || p_column != 0)
        return;
    // Set before the children are touched, or every setCheckState below would enter this slot
    // again.
    updating = true;
    const Qt::CheckState state = p_item->checkState(0);
    for (int i = 0; i < p_item->childCount(); ++i)
        forEachItem(p_item->child(i), [state](QTreeWidgetItem *p_child) { p_child->setCheckState(0, state); });
    // Needed for the items above as well: unchecking one of three checked leaves turns their group
    // and the root to partly checked.
    sumUp(treeWidget);
    updating = false;
    emit sChanged();
}

void ZoPDFAcroFormFieldSelectionWidget::onTreeWidgetItemByRefOrNameCheckBoxClicked(bool p_checked)
{
    // The sender is known only while a signal is being delivered; a direct call of this slot does
    // nothing.
    auto *box = qobject_cast<QCheckBox *>(sender());
    if (!box)
        return;
    auto *item = static_cast<QTreeWidgetItem *>(box->property(ItemProperty).value<void *>());
    if (!item)
        return;
    updating = true;
    // Starts with the clicked item itself. A partly checked box moves on to checked when clicked,
    // so a mixed group becomes "by reference" throughout, and setReferenceState then takes the
    // third state away again.
    forEachItem(item, [&](QTreeWidgetItem *p_item) {
        setReferenceState(referenceBox(treeWidget, p_item), p_checked ? Qt::Checked : Qt::Unchecked);
    });
    sumUp(treeWidget);
    updating = false;
    emit sChanged();
}

void ZoPDFAcroFormFieldSelectionWidget::onOKButtonClicked()
{
    if (embedded)
        return;
    // The flag starts as true and is cleared here alone, so a dialog closed in any other way
    // counts as cancelled. It is set before closing, so that it is right once the window is gone.
    cancelled = false;
    closeDialog();
}

void ZoPDFAcroFormFieldSelectionWidget::onCancelButtonClicked()
{
    if (embedded)
        return;
    cancelled = true;
    closeDialog();
}

void ZoPDFAcroFormFieldSelectionWidget::closeDialog()
{
    // Looks at the direct parent only: the widget must be placed straight into such a window for
    // the window to close, otherwise it closes itself.
    if (auto *window = qobject_cast<ZoCustomTitlebarWindow *>(parentWidget()))
        window->close();
    else
        close();
}
