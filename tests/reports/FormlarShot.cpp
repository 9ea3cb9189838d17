// Shows the answer-form window with a listed class and the preview of its pre-coded forms,
// for looking at them under a virtual display:
//   formlar_shot OUT_DIR
// writes formlar.png and formlar-preview.png into OUT_DIR, then exits.

#include "Query.h"
#include "ReportPreviewWindow.h"
#include "TDM.h"
#include "TFormlar.h"
#include "Table.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

void save(QWidget* w, const QString& path) {
    // Several event passes let layout and queued updates run before the grab, so the image shows
    // the window as it settles.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    w->grab().save(path);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // With no OUT_DIR argument the program warns and exits with status 2 without writing anything.
    if (args.size() < 2) {
        qWarning("usage: formlar_shot OUT_DIR");
        return 2;
    }
    // The data folder is created inside a temporary directory that is removed when dir goes out of
    // scope, so every run starts from a fresh folder.
    QTemporaryDir dir;
    TDM dm(dir.filePath(QStringLiteral("Data")));
    const struct {
        int number;
        const char* name;
        const char* surname;
    } students[] = {{305, "Ayşe", "Yıldırım"}, {7, "İpek", "Şahin"},    {4172, "Ali", "Demir"},
                    {88, "Zeynep", "Kaya"},    {1021, "Emre", "Çelik"}, {512, "Burak", "Koç"}};
    for (const auto& s : students) {
        Table* t = dm.TOgrenci();
        t->append();
        t->setValue(QStringLiteral("OgrNo"), s.number);
        t->setAsString(QStringLiteral("Ad"), QString::fromUtf8(s.name));
        t->setAsString(QStringLiteral("Soyad"), QString::fromUtf8(s.surname));
        t->setAsString(QStringLiteral("Sinif"), QStringLiteral("9"));
        t->setAsString(QStringLiteral("Sube"), QStringLiteral("A"));
        t->post();
    }
    TFormlar window(dm, dir.path() + QLatin1Char('/'));
    window.resize(1200, 700);
    window.show();
    // The class and branch typed here match the Sinif 9 and Sube A given to every inserted student
    // before they are listed.
    window.classBox()->setText(QStringLiteral("9"));
    window.branchBox()->setText(QStringLiteral("A"));
    window.listStudents();
    save(&window, args.at(1) + QStringLiteral("/formlar.png"));
    window.choose(AnswerSheetKind::Kodlu25);
    window.printForm();
    // The second image is saved only when printForm left a preview window. Otherwise the program
    // still exits with 0 after writing formlar.png alone.
    if (ReportPreviewWindow* preview = window.preview()) {
        preview->resize(1200, 900);
        save(preview, args.at(1) + QStringLiteral("/formlar-preview.png"));
    }
    return 0;
}
