#pragma once

#include "SoundPlayer.h"

#include <QObject>

class QSoundEffect;

// SoundPlayer on Qt Multimedia: one effect, reloaded when the file changes.
class WavSoundPlayer : public QObject, public SoundPlayer {
    Q_OBJECT
public:
    explicit WavSoundPlayer(QObject* parent = nullptr);
    void play(const QString& path) override;

private:
    QSoundEffect* m_effect = nullptr;
    QString m_path;
};
