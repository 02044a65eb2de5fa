// A save written in place that never finishes: it runs in a forked child
// that starts it, writes a part of the new contents (or nothing yet) and
// waits until it is killed, as SIGKILL or a power cut would end the program
// in the middle of a save.
#pragma once

#include "platform/ReplacementFile.h"

#include <csignal>
#include <optional>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

class InterruptedSave {
public:
    // Starts the save of `target` (give it a second name, so that it is
    // written in place), which writes `part`, if any, and waits.
    InterruptedSave(const std::string& target, const std::optional<std::string>& part)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_child = ::fork();
        if (m_child == 0) {
            ::close(ready[0]);
            ReplacementFile file;
            const char started =
                file.Create(target.c_str()) && file.InPlace() && (!part || file.Write(part->data(), part->size()));
            if (::write(ready[1], &started, 1) != 1 || !started)
                ::_exit(1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char started = 0;
        m_started = m_child > 0 && ::read(ready[0], &started, 1) == 1 && started;
        ::close(ready[0]);
    }
    ~InterruptedSave() { Kill(); }
    InterruptedSave(const InterruptedSave&) = delete;
    InterruptedSave& operator=(const InterruptedSave&) = delete;

    // Whether the child has started the save, written its part and is waiting.
    bool Started() const { return m_started; }
    // Ends the child with SIGKILL and waits for its end.
    void Kill()
    {
        if (m_child <= 0)
            return;
        ::kill(m_child, SIGKILL);
        ::waitpid(m_child, nullptr, 0);
        m_child = -1;
    }

private:
    pid_t m_child = -1;
    bool m_started = false;
};
