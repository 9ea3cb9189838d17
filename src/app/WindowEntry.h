#pragma once

#include "WindowContext.h"

#include <QString>
#include <functional>

class QWidget;

// The controls of the main window that open windows.
enum class MainButton {
    Definitions,  // "SINAV\rTANIMLARI"
    Reading,      // "OKUMA \rDEĞERLENDİRME"
    Students,     // "ÖĞRENCİ\rİŞLEMLERİ"
    Reports,      // "RAPORLAR"
    Settings,     // "GENEL\rAYARLAR"
    AnswerForms,  // "SINAV CEVAP \rFORMLARI"
    SmsUser,      // menu "Sms Kullanıcı Bilgileri"
    SmsTemplates, // menu "Mesaj Şablonları"
    SmsSend       // menu "SMS Gönder"
};

// The exam family of the radio group RGsnv (its item index); Any for family-free windows.
enum class WindowFamily { Any = -1, Ktt = 0, Ygs = 1, Yks = 2 };

enum class WindowPlacement {
    MaximisedChild, // maximised MDI child of the main window
    CentredWindow   // ordinary top-level window centred on the screen
};

using WindowFactory = std::function<QWidget*(const WindowContext&)>;

// One row of the main window's table: which window a control opens for a family.
struct WindowEntry {
    MainButton button;
    WindowFamily family;
    QString objectName; // the window is found by this name before a new one is made
    WindowPlacement placement;
    WindowFactory factory;
};
