/*
 * Exercises a singleton component base against a simulated host: which object becomes the
 * instance, what happens to later ones, how scene loads affect it, and what a lookup does when the
 * scene holds none. Objects enter through scene loads or CreateObject, and the checks read the
 * result back through Instance(), which does not search by itself. The searching path is forced
 * separately, through SingletonAccess. The fixture gives each test its own host and log capture.
 */
#include <gtest/gtest.h>

#include "core/singleton/Singleton.h"
#include "host/Host.h"
#include "host/Log.h"

using namespace host;
using Kestrel::Core::Runtime::Singleton::Singleton;
using Kestrel::Core::Runtime::Singleton::SingletonAttribute;

namespace Kestrel::Core::Runtime::Singleton::detail {
// Forces the searching path, which finds or clones an instance, where Instance() only reads the
// current one. The result is dropped, so callers check Instance() or the log afterwards.
struct SingletonAccess {
    template <class T>
    static void Lookup() {
        SingletonCore<T, host::Behaviour>::GetInstance();
    }
};
}  // namespace Kestrel::Core::Runtime::Singleton::detail
using Kestrel::Core::Runtime::Singleton::detail::SingletonAccess;

namespace {
class Manager : public Singleton<Manager> {
    HOST_COMPONENT(Manager)
public:
    // Tells the accepted instance (1) from a rejected newcomer (0), and a single set-up from a
    // repeated one.
    int inits = 0;
    void Init() override { ++inits; }
};

class Keeper : public Singleton<Keeper> {
    HOST_COMPONENT(Keeper)
public:
    static const SingletonAttribute* GetSingletonAttribute() {
        // A function-local static, so the returned pointer stays valid after the call. The first
        // value is the resource name the lookup loads; the second asks for a found instance to
        // survive scene loads.
        static const SingletonAttribute a{"KeeperTemplate", true};
        return &a;
    }
    int inits = 0;
    void Init() override { ++inits; }
};

// Has an attribute, unlike Manager, so a lookup gets past the missing-attribute check and fails at
// the prefab step instead.
class Unnamed : public Singleton<Unnamed> {
    HOST_COMPONENT(Unnamed)
public:
    static const SingletonAttribute* GetSingletonAttribute() {
        static const SingletonAttribute a{""};
        return &a;
    }
    void Init() override {}
};

struct SingletonTest : ::testing::Test {
    Host host;
    LogCapture log;
};
}  // namespace

TEST_F(SingletonTest, OneObjectBecomesTheInstanceAndInitRunsOnce) {
    EXPECT_TRUE(Manager::Instance() == nullptr);  // read before any wake: empty, no lookup
    host.LoadScene("s", [](Host& h) { h.CreateObject("m").Add<Manager>(); });
    ASSERT_TRUE(Manager::Instance());
    EXPECT_EQ(Manager::Instance()->Name(), "m");
    EXPECT_EQ(Manager::Instance()->inits, 1);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SingletonTest, TwoInOneSceneKeepTheFirstDestroyTheOtherAtOnceWithAWarning) {
    host.LoadScene("s", [](Host& h) {
        h.CreateObject("first").Add<Manager>();
        h.CreateObject("second").Add<Manager>();
    });
    ASSERT_TRUE(Manager::Instance());
    EXPECT_EQ(Manager::Instance()->Name(), "first");
    EXPECT_EQ(Manager::Instance()->inits, 1);
    EXPECT_EQ(host.FindObject("second"), nullptr);  // destroyed at once, before the frame ends
    const std::string type = TypeName<Manager>();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "There is more than one instance of Singleton of type \"" + type +
                                                    "\". Keeping the first. Destroying the others."));
}

TEST_F(SingletonTest, LateNewcomerIsDestroyedAtTheEndOfTheFrameWithoutInit) {
    host.LoadScene("s", [](Host& h) { h.CreateObject("first").Add<Manager>(); });
    // Added outside a scene load, when "first" is already the instance, so this one is rejected
    // but stays alive until the frame ends.
    auto& late = host.CreateObject("late").Add<Manager>();
    // A Ref turns false once its object is destroyed, so it is the handle to test after the frame,
    // when late must no longer be used.
    Ref<Manager> lateRef = &late;
    EXPECT_EQ(late.inits, 0);
    EXPECT_TRUE(lateRef);  // still there until the frame ends
    EXPECT_EQ(Manager::Instance()->Name(), "first");
    host.RunFrame(0.01f);
    EXPECT_FALSE(lateRef);
    EXPECT_EQ(Manager::Instance()->Name(), "first");
    EXPECT_EQ(Manager::Instance()->inits, 1);
}

TEST_F(SingletonTest, InstanceGoesStaleOnSceneChangeAndIsReplacedByTheNextScenesObject) {
    host.LoadScene("one", [](Host& h) { h.CreateObject("old").Add<Manager>(); });
    host.LoadScene("two", [](Host& h) {
        EXPECT_TRUE(Manager::Instance() == nullptr);  // destroyed object compares equal to empty
        h.CreateObject("new").Add<Manager>();
    });
    ASSERT_TRUE(Manager::Instance());
    EXPECT_EQ(Manager::Instance()->Name(), "new");
    // The count belongs to the new object, so 1 means that Init ran for the replacement too.
    EXPECT_EQ(Manager::Instance()->inits, 1);
}

TEST_F(SingletonTest, DontDestroyAppliesToTheFoundInstanceButNotToAClone) {
    host.LoadScene("one", [](Host& h) { h.CreateObject("keeper").Add<Keeper>(); });
    // An empty scene brings no replacement, so an instance found afterwards can only be the one
    // carried over.
    host.LoadScene("two", [](Host&) {});
    ASSERT_TRUE(Keeper::Instance());
    EXPECT_EQ(Keeper::Instance()->Name(), "keeper");

    // With nothing in the scene the lookup clones the template, renames it and does not keep it.
    host.Destroy(Keeper::Instance()->Owner());
    auto& tmpl = host.CreateTemplate("KeeperTemplate");
    tmpl.Add<Keeper>();
    host.GetResources().Register("KeeperTemplate", tmpl);
    SingletonAccess::Lookup<Keeper>();
    ASSERT_TRUE(Keeper::Instance());
    EXPECT_EQ(Keeper::Instance()->Name(), TypeName<Keeper>());
    // The clone has the same attribute as the object that survived above, yet the flag is not
    // applied to it: it would go with the next scene load.
    EXPECT_FALSE(Keeper::Instance()->Owner().SurvivesSceneLoad());
}

TEST_F(SingletonTest, LookupErrorsWithNothingInTheScene) {
    // Manager supplies no attribute, so the lookup has no template name to load; it logs an error
    // and leaves the instance empty.
    SingletonAccess::Lookup<Manager>();
    const std::string m = TypeName<Manager>();
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             m + "class does not have SingletonAttribute ! Please add SingletonAttribute for " + m));
    EXPECT_TRUE(Manager::Instance() == nullptr);

    SingletonAccess::Lookup<Unnamed>();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot find prefab of " + TypeName<Unnamed>()));

    // Takes away both sources of an instance, the registered templates and any live Keeper, so the
    // lookup has to fail at the prefab step.
    host.GetResources().Clear();
    if (Keeper::Instance()) host.Destroy(Keeper::Instance()->Owner());
    SingletonAccess::Lookup<Keeper>();
    const std::string k = TypeName<Keeper>();
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Cannot find prefab of " + k + "! Put prefab of" + k + " into Resources folder"));
    EXPECT_TRUE(Keeper::Instance() == nullptr);
}
