/*
 * Tests a registry kept as one text file per root key under WINDOWS/REGISTRY, with a section per
 * key and typed name=value lines. TRegistry works on one open key at a time: paths and names match
 * without regard to case, and a name keeps the spelling it was first written with. A TRegistry
 * made without a root uses HKEY_CURRENT_USER. TRegIniFile maps section-and-name calls onto
 * sub-keys, the alias helpers keep physical folders under one key, and AliasDataFolder also
 * consults ODBC.INI. Errors arrive as ERegistryException messages, and writers in separate
 * processes must not lose values.
 */
#include "platform/win/Registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/testing/TempRoot.h"
#include "platform/win/DataAliases.h"
#include "platform/win/IniFile.h"
#include "platform/win/Paths.h"
#include "platform/win/RegIniFile.h"
#include "platform/win/tests/ForkedWriters.h"

namespace {

using testsupport::RootTest;
using win::HKEY_CURRENT_USER;
using win::HKEY_LOCAL_MACHINE;
using win::TRegistry;
using Names = std::vector<std::string>;

class RegistryTest : public RootTest {
protected:
    std::string MachineFile() const { return root.ReadFile("drive_c/WINDOWS/REGISTRY/HKEY_LOCAL_MACHINE.reg"); }
};

// Returns the message of an ERegistryException thrown by f, or "<no error>" when f returns
// normally; other exception types propagate.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const win::ERegistryException& e) {
        return e.Message();
    }
    return "<no error>";
}

TEST_F(RegistryTest, ValuesRoundTripThroughTheFile) {
    {
        // The writer ends with its block, before the reader is made, so the read-back goes through
        // a fresh object.
        TRegistry reg(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Titan\\Btrieve\\Aliases\\HorAccruals", true));
        reg.WriteString("PhysicalName", "C:\\HORALIS\\ACCRUALS");
        reg.WriteInteger("Count", -12);
        reg.WriteBool("Flag", true);
        reg.WriteString("Filter0", "EmpNo > 5\r\n100% = done; [x]");
        reg.WriteString("odd=name;[", "");
    }
    TRegistry reg(HKEY_LOCAL_MACHINE);
    // A leading backslash and different case still find the key; CurrentPath keeps the form given,
    // minus the leading backslash.
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\software\\TITAN\\btrieve\\aliases\\horaccruals"));
    EXPECT_EQ(reg.CurrentPath(), "software\\TITAN\\btrieve\\aliases\\horaccruals");  // as given
    EXPECT_EQ(reg.ReadString("physicalname"), "C:\\HORALIS\\ACCRUALS");
    EXPECT_EQ(reg.ReadInteger("COUNT"), -12);
    EXPECT_TRUE(reg.ReadBool("Flag"));
    EXPECT_EQ(reg.ReadString("Filter0"), "EmpNo > 5\r\n100% = done; [x]");
    EXPECT_TRUE(reg.ValueExists("odd=name;["));
    EXPECT_EQ(reg.ReadString("Missing"), "");
    EXPECT_FALSE(reg.ValueExists("Missing"));
    // Every ancestor key gets a section of its own, strings are stored as s: and integers and
    // booleans as d:. In values only CR, LF and '%' become %XX; in names '=', ';' and '[' are
    // escaped as well.
    EXPECT_EQ(MachineFile(),
              "; Horalis registry: HKEY_LOCAL_MACHINE\n"
              "[]\n"
              "[SOFTWARE]\n"
              "[SOFTWARE\\Titan]\n"
              "[SOFTWARE\\Titan\\Btrieve]\n"
              "[SOFTWARE\\Titan\\Btrieve\\Aliases]\n"
              "[SOFTWARE\\Titan\\Btrieve\\Aliases\\HorAccruals]\n"
              "PhysicalName=s:C:\\HORALIS\\ACCRUALS\n"
              "Count=d:-12\n"
              "Flag=d:1\n"
              "Filter0=s:EmpNo > 5%0D%0A100%25 = done; [x]\n"
              "odd%3Dname%3B%5B=s:\n");

    // The two root keys are separate.
    TRegistry user;
    EXPECT_EQ(user.RootKey(), HKEY_CURRENT_USER);
    EXPECT_FALSE(user.KeyExists("SOFTWARE\\Titan"));
}

TEST_F(RegistryTest, ErrorsAndReadOnlyKeys) {
    TRegistry reg(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(reg.OpenKey("SOFTWARE\\Missing", false));
    EXPECT_FALSE(reg.OpenKeyReadOnly("SOFTWARE\\Missing"));
    EXPECT_FALSE(reg.KeyExists("SOFTWARE"));
    EXPECT_EQ(ErrorOf([&] { reg.WriteString("x", "y"); }), "Failed to set data for 'x'");  // no key open

    ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Horalis", true));
    reg.WriteString("Text", "abc");
    reg.WriteInteger("Number", 5);
    // Reads check the stored type, and a missing name gives a message of its own.
    EXPECT_EQ(ErrorOf([&] { reg.ReadInteger("Text"); }), "Invalid data type for 'Text'");
    EXPECT_EQ(ErrorOf([&] { reg.ReadString("Number"); }), "Invalid data type for 'Number'");
    EXPECT_EQ(ErrorOf([&] { reg.ReadInteger("None"); }), "Failed to get data for 'None'");
    EXPECT_EQ(ErrorOf([&] { reg.ReadBool("None"); }), "Failed to get data for 'None'");

    TRegistry reader(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reader.OpenKeyReadOnly("SOFTWARE\\Horalis"));
    // A read-only key refuses writes with the same message as having no key, and DeleteValue
    // returns false, leaving 5 in place.
    EXPECT_EQ(ErrorOf([&] { reader.WriteInteger("Number", 6); }), "Failed to set data for 'Number'");
    EXPECT_FALSE(reader.DeleteValue("Number"));
    EXPECT_EQ(reader.ReadInteger("Number"), 5);

    // A key deleted by someone else cannot be written through a stale open key.
    TRegistry other(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(other.DeleteKey("SOFTWARE\\Horalis"));
    // reg still holds the deleted key open, but its write fails rather than recreating the key.
    EXPECT_EQ(ErrorOf([&] { reg.WriteString("Text", "again"); }), "Failed to set data for 'Text'");
    EXPECT_FALSE(reg.KeyExists("\\SOFTWARE\\Horalis"));

    root.WriteFile("drive_c/WINDOWS/REGISTRY/HKEY_CURRENT_USER.reg", "[vm4400]\ngarbage line\n");
    TRegistry user;
    // A line that is neither a section nor name=value makes the file unreadable, so even KeyExists
    // throws.
    EXPECT_THROW(user.KeyExists("vm4400"), win::ERegistryException);
}

TEST_F(RegistryTest, ValuesListInTheOrderWrittenAndKeysSorted) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Order", true));
    for (const char* name : {"c", "A", "b"}) reg.WriteString(name, "1");
    reg.WriteString("a", "again");  // keeps its place and first spelling
    EXPECT_EQ(reg.GetValueNames(), (Names{"c", "A", "b"}));
    EXPECT_EQ(reg.ReadString("A"), "again");
    // "C" removes "c", so the second delete finds nothing. Writing c again appends it at the end.
    EXPECT_TRUE(reg.DeleteValue("C"));
    EXPECT_FALSE(reg.DeleteValue("c"));
    reg.WriteInteger("c", 2);
    EXPECT_EQ(reg.GetValueNames(), (Names{"A", "b", "c"}));
    // The renamed value moves to the end under its new name.
    reg.RenameValue("A", "Z");
    EXPECT_EQ(reg.GetValueNames(), (Names{"b", "c", "Z"}));
    EXPECT_EQ(reg.ReadString("z"), "again");
    reg.RenameValue("b", "c");  // target exists: nothing changes
    EXPECT_EQ(reg.GetValueNames(), (Names{"b", "c", "Z"}));

    // Creating beta\inner also makes beta, and GetKeyNames lists only direct children, sorted.
    for (const char* key : {"zeta", "Alpha", "beta\\inner"}) ASSERT_TRUE(reg.CreateKey(key));
    EXPECT_EQ(reg.GetKeyNames(), (Names{"Alpha", "beta", "zeta"}));
    reg.CloseKey();
    EXPECT_TRUE(reg.GetValueNames().empty());
    EXPECT_TRUE(reg.OpenKey("", false));  // the root key itself
    EXPECT_EQ(reg.GetKeyNames(), (Names{"Order"}));
}

TEST_F(RegistryTest, DeleteKeyTakesTheWholeSubTree) {
    TRegistry reg(HKEY_LOCAL_MACHINE);
    const char* paths[] = {"S\\A\\B\\C", "S\\A\\B2", "S\\A\\Bx", "S\\AB"};
    for (const char* path : paths) {
        ASSERT_TRUE(reg.OpenKey(std::string("\\") + path, true));
        reg.WriteString("v", path);
    }
    ASSERT_TRUE(reg.OpenKey("\\S", false));
    // Relative to the open key S and matched without regard to case; the second delete finds
    // nothing and returns false.
    EXPECT_TRUE(reg.DeleteKey("a\\b"));  // relative to the open key
    EXPECT_FALSE(reg.DeleteKey("A\\B"));
    struct Case {
        const char* path;
        bool exists;
    } cases[] = {{"\\S\\A\\B", false}, {"\\S\\A\\B\\C", false}, {"\\S\\A\\B2", true},
                 {"\\S\\A\\Bx", true}, {"\\S\\AB", true},       {"\\S\\A", true}};
    for (const auto& c : cases) EXPECT_EQ(reg.KeyExists(c.path), c.exists) << c.path;

    EXPECT_TRUE(reg.DeleteKey("A"));
    EXPECT_EQ(reg.GetKeyNames(), (Names{"AB"}));
    EXPECT_EQ(MachineFile(), "; Horalis registry: HKEY_LOCAL_MACHINE\n[]\n[S]\n[S\\AB]\nv=s:S\\AB\n");
}

TEST_F(RegistryTest, RegIniFileKeepsSectionsAsSubKeys) {
    win::TRegIniFile reg("vm4400");
    EXPECT_EQ(reg.CurrentPath(), "vm4400");
    // Reads return the default when the value is missing and, as ReadSections then shows, create
    // nothing.
    EXPECT_EQ(reg.ReadInteger("Application", "Notebook Page", 3), 3);
    EXPECT_EQ(reg.ReadString("Application", "Location", ""), "");
    EXPECT_TRUE(reg.ReadBool("Log File", "Auto Save", true));
    EXPECT_TRUE(reg.ReadSections().empty());  // reading created nothing

    reg.WriteInteger("Application", "Notebook Page", 2);
    reg.WriteString("Application", "Location", "Main Plant");
    reg.WriteBool("Log File", "Auto Save", false);
    reg.WriteString("Misc", "Hand Term Data", "1");
    EXPECT_EQ(reg.ReadInteger("application", "notebook page", 3), 2);
    EXPECT_FALSE(reg.ReadBool("Log File", "Auto Save", true));
    EXPECT_EQ(reg.ReadSections(), (Names{"Application", "Log File", "Misc"}));
    EXPECT_EQ(reg.ReadSectionValues("Application"), (Names{"Notebook Page=2", "Location=Main Plant"}));

    // Integers read from text; an integer value written through TRegistry reads too.
    TRegistry plain;
    ASSERT_TRUE(plain.OpenKey("vm4400\\Debug", true));
    plain.WriteInteger("Tracing", 1);
    plain.WriteString("RSI Tries", "2 tries");
    // "2 tries" is not a number, so it throws EConvertError instead of returning the default 2.
    EXPECT_EQ(reg.ReadInteger("Debug", "Tracing", 0), 1);
    EXPECT_THROW(reg.ReadInteger("Debug", "RSI Tries", 2), rtl::EConvertError);
    // TRegistry value names are not paths: the backslashed name is looked up as one value of the
    // open key.
    EXPECT_EQ(ErrorOf([&] { plain.ReadInteger("\\vm4400\\Application\\Notebook Page"); }),
              "Failed to get data for '\\vm4400\\Application\\Notebook Page'");
    ASSERT_TRUE(plain.OpenKey("\\vm4400\\Application", false));
    // TRegIniFile stored the integer as the string "2".
    EXPECT_EQ(plain.ReadString("Notebook Page"), "2");

    // The clean-up the settings get at start: a section erased with its sub-keys, values removed or renamed.
    reg.WriteString("Notes\\Old", "x", "y");
    // EraseSection removes Notes together with its sub-key. The two-argument DeleteKey removes
    // only the Location value from Application.
    reg.EraseSection("Notes");
    reg.DeleteKey("Application", "Location");
    // RenameValue acts on the open key, so Misc is opened first. The root is then reopened with a
    // leading backslash, because paths without one are relative to the open key.
    ASSERT_TRUE(reg.OpenKey("Misc", false));
    reg.RenameValue("Hand Term Data", "Log Raw Messages");
    ASSERT_TRUE(reg.OpenKey("\\vm4400", false));
    EXPECT_EQ(reg.ReadSections(), (Names{"Application", "Debug", "Log File", "Misc"}));
    EXPECT_EQ(reg.ReadSection("Application"), (Names{"Notebook Page"}));
    EXPECT_TRUE(reg.ReadBool("Misc", "Log Raw Messages", false));
}

TEST_F(RegistryTest, DataAliases) {
    // With no aliases key yet, lookups give nullopt and the list is empty; nothing throws.
    EXPECT_EQ(win::AliasPhysicalName("HorAccruals"), std::nullopt);
    EXPECT_TRUE(win::AliasNames().empty());
    win::SetAliasPhysicalName("Time & Attendance", "C:\\HORALIS\\DATA");
    win::SetAliasPhysicalName("HorAccruals", "C:\\HORALIS\\ACCRUALS");
    TRegistry reg(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Titan\\Btrieve\\Aliases\\Blank", true));
    // A key with no physical name answers "", unlike a missing alias. A name with ".." is not
    // found, and one with a backslash cannot be set.
    EXPECT_EQ(win::AliasPhysicalName("horaccruals"), "C:\\HORALIS\\ACCRUALS");
    EXPECT_EQ(win::AliasPhysicalName("Blank"), "");
    EXPECT_EQ(win::AliasPhysicalName("Aliases\\..\\x"), std::nullopt);
    EXPECT_EQ(win::AliasNames(), (Names{"Blank", "HorAccruals", "Time & Attendance"}));
    EXPECT_THROW(win::SetAliasPhysicalName("a\\b", "x"), win::ERegistryException);
}

// The suite's data source leads where ODBC.INI [Time & Attendance] DataDirectory says at the moment of asking,
// and so does every alias naming the same folder as "Time & Attendance"; other aliases keep their own folder.
TEST_F(RegistryTest, AliasesOfTheDataSourceLeadToTheDataDirectoryOfOdbcIni) {
    const struct {
        const char* alias;
        const char* physicalName;
        const char* dataDirectory;  // nullptr: no such key
        std::optional<std::string> folder;
    } cases[] = {
        {"Time & Attendance", "C:\\APPS\\HORALIS", "C:\\RESTORED", "C:\\RESTORED"},
        {"time & attendance", "C:\\APPS\\HORALIS", "C:\\RESTORED", "C:\\RESTORED"},
        {"HorAccruals", "c:\\apps\\horalis\\", "C:\\RESTORED", "C:\\RESTORED"},
        {"HorAccruals", "C:\\OTHER", "C:\\RESTORED", "C:\\OTHER"},
        {"Time & Attendance", "C:\\APPS\\HORALIS", "", "C:\\APPS\\HORALIS"},
        {"Time & Attendance", "C:\\APPS\\HORALIS", nullptr, "C:\\APPS\\HORALIS"},
        {"HorAccruals", "C:\\APPS\\HORALIS", nullptr, "C:\\APPS\\HORALIS"},
        {"Time & Attendance", "", "C:\\RESTORED", "C:\\RESTORED"},
        {"Nowhere", nullptr, "C:\\RESTORED", std::nullopt},
    };
    std::filesystem::create_directories(win::MapPath("C:\\APPS\\HORALIS"));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.alias) + " " + (c.physicalName ? c.physicalName : "-") + " " +
                     (c.dataDirectory ? c.dataDirectory : "-"));
        // Each case starts empty: the aliases and ODBC.INI are wiped, and the data source is reset
        // to the default folder unless the case sets it itself.
        TRegistry(HKEY_LOCAL_MACHINE).DeleteKey(win::kAliasesKey);
        std::filesystem::remove(win::WindowsDirectoryPath() + "/ODBC.INI");
        if (!win::SameName(c.alias, "Time & Attendance"))
            win::SetAliasPhysicalName("Time & Attendance", "C:\\APPS\\HORALIS");
        if (c.physicalName) win::SetAliasPhysicalName(c.alias, c.physicalName);
        if (c.dataDirectory)
            win::TIniFile("ODBC.INI").WriteString("Time & Attendance", "DataDirectory", c.dataDirectory);
        EXPECT_EQ(win::AliasDataFolder(c.alias), c.folder);
    }
    // Read afresh: the next question after a switch has the new answer.
    win::TIniFile("ODBC.INI").WriteString("Time & Attendance", "DataDirectory", "C:\\APPS\\HORALIS");
    EXPECT_EQ(win::AliasDataFolder("Time & Attendance"), "C:\\APPS\\HORALIS");
}

TEST_F(RegistryTest, ConcurrentWritersLoseNothing) {
    constexpr int kWriters = 3;
    constexpr int kValues = 40;
    // Three forked writers each write 40 distinct values under one key, and afterwards all 3 × 40
    // = 120 must be there with their numbers.
    ASSERT_NO_FATAL_FAILURE(wintest::RunForkedWriters(kWriters, [](int w) {
        TRegistry reg;
        reg.OpenKey("Shared", true);
        for (int k = 0; k < kValues; ++k) reg.WriteInteger("w" + std::to_string(w) + "v" + std::to_string(k), k);
    }));
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly("Shared"));
    EXPECT_EQ(reg.GetValueNames().size(), static_cast<size_t>(kWriters * kValues));
    for (int w = 0; w < kWriters; ++w)
        for (int k = 0; k < kValues; ++k)
            EXPECT_EQ(reg.ReadInteger("w" + std::to_string(w) + "v" + std::to_string(k)), k);
}

}  // namespace
