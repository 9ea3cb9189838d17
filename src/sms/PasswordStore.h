#pragma once

#include <QObject>
#include <QString>
#include <functional>

// A place for secrets outside the database (the system keychain in the program, a memory
// store in tests). Operations finish later, on the event loop, through their callback.
class PasswordStore : public QObject {
    Q_OBJECT
public:
    enum class Status {
        Ok,
        NotFound,   // nothing stored under the key
        Unavailable // no keychain service answers (or it refused)
    };
    using ReadDone = std::function<void(Status, const QString& secret)>;
    using Done = std::function<void(Status)>;

    using QObject::QObject;
    ~PasswordStore() override;

    // The store the windows use: the system keychain, unless a factory was set (tests).
    static PasswordStore* createDefault(QObject* parent);
    using Factory = std::function<PasswordStore*(QObject* parent)>;
    static void setDefaultFactory(Factory factory);

    virtual void read(const QString& key, ReadDone done) = 0;
    virtual void write(const QString& key, const QString& secret, Done done) = 0;
    virtual void remove(const QString& key, Done done) = 0;
};
