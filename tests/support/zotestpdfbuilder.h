// Builds small PDF files from PDF text for test fixtures: objects, streams, a page tree (flat
// or nested) and the information dictionary, with a correct cross-reference table and
// trailer. Knows nothing of the engine, so every suite can use it.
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
    struct TreeNode
    {
        int number;
        int parent;
        bool isPage;
        QByteArray entries;
    };

    int pageCountUnder(int p_number) const;

    QMap<int, QByteArray> objects;
    QVector<TreeNode> treeNodes;
    QByteArray catalogEntries;
    QByteArray pageTreeRootEntries;
    QByteArray trailerEntries;
    int infoNumber = 0;
    int nextNumber = 3;
};
