#include "BackgroundSoundOutput.h"

#include <system_error>
#include <thread>

#include <QEventLoop>
#include <QMetaObject>

void TBackgroundSoundOutput::PlayWaveImage(const std::vector<uint8_t>& image) noexcept
{
    QEventLoop waiting;
    std::thread player;
    try {
        player = std::thread([this, &image, &waiting] {
            output_.PlayWaveImage(image);
            // Queued, so it also ends the loop if the sound finishes before exec() starts.
            QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        output_.PlayWaveImage(image);  // no thread to be had: play on this one
        return;
    }
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop also ends when the application quits; the sound still plays out.
    player.join();
}
