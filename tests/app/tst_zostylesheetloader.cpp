// The style-sheet loader over a tree of test files (includes, variables, malformed lines,
// include cycles) and over the program's own compiled-in style sheets.
#include "app/zostylesheetloader.h"
#include "tests/support/zotestsupport.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Files = QMap<QString, QString>;
// Lets a whole file tree, name to content, travel as one column of a test row and be fetched back
// by QFETCH.
Q_DECLARE_METATYPE(Files)

class TstZoStyleSheetLoader : public QObject
{
    Q_OBJECT

private:
    // Writes the files into the test folder; "$DIR" in a text stands for that folder.
    void writeTree(const Files &p_files)
    {
        // The order of writing does not matter, since includes are looked up when the style sheet
        // is loaded, after the whole tree exists.
        for (auto it = p_files.cbegin(); it != p_files.cend(); ++it) {
            QString text = it.value();
            // The folder's name is known only at run time, so rows write "$DIR" in their include
            // lines and get an absolute path here. The replacement works on a copy and leaves the
            // row's data alone.
            text.replace(QStringLiteral("$DIR"), dir->path());
            // A failing QVERIFY leaves just this helper: the calling test runs on, but is already
            // recorded as failed.
            QVERIFY(ZoTest::writeFile(dir->filePath(it.key()), text.toUtf8()));
        }
    }
    QString path(const QString &p_name) const { return dir->filePath(p_name); }

    // The lines that carry something: the loader's blank lines are of no interest to Qt.
    static QString significantLines(const QString &p_text)
    {
        QStringList lines;
        for (const QString &line : p_text.split(QLatin1Char('\n'))) {
            // Trimming serves the blank test alone; the line is kept with its indentation, which
            // the "indented lines" row relies on.
            if (!line.trimmed().isEmpty())
                lines.append(line);
        }
        // Joined with "|" so that an expected value fits on one line: "mid: red;|main: green red;"
        // stands for two lines.
        return lines.join(QLatin1Char('|'));
    }

    // Replaced before every test function and every data row; dropping the old object deletes its
    // folder, so no row sees files of an earlier one.
    std::unique_ptr<QTemporaryDir> dir;
    // One loader serves all tests, so definitions must not outlive a call. For example,
    // exactText() loads "@c=red;", and flags() still expects "@c@" to stay unresolved when c.qss
    // is not included.
    ZoStyleSheetLoader loader;

private slots:
    void init() { dir = std::make_unique<QTemporaryDir>(); }

    void resolves_data()
    {
        QTest::addColumn<Files>("files");
        QTest::addColumn<QString>("expected");

        const QString c = QStringLiteral("@c=red;");
        QTest::newRow("definition and use") << Files{{"main.qss", "@a=#111;\nQLabel { color: @a@; }"}}
                                            << "QLabel { color: #111; }";
        // The malformed definition vanishes from the output all the same, while the use of @a@
        // stays as written.
        QTest::newRow("spaces around = define nothing")
            << Files{{"main.qss", "@a = #111;\nQLabel { color: @a@; }"}} << "QLabel { color: @a@; }";
        QTest::newRow("definitions of an include")
            << Files{{"main.qss", "#include \"$DIR/c.qss\"\nQLabel { color: @c@; }"}, {"c.qss", c}}
            << "QLabel { color: red; }";
        // The keyword ignores case but needs a blank before the quote. The d.qss line has none, so
        // it is dropped, "@d" is not defined and "@d@" remains.
        QTest::newRow("keyword in capitals, several spaces")
            << Files{{"main.qss", "#INCLUDE   \"$DIR/c.qss\"\n#include\"$DIR/d.qss\"\nx: @c@ @d@;"},
                     {"c.qss", c},
                     {"d.qss", "@d=blue;"}}
            << "x: red @d@;";
        // Uses are replaced after all definitions have been collected, so even the use that stands
        // before "@a=2;" gets 2.
        QTest::newRow("later definition wins") << Files{{"main.qss", "@a=1;\nv: @a@;\n@a=2;"}} << "v: 2;";
        QTest::newRow("no semicolon") << Files{{"main.qss", "@w=1px\nb: @w@;"}} << "b: 1px;";
        // The value ends at the first semicolon and loses its outer blanks, not the inner one: "
        // a b  " becomes "a b".
        QTest::newRow("value trimmed, rest ignored") << Files{{"main.qss", "@v=  a b  ; ignored\nx: @v@;"}}
                                                     << "x: a b;";
        // Digits and dashes may follow within a name, but a digit cannot start it, so "@9a=1;"
        // defines nothing and "@9a@" stays.
        QTest::newRow("name characters")
            << Files{{"main.qss", "@9a=1;\n@a9-_Z=2;\nx: @9a@ @a9-_Z@;"}} << "x: @9a@ 2;";
        // An empty name is a valid one, which makes "@@" a use of it.
        QTest::newRow("empty name") << Files{{"main.qss", "@=E;\nx: @@;"}} << "x: E;";
        // A bare name defines an empty value, so the use disappears. This differs from the next
        // row, where another character follows the name and nothing is defined.
        QTest::newRow("name alone is empty value") << Files{{"main.qss", "@flag\nx: [@flag@];"}} << "x: [];";
        QTest::newRow("other character after the name") << Files{{"main.qss", "@a;\n@b:1;\nx: @a@ @b@;"}}
                                                        << "x: @a@ @b@;";
        QTest::newRow("undefined use stays") << Files{{"main.qss", "x: @nope@;"}} << "x: @nope@;";
        // Four broken forms: no blank before the quote, no closing quote, a word before the quote,
        // and a longer keyword. None includes the file, and none is left in the output.
        QTest::newRow("malformed includes dropped")
            << Files{{"main.qss", "#include\"$DIR/c.qss\"\n#include \"$DIR/c.qss\n#include x \"$DIR/c.qss\"\n"
                                  "#includes \"$DIR/c.qss\"\nkeep"},
                     {"c.qss", "included"}}
            << "keep";
        QTest::newRow("text after the closing quote ignored")
            << Files{{"main.qss", "#include \"$DIR/c.qss\" trailing\nx: @c@;"}, {"c.qss", c}} << "x: red;";
        QTest::newRow("missing include") << Files{{"main.qss", "#include \"$DIR/none.qss\"\nx;"}} << "x;";
        // The value of c passes through mid.qss up to main.qss, so both files can use it, and
        // main.qss also sees m from mid.qss.
        QTest::newRow("definitions travel up two levels")
            << Files{{"main.qss", "#include \"$DIR/mid.qss\"\nmain: @m@ @c@;"},
                     {"mid.qss", "#include \"$DIR/c.qss\"\n@m=green;\nmid: @c@;"},
                     {"c.qss", c}}
            << "mid: red;|main: green red;";
        // Only a file that is still being included counts as a cycle. Here r.qss is finished
        // before it is named again, so its text appears twice.
        QTest::newRow("same file twice is no cycle")
            << Files{{"main.qss", "#include \"$DIR/r.qss\"\n#include \"$DIR/r.qss\""}, {"r.qss", "rule;"}}
            << "rule;|rule;";
        QTest::newRow("comments pass") << Files{{"main.qss", "/* @a=1; */\nx;"}} << "/* @a=1; */|x;";
        // Blanks or a tab may precede a definition or an include, while an ordinary line keeps its
        // indentation.
        QTest::newRow("indented lines") << Files{{"main.qss", "   @a=1;\n  y: @a@;\n\t#include \"$DIR/c.qss\""},
                                                 {"c.qss", "z;"}}
                                        << "  y: 1;|z;";
        QTest::newRow("windows line ends") << Files{{"main.qss", "@a=1;\r\nx: @a@;\r\n"}} << "x: 1;";
        QTest::newRow("utf-8 values") << Files{{"main.qss", "@q=\"\u00bb\";\nx: @q@;"}} << "x: \"\u00bb\";";
    }
    void resolves()
    {
        QFETCH(Files, files);
        QFETCH(QString, expected);
        writeTree(files);
        QCOMPARE(significantLines(loader.loadStyleSheet(path(QStringLiteral("main.qss")))), expected);
    }

    void exactText()
    {
        // Every line keeps its line break and an include line becomes the included text
        // followed by a line break; definitions leave no line behind.
        writeTree({{"main.qss", "#include \"$DIR/c.qss\"\nQLabel { color: @c@; }"}, {"c.qss", "@c=red;"}});
        // Counting the breaks: c.qss leaves one, as its definition line is gone; the include line
        // adds the second; the QLabel line has its own, and the end of the text adds the last.
        QCOMPARE(loader.loadStyleSheet(path(QStringLiteral("main.qss"))),
                 QStringLiteral("\n\nQLabel { color: red; }\n\n"));
        // With definitions kept, the same file shows the line, its break and the closing break.
        QCOMPARE(loader.loadStyleSheet(path(QStringLiteral("c.qss")), true, false), QStringLiteral("@c=red;\n\n"));
    }

    void flags()
    {
        writeTree({{"main.qss", "#include \"$DIR/c.qss\"\n@a=1;\nx: @a@ @c@;"}, {"c.qss", "@c=red;"}});
        const QString main = path(QStringLiteral("main.qss"));
        // The second argument switches includes, the third variables. With includes off the line
        // stays as text, and "@c@" stays too because c.qss is not read.
        QCOMPARE(significantLines(loader.loadStyleSheet(main, false, true)),
                 QStringLiteral("#include \"%1/c.qss\"|x: 1 @c@;").arg(dir->path()));
        // With variables off, definitions pass through like ordinary lines, those of included
        // files too, and uses are left alone.
        QCOMPARE(significantLines(loader.loadStyleSheet(main, true, false)), QStringLiteral("@c=red;|@a=1;|x: @a@ @c@;"));
        QCOMPARE(significantLines(loader.loadStyleSheet(main, false, false)),
                 QStringLiteral("#include \"%1/c.qss\"|@a=1;|x: @a@ @c@;").arg(dir->path()));
    }

    void missingFile()
    {
        QCOMPARE(loader.loadStyleSheet(path(QStringLiteral("none.qss"))), QString());
        // QCOMPARE treats a null and an empty string as equal, so these checks ask for no text,
        // not for a null string in particular.
        QCOMPARE(loader.loadStyleSheet(QString()), QString());
        // A folder in a file's place cannot be opened either.
        QVERIFY(QDir().mkpath(path(QStringLiteral("folder.qss"))));
        QCOMPARE(loader.loadStyleSheet(path(QStringLiteral("folder.qss"))), QString());
    }

    void includeCycles_data()
    {
        QTest::addColumn<Files>("files");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("chain");

        // The inner include is refused and adds nothing; the rest of main.qss is still read once,
        // giving "self: 1;" a single time.
        QTest::newRow("includes itself")
            << Files{{"main.qss", "#include \"$DIR/main.qss\"\n@x=1;\nself: @x@;"}} << "self: 1;"
            << "main.qss -> .*main.qss";
        // b.qss uses @a@, which main.qss defines only after the include. It still becomes A, since
        // replacement waits until the whole tree is read.
        QTest::newRow("two files")
            << Files{{"main.qss", "#include \"$DIR/b.qss\"\na: @b@;\n@a=A;"},
                     {"b.qss", "#include \"$DIR/main.qss\"\n@b=B;\nb: @a@;"}}
            << "b: A;|a: B;" << "main.qss -> .*b.qss -> .*main.qss";
        // The cycle has to be found although "sub/../b.qss" and "./main.qss" are not the plain
        // paths of those files.
        QTest::newRow("spelt differently")
            << Files{{"main.qss", "#include \"$DIR/sub/../b.qss\"\nmain;"},
                     {"b.qss", "#include \"$DIR/./main.qss\"\nb;"}}
            << "b;|main;" << "main.qss -> .*b.qss -> .*main.qss";
        // main.qss reads b.qss twice and each reading tries main.qss twice, so 2 x 2 = 4 cycles
        // are reported.
        QTest::newRow("twice in one file")
            << Files{{"main.qss", "#include \"$DIR/b.qss\"\n#include \"$DIR/b.qss\"\nmain;"},
                     {"b.qss", "#include \"$DIR/main.qss\"\n#include \"$DIR/main.qss\"\nb;"}}
            << "b;|b;|main;" << "main.qss -> .*b.qss -> .*main.qss";
    }
    void includeCycles()
    {
        QFETCH(Files, files);
        QFETCH(QString, expected);
        QFETCH(QString, chain);
        writeTree(files);
        // Some systems resolve "sub/.." only if the folder exists, so it is created even for the
        // rows that do not use it.
        QVERIFY(QDir().mkpath(path(QStringLiteral("sub"))));
        // The ".*" parts swallow the folder names, and "$" requires the chain to end with the file
        // that closes the cycle.
        const QRegularExpression message(QStringLiteral("^Style sheet include cycle: .*") + chain + QLatin1Char('$'));
        const int cycles = QString(QTest::currentDataTag()) == QLatin1String("twice in one file") ? 4 : 1;
        // Each call accounts for one warning and must come before the load. An announced warning
        // that does not arrive fails the row.
        for (int i = 0; i < cycles; ++i)
            QTest::ignoreMessage(QtWarningMsg, message);
        QCOMPARE(significantLines(loader.loadStyleSheet(path(QStringLiteral("main.qss")))), expected);
    }

    void programStyleSheetsAreCompiledIn()
    {
        for (const char *name : {":style/const.qss", ":style/wnd/const.qss", ":style/ribbon/const.qss",
                                 ":style/quick/const.qss", ":style/sidemenu/const.qss"})
            QVERIFY2(QFile::exists(QString::fromLatin1(name)), name);

        // The general sheet's comment is expected three times below, because repeated includes are
        // inserted again each time. The order of the includes matters as well, since a later
        // definition of the same name wins.
        writeTree({{"probe.qss", "#include \":style/ribbon/const.qss\"\n#include \":style/wnd/const.qss\"\n"
                                 "#include \":style/quick/const.qss\"\n#include \":style/sidemenu/const.qss\"\n"
                                 "a: @border_color@ @text_color_highlight@ @bg_color@;\n"
                                 "b: @close_button_hover_bg_color@ @text@;\n"
                                 "c: @tile_border_color@ @pin_text_color@;"}});
        QCOMPARE(significantLines(loader.loadStyleSheet(path(QStringLiteral("probe.qss")))),
                 QStringLiteral("/* Colours of the ribbon; its own values follow the general ones and take their "
                                "place. */|/* Colours shared by every style sheet of the program. */|"
                                "/* Colours of the window frame and its title bar. */|"
                                "/* Colours of the quick-access tiles. */|"
                                "/* Colours shared by every style sheet of the program. */|"
                                "/* Colours shared by every style sheet of the program. */|"
                                "a: #b0b0b0 black #FDFDFD;|b: #ff7a16 #505050;|c: #c0c0c0 #165BA0;"));
    }

    void programStyleSheetsLeaveNoVariableUnresolved()
    {
        // Matches a leftover use. As in the loader's names, a digit cannot come first, so text
        // such as "@9a@" is not reported.
        const QRegularExpression use(QStringLiteral("@[A-Za-z_-][A-Za-z0-9_-]*@"));
        int count = 0;
        // Walks the compiled-in tree instead of a fixed list, so a sheet added later is checked
        // without a change here.
        QDirIterator it(QStringLiteral(":/style"), {QStringLiteral("*.qss")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // Each sheet is loaded by itself and so has to include the definitions it uses.
            const QString text = loader.loadStyleSheet(file);
            const QRegularExpressionMatch match = use.match(text);
            QVERIFY2(!match.hasMatch(), qPrintable(file + QStringLiteral(": ") + match.captured()));
            ++count;
        }
        // Keeps the test from passing on an empty tree; five is the number of sheets named in
        // programStyleSheetsAreCompiledIn().
        QVERIFY(count >= 5);
    }
};

// No window or font is needed, so a core application is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(TstZoStyleSheetLoader)
#include "tst_zostylesheetloader.moc"
