// One running copy per user and state folder, in one process standing in for several starts.

#include "qt/app/SingleInstance.h"

#include "qt/common/Codec.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The fixture gives each test a temporary home; stateDir builds "<home>/<name>/quorvell", so tests
// that need separate programs pass different names and those that need one program share the
// default.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home.isValid()); }
    Text stateDir(const char* name = "state") const {
        return fromQt(home.path() + "/" + name + "/quorvell");
    }
    QTemporaryDir home;
};

// The first copy finds nobody listening and listens itself; each later construction in the same
// process hands over and makes the running copy emit windowWanted, so the third start must raise a
// second signal.
TEST_F(SingleInstanceTest, ASecondStartHandsOverAndTheRunningCopyIsAskedForItsWindow) {
    SingleInstance running(stateDir());
    ASSERT_FALSE(running.handedOver());
    ASSERT_TRUE(running.listening());
    // The spy is attached before the second start so that no emission caused by its request can be
    // missed.
    QSignalSpy wanted(&running, &SingleInstance::windowWanted);

    const SingleInstance second(stateDir());
    EXPECT_TRUE(second.handedOver());
    EXPECT_FALSE(second.listening());
    // QSignalSpy::wait runs an event loop for up to 5 s until the signal comes; a count of 1 then
    // means exactly one request for the one hand-over so far.
    EXPECT_TRUE(wanted.wait(5'000));
    EXPECT_EQ(wanted.count(), 1);

    const SingleInstance third(stateDir());
    EXPECT_TRUE(third.handedOver());
    EXPECT_TRUE(wanted.wait(5'000));
}

TEST_F(SingleInstanceTest, AnotherStateFolderIsAnotherProgram) {
    const SingleInstance one(stateDir("a"));
    const SingleInstance other(stateDir("b"));
    EXPECT_FALSE(one.handedOver());
    EXPECT_FALSE(other.handedOver());
    EXPECT_TRUE(other.listening());
    // The uid argument is fixed, not the caller's, so the two lines show that the name changes
    // with the folder and also with the user, 1000 against 1001.
    EXPECT_NE(singleInstanceName(stateDir("a"), 1000), singleInstanceName(stateDir("b"), 1000));
    EXPECT_NE(singleInstanceName(stateDir("a"), 1000), singleInstanceName(stateDir("a"), 1001));
}

// Whatever way the running copy ended, the next start runs: nothing of it is left behind.
TEST_F(SingleInstanceTest, TheNextStartRunsOnceTheRunningCopyIsGone) {
    // Held by unique_ptr so that reset ends the first copy mid-test, as a normal exit does, before
    // the next one is built.
    auto running = std::make_unique<SingleInstance>(stateDir());
    ASSERT_TRUE(running->listening());
    running.reset();
    const SingleInstance next(stateDir());
    EXPECT_FALSE(next.handedOver());
    EXPECT_TRUE(next.listening());

    // A copy that was killed: its process, and with it its socket, is gone.
    const pid_t killed = fork();
    ASSERT_NE(killed, -1);
    // The child builds a copy under its own folder and kills itself with SIGKILL, so no destructor
    // runs; the parent reaps it before building afterKill, which must still listen.
    if (killed == 0) {
        const SingleInstance copy(stateDir("killed"));
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(killed, &status, 0), killed);
    const SingleInstance afterKill(stateDir("killed"));
    EXPECT_FALSE(afterKill.handedOver());
    EXPECT_TRUE(afterKill.listening());
}

// With an empty state folder, two copies in one process both start without handing over, and
// neither listens.
TEST_F(SingleInstanceTest, WithoutAStateFolderNothingIsGuarded) {
    const SingleInstance one({});
    const SingleInstance two({});
    EXPECT_FALSE(one.handedOver());
    EXPECT_FALSE(two.handedOver());
    EXPECT_FALSE(one.listening());
}

// A name taken by another user is no running copy: the program starts all the same, unguarded.
TEST_F(SingleInstanceTest, ANameHeldByAnotherUserNeverKeepsTheProgramFromStarting) {
    // Becoming another user needs setgid and setuid, which only root may call here.
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs to become another user";
    }
    // The child writes one byte once its socket listens; the parent blocks on the read, so the
    // SingleInstance below is never built before the name is taken.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // Worked out for this process's own euid, so the child binds exactly the name this test's
    // start will look for.
    const QByteArray name = singleInstanceName(stateDir(), ::geteuid());
    // Flushing before fork keeps stdio buffers from being written twice, once by each process.
    std::fflush(nullptr);
    const pid_t squatter = fork();
    ASSERT_NE(squatter, -1);
    if (squatter == 0) {
        // The group is changed first because after setuid to a non-root user the process could no
        // longer change its group.
        if (setgid(65534) != 0 || setuid(65534) != 0) {
            _exit(1);
        }
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path[0] stays zero from the value initialisation, which puts the address in Linux's
        // abstract namespace; the length counts that zero byte plus the name, with no terminator.
        std::memcpy(address.sun_path + 1, name.constData(), static_cast<std::size_t>(name.size()));
        const auto length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        // On any failure the child exits without writing, so the parent's read returns 0 and its
        // assertion fails.
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(fd, 8) != 0) {
            _exit(2);
        }
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write(ready[1], &byte, 1);
        ::pause();
        _exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the other user could not take the name";
    ::close(ready[0]);

    // A socket listens under the very name this start uses, yet it belongs to another user, so the
    // start must go on rather than hand over.
    const SingleInstance start(stateDir());
    EXPECT_FALSE(start.handedOver());

    ::kill(squatter, SIGKILL);
    int status = 0;
    waitpid(squatter, &status, 0);
}

} // namespace
