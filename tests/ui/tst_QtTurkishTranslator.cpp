// Qt's own texts in Turkish: the catalogue of the Qt translations package is found and used,
// also for texts that Qt 6 files under contexts the catalogue does not have yet.

#include "ProgramLocale.h"
#include "QtTurkishTranslator.h"

#include <QCoreApplication>
#include <QTest>

class TestQtTurkishTranslator : public QObject {
    Q_OBJECT
private slots:
    void translatesQtsOwnTexts_data();
    void translatesQtsOwnTexts();
    void theEnvironmentAsksForTurkishDatesAndKeepsNumbers();
};

void TestQtTurkishTranslator::translatesQtsOwnTexts_data() {
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("disambiguation");
    QTest::addColumn<QString>("turkish");
    QTest::newRow("file dialog caption") << "QFileDialog"
                                         << "Look in:"
                                         << ""
                                         << "Arama konumu:";
    QTest::newRow("standard button") << "QPlatformTheme"
                                     << "Cancel"
                                     << ""
                                     << "İptal";
    // The file dialog's type column: a Qt 6 context the catalogue lacks.
    QTest::newRow("folder type") << "QAbstractFileIconProvider"
                                 << "Folder"
                                 << "All other platforms"
                                 << "Klasör";
    QTest::newRow("untranslated stays empty") << "QAbstractFileIconProvider"
                                              << "Zzz"
                                              << ""
                                              << "";
}

void TestQtTurkishTranslator::translatesQtsOwnTexts() {
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, disambiguation);
    QFETCH(QString, turkish);
    // Installed by scripts/install-deps.sh (qt6-translations-l10n).
    QtTurkishTranslator translator;
    QVERIFY2(translator.loadCatalogue(), "qtbase_tr.qm is not installed");
    QCOMPARE(translator.translate(context.toLatin1().constData(), source.toLatin1().constData(),
                                  disambiguation.isEmpty() ? nullptr
                                                           : disambiguation.toLatin1().constData()),
             turkish);
}

void TestQtTurkishTranslator::theEnvironmentAsksForTurkishDatesAndKeepsNumbers() {
    const QByteArray before = qgetenv("LC_ALL");
    qputenv("LC_ALL", "C.UTF-8");
    qunsetenv("LC_NUMERIC");
    ProgramLocale::prepareEnvironment();
    QCOMPARE(qgetenv("LC_TIME"), QByteArray("tr_TR.UTF-8"));
    QCOMPARE(qgetenv("LC_MESSAGES"), QByteArray("tr_TR.UTF-8"));
    QVERIFY(qgetenv("LC_ALL").isEmpty());
    // Numbers as the machine had them: libraries that read files need the dot.
    QCOMPARE(qgetenv("LC_NUMERIC"), QByteArray("C.UTF-8"));
    if (!before.isEmpty())
        qputenv("LC_ALL", before);
}

QTEST_GUILESS_MAIN(TestQtTurkishTranslator)
#include "tst_QtTurkishTranslator.moc"
