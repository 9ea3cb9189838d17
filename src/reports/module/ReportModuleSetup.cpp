#include "ReportModuleSetup.h"

#include "DataSetReportSource.h"
#include "ItemCountHandlers.h"
#include "Query.h"
#include "ReportDataRegistry.h"
#include "ReportHandlerRegistry.h"
#include "ReportObject.h"
#include "TDM.h"
#include "Table.h"

#include <QRegularExpression>
#include <memory>

namespace {

void add(ReportDataRegistry& data, const char* name, DataSet* set, bool currentOnly = false) {
    if (set)
        data.add(QString::fromUtf8(name), std::make_shared<DataSetReportSource>(set, currentOnly));
}

// Positions the student table on the student of the current "Sorgu" row, so that the
// photo and any student field printed next belong to that student. An unknown number
// leaves the table where it stood.
void locateStudent(TDM& dm, ReportPrintContext& context) {
    if (context.objectName() != QLatin1String("Picture1"))
        return;
    Table* students = dm.TOgrenci();
    if (!students || !students->isOpen())
        return;
    const QString number =
        context.field(QStringLiteral("Sorgu"), QStringLiteral("OgrNo")).toString().trimmed();
    bool ok = false;
    const qint64 value = number.toLongLong(&ok);
    if (ok)
        students->locate(QStringLiteral("OgrNo"), {value});
}

// A report card's "Yuzde<test>" cell: the test's net as a percentage of its questions,
// two decimals, or nothing for a test without questions (no division by zero). The test
// comes from the cell's name, so a copied design keeps working as long as it keeps them.
void fillPercentCell(ReportPrintContext& context) {
    const QString name = context.objectName();
    static const QRegularExpression cell(QStringLiteral("^Yuzde([A-Za-z0-9]+)$"));
    const QRegularExpressionMatch m = cell.match(name);
    ReportObject* object = context.object();
    if (!m.hasMatch() || !object || object->kind != ReportObjectKind::Text)
        return;
    const QString test = m.captured(1);
    bool ok = false;
    const double questions =
        context.field(QStringLiteral("Sorgu"), test + QStringLiteral("SS")).toDouble(&ok);
    if (!ok || questions <= 0) {
        object->text.clear();
        return;
    }
    object->text =
        QStringLiteral("[FormatFloat('0.00', <Sorgu.\"%1N\"> * 100 / <Sorgu.\"%1SS\">)]").arg(test);
}

} // namespace

void ReportModuleSetup::registerAdapters(TDM& dm, ReportDataRegistry& data) {
    add(data, "Sorgu", dm.Query1());
    add(data, "Ogrenci Bilgileri", dm.TOgrenci(), true);
    add(data, "Sınav Tanımları", dm.TSnvTanim(), true);
    add(data, "ayar", dm.TAyar());
    add(data, "Frekans", dm.QFrekans());
    add(data, "basarisizlar", dm.qBasari());
    add(data, "frdbOrtalama", dm.QOrtalama());
    add(data, "SinavKarsilartir", dm.QCompare());
    add(data, "YGS SNV TAN", dm.TYGSSNV());
    add(data, "YKS_SINAV", dm.TYKSSNV());
}

void ReportModuleSetup::registerHandlers(TDM& dm, ReportHandlerRegistry& handlers) {
    TDM* module = &dm;
    ItemCountHandlers::registerAll(handlers);
    const ReportHandler karne = [module](ReportPrintContext& c) { locateStudent(*module, c); };
    handlers.add(QStringLiteral("RKarneBeforePrint"), karne);
    handlers.add(QStringLiteral("RYGSK01BeforePrint"), [module](ReportPrintContext& c) {
        locateStudent(*module, c);
        fillPercentCell(c);
    });
    handlers.add(QStringLiteral("RYGSOGRTS1BeforePrint"), karne);
    handlers.add(QStringLiteral("ROgrTSBeforePrint"), [module](ReportPrintContext& c) {
        locateStudent(*module, c);
        if (c.objectName() != QLatin1String("GroupFooter1"))
            return;
        // The student's average score in the lesson of the group being closed.
        Query* q = module->QOrtalama();
        bool ok = false;
        const qint64 number = c.field(QStringLiteral("Sorgu"), QStringLiteral("OgrNo"))
                                  .toString()
                                  .trimmed()
                                  .toLongLong(&ok);
        if (!q || !ok)
            return;
        q->close();
        q->clear();
        q->add(QStringLiteral("Select avg(puan) puan,ogrno,ders from SnvSonuc"));
        q->add(QStringLiteral("Where OgrNo=") + QString::number(number));
        q->add(QStringLiteral("And Ders=:ders"));
        q->add(QStringLiteral("Group By OgrNo,Ders"));
        q->bindValue(QStringLiteral("ders"),
                     c.field(QStringLiteral("Sorgu"), QStringLiteral("Ders")).toString());
        q->open();
    });
}
