// SPDX-License-Identifier: GPL-3.0-or-later
// Against a real server, which is stopped in the middle, too.
#include "storage/test/PostgresSchemas.h"
#include "storage/test/StorageContract.h"
#include "testing/ServerUnderTest.h"

#include <atomic>
#include <thread>

using namespace lorvane::backend;
using namespace lorvane::backend::testing;
using namespace std::chrono_literals;

namespace {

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
