#pragma once

#include <QTranslator>

// Qt's own texts in Turkish (file dialogs, standard buttons, calendars), from the Qt
// translations package of the system. Some Qt 6 texts moved to new contexts that the
// delivered Turkish catalogue still files under their old ones (the file dialog's "Folder"
// and "File" under "QFileDialog" rather than "QAbstractFileIconProvider"); a text missing
// in its own context is looked up in those before it stays English.
class QtTurkishTranslator : public QTranslator {
    Q_OBJECT
public:
    explicit QtTurkishTranslator(QObject* parent = nullptr);

    // Loads the catalogue for the program's locale from `folder` (Qt's translations folder
    // when empty); false when it is not installed.
    bool loadCatalogue(const QString& folder = {});

    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override;

private:
    QTranslator m_catalogue;
};
