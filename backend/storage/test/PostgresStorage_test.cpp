// SPDX-License-Identifier: GPL-3.0-or-later
// Against a real server, which is stopped in the middle, too.
#include "storage/PostgresHosts.h"
#include "storage/PostgresStorage.h"
#include "storage/test/StorageContract.h"
#include "testing/PostgresServer.h"
#include "testing/ServerUnderTest.h"

#include <arpa/inet.h>
#include <array>
#include <atomic>
#include <latch>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace lorvane::backend;
using namespace lorvane::backend::testing;
using namespace std::chrono_literals;

namespace {

PostgresOptions optionsFor(PostgresServer& server, const std::string& schema) {
    PostgresOptions options;
    options.address = server.address(schema);
    options.passwordFile = server.passwordFile();
    options.timeout = 20s; // the machine may have much else to do
    return options;
}

PostgresLink linkTo(const PostgresOptions& options) {
    NameLookup names;
    return PostgresLink(options, names);
}

std::string freshSchema() {
    static int number = 0;
    return "world" + std::to_string(++number);
}

class PostgresWorld : public StorageWorld {
 public:
    PostgresWorld() {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        advance(std::chrono::duration_cast<std::chrono::milliseconds>(36h - now % std::chrono::hours(24)));
    }
    Storage& storage() override { return storage_; }
    void advance(std::chrono::milliseconds time) override { sharedPostgres().advance(schema_, time.count()); }

 private:
    const std::string schema_ = freshSchema();
    PostgresStorage storage_{optionsFor(sharedPostgres(), schema_)};
};

// What an operation comes to: "done", "away" or "refused".
template <class Operation>
std::string outcome(Operation operation) {
    try {
        operation();
        return "done";
    } catch (const StorageAway&) {
        return "away";
    } catch (const StorageError& error) {
        return std::string("refused: ") + error.what();
    }
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Postgres, StorageContract,
                         ::testing::Values(StorageKind{"Postgres",
                                                       [] { return std::make_unique<PostgresWorld>(); }}),
                         nameOfKind);

TEST(PostgresStorage, BackendsThatStartAtOnceMigrateOnce) {
    const auto schema = freshSchema();
    const auto options = optionsFor(sharedPostgres(), schema);
    std::atomic<int> good = 0;
    std::vector<std::thread> threads;
    threads.reserve(6);
    for (int i = 0; i < 6; ++i)
        threads.emplace_back([&, i] {
            PostgresStorage storage(options);
            good +=
                storage.registerDevice("device" + std::to_string(i), sha256(std::to_string(i))) > 0 ? 1 : 0;
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(good, 6);
    EXPECT_EQ(sharedPostgres().run("SELECT count(*) FROM lorvane_schema", schema), "2")
        << "one for each version";
    EXPECT_EQ(sharedPostgres().run("SELECT count(*) FROM device", schema), "6");
}

TEST(PostgresStorage, ADatabaseOfANewerVersionIsRefusedByName) {
    const auto schema = freshSchema();
    const auto options = optionsFor(sharedPostgres(), schema);
    { const PostgresStorage first(options); }
    sharedPostgres().run("INSERT INTO lorvane_schema(version) VALUES (99)", schema);
    const auto said = outcome([&] { PostgresStorage{options}; });
    EXPECT_NE(said.find("written by a newer lorvane-backend: it has version 99, this program knows 2"),
              std::string::npos)
        << said;
}

TEST(PostgresStorage, NothingStaysOfStrangersWhoHaveTheirWholeAllowanceAgain) {
    const auto schema = freshSchema();
    PostgresStorage storage(optionsFor(sharedPostgres(), schema));
    const auto count = [&] { return sharedPostgres().run("SELECT count(*) FROM stranger", schema); };
    for (int i = 0; i < 30; ++i)
        storage.admitStranger("register", sha256(std::to_string(i)), Rate{2, 1min});
    EXPECT_EQ(count(), "30");
    sharedPostgres().advance(schema, 120'000);
    storage.admitStranger("register", sha256("last"), Rate{2, 1min});
    EXPECT_EQ(count(), "1");
}

TEST(PostgresStorage, TwoBackendsSeeTheSameAndShareTheAllowance) {
    const auto options = optionsFor(sharedPostgres(), freshSchema());
    PostgresStorage one(options);
    PostgresStorage two(options);
    const auto id = one.registerDevice("device", sha256("token"));
    EXPECT_EQ(two.deviceOfToken(sha256("token")), id);
    std::atomic<int> passed = 0;
    const auto ask = [&passed](PostgresStorage& storage) {
        for (int i = 0; i < 50; ++i)
            passed += storage.admit("mail", 1, Rate{30, 1h}) == 0ms ? 1 : 0;
    };
    std::thread other([&] { ask(two); });
    ask(one);
    other.join();
    EXPECT_EQ(passed, 30);
}

TEST(PostgresStorage, MoreCallersThanConnectionsWaitForOne) {
    const auto schema = freshSchema();
    auto options = optionsFor(sharedPostgres(), schema);
    options.connections = 2;
    PostgresStorage storage(options);
    storage.registerDevice("device", sha256("token"));
    std::atomic<int> found = 0;
    std::vector<std::thread> threads;
    threads.reserve(12);
    for (int i = 0; i < 12; ++i)
        threads.emplace_back([&] {
            for (int k = 0; k < 20; ++k)
                found += storage.deviceOfToken(sha256("token")) ? 1 : 0;
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(found, 240);
}

TEST(PostgresStorage, AStatementThatTakesTooLongIsRefusedAndTheConnectionStaysGood) {
    auto& server = sharedPostgres();
    auto options = optionsFor(server, freshSchema());
    options.timeout = 2s;
    auto link = linkTo(options);
    const auto said = outcome([&] { link.run("SELECT pg_sleep(60)"); });
    EXPECT_NE(said.find("(57014)"), std::string::npos) << said;
    EXPECT_FALSE(link.broken());
    EXPECT_EQ(link.run("SELECT 7::bigint").number(0, 0), 7);
}

TEST(PostgresStorage, AWrongPasswordIsAwayAndSaysNoPassword) {
    auto& server = sharedPostgres();
    auto options = optionsFor(server, freshSchema());
    const TemporaryFolder folder;
    options.passwordFile = folder / "password";
    std::ofstream(options.passwordFile) << "not-the-password\n";
    try {
        linkTo(options);
        ADD_FAILURE() << "it let us in";
    } catch (const StorageAway& error) {
        EXPECT_NE(std::string(error.what()).find("password authentication failed"), std::string::npos)
            << error.what();
        EXPECT_EQ(std::string(error.what()).find("not-the-password"), std::string::npos);
    }
    options.passwordFile = folder / "absent";
    EXPECT_THROW(linkTo(options), StorageAway);
}

TEST(PostgresStorage, ErrorsDoNotQuoteWhatStandsInTheRows) {
    const auto schema = freshSchema();
    auto options = optionsFor(sharedPostgres(), schema);
    PostgresStorage storage(options);
    storage.registerDevice("the-device", sha256("token"));
    auto link = linkTo(options);
    const auto said = outcome([&] { link.run("INSERT INTO device(device) VALUES ('the-device')"); });
    EXPECT_NE(said.find("(23505)"), std::string::npos) << said;
    EXPECT_EQ(said.find("the-device"), std::string::npos) << said;
}

TEST(PostgresStorage, TheAddressIsCheckedWithoutBeingQuoted) {
    EXPECT_EQ(flawOfPostgresAddress("postgresql://user@host/name?sslmode=require"), "");
    for (const char* address :
         {"postgresql://user:hunter2@host/name", "postgresql://host/name?password=hunter2"}) {
        const auto flaw = flawOfPostgresAddress(address);
        EXPECT_NE(flaw.find("database-password-file"), std::string::npos) << flaw;
        EXPECT_EQ(flaw.find("hunter2"), std::string::npos) << flaw;
    }
    EXPECT_NE(flawOfPostgresAddress("postgresql://host/name?nonsense=hunter2"), "");
    EXPECT_EQ(flawOfPostgresAddress("postgresql://host/name?nonsense=hunter2").find("hunter2"),
              std::string::npos);
}

namespace {

// A place on 127.0.0.1 that takes connections and never says a word, or does not even take them.
class SilentHost {
 public:
    enum class Kind { mute, deaf };
    explicit SilentHost(Kind kind) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        auto* any = reinterpret_cast<sockaddr*>(&address);
        socklen_t size = sizeof address;
        ::bind(listener_, any, size);
        ::listen(listener_, kind == Kind::mute ? 16 : 0);
        ::getsockname(listener_, any, &size);
        port_ = ntohs(address.sin_port);
        // Who comes when the queue is full gets no answer from the kernel.
        for (auto& filling : queue_)
            if (kind == Kind::deaf)
                ::connect(filling, any, size);
    }
    ~SilentHost() {
        ::close(listener_);
        for (const int filling : queue_)
            ::close(filling);
    }
    SilentHost(const SilentHost&) = delete;
    SilentHost& operator=(const SilentHost&) = delete;
    std::string place() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
    static int fresh() { return ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0); }
    int listener_ = fresh();
    std::array<int, 4> queue_{fresh(), fresh(), fresh(), fresh()};
    std::uint16_t port_ = 0;
};

PostgresOptions withPlacesBefore(const std::string& places) {
    auto options = optionsFor(sharedPostgres(), freshSchema());
    options.address.insert(options.address.find('@') + 1, places + ',');
    return options;
}

} // namespace

TEST(PostgresHosts, AreThoseOfTheList) {
    const auto text = [](const std::string& address) {
        std::string all;
        for (const auto& host : postgresHosts(address))
            all += '(' + host.host + ' ' + host.address + ' ' + host.port + ')';
        return all;
    };
    EXPECT_EQ(text("postgresql://u@127.0.0.1:1,[::1]:2/n"), "(127.0.0.1  1)(::1  2)");
    EXPECT_EQ(text("postgresql://u@127.0.0.1,127.0.0.2/n?port=7"), "(127.0.0.1  7)(127.0.0.2  7)");
    EXPECT_EQ(text("postgresql:///n?host=/run/one,/run/two"), "(/run/one  )(/run/two  )");
    EXPECT_EQ(text("postgresql:///n?host=db.example&hostaddr=10.0.0.1"), "(db.example 10.0.0.1 )");
    EXPECT_EQ(text("postgresql:///n"), "(  )");
    EXPECT_EQ(text("postgresql://no.such.host.invalid/n"), "(no.such.host.invalid  )");
    ::setenv("PGHOST", "one.example,two.example", 1);
    ::setenv("PGPORT", "7", 1);
    EXPECT_EQ(text("postgresql:///n"), "(one.example  7)(two.example  7)");
    EXPECT_EQ(text("postgresql://db.example/n"), "(db.example  7)");
    ::unsetenv("PGHOST");
    ::unsetenv("PGPORT");
}

// The resolver answers when the test is over: whoever comes back before was not held by it.
TEST(PostgresStorage, ANameWithoutAnAnswerHoldsNobodyBeyondTheTimeAndKeepsNobodyFromTheNextHost) {
    std::latch over{1};
    std::atomic<int> asked = 0;
    auto options = withPlacesBefore("slow.example:5432");
    options.timeout = 3s;
    options.resolve = [&](const std::string& name) {
        if (name != "slow.example")
            return NameLookup::askSystem(name);
        ++asked;
        over.wait();
        --asked;
        return FoundAddresses{};
    };
    {
        PostgresStorage storage(options);
        EXPECT_EQ(outcome([&] { storage.today(); }), "done");
        auto alone = options;
        alone.address = "postgresql://u@slow.example/n";
        PostgresStorage nowhere(alone);
        EXPECT_EQ(outcome([&] { nowhere.today(); }), "away");
        EXPECT_EQ(asked, 2) << "still at it, for each of the two";
    }
    over.count_down();
    EXPECT_TRUE(eventually([&] { return asked == 0; }));
}

TEST(PostgresStorage, ASilentFirstHostDoesNotKeepItFromTheSecond) {
    for (const auto kind : {SilentHost::Kind::mute, SilentHost::Kind::deaf}) {
        const SilentHost silent(kind);
        auto options = withPlacesBefore(silent.place());
        options.timeout = 6s;
        PostgresStorage storage(options);
        EXPECT_EQ(outcome([&] { storage.today(); }), "done");
    }
}

TEST(PostgresStorage, AHostThatRefusesLeavesItsTimeToTheOthers) {
    auto options = withPlacesBefore("127.0.0.1:" + std::to_string(freePort()));
    PostgresStorage storage(options);
    EXPECT_EQ(outcome([&] { storage.today(); }), "done");
}

TEST(PostgresStorage, AllHostsTogetherHaveTheOneTimeAndAreToldByName) {
    const SilentHost silent(SilentHost::Kind::mute);
    PostgresOptions options;
    options.address = "postgresql://u@";
    for (int i = 0; i < 8; ++i)
        options.address += silent.place() + ',';
    options.address += silent.place() + "/n";
    options.timeout = 4s;
    const auto began = std::chrono::steady_clock::now();
    try {
        linkTo(options);
        ADD_FAILURE() << "nobody is there";
    } catch (const StorageAway& error) {
        EXPECT_NE(std::string(error.what()).find("127.0.0.1 gives no answer"), std::string::npos);
    }
    const auto took = std::chrono::steady_clock::now() - began;
    EXPECT_GE(took, 3900ms);
    EXPECT_LT(took, 20s) << "36 s when each had it all";
}

TEST(PostgresStorage, NoticesGoToTheLogAndNowhereElse) {
    auto link = linkTo(optionsFor(sharedPostgres(), freshSchema()));
    ::testing::internal::CaptureStderr();
    link.run("DO $$ BEGIN RAISE WARNING 'mind the gap' USING DETAIL = 'a secret'; END $$");
    const auto said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Z the database says: mind the gap (01000)\n"), std::string::npos) << said;
    EXPECT_EQ(said.find("secret"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
}

// A server of its own, since it is stopped.
class PostgresOutage : public ::testing::Test {
 protected:
    std::string lookUp() {
        return outcome([this] { found_ = storage_.deviceOfToken(sha256("token")); });
    }
    bool backWithin(std::chrono::milliseconds time) {
        return eventually([this] { return lookUp() == "done"; }, time);
    }
    PostgresOptions options() {
        auto options = optionsFor(server_, "public");
        options.timeout = 1500ms;
        return options;
    }

    PostgresServer server_;
    PostgresStorage storage_{options()};
    std::optional<DeviceId> found_;
};

TEST_F(PostgresOutage, AServerThatIsKilledIsAwayAtOnceAndComesBackByItself) {
    const auto id = storage_.registerDevice("device", sha256("token"));
    server_.kill();
    EXPECT_EQ(lookUp(), "away");
    EXPECT_EQ(lookUp(), "away");
    EXPECT_EQ(outcome([&] { storage_.registerDevice("other", sha256("other")); }), "away");
    server_.start();
    ASSERT_TRUE(backWithin(60s));
    EXPECT_EQ(found_, id);
}

TEST_F(PostgresOutage, AServerThatIsFrozenHoldsUpOneCallerForTheTimeAndTheOthersNot) {
    const auto id = storage_.registerDevice("device", sha256("token"));
    server_.freeze();
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(lookUp(), "away");
    EXPECT_GE(std::chrono::steady_clock::now() - began, 1400ms);
    int refusedAtOnce = 0;
    for (int i = 0; i < 50; ++i)
        refusedAtOnce += lookUp() == "away" ? 1 : 0;
    EXPECT_EQ(refusedAtOnce, 50);
    // 50 that waited would have taken 75 s.
    EXPECT_LT(std::chrono::steady_clock::now() - began, 30s);
    server_.thaw();
    ASSERT_TRUE(backWithin(60s));
    EXPECT_EQ(found_, id);
}

TEST_F(PostgresOutage, AnIdleConnectionThatTheServerEndedIsReplacedUnnoticed) {
    storage_.registerDevice("device", sha256("token"));
    server_.run(
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = 'lorvane-backend'");
    // It says goodbye to its clients a moment after it has answered.
    eventually([&] {
        return server_.run(
                   "SELECT count(*) FROM pg_stat_activity WHERE application_name = 'lorvane-backend'") == "0";
    });
    EXPECT_EQ(lookUp(), "done");
}

TEST_F(PostgresOutage, AStoreMayStartBeforeItsDatabase) {
    const auto known = options();
    server_.kill();
    PostgresStorage early(known);
    EXPECT_EQ(outcome([&] { early.today(); }), "away");
    server_.start();
    EXPECT_TRUE(eventually([&] { return outcome([&] { early.today(); }) == "done"; }, 60s));
}
