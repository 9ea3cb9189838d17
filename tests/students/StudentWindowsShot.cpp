// Shows the student windows filled in, for looking at them under a virtual display:
//   students_shot DATA_DIR OUT_DIR
// writes register-list.png, register-details.png, import-students.png and
// import-keys.png into OUT_DIR (the fixtures' class list and answer keys loaded), then exits.

#include "SpreadsheetReader.h"
#include "StudentImporter.h"
#include "TDM.h"
#include "TExcelToOgr.h"
#include "TExcelToSnv.h"
#include "TOgrFrm.h"
#include "Table.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>

namespace {

QString fixture(const QString& name) {
    return QStringLiteral(PELMORA_TEST_DATA_DIR "/spreadsheets/") + name;
}

// Draws a 120 by 150 placeholder portrait and returns it as JPEG bytes at quality 90, for the
// picture field of the student shown on the details page.
QByteArray portrait() {
    QImage image(120, 150, QImage::Format_RGB32);
    image.fill(QColor(210, 225, 240));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(90, 120, 160));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(60, 55), 28, 32);
    p.drawRoundedRect(QRectF(20, 95, 80, 70), 30, 30);
    p.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return jpeg;
}

// Pending events run first so the widget has laid out and painted before grab() takes its image.
void save(QWidget* w, const QString& path) {
    QApplication::processEvents();
    w->grab().save(path);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Without both DATA_DIR and OUT_DIR (index 0 is the program name) the program returns 2 and
    // writes nothing.
    if (args.size() < 3)
        return 2;
    const QString out = args.at(2);
    TDM dm(args.at(1));

    SpreadsheetReader reader;
    reader.open(fixture(QStringLiteral("ogrenciler.xlsx")));
    // Mapping boxes hold text as typed: columns count from 1, and rows 2 to 31 are the 30 students
    // under the title row.
    StudentImportMapping m;
    m.firstRow = QStringLiteral("2");
    m.lastRow = QStringLiteral("31");
    m.number = QStringLiteral("1");
    m.name = QStringLiteral("2");
    m.surname = QStringLiteral("3");
    m.className = QStringLiteral("4");
    m.branch = QStringLiteral("5");
    m.parentPhone = QStringLiteral("6");
    // Every "already exists" question is answered No, so a data folder that already holds these
    // numbers keeps its records.
    StudentImporter(dm.TOgrenci()).run(reader, m, [](const QString&) { return false; });
    Table* t = dm.TOgrenci();
    // first() then two next() calls move to the third record in table order, which gets the
    // portrait, the ID number and the address.
    t->first();
    t->next();
    t->next();
    t->edit();
    t->setAsBlob(QStringLiteral("RESIMJPG"), portrait());
    t->setAsString(QStringLiteral("TCkimlik"), QStringLiteral("12345678901"));
    t->setAsString(QStringLiteral("Adres1"), QStringLiteral("ATATÜRK MAH. İSTİKLAL CAD. 12/3"));
    t->setAsString(QStringLiteral("Adres2"), QStringLiteral("ÇANKAYA"));
    t->setAsString(QStringLiteral("Adres3"), QStringLiteral("ANKARA"));
    t->post();
    Table* lessons = dm.TDersler();
    // A lesson is added only when the table is empty, so the answer-key window at 520 has an entry
    // at index 0 to select.
    if (lessons->isEmpty()) {
        lessons->append();
        lessons->setAsString(QStringLiteral("DersAdi"), QStringLiteral("MATEMATİK"));
        lessons->post();
    }

    QMdiArea area;
    area.resize(1366, 768);
    auto* form = new TOgrFrm(&dm);
    QMdiSubWindow* sub = area.addSubWindow(form);
    area.show();
    sub->showMaximized();
    // Clicking the "Sinif" title gives that column's search box, and typing "9" narrows the list
    // before it is captured.
    form->titleClicked(QStringLiteral("Sinif"));
    form->searchBox(StudentSearch::Box::Sinif)->setText(QStringLiteral("9"));
    // Selecting student 1003 makes the details page at 500 show that record.
    t->locate(QStringLiteral("OgrNo"), {1003});
    save(&area, out + QStringLiteral("/register-list.png"));
    form->pages()->setCurrentIndex(1);
    save(&area, out + QStringLiteral("/register-details.png"));
    form->pages()->setCurrentIndex(0);
    // The search is cleared before the import windows are shown.
    form->searchBox(StudentSearch::Box::Sinif)->clear();

    // The import window loads the same class list, and its boxes get the same column numbers as
    // the mapping above.
    TExcelToOgr import(&dm);
    import.fileNameBox()->setText(fixture(QStringLiteral("ogrenciler.xlsx")));
    import.loadWorkbook();
    import.box(QStringLiteral("BasSatir"))->setText(QStringLiteral("2"));
    import.box(QStringLiteral("SonSatir"))->setText(QStringLiteral("31"));
    import.box(QStringLiteral("OgrNo"))->setText(QStringLiteral("1"));
    import.box(QStringLiteral("OgrAd"))->setText(QStringLiteral("2"));
    import.box(QStringLiteral("OgrSoyad"))->setText(QStringLiteral("3"));
    import.box(QStringLiteral("Sinif"))->setText(QStringLiteral("4"));
    import.box(QStringLiteral("Sube"))->setText(QStringLiteral("5"));
    import.box(QStringLiteral("VeliTel"))->setText(QStringLiteral("6"));
    import.show();
    save(&import, out + QStringLiteral("/import-students.png"));
    import.hide();

    TExcelToSnv keys(&dm);
    keys.fileNameBox()->setText(fixture(QStringLiteral("anahtarlar.xlsx")));
    keys.loadWorkbook();
    keys.lessonBox()->setCurrentIndex(0);
    // Rows 2 to 5 are the filled rows of the key sheet, the same range the answer-key tests store.
    keys.firstRowBox()->setValue(2);
    keys.lastRowBox()->setValue(5);
    keys.show();
    save(&keys, out + QStringLiteral("/import-keys.png"));
    return 0;
}
