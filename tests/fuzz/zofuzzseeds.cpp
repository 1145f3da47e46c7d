// Writes the fuzzers' seed documents into the folder named on the command line: small files
// made by the tests' PDF builder that reach every part of the engine interface the targets
// call (text in several fonts and turns, each annotation kind with replies and pop-ups, an
// outline with every kind of target, named destinations, a form with scripts, text in
// marked content and form XObjects).
#include "tests/support/zotestpdfbuilder.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>

namespace {

using B = ZoTestPdfBuilder;

// The first page varies how text is drawn, the second how a page is cropped and turned, and the
// third has a rotation that is not a multiple of 90 and no content at all.
QByteArray textPages()
{
    B builder;
    const int helvetica = builder.addObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    const int courier =
        builder.addObject("<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>");
    const QByteArray resources =
        "/Resources << /Font << /F1 " + B::ref(helvetica) + " /F2 " + B::ref(courier) + " >> >>";
    // The matrix 0.7 0.7 -0.7 0.7 turns the text by 45 degrees around (150, 60). Mode 3 Tr neither
    // fills nor strokes, so those words are in the page but not seen. A number in the TJ array
    // moves the next string back by thousandths of the font size: at 9 points, -200 opens a gap of
    // 1.8 units and 50 closes up by 0.45.
    builder.addPage("/MediaBox [0 0 300 200] " + resources,
                    "BT /F1 12 Tf 10 170 Td (Hello world, the quick brown fox) Tj 0 -14 Td (jumps over) Tj ET\n"
                    "BT /F2 10 Tf 0.7 0.7 -0.7 0.7 150 60 Tm (turned text) Tj ET\n"
                    "BT /F1 9 Tf 3 Tr 10 20 Td [(kern) -200 (ed) 50 (words)] TJ ET\n"
                    "1 0 0 rg 10 100 40 20 re f 0 0 1 RG 2 w 60 100 m 120 140 l S");
    // The crop box cuts 10 units off each side, which leaves 180 by 280; the quarter turn shows
    // that as 280 wide and 180 high.
    builder.addPage("/MediaBox [0 0 200 300] /Rotate 90 /CropBox [10 10 190 290] " + resources,
                    "BT /F1 14 Tf 20 250 Td (Second page) Tj T* (fi fl ligatures) Tj ET");
    builder.addPage("/MediaBox [0 0 100 100] /Rotate 45");
    builder.setInfo("/Title (Seed) /Author <FEFF00410075> /CreationDate (D:20240229120000+01'00')");
    return builder.build();
}

QByteArray annotations()
{
    B builder;
    // Numbers are reserved before any dictionary is written because the note and its pop-up refer
    // to each other, so neither could be written first otherwise.
    const int text = builder.reserveObject();
    const int popup = builder.reserveObject();
    const int reply = builder.reserveObject();
    const int state = builder.reserveObject();
    const int link = builder.reserveObject();
    // The form's box is 20 by 20, like the note's /Rect [10 10 30 30], so the appearance is drawn
    // unscaled.
    const int appearance = builder.addStream("/Type /XObject /Subtype /Form /BBox [0 0 20 20]",
                                             "0 0 1 rg 0 0 20 20 re f");
    builder.setObject(text, "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /Contents (A note) /T (Ann) "
                            "/Subj (Comment) /M (D:20240101000000Z) /CreationDate (D:20240101000000Z) /Name /Comment "
                            "/C [1 1 0] /CA 0.5 /Popup " + B::ref(popup) + " /NM (n1) /AP << /N " +
                                B::ref(appearance) + " >> /RC (<body><p>rich</p></body>) >>");
    builder.setObject(popup, "<< /Type /Annot /Subtype /Popup /Rect [40 40 140 100] /Open true /Parent " +
                                 B::ref(text) + " >>");
    // /IRT ties this to the note and /RT /R makes it a reply rather than a member of a group. The
    // next annotation uses /IRT too, but carries a state in place of a text.
    builder.setObject(reply, "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /Contents (Reply) /IRT " +
                                 B::ref(text) + " /RT /R >>");
    builder.setObject(state, "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /IRT " + B::ref(text) +
                                 " /State (Accepted) /StateModel (Review) >>");
    builder.setObject(link, "<< /Type /Annot /Subtype /Link /Rect [50 150 150 170] /Border [0 0 1] "
                            "/A << /S /URI /URI (https://example.org/) /Next << /S /Named /N /NextPage >> >> >>");
    // The first five entries are references; the rest are dictionaries written straight into the
    // array, so they have no object number of their own. /C comes with three, four and one number:
    // RGB, CMYK and gray. Dashes appear both in /BS and as the fourth element of the older
    // /Border.
    const QByteArray annots = "/Annots [" + B::ref(text) + " " + B::ref(popup) + " " + B::ref(reply) + " " +
                              B::ref(state) + " " + B::ref(link) + " " +
                              "<< /Type /Annot /Subtype /Ink /Rect [0 0 100 100] /InkList [[10 10 20 20 30 15] [40 40 50 60]] /BS << /W 2 /S /D /D [3 2] >> >> "
                              "<< /Type /Annot /Subtype /Line /Rect [0 0 100 100] /L [10 10 90 90] /LE [/OpenArrow /Circle] /IC [0 1 0] >> "
                              "<< /Type /Annot /Subtype /Polygon /Rect [0 0 100 100] /Vertices [10 10 50 90 90 10] >> "
                              "<< /Type /Annot /Subtype /PolyLine /Rect [0 0 100 100] /Vertices [10 10 50 90] /LE [/Square /Diamond] >> "
                              "<< /Type /Annot /Subtype /Highlight /Rect [10 160 120 175] /QuadPoints [10 175 120 175 10 160 120 160] /C [1 1 0] >> "
                              "<< /Type /Annot /Subtype /StrikeOut /Rect [10 160 120 175] /QuadPoints [10 175 120 175 10 160 120 160] >> "
                              "<< /Type /Annot /Subtype /Square /Rect [100 20 150 60] /Border [0 0 3 [2 1]] /C [0 0 0.5 0] >> "
                              "<< /Type /Annot /Subtype /Circle /Rect [160 20 190 60] /C [0.5] >> "
                              "<< /Type /Annot /Subtype /FreeText /Rect [20 60 120 90] /DA (/Helv 10 Tf 0 g) /Contents (Free) >> "
                              "<< /Type /Annot /Subtype /Stamp /Rect [20 60 120 90] /Name /Approved >> "
                              "<< /Type /Annot /Subtype /Caret /Rect [20 60 30 70] >> "
                              "<< /Type /Annot /Subtype /FileAttachment /Rect [200 10 210 20] /FS << /Type /Filespec /F (a.txt) >> >>"
                              "]";
    builder.addPage("/MediaBox [0 0 300 200] " + annots);
    return builder.build();
}

// The root holds items a and b, and a holds c and d. The items are linked in both directions, so
// adding one means changing its neighbours, its parent and the counts as well.
QByteArray outline()
{
    B builder;
    // The pages come first because the destinations below need their object numbers.
    const int first = builder.addPage("/MediaBox [0 0 200 200]");
    const int second = builder.addPage("/MediaBox [0 0 200 200]");
    const int root = builder.reserveObject();
    const int a = builder.reserveObject();
    const int b = builder.reserveObject();
    const int c = builder.reserveObject();
    const int d = builder.reserveObject();
    // /Count 4 is the number of items in view: a and b, plus c and d because the positive /Count
    // of a marks it as open.
    builder.setObject(root, "<< /Type /Outlines /First " + B::ref(a) + " /Last " + B::ref(b) + " /Count 4 >>");
    // /XYZ 0 200 1.5 starts the view at the top left corner of the 200 unit high page with a zoom
    // of 1.5. /F 3 is 1 for italic plus 2 for bold.
    builder.setObject(a, "<< /Title (Explicit) /Parent " + B::ref(root) + " /Next " + B::ref(b) + " /Dest [" +
                             B::ref(first) + " /XYZ 0 200 1.5] /First " + B::ref(c) + " /Last " + B::ref(d) +
                             " /Count 2 /C [1 0 0] /F 3 >>");
    // The destination is only a name. It leads to the second page through the (chapter) entry of
    // the name tree in the catalog, so the two strings must stay equal.
    builder.setObject(b, "<< /Title <FEFF004E0061006D00650064> /Parent " + B::ref(root) + " /Prev " + B::ref(a) +
                             " /Dest (chapter) >>");
    // The page is given by number here, not by reference as in the /Dest of a.
    builder.setObject(c, "<< /Title (GoTo) /Parent " + B::ref(a) + " /Next " + B::ref(d) +
                             " /A << /S /GoTo /D [1 /FitH 100] >> >>");
    // /Next holds an array, so two actions follow the remote jump. Each doubled backslash leaves
    // one in the PDF, where it escapes a parenthesis inside the literal string.
    builder.setObject(d, "<< /Title (Remote) /Parent " + B::ref(a) + " /Prev " + B::ref(c) +
                             " /A << /S /GoToR /F << /Type /Filespec /UF (other.pdf) >> /D [0 /Fit] "
                             "/Next [<< /S /Launch /F (run.sh) >> << /S /JavaScript /JS (app.alert\\(1\\)) >>] >> >>");
    // Named destinations are stored in both ways PDF knows: the /Names tree keyed by strings, and
    // the older /Dests dictionary keyed by names. No outline item uses the entry in the second.
    builder.setCatalogEntries("/Outlines " + B::ref(root) + " /PageMode /UseOutlines /Names << /Dests << /Names [(chapter) [" +
                              B::ref(second) + " /FitR 0 0 100 100]] >> >> /Dests << /old [" + B::ref(first) +
                              " /FitB] >> /URI << /Base (https://example.org/base/) >>");
    return builder.build();
}

// Apart from the radio group, each field and its widget share one dictionary. The scripts and the
// reset action find fields by their /T strings, so renaming a field means changing those texts
// too.
QByteArray form()
{
    B builder;
    const int name = builder.reserveObject();
    const int check = builder.reserveObject();
    const int radio = builder.reserveObject();
    const int radioA = builder.reserveObject();
    const int radioB = builder.reserveObject();
    const int choice = builder.reserveObject();
    const int list = builder.reserveObject();
    const int sum = builder.reserveObject();
    // Both streams serve the check box and the two radio buttons. The off stream is empty: the
    // state exists in /AP but paints nothing.
    const int on = builder.addStream("/Type /XObject /Subtype /Form /BBox [0 0 12 12]", "0 g 2 2 8 8 re f");
    const int off = builder.addStream("/Type /XObject /Subtype /Form /BBox [0 0 12 12]", "");
    const QByteArray widget = "/Type /Annot /Subtype /Widget ";
    // /Ff 2 makes the field required. /K runs on keystrokes, /F formats the shown value, and /PO
    // runs when the page opens and writes to another field, sum.
    builder.setObject(name, "<< " + widget + "/FT /Tx /T (name) /V (Ann) /DA (/Helv 10 Tf 0 g) /Rect [10 150 110 170] "
                                            "/Ff 2 /AA << /K << /S /JavaScript /JS (event.rc = true;) >> "
                                            "/F << /S /JavaScript /JS (event.value = event.value.toUpperCase\\(\\);) >> "
                                            "/PO << /S /JavaScript /JS (this.getField\\('sum'\\).value = 1;) >> >> >>");
    // /V, /AS and the key of the on stream must be the same name, here /Yes, for the box to show
    // as checked.
    builder.setObject(check, "<< " + widget + "/FT /Btn /T (agree) /V /Yes /AS /Yes /Rect [10 120 22 132] "
                                              "/AP << /N << /Yes " + B::ref(on) + " /Off " + B::ref(off) + " >> >> >>");
    // 49152 is 32768 (radio buttons) plus 16384 (the chosen button cannot be switched off). /V /0
    // matches the on state of radioA, whose name is an index into /Opt, so the group starts at
    // left.
    builder.setObject(radio, "<< /FT /Btn /Ff 49152 /T (pick) /V /0 /Opt [(left) (right)] /Kids [" + B::ref(radioA) +
                                 " " + B::ref(radioB) + "] >>");
    builder.setObject(radioA, "<< " + widget + "/Parent " + B::ref(radio) + " /AS /0 /Rect [30 120 42 132] "
                                               "/AP << /N << /0 " + B::ref(on) + " /Off " + B::ref(off) + " >> >> >>");
    builder.setObject(radioB, "<< " + widget + "/Parent " + B::ref(radio) + " /AS /Off /Rect [50 120 62 132] "
                                               "/AP << /N << /1 " + B::ref(on) + " /Off " + B::ref(off) + " >> >> >>");
    // 131072 is the combo box flag; the list field below lacks it and is a list box. An /Opt entry
    // that is a pair gives the export value first, then the shown text.
    builder.setObject(choice, "<< " + widget + "/FT /Ch /Ff 131072 /T (colour) /Opt [(red) [(g) (green)]] /V (red) "
                                               "/DA (/Helv 0 Tf 0 g) /Rect [10 90 110 110] >>");
    // /I counts from zero, so [1] selects b.
    builder.setObject(list, "<< " + widget + "/FT /Ch /T (items) /Opt [(a) (b) (c)] /I [1] /Rect [10 40 110 80] >>");
    // The calculation depends on the name field: with its starting value Ann it gives 3, which the
    // format script shows with two decimals as 3.00.
    builder.setObject(sum, "<< " + widget + "/FT /Tx /T (sum) /V (0) /Rect [120 150 200 170] /AA << /C << /S /JavaScript "
                                            "/JS (event.value = this.getField\\('name'\\).value.length;) >> "
                                            "/F << /S /JavaScript /JS (AFNumber_Format\\(2, 0, 0, 0, '', true\\);) >> >> >>");
    // The form lists the radio group as one field, while the page's /Annots lists its two buttons,
    // since only those have a place on the page.
    const QByteArray fields = B::ref(name) + " " + B::ref(check) + " " + B::ref(radio) + " " + B::ref(choice) + " " +
                              B::ref(list) + " " + B::ref(sum);
    builder.addPage("/MediaBox [0 0 220 200] /Annots [" + B::ref(name) + " " + B::ref(check) + " " + B::ref(radioA) +
                    " " + B::ref(radioB) + " " + B::ref(choice) + " " + B::ref(list) + " " + B::ref(sum) +
                    "] /AA << /O << /S /JavaScript /JS (app.beep\\(0\\);) >> >>");
    // /CO must name sum, or its calculation has no place in the calculation order.
    // /NeedAppearances asks the reader to build the looks of the fields that have no /AP, using
    // the Helv font from /DR that their /DA strings name. In the init script, 4 is the answer for
    // the Yes button, so only a Yes sets agree to Off.
    builder.setCatalogEntries(
        "/AcroForm << /Fields [" + fields + "] /NeedAppearances true /CO [" + B::ref(sum) +
        "] /DR << /Font << /Helv << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> /DA (/Helv 0 Tf 0 g) >> "
        "/Names << /JavaScript << /Names [(init) << /S /JavaScript /JS (var n = this.numPages; "
        "app.setTimeOut\\('this.getField\\(\"name\"\\).value = \"later\"', 10\\); "
        "if \\(app.alert\\('Go on?', 2, 2\\) == 4\\) this.getField\\('agree'\\).value = 'Off';) >>] >> >> "
        "/OpenAction << /S /JavaScript /JS (this.pageNum = 0; app.response\\('Name?'\\);) "
        "/Next << /S /ResetForm /Fields [(items)] >> >> "
        "/AA << /WS << /S /JavaScript /JS (1;) >> /WC << /S /JavaScript /JS (2;) >> >>");
    return builder.build();
}

// Page attributes are inherited here through two levels of tree nodes.
QByteArray nestedTree()
{
    B builder;
    const int node = builder.addPageTreeNode("/MediaBox [0 0 100 100] /Rotate 180");
    const int inner = builder.addPageTreeNode("/Resources << >>", node);
    // With no entries of its own, this page takes its resources from inner, and its 100 by 100 box
    // and half turn from node.
    builder.addPage(QByteArray(), "0 0 1 rg 10 10 80 80 re f", inner);
    // The page replaces the inherited box but keeps the half turn. /UserUnit 2 doubles each unit,
    // so 50 by 500 units measure 100 by 1000 points.
    builder.addPage("/MediaBox [0 0 50 500] /UserUnit 2", "q 0.5 0 0 0.5 0 0 cm 0 g 0 0 50 50 re f Q", node);
    // Without a parent argument the page lies outside node and inherits neither its box nor its
    // rotation.
    builder.addPage("/MediaBox [0 0 612 792]");
    return builder.build();
}

// Text as blackening meets it: marked content, every text-showing operator, TJ adjustments,
// and a form XObject drawn twice whose text the page shares.
QByteArray markedText()
{
    B builder;
    const int helvetica = builder.addObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    const QByteArray fonts = "/Font << /F1 " + B::ref(helvetica) + " >>";
    const int xobject = builder.addStream("/Type /XObject /Subtype /Form /BBox [0 0 200 40] /Resources << " + fonts +
                                              " >>",
                                          "BT /F1 10 Tf 2 20 Td (inside the form) Tj ET");
    // With 14 TL, the ' operator drops (two) from 250 to 236, and " drops (three) to 222 after
    // setting word spacing 2 and character spacing 1. ET does not reset such text settings, so the
    // rise and stretch of the optional text also reach the form drawn later. The form's text
    // origin (2, 20) lands at (12, 120) in the first drawing and, turned by 90 degrees, at (230,
    // 22) in the second.
    builder.addPage("/MediaBox [0 0 300 300] /Resources << " + fonts + " /XObject << /X1 " + B::ref(xobject) +
                        " >> /Properties << /P1 << /Type /OCG /Name (layer) >> >> >>",
                    "/Artifact << /Type /Pagination >> BDC BT /F1 8 Tf 10 285 Td (header) Tj ET EMC\n"
                    "/Span << /ActualText <FEFF0041> >> BDC BT /F1 12 Tf 10 250 Td 14 TL (one) Tj (two) ' "
                    "2 1 (three) \" [(fo) -120 (ur) 300 ( five)] TJ ET EMC\n"
                    "/OC /P1 BDC BT /F1 12 Tf 3 Ts 110 Tz 10 180 Td (optional six) Tj ET EMC\n"
                    "q 1 0 0 1 10 100 cm /X1 Do Q q 0 1 -1 0 250 20 cm /X1 Do Q");
    return builder.build();
}

// Succeeds only if the file opens and takes every byte. An existing file of that name is replaced.
bool write(const QDir &p_dir, const char *p_name, const QByteArray &p_bytes)
{
    QFile file(p_dir.filePath(QString::fromLatin1(p_name)));
    return file.open(QIODevice::WriteOnly) && file.write(p_bytes) == p_bytes.size();
}

} // namespace

int main(int p_argc, char **p_argv)
{
    if (p_argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", p_argv[0]);
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(p_argv[1]));
    // mkpath on "." makes the folder itself with any missing parents, and also succeeds when it
    // already exists.
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "%s: cannot be made\n", p_argv[1]);
        return 1;
    }
    // The chain stops at the first failure: later documents are not even built, while files
    // written before it stay in the folder.
    const bool written = write(dir, "builder-text.pdf", textPages()) &&
                         write(dir, "builder-annotations.pdf", annotations()) &&
                         write(dir, "builder-outline.pdf", outline()) && write(dir, "builder-form.pdf", form()) &&
                         write(dir, "builder-nested-tree.pdf", nestedTree()) &&
                         write(dir, "builder-marked-text.pdf", markedText());
    return written ? 0 : 1;
}
