/*
 * Exercises the COM layer end to end: GUID text conversion, server registration into a per-test
 * registry file, offering and revoking class objects, reference counting, failed construction,
 * refused aggregation, missing initialisation and creation on many threads at once. Two test
 * classes are mapped by TestObjectMap. Before each test the fixture initialises COM and then the
 * module with that map, and afterwards it terms both in reverse order and checks that no instance
 * is left alive. Both classes bump the shared counters g_alive and g_finalReleases, which the
 * tests read to see when objects are built, finally released and destroyed.
 */
#include "com/CComObject.h"
#include "com/ComRegistry.h"

#include "support/TempDir.h"
#include "support/ThreadsTogether.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// The two class IDs differ only in their last byte; the text form of CLSID_Counter is checked in
// the GUID test below.
const CLSID CLSID_Counter = {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};
const CLSID CLSID_Refuser = {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x56}};
const IID IID_ICounter = {0x99999999, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x57}};

// Interface the tests reach through the class factory; Next hands out a per-object sequence that
// starts at 1.
struct ICounter : IUnknown {
    virtual int Next() = 0;

protected:
    // Protected so no caller can delete through an ICounter pointer; an object's life ends only
    // through Release.
    ~ICounter() = default;
};

// Objects are made and released on several threads at once.
std::atomic<int> g_finalReleases = 0;
// Counts constructed but not yet destroyed instances of both classes; TearDown requires it to be
// back at zero, so a leaked reference fails the test that made it.
std::atomic<int> g_alive = 0;

// Creatable class offered for ICounter; each instance keeps its own m_value, so two objects made
// by the same class object count independently.
class CCounter : public CComObjectRoot, public CComCoClass<CCounter, &CLSID_Counter>, public ICounter {
public:
    CCounter() { ++g_alive; }
    ~CCounter() { --g_alive; }
    // Supplies the program IDs, description and threading model that RegisterServer writes, as the
    // registration test reads back.
    DECLARE_REGISTRY(CCounter, "Test.Counter.1", "Test.Counter", "Counter Class", THREADFLAGS_APARTMENT)
    BEGIN_COM_MAP(CCounter)
        COM_INTERFACE_ENTRY(ICounter)
    END_COM_MAP()

    int Next() override { return ++m_value; }
    // Runs when the last reference goes; counting it lets tests check that every object was
    // finally released.
    void FinalRelease() { ++g_finalReleases; }

private:
    int m_value = 0;
};

// Class whose FinalConstruct always fails, so creating it shows how a failed construction is
// reported and cleaned up.
class CRefuser : public CComObjectRoot, public CComCoClass<CRefuser, &CLSID_Refuser>, public IUnknown {
public:
    CRefuser() { ++g_alive; }
    ~CRefuser() { --g_alive; }
    DECLARE_REGISTRY(CRefuser, "Test.Refuser.1", "Test.Refuser", "Refuser Class", THREADFLAGS_APARTMENT)
    BEGIN_COM_MAP(CRefuser)
        COM_INTERFACE_ENTRY(IUnknown)
    END_COM_MAP()

    HRESULT FinalConstruct() { return HRESULT_FROM_WIN32(5); }
    void FinalRelease() { ++g_finalReleases; }
};

// Maps each class ID to its class; module.Init takes this table, so these two are the classes the
// module registers and creates.
BEGIN_OBJECT_MAP(TestObjectMap)
OBJECT_ENTRY(CLSID_Counter, CCounter)
OBJECT_ENTRY(CLSID_Refuser, CRefuser)
END_OBJECT_MAP()

struct ComTest : ::testing::Test {
    // Members are built in declaration order: the directory exists before the registry file placed
    // inside it, and is removed only after that file's scope has ended.
    vqtest::TempDir dir;
    vqcom::ScopedRegistryFile registry{dir.File("user/registry.ini").c_str()};
    CComModule module;

    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        // Init follows CoInitialize, and TearDown undoes the two in reverse order.
        module.Init(TestObjectMap, nullptr);
        // Reset for each test; g_alive is not reset, because TearDown already requires it to be
        // zero.
        g_finalReleases = 0;
    }
    void TearDown() override
    {
        module.Term();
        CoUninitialize();
        EXPECT_EQ(g_alive.load(), 0);
    }

    // Creates with no outer object, in any context.
    HRESULT Create(REFCLSID clsid, REFIID iid, void** out) { return CoCreateInstance(clsid, nullptr, CLSCTX_ALL, iid, out); }
};

} // namespace

TEST(GuidTest, TextRoundTripsAndMalformedTextIsRefused)
{
    char text[39];
    // The text form is 38 characters plus a terminator, so a 39-byte buffer is exactly enough and
    // the count returned includes the terminator.
    ASSERT_EQ(StringFromGUID2(CLSID_Counter, text, sizeof text), 39);
    EXPECT_STREQ(text, "{11111111-2222-3333-4444-555555555555}");
    CLSID back{};
    ASSERT_EQ(CLSIDFromString(text, &back), S_OK);
    EXPECT_TRUE(back == CLSID_Counter);
    // One byte short: the text does not fit and 0 is returned.
    EXPECT_EQ(StringFromGUID2(CLSID_Counter, text, 38), 0);
    // The last group has 11 digits instead of 12.
    EXPECT_EQ(CLSIDFromString("{11111111-2222-3333-4444-55555555555}", &back), CO_E_CLASSSTRING);
    // Same length as valid text, but a digit stands where the closing brace belongs.
    EXPECT_EQ(CLSIDFromString("{11111111-2222-3333-4444-5555555555556", &back), CO_E_CLASSSTRING);
    EXPECT_EQ(CLSIDFromString(nullptr, &back), CO_E_CLASSSTRING);
}

TEST_F(ComTest, RegisteringTheServerNamesTheClassesByProgramId)
{
    ASSERT_EQ(module.RegisterServer(), S_OK);
    CLSID clsid{};
    // Both the version-independent and the versioned program ID resolve to the same class ID.
    ASSERT_EQ(CLSIDFromProgID("Test.Counter", &clsid), S_OK);
    EXPECT_TRUE(clsid == CLSID_Counter);
    ASSERT_EQ(CLSIDFromProgID("Test.Counter.1", &clsid), S_OK);
    EXPECT_TRUE(clsid == CLSID_Counter);
    EXPECT_EQ(CLSIDFromProgID("Test.Unknown", &clsid), CO_E_CLASSSTRING);

    const char* key = "CLSID\\{11111111-2222-3333-4444-555555555555}";
    EXPECT_EQ(vqcom::GetRegistryValue(key, nullptr), "Counter Class");
    EXPECT_EQ(vqcom::GetRegistryValue(CString(key) + "\\ProgID", nullptr), "Test.Counter.1");
    EXPECT_EQ(vqcom::GetRegistryValue(CString(key) + "\\VersionIndependentProgID", nullptr), "Test.Counter");
    EXPECT_EQ(vqcom::GetRegistryValue("Test.Counter\\CurVer", nullptr), "Test.Counter.1");
    // THREADFLAGS_APARTMENT in the class's registry declaration is written as this value.
    EXPECT_EQ(vqcom::GetRegistryValue(CString(key) + "\\LocalServer32", "ThreadingModel"), "Apartment");
    EXPECT_FALSE(vqcom::GetRegistryValue(CString(key) + "\\LocalServer32", nullptr).IsEmpty());
}

TEST_F(ComTest, ObjectsAreCreatedOnlyWhileTheirClassObjectIsOffered)
{
    void* object = nullptr;
    // Three stages: the class is unknown before registration, is known but not creatable while no
    // class object is offered, and is creatable once RegisterClassObjects has run.
    EXPECT_EQ(Create(CLSID_Counter, IID_ICounter, &object), REGDB_E_CLASSNOTREG);
    module.RegisterServer();
    EXPECT_EQ(Create(CLSID_Counter, IID_ICounter, &object), CO_E_SERVER_EXEC_FAILURE);

    ASSERT_EQ(module.RegisterClassObjects(CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE), S_OK);
    // A second registration also succeeds; the single revoke below shows it did not add a second
    // offer.
    ASSERT_EQ(module.RegisterClassObjects(CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE), S_OK);
    ASSERT_EQ(Create(CLSID_Counter, IID_ICounter, &object), S_OK);
    auto* first = static_cast<ICounter*>(object);
    ASSERT_EQ(Create(CLSID_Counter, IID_ICounter, &object), S_OK) << "offered for multiple use";
    auto* second = static_cast<ICounter*>(object);
    EXPECT_EQ(first->Next(), 1);
    EXPECT_EQ(first->Next(), 2);
    // Each creation gave a new object with its own counter.
    EXPECT_EQ(second->Next(), 1);
    first->Release();
    second->Release();
    EXPECT_EQ(g_finalReleases.load(), 2);

    module.RevokeClassObjects();
    EXPECT_EQ(Create(CLSID_Counter, IID_ICounter, &object), CO_E_SERVER_EXEC_FAILURE)
        << "registering twice offered the class object once";
}

TEST_F(ComTest, InterfacesAreCountedAndUnknownOnesRefused)
{
    module.RegisterClassObjects(CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE);
    void* object = nullptr;
    ASSERT_EQ(Create(CLSID_Counter, IID_IUnknown, &object), S_OK);
    auto* unknown = static_cast<IUnknown*>(object);
    void* counter = nullptr;
    ASSERT_EQ(unknown->QueryInterface(IID_ICounter, &counter), S_OK);
    void* factory = nullptr;
    EXPECT_EQ(unknown->QueryInterface(IID_IClassFactory, &factory), E_NOINTERFACE);
    EXPECT_EQ(factory, nullptr);
    // Create and QueryInterface each added a reference, so releasing one leaves the count at 1 and
    // the object alive.
    EXPECT_EQ(unknown->Release(), 1u);
    EXPECT_EQ(g_alive.load(), 1);
    EXPECT_EQ(static_cast<ICounter*>(counter)->Release(), 0u);
    EXPECT_EQ(g_alive.load(), 0);
}

TEST_F(ComTest, AFailedFinalConstructEndsTheCreationWithItsResult)
{
    module.RegisterClassObjects(CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE);
    // Set non-null first, so the check below proves the failed creation writes null.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(Create(CLSID_Refuser, IID_IUnknown, &object), HRESULT_FROM_WIN32(5));
    EXPECT_EQ(object, nullptr);
    // FinalRelease runs even though FinalConstruct failed, and the object is destroyed.
    EXPECT_EQ(g_finalReleases.load(), 1);
    EXPECT_EQ(g_alive.load(), 0);
}

TEST_F(ComTest, AggregationIsRefusedAndComNeedsInitialising)
{
    module.RegisterClassObjects(CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE);
    void* object = nullptr;
    // Any non-null outer pointer asks for aggregation, which this class refuses.
    IUnknown* outer = reinterpret_cast<IUnknown*>(&object);
    EXPECT_EQ(CoCreateInstance(CLSID_Counter, outer, CLSCTX_ALL, IID_IUnknown, &object), CLASS_E_NOAGGREGATION);
    // Without initialisation creation is refused; COM is initialised again so that TearDown's
    // CoUninitialize stays paired.
    CoUninitialize();
    EXPECT_EQ(Create(CLSID_Counter, IID_IUnknown, &object), CO_E_NOTINITIALIZED);
    CoInitialize(nullptr);
}

// Host threads make and release objects of one class at the same moments: the class object the
// table offers is counted by each of them, and no count is lost that would free it while it is
// offered (or keep it for ever). Run under the thread sanitizer, a race on a count is reported.
TEST_F(ComTest, ObjectsMadeAndReleasedOnEightThreadsAtOnceLeaveTheClassObjectOffered)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 100;
    ASSERT_EQ(module.RegisterClassObjects(CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE), S_OK);
    std::atomic<int> made = 0;
    // Each of the 800 rounds (8 threads × 100) creates an object, takes and releases a
    // class-object reference, then releases the object, so the class object's count rises and
    // falls on all threads at once.
    vqtest::RunRoundsOnThreadsTogether(kThreads, kRounds, [&] {
        void* object = nullptr;
        if (CoCreateInstance(CLSID_Counter, nullptr, CLSCTX_ALL, IID_ICounter, &object) != S_OK)
            return;
        void* factory = nullptr;
        if (CoGetClassObject(CLSID_Counter, CLSCTX_ALL, nullptr, IID_IClassFactory, &factory) == S_OK)
            static_cast<IClassFactory*>(factory)->Release();
        // Next returning 1 shows the object is fresh and not shared with another round.
        if (static_cast<ICounter*>(object)->Next() == 1)
            ++made;
        static_cast<ICounter*>(object)->Release();
    });

    // 8 × 100 = 800: every round made its own object, and every one was finally released and
    // destroyed.
    EXPECT_EQ(made.load(), kThreads * kRounds);
    EXPECT_EQ(g_finalReleases.load(), kThreads * kRounds);
    EXPECT_EQ(g_alive.load(), 0);
    void* object = nullptr;
    ASSERT_EQ(Create(CLSID_Counter, IID_ICounter, &object), S_OK) << "the class object is still offered";
    static_cast<ICounter*>(object)->Release();
}
