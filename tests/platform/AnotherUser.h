// Running a step of a test as another, unprivileged user: a forked child of
// a test that runs as root (as CI does) drops to a made-up user, so that the
// file permissions that bind users bind the step.
#pragma once

#include <functional>
#include <grp.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// The made-up user, its only group, and a group it is not in.
constexpr uid_t kOtherUser = 47001;
constexpr gid_t kOtherUsersGroup = 47001;
constexpr gid_t kStrangersGroup = 47002;

// Whether this process may become another user (it runs as root).
inline bool CanBecomeAnotherUser()
{
    return ::geteuid() == 0;
}

// Runs `step` in a forked child as kOtherUser in kOtherUsersGroup alone.
// What `step` returns ("" when all held, else what did not) comes back, or
// what kept the child from running it.
inline std::string AsAnotherUser(const std::function<std::string()>& step)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        std::string said = "could not become the other user";
        if (::setgroups(0, nullptr) == 0 && ::setgid(kOtherUsersGroup) == 0 && ::setuid(kOtherUser) == 0 &&
            ::geteuid() == kOtherUser)
            said = step();
        const bool written = ::write(pipeFds[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string said;
    char chunk[512];
    for (ssize_t got; (got = ::read(pipeFds[0], chunk, sizeof chunk)) > 0;)
        said.append(chunk, static_cast<std::size_t>(got));
    ::close(pipeFds[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child did not end well: " + said;
    return said;
}
