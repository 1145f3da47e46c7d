// Depth-first and breadth-first walks over item models, from the first index or from
// inside the tree, with one and two columns, and collecting matches.
#include "app/zobreadthfirstabstractitemmodeliterator.h"
#include "app/zodepthfirstabstractitemmodeliterator.h"

#include <QStandardItemModel>
#include <QtTest>

#include <memory>

namespace {

// Builds a one-column tree from "A(A1(A1a),A2),B(B1)"; with p_secondColumn every row
// gets a second cell named after the first with a "'" appended.
void addItems(QStandardItem *p_parent, const QString &p_spec, int &p_position, bool p_secondColumn)
{
    // Parsing stops at ')' without consuming it, and the caller steps over it. p_position is a
    // reference shared by all recursion levels, so in "A(A1(A1a),A2)" the innermost call reads
    // "A1a" and the level above carries on behind its bracket.
    while (p_position < p_spec.size() && p_spec.at(p_position) != QLatin1Char(')')) {
        QString name;
        while (p_position < p_spec.size() && !QStringLiteral("(),").contains(p_spec.at(p_position)))
            name += p_spec.at(p_position++);
        auto *item = new QStandardItem(name);
        QList<QStandardItem *> row{item};
        if (p_secondColumn)
            row.append(new QStandardItem(name + QLatin1Char('\'')));
        // Children are added to the first cell alone, so a second-column cell built here never has
        // any. Names are not trimmed: a blank in the spec would become part of the item's text.
        p_parent->appendRow(row);
        if (p_position < p_spec.size() && p_spec.at(p_position) == QLatin1Char('(')) {
            ++p_position;
            addItems(item, p_spec, p_position, p_secondColumn);
            ++p_position; // ')'
        }
        if (p_position < p_spec.size() && p_spec.at(p_position) == QLatin1Char(','))
            ++p_position;
    }
}

std::unique_ptr<QStandardItemModel> buildModel(const QString &p_spec, bool p_secondColumn)
{
    auto model = std::make_unique<QStandardItemModel>();
    int position = 0;
    // The invisible root is the parent of the top-level rows, so the same recursion serves every
    // level.
    addItems(model->invisibleRootItem(), p_spec, position, p_secondColumn);
    return model;
}

QModelIndex find(const QStandardItemModel &p_model, const QString &p_name)
{
    // The search runs in the column of its start index, so only first-column names are found, at
    // any depth. It stops at the first hit, which means a start name has to be unique in the tree.
    const QModelIndexList hits =
        p_model.match(p_model.index(0, 0), Qt::DisplayRole, p_name, 1, Qt::MatchExactly | Qt::MatchRecursive);
    // Without a hit this is an invalid index, which walks() rejects.
    return hits.value(0);
}

QString walk(ZoAbstractItemModelIterator &p_iterator)
{
    QStringList names;
    // Leaves the iterator used up; a second walk needs a new one.
    while (p_iterator.hasNext())
        names.append(p_iterator.next().data().toString());
    return names.join(QLatin1Char(' '));
}

} // namespace

class TstZoItemModelIterator : public QObject
{
    Q_OBJECT

private slots:
    void walks_data()
    {
        QTest::addColumn<QString>("tree");
        QTest::addColumn<bool>("secondColumn");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("depthFirst");
        QTest::addColumn<QString>("breadthFirst");

        const QString tree = QStringLiteral("A(A1(A1a),A2),B(B1)");
        // Breadth first goes level by level: A B, then A1 A2 B1, then A1a.
        QTest::newRow("from the first index") << tree << false << "" << "A A1 A1a A2 B B1" << "A B A1 A2 B1 A1a";
        QTest::newRow("from A") << tree << false << "A" << "A A1 A1a A2 B B1" << "A B A1 A2 B1 A1a";
        // The two orders differ here. Depth first leaves the subtree of A and goes on to B, while
        // breadth first takes only later siblings and what lies below them, and A2 has neither.
        QTest::newRow("from A2") << tree << false << "A2" << "A2 B B1" << "A2";
        QTest::newRow("from A1: climbs out") << tree << false << "A1" << "A1 A1a A2 B B1" << "A1 A2 A1a";
        QTest::newRow("from a last leaf") << tree << false << "B1" << "B1" << "B1";
        // Depth first has to climb from D past C, B and A, none of which has a later sibling,
        // before it reaches E.
        QTest::newRow("deep last leaf climbs several levels")
            << "A(B(C(D))),E" << false << "D" << "D E" << "D";
        QTest::newRow("flat list") << "a,b,c" << false << "b" << "b c" << "b c";
        // Depth first enters A's children before it would turn to A', and then continues with the
        // next row, so A' is missing. B has no children, so B' follows it.
        QTest::newRow("two columns") << "A(A1),B" << true << "" << "A A1 A1' B B'" << "A A' B B' A1 A1'";
        QTest::newRow("two columns from a leaf row") << "A(A1,A2),B" << true << "A1" << "A1 A1' A2 A2' B B'"
                                                     << "A1 A1' A2 A2'";
    }
    void walks()
    {
        QFETCH(QString, tree);
        QFETCH(bool, secondColumn);
        QFETCH(QString, start);
        QFETCH(QString, depthFirst);
        QFETCH(QString, breadthFirst);

        const auto model = buildModel(tree, secondColumn);
        const QModelIndex startIndex = start.isEmpty() ? QModelIndex() : find(*model, start);
        // Stops a misspelt start name here, before an invalid index reaches the iterators.
        QVERIFY(start.isEmpty() || startIndex.isValid());
        // A null pointer asks for the walk from the first index. Otherwise the pointer refers to a
        // local that outlives both iterators.
        const QModelIndex *startPointer = start.isEmpty() ? nullptr : &startIndex;

        ZoDepthFirstAbstractItemModelIterator depth(model.get(), startPointer);
        QCOMPARE(walk(depth), depthFirst);
        QVERIFY(!depth.hasNext());
        // Asking again after the end must give an invalid index.
        QVERIFY(!depth.next().isValid());

        ZoBreadthFirstAbstractItemModelIterator breadth(model.get(), startPointer);
        QCOMPARE(walk(breadth), breadthFirst);
        QVERIFY(!breadth.hasNext());
    }

    void secondColumnChildrenAreQueued()
    {
        // Breadth first queues the first child of every visited index, second columns
        // included; depth first never reaches a second column whose row has children.
        auto model = std::make_unique<QStandardItemModel>();
        auto *a = new QStandardItem(QStringLiteral("A"));
        auto *a2 = new QStandardItem(QStringLiteral("A'"));
        a->appendRow(new QStandardItem(QStringLiteral("A1")));
        // A child below a second-column cell is something addItems cannot produce, so this model
        // is put together by hand.
        a2->appendRow(new QStandardItem(QStringLiteral("A'1")));
        model->appendRow({a, a2});

        ZoBreadthFirstAbstractItemModelIterator breadth(model.get());
        QCOMPARE(walk(breadth), QStringLiteral("A A' A1 A'1"));
        ZoDepthFirstAbstractItemModelIterator depth(model.get());
        // From A1 the walk climbs back to row 0, finds no further row and ends, so A' and A'1 are
        // both missed.
        QCOMPARE(walk(depth), QStringLiteral("A A1"));
    }

    void emptyModel()
    {
        QStandardItemModel model;
        ZoDepthFirstAbstractItemModelIterator depth(&model);
        ZoBreadthFirstAbstractItemModelIterator breadth(&model);
        QVERIFY(!depth.hasNext());
        QVERIFY(!breadth.hasNext());
        QList<QModelIndex> out;
        // The predicate accepts everything, so an empty list shows that no index was offered to
        // it.
        depth.collectMatching(out, [](const QModelIndex &) { return true; });
        QVERIFY(out.isEmpty());

        ZoDepthFirstAbstractItemModelIterator noModel(nullptr);
        QVERIFY(!noModel.hasNext());
    }

    void collectMatching()
    {
        const auto model = buildModel(QStringLiteral("A(A1(A1a),A2),B(B1)"), false);
        // B has a child and fails isLeaf, so it can only be in the result because it was there
        // before.
        QList<QModelIndex> out{model->index(1, 0)};
        const auto isLeaf = [&model](const QModelIndex &p_index) { return !model->hasChildren(p_index); };

        ZoBreadthFirstAbstractItemModelIterator breadth(model.get());
        // The walk is A B A1 A2 B1 A1a; dropping the indexes with children leaves A2 B1 A1a.
        breadth.collectMatching(out, isLeaf);
        QStringList names;
        for (const QModelIndex &index : out)
            names.append(index.data().toString());
        // Appended after what the list held, in walking order; the iterator is spent.
        QCOMPARE(names, QStringList({"B", "A2", "B1", "A1a"}));
        QVERIFY(!breadth.hasNext());

        QList<QModelIndex> none;
        ZoDepthFirstAbstractItemModelIterator depth(model.get());
        depth.collectMatching(none, [](const QModelIndex &) { return false; });
        QVERIFY(none.isEmpty());
        // A predicate that accepts nothing must still drive the walk to its end.
        QVERIFY(!depth.hasNext());
    }
};

QTEST_GUILESS_MAIN(TstZoItemModelIterator)
#include "tst_zoitemmodeliterator.moc"
