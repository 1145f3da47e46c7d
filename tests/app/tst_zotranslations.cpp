// Texts and translations: which language files are found (and from where), which
// language is chosen, what gets installed, and the texts dictionary.
#include "app/zoapplication.h"
#include "app/zolanguageentry.h"
#include "app/zosettings.h"
#include "app/zotexts.h"
#include "tests/support/zotestmain.h"
#include "tests/support/zotestsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// ZO_TEST_BINARY_DIR has to be a string literal, because it is joined to "/" at compile time. The
// path is returned whether or not the file exists, so callers verify the file or the copy
// themselves.
QString builtQm(const QString &p_relative)
{
    return QStringLiteral(ZO_TEST_BINARY_DIR "/") + p_relative;
}

// Probes which translator is installed. translate returns its source text when no translator has
// an entry, so "unknown" means no text file is active, while the English file answers "unknown
// author". The two differ, which lets the tests tell English from nothing installed.
QString translatedUnknown()
{
    return QCoreApplication::translate("ZoApplication", "unknown");
}

// Keeps the order of the list, so a caller that wants a fixed order has to sort the result.
QStringList codesOf(const QList<ZoLanguageEntry *> &p_entries)
{
    QStringList codes;
    for (const ZoLanguageEntry *entry : p_entries)
        codes << entry->code;
    return codes;
}

} // namespace

class TstZoTranslations : public QObject
{
    Q_OBJECT

private:
    // One application object serves every test here, so settings, the language list and installed
    // translators carry over from one test or data row to the next. Each test sets what it depends
    // on.
    ZoApplication *app() const { return ZoApplication::instance(); }

    // A language folder holding copies of the named built files (texts_<code>.qm) and a
    // translations folder holding qt_de.qm.
    void makeFolders(const QStringList &p_files, QString &p_languageFolder, QString &p_translationsFolder)
    {
        // Replacing the pointer deletes the previous temporary folder with its files, so a data
        // row finds only the files it asked for.
        folders = std::make_unique<QTemporaryDir>();
        p_languageFolder = folders->filePath(QStringLiteral("language"));
        p_translationsFolder = folders->filePath(QStringLiteral("translations"));
        // Made even when p_files is empty, which gives a language folder that exists but holds
        // nothing.
        QDir().mkpath(p_languageFolder);
        QDir().mkpath(p_translationsFolder);
        for (const QString &file : p_files)
            QVERIFY(QFile::copy(builtQm(QStringLiteral("language/") + file), p_languageFolder + "/" + file));
        // Copied whatever p_files says. It is the only file in the translations folder, so German
        // is the one language here that can have Qt's own texts.
        QVERIFY(QFile::copy(builtQm(QStringLiteral("translations/qt_de.qm")), p_translationsFolder + "/qt_de.qm"));
    }

    // A member, so that the folder outlives makeFolders and is still there when the test loads
    // from it.
    std::unique_ptr<QTemporaryDir> folders;
    QString originalWorkingFolder;

private slots:
    void initTestCase()
    {
        QVERIFY(app());
        // A working folder with a language folder of its own: a program started from a
        // downloads folder must not pick up translation files lying there.
        originalWorkingFolder = QDir::currentPath();
        // Proves the decoy is in place. Without texts_zz.qm the start-up test would pass even if
        // the working folder were searched.
        QVERIFY(QFileInfo(builtQm(QStringLiteral("workingfolder/language/texts_zz.qm"))).isFile());
        // Has to come before initialize, so that the search at start-up runs with the decoy folder
        // as the working folder.
        QVERIFY(QDir::setCurrent(builtQm(QStringLiteral("workingfolder"))));
        QVERIFY(app()->initialize(nullptr));
    }

    void cleanupTestCase()
    {
        app()->shutdown();
        QDir::setCurrent(originalWorkingFolder);
    }

    void startUpLoadsOnlyFromTheProgramsFolders()
    {
        // initialize ran with the working folder's language folder present; what it
        // found must be the set next to the test program.
        ZoApplication::instance()->loadTranslations();
        QStringList codes = codesOf(app()->languages());
        codes.sort();
        // Sorting compares case-sensitively, so "BR" comes before the lower-case codes. A "zz" in
        // this list would mean that the working folder had been read.
        QCOMPARE(codes, QStringList({"BR", "de", "en", "it"}));
        // The test runs in the C locale, which names no language: English wins.
        QCOMPARE(app()->currentLanguageCode(), QStringLiteral("en"));
        QCOMPARE(app()->texts().languageCode(), QStringLiteral("en"));
        QCOMPARE(translatedUnknown(), QStringLiteral("unknown author"));
        // The chosen code is written back to the settings, even when it came from the English
        // fallback.
        QCOMPARE(app()->settings()->value("language/code").toString(), QStringLiteral("en"));
    }

    void choice_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("systemLocale");
        QTest::addColumn<QString>("expected"); // "*first*" for the first file found
        QTest::addColumn<QString>("expectedUnknown");

        QTest::newRow("stored code not present, system fr_FR: English")
            << QStringList{"texts_de.qm", "texts_en.qm"} << "fr" << "fr_FR" << "en" << "unknown author";
        QTest::newRow("no stored code, system de_AT: German")
            << QStringList{"texts_de.qm", "texts_en.qm"} << "" << "de_AT" << "de" << "unbekannt";
        QTest::newRow("stored code wins over the system")
            << QStringList{"texts_de.qm", "texts_it.qm", "texts_en.qm"} << "it" << "de_DE" << "it" << "sconosciuto";
        // Nothing is stored, and neither "fr" nor "en" has a file. Which of the two files is
        // listed first is left open, so choice() fills in the expected values.
        QTest::newRow("no match anywhere: the first file found")
            << QStringList{"texts_de.qm", "texts_it.qm"} << "" << "fr_FR" << "*first*" << "";
        QTest::newRow("codes compare case-sensitively")
            << QStringList{"texts_de.qm", "texts_en.qm"} << "DE" << "C" << "en" << "unknown author";
        // texts_de.qm is there, yet the locale "de" does not select it: the language is taken from
        // a name such as "de_AT", and without an underscore the choice falls to English.
        QTest::newRow("locale name without underscore names no language")
            << QStringList{"texts_de.qm", "texts_en.qm"} << "" << "de" << "en" << "unknown author";
        QTest::newRow("code after the last underscore")
            << QStringList{"texts_pt_BR.qm", "texts_en.qm"} << "BR" << "C" << "BR" << "desconhecido";
    }

    void choice()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, stored);
        QFETCH(QString, systemLocale);
        QFETCH(QString, expected);
        QFETCH(QString, expectedUnknown);

        QString languageFolder, translationsFolder;
        makeFolders(files, languageFolder, translationsFolder);
        // Set before loading, because the stored code takes part in the choice. An empty code is
        // written too: the previous row left its own chosen code in the settings, and that would
        // win otherwise.
        app()->settings()->setValue("language/code", stored);
        app()->loadLanguages(languageFolder, translationsFolder, systemLocale);

        QCOMPARE(app()->languages().size(), files.size());
        if (expected == QLatin1String("*first*")) {
            expected = app()->languages().first()->code;
            // Only the row with German and Italian files gets here, so any code but "de" must be
            // "it".
            expectedUnknown = expected == QLatin1String("de") ? QStringLiteral("unbekannt") : QStringLiteral("sconosciuto");
        }
        QCOMPARE(app()->currentLanguageCode(), expected);
        QCOMPARE(app()->settings()->value("language/code").toString(), expected);
        QCOMPARE(app()->texts().languageCode(), expected);
        // Compares just the two language letters and leaves the country out: for "de" both sides
        // give "de", whatever country the default locale names.
        QCOMPARE(QLocale().name().left(2), QLocale(expected).name().left(2));
        // Only the chosen language's translator is installed: the previous choice's is gone.
        QCOMPARE(translatedUnknown(), expectedUnknown);
    }

    void qtTranslationsFollowTheirLanguage_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("qtLoaded");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("German has Qt's file") << "de" << true << "Abbrechen";
        QTest::newRow("Italian has none: only its texts") << "it" << false << "Cancel";
    }

    void qtTranslationsFollowTheirLanguage()
    {
        QFETCH(QString, stored);
        QFETCH(bool, qtLoaded);
        QFETCH(QString, cancel);
        QString languageFolder, translationsFolder;
        makeFolders({"texts_de.qm", "texts_it.qm"}, languageFolder, translationsFolder);
        app()->settings()->setValue("language/code", stored);
        // The "C" locale names no language, so the stored code alone decides.
        app()->loadLanguages(languageFolder, translationsFolder, "C");
        QCOMPARE(app()->currentLanguageCode(), stored);
        const ZoLanguageEntry *chosen = nullptr;
        for (const ZoLanguageEntry *entry : app()->languages())
            if (entry->code == stored)
                chosen = entry;
        QVERIFY(chosen);
        // The two flags are independent: Italian is chosen and its texts are loaded although it
        // has no Qt file.
        QVERIFY(chosen->textsLoaded);
        QCOMPARE(chosen->qtLoaded, qtLoaded);
        // "Cancel" is one of Qt's own texts. In the Italian row it stays in the source language,
        // which also shows that the German Qt translator of the row before has been removed.
        QCOMPARE(QCoreApplication::translate("QDialogButtonBox", "Cancel"), cancel);
        QCOMPARE(chosen->languageName, QLocale::languageToString(QLocale(stored).language()));
        QVERIFY(!chosen->nativeLanguageName.isEmpty());
    }

    void noLanguageFilesLeaveEverythingAlone()
    {
        QString languageFolder, translationsFolder;
        makeFolders({}, languageFolder, translationsFolder);
        // A code without a file. It must still be stored afterwards, since with no language to
        // choose nothing is written back.
        app()->settings()->setValue("language/code", "xx");
        app()->loadLanguages(languageFolder, translationsFolder, "de_DE");
        QVERIFY(app()->languages().isEmpty());
        QCOMPARE(app()->currentLanguageCode(), QString());
        QCOMPARE(app()->settings()->value("language/code").toString(), QStringLiteral("xx"));
        // The bare source text: translators installed by earlier tests are gone as well.
        QCOMPARE(translatedUnknown(), QStringLiteral("unknown"));
        // A missing folder is the same as an empty one.
        app()->loadLanguages(QString(), QString(), "de_DE");
        QVERIFY(app()->languages().isEmpty());
    }

    void codeFromFileName_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("code");
        QTest::newRow("plain") << "texts_de.qm" << "de";
        QTest::newRow("region") << "texts_pt_BR.qm" << "BR";
        // The code lies between the last underscore and the suffix. Cutting the name at its first
        // dot would leave "texts_v1" and give "v1".
        QTest::newRow("dots in the name") << "texts_v1.2_fr.qm" << "fr";
    }

    void codeFromFileName()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, code);
        QCOMPARE(ZoLanguageEntry::codeFromFileName(fileName), code);
    }

    void textsDictionary_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected"); // group/key=text entries, sorted, joined by ';'

        // The number under "c" and the string "d" at the top level are skipped one by one; "b"
        // beside them is still read.
        QTest::newRow("non-objects and non-strings are ignored")
            << QByteArray(R"({"a": {"b": "x", "c": 5}, "d": "y"})") << "a/b=x";
        QTest::newRow("several groups") << QByteArray(R"({"g": {"k": "1"}, "h": {"k": "2", "l": "3"}})")
                                        << "g/k=1;h/k=2;h/l=3";
        // The last brace is missing, so the whole file counts for nothing, although the entry a/b
        // is complete.
        QTest::newRow("invalid JSON") << QByteArray(R"({"a": {"b": "x"})") << "";
        QTest::newRow("top level is an array") << QByteArray(R"([{"a": {"b": "x"}}])") << "";
        // Five bytes that make two characters; read as Latin-1 they would become five.
        QTest::newRow("UTF-8 text") << QByteArray("{\"t\": {\"k\": \"\xc3\xa4\xe2\x82\xac\"}}")
                                    << QString::fromUtf8("t/k=\xc3\xa4\xe2\x82\xac");
    }

    void textsDictionary()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("texts.json");
        QVERIFY(ZoTest::writeFile(path, json));
        QHash<QString, QHash<QString, QString>> dictionary;
        loadTextsDictionary(dictionary, path);
        QStringList entries;
        for (auto group = dictionary.cbegin(); group != dictionary.cend(); ++group)
            for (auto entry = group->cbegin(); entry != group->cend(); ++entry)
                entries << group.key() + "/" + entry.key() + "=" + entry.value();
        // QHash has no fixed order, so the entries are sorted before they are compared.
        entries.sort();
        QCOMPARE(entries.join(';'), expected);
    }

    void textsDictionaryMergesAndOverwrites()
    {
        QTemporaryDir dir;
        QVERIFY(ZoTest::writeFile(dir.filePath("1.json"), R"({"a": {"b": "old", "c": "kept"}})"));
        QVERIFY(ZoTest::writeFile(dir.filePath("2.json"), R"({"a": {"b": "new"}})"));
        ZoTexts texts;
        loadTextsDictionary(texts.dictionary(), dir.filePath("1.json"));
        // The order of loading matters: the later file replaces "b" but leaves "c", which it does
        // not mention, in the same group. The missing file after it changes nothing.
        loadTextsDictionary(texts.dictionary(), dir.filePath("2.json"));
        loadTextsDictionary(texts.dictionary(), dir.filePath("missing.json"));
        QCOMPARE(texts.text("a", "b"), QStringLiteral("new"));
        QCOMPARE(texts.text("a", "c"), QStringLiteral("kept"));
        // The fallback serves for an unknown key in a known group and, below, for an unknown
        // group.
        QCOMPARE(texts.text("a", "z", "fallback"), QStringLiteral("fallback"));
        QCOMPARE(texts.text("z", "b", "fallback"), QStringLiteral("fallback"));
    }
};

ZO_TEST_MAIN(TstZoTranslations)

#include "tst_zotranslations.moc"
