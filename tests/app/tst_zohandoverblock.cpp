// The hand-over block's layout: what a later start writes and what the running instance
// reads back, at the block's limits and from blocks that were written wrongly, and a long
// command line split over several blocks.
#include "app/zohandoverblock.h"

#include <QtEndian>
#include <QtTest>

namespace {

// A block written by hand: the state byte, then each record as given (length first),
// zero-filled to the block's size.
QByteArray rawBlock(const QList<QPair<qint32, QByteArray>> &p_records)
{
    QByteArray block(ZoHandOverBlock::blockSize, '\0');
    block[0] = ZoHandOverBlock::statePending;
    int pos = 1;
    for (const auto &record : p_records) {
        qToLittleEndian<qint32>(record.first, block.data() + pos);
        memcpy(block.data() + pos + 4, record.second.constData(), size_t(record.second.size()));
        pos += 4 + record.second.size();
    }
    return block;
}

QList<QByteArray> utf8(const QStringList &p_list)
{
    QList<QByteArray> bytes;
    for (const QString &item : p_list)
        bytes.append(item.toUtf8());
    return bytes;
}

} // namespace

class TstZoHandOverBlock : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QStringList>("read");
        // Of the 65,536 bytes the state takes 1 and a record's length 4: 65,531 bytes
        // of text fill the block exactly.
        const QString exact(65531, QLatin1Char('a'));
        const QString oneTooMany(65532, QLatin1Char('b'));
        const QString threeByteCharacters(21842, QChar(0x20ac)); // 65,526 bytes of UTF-8

        QTest::newRow("empty list") << QStringList() << QStringList();
        QTest::newRow("program and paths") << QStringList{"/usr/bin/viewer", "/home/u/a.pdf", "-x"}
                                           << QStringList{"/usr/bin/viewer", "/home/u/a.pdf", "-x"};
        QTest::newRow("non-latin paths") << QStringList{"/p", "/home/Jürgen/Übersicht €.pdf", "/tmp/日本.pdf"}
                                         << QStringList{"/p", "/home/Jürgen/Übersicht €.pdf", "/tmp/日本.pdf"};
        QTest::newRow("empty argument gets no record") << QStringList{"/p", "", "/b.pdf"}
                                                       << QStringList{"/p", "/b.pdf"};
        QTest::newRow("one argument fills the block") << QStringList{exact} << QStringList{exact};
        QTest::newRow("one byte more is dropped") << QStringList{oneTooMany} << QStringList();
        QTest::newRow("what does not fit drops the rest too")
            << QStringList{"/p", oneTooMany, "/c.pdf"} << QStringList{"/p"};
        QTest::newRow("limit counted in bytes, not characters")
            << QStringList{threeByteCharacters, "x", "yz"} << QStringList{threeByteCharacters, "x"};
    }

    void roundTrip()
    {
        QFETCH(QStringList, written);
        QFETCH(QStringList, read);
        const QByteArray block = ZoHandOverBlock::encode(utf8(written));
        QCOMPARE(block.size(), ZoHandOverBlock::blockSize);
        QCOMPARE(block.at(0), ZoHandOverBlock::statePending);
        QCOMPARE(ZoHandOverBlock::decode(block.constData(), block.size()), utf8(read));
    }

    void bytesArriveAsTheyAre()
    {
        // A file name need not be valid UTF-8; decoding it on the way would lose it.
        const QList<QByteArray> written{"/p", QByteArray("/home/u/caf\xe9 \xff.pdf")};
        const QByteArray block = ZoHandOverBlock::encode(written);
        QCOMPARE(ZoHandOverBlock::decode(block.constData(), block.size()), written);
    }

    void splitIntoBlocks()
    {
        // 10,000 paths from a file manager: far more than one block holds.
        QList<QByteArray> arguments{"/usr/bin/viewer"};
        for (int i = 0; i < 10000; ++i)
            arguments.append("/home/user/Documents/scans/page-" + QByteArray::number(i) + ".pdf");
        const QByteArray huge(100 * 1024, 'h');
        arguments.insert(5000, huge);
        arguments.insert(5001, QByteArray());
        QList<QByteArray> tooLong;
        const QList<QList<QByteArray>> blocks = ZoHandOverBlock::splitIntoBlocks(arguments, &tooLong);
        QVERIFY(blocks.size() > 1);
        QCOMPARE(tooLong, QList<QByteArray>{huge});
        QList<QByteArray> arrived;
        for (const QList<QByteArray> &command : blocks) {
            // Each block is a whole command line that fits and is read back whole.
            QCOMPARE(command.first(), QByteArray("/usr/bin/viewer"));
            const QByteArray block = ZoHandOverBlock::encode(command);
            QCOMPARE(ZoHandOverBlock::decode(block.constData(), block.size()), command);
            arrived += command.mid(1);
        }
        arguments.removeAll(huge);
        arguments.removeAll(QByteArray());
        QCOMPARE(arrived, arguments.mid(1));
    }

    void splitAtTheBlocksLimit_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("fits");
        // Every block repeats the program path "/p": with it (4 + 2 bytes) and the state
        // byte, 65,529 are left for one record of 4 + 65,525.
        QTest::newRow("fills a block of its own exactly") << 65525 << true;
        QTest::newRow("one byte too many for any block") << 65526 << false;
    }

    void splitAtTheBlocksLimit()
    {
        QFETCH(int, length);
        QFETCH(bool, fits);
        const QByteArray argument(length, 'a');
        QList<QByteArray> tooLong;
        const QList<QList<QByteArray>> split =
            ZoHandOverBlock::splitIntoBlocks({"/p", "/a.pdf", argument, "/b.pdf"}, &tooLong);
        using Blocks = QList<QList<QByteArray>>;
        if (fits) {
            QCOMPARE(split, Blocks({{"/p", "/a.pdf"}, {"/p", argument}, {"/p", "/b.pdf"}}));
            QCOMPARE(tooLong, QList<QByteArray>());
        } else {
            // What comes after it is not lost with it.
            QCOMPARE(split, Blocks({{"/p", "/a.pdf", "/b.pdf"}}));
            QCOMPARE(tooLong, QList<QByteArray>{argument});
        }
    }

    void recordsAreLittleEndianLengthsAndUtf8()
    {
        // What another build of the program on another machine would read.
        const QByteArray block = ZoHandOverBlock::encode({QStringLiteral("ä").toUtf8(), "bc"});
        QCOMPARE(block.left(14), QByteArray("\x01\x02\x00\x00\x00\xc3\xa4\x02\x00\x00\x00"
                                            "bc\x00",
                                            14));
        QVERIFY(block.mid(14).count('\0') == block.size() - 14);
    }

    void malformedBlocks_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QStringList>("read");
        const QByteArray a("a.pdf"), b("b.pdf");
        QTest::newRow("zero length ends the list") << rawBlock({{5, a}, {0, QByteArray()}, {5, b}}) << QStringList{"a.pdf"};
        QTest::newRow("negative length ends the list") << rawBlock({{5, a}, {-7, b}}) << QStringList{"a.pdf"};
        QTest::newRow("length past the end") << rawBlock({{5, a}, {65536, b}}) << QStringList{"a.pdf"};
        QTest::newRow("length that would wrap a 32-bit sum") << rawBlock({{5, a}, {0x7fffffff, b}})
                                                             << QStringList{"a.pdf"};
        // A first record of 65,528 bytes leaves three: too few for another length.
        const QByteArray filler(65528, 'x');
        QByteArray tail = rawBlock({{filler.size(), filler}});
        tail[65533] = tail[65534] = tail[65535] = char(0xff);
        QTest::newRow("three bytes left are no record") << tail << QStringList{QString::fromLatin1(filler)};
        // One of 65,525 leaves six: a length and two bytes.
        const QByteArray shorter(65525, 'x');
        QTest::newRow("last record ends at the block's end")
            << rawBlock({{shorter.size(), shorter}, {2, "yz"}}) << QStringList{QString::fromLatin1(shorter), "yz"};
        QTest::newRow("last record one byte past the end")
            << rawBlock({{shorter.size(), shorter}, {3, "yz"}}) << QStringList{QString::fromLatin1(shorter)};
    }

    void malformedBlocks()
    {
        QFETCH(QByteArray, block);
        QFETCH(QStringList, read);
        QCOMPARE(ZoHandOverBlock::decode(block.constData(), block.size()), utf8(read));
    }

    void shortBuffer()
    {
        // A block smaller than its records say must not be read past its end.
        const QByteArray block = ZoHandOverBlock::encode({"abcdef"});
        QCOMPARE(ZoHandOverBlock::decode(block.constData(), 10), QList<QByteArray>());
        QCOMPARE(ZoHandOverBlock::decode(block.constData(), 11), QList<QByteArray>{"abcdef"});
        QCOMPARE(ZoHandOverBlock::decode(nullptr, 100), QList<QByteArray>());
    }
};

QTEST_APPLESS_MAIN(TstZoHandOverBlock)
#include "tst_zohandoverblock.moc"
