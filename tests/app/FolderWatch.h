// Watching a folder for what other processes do to its files (inotify), so
// that a test can wait for another process's step without sleeping.
#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

// Watches a folder for `events` (IN_CREATE, IN_CLOSE_NOWRITE ...) and counts them by file name.
class FolderWatch {
public:
    FolderWatch(const QString& folder, std::uint32_t events) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), events);
    }
    ~FolderWatch() { close(m_fd); }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // The events for `name` since the last call; waits up to `ms` for a first one.
    int Count(const QString& name, int ms = 0)
    {
        QElapsedTimer waited;
        waited.start();
        int count = 0;
        do {
            pollfd ready{m_fd, POLLIN, 0};
            poll(&ready, 1, static_cast<int>(std::max<qint64>(0, ms - waited.elapsed())));
            alignas(inotify_event) char buffer[8192];
            ssize_t length;
            while ((length = read(m_fd, buffer, sizeof buffer)) > 0) {
                for (char* p = buffer; p < buffer + length;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(p);
                    if (event->len > 0 && QFile::decodeName(event->name) == name)
                        ++count;
                    p += sizeof(inotify_event) + event->len;
                }
            }
        } while (count == 0 && waited.elapsed() < ms);
        return count;
    }

private:
    int m_fd;
};
