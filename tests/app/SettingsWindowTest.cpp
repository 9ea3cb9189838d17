/*
 * Drives the settings window TAyar through Qt Test against a throwaway data folder, checking that
 * its widgets edit the shared settings record of TDM and that closing the window saves the edits.
 * Before each test function, init builds fresh state: a scripted dialog service that records
 * messages and answers file dialogs, a temporary data folder opened by a new TDM, a temporary
 * config folder, and a password store factory backed by the map m_keychain. Each test opens the
 * window with openWindow, acts through widgets found by object name or by the window's accessors,
 * then closes it and waits for it to be deleted before reading the tables. Several tests read the
 * tables through a second TDM on the same folder, which proves the values reached disk and were
 * not only held in m_dm.
 */
#include "ConnectionSettings.h"
#include "DatabaseErrorText.h"
#include "JpegImage.h"
#include "PictureView.h"
#include "QtWarningGuard.h"
#include "Query.h"
#include "ScriptedDialogService.h"
#include "ServerConnectionBox.h"
#include "SharedMemoryPasswordStore.h"
#include "SheetPictureStore.h"
#include "TAyar.h"
#include "TDM.h"
#include "Table.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Returns the texts in index order, so a comparison against a list is order-sensitive:
// cityLimitsDistricts expects "Merkez" before "Yeni Mahalle" although the rows were added the
// other way round.
QStringList items(const QComboBox* combo) {
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
        list << combo->itemText(i);
    return list;
}

// Typing as the keyboard does it, also for letters outside ASCII.
void type(QWidget* w, const QString& text) {
    // Each character goes out as a press and a release with Key_unknown, so the widget can only
    // use the event text. Unlike setText, keyboard input also makes a QLineEdit emit textEdited,
    // which the window's handlers for user edits can react to.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// If the text is missing, QVERIFY2 returns only from this helper and marks the test failed, while
// the caller carries on. setCurrentIndex emits currentIndexChanged but never activated, so
// activated has to be emitted by hand.
void choose(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
    emit combo->activated(index); // what the user's choice sends
}

} // namespace

// Each private slot is a test function that QTest runs between init and cleanup; a slot ending in
// _data supplies the rows that its partner fetches with QFETCH.
class TestSettingsWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void defaultsOnFreshFolderAfterOpenAndClose_data();
    void defaultsOnFreshFolderAfterOpenAndClose();
    void editsAreSavedOnClose();
    void postFromAnotherWindowSavesPendingEdits();
    void cityLimitsDistricts();
    void noCityHidesDistrictAndAsksForOne();
    void picturesFromAnyPictureStoredAsJpeg_data();
    void picturesFromAnyPictureStoredAsJpeg();
    void branchesFromBransTable();
    void connectionIsSavedWithThePasswordInTheKeychain_data();
    void connectionIsSavedWithThePasswordInTheKeychain();
    void connectionIsTriedWithATurkishAnswer_data();
    void connectionIsTriedWithATurkishAnswer();

private:
    TAyar* openWindow();
    void addPlace(const QString& city, const QString& code, const QString& district);

    // Records each message shown and hands out queued file names in place of real dialogs.
    std::unique_ptr<ScriptedDialogService> m_dialogs;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<QTemporaryDir> m_config;
    // Stands in for the keychain; the tests expect stores made by the factory installed in init to
    // write passwords into this map.
    QMap<QString, QString> m_keychain;
};

void TestSettingsWindow::init() {
    failOnUnexpectedQtWarnings();
    m_dialogs = std::make_unique<ScriptedDialogService>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_dm = std::make_unique<TDM>(m_dir->filePath(QStringLiteral("Data")));
    // A data folder that fails to open stops the test here, before any window is built on it.
    QVERIFY2(m_dm->startupError().isEmpty(), qPrintable(m_dm->startupError()));
    // The keychain is a map of the test's; a sealed password would go to this folder.
    m_config = std::make_unique<QTemporaryDir>();
    // Set before any password store is created, so nothing lands in the real user's config folder.
    qputenv("XDG_CONFIG_HOME", m_config->path().toUtf8());
    m_keychain.clear();
    // The lambda captures this, which is why cleanup clears the factory before anything else.
    PasswordStore::setDefaultFactory([this](QObject* parent) {
        return new SharedMemoryPasswordStore(m_keychain, true, parent);
    });
}

void TestSettingsWindow::cleanup() {
    // The factory goes first so that no later store can reach m_keychain. m_dm is reset before
    // m_dir because QTemporaryDir deletes its folder on destruction, and TDM must be gone by then.
    PasswordStore::setDefaultFactory({});
    qunsetenv("XDG_CONFIG_HOME");
    m_config.reset();
    m_dm.reset();
    m_dir.reset();
    m_dialogs.reset();
}

TAyar* TestSettingsWindow::openWindow() {
    auto* w = new TAyar(*m_dm);
    // close() then schedules deletion, so callers hold the window in a QPointer and use
    // QTRY_VERIFY until it is null. QTRY_VERIFY processes events until deletion, and whatever the
    // window does as it goes, has run.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return w;
}

void TestSettingsWindow::addPlace(const QString& city, const QString& code,
                                  const QString& district) {
    // Adds one row per district, so a city with two districts is added twice with its name and
    // code repeated.
    Table* t = m_dm->Tilkod();
    t->append();
    t->setAsString(QStringLiteral("ilAdi"), city);
    t->setAsString(QStringLiteral("ilKd"), code);
    t->setAsString(QStringLiteral("ilceadi"), district);
    t->post();
}

void TestSettingsWindow::defaultsOnFreshFolderAfterOpenAndClose_data() {
    // With false, the settings record present at start-up is kept; with true, every row is deleted
    // first, so the window must create the record itself.
    QTest::addColumn<bool>("removeStartupRecord");
    QTest::newRow("record made at start-up") << false;
    QTest::newRow("record made by the window") << true;
}

void TestSettingsWindow::defaultsOnFreshFolderAfterOpenAndClose() {
    QFETCH(bool, removeStartupRecord);
    Table* ayar = m_dm->TAyar();
    if (removeStartupRecord) {
        // Deletes from the first row until none is left, whatever the count.
        while (ayar->recordCount() > 0) {
            ayar->first();
            ayar->remove();
        }
    }
    QPointer<TAyar> w = openWindow();
    QVERIFY(w->close());
    QTRY_VERIFY(w.isNull());

    // Rereads the table after the window is gone. Exactly one record in Browse state means nothing
    // was duplicated or left unposted.
    ayar->refresh();
    QCOMPARE(ayar->recordCount(), 1);
    QCOMPARE(ayar->state(), DataSet::State::Browse);
    ayar->first();
    QCOMPARE(ayar->asInteger(QStringLiteral("MinOkuma")), 10);
    QCOMPARE(ayar->asInteger(QStringLiteral("Ciftark")), 3);
    QCOMPARE(ayar->asString(QStringLiteral("Sesuyari")), QStringLiteral("False"));
    QCOMPARE(ayar->asString(QStringLiteral("OgrKayit")), QStringLiteral("False"));
    // Read sheets keep their pictures unless the school says otherwise.
    QCOMPARE(ayar->asString(QStringLiteral("FormSakla")), QStringLiteral("True"));
    QVERIFY(ayar->asString(QStringLiteral("OKUL")).isEmpty());
    // A fresh folder must open and close without any message box.
    QVERIFY(m_dialogs->shown().isEmpty());
}

void TestSettingsWindow::editsAreSavedOnClose() {
    QPointer<TAyar> w = openWindow();
    auto* teacher = w->findChild<QLineEdit*>(QStringLiteral("EdOGRETMEN"));
    auto* school = w->findChild<QLineEdit*>(QStringLiteral("EdOKUL"));
    auto* sound = w->findChild<QCheckBox*>(QStringLiteral("ChkSesuyari"));
    auto* pictures = w->findChild<QCheckBox*>(QStringLiteral("ChkFormSakla"));
    QVERIFY(teacher && school && sound && pictures);
    QVERIFY(pictures->isChecked());
    type(teacher, QStringLiteral("Ayşe Işık"));
    type(school, QStringLiteral("Çağlayan Anadolu Lisesi"));
    sound->click();
    pictures->click();
    // Unchecking the picture box switches the picture store off at once, before anything is saved.
    QVERIFY(!m_dm->pictures()->enabled());
    // Another window reading the shared record sees the edits before they are saved.
    QCOMPARE(m_dm->TAyar()->asString(QStringLiteral("OGRETMEN")), QStringLiteral("Ayşe Işık"));
    QVERIFY(w->close());
    QTRY_VERIFY(w.isNull());

    // A second TDM on the same folder sees only what was written to disk.
    TDM again(m_dir->filePath(QStringLiteral("Data")));
    Table* ayar = again.TAyar();
    ayar->first();
    QCOMPARE(ayar->recordCount(), 1);
    QCOMPARE(ayar->asString(QStringLiteral("OGRETMEN")), QStringLiteral("Ayşe Işık"));
    QCOMPARE(ayar->asString(QStringLiteral("OKUL")), QStringLiteral("Çağlayan Anadolu Lisesi"));
    QCOMPARE(ayar->asString(QStringLiteral("Sesuyari")), QStringLiteral("True"));
    QCOMPARE(ayar->asString(QStringLiteral("FormSakla")), QStringLiteral("False"));
    // The new TDM's picture store follows the stored FormSakla value "False".
    QVERIFY(!again.pictures()->enabled());
    // An untouched field keeps its default of 10 through the window's save.
    QCOMPARE(ayar->asInteger(QStringLiteral("MinOkuma")), 10);
}

void TestSettingsWindow::postFromAnotherWindowSavesPendingEdits() {
    QPointer<TAyar> w = openWindow();
    auto* teacher = w->findChild<QLineEdit*>(QStringLiteral("EdOGRETMEN"));
    type(teacher, QStringLiteral("Ali"));
    // A reading window saves its thresholds in the same record meanwhile.
    Table* ayar = m_dm->TAyar();
    // Changes the record the window is already editing, then posts it. The post also saves the
    // pending "Ali", as the Browse state shows.
    ayar->setAsInteger(QStringLiteral("MinOkuma"), 12);
    ayar->post();
    QCOMPARE(ayar->state(), DataSet::State::Browse);
    // Further typing puts the record back into Edit, so only the close can save " Veli"; the
    // second TDM must then see both "Ali Veli" and 12.
    type(teacher, QStringLiteral(" Veli"));
    QCOMPARE(ayar->state(), DataSet::State::Edit);
    QVERIFY(w->close());
    QTRY_VERIFY(w.isNull());

    TDM again(m_dir->filePath(QStringLiteral("Data")));
    again.TAyar()->first();
    QCOMPARE(again.TAyar()->asString(QStringLiteral("OGRETMEN")), QStringLiteral("Ali Veli"));
    QCOMPARE(again.TAyar()->asInteger(QStringLiteral("MinOkuma")), 12);
}

void TestSettingsWindow::cityLimitsDistricts() {
    // Two districts share city Zzdeneme, code 98; Zzbaşka has one district, Öteki.
    addPlace(QStringLiteral("Zzdeneme"), QStringLiteral("98"), QStringLiteral("Yeni Mahalle"));
    addPlace(QStringLiteral("Zzdeneme"), QStringLiteral("98"), QStringLiteral("Merkez"));
    addPlace(QStringLiteral("Zzbaşka"), QStringLiteral("99"), QStringLiteral("Öteki"));
    // A stored district stays as stored and is shown when the window opens.
    Table* ayar = m_dm->TAyar();
    ayar->first();
    ayar->edit();
    // Stored before the window opens, so the window must show this city and district on start.
    ayar->setAsString(QStringLiteral("Sehir"), QStringLiteral("Zzdeneme"));
    ayar->setAsString(QStringLiteral("ilce"), QStringLiteral("Merkez"));
    ayar->post();

    QPointer<TAyar> w = openWindow();
    QVERIFY(items(w->cityCombo()).contains(QStringLiteral("Zzbaşka")));
    QCOMPARE(w->cityCombo()->currentText(), QStringLiteral("Zzdeneme"));
    QVERIFY(w->districtCombo()->isVisible());
    QCOMPARE(items(w->districtCombo()),
             (QStringList{QStringLiteral("Merkez"), QStringLiteral("Yeni Mahalle")}));
    QCOMPARE(w->districtCombo()->currentText(), QStringLiteral("Merkez"));

    // Choosing a city refills the district list with that city's districts and writes Sehir. The
    // stored ilce stays "Merkez" until a district is chosen, even though "Merkez" is not in the
    // new list.
    choose(w->cityCombo(), QStringLiteral("Zzbaşka"));
    QCOMPARE(items(w->districtCombo()), QStringList{QStringLiteral("Öteki")});
    QCOMPARE(ayar->asString(QStringLiteral("Sehir")), QStringLiteral("Zzbaşka"));
    QCOMPARE(ayar->asString(QStringLiteral("ilce")), QStringLiteral("Merkez"));
    choose(w->districtCombo(), QStringLiteral("Öteki"));
    QCOMPARE(ayar->asString(QStringLiteral("ilce")), QStringLiteral("Öteki"));
    QVERIFY(w->close());
    QTRY_VERIFY(w.isNull());
    // Checks after the window is gone that the chosen district was kept in the record.
    ayar->first();
    QCOMPARE(ayar->asString(QStringLiteral("ilce")), QStringLiteral("Öteki"));
    QVERIFY(m_dialogs->shown().isEmpty());
}

void TestSettingsWindow::noCityHidesDistrictAndAsksForOne() {
    QPointer<TAyar> w = openWindow();
    // The fresh record has no city, so the district combo and its caption start hidden.
    QVERIFY(!w->districtCombo()->isVisible());
    QVERIFY(!w->districtCaption()->isVisible());
    // With no current item, calling the slot directly must show exactly this one message and keep
    // the district hidden.
    w->cityCombo()->setCurrentIndex(-1);
    w->cityChosen();
    QCOMPARE(m_dialogs->messages(),
             QStringList{QStringLiteral("Lütfen Yaşadığınız Şehri Seçiniz.")});
    QVERIFY(!w->districtCombo()->isVisible());
    w->close();
}

void TestSettingsWindow::picturesFromAnyPictureStoredAsJpeg_data() {
    QTest::addColumn<QString>("field");
    // For example, the logo row finds "BtnLogoYukle" and "BtnLogoTemizle", and the kotu row finds
    // "BtnkotuYukle".
    QTest::addColumn<QString>("buttons"); // the middle of the buttons' object names
    QTest::newRow("logo") << "logo"
                          << "Logo";
    // The four band rows use the same string for the field and the buttons' middle part.
    for (const char* band : {"kotu", "orta", "iyi", "pekiyi"})
        QTest::newRow(band) << QString::fromLatin1(band) << QString::fromLatin1(band);
}

// The school logo and the four result-band pictures: loaded from any picture file through
// their "Yükle..." button, stored as JPEG, and cleared by "Temizle".
void TestSettingsWindow::picturesFromAnyPictureStoredAsJpeg() {
    QFETCH(QString, field);
    QFETCH(QString, buttons);
    QTemporaryDir files;
    // One 64x40 image saved as both PNG and JPEG, plus a file whose bytes are not an image.
    QImage image(64, 40, QImage::Format_ARGB32);
    image.fill(QColor(200, 30, 30, 255));
    const QString png = files.filePath(QStringLiteral("resim.png"));
    const QString jpg = files.filePath(QStringLiteral("resim.jpg"));
    const QString junk = files.filePath(QStringLiteral("bozuk.png"));
    QVERIFY(image.save(png, "PNG"));
    QVERIFY(image.save(jpg, "JPEG", 70));
    {
        QFile f(junk);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    QFile jpgFile(jpg);
    QVERIFY(jpgFile.open(QIODevice::ReadOnly));
    // The JPEG's exact bytes, for checking that a JPEG is stored without being re-encoded.
    const QByteArray jpgBytes = jpgFile.readAll();

    QPointer<TAyar> w = openWindow();
    Table* ayar = m_dm->TAyar();
    auto* load = w->findChild<QPushButton*>(QStringLiteral("Btn%1Yukle").arg(buttons));
    auto* clear = w->findChild<QPushButton*>(QStringLiteral("Btn%1Temizle").arg(buttons));
    QVERIFY(load && clear);
    // The next file dialog the window opens answers with this path.
    m_dialogs->queueFileName(png);
    load->click();
    const QByteArray fromPng = ayar->asBlob(field);
    // The PNG is converted: the field holds JPEG data that still decodes to 64x40, and the view
    // shows a picture.
    QVERIFY(JpegImage::isJpeg(fromPng));
    QCOMPARE(QImage::fromData(fromPng).size(), QSize(64, 40));
    QVERIFY(w->pictureView(field)->hasPicture());

    m_dialogs->queueFileName(jpg);
    load->click();
    QCOMPARE(ayar->asBlob(field), jpgBytes); // a JPEG is kept as it is

    m_dialogs->queueFileName(junk);
    load->click();
    QCOMPARE(ayar->asBlob(field), jpgBytes); // unreadable: unchanged
    // A file that cannot be read leaves the previous picture in place without showing any message.
    QVERIFY(m_dialogs->messages().isEmpty());

    // Clearing sets the field to null and empties the view; after the window closes, the null must
    // still be there.
    clear->click();
    QVERIFY(ayar->isNull(field));
    QVERIFY(!w->pictureView(field)->hasPicture());
    QVERIFY(w->close());
    QTRY_VERIFY(w.isNull());
    ayar->first();
    QVERIFY(ayar->isNull(field));
}

void TestSettingsWindow::branchesFromBransTable() {
    Table* brans = m_dm->TBrans();
    // KOD is a short code and ACK the text shown. The combo lists ACK, and choosing it writes that
    // text, not the code, into Brans.
    brans->append();
    brans->setAsString(QStringLiteral("KOD"), QStringLiteral("ZZ"));
    brans->setAsString(QStringLiteral("ACK"), QStringLiteral("Zzdeneme Öğretmenliği"));
    brans->post();
    QPointer<TAyar> w = openWindow();
    QVERIFY(items(w->branchCombo()).contains(QStringLiteral("Zzdeneme Öğretmenliği")));
    choose(w->branchCombo(), QStringLiteral("Zzdeneme Öğretmenliği"));
    QCOMPARE(m_dm->TAyar()->asString(QStringLiteral("Brans")),
             QStringLiteral("Zzdeneme Öğretmenliği"));
    w->close();
}

void TestSettingsWindow::connectionIsSavedWithThePasswordInTheKeychain_data() {
    QTest::addColumn<bool>("startOnServer");
    // Engine is the index set in the engine combo: 0 keeps the data folder and 1 uses a server,
    // whose fields are filled in only for index 1.
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("fileAfter");
    QTest::addColumn<QString>("message");
    QTest::newRow("folder to server")
        << false << 1 << QStringLiteral("pelmora") << QStringLiteral("Gizli-Parola_7") << true
        << QStringLiteral("Bağlantı ayarı kaydedildi");
    // A missing database name and a name holding a quote and a semicolon must both be refused, so
    // no file is written and no password is stored.
    QTest::newRow("server without a database")
        << false << 1 << QString() << QString() << false
        << QStringLiteral("sunucu, veritabanı ve kullanıcı adı verilmelidir");
    QTest::newRow("a name that is not plain")
        << false << 1 << QStringLiteral("pel'mora; DROP") << QString() << false
        << QStringLiteral("yalnız harf, rakam");
    // Starts from saved server settings and switches back to the folder; the settings file must
    // then be absent afterwards.
    QTest::newRow("server back to the folder")
        << true << 0 << QString() << QString() << false << QStringLiteral("Data klasöründe");
}

void TestSettingsWindow::connectionIsSavedWithThePasswordInTheKeychain() {
    QFETCH(bool, startOnServer);
    QFETCH(int, engine);
    QFETCH(QString, database);
    QFETCH(QString, password);
    QFETCH(bool, fileAfter);
    QFETCH(QString, message);
    const QString dataDir = m_dm->dataDir();
    const QString ini = QDir(dataDir).filePath(ConnectionSettings::iniFileName());
    // Writing the settings file before the window opens makes the box start on index 1 with the
    // host field enabled.
    if (startOnServer) {
        ConnectionSettings old;
        old.host = QStringLiteral("10.0.0.5");
        old.database = QStringLiteral("eski");
        old.user = QStringLiteral("okul");
        old.saveToDataFolder(dataDir);
    }
    QPointer<TAyar> w = openWindow();
    ServerConnectionBox* box = w->connectionBox();
    QCOMPARE(box->engineCombo()->currentIndex(), startOnServer ? 1 : 0);
    QCOMPARE(box->hostEdit()->isEnabled(), startOnServer);
    QCOMPARE(box->passwordEdit()->echoMode(), QLineEdit::Password);
    box->engineCombo()->setCurrentIndex(engine);
    if (engine == 1) {
        box->hostEdit()->setText(QStringLiteral("192.168.1.10"));
        box->portEdit()->setValue(5433);
        box->databaseEdit()->setText(database);
        box->userEdit()->setText(QStringLiteral("okul"));
        box->passwordEdit()->setText(password);
    }
    // Each row saves through the same button; the last message must contain the row's text.
    box->findChild<QPushButton*>(QStringLiteral("BtnBaglantiKaydet"))->click();
    QVERIFY2(m_dialogs->lastMessage().contains(message), qPrintable(m_dialogs->lastMessage()));
    QCOMPARE(QFileInfo::exists(ini), fileAfter);
    if (fileAfter) {
        QFile file(ini);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // The password must not appear anywhere in the file's text. It goes instead to the
        // keychain map under "sunucu:" plus the display form "user@host:port/database", and the
        // password field is emptied.
        QVERIFY(!text.contains(password.toUtf8()));
        const auto saved = ConnectionSettings::fromDataFolder(dataDir);
        QVERIFY(saved);
        QCOMPARE(saved->display(), QStringLiteral("okul@192.168.1.10:5433/pelmora"));
        QCOMPARE(m_keychain.value(QStringLiteral("sunucu:") + saved->display()), password);
        QVERIFY(box->passwordEdit()->text().isEmpty());
    } else {
        // Refused saves and the switch back to the folder store no password.
        QVERIFY(m_keychain.isEmpty());
    }
    w->close();
}

void TestSettingsWindow::connectionIsTriedWithATurkishAnswer_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("works");
    QTest::addColumn<QString>("message");
    // Port 1 of this computer: nothing listens there.
    QTest::newRow("server down") << QStringLiteral("postgresql://okul@127.0.0.1:1/pelmora") << false
                                 << DatabaseErrorText::sentence(
                                        DatabaseErrorText::Kind::ServerDown);
    // The other rows exist only when this environment variable holds a server URL, so the test
    // runs even with no server available.
    const QString testServer = qEnvironmentVariable("PELMORA_TEST_PG");
    if (!testServer.isEmpty()) {
        QTest::newRow("test server") << testServer << true << QStringLiteral("Bağlantı başarılı");
        // The URL's user, host and port are reused with a database name the test expects the
        // server not to have.
        ConnectionSettings missing = ConnectionSettings::fromUrl(testServer);
        QTest::newRow("missing database")
            << QStringLiteral("postgresql://%1@%2:%3/olmayan_veritabani")
                   .arg(missing.user, missing.host)
                   .arg(missing.port)
            << false << DatabaseErrorText::sentence(DatabaseErrorText::Kind::NoSuchDatabase);
    }
}

// Fills the server fields from the row's URL and leaves the password empty.
void TestSettingsWindow::connectionIsTriedWithATurkishAnswer() {
    QFETCH(QString, url);
    QFETCH(bool, works);
    QFETCH(QString, message);
    const ConnectionSettings s = ConnectionSettings::fromUrl(url);
    QPointer<TAyar> w = openWindow();
    ServerConnectionBox* box = w->connectionBox();
    box->engineCombo()->setCurrentIndex(1);
    box->hostEdit()->setText(s.host);
    box->portEdit()->setValue(s.port);
    box->databaseEdit()->setText(s.database);
    box->userEdit()->setText(s.user);
    box->findChild<QPushButton*>(QStringLiteral("BtnBaglantiDene"))->click();
    // Exactly one dialog of the expected kind: Information on success, Error on failure.
    QCOMPARE(m_dialogs->count(works ? ScriptedDialogService::Kind::Information
                                    : ScriptedDialogService::Kind::Error),
             1);
    QVERIFY2(m_dialogs->lastMessage().contains(message), qPrintable(m_dialogs->lastMessage()));
    // Trying writes nothing.
    QVERIFY(!QFileInfo::exists(QDir(m_dm->dataDir()).filePath(ConnectionSettings::iniFileName())));
    w->close();
}

// QTEST_MAIN creates the QApplication that the widgets need. The moc include supplies the
// meta-object code for the Q_OBJECT class declared in this file.
QTEST_MAIN(TestSettingsWindow)
#include "SettingsWindowTest.moc"
