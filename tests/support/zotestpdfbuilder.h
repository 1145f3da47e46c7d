// Builds small PDF files from PDF text for test fixtures: objects, streams, a page tree (flat
// or nested), object streams and the information dictionary, with a correct cross-reference
// table (or stream) and trailer. Knows nothing of the engine, so every suite can use it.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVector>

class ZoTestPdfBuilder
{
public:
    // Object 1 is the catalog and object 2 the root of the page tree; both are written by
    // build() unless replaced with setObject().
    ZoTestPdfBuilder();

    // A number for an object whose body is set later (for objects that refer to each other).
    int reserveObject();
    // Adds an object with the body (PDF text without "obj"/"endobj"); returns its number.
    int addObject(const QByteArray &p_body);
    // Sets or replaces the body of an object number.
    void setObject(int p_number, const QByteArray &p_body);
    // Adds a stream object; /Length is added to the dictionary entries.
    int addStream(const QByteArray &p_dictEntries, const QByteArray &p_data);

    // Adds an intermediate node of the page tree under p_parent (0: the root) with extra
    // entries (inheritable attributes); its /Kids and /Count are written by build().
    int addPageTreeNode(const QByteArray &p_entries = QByteArray(), int p_parent = 0);
    // Adds a page under p_parent (0: the root) with the entries (by default a letter-size
    // media box) and, when p_content is not empty, a content stream. Returns its number.
    int addPage(const QByteArray &p_entries = QByteArray("/MediaBox [0 0 612 792]"),
                const QByteArray &p_content = QByteArray(), int p_parent = 0);
    // Lists p_number in the `Kids` of p_parent (0: the root), in order with the pages added,
    // counted as one page, without writing an object for it: a reference to an object set
    // elsewhere, or to none at all, as damaged files have them.
    void addKidReference(int p_number, int p_parent = 0);

    // Writes the objects with these numbers (the catalog, page-tree nodes and pages may be
    // among them; streams may not) into one uncompressed object stream, whose number is
    // returned. A file with object streams gets a cross-reference stream instead of a table.
    int addObjectStream(const QVector<int> &p_numbers);
    // The built file with the number table at the start of object stream p_number's data
    // overwritten, so that no object in it can be found; an empty array when the file has no
    // such object stream.
    static QByteArray withObjectStreamDamaged(const QByteArray &p_file, int p_number);

    // Extra entries of the catalog, the page tree's root and the trailer.
    void setCatalogEntries(const QByteArray &p_entries);
    void setPageTreeRootEntries(const QByteArray &p_entries);
    void setTrailerEntries(const QByteArray &p_entries);
    // Adds an information dictionary with the entries and refers to it from the trailer.
    int setInfo(const QByteArray &p_entries);

    // The whole file.
    QByteArray build() const;
    bool writeTo(const QString &p_path) const;

    // The offset the last cross-reference table of a built file gives for object p_number;
    // -1 when it has no entry in use for it.
    static qint64 entryOffset(const QByteArray &p_file, int p_number);
    // The built file with the offset in the cross-reference entry of p_number replaced, as a
    // damaged file would have it (the entry stays "in use").
    static QByteArray withEntryOffset(const QByteArray &p_file, int p_number, qint64 p_offset);

    // "n 0 R"
    static QByteArray ref(int p_number);
    // A hexadecimal string of raw bytes: <...>.
    static QByteArray hexString(const QByteArray &p_bytes);
    // A PDF text string in UTF-16BE with byte-order mark, as a hexadecimal string.
    static QByteArray textString(const QString &p_text);

private:
    enum class NodeKind
    {
        Node,
        Page,
        Reference
    };
    struct TreeNode
    {
        int number;
        int parent;
        NodeKind kind;
        QByteArray entries;
    };

    int pageCountUnder(int p_number) const;
    static QByteArray crossReferenceTable(const QVector<qint64> &p_offsets);
    QByteArray crossReferenceStream(const QVector<qint64> &p_offsets, const QMap<int, QPair<int, int>> &p_packed,
                                    int p_number, qint64 p_offset) const;
    QByteArray trailerEntriesOf(int p_size) const;

    QMap<int, QByteArray> objects;
    QVector<TreeNode> treeNodes;
    // Each object stream's number with the numbers it holds.
    QMap<int, QVector<int>> objectStreams;
    QByteArray catalogEntries;
    QByteArray pageTreeRootEntries;
    QByteArray trailerEntries;
    int infoNumber = 0;
    int nextNumber = 3;
};
