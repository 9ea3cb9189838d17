#include "SmsResponses.h"

namespace SmsResponses {

QString creditText(SmsGateway gateway, const QString& r) {
    const QString wrong = QStringLiteral("Kullanıcı bilgileri hatalı");
    if (gateway == SmsGateway::Mutlucell)
        return r.startsWith(QLatin1Char('$')) ? r.mid(1) : wrong;
    if (!r.contains(QLatin1String("BR")))
        return wrong;
    QString shown = r;
    shown.replace(QStringLiteral("<br>"), QStringLiteral("\n"), Qt::CaseInsensitive);
    return shown;
}

bool sent(SmsGateway gateway, const QString& r) {
    return gateway == SmsGateway::Mutlucell ? r.startsWith(QLatin1Char('$'))
                                            : r.startsWith(QLatin1String("00"));
}

QString sendMessage(SmsGateway gateway, const QString& r) {
    return sent(gateway, r) ? QStringLiteral("SMS Gönderildi")
                            : QStringLiteral("Bir hata oluştu: ") + r;
}

} // namespace SmsResponses
