#pragma once

#include <QDialog>

class QLineEdit;
class ReportDesignStore;
class ReportModuleWindows;

// "RAPOR ADI": names a design and stores the template of the current kind under it, as a
// new design (mode "EKLE") or over the current one (mode "Degiştir"). "Tasarım" opens the
// designer on the current design first.
class TRaporAlt : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Change };

    TRaporAlt(ReportDesignStore* store, ReportModuleWindows* windows, Mode mode,
              const QString& name, QWidget* parent = nullptr);

    static QString objectNameText() { return QStringLiteral("RaporAlt"); }
    // The mode texts the picker passes: "EKLE" and "Degiştir".
    static QString modeText(Mode mode);

    void designClicked();
    void saveClicked();

    QLineEdit* nameBox() const { return m_name; }
    Mode mode() const { return m_mode; }

private:
    ReportDesignStore* m_store;
    ReportModuleWindows* m_windows;
    Mode m_mode;
    QLineEdit* m_name = nullptr;
};
