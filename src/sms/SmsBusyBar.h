#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// Shown while a gateway request runs: what is happening, a moving bar and "İptal".
class SmsBusyBar : public QWidget {
    Q_OBJECT
public:
    explicit SmsBusyBar(QWidget* parent = nullptr);

    void start(const QString& text);
    void stop();
    bool isRunning() const { return m_running; }
    QPushButton* cancelButton() const { return m_cancel; }

signals:
    void cancelRequested();

private:
    QLabel* m_text;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
    bool m_running = false;
};
