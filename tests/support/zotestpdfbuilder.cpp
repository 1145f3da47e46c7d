// PDF fixture builder for the test suites.
#include "tests/support/zotestpdfbuilder.h"

#include <QFile>

namespace {

// Collects numbered object bodies and page tree nodes, then turns them into a complete PDF file in
// memory. Adding methods hand out object numbers at once, while the page tree, object streams and
// cross-reference data are worked out only in build(), so objects can refer to each other before
// their bodies exist. An object set explicitly takes precedence over the one build() would
// generate under the same number. The static helpers at the end read or damage the bytes of a
// built file without shifting its other contents.
constexpr int CatalogNumber = 1;
constexpr int PageTreeRootNumber = 2;

} // namespace

ZoTestPdfBuilder::ZoTestPdfBuilder() = default;

// A number that never gets a body is written as a free entry if a higher number is in use.
int ZoTestPdfBuilder::reserveObject()
{
    return nextNumber++;
}

int ZoTestPdfBuilder::addObject(const QByteArray &p_body)
{
    const int number = reserveObject();
    objects.insert(number, p_body);
    return number;
}

// Replaces any earlier body. A number beyond those handed out moves the counter past it, so that
// later objects do not collide with it.
void ZoTestPdfBuilder::setObject(int p_number, const QByteArray &p_body)
{
    objects.insert(p_number, p_body);
    if (p_number >= nextNumber)
        nextNumber = p_number + 1;
}

// Length counts only the data, not the line break before endstream.
int ZoTestPdfBuilder::addStream(const QByteArray &p_dictEntries, const QByteArray &p_data)
{
    return addObject("<< " + p_dictEntries + " /Length " + QByteArray::number(p_data.size()) + " >>\nstream\n" +
                     p_data + "\nendstream");
}

// A parent of 0 means the root. The body is composed in build(), so kids may still be added after
// this call.
int ZoTestPdfBuilder::addPageTreeNode(const QByteArray &p_entries, int p_parent)
{
    const int number = reserveObject();
    treeNodes.append({number, p_parent ? p_parent : PageTreeRootNumber, NodeKind::Node, p_entries});
    return number;
}

int ZoTestPdfBuilder::addPage(const QByteArray &p_entries, const QByteArray &p_content, int p_parent)
{
    QByteArray entries = p_entries;
    // The content stream takes its number before the page does. Empty content leaves the page
    // without a Contents entry.
    if (!p_content.isEmpty())
        entries += " /Contents " + ref(addStream(QByteArray(), p_content));
    const int number = reserveObject();
    treeNodes.append({number, p_parent ? p_parent : PageTreeRootNumber, NodeKind::Page, entries});
    return number;
}

// Lists a number among a parent's kids without generating a body for it, so the same page can
// appear twice or a kid can point to nothing.
void ZoTestPdfBuilder::addKidReference(int p_number, int p_parent)
{
    treeNodes.append({p_number, p_parent ? p_parent : PageTreeRootNumber, NodeKind::Reference, QByteArray()});
}

// Only the member numbers are noted here; their bodies are fetched in build() and may be set
// later. Members must not be stream objects, which PDF does not allow inside an object stream.
int ZoTestPdfBuilder::addObjectStream(const QVector<int> &p_numbers)
{
    const int number = reserveObject();
    objectStreams.insert(number, p_numbers);
    return number;
}

void ZoTestPdfBuilder::setCatalogEntries(const QByteArray &p_entries)
{
    catalogEntries = p_entries;
}

void ZoTestPdfBuilder::setPageTreeRootEntries(const QByteArray &p_entries)
{
    pageTreeRootEntries = p_entries;
}

void ZoTestPdfBuilder::setTrailerEntries(const QByteArray &p_entries)
{
    trailerEntries = p_entries;
}

int ZoTestPdfBuilder::setInfo(const QByteArray &p_entries)
{
    infoNumber = addObject("<< " + p_entries + " >>");
    return infoNumber;
}

// Counts leaves through all levels. A reference counts as one page whatever it points to, and
// parent links must not form a loop, as nothing else ends the recursion.
int ZoTestPdfBuilder::pageCountUnder(int p_number) const
{
    int count = 0;
    for (const TreeNode &node : treeNodes) {
        if (node.parent == p_number)
            count += node.kind == NodeKind::Node ? pageCountUnder(node.number) : 1;
    }
    return count;
}

QByteArray ZoTestPdfBuilder::build() const
{
    // Works on a copy, so the builder stays unchanged and can be built again after more additions.
    QMap<int, QByteArray> all = objects;
    auto kidsOf = [this](int p_number) {
        QByteArray kids;
        for (const TreeNode &node : treeNodes) {
            if (node.parent == p_number)
                kids += (kids.isEmpty() ? "" : " ") + ref(node.number);
        }
        return kids;
    };
    if (!all.contains(CatalogNumber))
        all.insert(CatalogNumber, "<< /Type /Catalog /Pages " + ref(PageTreeRootNumber) + " " + catalogEntries + " >>");
    if (!all.contains(PageTreeRootNumber)) {
        all.insert(PageTreeRootNumber, "<< /Type /Pages /Kids [" + kidsOf(PageTreeRootNumber) + "] /Count " +
                                           QByteArray::number(pageCountUnder(PageTreeRootNumber)) + " " +
                                           pageTreeRootEntries + " >>");
    }
    for (const TreeNode &node : treeNodes) {
        if (node.kind == NodeKind::Reference || all.contains(node.number))
            continue;
        if (node.kind == NodeKind::Page) {
            all.insert(node.number, "<< /Type /Page /Parent " + ref(node.parent) + " " + node.entries + " >>");
        } else {
            all.insert(node.number, "<< /Type /Pages /Parent " + ref(node.parent) + " /Kids [" + kidsOf(node.number) +
                                        "] /Count " + QByteArray::number(pageCountUnder(node.number)) + " " +
                                        node.entries + " >>");
        }
    }

    // Each packed object's object stream and index in it.
    QMap<int, QPair<int, int>> packed;
    for (auto it = objectStreams.constBegin(); it != objectStreams.constEnd(); ++it) {
        QByteArray table;
        QByteArray bodies;
        int index = 0;
        for (const int member : it.value()) {
            // Skips numbers without a body, object streams themselves, and members already packed,
            // as take() below removed those. The index advances only for members really packed.
            if (!all.contains(member) || objectStreams.contains(member))
                continue;
            // Offsets count from the first body. Objects 5 and 6 with bodies of 10 and 20 bytes
            // give the table "5 0 6 11 " and a line break, so First is 10 and Length is 10 + 32 =
            // 42.
            table += QByteArray::number(member) + " " + QByteArray::number(bodies.size()) + " ";
            bodies += all.take(member) + "\n";
            packed.insert(member, qMakePair(it.key(), index++));
        }
        table += "\n";
        all.insert(it.key(), "<< /Type /ObjStm /N " + QByteArray::number(index) + " /First " +
                                 QByteArray::number(table.size()) + " /Length " +
                                 QByteArray::number(table.size() + bodies.size()) + " >>\nstream\n" + table + bodies +
                                 "\nendstream");
    }

    // A binary comment line tells readers the file holds 8-bit data.
    QByteArray out("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
    int size = all.isEmpty() ? 1 : all.lastKey() + 1;
    // A packed object may have the highest number. It must be counted, because the cross-reference
    // stream takes this size as its own object number.
    if (!packed.isEmpty())
        size = qMax(size, packed.lastKey() + 1);
    // -1 marks numbers not written as objects of their own: unused or packed ones.
    QVector<qint64> offsets(size, -1);
    for (auto it = all.constBegin(); it != all.constEnd(); ++it) {
        offsets[it.key()] = out.size();
        out += QByteArray::number(it.key()) + " 0 obj\n" + it.value() + "\nendobj\n";
    }
    const qint64 xrefOffset = out.size();
    // A classic table has no way to point into an object stream, so packed objects require a
    // cross-reference stream.
    if (packed.isEmpty())
        out += crossReferenceTable(offsets) + "trailer\n" + trailerEntriesOf(size) + "\n";
    else
        out += crossReferenceStream(offsets, packed, size, xrefOffset);
    out += "startxref\n" + QByteArray::number(xrefOffset) + "\n%%EOF\n";
    return out;
}

QByteArray ZoTestPdfBuilder::crossReferenceTable(const QVector<qint64> &p_offsets)
{
    QByteArray out = "xref\n0 " + QByteArray::number(p_offsets.size()) + "\n";
    // Every entry is exactly 20 bytes: ten digits, space, five digits, space, type, EOL.
    out += "0000000000 65535 f\r\n";
    // Object 0 is the head of the free list, written above.
    for (int number = 1; number < p_offsets.size(); ++number) {
        if (p_offsets[number] < 0)
            out += "0000000000 65535 f\r\n";
        else
            out += QByteArray::number(p_offsets[number]).rightJustified(10, '0') + " 00000 n\r\n";
    }
    return out;
}

// The cross-reference stream as object p_number at p_offset, the objects before it given by
// their offsets or, packed, by their object stream and index; uncompressed, fields of 1, 4
// and 2 bytes.
QByteArray ZoTestPdfBuilder::crossReferenceStream(const QVector<qint64> &p_offsets,
                                                  const QMap<int, QPair<int, int>> &p_packed, int p_number,
                                                  qint64 p_offset) const
{
    QByteArray data;
    // Writes 7 bytes, high byte first: a plain object at offset 300 becomes 01 00 00 01 2C 00 00.
    // Four bytes limit offsets to below 4 GiB.
    auto entry = [&data](int p_type, qint64 p_second, int p_third) {
        data.append(static_cast<char>(p_type));
        for (int shift = 24; shift >= 0; shift -= 8)
            data.append(static_cast<char>((p_second >> shift) & 0xFF));
        data.append(static_cast<char>((p_third >> 8) & 0xFF));
        data.append(static_cast<char>(p_third & 0xFF));
    };
    for (int number = 0; number < p_number; ++number) {
        if (number < p_offsets.size() && p_offsets[number] >= 0)
            entry(1, p_offsets[number], 0);
        else if (p_packed.contains(number))
            entry(2, p_packed.value(number).first, p_packed.value(number).second);
        else
            entry(0, 0, 65535);
    }
    // The stream lists itself too, which is why Size below is one more than its number.
    entry(1, p_offset, 0);
    QByteArray dictionary = trailerEntriesOf(p_number + 1);
    // Cuts off the closing >> so that the stream's own entries can follow; this relies on
    // trailerEntriesOf ending in exactly those two characters.
    dictionary.chop(2);
    dictionary += " /Type /XRef /W [1 4 2] /Length " + QByteArray::number(data.size()) + " >>";
    return QByteArray::number(p_number) + " 0 obj\n" + dictionary + "\nstream\n" + data + "\nendstream\nendobj\n";
}

QByteArray ZoTestPdfBuilder::trailerEntriesOf(int p_size) const
{
    QByteArray out = "<< /Size " + QByteArray::number(p_size) + " /Root " + ref(CatalogNumber);
    if (infoNumber)
        out += " /Info " + ref(infoNumber);
    return out + " " + trailerEntries + " >>";
}

// Returns false when the file cannot be opened or fewer bytes than built are accepted. An existing
// file is emptied on opening.
bool ZoTestPdfBuilder::writeTo(const QString &p_path) const
{
    QFile file(p_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = build();
    return file.write(bytes) == bytes.size();
}

namespace {

// Where the 20-byte cross-reference entry of p_number starts in a built file; -1 without.
int entryPosition(const QByteArray &p_file, int p_number)
{
    // The leading line break keeps startxref from matching. A file with a cross-reference stream
    // has no such table and gives -1.
    const int table = p_file.lastIndexOf("\nxref\n");
    if (table < 0 || p_number <= 0)
        return -1;
    const int lineEnd = p_file.indexOf('\n', table + 6);
    const QList<QByteArray> subsection = p_file.mid(table + 6, lineEnd - table - 6).split(' ');
    // Accepts just the form build() writes, a single subsection starting at 0, so that an entry's
    // place follows from its number: entry 3 begins 60 bytes after entry 0.
    if (subsection.size() != 2 || subsection.at(0) != "0" || p_number >= subsection.at(1).toInt())
        return -1;
    return lineEnd + 1 + 20 * p_number;
}

} // namespace

qint64 ZoTestPdfBuilder::entryOffset(const QByteArray &p_file, int p_number)
{
    const int position = entryPosition(p_file, p_number);
    // The type letter follows ten digits, a space, five digits and a space, hence 17. Free entries
    // give -1.
    if (position < 0 || p_file.mid(position + 17, 1) != "n")
        return -1;
    return p_file.mid(position, 10).toLongLong();
}

QByteArray ZoTestPdfBuilder::withEntryOffset(const QByteArray &p_file, int p_number, qint64 p_offset)
{
    const int position = entryPosition(p_file, p_number);
    if (position < 0)
        return QByteArray();
    QByteArray damaged = p_file;
    // Replaces 18 of the 20 bytes and keeps the line end. The offset must fit in ten digits, since
    // a longer one would not be cut and would shift the rest of the file. A free entry becomes one
    // in use.
    damaged.replace(position, 18, QByteArray::number(p_offset).rightJustified(10, '0') + " 00000 n");
    return damaged;
}

QByteArray ZoTestPdfBuilder::withObjectStreamDamaged(const QByteArray &p_file, int p_number)
{
    const int object = p_file.indexOf("\n" + QByteArray::number(p_number) + " 0 obj\n<< /Type /ObjStm ");
    // A failed search for the stream keyword gives -1 + 7 = 6, so the test for less than 7 below
    // catches that case and a missing object alike.
    const int data = object < 0 ? -1 : p_file.indexOf("stream\n", object) + 7;
    const int tableEnd = data < 7 ? -1 : p_file.indexOf('\n', data);
    if (tableEnd < 0)
        return QByteArray();
    QByteArray damaged = p_file;
    // Overwrites the number and offset table, which is the first line of the data, with the same
    // count of bytes, so Length and all file offsets still hold.
    damaged.replace(data, tableEnd - data, QByteArray(tableEnd - data, 'x'));
    return damaged;
}

QByteArray ZoTestPdfBuilder::ref(int p_number)
{
    return QByteArray::number(p_number) + " 0 R";
}

// Hex digits need no escaping, unlike parentheses and backslashes in a literal string.
QByteArray ZoTestPdfBuilder::hexString(const QByteArray &p_bytes)
{
    return "<" + p_bytes.toHex().toUpper() + ">";
}

// UTF-16, high byte first, after the byte order mark that tells readers so: "A" becomes
// <FEFF0041>. Characters beyond 16 bits pass through as their two surrogates.
QByteArray ZoTestPdfBuilder::textString(const QString &p_text)
{
    QByteArray bytes("\xFE\xFF", 2);
    for (const QChar character : p_text) {
        bytes.append(static_cast<char>(character.unicode() >> 8));
        bytes.append(static_cast<char>(character.unicode() & 0xFF));
    }
    return hexString(bytes);
}
