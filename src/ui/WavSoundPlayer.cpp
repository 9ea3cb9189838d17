/*
 * Plays a WAV file through one sound effect made on first use, setting its source again only when
 * the path differs from the last one.
 */
#include "WavSoundPlayer.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

WavSoundPlayer::WavSoundPlayer(QObject* parent) : QObject(parent) {}

void WavSoundPlayer::play(const QString& path) {
    if (!QFileInfo::exists(path))
        return;
    if (!m_effect)
        m_effect = new QSoundEffect(this);
    if (path != m_path) {
        m_path = path;
        m_effect->setSource(QUrl::fromLocalFile(path));
    }
    m_effect->play();
}
