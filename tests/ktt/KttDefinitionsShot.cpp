// Shows the KTT exam definitions window with a few exams inside an MDI area of 1366x768, for
// looking at it under a virtual display: ktt_definitions_shot DATA_DIR [list|detail]
// The window stays until the program is stopped.

#include "KTTSNVFRM.h"
#include "TDM.h"
#include "Table.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

void addExam(TDM& dm, const QString& lesson, const QString& code, const QString& name,
             const QDate& date, const QString& keyA, const QString& keyB) {
    Table& t = *dm.TSnvTanim();
    t.append();
    t.setValue(QStringLiteral("Ders"), lesson);
    t.setValue(QStringLiteral("SinavKd"), code);
    t.setValue(QStringLiteral("SinavAdi"), name);
    t.setValue(QStringLiteral("SinavTar"), date);
    t.setValue(QStringLiteral("CevapA"), keyA);
    t.setValue(QStringLiteral("CevapB"), keyB);
    t.setValue(QStringLiteral("MaxPuan"), 100);
    t.setValue(QStringLiteral("DY"), 4);
    t.post();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return 2;
    TDM dm(args[1]);
    const QString math = QStringLiteral("Matematik");
    const QString phys = QStringLiteral("Fizik");
    if (dm.TSnvTanim()->recordCount() == 0) {
        addExam(dm, math, QStringLiteral("1"), QStringLiteral("ÜSLÜ SAYILAR"), QDate(2026, 10, 6),
                QStringLiteral("ABCDEABCDEEDCBAEDCBAABCDE"),
                QStringLiteral("EDCBAEDCBAABCDEABCDEEDCBA"));
        addExam(dm, math, QStringLiteral("2"), QStringLiteral("KÖKLÜ SAYILAR"), QDate(2026, 11, 3),
                QStringLiteral("BCDEA*CDEABCDEABCDEABCDEA"), QString());
        addExam(dm, phys, QStringLiteral("1"), QStringLiteral("KUVVET VE HAREKET"),
                QDate(2026, 11, 17), QStringLiteral("CDEABCDEABCDEABCDEABCDEAB"), QString());
    }

    QMdiArea area;
    area.setWindowTitle(QStringLiteral("Pelmora LİSE"));
    area.resize(1366, 768);
    area.move(0, 0);
    auto* window = new TKTTSNVFRM(dm);
    QMdiSubWindow* sub = area.addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->showMaximized();
    area.show();

    if (args.value(2) == QStringLiteral("detail")) {
        dm.TSnvTanim()->locate(QStringLiteral("Ders;SinavKd"), {math, QStringLiteral("1")});
        window->findChild<QPushButton*>(QStringLiteral("btnDegistir"))->click();
        // A third booklet being typed, to show the key under the ruler part-way.
        window->findChild<QLineEdit*>(QStringLiteral("CevapC"))->setText(QStringLiteral("ACEBD"));
    }
    return app.exec();
}
