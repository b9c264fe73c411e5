#include "ShellTestSupport.h"

#include "generate/CAnvilorController.h"
#include "support/ChildEndsByItself.h"

#include <unistd.h>

namespace {

// A method that fails without a session, with its text from the resource library.
HRESULT GetProperty(CAnvilorController& controller)
{
    DISPID id = 0;
    if (controller.GetIDsOfNames("GetProperty", &id) != S_OK)
        return E_UNEXPECTED;
    VARIANT name = VARIANT::Text("SYS1.NTGEN.Generate.DatabaseName");
    DISPPARAMS params{&name, 1};
    VARIANT result;
    return controller.Invoke(id, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result);
}

// Asks for the controller's class object, as a host's CoCreateInstance does first.
HRESULT FindClassObject()
{
    CoInitialize(nullptr);
    IClassFactory* factory = nullptr;
    const HRESULT found =
        CoGetClassObject(CLSID_AnvilorController, CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory,
                         reinterpret_cast<void**>(&factory));
    if (factory)
        factory->Release();
    CoUninitialize();
    return found;
}

} // namespace

// A host's worker loads the module's error texts and asks for the controller's class object, while
// the host forks children that call its controller: each child's call answers as without a
// session, its error text loaded, and the child ends. One whose parent's worker held the resource
// library's or the class objects' mutex at the fork would wait for it for ever.
TEST_F(ShellTest, ChildrenForkedWhileAWorkerLoadsTextsCallAControllerAndEnd)
{
    ASSERT_TRUE(app.SetResourceModule("vqsysres"));
    CComObject<CAnvilorController>* controller = nullptr;
    ASSERT_EQ(CComObject<CAnvilorController>::CreateInstance(&controller), S_OK);
    controller->AddRef();
    ASSERT_EQ(GetProperty(*controller), E_FAIL);

    constexpr int kChildren = 25;
    EXPECT_EQ(vqtest::ChildrenEndingByThemselves(
                  kChildren,
                  [] {
                      CString text;
                      text.LoadString(62111);
                      FindClassObject();
                  },
                  [&] {
                      ComErrorInfo error;
                      if (GetProperty(*controller) != E_FAIL || !GetErrorInfo(error) ||
                          error.description.Find("E1002") < 0 || FindClassObject() != S_OK)
                          _exit(1);
                  }),
              kChildren);
    controller->Release();
}
