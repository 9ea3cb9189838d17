/*
 * Turns gateway answers and SmsGatewayReply failures into operator messages and send-record
 * statuses. outcome is the single place that decides sent, not sent or unknown. sendMessage and
 * recordStatus both depend on it, so the window's text and the stored status always agree.
 */
#include "SmsResponses.h"

namespace {

// Added to each refusal that points at the account settings.
const QString kAccountHint = QStringLiteral(
    "\"SMS Kullanıcı Bilgileri\" penceresinde kullanıcı adını, şifreyi ve SMS başlığını "
    "kontrol edip \"Test Et\" ile deneyiniz.");

// The gateways' own refusal codes that a school meets, in words.
QString refusalOf(SmsGateway gateway, const QString& response) {
    // The code is the first space-separated word of the trimmed answer. For example, "30 ..."
    // gives "30".
    const QString code = response.trimmed().section(QLatin1Char(' '), 0, 0);
    if (gateway == SmsGateway::NetGsm) {
        if (code == QLatin1String("20"))
            return QStringLiteral("mesaj metni hatalı ya da çok uzun. Mesajı kısaltıp "
                                  "yeniden deneyiniz.");
        if (code == QLatin1String("30"))
            return QStringLiteral("kullanıcı adı ya da şifre hatalı, ya da hesabınızın API "
                                  "izni yok. ") +
                   kAccountHint;
        if (code == QLatin1String("40"))
            return QStringLiteral("SMS başlığı (gönderici adı) SMS firmasında tanımlı değil. ") +
                   kAccountHint;
        if (code == QLatin1String("70"))
            return QStringLiteral("istekte eksik ya da hatalı bilgi var. ") + kAccountHint;
    } else {
        if (code == QLatin1String("20"))
            return QStringLiteral("gönderilen belge eksik ya da hatalı bulundu. Sorun sürerse "
                                  "SMS firmanıza bildiriniz.");
        if (code == QLatin1String("21"))
            return QStringLiteral("SMS başlığı (gönderici adı) hesabınıza tanımlı değil. ") +
                   kAccountHint;
        if (code == QLatin1String("22"))
            return QStringLiteral("SMS krediniz yetersiz. SMS firmanızdan kredi alınız.");
        if (code == QLatin1String("23"))
            return QStringLiteral("kullanıcı adı ya da şifre hatalı. ") + kAccountHint;
    }
    // An unrecognised code is shown with the raw answer, or with "boş" when the answer is blank.
    return QStringLiteral("SMS firması gönderimi kabul etmedi (yanıt: %1). ")
               .arg(response.trimmed().isEmpty() ? QStringLiteral("boş") : response.trimmed()) +
           kAccountHint + QStringLiteral(" Kodun anlamını SMS firmanıza sorabilirsiniz.");
}

QString seconds(int timeoutMs) {
    // Rounds up to whole seconds: 1500 ms gives "2" and 30000 ms gives "30".
    return QString::number((timeoutMs + 999) / 1000);
}

// Why a request got no answer, in a sentence.
QString reasonOf(const SmsGatewayReply& reply, int timeoutMs) {
    using F = SmsGatewayReply::Failure;
    switch (reply.kind) {
    case F::HttpStatus:
        return QStringLiteral("SMS firmasının sunucusu hata verdi (HTTP %1).")
            .arg(reply.httpStatus);
    case F::TimedOut:
        return QStringLiteral("SMS firmasının sunucusu %1 saniye içinde yanıt vermedi "
                              "(zaman aşımı).")
            .arg(seconds(timeoutMs));
    case F::Refused:
        return QStringLiteral("SMS firmasının sunucusuna bağlanılamadı (bağlantı reddedildi).");
    case F::HostNotFound:
        return QStringLiteral("SMS firmasının sunucusu bulunamadı (adres çözülemedi).");
    case F::Cancelled:
        return QStringLiteral("Gönderimi \"İptal\" ile siz durdurdunuz.");
    case F::Network:
        return QStringLiteral("SMS firmasına bağlantıda hata oluştu (%1).").arg(reply.failure);
    case F::None:
        break;
    }
    // None has no reason, and callers do not ask for one.
    return QString();
}

} // namespace

namespace SmsResponses {

QString creditText(SmsGateway gateway, const QString& r) {
    const QString wrong = QStringLiteral("Kullanıcı bilgileri hatalı");
    if (gateway == SmsGateway::Mutlucell)
        return r.startsWith(QLatin1Char('$')) ? r.mid(1) : wrong;
    // The NetGSM test for "BR" is case-sensitive. The "<br>" replacement that follows ignores
    // case.
    if (!r.contains(QLatin1String("BR")))
        return wrong;
    QString shown = r;
    shown.replace(QStringLiteral("<br>"), QStringLiteral("\n"), Qt::CaseInsensitive);
    return shown;
}

QString creditFailureText(const SmsGatewayReply& reply, int timeoutMs) {
    using F = SmsGatewayReply::Failure;
    switch (reply.kind) {
    case F::None:
        return QString();
    case F::Cancelled:
        return QStringLiteral("Sorgu iptal edildi.");
    case F::HttpStatus:
        // An HTTP error means the server was reached, so the advice is to wait rather than to
        // check the connection.
        return QStringLiteral("SMS firmasına ulaşılamadı: ") + reasonOf(reply, timeoutMs) +
               QStringLiteral(" Bir süre sonra \"Test Et\" ile yeniden deneyiniz.");
    default:
        return QStringLiteral("SMS firmasına ulaşılamadı: ") + reasonOf(reply, timeoutMs) +
               QStringLiteral(" İnternet bağlantınızı kontrol edip \"Test Et\" ile yeniden "
                              "deneyiniz.");
    }
}

bool sent(SmsGateway gateway, const QString& r) {
    // Mutlucell accepts with a leading "$" and NetGSM with a leading "00". Any other answer counts
    // as a refusal.
    return gateway == SmsGateway::Mutlucell ? r.startsWith(QLatin1Char('$'))
                                            : r.startsWith(QLatin1String("00"));
}

Outcome outcome(SmsGateway gateway, const SmsGatewayReply& reply) {
    using F = SmsGatewayReply::Failure;
    switch (reply.kind) {
    case F::None:
        return sent(gateway, reply.response) ? Outcome::Sent : Outcome::NotSent;
    case F::TimedOut:
    case F::Cancelled:
    case F::Network:
        // Only these three failures can leave the send in doubt, and only when the request got
        // past connecting. HttpStatus, Refused and HostNotFound always mean not sent.
        return reply.delivered ? Outcome::Unknown : Outcome::NotSent;
    default:
        return Outcome::NotSent;
    }
}

QString sendMessage(SmsGateway gateway, const SmsGatewayReply& reply, int timeoutMs) {
    const QString prefix = QStringLiteral("Bir hata oluştu: ");
    if (reply.kind == SmsGatewayReply::Failure::None) {
        if (sent(gateway, reply.response))
            return QStringLiteral("SMS Gönderildi");
        // The gateway's raw answer is shown before the explanation, so its exact code stays
        // visible.
        return prefix + reply.response + QStringLiteral("\n\nMesajlar gönderilmedi: ") +
               refusalOf(gateway, reply.response);
    }
    const QString reason = reasonOf(reply, timeoutMs);
    // An unknown outcome warns against resending, because a second send could reach the parents
    // twice.
    if (outcome(gateway, reply) == Outcome::Unknown)
        return prefix + reason +
               QStringLiteral("\n\nİstek SMS firmasına ulaştı ama yanıtı gelmedi: mesajlar "
                              "gönderildi mi bilinmiyor. Velilere iki kez gitmemesi için "
                              "yeniden göndermeden önce SMS firmanızın panelinden ya da kalan "
                              "kredinizden kontrol ediniz.");
    QString what;
    // TimedOut and Network reach this point only when delivered is false, so they get the
    // connection advice.
    switch (reply.kind) {
    case SmsGatewayReply::Failure::Cancelled:
        what = QStringLiteral("İstek SMS firmasına ulaşmadan durduruldu; isterseniz yeniden "
                              "gönderebilirsiniz.");
        break;
    case SmsGatewayReply::Failure::HttpStatus:
        what = QStringLiteral("Bir süre sonra yeniden deneyiniz; sorun sürerse SMS firmanıza "
                              "bildiriniz.");
        break;
    default:
        what = QStringLiteral("İnternet bağlantınızı kontrol edip yeniden deneyiniz.");
        break;
    }
    return prefix + reason + QStringLiteral("\n\nMesajlar gönderilmedi. ") + what;
}

QString recordStatus(SmsGateway gateway, const SmsGatewayReply& reply) {
    switch (outcome(gateway, reply)) {
    case Outcome::Sent:
        return QStringLiteral("Gönderildi");
    case Outcome::Unknown:
        return QStringLiteral("gönderildi mi bilinmiyor (%1)").arg(reply.failure);
    case Outcome::NotSent:
        break;
    }
    // A refusal keeps at most 40 characters of the trimmed answer. For example, NetGSM "30" gives
    // "Gönderilmedi: ağ geçidi yanıtı 30".
    if (reply.kind == SmsGatewayReply::Failure::None)
        return QStringLiteral("Gönderilmedi: ağ geçidi yanıtı %1")
            .arg(reply.response.trimmed().left(40));
    return QStringLiteral("Gönderilmedi: ") + reply.failure;
}

} // namespace SmsResponses
