#include "ExamDetailTemplate.h"

#include "RDetayTemplate.h"

namespace {

// The KTT document with the exam lines pointed at `dataSet`; its counters stay the KTT
// handlers', which only read "Sorgu".
ReportTemplate fromKtt(const QString& name, const QString& dataSet, const QString& codeField) {
    ReportTemplate t = RDetayTemplate::makeRDetay();
    t.name = name;
    const struct {
        const char* object;
        const char* caption;
        QString field;
    } lines[] = {{"SinavAdi", "Sınav Adı     : ", QStringLiteral("SinavAd")},
                 {"SinavTar", "Sınav Tarihi : ", QStringLiteral("SnvTar")},
                 {"SinavKd", "Sınav Kodu  : ", codeField}};
    for (const auto& l : lines)
        if (ReportObject* o = t.object(QString::fromLatin1(l.object)))
            o->text =
                QString::fromUtf8(l.caption) + QStringLiteral("[%1.\"%2\"]").arg(dataSet, l.field);
    return t;
}

} // namespace

ReportTemplate ExamDetailTemplate::ygs() {
    return fromKtt(QStringLiteral("RYGSDetay"), QStringLiteral("YGS SNV TAN"),
                   QStringLiteral("Sinavkd"));
}

ReportTemplate ExamDetailTemplate::yks() {
    ReportTemplate t = fromKtt(QStringLiteral("RYKSDetay"), QStringLiteral("YKS_SINAV"),
                               QStringLiteral("SinavKD"));
    // The YKS sheet's second half is read by field: the document names it under the exam.
    if (const ReportObject* code = t.object(QStringLiteral("SinavKd"))) {
        ReportObject section = *code;
        section.name = QStringLiteral("BolumAdi");
        section.text = QString::fromUtf8("Bölüm Adı   :");
        section.rect.translate(0, code->rect.height());
        for (ReportBand& band : t.bands)
            if (band.object(QStringLiteral("SinavKd"))) {
                band.objects << section;
                break;
            }
        // Four lines where the KTT document has three: closer together, so that the last
        // ends above the question numbers of the table header.
        const QString names[] = {QStringLiteral("SinavAdi"), QStringLiteral("SinavTar"),
                                 QStringLiteral("SinavKd"), QStringLiteral("BolumAdi")};
        const double top = 5, lineHeight = 42;
        for (int i = 0; i < 4; ++i)
            if (ReportObject* o = t.object(names[i]))
                o->rect = QRectF(o->rect.x(), top + i * lineHeight, o->rect.width(), lineHeight);
    }
    return t;
}
