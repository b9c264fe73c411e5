/*
 * Checks the resource library, which reads a named directory of JSON files into strings, dialog
 * and menu templates, bitmaps and icons. Each test writes files under a temporary root, loads the
 * library by name from that root, and checks either what was found or the text of the
 * ResourceError that was thrown. Loading reads every .json file under the library's directory,
 * whatever its depth, and any file may hold any section. A loaded library is reused until its
 * files change. The last tests check how CString::LoadString falls back from an installed library
 * to the module's own strings and accelerator tables.
 */
#include "win/ModuleResources.h"
#include "win/ResourceLibrary.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

using vqres::ResourceError;
using vqres::ResourceLibrary;

namespace {

// String ids are object keys, so they are written as decimal text; escapes up to U+00FF are
// accepted.
const char* const kStrings = R"({
  "strings": {
    "61776": "Wrenfield Error",
    "61665": "%1:\n%2",
    "100": "caf\u00e9 \u0082\u00a0"
  }
})";

// Style lists mix names and bare numbers, which are ORed together, and a single name may stand
// alone as a string, as the static control's exstyle does. A rect is x, y, cx, cy.
const char* const kDialogs = R"({
  "dialogs": {
    "143": {
      "caption": "Find %s",
      "style": ["DS_MODALFRAME", "WS_POPUP", "WS_CAPTION"],
      "size": [186, 62],
      "controls": [
        {"class": "Edit", "id": 1403, "style": ["WS_CHILD", "WS_TABSTOP", "ES_AUTOHSCROLL"], "rect": [7, 7, 120, 14]},
        {"class": "Button", "id": 1, "text": "OK", "style": ["BS_DEFPUSHBUTTON", "WS_GROUP", 16], "rect": [130, 7, 50, 14]},
        {"class": "Static", "id": -1, "text": "&Name:", "exstyle": "WS_EX_STATICEDGE", "rect": [7, 30, 40, 8]}
      ]
    }
  }
})";

// Bitmap and icon keys may be names or numbers. An image takes either rows of palette characters,
// one per pixel, or one fill colour, and a palette entry of none gives a transparent pixel.
const char* const kMenusAndImages = R"({
  "menus": {
    "128": [
      {"popup": "&File", "items": [
        {"text": "&Open...", "id": 32825},
        {"separator": true},
        {"popup": "&More", "items": [{"text": "E&xit", "id": 57665}]}
      ]}
    ]
  },
  "bitmaps": {
    "NAV": {"width": 3, "height": 2, "palette": {".": "#800080", "k": "#000000", "r": "#FF0000"}, "rows": ["k.r", "..."]},
    "191": {"width": 2, "height": 1, "fill": "#C0C0C0"}
  },
  "icons": {
    "106": {"width": 2, "height": 1, "palette": {" ": "none", "w": "#ffffff"}, "rows": [" w"]}
  }
})";

struct ResourceLibraryTest : ::testing::Test {
    // A fresh directory for each test, so a test sees only the files it wrote.
    vqtest::TempDir root;

    void WriteFixture()
    {
        // The sections are split over three files at two depths, and the first test needs all of
        // them to be found.
        root.Write("testres/strings/shell.json", kStrings);
        root.Write("testres/dialogs/shell.json", kDialogs);
        root.Write("testres/other.json", kMenusAndImages);
    }

    // The message of the ResourceError that loading throws; empty when it loads.
    std::string LoadError(const std::string& name = "testres")
    {
        try {
            ResourceLibrary::Load(name, root.Path());
        } catch (const ResourceError& error) {
            return error.what();
        }
        return {};
    }
};

} // namespace

TEST_F(ResourceLibraryTest, LoadsStringsDialogsMenusAndImagesFromEveryFile)
{
    WriteFixture();
    auto library = ResourceLibrary::Load("testres", root.Path());

    ASSERT_NE(library->FindString(61665), nullptr);
    EXPECT_EQ(*library->FindString(61665), "%1:\n%2");
    // Each code point, all of them at most U+00FF, becomes one byte of the same value: U+00E9
    // gives 0xE9, U+0082 gives 0x82 and U+00A0 gives 0xA0.
    EXPECT_EQ(*library->FindString(100), "caf\xE9 \x82\xA0");  // host code-page bytes
    EXPECT_EQ(library->FindString(99999), nullptr);

    const vqres::DialogTemplate& find = library->GetDialog(143);
    EXPECT_EQ(find.caption, "Find %s");
    // DS_MODALFRAME 0x80, WS_POPUP 0x80000000 and WS_CAPTION 0x00C00000 ORed together give
    // 0x80C00080.
    EXPECT_EQ(find.style, 0x80C00080u);
    EXPECT_EQ(find.cx, 186);
    EXPECT_EQ(find.cy, 62);
    ASSERT_EQ(find.controls.size(), 3u);
    EXPECT_EQ(find.controls[0].className, "Edit");
    EXPECT_EQ(find.controls[0].id, 1403);
    // WS_CHILD 0x40000000, WS_TABSTOP 0x00010000 and ES_AUTOHSCROLL 0x80 give 0x40010080.
    EXPECT_EQ(find.controls[0].style, 0x40010080u);
    EXPECT_EQ(find.controls[0].rect.cx, 120);
    EXPECT_EQ(find.controls[1].text, "OK");
    // BS_DEFPUSHBUTTON 1, WS_GROUP 0x00020000 and the bare 16 give 0x00020011.
    EXPECT_EQ(find.controls[1].style, 0x00020011u);
    EXPECT_EQ(find.controls[2].id, -1);
    EXPECT_EQ(find.controls[2].exStyle, 0x00020000u);
    EXPECT_EQ(find.controls[2].rect.y, 30);

    const vqres::MenuTemplate& menu = library->GetMenu(128);
    ASSERT_EQ(menu.items.size(), 1u);
    const vqres::MenuItem& file = menu.items[0];
    EXPECT_EQ(file.kind, vqres::MenuItem::Kind::Popup);
    ASSERT_EQ(file.items.size(), 3u);
    EXPECT_EQ(file.items[0].id, 32825u);
    EXPECT_EQ(file.items[1].kind, vqres::MenuItem::Kind::Separator);
    EXPECT_EQ(file.items[2].items.at(0).text, "E&xit");

    const vqres::Image& nav = library->GetBitmap("NAV");
    EXPECT_EQ(nav.width, 3);
    // Pixel takes the column, then the row. Row 0 of NAV is "k.r", so (0, 0) is k, black, and (2,
    // 0) is r, red. (1, 1) is '.', and #800080 becomes RGB(128, 0, 128).
    EXPECT_EQ(nav.Pixel(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(nav.Pixel(2, 0), RGB(255, 0, 0));
    EXPECT_EQ(nav.Pixel(1, 1), RGB(128, 0, 128));
    // The numeric key 191 is found by its number, and the fill #C0C0C0 colours each pixel RGB(192,
    // 192, 192).
    EXPECT_EQ(library->GetBitmap(191).Pixel(1, 0), RGB(192, 192, 192));
    EXPECT_EQ(library->GetIcon(106).Pixel(0, 0), vqres::kTransparentPixel);
    EXPECT_EQ(library->FindBitmap("nav"), nullptr);  // names match exactly
}

TEST_F(ResourceLibraryTest, UnknownIdsNameTheLibraryAndTheId)
{
    WriteFixture();
    auto library = ResourceLibrary::Load("testres", root.Path());
    EXPECT_EQ(library->FindDialog(999), nullptr);
    try {
        library->GetDialog(999);
        FAIL() << "no error for an unknown dialog";
    } catch (const ResourceError& error) {
        // The message quotes the library's name and gives the id in decimal.
        EXPECT_NE(std::string(error.what()).find("\"testres\" has no dialog 999"), std::string::npos) << error.what();
    }
    EXPECT_THROW(library->GetMenu(1), ResourceError);
    EXPECT_THROW(library->GetBitmap("MD_EVENT"), ResourceError);
    EXPECT_THROW(library->GetIcon(155), ResourceError);
}

TEST_F(ResourceLibraryTest, AMissingLibraryOrRootIsAnError)
{
    EXPECT_NE(LoadError("nothere").find("resource library \"nothere\" is not found"), std::string::npos);
    // A name that is not a single plain directory name, such as one climbing out with "..", is
    // refused. A directory with files in it but no .json file is an error too, not an empty
    // library.
    EXPECT_NE(LoadError("../etc").find("not a plain directory name"), std::string::npos);
    root.Write("empty/readme.txt", "no resources here");
    EXPECT_NE(LoadError("empty").find("holds no .json files"), std::string::npos);

    // Load without a root depends on VQ_RESOURCES, and with it unset even the shipped library
    // fails. A value that was set is put back, so later tests that load vqsysres can still find
    // it.
    const char* saved = std::getenv("VQ_RESOURCES");
    std::string restore = saved ? saved : "";
    unsetenv("VQ_RESOURCES");
    EXPECT_THROW(ResourceLibrary::Load("vqsysres"), ResourceError);
    if (saved)
        setenv("VQ_RESOURCES", restore.c_str(), 1);
}

TEST_F(ResourceLibraryTest, FaultsInAFileNameTheFileAndTheResource)
{
    struct Case {
        const char* content;
        const char* message;
    };
    // Each message is the part after the file's path. Nested places are joined with ": ", as in
    // "dialog 143: control 1:", and menu items are counted from 1 at each level.
    const Case cases[] = {
        {R"({"strings": {"1": "a",})", "malformed JSON"},
        {R"({"strings": {"1": "a", "1": "b"}})", "key \"1\" appears twice"},
        {R"({"string": {}})", "unknown section \"string\""},
        {R"({"strings": {"x1": "a"}})", "string id \"x1\" is not a number"},
        {R"({"strings": {"7": 7}})", "string 7: the text must be a JSON string"},
        {R"({"strings": {"7": "\u3042"}})", "string 7: a character above U+00FF"},
        {R"({"dialogs": {"143": {"caption": "x"}}})", "dialog 143: \"size\" is missing"},
        {R"({"dialogs": {"143": {"size": [1, 2], "controls": [{"class": "Edit", "id": 1, "rect": [0, 0, 1, 1], "style": "WS_NOPE"}]}}})",
         "dialog 143: control 1: unknown style \"WS_NOPE\""},
        {R"({"dialogs": {"143": {"size": [1, 2], "controls": [{"class": "Edit", "id": 1, "rect": [0, 0, 1]}]}}})",
         "control 1: \"rect\" must be an array of 4 integers"},
        {R"({"dialogs": {"143": {"size": [1, 2], "colour": 3}}})", "dialog 143: unknown key \"colour\""},
        {R"({"menus": {"128": [{"text": "x"}]}})", "menu 128: item 1: \"id\" is missing"},
        {R"({"menus": {"128": [{"popup": "x", "items": [{"separator": false}]}]}})", "menu 128: item 1: item 1: a separator"},
        {R"({"bitmaps": {"NAV": {"width": 2, "height": 1, "palette": {"a": "#000000"}, "rows": ["ab"]}}})",
         "bitmap \"NAV\": row 1: 'b' is not in the palette"},
        {R"({"bitmaps": {"194": {"width": 2, "height": 2, "palette": {"a": "#000000"}, "rows": ["aa"]}}})",
         "bitmap 194: \"rows\" must hold 2 rows"},
        {R"({"icons": {"106": {"width": 1, "height": 1, "fill": "red"}}})", "icon 106: a colour is"},
    };
    for (const Case& c : cases) {
        // A fresh root for each case makes the bad file the only one in the library, so the error
        // can come only from it. The file lies under strings/, yet it may hold any section.
        vqtest::TempDir fresh;
        std::string file = fresh.Write("bad/strings/shell.json", c.content);
        std::string message;
        try {
            ResourceLibrary::Load("bad", fresh.Path());
        } catch (const ResourceError& error) {
            message = error.what();
        }
        // rfind from position 0 can match only at the start, so the message must begin with the
        // file's path and ": ".
        EXPECT_EQ(message.rfind(file + ": ", 0), 0u) << c.content << "\n" << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << c.content << "\n" << message;
    }
}

// A library read before is not read again; one whose files changed since, or one that has a file
// more or less, is, and a library that fails to read keeps nothing of its last reading.
TEST_F(ResourceLibraryTest, ALibraryIsReadAgainOnlyWhenItsFilesChanged)
{
    WriteFixture();
    auto first = ResourceLibrary::Load("testres", root.Path());
    // With the files unchanged, the same library object comes back and nothing is read again.
    EXPECT_EQ(ResourceLibrary::Load("testres", root.Path()), first);

    root.Write("testres/strings/shell.json", R"({"strings": {"61776": "Wrenfield Failure"}})");
    auto changed = ResourceLibrary::Load("testres", root.Path());
    // A changed file gives a new object, while the earlier one keeps its old text for whoever
    // still holds it.
    ASSERT_NE(changed, first);
    EXPECT_EQ(*changed->FindString(61776), "Wrenfield Failure");
    EXPECT_EQ(*first->FindString(61776), "Wrenfield Error");

    // A file added counts as a change, and its strings join the library.
    root.Write("testres/more.json", R"({"strings": {"7": "Seven"}})");
    auto grown = ResourceLibrary::Load("testres", root.Path());
    ASSERT_NE(grown->FindString(7), nullptr);

    root.Write("testres/more.json", R"({"strings": )");
    EXPECT_NE(LoadError().find("more.json: malformed JSON"), std::string::npos);
    // A second failure shows that the failed reading cached nothing: the broken file is read
    // again, and the last good library is not returned.
    EXPECT_NE(LoadError().find("more.json: malformed JSON"), std::string::npos);
}

TEST_F(ResourceLibraryTest, AResourceDefinedInTwoFilesNamesBoth)
{
    root.Write("dup/a.json", R"({"strings": {"61776": "Wrenfield Error"}})");
    root.Write("dup/b.json", R"({"strings": {"61776": "Other"}})");
    std::string message = LoadError("dup");
    // The message names the file that redefines the string and the file that defined it first.
    EXPECT_NE(message.find("b.json: string 61776 is already defined in "), std::string::npos) << message;
    EXPECT_NE(message.find("a.json"), std::string::npos) << message;
}

TEST_F(ResourceLibraryTest, LoadStringTakesTheLibraryTextThenTheModulesOwn)
{
    // The module's own strings and accelerator tables, used for ids that no installed library has.
    static const ModuleString kModuleStrings[] = {{61481, "Configuration error: no resource library is found."},
                                                  {61776, "module caption"}};
    static const ACCEL kAccelerators[] = {{FVIRTKEY | FCONTROL, 'F', 57636}};
    static const ModuleAcceleratorTable kTables[] = {{128, kAccelerators}};
    static const ModuleResources kModule{kModuleStrings, kTables};
    vqres::SetModuleResources(&kModule);
    // With no library installed, only the module's strings answer.
    vqres::InstallResourceLibrary(nullptr);

    CString text;
    EXPECT_TRUE(text.LoadString(61481));
    EXPECT_EQ(text, "Configuration error: no resource library is found.");
    EXPECT_FALSE(text.LoadString(61665));
    // A failed LoadString leaves the string empty rather than holding its last text.
    EXPECT_TRUE(text.IsEmpty());

    WriteFixture();
    vqres::InstallResourceLibrary(ResourceLibrary::Load("testres", root.Path()));
    EXPECT_TRUE(text.LoadString(61665));
    EXPECT_EQ(text, "%1:\n%2");
    // 61776 is in both, and the library's text wins over the module's caption.
    EXPECT_TRUE(text.LoadString(61776));
    EXPECT_EQ(text, "Wrenfield Error");
    // 61481 is only in the module, so it is still found with a library installed.
    EXPECT_TRUE(text.LoadString(61481));

    const ModuleAcceleratorTable* table = vqres::FindModuleAccelerators(128);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->entries.size(), 1u);
    EXPECT_EQ(table->entries[0].cmd, 57636);
    EXPECT_EQ(vqres::FindModuleAccelerators(129), nullptr);

    // With neither a library nor module resources installed, even the module's string is gone.
    vqres::InstallResourceLibrary(nullptr);
    vqres::SetModuleResources(nullptr);
    EXPECT_FALSE(text.LoadString(61481));
}

TEST_F(ResourceLibraryTest, TheShippedLibraryLoads)
{
    // Loads from the default root; the same call throws when VQ_RESOURCES is unset, so this test
    // needs it set.
    auto library = ResourceLibrary::Load("vqsysres");
    ASSERT_NE(library->FindString(61776), nullptr);
    EXPECT_EQ(*library->FindString(61776), "Wrenfield Error");
}
